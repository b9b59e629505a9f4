#include "zonemanager.h"

#include <algorithm>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfield.h"
#include "dataerror.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "leveldef.h"
#include "objectfactory.h"
#include "random.h"
#include "zonemap.h"
#include "zonesfile.h"

namespace
{
// How far an enemy's removal puts the next attack group off, at most (ms; the generator's
// draws stay below 32768).
constexpr int32_t kAttackPauseSpread = 60000;
} // namespace

CZoneManager::CZoneManager() = default;

CZoneManager::~CZoneManager()
{
    // The asteroids must not keep records that go with this store.
    if (m_pPublished != nullptr && GetAsteroidSector().m_pRecords == m_pPublished)
        SetAsteroidSector(CAsteroidSector());
}

void CZoneManager::LoadZones(const char* fileName)
{
    std::string problem;
    if (ReadZones(fileName, problem))
        return;
    CDataFileScope scope(fileName != nullptr ? fileName : kZonesFile);
    EndWithDataError(problem.c_str());
}

bool CZoneManager::ReadZones(const char* fileName, std::string& problem)
{
    CDataFileScope scope(fileName);
    if (!ReadZonesFile(fileName, m_table, problem))
        return false;
    PublishNodeInPlay();
    return true;
}

CZoneProgress* CZoneManager::GetZoneProgress(int32_t zone)
{
    CZoneRecord* record = m_table.GetRecord(zone);
    return record != nullptr ? &record->m_zoneState.m_progress : nullptr;
}

int32_t CZoneManager::GetCurrentLevelNumber()
{
    const CZoneRecord* record = GetCurrentRecord();
    return record != nullptr ? record->m_iniFileIdx : 1;
}

uint32_t CZoneManager::GetZoneTime()
{
    const CZoneRecord* record = GetCurrentRecord();
    return record != nullptr ? record->m_timeInZone : 0;
}

int32_t CZoneManager::GetZoneInPlay()
{
    return GetGameContext().GetPlayState().m_survival ? 0 : m_table.m_currentZone;
}

CZoneRecord* CZoneManager::GetRecordInPlay()
{
    return m_table.GetRecord(GetZoneInPlay());
}

CZoneRecord* CZoneManager::GetResourceZone()
{
    const CPlayState& play = GetGameContext().GetPlayState();
    if (!play.m_survival)
        return GetCurrentRecord();
    const int32_t count = m_table.GetZoneCount();
    return count > 0 ? m_table.GetRecord(std::clamp(play.m_survivalStage, 0, count - 1)) : nullptr;
}

CZoneState* CZoneManager::GetStoreInPlay()
{
    CZoneRecord* record = GetRecordInPlay();
    return record != nullptr ? &record->m_zoneState : nullptr;
}

int32_t CZoneManager::GetNodeType(int32_t node)
{
    const CZoneRecord* record = GetRecordInPlay();
    return record != nullptr ? record->m_mapDef.GetNodeType(node) : -1;
}

int32_t CZoneManager::GetBossNode()
{
    const CZoneRecord* record = GetRecordInPlay();
    return record != nullptr ? record->m_mapDef.m_bossNode : -1;
}

int32_t CZoneManager::GetFirstAlienNode()
{
    const CZoneRecord* record = GetRecordInPlay();
    return record != nullptr ? record->m_mapDef.m_alienNode1 : -1;
}

bool CZoneManager::AddObject(CGameObject& asteroid)
{
    CZoneState* store = GetStoreInPlay();
    CNodeState* node = store != nullptr ? store->GetNodeState(m_table.m_currentNode) : nullptr;
    const CAsteroid* rock = dynamic_cast<const CAsteroid*>(&asteroid);
    if (node == nullptr || rock == nullptr || rock->GetAsteroidDef() == nullptr)
        return false;
    return node->AddObject(asteroid, rock->GetAsteroidDef()->m_kind, rock->GetAsteroidDef()->m_variant);
}

bool CZoneManager::UpdateHasResources(int32_t zone)
{
    CZoneRecord* record = m_table.GetRecord(zone);
    CNodeState* node = record != nullptr ? record->m_zoneState.GetNodeState(m_table.m_currentNode) : nullptr;
    if (node == nullptr)
        return false;
    node->UpdateHasResources();
    return node->m_hasResources;
}

void CZoneManager::OnObjectRemoved(CGameObject& object)
{
    CGameContext& context = GetGameContext();
    if (object.GetHeader().m_team == TEAM_ENEMY)
        m_attackPauseUntil = context.GetGameTime() + static_cast<uint32_t>(Random() % kAttackPauseSpread);
    CZoneState* store = GetStoreInPlay();
    CZoneRecord* resources = GetResourceZone();
    if (store != nullptr && resources != nullptr)
        store->RemoveObject(m_table.m_currentNode, object, *resources);
    if (CGameHud* hud = context.GetHud())
        hud->RemoveRadarBlip(object.GetHeader().m_radarBlip, object);
}

void CZoneManager::StoreWarpedOutMember(CGameObject& object)
{
    CZoneState* store = GetStoreInPlay();
    CZoneRecord* resources = GetResourceZone();
    if (store != nullptr && resources != nullptr)
        store->StoreWarpedOutMember(m_table.m_currentNode, object, *resources);
}

void CZoneManager::FreezeCurrentNode()
{
    if (CZoneState* store = GetStoreInPlay())
        store->FreezeNode(m_table.m_currentNode, GetGameContext().GetWorldWidth());
}

uint32_t* CZoneManager::FindGroupMemberState(CGameObject& object)
{
    CZoneState* store = GetStoreInPlay();
    CNodeGroupMember* member = store != nullptr ? store->FindGroupMember(m_table.m_currentNode, object) : nullptr;
    return member != nullptr ? &member->m_state : nullptr;
}

bool CZoneManager::CanGroupWarpOut(CGameObject& object)
{
    CZoneState* store = GetStoreInPlay();
    return store != nullptr && store->CanGroupWarpOut(m_table.m_currentNode, object);
}

void CZoneManager::WarpOutGroup(CGameObject& object)
{
    if (CZoneState* store = GetStoreInPlay())
        store->WarpOutGroup(m_table.m_currentNode, object);
}

void CZoneManager::Reset(bool keepDifficulty)
{
    // Every zone starts afresh, built or not: a zone never built keeps no progress of its own.
    for (CZoneRecord& record : m_table.m_records)
    {
        record.m_zoneState.Reset();
        record.ResetRemaining();
    }
    m_economy.Reset(keepDifficulty);
    m_tallies.Reset();
    m_moves.Clear();
    m_attackPauseUntil = 0;
    // The node pass and the attack groups start their rhythm afresh too.
    SetSpawnRhythm(CSpawnRhythm());
    PublishNodeInPlay();
}

void CZoneManager::BuildZone(int32_t zone)
{
    CZoneRecord* record = m_table.GetRecord(zone);
    if (record == nullptr || record->m_zoneState.GetNodeCount() > 0)
        return;
    record->m_zoneState.Build(zone, record->m_mapDef, *this);
    if (zone == 0)
        m_table.m_currentNode = record->m_mapDef.m_startNode;
    PublishNodeInPlay();
}

void CZoneManager::SetCurrentZone(int32_t zone)
{
    if (m_table.GetRecord(zone) == nullptr)
        return;
    m_table.m_currentZone = zone;
    PublishNodeInPlay();
}

bool CZoneManager::SetCurrentNode(int32_t node)
{
    const CZoneRecord* record = GetCurrentRecord();
    if (record == nullptr || record->m_mapDef.GetNode(node) == nullptr)
        return false;
    m_table.m_currentNode = node;
    PublishNodeInPlay();
    return true;
}

int32_t CZoneManager::GetExploredPercent(int32_t& currentZonePercent) const
{
    int64_t total = 0;
    int64_t visited = 0;
    int64_t currentTotal = 0;
    int64_t currentVisited = 0;
    for (int32_t zone = 0; zone < m_table.GetZoneCount(); ++zone)
    {
        const CZoneRecord& record = *m_table.GetRecord(zone);
        const int32_t nodes = record.m_mapDef.GetNodeCount();
        int32_t seen = 0;
        for (const CNodeState& node : record.m_zoneState.m_nodeStates)
            seen += node.m_visited ? 1 : 0;
        total += nodes;
        visited += seen;
        if (zone == m_table.m_currentZone)
        {
            currentTotal = nodes;
            currentVisited = seen;
        }
    }
    const auto percent = [](int64_t part, int64_t whole)
    { return whole > 0 ? static_cast<int32_t>(static_cast<float>(part) / static_cast<float>(whole) * 100.0f) : 0; };
    currentZonePercent = percent(currentVisited, currentTotal);
    return percent(visited, total);
}

void CZoneManager::RunNodePass(int32_t first, int32_t end, bool travel)
{
    CZoneRecord* record = GetCurrentRecord();
    if (record == nullptr)
        return;
    const CPlayState& play = GetGameContext().GetPlayState();
    CNodePassContext context;
    context.m_pMap = &record->m_mapDef;
    context.m_zoneTime = record->m_timeInZone;
    context.m_playerNode = m_table.m_currentNode;
    context.m_quickOrSurvival = play.m_quickAction || play.m_survival;
    context.m_pMoves = &m_moves;
    m_moves.Clear();
    const int32_t last = std::min(end, record->m_zoneState.GetNodeCount());
    for (int32_t node = std::max(first, 0); node < last; ++node)
        record->m_zoneState.UpdateNode(node, travel, context);
}

void CZoneManager::AddSurvivalScore(int32_t points)
{
    GetGameContext().GetPlayState().m_survivalCredits += points;
}

void CZoneManager::ResetSpawnState()
{
    CZoneRecord* arena = m_table.GetRecord(0);
    CZoneRecord* stage = GetResourceZone();
    if (arena != nullptr && stage != nullptr)
        arena->m_zoneState.ResetSpawnState(m_table.m_currentNode, *stage);
}

void CZoneManager::FillRecordCard()
{
    CCardWorldFacts facts;
    facts.m_pilotName = m_table.m_pilotName;
    // A zones file of fewer zones leaves the others unplayed.
    for (int32_t zone = 0; zone < CCardWorldFacts::kZones; ++zone)
        if (const CZoneRecord* record = m_table.GetRecord(zone))
        {
            facts.m_zoneTime[zone] = record->m_timeInZone;
            facts.m_zoneCleared[zone] = record->m_zoneState.m_progress.m_cleared;
        }
    m_economy.FillCardFromWorld(facts);
}

void CZoneManager::MarkZonePlayedThrough(int32_t zone, bool passedOn)
{
    CZoneProgress* progress = GetZoneProgress(zone);
    if (progress == nullptr)
        return;
    progress->m_cleared = true;
    progress->m_crewSiteFlag = true;
    progress->m_crewTaken = true;
    progress->m_brokenStationFlag = true;
    progress->m_bossNodeRevealed = true;
    progress->m_alienNode1Revealed = true;
    progress->m_alienNode2Revealed = true;
    progress->m_tradeDone = passedOn;
    progress->m_alienVisits = 2;
    progress->m_bargesToReveal = 0;
}

void CZoneManager::PublishNodeInPlay()
{
    CAsteroidSector sector;
    CZoneRecord* record = GetRecordInPlay();
    if (record != nullptr)
    {
        const int32_t node = m_table.m_currentNode;
        sector.m_zone = GetZoneInPlay();
        sector.m_nodeType = std::max(record->m_mapDef.GetNodeType(node), 0);
        sector.m_bossNode = node == record->m_mapDef.m_bossNode;
        if (CNodeState* state = record->m_zoneState.GetNodeState(node))
            sector.m_pRecords = state->m_records.data();
    }
    // The asteroids keep someone else's records (the level's own start field) until there is a
    // store of ours to give them.
    if (sector.m_pRecords == nullptr && GetAsteroidSector().m_pRecords != m_pPublished)
        return;
    m_pPublished = sector.m_pRecords;
    SetAsteroidSector(sector);
}

int32_t CZoneManager::GenerateAsteroidField(CSectorObjectRecord* records, int32_t nodeType, bool startNode,
                                            bool baseVariant)
{
    const CLevelDef* level = GetGameContext().GetLevelDef();
    CAsteroidFieldLevel values;
    if (level != nullptr)
    {
        values.m_worldWidth = level->GetWorldWidth();
        values.m_totalAsteroidMass = level->GetTotalAsteroidMass();
        values.m_ratioSmall = level->GetRatioSmall();
        values.m_ratioMedium = level->GetRatioMedium();
    }
    CAsteroidFieldNode node;
    node.m_nodeType = nodeType;
    node.m_startNode = startNode;
    node.m_baseVariant = baseVariant;
    return ::GenerateAsteroidField(records, kMaxSectorObjects, node, values, GetAsteroidDefs());
}

CZoneManager* GetRunningZoneManager()
{
    return dynamic_cast<CZoneManager*>(GetGameContext().GetZoneManager());
}

CStationEconomy* GetRunningStationEconomy()
{
    CZoneManager* zones = GetRunningZoneManager();
    return zones != nullptr ? &zones->GetStationEconomy() : nullptr;
}
