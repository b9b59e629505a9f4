/*
 * The running game carries out what the mission scripts ask of play through CGameMissionPlay. It
 * answers questions about the station, its ports, the ship, the current node, cargo, aliens,
 * danger, the economy and designs, and it acts by warping stations in and out, launching or
 * placing the ship, sending lesson aliens and ambushes, moving the camera, and running the
 * warp-out effect and the station's scale. Each call looks up the game, station, ship or zone
 * manager afresh through the helpers below. When one of them is missing, a call returns false, 0
 * or kNoObjectId, or does nothing. State kept between calls is limited to m_lessonAliens, which
 * SendFirstAttackGroup fills and CountAliens reads, and m_warpOutEffect, which runs from
 * StartWarpOutEffect until StopWarpOutEffect. PlaceFinaleStation is a free function that picks the
 * finale station's spot.
 */
#include "missiongameplay.h"

#include <cmath>

#include "attackgroup.h"
#include "campaignworld.h"
#include "cargohold.h"
#include "dockingport.h"
#include "game.h"
#include "gameobject.h"
#include "nodestate.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "pagehost.h"
#include "playership.h"
#include "quadtree.h"
#include "random.h"
#include "shipconfig.h"
#include "shipconstruct.h"
#include "shipinterface.h"
#include "shiploadout.h"
#include "station.h"
#include "stationai.h"
#include "stationeconomy.h"
#include "zonemanager.h"

namespace
{
// The definition loaded into every station that WarpInNewStation creates.
constexpr const char* kStationFile = "data\\station.txt";
constexpr const char* kWarpOutEffect = "dimensionWarpOut";
// The ambush's two kinds of alien, one of them by the parity of each draw.
constexpr const char* kAmbushDrone = "data\\enemies\\basicdrone.txt";
constexpr const char* kAmbushFighter = "data\\enemies\\basicfighter.txt";
// The lesson's station comes with the warp state that lets its arrival leave the world running.
constexpr int32_t kWarpStationIn = 3;
// The ship's hull after the gem lesson is the main ship's design's.
constexpr int32_t kMainShipSlot = 1;
// The full scale of the three station gem bars that HandOverGemLesson shows. A stock of 50 shows
// half a bar.
constexpr int32_t kStationGemMaximum = 100;

CGame* Game()
{
    return GetGame();
}

// The station is looked up by the game's station id on every call. The result is null without a
// game, or when the id names no object or an object that is not a station.
CStation* Station()
{
    CGame* game = Game();
    return game != nullptr ? dynamic_cast<CStation*>(FindGameObject(*game->GetStationId())) : nullptr;
}

CPlayerShip* Ship()
{
    CGame* game = Game();
    return game != nullptr ? dynamic_cast<CPlayerShip*>(FindGameObject(*game->GetPlayerShipId())) : nullptr;
}

// Every port of the station in one state; false without a station or ports.
bool AllPortsIn(DockingPortState state)
{
    CStation* station = Station();
    if (station == nullptr || station->GetPortCount() == 0)
        return false;
    for (int32_t port = 0; port < station->GetPortCount(); ++port)
        if (const CDockingPort* dock = station->GetPort(port); dock == nullptr || dock->GetState() != state)
            return false;
    return true;
}

// Every placement in this file writes both the position and the body's previous position to the
// same point.
void Place(CGameObject& object, const CVector2& at)
{
    object.GetPosition() = at;
    object.GetBody().m_previousPosition = at;
}

// The economy and fleet faces of the game's world (a test's stand-in ones too).
CGameEconomy* WorldEconomy()
{
    CGame* game = GetGame();
    return game != nullptr && game->GetZoneManager() != nullptr ? &game->GetZoneManager()->GetEconomy() : nullptr;
}

// This reaches the fleet through the game's zone manager, while Economy below reaches the station
// economy through the running zone manager.
CGameFleet* WorldFleet()
{
    CGame* game = GetGame();
    return game != nullptr && game->GetZoneManager() != nullptr ? &game->GetZoneManager()->GetFleet()
                                                                : nullptr;
}

CStationEconomy* Economy()
{
    CZoneManager* zones = GetRunningZoneManager();
    return zones != nullptr ? &zones->GetStationEconomy() : nullptr;
}

// The world's bounds are taken as 0 to this width on both axes. Without a game the width is 0.
float WorldWidth()
{
    CGame* game = Game();
    return game != nullptr ? static_cast<float>(game->GetWorldWidth()) : 0.0f;
}

// The station's health and the economy's record of it at a share of its maximum.
void SetStationHealthShare(CStation& station, float share)
{
    // The health is truncated to an integer: a maximum of 3000 at a share of 0.5 gives 1500. The
    // fleet's record gets the same value when a fleet exists.
    const int32_t maximum = station.GetMaximumHealth();
    const auto health = static_cast<int32_t>(share * static_cast<float>(maximum));
    station.GetBody().m_health = health;
    if (CGameFleet* fleet = WorldFleet())
        fleet->SetStationHealth(health, maximum);
}
} // namespace

// This moves the station along the line from the queen so that it lies distance away from her.
// With the queen at (0,0), the station at (300,400) and a distance of 1000, present is 500,
// direction is (0.6,0.8), move is 500, and the result is (600,800). A station already farther away
// gets a negative move that brings it closer.
CVector2 PlaceFinaleStation(const CVector2& queen, const CVector2& station, float distance, float worldWidth)
{
    CVector2 direction = station - queen;
    const float present = direction.Length();
    // The two in one place give no direction: any will do, so the station moves along x.
    if (present > 0.0f)
        direction = direction * (1.0f / present);
    else
        direction = CVector2(1.0f, 0.0f);
    // If the straight spot leaves the world, the same move is tried along the direction turned in
    // 45 degree steps. Those candidates are measured from the station's spot, so only turn 0 is
    // sure to land at the exact distance from the queen.
    const float move = distance - present;
    constexpr int32_t kTurns = 8;
    constexpr float kTurn = 3.14159265f / 4.0f;
    for (int32_t turn = 0; turn < kTurns; ++turn)
    {
        const float angle = kTurn * static_cast<float>(turn);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const CVector2 turned(direction.x * c - direction.y * s, direction.x * s + direction.y * c);
        const CVector2 at = station + turned * move;
        // The bounds are inclusive, so a spot on an edge counts as inside.
        if (at.x >= 0.0f && at.x <= worldWidth && at.y >= 0.0f && at.y <= worldWidth)
            return at;
    }
    // No turn fits (a world smaller than the distance): the first place, kept inside.
    CVector2 at = station + direction * move;
    // When no turn fits, the first candidate is clamped into the world on each axis.
    at.x = std::fmin(std::fmax(at.x, 0.0f), worldWidth);
    at.y = std::fmin(std::fmax(at.y, 0.0f), worldWidth);
    return at;
}

bool CGameMissionPlay::IsStationPresent()
{
    return Station() != nullptr;
}

bool CGameMissionPlay::IsStationWarping()
{
    CStation* station = Station();
    // A nonzero dock mode in the header is read as a warp in progress. IsObjectWarping uses the
    // same test.
    return station != nullptr && station->GetHeader().m_dockMode != 0;
}

bool CGameMissionPlay::ArePortsOpen()
{
    // A station with no ports, or with ports in mixed states, makes both ArePortsOpen and
    // ArePortsClosed false.
    return AllPortsIn(PORT_OPEN);
}

bool CGameMissionPlay::ArePortsClosed()
{
    return AllPortsIn(PORT_CLOSED);
}

bool CGameMissionPlay::IsShipDocked()
{
    CStation* station = Station();
    // Docked means the station AI's mode is STATION_AI_DOCKED. EnsureShipAtStation sets that mode
    // and LaunchShip replaces it with idle.
    return station != nullptr && station->GetAI() != nullptr && station->GetAI()->m_mode == STATION_AI_DOCKED;
}

// The station is created into the game's own station id, so that id names the new station
// afterwards. The call returns false when there is no object manager, the creation fails, or the
// object is not a station.
bool CGameMissionPlay::WarpInNewStation(bool placeByQueen, ObjectId queen, float distance)
{
    CGame* game = Game();
    CObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr)
        return false;
    ObjectId& id = *game->GetStationId();
    if (!objects->CreateObject(OBJECT_KIND_STATION, id))
        return false;
    auto* station = dynamic_cast<CStation*>(FindGameObject(id));
    if (station == nullptr)
        return false;
    station->Load(kStationFile);
    const float half = WorldWidth() * 0.5f;
    CVector2 at(half, half);
    // The spawn search starts from the world's centre and leaves its result in at, clear of other
    // objects by kStationClearance.
    FindSpawnPosition(kStationClearance, at, true);
    // For the finale, the spawn result becomes the starting point that PlaceFinaleStation moves
    // away from the queen. With no queen object, the spawn result stands.
    if (placeByQueen)
        if (CGameObject* target = FindGameObject(queen))
            at = PlaceFinaleStation(target->GetPosition(), at, distance, WorldWidth());
    Place(*station, at);
    game->GetCamera()->Follow(id, true);
    station->SetActive(true);
    station->SetDocked(2);
    GetShipInterface().SetStationEngineHold(*station, true);
    objects->AddWarp(id);
    if (CGameHud* hud = game->GetHud())
        hud->SetVisible(true);
    // A new station starts at the kArrivalHealth share of its maximum, and the fleet's record gets
    // the same value.
    SetStationHealthShare(*station, kArrivalHealth);
    return true;
}

void CGameMissionPlay::BringInStation()
{
    // This is the tutorial's arrival: no queen, and the result is ignored.
    WarpInNewStation(false, kNoObjectId, 0.0f);
}

void CGameMissionPlay::OpenPorts()
{
    CStation* station = Station();
    if (station == nullptr)
        return;
    for (int32_t port = 0; port < station->GetPortCount(); ++port)
        if (CDockingPort* dock = station->GetPort(port))
        {
            dock->SetCloseWhenIdle(false);
            dock->Open();
        }
}

void CGameMissionPlay::CallStation()
{
    if (CStation* station = Station())
        station->Summon(station->GetPosition());
}

// This does nothing unless the game, station and ship all exist. Without port 0, the ship is still
// moved onto the station, the AI goes idle and the docked flag clears. The camera follows the ship
// without a jump.
void CGameMissionPlay::LaunchShip()
{
    CGame* game = Game();
    CStation* station = Station();
    CPlayerShip* ship = Ship();
    if (game == nullptr || station == nullptr || ship == nullptr)
        return;
    Place(*ship, station->GetPosition());
    ship->GetAngle() = 0.0f;
    if (CDockingPort* port = station->GetPort(0))
        port->RequestLaunch(*ship, true, nullptr, nullptr);
    if (CStationAI* ai = station->GetAI())
        ai->m_mode = STATION_AI_IDLE;
    *game->GetDockedFlag() = false;
    game->GetCamera()->Follow(ship->GetId(), false);
}

void CGameMissionPlay::LaunchShipToFight()
{
    LaunchShip();
    // The lesson's launch is not the station's: no call stays pending (its super weapon has not
    // fired in the tutorial, so there is nothing of it to clear).
    if (CStation* station = Station())
        if (CStationAI* ai = station->GetAI())
            ai->m_callTime = 0;
}

void CGameMissionPlay::WarpStationOut()
{
    CGame* game = Game();
    CStation* station = Station();
    if (game == nullptr || station == nullptr)
        return;
    // This is the only place in the file where the dock value is 1; arrivals use 2.
    station->SetDocked(1);
    game->GetObjectManager()->AddWarp(station->GetId());
}

CMissionNodes CGameMissionPlay::GetNodes()
{
    // With no running zone manager or current record, the default CMissionNodes is returned.
    CMissionNodes nodes;
    CZoneManager* zones = GetRunningZoneManager();
    const CZoneRecord* record = zones != nullptr ? zones->GetCurrentRecord() : nullptr;
    if (record == nullptr)
        return nodes;
    nodes.m_current = zones->GetCurrentNode();
    nodes.m_boss = record->m_mapDef.m_bossNode;
    nodes.m_alien1 = record->m_mapDef.m_alienNode1;
    nodes.m_alien2 = record->m_mapDef.m_alienNode2;
    return nodes;
}

int32_t CGameMissionPlay::GetCargoValue()
{
    CPlayerShip* ship = Ship();
    const CShipLoadout* loadout = ship != nullptr ? ship->GetLoadout() : nullptr;
    if (loadout == nullptr)
        return 0;
    const CCargoHold& hold = loadout->m_cargoHold;
    // Gems are weighted by kind as 1, 2 and 3. A hold of 4, 2 and 1 is worth 4 + 4 + 3 = 11.
    return hold.m_gems[0] + 2 * hold.m_gems[1] + 3 * hold.m_gems[2];
}

bool CGameMissionPlay::NodeHasResources()
{
    CZoneManager* zones = GetRunningZoneManager();
    // A missing zone manager counts as having resources.
    return zones == nullptr || zones->UpdateHasResources(zones->GetCurrentZone());
}

// This counts live records in the current node's state whose kind is a minable asteroid. It
// returns 0 without a record or a node state.
int32_t CGameMissionPlay::CountBigAsteroidRecords()
{
    CZoneManager* zones = GetRunningZoneManager();
    CZoneRecord* record = zones != nullptr ? zones->GetCurrentRecord() : nullptr;
    const CNodeState* node = record != nullptr ? record->m_zoneState.GetNodeState(zones->GetCurrentNode()) : nullptr;
    if (node == nullptr)
        return 0;
    int32_t count = 0;
    for (const CSectorObjectRecord& rock : node->m_records)
        if (rock.IsLive() && IsMinableAsteroidKind(rock.GetKind()))
            ++count;
    return count;
}

// The gem lesson's payoff: 999 gems are paid, the station is brought to full health, the three gem
// bars and the station bar are shown, and the main ship slot's hull is set to its design's hull
// both in the campaign world and on the live ship.
void CGameMissionPlay::HandOverGemLesson()
{
    CGame* game = Game();
    CGameEconomy* economy = WorldEconomy();
    constexpr int32_t kAllTheGems = 999;
    if (economy != nullptr)
        economy->PayGems(kAllTheGems);
    CStation* station = Station();
    if (station != nullptr)
        SetStationHealthShare(*station, 1.0f);
    if (CGameHud* hud = game != nullptr ? game->GetHud() : nullptr)
    {
        for (int32_t kind = 0; kind < 3; ++kind)
        {
            // Kinds 0, 1 and 2 map to the three HudBar values counted from
            // HUD_BAR_STATION_NORMAL_GEMS. Without an economy, each bar shows 0.
            const auto bar = static_cast<HudBar>(HUD_BAR_STATION_NORMAL_GEMS + kind);
            hud->ShowBar(bar, true);
            hud->SetBarValue(bar, static_cast<float>(kStationGemMaximum),
                             economy != nullptr ? static_cast<float>(economy->GetGemStock(kind)) : 0.0f);
        }
        hud->ShowBar(HUD_BAR_STATION, true);
        if (station != nullptr)
            hud->SetBarValue(HUD_BAR_STATION, static_cast<float>(station->GetMaximumHealth()),
                             static_cast<float>(station->GetBody().m_health));
    }
    const int32_t hull = CCampaignWorld::GetDesignHullHealth(kMainShipSlot);
    if (CPageHost* frontEnd = FindPageHost())
        frontEnd->GetCampaignWorld().SetShipSlotHull(kMainShipSlot, hull);
    if (CPlayerShip* ship = Ship())
        ship->GetBody().m_health = hull;
}

// A ship is made only when a station exists and no ship does, so repeated calls create at most
// one. The ship starts docked, frozen and on the main slot's design. Its hull comes from the
// campaign world's slot when a page host exists.
void CGameMissionPlay::EnsureShipAtStation()
{
    CGame* game = Game();
    CStation* station = Station();
    if (game == nullptr || station == nullptr || Ship() != nullptr)
        return;
    ObjectId& id = *game->GetPlayerShipId();
    if (!game->GetObjectManager()->CreateObject(OBJECT_KIND_PLAYER_SHIP, id))
        return;
    auto* ship = dynamic_cast<CPlayerShip*>(FindGameObject(id));
    if (ship == nullptr)
        return;
    if (CStationEconomy* economy = Economy())
        economy->SetCurrentShipSlot(kMainShipSlot);
    ship->SwitchToConfig(kMainShipSlot);
    Place(*ship, station->GetPosition());
    game->GetCamera()->Follow(id, false);
    if (CStationAI* ai = station->GetAI())
        ai->m_mode = STATION_AI_DOCKED;
    *game->GetDockedFlag() = true;
    ship->SetFrozen(true);
    if (CPageHost* frontEnd = FindPageHost())
        ship->GetBody().m_health = frontEnd->GetCampaignWorld().GetShipSlotHull(kMainShipSlot);
}

// The first attack group of zone record 0 warps in around a spawn point near the world's centre.
// The first member created is returned for the camera, or kNoObjectId when the group, the game or
// every member fails.
ObjectId CGameMissionPlay::SendFirstAttackGroup()
{
    CGame* game = Game();
    CZoneManager* zones = GetRunningZoneManager();
    CZoneRecord* zone = zones != nullptr ? zones->GetTable().GetRecord(0) : nullptr;
    const CAttackGroup* group = zone != nullptr ? zone->GetAttackGroup(0) : nullptr;
    if (game == nullptr || group == nullptr)
        return kNoObjectId;
    CObjectManager* objects = game->GetObjectManager();
    const float radius = group->m_deployRadius;
    const float half = WorldWidth() * 0.5f;
    CVector2 centre(half, half);
    FindSpawnPosition(radius, centre, false);
    // The offset is Random() % side minus radius. A radius of 150 gives a side of 300 and offsets
    // from -150 to 149. A radius under 0.5 gives a side of 0, so offset returns 0 instead of
    // taking a remainder by zero.
    const auto side = static_cast<int32_t>(2.0f * radius);
    const auto offset = [&] { return side > 0 ? static_cast<float>(Random() % side) - radius : 0.0f; };
    ObjectId first = kNoObjectId;
    const auto send = [&](const CAttackGroupEntry& entry, bool infinite)
    {
        const CZoneResource* resource = zone->GetResource(infinite, entry.m_idx);
        if (resource == nullptr || !resource->HasDefinition())
            return;
        // The reader keeps a group within its twenty members.
        for (int32_t n = 0; n < entry.m_num && n < CAttackGroup::kMaxMembers; ++n)
        {
            ObjectId id = kNoObjectId;
            CGameObject* member = objects->CreateObject(resource->m_kind, id) ? FindGameObject(id) : nullptr;
            // A failed creation ends only the current entry, because the return leaves the lambda.
            // The next entry is still sent.
            if (member == nullptr)
                return;
            resource->ApplyDefinition(*member);
            const float dx = offset();
            const float dy = offset();
            Place(*member, centre + CVector2(dx, dy));
            // Lesson members warp in inactive, which differs from the ambush's aliens, which start
            // active.
            member->SetActive(false);
            // The lesson's aliens are never kept by the node.
            member->GetHeader().m_zoneSkip = true;
            member->SetDocked(2);
            objects->AddWarp(id);
            // The ids are kept so that CountAliens sees these members, which the node's own count
            // leaves out.
            m_lessonAliens.push_back(id);
            if (first == kNoObjectId)
                first = id;
        }
    };
    // Infinite entries are sent before fixed ones. Both lists are capped at kMaxEntries as well as
    // at their counts.
    for (int32_t i = 0; i < group->m_numInfGroups && i < CAttackGroup::kMaxEntries; ++i)
        send(group->m_inf[static_cast<size_t>(i)], true);
    for (int32_t i = 0; i < group->m_numFixedGroups && i < CAttackGroup::kMaxEntries; ++i)
        send(group->m_fixed[static_cast<size_t>(i)], false);
    if (first != kNoObjectId)
        if (CGameObject* object = FindGameObject(first))
            game->GetCamera()->Follow(object->GetId(), true);
    return first;
}

int32_t CGameMissionPlay::CountAliens()
{
    CGame* game = Game();
    if (game == nullptr || game->GetObjectManager() == nullptr)
        return 0;
    // The node's own aliens, and the lesson's, which the node does not keep.
    int32_t count = game->GetObjectManager()->CountEnemies();
    // A lesson alien that has left the world fails the lookup and is not counted.
    for (const ObjectId id : m_lessonAliens)
        if (FindGameObject(id) != nullptr)
            ++count;
    return count;
}

void CGameMissionPlay::SendAmbush()
{
    CGame* game = Game();
    CObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr)
        return;
    // Each of the kAmbushSize aliens gets its own spawn search from the centre and picks its drone
    // or fighter file by the parity of a fresh draw. One failed creation ends the whole ambush.
    for (int32_t n = 0; n < kAmbushSize; ++n)
    {
        ObjectId id = kNoObjectId;
        CGameObject* alien = objects->CreateObject(OBJECT_KIND_ENEMY_FIGHTER, id) ? FindGameObject(id) : nullptr;
        if (alien == nullptr)
            return;
        alien->Load((Random() & 1) != 0 ? kAmbushDrone : kAmbushFighter);
        const float half = WorldWidth() * 0.5f;
        CVector2 at(half, half);
        FindSpawnPosition(kAmbushClearance, at, false);
        Place(*alien, at);
        alien->SetActive(true);
        alien->GetHeader().m_zoneSkip = true;
        alien->SetDocked(2);
        objects->AddWarp(id);
    }
}

bool CGameMissionPlay::ObjectExists(ObjectId id)
{
    return FindGameObject(id) != nullptr;
}

bool CGameMissionPlay::IsObjectWarping(ObjectId id)
{
    const CGameObject* object = FindGameObject(id);
    return object != nullptr && object->GetHeader().m_dockMode != 0;
}

ObjectId CGameMissionPlay::FindMothership(int32_t configuration)
{
    CGame* game = Game();
    CGameObject* object =
        game != nullptr && game->GetObjectManager() != nullptr ? game->GetObjectManager()->FindMothership(configuration)
                                                               : nullptr;
    return object != nullptr ? object->GetId() : kNoObjectId;
}

ObjectId CGameMissionPlay::FindAsteroid(int32_t kind)
{
    CGame* game = Game();
    CGameObject* object = game != nullptr && game->GetObjectManager() != nullptr
                              ? game->GetObjectManager()->FindAsteroidOfType(kind)
                              : nullptr;
    return object != nullptr ? object->GetId() : kNoObjectId;
}

ObjectId CGameMissionPlay::GetShipId()
{
    CGame* game = Game();
    return game != nullptr ? *game->GetPlayerShipId() : kNoObjectId;
}

ObjectId CGameMissionPlay::GetStationId()
{
    CGame* game = Game();
    return game != nullptr ? *game->GetStationId() : kNoObjectId;
}

void CGameMissionPlay::FollowWithCamera(ObjectId id, bool jump)
{
    if (CGame* game = Game())
        game->GetCamera()->Follow(id, jump);
}

bool CGameMissionPlay::IsCameraSettled()
{
    CGame* game = Game();
    // With no game, the camera counts as settled, so a script waiting on it moves on.
    return game == nullptr || !game->GetCamera()->IsGliding();
}

bool CGameMissionPlay::IsShipInDanger()
{
    CGame* game = Game();
    CGameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    CPlayerShip* ship = Ship();
    CStation* station = Station();
    // A ship held inside the station (frozen until a port sends it out) is not in danger, whatever
    // its bar last showed.
    return hud != nullptr && !*game->GetFrozenFlag() && hud->IsBarFlashing(HUD_BAR_HULL) && ship != nullptr &&
           !ship->GetHeader().m_frozen && ship->GetBody().m_health > 0 && station != nullptr &&
           !*game->GetDockedFlag();
}

bool CGameMissionPlay::IsStationInDanger()
{
    CGame* game = Game();
    CGameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    return hud != nullptr && !*game->GetFrozenFlag() && hud->IsBarFlashing(HUD_BAR_STATION) && Station() != nullptr;
}

bool CGameMissionPlay::IsWeaponOutOfAmmo()
{
    CPlayerShip* ship = Ship();
    const CShipLoadout* loadout = ship != nullptr ? ship->GetLoadout() : nullptr;
    return loadout != nullptr && loadout->m_ammoEmpty;
}

bool CGameMissionPlay::IsManufacturePending()
{
    CStationEconomy* economy = Economy();
    // Manufacturing counts as pending while the project's remaining vector has a nonzero length.
    return economy != nullptr && economy->GetManufactureProject().m_remaining.LengthSquared() > 0.0f;
}

bool CGameMissionPlay::IsTurretBuilt()
{
    CGameFleet* fleet = WorldFleet();
    constexpr int32_t kTurretSlots = 5;
    // Only the first five turret slots are checked, and the first built one answers true.
    for (int32_t slot = 0; fleet != nullptr && slot < kTurretSlots; ++slot)
        if (const CStationTurretSlot* turret = fleet->GetTurretSlot(slot);
            turret != nullptr && turret->m_built)
            return true;
    return false;
}

bool CGameMissionPlay::HasStoredComponent(int32_t type, int32_t definition)
{
    CGameEconomy* economy = WorldEconomy();
    // A negative store slot means the component is not stored.
    return economy != nullptr && economy->FindStoreSlot(type, definition) >= 0;
}

int32_t CGameMissionPlay::CountUsedStoreSlots()
{
    CStationEconomy* economy = Economy();
    return economy != nullptr ? economy->CountUsedStoreSlots() : 0;
}

void CGameMissionPlay::AddToStores(int32_t type, int32_t definition)
{
    if (CStationEconomy* economy = Economy())
        economy->AddToStores(type, definition);
}

void CGameMissionPlay::AdvanceZoneTime(uint32_t milliseconds)
{
    CZoneManager* zones = GetRunningZoneManager();
    CPageHost* frontEnd = FindPageHost();
    if (zones == nullptr || frontEnd == nullptr)
        return;
    // The milliseconds go to the campaign world's record of the current zone, and then the station
    // economy's projects are updated from the zone manager's zone time.
    frontEnd->GetCampaignWorld().AddZoneTime(zones->GetCurrentZone(), milliseconds);
    zones->GetStationEconomy().UpdateProjects(zones->GetZoneTime());
}

bool CGameMissionPlay::IsDesignReady()
{
    // The design on the ship construct screen's grid, as the player builds it; else the fleet's
    // current ship.
    const CPageHost* frontEnd = FindPageHost();
    const CShipConfig* design = frontEnd != nullptr && frontEnd->GetShipConstruct() != nullptr
                                    ? frontEnd->GetShipConstruct()->GetConfig()
                                    : nullptr;
    CGameFleet* fleet = WorldFleet();
    if (design == nullptr && fleet != nullptr)
        design = CCampaignWorld::GetDesign(fleet->GetCurrentShipSlot());
    if (design == nullptr)
        return false;
    bool armed = false;
    bool mobile = false;
    // CheckShipConfig fills both flags, and a design counts as ready only when it is both armed
    // and mobile.
    CheckShipConfig(*design, armed, mobile);
    return armed && mobile;
}

void CGameMissionPlay::BringInFinaleStation(ObjectId queen, float distance)
{
    // An existing station is kept as it is. The warp state is set only after a successful warp-in.
    if (Station() != nullptr || !WarpInNewStation(true, queen, distance))
        return;
    if (CGame* game = Game())
        *game->GetWarpState() = kWarpStationIn;
}

void CGameMissionPlay::FireSuperWeapon()
{
    if (CStation* station = Station())
        station->GetSuperWeapon().Fire();
}

void CGameMissionPlay::StartWarpOutEffect(ObjectId at)
{
    CGame* game = Game();
    CGameEffects* effects = game != nullptr ? game->GetEffectManager() : nullptr;
    CGameObject* object = FindGameObject(at);
    if (effects == nullptr || object == nullptr)
        return;
    // The game keeps the effect; the script only stops it.
    m_warpOutEffect = effects->SpawnEffect(kWarpOutEffect, nullptr, false, false, true);
    // When the effect cannot be spawned, the stored handle is kNoEmitter, so a later stop does
    // nothing.
    if (m_warpOutEffect == kNoEmitter)
        return;
    effects->SetEmitterPosition(m_warpOutEffect, object->GetPosition());
    effects->SetEmitterAngle(m_warpOutEffect, object->GetAngle());
    // The emitter moves with the object's body velocity multiplied by the game's frame rate.
    effects->SetEmitterVelocity(m_warpOutEffect,
                                object->GetBody().m_velocity * static_cast<float>(game->GetFrameRate()));
    effects->StartEmitter(m_warpOutEffect);
}

void CGameMissionPlay::StopWarpOutEffect()
{
    CGame* game = Game();
    CGameEffects* effects = game != nullptr ? game->GetEffectManager() : nullptr;
    if (effects != nullptr && m_warpOutEffect != kNoEmitter)
        effects->StopEmitter(m_warpOutEffect, true);
    // The handle is cleared even when no effect manager exists, so a second stop does nothing.
    m_warpOutEffect = kNoEmitter;
}

void CGameMissionPlay::ScaleStation(float scale)
{
    // A uniform scale on both axes, driven from 1 down to 0 by the finale's shrink.
    if (CStation* station = Station())
        station->SetScale(CVector2(scale, scale));
}
