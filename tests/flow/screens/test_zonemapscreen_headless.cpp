// The zone map from the campaign, headless with the real services: when play ends for the
// front end (a warp out), the front end opens on the zone map of the home zone, drawn over its
// background with the player's node marked; the right arrow chooses the node beside it, Enter
// travels there, and Enter at the node launches back into play.
#include <algorithm>
#include <memory>

#include "frontend.h"
#include "gamecontrols.h"
#include "hubscreen.h"
#include "ingamescreen.h"
#include "inputscript.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "missionstate.h"
#include "playfixture.h"
#include "storystart.h"
#include "uialertbox.h"
#include "uimanager.h"
#include "userfiles.h"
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
    // The records say the tutorial was taken: a new campaign starts the story at the hub.
    static void TakeTutorial()
    {
        CreateUserFolders();
        ASSERT_TRUE(RecordTutorialTaken());
    }
    // A new campaign past the tutorial, its zone map opened from the hub with a click.
    static void OpenTheMapOfANewStory(CInputScript& input)
    {
        ASSERT_NO_FATAL_FAILURE(TakeTutorial());
        ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
        ASSERT_TRUE(ShowMainMenu());
        ASSERT_TRUE(StartCampaignWithoutTutorialFromMenu());
        ASSERT_TRUE(CInputScript::Frames(10));
        ASSERT_TRUE(input.ClickControl(CHubScreen::HUB_ZONE_MAP));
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

// The map's keys after a typed pilot name and the map's own chat, all through the window: the
// pilot-name box takes the game's keys while it has the focus, and losing the focus gives them
// back, so that once the zone map's first chat is clicked away the arrows choose a node and
// Enter jumps there.
TEST_F(ZoneMapScreenHeadlessTest, TheMapTakesItsKeysAfterThePilotsNameAndTheMapsChat)
{
    ASSERT_NO_FATAL_FAILURE(TakeTutorial());
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    ASSERT_TRUE(ShowMainMenu());
    CInputScript input;
    ASSERT_TRUE(CInputScript::Frames(10));
    ASSERT_TRUE(input.ClickControl(CMainMenuScreen::MENU_NEW_GAME));
    ASSERT_TRUE(CInputScript::Frames(10));
    EXPECT_FALSE(GetGame()->GetControls()->AreKeysEnabled()) << "the name box holds the keys";
    ASSERT_TRUE(input.TypeText("V"));
    ASSERT_TRUE(input.ClickControl(CMainMenuScreen::NAME_START));
    // The intro skipped with a click, as a player skips it.
    CFrontEnd* frontEnd = FindFrontEnd();
    for (int32_t frame = 0; frame < 400 && frontEnd->GetCurrentScreenIndex() != ScreenIndex(SCREEN_HUB); ++frame)
    {
        CMissionController* missions = FindMissionController();
        if (missions != nullptr && missions->IsBlockingScene() && frame % 20 == 10)
            ASSERT_TRUE(input.ClickAt(2, 2));
        ASSERT_TRUE(CInputScript::Frames(1));
    }
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_STORY);
    ASSERT_TRUE(CInputScript::Frames(10));
    ASSERT_TRUE(input.ClickControl(CHubScreen::HUB_ZONE_MAP));
    ASSERT_TRUE(CInputScript::Frames(10));
    ASSERT_TRUE(input.ClickControl(CZoneMapScreen::MAP_ENTER));
    CZoneManager* zones = GetRunningZoneManager();
    CZoneMap* map = zones->FindZoneMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->m_active);

    // The arrows and Enter reach the map: the name box gave the keys back when it closed.
    const auto jump = [&]() -> ::testing::AssertionResult {
        if (!CInputScript::WaitMs(400) || !map->m_active)
            return ::testing::AssertionFailure() << "the map is not entered";
        const int32_t from = zones->GetCurrentNode();
        if (!input.TapKey(SDL_SCANCODE_RIGHT, 3) || map->m_selectedNode == -1)
            return ::testing::AssertionFailure() << "the right arrow chose no node";
        const int32_t chosen = map->m_selectedNode;
        if (!CInputScript::WaitMs(300) || !input.TapKey(SDL_SCANCODE_RETURN, 3))
            return ::testing::AssertionFailure() << "no Enter";
        if (zones->GetCurrentNode() != chosen || chosen == from)
            return ::testing::AssertionFailure() << "Enter did not jump from " << from << " to " << chosen;
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(jump());

    // The map's first chat (the alien groups it shows once the jump is over), read and clicked
    // away.
    int32_t frames = 0;
    while (GetMissionState().m_chatWindowDone && frames++ < 300)
        ASSERT_TRUE(CInputScript::Frames(1));
    ASSERT_FALSE(GetMissionState().m_chatWindowDone) << "no chat on the zone map";
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(g_pUIManager->FindHandle(CMissionController::kChatAlertId, handle));
    const auto* box = dynamic_cast<const CUIAlertBox*>(g_pUIManager->GetControl(handle));
    ASSERT_NE(box, nullptr);
    const CUIRect rect = box->GetRect();
    for (int32_t click = 0; click < 4 && !GetMissionState().m_chatWindowDone; ++click)
        ASSERT_TRUE(input.ClickAt(rect.x + rect.w / 2, rect.y + rect.h / 2));
    ASSERT_TRUE(GetMissionState().m_chatWindowDone);

    // After the chat, the keys still reach the map.
    while (map->m_state != CZoneMap::kIdle && frames++ < 400)
        ASSERT_TRUE(CInputScript::Frames(1));
    if (!map->m_active)
        ASSERT_TRUE(input.ClickControl(CZoneMapScreen::MAP_ENTER));
    EXPECT_TRUE(GetGame()->GetControls()->AreKeysEnabled());
    EXPECT_TRUE(jump());
    AppShutdown();
}

// Back from the station's jump: the front end opens on the zone map with its page's buttons, Back
// among them, offered at once and still after the map's chats, until the player enters the map.
TEST_F(ZoneMapScreenHeadlessTest, AfterTheStationsJumpTheMapsBackButtonIsOffered)
{
    CInputScript input;
    ASSERT_NO_FATAL_FAILURE(OpenTheMapOfANewStory(input));
    ASSERT_TRUE(CInputScript::WaitMs(300));
    // Launched from the map where the ship is; docked in the station, whose menu starts its jump.
    ASSERT_TRUE(input.ClickControl(CZoneMapScreen::MAP_ENTER));
    ASSERT_TRUE(CInputScript::WaitMs(300));
    ASSERT_TRUE(input.TapKey(SDL_SCANCODE_RETURN, 3));
    int32_t frames = 0;
    while (GetGame()->GetGameFlowMode() != FLOW_MODE_STATION_MENU && frames++ < 600)
        ASSERT_TRUE(CInputScript::Frames(1));
    ASSERT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_STATION_MENU);
    ASSERT_TRUE(CInputScript::WaitMs(400));
    ASSERT_TRUE(input.ClickControl(CInGameScreen::MENU_JUMP));
    CFrontEnd* frontEnd = FindFrontEnd();
    const auto onMap = [frontEnd] {
        return GetGame()->GetGameFlowMode() == FLOW_MODE_FRONT_END &&
               frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_ZONE_MAP);
    };
    while (!onMap() && frames++ < 1200)
        ASSERT_TRUE(CInputScript::Frames(1));
    ASSERT_TRUE(onMap()) << "the jump never reached the zone map";

    // Every frame while no chat holds the page, Back is offered; the chats are clicked away.
    CZoneMap* map = GetRunningZoneManager()->FindZoneMap();
    ASSERT_NE(map, nullptr);
    UIHandle back = kNoHandle;
    ASSERT_TRUE(g_pUIManager->FindHandle(CZoneMapScreen::MAP_BACK, back));
    int32_t offered = 0;
    for (int32_t frame = 0; frame < 300; ++frame)
    {
        if (!GetMissionState().m_chatWindowDone)
        {
            UIHandle handle = kNoHandle;
            if (frame % 10 == 0 && g_pUIManager->FindHandle(CMissionController::kChatAlertId, handle))
            {
                const CUIRect rect = dynamic_cast<const CUIAlertBox*>(g_pUIManager->GetControl(handle))->GetRect();
                ASSERT_TRUE(input.ClickAt(rect.x + rect.w / 2, rect.y + rect.h / 2));
            }
        }
        else if (!map->m_active && map->m_state == CZoneMap::kIdle)
        {
            EXPECT_TRUE(g_pUIManager->GetControl(back)->IsEnabled()) << "frame " << frame;
            ++offered;
        }
        ASSERT_TRUE(CInputScript::Frames(1));
    }
    EXPECT_GT(offered, 100);
    ASSERT_TRUE(CInputScript::WaitMs(300));
    ASSERT_TRUE(input.ClickControl(CZoneMapScreen::MAP_BACK));
    ASSERT_TRUE(CInputScript::Frames(5));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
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

// The map let go with its back key to reach the page's buttons, then time let pass with Wait: the
// groups the map shows afterwards open its chat over the page while the map is not taken up.
// Once the chat is read, the page offers every one of its buttons again, and Enter takes the map
// up, as it did before the chat.
TEST_F(ZoneMapScreenHeadlessTest, AfterAChatOverTheLetGoMapThePageOffersItsButtons)
{
    CInputScript input;
    ASSERT_NO_FATAL_FAILURE(OpenTheMapOfANewStory(input));
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_ZONE_MAP));
    CZoneMap* map = GetRunningZoneManager()->FindZoneMap();
    ASSERT_NE(map, nullptr);
    const auto offered = [](int32_t id) {
        int32_t x = 0;
        int32_t y = 0;
        return CInputScript::FindControlPoint(id, x, y);
    };
    // A chat window's box clicked where it is drawn, until the chat is over and its window gone.
    const auto readChat = [&]() -> ::testing::AssertionResult {
        for (int32_t frame = 0; frame < 600; ++frame)
        {
            if (GetMissionState().m_chatWindowDone && GetMissionState().m_chatId == kNoChat)
                return ::testing::AssertionSuccess();
            UIHandle handle = kNoHandle;
            if (!GetMissionState().m_chatWindowDone && frame % 20 == 10 &&
                g_pUIManager->FindHandle(CMissionController::kChatAlertId, handle))
            {
                const CUIRect rect = dynamic_cast<const CUIAlertBox*>(g_pUIManager->GetControl(handle))->GetRect();
                if (!input.ClickAt(rect.x + rect.w / 2, rect.y + rect.h / 2))
                    return ::testing::AssertionFailure() << "the program ended";
            }
            if (!CInputScript::Frames(1))
                return ::testing::AssertionFailure() << "the program ended";
        }
        return ::testing::AssertionFailure() << "the chat never ended";
    };
    ASSERT_TRUE(readChat());

    // Taken up with Enter, let go with the back key: the page's buttons have the input.
    ASSERT_TRUE(CInputScript::WaitMs(300));
    ASSERT_TRUE(input.ClickControl(CZoneMapScreen::MAP_ENTER));
    ASSERT_TRUE(map->m_active);
    ASSERT_TRUE(CInputScript::WaitMs(400));
    ASSERT_TRUE(input.TapAction(GAME_ACTION_FIRE2));
    ASSERT_TRUE(CInputScript::Frames(5));
    ASSERT_FALSE(map->m_active) << "the back key did not let the map go";

    // Wait until a chat opens over the page while the map is let go.
    bool chatOverPage = false;
    for (int32_t round = 0; round < 8 && !chatOverPage; ++round)
    {
        ASSERT_TRUE(CInputScript::WaitMs(300));
        ASSERT_TRUE(input.ClickControl(CZoneMapScreen::MAP_WAIT)) << "round " << round;
        for (int32_t frame = 0; frame < 400 && !chatOverPage; ++frame)
        {
            ASSERT_TRUE(GetGame()->GetGameFlowMode() == FLOW_MODE_FRONT_END &&
                        frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_ZONE_MAP))
                << "the map pulled the player into play before any chat";
            chatOverPage = !GetMissionState().m_chatWindowDone && !map->m_active;
            if (!chatOverPage && map->m_state == CZoneMap::kIdle && frame > 10)
                break;
            ASSERT_TRUE(CInputScript::Frames(1));
        }
    }
    ASSERT_TRUE(chatOverPage) << "no chat opened over the page";
    ASSERT_TRUE(readChat());
    ASSERT_TRUE(CInputScript::WaitMs(400));

    // Every button of the page is offered again, and Enter takes the map up.
    EXPECT_FALSE(map->m_active);
    for (const int32_t id : {CZoneMapScreen::MAP_BACK, CZoneMapScreen::MAP_ENTER, CZoneMapScreen::MAP_WAIT,
                             CZoneMapScreen::MAP_HELP})
        EXPECT_TRUE(offered(id)) << "button " << id << " is not offered after the chat";
    ASSERT_TRUE(input.ClickControl(CZoneMapScreen::MAP_ENTER));
    EXPECT_TRUE(map->m_active);
    AppShutdown();
}
