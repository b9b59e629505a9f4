#pragma once
// The world (zones, node stores, the station economy, backdrops and backgrounds) as the layers
// below it reach it: the game object makes the zone manager and the front end's background, the
// frame updates the world and draws the economy's project graph, the level definition reads the
// backdrop, the object core and the warps hand objects back to the node store, and the debug
// commands set the zones' progress and the station's turrets. The engine that builds the world
// replaces the do-nothing stand-in through the service factory.
#include <cstdint>
#include <memory>

class CBlock;
class CGameObject;

// The current zone's flags that the asteroids of its nodes read and set.
enum ZoneFlag : int32_t
{
    ZONE_CREW_RELEASED = 0,
    ZONE_CREW_SITE_DESTROYED = 1,
    ZONE_ALIENS_RELEASED = 2,
};

// What the station economy keeps of the ship in each of the eight storage slots. Losing the
// ship clears its slot's record; the ship adds its flight time as it leaves play.
struct CShipSlotRecord
{
    int32_t m_kills = 0;
    uint32_t m_flightTime = 0; // milliseconds
    int32_t m_hullHealth = 0;
    void Clear() { *this = CShipSlotRecord(); }
};

// The zone manager the game object owns: the zone table with the current zone and node, the
// zones' states and the station economy.
class CGameWorld
{
public:
    virtual ~CGameWorld() = default;

    virtual void LoadZones(const char* fileName) = 0;
    // The level number of the current zone's record.
    virtual int32_t GetCurrentLevelNumber() = 0;
    // The world's frame (zone clock, node processing, station projects, attack groups); nothing
    // while updates are suspended.
    virtual void Update(bool travel) = 0;
    virtual void SetUpdatesSuspended(bool suspended) = 0;

    // An object leaves play: it is dropped from the current node's records and groups.
    virtual void OnObjectRemoved(CGameObject& object) = 0;
    // A warped-out object's state is kept in its member record of the current node.
    virtual void StoreWarpedOutMember(CGameObject& object) = 0;
    // The current node's live objects and groups are stored as the node is left.
    virtual void FreezeCurrentNode() = 0;

    // The zone table.
    virtual int32_t GetZoneCount() = 0;
    virtual int32_t GetCurrentZone() = 0;
    virtual void SetCurrentZone(int32_t zone) = 0;
    // Creates the zone's node states on its first visit; nothing once they exist.
    virtual void BuildZone(int32_t zone) = 0;
    // Gives the zone the progress of a zone played through (cleared and the other progress flags
    // set, the progress values of a finished zone); passed on marks a zone before the current one.
    virtual void MarkZonePlayedThrough(int32_t zone, bool passedOn) = 0;
    virtual void SetZoneCleared(int32_t zone) = 0;
    // A survival game's score: the points for what the ship brings in.
    virtual void AddSurvivalScore(int32_t points) = 0;
    // The node in play is its zone's boss node, where the ship's built-in tractor beam runs free.
    virtual bool IsAtBossNode() = 0;
    // A flag of the current zone's state.
    virtual bool GetZoneFlag(ZoneFlag flag) = 0;
    virtual void SetZoneFlag(ZoneFlag flag) = 0;
    // The home station's health as the zone manager keeps it; false when there is none.
    virtual bool GetStationHealth(int32_t& health, int32_t& maximum) = 0;
    // The hull health recorded for the current ship slot is below its design's hull health.
    virtual bool IsShipSlotDamaged() = 0;
    // Milliseconds spent in the current zone; the player ship's damage guard and flight time
    // run on it.
    virtual uint32_t GetZoneTime() = 0;
    virtual bool IsZoneCleared(int32_t zone) = 0;
    // The station's stock of a gem kind (0 normal, 1 rare, 2 very rare), 0 to 100.
    virtual int32_t GetGemStock(int32_t kind) = 0;
    virtual void SetGemStock(int32_t kind, int32_t count) = 0;
    // A storage slot's record (0 to 7); null without an economy or for another slot.
    virtual CShipSlotRecord* GetShipSlotRecord(int32_t slot) = 0;
    // The pilot's record card: the active entries of that design become destroyed, or retired.
    virtual void RetireDesign(const char* ident, bool destroyed) = 0;
    // The station's stores: one of a component (its type and definition index) leaves them, and
    // the store slot that held the last one is released. False, and nothing taken, when no store
    // slot holds it.
    virtual bool TakeFromStores(int32_t type, int32_t definition) = 0;

    // The station economy: a turret slot (0 to 4) fitted with a turret definition and built; the
    // project graph, drawn only in frames in which a screen asked for it.
    virtual void SetStationTurret(int32_t slot, uint32_t definition) = 0;
    // Entries of the economy's turret definition table, which the slots index.
    virtual int32_t GetTurretDefinitionCount() = 0;
    virtual void ShowProjectGraph() = 0;
    virtual void DrawProjectGraph(bool upgrades) = 0;
    virtual void ClearProjectGraphRequest() = 0;
};

// An animated tiled background (the front end's).
class CGameBackground
{
public:
    virtual ~CGameBackground() = default;
    // Reads the PROC block of that id.
    virtual void Load(const char* fileName, const char* blockId) = 0;
    virtual void Show(bool show) = 0;
    // Advances its clock by one frame.
    virtual void Update() = 0;
};

class CWorldInterface
{
public:
    virtual ~CWorldInterface() = default;

    // The station economy, the zone map and an empty zone table; null when it cannot be made.
    virtual std::unique_ptr<CGameWorld> CreateZoneManager() = 0;
    // An empty background; null when it cannot be made.
    virtual std::unique_ptr<CGameBackground> CreateBackground() = 0;

    // The level's backdrop, from the STARFIELD block of its level file.
    virtual void LoadBackdrop(CBlock& block) = 0;
    virtual void ShowBackdrop(bool show) = 0;
    virtual void FreeBackdrop() = 0;
    // Per frame in play: turns the backdrop items that rotate.
    virtual void UpdateBackdrop() = 0;
    // The backdrop's marked sprite shows the frame of the current map node's type.
    virtual void SetBackdropFrameForNode() = 0;
};

// The world services in use: the one set here, else the running engine, else the stand-in.
CWorldInterface& GetWorldInterface();
// nullptr goes back to the running engine. The caller keeps ownership.
void SetWorldInterface(CWorldInterface* world);
