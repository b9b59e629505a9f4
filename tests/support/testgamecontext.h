#pragma once
// A scripted game for the tests of everything below the game flow: settable answers, recorded
// calls, its own play state and event queue. It is installed for its own lifetime, together with
// the ship's answers (its reach with the shield, the station called) that the core asks the
// ship's interface.
#include <functional>
#include <vector>

#include "gamecontext.h"
#include "gameevents.h"
#include "gameobject.h"
#include "ptrlist.h"
#include "standins.h"

class CTestGameContext : public CGameContext
{
public:
    CTestGameContext()
    {
        InitListNodePool();
        SetGameContext(this);
        SetShipInterface(&m_ship);
    }
    ~CTestGameContext() override
    {
        SetShipInterface(nullptr);
        SetGameContext(nullptr);
    }

    uint32_t GetFrameCount() override { return m_frameCount; }
    uint32_t GetFrameRate() override { return 25; }
    uint32_t GetGameTime() override { return m_gameTime; }
    ObjectId* GetPlayerShipId() override { return &m_shipId; }
    ObjectId* GetStationId() override { return &m_stationId; }
    CObjectManager* GetObjectManager() override { return m_pManager; }
    CQuadTree* GetQuadTree() override { return m_pTree; }
    CFlowGrid* GetFlowGrid() override { return m_pGrid; }
    CGameWorld* GetZoneManager() override { return m_pZones != nullptr ? m_pZones : &m_world; }
    CGameHud* GetHud() override { return m_pHud != nullptr ? m_pHud : &m_hud; }
    CGameEffects* GetEffectManager() override { return m_pEffects; }
    CLevelDef* GetLevelDef() override { return m_pLevelDef; }
    int32_t GetWorldWidth() override { return m_worldWidth; }
    CPlayState& GetPlayState() override { return m_playState; }
    CGameEventQueue* GetGameEvents() override { return &m_events; }
    bool* GetFrozenFlag() override { return &m_worldFrozen; }
    bool* GetDockedFlag() override { return &m_playerDocked; }
    CCamera* GetCamera() override { return m_pCamera; }
    int32_t GetGameFlowMode() override { return m_gameFlowMode; }
    bool IsConversationPlaying() override { return m_conversationPlaying; }
    CVector2 GetCameraPosition() override { return m_camera; }
    bool IsOnScreen(const CVector2& position, float radius) override
    {
        return m_onScreen ? m_onScreen(position, radius) : false;
    }
    int32_t GetScreenWidth() override { return m_screenWidth; }
    int32_t GetScreenHeight() override { return m_screenHeight; }
    int32_t* GetWarpState() override { return &m_warpState; }
    CGameFlow* GetFrontEnd() override { return m_pFrontEnd; }
    CGameMissions* GetMissionController() override { return m_pMissions; }
    CGameControls* GetControls() override { return m_pControls; }
    CShellSpriteManager* GetSpriteManager() override { return m_pSprites; }

    uint32_t m_frameCount = 0;
    uint32_t m_gameTime = 0;
    CLevelDef* m_pLevelDef = nullptr;
    CPlayState m_playState;
    // The game's events, delivered only when a test says so.
    CGameEventQueue m_events;
    bool m_worldFrozen = false;
    bool m_playerDocked = false;
    CCamera* m_pCamera = nullptr;
    CGameEffects* m_pEffects = nullptr;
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
    // Parts a test puts in place of the recording zones and radar, and the ones absent until set.
    CGameWorld* m_pZones = nullptr;
    CGameHud* m_pHud = nullptr;
    int32_t m_warpState = 0;
    CGameFlow* m_pFrontEnd = nullptr;
    CGameMissions* m_pMissions = nullptr;
    CGameControls* m_pControls = nullptr;
    CShellSpriteManager* m_pSprites = nullptr;
    float m_shieldRadius = 0.0f;
    // The stations called, with the positions they were called to.
    std::vector<std::pair<ObjectId, CVector2>> m_stationSummons;

    std::vector<ObjectId> m_removed;
    int32_t m_lastBlip = 0;
    std::vector<int32_t> m_removedBlips;
    std::vector<int32_t> m_updatedBlips;

private:
    // The zones, whose node store is told of every object that leaves play.
    class CZones final : public CStandInGameWorld
    {
    public:
        explicit CZones(CTestGameContext& owner) : m_nodes(owner) {}
        CGameNodes& GetNodes() override { return m_nodes; }

    private:
        class CNodes final : public CStandInNodes
        {
        public:
            explicit CNodes(CTestGameContext& owner) : m_owner(owner) {}
            void OnObjectRemoved(CGameObject& object) override { m_owner.m_removed.push_back(object.GetId()); }

        private:
            CTestGameContext& m_owner;
        };
        CNodes m_nodes;
    };
    // The heads-up display's radar: blips numbered from 1.
    class CRadar final : public CStandInHud
    {
    public:
        explicit CRadar(CTestGameContext& owner) : m_owner(owner) {}
        int32_t AddRadarBlip(CGameObject&) override { return ++m_owner.m_lastBlip; }
        void UpdateRadarBlip(int32_t blip, CGameObject&) override { m_owner.m_updatedBlips.push_back(blip); }
        void RemoveRadarBlip(int32_t blip, CGameObject&) override { m_owner.m_removedBlips.push_back(blip); }

    private:
        CTestGameContext& m_owner;
    };
    class CShip final : public CStandInShip
    {
    public:
        explicit CShip(CTestGameContext& owner) : m_owner(owner) {}
        float GetEffectiveRadius(CGameObject& ship) override
        {
            return m_owner.m_shieldRadius > 0.0f ? m_owner.m_shieldRadius : ship.GetBody().m_radius;
        }
        void SummonStation(CGameObject& station, const CVector2& position) override
        {
            m_owner.m_stationSummons.emplace_back(station.GetId(), position);
        }

    private:
        CTestGameContext& m_owner;
    };

    CZones m_world{*this};
    CRadar m_hud{*this};
    CShip m_ship{*this};
};
