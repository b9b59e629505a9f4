#pragma once
// One zone of the campaign as the zones file defines it, with the state the game keeps of it: its
// map, its node store, its clock, its fixed and infinite resources, its boss and its attack
// groups. The zone table holds them all with the pilot, the current zone and the player's node.
#include <array>
#include <cstdint>
#include <vector>

#include "attackgroup.h"
#include "zonemapdef.h"
#include "zoneresource.h"
#include "zonestate.h"

class CZoneRecord
{
public:
    static constexpr int32_t kMaxAttackGroups = 10;

    // Every fixed resource may be made again as often as the file says; the zone clock starts
    // afresh (at 1, so that 0 never means "now").
    void ResetRemaining();
    // Nothing of the zone is alive.
    void ResetLiveCounts();
    // Nothing of the zone is held in its node groups, and every attack group may be sent.
    void ResetSpawnCounts();

    // A resource of the infinite or fixed list; null for an index outside it.
    CZoneResource* GetResource(bool infinite, uint32_t index);
    const CZoneResource* GetResource(bool infinite, uint32_t index) const;
    int32_t GetNumFixedResources() const { return static_cast<int32_t>(m_fixedResources.size()); }
    int32_t GetNumInfiniteResources() const { return static_cast<int32_t>(m_infiniteResources.size()); }
    CAttackGroup* GetAttackGroup(uint32_t index);

    CZoneMapDef m_mapDef;
    CZoneState m_zoneState;
    // The level file "data\init%i.txt" that the zone's nodes are played in.
    int32_t m_iniFileIdx = 0;
    // Game time (ms) spent in the zone.
    uint32_t m_timeInZone = 1;
    std::vector<CZoneResource> m_fixedResources;
    std::vector<CZoneResource> m_infiniteResources;
    // Only its file, kind, definition and mass are used.
    CZoneResource m_boss;
    std::array<CAttackGroup, kMaxAttackGroups> m_attackGroups{};
    int32_t m_numAttckGroups = 0;
};

// The zones of the campaign and where the player is among them.
class CZoneTable
{
public:
    // Pilot names hold at most 8 characters.
    static constexpr int32_t kMaxName = 8;

    int32_t GetZoneCount() const { return static_cast<int32_t>(m_records.size()); }
    // A zone's record; null for no such zone.
    CZoneRecord* GetRecord(int32_t zone);
    const CZoneRecord* GetRecord(int32_t zone) const;

    char m_pilotName[kMaxName + 1] = {};
    char m_saveName[kMaxName + 1] = {};
    int32_t m_currentZone = 0;
    // The player's node in the current zone's map.
    int32_t m_currentNode = 0;
    std::vector<CZoneRecord> m_records;
};
