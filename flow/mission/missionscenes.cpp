// The mission controller's scenes: playing a cinematic of the scene table, its skip, its end,
// and what it takes from the game while it plays.
#include "missioncontroller.h"

#include <string>

#include "animation.h"
#include "animationmanager.h"
#include "appservices.h"
#include "clock.h"
#include "console.h"
#include "coreaudio.h"
#include "file.h"
#include "game.h"
#include "inputinterface.h"
#include "pagehost.h"
#include "renderer.h"
#include "runningservices.h"
#include "scenetable.h"
#include "screen.h"

namespace
{
// Keys that skip a scene, as scan codes.
constexpr int32_t kSkipKeys[] = {28 /* Enter */, 1 /* Escape */, 57 /* Space */};
// The select action also skips.
constexpr int32_t kSelectAction = 0;
// A start frame that asks for the last frame as a still.
constexpr int32_t kLastFrame = 9999;
// The intro lowers the music by this much a frame.
constexpr float kIntroFadeStep = 0.1f;

void ShowCursor()
{
    if (CShellUIManager* ui = GetUIManager())
        ui->ShowMouseCursor(true);
}

bool IsBlockingIndex(int32_t index)
{
    return index < SCENE_FIRST_NONBLOCKING || index > SCENE_LAST_NONBLOCKING;
}

// A scene that is not shown says so once in the log, naming its file.
void LogSkippedScene(const char* file, const std::string& problem)
{
    if (g_pConsole != nullptr)
        g_pConsole->Print("%s: %s; the cinematic is skipped", file, problem.c_str());
}
} // namespace

bool CMissionController::IsBlockingScene() const
{
    return m_sceneSlot != -1 && IsBlockingIndex(m_sceneIndex);
}

int32_t CMissionController::GetSceneFrame() const
{
    return m_sceneSlot != -1
               ? static_cast<int32_t>(m_pScenePlayer->GetCurrentFrame(static_cast<uint32_t>(m_sceneSlot)))
               : -1;
}

void CMissionController::HoldForScene(bool hold)
{
    m_state.m_permissions.m_worldRunning = !hold;
    m_state.m_permissions.m_uiInput = !hold;
}

void CMissionController::GuardCurrentScreen()
{
    CGame* game = GetGame();
    CPageHost* frontEnd = FindPageHost();
    if (game == nullptr || frontEnd == nullptr || game->GetGameFlowMode() != 1)
        return;
    if (CScreen* screen = frontEnd->GetScreen(frontEnd->GetCurrentScreenIndex()))
        screen->StartInputGuard();
}

void CMissionController::PlayScene(int32_t index, bool offsetLayers, int32_t startFrame)
{
    const CSceneDef* scene = GetSceneDef(index);
    if (IsScenePlaying() || scene == nullptr)
        return;
    m_sceneIndex = index;
    // Cinematics are laid out on the screen, not in the world.
    CGame* game = GetGame();
    if (game != nullptr)
    {
        m_savedCamera = game->GetCamera()->GetView();
        game->GetCamera()->SetPosition(0.0f, 0.0f);
    }
    if (index == SCENE_INTRO && g_pAudio != nullptr)
    {
        int32_t level = 0;
        g_pAudio->GetMusicVolume(level);
        m_introMusicLevel = static_cast<float>(level);
    }

    CAnimationManager& player = *m_pScenePlayer;
    const bool wasLoaded = player.FindAnimation(scene->m_file) != -1;
    uint32_t slot = 0;
    if (!player.LoadAnimation(scene->m_file, slot))
    {
        // Nothing plays: the camera goes back where it was, and the log says why.
        const std::string unusable = DescribeUnusableFile(scene->m_file, CAnimation::kMaxFileBytes);
        LogSkippedScene(scene->m_file, unusable.empty() ? "cannot be read as a cinematic" : unusable);
        RestoreAfterScene();
        return;
    }
    // A cinematic loaded before was offset then; it stays loaded, offset once.
    if (offsetLayers && !wasLoaded)
        player.GetAnimation(slot)->OffsetSpriteLayers(scene->m_layerOffset);
    if (scene->m_centreTexts)
        player.CentreTexts(slot);
    if (!player.BindAnimation(slot))
    {
        // Its sheets or sounds are missing: it plays nothing and holds nothing back.
        const CAnimation* animation = player.GetAnimation(slot);
        LogSkippedScene(scene->m_file, animation != nullptr ? animation->GetBindFailure() : "cannot be bound");
        player.UnbindAnimation(slot);
        RestoreAfterScene();
        return;
    }
    m_sceneSlot = static_cast<int32_t>(slot);

    if (startFrame != -1)
    {
        // A still: one frame held, without sound; the world and the keys carry on.
        const uint32_t frame =
            startFrame == kLastFrame ? player.GetFrameCount(slot) : static_cast<uint32_t>(startFrame);
        player.PlayRangeSilent(slot, frame, frame, false);
        m_stillFrame = true;
        GuardCurrentScreen();
        return;
    }
    m_stillFrame = false;
    player.Play(slot, scene->m_looping);
    if (!scene->m_looping && IsBlockingIndex(index))
        HideMouseCursor();
    ForgetPendingInput();
    GuardCurrentScreen();
    if (scene->m_stopsWorld)
        HoldForScene(true);
    m_skipGuardTime = GetClock().GetMilliseconds() + kSkipGuardMs;
}

void CMissionController::UpdateScene()
{
    CGame* game = GetGame();
    if (IsScenePlaying() && game != nullptr)
        game->GetCamera()->SetPosition(0.0f, 0.0f);
    m_pScenePlayer->UpdateAll();
    if (!IsScenePlaying() || m_stillFrame)
        return;
    const CSceneDef* scene = GetSceneDef(m_sceneIndex);
    if (scene == nullptr)
        return;
    // The intro takes the music down to silence, for the moment: the player's level stays, and
    // the music comes back to it afterwards.
    if (m_sceneIndex == SCENE_INTRO)
    {
        m_introMusicLevel = m_introMusicLevel > kIntroFadeStep ? m_introMusicLevel - kIntroFadeStep : 0.0f;
        if (g_pAudio != nullptr)
            g_pAudio->SetMusicLevelForNow(static_cast<int32_t>(m_introMusicLevel));
    }
    if (!scene->m_looping && IsBlockingIndex(m_sceneIndex))
        HideMouseCursor();

    // Every frame has been shown once.
    if (m_pScenePlayer->GetPlayingCount() > 0)
    {
        const CAnimation* animation = m_pScenePlayer->GetAnimation(static_cast<uint32_t>(m_sceneSlot));
        if (animation == nullptr || animation->GetCurrentFrame() >= animation->GetFrameCount())
        {
            FinishScene();
            return;
        }
    }
    const bool guardPassed = static_cast<int32_t>(GetClock().GetMilliseconds() - m_skipGuardTime) >= 0;
    if (!scene->m_looping && guardPassed && IsSkipRequested())
    {
        FinishScene();
        // Music held back while the logo played may begin at once.
        if (game != nullptr && game->GetFrontEnd() != nullptr)
            game->GetFrontEnd()->SetMusicHoldOff(0);
    }
}

bool CMissionController::IsSkipRequested() const
{
    CGame* game = GetGame();
    if (game != nullptr)
    {
        const CActionState* select = game->GetControls()->GetAction(kSelectAction);
        if (select != nullptr && select->IsDown())
            return true;
    }
    CShellUIManager* ui = GetUIManager();
    if (ui != nullptr && ui->IsLeftMouseHeld())
        return true;
    CInputInterface& input = GetInputInterface();
    for (int32_t key : kSkipKeys)
        if (input.IsKeyDown(key))
            return true;
    return false;
}

void CMissionController::FinishScene()
{
    const CSceneDef* scene = GetSceneDef(m_sceneIndex);
    const uint32_t slot = static_cast<uint32_t>(m_sceneSlot);
    m_pScenePlayer->Stop(slot);
    m_pScenePlayer->UnbindAnimation(slot);
    m_sceneSlot = -1;
    if (scene != nullptr && scene->m_stopsWorld)
        HoldForScene(false);
    ForgetPendingInput();
    RestoreAfterScene();
    m_skipGuardTime = 0;
    ShowCursor();
}

void CMissionController::StopScene()
{
    ShowCursor();
    if (!IsScenePlaying())
        return;
    const uint32_t slot = static_cast<uint32_t>(m_sceneSlot);
    m_pScenePlayer->Stop(slot);
    m_pScenePlayer->UnbindAnimation(slot);
    m_sceneSlot = -1;
    if (m_stillFrame)
    {
        m_stillFrame = false;
        if (CGame* game = GetGame())
            game->GetCamera()->SetPosition(m_savedCamera.x, m_savedCamera.y);
        return;
    }
    const CSceneDef* scene = GetSceneDef(m_sceneIndex);
    if (scene != nullptr && scene->m_stopsWorld)
        HoldForScene(false);
    ForgetPendingInput();
    RestoreAfterScene();
}

void CMissionController::RestoreAfterScene()
{
    GuardCurrentScreen();
    if (CGame* game = GetGame())
        game->GetCamera()->SetPosition(m_savedCamera.x, m_savedCamera.y);
}

void CMissionController::DrawSceneTexts()
{
    m_pScenePlayer->DrawTexts();
}
