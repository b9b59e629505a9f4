#include "stationdockbehaviour.h"

#include <algorithm>

#include "asteroiddef.h"
#include "brain.h"
#include "camera.h"
#include "cargohold.h"
#include "componentlibrary.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "hulldef.h"
#include "missionstate.h"
#include "objectmanager.h"
#include "playership.h"
#include "shipconfig.h"
#include "shiploadout.h"
#include "station.h"
#include "stationai.h"
#include "turreteconomy.h"
#include "worldinterface.h"

namespace
{
// The tutorial's docking lessons, in which the ship docks wherever it is.
constexpr int32_t kDockLessonA = 2;
constexpr int32_t kDockLessonB = 3;
// The fleet slots whose stored hulls the overflow repairs, in order (slot 0, the escape pod,
// is never repaired).
constexpr int32_t kFirstRepairedSlot = 1;
constexpr int32_t kLastRepairedSlot = 7;

CGameWorld* World()
{
    return GetGameContext().GetZoneManager();
}

// The asteroid kind of the small gem of a hold's gem kind (0 normal, 1 rare, 2 very rare).
int32_t SmallGemKind(int32_t holdKind)
{
    return ASTEROID_NORMAL_GEM + 2 * holdKind;
}
} // namespace

constexpr int32_t CStationDockBehaviour::kOverflowRepair[3];

void CStationDockBehaviour::Score(CBrainState& state)
{
    auto& ai = static_cast<CStationAI&>(state);
    m_score = 0.0f;
    if (ai.m_mode == STATION_AI_DOCK_ASKED)
    {
        CGameObject* ship = FindPlayerShipObject();
        if (ship == nullptr)
        {
            ai.m_mode = STATION_AI_IDLE_INITIAL;
            return;
        }
        const float distance = (ship->GetPosition() - ai.GetStation().GetPosition()).Length();
        const int32_t step = GetMissionState().m_tutorialStep;
        if (distance < kNearReach || step == kDockLessonA || step == kDockLessonB)
        {
            m_score = 1.0f;
        }
        else if (distance > kFarReach)
        {
            // Left unanswered far away, the call lapses and the ports close again.
            const uint32_t now = GetGameContext().GetGameTime();
            if (ai.m_callTime != 0 && now - ai.m_callTime > kCallPatience)
            {
                ai.m_callTime = 0;
                ai.m_mode = STATION_AI_IDLE;
                CStation& station = ai.GetStation();
                for (int32_t i = 0; i < station.GetPortCount(); ++i)
                    station.GetPort(i)->Close();
            }
        }
        else
        {
            m_score = 1.0f - (distance - kNearReach) / (kFarReach - kNearReach);
        }
    }
    else if (ai.m_mode == STATION_AI_DOCKED)
    {
        m_score = 1.0f;
        ai.m_callTime = 0;
        ai.GetBrain().HalveOtherBehaviours(kTypeId);
    }
}

BrainMode CStationDockBehaviour::Run(CBrainState& state)
{
    auto& ai = static_cast<CStationAI&>(state);
    CGameObject* ship = FindPlayerShipObject();
    if (ship == nullptr)
    {
        ai.m_mode = STATION_AI_IDLE_INITIAL;
        return BRAIN_EXIT;
    }
    CStation& station = ai.GetStation();
    if (ai.m_mode == STATION_AI_DOCK_ASKED)
    {
        for (int32_t i = 0; i < station.GetPortCount(); ++i)
        {
            CDockingPort& port = *station.GetPort(i);
            if (port.GetState() == PORT_CLOSED)
            {
                // Held open for the ship until it has come in.
                port.SetCloseWhenIdle(false);
                port.Open();
            }
            else if (port.GetState() == PORT_OPEN)
            {
                const CVector2 entrance = station.GetPosition() + port.GetCatchment();
                if ((entrance - ship->GetPosition()).Length() < kPortReach)
                    port.RequestDock(ship->GetId(), true, &CStationDockBehaviour::OnShipDocked, &ai);
            }
        }
        return BRAIN_RUN;
    }
    if (ai.m_mode == STATION_AI_DOCKED)
    {
        CCamera* camera = GetGameContext().GetCamera();
        if (camera != nullptr && camera->GetFollowedId() == ship->GetId())
            camera->Follow(station.GetId(), true);
        int32_t closed = 0;
        for (int32_t i = 0; i < station.GetPortCount(); ++i)
        {
            CDockingPort& port = *station.GetPort(i);
            if (port.GetState() == PORT_OPEN)
                port.Close();
            if (port.GetState() == PORT_CLOSED)
                ++closed;
        }
        auto* playerShip = dynamic_cast<CPlayerShip*>(ship);
        if (closed == station.GetPortCount() && playerShip != nullptr && UnloadShip(ai, *playerShip))
        {
            ai.m_unloadingDone = true;
            return BRAIN_EXIT;
        }
        return BRAIN_RUN;
    }
    return BRAIN_EXIT;
}

void CStationDockBehaviour::OnShipDocked(void* stationAI)
{
    if (stationAI != nullptr)
        static_cast<CStationAI*>(stationAI)->m_mode = STATION_AI_DOCKED;
}

bool CStationDockBehaviour::UnloadShip(CStationAI& ai, CPlayerShip& ship)
{
    CShipLoadout* loadout = ship.GetLoadout();
    if (loadout == nullptr)
        return true;
    loadout->RefillAmmo();
    CCargoHold& hold = loadout->m_cargoHold;
    CGameWorld* world = World();

    // The wrecks tell where the zone's alien station and boss are.
    CZoneProgress* progress = world != nullptr ? GetCurrentZoneProgress(*world) : nullptr;
    if (hold.m_mothershipWreck)
    {
        hold.m_mothershipWreck = false;
        if (progress != nullptr)
            progress->m_alienNode1Revealed = true;
    }
    if (hold.m_miningBargeWreck)
    {
        hold.m_miningBargeWreck = false;
        if (progress != nullptr)
            progress->m_bossNodeRevealed = true;
    }

    // The pace: a step is due every period; steps missed since the last one are made at once.
    const uint32_t now = GetGameContext().GetGameTime();
    int32_t steps = 1;
    if (hold.m_itemCount > 0)
    {
        if (!hold.m_unloading)
        {
            hold.m_unloadPeriod = hold.m_itemCount < kSmallLoad
                                      ? kSmallLoadPeriod
                                      : kLargeLoadTime / static_cast<uint32_t>(hold.m_itemCount);
            // A load too large for whole milliseconds still comes out one item a millisecond.
            hold.m_unloadPeriod = std::max<uint32_t>(hold.m_unloadPeriod, 1);
            hold.m_unloading = true;
            hold.m_unloadClock = now - 1;
        }
        const uint32_t elapsed = now - hold.m_unloadClock;
        if (elapsed < hold.m_unloadPeriod)
            return false;
        steps = static_cast<int32_t>(std::min<uint32_t>(elapsed / hold.m_unloadPeriod, INT32_MAX));
        hold.m_unloadClock = now - elapsed % hold.m_unloadPeriod;
    }

    CGameEconomy* economy = world != nullptr ? &world->GetEconomy() : nullptr;
    int32_t overflow = 0;
    // One step: the first of these the hold still carries; false when it carries none of them.
    const auto unloadOne = [&]()
    {
        for (int32_t kind = 0; kind < 3; ++kind)
        {
            if (hold.m_gems[kind] <= 0)
                continue;
            --hold.m_gems[kind];
            --hold.m_itemCount;
            PostGameEvent(CGameEvent::GemDelivered(SmallGemKind(kind)));
            const int32_t stock = economy != nullptr ? economy->GetGemStock(kind) : kMaxGemStock;
            if (stock < kMaxGemStock)
                economy->SetGemStock(kind, stock + 1);
            else
                overflow += kOverflowRepair[kind];
            return true;
        }
        if (hold.m_drivePod)
        {
            hold.m_drivePod = false;
            PostGameEvent(CGameEvent::DrivePodDelivered());
            GetGameContext().GetPlayState().m_bossArmed = true;
            return true;
        }
        // A pod whose part the full stores cannot take stays in the hold rather than lose it.
        if (hold.m_foundPods > 0 && (economy == nullptr || economy->AwardRandomSalvage()))
        {
            --hold.m_foundPods;
            --hold.m_itemCount;
            return true;
        }
        // Crew and friendly aliens take no room, so the item count stays.
        if (hold.m_friendlyAliens > 0)
        {
            --hold.m_friendlyAliens;
            if (economy != nullptr)
                economy->AddCrew(0, 1);
            return true;
        }
        if (hold.m_crewmen > 0)
        {
            --hold.m_crewmen;
            if (economy != nullptr)
                economy->AddCrew(1, 0);
            return true;
        }
        if (hold.m_salvagedPods > 0 && (economy == nullptr || economy->AwardNextSalvage()))
        {
            --hold.m_salvagedPods;
            --hold.m_itemCount;
            return true;
        }
        return false;
    };
    bool didSomething = false;
    for (int32_t step = 0; step < steps; ++step)
    {
        // A step that finds nothing means every later one would find nothing too.
        if (!unloadOne())
            break;
        didSomething = true;
    }
    if (hold.m_itemCount <= 0)
        hold.m_unloading = false;
    if (overflow > 0)
        SpendOverflow(ai, ship, overflow);
    return !didSomething;
}

void CStationDockBehaviour::SpendOverflow(CStationAI& ai, CPlayerShip& ship, int32_t points)
{
    CGameWorld* world = World();
    if (world == nullptr)
        return;
    CGameFleet& fleet = world->GetFleet();

    // The station first, up to its full health; the body and the stored health rise alike.
    CStation& station = ai.GetStation();
    int32_t& health = station.GetBody().m_health;
    const int32_t room = std::max(0, station.GetMaximumHealth() - health);
    const int32_t repair = std::min(points, room);
    if (repair > 0)
    {
        health += repair;
        int32_t stored = 0;
        int32_t maximum = 0;
        if (fleet.GetStationHealth(stored, maximum))
            fleet.SetStationHealth(stored + repair, maximum);
        points -= repair;
    }

    // Then the fleet's stored hulls, each up to its design's hull health; the ship flying from the
    // current slot takes the new value too. The designs are those of the docked ship's library,
    // the level's.
    const CComponentLibrary* library =
        ship.GetConfig() != nullptr ? ship.GetConfig()->GetLibrary() : GetLevelComponentLibrary();
    for (int32_t slot = kFirstRepairedSlot; slot <= kLastRepairedSlot && points > 0 && library != nullptr;
         ++slot)
    {
        const CShipConfig* design = library->GetShipConfig(slot);
        const CHullDef* hull = design != nullptr ? design->GetHullDef() : nullptr;
        CShipSlotRecord* record = fleet.GetShipSlotRecord(slot);
        if (hull == nullptr || record == nullptr)
            continue;
        const int32_t full = static_cast<int32_t>(std::min<uint32_t>(hull->m_health, INT32_MAX));
        const int32_t gain = std::min(points, std::max(0, full - record->m_hullHealth));
        record->m_hullHealth += gain;
        points -= gain;
        if (slot == fleet.GetCurrentShipSlot())
            ship.GetBody().m_health = record->m_hullHealth;
    }
}
