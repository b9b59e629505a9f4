// The game played as a player plays it, headless: the program starts with fresh user folders, the
// logo is skipped with a key, a new campaign is started from the main menu with a typed pilot name,
// the intro is skipped with Escape, and the whole tutorial is played through the window's keys and
// mouse alone: the chats read and turned, the ship flown every way, docked, rocks shot and gems
// pulled in, the station's jump home, the hub's chats, a station turret set to manufacture at the
// research desk, the first aliens fought (the exit warning opened and play resumed on the way),
// the station's menu and jump, the turret built on the station screen, a node of the zone map
// flown to, gems mined for a hull, the hull made, a new design started in the fleet and its parts
// fitted on the hull's grid, until the story begins. Then the game is saved and loaded through
// their screens, and the story played on for a minute from the zone map, with its chats' order
// and pauses checked all along. The test reads the game only to choose its next input; it never
// sets anything. A picture is kept of each screen on the way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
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
#include "storyplaythrough.h"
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
#include "campaignworld.h"
#include "chatwatch.h"
#include "hubscreen.h"
#include "shipconfig.h"
#include "zonemap.h"
#include "zonemapdef.h"
#include "zonemapscreen.h"
#include "zonerecord.h"
#include "shipselectscreen.h"
#include "shipconstructscreen.h"
#include "shipconstruct.h"
#include "stationscreen.h"
#include "cargohold.h"
#include "shiploadout.h"

namespace
{
// The lesson at the research desk, where this stretch of the tutorial ends.
constexpr int32_t kResearchLesson = 21;
// The first attack, from the desk, and the first defence, where this stretch ends.
constexpr int32_t kFirstAttackLesson = 5;
constexpr int32_t kDefendLesson = 7;
// The fleet slot of the design the tutorial has the player start.
constexpr int32_t kNewDesignSlot = 2;
// The story played after the load, in game time.
constexpr uint32_t kStoryPlayMs = 60000;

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

class PlaythroughTest : public CStoryPlaythroughTest
{
protected:
    // One frame's decisions of the player: what the screen asks for, given through the keys and
    // the mouse. May run frames itself (a click or a tap takes a few).
    void Act();
    // In flight, by the lesson.
    void Fly(const CMissionState& mission);
    // Gems into the hold: the nearest gem pulled in, else the nearest rock shot.
    void Mine();
    // At the research desk: a manufacture project of one copy of the category (and the model at
    // a place of its list, when one is named) set up with the list arrows, a crew of five given,
    // and started.
    void Manufacture(int32_t category, int32_t choice);
    // Docked, the station's menu as the lesson wants it: launched again, or the station's jump.
    void StationMenu();
    // On the station screen: a stored turret built into the first side mount, its list turned
    // to the turret with the arrow and activated.
    void BuildTurret();
    // On the zone map of the travel lesson: the nearest node the map shows picked with the
    // mouse and flown to, then clicked again to launch there.
    void TravelOnMap();
    // On the zone map of the waiting lesson: the wait button pressed until the hull is built.
    void WaitOnMap();
    // On the ship select screen: a new design started in the first empty slot under the name
    // the game proposes.
    void NewDesign();
    // On the ship construct screen: every part in the stores fitted on the hull's grid.
    void FitParts();

    // Plays the story (the chats read, the map flown, the ship launched and flown) until the
    // condition holds.
    ::testing::AssertionResult PlayStoryUntil(const std::function<bool()>& done, int32_t frames,
                                              const std::string& what)
    {
        return PlayUntil(
            [this, &done] {
                if (done())
                    return true;
                Act();
                return false;
            },
            frames, what);
    }
    // A click on a control once it shows; false when it never does.
    bool ClickWhenShown(int32_t controlId);

    // Plays lesson after lesson, a picture at each lesson's end, until the lesson begins or the
    // tutorial ends.
    void PlayLessonsUntil(int32_t lesson);

    // The lessons in the order they were seen.
    std::vector<int32_t> m_lessons;
    int32_t m_frame = 0;
    // The node the travel lesson flies to; -1 until chosen.
    int32_t m_mapTarget = -1;
    // The grid's cursor as the pilot walks it, row by row.
    uint32_t m_gridStepTime = 0;
    CVector2 m_gridLast;
    bool m_gridAcross = true;
    bool m_gridRight = true;
    bool m_gridDown = true;
};

void PlaythroughTest::Act()
{
    ++m_frame;
    m_chats.Observe();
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
    if (FlowMode() == FLOW_MODE_STATION_MENU)
    {
        StationMenu();
        return;
    }
    switch (GetMissionState().m_tutorialStep)
    {
    case 21: Manufacture(COMPONENT_STATION_WEAPON, -1); return;
    case 22: BuildTurret(); return;
    case 23: TravelOnMap(); return;
    // The hull the lesson asks for is the second of the hull list.
    case 24: Manufacture(COMPONENT_HULL, 1); return;
    case 25: WaitOnMap(); return;
    case 26: NewDesign(); return;
    case 27: FitParts(); return;
    case -1:
        // The story's zone map: entered, and a node flown to and launched into.
        if (IsScreen(SCREEN_ZONE_MAP))
        {
            CZoneMap* map = Map();
            if (map != nullptr && !map->m_active && map->m_state == CZoneMap::kIdle && m_frame % 10 == 0)
                m_input.ClickControl(CZoneMapScreen::MAP_ENTER);
            else
                TravelOnMap();
        }
        return;
    default: return;
    }
}

bool PlaythroughTest::ClickWhenShown(int32_t controlId)
{
    // A screen takes no input in its first quarter second.
    if (!CInputScript::WaitMs(300))
        return false;
    if (!PlayUntil([controlId] { return Shows(controlId); }, 100, "control " + std::to_string(controlId)))
        return false;
    return m_input.ClickControl(controlId);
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
        const int32_t next = GetMissionState().m_tutorialStep;
        ASSERT_TRUE(KeepScreen(next >= 0 ? "lesson-" + std::to_string(next) : "tutorial-done", 100));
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
    case 2: FlyHome(m_pilot, false); return;
    case 3:
        if (sub == 0)
            Mine();
        else
            FlyHome(m_pilot, false);
        return;
    case 4:
        if (sub == 0)
            Mine();
        else
            FlyHome(m_pilot);
        return;
    case 5: return;
    case 9:
    {
        // Gems for the hull: mined until the hold has three of a kind, then brought home.
        const CCargoHold* hold = Hold();
        const bool enough = hold != nullptr && (hold->IsFull() || *std::max_element(std::begin(hold->m_gems),
                                                                                     std::end(hold->m_gems)) >= 3);
        if (enough)
            FlyHome(m_pilot);
        else
            Mine();
        return;
    }
    case 10: FlyHome(m_pilot); return;
    case -1:
    {
        // The story: what comes near is fought, gems are mined, a full hold is brought home.
        const CCargoHold* hold = Hold();
        float distance = 0.0f;
        CGameObject* alien = CPlayerPilot::FindNearest(IsAlien, distance);
        if (hold != nullptr && hold->IsFull())
            FlyHome(m_pilot);
        else if (alien != nullptr && distance < 700.0f)
            m_pilot.Attack(*alien, 220.0f);
        else
            Mine();
        return;
    }
    case 7:
        if (sub <= 1)
        {
            float distance = 0.0f;
            if (CGameObject* alien = CPlayerPilot::FindNearest(IsAlien, distance))
                m_pilot.Attack(*alien, 260.0f);
        }
        else
            FlyHome(m_pilot);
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

void PlaythroughTest::StationMenu()
{
    if (m_frame % 10 != 0)
        return;
    const CMissionState& mission = GetMissionState();
    switch (mission.m_tutorialStep)
    {
    case 7:
        // Docked in the middle of the fight (the station stands among the aliens): launched again.
        if (mission.m_script.m_subState <= 1)
            m_input.ClickControl(CInGameScreen::MENU_LAUNCH_FIRST);
        return;
    case -1:
    case 9: m_input.ClickControl(CInGameScreen::MENU_LAUNCH_FIRST); return;
    case 10:
    case 22: m_input.ClickControl(CInGameScreen::MENU_JUMP); return;
    default: return;
    }
}

void PlaythroughTest::BuildTurret()
{
    CStationEconomy* economy = FindStationEconomy();
    if (!IsScreen(SCREEN_STATION) || economy == nullptr || m_frame % 6 != 0)
        return;
    constexpr int32_t kMount = CStationScreen::STATION_CENTRE_SLOT + 1;
    const auto* list = FindScreenControl<CUIListButton>(kMount);
    if (list == nullptr)
        return;
    if (list->GetSelection() == 0)
        m_input.ClickControlSide(kMount, true);
    else
        m_input.ClickControl(kMount);
}

void PlaythroughTest::TravelOnMap()
{
    CZoneManager* zones = GetRunningZoneManager();
    CZoneMap* map = Map();
    if (!IsScreen(SCREEN_ZONE_MAP) || zones == nullptr || map == nullptr || !map->m_active ||
        map->m_state != CZoneMap::kIdle || m_frame % 8 != 0)
        return;
    const CZoneRecord* record = zones->GetCurrentRecord();
    const int32_t zone = zones->GetCurrentZone();
    const int32_t here = zones->GetCurrentNode();
    if (m_mapTarget < 0 && record != nullptr)
    {
        // The nearest node within the map's reach that it shows: no danger, nothing hidden.
        const CZoneMapDef& def = record->m_mapDef;
        float best = 0.0f;
        for (int32_t node = 0; node < def.GetNodeCount(); ++node)
        {
            if (node == here || Hidden(node) || IsDangerMapNode(def.GetNodeType(node)) ||
                !def.IsWithin(here, node, map->GetNormalReach()))
                continue;
            const float d = (map->GetNodePosition(zone, node, CZoneMap::kNormalView) -
                             map->GetNodePosition(zone, here, CZoneMap::kNormalView))
                                .Length();
            if (m_mapTarget < 0 || d < best)
            {
                m_mapTarget = node;
                best = d;
            }
        }
    }
    if (m_mapTarget < 0)
        return;
    const int32_t node = here == m_mapTarget ? here : m_mapTarget;
    const CVector2 at = map->GetNodePosition(zone, node, CZoneMap::kNormalView);
    const auto x = static_cast<int32_t>(at.x);
    const auto y = static_cast<int32_t>(at.y);
    // The pointer comes over the node from beside it and rests there until the node is picked;
    // there a click flies to it, or, once arrived, launches.
    if (here != m_mapTarget && map->m_selectedNode != node)
    {
        m_input.MoveMouseTo(x + 30, y + 30);
        m_input.MoveMouseTo(x, y);
        return;
    }
    m_input.ClickAt(x, y);
}

void PlaythroughTest::WaitOnMap()
{
    CZoneMap* map = Map();
    if (!IsScreen(SCREEN_ZONE_MAP) || map == nullptr || map->m_state != CZoneMap::kIdle || m_frame % 10 != 0)
        return;
    m_input.ClickControl(CZoneMapScreen::MAP_WAIT);
}

void PlaythroughTest::NewDesign()
{
    if (!IsScreen(SCREEN_SHIP_SELECT) || m_frame % 10 != 0)
        return;
    if (Shows(CShipSelectScreen::POPUP_YES))
        m_input.ClickControl(CShipSelectScreen::POPUP_YES);
    else
        m_input.ClickControl(CShipSelectScreen::SELECT_SLOT_FIRST);
}

void PlaythroughTest::FitParts()
{
    CFrontEnd* frontEnd = FindFrontEnd();
    auto* screen = frontEnd != nullptr ? dynamic_cast<CShipConstructScreen*>(
                                             frontEnd->GetScreen(ScreenIndex(SCREEN_SHIP_CONSTRUCT)))
                                       : nullptr;
    CShipConstruct* model = frontEnd != nullptr ? frontEnd->GetShipConstruct() : nullptr;
    CStationEconomy* economy = FindStationEconomy();
    CGame* game = GetGame();
    if (!IsScreen(SCREEN_SHIP_CONSTRUCT) || screen == nullptr || model == nullptr || economy == nullptr ||
        game == nullptr)
        return;
    // The screen's own chat (the Done button's reminder) is read away.
    if (screen->GetChatWindow() != kNoHandle)
    {
        if (m_frame % 6 == 0)
            m_input.TapAction(GAME_ACTION_SELECT, 1);
        return;
    }
    if (model->IsCarrying())
    {
        // The part follows the cursor over the grid: where it fits it is put down; else the
        // cursor goes on along the rows, one step a press (the grid takes one a quarter second).
        const uint32_t now = game->GetGameTime();
        if (now - m_gridStepTime < 300)
            return;
        m_gridStepTime = now;
        const CVector2 cursor = model->GetCursor();
        if (model->IsPlacementValid())
        {
            m_input.TapAction(GAME_ACTION_FIRE1, 2);
            return;
        }
        const bool moved = cursor.x != m_gridLast.x || cursor.y != m_gridLast.y;
        m_gridLast = cursor;
        if (!moved && m_gridAcross)
        {
            // The row's end: one row down (or up, at the grid's foot), then back along it.
            m_gridAcross = false;
            m_gridRight = !m_gridRight;
            m_input.TapAction(m_gridDown ? GAME_ACTION_REVERSE : GAME_ACTION_THRUST, 2);
            return;
        }
        if (!moved && !m_gridAcross)
            m_gridDown = !m_gridDown;
        m_gridAcross = true;
        m_input.TapAction(m_gridRight ? GAME_ACTION_TURN_RIGHT : GAME_ACTION_TURN_LEFT, 2);
        return;
    }
    if (m_frame % 8 != 0 || screen->IsBusy())
        return;
    // The next part to fit: those that need the outside first.
    int32_t wanted = COMPONENT_NONE;
    for (const int32_t type : {COMPONENT_ENGINE, COMPONENT_WEAPON_PROJECTILE_GUN, COMPONENT_WEAPON_MISSILE,
                               COMPONENT_GENERATOR, COMPONENT_GRAVITY_BEAM})
        if (economy->FindStoreSlot(type, 0) >= 0)
        {
            wanted = type;
            break;
        }
    if (wanted == COMPONENT_NONE)
        return;
    if (!screen->IsAdding())
    {
        m_input.ClickControl(CShipConstructScreen::CONSTRUCT_ADD);
        return;
    }
    const auto* categories = FindScreenControl<CUIListButton>(CShipConstructScreen::CONSTRUCT_CATEGORIES);
    if (categories == nullptr)
        return;
    if (screen->GetCategoryType(static_cast<int32_t>(categories->GetSelection())) != wanted)
    {
        m_input.ClickControlSide(CShipConstructScreen::CONSTRUCT_CATEGORIES, true);
        return;
    }
    // The part picked up from its list.
    m_gridLast = CVector2(-1.0f, -1.0f);
    m_gridAcross = true;
    m_input.ClickControl(CShipConstructScreen::CONSTRUCT_DEFINITIONS);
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
} // namespace

TEST_F(PlaythroughTest, FromTheLogoThroughEveryLessonIntoTheStorySavedAndLoaded)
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
    ASSERT_TRUE(TypePilotName(kPilotName));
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
    EXPECT_STREQ(FindFrontEnd()->GetCampaignWorld().GetPilotName(), kPilotName);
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
            if (Shows(CExitWarning::WARNING_RESUME))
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
    ASSERT_TRUE(m_input.ClickControl(CExitWarning::WARNING_RESUME));
    ASSERT_TRUE(PlayUntil([] { return !Shows(CExitWarning::WARNING_RESUME); }, 100, "the game resumed"));

    // The rest of the tutorial: the defence, the station's menu and its jump, a turret built,
    // the zone map, gems for a hull, the hull made, a new design and its parts fitted.
    PlayLessonsUntil(-1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_lessons, (std::vector<int32_t>{0, 1, 2, 3, 4, 20, 21, 5, 7, 8, 22, 23, 9, 10, 24, 25, 26, 27}));
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_STORY);
    EXPECT_FALSE(FindFrontEnd()->GetCampaignWorld().IsTutorialPending());
    // What the tutorial left: the new design on the hull it made, the turret on the station.
    const CShipConfig* design = CCampaignWorld::GetDesign(kNewDesignSlot);
    ASSERT_NE(design, nullptr);
    const std::string designName = design->m_ident;
    EXPECT_EQ(design->m_hull, 2);
    EXPECT_TRUE(FindStationEconomy()->GetTurretSlot(1)->m_built);

    // Out through the fleet and the hub to the main menu; saved, and loaded back, through their
    // screens.
    ASSERT_TRUE(ClickWhenShown(CShipConstructScreen::CONSTRUCT_DONE));
    ASSERT_TRUE(PlayUntil([] { return IsScreen(SCREEN_SHIP_SELECT); }, 100, "the fleet"));
    ASSERT_TRUE(ClickWhenShown(CShipSelectScreen::SELECT_BACK));
    ASSERT_TRUE(PlayUntil([] { return IsScreen(SCREEN_HUB); }, 100, "the hub"));
    ASSERT_TRUE(KeepScreen("hub"));
    // Saved under a typed name (the slot then holds it), and loaded.
    ASSERT_TRUE(SaveAndLoad(kTrainedSlot, "TRAINED"));
    ASSERT_TRUE(CInputScript::Frames(10));
    ASSERT_TRUE(KeepScreen("hub-loaded"));
    // The loaded game is the story's, the tutorial behind it, with what the tutorial built.
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_STORY);
    EXPECT_EQ(GetMissionState().m_tutorialStep, -1);
    EXPECT_FALSE(FindFrontEnd()->GetCampaignWorld().IsTutorialPending());
    const CShipConfig* loadedDesign = CCampaignWorld::GetDesign(kNewDesignSlot);
    ASSERT_NE(loadedDesign, nullptr);
    EXPECT_EQ(loadedDesign->m_ident, designName);
    EXPECT_EQ(loadedDesign->m_hull, 2);
    EXPECT_TRUE(FindStationEconomy()->GetTurretSlot(1)->m_built);

    // On into the story: the zone map from the hub, its chats read, the nearest node flown to and
    // launched into, and a minute of play; the story's chats are told by its rules all along.
    m_mapTarget = -1;
    ASSERT_TRUE(ClickWhenShown(CHubScreen::HUB_ZONE_MAP));
    ASSERT_TRUE(PlayStoryUntil([] { return IsScreen(SCREEN_ZONE_MAP); }, 200, "the zone map"));
    ASSERT_TRUE(KeepScreen("zone-map"));
    ASSERT_TRUE(PlayStoryUntil(
        [] {
            CPlayerShip* ship = CPlayerPilot::Ship();
            return FlowMode() == FLOW_MODE_PLAY && ship != nullptr && !ship->GetHeader().m_frozen &&
                   ship->GetHeader().m_dockMode == 0;
        },
        3000, "the flight in the story"))
        << "flow mode " << FlowMode() << ", ship " << (CPlayerPilot::Ship() != nullptr) << ", frozen "
        << (CPlayerPilot::Ship() != nullptr && CPlayerPilot::Ship()->GetHeader().m_frozen) << ", dock mode "
        << (CPlayerPilot::Ship() != nullptr ? CPlayerPilot::Ship()->GetHeader().m_dockMode : -1) << ", chat "
        << GetMissionState().m_chatId << ", window done " << GetMissionState().m_chatWindowDone << ", screen "
        << (FindFrontEnd() != nullptr ? FindFrontEnd()->GetCurrentScreenIndex() : -1) << ", warp state "
        << *GetGame()->GetWarpState();
    ASSERT_TRUE(KeepScreen("story-flight"));
    const uint32_t flown = GetGame()->GetGameTime();
    ASSERT_TRUE(PlayStoryUntil([flown] { return GetGame()->GetGameTime() - flown >= kStoryPlayMs; }, 3000,
                               "a minute of the story"));
    ASSERT_TRUE(KeepScreen("story-played"));
    m_chats.Check();
    EXPECT_FALSE(m_chats.Told().empty()) << "the story told nothing";
    for (const CChatWatch::CTold& told : m_chats.Told())
        std::printf("chat %d told at %u ms, last seen at %u ms\n", told.m_chat, told.m_start, told.m_end);
    // The campaign's playthrough goes on with this game from its save.
    KeepSaves();
    FinishPlaythrough();
}
