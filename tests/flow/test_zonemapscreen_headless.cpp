// The zone map from the campaign, headless with the real services: when play ends for the
// front end (a warp out), the front end opens on the zone map of the home zone, drawn over its
// background with the player's node marked; the right arrow chooses the node beside it, Enter
// travels there, and Enter at the node launches back into play.
#include <algorithm>
#include <memory>

#include "frontend.h"
#include "missionstate.h"
#include "playfixture.h"
#include "zonemanager.h"
#include "zonemap.h"
#include "zonemapscreen.h"

namespace
{
class ZoneMapScreenHeadlessTest : public CPlayTest
{
protected:
    // Holds a key for a few frames, then lets it go for a few.
    static void Tap(SDL_Scancode key)
    {
        PushKey(key, true);
        Frames(3);
        PushKey(key, false);
        Frames(3);
    }
    // The program started and a new campaign begun from the main menu.
    static void StartCampaign()
    {
        ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
        ASSERT_TRUE(ShowMainMenu());
        ASSERT_TRUE(StartCampaignFromMenu());
    }
};
} // namespace

TEST_F(ZoneMapScreenHeadlessTest, APlayerTravelsOnTheMapAndLaunchesIntoTheNode)
{
    ASSERT_NO_FATAL_FAILURE(StartCampaign());
    CFrontEnd* frontEnd = FindFrontEnd();
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(frontEnd, nullptr);
    ASSERT_NE(zones, nullptr);
    const int32_t start = zones->GetCurrentNode();
    ASSERT_EQ(start, 13); // (0, -40): the map's (320, 200)

    // Past the tutorial: the map's clock is the game's, which stands still while a chat plays.
    GetMissionState().m_mode = MISSION_MODE_NONE;
    GetMissionState().m_tutorialStep = kNoTutorialStep;
    frontEnd->SetMode(FLOW_MODE_FRONT_END);
    Frames(10);
    ASSERT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_FRONT_END);
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_ZONE_MAP));
    CZoneMap* map = zones->FindZoneMap();
    ASSERT_NE(map, nullptr);
    // The page's buttons have the input until the player enters the map.
    EXPECT_FALSE(map->m_active);
    CScreen* page = frontEnd->GetScreen(ScreenIndex(SCREEN_ZONE_MAP));
    page->SetInputGuard(0);
    CScreen::EventCallback(page, CZoneMapScreen::MAP_ENTER, UI_EVENT_ACTIVATE, 0);
    EXPECT_TRUE(map->m_active);
    EXPECT_EQ(map->m_view, CZoneMap::kNormalView);

    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> shot = Shot("map.tga", width, height);
    ASSERT_NE(shot, nullptr);
    const float scale = static_cast<float>(width) / 640.0f;
    // The pixel near a point of the virtual 640 x 480 screen, as red and blue.
    const auto pixel = [&](float vx, float vy, int32_t dx, int32_t dy, int32_t& red, int32_t& blueLevel) {
        const int32_t x = static_cast<int32_t>(vx * scale) + dx;
        const int32_t y = static_cast<int32_t>(vy * scale) + dy;
        const uint32_t p = shot[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        red = static_cast<int32_t>((p >> 16) & 0xFF);
        blueLevel = static_cast<int32_t>(p & 0xFF);
    };
    // The home zone's normal node at (40, 0) is a pale blue disc over the dark blue background.
    int32_t blue = 0;
    int32_t background = 0;
    for (int32_t dy = -4; dy <= 4; ++dy)
        for (int32_t dx = -4; dx <= 4; ++dx)
        {
            int32_t r = 0;
            int32_t b = 0;
            pixel(360.0f, 240.0f, dx, dy, r, b);
            blue += b > 150 && b > r + 30 ? 1 : 0;
            pixel(170.0f, 400.0f, dx, dy, r, b);
            background += b > r + 15 ? 1 : 0;
        }
    EXPECT_GT(blue, 6);
    EXPECT_GT(background, 60);

    // Right from (0, -40) is node 10 at (40, -40); Enter travels there in 40 frames.
    Frames(8);
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_NE(map->m_selectedNode, -1);
    const int32_t chosen = map->m_selectedNode;
    Frames(8);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(zones->GetCurrentNode(), chosen);
    Frames(60);
    EXPECT_EQ(map->m_state, CZoneMap::kIdle);
    Frames(8);
    Tap(SDL_SCANCODE_RETURN);
    Frames(10);
    EXPECT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_PLAY);
    EXPECT_EQ(zones->GetCurrentNode(), chosen);
    AppShutdown();
}

// A chat window that opens over the map (the story's, as the player arrives somewhere) holds the
// map as it holds the page's buttons: a press on the node meant for the map does not launch the
// player into play with the window still waiting there, where nothing would ever end it.
TEST_F(ZoneMapScreenHeadlessTest, AChatWindowOverTheMapHoldsItsLaunch)
{
    ASSERT_NO_FATAL_FAILURE(StartCampaign());
    CFrontEnd* frontEnd = FindFrontEnd();
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(frontEnd, nullptr);
    ASSERT_NE(zones, nullptr);
    GetMissionState().m_mode = MISSION_MODE_NONE;
    GetMissionState().m_tutorialStep = kNoTutorialStep;
    frontEnd->SetMode(FLOW_MODE_FRONT_END);
    Frames(10);
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_ZONE_MAP));
    CZoneMap* map = zones->FindZoneMap();
    ASSERT_NE(map, nullptr);
    CScreen* page = frontEnd->GetScreen(ScreenIndex(SCREEN_ZONE_MAP));
    page->SetInputGuard(0);
    CScreen::EventCallback(page, CZoneMapScreen::MAP_ENTER, UI_EVENT_ACTIVATE, 0);
    ASSERT_TRUE(map->m_active);
    Frames(10);

    // Select held at the player's own node, as a window waits: the map stays.
    CZoneMapInput select;
    select.m_select = true;
    GetMissionState().m_chatWindowDone = false;
    map->SetInput(&select);
    Frames(10);
    EXPECT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_FRONT_END);
    EXPECT_TRUE(map->m_active);
    // The window read, the same press launches.
    GetMissionState().m_chatWindowDone = true;
    Frames(10);
    map->SetInput(nullptr);
    EXPECT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_PLAY);
    AppShutdown();
}
