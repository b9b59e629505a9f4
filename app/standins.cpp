#include "standins.h"

#include "gameobject.h"
#include "gamestringtable.h"

namespace
{
class CStandInGameEffects final : public CGameEffects, public CStandIn
{
public:
    void Update() override {}
    EmitterId SpawnEffect(const char*, CGameObject*, bool, bool, bool) override { return kNoEmitter; }
    void StopAll() override {}
    bool IsEmitterRunning(EmitterId) override { return false; }
    void StartEmitter(EmitterId) override {}
    void ResetEmitter(EmitterId) override {}
    void PauseEmitter(EmitterId) override {}
    void StopEmitter(EmitterId, bool) override {}
    void SetEmitterPosition(EmitterId, const CVector2&) override {}
    CVector2 GetEmitterPosition(EmitterId) override { return CVector2(); }
    void SetEmitterVelocity(EmitterId, const CVector2&) override {}
    CVector2 GetEmitterVelocity(EmitterId) override { return CVector2(); }
};

class CStandInComponents final : public CGameComponents, public CStandIn
{
public:
    void LoadComponents(const char*) override {}
    void LoadShipConfigs(const char*) override {}
    void SaveShipConfigs(const char*) override {}
};

class CStandInGameWorld final : public CGameWorld, public CStandIn
{
public:
    void LoadZones(const char*) override {}
    // Before the world exists every game plays the first level.
    int32_t GetCurrentLevelNumber() override { return 1; }
    void Update(bool) override {}
    void SetUpdatesSuspended(bool) override {}
    void OnObjectRemoved(CGameObject&) override {}
    void StoreWarpedOutMember(CGameObject&) override {}
    void FreezeCurrentNode() override {}
    int32_t GetZoneCount() override { return 1; }
    int32_t GetCurrentZone() override { return 0; }
    void SetCurrentZone(int32_t) override {}
    void BuildZone(int32_t) override {}
    void MarkZonePlayedThrough(int32_t, bool) override {}
    void SetZoneCleared(int32_t) override {}
    void SetStationTurret(int32_t, uint32_t) override {}
    void ShowProjectGraph() override {}
    void DrawProjectGraph(bool) override {}
    void ClearProjectGraphRequest() override {}
};

class CStandInBackground final : public CGameBackground, public CStandIn
{
public:
    void Load(const char*, const char*) override {}
    void Show(bool) override {}
    void Update() override {}
};

class CStandInGameFlow final : public CGameFlow, public CStandIn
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

private:
    CGameOptions m_options;
};

class CStandInMissions final : public CGameMissions, public CStandIn
{
public:
    bool IsScenePlaying() override { return false; }
    bool IsWorldRunning() override { return true; }
    bool IsUIInputEnabled() override { return true; }
    int32_t GetMissionMode() override { return 0; }
    int32_t GetMissionStep() override { return -1; }
    void PreloadChats() override {}
    void PlayScene(int32_t, bool, int32_t) override {}
    void DrawSceneTexts() override {}
};

class CStandInHud final : public CGameHud, public CStandIn
{
public:
    void Load(const char*) override {}
    void Update() override {}
    void Draw(int32_t, int32_t) override {}
    void SetVisible(bool) override {}
    int32_t AddRadarBlip(CGameObject&) override { return 0; }
    void UpdateRadarBlip(int32_t, CGameObject&) override {}
    void RemoveRadarBlip(int32_t) override {}
};
} // namespace

const char16_t* CStandInFont::GetStringWidthW(const char16_t* text, int32_t& width)
{
    width = 0;
    if (text == nullptr)
        return nullptr;
    while (*text != 0)
        ++text;
    return text;
}

std::unique_ptr<CGameEffects> CStandInEffects::CreateEffectManager(const char*)
{
    return std::make_unique<CStandInGameEffects>();
}

std::unique_ptr<CGameComponents> CStandInShip::CreateComponentLibrary()
{
    return std::make_unique<CStandInComponents>();
}

float CStandInShip::GetEffectiveRadius(CGameObject& playerShip)
{
    return playerShip.GetBody().m_radius;
}

std::unique_ptr<CGameWorld> CStandInWorld::CreateZoneManager()
{
    return std::make_unique<CStandInGameWorld>();
}

std::unique_ptr<CGameBackground> CStandInWorld::CreateBackground()
{
    return std::make_unique<CStandInBackground>();
}

std::unique_ptr<CGameFlow> CStandInFlow::CreateFrontEnd()
{
    return std::make_unique<CStandInGameFlow>();
}

std::unique_ptr<CGameMissions> CStandInFlow::CreateMissionController()
{
    return std::make_unique<CStandInMissions>();
}

std::unique_ptr<CGameHud> CStandInFlow::CreateHud()
{
    return std::make_unique<CStandInHud>();
}

int32_t CStandInUIManager::ShowMouseCursor(bool show)
{
    if (show)
        ++m_cursorCount;
    else if (m_cursorCount > 0)
        --m_cursorCount;
    return m_cursorCount;
}

bool CStandInUIManager::AddConsoleWindow(CConsole&, int32_t& handle)
{
    handle = 0;
    return true;
}

std::unique_ptr<CShellStringTable> CStandInServiceFactory::CreateStringTable()
{
    return std::make_unique<CGameStringTable>();
}

std::unique_ptr<CShellRenderer> CStandInServiceFactory::CreateRenderer(int32_t)
{
    return std::make_unique<CStandInRenderer>();
}

std::unique_ptr<CShellInput> CStandInServiceFactory::CreateInput(bool)
{
    return std::make_unique<CStandInInput>();
}

std::unique_ptr<CShellAudio> CStandInServiceFactory::CreateAudio()
{
    return std::make_unique<CStandInAudio>();
}

std::unique_ptr<CShellUIManager> CStandInServiceFactory::CreateUIManager()
{
    return std::make_unique<CStandInUIManager>();
}

std::unique_ptr<CShellSpriteManager> CStandInServiceFactory::CreateSpriteManager()
{
    return std::make_unique<CStandInSpriteManager>();
}

std::unique_ptr<CShellConversations> CStandInServiceFactory::CreateConversations()
{
    return std::make_unique<CStandInConversations>();
}

std::unique_ptr<CEffectsInterface> CStandInServiceFactory::CreateEffects()
{
    return std::make_unique<CStandInEffects>();
}

std::unique_ptr<CShipInterface> CStandInServiceFactory::CreateShip()
{
    return std::make_unique<CStandInShip>();
}

std::unique_ptr<CWorldInterface> CStandInServiceFactory::CreateWorld()
{
    return std::make_unique<CStandInWorld>();
}

std::unique_ptr<CFlowInterface> CStandInServiceFactory::CreateFlow()
{
    return std::make_unique<CStandInFlow>();
}

namespace
{
CStandInServiceFactory g_standInFactory;
CShellServiceFactory* g_serviceFactory = &g_standInFactory;
} // namespace

void SetServiceFactory(CShellServiceFactory* factory)
{
    g_serviceFactory = factory != nullptr ? factory : &g_standInFactory;
}

CShellServiceFactory& GetServiceFactory()
{
    return *g_serviceFactory;
}
