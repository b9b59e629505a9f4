#pragma once
// The running game as everything below the game flow reaches it: its clocks, ids, level parts
// and effects, the play state, the camera, the screen, the game flow's mode and the
// conversations, the game events, and what the warps drive.
//
// One rule: outside app/ (where the game object lives) and flow/ (which makes, drives and ends
// the game), code reaches the game only through GetGameContext(), never through GetGame(); so
// the sprites, the user interface, the objects, the ship, the enemies and the world can each be
// tested with a scripted context in the game's place (scripts/check-layout keeps the rule). The
// game object is the CGameContext and installs itself (SetGameContext) while it exists; without
// a game, a stand-in with a 25 fps clock and no level answers. What only an object knows (its
// configuration, the damage its contact deals) is asked of the object (gameobject.h); what only
// the ship knows, of the ship's interface (shipinterface.h).
#include <cstdint>

#include "objectid.h"
#include "playstate.h"
#include "vector2.h"

class CObjectManager;
class CQuadTree;
class CFlowGrid;
class CGameWorld;
class CGameHud;
class CGameEffects;
class CGameFlow;
class CGameMissions;
class CGameControls;
class CGameEventQueue;
class CLevelDef;
class CCamera;
class CShellSpriteManager;

class CGameContext
{
public:
    virtual ~CGameContext() = default;

    // The game object.
    virtual uint32_t GetFrameCount() = 0;
    virtual uint32_t GetFrameRate() = 0;
    // Milliseconds of game time: 40 more for every counted frame.
    virtual uint32_t GetGameTime() = 0;
    // The ids live in the game object, which the game flow sets them through.
    virtual ObjectId* GetPlayerShipId() = 0;
    virtual ObjectId* GetStationId() = 0;
    virtual CObjectManager* GetObjectManager() = 0;
    virtual CQuadTree* GetQuadTree() = 0;
    virtual CFlowGrid* GetFlowGrid() = 0;
    // The zone manager, told when an object leaves play; null without a world.
    virtual CGameWorld* GetZoneManager() = 0;
    // The level's heads-up display, whose radar shows the objects; null outside a level.
    virtual CGameHud* GetHud() = 0;
    // The effect manager, which the parts of a composite body spawn their death effects from;
    // null while there is none.
    virtual CGameEffects* GetEffectManager() = 0;

    // The level definition; null when no level runs. Its world is a square of the side
    // GetWorldWidth gives (0 when no level runs).
    virtual CLevelDef* GetLevelDef() = 0;
    virtual int32_t GetWorldWidth() = 0;

    // The counters and flags of the current game.
    virtual CPlayState& GetPlayState() = 0;
    // The game's event queue; null without a game (GetGameEvents then drops what is posted).
    virtual CGameEventQueue* GetGameEvents() = 0;
    // Set while the player ship is docked: the world is frozen (enemies skip their updates),
    // and the player is docked. The addresses of the game's own flags.
    virtual bool* GetFrozenFlag() = 0;
    virtual bool* GetDockedFlag() = 0;

    // The game-flow controller's mode (0 play, 1 front end, 2 station menu during play).
    virtual int32_t GetGameFlowMode() = 0;

    // The conversation manager: while a conversation plays the objects stand still.
    virtual bool IsConversationPlaying() = 0;

    // The camera (its view is the top-left corner of the screen in the world; null without a
    // game) and the renderer's back-buffer size.
    virtual CCamera* GetCamera() = 0;
    virtual CVector2 GetCameraPosition() = 0;
    virtual bool IsOnScreen(const CVector2& position, float radius) = 0;
    virtual int32_t GetScreenWidth() = 0;
    virtual int32_t GetScreenHeight() = 0;

    // What the warps drive besides the objects: the game's warp state (0 none, 1 boss node, 2 the
    // station has warped out, 3 warping in), the front end they hand over to, the mission
    // controller whose scenes warp without a fade, the action bindings and the sprite layers that
    // show the station's fade. Each null while there is none.
    virtual int32_t* GetWarpState() = 0;
    virtual CGameFlow* GetFrontEnd() = 0;
    virtual CGameMissions* GetMissionController() = 0;
    virtual CGameControls* GetControls() = 0;
    virtual CShellSpriteManager* GetSpriteManager() = 0;
};

// The stand-in: every answer neutral, frame rate 25, game time 0, no level, no effects, nothing
// on screen.
class CNullGameContext : public CGameContext
{
public:
    uint32_t GetFrameCount() override { return 0; }
    uint32_t GetFrameRate() override { return 25; }
    uint32_t GetGameTime() override { return 0; }
    ObjectId* GetPlayerShipId() override { return &m_noObject[0]; }
    ObjectId* GetStationId() override { return &m_noObject[1]; }
    CObjectManager* GetObjectManager() override { return nullptr; }
    CQuadTree* GetQuadTree() override { return nullptr; }
    CFlowGrid* GetFlowGrid() override { return nullptr; }
    CGameWorld* GetZoneManager() override { return nullptr; }
    CGameHud* GetHud() override { return nullptr; }
    CGameEffects* GetEffectManager() override { return nullptr; }
    CLevelDef* GetLevelDef() override { return nullptr; }
    int32_t GetWorldWidth() override { return 0; }
    // Nothing keeps a game's state without a game: every caller starts from a fresh record.
    CPlayState& GetPlayState() override
    {
        m_playState = CPlayState();
        return m_playState;
    }
    CGameEventQueue* GetGameEvents() override { return nullptr; }
    bool* GetFrozenFlag() override { return &(m_flags[0] = false); }
    bool* GetDockedFlag() override { return &(m_flags[1] = false); }
    int32_t GetGameFlowMode() override { return 0; }
    bool IsConversationPlaying() override { return false; }
    CCamera* GetCamera() override { return nullptr; }
    CVector2 GetCameraPosition() override { return CVector2(); }
    bool IsOnScreen(const CVector2&, float) override { return false; }
    int32_t GetScreenWidth() override { return 640; }
    int32_t GetScreenHeight() override { return 480; }
    int32_t* GetWarpState() override { return &m_warpState; }
    CGameFlow* GetFrontEnd() override { return nullptr; }
    CGameMissions* GetMissionController() override { return nullptr; }
    CGameControls* GetControls() override { return nullptr; }
    CShellSpriteManager* GetSpriteManager() override { return nullptr; }

private:
    ObjectId m_noObject[2] = {0, 0};
    int32_t m_warpState = 0;
    CPlayState m_playState;
    bool m_flags[2] = {false, false};
};

CGameContext& GetGameContext();
// nullptr restores the stand-in. The context is not owned.
void SetGameContext(CGameContext* context);

// The running game plays the survival or the quick game; false without a game.
bool IsSurvivalGame();
bool IsQuickGame();
// The game holds every object still (a chat, the queen's freeze); false when the context has no
// flag to say so.
bool IsWorldFrozen();
// The running game's clock in milliseconds: what objects time their shots, turns and timers by.
uint32_t GameTimeNow();
