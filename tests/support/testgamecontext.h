#pragma once
// A scripted game for the object core's tests: settable answers, recorded calls. It is
// installed for its own lifetime.
#include <functional>
#include <map>
#include <vector>

#include "gamecontext.h"
#include "gameobject.h"
#include "ptrlist.h"

class CTestGameContext : public CGameContext
{
public:
    CTestGameContext()
    {
        InitListNodePool();
        SetGameContext(this);
    }
    ~CTestGameContext() override { SetGameContext(nullptr); }

    uint32_t GetFrameCount() override { return m_frameCount; }
    uint32_t GetFrameRate() override { return 25; }
    ObjectId* GetPlayerShipId() override { return &m_shipId; }
    ObjectId* GetStationId() override { return &m_stationId; }
    CObjectManager* GetObjectManager() override { return m_pManager; }
    CQuadTree* GetQuadTree() override { return m_pTree; }
    CFlowGrid* GetFlowGrid() override { return m_pGrid; }
    int32_t GetWorldWidth() override { return m_worldWidth; }
    int32_t GetGameFlowMode() override { return m_gameFlowMode; }
    bool IsConversationPlaying() override { return m_conversationPlaying; }
    CVector2 GetCameraPosition() override { return m_camera; }
    bool IsOnScreen(const CVector2& position, float radius) override
    {
        return m_onScreen ? m_onScreen(position, radius) : false;
    }
    int32_t GetScreenWidth() override { return m_screenWidth; }
    int32_t GetScreenHeight() override { return m_screenHeight; }
    void OnObjectRemoved(CGameObject& object) override { m_removed.push_back(object.GetId()); }
    int32_t AddRadarBlip(CGameObject&) override { return ++m_lastBlip; }
    void RemoveRadarBlip(int32_t blip) override { m_removedBlips.push_back(blip); }
    void UpdateRadarBlip(int32_t blip, CGameObject&) override { m_updatedBlips.push_back(blip); }
    float GetEffectiveRadius(CGameObject& ship) override
    {
        return m_shieldRadius > 0.0f ? m_shieldRadius : ship.GetBody().m_radius;
    }
    int32_t GetMothershipConfig(CGameObject& object) override
    {
        auto found = m_configs.find(object.GetId());
        return found != m_configs.end() ? found->second : 0;
    }
    int32_t GetAsteroidKind(CGameObject& object) override
    {
        auto found = m_asteroidKinds.find(object.GetId());
        return found != m_asteroidKinds.end() ? found->second : 0;
    }

    uint32_t m_frameCount = 0;
    ObjectId m_shipId = 0;
    ObjectId m_stationId = 0;
    CObjectManager* m_pManager = nullptr;
    CQuadTree* m_pTree = nullptr;
    CFlowGrid* m_pGrid = nullptr;
    int32_t m_worldWidth = 4096;
    int32_t m_gameFlowMode = 0;
    bool m_conversationPlaying = false;
    CVector2 m_camera;
    std::function<bool(const CVector2&, float)> m_onScreen;
    int32_t m_screenWidth = 640;
    int32_t m_screenHeight = 480;
    float m_shieldRadius = 0.0f;
    std::map<ObjectId, int32_t> m_configs;
    std::map<ObjectId, int32_t> m_asteroidKinds;

    std::vector<ObjectId> m_removed;
    int32_t m_lastBlip = 0;
    std::vector<int32_t> m_removedBlips;
    std::vector<int32_t> m_updatedBlips;
};
