/*
 * Writes texts into controls by id. The kind of control is found by dynamic cast, tried as static
 * text, then text box, then button. The file also formats the times and percentages that the
 * screens show.
 */
#include "screentexts.h"

#include <cstdio>

#include "uibutton.h"
#include "uicontrol.h"
#include "uistatictext.h"
#include "uitextbox.h"
#include "widestring.h"

const char16_t* ScreenString(StringHandle handle)
{
    const CWideString* text = nullptr;
    // A missing table, an unknown handle or a null text all give an empty string rather than null.
    if (g_pStringTable == nullptr || !g_pStringTable->GetString(handle, text) || text == nullptr)
        return u"";
    return text->GetBuffer();
}

void SetScreenTextW(int32_t controlId, const char16_t* text)
{
    // A control of none of the three kinds is left unchanged.
    if (auto* staticText = FindScreenControl<CUIStaticText>(controlId))
        staticText->SetTextW(text);
    else if (auto* textBox = FindScreenControl<CUITextBox>(controlId))
        textBox->SetTextW(text);
    else if (auto* button = FindScreenControl<CUIButton>(controlId))
        button->SetCaptionW(text);
}

void SetScreenText(int32_t controlId, const char* text)
{
    std::u16string wide;
    for (const char* c = text; c != nullptr && *c != 0; ++c)
        wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
    SetScreenTextW(controlId, wide.c_str());
}

void SetScreenTextId(int32_t controlId, StringHandle textId)
{
    if (auto* staticText = FindScreenControl<CUIStaticText>(controlId))
        staticText->SetTextId(textId);
    else if (auto* textBox = FindScreenControl<CUITextBox>(controlId))
        textBox->SetTextId(textId);
    else
        SetScreenTextW(controlId, ScreenString(textId));
}

std::string FormatMinutesSeconds(uint32_t milliseconds)
{
    uint32_t minutes = milliseconds / 60000;
    uint32_t seconds = milliseconds % 60000 / 1000;
    // For example, 3600000 ms gives 60 minutes, so the text shows 59:59; 125000 ms gives 02:05.
    if (minutes > 59)
    {
        minutes = 59;
        seconds = 59;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", minutes, seconds);
    return text;
}

std::string FormatHoursMinutesSeconds(uint32_t seconds)
{
    char text[32];
    // Hours are not capped: 3725 gives 01:02:05, and 360000 gives 100:00:00.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

std::string FormatPercent(float value, float maximum)
{
    int32_t percent = maximum > 0.0f ? static_cast<int32_t>(100.0f * value / maximum) : 0;
    // For example, a value of 0.3 against 100 truncates to 0 and is shown as 1%.
    if (percent == 0 && value > 0.001f)
        percent = 1;
    char text[16];
    std::snprintf(text, sizeof text, "%i%%", static_cast<int>(percent));
    return text;
}

bool IsScreenControlEnabled(int32_t controlId)
{
    const CUIControl* control = FindScreenControl<CUIControl>(controlId);
    return control != nullptr && control->IsEnabled();
}
