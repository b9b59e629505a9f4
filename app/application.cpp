#include "application.h"

#include <cfenv>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "appservices.h"
#include "archive.h"
#include "blockfile.h"
#include "blocktree.h"
#include "clock.h"
#include "configfile.h"
#include "console.h"
#include "dataerror.h"
#include "debugcommands.h"
#include "debugoutput.h"
#include "effectsinterface.h"
#include "file.h"
#include "filelog.h"
#include "flowinterface.h"
#include "game.h"
#include "instancelock.h"
#include "mathutil.h"
#include "missionstate.h"
#include "notifier.h"
#include "objectmanager.h"
#include "paths.h"
#include "ptrlist.h"
#include "runningservices.h"
#include "shipinterface.h"
#include "standins.h"
#include "sysinfo.h"
#include "textparse.h"
#include "userfiles.h"
#include "window.h"
#include "worldinterface.h"

bool g_quitRequested = false;
int32_t g_rendererChoice = RENDERER_DIRECT3D;
bool g_forceDI5 = false;
int32_t g_language = -1;
const char* g_startupErrorText = nullptr;
bool g_constrainMouse = true;

namespace
{
// Owners of console registrations: what a service registered goes when the service is deleted.
enum RegistrationOwner : int32_t
{
    OWNER_SHELL = 1,
    OWNER_RENDERER,
    OWNER_INPUT,
    OWNER_AUDIO,
    OWNER_UI,
    OWNER_SPRITES,
    OWNER_GAME,
    OWNER_CONVERSATIONS,
};

// What start-up makes and shutdown releases besides the services (runningservices.h).
struct CAppState
{
    CInstanceLock m_instanceLock;
    bool m_foundOtherInstance = false;
    bool m_listPoolReady = false;
    bool m_archivesMounted = false;
    std::unique_ptr<CConsole> m_console;
    std::unique_ptr<CBlock> m_config;
    // A configuration file was there but could not be read: the defaults run instead.
    bool m_configUnreadable = false;
    // It was read only up to a syntax error: the lines after it would be lost by the write at exit.
    bool m_configCutShort = false;
    // The input object's own settings, kept for the object a video restart makes in its place.
    std::unique_ptr<CBlock> m_inputSettings;
};

CAppState g_app;
CRunningServices& g_services = GetRunningServices();

constexpr const char* kWindowTitle = "Orbitfall";
constexpr const char* kStringTablePath = "data/Orbitfall_Strings.tbl";
constexpr int32_t kScreenshotKey = 0x57; // F11

// Tags the console registrations made while it lives with one owner.
class CRegistrationScope
{
public:
    explicit CRegistrationScope(int32_t owner)
    {
        if (g_pConsole != nullptr)
        {
            m_previous = g_pConsole->GetRegistrationOwner();
            g_pConsole->SetRegistrationOwner(owner);
        }
    }
    ~CRegistrationScope()
    {
        if (g_pConsole != nullptr)
            g_pConsole->SetRegistrationOwner(m_previous);
    }
    CRegistrationScope(const CRegistrationScope&) = delete;
    CRegistrationScope& operator=(const CRegistrationScope&) = delete;

private:
    int32_t m_previous = 0;
};

void ForgetRegistrations(int32_t owner)
{
    if (g_pConsole != nullptr)
        g_pConsole->RemoveRegistrationsOf(owner);
}

void RecordFailure(const char* text, bool print)
{
    g_startupErrorText = text;
    if (print && g_pConsole != nullptr)
        g_pConsole->PrintText(text);
}

// The services' destruction, each in one place so that start-up's cleanup and shutdown agree.
// The game goes first: a running level is ended, then the game is shut down and destroyed.
void DeleteGame()
{
    CGame* game = GetGame();
    if (game == nullptr)
        return;
    if (game->GetGameState() == kGameStateLevel)
        game->EndLevel();
    game->ShutdownGame();
    DestroyGame();
    ForgetRegistrations(OWNER_GAME);
}

// The engines behind the game's parts outlive the game they serve.
void DeleteGameEngines()
{
    g_services.m_flow.reset();
    g_services.m_world.reset();
    g_services.m_ship.reset();
    g_services.m_effects.reset();
}

void DeleteConversations()
{
    g_services.m_conversations.reset();
    ForgetRegistrations(OWNER_CONVERSATIONS);
}

void DeleteSpriteManager()
{
    if (g_services.m_spriteManager)
    {
        g_services.m_spriteManager->Shutdown();
        g_services.m_spriteManager.reset();
    }
    ForgetRegistrations(OWNER_SPRITES);
}

void DeleteUIManager()
{
    if (g_services.m_uiManager)
    {
        g_services.m_uiManager->Shutdown();
        g_services.m_uiManager.reset();
    }
    ForgetRegistrations(OWNER_UI);
}

void DeleteAudio()
{
    if (g_services.m_audio)
    {
        g_services.m_audio->Shutdown();
        g_services.m_audio.reset();
    }
    ForgetRegistrations(OWNER_AUDIO);
}

void DeleteInput()
{
    g_services.m_input.reset();
    ForgetRegistrations(OWNER_INPUT);
}

// The input service and the settings kept for its next object, at the end of the program.
void DeleteInputService()
{
    DeleteInput();
    g_app.m_inputSettings.reset();
}

void DeleteRenderer()
{
    if (g_services.m_renderer)
    {
        g_services.m_renderer->Shutdown();
        g_services.m_renderer.reset();
    }
    ForgetRegistrations(OWNER_RENDERER);
}

void DestroyConsoleWindow()
{
    if (g_app.m_console && g_services.m_uiManager)
        g_app.m_console->DestroyWindow(*g_services.m_uiManager);
}

// The file layer's diagnostics, shown on the console while it exists.
void PrintFileLogLine(const char* line)
{
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(line);
}

// What the readers that run before the console (the archives, the string table) say: on stderr
// as it always was, into the log at once (a run that ends before the console still has it there)
// and held, since the console starts the log afresh and is then given the lines again.
std::vector<std::string> g_earlyLogLines;

void HoldEarlyLogLine(const char* line)
{
    OutputDebugText(line);
    OutputDebugText("\n");
    CConsole::AppendLogLine(line);
    g_earlyLogLines.emplace_back(line);
}

void DeleteConsole()
{
    SetFileLogSink(nullptr);
    g_pConsole = nullptr;
    g_app.m_console.reset();
}

// The process-wide parts made before any service: released last.
void ReleaseFoundations()
{
    g_services.m_stringTable.reset();
    if (g_app.m_archivesMounted)
    {
        UnmountDataArchives();
        g_app.m_archivesMounted = false;
    }
    if (g_app.m_listPoolReady)
    {
        FreeListNodePool();
        g_app.m_listPoolReady = false;
    }
}

void ReleaseInstanceLock()
{
    g_app.m_instanceLock.Release();
}

// Undoes a start-up that recorded a failure and shows the one message box.
bool FailStartup()
{
    RestoreStickyKeys();
    DeleteGame();
    DeleteGameEngines();
    DeleteConversations();
    g_app.m_config.reset();
    DestroyConsoleWindow();
    DeleteSpriteManager();
    DeleteUIManager();
    DeleteAudio();
    DeleteInputService();
    DeleteRenderer();
    DeleteConsole();
    GetNotifier().ShowMessageBox(kStartupFailureTitle, g_startupErrorText != nullptr
                                                           ? g_startupErrorText
                                                           : "Unspecified error during startup");
    ReleaseFoundations();
    ReleaseInstanceLock();
    return false;
}

// The string table is data the game cannot run without: a player at a window sees the box,
// and the log and stderr name the file and what is wrong with it.
[[noreturn]] void EndStartupWithDataError(const char* path, const char* problem, const char* boxTitle,
                                          const char* boxText)
{
    GetNotifier().ShowMessageBox(boxTitle, boxText);
    CDataFileScope file(path);
    EndWithDataError(problem);
}

// The skin is the first data the user interface reads: without it nothing can be drawn. The box
// shows the start-up code with the file and what is wrong with it, and the run ends as a data
// error naming them.
[[noreturn]] void EndStartupWithSkinError()
{
    std::string file = "data/gui/defaultSkin.skin";
    std::string problem = "cannot be loaded";
    TakeDataProblem(file, problem);
    const std::string box = std::string(g_startupErrorText) + "\n" + file + ": " + problem;
    EndStartupWithDataError(file.c_str(), problem.c_str(), kStartupFailureTitle, box.c_str());
}

// Makes and starts an input object: the newer interface unless only the older one may be used, the
// older one when the newer cannot be made or does not start. Each object takes its settings before
// it starts, since it lays out the joysticks by them as it finds them. On failure the error text
// is set.
bool MakeInput(const char*& error, CBlock* settings)
{
    CShellServiceFactory& factory = GetServiceFactory();
    CRegistrationScope scope(OWNER_INPUT);
    const auto start = [settings] {
        if (settings != nullptr)
            g_services.m_input->LoadSettings(*settings);
        return g_services.m_input->Initialise();
    };
    if (!g_forceDI5)
    {
        g_services.m_input = factory.CreateInput(false);
        if (g_services.m_input && !start())
            DeleteInput();
    }
    if (g_services.m_input)
        return true;
    g_services.m_input = factory.CreateInput(true);
    if (!g_services.m_input)
    {
        error = "Error during startup - code 0x80000006";
        return false;
    }
    if (!start())
    {
        // The pointer is cleared with the object, so nothing deletes it twice.
        DeleteInput();
        error = "Error during startup - Neither DirectInput 5 or 8 could be initialised";
        return false;
    }
    return true;
}

bool StartInput(CBlock* config)
{
    g_forceDI5 = false;
    if (config != nullptr)
        config->GetBool("i_forcedi5", g_forceDI5);
    const char* error = nullptr;
    if (!MakeInput(error, config))
    {
        RecordFailure(error, false);
        return false;
    }
    return true;
}

// Keeps the running input object's settings for the next one.
void KeepInputSettings()
{
    if (!g_services.m_input)
        return;
    auto settings = std::make_unique<CBlock>();
    g_services.m_input->SaveSettings(*settings);
    g_app.m_inputSettings = std::move(settings);
}

// Names, in the console, the services that still run as their do-nothing stand-ins. The line is
// the last that start-up logs, "none" once every engine runs.
void ListStandInServices()
{
    if (g_pConsole == nullptr)
        return;
    const struct
    {
        bool standIn;
        const char* name;
    } services[] = {
        {IsStandIn(g_services.m_renderer.get()), "renderer"},
        {IsStandIn(g_services.m_input.get()), "input"},
        {IsStandIn(g_services.m_audio.get()), "audio"},
        {IsStandIn(g_services.m_uiManager.get()), "user interface"},
        {IsStandIn(g_services.m_spriteManager.get()), "sprites"},
        {IsStandIn(g_services.m_conversations.get()), "conversations"},
        {IsStandIn(g_services.m_effects.get()), "effects"},
        {IsStandIn(g_services.m_ship.get()), "ship"},
        {IsStandIn(g_services.m_world.get()), "world"},
        {IsStandIn(g_services.m_flow.get()), "game flow"},
    };
    std::string names;
    for (const auto& service : services)
    {
        if (!service.standIn)
            continue;
        if (!names.empty())
            names += ", ";
        names += service.name;
    }
    g_pConsole->Print("Services running as stand-ins: %s", names.empty() ? "none" : names.c_str());
}

// Clears the screen to black on both buffers before the loading screen appears.
void ClearBothBuffers(CShellRenderer& renderer)
{
    const float width = static_cast<float>(renderer.GetBackBufferWidth());
    const float height = static_cast<float>(renderer.GetBackBufferHeight());
    renderer.DrawRectRGBA(0.0f, 0.0f, width, height, 0.0f, 0.0f, 0.0f, 1.0f, false);
    renderer.EndScene();
    renderer.BeginScene();
    renderer.DrawRectRGBA(0.0f, 0.0f, width, height, 0.0f, 0.0f, 0.0f, 1.0f, false);
    renderer.EndScene();
}

} // namespace

void ReleaseInputObject()
{
    KeepInputSettings();
    DeleteInput();
}

bool RecreateInputObject()
{
    ReleaseInputObject();
    std::unique_ptr<CBlock> settings = std::move(g_app.m_inputSettings);
    const char* error = nullptr;
    const bool made = MakeInput(error, settings.get());
    // Without an object the settings wait for the next one.
    if (!made)
        g_app.m_inputSettings = std::move(settings);
    return made;
}

bool AppStartupFoundOtherInstance()
{
    return g_app.m_foundOtherInstance;
}

bool CheckSingleInstance()
{
    if (g_app.m_instanceLock.IsHeld())
        return false;
    // Only a lock held by a running copy means another copy runs. Without any usable lock
    // file the game still starts; the log says why once it is open.
    return !g_app.m_instanceLock.Acquire(kSingleInstanceName) && g_app.m_instanceLock.IsHeldElsewhere();
}

// The sticky-keys accessibility prompt is a desktop feature the game does not meet here.
void DisableStickyKeys() {}
void RestoreStickyKeys() {}

void SetFPUControl()
{
    fesetround(FE_TONEAREST);
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
}

bool CreateRenderer(CBlock* config)
{
    CRegistrationScope scope(OWNER_RENDERER);
    g_services.m_renderer = GetServiceFactory().CreateRenderer(g_rendererChoice);
    if (!g_services.m_renderer)
    {
        RecordFailure("Error during startup - code 0x80000002", true);
        return false;
    }
    CShellRenderer& renderer = *g_services.m_renderer;
    renderer.SetDefaultSettings();
    if (config != nullptr)
        renderer.LoadSettings(*config);
    if (renderer.Initialise(kWindowTitle, g_pConsole))
        return true;
    // One more try on the renderer's own defaults.
    renderer.Shutdown();
    renderer.SetDefaultSettings();
    if (renderer.Initialise(kWindowTitle, g_pConsole))
        return true;
    DeleteRenderer();
    return false;
}

bool AppStartup()
{
    g_startupErrorText = nullptr;
    g_quitRequested = false;
    g_app.m_foundOtherInstance = false;

    if (CheckSingleInstance())
    {
        g_app.m_foundOtherInstance = true;
        return false;
    }
    // From here on this run owns the log; a run that fails must not leave the last one's. A log
    // that cannot be a file of its own (a pipe, a folder, a read-only folder beside the program)
    // is said once here, where the player who started the game looks, and the game goes on.
    if (!CConsole::StartLogFile())
    {
        const char* special = DescribeSpecialFile(kConsoleLogName);
        std::fprintf(stderr, "%s: %s; this run keeps no log\n", kConsoleLogName,
                     special != nullptr ? (std::string(special) + ", not a file").c_str()
                                        : "cannot be written");
    }
    g_earlyLogLines.clear();
    SetFileLogSink(HoldEarlyLogLine);
    SetFPUControl();
    InitInfinities();
    InitListNodePool();
    g_app.m_listPoolReady = true;
    g_app.m_archivesMounted = MountDataArchives();

    CShellServiceFactory& factory = GetServiceFactory();
    g_services.m_stringTable = factory.CreateStringTable();
    if (!g_services.m_stringTable || !g_services.m_stringTable->Load(kStringTablePath))
    {
        EndStartupWithDataError(kStringTablePath,
                                FileExistsPath(kStringTablePath) ? "cannot be read as a string table" : "missing",
                                "Error", "Orbitfall hit a fatal error during startup\nApplication will now quit");
    }

    g_app.m_console.reset(new (std::nothrow) CConsole());
    if (!g_app.m_console)
    {
        RecordFailure("Error during startup - code 0x80000001", false);
        return FailStartup();
    }
    g_pConsole = g_app.m_console.get();
    SetFileLogSink(PrintFileLogLine);
    g_pConsole->SetRegistrationOwner(OWNER_SHELL);
    g_pConsole->OpenLog();
    ForgetReportedDataFileNames();
    g_pConsole->Print("%s", kOrbitfallVersion);
    for (const std::string& line : g_earlyLogLines)
        g_pConsole->PrintText(line.c_str());
    g_earlyLogLines.clear();
    if (!g_app.m_instanceLock.IsHeld())
        g_pConsole->Print("No single-instance lock (%s): starting anyway",
                          g_app.m_instanceLock.GetFailure().c_str());

    DisableStickyKeys();

    std::string configPath;
    GetConfigPath(configPath);
    g_app.m_config = LoadConfig(configPath, &g_app.m_configUnreadable, &g_app.m_configCutShort);
    CBlock* config = g_app.m_config.get();
    if (g_app.m_configUnreadable)
        g_pConsole->Print("Could not read the configuration file %s: using the defaults", configPath.c_str());
    if (g_app.m_configCutShort)
        g_pConsole->Print(
            "The configuration file %s could be read only up to a syntax error: the settings before "
            "it are used, and the whole file will be kept as %s.bad",
            configPath.c_str(), kConfigFileName);

    // The configuration may name a language, but the game always runs in the table's first one.
    int32_t configLanguage = -1;
    if (config != nullptr)
        config->GetInt("g_language", configLanguage);
    g_language = 0;
    g_services.m_stringTable->SetLanguage(g_language);

    // The string table is tied to the program: its first language carries a fixed name.
    const char16_t* languageName = g_services.m_stringTable->GetLanguageName(0);
    if (languageName == nullptr || WideStrICmp(languageName, u"Russian") != 0)
    {
        std::string what = "the first language is ";
        if (languageName == nullptr)
            what += "missing";
        else
        {
            // Narrowed as every text is; a foreign table's name is at most shown in part.
            what += '"';
            for (int32_t i = 0; languageName[i] != 0 && i < 64; ++i)
                what += NarrowUnit(languageName[i]);
            what += '"';
        }
        what += ", not \"Russian\"";
        EndStartupWithDataError(kStringTablePath, what.c_str(), kStartupFailureTitle,
                                "Incompatible Data File Version - 0x80001002");
    }

    g_rendererChoice = RENDERER_DIRECT3D;
    if (config != nullptr)
    {
        std::u16string renderer;
        if (GetConfigString(*config, "r_renderer", renderer) && IsOpenGLRendererName(renderer.c_str()))
            g_rendererChoice = RENDERER_OPENGL;
    }
    // The chosen kind with its retry, then the other one the same way.
    if (!CreateRenderer(config))
    {
        g_rendererChoice = 1 - g_rendererChoice;
        if (!CreateRenderer(config))
        {
            // The box names what the platform found wrong (no display reachable, say).
            static std::string text;
            text = "Error during startup - Renderer failed to initialise";
            const char* why = GetVideoStartFailure();
            if (why != nullptr && why[0] != '\0')
            {
                g_pConsole->PrintText(why);
                text += std::string("\n") + why;
            }
            RecordFailure(text.c_str(), false);
            return FailStartup();
        }
    }

    DetectCPU();
    LogSystemInformation(*g_pConsole);

    g_services.m_renderer->BeginScene();
    g_services.m_renderer->EndScene();

    if (!GetCPUInfo().m_tsc)
    {
        RecordFailure("Error during startup - CPU does not support time stamp counter for accurate timing", true);
        return FailStartup();
    }

    if (!StartInput(config))
        return FailStartup();

    {
        CRegistrationScope scope(OWNER_AUDIO);
        g_services.m_audio = factory.CreateAudio();
        if (!g_services.m_audio)
        {
            RecordFailure("Error during startup - Failed to initialise audio system", true);
            return FailStartup();
        }
        g_services.m_audio->SetDefaults();
        if (config != nullptr)
            g_services.m_audio->LoadSettings(*config);
        // A sound device that does not start leaves a silent game, not a failure.
        g_services.m_audio->Startup();
    }

    {
        CRegistrationScope scope(OWNER_UI);
        g_services.m_uiManager = factory.CreateUIManager();
        if (!g_services.m_uiManager)
        {
            RecordFailure("Error during startup - code 0x8000000a", true);
            return FailStartup();
        }
        if (!g_services.m_uiManager->SetSkin("defaultSkin"))
        {
            RecordFailure("Error during startup - code 0x8000000b", true);
            EndStartupWithSkinError();
        }
    }
    if (!g_pConsole->CreateWindow(*g_services.m_uiManager))
    {
        RecordFailure("Error during startup - code 0x8000000c", true);
        return FailStartup();
    }

    // The shell's own console entries; the renderer, user interface and game add theirs as they start.
    RegisterDebugCommands(*g_pConsole, &g_constrainMouse);
    {
        // The estimate lives in the renderer: the variable goes with it.
        CRegistrationScope scope(OWNER_RENDERER);
        g_pConsole->RegisterVariable("textureusage", g_services.m_renderer->GetTextureUsage(), CONSOLE_VAR_UINT);
    }
    g_pConsole->SetRegistrationOwner(0);

    // Leave the cursor's show count at exactly 1.
    while (g_services.m_uiManager->ShowMouseCursor(false) > 0)
    {
    }
    g_services.m_uiManager->ShowMouseCursor(true);
    g_constrainMouse = false;

    {
        CRegistrationScope scope(OWNER_SPRITES);
        g_services.m_spriteManager = factory.CreateSpriteManager();
        if (!g_services.m_spriteManager)
        {
            RecordFailure("Error during startup - code 0x8000000d", true);
            return FailStartup();
        }
        if (!g_services.m_spriteManager->Initialise(g_services.m_renderer->GetCoreRenderer()))
        {
            RecordFailure("Error during startup - code 0x8000000e", true);
            return FailStartup();
        }
    }

    g_services.m_uiManager->RegisterLayerDraws(*g_services.m_spriteManager);
    // The engines behind the game's parts, before the loading screen that the game flow draws.
    g_services.m_effects = factory.CreateEffects();
    g_services.m_ship = factory.CreateShip();
    g_services.m_world = factory.CreateWorld();
    g_services.m_flow = factory.CreateFlow();
    g_services.m_renderer->BeginScene();
    CFlowInterface& flow = GetFlowInterface();
    if (g_services.m_renderer->IsDeviceReady())
    {
        ClearBothBuffers(*g_services.m_renderer);
        flow.ShowLoadingScreen(true);
    }
    CGame* game = nullptr;
    {
        CRegistrationScope scope(OWNER_GAME);
        game = CreateGame();
        game->InitGame(g_services.m_spriteManager.get());
    }
    // The block read stays until shutdown, which writes back the settings no service owns.

    {
        CRegistrationScope scope(OWNER_CONVERSATIONS);
        g_services.m_conversations = factory.CreateConversations();
        if (!g_services.m_conversations)
        {
            RecordFailure("Error during startup - code 0x8000000f", true);
            return FailStartup();
        }
        g_services.m_conversations->RegisterDrawCallback();
    }
    ListStandInServices();

    // The logo cinematic starts from its beginning.
    if (CGameMissions* mission = game->GetMissionController())
    {
        mission->PreloadChats();
        mission->PlayScene(0, true, -1);
    }
    // No music starts before the logo has had its time.
    if (CGameFlow* frontEnd = game->GetFrontEnd())
        frontEnd->SetMusicHoldOff(GetClock().GetMilliseconds() + 16000);
    flow.HideLoadingScreen();
    return true;
}

void AppShutdown()
{
    DeleteGame();
    DeleteGameEngines();
    DeleteConversations();

    if (g_services.m_renderer && g_services.m_renderer->IsVideoStarted())
    {
        std::string configPath;
        if (GetConfigPath(configPath))
        {
            std::unique_ptr<CBlock> config = BuildShutdownConfig(g_rendererChoice, g_forceDI5, g_services.m_renderer.get(),
                                                                 g_services.m_audio.get(), g_services.m_input.get());
            if (config && g_app.m_config)
                KeepUnownedSettings(*config, *g_app.m_config);
            // The defaults (or the part read) are about to replace a file the game could not read
            // whole: keep it beside.
            if ((g_app.m_configUnreadable || g_app.m_configCutShort) && KeepUnreadableConfig(configPath) &&
                g_pConsole != nullptr)
                g_pConsole->Print("The unreadable configuration file is kept as %s.bad", kConfigFileName);
            // A failed write keeps the old file; the game has nobody to tell at this point.
            CConfigLeftOut leftOut;
            const bool saved = config && SaveConfig(configPath, *config, &leftOut);
            if (!saved && g_pConsole != nullptr)
                g_pConsole->Print("Could not write the configuration file");
            if (saved && leftOut.m_count > 0 && g_pConsole != nullptr)
                g_pConsole->Print(
                    "%s: %d settings kept from the file, from \"%s\" on, are left out to stay within "
                    "the %u bytes a block file may hold",
                    configPath.c_str(), static_cast<int>(leftOut.m_count), leftOut.m_firstName.c_str(),
                    static_cast<unsigned>(kMaxBlockFileBytes));
        }
    }
    g_app.m_config.reset();

    DeleteSpriteManager();
    DeleteAudio();
    DestroyConsoleWindow();
    DeleteUIManager();
    DeleteInputService();
    DeleteRenderer();
    DeleteConsole();
    ReleaseFoundations();
    RestoreStickyKeys();
    ReleaseInstanceLock();
}

void SaveScreenshot()
{
    std::string path;
    if (!FindFreeScreenshotPath(path) || !g_services.m_renderer)
        return;
    g_services.m_renderer->SaveScreenshot(path.c_str());
}

bool AppFrame()
{
    if (g_quitRequested)
        return false;
    CGame* pGame = GetGame();
    if (pGame == nullptr || !g_services.m_renderer || !g_services.m_uiManager || !g_services.m_spriteManager || !g_services.m_input ||
        !g_services.m_conversations)
        return false;
    CGame& game = *pGame;
    CShellRenderer& renderer = *g_services.m_renderer;
    CShellUIManager& ui = *g_services.m_uiManager;
    CShellSpriteManager& sprites = *g_services.m_spriteManager;

    game.FadeSounds();
    SetFPUControl();
    if (g_services.m_audio)
        g_services.m_audio->ApplyVolumes();
    game.BeginFrame();
    renderer.StartFrame();
    g_services.m_input->Poll();
    if (g_services.m_audio)
        g_services.m_audio->Update();
    ui.UpdateTime();
    // A cinematic takes the keys away from the user interface.
    if (GetMissionState().m_permissions.m_uiInput)
        ui.ProcessKeyInput();
    ui.ProcessMouseInput();
    sprites.Update();

    if (renderer.IsActive())
    {
        if (g_pConsole != nullptr)
            g_pConsole->Update();
        // Read as a level: every frame with the key held writes one more picture.
        // The input object is looked up again: a video restart during the user interface's turn
        // (options, the console's /vid_restart) replaces it.
        CShellInput* input = g_services.m_input.get();
        if (!IsConsoleOpen() && input != nullptr && input->HasKeyboard() && input->IsKeyDown(kScreenshotKey))
            SaveScreenshot();
    }

    // What happened since the last frame reaches its listeners before the game flow reads them.
    game.DeliverGameEvents();
    // The game flow may change the mode or the level, so the parts are looked up again after it.
    if (CGameFlow* frontEnd = game.GetFrontEnd())
    {
        frontEnd->UpdateFlow();
        frontEnd->UpdateMusic();
    }
    if (g_quitRequested)
        return false;

    if (!IsConsoleOpen() && renderer.IsActive())
        game.GetControls()->Update();
    g_services.m_conversations->UpdateAll();

    float viewX = 0.0f;
    float viewY = 0.0f;
    CGameFlow* frontEnd = game.GetFrontEnd();
    CGameMissions* mission = game.GetMissionController();
    const int32_t mode = game.GetGameFlowMode();
    if (mode == 0)
    {
        GetWorldInterface().UpdateBackdrop();
        if (GetMissionState().m_permissions.m_worldRunning)
        {
            if (CGameWorld* zones = game.GetZoneManager())
                zones->Update(false);
            if (CObjectManager* objects = game.GetObjectManager())
                objects->UpdateObjects();
        }
        game.GetCamera()->Update(viewX, viewY);
        if (CGameHud* hud = game.GetHud())
            hud->Update();
        if (frontEnd != nullptr)
            frontEnd->UpdatePopupCharacters();
        sprites.SetScroll(static_cast<int32_t>(viewX), static_cast<int32_t>(viewY));
    }
    else if (mode == 2)
    {
        // The station menu: the world, the zones and the objects stand still.
        game.GetCamera()->Update(viewX, viewY);
        if (CGameHud* hud = game.GetHud())
            hud->Update();
        sprites.SetScroll(static_cast<int32_t>(viewX), static_cast<int32_t>(viewY));
    }
    else
    {
        game.GetCamera()->SetPosition(0.0f, 0.0f);
        sprites.SetScroll(0, 0);
    }

    renderer.BeginScene();
    // A lost device draws nothing, and the effects do not advance either.
    if (renderer.IsDeviceReady())
    {
        sprites.Render();
        if (mode != 1)
        {
            if (CGameEffects* effects = game.GetEffectManager())
                effects->Update();
            if (CGameHud* hud = game.GetHud())
                hud->Draw(static_cast<int32_t>(viewX), static_cast<int32_t>(viewY));
        }
        else
        {
            if (frontEnd != nullptr)
                frontEnd->DrawScreenExtras();
            // A screen asks for the graph again in every frame it wants it.
            if (CGameWorld* world = game.GetZoneManager())
                world->GetEconomy().DrawProjectGraphs();
        }
        if (mission != nullptr)
            mission->DrawSceneTexts();
        if (frontEnd != nullptr)
            frontEnd->DrawOverlay();
        renderer.EndScene();
    }

    game.LimitFrameRate();
    return true;
}
