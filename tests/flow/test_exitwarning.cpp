// The Escape key: in play it opens the exit warning once per press (never while the world is held,
// a chat waits, a scene holds the game or the game is already lost), the warning pauses the game
// and holds the flow (the lessons too) while it is open, and its buttons resume, leave for the main
// menu at the next frame or quit; it is read after the frame's mode request is carried out; on the
// front end's screens it goes back to each screen's place, and the dead screen's way back shows the
// main menu once. The program's services, made and gone before in the same process, leave nothing
// that holds Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "application.h"
#include "deadscreen.h"
#include "exitwarning.h"
#include "flowfixture.h"
#include "game.h"
#include "gamecontrols.h"
#include "gravdrivescreen.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playservices.h"
#include "uimanager.h"
#include "uitextbox.h"

namespace
{
class ExitWarningTest : public CFlowTest
{
protected:
    void SetUp() override
    {
        CFlowTest::SetUp();
        g_quitRequested = false;
        InitGame();
        FlowFrame();
        TakeScreenLog();
    }
    void TearDown() override
    {
        g_quitRequested = false;
        CFlowTest::TearDown();
    }
    // The real dead screen and record card among the recording screens.
    std::unique_ptr<CGameFlow> CreateFrontEnd() override
    {
        return std::make_unique<CFrontEnd>([this](CFrontEnd& frontEnd, int32_t id) -> std::unique_ptr<CScreen> {
            if (id == SCREEN_DEAD || id == SCREEN_GRAV_DRIVE)
                return CFrontEnd::MakeGameScreen(frontEnd, id);
            auto screen = std::make_unique<CTestScreen>(frontEnd, id, m_screenLog);
            // The main menu's own window, shown while it is current.
            if (id == SCREEN_MAIN_MENU)
                screen->LoadRoot("data/frontend/main.txt", SCREEN_MAIN_MENU);
            return screen;
        });
    }
    // Play with the ship and the station of a campaign node.
    void StartPlay()
    {
        FrontEnd().NewGame();
        FrontEnd().SetMode(FLOW_MODE_PLAY);
        FlowFrame();
        ASSERT_EQ(FrontEnd().GetMode(), FLOW_MODE_PLAY);
        CObjectManager& objects = *m_pGame->GetObjectManager();
        ASSERT_TRUE(objects.CreateObject(OBJECT_KIND_DUMB, *m_pGame->GetPlayerShipId()));
        FindGameObject(*m_pGame->GetPlayerShipId())->GetBody().m_health = 100;
        if (FindGameObject(*m_pGame->GetStationId()) == nullptr)
            ASSERT_TRUE(objects.CreateObject(OBJECT_KIND_DUMB, *m_pGame->GetStationId()));
        FindGameObject(*m_pGame->GetStationId())->GetBody().m_health = 100;
        Mission().m_mode = MISSION_MODE_STORY;
        TakeScreenLog();
    }
    // Escape held down for a frame.
    void EscapeFrame()
    {
        m_input.m_keys[CExitWarning::kEscapeKey] = true;
        FlowFrame();
        m_input.m_keys[CExitWarning::kEscapeKey] = false;
    }
    CExitWarning& Warning() { return FrontEnd().GetExitWarning(); }
    void Press(int32_t controlId)
    {
        Warning().OnEvent(controlId, UI_EVENT_ACTIVATE);
    }
};
} // namespace

TEST_F(ExitWarningTest, EscapeInPlayOpensTheWarningOncePerPressAndItPausesTheGame)
{
    StartPlay();
    EscapeFrame();
    ASSERT_TRUE(Warning().IsOpen());
    EXPECT_TRUE(m_pGame->IsPaused());
    EXPECT_TRUE(FrontEnd().GetFlags().m_exitPopup);
    EXPECT_FALSE(Mission().m_permissions.m_worldRunning);
    EXPECT_EQ(m_ui->GetFocusedControlId(), CExitWarning::WARNING_RESUME);
    // The campaign's text, not the tutorial's.
    const auto* message = Find<CUITextBox>(CExitWarning::WARNING_MESSAGE);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetTextId(), 0xA0000003u);

    // Resume closes it and lets the game go on.
    Press(CExitWarning::WARNING_RESUME);
    EXPECT_FALSE(Warning().IsOpen());
    EXPECT_FALSE(m_pGame->IsPaused());
    EXPECT_FALSE(FrontEnd().GetFlags().m_exitPopup);
    EXPECT_TRUE(Mission().m_permissions.m_worldRunning);
    UIHandle window = kNoHandle;
    EXPECT_FALSE(m_ui->FindHandle(CExitWarning::WARNING_WINDOW, window));

    // Escape pressed again within a quarter of a second of the last does nothing; after it, it
    // opens the warning again.
    EscapeFrame();
    EXPECT_FALSE(Warning().IsOpen());
    m_clock.Advance(CExitWarning::kGuardMs);
    EscapeFrame();
    ASSERT_TRUE(Warning().IsOpen());

    // The marker blinks every quarter of a second while it is open.
    UIHandle marker = kNoHandle;
    ASSERT_TRUE(m_ui->FindHandle(CExitWarning::WARNING_MARKER, marker));
    const bool shown = m_ui->GetControl(marker)->IsVisible();
    m_clock.Advance(CExitWarning::kBlinkMs);
    FlowFrame();
    EXPECT_NE(m_ui->GetControl(marker)->IsVisible(), shown);
    // Held, Escape does not open a second warning over the first.
    m_input.m_keys[CExitWarning::kEscapeKey] = true;
    for (int32_t i = 0; i < 8; ++i)
        FlowFrame();
    m_input.m_keys[CExitWarning::kEscapeKey] = false;
    EXPECT_TRUE(Warning().IsOpen());
}

// A run of the whole program (its services, as the headless tests make them) registers the game's
// object kinds; once those services are gone, play entered here is entered as without them, at a
// node where no home station of the game's own warps in with the ship docked and the world held.
TEST_F(ExitWarningTest, EscapeInPlayOpensTheWarningAfterTheProgramsServicesHaveComeAndGone)
{
    {
        const CPlayServiceFactory services;
    }
    StartPlay();
    m_clock.Advance(CExitWarning::kGuardMs);
    EscapeFrame();
    EXPECT_TRUE(Warning().IsOpen());
}

TEST_F(ExitWarningTest, EscapeDoesNothingWhileTheGameIsHeldOrAlreadyLost)
{
    StartPlay();
    struct CCase
    {
        const char* m_what;
        std::function<void()> m_set;
        std::function<void()> m_clear;
    };
    CObjectManager& objects = *m_pGame->GetObjectManager();
    const std::vector<CCase> cases = {
        {"a conversation plays", [this] { m_conversation = true; }, [this] { m_conversation = false; }},
        {"a chat window waits", [this] { Mission().m_chatWindowDone = false; },
         [this] { Mission().m_chatWindowDone = true; }},
        {"the world is frozen", [this] { *m_pGame->GetFrozenFlag() = true; },
         [this] { *m_pGame->GetFrozenFlag() = false; }},
        {"the player is docked", [this] { *m_pGame->GetDockedFlag() = true; },
         [this] { *m_pGame->GetDockedFlag() = false; }},
        {"the station is wrecked", [this] { FindGameObject(*m_pGame->GetStationId())->GetBody().m_health = 0; },
         [this] { FindGameObject(*m_pGame->GetStationId())->GetBody().m_health = 100; }},
        {"the ship is gone",
         [this, &objects] {
             objects.QueueDelete(*m_pGame->GetPlayerShipId());
             objects.ProcessDeletions();
         },
         [this, &objects] {
             ASSERT_TRUE(objects.CreateObject(OBJECT_KIND_DUMB, *m_pGame->GetPlayerShipId()));
             FindGameObject(*m_pGame->GetPlayerShipId())->GetBody().m_health = 100;
         }},
        {"the station is gone in a campaign node",
         [this, &objects] {
             objects.QueueDelete(*m_pGame->GetStationId());
             objects.ProcessDeletions();
         },
         [this, &objects] {
             ASSERT_TRUE(objects.CreateObject(OBJECT_KIND_DUMB, *m_pGame->GetStationId()));
             FindGameObject(*m_pGame->GetStationId())->GetBody().m_health = 100;
         }},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        c.m_set();
        m_clock.Advance(CExitWarning::kGuardMs);
        EscapeFrame();
        EXPECT_FALSE(Warning().IsOpen());
        c.m_clear();
    }
    // Quick action goes on without its station: the warning opens.
    objects.QueueDelete(*m_pGame->GetStationId());
    objects.ProcessDeletions();
    m_pGame->GetPlayState().m_quickAction = true;
    m_clock.Advance(CExitWarning::kGuardMs);
    EscapeFrame();
    EXPECT_TRUE(Warning().IsOpen());
}

TEST_F(ExitWarningTest, AModeAskedForInOneFrameIsEnteredInTheNextBeforeEscapeIsRead)
{
    StartPlay();
    // Play asks for the front end (the ship warped out), and Escape is down in the next frame:
    // the front end comes first, on the zone map, and Escape goes back from there to the hub.
    // No warning opens over a play that has already ended.
    FrontEnd().SetMode(FLOW_MODE_FRONT_END);
    m_clock.Advance(CExitWarning::kGuardMs);
    EscapeFrame();
    EXPECT_FALSE(Warning().IsOpen());
    EXPECT_FALSE(m_pGame->IsPaused());
    EXPECT_EQ(FrontEnd().GetMode(), FLOW_MODE_FRONT_END);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
}

TEST_F(ExitWarningTest, WhileTheWarningIsOpenTheLessonsDoNotRun)
{
    StartPlay();
    // The tutorial's flying lesson, which counts the arrows' actions as flying.
    Mission().m_mode = MISSION_MODE_TUTORIAL;
    Mission().m_tutorialStep = 1;
    Mission().m_script.m_subState = 0;
    m_clock.Advance(CExitWarning::kGuardMs);
    EscapeFrame();
    ASSERT_TRUE(Warning().IsOpen());
    // The arrows move between the warning's buttons: the lesson does not see them.
    CGameControls& controls = *m_pGame->GetControls();
    for (int32_t i = 0; i < 4; ++i)
    {
        controls.MarkDown(GAME_ACTION_TURN_LEFT);
        FlowFrame();
    }
    EXPECT_FALSE(Mission().m_flySeen[GAME_ACTION_TURN_LEFT - GAME_ACTION_THRUST]);
    // Resumed, the lesson counts them again.
    Press(CExitWarning::WARNING_RESUME);
    controls.MarkDown(GAME_ACTION_TURN_LEFT);
    FlowFrame();
    EXPECT_TRUE(Mission().m_flySeen[GAME_ACTION_TURN_LEFT - GAME_ACTION_THRUST]);
}

TEST_F(ExitWarningTest, TheEscapeThatSkipsAScenePausesNothingUntilItIsLetGo)
{
    StartPlay();
    m_clock.Advance(CExitWarning::kGuardMs);
    // Escape goes down while a scene holds the game (and skips it), and stays down into play.
    m_input.m_keys[CExitWarning::kEscapeKey] = true;
    EXPECT_FALSE(Warning().UpdateEscape(true));
    for (int32_t i = 0; i < 4; ++i)
    {
        m_clock.Advance(CExitWarning::kGuardMs);
        EXPECT_FALSE(Warning().UpdateEscape(false));
    }
    EXPECT_FALSE(Warning().IsOpen());
    // Let go and pressed again, it pauses the game.
    m_input.m_keys[CExitWarning::kEscapeKey] = false;
    EXPECT_FALSE(Warning().UpdateEscape(false));
    m_input.m_keys[CExitWarning::kEscapeKey] = true;
    EXPECT_TRUE(Warning().UpdateEscape(false));
    m_input.m_keys[CExitWarning::kEscapeKey] = false;
    EXPECT_TRUE(Warning().IsOpen());
}

TEST_F(ExitWarningTest, TheMainMenuButtonEndsTheLevelAtTheNextFrameAndQuitEndsTheProgram)
{
    StartPlay();
    EscapeFrame();
    ASSERT_TRUE(Warning().IsOpen());
    Press(CExitWarning::WARNING_MAIN_MENU);
    EXPECT_FALSE(Warning().IsOpen());
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateLevel);
    FlowFrame();
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateInitialised);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    EXPECT_FALSE(FrontEnd().IsGameInProgress());

    StartPlay();
    m_clock.Advance(CExitWarning::kGuardMs);
    EscapeFrame();
    ASSERT_TRUE(Warning().IsOpen());
    Press(CExitWarning::WARNING_QUIT);
    EXPECT_TRUE(g_quitRequested);
}

TEST_F(ExitWarningTest, OnTheFrontEndEscapeGoesBackAsEachScreenSays)
{
    FrontEnd().NewGame();
    struct CCase
    {
        int32_t m_screen;
        int32_t m_back;
    };
    const CCase cases[] = {
        {SCREEN_OPTIONS, SCREEN_MAIN_MENU},   {SCREEN_CONTROLS, SCREEN_MAIN_MENU},
        {SCREEN_SAVE, SCREEN_MAIN_MENU},      {SCREEN_LOAD, SCREEN_MAIN_MENU},
        {SCREEN_HALL_OF_FAME, SCREEN_MAIN_MENU}, {SCREEN_HUB, SCREEN_MAIN_MENU},
        {SCREEN_ZONE_MAP, SCREEN_HUB},        {SCREEN_SHIP_SELECT, SCREEN_HUB},
        {SCREEN_RESEARCH, SCREEN_HUB},        {SCREEN_STATION, SCREEN_HUB},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_screen);
        FrontEnd().SetScreen(ScreenIndex(c.m_screen));
        TakeScreenLog();
        m_clock.Advance(CExitWarning::kGuardMs);
        EscapeFrame();
        const std::vector<std::string> log = TakeScreenLog();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], "deactivate " + std::to_string(c.m_screen));
        EXPECT_EQ(log[1], "activate " + std::to_string(c.m_back));
        EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(c.m_back));
    }
    // The record card goes back to the hall of fame's main menu, or from the station to the hub.
    auto* card = dynamic_cast<CGravDriveScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_GRAV_DRIVE)));
    ASSERT_NE(card, nullptr);
    for (const bool fromStation : {false, true})
    {
        card->SetFromStation(fromStation);
        FrontEnd().SetScreen(ScreenIndex(SCREEN_GRAV_DRIVE));
        m_clock.Advance(CExitWarning::kGuardMs);
        EscapeFrame();
        EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(fromStation ? SCREEN_HUB : SCREEN_MAIN_MENU));
    }
}

TEST_F(ExitWarningTest, EscapeOnTheDeadScreenEndsTheGameAndShowsTheMainMenuOnce)
{
    FrontEnd().NewGame();
    FrontEnd().SetScreen(ScreenIndex(SCREEN_DEAD));
    TakeScreenLog();
    m_clock.Advance(CExitWarning::kGuardMs);
    EscapeFrame();
    EXPECT_FALSE(FrontEnd().IsGameInProgress());
    EXPECT_EQ(m_pGame->GetGameState(), kGameStateInitialised);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    std::vector<std::string> log = TakeScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "activate 2000"), 1);
}

TEST_F(ExitWarningTest, TheTutorialsFrontEndStepsOpenTheWarningUnlessTheScreenIsBusy)
{
    FrontEnd().NewGame();
    Mission().m_mode = MISSION_MODE_TUTORIAL;
    FrontEnd().SetScreen(ScreenIndex(SCREEN_RESEARCH));
    TakeScreenLog();
    m_clock.Advance(CExitWarning::kGuardMs);
    EscapeFrame();
    ASSERT_TRUE(Warning().IsOpen());
    const auto* message = Find<CUITextBox>(CExitWarning::WARNING_MESSAGE);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetTextId(), 0x01000004u);
    // Over a screen the bars go off while it is open; the screen stays.
    EXPECT_FALSE(FrontEnd().GetFlags().m_barsEnabled);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_RESEARCH));
    // Leaving for the main menu from the front end ends the game at once and the tutorial with it.
    Press(CExitWarning::WARNING_MAIN_MENU);
    EXPECT_TRUE(FrontEnd().GetFlags().m_barsEnabled);
    EXPECT_EQ(Mission().m_mode, MISSION_MODE_NONE);
    EXPECT_FALSE(FrontEnd().IsGameInProgress());
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
}
