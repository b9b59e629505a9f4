/*
 * Reads each slot's summary through CSavedGames over the disk layer and writes its save name and
 * file date into the screen's controls. The load and save screens both use it, with their own
 * first control ids.
 */
#include "saveslotlist.h"

#include <cstdio>
#include <cstring>

#include "file.h"
#include "savefilelayer.h"
#include "savegames.h"
#include "screentexts.h"
#include "uieditbox.h"
#include "uistatictext.h"
#include "widestring.h"

namespace
{
// 7 gives "07" and 42 gives "42"; values above 99 print in full.
std::string TwoDigits(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, value < 10 ? "0%u" : "%u", static_cast<unsigned>(value));
    return text;
}

// A name or date into whichever the control is: the save screen's edit boxes or the load
// screen's texts.
void ShowSlotText(int32_t controlId, const char* text)
{
    if (auto* edit = FindScreenControl<CUIEditBox>(controlId))
        edit->SetText(text);
    else
        SetScreenText(controlId, text);
}
} // namespace

// Each UTF-16 unit below 0x100 is kept as one byte and any other becomes '?'. Day 5, "March",
// 9:03:00 gives "5 March 09:03:00".
std::string CSaveSlotList::FormatFileDate(const std::u16string& month, uint16_t day, uint16_t hour, uint16_t minute,
                                          uint16_t second)
{
    // A blank between the day and the month's name: "15 December", not "15December".
    std::string text = std::to_string(day) + " ";
    for (char16_t c : month)
        text += c < 0x100 ? static_cast<char>(c) : '?';
    return text + " " + TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

bool CSaveSlotList::ReadSaveName(int32_t slot, std::string& name)
{
    CDiskSaveFileLayer disk;
    const CSavedGames saves(CSavedGames::GetUserSaveFolder(), disk);
    // The buffers start zeroed and strnlen stops at their size, so a name that fills the whole
    // buffer without a terminator is still read safely.
    char pilot[CWorldSaveData::kNameCapacity] = {};
    char saveName[CWorldSaveData::kNameCapacity] = {};
    uint32_t score = 0;
    if (!saves.ReadSlotSummary(slot, pilot, score, saveName))
        return false;
    name.assign(saveName, strnlen(saveName, sizeof saveName));
    return true;
}

void CSaveSlotList::Refresh(int32_t firstName, int32_t firstDate)
{
    CDiskSaveFileLayer disk;
    const CSavedGames saves(CSavedGames::GetUserSaveFolder(), disk);
    for (int32_t slot = 0; slot < kSlots; ++slot)
    {
        CFile file;
        // A slot whose zone file does not open is skipped, so its controls keep whatever they
        // showed.
        if (!file.OpenPath(saves.GetZonePath(slot).c_str(), FILE_READ))
            continue;
        std::string name;
        if (!ReadSaveName(slot, name))
        {
            ShowSlotText(firstName + slot, "...");
            ShowSlotText(firstDate + slot, "...");
            continue;
        }
        ShowSlotText(firstName + slot, name.c_str());
        CWideString month;
        uint16_t day = 0;
        uint16_t hour = 0;
        uint16_t minute = 0;
        uint16_t second = 0;
        file.GetFileDate(month, day, hour, minute, second);
        const char16_t* monthText = month.GetBuffer();
        ShowSlotText(firstDate + slot,
                     FormatFileDate(monthText != nullptr ? monthText : u"", day, hour, minute, second).c_str());
    }
}
