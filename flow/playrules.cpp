#include "playrules.h"

#include <algorithm>

#include "asteroid.h"
#include "campaignworld.h"
#include "componentlibrary.h"
#include "fontinterface.h"
#include "frontend.h"
#include "game.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "overlaytext.h"
#include "pendingsalvage.h"
#include "playership.h"
#include "quadtree.h"
#include "random.h"
#include "savegames.h"
#include "screentexts.h"
#include "shipconfig.h"
#include "worldinterface.h"
#include "zonemanager.h"

namespace
{
// The station is warping out of the node with or without the pilot.
constexpr int32_t kWarpStationOut = 2;
// Tutorial steps in which the station may go without ending the game, and the one that keeps
// a lost ship's pod in the hangar.
constexpr int32_t kStepFirstFlight = 0;
constexpr int32_t kStepSecondFlight = 1;
constexpr int32_t kStepNoRelaunch = 5;
// Losing a design at the hardest difficulty saves over the pilot's newest save.
constexpr int32_t kHardDifficulty = 2;
constexpr int32_t kOverlayFont = 0;
constexpr int32_t kClockX = 250;
constexpr int32_t kClockY = 440;

CGameFleet* Fleet(CGame& game)
{
    CGameWorld* world = game.GetZoneManager();
    return world != nullptr ? &world->GetFleet() : nullptr;
}

uint32_t ZoneTime(CGame& game)
{
    CGameWorld* world = game.GetZoneManager();
    return world != nullptr ? world->GetZoneTime() : 0;
}

// Game time t has come: t is set and passed (the clock may wrap).
bool IsSetAndPassed(uint32_t now, uint32_t t)
{
    return t != 0 && static_cast<int32_t>(now - t) > 0;
}
} // namespace

CPlayRules::CPlayRules(CFrontEnd& frontEnd) : m_frontEnd(frontEnd), m_survival(frontEnd) {}

void CPlayRules::Start()
{
    m_events.Subscribe(*this);
}

void CPlayRules::ResetQuickAction()
{
    m_quickGoalReached = false;
    m_quickSpecialKilled = false;
    m_quickKillCount = 0;
}

void CPlayRules::OnGameEvent(const CGameEvent& event)
{
    if (event.m_kind != GAME_EVENT_ENEMY_DESTROYED || !IsQuickGame())
        return;
    // Every fighter and every mothership counts, but the mining barge is the goal's own.
    if (event.m_objectKind == OBJECT_KIND_ENEMY_MOTHERSHIP && event.m_configuration == MOTHERSHIP_CONFIG_MINING)
        m_quickSpecialKilled = true;
    else if (event.m_objectKind == OBJECT_KIND_ENEMY_FIGHTER || event.m_objectKind == OBJECT_KIND_ENEMY_MOTHERSHIP)
        ++m_quickKillCount;
    else
        return;
    if (m_quickKillCount > kQuickKillsNeeded && m_quickSpecialKilled)
        m_quickGoalReached = true;
}

CGameObject* CPlayRules::CreatePlayerShip(int32_t slot)
{
    CGame* game = GetGame();
    CObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr)
        return nullptr;
    ObjectId& shipId = *game->GetPlayerShipId();
    CGameObject* ship = objects->CreateObject(OBJECT_KIND_PLAYER_SHIP, shipId) ? FindGameObject(shipId) : nullptr;
    if (auto* playerShip = dynamic_cast<CPlayerShip*>(ship))
        playerShip->SwitchToConfig(slot);
    return ship;
}

void CPlayRules::Update(int32_t mode)
{
    if (mode != FLOW_MODE_PLAY)
    {
        // Out of play the ship the watch saw is gone with the level or docked.
        m_shipSeen = false;
        m_runOver = false;
        return;
    }
    if (m_runOver)
    {
        m_runOver = false;
        EndWithShipLost();
        return;
    }
    bool stationFound = false;
    if (WatchStation(stationFound))
    {
        CGame* game = GetGame();
        const bool watchShip = IsQuickGame() || IsSurvivalGame() || stationFound ||
                               (game != nullptr && *game->GetWarpState() == kWarpStationOut);
        if (watchShip && m_frontEnd.GetMode() == FLOW_MODE_PLAY)
            WatchShip();
    }
    if (m_frontEnd.GetMode() == FLOW_MODE_PLAY)
        UpdateWormWaves();
}

bool CPlayRules::WatchStation(bool& stationFound)
{
    CGame* game = GetGame();
    if (game == nullptr)
        return false;
    const uint32_t now = game->GetGameTime();
    CGameObject* station = nullptr;
    if (*game->GetWarpState() != kWarpStationOut && m_stationLossTime == 0)
    {
        station = FindGameObject(*game->GetStationId());
        const int32_t step = GetMissionState().m_tutorialStep;
        if (station == nullptr && step != kStepFirstFlight && step != kStepSecondFlight && !IsQuickGame() &&
            !IsSurvivalGame())
            m_stationLossTime = now + kStationLossDelay;
    }
    if (IsSetAndPassed(now, m_stationLossTime))
    {
        m_frontEnd.EnterDeadScreen(false);
        return false;
    }
    if (station == nullptr)
        return true;
    stationFound = true;
    if (CGameFleet* fleet = Fleet(*game))
    {
        int32_t health = 0;
        int32_t maximum = 0;
        fleet->GetStationHealth(health, maximum);
        fleet->SetStationHealth(station->GetBody().m_health, maximum);
    }
    // A station warping in or out holds the pilot: the ship is not watched meanwhile.
    return station->GetHeader().m_dockMode == 0;
}

void CPlayRules::WatchShip()
{
    CGame& game = *GetGame();
    CGameFleet* fleet = Fleet(game);
    CGameObject* ship = FindGameObject(*game.GetPlayerShipId());
    const bool quick = IsQuickGame();
    if (ship != nullptr && !(quick && m_quickGoalReached))
    {
        m_shipSeen = true;
        m_lastShipPosition = ship->GetPosition();
        if (fleet != nullptr)
            if (CShipSlotRecord* record = fleet->GetShipSlotRecord(fleet->GetCurrentShipSlot()))
                record->m_hullHealth = ship->GetBody().m_health;
        return;
    }
    // Nothing was lost before a ship flew: the station warping in with the pilot aboard.
    if (!m_shipSeen)
        return;
    if (GetMissionState().m_tutorialStep == kStepNoRelaunch)
        return;
    // Survival decides its relaunch first: a ship that comes back ends nothing.
    if (ship == nullptr && IsSurvivalGame() && CSurvivalMode::CanRelaunch(game.GetPlayState()) &&
        m_survival.Relaunch())
        return;
    int32_t slot = fleet != nullptr ? fleet->GetCurrentShipSlot() : kPodSlot;
    const uint32_t now = game.GetGameTime();
    if ((quick && m_quickResultTime == 0) || IsSurvivalGame())
    {
        EndScoredRun(ship);
        if (CZoneManager* zones = GetRunningZoneManager())
            zones->GetStationEconomy().SetCurrentShipSlot(kPodSlot);
        slot = kPodSlot;
    }
    if (m_shipLossTime == 0 && slot == kPodSlot)
        m_shipLossTime = now + kShipLossDelay;
    if (IsSetAndPassed(now, m_shipLossTime))
    {
        EndWithShipLost();
        return;
    }
    if (slot > kPodSlot && ship == nullptr)
        RelaunchPod(slot);
}

void CPlayRules::ClearLossTimes()
{
    m_stationLossTime = 0;
    m_shipLossTime = 0;
}

void CPlayRules::EndWithShipLost()
{
    if (IsSurvivalGame())
        RecordSurvivalBest();
    m_frontEnd.EnterDeadScreen(true);
}

void CPlayRules::RecordSurvivalBest()
{
    CGame& game = *GetGame();
    CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    CRecords& records = campaign.GetRecords();
    const uint32_t score = static_cast<uint32_t>(std::max(campaign.GetScore(), 0));
    const bool timed = game.GetPlayState().m_timedSurvival;
    const uint32_t best = timed ? records.GetBestTimedSurvivalScore() : records.GetBestSurvivalScore();
    if (score <= best)
        return;
    if (timed)
        records.SetBestTimedSurvivalScore(score);
    else
        records.SetBestSurvivalScore(score);
    records.Save();
}

void CPlayRules::EndScoredRun(CGameObject* ship)
{
    CGame& game = *GetGame();
    const bool shipDead = ship == nullptr || ship->GetBody().m_health <= 0;
    if (shipDead)
        m_quickGoalReached = false;
    CPlayState& play = game.GetPlayState();
    // The run's length is fixed once, in the first frame of its end; the best scores are
    // recorded when the dead screen shows, with the score the run finished on.
    if (play.m_survival && m_shipLossTime == 0)
        play.m_survivalElapsed = game.GetGameTime() - play.m_survivalStartTime;
    if (IsQuickGame() && m_quickGoalReached && !shipDead)
    {
        const auto* playerShip = dynamic_cast<const CPlayerShip*>(ship);
        const uint32_t launched = playerShip != nullptr ? playerShip->GetBirthZoneTime() : 0;
        uint32_t t = ZoneTime(game) - launched;
        // Never 0: that means no result.
        t = std::max<uint32_t>(t, 1);
        CRecords& records = m_frontEnd.GetCampaignWorld().GetRecords();
        if (t < records.GetBestQuickTime())
        {
            records.SetBestQuickTime(t);
            records.Save();
        }
        m_quickResultTime = t;
    }
}

void CPlayRules::LoseDesign(int32_t slot)
{
    CComponentLibrary* library = GetLevelComponentLibrary();
    if (CShipConfig* design = library != nullptr ? library->GetShipConfig(slot) : nullptr)
    {
        QueueSalvageRewards(*design);
        library->DeleteShipConfig(slot);
    }
    const CRecordCard* card = CCampaignWorld::GetCurrentCard();
    if (card != nullptr && card->m_saves > 0 && card->m_difficulty == kHardDifficulty)
    {
        // The loss cannot be undone by loading: the newest save of the pilot is brought up to
        // date with the main ship current.
        if (CZoneManager* zones = GetRunningZoneManager())
            zones->GetStationEconomy().SetCurrentShipSlot(kMainShipSlot);
        SaveGame(-1);
    }
}

void CPlayRules::RelaunchPod(int32_t lostSlot)
{
    if (lostSlot > kMainShipSlot)
        LoseDesign(lostSlot);
    CGame& game = *GetGame();
    CGameObject* ship = CreatePlayerShip(kPodSlot);
    if (CZoneManager* zones = GetRunningZoneManager())
        zones->GetStationEconomy().SetCurrentShipSlot(kPodSlot);
    if (ship == nullptr)
        return;
    ship->GetPosition() = m_lastShipPosition;
    ship->GetBody().m_previousPosition = m_lastShipPosition;
    game.GetCamera()->Follow(ship->GetId(), true);
    ship->SetActive(true);
    if (auto* pod = dynamic_cast<CPlayerShip*>(ship))
        pod->SetBirthZoneTime(ZoneTime(game) + kPodGrace);
    // The pod comes out with what its fleet slot holds, never more than its hull takes.
    const int32_t hullHealth = CCampaignWorld::GetDesignHullHealth(kPodSlot);
    CGameFleet* fleet = Fleet(game);
    CShipSlotRecord* record = fleet != nullptr ? fleet->GetShipSlotRecord(kPodSlot) : nullptr;
    if (record != nullptr && record->m_hullHealth <= hullHealth)
    {
        ship->GetBody().m_health = record->m_hullHealth;
    }
    else
    {
        ship->GetBody().m_health = hullHealth;
        if (record != nullptr)
            record->m_hullHealth = hullHealth;
    }
}

void CPlayRules::UpdateWormWaves()
{
    CGame& game = *GetGame();
    CZoneManager* zones = GetRunningZoneManager();
    if (zones == nullptr || !zones->AreWormsEnabled() || *game.GetFrozenFlag())
        return;
    const int32_t nodeType = zones->GetNodeType(zones->GetCurrentNode());
    if (nodeType != MAP_NODE_NORMAL && nodeType != MAP_NODE_TRANSFER)
        return;
    // A node entry clears the wave's count: no worm of an older wave is still due.
    m_wormsDue = std::min(m_wormsDue, zones->GetWormCount());
    const uint32_t now = game.GetGameTime();
    if (now - zones->GetWormTimerStart() > m_wormInterval)
    {
        m_wormInterval = IsSurvivalGame()
                             ? static_cast<uint32_t>(Random() % kSurvivalWormSpread) + kSurvivalWormMinimum
                             : kWormInterval;
        zones->SetWormTimerStart(now);
        zones->SetWormCount(std::min(zones->GetWormCount() + 1, kMaxWormWave));
        m_wormsDue = zones->GetWormCount();
    }
    if (g_wormCount < zones->GetWormCount() && m_wormsDue > 0)
    {
        CVector2 at;
        if (CGameObject* ship = FindGameObject(*game.GetPlayerShipId()))
            at = ship->GetPosition();
        FindSpawnPosition(kWormClearance, at, true);
        SpawnWorm(at);
        --m_wormsDue;
    }
}

void CPlayRules::DrawOverlay()
{
    if (m_frontEnd.GetMode() != FLOW_MODE_PLAY)
        return;
    if (IsQuickGame())
        DrawQuickClock();
    if (IsSurvivalGame())
        m_survival.Update();
}

void CPlayRules::DrawQuickClock()
{
    CGame& game = *GetGame();
    const auto* ship = dynamic_cast<const CPlayerShip*>(FindGameObject(*game.GetPlayerShipId()));
    CTextFont* font = GetFontInterface().GetFont(kOverlayFont);
    if (ship == nullptr || font == nullptr)
        return;
    const uint32_t t = m_quickGoalReached ? m_quickResultTime : ZoneTime(game) - ship->GetBirthZoneTime();
    DrawOverlayText(*font, kClockX, kClockY, FormatRunClock(t).c_str(), 0xFFFFFFFFu);
}
