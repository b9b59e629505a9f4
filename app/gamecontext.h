#pragma once
// What the object core (objects, physics, object manager, quadtree, flow grid, target
// selection) needs of the running game and of the services built above it.
//
// The core sits below the game object, the heads-up display, the zones and the object
// classes, so it does not call them. The game object is the CGameContext and installs itself
// (SetGameContext) while it exists, answering for all of them; without a game, a stand-in
// with a 25 fps clock and no level answers.
#include <cstdint>

#include "objectid.h"
#include "vector2.h"

class CGameObject;
class CObjectManager;
class CQuadTree;
class CFlowGrid;

class CGameContext
{
public:
    virtual ~CGameContext() = default;

    // The game object.
    virtual uint32_t GetFrameCount() = 0;
    virtual uint32_t GetFrameRate() = 0;
    // The ids live in the game object, which the game flow sets them through.
    virtual ObjectId* GetPlayerShipId() = 0;
    virtual ObjectId* GetStationId() = 0;
    virtual CObjectManager* GetObjectManager() = 0;
    virtual CQuadTree* GetQuadTree() = 0;
    virtual CFlowGrid* GetFlowGrid() = 0;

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

    // The zone manager: an object leaves play (asked when it is queued for deletion).
    virtual void OnObjectRemoved(CGameObject& object) = 0;

    // The heads-up display's radar.
    virtual int32_t AddRadarBlip(CGameObject& object) = 0;
    virtual void RemoveRadarBlip(int32_t blip) = 0;
    virtual void UpdateRadarBlip(int32_t blip, CGameObject& object) = 0;

    // Questions only the object classes can answer: the player ship's radius with its
    // shield, a mothership's configuration value, an asteroid definition's kind.
    virtual float GetEffectiveRadius(CGameObject& playerShip) = 0;
    virtual int32_t GetMothershipConfig(CGameObject& mothership) = 0;
    virtual int32_t GetAsteroidKind(CGameObject& asteroid) = 0;
};

// The stand-in: every answer neutral, frame rate 25, no level, nothing on screen.
class CNullGameContext : public CGameContext
{
public:
    uint32_t GetFrameCount() override { return 0; }
    uint32_t GetFrameRate() override { return 25; }
    ObjectId* GetPlayerShipId() override { return &m_noObject[0]; }
    ObjectId* GetStationId() override { return &m_noObject[1]; }
    CObjectManager* GetObjectManager() override { return nullptr; }
    CQuadTree* GetQuadTree() override { return nullptr; }
    CFlowGrid* GetFlowGrid() override { return nullptr; }
    int32_t GetWorldWidth() override { return 0; }
    int32_t GetGameFlowMode() override { return 0; }
    bool IsConversationPlaying() override { return false; }
    CVector2 GetCameraPosition() override { return CVector2(); }
    bool IsOnScreen(const CVector2&, float) override { return false; }
    int32_t GetScreenWidth() override { return 640; }
    int32_t GetScreenHeight() override { return 480; }
    void OnObjectRemoved(CGameObject&) override {}
    int32_t AddRadarBlip(CGameObject&) override { return 0; }
    void RemoveRadarBlip(int32_t) override {}
    void UpdateRadarBlip(int32_t, CGameObject&) override {}
    float GetEffectiveRadius(CGameObject& playerShip) override;
    int32_t GetMothershipConfig(CGameObject&) override { return 0; }
    int32_t GetAsteroidKind(CGameObject&) override { return 0; }

private:
    ObjectId m_noObject[2] = {0, 0};
};

CGameContext& GetGameContext();
// nullptr restores the stand-in. The context is not owned.
void SetGameContext(CGameContext* context);
