// The living world: the frame's node pass in slices and the zone clock, entering a node (stored
// groups back to life, the boss, the alien stations and their trade), live objects made from a
// zone's resources within their limits, the groups placed when a zone is built, the attack groups
// sent from the boss node (the barge's first), survival's groups, and a scripted run over the real
// object manager in which the groups are sent, come to the player and come to life.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "asteroiddef.h"
#include "gameobject.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "platformdoubles.h"
#include "random.h"
#include "tempfolder.h"
#include "testgamecontext.h"
#include "zonemanager.h"
#include "zonestext.h"

namespace
{
// What the zones bring into play, as the test sees it: the definition it read and the state word
// it was given; a mothership answers as a mining barge.
class CSpawnedObject final : public CGameObject
{
public:
    explicit CSpawnedObject(int32_t kind) : CGameObject(kind) {}
    void ReadProperties(CBlock&) override { ++m_reads; }
    void RestoreState(uint32_t state) override { m_restored = state; }
    void SaveState(uint32_t& state) override { state = m_restored; }
    int32_t GetConfiguration() const override
    {
        return GetKind() == OBJECT_KIND_ENEMY_MOTHERSHIP ? MOTHERSHIP_CONFIG_MINING : -1;
    }
    int32_t m_reads = 0;
    uint32_t m_restored = 0;
};

std::unique_ptr<CGameObject> MakeSpawned(int32_t kind)
{
    return std::make_unique<CSpawnedObject>(kind);
}

const std::string kResources =
    "numFixedResources\t2\n"
    "fixedResource0\n{\nnum\t1\nmaxInWorld\t1\nmaxInGame\t1\niniFile\tbarge.txt\ntype\tENEMY_MOTHERSHIP\n}\n"
    "fixedResource1\n{\nnum\t2\nmaxInWorld\t2\nmaxInGame\t1\niniFile\tcarrier.txt\ntype\tENEMY_MOTHERSHIP\n}\n"
    "numInfiniteResources\t3\n"
    "infResource0\n{\nnum\t0\nmaxInWorld\t8\nmaxInGame\t2\niniFile\tfighter.txt\ntype\tENEMY_FIGHTER\n}\n"
    "infResource1\n{\nnum\t0\nmaxInWorld\t10\nmaxInGame\t6\niniFile\tdrone.txt\ntype\tENEMY_DRONE\n}\n"
    "infResource2\n{\nnum\t0\nmaxInWorld\t4\nmaxInGame\t4\niniFile\tghost.txt\ntype\tENEMY_DRONE\n}\n";

std::string GroupText(int index, const char* probAtStart, bool barge, int radius, int delayS, int delayMaxS,
                      const std::vector<std::pair<int, int>>& inf, const std::vector<std::pair<int, int>>& fixed)
{
    std::string text = "attckGroup" + std::to_string(index) + "\n{\nprobAtStart\t" + probAtStart +
                       "\ncontainsMiningBarge\t" + (barge ? "yes" : "no") + "\ndeployRadius\t" +
                       std::to_string(radius) + "\nspawnDelayS\t" + std::to_string(delayS) + "\nspawnDelayMaxS\t" +
                       std::to_string(delayMaxS) + "\nnumInfGroups\t" + std::to_string(inf.size()) + "\n";
    for (size_t i = 0; i < inf.size(); ++i)
        text += "inf" + std::to_string(i) + "\n{\nidx\t" + std::to_string(inf[i].first) + "\nnum\t" +
                std::to_string(inf[i].second) + "\n}\n";
    text += "numFixedGroups\t" + std::to_string(fixed.size()) + "\n";
    for (size_t i = 0; i < fixed.size(); ++i)
        text += "fixed" + std::to_string(i) + "\n{\nidx\t" + std::to_string(fixed[i].first) + "\nnum\t" +
                std::to_string(fixed[i].second) + "\n}\n";
    return text + "}\n";
}

// Three attack groups: 0 the barge with two fighters, 1 a raid of two fighters and three drones,
// 2 a carrier with two drones.
const std::string kGroups = "numAttckGroups\t3\n" + GroupText(0, "0", true, 300, 40, 60, {{0, 2}}, {{0, 1}}) +
                            GroupText(1, "0.02", false, 250, 60, 120, {{0, 2}, {1, 3}}, {}) +
                            GroupText(2, "0.05", false, 350, 90, 120, {{1, 2}}, {{1, 1}});

// The map of the zones text with a boss that has its definition.
std::string MapWithBoss(int normal, int step = 10)
{
    std::string map = ZoneMapText(normal, 1, 0, true, "", step);
    const std::string boss = "node\t-10, 0\n";
    map.insert(map.find(boss) + boss.size(), "iniFile\tboss.txt\ntype\tSTAR_BOSS\n");
    return map;
}

// Zones 0 (19 nodes), 1 (40 nodes) and 2 (20 nodes), each of the same resources and groups. Node 1
// is each zone's boss node, 2 its alien station; node 6 of zone 0 lies 40 units from the boss.
// Zone 2's nodes stand 20 units apart: its map's longer reach would need more link dots than the
// map draws at 10.
class SpawningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_objects.Init());
        m_context.m_pManager = &m_objects;
        for (int32_t kind : {OBJECT_KIND_ENEMY_DRONE, OBJECT_KIND_ENEMY_FIGHTER, OBJECT_KIND_ENEMY_MOTHERSHIP,
                             OBJECT_KIND_STAR_BOSS})
            m_previous[kind] = SetObjectConstructor(kind, &MakeSpawned);
        SetMissionState(&m_mission);
        ASSERT_FALSE(m_folder.Path().empty());
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        std::ofstream("fighter.txt") << "ENEMY_FIGHTER\n{\nmass\t10\n}\n";
        std::ofstream("drone.txt") << "ENEMY_DRONE\n{\nmass\t3\n}\n";
        std::ofstream("barge.txt") << "ENEMY_MOTHERSHIP_BARGE\n{\nconfig\tmining\nmass\t50\n}\n";
        std::ofstream("carrier.txt") << "ENEMY_MOTHERSHIP\n{\nconfig\tdrone\nmass\t40\n}\n";
        std::ofstream("boss.txt") << "STAR_BOSS\n{\nmass\t100\n}\n";
        const std::string body = kResources + kGroups;
        std::ofstream("zones.txt") << ZonesText({ZoneText(0, body, MapWithBoss(14)),
                                                 ZoneText(1, body, MapWithBoss(35)),
                                                 ZoneText(2, body, MapWithBoss(15, 20))});
        // The first waits are drawn as the file is read: the same every run.
        SeedRandom(7);
        std::string problem;
        ASSERT_TRUE(m_manager.ReadZones("zones.txt", problem)) << problem;
        m_context.m_pZones = &m_manager;
        m_context.m_gameTime = 1000;
        m_manager.BuildZone(0);
    }
    void TearDown() override
    {
        m_context.m_pZones = nullptr;
        std::filesystem::current_path(m_previousFolder);
        SetMissionState(nullptr);
        SetRandomSource(nullptr);
        for (const auto& [kind, constructor] : m_previous)
            SetObjectConstructor(kind, constructor);
    }

    CZoneRecord& Zone(int32_t zone) { return *m_manager.GetTable().GetRecord(zone); }
    CNodeState& Node(int32_t zone, int32_t node) { return *Zone(zone).m_zoneState.GetNodeState(node); }
    CSpawnedObject* Object(ObjectId id) { return dynamic_cast<CSpawnedObject*>(FindGameObject(id)); }
    // A stored group of members of the infinite resources given, none placed yet.
    CNodeGroup& Store(int32_t zone, int32_t node, const std::vector<uint32_t>& resources, uint32_t attackGroup = 1)
    {
        auto group = std::make_unique<CNodeGroup>();
        for (size_t i = 0; i < resources.size(); ++i)
        {
            CNodeGroupMember& member = group->m_members[i];
            member.m_used = true;
            member.m_resIdx = resources[i];
            member.m_attackGroup = attackGroup;
            member.m_position = CVector2(-1.0f, -1.0f);
            member.m_state = 10 + 2 * static_cast<uint32_t>(i); // even: none is a barge
            ++Zone(zone).m_infiniteResources[resources[i]].m_inWorldCount;
        }
        CNodeGroup& stored = *group;
        EXPECT_TRUE(Zone(zone).m_zoneState.AddGroup(node, std::move(group)));
        return stored;
    }
    int32_t CountKind(int32_t kind)
    {
        int32_t count = 0;
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            count += object->GetKind() == kind ? 1 : 0;
        return count;
    }
    // One frame of play: the world, then every object.
    void Frame()
    {
        m_context.m_gameTime += 40;
        m_manager.Update(false);
        m_objects.UpdateObjects();
    }

    CTestGameContext m_context;
    CObjectManager m_objects;
    CMissionState m_mission;
    std::map<int32_t, ObjectConstructor> m_previous;
    CTempFolder m_folder;
    std::filesystem::path m_previousFolder;
    CZoneManager m_manager;
};
} // namespace

// Every 250 ms of game time a slice of floor(n / 20) + 1 nodes has its pass; the slice that would
// run past the map's end is cut there, and one that starts at the end begins again at node 0.
TEST_F(SpawningTest, TheNodePassTakesItsSliceEveryQuarterSecond)
{
    using Passes = std::vector<std::pair<int32_t, int32_t>>;
    const auto run = [](int32_t from, int32_t size, int32_t count)
    {
        Passes passes;
        for (int32_t i = 0; i < count; ++i, from += size)
            passes.emplace_back(from, from + size);
        return passes;
    };
    const auto join = [](Passes a, const Passes& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct
    {
        int32_t m_zone;
        int32_t m_nodes;
        Passes m_expected;
    } kCases[] = {
        // 40 nodes: 3 at a time, then the last one, then from the start.
        {1, 40, join(join(run(0, 3, 13), {{39, 40}}), {{0, 3}})},
        // 19 nodes: one at a time; past the end, node 0 again, and the next slice starts there too.
        {0, 19, join(run(0, 1, 19), {{0, 1}, {0, 1}, {1, 2}})},
        // 20 nodes: two at a time; the slice after the one that ended on the map's end is 0 to 2.
        {2, 20, join(run(0, 2, 10), {{0, 2}, {0, 2}, {2, 4}})},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_nodes);
        m_manager.BuildZone(c.m_zone);
        m_manager.SetCurrentZone(c.m_zone);
        ASSERT_EQ(Zone(c.m_zone).m_mapDef.GetNodeCount(), c.m_nodes);
        CZoneState& store = Zone(c.m_zone).m_zoneState;
        m_manager.Update(true); // a travel step starts the slices at node 0
        Passes passes;
        for (size_t i = 0; i < c.m_expected.size(); ++i)
        {
            for (CNodeState& node : store.m_nodeStates)
                node.m_nextMineTime = 0;
            m_context.m_gameTime += 250;
            m_manager.Update(false);
            int32_t first = -1;
            int32_t end = -1;
            for (int32_t node = 0; node < store.GetNodeCount(); ++node)
            {
                if (store.m_nodeStates[static_cast<size_t>(node)].m_nextMineTime == 0)
                    continue;
                first = first < 0 ? node : first;
                end = node + 1;
            }
            passes.emplace_back(first, end);
            // Less than 250 ms later no slice runs.
            for (CNodeState& node : store.m_nodeStates)
                node.m_nextMineTime = 0;
            m_context.m_gameTime += 40;
            m_manager.Update(false);
            for (const CNodeState& node : store.m_nodeStates)
                EXPECT_EQ(node.m_nextMineTime, 0u);
            m_context.m_gameTime -= 40;
        }
        EXPECT_EQ(passes, c.m_expected);
    }
}

// A frame adds 40 ms to the zone clock; a travel step a minute to the clock and the card's jump
// time and passes every node; a suspended or frozen world stands still.
TEST_F(SpawningTest, TheZoneClockRunsWithTheFramesAndTheTravelSteps)
{
    CZoneRecord& zone = Zone(0);
    const uint32_t start = zone.m_timeInZone;
    m_manager.Update(false);
    EXPECT_EQ(zone.m_timeInZone, start + 40);
    for (CNodeState& node : zone.m_zoneState.m_nodeStates)
        node.m_nextMineTime = 0;
    const uint32_t jump = m_manager.GetStationEconomy().GetCard().m_jumpTime;
    m_manager.Update(true);
    EXPECT_EQ(zone.m_timeInZone, start + 40 + 60000);
    EXPECT_EQ(m_manager.GetStationEconomy().GetCard().m_jumpTime, jump + 60000);
    EXPECT_EQ(m_manager.GetSlicePos(), 0);
    for (const CNodeState& node : zone.m_zoneState.m_nodeStates)
        EXPECT_NE(node.m_nextMineTime, 0u);

    m_manager.SetUpdatesSuspended(true);
    m_manager.Update(false);
    m_manager.SetUpdatesSuspended(false);
    m_context.m_worldFrozen = true;
    m_manager.Update(false);
    m_context.m_worldFrozen = false;
    EXPECT_EQ(zone.m_timeInZone, start + 40 + 60000);
}

// What entering a node does, by the node and the zone's progress.
TEST_F(SpawningTest, EnteringANode)
{
    struct CEntryCase
    {
        const char* m_what;
        int32_t m_zone;
        int32_t m_node;
        std::function<void()> m_before;
        std::function<void()> m_check;
        int32_t m_visits = 1;
    };
    const std::vector<CEntryCase> kCases = {
        {"a normal node brings its stored groups back, placed or in the group's square", 0, 6,
         [this]
         {
             CNodeGroup& group = Store(0, 6, {0, 0, 1});
             group.m_members[0].m_position = CVector2(500.0f, 600.0f);
             m_context.m_playState.m_survivalCredits = 5;
             m_context.m_playState.m_bossDefeated = true;
             m_context.m_shipId = 3;
             m_context.m_stationId = 4;
         },
         [this]
         {
             EXPECT_EQ(m_context.m_shipId, kNoObjectId);
             EXPECT_EQ(m_context.m_stationId, kNoObjectId);
             EXPECT_EQ(m_context.m_playState.m_survivalCredits, 0);
             EXPECT_FALSE(m_context.m_playState.m_bossDefeated);
             const CNodeGroup& group = *Node(0, 6).m_groups[0];
             for (int32_t i = 0; i < 3; ++i)
             {
                 const CSpawnedObject* object = Object(group.m_members[static_cast<size_t>(i)].m_object);
                 ASSERT_NE(object, nullptr) << i;
                 EXPECT_EQ(object->m_restored, 10u + 2 * static_cast<uint32_t>(i));
                 EXPECT_EQ(object->m_reads, 1);
             }
             const CVector2& placed = Object(group.m_members[0].m_object)->GetBody().m_position;
             EXPECT_EQ(placed.x, 500.0f);
             EXPECT_EQ(placed.y, 600.0f);
             EXPECT_EQ(Zone(0).m_infiniteResources[0].m_liveCount, 2);
             EXPECT_TRUE(Node(0, 6).m_visited);
             EXPECT_EQ(m_context.m_warpState, 0);
         }},
        {"without the zone's simulation the groups stay stored", 0, 6,
         [this]
         {
             Store(0, 6, {0, 1});
             m_mission.m_permissions.m_zoneSimulation = false;
         },
         [this]
         {
             EXPECT_EQ(Node(0, 6).m_groups[0]->CountLive(), 0);
             EXPECT_EQ(CountKind(OBJECT_KIND_ENEMY_FIGHTER), 0);
         }},
        {"the boss waits at the boss node of a zone not cleared", 0, 1, [] {},
         [this]
         {
             EXPECT_EQ(CountKind(OBJECT_KIND_STAR_BOSS), 1);
             EXPECT_EQ(m_context.m_warpState, 1);
             EXPECT_FALSE(m_context.m_playState.m_bossDefeated);
         }},
        {"a cleared zone's boss node has no boss and counts it defeated", 0, 1,
         [this] { Zone(0).m_zoneState.m_progress.m_cleared = true; },
         [this]
         {
             EXPECT_EQ(CountKind(OBJECT_KIND_STAR_BOSS), 0);
             EXPECT_EQ(m_context.m_warpState, 0);
             EXPECT_TRUE(m_context.m_playState.m_bossDefeated);
         }},
        {"zone 0's alien station shows the second alien node at the first visit", 0, 2, [] {},
         [this]
         {
             EXPECT_TRUE(Zone(0).m_zoneState.m_progress.m_alienNode2Revealed);
             EXPECT_EQ(Zone(0).m_zoneState.m_progress.m_alienVisits, 1);
             EXPECT_FALSE(m_manager.GetStationEconomy().GetCategory(9)->m_available);
         }},
        {"with aliens delivered, a later visit opens the envoy's research", 0, 2,
         [this]
         {
             Zone(0).m_zoneState.m_progress.m_alienNode2Revealed = true;
             m_manager.GetStationEconomy().AddCrew(0, 1);
         },
         [this]
         {
             EXPECT_EQ(Zone(0).m_zoneState.m_progress.m_alienVisits, 2);
             EXPECT_TRUE(m_manager.GetStationEconomy().GetCategory(9)->m_available);
         }},
        {"zone 2's station trades 50 of each gem once, at the second visit, for research 12", 2, 2,
         [this]
         {
             for (int32_t kind = 0; kind < 3; ++kind)
                 m_manager.GetStationEconomy().SetGemStock(kind, 60);
         },
         [this]
         {
             CZoneProgress& progress = Zone(2).m_zoneState.m_progress;
             EXPECT_EQ(progress.m_alienVisits, 1);
             EXPECT_FALSE(progress.m_tradeDone);
             m_manager.EnterNode(2);
             m_manager.EnterNode(2);
             EXPECT_EQ(progress.m_alienVisits, 3);
             EXPECT_TRUE(progress.m_tradeDone);
             for (int32_t kind = 0; kind < 3; ++kind)
                 EXPECT_EQ(m_manager.GetStationEconomy().GetGemStock(kind), 10) << kind;
             EXPECT_TRUE(m_manager.GetStationEconomy().GetCategory(12)->m_available);
         }},
    };
    for (const CEntryCase& c : kCases)
    {
        SCOPED_TRACE(c.m_what);
        m_objects.Clear();
        m_manager.Reset(true);
        m_mission = CMissionState();
        m_context.m_playState = CPlayState();
        m_context.m_warpState = 7;
        m_manager.BuildZone(0);
        m_manager.SetCurrentZone(c.m_zone);
        m_manager.BuildZone(c.m_zone);
        Zone(c.m_zone).ResetSpawnCounts();
        for (CNodeState& node : Zone(c.m_zone).m_zoneState.m_nodeStates)
            for (std::unique_ptr<CNodeGroup>& group : node.m_groups)
                group.reset();
        ASSERT_TRUE(m_manager.SetCurrentNode(c.m_node));
        c.m_before();
        m_manager.EnterNode(c.m_zone);
        c.m_check();
    }
}

// Entering a node works out which nodes a barge could still mine, and whether the worms come.
TEST_F(SpawningTest, EntryFindsTheMinableNodesAndTheWormWaves)
{
    CZoneState& store = Zone(0).m_zoneState;
    for (CNodeState& node : store.m_nodeStates)
    {
        node.m_hasResources = false;
        for (CSectorObjectRecord& record : node.m_records)
            record.SetLive(false);
    }
    ASSERT_TRUE(m_manager.SetCurrentNode(6));
    m_manager.EnterNode(0);
    EXPECT_FALSE(store.m_hasMinableNodes);
    EXPECT_FALSE(m_manager.AreWormsEnabled());

    store.GetNodeState(9)->m_records[4].SetKind(ASTEROID_LARGE);
    store.GetNodeState(9)->m_records[4].SetLive(true);
    // The boss node shows and the barge is spent and gone: the worms come from now on.
    store.m_progress.m_bossNodeRevealed = true;
    Zone(0).m_fixedResources[0].m_remaining = 0;
    Zone(0).m_fixedResources[1].m_remaining = 0;
    m_context.m_gameTime = 5000;
    m_manager.EnterNode(0);
    EXPECT_TRUE(store.m_hasMinableNodes);
    EXPECT_TRUE(store.GetNodeState(9)->m_hasResources);
    EXPECT_TRUE(m_manager.AreWormsEnabled());
    EXPECT_EQ(m_manager.GetWormTimerStart(), 5000u);
    // A carrier still held in a group keeps them away.
    Zone(0).m_fixedResources[1].m_inWorldCount = 1;
    m_manager.EnterNode(0);
    EXPECT_FALSE(m_manager.AreWormsEnabled());
    EXPECT_EQ(m_manager.GetWormTimerStart(), 0u);
}

// A resource at its limit in the node gives no object: the member stays stored and comes the next
// frame there is room. One member a frame comes to life.
TEST_F(SpawningTest, MembersComeOneAFrameWithinTheirResourcesLimit)
{
    ASSERT_TRUE(m_manager.SetCurrentNode(6));
    CNodeGroup& group = Store(0, 6, {0, 0, 0});
    CZoneResource& fighters = Zone(0).m_infiniteResources[0];
    for (int32_t frame = 1; frame <= 3; ++frame)
    {
        Frame();
        EXPECT_EQ(group.CountLive(), std::min(frame, 2)) << frame;
        EXPECT_EQ(Zone(0).m_zoneState.m_memberSpawnedThisFrame, frame <= 2) << frame;
    }
    EXPECT_EQ(fighters.m_liveCount, 2);
    EXPECT_EQ(m_manager.SpawnResource(fighters, false), nullptr);
    // One goes: the third comes at the next frame.
    m_objects.QueueDelete(group.m_members[0].m_object);
    m_objects.ProcessDeletions();
    EXPECT_EQ(fighters.m_liveCount, 1);
    Frame();
    EXPECT_EQ(group.CountLive(), 2);
    EXPECT_EQ(group.CountUsed(), 2);
    // In survival the limit is twice the file's.
    m_context.m_playState.m_survival = true;
    EXPECT_NE(m_manager.SpawnResource(fighters, false), nullptr);
    EXPECT_NE(m_manager.SpawnResource(fighters, false), nullptr);
    EXPECT_EQ(m_manager.SpawnResource(fighters, false), nullptr);
    // A resource whose definition was never found is never made.
    EXPECT_EQ(m_manager.SpawnResource(Zone(0).m_infiniteResources[2], false), nullptr);
}

// Objects with a random position fall in the spawn square; one of less than half a pixel puts
// them at its centre without a draw.
TEST_F(SpawningTest, SpawnedObjectsFallInTheSpawnSquare)
{
    CZoneResource& fighters = Zone(0).m_infiniteResources[0];
    m_manager.PickSpawnCentre(100.0f, false);
    const CVector2 centre = m_manager.GetSpawnCentre();
    EXPECT_EQ(centre.x, 2048.0f); // no quadtree: the level's middle
    CScriptedRandom draws({50, 150});
    SetRandomSource(&draws);
    const CGameObject* placed = m_manager.SpawnResource(fighters, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetBody().m_position.x, centre.x - 100.0f + 50.0f);
    EXPECT_EQ(placed->GetBody().m_position.y, centre.y - 100.0f + 150.0f);
    EXPECT_EQ(m_objects.GetWarpCount(), 1); // it warps in
    m_manager.PickSpawnCentre(0.25f, false);
    const size_t before = draws.GetCallCount();
    placed = m_manager.SpawnResource(fighters, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetBody().m_position.x, centre.x);
    EXPECT_EQ(placed->GetBody().m_position.y, centre.y);
    EXPECT_EQ(draws.GetCallCount(), before);
}

// The attack groups of a zone with a mining barge: the barge's group goes first, without a room
// test; then every group must find room; a spent barge leaves only the groups without fixed
// members. A group not due, or without room at the boss node, waits.
TEST_F(SpawningTest, AttackGroupsWaitForTheBargeAndForRoom)
{
    constexpr uint32_t kNow = 1000000;
    struct CAttackCase
    {
        const char* m_what;
        std::function<void(CZoneRecord&)> m_before;
        int32_t m_sent; // the attack group sent, -1 for none
        std::vector<uint32_t> m_waitFrom; // each group's lastSpawnTime afterwards
    };
    const std::vector<CAttackCase> kCases = {
        {"a pending barge: only its group, with no room test", [](CZoneRecord& z)
         { z.m_infiniteResources[0].m_inWorldCount = 8; }, 0, {kNow, 0, 0}},
        {"a barge out: a group without room waits again, the next with room goes",
         [](CZoneRecord& z)
         {
             z.m_fixedResources[0].m_inWorldCount = 1;
             z.m_fixedResources[0].m_remaining = 0;
         },
         1, {kNow, kNow, 0}},
        {"barge spent and gone: only groups without fixed members", [](CZoneRecord& z)
         {
             z.m_fixedResources[0].m_remaining = 0;
             z.m_attackGroups[1].m_lastSpawnTime = kNow;
         },
         -1, {0, kNow, 0}},
        {"no minable node: groups with fixed members wait", [](CZoneRecord& z)
         {
             z.m_fixedResources[0].m_inWorldCount = 1;
             z.m_zoneState.m_hasMinableNodes = false;
             z.m_attackGroups[1].m_lastSpawnTime = kNow;
         },
         -1, {0, kNow, 0}},
        {"a group not due yet waits", [](CZoneRecord& z) { z.m_attackGroups[0].m_lastSpawnTime = kNow - 39999; },
         -1, {kNow - 39999, 0, 0}},
        {"a boss node with five groups takes none, and the timers stay", [this](CZoneRecord&)
         {
             for (int32_t i = 0; i < CNodeState::kMaxGroups; ++i)
                 Store(0, 1, {1});
         },
         -1, {0, 0, 0}},
        {"a cleared zone sends none", [](CZoneRecord& z) { z.m_zoneState.m_progress.m_cleared = true; }, -1,
         {0, 0, 0}},
        {"none while the player is at the boss node", [this](CZoneRecord&) { m_manager.SetCurrentNode(1); }, -1,
         {0, 0, 0}},
        {"none in the tutorial", [this](CZoneRecord&) { m_mission.m_mode = MISSION_MODE_TUTORIAL; }, -1, {0, 0, 0}},
    };
    // Every draw is 2: the visiting order keeps 0, 1, 2, and each new wait is drawn from it.
    CScriptedRandom draws({2});
    SetRandomSource(&draws);
    for (const CAttackCase& c : kCases)
    {
        SCOPED_TRACE(c.m_what);
        m_manager.Reset(true);
        m_manager.BuildZone(0);
        ASSERT_TRUE(m_manager.SetCurrentNode(6));
        m_mission = CMissionState();
        CZoneRecord& zone = Zone(0);
        zone.ResetSpawnCounts();
        zone.ResetLiveCounts();
        zone.m_timeInZone = kNow;
        for (int32_t i = 0; i < zone.m_numAttckGroups; ++i)
        {
            zone.m_attackGroups[static_cast<size_t>(i)].m_lastSpawnTime = 0;
            zone.m_attackGroups[static_cast<size_t>(i)].m_delay = 40000;
        }
        c.m_before(zone);
        const int32_t bossGroups = Node(0, 1).CountGroups();
        const int32_t remaining = zone.m_fixedResources[0].m_remaining;
        m_manager.UpdateAttackGroups(false);
        for (int32_t i = 0; i < zone.m_numAttckGroups; ++i)
            EXPECT_EQ(zone.m_attackGroups[static_cast<size_t>(i)].m_lastSpawnTime, c.m_waitFrom[static_cast<size_t>(i)])
                << i;
        if (c.m_sent < 0)
        {
            EXPECT_EQ(Node(0, 1).CountGroups(), bossGroups);
            EXPECT_EQ(zone.m_zoneState.m_groupsSent, 0u);
            EXPECT_EQ(zone.m_fixedResources[0].m_remaining, remaining);
            continue;
        }
        ASSERT_EQ(Node(0, 1).CountGroups(), bossGroups + 1);
        const CNodeGroup& sent = *Node(0, 1).m_groups[static_cast<size_t>(bossGroups)];
        EXPECT_EQ(sent.m_members[0].m_attackGroup, static_cast<uint32_t>(c.m_sent));
        EXPECT_EQ(sent.CountUsed(), zone.m_attackGroups[static_cast<size_t>(c.m_sent)].m_totalMembers);
        EXPECT_EQ(zone.m_zoneState.m_groupsSent, 1u);
        const CAttackGroup& attack = zone.m_attackGroups[static_cast<size_t>(c.m_sent)];
        EXPECT_EQ(attack.m_delay, static_cast<uint32_t>(2 % attack.m_spawnDelayMaxS + attack.m_spawnDelayS) * 1000u);
        EXPECT_EQ(sent.m_members[0].m_position.x, -1.0f);
        bool damaged = true;
        EXPECT_EQ(sent.FindMiningBarge(damaged), c.m_sent == 0);
        if (c.m_sent == 0)
        {
            EXPECT_FALSE(damaged);
            EXPECT_EQ(zone.m_fixedResources[0].m_remaining, 0);
            EXPECT_EQ(zone.m_fixedResources[0].m_inWorldCount, 1);
        }
    }
}

// When a zone is first built, each empty slot may take one group whose room test passes and whose
// draw of the 15-bit generator falls below probAtStart in a million; zone 0 takes none.
TEST_F(SpawningTest, GroupsArePlacedAtBuildByTheirChance)
{
    const struct
    {
        int32_t m_zone;
        uint32_t m_group;
        float m_probAtStart;
        int32_t m_draw;
        bool m_room;
        bool m_taken;
    } kCases[] = {
        {1, 1, 0.05f, 32767, true, true},  {1, 1, 0.033f, 32767, true, true}, {1, 1, 0.01f, 9999, true, true},
        {1, 1, 0.01f, 10000, true, false}, {1, 1, 0.0f, 0, true, false},      {1, 1, 0.05f, 0, false, false},
        {1, 0, 0.05f, 5, true, true},      {0, 1, 0.05f, 0, true, false},
    };
    m_manager.BuildZone(1);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(::testing::Message() << c.m_probAtStart << " draw " << c.m_draw << " zone " << c.m_zone);
        CZoneRecord& zone = Zone(c.m_zone);
        zone.ResetSpawnCounts();
        zone.ResetRemaining();
        zone.m_timeInZone = 777;
        // One attack group in the zone: the one of the case.
        zone.m_attackGroups[0] = Zone(2).m_attackGroups[c.m_group];
        zone.m_numAttckGroups = 1;
        zone.m_attackGroups[0].m_probAtStart = c.m_probAtStart;
        if (!c.m_room)
            zone.m_infiniteResources[1].m_inWorldCount = 9;
        CScriptedRandom draws({c.m_draw});
        SetRandomSource(&draws);
        CNodeState node;
        uint32_t counter = 4;
        m_manager.CreateInitialGroups(c.m_zone, counter, node, 2);
        SetRandomSource(nullptr);
        ASSERT_EQ(node.m_groups[2] != nullptr, c.m_taken);
        if (!c.m_taken)
        {
            EXPECT_EQ(counter, 4u);
            continue;
        }
        const CNodeGroup& group = *node.m_groups[2];
        EXPECT_EQ(group.m_id, 4u);
        EXPECT_EQ(counter, 5u);
        EXPECT_EQ(group.CountUsed(), zone.m_attackGroups[0].m_totalMembers);
        EXPECT_EQ(zone.m_attackGroups[0].m_lastSpawnTime, 777u);
        EXPECT_EQ(zone.m_attackGroups[0].m_delay,
                  static_cast<uint32_t>(c.m_draw % zone.m_attackGroups[0].m_spawnDelayMaxS +
                                        zone.m_attackGroups[0].m_spawnDelayS) *
                      1000u);
        EXPECT_EQ(zone.m_infiniteResources[0].m_inWorldCount, 2);
        // The barge's group takes the barge from what the zone may still make, whole.
        bool damaged = true;
        EXPECT_EQ(group.FindMiningBarge(damaged), c.m_group == 0);
        EXPECT_EQ(zone.m_fixedResources[0].m_remaining, c.m_group == 0 ? 0 : 1);
    }
}

// A zone whose file has no attack groups sends none and places none.
TEST_F(SpawningTest, AZoneWithoutAttackGroupsSendsNone)
{
    CZoneRecord& zone = Zone(0);
    zone.m_numAttckGroups = 0;
    zone.m_timeInZone = 1000000;
    ASSERT_TRUE(m_manager.SetCurrentNode(6));
    m_manager.UpdateAttackGroups(false);
    EXPECT_EQ(Node(0, 1).CountGroups(), 0);
    Zone(1).m_numAttckGroups = 0;
    CNodeState node;
    uint32_t counter = 0;
    m_manager.CreateInitialGroups(1, counter, node, 0);
    EXPECT_EQ(node.CountGroups(), 0);
}

// Survival sends the barge's group into the arena's boss node at once while nothing is alive, then
// waits 5 to 19 s between groups; the end of a stage drops the members that have not come.
TEST_F(SpawningTest, SurvivalSendsIntoTheArena)
{
    m_context.m_playState.m_survival = true;
    ASSERT_TRUE(m_manager.SetCurrentNode(6));
    CZoneRecord& stage = Zone(0);
    stage.m_timeInZone = 5000;
    CScriptedRandom draws({3});
    SetRandomSource(&draws);
    m_manager.UpdateSurvivalAttackGroups();
    ASSERT_EQ(Node(0, 1).CountGroups(), 1);
    EXPECT_EQ(Node(0, 1).m_groups[0]->m_members[0].m_attackGroup, 0u);
    EXPECT_EQ(stage.m_fixedResources[0].m_remaining, 1); // survival never spends the barge
    EXPECT_EQ(stage.m_attackGroups[0].m_delay, 8000u);
    EXPECT_EQ(stage.m_zoneState.m_groupsSent, 1u);

    // Something held: the barge group waits out its delay; with the barge down, only the others.
    m_manager.UpdateSurvivalAttackGroups();
    EXPECT_EQ(Node(0, 1).CountGroups(), 1);
    m_context.m_playState.m_bargeDown = true;
    stage.m_attackGroups[1].m_lastSpawnTime = 0;
    stage.m_attackGroups[1].m_delay = 1000;
    m_manager.UpdateSurvivalAttackGroups();
    ASSERT_EQ(Node(0, 1).CountGroups(), 2);
    EXPECT_EQ(Node(0, 1).m_groups[1]->m_members[0].m_attackGroup, 1u);

    // The stage ends at the player's node: members that never came go, with their counts.
    CNodeGroup& waiting = Store(0, 6, {1, 1});
    const ObjectId live = m_manager.SpawnResource(stage.m_infiniteResources[1], false)->GetId();
    waiting.m_members[1].m_object = live;
    const int32_t held = stage.m_infiniteResources[1].m_inWorldCount;
    Store(0, 6, {1});
    m_context.m_playState.m_stageEnding = true;
    m_manager.UpdateSurvivalAttackGroups();
    EXPECT_EQ(stage.m_infiniteResources[1].m_inWorldCount, held - 1);
    ASSERT_EQ(Node(0, 6).CountGroups(), 1);
    EXPECT_EQ(Node(0, 6).m_groups[0]->CountUsed(), 1);
    EXPECT_EQ(Node(0, 6).m_groups[0]->m_members[0].m_object, live);
}

// A scripted run of zone 0 over the real object manager, the player at node 6 beside the boss
// node: the barge's group is sent first, once its delay has passed; the raid follows after its
// own; each group comes from the boss node to the player and its members come to life one a
// frame, as far as their limits allow.
TEST_F(SpawningTest, AScriptedRunSendsTheGroupsToThePlayer)
{
    ASSERT_TRUE(m_manager.SetCurrentNode(6));
    m_manager.EnterNode(0);
    CZoneRecord& zone = Zone(0);
    const uint32_t bargeDelay = zone.m_attackGroups[0].m_delay;
    const uint32_t raidDelay = zone.m_attackGroups[1].m_delay;
    struct CEvent
    {
        std::string m_what;
        uint32_t m_zoneTime;
        int32_t m_frame;
    };
    std::vector<CEvent> log;
    std::map<const CNodeGroup*, int32_t> where;
    std::set<ObjectId> seen;
    const char* kKindNames[] = {"", "", "", "", "", "drone", "fighter", "barge"};
    for (int32_t frame = 0; frame < 25 * 240 && log.size() < 10; ++frame)
    {
        Frame();
        for (int32_t node = 0; node < zone.m_zoneState.GetNodeCount(); ++node)
        {
            for (const std::unique_ptr<CNodeGroup>& group : Node(0, node).m_groups)
            {
                if (group == nullptr)
                    continue;
                const std::string name = "g" + std::to_string(group->m_members[0].m_attackGroup);
                auto found = where.find(group.get());
                if (found == where.end() || found->second != node)
                {
                    log.push_back({(found == where.end() ? "sent " : "moved ") + name + " to " + std::to_string(node),
                                   zone.m_timeInZone, frame});
                    where[group.get()] = node;
                }
                for (const CNodeGroupMember& member : group->m_members)
                {
                    if (member.m_used && member.m_object != kNoObjectId && seen.insert(member.m_object).second)
                    {
                        const CGameObject* object = FindGameObject(member.m_object);
                        ASSERT_NE(object, nullptr);
                        log.push_back({"live " + name + " " + kKindNames[object->GetKind()], zone.m_timeInZone, frame});
                    }
                }
            }
        }
    }
    std::vector<std::string> what;
    for (const CEvent& event : log)
        what.push_back(event.m_what);
    const std::vector<std::string> expected = {
        "sent g0 to 1",        "moved g0 to 6",      "live g0 fighter", "live g0 fighter", "live g0 barge",
        "sent g1 to 1",        "moved g1 to 6",      "live g1 drone",   "live g1 drone",   "live g1 drone",
    };
    ASSERT_EQ(what, expected);
    EXPECT_GE(log[0].m_zoneTime, bargeDelay);
    EXPECT_GE(log[5].m_zoneTime, raidDelay);
    // One member a frame, from the first frame the group is at the player's node.
    for (size_t first : {size_t(2), size_t(7)})
        for (size_t i = first; i < first + 3; ++i)
            EXPECT_EQ(log[i].m_frame, log[first - 1].m_frame + 1 + static_cast<int32_t>(i - first)) << i;
    // The raid's fighters wait: two are alive already, all the node takes of them.
    EXPECT_EQ(CountKind(OBJECT_KIND_ENEMY_FIGHTER), 2);
    EXPECT_EQ(Node(0, 6).CountGroups(), 2);
}
