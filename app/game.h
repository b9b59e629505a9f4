#pragma once
// The one game object. It owns what lives for the whole run (world, game flow, mission
// controller, effects, action bindings, camera) and, while a level runs, what belongs to the
// level (object manager, quadtree, level definition, heads-up display, flow grid). It keeps the
// frame counter and the game clock, the pause flag, the sound channels that are fading out,
// the front end's background and the counters and flags of the current game.
//
// It is also what everything below the game flow asks of the running game (CGameContext): while
// it exists it is installed as the game context. GetGame() is for the shell and the game flow,
// which make, drive and end the game; the rest reads the frame counter, the level's parts, the
// play state, the camera and the ids through GetGameContext() (gamecontext.h says why).
//
// It owns the game events (gameevents.h): the frame delivers them once per frame, before the
// game flow runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "camera.h"
#include "effectsinterface.h"
#include "flowinterface.h"
#include "gamecontext.h"
#include "gamecontrols.h"
#include "gameevents.h"
#include "objectid.h"
#include "playstate.h"
#include "worldinterface.h"

class CObjectManager;
class CQuadTree;
class CFlowGrid;
class CLevelDef;
class CShellSpriteManager;
class CShellRenderer;
class CShellConversations;
class CShellAudio;
class CShellInput;

enum GameState : int32_t
{
    kGameStateNone = 0,        // constructed
    kGameStateInitialised = 1, // between levels
    kGameStateLevel = 2,       // a level runs
    kGameStateShutdown = 3,
};

class CGame final : public CGameContext
{
public:
    static constexpr uint32_t kFrameRate = 25;
    static constexpr float kFadeStep = 0.05f;

    CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;
    ~CGame() override;

    void InitGame(CShellSpriteManager* sprites);
    void ShutdownGame();
    // Builds the level of the current zone. False, with nothing of the level left, when its
    // object table or quadtree cannot be allocated.
    bool StartLevel();
    // Only while a level runs.
    void EndLevel();
    // Shuts the game down and makes a new one in its place.
    static void RecreateGame(CShellSpriteManager* sprites);

    void ReloadEffects();
    // The play state's reset, at the current game time.
    void ResetPlayState();
    // Hands the events posted since the last delivery to their listeners.
    void DeliverGameEvents() { m_events.Deliver(); }
    void ShowFrontEndBackground(bool show);

    // Per frame: lowers each fading channel by 0.05 and stops it once it is silent.
    void FadeSounds();
    // Hands a channel to the fading list. The serial is the channel's serial when its sound
    // started; a channel whose serial has changed since carries another sound and is let be.
    void AddFadingChannel(int32_t channel, uint32_t serial);
    size_t GetFadingCount() const { return m_fading.size(); }

    void BeginFrame();
    // Ends the frame: counts it and advances the game clock by one frame unless the game is
    // paused or a conversation plays, then sleeps out the rest of the 40 ms.
    void LimitFrameRate();

    uint32_t GetRealTime() const;
    uint32_t GetGameTime() override { return m_gameTime; }
    uint32_t GetFrameCount() override { return m_frameCounter; }
    uint32_t GetFrameRate() override { return m_frameRate; }
    uint32_t GetFrameStart() const { return m_frameStart; }
    GameState GetGameState() const { return m_state; }
    bool IsPaused() const { return m_paused; }
    void SetPaused(bool paused) { m_paused = paused; }

    CObjectManager* GetObjectManager() override { return m_pObjectManager.get(); }
    CQuadTree* GetQuadTree() override { return m_pQuadTree.get(); }
    CLevelDef* GetLevelDef() override { return m_pLevelDef.get(); }
    CFlowGrid* GetFlowGrid() override { return m_pFlowGrid.get(); }
    CGameHud* GetHud() override { return m_pHud.get(); }
    CShellSpriteManager* GetSpriteManager() override { return m_pSpriteManager; }
    CGameEffects* GetEffectManager() override { return m_pEffectManager.get(); }
    CGameWorld* GetZoneManager() override { return m_pZoneManager.get(); }
    CGameFlow* GetFrontEnd() override { return m_pFrontEnd.get(); }
    CGameMissions* GetMissionController() override { return m_pMissionController.get(); }
    CGameBackground* GetFrontEndBackground() const { return m_pBackground.get(); }
    // The player's options, held by the front end; null without one.
    CGameOptions* GetOptions() const;
    // The application's running services, for code that reaches everything through the game;
    // null while the service does not run.
    CShellRenderer* GetRenderer() const;
    CShellConversations* GetConversationManager() const;
    CShellAudio* GetAudio() const;
    CShellInput* GetInput() const;

    CGameControls* GetControls() override { return &m_controls; }
    CCamera* GetCamera() override { return &m_camera; }
    ObjectId* GetPlayerShipId() override { return &m_playerShipId; }
    ObjectId* GetStationId() override { return &m_stationId; }
    bool* GetDockedFlag() override { return &m_playerDocked; }
    bool* GetFrozenFlag() override { return &m_worldFrozen; }
    int32_t* GetWarpState() override { return &m_warpState; }
    CPlayState& GetPlayState() override { return m_playState; }
    CGameEventQueue* GetGameEvents() override { return &m_events; }
    const std::string& GetStartFolder() const { return m_startFolder; }
    // The saved ship designs' file in the user folder; empty for none.
    const std::string& GetPlayerShipFile() const { return m_playerShipFile; }
    void SetPlayerShipFile(const std::string& file) { m_playerShipFile = file; }

    // What the object core asks of the game; the rest of CGameContext is answered above.
    int32_t GetWorldWidth() override;
    // The front end's mode; without a front end the game is not in play.
    int32_t GetGameFlowMode() override;
    bool IsConversationPlaying() override;
    CVector2 GetCameraPosition() override { return m_camera.GetView(); }
    bool IsOnScreen(const CVector2& position, float radius) override;
    int32_t GetScreenWidth() override;
    int32_t GetScreenHeight() override;

private:
    // Deletes every part, the level's first and in its order; the game must still be
    // reachable through GetGame while this runs.
    void ReleaseParts();
    friend void DestroyGame();

    struct CFadingChannel
    {
        int32_t m_channel;
        uint32_t m_serial;
    };

    CPlayState m_playState;
    // Before every part that listens to it, so that it outlives them.
    CGameEventQueue m_events;
    bool m_paused = false;
    std::vector<CFadingChannel> m_fading;
    std::unique_ptr<CGameBackground> m_pBackground;
    std::unique_ptr<CObjectManager> m_pObjectManager;
    std::unique_ptr<CQuadTree> m_pQuadTree;
    std::unique_ptr<CLevelDef> m_pLevelDef;
    CShellSpriteManager* m_pSpriteManager = nullptr;
    CGameControls m_controls;
    uint32_t m_frameCounter = 0;
    uint32_t m_frameRate = kFrameRate;
    uint32_t m_frameStart = 0;
    uint32_t m_gameTime = 0;
    ObjectId m_playerShipId = 0;
    ObjectId m_stationId = 0;
    CCamera m_camera;
    std::unique_ptr<CGameEffects> m_pEffectManager;
    std::unique_ptr<CFlowGrid> m_pFlowGrid;
    std::unique_ptr<CGameHud> m_pHud;
    std::unique_ptr<CGameWorld> m_pZoneManager;
    GameState m_state = kGameStateNone;
    std::unique_ptr<CGameFlow> m_pFrontEnd;
    std::string m_startFolder;
    std::string m_playerShipFile;
    bool m_worldFrozen = false;
    bool m_playerDocked = false;
    int32_t m_warpState = 0; // 0 none, 1 boss node, 2 station warping out, 3 warping in
    std::unique_ptr<CGameMissions> m_pMissionController;
};

// The one game object; null before CreateGame and after DestroyGame. The application's
// start-up creates and initialises it; its shutdown ends a running level, shuts the game down
// and destroys it.
CGame* CreateGame();
void DestroyGame();
CGame* GetGame();
