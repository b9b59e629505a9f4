#pragma once
// The world as text, every field a saved game keeps (and the counts a load rebuilds from it), so
// that two worlds can be compared in one expectation that names the first line that differs.
// Groups are listed by their occupied slots in order, as a saved game packs them.
#include <cstdio>
#include <sstream>
#include <string>

#include "zonemanager.h"

inline std::string DumpWorld(CZoneManager& zones)
{
    std::ostringstream out;
    const CZoneTable& table = zones.GetTable();
    out << "pilot " << table.m_pilotName << " save " << table.m_saveName << " zone " << table.m_currentZone
        << " node " << table.m_currentNode << "\n";
    for (int32_t z = 0; z < table.GetZoneCount(); ++z)
    {
        const CZoneRecord& zone = *table.GetRecord(z);
        const CZoneState& state = zone.m_zoneState;
        const CZoneProgress& p = state.m_progress;
        out << "zone " << z << " time " << zone.m_timeInZone << " trade " << p.m_tradeDone << " visits "
            << p.m_alienVisits << " minable " << state.m_hasMinableNodes << " broken " << p.m_brokenStationFlag
            << " revealed " << p.m_alienNode2Revealed << p.m_alienNode1Revealed << p.m_bossNodeRevealed << " barges "
            << p.m_bargesToReveal << " crew " << p.m_crewTaken << p.m_crewSiteFlag << " cleared " << p.m_cleared
            << " sent " << state.m_groupsSent << " index " << state.m_zoneIndex << " nodes " << state.GetNodeCount()
            << "\n";
        for (int32_t n = 0; n < state.GetNodeCount(); ++n)
        {
            const CNodeState& node = *state.GetNodeState(n);
            // Whether a node has resources is not kept: a load works it out from the records.
            out << " node " << n << " value " << node.m_resourceValue << " live " << node.m_liveRecords << " visited "
                << node.m_visited << " records";
            for (const CSectorObjectRecord& record : node.m_records)
                if (record.m_packed != 0)
                    out << " " << std::hex << record.m_packed << std::dec;
            out << "\n";
            for (const auto& group : node.m_groups)
            {
                if (!group)
                    continue;
                out << "  group " << group->m_id << " prev " << group->m_prevNode << " next " << group->m_nextMoveTime
                    << "\n";
                for (const CNodeGroupMember& m : group->m_members)
                    out << "   " << m.m_used << m.m_fromInfinite << " " << m.m_resIdx << " " << m.m_attackGroup << " "
                        << m.m_state << " " << m.m_position.x << "," << m.m_position.y << "\n";
            }
        }
        for (const CZoneResource& resource : zone.m_fixedResources)
            out << " fixed left " << resource.m_remaining << " held " << resource.m_inWorldCount << "\n";
        for (const CZoneResource& resource : zone.m_infiniteResources)
            out << " infinite held " << resource.m_inWorldCount << "\n";
        for (int32_t g = 0; g < zone.m_numAttckGroups; ++g)
            out << " attack " << g << " last " << zone.m_attackGroups[static_cast<size_t>(g)].m_lastSpawnTime << "\n";
    }
    return out.str();
}
