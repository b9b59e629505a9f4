#include "missioncontroller.h"

#include "animation.h"
#include "animationmanager.h"
#include "appservices.h"
#include "asteroiddef.h"
#include "clock.h"
#include "console.h"
#include "file.h"
#include "game.h"
#include "gamecontext.h"
#include "inputinterface.h"
#include "objectfactory.h"
#include "renderer.h"
#include "runningservices.h"
#include "scenetable.h"
#include "worldinterface.h"

namespace
{
// Keys that skip a scene, as scan codes.
constexpr int32_t kSkipKeys[] = {28 /* Enter */, 1 /* Escape */, 57 /* Space */};
// The select action also skips.
constexpr int32_t kSelectAction = 0;
// A start frame that asks for the last frame as a still.
constexpr int32_t kLastFrame = 9999;

// Takes the mouse cursor away fully.
void HideCursor()
{
    if (CShellUIManager* ui = GetUIManager())
        while (ui->ShowMouseCursor(false) > 0)
        {
        }
}

void ShowCursor()
{
    if (CShellUIManager* ui = GetUIManager())
        ui->ShowMouseCursor(true);
}

// What a key or button still held from before the scene must not do afterwards: type into a
// screen, or fire an action.
void ForgetPendingInput()
{
    if (g_pRenderer != nullptr)
        g_pRenderer->m_keyQueue.Clear();
    if (CGame* game = GetGame())
        game->GetControls()->Resync();
}

// A scene that is not shown says so once in the log, naming its file.
void LogSkippedScene(const char* file, const std::string& problem)
{
    if (g_pConsole != nullptr)
        g_pConsole->Print("%s: %s; the cinematic is skipped", file, problem.c_str());
}

bool IsBlockingIndex(int32_t index)
{
    return index < SCENE_FIRST_NONBLOCKING || index > SCENE_LAST_NONBLOCKING;
}

// The current zone's progress; null without a world or outside its zones.
CZoneProgress* GetPlayedZoneProgress()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? GetCurrentZoneProgress(*world) : nullptr;
}

// Each zone's own kind of mothership, which tells the story of its alien station.
constexpr int32_t kZoneMothership[kCampaignZones] = {MOTHERSHIP_CONFIG_MINELAYER, MOTHERSHIP_CONFIG_DRONE,
                                                     MOTHERSHIP_CONFIG_CRUSHER, MOTHERSHIP_CONFIG_INTERDICTOR,
                                                     MOTHERSHIP_CONFIG_SPIRAL};
} // namespace

CMissionController* FindMissionController()
{
    CGame* game = GetGame();
    return game != nullptr ? dynamic_cast<CMissionController*>(game->GetMissionController()) : nullptr;
}

CMissionController::CMissionController() : m_pScenePlayer(std::make_unique<CAnimationManager>())
{
    m_events.Subscribe(*this);
}

CMissionController::~CMissionController() = default;

void CMissionController::Update()
{
    UpdateScene();
}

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
    // The intro's fade of the music comes with the options' music volume.

    CAnimationManager& player = *m_pScenePlayer;
    const bool wasLoaded = player.FindAnimation(scene->m_file) != -1;
    uint32_t slot = 0;
    if (!player.LoadAnimation(scene->m_file, slot))
    {
        // The game goes on as if the scene had played; the log says why it did not.
        const std::string unusable = DescribeUnusableFile(scene->m_file, CAnimation::kMaxFileBytes);
        LogSkippedScene(scene->m_file, unusable.empty() ? "cannot be read as a cinematic" : unusable);
        RestoreAfterScene();
        return;
    }
    m_sceneSlot = static_cast<int32_t>(slot);
    // A cinematic loaded before was offset then; it stays loaded, offset once.
    if (offsetLayers && !wasLoaded)
        player.GetAnimation(slot)->OffsetSpriteLayers(scene->m_layerOffset);
    if (scene->m_centreTexts)
        player.CentreTexts(slot);

    if (!player.BindAnimation(slot))
    {
        // A scene that cannot be shown must not hold a blank screen until a key is pressed.
        const CAnimation* animation = player.GetAnimation(slot);
        LogSkippedScene(scene->m_file, animation != nullptr ? animation->GetBindFailure() : "cannot be bound");
        player.UnbindAnimation(slot);
        m_sceneSlot = -1;
        RestoreAfterScene();
        return;
    }
    if (startFrame != -1)
    {
        // A still: one frame held, without sound; the world and the keys carry on.
        const uint32_t frame = startFrame == kLastFrame ? player.GetFrameCount(slot) : static_cast<uint32_t>(startFrame);
        player.PlayRangeSilent(slot, frame, frame, false);
        m_stillFrame = true;
        return;
    }
    m_stillFrame = false;
    player.Play(slot, scene->m_looping);
    if (!scene->m_looping && IsBlockingIndex(index))
        HideCursor();
    ForgetPendingInput();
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
    if (!scene->m_looping && IsBlockingIndex(m_sceneIndex))
        HideCursor();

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
    }
    else
    {
        const CSceneDef* scene = GetSceneDef(m_sceneIndex);
        if (scene != nullptr && scene->m_stopsWorld)
            HoldForScene(false);
        ForgetPendingInput();
    }
    RestoreAfterScene();
}

void CMissionController::RestoreAfterScene()
{
    // Front-end screens take a 250 ms input guard here once they exist.
    if (CGame* game = GetGame())
        game->GetCamera()->SetPosition(m_savedCamera.x, m_savedCamera.y);
}

void CMissionController::DrawSceneTexts()
{
    m_pScenePlayer->DrawTexts();
}

void CMissionController::HoldForScene(bool hold)
{
    m_state.m_permissions.m_worldRunning = !hold;
    m_state.m_permissions.m_uiInput = !hold;
}

bool CMissionController::IsControlEnabled(ShipControl control)
{
    return IsShipControlPermitted(m_state.m_permissions, control);
}

void CMissionController::OnGameEvent(const CGameEvent& event)
{
    switch (event.m_kind)
    {
    case GAME_EVENT_POD_TAKEN_IN:
        // The docked ship's hint shows for every equipment pod; only one the player found (not
        // the ship's own salvage) is news for the pod chat.
        if (event.m_configuration == ASTEROID_EQUIPMENT_POD)
        {
            m_state.m_podHint = true;
            if (!event.m_flag)
                m_state.m_permissions.m_equipmentPodEvent = true;
        }
        break;
    case GAME_EVENT_ASTEROID_CREATED:
        // A drive pod made in play (a boss's), not one brought back with its node.
        if (event.m_configuration == ASTEROID_DRIVE_POD && event.m_flag)
        {
            m_state.m_bossChat.m_drivePodCreated = true;
        }
        else if (event.m_configuration == ASTEROID_CREW_SITE)
        {
            // A crew site matters while its zone's crew is still out there.
            const CZoneProgress* progress = GetPlayedZoneProgress();
            if (progress == nullptr || !progress->m_crewTaken)
                m_state.m_permissions.m_crewSiteEvent = true;
        }
        break;
    case GAME_EVENT_WORM_SPAWNED:
        m_state.m_alienChat.m_wormSeen = true;
        m_state.m_alienChat.m_wormSeenInZone = true;
        break;
    case GAME_EVENT_DRIVE_POD_DELIVERED:
        m_state.m_bossChat.m_drivePodDelivered = true;
        break;
    case GAME_EVENT_MOTHERSHIP_PRESENT:
        OnMothershipPresent(event);
        break;
    case GAME_EVENT_BARGE_DESTROYED:
    {
        // The barges dealt with reveal the zone's boss node.
        const CZoneProgress* progress = GetPlayedZoneProgress();
        if (progress != nullptr && progress->m_bargesToReveal < 1 && !progress->m_bossNodeRevealed)
            m_state.m_bossChat.m_bossRevealEvent = true;
        break;
    }
    default:
        break;
    }
}

void CMissionController::OnMothershipPresent(const CGameEvent& event)
{
    CAlienChatFlags& flags = m_state.m_alienChat;
    bool* present = nullptr;
    switch (event.m_configuration)
    {
    case MOTHERSHIP_CONFIG_MINELAYER:
        present = &flags.m_minelayerPresent;
        break;
    case MOTHERSHIP_CONFIG_DRONE:
        present = &flags.m_dronePresent;
        break;
    case MOTHERSHIP_CONFIG_MINING:
        present = &flags.m_miningPresent;
        break;
    case MOTHERSHIP_CONFIG_CRUSHER:
        present = &flags.m_crusherPresent;
        break;
    case MOTHERSHIP_CONFIG_INTERDICTOR:
        present = &flags.m_interdictorPresent;
        break;
    case MOTHERSHIP_CONFIG_SPIRAL:
        present = &flags.m_spiralPresent;
        break;
    default:
        // The bosses' configurations raise no presence.
        return;
    }
    *present = event.m_flag;
    if (!event.m_flag)
        return;
    // A mothership of the zone's own kind while the zone's alien station is still hidden.
    CGameWorld* world = GetGameContext().GetZoneManager();
    const int32_t zone = world != nullptr ? world->GetCurrentZone() : -1;
    const CZoneProgress* progress = world != nullptr ? world->GetZoneProgress(zone) : nullptr;
    if (zone >= 0 && zone < kCampaignZones && event.m_configuration == kZoneMothership[zone] && progress != nullptr &&
        !progress->m_alienNode1Revealed)
        m_state.m_alienStation.m_ownMothershipEvent = true;
}
