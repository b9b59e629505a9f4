// The game played as a player plays it, headless: the program starts with fresh user folders, the
// logo is skipped with a key, a new campaign is started from the main menu with a typed pilot name,
// the intro is skipped with Escape, and the tutorial's first stretch is played through the
// window's keys and mouse alone: the chats read and turned, the ship flown every way, docked, rocks
// shot and gems pulled in, docked again for the station's jump home, the hub's chats, a station
// turret set to manufacture at the research desk with the list arrows, and back in flight until the
// first aliens arrive; then the tutorial is left through the exit warning for the main menu.
// The test reads the game only to choose its next input; it never sets anything. A picture is
// kept of each screen on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conversationmanager.h"
#include "exitwarning.h"
#include "frontend.h"
#include "game.h"
#include "gamecontrols.h"
#include "ingamescreen.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "playerpilot.h"
#include "playership.h"
#include "playthrough.h"
#include "researchscreen.h"
#include "screentexts.h"
#include "scenetable.h"
#include "station.h"
#include "stationai.h"
#include "stationeconomy.h"
#include "componenttypes.h"
#include "stationpages.h"
#include "uilistbutton.h"
#include "zonemanager.h"

namespace
{
// The lesson at the research desk, where this stretch of the tutorial ends.
constexpr int32_t kResearchLesson = 21;
// The first attack, from the desk, and the first defence, where this stretch ends.
constexpr int32_t kFirstAttackLesson = 5;
constexpr int32_t kDefendLesson = 7;

bool IsAsteroid(CGameObject& object)
{
    return object.GetKind() == OBJECT_KIND_ASTEROID;
}
bool IsGem(CGameObject& object)
{
    const int32_t kind = object.GetConfiguration();
    return IsAsteroid(object) && kind >= 3 && kind <= 8;
}
bool IsAlien(CGameObject& object)
{
    // The lesson's aliens are not the node's to keep: any of the enemy's side counts.
    return object.GetHeader().m_team == TEAM_ENEMY;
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
    // At the research desk: a manufacture project of one copy of the category (and the model at
    // a place of its list, when one is named) set up with the list arrows, a crew of five given,
    // and started.
    void Manufacture(int32_t category, int32_t choice);

    // Plays lesson after lesson, a picture at each lesson's end, until the lesson begins or the
    // tutorial ends.
    void PlayLessonsUntil(int32_t lesson);

    CPlayerPilot m_pilot{m_input};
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
        m_pilot.ReleaseAll();
        if (m_frame % 4 == 0)
            m_input.TapAction(GAME_ACTION_SELECT, 1);
        return;
    }
    // A conversation in flight is turned page by page with the select key.
    if (g_pConversationManager != nullptr && g_pConversationManager->IsAnyPlaying())
    {
        m_pilot.ReleaseAll();
        if (m_frame % 4 == 0)
            m_input.TapAction(GAME_ACTION_SELECT, 1);
        return;
    }
    if (FlowMode() == FLOW_MODE_PLAY)
    {
        Fly(GetMissionState());
        m_pilot.Press();
        return;
    }
    m_pilot.ReleaseAll();
    // Docked in the middle of the fight (the station stands among the aliens): launched again.
    if (FlowMode() == FLOW_MODE_STATION_MENU && GetMissionState().m_tutorialStep == 7 &&
        GetMissionState().m_script.m_subState <= 1)
    {
        if (m_frame % 10 == 0)
            m_input.ClickControl(CInGameScreen::MENU_LAUNCH_FIRST);
        return;
    }
    switch (GetMissionState().m_tutorialStep)
    {
    case 21: Manufacture(COMPONENT_STATION_WEAPON, -1); return;
    default: return;
    }
}

void PlaythroughTest::PlayLessonsUntil(int32_t lesson)
{
    while (GetMissionState().m_mode == MISSION_MODE_TUTORIAL && GetMissionState().m_tutorialStep != lesson)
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
        ASSERT_TRUE(KeepScreen("lesson-" + std::to_string(GetMissionState().m_tutorialStep), 100));
    }
    m_pilot.ReleaseAll();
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
        if (beat < 12 || (beat >= 18 && beat < 30))
            m_pilot.Thrust();
        if (beat >= 40 && beat < 60)
            m_pilot.Reverse();
        if (beat >= 70 && beat < 85)
            m_pilot.TurnLeft();
        if (beat >= 95 && beat < 110)
            m_pilot.TurnRight();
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
    case 5: return;
    case 7:
        if (sub <= 1)
        {
            float distance = 0.0f;
            if (CGameObject* alien = CPlayerPilot::FindNearest(IsAlien, distance))
                m_pilot.Attack(*alien, 260.0f);
        }
        else
            Dock(true);
        return;
    default: return;
    }
}

void PlaythroughTest::Manufacture(int32_t category, int32_t choice)
{
    CFrontEnd* frontEnd = FindFrontEnd();
    auto* desk = frontEnd != nullptr ? dynamic_cast<CResearchScreen*>(frontEnd->GetScreen(ScreenIndex(SCREEN_RESEARCH)))
                                     : nullptr;
    CStationEconomy* economy = FindStationEconomy();
    if (desk == nullptr || economy == nullptr || !IsScreen(SCREEN_RESEARCH))
        return;
    if (m_frame % 6 != 0)
        return;
    // The page's own chat, shown when a start is refused, is read away.
    if (desk->IsBusy())
    {
        m_input.TapAction(GAME_ACTION_SELECT, 1);
        return;
    }
    if (!Shows(CResearchScreen::RND_CATEGORY))
    {
        m_input.ClickControl(CResearchScreen::RND_MANUFACTURE);
        return;
    }
    const auto* categories = FindScreenControl<CUIListButton>(CResearchScreen::RND_CATEGORY);
    const auto* models = FindScreenControl<CUIListButton>(CResearchScreen::RND_DEFINITION);
    const auto* counts = FindScreenControl<CUIListButton>(CResearchScreen::RND_COUNT);
    const std::vector<int32_t>& listed = desk->GetListedCategories();
    if (categories == nullptr || models == nullptr || counts == nullptr)
        return;
    const uint32_t shown = categories->GetSelection();
    if (shown >= listed.size() || listed[shown] != category)
    {
        m_input.ClickControlSide(CResearchScreen::RND_CATEGORY, true);
        return;
    }
    if (choice >= 0 && models->GetSelection() != static_cast<uint32_t>(choice))
    {
        m_input.ClickControlSide(CResearchScreen::RND_DEFINITION, true);
        return;
    }
    if (counts->GetSelection() > 1)
    {
        m_input.ClickControlSide(CResearchScreen::RND_COUNT, false);
        return;
    }
    if (economy->GetManufactureProject().m_rate < 5)
    {
        m_input.ClickControlSide(CResearchScreen::RND_RATE, true);
        return;
    }
    m_input.ClickControl(CResearchScreen::RND_START);
}

void PlaythroughTest::Mine()
{
    float distance = 0.0f;
    if (CGameObject* gem = CPlayerPilot::FindNearest(IsGem, distance); gem != nullptr && distance < 700.0f)
    {
        m_pilot.Collect(gem->GetBody().m_position);
        return;
    }
    if (CGameObject* rock = CPlayerPilot::FindNearest(IsRock, distance))
        m_pilot.Attack(*rock, 240.0f);
}

void PlaythroughTest::Dock(bool call)
{
    CVector2 entrance;
    if (CPlayerPilot::FindPortEntrance(entrance))
    {
        m_pilot.FlyTo(entrance, 20.0f);
        return;
    }
    auto* station = dynamic_cast<CStation*>(CPlayerPilot::Station());
    CPlayerShip* ship = CPlayerPilot::Ship();
    if (station == nullptr || ship == nullptr)
        return;
    // Called, the station opens its ports (again, when a call lapsed).
    const StationAIMode mode = station->GetAI() != nullptr ? station->GetAI()->m_mode : STATION_AI_IDLE;
    if (call && mode != STATION_AI_DOCK_ASKED && mode != STATION_AI_COME && mode != STATION_AI_DOCKED &&
        m_frame - m_lastCall > 50)
    {
        m_lastCall = m_frame;
        m_pilot.CallStation();
    }
    // Ports still shut: wait near the station.
    const CVector2 at = ship->GetBody().m_position;
    const CVector2 away = at - station->GetPosition();
    m_pilot.FlyTo(station->GetPosition() + away * (250.0f / std::max(1.0f, away.Length())), 60.0f);
}
} // namespace

TEST_F(PlaythroughTest, FromTheLogoThroughTheFlightLessonsAndTheResearchDeskToTheFirstAttack)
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
    ASSERT_TRUE(PlayUntil([] { return FlowMode() == FLOW_MODE_PLAY && CPlayerPilot::Ship() != nullptr; }, 400,
                          "the first lesson's flight"));
    EXPECT_STREQ(FindFrontEnd()->GetCampaignWorld().GetPilotName(), "NOVA");
    ASSERT_EQ(GetMissionState().m_mode, MISSION_MODE_TUTORIAL);

    // Lesson after lesson, each with a picture: flying, docking, gems, more gems and the station's
    // jump home, and the hub's chats, until the research lesson begins.
    PlayLessonsUntil(kResearchLesson);
    ASSERT_FALSE(HasFatalFailure());
    m_pilot.ReleaseAll();
    // On the research screen with the gems the lesson gives, the flight lessons taken in order.
    ASSERT_EQ(GetMissionState().m_mode, MISSION_MODE_TUTORIAL);
    EXPECT_EQ(m_lessons, (std::vector<int32_t>{0, 1, 2, 3, 4, 20}));
    EXPECT_TRUE(IsScreen(SCREEN_RESEARCH));
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    for (int32_t kind = 0; kind < 3; ++kind)
        EXPECT_GE(zones->GetEconomy().GetGemStock(kind), 20) << "gem kind " << kind;
    EXPECT_TRUE(FindFrontEnd()->GetCampaignWorld().IsTutorialPending());

    // The desk: a station turret to manufacture, set up with the list arrows and started.
    PlayLessonsUntil(kFirstAttackLesson);
    ASSERT_FALSE(HasFatalFailure());
    const CManufactureProject& project = FindStationEconomy()->GetManufactureProject();
    EXPECT_EQ(project.m_type, COMPONENT_STATION_WEAPON);
    EXPECT_EQ(project.m_count, 1);
    EXPECT_GE(project.m_rate, 5);
    // Back in flight with the station, the aliens come while the station looks on.
    PlayLessonsUntil(kDefendLesson);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_lessons, (std::vector<int32_t>{0, 1, 2, 3, 4, 20, 21, 5}));
    EXPECT_EQ(FlowMode(), FLOW_MODE_PLAY);
    ASSERT_TRUE(PlayUntil(
        [this] {
            if (GetMissionState().m_script.m_subState >= 1)
                return true;
            Act();
            return false;
        },
        400, "the aliens' arrival chat"));
    m_pilot.ReleaseAll();
    ASSERT_TRUE(PlayUntil(
        [] {
            float distance = 0.0f;
            return CPlayerPilot::FindNearest(IsAlien, distance) != nullptr;
        },
        100, "the aliens"));
    ASSERT_TRUE(KeepScreen("aliens"));

    // Escape, and the warning's main menu: the tutorial is left as a player leaves it. A chat
    // that speaks up first is turned to its end, and Escape pressed again.
    ASSERT_TRUE(CInputScript::WaitMs(400));
    int32_t tries = 0;
    ASSERT_TRUE(PlayUntil(
        [this, &tries] {
            if (Shows(CExitWarning::WARNING_MAIN_MENU))
                return true;
            const bool talking = !GetMissionState().m_chatWindowDone ||
                                 (g_pConversationManager != nullptr && g_pConversationManager->IsAnyPlaying());
            // Docked (the station stands among the aliens), the ship is launched first; in flight
            // it keeps fighting between the presses.
            if (++tries % 30 != 0)
            {
                if (!talking && FlowMode() == FLOW_MODE_PLAY)
                {
                    Fly(GetMissionState());
                    m_pilot.Press();
                }
                return false;
            }
            m_pilot.ReleaseAll();
            if (FlowMode() == FLOW_MODE_STATION_MENU)
                m_input.ClickControl(CInGameScreen::MENU_LAUNCH_FIRST);
            else
                m_input.TapKey(talking ? CInputScript::ActionKey(GAME_ACTION_SELECT) : SDL_SCANCODE_ESCAPE);
            return false;
        },
        600, "the exit warning"));
    ASSERT_TRUE(KeepScreen("exit-warning"));
    ASSERT_TRUE(CInputScript::WaitMs(300));
    ASSERT_TRUE(m_input.ClickControl(CExitWarning::WARNING_MAIN_MENU));
    ASSERT_TRUE(PlayUntil([] { return IsScreen(SCREEN_MAIN_MENU) && Shows(CMainMenuScreen::MENU_NEW_GAME); }, 100,
                          "the main menu"));
    ASSERT_TRUE(KeepScreen("main-menu-again"));
    FinishPlaythrough();
}
