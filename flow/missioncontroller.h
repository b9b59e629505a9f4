// The director of tutorials, chats and cinematics, owned by the game object. It owns the
// cinematic player and plays the scenes of the scene table through it: at most one at a time,
// from its start or as one still frame. While a scene that stops the world plays, the world is
// not updated and the user interface gets no keys; the player can skip a scene that neither
// loops nor is a still once half a second has passed, and the scene ends by itself after its
// last frame.
//
// As far as built: the scenes. The tutorial, the chats and the saved state come with the rest
// of the game flow; until then the campaign mode stays 0 with no step.
#pragma once

#include <cstdint>
#include <memory>

#include "flowinterface.h"
#include "vector2.h"

class CAnimationManager;
struct CSceneDef;

class CMissionController final : public CGameMissions
{
public:
    // Skipping is refused for this long after a scene starts, so a key still held from the menu
    // does not end it at once.
    static constexpr uint32_t kSkipGuardMs = 500;

    CMissionController();
    ~CMissionController() override;
    CMissionController(const CMissionController&) = delete;
    CMissionController& operator=(const CMissionController&) = delete;

    CMissionState& GetMissionState() override { return m_state; }
    bool IsScenePlaying() override { return m_sceneSlot != -1; }
    bool IsWorldRunning() override { return m_worldRunning; }
    bool IsUIInputEnabled() override { return m_uiInput; }
    int32_t GetMissionMode() override { return m_mode; }
    int32_t GetMissionStep() override { return m_tutorialStep; }
    // The chats are loaded with the conversations, which are not built yet.
    void PreloadChats() override {}
    // Starts a scene of the table: start frame -1 plays it from its start, 9999 shows its last
    // frame as a still and any other frame shows that frame as a still. Dropped while another
    // scene plays.
    void PlayScene(int32_t index, bool offsetLayers, int32_t startFrame) override;
    void DrawSceneTexts() override;
    void SetFoundPod(bool found) override { m_foundPod = found; }
    void SetSalvageCarried(bool carried) override { m_salvageCarried = carried; }
    bool IsFoundPod() const { return m_foundPod; }
    bool IsSalvageCarried() const { return m_salvageCarried; }
    // The asteroids' marks, kept for the chats and tutorials to read once they are built.
    void RequestCrewSiteChat() override { m_crewSiteChatRequested = true; }
    void ClearWreckPodMarker() override { m_wreckPodMarked = false; }
    void SetDrivePodSeen() override { m_drivePodSeen = true; }
    void SetWormSeen(bool dangerNode) override { (dangerNode ? m_dangerWormSeen : m_wormSeen) = true; }
    bool IsCrewSiteChatRequested() const { return m_crewSiteChatRequested; }
    bool IsWreckPodMarked() const { return m_wreckPodMarked; }
    bool IsDrivePodSeen() const { return m_drivePodSeen; }
    // The tutorial steps lock and free the ship's controls; all are free outside a tutorial.
    bool IsControlEnabled(ShipControl control) override;
    void SetControlEnabled(ShipControl control, bool enabled);
    // The queen's script: the queen fighter freezes itself and sets the release time; the
    // player ship holds once released or hit by the frozen queen.
    bool IsQueenFrozen() override { return m_queenFrozen; }
    uint32_t GetQueenReleaseTime() override { return m_queenReleaseTime; }
    void SetQueenHold(bool hold) override { m_queenHold = hold; }
    void SetQueenFrozen(bool frozen) { m_queenFrozen = frozen; }
    void SetQueenReleaseTime(uint32_t time) { m_queenReleaseTime = time; }
    bool IsQueenHeld() const { return m_queenHold; }

    // Per frame, from the game-flow controller.
    void Update();
    void UpdateScene();
    // Ends the playing scene at once and restores what it took; the cursor is shown again even
    // when no scene plays.
    void StopScene();
    // The playing scene's frame, or -1.
    int32_t GetSceneFrame() const;
    // A scene plays and it holds the game up: anything but the backdrops, the bridge and the
    // menu's still.
    bool IsBlockingScene() const;
    // The last scene started.
    int32_t GetSceneIndex() const { return m_sceneIndex; }
    CAnimationManager& GetScenePlayer() { return *m_pScenePlayer; }

private:
    void FinishScene();
    bool IsSkipRequested() const;
    void RestoreAfterScene();

    CMissionState m_state;
    int32_t m_mode = 0;
    int32_t m_tutorialStep = -1;
    bool m_worldRunning = true;
    bool m_uiInput = true;
    std::unique_ptr<CAnimationManager> m_pScenePlayer;
    int32_t m_sceneSlot = -1;
    int32_t m_sceneIndex = 0;
    // Real time in milliseconds; 0 when no scene guards its start.
    uint32_t m_skipGuardTime = 0;
    CVector2 m_savedCamera;
    bool m_stillFrame = false;
    bool m_foundPod = false;
    bool m_salvageCarried = false;
    bool m_crewSiteChatRequested = false;
    bool m_wreckPodMarked = false;
    bool m_drivePodSeen = false;
    bool m_wormSeen = false;
    bool m_dangerWormSeen = false;
    bool m_controlEnabled[SHIP_CONTROL_COUNT] = {true, true, true, true, true};
    bool m_queenFrozen = false;
    uint32_t m_queenReleaseTime = 0;
    bool m_queenHold = false;
};

// The game's mission controller when the game flow made it; null otherwise.
CMissionController* GetMissionController();
