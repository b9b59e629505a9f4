/*
 * Plays the closing scene for how a game ended and, for quick action and survival, reveals the
 * run's results over it. GetClosingScene picks the scene on each call from the play state and the
 * quick-action tally. Update reads the scene's frame, shows each result once the frame passes its
 * mark, and restarts the scene from a loop frame when it stops. Continue and Deactivate both go
 * through ReturnToMainMenu, which m_leaving lets run only once.
 */
#include "deadscreen.h"

#include <string>

#include "campaignworld.h"
#include "game.h"
#include "missioncontroller.h"
#include "pagehost.h"
#include "screentexts.h"
#include "uistaticimage.h"
#include "uistatictext.h"

namespace
{
// Where the scenes leave room for the results, and the frames that reveal them.
struct CReveal
{
    // The scene frame after which the item appears.
    int32_t m_frame;
    int32_t m_x;
    int32_t m_y;
};
constexpr CReveal kQuickPanel = {175, 220, 100};
constexpr int32_t kQuickPanelWidth = 200;
constexpr int32_t kQuickPanelHeight = 230;
constexpr CReveal kQuickTime = {185, 65, 70};
constexpr CReveal kQuickBest = {195, 65, 150};
constexpr CReveal kSurvivalPanel = {60, 140, 90};
constexpr int32_t kSurvivalPanelWidth = 360;
constexpr int32_t kSurvivalPanelHeight = 300;
constexpr CReveal kSurvivalScore = {70, 0, 60};
constexpr CReveal kSurvivalDuration = {80, 135, 140};
constexpr CReveal kSurvivalBest = {80, 0, 210};
// Once its scene has ended, the closing picture loops over its last stretch from these frames.
constexpr int32_t kQuickVictoryLoopFrame = 259;
constexpr int32_t kLoopFrame = 100;

CPlayState* Play()
{
    CGame* game = GetGame();
    return game != nullptr ? &game->GetPlayState() : nullptr;
}
} // namespace

void CDeadScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_DEAD);
    ShowControl(SCREEN_DEAD, false);
    ShowControl(DEAD_PANEL, false);
    m_shipLost = false;
}

int32_t CDeadScreen::GetClosingScene() const
{
    const CPlayState* play = Play();
    // Survival is tested first, then a reached quick-action goal. Any other ending uses the ship
    // or station scene, chosen by m_shipLost.
    if (play != nullptr && play->m_survival)
        return SCENE_SURVIVAL_OVER;
    if (play != nullptr && play->m_quickAction && m_quick.IsQuickGoalReached())
        return SCENE_QUICK_VICTORY;
    return m_shipLost ? SCENE_SHIP_LOST : SCENE_STATION_LOST;
}

void CDeadScreen::Activate()
{
    m_leaving = false;
    ShowControl(SCREEN_DEAD, true);
    InstallEvents();
    Focus(DEAD_CONTINUE);
    // The results and the panel start hidden so that each one appears only when Update reveals it.
    for (int32_t id : {DEAD_RESULT, DEAD_SECOND, DEAD_BEST_SCORE, DEAD_PANEL})
        ShowControl(id, false);
    if (CMissionController* missions = FindMissionController())
        missions->PlayScene(GetClosingScene(), true, -1);
    StartInputGuard();
}

void CDeadScreen::Reveal(int32_t controlId, int32_t x, int32_t y, bool centred)
{
    if (auto* text = FindScreenControl<CUIStaticText>(controlId))
    {
        text->SetPosition(CUIPoint{x, y});
        text->SetCentredOnScreen(centred);
    }
    ShowControl(controlId, true);
}

void CDeadScreen::RevealQuickResults(int32_t frame)
{
    // The marks are strict: the panel appears from frame 176, the time from 186 and the best time
    // from 196. Every later frame sets them again.
    if (frame > kQuickPanel.m_frame)
    {
        if (auto* panel = FindScreenControl<CUIStaticImage>(DEAD_PANEL))
            panel->SetRect(CUIRect{kQuickPanel.m_x, kQuickPanel.m_y, kQuickPanelWidth, kQuickPanelHeight});
        ShowControl(DEAD_PANEL, true);
    }
    if (frame > kQuickTime.m_frame)
    {
        SetScreenText(DEAD_RESULT, FormatMinutesSeconds(m_quick.GetQuickResultTime()).c_str());
        Reveal(DEAD_RESULT, kQuickTime.m_x, kQuickTime.m_y, false);
    }
    if (frame > kQuickBest.m_frame)
    {
        SetScreenText(DEAD_SECOND, FormatMinutesSeconds(m_frontEnd.GetCampaignWorld().GetBestQuickTime()).c_str());
        Reveal(DEAD_SECOND, kQuickBest.m_x, kQuickBest.m_y, false);
    }
}

void CDeadScreen::RevealSurvivalResults(int32_t frame)
{
    const CCampaignWorld& campaign = m_frontEnd.GetCampaignWorld();
    const CPlayState* play = Play();
    if (frame > kSurvivalPanel.m_frame)
    {
        if (auto* panel = FindScreenControl<CUIStaticImage>(DEAD_PANEL))
            panel->SetRect(CUIRect{kSurvivalPanel.m_x, kSurvivalPanel.m_y, kSurvivalPanelWidth, kSurvivalPanelHeight});
        ShowControl(DEAD_PANEL, true);
    }
    if (frame > kSurvivalScore.m_frame)
    {
        SetScreenText(DEAD_RESULT, std::to_string(campaign.GetScore()).c_str());
        Reveal(DEAD_RESULT, kSurvivalScore.m_x, kSurvivalScore.m_y, true);
    }
    if (frame > kSurvivalDuration.m_frame)
    {
        // The elapsed time is in milliseconds and is shown as whole seconds, for example 3,725,000
        // as 3725 s. Without a play state it reads 0.
        const uint32_t elapsed = play != nullptr ? play->m_survivalElapsed : 0;
        SetScreenText(DEAD_SECOND, FormatHoursMinutesSeconds(elapsed / 1000).c_str());
        Reveal(DEAD_SECOND, kSurvivalDuration.m_x, kSurvivalDuration.m_y, true);
        const bool timed = play != nullptr && play->m_timedSurvival;
        // The best score shown is the one for the variant played, timed or untimed.
        const int32_t best = timed ? campaign.GetBestTimedSurvivalScore() : campaign.GetBestSurvivalScore();
        SetScreenText(DEAD_BEST_SCORE, std::to_string(best).c_str());
        Reveal(DEAD_BEST_SCORE, kSurvivalBest.m_x, kSurvivalBest.m_y, true);
    }
}

void CDeadScreen::Update()
{
    CMissionController* missions = FindMissionController();
    // Once leaving has begun, nothing is played or revealed.
    if (missions == nullptr || m_leaving)
        return;
    const int32_t scene = GetClosingScene();
    if (!missions->IsScenePlaying())
    {
        // The closing picture keeps looping over its end.
        missions->PlayScene(scene, false, scene == SCENE_QUICK_VICTORY ? kQuickVictoryLoopFrame : kLoopFrame);
        return;
    }
    const int32_t frame = missions->GetSceneFrame();
    if (scene == SCENE_QUICK_VICTORY)
        RevealQuickResults(frame);
    else if (scene == SCENE_SURVIVAL_OVER)
        RevealSurvivalResults(frame);
}

void CDeadScreen::OnEvent(int32_t controlId, int32_t event, int32_t)
{
    if (controlId != DEAD_CONTINUE || event != UI_EVENT_ACTIVATE)
        return;
    if (CGame* game = GetGame())
        game->ShowFrontEndBackground(false);
    const CPlayState* play = Play();
    // Result texts are emptied only after quick action or survival, the endings that filled them.
    if (play != nullptr && (play->m_quickAction || play->m_survival))
        for (int32_t id : {DEAD_RESULT, DEAD_SECOND, DEAD_BEST_SCORE})
            SetScreenText(id, "");
    ReturnToMainMenu();
}

void CDeadScreen::Deactivate()
{
    if (CGame* game = GetGame())
        game->ShowFrontEndBackground(false);
    ReturnToMainMenu();
}

void CDeadScreen::ReturnToMainMenu()
{
    // Continue and then Escape (or the other way round) must not end the game twice.
    if (m_leaving)
        return;
    m_leaving = true;
    // The game is ended before the main menu becomes the screen.
    m_frontEnd.EndGame();
    ShowControl(SCREEN_DEAD, false);
    ShowControl(DEAD_PANEL, false);
    m_frontEnd.SetScreen(ScreenIndex(SCREEN_MAIN_MENU));
}
