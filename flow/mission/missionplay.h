// What the mission controller's scripts ask of play and do to it: the station and its docking
// ports, the player's ship and its hold, the camera, the aliens the lessons send, the objects the
// story shows, the station's stores and projects. The scripts run a lesson or a chat as a chain
// of waits on these answers; keeping them here lets a test play the whole campaign script from
// answers it sets, and keeps the object work out of the scripts' reading.
//
// CGameMissionPlay is the running game's; the mission controller makes it unless a test hands
// it another.
#pragma once

#include <cstdint>

#include "objectid.h"
#include "vector2.h"

// The nodes of the zone in play the story asks about (-1 for one the zone does not have).
struct CMissionNodes
{
    int32_t m_current = -1;
    int32_t m_boss = -1;
    int32_t m_alien1 = -1;
    int32_t m_alien2 = -1;
};

class CMissionPlay
{
public:
    virtual ~CMissionPlay() = default;

    // The station: in play (not warping in or out), and its docking ports.
    virtual bool IsStationPresent() = 0;
    virtual bool IsStationWarping() = 0;
    virtual bool ArePortsOpen() = 0;
    virtual bool ArePortsClosed() = 0;
    // The player's ship is inside the station.
    virtual bool IsShipDocked() = 0;
    // The tutorial's station: made, placed where there is room, warping in with its engines
    // held, the heads-up display shown and its health at 30 %.
    virtual void BringInStation() = 0;
    virtual void OpenPorts() = 0;
    // The station asks the ship to dock (it is called to its own place).
    virtual void CallStation() = 0;
    // The docked ship leaves through the first port.
    virtual void LaunchShip() = 0;
    // The docked ship's launch for a fight: as LaunchShip, and the station's super weapon and
    // pending call are cleared.
    virtual void LaunchShipToFight() = 0;
    // The station warps out with the ship inside.
    virtual void WarpStationOut() = 0;

    virtual CMissionNodes GetNodes() = 0;

    // The gems in the hold, weighted 1, 2 and 3 by kind.
    virtual int32_t GetCargoValue() = 0;
    // The node still has resources to mine (its flag brought up to date).
    virtual bool NodeHasResources() = 0;
    // Medium and large asteroids the current node keeps in its records.
    virtual int32_t CountBigAsteroidRecords() = 0;
    // The hold's gems paid into the stock, the station repaired, its bars shown, and the main
    // ship's hull whole again.
    virtual void HandOverGemLesson() = 0;
    // The ship, made inside the station when the lesson has none.
    virtual void EnsureShipAtStation() = 0;
    // The zone's first attack group warps in; its first member's id (none when no group came).
    virtual ObjectId SendFirstAttackGroup() = 0;
    virtual int32_t CountAliens() = 0;
    // Twenty aliens of the zone-0 ambush warp in around the player.
    virtual void SendAmbush() = 0;

    // Objects: whether one is there, and still warping (false when it is gone).
    virtual bool ObjectExists(ObjectId id) = 0;
    virtual bool IsObjectWarping(ObjectId id) = 0;
    // The first mothership of a configuration (-1: the first mothership or boss); the first
    // asteroid of a kind. kNoObjectId for none.
    virtual ObjectId FindMothership(int32_t configuration) = 0;
    virtual ObjectId FindAsteroid(int32_t kind) = 0;
    virtual ObjectId GetShipId() = 0;
    virtual ObjectId GetStationId() = 0;

    // The camera moves over to an object (jump) or follows it at once; it has settled once the
    // move is over.
    virtual void FollowWithCamera(ObjectId id, bool jump) = 0;
    virtual bool IsCameraSettled() = 0;

    // The alarms' conditions: the ship's hull bar flashes out in the field, the station's
    // health bar flashes.
    virtual bool IsShipInDanger() = 0;
    virtual bool IsStationInDanger() = 0;
    virtual bool IsWeaponOutOfAmmo() = 0;

    // The station's books.
    virtual bool IsManufacturePending() = 0;
    virtual bool IsTurretBuilt() = 0;
    virtual bool HasStoredComponent(int32_t type, int32_t definition) = 0;
    virtual int32_t CountUsedStoreSlots() = 0;
    virtual void AddToStores(int32_t type, int32_t definition) = 0;
    // The zone clock moves on and the projects are paid up to it.
    virtual void AdvanceZoneTime(uint32_t milliseconds) = 0;
    // The design of the fleet's current ship can mine and can fly.
    virtual bool IsDesignReady() = 0;

    // The finale: the station comes in (when it is not there) so far from the queen; its super
    // weapon fires at her; the warp-out effect at an object, then stopped; the station shrinks.
    virtual void BringInFinaleStation(ObjectId queen, float distance) = 0;
    virtual void FireSuperWeapon() = 0;
    virtual void StartWarpOutEffect(ObjectId at) = 0;
    virtual void StopWarpOutEffect() = 0;
    virtual void ScaleStation(float scale) = 0;
};

// Where the finale's station goes: moved along the line from the queen so that it lies the
// distance from her, trying the direction turned by 0, 45 ... 315 degrees until the place is
// inside the world square. When the two coincide the direction is taken along x; when no turn
// fits, the place is kept inside the square.
CVector2 PlaceFinaleStation(const CVector2& queen, const CVector2& station, float distance, float worldWidth);
