// The zone manager's alien groups: the groups placed at a zone's nodes when it is first built,
// the attack groups sent from the boss node while the player is in the zone, and survival's
// groups sent into the arena.
#include <algorithm>
#include <utility>

#include "gamecontext.h"
#include "gameobject.h"
#include "missionstate.h"
#include "random.h"
#include "zonemanager.h"

namespace
{
// The chance test of a group placed at zone build: a draw below probAtStart in a million.
constexpr int32_t kChanceScale = 1000000;
// Survival sends its next group 5 to 19 s after the last.
constexpr int32_t kSurvivalDelaySpread = 15;
constexpr int32_t kSurvivalDelayMin = 5;
const CVector2 kNoPosition(-1.0f, -1.0f);

// Room in the zone's groups for every member the attack group would add, and a fixed
// resource still to make for each fixed entry.
bool HasRoom(const CZoneRecord& zone, const CAttackGroup& group)
{
    for (int32_t i = 0; i < group.m_numInfGroups; ++i)
    {
        const CAttackGroupEntry& entry = group.m_inf[static_cast<size_t>(i)];
        const CZoneResource* resource = zone.GetResource(true, entry.m_idx);
        if (resource == nullptr || resource->m_maxInWorld - resource->m_inWorldCount < entry.m_num)
            return false;
    }
    for (int32_t i = 0; i < group.m_numFixedGroups; ++i)
    {
        const CAttackGroupEntry& entry = group.m_fixed[static_cast<size_t>(i)];
        const CZoneResource* resource = zone.GetResource(false, entry.m_idx);
        if (resource == nullptr || resource->m_maxInWorld - resource->m_inWorldCount < entry.m_num ||
            resource->m_remaining < 1)
            return false;
    }
    return true;
}

// Waited its delay since it was last sent or last found without room.
bool IsDue(const CAttackGroup& group, uint32_t zoneTime)
{
    return zoneTime - group.m_lastSpawnTime >= group.m_delay;
}
} // namespace

void CZoneManager::RefreshGroupOrder(const CZoneRecord& zone)
{
    const int32_t count = std::clamp(zone.m_numAttckGroups, 0, CZoneRecord::kMaxAttackGroups);
    if (count > 0 && static_cast<int32_t>(m_groupOrder.size()) == count)
    {
        std::swap(m_groupOrder[static_cast<size_t>(Random() % count)], m_groupOrder.back());
        return;
    }
    // A zone without attack groups leaves the order empty: there is nothing to draw among.
    m_groupOrder.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        m_groupOrder[static_cast<size_t>(i)] = i;
}

std::unique_ptr<CNodeGroup> CZoneManager::FillGroup(CZoneRecord& zone, int32_t zoneIndex, uint32_t attackGroup,
                                                    bool lowerRemaining)
{
    const CAttackGroup* group = zone.GetAttackGroup(attackGroup);
    auto filled = std::make_unique<CNodeGroup>();
    if (group == nullptr)
        return filled;
    size_t next = 0;
    const auto add = [&](const CAttackGroupEntry& entry, bool infinite)
    {
        CZoneResource* resource = zone.GetResource(infinite, entry.m_idx);
        // The reader keeps a group within twenty members; the bound keeps a group made in
        // code within them too.
        for (int32_t n = 0; n < entry.m_num && next < filled->m_members.size(); ++n)
        {
            CNodeGroupMember& member = filled->m_members[next++];
            member.m_fromInfinite = infinite;
            member.m_resIdx = entry.m_idx;
            member.m_attackGroup = attackGroup;
            member.m_used = true;
            member.m_position = kNoPosition;
            if (resource == nullptr)
                continue;
            if (!infinite)
            {
                member.InitState(resource->m_kind, resource->m_config, zoneIndex);
                if (lowerRemaining)
                    --resource->m_remaining;
            }
            ++resource->m_inWorldCount;
        }
    };
    for (int32_t i = 0; i < group->m_numInfGroups; ++i)
        add(group->m_inf[static_cast<size_t>(i)], true);
    for (int32_t i = 0; i < group->m_numFixedGroups; ++i)
        add(group->m_fixed[static_cast<size_t>(i)], false);
    return filled;
}

void CZoneManager::CreateInitialGroups(int32_t zone, uint32_t& groupCounter, CNodeState& node, int32_t slot)
{
    CZoneRecord* record = m_table.GetRecord(zone);
    if (zone == 0 || record == nullptr || slot < 0 || slot >= CNodeState::kMaxGroups ||
        node.m_groups[static_cast<size_t>(slot)] != nullptr)
        return;
    RefreshGroupOrder(*record);
    for (const int32_t index : m_groupOrder)
    {
        CAttackGroup& group = record->m_attackGroups[static_cast<size_t>(index)];
        if (!HasRoom(*record, group))
            continue;
        // A chance of 0.033 or more is always taken: the draw stays below 32768.
        if (Random() % kChanceScale >= static_cast<int32_t>(group.m_probAtStart * static_cast<float>(kChanceScale)))
            continue;
        group.m_lastSpawnTime = record->m_timeInZone;
        group.DrawDelay();
        std::unique_ptr<CNodeGroup> placed = FillGroup(*record, zone, static_cast<uint32_t>(index), true);
        placed->m_id = groupCounter++;
        node.m_groups[static_cast<size_t>(slot)] = std::move(placed);
        return;
    }
}

void CZoneManager::UpdateAttackGroups(bool)
{
    if (GetGameContext().GetPlayState().m_survival)
    {
        UpdateSurvivalAttackGroups();
        return;
    }
    CZoneRecord* record = GetCurrentRecord();
    if (record == nullptr)
        return;
    CZoneState& state = record->m_zoneState;
    const int32_t bossNode = record->m_mapDef.m_bossNode;
    if (state.m_progress.m_cleared || m_table.m_currentNode == bossNode ||
        GetMissionState().m_mode == MISSION_MODE_TUTORIAL)
        return;

    // The barge comes first: until one is out, only groups that bring one are sent.
    int32_t bargesInWorld = 0;
    bool bargesPending = false;
    for (const CZoneResource& resource : record->m_fixedResources)
    {
        if (!resource.m_isMining)
            continue;
        bargesInWorld = resource.m_inWorldCount;
        bargesPending = bargesPending || resource.m_remaining > 0;
    }

    RefreshGroupOrder(*record);
    const uint32_t now = record->m_timeInZone;
    int32_t chosen = -1;
    for (const int32_t index : m_groupOrder)
    {
        CAttackGroup& group = record->m_attackGroups[static_cast<size_t>(index)];
        const bool hasFixed = group.m_numFixedGroups > 0;
        if (bargesInWorld == 0 && bargesPending && !group.m_containsMiningBarge)
            continue;
        if (bargesInWorld == 0 && !bargesPending && hasFixed)
            continue;
        if (!state.m_hasMinableNodes && hasFixed)
            continue;
        if (!IsDue(group, now))
            continue;
        if (bargesInWorld > 0 && !HasRoom(*record, group))
        {
            group.m_lastSpawnTime = now; // the wait starts again
            continue;
        }
        chosen = index;
        break;
    }
    CNodeState* boss = state.GetNodeState(bossNode);
    if (chosen < 0 || boss == nullptr || boss->CountGroups() >= CNodeState::kMaxGroups)
        return; // no room at the boss node: the group keeps its timer
    CAttackGroup& group = record->m_attackGroups[static_cast<size_t>(chosen)];
    group.m_lastSpawnTime = now;
    group.DrawDelay();
    state.AddGroup(bossNode, FillGroup(*record, m_table.m_currentZone, static_cast<uint32_t>(chosen), true));
    ++state.m_groupsSent;
}

void CZoneManager::UpdateSurvivalAttackGroups()
{
    CZoneRecord* arena = m_table.GetRecord(0);
    CZoneRecord* stage = GetResourceZone();
    if (arena == nullptr || stage == nullptr)
        return;
    CPlayState& play = GetGameContext().GetPlayState();
    CZoneState& store = arena->m_zoneState;
    const int32_t playerNode = m_table.m_currentNode;

    if (play.m_stageEnding)
    {
        // The stage is over: what has not come yet never will.
        CNodeState* state = store.GetNodeState(playerNode);
        if (state == nullptr)
            return;
        for (std::unique_ptr<CNodeGroup>& group : state->m_groups)
        {
            if (group == nullptr)
                continue;
            CNodeGroup kept;
            kept.m_id = group->m_id;
            kept.m_centre = group->m_centre;
            kept.m_nextMoveTime = group->m_nextMoveTime;
            kept.m_prevNode = group->m_prevNode;
            size_t next = 0;
            for (const CNodeGroupMember& member : group->m_members)
            {
                if (!member.m_used)
                    continue;
                if (member.m_object == kNoObjectId)
                {
                    if (CZoneResource* resource = stage->GetResource(member.m_fromInfinite, member.m_resIdx))
                        resource->m_inWorldCount = std::max(resource->m_inWorldCount - 1, 0);
                    continue;
                }
                kept.m_members[next++] = member;
            }
            if (next == 0)
                group.reset();
            else
                *group = kept;
        }
        return;
    }

    RefreshGroupOrder(*stage);
    const int32_t live = CountLiveResources();
    const uint32_t now = stage->m_timeInZone;
    int32_t chosen = -1;
    for (const int32_t index : m_groupOrder)
    {
        CAttackGroup& group = stage->m_attackGroups[static_cast<size_t>(index)];
        if (play.m_bargeDown ? group.m_containsMiningBarge : (!group.m_containsMiningBarge && !play.m_bargePresent))
            continue;
        // With nothing alive the next group comes at once.
        if (live != 0 && !IsDue(group, now))
            continue;
        if (!HasRoom(*stage, group))
        {
            group.m_lastSpawnTime = now;
            continue;
        }
        chosen = index;
        break;
    }
    const int32_t arenaBoss = arena->m_mapDef.m_bossNode;
    if (chosen < 0 || !store.HasFreeGroupSlot(arenaBoss))
        return;
    CAttackGroup& group = stage->m_attackGroups[static_cast<size_t>(chosen)];
    group.m_lastSpawnTime = now;
    group.m_delay = static_cast<uint32_t>((Random() % kSurvivalDelaySpread + kSurvivalDelayMin) * 1000);
    PickSpawnCentre(group.m_deployRadius, false);
    const int32_t stageIndex = std::clamp(play.m_survivalStage, 0, m_table.GetZoneCount() - 1);
    std::unique_ptr<CNodeGroup> sent = FillGroup(*stage, stageIndex, static_cast<uint32_t>(chosen), false);
    if (playerNode == stage->m_mapDef.m_bossNode)
    {
        // The player fights at the boss node: the group comes at once.
        for (CNodeGroupMember& member : sent->m_members)
        {
            if (!member.m_used)
                continue;
            CZoneResource* resource = stage->GetResource(member.m_fromInfinite, member.m_resIdx);
            CGameObject* object = resource != nullptr ? SpawnResource(*resource, true) : nullptr;
            if (object == nullptr)
                continue;
            object->RestoreState(member.m_state);
            member.m_object = object->GetId();
            member.m_position = object->GetPosition();
        }
    }
    store.AddGroup(arenaBoss, std::move(sent));
    ++store.m_groupsSent;
}

int32_t CZoneManager::CountLiveResources()
{
    CZoneRecord* zone = GetResourceZone();
    if (zone == nullptr)
        return 0;
    int32_t total = 0;
    for (const CZoneResource& resource : zone->m_fixedResources)
        total += resource.m_liveCount + resource.m_inWorldCount;
    for (const CZoneResource& resource : zone->m_infiniteResources)
        total += resource.m_liveCount + resource.m_inWorldCount;
    return total;
}
