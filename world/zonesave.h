#pragma once
// The world's section of a saved game: the pilot's and the save's names, the score, where the
// player is, and every zone's clock, progress, node store, fixed resources left and attack-group
// times. It follows the zone file's "CRC" header (flow/saves/savedgame.h) and comes before the
// economy's section, which the zone manager's economy writes and reads itself.
//
// A saved game is outside input: the reader checks every count and index against the zones the
// game has read (a zone's node count is 0 or its map's, at most five groups a node, a member's
// resource in its zone's list) and reads into a scratch copy, which a load takes whole only once
// every section of the file has been read. Older files are taken as they were written: without
// "V_M" a zone has no trade flag, without "V_E" its nodes have no visited flag, without "V_S"
// (after the current zone) the world's spawning rhythm starts afresh as in a new game.
#include <cstdint>
#include <vector>

#include "savesection.h"
#include "zonemanager.h"
#include "zonestate.h"

class CFileBase;

// One zone as a saved game holds it.
struct CZoneSaveRecord
{
    uint32_t m_timeInZone = 0;
    CZoneState m_state;
    // Each fixed resource's count still to be made, in file order.
    std::vector<int32_t> m_remaining;
    // Each attack group's last spawn time.
    std::vector<uint32_t> m_lastSpawnTimes;
};

// The whole world section as read, not yet taken by the world.
struct CWorldSaveData
{
    static constexpr uint32_t kNameCapacity = 9;

    char m_pilotName[kNameCapacity] = {};
    uint32_t m_score = 0;
    char m_saveName[kNameCapacity] = {};
    int32_t m_currentNode = 0;
    int32_t m_currentZone = 0;
    // The node pass's slice and the attack groups' order; none in a file from before them.
    bool m_hasRhythm = false;
    CSpawnRhythm m_rhythm;
    std::vector<CZoneSaveRecord> m_zones;
};

// The section's reading and writing, on the zone manager's table.
class CZoneSave
{
public:
    // Writes the world section with the score the pilot's card holds.
    static bool Write(CZoneManager& zones, CFileBase& file);
    // Reads a world section written for the zones of the table into data; false for a file that
    // ends early or holds what the zones cannot take (data is then of no use).
    static bool Read(CFileBase& file, const CZoneTable& table, CWorldSaveData& data);
    // The world takes a section read for it: every zone reset and then given its stored state,
    // its resources' counts (members held in its groups counted back in), the player's zone and
    // node, the names. The economy is reset with it; its own section is read next.
    static void Apply(CZoneManager& zones, CWorldSaveData&& data);
    // Only the leading fields, as the save and load screens list a slot: false when the file ends
    // before them or a name is too long.
    static bool ReadSummary(CFileBase& file, char (&pilotName)[CWorldSaveData::kNameCapacity], uint32_t& score,
                            char (&saveName)[CWorldSaveData::kNameCapacity]);
};

// The world section as one of the zone file's sections: a read goes into scratch data that the
// owner takes (Commit) once every section of the file has been read.
class CWorldSaveSection final : public CSaveSection
{
public:
    explicit CWorldSaveSection(CZoneManager& zones) : m_zones(zones) {}

    bool WriteSection(CFileBase& file) override { return CZoneSave::Write(m_zones, file); }
    // Reads into the scratch data only; the world is not touched.
    bool ReadSection(CFileBase& file) override;
    // The world takes what the last successful read gave; false when there is nothing to take.
    bool Commit();
    const CWorldSaveData& GetRead() const { return m_read; }

private:
    CZoneManager& m_zones;
    CWorldSaveData m_read;
    bool m_hasRead = false;
};
