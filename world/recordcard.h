#pragma once
// One pilot's service record: what the pilot did, the score, the time played, the difficulty,
// the levels of five special research lines and the best ship designs of the campaign. The
// current game's card belongs to the station economy and is saved at the end of its section;
// the hall of fame keeps eight in "records.bin". Both write a card the same way.
#include <array>
#include <cstdint>
#include <string>

class CComponentLibrary;
class CFileBase;
struct CShipSlotRecord;

// One of the card's best designs.
struct CDesignEntry
{
    enum : int32_t
    {
        kDestroyed = 0,
        kActive = 1,
        kRetired = 2,
    };

    std::string m_name;
    int32_t m_kills = 0;
    int32_t m_state = kDestroyed;
    uint32_t m_flightTime = 0; // ms

    void Clear() { *this = CDesignEntry(); }
};

// What the card copies from the world each frame.
struct CCardWorldFacts
{
    static constexpr int32_t kZones = 5;

    std::string m_pilotName;
    uint32_t m_zoneTime[kZones] = {};
    bool m_zoneCleared[kZones] = {};
    int32_t m_stationCrew = 0;
    // The research categories of the card's five lines, in its order.
    bool m_researchAvailable[kZones] = {};
    int32_t m_researchLevel[kZones] = {};
};

class CRecordCard
{
public:
    // A pilot's name holds at most 8 characters, as everywhere in the game; a design's name on
    // the card at most 9 (its 12-byte field and the readers' 10-byte buffer, the zero included),
    // so a longer ident keeps its first 9.
    static constexpr size_t kMaxPilotName = 8;
    static constexpr size_t kMaxDesignName = 9;
    static constexpr int32_t kNumDesigns = 8;
    // Design entries 0 to 4 are stored; 5 to 7 live only in the running game.
    static constexpr int32_t kStoredDesigns = 5;
    static constexpr int32_t kNumResearchLines = 5;
    // The research categories of the five lines: shield, drone, pin beam, bomb, laser.
    static constexpr int32_t kResearchLineCategories[kNumResearchLines] = {9, 12, 14, 10, 13};
    static constexpr int32_t kNewGameCrew = 5;

    CRecordCard() { Reset(false); }

    // Everything cleared; the difficulty goes back to 1 unless kept.
    void Reset(bool keepDifficulty);
    // The pilot name (once), zone times, zones completed, crew rescued and research levels.
    void FillFromWorld(const CCardWorldFacts& world);
    // Brings the design entries up to date from the designs of fleet slots 2 to 7 and their
    // slot records: a design already entered (and active) takes its kills and flight time; a
    // new one enters where its kills place it, entries stay ordered by kills, ties keep the
    // older entry ahead, and a design with no more kills than every entry is not entered.
    void RankDesigns(const CComponentLibrary* library, const CShipSlotRecord* slots, int32_t slotCount);
    // Every active entry of that name becomes destroyed, or retired.
    void RetireDesign(const char* name, bool destroyed);
    void CopyFrom(const CRecordCard& source) { *this = source; }

    // Writes the card (entries 0 to 4, then the tag "DMH" and the difficulty).
    bool Write(CFileBase& file) const;
    // Reads a card written so, or by a version without the tag (its one difficulty byte:
    // nonzero is 2). False when the file ends early or holds a name too long, a difficulty
    // or an entry state outside their ranges; the card is then left as it was. Entries 5 to 7
    // keep what they held.
    bool Read(CFileBase& file);

    // Names as the card keeps them: a pilot's cut to 8 characters, a design's to 9.
    static std::string CapPilotName(const char* name);
    static std::string CapDesignName(const char* name);

    void SetPilotName(const char* name) { m_pilotName = CapPilotName(name); }
    const std::string& GetPilotName() const { return m_pilotName; }
    const CDesignEntry& GetDesign(int32_t index) const { return m_designs[static_cast<size_t>(index)]; }

    int32_t m_saves = 0;
    int32_t m_gemsDelivered = 0;
    int32_t m_kills = 0;
    int32_t m_shipsBuilt = 0;
    int32_t m_crewRescued = 0;
    int32_t m_zonesCompleted = 0;
    uint32_t m_score = 0;
    uint32_t m_totalZoneTime = 0;
    // One minute for each travel step on the zone map; the time played is the zone time less
    // this.
    uint32_t m_jumpTime = 0;
    int32_t m_difficulty = 1;
    int32_t m_researchLevels[kNumResearchLines] = {};
    // Stored and copied, not otherwise used.
    int32_t m_reserved[5] = {};

private:
    std::array<CDesignEntry, kNumDesigns> m_designs;
    std::string m_pilotName;
};
