/*
 * Supplies the inert defaults behind CGameServices. Each Create method hands out a fresh part that
 * does nothing. The few answers that need the shell ask the application's running conversation
 * manager and renderer, and fall back when those are absent. GetGameServices returns whatever
 * SetGameServices last stored, else a static default instance, and neither takes ownership of the
 * stored object.
 */
#include "gameservices.h"

#include "application.h"
#include "appservices.h"
#include "gameobject.h"

namespace
{
// Loads no zones, runs no world frame and keeps no node records, so a removed object has nothing
// to be dropped from.
class CNullZoneManager final : public CZoneManager
{
public:
    void LoadZones(const char*) override {}
    // Before the world exists every game plays the first level.
    int32_t GetCurrentLevelNumber() override { return 1; }
    void Update(bool) override {}
    void OnObjectRemoved(CGameObject&) override {}
};

class CNullFrontEnd final : public CFrontEnd
{
public:
    void Init() override {}
    // Reports mode 1, the front end, rather than 0, in play.
    int32_t GetMode() override { return 1; }
    void UnloadAlarmSounds() override {}
    void LoadAlarmSounds() override {}
    // Hands out the member by reference, so a caller that changes the options sees the change on
    // later calls; the defaults are no joystick (-1) and audio on.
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

class CNullMissionController final : public CMissionController
{
public:
    bool IsScenePlaying() override { return false; }
    // With no director, no cinematic ever holds the world or the interface still, so both answers
    // are true.
    bool IsWorldRunning() override { return true; }
    bool IsUIInputEnabled() override { return true; }
    void PreloadChats() override {}
    void PlayScene(int32_t, bool, int32_t) override {}
    void DrawSceneTexts() override {}
};

class CNullHud final : public CHud
{
public:
    void Load(const char*) override {}
    void Update() override {}
    void Draw(int32_t, int32_t) override {}
};

class CNullProcBackground final : public CProcBackground
{
public:
    void Load(const char*, const char*) override {}
    void Show(bool) override {}
    void Update() override {}
};

class CNullGameComponents final : public CGameComponents
{
public:
    void LoadComponents(const char*) override {}
    void LoadShipConfigs(const char*) override {}
};

// The fallback GetGameServices returns whenever nothing has been set; it lives for the whole
// program.
CGameServices g_nullServices;
CGameServices* g_pGameServices = nullptr;
} // namespace

std::unique_ptr<CZoneManager> CGameServices::CreateZoneManager()
{
    return std::make_unique<CNullZoneManager>();
}

std::unique_ptr<CFrontEnd> CGameServices::CreateFrontEnd()
{
    return std::make_unique<CNullFrontEnd>();
}

std::unique_ptr<CMissionController> CGameServices::CreateMissionController()
{
    return std::make_unique<CNullMissionController>();
}

std::unique_ptr<CEffectManager> CGameServices::CreateEffectManager(const char*)
{
    // The base CEffectManager is not abstract and its Update does nothing, so the base itself
    // serves as the inert manager; the file name goes unread.
    return std::make_unique<CEffectManager>();
}

std::unique_ptr<CHud> CGameServices::CreateHud()
{
    return std::make_unique<CNullHud>();
}

std::unique_ptr<CProcBackground> CGameServices::CreateProcBackground()
{
    return std::make_unique<CNullProcBackground>();
}

std::unique_ptr<CGameComponents> CGameServices::CreateComponentLibrary()
{
    return std::make_unique<CNullGameComponents>();
}

float CGameServices::GetEffectiveRadius(CGameObject& playerShip)
{
    // The bare body radius, with no shield taken into account.
    return playerShip.GetBody().m_radius;
}

bool CGameServices::IsConversationPlaying()
{
    CShellConversations* conversations = GetConversations();
    // A missing conversation manager and one with nothing playing both give false, so the game
    // clock keeps running.
    return conversations != nullptr && conversations->IsAnyPlaying();
}

int32_t CGameServices::GetScreenWidth()
{
    CShellRenderer* renderer = GetRenderer();
    // With no renderer running, the width falls back to 640 and the height to 480.
    return renderer != nullptr ? renderer->GetBackBufferWidth() : 640;
}

int32_t CGameServices::GetScreenHeight()
{
    CShellRenderer* renderer = GetRenderer();
    return renderer != nullptr ? renderer->GetBackBufferHeight() : 480;
}

CGameServices& GetGameServices()
{
    return g_pGameServices != nullptr ? *g_pGameServices : g_nullServices;
}

void SetGameServices(CGameServices* services)
{
    g_pGameServices = services;
}
