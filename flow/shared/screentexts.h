// What the screens write into their controls: texts of the string table by handle, narrow and
// wide texts into whichever kind of text control an id names, and the clock readings the
// screens show ("%02i:%02i" and "%02i:%02i:%02i").
#pragma once

#include <cstdint>
#include <string>

#include "stringtable.h"
#include "uimanager.h"

// The control of an id when it is of that kind; null otherwise.
template <class Control> Control* FindScreenControl(int32_t controlId)
{
    UIHandle handle = kNoHandle;
    if (g_pUIManager == nullptr || !g_pUIManager->FindHandle(controlId, handle))
        return nullptr;
    return dynamic_cast<Control*>(g_pUIManager->GetControl(handle));
}

// Whether the control of an id is there and enabled.
bool IsScreenControlEnabled(int32_t controlId);

// A string table's text; empty when the table or the handle has none.
const char16_t* ScreenString(StringHandle handle);

// Sets the text of a static text, a text box or a button's caption, whichever the control is.
void SetScreenText(int32_t controlId, const char* text);
void SetScreenTextW(int32_t controlId, const char16_t* text);
void SetScreenTextId(int32_t controlId, StringHandle textId);

// Minutes and seconds, both 59 from one hour on.
std::string FormatMinutesSeconds(uint32_t milliseconds);
// Hours, minutes and seconds of a count of seconds.
std::string FormatHoursMinutesSeconds(uint32_t seconds);
// A share as the screens show it: int(100 x value / maximum) and "%", raised to 1 when that
// gives 0 for a value that is not (nearly) zero.
std::string FormatPercent(float value, float maximum);
