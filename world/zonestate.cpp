/*
 * Keeps the stored state of one zone's nodes between visits and runs the work on it. Build fills
 * m_nodeStates from the map through CZoneBuildHooks, and until it runs every node call finds no
 * state and does nothing. Asteroid records point at their live objects through m_pObject, and
 * group members hold their object's id in m_object. FreezeNode cuts both ties when the player
 * leaves a node, and MaterialiseMember remakes members one at a time through CMemberSpawner.
 * Groups sit in fixed unique_ptr slots; UpdateNode moves them between nodes, and RemoveObject or a
 * false RemoveMember frees them.
 */
#include "zonestate.h"

#include <algorithm>
#include <unordered_set>

#include "asteroiddef.h"
#include "gameobject.h"
#include "gamecontext.h"
#include "groupmoves.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "random.h"
#include "zonemapdef.h"
#include "zonerecord.h"

namespace
{
// The objects alive in the running game's object manager. A record's object is held as a pointer
// that the asteroids set; one whose object went without the store being told (every object goes
// at once when the level ends or the table is cleared) is recognised by not being among them.
std::unordered_set<const CGameObject*> GetLiveObjects()
{
    // Gathers every object the manager lists into a set, so that FreezeNode can test each record's
    // pointer in constant time.
    std::unordered_set<const CGameObject*> live;
    CObjectManager* objects = GetGameContext().GetObjectManager();
    // With no object manager the set stays empty, so FreezeNode treats every record's object as
    // gone and keeps its stored place.
    if (objects == nullptr)
        return live;
    // The loop stops on a null object or once GetNextObject sets wrapped, so a circular list is
    // walked only once.
    bool wrapped = false;
    for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
         object = objects->GetNextObject(wrapped))
        live.insert(object);
    return live;
}

void Lower(int32_t& count)
{
    // Lowers by one without going below 0, and a negative count is also raised to 0: 3 gives 2, 0
    // stays 0 and -2 gives 0.
    count = count > 0 ? count - 1 : 0;
}

// Kinds whose removal the store follows.
bool IsStoredKind(int32_t kind)
{
    return kind == OBJECT_KIND_ASTEROID || kind == OBJECT_KIND_ENEMY_DRONE || kind == OBJECT_KIND_ENEMY_FIGHTER ||
           kind == OBJECT_KIND_ENEMY_MOTHERSHIP;
}
} // namespace

void CZoneState::Reset()
{
    // With the vector empty, GetNodeState returns null for every index until Build runs again.
    m_nodeStates.clear();
    m_groupsSent = 0;
    m_memberSpawnedThisFrame = false;
    m_hasMinableNodes = false;
    // No visits, nothing revealed or taken, and the barge count at -1.
    m_progress = CZoneProgress();
}

void CZoneState::Build(int32_t zone, const CZoneMapDef& map, CZoneBuildHooks& hooks)
{
    m_zoneIndex = zone;
    m_nodeStates.clear();
    // Every earlier node state is discarded, and each node starts from a value-initialised state.
    m_nodeStates.resize(static_cast<size_t>(map.GetNodeCount()));
    // Set before any field is laid out, whatever the fields turn out to hold.
    m_hasMinableNodes = true;
    // The barge count grows with the zone and is capped at 3: zone 0 gives 1, zone 1 gives 2, and
    // zone 2 or later gives 3.
    m_progress.m_bargesToReveal = std::min(zone + 1, 3);

    // One counter is shared by every node of the zone, and the hooks raise it as they place
    // groups.
    uint32_t groupCounter = 0;
    for (int32_t i = 0; i < GetNodeCount(); ++i)
    {
        CNodeState& node = m_nodeStates[static_cast<size_t>(i)];
        const int32_t type = map.GetNodeType(i);
        // Only zone 0's start node gets the start node's fixed share of rock.
        const bool startNode = zone == 0 && i == map.m_startNode;
        if (IsDangerMapNode(type))
        {
            // A danger node gets its field but no resource value, no resource flag and no groups.
            node.m_liveRecords = hooks.GenerateAsteroidField(node.m_records.data(), type, startNode, false);
            continue;
        }
        if (type != MAP_NODE_NORMAL && type != MAP_NODE_TRANSFER)
            continue; // the boss and the alien nodes store nothing
        // About one normal or transfer node in four outside zone 0 keeps to the rocks' first
        // look; never the crew's node.
        const bool baseVariant = zone != 0 && Random() % 4 == 1 && i != map.m_crewNode;
        node.m_liveRecords = hooks.GenerateAsteroidField(node.m_records.data(), type, startNode, baseVariant);
        // Resource value is summed over live records: a medium rock counts 1, a large rock 5, and
        // other kinds 0. For example, 3 medium and 2 large rocks give 13.
        for (const CSectorObjectRecord& record : node.m_records)
        {
            if (!record.IsLive())
                continue;
            if (record.GetKind() == ASTEROID_MEDIUM)
                node.m_resourceValue += 1;
            else if (record.GetKind() == ASTEROID_LARGE)
                node.m_resourceValue += 5;
        }
        // Set even when the value came to 0.
        node.m_hasResources = true;
        // Node 0 gets a field but is never offered groups.
        if (i == 0)
            continue;
        // Only empty slots are offered; a slot the hook leaves empty simply stays empty.
        for (int32_t slot = 0; slot < CNodeState::kMaxGroups; ++slot)
            if (node.m_groups[static_cast<size_t>(slot)] == nullptr)
                hooks.CreateInitialGroups(zone, groupCounter, node, slot);
    }
}

CNodeState* CZoneState::GetNodeState(int32_t node)
{
    // A negative index or one past the end returns null, and every index does so before Build.
    if (node < 0 || node >= GetNodeCount())
        return nullptr;
    return &m_nodeStates[static_cast<size_t>(node)];
}

const CNodeState* CZoneState::GetNodeState(int32_t node) const
{
    if (node < 0 || node >= GetNodeCount())
        return nullptr;
    return &m_nodeStates[static_cast<size_t>(node)];
}

void CZoneState::FreezeNode(int32_t node, int32_t worldWidth)
{
    CNodeState* state = GetNodeState(node);
    if (state == nullptr)
        return;
    for (std::unique_ptr<CNodeGroup>& group : state->m_groups)
    {
        if (group == nullptr)
            continue;
        group->m_centre = CVector2();
        for (CNodeGroupMember& member : group->m_members)
        {
            if (member.m_object == kNoObjectId)
                continue;
            // If the object cannot be found, the member keeps the state it last saved, but its id
            // is still cleared below.
            if (CGameObject* object = FindGameObject(member.m_object))
                object->SaveState(member.m_state);
            // Clearing the id marks the member as stored, so that MaterialiseMember will make it
            // again on the next visit.
            member.m_object = kNoObjectId;
        }
    }
    const std::unordered_set<const CGameObject*> live = GetLiveObjects();
    const float width = static_cast<float>(worldWidth);
    for (CSectorObjectRecord& record : state->m_records)
    {
        if (record.m_pObject == nullptr)
            continue;
        // An object that is gone already leaves its record as it was last stored.
        if (live.count(record.m_pObject) != 0)
        {
            const CVector2& at = record.m_pObject->GetBody().m_position;
            // The world is a square of the given width. A position outside [0, width) on either
            // axis drops the record, and so does a NaN, since the negated comparisons fail for it.
            // With width 1000, x = 1000 is dropped and x = 999.9 is kept.
            if (at.x < 0.0f || at.y < 0.0f || !(at.x < width) || !(at.y < width))
                record.SetLive(false);
            else
                record.SetPosition(at);
        }
        // The pointer is cleared whether or not the object was live, so no record outlives the
        // objects of the node in play.
        record.m_pObject = nullptr;
    }
    // Counted afresh: the asteroids also fill records of the node in play themselves.
    state->m_liveRecords = state->CountLiveRecords();
}

bool CZoneState::RemoveObject(int32_t node, CGameObject& object, CZoneRecord& resources)
{
    CNodeState* state = GetNodeState(node);
    // An object marked m_zoneSkip is left alone here; its member's end goes through
    // StoreWarpedOutMember instead.
    if (state == nullptr || !IsStoredKind(object.GetKind()) || object.GetHeader().m_zoneSkip)
        return false;
    if (object.GetKind() == OBJECT_KIND_ASTEROID)
    {
        // Asteroids are matched by object pointer; only the first matching record is dropped, and
        // the node's live count goes down by one.
        for (CSectorObjectRecord& record : state->m_records)
        {
            if (record.m_pObject != &object)
                continue;
            record.SetLive(false);
            record.m_pObject = nullptr;
            Lower(state->m_liveRecords);
            return true;
        }
        // An asteroid with no record in this node reports nothing removed.
        return false;
    }
    int32_t slot = -1;
    CNodeGroupMember* member = nullptr;
    if (!FindGroupOf(node, object, slot, member))
        return false;
    // When the resource cannot be found, no count is lowered, but the member is still removed.
    if (CZoneResource* resource = resources.GetResource(member->m_fromInfinite, member->m_resIdx))
    {
        Lower(resource->m_liveCount);
        Lower(resource->m_inWorldCount);
    }
    std::unique_ptr<CNodeGroup>& group = state->m_groups[static_cast<size_t>(slot)];
    // A false return from RemoveMember frees the whole slot, destroying the group.
    if (!group->RemoveMember(*member))
        group.reset();
    return true;
}

void CZoneState::UpdateNode(int32_t node, bool travel, const CNodePassContext& context)
{
    CNodeState* state = GetNodeState(node);
    if (state == nullptr || context.m_pMap == nullptr)
        return;
    const CZoneMapDef& map = *context.m_pMap;
    const uint32_t now = context.m_zoneTime;
    bool miningTurn = false;
    // The comparison is strict, so nothing happens when now equals the stored time. With the time
    // at 0 and now at 5000, a turn starts and the next one is due at 185000.
    if (now > state->m_nextMineTime)
    {
        state->m_nextMineTime = now + kMiningInterval;
        miningTurn = true;
    }
    // Cleared on every pass and set again only by a barge that mines here below.
    state->m_bargeMining = false;

    // A player node of -1 never matches, so for a zone not in play every node counts as away from
    // the player.
    const bool playerHere = context.m_playerNode >= 0 && node == context.m_playerNode;
    for (int32_t slot = 0; slot < CNodeState::kMaxGroups; ++slot)
    {
        CNodeGroup* group = state->m_groups[static_cast<size_t>(slot)].get();
        if (group == nullptr)
            continue;
        bool damaged = false;
        const bool barge = group->FindMiningBarge(damaged);
        // Outside travel a group fighting in play stays, and so does one at the player's node
        // without a barge (it stays with the player).
        if (!travel && (group->CountLive() > 0 || (!barge && playerHere)))
            continue;
        if (barge)
        {
            // When no node has rock left, barges neither mine nor move.
            if (!m_hasMinableNodes)
                continue;
            // A barge mines in place of moving. At the player's node it falls through to the move
            // logic instead.
            if (state->m_hasResources && !playerHere)
            {
                state->m_bargeMining = true;
                if (miningTurn)
                    state->ConsumeResource();
                continue;
            }
        }
        // A damaged barge ignores its move timer and looks for a way out at once.
        if (now < group->m_nextMoveTime && !(barge && damaged))
            continue;

        // Where to: a node within reach that a group may stand at; a barge never goes to the
        // crew's node, and turns back only from a dead end, where the way it came is the only
        // way on (else it would sit there for good, out of the player's reach when it came
        // through a node the map still hides).
        const auto isCandidate = [&](int32_t j) {
            return j != node && j != map.m_bossNode && j != map.m_alienNode1 &&
                   !IsDangerMapNode(map.GetNodeType(j)) && map.IsWithin(node, j, kGroupReach) &&
                   !(barge && j == map.m_crewNode);
        };
        // Only a barge that came from a node can be at a dead end. The loop clears the flag as
        // soon as any candidate other than the way back exists.
        bool deadEnd = barge && group->m_prevNode >= 0;
        for (int32_t j = 0; j < map.GetNodeCount() && j < GetNodeCount() && deadEnd; ++j)
            if (j != group->m_prevNode && isCandidate(j))
                deadEnd = false;
        int32_t best = -1;
        // Starting at the cap means a full node can become best only as the player's node. Ties
        // keep the first, lowest-indexed node.
        int32_t bestGroups = CNodeState::kMaxGroups;
        int32_t alternative = -1;
        bool towardsPlayer = false;
        for (int32_t j = 0; j < map.GetNodeCount() && j < GetNodeCount(); ++j)
        {
            if (!isCandidate(j) || (barge && j == group->m_prevNode && !deadEnd))
                continue;
            const int32_t groups = m_nodeStates[static_cast<size_t>(j)].CountGroups();
            if (j == context.m_playerNode)
            {
                best = j;
                towardsPlayer = true;
                break;
            }
            if (groups < bestGroups)
            {
                best = j;
                bestGroups = groups;
            }
            // The last candidate that has room and is not the way back, used below to avoid a
            // return trip.
            if (groups < CNodeState::kMaxGroups && j != group->m_prevNode)
                alternative = j;
        }
        if (best < 0)
            continue;
        if (!towardsPlayer)
        {
            // Away from the player a group moves only when the roll gives 1, on one pass in five.
            if (Random() % 5 != 1)
                continue;
            if (best == group->m_prevNode && alternative >= 0)
                best = alternative;
        }
        // A full node takes no more groups: the group stays rather than being lost on the way.
        CNodeState& destination = m_nodeStates[static_cast<size_t>(best)];
        const int32_t free = destination.FindFreeGroupSlot();
        if (free < 0)
            continue;

        // The next move is due between 30000 and 89999 ms later.
        group->m_nextMoveTime = now + 30000 + static_cast<uint32_t>(Random() % 60000);
        group->m_prevNode = node;
        // The source slot is left empty by the move, and the group now lives in the destination.
        destination.m_groups[static_cast<size_t>(free)] = std::move(state->m_groups[static_cast<size_t>(slot)]);
        // In the quick game and survival the move is recorded as one to node 12, whatever node it
        // went to.
        if (context.m_pMoves != nullptr)
            context.m_pMoves->Record(node, context.m_quickOrSurvival ? kQuickMoveNode : best,
                                     *destination.m_groups[static_cast<size_t>(free)]);
    }
}

bool CZoneState::AddGroup(int32_t node, std::unique_ptr<CNodeGroup> group)
{
    CNodeState* state = GetNodeState(node);
    const int32_t slot = state != nullptr ? state->FindFreeGroupSlot() : -1;
    // A null group is refused as well. The group passed in is destroyed when the call returns
    // false.
    if (slot < 0 || group == nullptr)
        return false;
    state->m_groups[static_cast<size_t>(slot)] = std::move(group);
    return true;
}

bool CZoneState::HasFreeGroupSlot(int32_t node) const
{
    const CNodeState* state = GetNodeState(node);
    return state != nullptr && state->FindFreeGroupSlot() >= 0;
}

bool CZoneState::FindGroupOf(int32_t node, const CGameObject& object, int32_t& slot, CNodeGroupMember*& member)
{
    CNodeState* state = GetNodeState(node);
    if (state == nullptr)
        return false;
    for (int32_t i = 0; i < CNodeState::kMaxGroups; ++i)
    {
        CNodeGroup* group = state->m_groups[static_cast<size_t>(i)].get();
        if (group == nullptr)
            continue;
        // Members are matched by object id, and the first slot in order wins.
        if (CNodeGroupMember* found = group->FindMember(object.GetId()))
        {
            slot = i;
            member = found;
            return true;
        }
    }
    return false;
}

CNodeGroupMember* CZoneState::FindGroupMember(int32_t node, const CGameObject& object)
{
    int32_t slot = -1;
    CNodeGroupMember* member = nullptr;
    return FindGroupOf(node, object, slot, member) ? member : nullptr;
}

bool CZoneState::CanGroupWarpOut(int32_t node, const CGameObject& object)
{
    int32_t slot = -1;
    CNodeGroupMember* member = nullptr;
    if (!FindGroupOf(node, object, slot, member))
        return false;
    // Only used members count. A member whose object cannot be found does not hold the group back.
    for (const CNodeGroupMember& other : m_nodeStates[static_cast<size_t>(node)].m_groups[static_cast<size_t>(slot)]->m_members)
    {
        if (!other.m_used)
            continue;
        const CGameObject* live = FindGameObject(other.m_object);
        if (live != nullptr && live->GetHeader().m_dockMode != 0)
            return false;
    }
    return true;
}

void CZoneState::WarpOutGroup(int32_t node, const CGameObject& object)
{
    int32_t slot = -1;
    CNodeGroupMember* member = nullptr;
    CObjectManager* objects = GetGameContext().GetObjectManager();
    if (objects == nullptr || !FindGroupOf(node, object, slot, member))
        return;
    for (const CNodeGroupMember& other : m_nodeStates[static_cast<size_t>(node)].m_groups[static_cast<size_t>(slot)]->m_members)
    {
        if (!other.m_used)
            continue;
        if (CGameObject* live = FindGameObject(other.m_object))
        {
            // Each used member with a live object is docked and queued for warp; members without
            // one are skipped.
            live->SetDocked(1);
            objects->AddWarp(other.m_object);
        }
    }
}

void CZoneState::StoreWarpedOutMember(int32_t node, CGameObject& object, CZoneRecord& resources)
{
    CNodeGroupMember* member = FindGroupMember(node, object);
    if (member == nullptr)
        return;
    object.SaveState(member->m_state);
    member->m_object = kNoObjectId;
    // Unlike RemoveObject, this lowers only the live count; the in-world count is kept.
    if (CZoneResource* resource = resources.GetResource(member->m_fromInfinite, member->m_resIdx))
        Lower(resource->m_liveCount);
}

void CZoneState::ResetSpawnState(int32_t node, CZoneRecord& stageZone)
{
    // Groups are dropped only for a valid node, but the stage zone's counts are cleared in every
    // case.
    if (CNodeState* state = GetNodeState(node))
        for (std::unique_ptr<CNodeGroup>& group : state->m_groups)
            group.reset();
    for (CZoneResource& resource : stageZone.m_fixedResources)
        resource.m_liveCount = resource.m_inWorldCount = 0;
    for (CZoneResource& resource : stageZone.m_infiniteResources)
        resource.m_liveCount = resource.m_inWorldCount = 0;
}

bool CZoneState::MaterialiseNextMember(int32_t node, int32_t bossNode, CZoneRecord& resources,
                                       CMemberSpawner& spawner)
{
    return MaterialiseMember(node, bossNode, true, resources, spawner);
}

bool CZoneState::MaterialiseNextMemberSurvival(int32_t node, int32_t bossNode, CZoneRecord& stageZone,
                                               CMemberSpawner& spawner)
{
    return MaterialiseMember(node, bossNode, false, stageZone, spawner);
}

bool CZoneState::MaterialiseMember(int32_t node, int32_t bossNode, bool bargeTest, CZoneRecord& resources,
                                   CMemberSpawner& spawner)
{
    CNodeState* state = GetNodeState(node);
    // Nothing is ever made at the boss node.
    if (state == nullptr || node == bossNode)
        return false;
    for (std::unique_ptr<CNodeGroup>& group : state->m_groups)
    {
        if (group == nullptr)
            continue;
        bool damaged = false;
        // A barge that has lost parts is on its way out; its group does not come to fight.
        if (bargeTest && group->FindMiningBarge(damaged) && damaged)
            continue;
        for (CNodeGroupMember& member : group->m_members)
        {
            // Unused members, and members whose object is already live, are skipped.
            if (!member.m_used || member.m_object != kNoObjectId)
                continue;
            CGameObject* object = spawner.SpawnMember(resources, *group, member);
            if (object == nullptr)
                continue; // at its limit for now: tried again next frame
            // The id is bound before the state is restored, so the member is marked live from this
            // point.
            member.m_object = object->GetId();
            m_memberSpawnedThisFrame = true;
            object->RestoreState(member.m_state);
            // At most one member comes to life per call.
            return true;
        }
    }
    return false;
}
