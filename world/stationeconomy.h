#pragma once
// The home station's books: the gem stock the player fills by unloading the ship and spends on
// research, parts and repairs; the station's crew and the friendly aliens brought in; a record
// of each of the eight fleet slots' ships; the station's health and its five turret slots; the
// stores (75 slots of components fitted to no ship); the research categories and the two timed
// projects; and the pilot's record card. The world holds it for the whole run and hands it to
// the layers below through the economy and fleet faces; the screens use it directly. It keeps
// no pointers to game objects, and hears of kills and delivered gems as game events.
#include <array>
#include <cstdint>

#include "costhistory.h"
#include "gameevents.h"
#include "projectgraph.h"
#include "recordcard.h"
#include "research.h"
#include "savesection.h"
#include "worldinterface.h"

class CComponentLibrary;
class CComponentDef;

// One store slot: how many of one component (type and definition) the station holds. At most
// one used slot holds a given component.
struct CStoreSlot
{
    int32_t m_type = 0;
    int32_t m_definition = 0;
    int32_t m_count = 0;
    bool m_used = false;
};

// A component as the stores count it.
struct CStoreItem
{
    int32_t m_type = 0;
    int32_t m_definition = 0;
};

class CStationEconomy final : public CGameEconomy, public CGameFleet, public CSaveSection, public CGameEventListener
{
public:
    static constexpr int32_t kGemKinds = 3;
    static constexpr int32_t kMaxGems = 100;
    static constexpr int32_t kShipSlots = 8;
    // Fleet slots 0 to 4 are saved with a game.
    static constexpr int32_t kSavedShipSlots = 5;
    static constexpr int32_t kStoreSlots = 75;
    static constexpr int32_t kCategories = 19;
    // Ten seconds of zone time between paying steps.
    static constexpr uint32_t kPayInterval = 10000;

    // Cleared, then reset for no game; subscribes to the game's events.
    CStationEconomy();
    ~CStationEconomy() override;
    CStationEconomy(const CStationEconomy&) = delete;
    CStationEconomy& operator=(const CStationEconomy&) = delete;

    // The component library the economy reads costs, hull health and designs from: the one
    // set here (a test's, or the world's), else the running level's.
    void SetComponentLibrary(const CComponentLibrary* library) { m_pLibrary = library; }
    const CComponentLibrary* GetComponentLibrary() const;

    // Back to an empty game: no stock, crew, stores, research or projects; the station's
    // health unknown; the record card reset (keeping its difficulty when asked); pending
    // salvage forgotten, so one game's losses never come back in another.
    void Reset(bool keepDifficulty);
    // A new game's values: five crew, the research categories' starting levels, limits and
    // costs, no project.
    void SetNewGameDefaults();

    // Gems. A refund: half the amounts go into the stock, what does not fit in a kind spills
    // at half its value into the next rarer kind, and what does not fit in the very rare kind
    // is lost. False, and nothing changed, when every kind is full.
    bool AddGems(const CVector3& amounts);
    // Some gem kind that the cost asks for is in stock.
    bool HasGemsFor(const CVector3& cost) const;

    // The hull value kept for a fleet slot (0 to 7); null for another slot.
    int32_t* GetShipSlotHull(int32_t slot);
    bool SetCurrentShipSlot(int32_t slot);
    int32_t GetStationCrew() const { return m_stationCrew; }
    int32_t GetStationMaxHealth() const { return m_stationMaxHealth; }

    // The stores. AddToStores puts one of a component in: with the slot already holding it,
    // or else the highest free slot (so the first goes into slot 74). False, and nothing
    // stored, when all 75 slots are used by other components: callers that return a part to
    // the stores then refuse the action, so no part vanishes.
    bool AddToStores(int32_t type, int32_t definition);
    // Whether every one of these components would find room (for an action that returns
    // several parts at once).
    bool HasRoomInStores(const CStoreItem* items, int32_t count) const;
    // The first used slot of a type, then the next ones after it; -1 when there are no more.
    int32_t FindFirstInStores(int32_t type);
    int32_t FindNextInStores();
    int32_t CountUsedStoreSlots() const;
    // A slot 0 to 74; null for another.
    const CStoreSlot* GetStoreSlot(int32_t slot) const;

    // A built turret goes back to the stores: false, and the turret kept, when the stores
    // have no room for it.
    bool ReturnTurretToStores(int32_t slot);

    // Research and the timed projects.
    CResearchCategory* GetCategory(int32_t category);
    CUpgradeProject& GetUpgradeProject() { return m_upgrade; }
    CManufactureProject& GetManufactureProject() { return m_manufacture; }
    const CCostHistory& GetUpgradeHistory() const { return m_upgradeHistory; }
    const CCostHistory& GetManufactureHistory() const { return m_manufactureHistory; }
    // Some category can be upgraded now: offered, not past its limit, and (unless the card's
    // difficulty is 0) within what the zones completed allow.
    bool IsResearchAvailable() const;
    // Whether one category passes the zones-completed gate of the card's difficulty.
    bool PassesZoneGate(int32_t category) const;
    // Starts a project at a zone time (the research screen's start): an upgrade of a
    // category's next level; a manufacture of copies of a model. False for a category or
    // model that does not exist.
    bool StartUpgrade(int32_t category, uint32_t now);
    bool StartManufacture(int32_t type, int32_t definition, int32_t count, uint32_t now);
    // Stopped: its fields and history cleared; what it paid stays paid.
    void StopProject(bool upgrade);
    // One paying step of each running project, at the current zone's time; always true.
    bool UpdateProjects(uint32_t now);
    void AdvanceProject(bool upgrade, uint32_t now);
    // The player travels into another zone: each running project keeps the time it has spent,
    // counted on the new zone's clock.
    void MoveProjectsToZoneClock(uint32_t oldZoneTime, uint32_t newZoneTime);
    // The full cost of the running project's current level or copy.
    CVector3 GetProjectCost(bool upgrade) const;
    // A screen wants the project graph this frame.
    void ShowProjectGraph(const CVector2& position, const CVector2& size);
    const CProjectGraph& GetProjectGraph() const { return m_graph; }

    // The pilot's record card.
    CRecordCard& GetCard() { return m_card; }
    // The card takes the world's share (pilot name, zone times and completions, filled in by the
    // zone manager) together with the economy's own (crew, research levels).
    void FillCardFromWorld(CCardWorldFacts world);

    // The economy face.
    int32_t GetGemStock(int32_t kind) override;
    void SetGemStock(int32_t kind, int32_t count) override;
    int32_t PayGems(int32_t wanted) override;
    bool AwardNextSalvage() override;
    bool AwardRandomSalvage() override;
    int32_t FindStoreSlot(int32_t componentType, int32_t definition) override;
    bool TakeFromStores(int32_t componentType, int32_t definition) override;
    void AddCrew(int32_t crew, int32_t friendlyAliens) override;
    int32_t GetFriendlyAlienCount() override { return m_aliensDelivered; }
    void DrawProjectGraphs() override;

    // The fleet face.
    bool GetStationHealth(int32_t& health, int32_t& maximum) override;
    void SetStationHealth(int32_t health, int32_t maximum) override;
    CStationTurretSlot* GetTurretSlot(int32_t slot) override;
    int32_t GetTurretDefinitionCount() override;
    CShipSlotRecord* GetShipSlotRecord(int32_t slot) override;
    int32_t GetCurrentShipSlot() override { return m_currentShipSlot; }
    bool IsShipSlotDamaged() override;
    void RetireDesign(const char* ident, bool destroyed) override;
    void RankDesigns() override;

    // The economy's section of a saved game, the record card at its end. The reader takes the
    // versions before the research categories grew to 19 (and before the station's gem
    // turrets) and refuses what it cannot take: a file that ends early, a slot, index, count
    // or stock outside its range, a number that is not finite. On a refusal the economy is as
    // it was before the read.
    bool WriteSection(CFileBase& file) override;
    bool ReadSection(CFileBase& file) override;

    // Kills and their points, and delivered gems, for the record card and the ship's record.
    void OnGameEvent(const CGameEvent& event) override;

private:
    const CComponentDef* FindDefinition(int32_t type, int32_t definition) const;
    int32_t GetHullHealth(int32_t fleetSlot) const;
    CCostHistory& History(bool upgrade) { return upgrade ? m_upgradeHistory : m_manufactureHistory; }
    // A manufacture pays only while it has a copy to build and the stores room for it.
    bool CanManufactureInto() const;

    const CComponentLibrary* m_pLibrary = nullptr;

    int32_t m_gems[kGemKinds] = {};
    int32_t m_stationCrew = 0;
    int32_t m_aliensDelivered = 0;
    int32_t m_currentShipSlot = 0;
    std::array<CShipSlotRecord, kShipSlots> m_shipSlots{};
    // -1 until the game's first station stores them.
    int32_t m_stationMaxHealth = -1;
    int32_t m_stationHealth = -1;
    std::array<CStationTurretSlot, kStationTurretSlotCount> m_turretSlots{};
    std::array<CStoreSlot, kStoreSlots> m_stores{};
    std::array<CResearchCategory, kCategories> m_categories{};
    CCostHistory m_upgradeHistory;
    CCostHistory m_manufactureHistory;
    CUpgradeProject m_upgrade;
    CManufactureProject m_manufacture;
    CRecordCard m_card;
    CProjectGraph m_graph;
    // The stores walk of FindFirstInStores and FindNextInStores.
    int32_t m_iterType = 0;
    int32_t m_iterIndex = -1;
    CGameEventSubscription m_events;
};
