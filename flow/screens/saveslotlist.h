// The six save slots as the save and load screens list them: each slot's save name and the date
// its zone file was last written, or "..." for a slot whose zone file does not belong to its ships
// file. A slot whose zone file does not open keeps what its controls show.
#pragma once

#include <cstdint>
#include <string>

class CSaveSlotList
{
public:
    static constexpr int32_t kSlots = 6;

    // Fills the name controls (firstName + slot) and the date controls (firstDate + slot).
    static void Refresh(int32_t firstName, int32_t firstDate);
    // The save name a slot's zone file holds; false for a slot that cannot be listed.
    static bool ReadSaveName(int32_t slot, std::string& name);
    // "<day> <month> hh:mm:ss" of a zone file's last write.
    static std::string FormatFileDate(const std::u16string& month, uint16_t day, uint16_t hour, uint16_t minute,
                                      uint16_t second);
};
