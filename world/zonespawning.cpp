// The living side of the zone manager: the world's frame (the zone clock, the node pass in
// slices, the station's projects, the attack groups), entering a node, and the objects the
// zones bring into play (stored group members, the boss, the alien stations, the crew site).
#include <algorithm>
#include <cmath>

#include "asteroid.h"
#include "asteroiddef.h"
#include "componentcategory.h"
#include "componentlibrary.h"
#include "componenttypes.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "leveldef.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "random.h"
#include "zonemanager.h"

namespace
{
constexpr int32_t kNodesPerSliceStep = 20;
// A travel step on the zone map is a minute of zone time.
constexpr uint32_t kTravelStepTime = 60000;
// Where the boss and the alien stations appear.
const CVector2 kSpecialObjectPosition(2000.0f, 2000.0f);
// The crew site's clearance.
constexpr float kCrewSiteRadius = 80.0f;
// What the alien stations trade: gems of each kind taken for the research they open.
constexpr int32_t kTradeGems = 50;
constexpr int32_t kBrokenStationZone = 4;
constexpr int32_t kEnvoyResearch = 9;
constexpr int32_t kFinalZoneResearch = 13;

void Place(CGameObject& object, const CVector2& at)
{
    object.GetPosition() = at;
    object.GetBody().m_previousPosition = at;
}

void RunUpdatePass()
{
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->UpdateObjects();
}

// The health of the first hull the component library defines; 0 without one.
int32_t GetFirstHullHealth()
{
    const CLevelDef* level = GetGameContext().GetLevelDef();
    const auto* library = level != nullptr ? dynamic_cast<const CComponentLibrary*>(level->GetComponentLibrary()) : nullptr;
    const CComponentCategory* hulls = library != nullptr ? library->GetCategory(COMPONENT_HULL) : nullptr;
    const CComponentDef* hull = hulls != nullptr ? hulls->GetItem(0) : nullptr;
    return hull != nullptr ? static_cast<int32_t>(hull->m_health) : 0;
}
} // namespace

void CZoneManager::Update(bool travel)
{
    CZoneRecord* current = GetCurrentRecord();
    if (current == nullptr)
        return;
    CGameContext& context = GetGameContext();
    const CPlayState& play = context.GetPlayState();
    current->m_zoneState.m_memberSpawnedThisFrame = false;

    const int32_t nodeCount = current->m_mapDef.GetNodeCount();
    int32_t first = 0;
    int32_t end = nodeCount;
    if (travel)
    {
        m_slicePos = 0;
        current->m_timeInZone += kTravelStepTime;
        m_economy.GetCard().m_jumpTime += kTravelStepTime;
    }
    else
    {
        const bool* frozen = context.GetFrozenFlag();
        if (m_updatesSuspended || (frozen != nullptr && *frozen))
            return;
        // One frame of the clock: 40 ms at 25 frames per second.
        const uint32_t frameRate = std::max<uint32_t>(context.GetFrameRate(), 1);
        const auto step = static_cast<uint32_t>(1.0 / static_cast<double>(frameRate) * 1000.0);
        CZoneRecord* arena = m_table.GetRecord(0);
        CZoneRecord* stage = GetResourceZone();
        if (play.m_survival && arena != nullptr && stage != nullptr)
        {
            arena->m_zoneState.MaterialiseNextMemberSurvival(m_table.m_currentNode, arena->m_mapDef.m_bossNode, *stage,
                                                             *this);
            stage->m_timeInZone += step;
        }
        else
        {
            current->m_zoneState.MaterialiseNextMember(m_table.m_currentNode, current->m_mapDef.m_bossNode, *current,
                                                       *this);
            current->m_timeInZone += step;
        }
        const uint32_t now = context.GetGameTime();
        if (now < m_nextSliceTime)
            return;
        m_nextSliceTime = now + kSliceInterval;
        TakeSlice(nodeCount, first, end);
    }

    m_economy.UpdateProjects(current->m_timeInZone);
    if (!GetMissionState().m_permissions.m_zoneSimulation)
        return;
    RunNodePass(first, end, travel);
    if (context.GetGameTime() > m_attackPauseUntil || play.m_survival)
    {
        UpdateAttackGroups(travel);
        m_attackPauseUntil = 0;
    }
}

CSpawnRhythm CZoneManager::GetSpawnRhythm() const
{
    CSpawnRhythm rhythm;
    const uint32_t now = GetGameContext().GetGameTime();
    rhythm.m_sliceWait = m_nextSliceTime > now ? std::min(m_nextSliceTime - now, kSliceInterval) : 0;
    rhythm.m_slicePos = m_slicePos;
    rhythm.m_groupOrder = m_groupOrder;
    return rhythm;
}

void CZoneManager::SetSpawnRhythm(const CSpawnRhythm& rhythm)
{
    // The game clock of the session that saved is not this one's: only the wait carries over.
    m_nextSliceTime = GetGameContext().GetGameTime() + std::min(rhythm.m_sliceWait, kSliceInterval);
    m_slicePos = std::max(rhythm.m_slicePos, 0);
    m_groupOrder = rhythm.m_groupOrder;
}

void CZoneManager::TakeSlice(int32_t nodeCount, int32_t& first, int32_t& end)
{
    const int32_t size = nodeCount / kNodesPerSliceStep + 1;
    const int32_t last = m_slicePos + size;
    if (last > nodeCount)
    {
        // The end of the map: what is left of it, or (when the last slice ended on it) the
        // first slice again.
        first = m_slicePos < nodeCount ? m_slicePos : 0;
        end = m_slicePos < nodeCount ? nodeCount : size;
        m_slicePos = 0;
        return;
    }
    first = m_slicePos;
    end = last;
    m_slicePos = last;
}

void CZoneManager::EnterNode(int32_t zone)
{
    CZoneRecord* record = m_table.GetRecord(zone);
    if (record == nullptr)
        return;
    CGameContext& context = GetGameContext();
    const uint32_t now = context.GetGameTime();
    *context.GetPlayerShipId() = kNoObjectId;
    *context.GetStationId() = kNoObjectId;
    record->ResetLiveCounts();
    m_nextSliceTime = now + kSliceInterval;
    CPlayState& play = context.GetPlayState();
    ResetPlayState(play, now);

    const int32_t node = m_table.m_currentNode;
    const CZoneMapDef& map = record->m_mapDef;
    CZoneState& state = record->m_zoneState;
    const bool bossNode = node == map.m_bossNode;
    if (!bossNode)
    {
        if (GetMissionState().m_permissions.m_zoneSimulation)
            RestoreNode();
    }
    else if (state.m_progress.m_cleared)
    {
        play.m_bossDefeated = true;
    }

    if (CShipSlotRecord* slot = m_economy.GetShipSlotRecord(0))
        slot->m_hullHealth = GetFirstHullHealth();
    if (CNodeState* entered = state.GetNodeState(node))
        entered->m_visited = true;

    // The boss waits at its node until the zone is cleared. Warp state 1 tells the game flow a
    // boss came; without one (its kind not made) there is none to tell of.
    int32_t* warpState = context.GetWarpState();
    if (warpState != nullptr)
        *warpState = 0;
    CObjectManager* objects = context.GetObjectManager();
    if (bossNode && !state.m_progress.m_cleared && objects != nullptr && record->m_boss.HasDefinition())
    {
        ObjectId id = kNoObjectId;
        CGameObject* boss = objects->CreateObject(record->m_boss.m_kind, id) ? FindGameObject(id) : nullptr;
        if (boss != nullptr)
        {
            // A boss whose file lacks what it fights with ends the run naming that file.
            record->m_boss.ApplyDefinition(*boss);
            Place(*boss, kSpecialObjectPosition);
            RunUpdatePass();
            if (warpState != nullptr)
                *warpState = 1;
        }
    }

    if (node == map.m_alienNode1 || node == map.m_alienNode2)
        EnterAlienNode(zone, *record);

    // Which nodes still hold rock a barge could mine; a node without any keeps its flag.
    bool minable = false;
    for (CNodeState& each : state.m_nodeStates)
    {
        for (const CSectorObjectRecord& rock : each.m_records)
        {
            if (rock.IsLive() && IsMinableAsteroidKind(rock.GetKind()))
            {
                each.m_hasResources = true;
                break;
            }
        }
        minable = minable || each.m_hasResources;
    }
    state.m_hasMinableNodes = minable;
    UpdateClearedCheck();
}

void CZoneManager::EnterAlienNode(int32_t zone, CZoneRecord& record)
{
    const int32_t node = m_table.m_currentNode;
    CZoneProgress& progress = record.m_zoneState.m_progress;
    // The stations are made afresh at every visit, never kept among the node's records.
    const auto createStation = [](int32_t kind)
    {
        CreateAsteroid(false, kind, nullptr, &kSpecialObjectPosition);
        RunUpdatePass();
    };
    const auto offer = [this](int32_t category)
    {
        if (CResearchCategory* research = m_economy.GetCategory(category))
            research->m_available = true;
    };
    if (zone == 0)
    {
        if (node == record.m_mapDef.m_alienNode2)
        {
            createStation(ASTEROID_BROKEN_ALIEN_STATION);
            return;
        }
        createStation(ASTEROID_FRIENDLY_ALIEN_STATION);
        if (!progress.m_alienNode2Revealed)
        {
            progress.m_alienNode2Revealed = true;
            progress.m_alienVisits = 1;
        }
        else if (m_economy.GetFriendlyAlienCount() > 0)
        {
            offer(kEnvoyResearch);
            progress.m_alienVisits = 2;
        }
        return;
    }
    createStation(zone == kBrokenStationZone ? ASTEROID_BROKEN_ALIEN_STATION : ASTEROID_FRIENDLY_ALIEN_STATION);
    ++progress.m_alienVisits;
    if (progress.m_alienVisits <= 1)
        return;
    if (zone == kBrokenStationZone)
    {
        offer(kFinalZoneResearch);
        return;
    }
    if (progress.m_tradeDone)
        return;
    for (int32_t kind = 0; kind < 3; ++kind)
        if (m_economy.GetGemStock(kind) < kTradeGems)
            return;
    progress.m_tradeDone = true;
    for (int32_t kind = 0; kind < 3; ++kind)
        m_economy.SetGemStock(kind, m_economy.GetGemStock(kind) - kTradeGems);
    switch (zone)
    {
    case 1: offer(14); break;
    case 2: offer(12); break;
    case 3:
        offer(10);
        offer(16);
        break;
    default: break;
    }
}

CGameObject* CZoneManager::SpawnResource(CZoneResource& resource, bool randomPosition)
{
    const int32_t limit = GetGameContext().GetPlayState().m_survival ? 2 * resource.m_maxInGame : resource.m_maxInGame;
    if (resource.m_liveCount >= limit || !resource.HasDefinition())
        return nullptr;
    CObjectManager* objects = GetGameContext().GetObjectManager();
    ObjectId id = kNoObjectId;
    CGameObject* object = objects != nullptr && objects->CreateObject(resource.m_kind, id) ? FindGameObject(id) : nullptr;
    if (object == nullptr)
        return nullptr;
    ++resource.m_liveCount;
    resource.ApplyDefinition(*object);
    if (randomPosition)
    {
        // A square too small to hold a whole pixel (or none) puts everything at its centre.
        const auto side = static_cast<int32_t>(2.0f * m_spawnRadius);
        const auto coordinate = [&](float centre)
        {
            if (side <= 0)
                return centre;
            return (centre - m_spawnRadius) + static_cast<float>(Random() % side);
        };
        const float x = coordinate(m_spawnCentre.x);
        const float y = coordinate(m_spawnCentre.y);
        Place(*object, CVector2(x, y));
    }
    object->SetActive(false);
    object->SetDocked(2);
    objects->AddWarp(id);
    return object;
}

void CZoneManager::PickSpawnCentre(float radius, bool far)
{
    m_spawnRadius = radius;
    // Where no free place is found, the level's middle.
    const float half = static_cast<float>(GetGameContext().GetWorldWidth()) * 0.5f;
    m_spawnCentre = CVector2(half, half);
    FindSpawnPosition(radius, m_spawnCentre, far);
}

CGameObject* CZoneManager::SpawnMember(CZoneRecord& resources, CNodeGroup& group, const CNodeGroupMember& member)
{
    CZoneResource* resource = resources.GetResource(member.m_fromInfinite, member.m_resIdx);
    const CAttackGroup* attack = resources.GetAttackGroup(member.m_attackGroup);
    if (resource == nullptr)
        return nullptr;
    const float radius = attack != nullptr ? attack->m_deployRadius : 0.0f;
    if (group.m_centre.x == 0.0f && group.m_centre.y == 0.0f)
    {
        PickSpawnCentre(radius, false);
        group.m_centre = m_spawnCentre;
    }
    m_spawnCentre = group.m_centre;
    m_spawnRadius = radius;
    return SpawnResource(*resource, true);
}

void CZoneManager::RestoreNode()
{
    CZoneState* store = GetStoreInPlay();
    CZoneRecord* resources = GetResourceZone();
    CNodeState* state = store != nullptr ? store->GetNodeState(m_table.m_currentNode) : nullptr;
    if (state == nullptr || resources == nullptr)
        return;
    for (std::unique_ptr<CNodeGroup>& group : state->m_groups)
    {
        if (group == nullptr)
            continue;
        bool first = true;
        uint32_t previousAttackGroup = 0;
        for (CNodeGroupMember& member : group->m_members)
        {
            if (!member.m_used)
                continue;
            CZoneResource* resource = resources->GetResource(member.m_fromInfinite, member.m_resIdx);
            if (resource == nullptr)
                continue;
            // Each attack group's members gather in their own square.
            if (first || member.m_attackGroup != previousAttackGroup)
            {
                const CAttackGroup* attack = resources->GetAttackGroup(member.m_attackGroup);
                PickSpawnCentre(attack != nullptr ? attack->m_deployRadius : 0.0f, true);
            }
            first = false;
            previousAttackGroup = member.m_attackGroup;
            const bool placed = member.m_position.x > 0.0f;
            CGameObject* object = SpawnResource(*resource, !placed);
            if (object == nullptr)
                continue; // it comes one frame at a time once there is room
            if (placed)
                Place(*object, member.m_position);
            member.m_object = object->GetId();
            object->RestoreState(member.m_state);
            RunUpdatePass();
        }
    }
}

void CZoneManager::UpdateClearedCheck()
{
    m_wormCount = 0;
    g_wormCount = 0;
    m_wormsEnabled = false;
    if (CZoneRecord* record = GetCurrentRecord())
    {
        const CZoneProgress& progress = record->m_zoneState.m_progress;
        bool pending = false;
        for (const CZoneResource& resource : record->m_fixedResources)
            pending = pending || resource.m_inWorldCount > 0 || (resource.m_remaining > 0 && !progress.m_cleared);
        m_wormsEnabled = progress.m_bossNodeRevealed && !pending;
    }
    m_wormTimerStart = m_wormsEnabled ? GetGameContext().GetGameTime() : 0;
}

void CZoneManager::UpdateBossReveal()
{
    CZoneRecord* record = GetCurrentRecord();
    if (record == nullptr || record->m_zoneState.m_progress.m_bossNodeRevealed)
        return;
    for (const CZoneResource& resource : record->m_fixedResources)
        if (resource.m_isMining && resource.m_remaining == 0 && resource.m_inWorldCount == 0)
            record->m_zoneState.m_progress.m_bossNodeRevealed = true;
}

void CZoneManager::SpawnCrewAtCrewNode()
{
    CZoneRecord* record = GetCurrentRecord();
    if (record == nullptr || record->m_zoneState.m_progress.m_crewTaken ||
        m_table.m_currentNode != record->m_mapDef.m_crewNode)
        return;
    const float half = static_cast<float>(GetGameContext().GetWorldWidth()) * 0.5f;
    CVector2 at(half, half);
    FindSpawnPosition(kCrewSiteRadius, at, true);
    // Made afresh at each visit until the crew is taken, so never kept among the records.
    CreateAsteroid(false, ASTEROID_CREW_SITE, nullptr, &at);
}
