// The zone map: node references, the icons and frames of both views (through a sprite manager on
// a recording renderer, with the built icon sheets), the reach rule, picking with the mouse and
// stepping with the direction keys, travel at one unit per 40 ms of game time, the arrival
// pause, and the zones files the map refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "hudbar.h"
#include "missionstate.h"
#include "nodegroup.h"
#include "platformdoubles.h"
#include "rendersprite.h"
#include "spritefixture.h"
#include "testgamecontext.h"
#include "visiblehud.h"
#include "zonemanager.h"
#include "zonemap.h"
#include "zonestext.h"

namespace
{
// Where every node not placed by a test is parked: out of every reach.
constexpr int32_t kFar = 2000;

class ZoneMapTest : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        SetClock(&m_clock);
        SetMissionState(&m_mission);
        // Zone 0 of 19 nodes (0 transfer, 1 boss, 2 and 3 alien, 4 to 17 normal, 18 transfer);
        // zones 1 to 3 of 8 (0 transfer, 1 boss, 2 alien, 3 to 6 normal, 7 transfer).
        const std::string path = m_folder.File("zones.txt");
        std::ofstream(path, std::ios::binary)
            << ZonesText({ZoneText(0), ZoneText(1, "", ZoneMapText(4, 1, 0, false)),
                          ZoneText(2, "", ZoneMapText(4, 1, 0, false)), ZoneText(3, "", ZoneMapText(4, 1, 0, false))});
        std::string problem;
        ASSERT_TRUE(m_zones.ReadZones(path.c_str(), problem)) << problem;
        m_context.m_pZones = &m_zones;
        // The map's bars take part while the heads-up display is visible, as on the map's screen.
        m_context.m_pHud = &m_hud;
        for (int32_t zone = 0; zone < m_zones.GetZoneCount(); ++zone)
        {
            CZoneMapDef& map = Map(zone);
            map.m_normalBgndPos = CVector2(300.0f, 200.0f);
            map.m_hyperBgndPos = CVector2(100.0f + 150.0f * static_cast<float>(zone), 240.0f);
            for (CMapNode& node : map.m_nodes)
                node = CMapNode{kFar, kFar, node.m_type, node.m_link};
            map.m_nodes[0].m_x = 0;
            map.m_nodes[0].m_y = 0;
            m_zones.BuildZone(zone);
        }
        m_zones.SetCurrentZone(0);
        m_zones.SetCurrentNode(0);
        m_pMap = &m_zones.GetZoneMap();
        m_pMap->SetInput(&m_input);
    }
    void TearDown() override
    {
        m_pMap = nullptr;
        SetMissionState(nullptr);
        SetClock(nullptr);
        CSpriteTest::TearDown();
    }

    CZoneMapDef& Map(int32_t zone) { return m_zones.GetTable().GetRecord(zone)->m_mapDef; }
    CZoneState& State(int32_t zone) { return m_zones.GetTable().GetRecord(zone)->m_zoneState; }
    void Place(int32_t zone, int32_t node, int32_t x, int32_t y)
    {
        Map(zone).m_nodes[static_cast<size_t>(node)].m_x = x;
        Map(zone).m_nodes[static_cast<size_t>(node)].m_y = y;
    }
    CRenderSprite& Sprite(CSpriteInstance& instance) { return *instance.GetRenderSprite(); }
    bool Shown(CSpriteInstance& instance) { return instance.GetRenderSprite()->IsVisible(); }
    CVector2 At(CSpriteInstance& instance)
    {
        CVector2 at;
        instance.GetPosition(at);
        return at;
    }
    // The frames of the shown node icons, in layer order.
    std::vector<int32_t> IconFrames()
    {
        std::vector<int32_t> frames;
        for (int32_t i = CZoneMap::kFirstNodeIcon; i < CZoneMap::kLayerSize; ++i)
            if (Shown(m_pMap->GetIcon(i)))
                frames.push_back(Sprite(m_pMap->GetIcon(i)).m_frame);
        return frames;
    }
    // One frame of the map, 40 ms of game time later.
    CZoneMapUpdate Frame(bool travel = false)
    {
        m_context.m_gameTime += 40;
        return m_pMap->Update(travel);
    }
    // Gives a node a stored group of one member whose resource weighs the mass. The group stays
    // where it is put: its next move is never due, so a travel's step of the zone (which lets a
    // due group roam one time in five, by the shared generator) cannot take it away.
    void AddGroup(int32_t zone, int32_t node, int32_t mass, bool mining = false)
    {
        CZoneRecord& record = *m_zones.GetTable().GetRecord(zone);
        record.m_fixedResources.emplace_back();
        record.m_fixedResources.back().m_mass = mass;
        record.m_fixedResources.back().m_isMining = mining;
        auto group = std::make_unique<CNodeGroup>();
        group->m_nextMoveTime = std::numeric_limits<uint32_t>::max();
        group->m_members[0].m_used = true;
        group->m_members[0].m_fromInfinite = false;
        group->m_members[0].m_resIdx = static_cast<uint32_t>(record.m_fixedResources.size() - 1);
        ASSERT_TRUE(record.m_zoneState.AddGroup(node, std::move(group)));
    }

    CManualClock m_clock{1000};
    CMissionState m_mission;
    CTestGameContext m_context;
    CVisibleHud m_hud;
    CZoneManager m_zones;
    CZoneMap* m_pMap = nullptr;
    CZoneMapInput m_input;
};
} // namespace

TEST(NodeRefs, PackAZoneAndANodeIntoOneNumber)
{
    const struct
    {
        int32_t zone, node, packed;
    } kCases[] = {{2, 5, 773}, {0, 0, 256}, {4, 255, 1535}, {253, 17, (254 << 8) | 17}};
    for (const auto& c : kCases)
    {
        EXPECT_EQ(MakeNodeRef(c.zone, c.node), c.packed);
        EXPECT_TRUE(IsNodeRef(c.packed));
        EXPECT_EQ(NodeRefZone(c.packed), c.zone);
        EXPECT_EQ(NodeRefNode(c.packed), c.node);
    }
    EXPECT_FALSE(IsNodeRef(255));
}

TEST_F(ZoneMapTest, TheNormalViewDrawsEachRevealedNodeWithTheFrameOfItsType)
{
    Place(0, 1, 40, 0);  // boss
    Place(0, 2, -40, 0); // first alien node
    Place(0, 4, 0, 40);  // a normal node
    Map(0).m_nodes[5].m_type = MAP_NODE_DANGER_B;
    Place(0, 5, 0, -40);
    State(0).GetNodeState(4)->m_visited = true;
    m_pMap->Build(CZoneMap::kNormalView);

    // Node 0 (transfer), the normal nodes, node 5 as danger, node 18 (transfer): the boss and
    // both alien nodes are still hidden.
    std::vector<int32_t> expected = {2, 6};
    for (int32_t node = 6; node <= 17; ++node)
        expected.push_back(1);
    expected.insert(expected.begin() + 1, 1); // node 4
    expected.push_back(2);
    EXPECT_EQ(IconFrames(), expected);
    EXPECT_TRUE(Shown(m_pMap->GetIcon(CZoneMap::kCurrentMarker)));
    EXPECT_EQ(At(m_pMap->GetIcon(CZoneMap::kCurrentMarker)), CVector2(300.0f, 200.0f));
    EXPECT_EQ(At(m_pMap->GetIcon(CZoneMap::kFirstNodeIcon + 1)), CVector2(300.0f, 240.0f));
    EXPECT_TRUE(Shown(m_pMap->GetVisitedMark(0)));
    EXPECT_FALSE(Shown(m_pMap->GetVisitedMark(1)));
    EXPECT_EQ(m_pMap->GetTitles().m_viewTitle, 0x73000004u);
    EXPECT_EQ(m_pMap->GetTitles().m_zoneTitle[0], 0xf8000003u);

    CZoneProgress& progress = State(0).m_progress;
    progress.m_bossNodeRevealed = true;
    progress.m_alienNode1Revealed = true;
    progress.m_cleared = true;
    m_pMap->Hide();
    m_pMap->Build(CZoneMap::kNormalView);
    const std::vector<int32_t> frames = IconFrames();
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[1], 5); // the boss
    EXPECT_EQ(frames[2], 7); // the first alien node
    EXPECT_EQ(m_pMap->GetTitles().m_zoneTitle[0], 0x3a000003u);

    // The travel lesson hides the danger nodes.
    m_mission.m_tutorialStep = 23;
    m_pMap->Hide();
    m_pMap->Build(CZoneMap::kNormalView);
    for (int32_t frame : IconFrames())
        EXPECT_NE(frame, 6);
}

TEST_F(ZoneMapTest, TheHyperspaceViewShowsTheTransferNodesOfRevealedZones)
{
    const auto transferIcons = [this] {
        int32_t count = 0;
        for (int32_t frame : IconFrames())
            count += frame == 2 ? 1 : 0;
        return count;
    };
    // Two transfer nodes in zone 0, two in every other zone.
    m_pMap->Build(CZoneMap::kHyperspaceView);
    EXPECT_EQ(transferIcons(), 2);
    EXPECT_EQ(m_pMap->GetTitles().m_viewTitle, 0x3b000000u);
    State(0).m_progress.m_cleared = true;
    m_pMap->Hide();
    m_pMap->Build(CZoneMap::kHyperspaceView);
    EXPECT_EQ(transferIcons(), 6);
    State(1).m_progress.m_cleared = true;
    m_pMap->Hide();
    m_pMap->Build(CZoneMap::kHyperspaceView);
    EXPECT_EQ(transferIcons(), 8);
    // Positions are halved and added to each zone's own picture's place.
    Place(1, 7, 40, -20);
    m_pMap->Hide();
    m_pMap->Build(CZoneMap::kHyperspaceView);
    EXPECT_EQ(m_pMap->GetNodePosition(1, 7, CZoneMap::kHyperspaceView), CVector2(270.0f, 230.0f));
}

TEST_F(ZoneMapTest, NodesWithinFiftyPlusFivePerZoneAreInReach)
{
    m_zones.SetCurrentZone(2);
    m_zones.SetCurrentNode(0);
    Place(2, 3, 60, 0);
    Place(2, 4, 0, 61);
    Place(2, 5, -36, -48); // 60 away
    m_pMap->m_active = true;
    m_pMap->Build(CZoneMap::kNormalView);
    m_pMap->ShowLinks();
    const std::vector<int32_t> expected = {0, 3, 5};
    EXPECT_EQ(m_pMap->GetNavNodes(), expected);
    // Each line starts 10 units out and has a dot every 5 units: 50 / 5 twice.
    int32_t dots = 0;
    for (int32_t i = 0; i < CZoneMap::kLayerSize; ++i)
        dots += Shown(m_pMap->GetDot(i)) ? 1 : 0;
    EXPECT_EQ(dots, 20);
    EXPECT_EQ(At(m_pMap->GetDot(0)), CVector2(310.0f, 200.0f));
}

TEST_F(ZoneMapTest, TheMousePicksANodeCloserThanEightUnits)
{
    Place(0, 4, 30, 0);
    Place(0, 1, 0, 30); // the boss, hidden
    m_pMap->Build(CZoneMap::kNormalView);
    const struct
    {
        CVector2 mouse;
        int32_t picked;
    } kCases[] = {{CVector2(338.0f, 200.0f), -1}, {CVector2(337.9f, 200.0f), 4}, {CVector2(300.0f, 230.0f), -1}};
    for (const auto& c : kCases)
    {
        m_pMap->m_selectedNode = -1;
        m_input.m_mouse = c.mouse;
        m_pMap->PickNodeAtCursor();
        EXPECT_EQ(m_pMap->m_selectedNode, c.picked) << c.mouse.x << ", " << c.mouse.y;
    }
    EXPECT_TRUE(Shown(m_pMap->GetIcon(CZoneMap::kSelectionMarker)));
    EXPECT_EQ(At(m_pMap->GetIcon(CZoneMap::kSelectionMarker)), CVector2(330.0f, 200.0f));
}

TEST_F(ZoneMapTest, ALockedZonesPartnerCannotBePickedInTheHyperspaceView)
{
    // Zone 0's node 18 leads to zone 1, whose node 7 leads back.
    Map(0).m_nodes[18].m_link = 1;
    Map(1).m_nodes[7].m_link = 0;
    Place(1, 7, 20, 0);
    m_zones.SetCurrentNode(18);
    m_pMap->Build(CZoneMap::kHyperspaceView);
    m_input.m_mouse = m_pMap->GetNodePosition(1, 7, CZoneMap::kHyperspaceView);
    m_pMap->PickNodeAtCursor();
    EXPECT_EQ(m_pMap->m_selectedNode, -1);
    State(0).m_progress.m_cleared = true;
    m_pMap->PickNodeAtCursor();
    EXPECT_EQ(m_pMap->m_selectedNode, MakeNodeRef(1, 7));
}

TEST_F(ZoneMapTest, StepsChooseTheNearestNodeWithinNinetyDegreesThatBeatsBoth)
{
    m_pMap->m_active = true;
    m_pMap->Build(CZoneMap::kNormalView);
    // Only a node straight up: stepping right finds nothing.
    Place(0, 4, 0, -30);
    m_pMap->ShowLinks();
    m_input.m_right = true;
    m_pMap->StepSelection();
    EXPECT_EQ(m_pMap->m_selectedNode, -1);
    m_input.m_right = false;
    m_input.m_up = true;
    m_pMap->StepSelection();
    EXPECT_EQ(m_pMap->m_selectedNode, 4);

    // To the right: a near node at a wide angle first, then a farther one straight across. The
    // farther one beats the angle only, so the near one stays chosen.
    m_pMap->m_selectedNode = -1;
    Place(0, 4, 20, -15);
    Place(0, 5, 40, 0);
    m_pMap->ShowLinks();
    m_input.m_up = false;
    m_input.m_right = true;
    m_pMap->StepSelection();
    EXPECT_EQ(m_pMap->m_selectedNode, 4);
    EXPECT_EQ(m_context.m_gameTime, m_pMap->m_lastInputTime);
}

TEST_F(ZoneMapTest, AHundredUnitTripEndsAfterExactlyAHundredFrames)
{
    Place(0, 4, 100, 0);
    m_pMap->m_active = true;
    m_pMap->Build(CZoneMap::kNormalView);
    // Moves the map past its input guard, then selects node 4 and travels.
    m_context.m_gameTime = 1000;
    m_pMap->m_selectedNode = 4;
    m_input.m_select = true;
    // Node 4 lies past the reach, but a selection made is travelled to as it stands.
    Frame();
    m_input.m_select = false;
    ASSERT_EQ(m_pMap->m_state, CZoneMap::kTravelling);
    EXPECT_EQ(m_zones.GetCurrentNode(), 4);
    EXPECT_EQ(m_pMap->m_fromNode, 0);
    int32_t frames = 0;
    bool arrived = false;
    while (!arrived && frames < 200)
    {
        arrived = Frame().m_arrived;
        ++frames;
        if (!arrived)
            EXPECT_LT(At(m_pMap->GetIcon(CZoneMap::kShipMarker)).x, 400.0f);
    }
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(m_pMap->m_state, CZoneMap::kIdle);
    EXPECT_EQ(At(m_pMap->GetIcon(CZoneMap::kShipMarker)), CVector2(400.0f, 200.0f));
}

TEST_F(ZoneMapTest, ArrivingWhereGroupsWeighMoreThanFortyPausesThenLaunches)
{
    // Each case travels from node 0 to a node of its own, 20 units away.
    const struct
    {
        int32_t node;
        int32_t mass;
        bool noSucking;
        bool pauses;
    } kCases[] = {{4, 40, false, false}, {5, 41, false, true}, {6, 41, true, false}};
    for (const auto& c : kCases)
    {
        m_zones.SetCurrentNode(0);
        Place(0, c.node, 20, 0);
        AddGroup(0, c.node, c.mass);
        m_context.m_playState.m_noSucking = c.noSucking;
        m_pMap->m_active = true;
        m_pMap->Build(CZoneMap::kNormalView);
        m_context.m_gameTime += 1000;
        m_pMap->m_selectedNode = c.node;
        m_input.m_select = true;
        Frame();
        m_input.m_select = false;
        bool paused = false;
        for (int32_t i = 0; i < 20; ++i)
            paused = Frame().m_pauseStarted || paused;
        EXPECT_EQ(paused, c.pauses) << c.mass;
        EXPECT_EQ(m_pMap->m_state, c.pauses ? CZoneMap::kArrivalPause : CZoneMap::kIdle) << c.mass;
        if (c.pauses)
        {
            // Input waits; the launch comes once 2500 ms of wall clock have passed.
            m_input.m_back = true;
            m_clock.SetMilliseconds(m_clock.GetMilliseconds() + 2500);
            EXPECT_FALSE(Frame().IsAnything());
            m_clock.SetMilliseconds(m_clock.GetMilliseconds() + 1);
            EXPECT_TRUE(Frame().m_launched);
            m_input.m_back = false;
            EXPECT_EQ(m_pMap->m_state, CZoneMap::kIdle);
            EXPECT_FALSE(m_pMap->m_active);
        }
        Place(0, c.node, kFar, kFar);
    }
}

TEST_F(ZoneMapTest, SelectsAndBacksFollowTheViewAndTheInputGuard)
{
    Map(0).m_nodes[18].m_link = 1;
    m_pMap->m_active = true;
    m_pMap->Build(CZoneMap::kNormalView);
    m_context.m_gameTime = 1000;
    // Back at a transfer node opens the hyperspace view; a second back within 250 ms is ignored.
    m_input.m_back = true;
    EXPECT_FALSE(Frame().m_back);
    EXPECT_EQ(m_pMap->m_view, CZoneMap::kHyperspaceView);
    EXPECT_FALSE(Frame().m_back);
    m_input.m_back = false;
    // Select with nothing selected in the hyperspace view goes back to the normal view.
    m_context.m_gameTime += 300;
    m_input.m_select = true;
    EXPECT_FALSE(Frame().m_launched);
    EXPECT_EQ(m_pMap->m_view, CZoneMap::kNormalView);
    // In the normal view, select at the current node launches.
    m_context.m_gameTime += 300;
    const CZoneMapUpdate launch = Frame();
    EXPECT_TRUE(launch.m_launched);
    EXPECT_TRUE(launch.m_atTransfer);
    EXPECT_FALSE(m_pMap->m_active);
    m_input.m_select = false;
    // Back away from a transfer node hands the input back without a view change.
    m_zones.SetCurrentNode(4);
    m_pMap->m_active = true;
    m_context.m_gameTime += 300;
    m_input.m_back = true;
    EXPECT_TRUE(Frame().m_back);
    EXPECT_EQ(m_pMap->m_view, CZoneMap::kNormalView);
    EXPECT_FALSE(m_pMap->m_active);
}

TEST_F(ZoneMapTest, GroupMarkersGrowWithTheGroupsMass)
{
    const struct
    {
        int32_t mass;
        float scale;
    } kCases[] = {{75, 0.9f}, {10, 0.5f}, {300, 1.5f}};
    int32_t node = 4;
    for (const auto& c : kCases)
    {
        Place(0, node, 10 * node, 0);
        AddGroup(0, node, c.mass, node == 4);
        ++node;
    }
    m_pMap->Build(CZoneMap::kNormalView);
    m_pMap->ShowGroupMarkers();
    for (int32_t i = 0; i < 3; ++i)
    {
        CSpriteInstance& marker = m_pMap->GetGroupMarker(i);
        ASSERT_TRUE(Shown(marker)) << i;
        EXPECT_FLOAT_EQ(Sprite(marker).m_scaleX, kCases[i].scale) << i;
        EXPECT_EQ(Sprite(marker).m_frame, i == 0 ? 1 : 0) << i;
        EXPECT_EQ(At(marker), CVector2(300.0f + 10.0f * static_cast<float>(4 + i) + 8.0f, 208.0f));
    }
    EXPECT_FALSE(Shown(m_pMap->GetGroupMarker(3)));
}

TEST_F(ZoneMapTest, NodeBarsShowTheStoredRocksAgainstTheNodesValue)
{
    Place(0, 4, 20, 20);
    CNodeState& node = *State(0).GetNodeState(4);
    node.m_resourceValue = 7;
    node.m_records[0].SetKind(2); // large: 5
    node.m_records[0].SetLive(true);
    node.m_records[1].SetKind(1); // medium: 1
    node.m_records[1].SetLive(true);
    node.m_records[2].SetKind(1); // gone
    node.m_bargeMining = true;
    m_pMap->Build(CZoneMap::kNormalView);
    m_pMap->ShowNodeBars();
    // Node 0 (transfer) has the first bar, node 4 the second.
    CHudBar& bar = m_pMap->GetMarkerBar(1);
    EXPECT_TRUE(bar.IsShown());
    EXPECT_FLOAT_EQ(bar.GetMaximum(), 7.0f);
    EXPECT_FLOAT_EQ(bar.GetValue(), 6.0f);
    EXPECT_EQ(bar.GetPosition(), CVector2(315.0f, 215.0f));
    m_pMap->HideMarkerBars();
    EXPECT_FALSE(bar.IsShown());
}
