/*
 * Keeps the player's record card: totals, research levels, a pilot name and a ranked table of ship
 * designs, written and read in one fixed field order. FillFromWorld copies facts from the world,
 * RankDesigns updates or inserts the designs of fleet slots from 2 up by their kills, and
 * RetireDesign marks an active entry found by its capped name. Read fills a copy and assigns it
 * only when every field has been read and checked, so a failed read leaves the card as it was.
 * Names pass through the same caps on write, read and lookup, so entries are matched by their
 * capped names.
 */
#include "recordcard.h"

#include "componentlibrary.h"
#include "file.h"
#include "savetags.h"
#include "worldinterface.h"

namespace
{
// The reader's limit for a stored name, its zero included: longer names are refused.
constexpr uint32_t kNameBuffer = 10;
constexpr int32_t kFirstRankedSlot = 2;

// A null name gives an empty string; a longer one is cut, so "Enterprise" kept to 8 becomes
// "Enterpri".
std::string Cap(const char* name, size_t most)
{
    if (name == nullptr)
        return std::string();
    std::string capped(name);
    if (capped.size() > most)
        capped.resize(most);
    return capped;
}

// A stored name of up to 9 characters, kept to the given length: a pilot's name of 9 that an
// older file may hold loses its last letter, as every pilot's name keeps 8.
bool ReadName(CFileBase& file, size_t most, std::string& out)
{
    char buffer[kNameBuffer] = {};
    // A string the reader refuses, such as one too long for the buffer, fails the whole read.
    if (!file.ReadString(buffer, kNameBuffer))
        return false;
    out = Cap(buffer, most);
    return true;
}
} // namespace

std::string CRecordCard::CapPilotName(const char* name)
{
    return Cap(name, kMaxPilotName);
}

std::string CRecordCard::CapDesignName(const char* name)
{
    return Cap(name, kMaxDesignName);
}

void CRecordCard::Reset(bool keepDifficulty)
{
    // -1 marks a research line with no recorded level; FillFromWorld writes only the lines that
    // are available.
    for (int32_t& level : m_researchLevels)
        level = -1;
    for (int32_t& word : m_reserved)
        word = -1;
    for (CDesignEntry& entry : m_designs)
        entry.Clear();
    m_saves = 0;
    m_gemsDelivered = 0;
    m_kills = 0;
    m_shipsBuilt = 0;
    m_crewRescued = 0;
    m_zonesCompleted = 0;
    m_pilotName.clear();
    m_score = 0;
    m_totalZoneTime = 0;
    m_jumpTime = 0;
    // Difficulty is kept on request, otherwise set to 1.
    if (!keepDifficulty)
        m_difficulty = 1;
}

void CRecordCard::FillFromWorld(const CCardWorldFacts& world)
{
    if (m_pilotName.empty())
        m_pilotName = CapPilotName(world.m_pilotName.c_str());
    m_totalZoneTime = 0;
    for (uint32_t time : world.m_zoneTime)
        m_totalZoneTime += time;
    // Counted against the crew a new game starts with, so a station with fewer gives a negative
    // number.
    m_crewRescued = world.m_stationCrew - kNewGameCrew;
    // The last cleared zone counts, so zones 0 and 2 cleared make 3.
    for (int32_t zone = 0; zone < CCardWorldFacts::kZones; ++zone)
        if (world.m_zoneCleared[zone])
            m_zonesCompleted = zone + 1;
    // Lines not available keep the level they already had.
    for (int32_t line = 0; line < kNumResearchLines; ++line)
        if (world.m_researchAvailable[line])
            m_researchLevels[line] = world.m_researchLevel[line];
}

void CRecordCard::RankDesigns(const CComponentLibrary* library, const CShipSlotRecord* slots, int32_t slotCount)
{
    if (library == nullptr || slots == nullptr)
        return;
    // Slots are ranked from 2 up, bounded by both slotCount and the library's slot count.
    for (int32_t slot = kFirstRankedSlot; slot < slotCount && slot < CComponentLibrary::kNumSlots; ++slot)
    {
        const CShipConfig* design = library->GetShipConfig(slot);
        if (design == nullptr)
            continue;
        const std::string name = CapDesignName(design->m_ident.c_str());
        const CShipSlotRecord& record = slots[slot];
        bool known = false;
        // An active entry of the same name takes the new numbers and keeps its place; the table is
        // not sorted again.
        for (CDesignEntry& entry : m_designs)
        {
            if (entry.m_state == CDesignEntry::kActive && entry.m_name == name)
            {
                entry.m_kills = record.m_kills;
                entry.m_flightTime = record.m_flightTime;
                known = true;
                break;
            }
        }
        if (known)
            continue;
        // The design goes in at the first place whose kills are below its own, pushing the later
        // entries down and the last one off: kills 9, 5, 3 with a new 6 become 9, 6, 5, 3. It goes
        // in below equal kills, and is not added when no entry has fewer.
        for (int32_t j = 0; j < kNumDesigns; ++j)
        {
            if (m_designs[static_cast<size_t>(j)].m_kills >= record.m_kills)
                continue;
            for (int32_t k = kNumDesigns - 1; k > j; --k)
                m_designs[static_cast<size_t>(k)] = m_designs[static_cast<size_t>(k - 1)];
            CDesignEntry& entry = m_designs[static_cast<size_t>(j)];
            entry.m_name = name;
            entry.m_state = CDesignEntry::kActive;
            entry.m_kills = record.m_kills;
            entry.m_flightTime = record.m_flightTime;
            break;
        }
    }
}

void CRecordCard::RetireDesign(const char* name, bool destroyed)
{
    // Capped like the names RankDesigns stores, so the comparison can match them.
    const std::string capped = CapDesignName(name);
    for (CDesignEntry& entry : m_designs)
        if (entry.m_state == CDesignEntry::kActive && entry.m_name == capped)
            entry.m_state = destroyed ? CDesignEntry::kDestroyed : CDesignEntry::kRetired;
}

// Read expects exactly this order of fields.
bool CRecordCard::Write(CFileBase& file) const
{
    for (int32_t level : m_researchLevels)
        if (!file.WriteInt(level))
            return false;
    for (int32_t word : m_reserved)
        if (!file.WriteInt(word))
            return false;
    for (int32_t value : {m_saves, m_gemsDelivered, m_kills, m_shipsBuilt, m_crewRescued, m_zonesCompleted})
        if (!file.WriteInt(value))
            return false;
    for (uint32_t value : {m_score, m_totalZoneTime, m_jumpTime})
        if (!file.WriteUInt(value))
            return false;
    if (!file.WriteString(CapPilotName(m_pilotName.c_str()).c_str()))
        return false;
    // Only the first kStoredDesigns entries are written.
    for (int32_t i = 0; i < kStoredDesigns; ++i)
    {
        const CDesignEntry& entry = m_designs[static_cast<size_t>(i)];
        if (!file.WriteString(CapDesignName(entry.m_name.c_str()).c_str()) || !file.WriteInt(entry.m_kills) ||
            !file.WriteInt(entry.m_state) || !file.WriteUInt(entry.m_flightTime))
            return false;
    }
    // The difficulty follows its tag; Read also takes files that have the single byte in place of
    // the tag.
    return WriteTag(file, "DMH") && file.WriteInt(m_difficulty);
}

bool CRecordCard::Read(CFileBase& file)
{
    // Fields are read into a copy, so that a read that fails part way leaves this card unchanged.
    CRecordCard card = *this;
    for (int32_t& level : card.m_researchLevels)
        if (!file.ReadInt(level))
            return false;
    for (int32_t& word : card.m_reserved)
        if (!file.ReadInt(word))
            return false;
    for (int32_t* value : {&card.m_saves, &card.m_gemsDelivered, &card.m_kills, &card.m_shipsBuilt,
                           &card.m_crewRescued, &card.m_zonesCompleted})
        if (!file.ReadInt(*value))
            return false;
    for (uint32_t* value : {&card.m_score, &card.m_totalZoneTime, &card.m_jumpTime})
        if (!file.ReadUInt(*value))
            return false;
    if (!ReadName(file, kMaxPilotName, card.m_pilotName))
        return false;
    for (int32_t i = 0; i < kStoredDesigns; ++i)
    {
        CDesignEntry& entry = card.m_designs[static_cast<size_t>(i)];
        if (!ReadName(file, kMaxDesignName, entry.m_name) || !file.ReadInt(entry.m_kills) || !file.ReadInt(entry.m_state) ||
            !file.ReadUInt(entry.m_flightTime))
            return false;
        // A state outside kDestroyed to kRetired refuses the whole file.
        if (entry.m_state < CDesignEntry::kDestroyed || entry.m_state > CDesignEntry::kRetired)
            return false;
    }
    if (ReadOptionalTag(file, "DMH"))
    {
        // Only 0, 1 and 2 are accepted.
        if (!file.ReadInt(card.m_difficulty) || card.m_difficulty < 0 || card.m_difficulty > 2)
            return false;
    }
    else
    {
        // Before the tag the card kept one byte: hard or easy.
        uint8_t hard = 0;
        if (!file.ReadByte(hard))
            return false;
        // The byte gives 2 or 0, never 1.
        card.m_difficulty = hard != 0 ? 2 : 0;
    }
    *this = card;
    return true;
}
