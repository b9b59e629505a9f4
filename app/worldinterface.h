#pragma once
// The world (zones, node stores, the station economy, backdrops and backgrounds) as the layers
// below it reach it: the game object makes the zone manager and the front end's background, the
// frame updates the world and draws the economy's project graph, the level definition reads the
// backdrop, the object core and the warps hand objects back to the node store, and the objects,
// the ship and the station read and write the zones' progress, the economy and the station's
// fleet. The engine that builds the world replaces the do-nothing stand-in through the service
// factory.
#include <cstdint>
#include <memory>

class CBlock;
class CGameObject;

// What the station economy keeps of the ship in each of the eight storage slots. Losing the
// ship clears its slot's record; the ship adds its flight time as it leaves play.
struct CShipSlotRecord
{
    int32_t m_kills = 0;
    uint32_t m_flightTime = 0; // milliseconds
    int32_t m_hullHealth = 0;
    void Clear() { *this = CShipSlotRecord(); }
};

// A zone's progress as the objects, the ship and the station read and write it (the zone
// state's flags and counts). Entering the zone's nodes and its map read it too.
struct CZoneProgress
{
    // Its boss was destroyed (also "/skipzone"): no more attack groups, no boss at its boss
    // node.
    bool m_cleared = false;
    // The crew site was destroyed; the crew of the zone was picked up.
    bool m_crewSiteFlag = false;
    bool m_crewTaken = false;
    // The broken alien station let its aliens go.
    bool m_brokenStationFlag = false;
    // The zone map shows these nodes.
    bool m_bossNodeRevealed = false;
    bool m_alienNode1Revealed = false;
    bool m_alienNode2Revealed = false;
    // Visits to the zone's alien station, and its gem trade done.
    int32_t m_alienVisits = 0;
    bool m_tradeDone = false;
    // Lowered as the zone's mining barges are dealt with; the boss node is revealed when it
    // falls below 1. -1 after a reset.
    int32_t m_bargesToReveal = -1;
};

// Map node types.
enum MapNodeType : int32_t
{
    MAP_NODE_NORMAL = 0,
    MAP_NODE_TRANSFER = 1,
    MAP_NODE_DANGER = 2,
    MAP_NODE_BOSS = 4,
    MAP_NODE_DANGER_B = 5,
    MAP_NODE_GRAVITY_WELL = 6, // a danger node too
    MAP_NODE_ALIEN_1 = 7,
    MAP_NODE_ALIEN_2 = 8,
};

// One of the station's five turret slots, fitted from the economy's turret definitions.
struct CStationTurretSlot
{
    uint32_t m_definition = 0;
    bool m_built = false;
    bool m_weapon = false; // a weapon turret rather than a gem vacuum
};
constexpr int32_t kStationTurretSlotCount = 5;

// The station economy as the ship, the station and the frame reach it: the gem stock, paying
// for repairs, salvage into the stores, crew and friendly aliens brought in, and the graph of
// the research projects that spend the stock.
class CGameEconomy
{
public:
    virtual ~CGameEconomy() = default;

    // The stock of a gem kind (0 normal, 1 rare, 2 very rare), 0 to 100.
    virtual int32_t GetGemStock(int32_t kind) = 0;
    virtual void SetGemStock(int32_t kind, int32_t count) = 0;
    // Takes gems worth 1, 2 and 3 (by kind) from the fullest kind first, one at a time, until
    // the wanted value is reached or nothing is left; the value taken, at most the wanted one.
    virtual int32_t PayGems(int32_t wanted) = 0;
    // A salvaged pod gives the next pending salvage reward (else a random one); a found pod a
    // random available component. Either goes into the stores. False when the stores had no
    // room for it: a pending reward stays pending, so the caller keeps the pod rather than lose
    // the part.
    virtual bool AwardNextSalvage() = 0;
    virtual bool AwardRandomSalvage() = 0;
    // The in-use store slot holding that component; -1 when none.
    virtual int32_t FindStoreSlot(int32_t componentType, int32_t definition) = 0;
    // One of a component (its type and definition index) leaves the stores, and the store slot
    // that held the last one is released. False, and nothing taken, when no store slot holds it.
    virtual bool TakeFromStores(int32_t componentType, int32_t definition) = 0;
    // Crew and friendly aliens the station took in.
    virtual void AddCrew(int32_t crew, int32_t friendlyAliens) = 0;
    virtual int32_t GetFriendlyAlienCount() = 0;

    // The cost histories of both running projects, drawn when a screen asked for them this
    // frame; the request is then forgotten, so a screen asks again in every frame it wants them.
    virtual void DrawProjectGraphs() = 0;
};

// The home station and its fleet as the station economy keeps them, for the ship, the station and
// the asteroids: the station's health and turret slots, the fleet's ship slots and the designs on
// the pilot's record card. The station economy keeps this face beside the economy's.
class CGameFleet
{
public:
    virtual ~CGameFleet() = default;

    // The home station's health as the economy keeps it; false before the game's first
    // station.
    virtual bool GetStationHealth(int32_t& health, int32_t& maximum) = 0;
    virtual void SetStationHealth(int32_t health, int32_t maximum) = 0;
    // A turret slot (0 to 4); null for another. Entries of the turret definition table, which
    // the slots index.
    virtual CStationTurretSlot* GetTurretSlot(int32_t slot) = 0;
    virtual int32_t GetTurretDefinitionCount() = 0;

    // The fleet's storage slots (0 to 7) and the one flying; a record is null for another slot.
    virtual CShipSlotRecord* GetShipSlotRecord(int32_t slot) = 0;
    virtual int32_t GetCurrentShipSlot() = 0;
    // The hull health recorded for the current slot is below its design's hull health.
    virtual bool IsShipSlotDamaged() = 0;

    // The pilot's record card: the active entries of that design become destroyed, or retired;
    // the designs of slots 2 to 7 ranked into its best-design entries. Kills and points come
    // to it as game events.
    virtual void RetireDesign(const char* ident, bool destroyed) = 0;
    virtual void RankDesigns() = 0;
};

// The nodes of the current zone as the objects reach them: the map's node types, the store of
// the node in play (its asteroid records and its alien groups) and the warps that take objects
// out of it.
class CGameNodes
{
public:
    virtual ~CGameNodes() = default;

    // The node in play, and of the current zone's map: a node's type (MapNodeType; -1 for no
    // such node), its boss node and its first alien node.
    virtual int32_t GetCurrentNode() = 0;
    virtual int32_t GetNodeType(int32_t node) = 0;
    virtual int32_t GetBossNode() = 0;
    virtual int32_t GetFirstAlienNode() = 0;

    // A new asteroid of the node in play goes into the node's first free record; false when
    // the node keeps no more.
    virtual bool AddObject(CGameObject& asteroid) = 0;
    // Recomputes whether the zone's current node still stores a medium or large asteroid, and
    // answers it.
    virtual bool UpdateHasResources(int32_t zone) = 0;
    // An object leaves play: it is dropped from the node's records and groups.
    virtual void OnObjectRemoved(CGameObject& object) = 0;
    // A warped-out object's state is kept in its member record of the node.
    virtual void StoreWarpedOutMember(CGameObject& object) = 0;
    // The node's live objects and groups are stored as the node is left.
    virtual void FreezeCurrentNode() = 0;

    // An alien group of the node, as its members warp out together: the stored state word of
    // the object's member record (null when it belongs to no group), whether no live member is
    // busy, and the warp-out of every live member.
    virtual uint32_t* FindGroupMemberState(CGameObject& object) = 0;
    virtual bool CanGroupWarpOut(CGameObject& object) = 0;
    virtual void WarpOutGroup(CGameObject& object) = 0;
};

// The zone manager the game object owns: its life and frame, the zone table with the current
// zone and each zone's progress, and its faces: the station economy with the station's fleet,
// and the nodes of the current zone. The world service registers its own console commands
// (world/worldcommands.h); what the world does for the game flow above it is the world's own
// business.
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

    virtual CGameEconomy& GetEconomy() = 0;
    virtual CGameFleet& GetFleet() = 0;
    virtual CGameNodes& GetNodes() = 0;

    // The zone table, and a zone's progress (null for no such zone).
    virtual int32_t GetZoneCount() = 0;
    virtual int32_t GetCurrentZone() = 0;
    virtual CZoneProgress* GetZoneProgress(int32_t zone) = 0;
    // Milliseconds spent in the current zone; the player ship's damage guard and flight time
    // run on it.
    virtual uint32_t GetZoneTime() = 0;
    // A survival game's score: the points for what the ship brings in.
    virtual void AddSurvivalScore(int32_t points) = 0;
};

// The node in play is its zone's boss node.
inline bool IsAtBossNode(CGameNodes& nodes)
{
    const int32_t boss = nodes.GetBossNode();
    return boss >= 0 && nodes.GetCurrentNode() == boss;
}

// The current zone's progress; null for none.
inline CZoneProgress* GetCurrentZoneProgress(CGameWorld& world)
{
    return world.GetZoneProgress(world.GetCurrentZone());
}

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
