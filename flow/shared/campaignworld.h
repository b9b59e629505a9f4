// What the game flow sets up and asks of the campaign's world: the zone table (current zone and
// node, the pilot's name, the zones' clocks and states, its reset, entering a node), the station
// economy (gem stock, the fleet's hull values, the stores), the pilot's record card and the hall
// of fame's records, and the designs of the fleet as the component library holds them.
//
// The zone manager and the station economy are the world's (world/zonemanager.h): when the world
// service made them, the zone table (current zone and node, the pilot's name, the zones' clocks
// and node states), the new game's economy and the stores are theirs. The flow keeps, beside
// them, what it reads back itself (the pilot's name, the difficulty, the score, the clock time it
// added) and, without a zone manager (a test's stand-in world), the zone table's few values. The
// hall of fame's records are read from the user's folder when the front end starts.
#pragma once

#include <cstdint>

#include "appservices.h"
#include "missionstate.h"
#include "records.h"

class CGameEconomy;
class CGameWorld;
class CShipConfig;

class CCampaignWorld
{
public:
    static constexpr int32_t kDifficulties = 3;

    // The zone table: back to a new game's zones (the current zone and node, the zones' states
    // and clocks); the pilot's name stays.
    void Reset();
    // A new game's zone (the current one): its spawn counts, its node states and the economy's
    // new-game defaults.
    void SetUpNewGame();
    // A loaded game's current zone: its spawn counts.
    void SetUpLoadedGame();
    // Play enters a node of the current zone: its stored contents come back into play.
    void EnterNode(int32_t node);
    // The crew of the zone's crew node, when play enters it.
    void SpawnCrewAtCrewNode();
    // The front end shows the zone map: a boss node whose barges are dealt with shows.
    void UpdateBossReveal();

    // The zone table's current zone and node: the zone manager's, when the world made one.
    int32_t GetCurrentZone() const;
    void SetCurrentZone(int32_t zone);
    int32_t GetCurrentNode() const;
    void SetCurrentNode(int32_t node);
    // Time added to a zone's clock (milliseconds), and what has been added to it so far.
    void AddZoneTime(int32_t zone, uint32_t milliseconds);
    uint32_t GetAddedZoneTime(int32_t zone) const;
    // The zone's node states have been built.
    bool IsZoneBuilt(int32_t zone) const;

    // The pilot's name, at most 8 characters (longer names are cut); never null.
    const char* GetPilotName() const { return m_pilotName; }
    void SetPilotName(const char* name);

    // The station economy: the gem stock of a kind (0 to 2), and the hull value of a fleet slot
    // (false, and 0, for a slot the economy does not keep).
    int32_t GetGemStock(int32_t kind) const;
    void SetGemStock(int32_t kind, int32_t count);
    bool SetShipSlotHull(int32_t slot, int32_t hull);
    int32_t GetShipSlotHull(int32_t slot) const;
    // A component for the stores; false when the stores take no more.
    bool AddToStores(int32_t componentType, int32_t definition);

    // The pilot's record card: the difficulty (0 to 2), the score.
    int32_t GetDifficulty() const { return m_difficulty; }
    void SetDifficulty(int32_t difficulty);
    // The score is the card's (kills pay into it as the economy hears of them); without a
    // world the flow keeps its own.
    int32_t GetScore() const;
    void AddScore(int32_t points);
    // Per frame: the card takes what the world counts (its zones' clocks and clearings, the
    // station's crew and special research); nothing without a world of the game's own.
    void FillRecordCard();

    // The hall of fame's records ("records.bin" in the user's data folder): the tutorial not
    // finished yet (a new campaign must take it), the best quick-action time (milliseconds) and
    // survival scores, the eight best cards; the current card entered and the file written.
    void LoadRecords() { m_records.Load(); }
    CRecords& GetRecords() { return m_records; }
    const CRecords& GetRecords() const { return m_records; }
    bool IsTutorialPending() const { return m_records.IsTutorialPending(); }
    uint32_t GetBestQuickTime() const { return m_records.GetBestQuickTime(); }
    int32_t GetBestTimedSurvivalScore() const { return static_cast<int32_t>(m_records.GetBestTimedSurvivalScore()); }
    int32_t GetBestSurvivalScore() const { return static_cast<int32_t>(m_records.GetBestSurvivalScore()); }
    void InsertRecord();
    bool SaveRecords() { return m_records.Save(); }
    // The current game's record card: the station economy's, when the world made one.
    static CRecordCard* GetCurrentCard();

    // The fleet's designs, as the level's component library holds them: the design in a storage
    // slot, the health of its hull definition (0 without one), and the gem costs of a hull
    // definition (false without one).
    static CShipConfig* GetDesign(int32_t storageSlot);
    static int32_t GetDesignHullHealth(int32_t storageSlot);
    static bool GetHullCost(int32_t definition, float (&cost)[3]);

private:
    static CGameWorld* GetWorld();
    static CGameEconomy* GetEconomy();

    char m_pilotName[kPilotNameLength + 1] = {};
    int32_t m_currentZone = 0;
    int32_t m_currentNode = 0;
    uint32_t m_addedZoneTime[kCampaignZones] = {};
    bool m_zoneBuilt[kCampaignZones] = {};
    int32_t m_difficulty = 1;
    int32_t m_score = 0;
    CRecords m_records;
};
