// A fixture for the game flow's tests: the user interface's test fixture (a real UI manager on a
// batch renderer with the test skin) with a copy of the built data in the working folder and its
// string table, the real game-flow controller and mission controller, a world whose station
// economy keeps the gem stock and the fleet's slots, the real component library for the levels'
// ship designs, and the effects, the heads-up display and the backdrop recorded by the services'
// double. The screens are made by the fixture: each a recording screen, the main menu the real
// one when the test asks for it, or else the game's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend.h"
#include "missioncontroller.h"
#include "screen.h"
#include "shipservices.h"
#include "standins.h"
#include "stringtable.h"
#include "uicontrolfixture.h"
#include "worldinterface.h"

// The station economy's gem stock and the fleet's slot records and station health, both faces
// in one as the station economy keeps them; the rest stands in.
class CTestEconomy final : public CStandInEconomy, public CStandInFleet
{
public:
    int32_t GetGemStock(int32_t kind) override { return kind >= 0 && kind < 3 ? m_gems[kind] : 0; }
    void SetGemStock(int32_t kind, int32_t count) override
    {
        if (kind >= 0 && kind < 3)
            m_gems[kind] = count;
    }
    CShipSlotRecord* GetShipSlotRecord(int32_t slot) override
    {
        return slot >= 0 && slot < 8 ? &m_slots[slot] : nullptr;
    }
    int32_t GetCurrentShipSlot() override { return m_currentSlot; }
    // Pays with normal gems only (each worth 1): at most what is asked and what is held.
    int32_t PayGems(int32_t wanted) override
    {
        const int32_t paid = wanted < m_gems[0] ? wanted : m_gems[0];
        m_gems[0] -= paid > 0 ? paid : 0;
        return paid > 0 ? paid : 0;
    }
    bool GetStationHealth(int32_t& health, int32_t& maximum) override
    {
        health = m_stationHealth;
        maximum = m_stationMaxHealth;
        return m_stationMaxHealth >= 0;
    }
    void SetStationHealth(int32_t health, int32_t maximum) override
    {
        m_stationHealth = health;
        m_stationMaxHealth = maximum;
    }

    int32_t m_gems[3] = {};
    CShipSlotRecord m_slots[8];
    int32_t m_currentSlot = 1;
    int32_t m_stationHealth = -1;
    int32_t m_stationMaxHealth = -1;
};

// The stand-in's nodes with a current and a boss node the test sets.
class CTestNodes final : public CStandInNodes
{
public:
    int32_t GetCurrentNode() override { return m_current; }
    int32_t GetBossNode() override { return m_boss; }

    int32_t m_current = 0;
    int32_t m_boss = -1;
};

// A world of the first level with the test economy; its zone can be changed by the test.
class CTestWorld final : public CGameWorld
{
public:
    void LoadZones(const char*) override {}
    int32_t GetCurrentLevelNumber() override { return 1; }
    void Update(bool) override {}
    void SetUpdatesSuspended(bool) override {}
    CGameEconomy& GetEconomy() override { return m_economy; }
    CGameFleet& GetFleet() override { return m_economy; }
    CGameNodes& GetNodes() override { return m_nodes; }
    int32_t GetZoneCount() override { return 5; }
    int32_t GetCurrentZone() override { return m_zone; }
    CZoneProgress* GetZoneProgress(int32_t zone) override { return zone >= 0 && zone < 5 ? &m_progress[zone] : nullptr; }
    uint32_t GetZoneTime() override { return 0; }
    void AddSurvivalScore(int32_t) override {}

    CTestEconomy m_economy;
    CTestNodes m_nodes;
    CZoneProgress m_progress[5];
    int32_t m_zone = 0;
};

// A screen that records what is done to it as "<what> <id>".
class CTestScreen final : public CScreen
{
public:
    CTestScreen(CFrontEnd& frontEnd, int32_t id, std::vector<std::string>& log)
        : CScreen(frontEnd), m_id(id), m_log(log)
    {
    }
    ~CTestScreen() override { Log("delete"); }
    void Update() override { Log("update"); }
    void Load() override { Log("load"); }
    void Activate() override
    {
        StartInputGuard();
        InstallEvents();
        if (m_rootWindow != kNoHandle)
            ShowControl(m_rootId, true);
        Log("activate");
    }
    void Deactivate() override
    {
        if (m_rootWindow != kNoHandle)
            ShowControl(m_rootId, false);
        Log("deactivate");
    }
    // The events that passed the guard, as "event <id> <control> <event>".
    void OnEvent(int32_t controlId, int32_t event, int32_t) override
    {
        m_log.push_back("event " + std::to_string(m_id) + " " + std::to_string(controlId) + " " +
                        std::to_string(event));
    }
    using CScreen::LoadLayout;
    // A root window from a layout, shown while the screen is current, as a real screen's.
    void LoadRoot(const char* layout, int32_t rootId)
    {
        LoadLayout(layout);
        m_rootWindow = FindControl(rootId);
        m_rootId = rootId;
        ShowControl(rootId, false);
    }

private:
    void Log(const std::string& what) { m_log.push_back(what + " " + std::to_string(m_id)); }
    int32_t m_id;
    std::vector<std::string>& m_log;
    int32_t m_rootId = 0;
};

class CFlowTest : public CUIControlTest, public CWorldInterface, public CFlowInterface
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The game initialised: its front end built its screens (the main menu the real one when
    // realMenu is set).
    void InitGame(bool realMenu = false);
    // One frame of the game flow (the UI's clock, UpdateFlow); the game's clock moves on 40 ms.
    void FlowFrame();
    // The screen log since the last call.
    std::vector<std::string> TakeScreenLog();
    // Puts a home station where the game flow looks for it (the game's station id), as a plain
    // object: the mission scripts' tests fly beside it, and without one the flow's station
    // watch would end their game after six seconds.
    void PlaceHomeStation();
    CFrontEnd& FrontEnd() { return *FindFrontEnd(); }
    CMissionController& Missions() { return *FindMissionController(); }
    CMissionState& Mission() { return FindMissionController()->GetMissionState(); }
    CTestScreen* Screen(int32_t id) { return dynamic_cast<CTestScreen*>(FrontEnd().GetScreen(ScreenIndex(id))); }

    // The world and the game flow, as the services give them to the game.
    std::unique_ptr<CGameWorld> CreateZoneManager() override;
    std::unique_ptr<CGameBackground> CreateBackground() override { return m_services.CreateBackground(); }
    void LoadBackdrop(CBlock& block) override { m_services.LoadBackdrop(block); }
    void ShowBackdrop(bool show) override { m_services.ShowBackdrop(show); }
    void FreeBackdrop() override { m_services.FreeBackdrop(); }
    void UpdateBackdrop() override { m_services.UpdateBackdrop(); }
    void SetBackdropFrameForNode() override { m_services.SetBackdropFrameForNode(); }
    std::unique_ptr<CGameFlow> CreateFrontEnd() override;
    std::unique_ptr<CGameMissions> CreateMissionController() override;
    std::unique_ptr<CGameHud> CreateHud() override { return m_services.CreateHud(); }
    void ShowLoadingScreen(bool first) override { m_services.ShowLoadingScreen(first); }
    void HideLoadingScreen() override { m_services.HideLoadingScreen(); }

    CShipServices m_ship;
    CStringTableSet m_builtStrings;
    CTestWorld* m_pWorld = nullptr;
    bool m_realMenu = false;
    // The game's own screens, as the program makes them.
    bool m_gameScreens = false;
    std::vector<std::string> m_screenLog;
};
