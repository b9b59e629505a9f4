// The game played as a player plays it, headless: the program starts with fresh user folders, the
// logo is skipped with a key, a new campaign is started from the main menu with a typed pilot name,
// the intro is skipped with Escape, and the tutorial's first stretch is played through the
// window's keys and mouse alone: the chats read and turned, the ship flown every way, docked, rocks
// shot and gems pulled in, docked again for the station's jump home, and the hub's chats, until
// the research lesson begins; then the tutorial is left through the exit warning for the main menu.
// The test reads the game only to choose its next input; it never sets anything. A picture is
// kept of each screen on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversationmanager.h"
#include "exitwarning.h"
#include "frontend.h"
#include "game.h"
#include "gamecontrols.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "playership.h"
#include "playthrough.h"
#include "scenetable.h"
#include "shippilot.h"
#include "zonemanager.h"

namespace
{
// The lesson at the research desk, where this stretch of the tutorial ends.
constexpr int32_t kResearchLesson = 21;

bool IsAsteroid(CGameObject& object)
{
    return object.GetKind() == OBJECT_KIND_ASTEROID;
}
bool IsGem(CGameObject& object)
{
    const int32_t kind = object.GetConfiguration();
    return IsAsteroid(object) && kind >= 3 && kind <= 8;
}
bool IsRock(CGameObject& object)
{
    const int32_t kind = object.GetConfiguration();
    return IsAsteroid(object) && kind >= 0 && kind <= 2;
}

int32_t FlowMode()
{
    return GetGame() != nullptr ? GetGame()->GetGameFlowMode() : -1;
}

bool IsScreen(int32_t id)
{
    CFrontEnd* frontEnd = FindFrontEnd();
    return frontEnd != nullptr && frontEnd->GetCurrentScreenIndex() == ScreenIndex(id);
}

bool Shows(int32_t controlId)
{
    int32_t x = 0;
    int32_t y = 0;
    return CInputScript::FindControlPoint(controlId, x, y);
}

class PlaythroughTest : public CPlaythroughTest
{
protected:
    // One frame's decisions of the player: what the screen asks for, given through the keys and
    // the mouse. May run frames itself (a click or a tap takes a few).
    void Act();
    // In flight, by the lesson.
    void Fly(const CMissionState& mission);
    // Gems into the hold: the nearest gem pulled in, else the nearest rock shot.
    void Mine();
    // The station called (twice: it comes to the ship) and its open port flown into.
    void Dock(bool call);

    CShipPilot m_pilot{m_input};
    // The lessons in the order they were seen.
    std::vector<int32_t> m_lessons;
    int32_t m_frame = 0;
    int32_t m_lastCall = -1000;
};

void PlaythroughTest::Act()
{
    ++m_frame;
    const int32_t lesson = GetMissionState().m_tutorialStep;
    if (m_lessons.empty() || m_lessons.back() != lesson)
        m_lessons.push_back(lesson);
    // A chat window on a screen is read to its end.
    if (!GetMissionState().m_chatWindowDone)
    {
        // The chat's box answers the select key, page by page.
        m_pilot.LetGo();
        if (m_frame % 4 == 0)
            m_input.TapAction(GAME_ACTION_SELECT, 1);
        return;
    }
    // A conversation in flight is turned page by page with the select key.
    if (g_pConversationManager != nullptr && g_pConversationManager->IsAnyPlaying())
    {
        m_pilot.LetGo();
        if (m_frame % 4 == 0)
            m_input.TapAction(GAME_ACTION_SELECT, 1);
        return;
    }
    // The hub's lesson speaks through chat windows only.
    if (FlowMode() == FLOW_MODE_PLAY)
        Fly(GetMissionState());
    else
        m_pilot.LetGo();
}

void PlaythroughTest::Fly(const CMissionState& mission)
{
    const int32_t sub = mission.m_script.m_subState;
    switch (mission.m_tutorialStep)
    {
    case 1:
    {
        // Every way of flying once: thrust, a second press to boost, reverse, left and right.
        const int32_t beat = m_frame % 120;
        m_input.HoldAction(GAME_ACTION_THRUST, beat < 12 || (beat >= 18 && beat < 30));
        m_input.HoldAction(GAME_ACTION_REVERSE, beat >= 40 && beat < 60);
        m_input.HoldAction(GAME_ACTION_TURN_LEFT, beat >= 70 && beat < 85);
        m_input.HoldAction(GAME_ACTION_TURN_RIGHT, beat >= 95 && beat < 110);
        return;
    }
    case 2: Dock(false); return;
    case 3:
        if (sub == 0)
            Mine();
        else
            Dock(false);
        return;
    case 4:
        if (sub == 0)
            Mine();
        else
            Dock(true);
        return;
    default: m_pilot.LetGo(); return;
    }
}

void PlaythroughTest::Mine()
{
    CPlayerShip* ship = CShipPilot::Ship();
    if (ship == nullptr)
        return;
    float distance = 0.0f;
    if (CGameObject* gem = CShipPilot::FindNearest(IsGem, distance); gem != nullptr && distance < 700.0f)
    {
        m_pilot.Collect(*gem);
        return;
    }
    m_input.HoldAction(GAME_ACTION_TRACTOR, false);
    if (CGameObject* rock = CShipPilot::FindNearest(IsRock, distance))
        m_pilot.Attack(*rock, 240.0f, false);
    else
        m_pilot.LetGo();
}

void PlaythroughTest::Dock(bool call)
{
    m_input.HoldAction(GAME_ACTION_FIRE1, false);
    m_input.HoldAction(GAME_ACTION_FIRE2, false);
    m_input.HoldAction(GAME_ACTION_TRACTOR, false);
    CVector2 entrance;
    if (CShipPilot::FindPortEntrance(entrance))
    {
        m_pilot.SteerTo(entrance, true);
        return;
    }
    CGameObject* station = CShipPilot::Station();
    // Called, the station opens a port; called again, it comes to the ship.
    if (call && station != nullptr && m_frame - m_lastCall > 90)
    {
        m_lastCall = m_frame;
        m_pilot.LetGo();
        m_input.TapAction(GAME_ACTION_CALL_STATION, 2);
        m_input.Frames(4);
        m_input.TapAction(GAME_ACTION_CALL_STATION, 2);
        return;
    }
    if (station != nullptr)
        m_pilot.SteerTo(station->GetPosition(), true);
    else
        m_pilot.LetGo();
}
} // namespace

TEST_F(PlaythroughTest, FromTheLogoThroughTheFlightLessonsToTheResearchDesk)
{
    ASSERT_TRUE(StartPlaythrough());
    ASSERT_TRUE(PlayUntil(
        [] {
            CMissionController* missions = FindMissionController();
            return missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_LOGO;
        },
        400, "the logo"));
    // The logo fades in first.
    ASSERT_TRUE(CInputScript::WaitMs(1500));
    ASSERT_TRUE(KeepScreen("logo"));
    ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_RETURN));
    ASSERT_TRUE(PlayUntil([] { return IsScreen(SCREEN_MAIN_MENU) && Shows(CMainMenuScreen::MENU_NEW_GAME); }, 200,
                          "the main menu"));
    ASSERT_TRUE(CInputScript::WaitMs(400));
    ASSERT_TRUE(KeepScreen("main-menu"));

    // A new campaign under a name of our own, with the tutorial.
    ASSERT_TRUE(m_input.ClickControl(CMainMenuScreen::MENU_NEW_GAME));
    ASSERT_TRUE(PlayUntil([] { return Shows(CMainMenuScreen::NAME_EDIT); }, 20, "the pilot's name popup"));
    ASSERT_TRUE(m_input.ClickControl(CMainMenuScreen::NAME_EDIT));
    for (int32_t i = 0; i < 8; ++i)
        ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_DELETE, 1));
    ASSERT_TRUE(m_input.TypeText("NOVA"));
    ASSERT_TRUE(KeepScreen("pilot-name"));
    ASSERT_TRUE(m_input.ClickControl(CMainMenuScreen::NAME_START_TUTORIAL));
    ASSERT_TRUE(PlayUntil(
        [] {
            CMissionController* missions = FindMissionController();
            return missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_INTRO;
        },
        100, "the intro"));
    ASSERT_TRUE(CInputScript::WaitMs(700));
    ASSERT_TRUE(KeepScreen("intro"));
    ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(PlayUntil([] { return FlowMode() == FLOW_MODE_PLAY && CShipPilot::Ship() != nullptr; }, 400,
                          "the first lesson's flight"));
    EXPECT_STREQ(FindFrontEnd()->GetCampaignWorld().GetPilotName(), "NOVA");
    ASSERT_EQ(GetMissionState().m_mode, MISSION_MODE_TUTORIAL);

    // Lesson after lesson, each with a picture: flying, docking, gems, more gems and the station's
    // jump home, and the hub's chats, until the research lesson begins.
    while (GetMissionState().m_mode == MISSION_MODE_TUTORIAL && GetMissionState().m_tutorialStep != kResearchLesson)
    {
        const int32_t step = GetMissionState().m_tutorialStep;
        ASSERT_TRUE(PlayUntil(
            [this, step] {
                if (GetMissionState().m_mode != MISSION_MODE_TUTORIAL || GetMissionState().m_tutorialStep != step)
                    return true;
                Act();
                return false;
            },
            3000, "the end of lesson " + std::to_string(step)))
            << "stalled at sub-state " << GetMissionState().m_script.m_subState << ", flow mode " << FlowMode();
        ASSERT_TRUE(KeepScreen("lesson-" + std::to_string(GetMissionState().m_tutorialStep)));
    }
    m_pilot.LetGo();
    // On the research screen with the gems the lesson gives, the flight lessons taken in order.
    ASSERT_EQ(GetMissionState().m_mode, MISSION_MODE_TUTORIAL);
    EXPECT_EQ(m_lessons, (std::vector<int32_t>{0, 1, 2, 3, 4, 20}));
    EXPECT_TRUE(IsScreen(SCREEN_RESEARCH));
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    for (int32_t kind = 0; kind < 3; ++kind)
        EXPECT_GE(zones->GetEconomy().GetGemStock(kind), 20) << "gem kind " << kind;
    EXPECT_TRUE(FindFrontEnd()->GetCampaignWorld().IsTutorialPending());

    // Escape, and the warning's main menu: the tutorial is left as a player leaves it.
    ASSERT_TRUE(PlayUntil([] { return GetMissionState().m_chatWindowDone; }, 50, "the research lesson's chat"));
    ASSERT_TRUE(CInputScript::WaitMs(400));
    ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(PlayUntil([] { return Shows(CExitWarning::WARNING_MAIN_MENU); }, 50, "the exit warning"));
    ASSERT_TRUE(KeepScreen("exit-warning"));
    ASSERT_TRUE(CInputScript::WaitMs(300));
    ASSERT_TRUE(m_input.ClickControl(CExitWarning::WARNING_MAIN_MENU));
    ASSERT_TRUE(PlayUntil([] { return IsScreen(SCREEN_MAIN_MENU) && Shows(CMainMenuScreen::MENU_NEW_GAME); }, 100,
                          "the main menu"));
    ASSERT_TRUE(KeepScreen("main-menu-again"));
    FinishPlaythrough();
}
