#pragma once

// Do-nothing stand-ins for the services whose engines are not built yet. Each keeps the place its
// service has in the start-up order, the frame and the shutdown, and answers as a working but idle
// service would: everything starts, nothing is drawn, no key is down, no conversation plays, no
// effect spawns. An engine replaces its stand-in by overriding the matching operation of
// CStandInServiceFactory.

#include "appservices.h"
#include "effectsinterface.h"
#include "flowinterface.h"
#include "shipinterface.h"
#include "worldinterface.h"

// Marks a stand-in, so that start-up can list the services that still run as one.
class CStandIn
{
public:
    virtual ~CStandIn() = default;
};

// True for a service object that is a stand-in, and for none at all.
template <class Service> bool IsStandIn(Service* service)
{
    return service == nullptr || dynamic_cast<CStandIn*>(service) != nullptr;
}

// Starts no window; the video never counts as started, so the configuration file is left alone.
class CStandInRenderer : public CShellRenderer, public CStandIn
{
public:
    void SetDefaultSettings() override {}
    void LoadSettings(CBlock&) override {}
    void SaveSettings(CConfigWriter&, CBlock&) override {}
    bool Initialise(const char*, CConsole*) override { return true; }
    void Shutdown() override {}
    bool IsVideoStarted() override { return false; }
    void StartFrame() override {}
    void BeginScene() override {}
    void EndScene() override {}
    bool IsDeviceReady() override { return true; }
    bool IsActive() override { return true; }
    int32_t GetBackBufferWidth() override { return 800; }
    int32_t GetBackBufferHeight() override { return 600; }
    void DrawRectRGBA(float, float, float, float, float, float, float, float, bool) override {}
    void SaveScreenshot(const char*) override {}
    void SetShowTiming(bool) override {}
    void SetShowPolyCount(bool) override {}
    void SetShowTextureUsage(bool) override {}
    void SetShowPerFrameTextureUsage(bool) override {}
    uint32_t* GetTextureUsage() override { return &m_textureUsage; }
    CRenderer* GetCoreRenderer() override { return nullptr; }

private:
    uint32_t m_textureUsage = 0;
};

class CStandInInput : public CShellInput, public CStandIn
{
public:
    bool Initialise() override { return true; }
    void LoadSettings(CBlock&) override {}
    void SaveSettings(CBlock&) override {}
    void Poll() override {}
    bool HasKeyboard() override { return true; }
    bool IsKeyDown(int32_t) override { return false; }
    bool GetJoystickState(int32_t, CJoystickState&) override { return false; }
    bool GetJoystickAxisRange(int32_t, int32_t, CJoystickAxisRange&) override { return false; }
};

class CStandInAudio : public CShellAudio, public CStandIn
{
public:
    void SetDefaults() override {}
    void LoadSettings(CBlock&) override {}
    void SaveSettings(CBlock&) override {}
    bool Startup() override { return true; }
    void Shutdown() override {}
    void Update() override {}
    void ApplyVolumes() override {}

    // As an engine with its sound switched off: no sample is handed out, yet asking is no
    // failure (a cinematic binds and plays silently), and nothing plays.
    bool LoadSample(const char*, int32_t& outSample) override
    {
        outSample = -1;
        return true;
    }
    void ReleaseSample(int32_t) override {}
    bool PlaySample(int32_t, int32_t, uint32_t, float, float, bool, bool, ChannelEndCallback, void*,
                    int32_t&) override
    {
        return false;
    }
    void SetChannelEndCallback(int32_t, ChannelEndCallback, void*) override {}
    void StopChannel(int32_t) override {}
    void StopAllChannels() override {}
    bool RestartChannel(int32_t) override { return false; }
    bool SetChannelVolume(int32_t, float) override { return false; }
    float GetChannelVolume(int32_t) override { return 0.0f; }
    void SetChannelPan(int32_t, float) override {}
    uint32_t GetChannelSerial(int32_t) override { return 0; }
    void PlayVoice(const char*) override {}
    void StopVoice() override {}
    void EndVoice() override {}
    bool Restart() override { return true; }
};

// A font with nothing loaded: it draws nothing and measures every text as empty.
class CStandInFont final : public CTextFont
{
public:
    void DrawString(int32_t, int32_t, float, const char*, uint32_t, int32_t) override {}
    void DrawStringW(int32_t, int32_t, float, const char16_t*, uint32_t, int32_t) override {}
    int32_t GetCharHeight(char16_t) override { return 0; }
    const char16_t* GetStringWidthW(const char16_t* text, int32_t& width) override;
};

class CStandInUIManager : public CShellUIManager, public CStandIn
{
public:
    void Shutdown() override {}
    bool SetSkin(const char*) override { return true; }
    int32_t ShowMouseCursor(bool show) override;
    void UpdateTime() override {}
    void ProcessKeyInput() override {}
    void ProcessMouseInput() override {}
    bool IsLeftMouseHeld() override { return false; }
    void RegisterLayerDraws(CShellSpriteManager&) override {}
    bool AddConsoleWindow(CConsole&, int32_t& handle) override;
    void RemoveWindow(int32_t) override {}
    void ShowControl(int32_t, bool) override {}
    void BringToFront(int32_t) override {}
    void SendToBack(int32_t) override {}
    bool SetFocus(int32_t) override { return true; }
    int32_t GetFocusedHandle() override { return -1; }
    CTextFont& GetSystemFont() override { return m_systemFont; }
    CTextFont* GetFont(int32_t) override { return nullptr; }

private:
    int32_t m_cursorCount = 0;
    CStandInFont m_systemFont;
};

class CStandInSpriteManager : public CShellSpriteManager, public CStandIn
{
public:
    bool Initialise(CRenderer*) override { return true; }
    void Shutdown() override {}
    void Update() override {}
    void Render() override {}
    void SetScroll(int32_t, int32_t) override {}
    void SetLayerCallback(SpriteLayerCallback, int32_t, int32_t) override {}
    void LoadQuoteSprites() override {}
    void ReleaseQuoteSprites() override {}
    std::unique_ptr<CShellScreenFade> CreateScreenFade(int32_t, int32_t) override { return nullptr; }
};

// Loads no conversation; it keeps the pilot's name, so that alert boxes greet the pilot.
class CStandInConversations : public CShellConversations, public CStandIn
{
public:
    void RegisterDrawCallback() override {}
    void UpdateAll() override {}
    bool IsAnyPlaying() override { return false; }
    const char16_t* GetPilotName() override { return m_pilotName; }
    void SetPilotName(const char* name) override;
    bool Load(int32_t, const char*) override { return false; }
    void FreeAll() override {}

private:
    char16_t m_pilotName[kPilotNameLength + 1] = {};
};

// The parts the game object owns, as the stand-ins of their engines make them: no effect spawns,
// the world plays the first level, the front end stays in the front end with default options, the
// mission controller lets the world and the user interface run, the heads-up display has no radar.
class CStandInGameEffects : public CGameEffects, public CStandIn
{
public:
    void Update() override {}
    EmitterId SpawnEffect(const char*, CGameObject*, bool, bool, bool) override { return kNoEmitter; }
    void StopAll() override {}
    bool IsEmitterRunning(EmitterId) override { return false; }
    void StartEmitter(EmitterId) override {}
    void UpdateEmitter(EmitterId) override {}
    void ResetEmitter(EmitterId) override {}
    void PauseEmitter(EmitterId) override {}
    void StopEmitter(EmitterId, bool) override {}
    void SetEmitterPosition(EmitterId, const CVector2&) override {}
    CVector2 GetEmitterPosition(EmitterId) override { return CVector2(); }
    void SetEmitterAngle(EmitterId, float) override {}
    void SetEmitterVelocity(EmitterId, const CVector2&) override {}
    CVector2 GetEmitterVelocity(EmitterId) override { return CVector2(); }
    void SetEmitterEmissionScale(EmitterId, float) override {}
    void SetEmitterEmitOffset(EmitterId, const CVector2&) override {}
};

class CStandInComponents : public CGameComponents, public CStandIn
{
public:
    void LoadComponents(const char*) override {}
    // Builds no ship, so it lacks none: every slot counts as usable.
    uint32_t LoadShipConfigs(const char*) override { return ~0u; }
    void CheckComponents() override {}
    bool SaveShipConfigs(const char*) override { return false; }
};

// No economy: no stock, no stores, no crew, no projects.
class CStandInEconomy : public CGameEconomy
{
public:
    int32_t GetGemStock(int32_t) override { return 0; }
    void SetGemStock(int32_t, int32_t) override {}
    int32_t PayGems(int32_t) override { return 0; }
    // Nothing to award, so nothing is refused.
    bool AwardNextSalvage() override { return true; }
    bool AwardRandomSalvage() override { return true; }
    int32_t FindStoreSlot(int32_t, int32_t) override { return -1; }
    // No stores: nothing can be taken from them.
    bool TakeFromStores(int32_t, int32_t) override { return false; }
    void AddCrew(int32_t, int32_t) override {}
    int32_t GetFriendlyAlienCount() override { return 0; }
    void DrawProjectGraphs() override {}
};

// No fleet: no station, no slots, no record card.
class CStandInFleet : public CGameFleet
{
public:
    bool GetStationHealth(int32_t&, int32_t&) override { return false; }
    void SetStationHealth(int32_t, int32_t) override {}
    CStationTurretSlot* GetTurretSlot(int32_t) override { return nullptr; }
    int32_t GetTurretDefinitionCount() override { return 0; }
    CShipSlotRecord* GetShipSlotRecord(int32_t) override { return nullptr; }
    int32_t GetCurrentShipSlot() override { return 0; }
    bool IsShipSlotDamaged() override { return false; }
    void RetireDesign(const char*, bool) override {}
    void RankDesigns() override {}
};

// The level's start node, a normal node of a map without boss or alien nodes, that stores
// nothing.
class CStandInNodes : public CGameNodes
{
public:
    int32_t GetCurrentNode() override { return 0; }
    int32_t GetNodeType(int32_t node) override { return node == 0 ? MAP_NODE_NORMAL : -1; }
    int32_t GetBossNode() override { return -1; }
    int32_t GetFirstAlienNode() override { return -1; }
    bool AddObject(CGameObject&) override { return false; }
    bool UpdateHasResources(int32_t) override { return false; }
    void OnObjectRemoved(CGameObject&) override {}
    void StoreWarpedOutMember(CGameObject&) override {}
    void FreezeCurrentNode() override {}
    uint32_t* FindGroupMemberState(CGameObject&) override { return nullptr; }
    bool CanGroupWarpOut(CGameObject&) override { return false; }
    void WarpOutGroup(CGameObject&) override {}
};

class CStandInGameWorld : public CGameWorld, public CStandIn
{
public:
    void LoadZones(const char*) override {}
    // Before the world exists every game plays the first level.
    int32_t GetCurrentLevelNumber() override { return 1; }
    void Update(bool) override {}
    void SetUpdatesSuspended(bool) override {}
    CGameEconomy& GetEconomy() override { return m_economy; }
    CGameFleet& GetFleet() override { return m_fleet; }
    CGameNodes& GetNodes() override { return m_nodes; }
    int32_t GetZoneCount() override { return 1; }
    int32_t GetCurrentZone() override { return 0; }
    // The one zone's progress is kept, so what happens once in it happens once.
    CZoneProgress* GetZoneProgress(int32_t zone) override { return zone == 0 ? &m_progress : nullptr; }
    // No zone clock and no survival score.
    uint32_t GetZoneTime() override { return 0; }
    void AddSurvivalScore(int32_t) override {}

private:
    CStandInEconomy m_economy;
    CStandInFleet m_fleet;
    CStandInNodes m_nodes;
    CZoneProgress m_progress;
};

class CStandInBackground : public CGameBackground, public CStandIn
{
public:
    void Load(const char*, const char*) override {}
    void Show(bool) override {}
    void Update() override {}
};

class CStandInGameFlow : public CGameFlow, public CStandIn
{
public:
    void Init() override {}
    int32_t GetMode() override { return 1; }
    void SetMode(int32_t) override {}
    void UnloadAlarmSounds() override {}
    void LoadAlarmSounds() override {}
    CGameOptions& GetOptions() override { return m_options; }
    void UpdateFlow() override {}
    void UpdatePopupCharacters() override {}
    void DrawScreenExtras() override {}
    void DrawOverlay() override {}
    void UpdateMusic() override {}
    void SetMusicHoldOff(uint32_t) override {}
    CFlowFlags& GetFlags() override { return m_flags; }
    void SummonStation() override {}
    void PlayAlarm(FlowAlarm) override {}

private:
    CGameOptions m_options;
    CFlowFlags m_flags;
};

class CStandInMissions : public CGameMissions, public CStandIn
{
public:
    CMissionState& GetMissionState() override { return m_state; }
    bool IsScenePlaying() override { return false; }
    void PreloadChats() override {}
    void PlayScene(int32_t, bool, int32_t) override {}
    void DrawSceneTexts() override {}
    bool IsControlEnabled(ShipControl control) override { return IsShipControlPermitted(m_state.m_permissions, control); }

private:
    CMissionState m_state;
};

class CStandInHud : public CGameHud, public CStandIn
{
public:
    void Load(const char*) override {}
    void Update() override {}
    void Draw(int32_t, int32_t) override {}
    // Never shown: nothing reads its bars.
    void SetVisible(bool) override {}
    bool IsVisible() override { return false; }
    void SetBarValue(HudBar, float, float) override {}
    void ShowBar(HudBar, bool) override {}
    bool IsBarFlashing(HudBar) override { return false; }
    void ShowStationIcon(int32_t, bool) override {}
    void SetStationIconBlink(int32_t, bool) override {}
    int32_t AddRadarBlip(CGameObject&) override { return 0; }
    void UpdateRadarBlip(int32_t, CGameObject&) override {}
    void RemoveRadarBlip(int32_t, CGameObject&) override {}
};

// No effect manager's effects and no asteroid definitions.
class CStandInEffects : public CEffectsInterface, public CStandIn
{
public:
    std::unique_ptr<CGameEffects> CreateEffectManager(const char* fileName) override;
    void LoadAsteroidDefs(CBlock&) override {}
    void FreeAsteroidDefs() override {}
    void PopulateAsteroidField() override {}
};

// An empty component library; the player ship reaches as far as its body; the station has
// nothing to drive.
class CStandInShip : public CShipInterface, public CStandIn
{
public:
    std::unique_ptr<CGameComponents> CreateComponentLibrary() override;
    float GetEffectiveRadius(CGameObject& playerShip) override;
    void SetStationEngineHold(CGameObject&, bool) override {}
    void SetStationEnginesOff(CGameObject&, bool) override {}
    void SetStationPartsFrame(CGameObject&, int32_t) override {}
    void AnimateStationParts(CGameObject&, bool, float) override {}
    void SummonStation(CGameObject&, const CVector2&) override {}
};

// A world of one zone that plays the first level; no backdrop, no background.
class CStandInWorld : public CWorldInterface, public CStandIn
{
public:
    std::unique_ptr<CGameWorld> CreateZoneManager() override;
    std::unique_ptr<CGameBackground> CreateBackground() override;
    void LoadBackdrop(CBlock&) override {}
    void ShowBackdrop(bool) override {}
    void FreeBackdrop() override {}
    void UpdateBackdrop() override {}
    void SetBackdropFrameForNode() override {}
};

// A front end that stays in the front end with default options, a mission controller that lets
// the world and the user interface run and plays no scene, a heads-up display with no radar.
class CStandInFlow : public CFlowInterface, public CStandIn
{
public:
    std::unique_ptr<CGameFlow> CreateFrontEnd() override;
    std::unique_ptr<CGameMissions> CreateMissionController() override;
    std::unique_ptr<CGameHud> CreateHud() override;
    void ShowLoadingScreen(bool) override {}
    void HideLoadingScreen() override {}
};

// Makes a stand-in for every service.
class CStandInServiceFactory : public CShellServiceFactory
{
public:
    std::unique_ptr<CShellStringTable> CreateStringTable() override;
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t rendererChoice) override;
    std::unique_ptr<CShellInput> CreateInput(bool directInput5) override;
    std::unique_ptr<CShellAudio> CreateAudio() override;
    std::unique_ptr<CShellUIManager> CreateUIManager() override;
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override;
    std::unique_ptr<CShellConversations> CreateConversations() override;
    std::unique_ptr<CEffectsInterface> CreateEffects() override;
    std::unique_ptr<CShipInterface> CreateShip() override;
    std::unique_ptr<CWorldInterface> CreateWorld() override;
    std::unique_ptr<CFlowInterface> CreateFlow() override;
};
