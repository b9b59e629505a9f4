// The game-flow controller: its screen table and the screens' order of making and destroying,
// the first frame's main menu, mode changes requested and carried out at the next frame,
// entering play and the front end, new games, docking's hull repair, and the windows that
// entering play closes (only the screens' own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "flowfixture.h"
#include "game.h"
#include "gameevents.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "uimanager.h"

namespace
{
class FrontEndTest : public CFlowTest
{
protected:
    // The game initialised and its first frame run: the main menu is current.
    void StartAtMainMenu()
    {
        InitGame();
        FlowFrame();
        TakeScreenLog();
    }
    // A new game's level, as the main menu starts it.
    void StartNewGame()
    {
        FrontEnd().NewGame();
        ASSERT_EQ(m_pGame->GetGameState(), kGameStateLevel);
    }
};

const std::vector<std::string> kAllScreensMade = {
    "make 1000",  "load 1000",  "make 3000",  "load 3000",  "make 2000",  "load 2000",  "make 4000",  "load 4000",
    "make 5000",  "load 5000",  "make 6000",  "load 6000",  "make 7000",  "load 7000",  "make 8000",  "load 8000",
    "make 9000",  "load 9000",  "make 10000", "load 10000", "make 11000", "load 11000", "make 12000", "load 12000",
    "make 13000", "load 13000", "make 14000", "load 14000", "make 15000", "load 15000", "make 16000", "load 16000"};
} // namespace

TEST(ScreenTable, AScreensIndexIsItsIdOverAThousand)
{
    EXPECT_EQ(ScreenIndex(SCREEN_IN_GAME), 1);
    EXPECT_EQ(ScreenIndex(SCREEN_MAIN_MENU), 2);
    EXPECT_EQ(ScreenIndex(SCREEN_HALL_OF_FAME), 16);
    EXPECT_EQ(ScreenIndex(SCREEN_HALL_OF_FAME), kScreenTableSize - 1);
}

TEST_F(FrontEndTest, InitMakesEveryScreenInItsOrderAndTheFirstFrameShowsTheMainMenu)
{
    InitGame();
    EXPECT_EQ(TakeScreenLog(), kAllScreensMade);
    // The main menu's place is set, but it waits for the first frame.
    EXPECT_EQ(FrontEnd().GetMode(), 1);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    FlowFrame();
    EXPECT_EQ(TakeScreenLog(), (std::vector<std::string>{"activate 2000", "update 2000"}));
    FlowFrame();
    EXPECT_EQ(TakeScreenLog(), std::vector<std::string>{"update 2000"});
}

TEST_F(FrontEndTest, AScreenIgnoresEventsForAQuarterOfASecondAfterItShows)
{
    StartAtMainMenu();
    CTestScreen* menu = Screen(SCREEN_MAIN_MENU);
    ASSERT_NE(menu, nullptr);
    menu->StartInputGuard();
    for (const uint32_t wait : {0u, 249u, 1u})
    {
        m_clock.Advance(wait);
        CScreen::EventCallback(menu, 2001, UI_EVENT_ACTIVATE, 0);
    }
    EXPECT_EQ(TakeScreenLog(), std::vector<std::string>{"event 2000 2001 1"});
}

TEST_F(FrontEndTest, ARequestedModeChangeIsMadeAtTheNextFrame)
{
    StartAtMainMenu();
    StartNewGame();
    // In the front end: the front end and the station menu are no change.
    FrontEnd().SetMode(1);
    FrontEnd().SetMode(2);
    FlowFrame();
    EXPECT_EQ(FrontEnd().GetMode(), 1);
    EXPECT_EQ(TakeScreenLog(), std::vector<std::string>{"update 2000"});

    // Play is asked for now and entered in the next frame: every screen goes, the station menu
    // comes back, and no screen is current.
    FrontEnd().SetMode(0);
    EXPECT_EQ(FrontEnd().GetMode(), 1);
    m_services.m_log.clear();
    FlowFrame();
    EXPECT_EQ(FrontEnd().GetMode(), 0);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), 0);
    const std::vector<std::string> screens = TakeScreenLog();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front(), "delete 3000");
    EXPECT_EQ(std::vector<std::string>(screens.end() - 3, screens.end()),
              (std::vector<std::string>{"delete 1000", "make 1000", "load 1000"}));
    EXPECT_EQ(FrontEnd().GetScreen(ScreenIndex(SCREEN_MAIN_MENU)), nullptr);
    EXPECT_NE(FrontEnd().GetScreen(ScreenIndex(SCREEN_IN_GAME)), nullptr);
    EXPECT_TRUE(m_services.Contains("show backdrop"));
    // The campaign's play begins with the node's field round the station warping in.
    EXPECT_TRUE(m_services.Contains("populate asteroids"));

    // Back to the front end: requested now, made at the next frame, opening on the zone map.
    FrontEnd().SetMode(1);
    EXPECT_EQ(FrontEnd().GetMode(), 0);
    m_services.m_log.clear();
    FlowFrame();
    EXPECT_EQ(FrontEnd().GetMode(), 1);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_ZONE_MAP));
    const std::vector<std::string> rebuilt = TakeScreenLog();
    EXPECT_EQ(std::vector<std::string>(rebuilt.end() - 2, rebuilt.end()),
              (std::vector<std::string>{"activate 4000", "update 4000"}));
    // The level stays for the zone map.
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateLevel);
}

TEST_F(FrontEndTest, TheMainMenuRequestedInPlayEndsTheLevelAndTheGame)
{
    StartAtMainMenu();
    StartNewGame();
    FrontEnd().SetMode(0);
    FlowFrame();
    ASSERT_EQ(FrontEnd().GetMode(), 0);
    FrontEnd().RequestMainMenu();
    // Only in the next frame.
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateLevel);
    TakeScreenLog();
    FlowFrame();
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateInitialised);
    EXPECT_FALSE(FrontEnd().IsGameInProgress());
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    const std::vector<std::string> screens = TakeScreenLog();
    EXPECT_EQ(std::vector<std::string>(screens.end() - 2, screens.end()),
              (std::vector<std::string>{"activate 2000", "update 2000"}));
}

TEST_F(FrontEndTest, TheFrontEndOpensOnTheScreenTheGameIsAt)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_tutorialStep;
        int32_t m_missionMode;
        int32_t m_screen;
    };
    for (const CCase& c : {CCase{"after play", -1, MISSION_MODE_STORY, SCREEN_ZONE_MAP},
                           CCase{"the tutorial's hub", 20, MISSION_MODE_TUTORIAL, SCREEN_HUB},
                           CCase{"the tutorial's research", 10, MISSION_MODE_TUTORIAL, SCREEN_RESEARCH},
                           CCase{"the tutorial's station", 22, MISSION_MODE_TUTORIAL, SCREEN_STATION},
                           CCase{"the game complete", -1, MISSION_MODE_COMPLETE, SCREEN_HALL_OF_FAME}})
    {
        SCOPED_TRACE(c.m_what);
        StartAtMainMenu();
        StartNewGame();
        FrontEnd().SetMode(0);
        FlowFrame();
        Mission().m_tutorialStep = c.m_tutorialStep;
        Mission().m_mode = c.m_missionMode;
        FrontEnd().SetMode(1);
        FlowFrame();
        EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(c.m_screen));
        // The hall of fame comes after the game's end.
        EXPECT_EQ(FrontEnd().IsGameInProgress(), c.m_screen != SCREEN_HALL_OF_FAME);
        DestroyGame();
    }
}

TEST_F(FrontEndTest, TheTutorialsResearchLessonGetsTheGemsOfItsHull)
{
    StartAtMainMenu();
    StartNewGame();
    float cost[3] = {};
    ASSERT_TRUE(CCampaignWorld::GetHullCost(2, cost));
    m_pWorld->m_economy.m_gems[0] = 0;
    m_pWorld->m_economy.m_gems[1] = 100;
    m_pWorld->m_economy.m_gems[2] = 0;
    FrontEnd().SetMode(0);
    FlowFrame();
    Mission().m_tutorialStep = 10;
    FrontEnd().SetMode(1);
    FlowFrame();
    // Raised to the cost where below it; a stock above it is left alone.
    EXPECT_EQ(m_pWorld->m_economy.m_gems[0], static_cast<int32_t>(cost[0]));
    EXPECT_EQ(m_pWorld->m_economy.m_gems[1], 100);
    EXPECT_EQ(m_pWorld->m_economy.m_gems[2], static_cast<int32_t>(cost[2]));
}

TEST_F(FrontEndTest, CompletingTheGameAddsTheBonusOfItsDifficulty)
{
    for (const auto& c : {std::make_pair(0, 0), std::make_pair(1, 200000), std::make_pair(2, 400000)})
    {
        SCOPED_TRACE(c.first);
        StartAtMainMenu();
        StartNewGame();
        FrontEnd().GetCampaignWorld().SetDifficulty(c.first);
        FrontEnd().GetCampaignWorld().AddScore(1234);
        FrontEnd().SetMode(0);
        FlowFrame();
        Mission().m_mode = MISSION_MODE_COMPLETE;
        FrontEnd().SetMode(1);
        FlowFrame();
        EXPECT_EQ(FrontEnd().GetCampaignWorld().GetScore(), 1234 + c.second);
        DestroyGame();
    }
}

TEST_F(FrontEndTest, ANewGameSetsTheWorldUpForZoneZero)
{
    StartAtMainMenu();
    FrontEnd().GetCampaignWorld().SetCurrentZone(3);
    m_pGame->SetPlayerShipFile("ships.txt");
    Mission().m_mode = MISSION_MODE_STORY;
    Mission().m_alienChat.m_podChatDone = true;
    StartNewGame();
    const CCampaignWorld& campaign = FrontEnd().GetCampaignWorld();
    EXPECT_TRUE(FrontEnd().IsGameInProgress());
    EXPECT_EQ(campaign.GetCurrentZone(), 0);
    EXPECT_TRUE(campaign.IsZoneBuilt(0));
    EXPECT_TRUE(m_pGame->GetPlayerShipFile().empty());
    // The mission controller starts over.
    EXPECT_EQ(Mission().m_mode, MISSION_MODE_NONE);
    EXPECT_FALSE(Mission().m_alienChat.m_podChatDone);
    // The escape pod and the main ship start with their designs' whole hulls.
    for (int32_t slot = 0; slot <= 1; ++slot)
    {
        const int32_t hull = CCampaignWorld::GetDesignHullHealth(slot);
        EXPECT_GT(hull, 0) << slot;
        EXPECT_EQ(m_pWorld->m_economy.m_slots[slot].m_hullHealth, hull) << slot;
    }
    // A second new game ends the running level first.
    ObjectId id = 0;
    ASSERT_TRUE(m_pGame->GetObjectManager()->CreateObject(OBJECT_KIND_DUMB, id));
    StartNewGame();
    EXPECT_EQ(FindGameObject(id), nullptr);
}

// A kill posted in the last frame of a game that gives way to a new or a loaded one counts in
// neither: the next game's quick-action tally never hears of it.
TEST_F(FrontEndTest, ANewOrLoadedGameHearsNothingOfTheGameBefore)
{
    StartAtMainMenu();
    CGameEvent kill;
    kill.m_kind = GAME_EVENT_ENEMY_DESTROYED;
    kill.m_objectKind = OBJECT_KIND_ENEMY_FIGHTER;
    const auto playQuickAction = [this] {
        m_pGame->GetPlayState().m_quickAction = true;
        FrontEnd().ResetQuickAction();
    };
    for (const bool loaded : {false, true})
    {
        SCOPED_TRACE(loaded ? "loaded" : "new");
        StartNewGame();
        playQuickAction();
        m_pGame->GetGameEvents()->Post(kill);
        m_pGame->DeliverGameEvents();
        ASSERT_EQ(FrontEnd().GetQuickKillCount(), 1);
        m_pGame->GetGameEvents()->Post(kill);
        if (loaded)
            FrontEnd().StartLoadedGame(nullptr);
        else
            FrontEnd().NewGame();
        playQuickAction();
        m_pGame->DeliverGameEvents();
        EXPECT_EQ(FrontEnd().GetQuickKillCount(), 0);
    }
}

TEST_F(FrontEndTest, DockingPatchesTheMainShipsHullUpToAQuarter)
{
    StartAtMainMenu();
    StartNewGame();
    const int32_t hull = CCampaignWorld::GetDesignHullHealth(CFrontEnd::kMainShipSlot);
    ASSERT_GT(hull, 40);
    for (const auto& c : {std::make_pair(hull / 10, hull / 4), std::make_pair(hull * 3 / 10, hull * 3 / 10)})
    {
        SCOPED_TRACE(c.first);
        FrontEnd().SetMode(0);
        FlowFrame();
        ASSERT_EQ(FrontEnd().GetMode(), 0);
        m_pWorld->m_economy.m_slots[1].m_hullHealth = c.first;
        TakeScreenLog();
        FrontEnd().SetMode(2);
        // Docking is made at once: the station menu shows over the standing world.
        EXPECT_EQ(FrontEnd().GetMode(), 2);
        EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_IN_GAME));
        EXPECT_EQ(TakeScreenLog(), std::vector<std::string>{"activate 1000"});
        EXPECT_EQ(m_pWorld->m_economy.m_slots[1].m_hullHealth, c.second);
        // Leaving for the front end from the station menu.
        FrontEnd().SetMode(1);
        EXPECT_EQ(TakeScreenLog(), std::vector<std::string>{"deactivate 1000"});
        FlowFrame();
        EXPECT_EQ(FrontEnd().GetMode(), 1);
    }
}

TEST_F(FrontEndTest, EnteringPlayClosesTheScreensWindowsAndNoOther)
{
    StartAtMainMenu();
    StartNewGame();
    // The console's window, which the shell makes, and a window of a screen and one of a popup.
    ASSERT_TRUE(m_console.CreateWindow(*m_ui));
    const UIHandle console = m_console.GetWindowHandle();
    WriteLayout("data/frontend/test.txt", "window\n{\nx 10\ny 10\nw 100\nh 100\ncontrolid 2000\nbutton\n{\nx 1\ny 1\n"
                                          "w 20\nh 20\ncontrolid 2001\n}\n}\nwindow\n{\nx 20\ny 20\nw 50\nh 50\n"
                                          "controlid 100\n}\n");
    Screen(SCREEN_MAIN_MENU)->LoadLayout("data/frontend/test.txt");
    EXPECT_EQ(FrontEnd().GetScreenWindows().CountOpen(), 2);
    UIHandle button = kNoHandle;
    ASSERT_TRUE(m_ui->FindHandle(2001, button));

    FrontEnd().SetMode(0);
    FlowFrame();
    EXPECT_EQ(FrontEnd().GetScreenWindows().CountOpen(), 0);
    UIHandle found = kNoHandle;
    EXPECT_FALSE(m_ui->FindHandle(2000, found));
    EXPECT_FALSE(m_ui->FindHandle(100, found));
    EXPECT_EQ(m_ui->GetControl(button), nullptr);
    EXPECT_NE(m_ui->GetControl(console), nullptr);
    m_console.DestroyWindow(*m_ui);
}
