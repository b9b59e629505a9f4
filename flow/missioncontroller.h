// The director of tutorials, chats and cinematics, owned by the game object. It owns the
// cinematic player and plays the scenes of the scene table through it: at most one at a time,
// from its start or as one still frame. While a scene that stops the world plays, the world is
// not updated and the user interface gets no keys; the player can skip a scene that neither
// loops nor is a still once half a second has passed, and the scene ends by itself after its
// last frame.
//
// It owns the mission state (missionstate.h) that the world, the ship, the station and the
// enemies read and write, and keeps its event flags from the game events it hears.
//
// As far as built: the scenes and the event flags. The tutorial, the chats and the saved state
// come with the rest of the game flow; until then the campaign mode stays 0 with no step.
#pragma once

#include <cstdint>
#include <memory>

#include "flowinterface.h"
#include "gameevents.h"
#include "vector2.h"

class CAnimationManager;
struct CSceneDef;

class CMissionController final : public CGameMissions, public CGameEventListener
{
public:
    // Skipping is refused for this long after a scene starts, so a key still held from the menu
    // does not end it at once.
    static constexpr uint32_t kSkipGuardMs = 500;

    // Listens to the running game's events from here on.
    CMissionController();
    ~CMissionController() override;
    CMissionController(const CMissionController&) = delete;
    CMissionController& operator=(const CMissionController&) = delete;

    CMissionState& GetMissionState() override { return m_state; }
    bool IsScenePlaying() override { return m_sceneSlot != -1; }
    // The chats are loaded with the conversations, which are not built yet.
    void PreloadChats() override {}
    // Starts a scene of the table: start frame -1 plays it from its start, 9999 shows its last
    // frame as a still and any other frame shows that frame as a still. Dropped while another
    // scene plays.
    void PlayScene(int32_t index, bool offsetLayers, int32_t startFrame) override;
    void DrawSceneTexts() override;
    // The tutorial steps lock and free the ship's controls through the permissions; all are
    // free outside a tutorial.
    bool IsControlEnabled(ShipControl control) override;

    // What the game tells the scripts: pods the hold took in, asteroids and worms that came
    // into play, the drive pod delivered, motherships present, barges destroyed.
    void OnGameEvent(const CGameEvent& event) override;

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
    // A scene that holds the world takes the world and the keys; its end gives them back.
    void HoldForScene(bool hold);
    void OnMothershipPresent(const CGameEvent& event);

    CMissionState m_state;
    CGameEventSubscription m_events;
    std::unique_ptr<CAnimationManager> m_pScenePlayer;
    int32_t m_sceneSlot = -1;
    int32_t m_sceneIndex = 0;
    // Real time in milliseconds; 0 when no scene guards its start.
    uint32_t m_skipGuardTime = 0;
    CVector2 m_savedCamera;
    bool m_stillFrame = false;
};

// The game's mission controller when the game flow made it; null otherwise (the stand-in's, or
// no game).
CMissionController* FindMissionController();
