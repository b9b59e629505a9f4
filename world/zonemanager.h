#pragma once
// The world: the campaign's zones with their maps, resources, bosses and attack groups, where the
// player is among them, every zone's node store and the station economy. The game object owns the
// one zone manager for the whole run; the layers below reach it through its faces (the economy,
// the station's fleet and the nodes of the zone in play), the game flow above it directly.
//
// The node in play is the table's current node of the zone in play (zone 0's arena in survival,
// else the current zone). Its records are the ones the asteroids of the running level fill and
// empty: the manager hands them to the asteroids whenever the node in play or its store changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enemytallies.h"
#include "groupmoves.h"
#include "stationeconomy.h"
#include "worldcommands.h"
#include "worldinterface.h"
#include "zonerecord.h"
#include "zonestate.h"

class CZoneMap;

// The rhythm of the world's frame, as a saved game keeps it: how long until the next slice of the
// node pass (game time, ms), the slice's first node, and the visiting order of the attack groups.
struct CSpawnRhythm
{
    uint32_t m_sliceWait = 0;
    int32_t m_slicePos = 0;
    std::vector<int32_t> m_groupOrder;
};

class CZoneManager final : public CGameWorld,
                           public CGameNodes,
                           public CWorldCommandTarget,
                           private CZoneBuildHooks,
                           private CMemberSpawner
{
public:
    // The zones file every game reads.
    static constexpr const char* kZonesFile = "data\\game1.txt";
    // The node pass runs every quarter second, over a twentieth of the nodes and one more.
    static constexpr uint32_t kSliceInterval = 250;

    // Defined where the zone map is known.
    CZoneManager();
    // The asteroids let go of the store's records.
    ~CZoneManager() override;
    CZoneManager(const CZoneManager&) = delete;
    CZoneManager& operator=(const CZoneManager&) = delete;

    // Reads the zones file; a file that is missing or that the game cannot use ends the program
    // as a data error naming the file and the key.
    void LoadZones(const char* fileName) override;
    // The same without ending the program: false, with the problem, leaving the table as it was.
    bool ReadZones(const char* fileName, std::string& problem);

    CGameEconomy& GetEconomy() override { return m_economy; }
    CGameFleet& GetFleet() override { return m_economy; }
    CGameNodes& GetNodes() override { return *this; }
    CZoneProgress* GetZoneProgress(int32_t zone) override;
    int32_t GetCurrentLevelNumber() override;
    // The world's frame: one stored member of the node in play comes to life, the zone clock
    // runs, and every 250 ms a slice of the nodes has its node pass, the station's projects are
    // paid and the attack groups are considered. A travel step (a minute on the zone map) passes
    // every node at once and adds a minute to the zone clock and the card's jump time.
    void Update(bool travel) override;
    void SetUpdatesSuspended(bool suspended) override { m_updatesSuspended = suspended; }
    bool AreUpdatesSuspended() const { return m_updatesSuspended; }
    int32_t GetZoneCount() override { return m_table.GetZoneCount(); }
    int32_t GetCurrentZone() override { return m_table.m_currentZone; }
    uint32_t GetZoneTime() override;
    // The points a survival ship brings in: the play state's credits, which the shop spends
    // (the pilot's card keeps the score of kills and purchases).
    void AddSurvivalScore(int32_t points) override;

    // The nodes of the zone in play (CGameNodes).
    int32_t GetCurrentNode() override { return m_table.m_currentNode; }
    int32_t GetNodeType(int32_t node) override;
    int32_t GetBossNode() override;
    int32_t GetFirstAlienNode() override;
    bool AddObject(CGameObject& asteroid) override;
    bool UpdateHasResources(int32_t zone) override;
    // An object leaves play: it goes from the node in play's store (a team-1 object also puts the
    // next attack off by up to a minute), and from the radar.
    void OnObjectRemoved(CGameObject& object) override;
    void StoreWarpedOutMember(CGameObject& object) override;
    void FreezeCurrentNode() override;
    uint32_t* FindGroupMemberState(CGameObject& object) override;
    bool CanGroupWarpOut(CGameObject& object) override;
    void WarpOutGroup(CGameObject& object) override;

    // The operations the world's callers above it use.
    // Back to the start of a new game: every zone's store emptied and its progress cleared, every
    // fixed resource whole again, every zone clock restarted, the economy reset.
    void Reset(bool keepDifficulty);
    // Creates the zone's node states on its first visit (nothing once they exist); building
    // zone 0 puts the player at its start node.
    void BuildZone(int32_t zone) override;
    // The player's zone and node; an index outside the table or the map is refused.
    void SetCurrentZone(int32_t zone) override;
    bool SetCurrentNode(int32_t node);
    // The share of all nodes visited, and in the out value the current zone's, in whole percent.
    int32_t GetExploredPercent(int32_t& currentZonePercent) const;
    // The node pass over nodes first to end - 1 of the current zone: barges mine, groups roam.
    void RunNodePass(int32_t first, int32_t end, bool travel);
    // Survival moves to its next stage.
    void ResetSpawnState();
    // The pilot's card takes what the world counts: the pilot's name (while the card has none),
    // the zones' clocks, the last zone cleared, and the economy's crew and special research.
    void FillRecordCard();
    // The rhythm as it stands now (the wait counted from the game time), and taken back from a
    // saved game (the wait from now).
    CSpawnRhythm GetSpawnRhythm() const;
    void SetSpawnRhythm(const CSpawnRhythm& rhythm);

    // The player arrives at the table's current node of the zone: nothing of the zone is alive,
    // the play state starts afresh, the node's stored groups come back (all at once), the boss or
    // an alien station appears, and the zone's minable nodes and worm waves are worked out.
    void EnterNode(int32_t zone);
    // A live object of the resource (its kind and definition), warping in; with randomPosition it
    // is placed in the spawn square. None when the resource is at its limit in the node (twice
    // that in survival), has no definition or the object table is full.
    CGameObject* SpawnResource(CZoneResource& resource, bool randomPosition);
    // The square the next objects appear in: a free place of that radius (far: anywhere in the
    // level), else the level's middle.
    void PickSpawnCentre(float radius, bool far);
    // Every stored member of the node in play comes to life, group by group.
    void RestoreNode();
    // On node entry: the worm waves are due when the boss node shows and the zone's fixed
    // resources are spent and gone (or the zone is cleared).
    void UpdateClearedCheck();
    // As the player leaves for the zone map: the boss node shows once the zone's mining barges
    // are spent and none is left in the world.
    void UpdateBossReveal();
    // The crew site of the zone appears at its crew node until the crew is taken.
    void SpawnCrewAtCrewNode();

    // Alien groups. Offered each empty group slot of a zone being built (never zone 0's): may
    // place one group there. Sent from the boss node while the player is in the zone (survival:
    // into the arena). The resources of the zone in play alive or held in its groups.
    void CreateInitialGroups(int32_t zone, uint32_t& groupCounter, CNodeState& node, int32_t slot) override;
    void UpdateAttackGroups(bool travel);
    void UpdateSurvivalAttackGroups();
    int32_t CountLiveResources();

    // The worm waves of the node in play, which the game flow drives.
    bool AreWormsEnabled() const { return m_wormsEnabled; }
    void SetWormsEnabled(bool enabled) { m_wormsEnabled = enabled; }
    uint32_t GetWormTimerStart() const { return m_wormTimerStart; }
    void SetWormTimerStart(uint32_t time) { m_wormTimerStart = time; }
    int32_t GetWormCount() const { return m_wormCount; }
    void SetWormCount(int32_t count) { m_wormCount = count; }
    int32_t GetSlicePos() const { return m_slicePos; }
    const CVector2& GetSpawnCentre() const { return m_spawnCentre; }
    float GetSpawnRadius() const { return m_spawnRadius; }
    // Gives the zone the progress of a zone played through: cleared, the crew and the alien
    // stations dealt with, every special node revealed, the alien visits done and every barge
    // spent; passedOn (zones before the one played next) also marks its trade done.
    void MarkZonePlayedThrough(int32_t zone, bool passedOn) override;

    CZoneTable& GetTable() { return m_table; }
    const CZoneTable& GetTable() const { return m_table; }
    CZoneRecord* GetCurrentRecord() { return m_table.GetRecord(m_table.m_currentZone); }
    const CGroupMoves& GetMoves() const { return m_moves; }
    // The zone map shows the moves of a travel step once; then they are done.
    void ClearMoves() { m_moves.Clear(); }
    // The map of the zones read (made with their pictures on first use).
    CZoneMap& GetZoneMap();
    // The map when it has been made; null before.
    CZoneMap* FindZoneMap() { return m_pZoneMap.get(); }
    CStationEconomy& GetStationEconomy() { return m_economy; }
    const CEnemyTallies& GetEnemyTallies() const { return m_tallies; }
    uint32_t GetAttackPauseUntil() const { return m_attackPauseUntil; }

private:
    // The zone whose store is in play (zone 0's arena in survival) and the zone whose resources
    // its objects come from (survival's stage zone); null without zones.
    int32_t GetZoneInPlay();
    CZoneRecord* GetRecordInPlay();
    CZoneRecord* GetResourceZone();
    CZoneState* GetStoreInPlay();
    // Hands the node in play's records to the asteroids (none before its zone is built).
    void PublishNodeInPlay();

    int32_t GenerateAsteroidField(CSectorObjectRecord* records, int32_t nodeType, bool startNode,
                                  bool baseVariant) override;
    CGameObject* SpawnMember(CZoneRecord& resources, CNodeGroup& group, const CNodeGroupMember& member) override;

    // The next visiting order of the zone's attack groups: one swap per call, rebuilt in order
    // when the zone's count changed.
    void RefreshGroupOrder(const CZoneRecord& zone);
    // A new group of the attack group's members, each raising its resource's count in the
    // zone's groups; lowerRemaining takes each fixed member from what the zone may still make.
    std::unique_ptr<CNodeGroup> FillGroup(CZoneRecord& zone, int32_t zoneIndex, uint32_t attackGroup,
                                          bool lowerRemaining);
    // The node pass over the slice of the nodes this frame's turn covers.
    void TakeSlice(int32_t nodeCount, int32_t& first, int32_t& end);
    // The alien station of the node, when it is one, and the trade its visit brings.
    void EnterAlienNode(int32_t zone, CZoneRecord& record);

    CZoneTable m_table;
    CStationEconomy m_economy;
    // Counted in the table's current zone.
    CEnemyTallies m_tallies{m_table};
    // The group moves of the last node pass, for the zone map.
    CGroupMoves m_moves;
    // Game time (ms) before which attack groups are not considered; 0 for no pause.
    uint32_t m_attackPauseUntil = 0;
    bool m_updatesSuspended = false;
    // Game time (ms) at which the next slice of the node pass may run, and its first node.
    uint32_t m_nextSliceTime = 0;
    int32_t m_slicePos = 0;
    // The visiting order of the attack groups.
    std::vector<int32_t> m_groupOrder;
    // The square the next spawned objects are placed in.
    CVector2 m_spawnCentre;
    float m_spawnRadius = 0.0f;
    // The worm waves of the node in play.
    uint32_t m_wormTimerStart = 0;
    int32_t m_wormCount = 0;
    bool m_wormsEnabled = false;
    // The records handed to the asteroids, so that they are taken back before they go.
    const CSectorObjectRecord* m_pPublished = nullptr;
    // Last, so that it goes first: it draws from the table.
    std::unique_ptr<CZoneMap> m_pZoneMap;
};

// The running game's zone manager; null without a game or a world of its own.
CZoneManager* GetRunningZoneManager();
// The running game's station economy; null without a running zone manager.
CStationEconomy* GetRunningStationEconomy();
