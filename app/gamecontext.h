#pragma once
// What the object core (objects, physics, object manager, quadtree, flow grid, target
// selection, and the sprites, bodies and animations objects carry) needs of the running game:
// its clocks, ids, level parts and effects, the camera, the screen, the game flow's mode and the
// conversations.
//
// The core sits below the game object, so it does not call it. The game object is the
// CGameContext and installs itself (SetGameContext) while it exists; without a game, a stand-in
// with a 25 fps clock and no level answers. What only the object classes know (the ship's reach,
// a mothership's configuration, an asteroid's kind) the core asks their own interfaces
// (shipinterface.h, effectsinterface.h).
#include <cstdint>

#include "objectid.h"
#include "vector2.h"

class CObjectManager;
class CQuadTree;
class CFlowGrid;
class CGameWorld;
class CGameHud;
class CGameEffects;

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

    // The level definition: side of the square world; 0 when no level runs.
    virtual int32_t GetWorldWidth() = 0;

    // The game-flow controller's mode (0 play, 1 front end, 2 station menu during play).
    virtual int32_t GetGameFlowMode() = 0;

    // The conversation manager: while a conversation plays the objects stand still.
    virtual bool IsConversationPlaying() = 0;

    // The camera (top-left corner of the view) and the renderer's back-buffer size.
    virtual CVector2 GetCameraPosition() = 0;
    virtual bool IsOnScreen(const CVector2& position, float radius) = 0;
    virtual int32_t GetScreenWidth() = 0;
    virtual int32_t GetScreenHeight() = 0;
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
    int32_t GetWorldWidth() override { return 0; }
    int32_t GetGameFlowMode() override { return 0; }
    bool IsConversationPlaying() override { return false; }
    CVector2 GetCameraPosition() override { return CVector2(); }
    bool IsOnScreen(const CVector2&, float) override { return false; }
    int32_t GetScreenWidth() override { return 640; }
    int32_t GetScreenHeight() override { return 480; }

private:
    ObjectId m_noObject[2] = {0, 0};
};

CGameContext& GetGameContext();
// nullptr restores the stand-in. The context is not owned.
void SetGameContext(CGameContext* context);
