// The real program headless, from the start-up logo to play through the main menu: the logo
// gives way to the menu by itself, and a player's keys (a typed pilot name, a difficulty and
// Enter) start a campaign in zone 0 with the tutorial's first lesson; quick action starts from
// its own button. Screenshots of the menu and of play are checked by their pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "headlessprogram.h"
#include "campaignworld.h"
#include "frontend.h"
#include "game.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "objectmanager.h"
#include "playership.h"
#include "playservices.h"
#include "renderer.h"
#include "screenshothook.h"
#include "scenetable.h"
#include "tgaloader.h"
#include "uicontrol.h"
#include "uimanager.h"
#include "window.h"
#include "zonemanager.h"

namespace
{
class MainMenuHeadlessTest : public CHeadlessProgramTest
{
  protected:
    static void PushKey(SDL_Scancode code)
    {
        for (bool down : {true, false})
        {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = g_pRenderer->GetWindowHandle()->GetId();
            e.key.keysym.scancode = code;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
            // Down for one frame, up the next: a press the action bindings see once.
            ASSERT_TRUE(RunFrames(1));
        }
    }
    static void TypeText(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = g_pRenderer->GetWindowHandle()->GetId();
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        ASSERT_TRUE(RunFrames(1));
    }
    // A key pressed for a frame and let go, then a pause as a player's next press comes after.
    static void Press(SDL_Scancode code)
    {
        ASSERT_NO_FATAL_FAILURE(PushKey(code));
        ASSERT_TRUE(RunFrames(8));
    }
};

// Pixels of a box of the picture that pass the test.
template <class Test>
int32_t Count(const uint32_t* pixels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom,
              Test test)
{
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            count += test(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                          static_cast<int>(p & 0xFF))
                         ? 1
                         : 0;
        }
    return count;
}

bool IsBlue(int r, int, int b)
{
    return b > 0x90 && b > r + 0x30;
}

bool IsWhite(int r, int g, int b)
{
    return r > 0xD0 && g > 0xD0 && b > 0xD0;
}
} // namespace

TEST_F(MainMenuHeadlessTest, TheLogoGivesWayToTheMainMenuByItself)
{
    ASSERT_TRUE(StartProgram());
    CFrontEnd* frontEnd = FindFrontEnd();
    CMissionController* missions = FindMissionController();
    ASSERT_NE(frontEnd, nullptr);
    ASSERT_NE(missions, nullptr);
    CMainMenuScreen* menu = FindMainMenu();
    ASSERT_NE(menu, nullptr);
    const auto menuShown = [menu] {
        const CUIControl* root = g_pUIManager->GetControl(menu->GetRootWindow());
        return root != nullptr && root->IsVisible();
    };
    // While the logo plays the menu stays hidden.
    ASSERT_TRUE(missions->IsScenePlaying());
    EXPECT_EQ(missions->GetSceneIndex(), SCENE_LOGO);
    int32_t logoFrames = 0;
    while (missions->IsBlockingScene())
    {
        EXPECT_FALSE(menuShown()) << logoFrames;
        ASSERT_TRUE(RunFrames(1));
        ASSERT_LT(++logoFrames, 400);
    }
    // The logo ends by itself after its last frame, and the menu follows in the same frame.
    EXPECT_GT(logoFrames, 100);
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(frontEnd->GetMode(), 1);
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    EXPECT_EQ(missions->GetSceneIndex(), 11);

    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> shot = Shot("menu.tga", width, height);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(width, 800);
    // The backdrop: the home planet's blue in the lower left, the game's name across the top.
    EXPECT_GT(Count(shot.get(), width, 20, 380, 220, 540, IsBlue), 20000);
    EXPECT_GT(Count(shot.get(), width, 240, 50, 620, 110, IsWhite), 1500);
    // The panel of buttons in the middle: the skin's blue plates with light captions.
    const int32_t plates =
        Count(shot.get(), width, 290, 220, 510, 580, [](int r, int, int b) { return b > 0x40 && b > r + 0x20; });
    EXPECT_GT(plates, 30000);
    EXPECT_GT(Count(shot.get(), width, 340, 372, 460, 397, IsLight), 100) << "Quick action";
    EXPECT_GT(Count(shot.get(), width, 370, 527, 430, 557, IsLight), 40) << "Quit";
    AppShutdown();
}

TEST_F(MainMenuHeadlessTest, ATypedNameADifficultyAndEnterStartACampaignInZoneZero)
{
    ASSERT_TRUE(StartProgram());
    CFrontEnd* frontEnd = FindFrontEnd();
    CMissionController* missions = FindMissionController();
    ASSERT_NE(frontEnd, nullptr);
    ASSERT_TRUE(RunUntil([missions] { return !missions->IsBlockingScene(); }, 400));
    ASSERT_TRUE(RunFrames(8));
    CMainMenuScreen* menu = FindMainMenu();
    ASSERT_NE(menu, nullptr);

    // Enter on the focused "New campaign" opens the name popup on the name.
    ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_RETURN));
    ASSERT_NE(menu->GetPopup(), kNoHandle);
    // The name typed over the default and Enter to take it; up to the difficulty and Enter.
    ASSERT_NO_FATAL_FAILURE(TypeText("NOVA    "));
    ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_RETURN));
    ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_UP));
    ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_RETURN));
    EXPECT_EQ(frontEnd->GetCampaignWorld().GetDifficulty(), 2);
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> popup = Shot("popup.tga", width, height);
    ASSERT_NE(popup, nullptr);
    // The popup over the menu, the name field's white letters in it.
    EXPECT_GT(Count(popup.get(), width, 270, 300, 450, 335, IsLight), 40) << "the name";
    // Down to the start with the tutorial, and Enter.
    ASSERT_NO_FATAL_FAILURE(Press(SDL_SCANCODE_DOWN));
    ASSERT_NO_FATAL_FAILURE(PushKey(SDL_SCANCODE_RETURN));

    // The name is read, and the intro plays; after half a second Space skips it.
    ASSERT_TRUE(RunUntil([missions] { return missions->IsBlockingScene(); }, 10));
    EXPECT_EQ(missions->GetSceneIndex(), SCENE_INTRO);
    EXPECT_STREQ(frontEnd->GetCampaignWorld().GetPilotName(), "NOVA");
    ASSERT_TRUE(RunFrames(16));
    EXPECT_TRUE(missions->IsBlockingScene());
    ASSERT_NO_FATAL_FAILURE(PushKey(SDL_SCANCODE_SPACE));

    // The new campaign: zone 0, the tutorial's first lesson, which flies the ship in.
    CGame* game = GetGame();
    ASSERT_TRUE(RunUntil(
        [game] {
            CGameObject* ship = FindGameObject(*game->GetPlayerShipId());
            return game->GetGameFlowMode() == 0 && game->GetObjectManager() != nullptr && ship != nullptr &&
                   game->GetObjectManager()->GetWarpCount() == 0 && ship->GetHeader().m_active;
        },
        400));
    EXPECT_TRUE(frontEnd->IsGameInProgress());
    EXPECT_EQ(frontEnd->GetCampaignWorld().GetCurrentZone(), 0);
    EXPECT_TRUE(frontEnd->GetCampaignWorld().IsZoneBuilt(0));
    // The world's zone manager built zone 0, whose start node the player is at, and the
    // economy's card took the chosen difficulty.
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    const CZoneRecord* zone0 = zones->GetTable().GetRecord(0);
    ASSERT_NE(zone0, nullptr);
    EXPECT_GT(zone0->m_zoneState.GetNodeCount(), 0);
    EXPECT_EQ(zones->GetCurrentZone(), 0);
    EXPECT_EQ(zones->GetCurrentNode(), zone0->m_mapDef.m_startNode);
    EXPECT_EQ(zones->GetStationEconomy().GetCard().m_difficulty, 2);
    EXPECT_STREQ(zones->GetTable().m_pilotName, "NOVA");
    const CMissionState& mission = missions->GetMissionState();
    EXPECT_EQ(mission.m_mode, MISSION_MODE_TUTORIAL);
    EXPECT_EQ(mission.m_tutorialStep, 0);
    EXPECT_TRUE(mission.m_permissions.m_noStation);
    EXPECT_FALSE(mission.m_permissions.m_fireGroup1);
    EXPECT_EQ(std::u16string(GetConversations()->GetPilotName()), u"NOVA");
    EXPECT_FALSE(game->GetPlayState().m_quickAction);
    // The ship of the main slot flies, at 30 % of its hull with no station to mend it.
    CGameObject* ship = FindGameObject(*game->GetPlayerShipId());
    ASSERT_NE(ship, nullptr);
    const int32_t hull = CCampaignWorld::GetDesignHullHealth(CFrontEnd::kMainShipSlot);
    ASSERT_GT(hull, 0);
    EXPECT_EQ(ship->GetBody().m_health, static_cast<int32_t>(0.3f * static_cast<float>(hull)));

    // The camera keeps the ship in the middle of the screen: its blue hull is drawn there.
    const std::unique_ptr<uint32_t[]> play = Shot("play.tga", width, height);
    ASSERT_NE(play, nullptr);
    EXPECT_GT(Count(play.get(), width, width / 2 - 24, height / 2 - 24, width / 2 + 24, height / 2 + 24, IsBlue), 40);
    // No screen's window is left over the field: only the station menu's stays, hidden until the
    // ship docks.
    EXPECT_EQ(frontEnd->GetScreenWindows().CountOpen(), 1);
    const CScreen* stationMenu = frontEnd->GetScreen(ScreenIndex(SCREEN_IN_GAME));
    ASSERT_NE(stationMenu, nullptr);
    const CUIControl* menuWindow = g_pUIManager->GetControl(stationMenu->GetRootWindow());
    ASSERT_NE(menuWindow, nullptr);
    EXPECT_FALSE(menuWindow->IsVisible());
    AppShutdown();
}

TEST_F(MainMenuHeadlessTest, QuickActionStartsAtItsNodeWithItsClock)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(ShowMainMenu());
    ASSERT_TRUE(StartQuickActionFromMenu());
    CFrontEnd* frontEnd = FindFrontEnd();
    const CCampaignWorld& campaign = frontEnd->GetCampaignWorld();
    EXPECT_EQ(campaign.GetCurrentZone(), 0);
    EXPECT_EQ(campaign.GetCurrentNode(), CMainMenuScreen::kArcadeNode);
    EXPECT_EQ(campaign.GetAddedZoneTime(0), CMainMenuScreen::kArcadeZoneTime);
    // The zone manager's table and clock hold the same.
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->GetCurrentNode(), CMainMenuScreen::kArcadeNode);
    EXPECT_GT(zones->GetZoneTime(), CMainMenuScreen::kArcadeZoneTime);
    EXPECT_EQ(FindMissionController()->GetMissionState().m_mode, MISSION_MODE_STORY);
    EXPECT_TRUE(GetGame()->GetPlayState().m_quickAction);
    EXPECT_EQ(frontEnd->GetQuickResultTime(), 0u);
    CGameObject* ship = FindGameObject(*GetGame()->GetPlayerShipId());
    ASSERT_NE(ship, nullptr);
    EXPECT_GT(ship->GetBody().m_health, 0);
    AppShutdown();
}
