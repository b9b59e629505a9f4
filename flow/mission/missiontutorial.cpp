// The tutorial's lessons: flying, docking, gems, the first attack and the station menu in flight;
// the hub, research, the station's turrets, the zone map, the fleet and the ship designer on the
// front end's screens. Each lesson is a short chain of waits over the script's sub-state; in
// flight the lessons speak through conversations, on the screens through chat windows.
#include <cmath>

#include "campaignworld.h"
#include "console.h"
#include "conversationmanager.h"
#include "game.h"
#include "hudbar.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "screen.h"
#include "sfxemitter.h"
#include "uicontrol.h"
#include "uimanager.h"
#include "worldinterface.h"
#include "zonemanager.h"
#include "zonemap.h"

namespace
{
// Step 0 holds the world back this long before its first conversation.
constexpr uint32_t kFirstLessonDelayMs = 5000;
// Step 1: the flying lesson lasts at least this long, at most that, and waits a second once
// every lesson was seen.
constexpr uint32_t kFlyShortestMs = 10000;
// Step 1 goes on once at least 10 s have passed, and either 20 s have passed or one second has
// passed since every fly lesson was first seen. Traced: all seen at 4 s still waits until 10 s;
// all seen at 12 s goes on at 13 s; never all seen goes on at 20 s.
constexpr uint32_t kFlyLongestMs = 20000;
constexpr uint32_t kFlySeenPauseMs = 1000;
// The actions the flying lesson looks for: up, down, left, right (and the boost).
constexpr int32_t kFirstFlyAction = 4;
// Step 5: the look at the arriving aliens lasts this long.
constexpr uint32_t kAttackLookMs = 3000;
// Step 8: the station's projects are brought on by so much zone time.
constexpr uint32_t kStationMenuZoneTimeMs = 3 * 60000;
// The cargo value that ends the gem lessons, and the stock each gem kind gets on the hub.
constexpr int32_t kGemLessonValue = 10;
// The hub lesson raises each stock below 20 up to 20 and leaves larger stocks as they are.
constexpr int32_t kHubGemStock = 20;
// Step 9 ends when any gem stock reaches this.
constexpr int32_t kHullGemsEnough = 3;
// The hull the tutorial builds, its component type, and the node its first fight is in.
constexpr int32_t kTutorialHull = 2;
// Step 25 waits for HasStoredComponent(7, 2), and step 9 prices its refill with GetHullCost(2).
constexpr int32_t kHullComponent = 7;
// Step 21 sets the campaign world to this node before it switches the flow back to play.
constexpr int32_t kFirstFightNode = 5;
// The fleet lesson's parts (definition 0 of each): engine, generator, two projectile guns, two
// missile launchers and a gravity beam.
constexpr int32_t kFleetLessonParts[] = {1, 2, 4, 4, 5, 5, 8};
// The station's third icon, hidden through the first lessons.
constexpr int32_t kHiddenStationIcon = 2;
// Step 0 hides HUD bars 4 to 7 and station icons 0 to 3. UpdateTutorial hides icon 2 again on
// every frame of steps 1 to 4.
constexpr int32_t kFirstStationBar = 4;
constexpr int32_t kLastStationBar = 7;
constexpr int32_t kStationIcons = 4;

// The tutorial's conversations, each in its own slot.
enum TutorialChat : int32_t
{
    // These values are conversation slots and are passed straight to RunConversation and
    // StartConversation, without the story chats' shift.
    LESSON_CHAT_WELCOME = 0,
    LESSON_CHAT_STATION_ARRIVES = 1,
    LESSON_CHAT_DOCKED = 2,
    LESSON_CHAT_GEMS_DOCKED = 3,
    LESSON_CHAT_MORE_GEMS = 4,
    LESSON_CHAT_ATTACK = 5,
    LESSON_CHAT_ALIENS_COME = 6,
    LESSON_CHAT_ALIENS_GONE = 7,
    LESSON_CHAT_STATION_MENU = 8,
    LESSON_CHAT_HULL_GEMS = 9,
    LESSON_CHAT_BACK_AT_STATION = 10,
    LESSON_CHAT_GEMS_GATHERED = 11,
};

// Null without a page host. The id goes through ScreenIndex before the lookup.
CScreen* FindScreen(int32_t id)
{
    CPageHost* frontEnd = FindPageHost();
    return frontEnd != nullptr ? frontEnd->GetScreen(ScreenIndex(id)) : nullptr;
}

// Hides the screen's root window through the global UI manager. Nothing happens if the screen, the
// manager or the control is missing.
void HideScreenWindow(int32_t id)
{
    CScreen* screen = FindScreen(id);
    if (screen != nullptr && g_pUIManager != nullptr)
        if (CUIControl* window = g_pUIManager->GetControl(screen->GetRootWindow()))
            window->SetVisible(false);
}

void GoToScreen(int32_t id)
{
    if (CPageHost* frontEnd = FindPageHost())
        frontEnd->SetScreen(ScreenIndex(id));
}

bool IsCurrentScreen(int32_t id)
{
    CPageHost* frontEnd = FindPageHost();
    return frontEnd != nullptr && frontEnd->GetCurrentScreenIndex() == ScreenIndex(id);
}

void HideFrontEndGemBars()
{
    if (CPageHost* frontEnd = FindPageHost())
        for (int32_t kind = 0; kind < 3; ++kind)
            frontEnd->GetStationGemBar(kind).Hide();
}

// Null when there is no game or no zone manager; each caller checks for this.
CGameEconomy* Economy()
{
    CGame* game = GetGame();
    return game != nullptr && game->GetZoneManager() != nullptr ? &game->GetZoneManager()->GetEconomy() : nullptr;
}
} // namespace

// Called each frame. It dispatches on m_tutorialStep: steps 0 to 10 are flight lessons and steps
// 20 to 27 are front-end lessons. Each lesson hands over through GoToStep, and the order is not
// numeric: 4 goes to 20, 21 back to 5, 5 to 7, 8 to 22, 23 to 9, and 10 to 24. Step 27 ends in
// FinishTutorial.
void CMissionController::UpdateTutorial()
{
    const int32_t step = m_state.m_tutorialStep;
    // The station's third icon waits until the lessons about the station are over.
    if (step >= 1 && step <= 4)
        if (CGameHud* hud = GetGame() != nullptr ? GetGame()->GetHud() : nullptr)
            hud->ShowStationIcon(kHiddenStationIcon, false);
    switch (step)
    {
    case 0:
        // Step 0 has no helper for sub-state 0: sub-state 0 is the setup, and any other sub-state
        // is the wait that follows it.
        if (m_state.m_script.m_subState == 0)
            StartFirstLesson();
        else
            UpdateFirstLesson();
        break;
    case 1: UpdateFlyingLesson(); break;
    case 2: UpdateDockingLesson(); break;
    case 3: UpdateGemLesson(); break;
    case 4: UpdateMoreGemsLesson(); break;
    case 5: UpdateFirstAttackLesson(); break;
    case 7: UpdateDefendLesson(); break;
    case 8: UpdateStationMenuLesson(); break;
    case 9: UpdateHullGemsLesson(); break;
    case 10: UpdateBackToStationLesson(); break;
    case 20: UpdateHubLesson(); break;
    case 21: UpdateResearchLesson(); break;
    case 22: UpdateStationScreenLesson(); break;
    case 23: UpdateZoneMapLesson(); break;
    case 24: UpdateResearchAgainLesson(); break;
    case 25: UpdateHullLesson(); break;
    case 26: UpdateFleetLesson(); break;
    case 27: UpdateDesignLesson(); break;
    default: break; // steps 6 and 11-19 do not exist
    }
}

// Resetting the sub-state to 0 lets the next lesson arm its own timers. The objective flag set
// here is only the starting value; the lesson changes it as it goes.
void CMissionController::GoToStep(int32_t step, bool showObjective)
{
    m_state.m_tutorialStep = step;
    m_state.m_script.m_subState = 0;
    m_objectiveShown = showObjective;
}

void CMissionController::StartFirstLesson()
{
    CGame* game = GetGame();
    if (CGameHud* hud = game != nullptr ? game->GetHud() : nullptr)
    {
        for (int32_t bar = kFirstStationBar; bar <= kLastStationBar; ++bar)
            hud->ShowBar(static_cast<HudBar>(bar), false);
        for (int32_t icon = 0; icon < kStationIcons; ++icon)
            hud->ShowStationIcon(icon, false);
    }
    // Flying comes first: no weapons, no beam, no station to call, no spawning.
    CMissionPermissions& permissions = m_state.m_permissions;
    // The permissions restart from the type's defaults before the flight lesson's restrictions are
    // applied, so nothing granted by an earlier run carries over.
    permissions = CMissionPermissions();
    permissions.m_stationHudAllowed = false;
    permissions.m_fireGroup1 = false;
    permissions.m_fireGroup2 = false;
    permissions.m_tractorBeam = false;
    permissions.m_summonStation = false;
    permissions.m_zoneSimulation = false;
    permissions.m_stationIconHints = false;
    permissions.m_noStation = true;
    if (CGameFlow* frontEnd = game != nullptr ? game->GetFrontEnd() : nullptr)
        frontEnd->SetMode(FLOW_MODE_PLAY);
    // The delay is in game time: the welcome conversation starts 5 s after this setup.
    m_state.m_script.m_timer = GameTime() + kFirstLessonDelayMs;
    m_state.m_script.m_subState = 1;
}

void CMissionController::UpdateFirstLesson()
{
    CMissionScript& script = m_state.m_script;
    if (script.m_subState == 1)
    {
        if (!HasPassed(GameTime(), script.m_timer))
            return;
        // The commander's welcome; the world holds still until it has been read.
        m_state.m_permissions.m_worldRunning = false;
        script.m_subState = 2;
    }
    // RunConversation starts the welcome on its first call and returns true once the conversation
    // is no longer playing.
    if (script.m_subState == 2 && RunConversation(LESSON_CHAT_WELCOME))
    {
        // A key still held from the last page must not fly the ship.
        ResyncControls();
        m_state.m_permissions.m_worldRunning = true;
        GoToStep(1, true);
    }
}

void CMissionController::UpdateFlyingLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    CGame* game = GetGame();
    const uint32_t now = GameTime();
    switch (script.m_subState)
    {
    case 0:
        // All timers are absolute game times. An m_timer3 of 0 means not every lesson has been
        // seen yet.
        script.m_timer = now + kFlyShortestMs;
        script.m_timer2 = now + kFlyLongestMs;
        script.m_timer3 = 0;
        for (bool& seen : m_state.m_flySeen)
            seen = false;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
    {
        bool allSeen = true;
        // The first kFlyLessons - 1 lessons read action 4 + lesson. The last reads the play
        // state's boost flag instead. A lesson once seen stays seen for the rest of the step.
        for (int32_t lesson = 0; lesson < kFlyLessons; ++lesson)
        {
            bool& seen = m_state.m_flySeen[lesson];
            if (game != nullptr && lesson < kFlyLessons - 1)
            {
                const CActionState* action = game->GetControls()->GetAction(kFirstFlyAction + lesson);
                seen = seen || (action != nullptr && action->IsDown());
            }
            else if (game != nullptr)
            {
                seen = seen || game->GetPlayState().m_boostUsed;
            }
            allSeen = allSeen && seen;
        }
        // The one-second pause starts on the first frame in which all lessons are seen and is
        // never reset afterwards.
        if (allSeen && script.m_timer3 == 0)
            script.m_timer3 = now + kFlySeenPauseMs;
        const bool seenAndPaused = script.m_timer3 != 0 && HasPassed(now, script.m_timer3);
        if (!HasPassed(now, script.m_timer) || !(HasPassed(now, script.m_timer2) || seenAndPaused))
            return;
        // The station comes: the ship waits while it warps in.
        m_objectiveShown = false;
        // Thrust stays off from here until sub-state 5, when the station has been called.
        permissions.m_thrust = false;
        GetPlay().BringInStation();
        permissions.m_stationHudAllowed = true;
        script.m_subState = 2;
        return;
    }
    case 2:
        // The ports are opened only once the station is present and has finished warping.
        if (!GetPlay().IsStationPresent() || GetPlay().IsStationWarping())
            return;
        GetPlay().OpenPorts();
        permissions.m_stationIconHints = false;
        script.m_subState = 3;
        return;
    case 3:
        if (!GetPlay().ArePortsOpen())
            return;
        script.m_subState = 4;
        [[fallthrough]];
    case 4:
        if (!RunConversation(LESSON_CHAT_STATION_ARRIVES))
            return;
        ResyncControls();
        // After the conversation the camera goes back to the ship, and sub-state 5 waits for it to
        // settle before calling the station.
        GetPlay().FollowWithCamera(GetPlay().GetShipId(), true);
        script.m_subState = 5;
        return;
    case 5:
        if (!GetPlay().IsCameraSettled())
            return;
        GetPlay().CallStation();
        permissions.m_thrust = true;
        GoToStep(2, true);
        return;
    default: return;
    }
}

void CMissionController::UpdateDockingLesson()
{
    CMissionScript& script = m_state.m_script;
    switch (script.m_subState)
    {
    case 0:
        // Sub-state 2 launches the ship, and the step ends only once the ports report closed again
        // in sub-state 3.
        if (!GetPlay().ArePortsClosed())
            return;
        m_objectiveShown = false;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        if (!RunConversation(LESSON_CHAT_DOCKED))
            return;
        ResyncControls();
        script.m_subState = 2;
        return;
    case 2:
        if (!GetPlay().IsShipDocked())
            return;
        GetPlay().LaunchShip();
        script.m_subState = 3;
        return;
    case 3:
        if (!GetPlay().ArePortsClosed())
            return;
        GoToStep(3, true);
        // Fire group 1 and the beam are granted right after the step has moved on, so the gem
        // lesson starts with them.
        m_state.m_permissions.m_fireGroup1 = true;
        m_state.m_permissions.m_tractorBeam = true;
        return;
    default: return;
    }
}

void CMissionController::UpdateGemLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    switch (script.m_subState)
    {
    case 0:
        // A cargo value of 10 ends the gathering. Until then the lesson waits with the permissions
        // step 2 left in place.
        if (GetPlay().GetCargoValue() < kGemLessonValue)
            return;
        // Enough gems: the station opens up for them.
        m_objectiveShown = false;
        permissions.m_thrust = false;
        permissions.m_fireGroup1 = false;
        permissions.m_tractorBeam = false;
        GetPlay().FollowWithCamera(GetPlay().GetStationId(), true);
        GetPlay().OpenPorts();
        script.m_subState = 1;
        return;
    case 1:
        // The || short-circuits, so the conversation only starts once the ports are open.
        if (!GetPlay().ArePortsOpen() || !RunConversation(LESSON_CHAT_GEMS_GATHERED))
            return;
        m_objectiveShown = true;
        GetPlay().CallStation();
        GetPlay().FollowWithCamera(GetPlay().GetShipId(), true);
        permissions.m_thrust = true;
        script.m_subState = 2;
        return;
    case 2:
        if (!GetPlay().ArePortsClosed())
            return;
        m_objectiveShown = false;
        script.m_subState = 3;
        [[fallthrough]];
    case 3:
        if (!RunConversation(LESSON_CHAT_GEMS_DOCKED))
            return;
        ResyncControls();
        script.m_subState = 4;
        return;
    case 4:
        if (!GetPlay().IsShipDocked())
            return;
        // The hand-over happens while the ship is docked, before it is launched.
        GetPlay().HandOverGemLesson();
        GetPlay().LaunchShip();
        script.m_subState = 5;
        return;
    case 5:
        if (!GetPlay().ArePortsClosed())
            return;
        GoToStep(4, true);
        permissions.m_fireGroup1 = true;
        permissions.m_tractorBeam = true;
        permissions.m_summonStation = true;
        return;
    default: return;
    }
}

void CMissionController::UpdateMoreGemsLesson()
{
    CMissionScript& script = m_state.m_script;
    switch (script.m_subState)
    {
    case 0:
    {
        // The lesson goes on at a cargo value of 10, or sooner when the node has no resources left
        // to gather.
        const bool resources = GetPlay().NodeHasResources();
        if (GetPlay().GetCargoValue() < kGemLessonValue && resources)
            return;
        script.m_subState = 1;
        return;
    }
    case 1:
        if (!GetPlay().IsShipDocked())
            return;
        m_objectiveShown = false;
        script.m_subState = 2;
        [[fallthrough]];
    case 2:
        if (!RunConversation(LESSON_CHAT_MORE_GEMS))
            return;
        ResyncControls();
        // The station leaves with the ship inside; its departure takes the game to the hub.
        GetPlay().WarpStationOut();
        if (CPageHost* frontEnd = FindPageHost())
            frontEnd->GetStationChatter().FadeOut();
        GoToStep(20, false);
        // UI input is off while the station leaves. Step 20 turns it back on once the flow mode
        // reaches the front end.
        m_state.m_permissions.m_uiInput = false;
        return;
    default: return;
    }
}

void CMissionController::UpdateHubLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    switch (script.m_subState)
    {
    case 0:
        if (FlowMode() != FLOW_MODE_FRONT_END)
            return;
        permissions.m_uiInput = true;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        if (!RunChatWindow("data\\chat\\feTut0.txt"))
            return;
        permissions.m_uiInput = false;
        HideScreenWindow(SCREEN_HUB);
        if (CScreen* hub = FindScreen(SCREEN_HUB))
            hub->Refresh();
        // Stocks below 20 are raised to 20; higher stocks stay as they are.
        if (CGameEconomy* economy = Economy())
            for (int32_t kind = 0; kind < 3; ++kind)
                if (economy->GetGemStock(kind) < kHubGemStock)
                    economy->SetGemStock(kind, kHubGemStock);
        permissions.m_stationHudAllowed = true;
        GoToScreen(SCREEN_RESEARCH);
        script.m_subState = 2;
        return;
    case 2:
        // Set on every frame of the wait. The first call opens feTut1, and later calls wait until
        // it is done.
        permissions.m_uiInput = true;
        if (!RunChatWindow("data\\chat\\feTut1.txt"))
            return;
        permissions.m_uiInput = true;
        GoToStep(21, true);
        return;
    default: return;
    }
}

void CMissionController::UpdateResearchLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    switch (script.m_subState)
    {
    case 0:
        // The step waits for a pending manufacture. The fallthrough opens feTut3 in the same
        // frame.
        if (!GetPlay().IsManufacturePending())
            return;
        m_objectiveShown = false;
        permissions.m_uiInput = true;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
    {
        if (!RunChatWindow("data\\chat\\feTut3.txt"))
            return;
        // Back into flight, at the node of the first fight, with the station.
        permissions.m_uiInput = true;
        HideFrontEndGemBars();
        permissions.m_noStation = false;
        permissions.m_stationHudAllowed = true;
        CGame* game = GetGame();
        if (CGameHud* hud = game != nullptr ? game->GetHud() : nullptr)
            hud->SetVisible(false);
        if (CPageHost* frontEnd = FindPageHost())
        {
            // The node is set before the mode switches to play. Step 5 then waits for flow mode
            // play and for the station to be present and not warping.
            frontEnd->GetCampaignWorld().SetCurrentNode(kFirstFightNode);
            frontEnd->SetMode(FLOW_MODE_PLAY);
        }
        permissions.m_stationIconHints = false;
        GoToStep(5, false);
        GetWorldInterface().SetBackdropFrameForNode();
        return;
    }
    default: return;
    }
}

void CMissionController::UpdateFirstAttackLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    const uint32_t now = GameTime();
    switch (script.m_subState)
    {
    case 0:
        if (FlowMode() != FLOW_MODE_PLAY || !GetPlay().IsStationPresent() || GetPlay().IsStationWarping())
            return;
        permissions.m_worldRunning = false;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        if (!RunConversation(LESSON_CHAT_ATTACK))
            return;
        ResyncControls();
        permissions.m_worldRunning = true;
        GetPlay().EnsureShipAtStation();
        m_objectiveShown = true;
        script.m_subState = 2;
        return;
    case 2:
        // The aliens come; the camera goes to look at them.
        m_objectiveShown = false;
        permissions.m_fireGroup1 = false;
        permissions.m_fireGroup2 = false;
        // The return value of SendFirstAttackGroup is kept in m_timer as an object id, which
        // sub-state 3 watches. An m_timer2 of 0 means the three-second look has not started.
        script.m_timer = GetPlay().SendFirstAttackGroup();
        script.m_timer2 = 0;
        script.m_subState = 3;
        return;
    case 3:
    {
        const auto first = static_cast<ObjectId>(script.m_timer);
        // The group counts as arrived once that object is gone or no longer warping. The
        // three-second look starts only after the camera has settled as well.
        const bool arrived = !GetPlay().ObjectExists(first) || !GetPlay().IsObjectWarping(first);
        if (!arrived || !GetPlay().IsCameraSettled())
            return;
        if (script.m_timer2 == 0)
            script.m_timer2 = now + kAttackLookMs;
        if (!HasPassed(now, script.m_timer2))
            return;
        GetPlay().FollowWithCamera(GetPlay().GetStationId(), true);
        // The world is held while the camera returns to the station and during the next
        // conversation, which step 7 waits out.
        permissions.m_worldRunning = false;
        script.m_subState = 4;
        return;
    }
    case 4:
        if (!GetPlay().IsCameraSettled())
            return;
        // Started directly rather than through RunConversation, because step 7 polls
        // IsConversationPlaying for this slot instead.
        StartConversation(LESSON_CHAT_ALIENS_COME);
        GoToStep(7, false);
        return;
    default: return;
    }
}

void CMissionController::UpdateDefendLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    switch (script.m_subState)
    {
    case 0:
        if (IsConversationPlaying(LESSON_CHAT_ALIENS_COME))
            return;
        m_objectiveShown = true;
        ResyncControls();
        // Without the ship, the world stays held and no weapons are granted. The step still moves
        // on to wait for the aliens.
        if (GetPlay().ObjectExists(GetPlay().GetShipId()))
        {
            permissions.m_worldRunning = true;
            GetPlay().LaunchShipToFight();
            permissions.m_summonStation = false;
            permissions.m_fireGroup1 = true;
            permissions.m_fireGroup2 = true;
            permissions.m_tractorBeam = true;
        }
        script.m_subState = 1;
        return;
    case 1:
        // Waits until CountAliens reports none left.
        if (GetPlay().CountAliens() > 0)
            return;
        m_objectiveShown = false;
        permissions.m_worldRunning = false;
        script.m_subState = 2;
        [[fallthrough]];
    case 2:
        if (!RunConversation(LESSON_CHAT_ALIENS_GONE))
            return;
        m_objectiveShown = true;
        ResyncControls();
        permissions.m_worldRunning = true;
        permissions.m_summonStation = true;
        // Sub-state 5 shows the docking objective.
        script.m_subState = 5;
        return;
    case 5:
        // Reaching the station menu holds the world and the UI and starts the menu conversation,
        // which step 8 waits out.
        if (FlowMode() != FLOW_MODE_STATION_MENU)
            return;
        m_objectiveShown = false;
        permissions.m_worldRunning = false;
        permissions.m_uiInput = false;
        permissions.m_stationIconHints = true;
        StartConversation(LESSON_CHAT_STATION_MENU);
        GoToStep(8, false);
        return;
    default: return;
    }
}

void CMissionController::UpdateStationMenuLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    // Only sub-state 0 waits. Once the conversation is over, the rest runs in the same call, so
    // step 8 advances zone time once and moves to step 22 in that frame.
    if (script.m_subState == 0)
    {
        if (IsConversationPlaying(LESSON_CHAT_STATION_MENU))
            return;
        m_objectiveShown = true;
        permissions.m_worldRunning = true;
        permissions.m_uiInput = true;
        ResyncControls();
        GuardStationMenu();
        script.m_subState = 1;
    }
    // The manufacture started on the research screen is done by the time the player looks.
    GetPlay().AdvanceZoneTime(kStationMenuZoneTimeMs);
    // Passes on the objective flag as it stands, which sub-state 0 has just set to true.
    GoToStep(22, m_objectiveShown);
}

void CMissionController::UpdateStationScreenLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    switch (script.m_subState)
    {
    case 0:
        if (FlowMode() != FLOW_MODE_FRONT_END)
            return;
        m_objectiveShown = false;
        permissions.m_uiInput = true;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        if (!RunChatWindow("data\\chat\\feTut4.txt"))
            return;
        m_objectiveShown = true;
        // Sub-state 3 shows the turret objective.
        script.m_subState = 3;
        return;
    case 3:
        // The step waits for a turret to be built before the second window.
        if (!GetPlay().IsTurretBuilt())
            return;
        m_objectiveShown = false;
        script.m_subState = 4;
        [[fallthrough]];
    case 4:
        if (!RunChatWindow("data\\chat\\feTut5.txt"))
            return;
        permissions.m_uiInput = false;
        HideScreenWindow(SCREEN_STATION);
        GoToStep(23, false);
        GoToScreen(SCREEN_ZONE_MAP);
        return;
    default: return;
    }
}

void CMissionController::UpdateZoneMapLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    switch (script.m_subState)
    {
    case 0:
        // UI input is set on every frame while the window is waited on.
        permissions.m_uiInput = true;
        if (!RunChatWindow("data\\chat\\feTut6.txt"))
            return;
        m_objectiveShown = true;
        if (CZoneManager* zones = GetRunningZoneManager())
            if (CZoneMap* map = zones->FindZoneMap())
            {
                // The map is made active, with its last-input time reset to the current game time.
                map->m_active = true;
                map->m_lastInputTime = GameTime();
            }
        ResyncControls();
        permissions.m_stationIconHints = false;
        script.m_subState = 1;
        return;
    case 1:
        // Returning to the station menu ends the zone-map lesson. The hull-gem conversation
        // started here is waited out by step 9.
        if (FlowMode() != FLOW_MODE_STATION_MENU)
            return;
        m_objectiveShown = false;
        permissions.m_worldRunning = false;
        permissions.m_uiInput = false;
        StartConversation(LESSON_CHAT_HULL_GEMS);
        GoToStep(9, false);
        return;
    default: return;
    }
}

void CMissionController::UpdateHullGemsLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    CGameEconomy* economy = Economy();
    if (script.m_subState == 0)
    {
        if (IsConversationPlaying(LESSON_CHAT_HULL_GEMS))
            return;
        m_objectiveShown = true;
        permissions.m_worldRunning = true;
        permissions.m_uiInput = true;
        ResyncControls();
        GuardStationMenu();
        // Every gem stock is emptied, so the gathering from here on counts from zero.
        if (economy != nullptr)
            for (int32_t kind = 0; kind < 3; ++kind)
                economy->SetGemStock(kind, 0);
        script.m_subState = 1;
        return;
    }
    // The wait ends when any stock reaches 3, or at once when there are no big asteroid records at
    // all.
    bool enough = GetPlay().CountBigAsteroidRecords() == 0;
    for (int32_t kind = 0; economy != nullptr && kind < 3; ++kind)
        enough = enough || economy->GetGemStock(kind) >= kHullGemsEnough;
    if (!enough)
        return;
    // However the gems came, the stock now pays for the hull.
    float cost[3] = {};
    // Each stock is then set to floor(cost + 1): a cost of 4.0 gives 5, and so does a cost of 4.6.
    // If GetHullCost fails, the stocks stay as they were gathered.
    if (economy != nullptr && CCampaignWorld::GetHullCost(kTutorialHull, cost))
        for (int32_t kind = 0; kind < 3; ++kind)
            economy->SetGemStock(kind, static_cast<int32_t>(std::floor(cost[kind] + 1.0f)));
    GoToStep(10, m_objectiveShown);
}

void CMissionController::UpdateBackToStationLesson()
{
    CMissionScript& script = m_state.m_script;
    CMissionPermissions& permissions = m_state.m_permissions;
    switch (script.m_subState)
    {
    case 0:
        if (FlowMode() != FLOW_MODE_STATION_MENU)
            return;
        m_objectiveShown = false;
        permissions.m_worldRunning = false;
        permissions.m_uiInput = false;
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        if (!RunConversation(LESSON_CHAT_BACK_AT_STATION))
            return;
        m_objectiveShown = true;
        permissions.m_worldRunning = true;
        permissions.m_uiInput = true;
        permissions.m_stationIconHints = true;
        ResyncControls();
        GuardStationMenu();
        script.m_subState = 2;
        return;
    case 2:
        if (FlowMode() != FLOW_MODE_FRONT_END)
            return;
        m_objectiveShown = false;
        permissions.m_uiInput = true;
        // Step 24 waits for this window.
        OpenChatWindow("data\\chat\\feTut7.txt");
        GoToStep(24, false);
        return;
    default: return;
    }
}

void CMissionController::UpdateResearchAgainLesson()
{
    CMissionScript& script = m_state.m_script;
    switch (script.m_subState)
    {
    case 0:
        // m_chatWindowDone is set by the window that step 10 opened with OpenChatWindow; only then
        // does this step close it.
        if (!m_state.m_chatWindowDone)
            return;
        m_objectiveShown = true;
        CloseChatWindow();
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        // A second manufacture must be pending before feTut9 opens.
        if (!GetPlay().IsManufacturePending())
            return;
        m_objectiveShown = false;
        script.m_subState = 2;
        [[fallthrough]];
    case 2:
        if (!RunChatWindow("data\\chat\\feTut9.txt"))
            return;
        m_state.m_permissions.m_uiInput = false;
        HideFrontEndGemBars();
        // The research screen's root window is hidden before the switch to the zone map.
        HideScreenWindow(SCREEN_RESEARCH);
        GoToStep(25, false);
        GoToScreen(SCREEN_ZONE_MAP);
        return;
    default: return;
    }
}

void CMissionController::UpdateHullLesson()
{
    CMissionScript& script = m_state.m_script;
    switch (script.m_subState)
    {
    case 0:
        m_state.m_permissions.m_uiInput = true;
        if (!RunChatWindow("data\\chat\\feTut10.txt"))
            return;
        m_objectiveShown = true;
        script.m_subState = 1;
        return;
    case 1:
        // The step waits until a component of type 7, definition 2, is in the stores.
        if (!GetPlay().HasStoredComponent(kHullComponent, kTutorialHull))
            return;
        m_objectiveShown = false;
        script.m_subState = 2;
        [[fallthrough]];
    case 2:
        if (!RunChatWindow("data\\chat\\feTut11.txt"))
            return;
        m_state.m_permissions.m_uiInput = false;
        // The zone map screen is deactivated and the map itself hidden before the ship select
        // screen comes up.
        if (CScreen* map = FindScreen(SCREEN_ZONE_MAP))
            map->Deactivate();
        if (CZoneManager* zones = GetRunningZoneManager())
            if (CZoneMap* map = zones->FindZoneMap())
                map->Hide();
        GoToStep(26, false);
        GoToScreen(SCREEN_SHIP_SELECT);
        return;
    default: return;
    }
}

void CMissionController::UpdateFleetLesson()
{
    CMissionScript& script = m_state.m_script;
    switch (script.m_subState)
    {
    case 0:
        m_state.m_permissions.m_uiInput = true;
        if (!RunChatWindow("data\\chat\\feTut12.txt"))
            return;
        m_objectiveShown = true;
        // The parts of the new ship wait in the stores.
        for (const int32_t type : kFleetLessonParts)
            GetPlay().AddToStores(type, 0);
        script.m_subState = 1;
        return;
    case 1:
        // The step only watches the current screen. Reaching ship construct opens feTut13
        // directly, and step 27 waits for it.
        if (!IsCurrentScreen(SCREEN_SHIP_CONSTRUCT))
            return;
        m_objectiveShown = false;
        OpenChatWindow("data\\chat\\feTut13.txt");
        m_state.m_permissions.m_uiInput = true;
        // Step 27 waits for this window.
        GoToStep(27, false);
        return;
    default: return;
    }
}

void CMissionController::UpdateDesignLesson()
{
    CMissionScript& script = m_state.m_script;
    switch (script.m_subState)
    {
    case 0:
        if (!m_state.m_chatWindowDone)
            return;
        m_objectiveShown = true;
        CloseChatWindow();
        script.m_subState = 1;
        [[fallthrough]];
    case 1:
        // The design lesson ends only with at most one store slot in use and the design ready.
        if (GetPlay().CountUsedStoreSlots() > 1 || !GetPlay().IsDesignReady())
            return;
        m_objectiveShown = false;
        script.m_subState = 2;
        [[fallthrough]];
    case 2:
        // The last window's end finishes the tutorial in the same call.
        if (RunChatWindow("data\\chat\\feTut14.txt"))
            FinishTutorial();
        return;
    default: return;
    }
}

void CMissionController::FinishTutorial()
{
    // Resets the permissions and the script to their defaults, clears the step and restarts the
    // play state's game start time. The records are saved only when a page host exists, and a
    // failed save is only logged. The switch to story mode happens either way.
    m_state.m_permissions = CMissionPermissions();
    m_state.m_tutorialStep = kNoTutorialStep;
    m_state.m_script = CMissionScript();
    m_objectiveShown = false;
    CGame* game = GetGame();
    if (game != nullptr)
        game->GetPlayState().m_gameStartTime = game->GetGameTime();
    // The main menu now offers the start without the tutorial, from this run on.
    if (CPageHost* frontEnd = FindPageHost())
    {
        CCampaignWorld& campaign = frontEnd->GetCampaignWorld();
        campaign.GetRecords().SetTutorialPending(false);
        if (!campaign.SaveRecords() && g_pConsole != nullptr)
            g_pConsole->Print("The records could not be saved after the tutorial");
    }
    m_state.m_mode = MISSION_MODE_STORY;
}

// The waits the lessons and the chats share.

bool CMissionController::RunConversation(int32_t slot)
{
    // The first call for a slot starts it and returns false. Later calls return true once it stops
    // playing, then forget the slot, so calling again restarts it. Only one conversation is
    // tracked at a time: a call for another slot starts that one and drops the wait on the first.
    if (m_waitedConversation != slot)
    {
        m_waitedConversation = slot;
        StartConversation(slot);
        return false;
    }
    if (IsConversationPlaying(slot))
        return false;
    m_waitedConversation = -1;
    return true;
}

bool CMissionController::RunChatWindow(const char* layoutPath)
{
    // Compared by content. The stored path is cleared after a finish, so asking for the same
    // layout again opens it anew.
    if (m_waitedChatWindow != layoutPath)
    {
        // A window that could not open leaves chatWindowDone set: the wait ends next frame.
        m_waitedChatWindow = layoutPath;
        OpenChatWindow(layoutPath);
        return false;
    }
    if (!m_state.m_chatWindowDone)
        return false;
    CloseChatWindow();
    m_waitedChatWindow.clear();
    return true;
}

// Without a conversation manager nothing starts and IsConversationPlaying reports false, so
// RunConversation returns true on its second call.
void CMissionController::StartConversation(int32_t slot)
{
    if (g_pConversationManager != nullptr)
        g_pConversationManager->Start(slot, nullptr, nullptr);
}

bool CMissionController::IsConversationPlaying(int32_t slot) const
{
    return g_pConversationManager != nullptr && g_pConversationManager->IsPlaying(slot);
}

void CMissionController::ResyncControls()
{
    if (CGame* game = GetGame())
        game->GetControls()->Resync();
}

// Guards the in-game screen's input for kScreenGuardMs of real time; nothing happens if that
// screen is missing.
void CMissionController::GuardStationMenu()
{
    if (CScreen* menu = FindScreen(SCREEN_IN_GAME))
        menu->SetInputGuard(RealTime() + kScreenGuardMs);
}

// 0 without a game, and so are the deadlines built from it.
uint32_t CMissionController::GameTime() const
{
    CGame* game = GetGame();
    return game != nullptr ? game->GetGameTime() : 0;
}

uint32_t CMissionController::RealTime() const
{
    CGame* game = GetGame();
    return game != nullptr ? game->GetRealTime() : 0;
}

// Without a game, the flow mode reads as front end.
int32_t CMissionController::FlowMode() const
{
    CGame* game = GetGame();
    return game != nullptr ? game->GetGameFlowMode() : FLOW_MODE_FRONT_END;
}
