// The main menu with its real layouts: which buttons it enables, the pilot-name popup (the name
// read and cut, the difficulty stepped and put back on cancel, the start without the tutorial
// held back), the campaign's start after the intro and its first lesson's conversation, quick
// action's and survival's starts, the quit confirmation and Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "application.h"
#include "conversationmanager.h"
#include "flowfixture.h"
#include "game.h"
#include "mainmenuscreen.h"
#include "runningservices.h"
#include "uieditbox.h"
#include "uimanager.h"

namespace
{
class MainMenuTest : public CFlowTest
{
protected:
    void SetUp() override
    {
        CFlowTest::SetUp();
        g_quitRequested = false;
        InitGame(true);
        FlowFrame();
        m_pMenu = dynamic_cast<CMainMenuScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_MAIN_MENU)));
        ASSERT_NE(m_pMenu, nullptr);
    }
    void TearDown() override
    {
        g_quitRequested = false;
        CFlowTest::TearDown();
    }
    // The control's activation, as its button raises it once the menu's guard has passed.
    void Press(int32_t controlId)
    {
        m_clock.Advance(CScreen::kInputGuardMs);
        CScreen::EventCallback(m_pMenu, controlId, UI_EVENT_ACTIVATE, 0);
    }
    bool IsEnabled(int32_t controlId)
    {
        UIHandle handle = kNoHandle;
        return m_ui->FindHandle(controlId, handle) && m_ui->GetControl(handle)->IsEnabled();
    }
    // Types a name into the popup's name box and chooses a start.
    void EnterName(const char* name, int32_t start = CMainMenuScreen::NAME_START_TUTORIAL)
    {
        Press(CMainMenuScreen::MENU_NEW_GAME);
        auto* edit = Find<CUIEditBox>(CMainMenuScreen::NAME_EDIT);
        ASSERT_NE(edit, nullptr);
        edit->SetText(name);
        Press(start);
    }

    CMainMenuScreen* m_pMenu = nullptr;
};
} // namespace

TEST_F(MainMenuTest, ItsButtonsAreEnabledByTheGamesStateAndTheScreensThatExist)
{
    // No game: nothing to continue or save; quick action and survival start games; the other
    // screens of the fixture exist, but no save does.
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_NEW_GAME));
    EXPECT_FALSE(IsEnabled(CMainMenuScreen::MENU_CONTINUE));
    EXPECT_FALSE(IsEnabled(CMainMenuScreen::MENU_LOAD));
    EXPECT_FALSE(IsEnabled(CMainMenuScreen::MENU_SAVE));
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_OPTIONS));
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_HALL_OF_FAME));
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_QUICK_ACTION));
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_SURVIVAL));
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_QUIT));

    // With a game in progress: continue and save, and no quick action.
    FrontEnd().NewGame();
    m_pMenu->Activate();
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_CONTINUE));
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_SAVE));
    EXPECT_FALSE(IsEnabled(CMainMenuScreen::MENU_QUICK_ACTION));
}

TEST_F(MainMenuTest, AButtonOfAScreenTheGameLacksStaysDisabled)
{
    // The game's own screens: the hub does not exist yet, so continue stays off (load too, with
    // no save); the options and the hall of fame do.
    DestroyGame();
    m_gameScreens = true;
    InitGame();
    FlowFrame();
    for (int32_t id : {CMainMenuScreen::MENU_LOAD, CMainMenuScreen::MENU_CONTINUE})
        EXPECT_FALSE(IsEnabled(id)) << id;
    for (int32_t id : {CMainMenuScreen::MENU_NEW_GAME, CMainMenuScreen::MENU_QUICK_ACTION,
                       CMainMenuScreen::MENU_SURVIVAL, CMainMenuScreen::MENU_QUIT,
                       CMainMenuScreen::MENU_OPTIONS, CMainMenuScreen::MENU_HALL_OF_FAME})
        EXPECT_TRUE(IsEnabled(id)) << id;
}

TEST_F(MainMenuTest, ThePilotsNameIsReadWithoutSpacesAndNeverEmpty)
{
    struct CCase
    {
        const char* m_typed;
        const char* m_name;
    };
    for (const CCase& c : {CCase{"NOVA", "NOVA"}, CCase{"A C E", "ACE"}, CCase{"", "KESTREL"},
                           CCase{"        ", "KESTREL"}, CCase{"MAVERICK", "MAVERICK"}})
    {
        SCOPED_TRACE(c.m_typed);
        ASSERT_NO_FATAL_FAILURE(EnterName(c.m_typed));
        EXPECT_TRUE(m_pMenu->IsStartRequested());
        // The name box has the focus, so play's keys are off while the name is typed.
        EXPECT_EQ(m_ui->GetFocusedControlId(), CMainMenuScreen::NAME_EDIT);
        EXPECT_FALSE(GetGame()->GetControls()->AreKeysEnabled());
        // The name is read in the next update, which also locks the popup and gives play its
        // keys back.
        m_pMenu->Update();
        EXPECT_TRUE(GetGame()->GetControls()->AreKeysEnabled());
        EXPECT_TRUE(m_pMenu->IsNameTaken());
        EXPECT_STREQ(FrontEnd().GetCampaignWorld().GetPilotName(), c.m_name);
        EXPECT_FALSE(IsEnabled(CMainMenuScreen::NAME_EDIT));
        EXPECT_FALSE(IsEnabled(CMainMenuScreen::POPUP_CANCEL));
        m_pMenu->OnEscape();
    }
    // A longer name from anywhere keeps its first eight characters.
    FrontEnd().GetCampaignWorld().SetPilotName("ABCDEFGHIJ");
    EXPECT_STREQ(FrontEnd().GetCampaignWorld().GetPilotName(), "ABCDEFGH");
}

TEST_F(MainMenuTest, TheDifficultyStepsRoundAndCancellingPutsItBack)
{
    FrontEnd().GetCampaignWorld().SetDifficulty(0);
    m_pMenu->Activate();
    Press(CMainMenuScreen::MENU_NEW_GAME);
    // The popup starts on normal.
    EXPECT_EQ(FrontEnd().GetCampaignWorld().GetDifficulty(), 1);
    Press(CMainMenuScreen::NAME_DIFFICULTY);
    EXPECT_EQ(FrontEnd().GetCampaignWorld().GetDifficulty(), 2);
    Press(CMainMenuScreen::NAME_DIFFICULTY);
    EXPECT_EQ(FrontEnd().GetCampaignWorld().GetDifficulty(), 0);
    Press(CMainMenuScreen::NAME_DIFFICULTY);
    Press(CMainMenuScreen::POPUP_CANCEL);
    EXPECT_EQ(m_pMenu->GetPopup(), kNoHandle);
    EXPECT_EQ(FrontEnd().GetCampaignWorld().GetDifficulty(), 0);
    EXPECT_EQ(m_ui->GetFocusedControlId(), CMainMenuScreen::MENU_NEW_GAME);
}

TEST_F(MainMenuTest, TheStartWithoutTheTutorialWaitsUntilTheTutorialWasFinished)
{
    Press(CMainMenuScreen::MENU_NEW_GAME);
    ASSERT_TRUE(FrontEnd().GetCampaignWorld().IsTutorialPending());
    EXPECT_FALSE(IsEnabled(CMainMenuScreen::NAME_START));
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::NAME_START_TUTORIAL));
}

TEST_F(MainMenuTest, TheCampaignStartsAfterTheIntroWithTheTutorialsFirstLesson)
{
    m_pMenu->SetInputGuard(0);
    ASSERT_NO_FATAL_FAILURE(EnterName("NOVA"));
    m_pMenu->Update();
    // The intro is asked for (its file is there); then the new game, once it no longer plays.
    m_pMenu->Update();
    EXPECT_TRUE(m_pMenu->IsIntroStarted());
    EXPECT_EQ(Missions().GetSceneIndex(), 2);
    Missions().StopScene();
    m_pMenu->Update();
    EXPECT_FALSE(m_pMenu->IsIntroStarted());
    EXPECT_TRUE(FrontEnd().IsGameInProgress());
    EXPECT_EQ(static_cast<CScriptedConversations*>(GetConversations())->m_namedPilot, "NOVA");
    EXPECT_EQ(Mission().m_mode, MISSION_MODE_TUTORIAL);
    EXPECT_EQ(Mission().m_tutorialStep, 0);

    // The first lesson: a ship of its own to fly, no weapons, no beam, no station, nothing
    // spawned; play is entered.
    FlowFrame();
    const CMissionPermissions& permissions = Mission().m_permissions;
    EXPECT_TRUE(permissions.m_noStation);
    EXPECT_FALSE(permissions.m_fireGroup1);
    EXPECT_FALSE(permissions.m_fireGroup2);
    EXPECT_FALSE(permissions.m_tractorBeam);
    EXPECT_FALSE(permissions.m_summonStation);
    EXPECT_FALSE(permissions.m_zoneSimulation);
    EXPECT_FALSE(permissions.m_stationHudAllowed);
    EXPECT_FALSE(permissions.m_stationIconHints);
    EXPECT_TRUE(permissions.m_thrust);
    EXPECT_TRUE(permissions.m_worldRunning);
    EXPECT_EQ(FrontEnd().GetMode(), 0);
    // Without a station the main ship starts at 30 % of its hull.
    const int32_t hull = CCampaignWorld::GetDesignHullHealth(CFrontEnd::kMainShipSlot);
    EXPECT_EQ(m_pWorld->m_economy.m_slots[1].m_hullHealth, static_cast<int32_t>(0.3f * static_cast<float>(hull)));
}

TEST_F(MainMenuTest, TheFirstLessonHoldsTheWorldWhileItsConversationPlaysThenTeachesFlying)
{
    // The tutorial's first conversation, a page of one line, in its slot.
    CConversationManager chats;
    std::filesystem::create_directories("data/chat");
    std::ofstream("data/chat/first.txt") << "CONVERSATION\n{\n\tx\t16\n\ty\t12\n\twidth\t440\n"
                                            "\timageheight\t0\n\ttextheight\t64\n\tEnglish\n\t{\n"
                                            "\t\tpage0\n\t\t{\n\t\t\tline0\tFly.\n\t\t}\n\t}\n}\n";
    int32_t slot = -1;
    ASSERT_TRUE(chats.Load("data/chat/first.txt", 0, slot));
    ASSERT_EQ(slot, 0);
    m_pMenu->SetInputGuard(0);
    ASSERT_NO_FATAL_FAILURE(EnterName("NOVA"));
    m_pMenu->Update();
    m_pMenu->Update();
    Missions().StopScene();
    m_pMenu->Update();
    ASSERT_EQ(Mission().m_tutorialStep, 0);

    // The ship flies in for five seconds of game time; then the world holds for the chat.
    int32_t frames = 0;
    while (!chats.IsPlaying(0) && frames++ < 200)
        FlowFrame();
    ASSERT_TRUE(chats.IsPlaying(0));
    EXPECT_GE(frames, 5000 / 40);
    EXPECT_FALSE(Mission().m_permissions.m_worldRunning);
    FlowFrame();
    EXPECT_EQ(Mission().m_tutorialStep, 0) << "the lesson waits while the chat plays";
    EXPECT_FALSE(Missions().IsObjectiveShown());

    // Select completes the page and then turns it, which ends the chat: the flying lesson
    // starts with its objective and the world runs again.
    frames = 0;
    while (chats.IsPlaying(0) && frames++ < 100)
    {
        m_pGame->GetControls()->MarkDown(0);
        chats.UpdateAll();
        FlowFrame();
    }
    ASSERT_FALSE(chats.IsPlaying(0));
    FlowFrame();
    EXPECT_EQ(Mission().m_tutorialStep, 1);
    // The flying lesson's clock has started: ten seconds at least.
    EXPECT_EQ(Mission().m_script.m_subState, 1);
    EXPECT_GE(Mission().m_script.m_timer, m_pGame->GetGameTime() + 10000 - 80);
    EXPECT_TRUE(Mission().m_permissions.m_worldRunning);
    EXPECT_TRUE(Missions().IsObjectiveShown());
}

TEST_F(MainMenuTest, QuickActionAndSurvivalStartAtTheirNodeWithTheirStockAndClock)
{
    struct CCase
    {
        const char* m_what;
        int32_t m_button;
        int32_t m_start;
        bool m_survival;
        bool m_timed;
    };
    for (const CCase& c :
         {CCase{"quick action", CMainMenuScreen::MENU_QUICK_ACTION, CMainMenuScreen::QUICK_START, false, false},
          CCase{"timed survival", CMainMenuScreen::MENU_SURVIVAL, CMainMenuScreen::SURVIVAL_TIMED, true, true},
          CCase{"plain survival", CMainMenuScreen::MENU_SURVIVAL, CMainMenuScreen::SURVIVAL_PLAIN, true, false}})
    {
        SCOPED_TRACE(c.m_what);
        m_pMenu->Activate();
        Press(c.m_button);
        ASSERT_NE(m_pMenu->GetPopup(), kNoHandle);
        Press(c.m_start);
        const CPlayState& play = m_pGame->GetPlayState();
        EXPECT_EQ(play.m_quickAction, !c.m_survival);
        EXPECT_EQ(play.m_survival, c.m_survival);
        if (c.m_survival)
        {
            EXPECT_EQ(play.m_timedSurvival, c.m_timed);
            EXPECT_EQ(play.m_survivalStartTime, m_pGame->GetGameTime());
            EXPECT_EQ(play.m_stageStartTime, m_pGame->GetGameTime());
        }
        EXPECT_EQ(play.m_gameStartTime, m_pGame->GetGameTime());
        const CCampaignWorld& campaign = FrontEnd().GetCampaignWorld();
        EXPECT_EQ(campaign.GetCurrentNode(), 12);
        EXPECT_EQ(campaign.GetAddedZoneTime(0) % CMainMenuScreen::kArcadeZoneTime, 0u);
        EXPECT_GE(campaign.GetAddedZoneTime(0), CMainMenuScreen::kArcadeZoneTime);
        EXPECT_EQ((std::vector<int32_t>{m_pWorld->m_economy.m_gems[0], m_pWorld->m_economy.m_gems[1],
                                        m_pWorld->m_economy.m_gems[2]}),
                  (std::vector<int32_t>{25, 12, 6}));
        // The pod's slot flies the main ship's hull too.
        const int32_t hull = CCampaignWorld::GetDesignHullHealth(CFrontEnd::kMainShipSlot);
        EXPECT_EQ(m_pWorld->m_economy.m_slots[0].m_hullHealth, hull);
        EXPECT_EQ(m_pWorld->m_economy.m_slots[1].m_hullHealth, hull);
        EXPECT_EQ(Mission().m_mode, MISSION_MODE_STORY);
        // Play begins at the next frame.
        EXPECT_EQ(FrontEnd().GetMode(), 1);
        FlowFrame();
        EXPECT_EQ(FrontEnd().GetMode(), 0);
        // Back to the menu for the next case.
        FrontEnd().RequestMainMenu();
        FlowFrame();
        m_pMenu = dynamic_cast<CMainMenuScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_MAIN_MENU)));
        ASSERT_NE(m_pMenu, nullptr);
        EXPECT_FALSE(m_pGame->GetPlayState().m_quickAction);
    }
}

TEST_F(MainMenuTest, QuitAsksFirstAndEscapeLeavesAnyPopupForTheQuitButton)
{
    Press(CMainMenuScreen::MENU_QUIT);
    EXPECT_TRUE(m_pMenu->IsExitConfirmOpen());
    Press(CMainMenuScreen::POPUP_CANCEL);
    EXPECT_FALSE(m_pMenu->IsExitConfirmOpen());
    EXPECT_EQ(m_pMenu->GetPopup(), kNoHandle);
    EXPECT_FALSE(g_quitRequested);

    // Escape from the name popup after a change of difficulty.
    FrontEnd().GetCampaignWorld().SetDifficulty(2);
    m_pMenu->Activate();
    Press(CMainMenuScreen::MENU_NEW_GAME);
    m_pMenu->OnEscape();
    EXPECT_EQ(m_pMenu->GetPopup(), kNoHandle);
    EXPECT_EQ(FrontEnd().GetCampaignWorld().GetDifficulty(), 2);
    EXPECT_EQ(m_ui->GetFocusedControlId(), CMainMenuScreen::MENU_QUIT);

    Press(CMainMenuScreen::MENU_QUIT);
    Press(CMainMenuScreen::EXIT_QUIT);
    EXPECT_TRUE(g_quitRequested);
}
