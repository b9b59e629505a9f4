#pragma once
// A small campaign for the saved-game tests: a zones file of two zones (zone 0 with a fixed and an
// infinite resource, zone 1 smaller and without), and a world played into a state where every
// field a saved game keeps differs from a new game's: both zones built, progress flags set,
// clocks run, rocks taken, nodes visited and alien groups held in slots 0, 2 and 4 of one node.
#include <fstream>
#include <memory>
#include <string>

#include "zonemanager.h"
#include "zonestext.h"

inline void WritePlayedZonesFile(const std::string& path)
{
    std::ofstream(path) << ZonesText(
        {ZoneText(0, "numFixedResources\t1\n" + ResourceText("fixedResource0", "ENEMY_FIGHTER", "f.txt", 3) +
                         "numInfiniteResources\t1\n" + ResourceText("infResource0", "ENEMY_FIGHTER", "f.txt")),
         ZoneText(1, "", ZoneMapText(2, 1, 1, false))});
}

// The node of zone 0 whose groups sit in slots 0, 2 and 4.
constexpr int32_t kPlayedGroupNode = 5;

inline void PlayWorld(CZoneManager& zones)
{
    zones.BuildZone(0);
    zones.BuildZone(1);
    CZoneTable& table = zones.GetTable();
    std::snprintf(table.m_pilotName, sizeof table.m_pilotName, "%s", "VEGA");
    std::snprintf(table.m_saveName, sizeof table.m_saveName, "%s", "Before");
    CZoneRecord& home = *table.GetRecord(0);
    home.m_timeInZone = 123456;
    home.m_numAttckGroups = 2;
    home.m_attackGroups[0].m_lastSpawnTime = 7000;
    home.m_attackGroups[1].m_lastSpawnTime = 9000;
    home.m_fixedResources[0].m_remaining = 1;
    CZoneProgress& progress = home.m_zoneState.m_progress;
    progress.m_tradeDone = true;
    progress.m_alienVisits = 2;
    progress.m_crewTaken = true;
    progress.m_bossNodeRevealed = true;
    progress.m_bargesToReveal = 3;
    home.m_zoneState.m_groupsSent = 4;
    CNodeState& node = *home.m_zoneState.GetNodeState(kPlayedGroupNode);
    node.m_visited = true;
    // Two live rocks (a medium and a small one) and one taken.
    node.m_records[0].m_packed = 0x12345003u;
    node.m_records[1].m_packed = 0x20010001u;
    node.m_records[2].m_packed = 0x0FF0F004u;
    node.m_liveRecords = 2;
    node.m_resourceValue = 1;
    for (int32_t slot : {0, 2, 4})
    {
        auto group = std::make_unique<CNodeGroup>();
        group->m_id = 10 + static_cast<uint32_t>(slot);
        group->m_prevNode = 3;
        group->m_nextMoveTime = 5000 + static_cast<uint32_t>(slot);
        for (int32_t m = 0; m <= slot; ++m)
        {
            CNodeGroupMember& member = group->m_members[static_cast<size_t>(m)];
            member.m_used = true;
            member.m_fromInfinite = m % 2 == 0;
            member.m_state = 0x100u + static_cast<uint32_t>(m);
            member.m_attackGroup = 1;
            member.m_position = CVector2(100.0f + static_cast<float>(m), 200.5f);
        }
        node.m_groups[static_cast<size_t>(slot)] = std::move(group);
    }
    // What the groups hold counts against the resources, as spawning keeps it.
    for (const auto& group : node.m_groups)
        if (group)
            for (const CNodeGroupMember& member : group->m_members)
                if (member.m_used)
                    ++home.GetResource(member.m_fromInfinite, member.m_resIdx)->m_inWorldCount;
    CZoneRecord& second = *table.GetRecord(1);
    second.m_timeInZone = 42;
    second.m_zoneState.m_progress.m_cleared = true;
    second.m_zoneState.GetNodeState(1)->m_visited = true;
    zones.SetCurrentZone(1);
    zones.SetCurrentNode(2);
}
