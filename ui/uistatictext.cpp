/*
 * A text label whose text comes from an owned wide string or a string-table entry. SetText and
 * SetTextW switch to owned text and drop the table link. SetTextId links a table entry.
 * GetDrawnText prefers the table text when it has characters, and Draw copies that text into a
 * fixed buffer and draws it at the window offset or centred.
 */
#include "uistatictext.h"

#include "uibutton.h"
#include "uimanager.h"
#include "uiwindow.h"

CUIStaticText::CUIStaticText(UIHandle handle) : CUIControl(handle) {}

bool CUIStaticText::Create(const CUIPoint& position, int32_t fontId, const char16_t* text, StringHandle textId)
{
    m_position = position;
    m_fontId = fontId;
    // When an id is given, the text argument is ignored.
    if (textId == kNoStringHandle)
    {
        if (text != nullptr)
            m_text.Assign(text);
    }
    else
    {
        SetTextId(textId);
    }
    return true;
}

void CUIStaticText::SetText(const char* text)
{
    m_textId = kNoStringHandle;
    m_tableText = nullptr;
    m_text.AssignLatin1(text != nullptr ? text : "");
}

void CUIStaticText::SetTextW(const char16_t* text)
{
    m_textId = kNoStringHandle;
    m_tableText = nullptr;
    m_text.Assign(text != nullptr ? text : u"");
}

void CUIStaticText::SetTextId(StringHandle textId)
{
    m_textId = textId;
    const CWideString* text = nullptr;
    if (g_pStringTable != nullptr && g_pStringTable->GetString(textId, text))
        m_tableText = text;
}

const CWideString& CUIStaticText::GetDrawnText() const
{
    // The length counts the terminator, so greater than 1 means at least one character. An empty
    // entry falls back to the owned text.
    if (m_tableText != nullptr && m_tableText->GetLength() > 1)
        return *m_tableText;
    return m_text;
}

bool CUIStaticText::Draw(float depth)
{
    if (!m_visible || g_pUIManager == nullptr)
        return true;
    CUIManager& ui = *g_pUIManager;
    CFont& font = ui.GetControlFont(m_fontId);
    char16_t buffer[kDrawnTextUnits];
    // If the copy fails, nothing is drawn.
    if (!CopyDrawnText(GetDrawnText(), buffer))
        return true;
    const CUIRect origin = GetScreenRect(*this, CUIRect{});
    int32_t x = origin.x + m_position.x;
    if (m_centredOnScreen)
    {
        int32_t width = 0;
        font.GetStringWidthW(buffer, width);
        // Centring replaces the window offset. For example, a string 100 wide starts at x = 270.
        x = 320 - (width >> 1);
    }
    // Drawn as it stands: a text is never a format.
    font.DrawStringW(x, origin.y + m_position.y, depth, buffer, 0xFFFFFFFFu, -1);
    return true;
}
