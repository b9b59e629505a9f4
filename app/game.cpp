#include "game.h"

#include <vector>

#include "appservices.h"
#include "audiointerface.h"
#include "clock.h"
#include "dataerror.h"
#include "file.h"
#include "flowgrid.h"
#include "leveldef.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "random.h"
#include "runningservices.h"

namespace
{
std::unique_ptr<CGame> g_pGame;

constexpr const char* kZonesFile = "data\\game1.txt";
constexpr const char* kEffectsFile = "data\\effect.txt";
constexpr const char* kHudFile = "data\\hud.txt";
constexpr const char* kBackgroundFile = "data\\init0.txt";
constexpr const char* kBackgroundBlock = "proc1";

// A level the game cannot start ends the run, naming the file and what is wrong with it,
// rather than leaving the player in front of an empty screen.
[[noreturn]] void EndWithLevelDataError(const CLevelDef& level)
{
    const CDataFileScope scope(level.GetProblemFile().c_str());
    EndWithDataError(level.GetProblem().c_str());
}
} // namespace

CGame* CreateGame()
{
    g_pGame = std::make_unique<CGame>();
    return g_pGame.get();
}

void DestroyGame()
{
    // The parts ask for the game while they are deleted, so it stays reachable until they
    // are gone.
    if (g_pGame != nullptr)
        g_pGame->ReleaseParts();
    g_pGame.reset();
}

CGame* GetGame()
{
    return g_pGame.get();
}

CGame::CGame()
{
    ResetPlayState();
    SetGameContext(this);
}

CGame::~CGame()
{
    // The level's objects still ask the game while they are deleted.
    ReleaseParts();
    if (&GetGameContext() == this)
        SetGameContext(nullptr);
}

void CGame::ReleaseParts()
{
    EndLevel();
    m_pObjectManager.reset();
    m_pQuadTree.reset();
    m_pLevelDef.reset();
    m_pFlowGrid.reset();
    m_pHud.reset();
    m_pEffectManager.reset();
    m_pZoneManager.reset();
    m_pFrontEnd.reset();
    m_pMissionController.reset();
    m_pBackground.reset();
}

uint32_t CGame::GetRealTime() const
{
    return GetClock().GetMilliseconds();
}

CGameOptions* CGame::GetOptions() const
{
    return m_pFrontEnd != nullptr ? &m_pFrontEnd->GetOptions() : nullptr;
}

CShellRenderer* CGame::GetRenderer() const
{
    return ::GetRenderer();
}

CShellConversations* CGame::GetConversationManager() const
{
    return ::GetConversations();
}

CShellAudio* CGame::GetAudio() const
{
    return ::GetAudio();
}

CShellInput* CGame::GetInput() const
{
    return ::GetInput();
}

void CGame::ResetPlayState()
{
    ::ResetPlayState(m_playState, m_gameTime);
}

void CGame::InitGame(CShellSpriteManager* sprites)
{
    m_state = kGameStateNone;
    std::vector<char> folder(4096, '\0');
    if (GetCurrentDir(static_cast<uint32_t>(folder.size()), folder.data()))
        m_startFolder = folder.data();
    else
        m_startFolder.clear();
    SeedRandom(GetRealTime());
    m_gameTime = 0;
    m_frameCounter = 0;
    m_pSpriteManager = sprites;

    CFlowInterface& flow = GetFlowInterface();
    m_pZoneManager = GetWorldInterface().CreateZoneManager();
    if (m_pZoneManager != nullptr)
        m_pZoneManager->LoadZones(kZonesFile);
    m_controls.ResetAll();
    m_pFrontEnd = flow.CreateFrontEnd();
    if (m_pFrontEnd != nullptr)
        m_pFrontEnd->Init();
    m_pMissionController = flow.CreateMissionController();
    m_pEffectManager = GetEffectsInterface().CreateEffectManager(kEffectsFile);
    if (sprites != nullptr)
        sprites->LoadQuoteSprites();
    m_state = kGameStateInitialised;
}

void CGame::ShutdownGame()
{
    m_state = kGameStateShutdown;
    if (m_pSpriteManager != nullptr)
        m_pSpriteManager->ReleaseQuoteSprites();
    m_pEffectManager.reset();
    m_pZoneManager.reset();
    m_pFrontEnd.reset();
    m_pMissionController.reset();
    ShowFrontEndBackground(false);
}

void CGame::RecreateGame(CShellSpriteManager* sprites)
{
    if (GetGame() != nullptr)
        GetGame()->ShutdownGame();
    DestroyGame();
    CreateGame()->InitGame(sprites);
}

bool CGame::StartLevel()
{
    // A file dialog or a loader may have moved the working folder; data paths are relative.
    if (!m_startFolder.empty())
        SetCurrentDir(m_startFolder.c_str());

    // Whatever was built when a table cannot be allocated goes as at the level's end.
    const auto fail = [this] {
        m_state = kGameStateLevel;
        EndLevel();
        return false;
    };
    m_pObjectManager = std::make_unique<CObjectManager>();
    if (!m_pObjectManager->Init())
        return fail();
    m_pHud = GetFlowInterface().CreateHud();
    if (m_pHud != nullptr)
        m_pHud->Load(kHudFile);

    m_pLevelDef = std::make_unique<CLevelDef>();
    const int32_t level = m_pZoneManager != nullptr ? m_pZoneManager->GetCurrentLevelNumber() : 1;
    if (!m_pLevelDef->ReadLevel(level))
        EndWithLevelDataError(*m_pLevelDef);

    m_pQuadTree = std::make_unique<CQuadTree>();
    if (!m_pQuadTree->Init(m_pLevelDef->GetWorldWidth(), m_pLevelDef->GetTreeDepth()))
        return fail();
    if (!m_pLevelDef->ReadContents())
        EndWithLevelDataError(*m_pLevelDef);

    m_pFlowGrid = std::make_unique<CFlowGrid>();
    if (!m_pFlowGrid->Init(m_pLevelDef->GetWorldWidth()))
        return fail();
    m_state = kGameStateLevel;
    return true;
}

void CGame::EndLevel()
{
    if (m_state != kGameStateLevel)
        return;
    // The objects go first: asteroids point into their definitions until they are deleted.
    m_pQuadTree.reset();
    m_pObjectManager.reset();
    GetEffectsInterface().FreeAsteroidDefs();
    CWorldInterface& world = GetWorldInterface();
    world.ShowBackdrop(false);
    world.FreeBackdrop();
    m_pLevelDef.reset();
    if (m_playState.m_storyEmitter != kNoEmitter)
    {
        if (m_pEffectManager != nullptr)
            m_pEffectManager->StopEmitter(m_playState.m_storyEmitter, true);
        m_playState.m_storyEmitter = kNoEmitter;
    }
    m_pFlowGrid.reset();
    m_pHud.reset();
    // What the level posted and nobody has heard yet (a kill of its last frame, what tearing it
    // down posted) belongs to no game that follows: neither the next level nor a loaded game.
    m_events.Clear();
    m_state = kGameStateInitialised;
}

void CGame::ReloadEffects()
{
    if (m_pFrontEnd != nullptr)
        m_pFrontEnd->UnloadAlarmSounds();
    if (m_pEffectManager != nullptr)
    {
        m_pEffectManager.reset();
        m_pEffectManager = GetEffectsInterface().CreateEffectManager(kEffectsFile);
    }
    if (m_pFrontEnd != nullptr)
        m_pFrontEnd->LoadAlarmSounds();
}

void CGame::ShowFrontEndBackground(bool show)
{
    if (show)
    {
        if (m_pBackground == nullptr)
        {
            m_pBackground = GetWorldInterface().CreateBackground();
            if (m_pBackground == nullptr)
                return;
            m_pBackground->Load(kBackgroundFile, kBackgroundBlock);
        }
        m_pBackground->Show(true);
    }
    else if (m_pBackground != nullptr)
    {
        m_pBackground->Show(false);
        m_pBackground.reset();
    }
}

void CGame::AddFadingChannel(int32_t channel, uint32_t serial)
{
    if (channel != -1)
        m_fading.push_back(CFadingChannel{channel, serial});
}

void CGame::FadeSounds()
{
    CAudioInterface& audio = GetAudioInterface();
    // One pass per frame, so that every channel steps down once per frame however many
    // others finish alongside it.
    size_t kept = 0;
    for (const CFadingChannel& fading : m_fading)
    {
        // Another sound has the channel now: it is not ours to fade.
        if (audio.GetChannelSerial(fading.m_channel) != fading.m_serial)
            continue;
        const float volume = audio.GetChannelVolume(fading.m_channel);
        if (volume < kFadeStep || !audio.SetChannelVolume(fading.m_channel, volume - kFadeStep))
        {
            audio.StopChannel(fading.m_channel);
            continue;
        }
        m_fading[kept++] = fading;
    }
    m_fading.resize(kept);
}

void CGame::BeginFrame()
{
    m_frameStart = GetRealTime();
    m_playState.m_attackerCount = 0;
}

void CGame::LimitFrameRate()
{
    const uint32_t elapsed = GetRealTime() - m_frameStart;
    const uint32_t budget = 1000 / m_frameRate;
    const int64_t remaining = static_cast<int64_t>(budget) - static_cast<int64_t>(elapsed);
    if (!m_paused && !IsConversationPlaying())
    {
        ++m_frameCounter;
        m_gameTime += budget;
    }
    if (m_pBackground != nullptr)
        m_pBackground->Update();
    if (remaining > 0)
        GetClock().Sleep(static_cast<uint32_t>(remaining));
}

int32_t CGame::GetWorldWidth()
{
    return m_pLevelDef != nullptr ? m_pLevelDef->GetWorldWidth() : 0;
}

int32_t CGame::GetGameFlowMode()
{
    return m_pFrontEnd != nullptr ? m_pFrontEnd->GetMode() : 1;
}

bool CGame::IsConversationPlaying()
{
    CShellConversations* conversations = ::GetConversations();
    return conversations != nullptr && conversations->IsAnyPlaying();
}

bool CGame::IsOnScreen(const CVector2& position, float radius)
{
    return m_camera.IsOnScreen(position, radius);
}

// The renderer's back buffer; 640 by 480 while no renderer runs.
int32_t CGame::GetScreenWidth()
{
    CShellRenderer* renderer = ::GetRenderer();
    return renderer != nullptr ? renderer->GetBackBufferWidth() : 640;
}

int32_t CGame::GetScreenHeight()
{
    CShellRenderer* renderer = ::GetRenderer();
    return renderer != nullptr ? renderer->GetBackBufferHeight() : 480;
}
