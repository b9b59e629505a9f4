// The zone map drawn headless with either renderer, from the shipped zones and the built icon
// sheets: the normal view of the home zone (its tiled background, the node icons by kind, the
// dotted lines from the current node and a node's resource bar, the hidden boss node not
// drawn) and the hyperspace view (each zone's picture, the home zone's gates, a locked zone's
// gates left out until the home zone is cleared).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "drawharness.h"
#include "spritemanager.h"
#include "testgamecontext.h"
#include "visiblehud.h"
#include "zonemanager.h"
#include "zonemap.h"

namespace
{
using CPixelTest = std::function<bool(int32_t, int32_t, int32_t)>;

class ZoneMapHeadless : public testing::TestWithParam<int32_t>
{
protected:
    // The frame with the map's sprites and its bars, as 0xRRGGBB, 800 x 600.
    std::vector<uint32_t> Draw(CHeadlessRenderer& headless, CSpriteManager& sprites, CZoneMap& map)
    {
        CRenderer& renderer = headless.Renderer();
        renderer.StartFrame();
        renderer.BeginScene();
        sprites.Render();
        map.DrawMarkerBars();
        std::vector<uint32_t> frame = headless.ReadFrame();
        renderer.EndScene();
        return frame;
    }
    // Pixels that pass the test in a box around a point of the virtual 640 x 480 screen.
    static int32_t Count(const std::vector<uint32_t>& frame, float vx, float vy, int32_t half, const CPixelTest& test)
    {
        const int32_t cx = static_cast<int32_t>(vx * 1.25f);
        const int32_t cy = static_cast<int32_t>(vy * 1.25f);
        int32_t count = 0;
        for (int32_t y = std::max(0, cy - half); y <= std::min(599, cy + half); ++y)
            for (int32_t x = std::max(0, cx - half); x <= std::min(799, cx + half); ++x)
            {
                const uint32_t p = frame[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
                count += test(static_cast<int32_t>((p >> 16) & 0xFF), static_cast<int32_t>((p >> 8) & 0xFF),
                              static_cast<int32_t>(p & 0xFF))
                             ? 1
                             : 0;
            }
        return count;
    }
};

const CPixelTest kBlue = [](int32_t r, int32_t, int32_t b) { return b > 150 && b > r + 30; };
const CPixelTest kAmber = [](int32_t r, int32_t g, int32_t b) { return r > 200 && g > 100 && g < 210 && b < 90; };
const CPixelTest kRed = [](int32_t r, int32_t g, int32_t b) { return r > 180 && g < 90 && b < 90; };
const CPixelTest kCyan = [](int32_t r, int32_t g, int32_t b) { return g > 180 && b > 180 && r < 150; };
const CPixelTest kOrange = [](int32_t r, int32_t g, int32_t b) { return r > 80 && r > b + 40 && g < r; };
const CPixelTest kBluish = [](int32_t r, int32_t, int32_t b) { return b > 60 && b > r + 30; };
const CPixelTest kBright = [](int32_t r, int32_t g, int32_t b) { return r + g + b > 450; };
const CPixelTest kGreen = [](int32_t r, int32_t g, int32_t b) { return g > 120 && r < 100 && b < 100; };
// The alien nodes' purple heart.
const CPixelTest kPurple = [](int32_t r, int32_t g, int32_t b) { return r > 130 && b > 180 && g < 120; };
const CPixelTest kDarkBlue = [](int32_t r, int32_t, int32_t b) { return b > r + 15 && b < 140; };
} // namespace

INSTANTIATE_TEST_SUITE_P(BothRenderers, ZoneMapHeadless, testing::Values(RENDERER_OPENGL, RENDERER_DIRECT3D),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return info.param == RENDERER_OPENGL ? std::string("OpenGL") : std::string("Direct3D");
                         });

TEST_P(ZoneMapHeadless, BothViewsShowTheNodesAPlayerCanReach)
{
    CHeadlessRenderer headless(800, GetParam());
    ASSERT_TRUE(headless.IsStarted());
    CRenderer* previous = g_pRenderer;
    g_pRenderer = &headless.Renderer();
    {
        CTestGameContext context;
        CVisibleHud hud;
        context.m_pHud = &hud;
        CSpriteManager sprites;
        ASSERT_TRUE(sprites.Initialise(&headless.Renderer()));
        CZoneManager zones;
        context.m_pZones = &zones;
        std::string problem;
        ASSERT_TRUE(zones.ReadZones(CZoneManager::kZonesFile, problem)) << problem;
        zones.BuildZone(0);
        ASSERT_EQ(zones.GetCurrentNode(), 13); // (0, -40): the map's (320, 200)
        // Node 6, (40, 0), holds rocks worth its whole bar.
        CNodeState& rich = *zones.GetTable().GetRecord(0)->m_zoneState.GetNodeState(6);
        rich.m_resourceValue = 5;
        for (CSectorObjectRecord& record : rich.m_records)
            record.SetLive(false);
        rich.m_records[0].SetKind(2);
        rich.m_records[0].SetLive(true);

        CZoneMap& map = zones.GetZoneMap();
        map.Build(CZoneMap::kNormalView);
        map.ShowNodeBars();
        map.ShowGroupMarkers();
        map.ShowLinks();
        std::vector<uint32_t> frame = Draw(headless, sprites, map);
        // A normal node in pale blue, a danger node in amber, the boss node (160, 0) not drawn.
        EXPECT_GT(Count(frame, 360.0f, 240.0f, 4, kBlue), 6);
        EXPECT_GT(Count(frame, 400.0f, 200.0f, 8, kAmber), 20);
        EXPECT_EQ(Count(frame, 480.0f, 240.0f, 10, kRed), 0);
        // The zone's dark blue background away from the nodes, black beyond it.
        EXPECT_GT(Count(frame, 170.0f, 400.0f, 6, kDarkBlue), 100);
        EXPECT_EQ(Count(frame, 20.0f, 460.0f, 6, kDarkBlue), 0);
        // A dot of the line from the current node to the gate below it, none to the side.
        EXPECT_GT(Count(frame, 320.0f, 220.0f, 2, kBright), 0);
        EXPECT_EQ(Count(frame, 300.0f, 220.0f, 2, kBright), 0);
        // Node 6's bar, full, beside it.
        EXPECT_GT(Count(frame, 356.0f, 231.0f, 8, kGreen), 6);
        // Node 11 (120, 40), the way on to node 12 beside the boss's; the alien station's nodes,
        // (-80, 40) and the second beyond it at (-80, 80), hidden until the story shows them.
        EXPECT_GT(Count(frame, 440.0f, 280.0f, 4, kBlue), 6);
        EXPECT_EQ(Count(frame, 240.0f, 280.0f, 3, kPurple), 0);
        EXPECT_EQ(Count(frame, 240.0f, 320.0f, 3, kPurple), 0);
        CZoneProgress& progress = zones.GetTable().GetRecord(0)->m_zoneState.m_progress;
        progress.m_alienNode1Revealed = true;
        progress.m_alienNode2Revealed = true;
        map.Hide();
        map.Build(CZoneMap::kNormalView);
        frame = Draw(headless, sprites, map);
        EXPECT_GT(Count(frame, 240.0f, 280.0f, 3, kPurple), 6);
        EXPECT_GT(Count(frame, 240.0f, 320.0f, 3, kPurple), 6);
        progress.m_alienNode1Revealed = false;
        progress.m_alienNode2Revealed = false;

        map.Hide();
        map.Build(CZoneMap::kHyperspaceView);
        frame = Draw(headless, sprites, map);
        // Zone 0's picture in blue, zone 1's in ember orange; zone 0's gate at (-80, 0) halved.
        EXPECT_GT(Count(frame, 100.0f, 228.0f, 5, kBluish), 20);
        EXPECT_GT(Count(frame, 240.0f, 118.0f, 5, kOrange), 20);
        EXPECT_GT(Count(frame, 70.0f, 240.0f, 8, kCyan), 4);
        // Zone 1 is locked until zone 0 is cleared: its gates show then.
        EXPECT_EQ(Count(frame, 250.0f, 130.0f, 8, kCyan), 0);
        zones.GetTable().GetRecord(0)->m_zoneState.m_progress.m_cleared = true;
        map.Hide();
        map.Build(CZoneMap::kHyperspaceView);
        frame = Draw(headless, sprites, map);
        EXPECT_GT(Count(frame, 250.0f, 130.0f, 8, kCyan), 4);

        map.Hide();
        frame = Draw(headless, sprites, map);
        EXPECT_EQ(Count(frame, 250.0f, 130.0f, 40, kOrange), 0);
    }
    g_pRenderer = previous;
}
