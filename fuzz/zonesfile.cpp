// Reads arbitrary bytes as the zones file ("data\game1.txt"), in each block-file encoding, with two
// definition files beside it that resources may name. Whatever the reader accepts is used the way
// the world uses it: every zone is built, its attack groups are stored at its boss node as groups
// of their resources, the node pass runs over every node in travel steps and in frames, threats and
// explored shares are summed, the zone map lays out both views of every zone, and the whole
// world is reset. Every index the file gave must be safe to follow.
#include "blockfuzz.h"
#include "zonemanager.h"
#include "zonemap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
const char* const kInput = "fuzz_zonesfile_work/game1.txt";

const struct
{
    const char* path;
    const char* text;
} kDefinitions[] = {
    {"fuzz_zonesfile_work/a.txt", "ENEMY_FIGHTER\n{\nmass\t12\n}\nENEMY_MOTHERSHIP_BARGE\n{\nmass\t90\nconfig\tmining\n}\n"},
    {"fuzz_zonesfile_work/b.txt", "STAR_BOSS\n{\nmass\t300\n}\nENEMY_DRONE\n{\nmass\t4\n}\n"},
};

// The attack group's members as one stored group, as far as twenty go.
std::unique_ptr<CNodeGroup> FillGroup(const CZoneRecord& zone, const CAttackGroup& attack, uint32_t index)
{
    auto group = std::make_unique<CNodeGroup>();
    int32_t used = 0;
    const auto add = [&](const CAttackGroupEntry& entry, bool infinite)
    {
        if (zone.GetResource(infinite, entry.m_idx) == nullptr || entry.m_num < 0)
            std::abort();
        for (int32_t i = 0; i < entry.m_num && used < CNodeGroup::kMaxMembers; ++i, ++used)
        {
            CNodeGroupMember& member = group->m_members[static_cast<size_t>(used)];
            member.m_used = true;
            member.m_fromInfinite = infinite;
            member.m_resIdx = entry.m_idx;
            member.m_attackGroup = index;
            const CZoneResource& resource = *zone.GetResource(infinite, entry.m_idx);
            member.InitState(resource.m_kind, resource.m_config, 2);
        }
    };
    for (int32_t e = 0; e < attack.m_numInfGroups; ++e)
        add(attack.m_inf[static_cast<size_t>(e)], true);
    for (int32_t e = 0; e < attack.m_numFixedGroups; ++e)
        add(attack.m_fixed[static_cast<size_t>(e)], false);
    return group;
}

void Exercise(CZoneManager& world)
{
    CZoneTable& table = world.GetTable();
    for (int32_t zone = 0; zone < table.GetZoneCount(); ++zone)
    {
        CZoneRecord& record = *table.GetRecord(zone);
        const CZoneMapDef& map = record.m_mapDef;
        if (map.GetNodeCount() > CZoneMapDef::kMaxNodes || record.m_numAttckGroups < 0 ||
            record.m_numAttckGroups > CZoneRecord::kMaxAttackGroups)
            std::abort();
        for (const CMapNode& node : map.m_nodes)
            if (node.m_link < -1 || node.m_link >= table.GetZoneCount())
                std::abort();
        world.SetCurrentZone(zone);
        world.BuildZone(zone);
        if (record.m_zoneState.GetNodeCount() != map.GetNodeCount())
            std::abort();
        for (int32_t i = 0; i < record.m_numAttckGroups; ++i)
        {
            const CAttackGroup& attack = record.m_attackGroups[static_cast<size_t>(i)];
            if (attack.m_totalMembers > CAttackGroup::kMaxMembers || attack.m_spawnDelayMaxS <= 0)
                std::abort();
            record.m_zoneState.AddGroup(map.m_bossNode, FillGroup(record, attack, static_cast<uint32_t>(i)));
        }
        world.SetCurrentNode(map.m_startNode);
        for (int32_t step = 0; step < 4; ++step)
        {
            record.m_timeInZone += 60000;
            world.RunNodePass(0, map.GetNodeCount(), step % 2 == 0);
        }
        for (int32_t node = 0; node < record.m_zoneState.GetNodeCount(); ++node)
        {
            CNodeState& state = *record.m_zoneState.GetNodeState(node);
            volatile int32_t mass = state.GetGroupMass(record);
            (void)mass;
            state.UpdateHasResources();
            state.ConsumeResource();
        }
        world.FreezeCurrentNode();
    }
    // The zone map lays out both views and runs its choosers from every zone's gate.
    CZoneMap& zoneMap = world.GetZoneMap();
    for (int32_t zone = 0; zone < table.GetZoneCount(); ++zone)
    {
        world.SetCurrentZone(zone);
        world.SetCurrentNode(0);
        for (int32_t view : {CZoneMap::kNormalView, CZoneMap::kHyperspaceView})
        {
            zoneMap.Build(view);
            zoneMap.ShowNodeBars();
            zoneMap.ShowGroupMarkers();
            zoneMap.ShowLinks();
            zoneMap.PickNodeAtCursor();
            zoneMap.StepSelection();
            zoneMap.Hide();
        }
    }
    int32_t current = 0;
    volatile int32_t explored = world.GetExploredPercent(current);
    (void)explored;
    world.Reset(false);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        PrepareBlockFuzzFolder("fuzz_zonesfile_work");
        for (const auto& definition : kDefinitions)
            if (!WriteFuzzInput(definition.path, reinterpret_cast<const uint8_t*>(definition.text),
                                std::strlen(definition.text)))
                std::abort();
        ready = true;
    }
    if (!WriteBlockFuzzInput(kInput, data, size))
        return 0;
    CZoneManager world;
    std::string problem;
    if (world.ReadZones(kInput, problem))
        Exercise(world);
    return 0;
}
