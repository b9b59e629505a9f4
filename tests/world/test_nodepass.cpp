// The node pass: how stored alien groups roam from node to node and how mining barges strip the
// nodes they sit at, one node at a time, with the game's generator scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "groupmoves.h"
#include "packedmothershipstate.h"
#include "platformdoubles.h"
#include "random.h"
#include "zonemanager.h"
#include "zonemapdef.h"
#include "zonestate.h"

namespace
{
// A small map: node 4 in the middle, within 50 units of nodes 0, 5, 6 and 7 (7 is the crew's);
// the boss (1), the alien station (2) and a danger node (3) lie within 50 of node 0 only, and
// node 8 only of node 5.
CZoneMapDef MakeMap()
{
    CZoneMapDef map;
    const struct
    {
        int32_t x, y, type;
    } kNodes[] = {{0, 0, 1}, {-40, 0, 4}, {0, 40, 7}, {0, -40, 2}, {40, 0, 0},
                  {80, 0, 0}, {40, 40, 0}, {40, -40, 0}, {120, 0, 1}};
    for (const auto& node : kNodes)
        map.m_nodes.push_back(CMapNode{node.x, node.y, node.type, -1});
    map.m_bossNode = 1;
    map.m_alienNode1 = 2;
    map.m_crewNode = 7;
    map.m_startNode = CZoneMapDef::kStartNode;
    return map;
}

constexpr uint32_t kNow = 100000;
constexpr uint32_t kWholeBarge = kPackedLiveBit | kPackedPartBits;

// One row of the table: a group at node 4 (and what else the nodes hold), one pass over node 4,
// and where the group is afterwards.
struct CPassCase
{
    const char* m_what = "";
    int32_t m_playerNode = -1;
    bool m_travel = false;
    std::vector<int32_t> m_draws;
    // The group.
    uint32_t m_state = 0;       // of its first member: a barge's word, or 0
    bool m_live = false;        // its first member is in play
    int32_t m_prevNode = -1;
    uint32_t m_nextMoveTime = 0;
    // The nodes.
    std::vector<std::pair<int32_t, int32_t>> m_groupsAt; // node, groups already there
    int32_t m_rocks = 0;         // medium rocks stored at node 4
    uint32_t m_nextMineTime = 0;
    bool m_minable = true;
    // What is expected: where the group stands, and how many draws the pass made.
    int32_t m_expectedNode = 4;
    size_t m_expectedDraws = 0;
    bool m_expectedMining = false;
    int32_t m_expectedRocks = 0;
};

CPassCase Case(const char* what)
{
    CPassCase c;
    c.m_what = what;
    return c;
}

CZoneState MakeZone(const CZoneMapDef& map)
{
    CZoneState zone;
    zone.m_nodeStates.resize(static_cast<size_t>(map.GetNodeCount()));
    zone.m_hasMinableNodes = true;
    return zone;
}

// Where the group with that id is now; -1 when it is nowhere.
int32_t FindGroup(CZoneState& zone, uint32_t id)
{
    for (int32_t node = 0; node < zone.GetNodeCount(); ++node)
        for (const std::unique_ptr<CNodeGroup>& group : zone.GetNodeState(node)->m_groups)
            if (group != nullptr && group->m_id == id)
                return node;
    return -1;
}

std::unique_ptr<CNodeGroup> MakeGroup(uint32_t id, uint32_t state = 0)
{
    auto group = std::make_unique<CNodeGroup>();
    group->m_id = id;
    for (int32_t i = 0; i < 3; ++i)
        group->m_members[static_cast<size_t>(i)].m_used = true;
    group->m_members[0].m_state = state;
    return group;
}
} // namespace

TEST(NodePass, GroupsRoamAndBargesMineByTheTable)
{
    const std::vector<CPassCase> kCases = [] {
        std::vector<CPassCase> cases;
        CPassCase c;
        c = Case("a group stays with the player at its node");
        c.m_playerNode = 4;
        cases.push_back(c);
        c = Case("a travel step moves it anyway: the first of the emptiest nodes");
        c.m_playerNode = 4, c.m_travel = true, c.m_draws = {1, 7}, c.m_expectedNode = 0, c.m_expectedDraws = 2;
        cases.push_back(c);
        c = Case("a group fighting in play stays");
        c.m_live = true, c.m_draws = {1};
        cases.push_back(c);
        c = Case("...but a travel step moves it");
        c.m_live = true, c.m_travel = true, c.m_draws = {1}, c.m_expectedNode = 0, c.m_expectedDraws = 2;
        cases.push_back(c);
        c = Case("towards the player at once, without a chance draw");
        c.m_playerNode = 6, c.m_groupsAt = {{6, 3}}, c.m_draws = {11}, c.m_expectedNode = 6, c.m_expectedDraws = 1;
        cases.push_back(c);
        c = Case("the node with the fewest groups");
        c.m_groupsAt = {{0, 2}, {5, 1}, {6, 1}}, c.m_draws = {1}, c.m_expectedNode = 7, c.m_expectedDraws = 2;
        cases.push_back(c);
        c = Case("ties keep the first in map order");
        c.m_groupsAt = {{0, 2}, {5, 1}, {6, 1}, {7, 1}}, c.m_draws = {1}, c.m_expectedNode = 5, c.m_expectedDraws = 2;
        cases.push_back(c);
        c = Case("one chance in five to go");
        c.m_draws = {2}, c.m_expectedDraws = 1;
        cases.push_back(c);
        c = Case("not before its next move time");
        c.m_nextMoveTime = kNow + 1, c.m_draws = {1};
        cases.push_back(c);
        c = Case("back where it came from only when nothing else is open");
        c.m_prevNode = 0, c.m_draws = {1}, c.m_expectedNode = 7, c.m_expectedDraws = 2;
        cases.push_back(c);
        c = Case("...and there when it is the only way");
        c.m_prevNode = 0, c.m_groupsAt = {{5, 5}, {6, 5}, {7, 5}}, c.m_draws = {1}, c.m_expectedNode = 0,
        c.m_expectedDraws = 2;
        cases.push_back(c);
        c = Case("every neighbour full: it stays");
        c.m_groupsAt = {{0, 5}, {5, 5}, {6, 5}, {7, 5}}, c.m_draws = {1};
        cases.push_back(c);
        c = Case("the player's node full: it waits rather than being lost");
        c.m_playerNode = 6, c.m_groupsAt = {{6, 5}}, c.m_draws = {1};
        cases.push_back(c);
        c = Case("a barge mines a node with rocks while the player is away");
        c.m_state = kWholeBarge, c.m_rocks = 3, c.m_draws = {1}, c.m_expectedMining = true, c.m_expectedRocks = 2;
        cases.push_back(c);
        c = Case("...one rock per turn of 180 s");
        c.m_state = kWholeBarge, c.m_rocks = 3, c.m_nextMineTime = kNow, c.m_draws = {1}, c.m_expectedMining = true,
        c.m_expectedRocks = 3;
        cases.push_back(c);
        c = Case("a barge waits while no node of the zone has rocks");
        c.m_state = kWholeBarge, c.m_minable = false, c.m_draws = {1};
        cases.push_back(c);
        c = Case("a barge at the player's node does not mine: it moves on, never to the crew");
        c.m_state = kWholeBarge, c.m_playerNode = 4, c.m_rocks = 3, c.m_groupsAt = {{0, 5}, {5, 5}, {6, 5}},
        c.m_draws = {1}, c.m_expectedRocks = 3;
        cases.push_back(c);
        c = Case("a damaged barge leaves at once and not back");
        c.m_state = kWholeBarge & ~0x100u, c.m_prevNode = 0, c.m_nextMoveTime = kNow + 50000, c.m_draws = {1},
        c.m_expectedNode = 5, c.m_expectedDraws = 2;
        cases.push_back(c);
        return cases;
    }();

    const CZoneMapDef map = MakeMap();
    for (const CPassCase& c : kCases)
    {
        SCOPED_TRACE(c.m_what);
        CZoneState zone = MakeZone(map);
        zone.m_hasMinableNodes = c.m_minable;
        uint32_t filler = 100;
        for (const auto& [node, count] : c.m_groupsAt)
            for (int32_t i = 0; i < count; ++i)
                ASSERT_TRUE(zone.AddGroup(node, MakeGroup(filler++)));
        std::unique_ptr<CNodeGroup> group = MakeGroup(1, c.m_state);
        group->m_prevNode = c.m_prevNode;
        group->m_nextMoveTime = c.m_nextMoveTime;
        if (c.m_live)
            group->m_members[0].m_object = 7;
        ASSERT_TRUE(zone.AddGroup(4, std::move(group)));
        CNodeState& node = *zone.GetNodeState(4);
        for (int32_t i = 0; i < c.m_rocks; ++i)
        {
            node.m_records[static_cast<size_t>(i)].SetKind(1);
            node.m_records[static_cast<size_t>(i)].SetLive(true);
        }
        node.m_liveRecords = c.m_rocks;
        node.m_hasResources = c.m_rocks > 0;
        node.m_nextMineTime = c.m_nextMineTime;

        CScriptedRandom random(c.m_draws);
        SetRandomSource(&random);
        CGroupMoves moves;
        CNodePassContext context;
        context.m_pMap = &map;
        context.m_zoneTime = kNow;
        context.m_playerNode = c.m_playerNode;
        context.m_pMoves = &moves;
        zone.UpdateNode(4, c.m_travel, context);
        SetRandomSource(nullptr);

        EXPECT_EQ(FindGroup(zone, 1), c.m_expectedNode);
        EXPECT_EQ(random.GetCallCount(), c.m_expectedDraws);
        EXPECT_EQ(node.m_bargeMining, c.m_expectedMining);
        EXPECT_EQ(node.CountLiveRecords(), c.m_expectedRocks);
        EXPECT_EQ(node.m_liveRecords, c.m_expectedRocks);
        if (c.m_expectedNode != 4)
        {
            // A move is recorded and sets when the group may move again.
            ASSERT_EQ(moves.GetCount(), 1);
            EXPECT_EQ(moves.Get(0).m_fromNode, 4);
            EXPECT_EQ(moves.Get(0).m_toNode, c.m_expectedNode);
            const CNodeGroup* moved = moves.Get(0).m_pGroup;
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(moved->m_id, 1u);
            EXPECT_EQ(moved->m_prevNode, 4);
            EXPECT_EQ(moved->m_nextMoveTime, kNow + 30000 + static_cast<uint32_t>(c.m_draws.back()));
        }
        else
        {
            EXPECT_EQ(moves.GetCount(), 0);
        }
        if (c.m_rocks > 0 && c.m_nextMineTime < kNow)
        {
            EXPECT_EQ(node.m_nextMineTime, kNow + CZoneState::kMiningInterval);
        }
    }
}

TEST(NodePass, ABargeInADeadEndGoesBackTheWayItCame)
{
    // Node 4 is reached only from node 3: a barge that mined it out must not sit there for good.
    CZoneMapDef map;
    const struct
    {
        int32_t x, y, type;
    } kNodes[] = {{0, 0, 1}, {-200, 0, 4}, {-200, 40, 7}, {40, 0, 0}, {80, 0, 0}};
    for (const auto& at : kNodes)
        map.m_nodes.push_back(CMapNode{at.x, at.y, at.type, -1});
    map.m_bossNode = 1;
    map.m_alienNode1 = 2;
    map.m_startNode = CZoneMapDef::kStartNode;
    CZoneState zone = MakeZone(map);
    zone.m_hasMinableNodes = true;
    std::unique_ptr<CNodeGroup> group = MakeGroup(1, kWholeBarge);
    group->m_prevNode = 3;
    ASSERT_TRUE(zone.AddGroup(4, std::move(group)));

    CScriptedRandom random({1, 5});
    SetRandomSource(&random);
    CNodePassContext context;
    context.m_pMap = &map;
    context.m_zoneTime = kNow;
    zone.UpdateNode(4, false, context);
    SetRandomSource(nullptr);
    EXPECT_EQ(FindGroup(zone, 1), 3);
}

TEST(NodePass, ABargeTakesOneRockEveryThreeMinutesOfZoneTime)
{
    const CZoneMapDef map = MakeMap();
    CZoneState zone = MakeZone(map);
    // Walled in, so that it stays and mines.
    uint32_t filler = 100;
    for (int32_t node : {0, 5, 6})
        for (int32_t i = 0; i < 5; ++i)
            ASSERT_TRUE(zone.AddGroup(node, MakeGroup(filler++)));
    ASSERT_TRUE(zone.AddGroup(4, MakeGroup(1, kWholeBarge)));
    CNodeState& node = *zone.GetNodeState(4);
    const int32_t kinds[] = {0, 2, 0, 1, 2, 1};
    for (size_t i = 0; i < 6; ++i)
    {
        node.m_records[i].SetKind(kinds[i]);
        node.m_records[i].SetLive(true);
    }
    node.m_liveRecords = 6;
    node.m_hasResources = true;

    CNodePassContext context;
    context.m_pMap = &map;
    const struct
    {
        uint32_t time;
        int32_t left;
    } kSteps[] = {{1, 5}, {60000, 5}, {180001, 5}, {180002, 4}, {360002, 4}, {360003, 3}};
    for (const auto& step : kSteps)
    {
        context.m_zoneTime = step.time;
        zone.UpdateNode(4, false, context);
        EXPECT_EQ(node.CountLiveRecords(), step.left) << step.time;
        EXPECT_TRUE(node.m_bargeMining);
    }
    // The rocks went large, medium, large in record order; the small ones stay.
    EXPECT_FALSE(node.m_records[1].IsLive());
    EXPECT_FALSE(node.m_records[3].IsLive());
    EXPECT_FALSE(node.m_records[4].IsLive());
    EXPECT_TRUE(node.m_hasResources);
    context.m_zoneTime = 720005;
    zone.UpdateNode(4, false, context);
    EXPECT_EQ(node.CountLiveRecords(), 2);
    context.m_zoneTime = 900006;
    zone.UpdateNode(4, false, context);
    // Nothing left to mine: the node has no resources and the barge stops mining.
    EXPECT_FALSE(node.m_hasResources);
    context.m_zoneTime = 1080007;
    zone.UpdateNode(4, false, context);
    EXPECT_FALSE(node.m_bargeMining);
}

TEST(NodePass, MovesAreRecordedUpToTheListsEnd)
{
    const CZoneMapDef map = MakeMap();
    CZoneState zone = MakeZone(map);
    ASSERT_TRUE(zone.AddGroup(4, MakeGroup(1)));
    CScriptedRandom random({1});
    SetRandomSource(&random);
    CGroupMoves moves;
    CNodePassContext context;
    context.m_pMap = &map;
    context.m_zoneTime = kNow;
    context.m_pMoves = &moves;
    // The quick game and survival record every move as one to node 12.
    context.m_quickOrSurvival = true;
    zone.UpdateNode(4, false, context);
    SetRandomSource(nullptr);
    ASSERT_EQ(moves.GetCount(), 1);
    EXPECT_EQ(moves.Get(0).m_toNode, CZoneState::kQuickMoveNode);
    EXPECT_EQ(FindGroup(zone, 1), 0);

    // A pass may make more moves than the list holds: the first 50 are kept.
    const CNodeGroup& group = *zone.GetNodeState(0)->m_groups[0];
    for (int32_t i = 1; i < CGroupMoves::kMaxMoves; ++i)
        EXPECT_TRUE(moves.Record(i, i + 1, group));
    EXPECT_FALSE(moves.Record(50, 51, group));
    EXPECT_EQ(moves.GetCount(), CGroupMoves::kMaxMoves);
    EXPECT_EQ(moves.Get(49).m_fromNode, 49);
    moves.Clear();
    EXPECT_EQ(moves.GetCount(), 0);
}

// The home zone's barge hunted on its real map: the player follows its group to whatever node the
// map lets them reach, and the group, fleeing from the player (or damaged and leaving at once),
// never goes where the map, hiding the boss and alien nodes, gives the player no way to follow.
TEST(NodePass, TheHomeZonesBargeNeverFleesWhereThePlayerCannotFollow)
{
    CZoneManager manager;
    std::string problem;
    ASSERT_TRUE(manager.ReadZones(CZoneManager::kZonesFile, problem)) << problem;
    const CZoneMapDef& map = manager.GetTable().GetRecord(0)->m_mapDef;
    const std::vector<bool> open = map.FindOpenNodes(CZoneMapDef::kStartNode, CZoneMapDef::GetNormalReach(0));
    ASSERT_EQ(open.size(), static_cast<size_t>(map.GetNodeCount()));
    for (const uint32_t state : {kWholeBarge, kWholeBarge & ~0x100u})
        for (const uint32_t seed : {1u, 77u, 4242u})
        {
            SCOPED_TRACE(::testing::Message() << "barge " << std::hex << state << std::dec << ", seed " << seed);
            CZoneState zone = MakeZone(map);
            // Attack groups are sent from the boss node.
            ASSERT_TRUE(zone.AddGroup(map.m_bossNode, MakeGroup(1, state)));
            CClassicRandom random;
            random.Seed(seed);
            SetRandomSource(&random);
            CNodePassContext context;
            context.m_pMap = &map;
            std::vector<bool> visited(open.size(), false);
            int32_t moves = 0;
            int32_t at = map.m_bossNode;
            // A pass a minute of zone time; the player catches up with the group every other
            // minute, and the group flees at its next pass.
            bool fled = false;
            for (int32_t pass = 0; pass < 400 && !fled; ++pass)
            {
                context.m_zoneTime = 60000u * static_cast<uint32_t>(pass + 1);
                context.m_playerNode = pass % 2 == 0 && open[static_cast<size_t>(at)] ? at : CZoneMapDef::kStartNode;
                for (int32_t node = 0; node < map.GetNodeCount(); ++node)
                    zone.UpdateNode(node, false, context);
                const int32_t now = FindGroup(zone, 1);
                ASSERT_GE(now, 0);
                if (now == at)
                    continue;
                ++moves;
                at = now;
                visited[static_cast<size_t>(at)] = true;
                fled = !open[static_cast<size_t>(at)];
                EXPECT_FALSE(fled) << "fled into node " << at << ", which the player cannot reach, at pass " << pass;
            }
            SetRandomSource(nullptr);
            // It did roam: the hunt covers much of the map.
            EXPECT_GT(moves, 20);
            EXPECT_GT(std::count(visited.begin(), visited.end(), true), 6);
        }
}
