/*
 * Handles the Escape key for the game flow. In play, and in the tutorial's front-end steps, Escape
 * opens the exit warning; on other front-end screens it steps back along a fixed table. While the
 * popup is open, UpdatePopup blinks its marker each frame. Open saves the UI manager's focus and
 * event callback, installs the static EventCallback, stops the world and pauses play. Close
 * restores all of that and clears queued keys. OnEvent calls Close before acting on main menu or
 * quit. A guard time after each handled press keeps one press from acting twice.
 */
#include "exitwarning.h"

#include "clock.h"
#include "conversationmanager.h"
#include "frontend.h"
#include "game.h"
#include "gravdrivescreen.h"
#include "inputinterface.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "objectmanager.h"
#include "quotesprites.h"
#include "renderer.h"
#include "runningservices.h"
#include "screentexts.h"
#include "spriteinstance.h"
#include "uicontrol.h"
#include "uimanager.h"
#include "worldinterface.h"

extern bool g_quitRequested;

namespace
{
constexpr StringHandle kLeaveGameText = 0xA0000003;
constexpr StringHandle kLeaveTutorialText = 0x01000004;
// The tutorial's first steps fly without a station yet.
constexpr int32_t kLastStationlessStep = 1;

uint32_t Now()
{
    return GetClock().GetMilliseconds();
}

// Compares by signed difference, so the test holds across wraparound of the millisecond clock.
// With now 5 and time 0xFFFFFFF0 the difference is 21 > 0, so the time is past.
bool IsPast(uint32_t now, uint32_t time)
{
    return static_cast<int32_t>(now - time) > 0;
}

void HidePortraits()
{
    GetQuoteSpriteLeft().Hide();
    GetQuoteSpriteRight().Hide();
}

bool ConversationPlaying()
{
    CShellConversations* conversations = GetConversations();
    return conversations != nullptr && conversations->IsAnyPlaying();
}

void StopConversations()
{
    if (g_pConversationManager != nullptr)
        g_pConversationManager->StopAll();
}
} // namespace

bool CExitWarning::IsEscapePressed() const
{
    return GetInputInterface().IsKeyDown(kEscapeKey);
}

bool CExitWarning::UpdatePopup()
{
    if (!IsOpen())
        return false;
    UpdateBlink();
    return true;
}

bool CExitWarning::UpdateEscape(bool blockingScene)
{
    // A release clears the flag and a press during a blocking scene sets it. A press that began
    // outside a scene leaves it as it was.
    if (!IsEscapePressed())
        m_escapeHeldOverScene = false;
    else if (blockingScene)
        m_escapeHeldOverScene = true;
    // The flag update comes first, so a release is still seen while the popup is open.
    if (IsOpen())
        return true;
    const int32_t mode = m_frontEnd.GetMode();
    const int32_t missionMode = GetMissionState().m_mode;
    if (mode == FLOW_MODE_PLAY || (mode == FLOW_MODE_FRONT_END && missionMode == MISSION_MODE_TUTORIAL))
    {
        if (!CanEscapeInPlay(blockingScene))
            return false;
        // The guard is set before the loss check, so a press refused in a lost game still makes
        // the next try wait kGuardMs.
        m_escapeGuardTime = Now() + kGuardMs;
        // The loss check applies only in play. In the tutorial's front-end steps the popup opens
        // regardless.
        if (mode == FLOW_MODE_PLAY && IsGameLost())
            return false;
        Open();
        return true;
    }
    if (mode != FLOW_MODE_FRONT_END || !CanEscapeFrontEnd(blockingScene))
        return false;
    m_escapeGuardTime = Now() + kGuardMs;
    EscapeFrontEnd();
    // Going back reports false, so the caller still updates the newly chosen screen this frame.
    return false;
}

bool CExitWarning::CanEscapeInPlay(bool blockingScene) const
{
    CGame* game = GetGame();
    if (game == nullptr || *game->GetFrozenFlag() || *game->GetDockedFlag())
        return false;
    if (!IsEscapePressed() || m_escapeHeldOverScene)
        return false;
    if (ConversationPlaying() || !GetMissionState().m_chatWindowDone)
        return false;
    // A press within kGuardMs of the last handled one is ignored. If the guard ends at 1250 ms, a
    // press at 1250 is refused and one at 1251 is accepted.
    if (!IsPast(Now(), m_escapeGuardTime) || blockingScene)
        return false;
    // Only the tutorial's front-end case reaches this check; a busy screen keeps Escape for
    // itself.
    if (m_frontEnd.GetMode() == FLOW_MODE_FRONT_END)
        if (const CScreen* screen = m_frontEnd.GetScreen(m_frontEnd.GetCurrentScreenIndex()))
            if (screen->IsBusy())
                return false;
    // With no UI manager there is no alert box to wait for.
    return g_pUIManager == nullptr || !g_pUIManager->IsAlertBoxShowing();
}

bool CExitWarning::CanEscapeFrontEnd(bool blockingScene) const
{
    const CMissionState& mission = GetMissionState();
    // Unlike play, the front end also needs UI-input permission, but it skips the frozen and
    // docked checks.
    if (!IsEscapePressed() || m_escapeHeldOverScene || !mission.m_chatWindowDone || !mission.m_permissions.m_uiInput)
        return false;
    // The zone map's travel reports itself busy through its screen; a key capture takes Escape
    // for itself.
    if (const CScreen* screen = m_frontEnd.GetScreen(m_frontEnd.GetCurrentScreenIndex()))
    {
        // Only the zone map's busy state blocks here; other busy screens still let Escape go back.
        if (m_frontEnd.GetCurrentScreenIndex() == ScreenIndex(SCREEN_ZONE_MAP) && screen->IsBusy())
            return false;
        if (screen->IsCapturingKeys())
            return false;
    }
    return IsPast(Now(), m_escapeGuardTime) && !blockingScene;
}

bool CExitWarning::IsGameLost() const
{
    CGame* game = GetGame();
    // Without a game the popup is refused, as for a lost game.
    if (game == nullptr)
        return true;
    const CMissionState& mission = GetMissionState();
    const CGameObject* station = FindGameObject(*game->GetStationId());
    if (station == nullptr)
    {
        // Away from the station is fine where play goes on without it.
        CGameWorld* world = game->GetZoneManager();
        const bool early = mission.m_mode == MISSION_MODE_TUTORIAL && mission.m_tutorialStep <= kLastStationlessStep;
        const bool boss = world != nullptr && IsAtBossNode(world->GetNodes());
        const CPlayState& play = game->GetPlayState();
        // A missing station counts as lost unless it is an early tutorial step, the player is at
        // the boss node, or the game is quick action or survival.
        if (!early && !boss && !play.m_quickAction && !play.m_survival)
            return true;
    }
    else if (station->GetBody().m_health <= 0)
    {
        return true;
    }
    const CGameObject* ship = FindGameObject(*game->GetPlayerShipId());
    // Even with the station intact, a missing or destroyed player ship means the game is lost.
    return ship == nullptr || ship->GetBody().m_health <= 0;
}

void CExitWarning::EventCallback(void* userData, int32_t controlId, int32_t event, int32_t)
{
    // Recovers the warning from the callback's user data. A null one drops the event.
    if (auto* warning = static_cast<CExitWarning*>(userData))
        warning->OnEvent(controlId, event);
}

void CExitWarning::Open()
{
    if (g_pUIManager == nullptr)
        return;
    // These are saved before anything changes, so Close can put the focus and callback back.
    m_savedFocus = g_pUIManager->GetFocusedHandle();
    m_savedEventCallback = g_pUIManager->GetEventCallback();
    m_frontEnd.GetScreenWindows().LoadLayout(kLayout, this);
    g_pUIManager->SetEventCallback(&CExitWarning::EventCallback);
    // Without the window the popup stays closed and the callback is restored. UpdateEscape still
    // returns true, so the rest of that frame is skipped.
    if (!g_pUIManager->FindHandle(WARNING_WINDOW, m_popup))
    {
        // No popup to show: the game goes on as before.
        m_popup = kNoHandle;
        g_pUIManager->SetEventCallback(m_savedEventCallback);
        return;
    }
    if (CUIControl* window = g_pUIManager->GetControl(m_popup))
        window->SetVisible(true);
    UIHandle resume = kNoHandle;
    if (g_pUIManager->FindHandle(WARNING_RESUME, resume))
        g_pUIManager->SetFocus(resume);
    const int32_t mode = m_frontEnd.GetMode();
    const bool inTutorial = GetMissionState().m_mode == MISSION_MODE_TUTORIAL;
    // Only play outside the tutorial gets the leave-game text; every other case shows the tutorial
    // text.
    SetScreenTextId(WARNING_MESSAGE, mode == FLOW_MODE_PLAY && !inTutorial ? kLeaveGameText : kLeaveTutorialText);
    GetMissionState().m_permissions.m_worldRunning = false;
    m_blinkTime = Now() + kBlinkMs;
    m_frontEnd.GetFlags().m_exitPopup = true;
    // In the front end only the bars are disabled. In play the cursor shows and the game pauses.
    if (mode == FLOW_MODE_FRONT_END)
    {
        m_frontEnd.GetFlags().m_barsEnabled = false;
    }
    else
    {
        g_pUIManager->ShowMouseCursor(true);
        if (CGame* game = GetGame())
            game->SetPaused(true);
    }
    HidePortraits();
}

void CExitWarning::UpdateBlink()
{
    const uint32_t now = Now();
    if (!IsPast(now, m_blinkTime))
        return;
    // The next toggle counts from now, not from the missed deadline, so a late frame delays later
    // blinks instead of bunching them.
    m_blinkTime = now + kBlinkMs;
    UIHandle marker = kNoHandle;
    if (g_pUIManager != nullptr && g_pUIManager->FindHandle(WARNING_MARKER, marker))
        if (CUIControl* control = g_pUIManager->GetControl(marker))
            control->SetVisible(!control->IsVisible());
}

void CExitWarning::Close()
{
    m_frontEnd.GetScreenWindows().Close(m_popup);
    m_popup = kNoHandle;
    GetMissionState().m_permissions.m_worldRunning = true;
    m_frontEnd.GetFlags().m_exitPopup = false;
    if (g_pUIManager != nullptr)
    {
        g_pUIManager->SetEventCallback(m_savedEventCallback);
        g_pUIManager->SetFocus(m_savedFocus);
    }
    if (g_pRenderer != nullptr)
        g_pRenderer->m_keyQueue.Clear();
    CGame* game = GetGame();
    if (game != nullptr)
    {
        game->GetControls()->Resync();
        game->SetPaused(false);
    }
    // The bars come back on whichever mode the popup was opened in.
    m_frontEnd.GetFlags().m_barsEnabled = true;
    HidePortraits();
}

void CExitWarning::OnEvent(int32_t controlId, int32_t event)
{
    if (event != UI_EVENT_ACTIVATE || !IsOpen())
        return;
    // Activating the message acts like Resume: the popup closes and nothing else happens.
    if (controlId != WARNING_MAIN_MENU && controlId != WARNING_QUIT && controlId != WARNING_RESUME &&
        controlId != WARNING_MESSAGE)
        return;
    // Closing first restores the callback, focus and world state before the main-menu or quit path
    // runs.
    Close();
    CMissionState& mission = GetMissionState();
    const bool frontEnd = m_frontEnd.GetMode() == FLOW_MODE_FRONT_END;
    CMissionController* missions = FindMissionController();
    if (controlId == WARNING_MAIN_MENU)
    {
        // The front end ends the game at once and shows the main menu. In play, RequestMainMenu
        // leaves that to the next frame.
        if (frontEnd)
        {
            if (missions != nullptr)
                missions->CloseChatWindow();
            if (CScreen* screen = m_frontEnd.GetScreen(m_frontEnd.GetCurrentScreenIndex()))
                screen->Deactivate();
            m_frontEnd.EndGame();
            m_frontEnd.SetScreen(ScreenIndex(SCREEN_MAIN_MENU));
        }
        else
        {
            // The level ends at the next frame, behind the loading screen.
            StopConversations();
            m_frontEnd.RequestMainMenu();
        }
        if (mission.m_mode == MISSION_MODE_TUTORIAL)
            mission.m_mode = MISSION_MODE_NONE;
    }
    else if (controlId == WARNING_QUIT)
    {
        if (mission.m_mode == MISSION_MODE_TUTORIAL)
            mission.m_mode = MISSION_MODE_NONE;
        if (frontEnd && missions != nullptr)
            missions->CloseChatWindow();
        else if (!frontEnd)
            StopConversations();
        // Sets the global quit flag after the tutorial mode is cleared and any chat or
        // conversations are stopped.
        g_quitRequested = true;
    }
}

void CExitWarning::EscapeFrontEnd()
{
    const int32_t index = m_frontEnd.GetCurrentScreenIndex();
    CScreen* screen = m_frontEnd.GetScreen(index);
    // The index is turned back into a screen id by multiplying by 1000, so this table matches only
    // while ScreenIndex(id) equals id / 1000. Index 3 is compared as 3000.
    const int32_t id = index * 1000;
    if (id == SCREEN_MAIN_MENU)
    {
        // The main menu handles Escape itself and stays the current screen.
        if (auto* menu = dynamic_cast<CMainMenuScreen*>(screen))
            menu->OnEscape();
        return;
    }
    int32_t target = SCREEN_HUB;
    switch (id)
    {
    case SCREEN_GRAV_DRIVE:
    {
        const auto* card = dynamic_cast<const CGravDriveScreen*>(screen);
        // The grav drive card returns to the hub when it was opened from the station, and to the
        // main menu otherwise.
        target = card != nullptr && card->IsFromStation() ? SCREEN_HUB : SCREEN_MAIN_MENU;
        break;
    }
    case SCREEN_CONTROLS:
    case SCREEN_OPTIONS:
    case SCREEN_SAVE:
    case SCREEN_LOAD:
    case SCREEN_HALL_OF_FAME:
    case SCREEN_DEAD:
    case SCREEN_HUB: target = SCREEN_MAIN_MENU; break;
    // Screens not listed keep the hub as their target; the hub itself goes back to the main menu.
    default: break;
    }
    // The old screen is deactivated before SetScreen activates the target.
    if (screen != nullptr)
        screen->Deactivate();
    m_frontEnd.SetScreen(ScreenIndex(target));
}
