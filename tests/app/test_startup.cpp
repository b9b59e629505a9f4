/*
 * Tests the application shell's start-up, frame loop and shutdown by handing it a factory of fakes
 * that each append named events to one shared CServiceScript and fail any operation the script
 * marks. StartupTest installs that factory and the recording game services in SetUp, with the game
 * services echoing into the same event list, so a test can compare the exact interleaving of
 * service and game steps. The tests drive AppStartup, AppFrame and AppShutdown, then check the
 * event order, the single error box, the console log file and the configuration file written at
 * exit. The cases cover failing steps, data errors that end the process, the single-instance lock,
 * renderer and input fallbacks, frame dispatch by flow mode, event delivery, and damaged,
 * oversized or linked configuration files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "appfixture.h"
#include "application.h"
#include "appservices.h"
#include "blockfile.h"
#include "blocktree.h"
#include "configfile.h"
#include "console.h"
#include "dataerror.h"
#include "game.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "gametestdoubles.h"
#include "inputinterface.h"
#include "instancelock.h"
#include "nullrenderer.h"
#include "standins.h"

namespace
{
// What every fake service did, in order, and what a test wants to fail.
struct CServiceScript
{
    // Ordered record of what happened. Fakes push strings such as "d3d.Initialise" or
    // "audio.delete", and the game's recording services push into the same vector through m_pEcho,
    // so whole sequences can be compared.
    std::vector<std::string> m_events;
    std::map<std::string, bool> m_fail; // an operation's name -> fails (or cannot be made)
    // Answer of IsVideoStarted. The configuration test sets it false to show that nothing is
    // written back then.
    bool m_videoStarted = true;
    int32_t m_renderersMade = 0;
    // Counts down once per failing call. With 2, the first two calls fail and the third succeeds,
    // which the fallback test uses to make Direct3D fail both tries and OpenGL run.
    int32_t m_failRendererInitialiseTimes = 0; // first n Initialise calls fail
    // Answer of IsAnyPlaying. While true, a frame still takes 40 ms on the clock, but the game
    // time does not advance.
    bool m_conversationPlaying = false;
    // Answer of IsDeviceReady. When false, the frame test expects the steps from the effects
    // update onward to be skipped.
    bool m_deviceReady = true;
    // Answer of IsActive. The inactive-window test expects neither game keys nor the screenshot
    // key to be read while it is false.
    bool m_active = true;
    // CFakeInput reports its one key as down only while this is set.
    bool m_screenshotKeyHeld = false;
    bool m_effectsAndWorldRun = false; // the factory makes real engines for these two
    CRenderer* m_spriteRenderer = nullptr; // what the sprite manager was started with
    // What the console answered for the audio engine's variable when the user interface shut down,
    // which is after the audio engine was deleted.
    std::string m_audioVariableAtUIShutdown;

    void Log(const std::string& event) { m_events.push_back(event); }
    // A name absent from m_fail, or mapped to false, does not fail, so a default-constructed
    // script lets every step succeed.
    bool Fails(const std::string& operation) const
    {
        auto it = m_fail.find(operation);
        return it != m_fail.end() && it->second;
    }
};

// Renderer fake for either choice: choice 1 logs as "ogl" and any other value as "d3d". The same
// names prefix the "make.*" failure keys in the factory.
class CFakeRenderer : public CStandInRenderer
{
public:
    // The variable points at m_setting, so the console must drop it once this object is deleted.
    // The fallback test checks that "r_d3dsetting" reads as unknown after the Direct3D renderer is
    // gone.
    CFakeRenderer(CServiceScript& script, int32_t choice) : m_script(script), m_choice(choice)
    {
        // A variable pointing into the renderer, as a real one registers its settings.
        if (g_pConsole != nullptr)
            g_pConsole->RegisterVariable(choice == 1 ? "r_oglsetting" : "r_d3dsetting", &m_setting, CONSOLE_VAR_INT);
    }
    // The ".delete" events end most cleanup sequences the failure table expects, so they must be
    // logged from the destructor.
    ~CFakeRenderer() override { m_script.Log(Name() + ".delete"); }
    bool Initialise(const char*, CConsole*) override
    {
        m_script.Log(Name() + ".Initialise");
        // The countdown is shared by every renderer made, so failures carry over from the first
        // renderer to the next.
        if (m_script.m_failRendererInitialiseTimes > 0)
        {
            --m_script.m_failRendererInitialiseTimes;
            return false;
        }
        return true;
    }
    void Shutdown() override { m_script.Log(Name() + ".Shutdown"); }
    bool IsVideoStarted() override { return m_script.m_videoStarted; }
    bool IsDeviceReady() override { return m_script.m_deviceReady; }
    bool IsActive() override { return m_script.m_active; }
    void SaveScreenshot(const char*) override { m_script.Log(Name() + ".SaveScreenshot"); }
    void SaveSettings(CConfigWriter& writer, CBlock& config) override
    {
        // Written so that the configuration file has a renderer key to hold. Tests read r_renderer
        // back, which the shell writes itself.
        bool fullscreen = false;
        writer.WriteBool(&config, "r_fullscreen", &fullscreen);
    }
    // Returns the embedded null renderer. The start-up test checks that the sprite manager was
    // given this pointer rather than the fake shell renderer.
    CRenderer* GetCoreRenderer() override { return &m_core; }

private:
    std::string Name() const { return m_choice == 1 ? "ogl" : "d3d"; }
    CServiceScript& m_script;
    int32_t m_choice;
    int32_t m_setting = 0;
    CNullRenderer m_core;
};

class CFakeInput : public CStandInInput
{
public:
    // di5 selects the name "input5", otherwise "input8". The name prefixes both the logged events
    // and the failure keys, so one interface can fail while the other works.
    CFakeInput(CServiceScript& script, bool di5) : m_script(script), m_name(di5 ? "input5" : "input8") {}
    ~CFakeInput() override { m_script.Log(m_name + ".delete"); }
    bool Initialise() override
    {
        m_script.Log(m_name + ".Initialise");
        // Logging happens before the failure check, so a failed Initialise still appears in the
        // event list ahead of the fallback's ".delete".
        return !m_script.Fails(m_name + ".Initialise");
    }
    // Read back by the configuration test as proof that the input's settings reach the written
    // file.
    void SaveSettings(CBlock& config) override { config.AddBool("i_fudgezrelative", true); }
    // Only one scan code, and only while the script holds it. This is how the inactive-window test
    // decides whether a screenshot was taken.
    bool IsKeyDown(int32_t key) override { return key == 0x57 && m_script.m_screenshotKeyHeld; }

private:
    CServiceScript& m_script;
    std::string m_name;
};

class CFakeAudio : public CStandInAudio
{
public:
    // Registers a console variable into this object. CFakeUI::Shutdown probes it later to see
    // whether it outlived the audio engine.
    explicit CFakeAudio(CServiceScript& script) : m_script(script)
    {
        if (g_pConsole != nullptr)
            g_pConsole->RegisterVariable("a_setting", &m_setting, CONSOLE_VAR_INT);
    }
    ~CFakeAudio() override { m_script.Log("audio.delete"); }
    bool Startup() override
    {
        m_script.Log("audio.Startup");
        return !m_script.Fails("audio.Startup");
    }
    void Shutdown() override { m_script.Log("audio.Shutdown"); }
    // The value 3 is what the configuration test expects to find under a_masterfxvolume after
    // shutdown.
    void SaveSettings(CBlock& config) override { config.AddInt("a_masterfxvolume", 3); }

private:
    CServiceScript& m_script;
    int32_t m_setting = 0;
};

class CFakeUI : public CStandInUIManager
{
public:
    explicit CFakeUI(CServiceScript& script) : m_script(script) {}
    ~CFakeUI() override { m_script.Log("ui.delete"); }
    // The UI shuts down after the audio engine is deleted. Asking the console here records whether
    // the deleted engine's variable is still registered, and the start-up test expects "Unknown
    // variable - a_setting".
    void Shutdown() override
    {
        m_script.Log("ui.Shutdown");
        if (g_pConsole != nullptr)
        {
            g_pConsole->RunLine("/show a_setting");
            // The answer to "/show" is the console's newest line, hence the index of the number of
            // lines minus one.
            m_script.m_audioVariableAtUIShutdown = g_pConsole->GetLine(g_pConsole->GetNumLines() - 1);
        }
    }
    // Failing this makes start-up end as a data error naming the skin file, not as an error box.
    bool SetSkin(const char*) override { return !m_script.Fails("ui.SetSkin"); }
    bool AddConsoleWindow(CConsole& console, int32_t& handle) override
    {
        m_script.Log("ui.AddConsoleWindow");
        // With "ui.AddConsoleWindow" failing, the short-circuit keeps the base class from adding a
        // window at all.
        return !m_script.Fails("ui.AddConsoleWindow") && CStandInUIManager::AddConsoleWindow(console, handle);
    }
    void RemoveWindow(int32_t) override { m_script.Log("ui.RemoveWindow"); }

private:
    CServiceScript& m_script;
};

class CFakeSprites : public CStandInSpriteManager
{
public:
    explicit CFakeSprites(CServiceScript& script) : m_script(script) {}
    ~CFakeSprites() override { m_script.Log("sprites.delete"); }
    // The pointer is kept even when the call is scripted to fail. Nothing is logged here, so in
    // the failure table "ui.AddConsoleWindow" remains the last start-up event for the sprite
    // cases.
    bool Initialise(CRenderer* renderer) override
    {
        m_script.m_spriteRenderer = renderer;
        return !m_script.Fails("sprites.Initialise");
    }
    void Shutdown() override { m_script.Log("sprites.Shutdown"); }
    // These two events bracket the game's own loading, so "load quotes" marks the last start-up
    // step before the conversations are made.
    void LoadQuoteSprites() override { m_script.Log("load quotes"); }
    void ReleaseQuoteSprites() override { m_script.Log("release quotes"); }

private:
    CServiceScript& m_script;
};

class CFakeConversations : public CStandInConversations
{
public:
    explicit CFakeConversations(CServiceScript& script) : m_script(script) {}
    ~CFakeConversations() override { m_script.Log("conversations.delete"); }
    void RegisterDrawCallback() override { m_script.Log("conversations.RegisterDrawCallback"); }
    // The answer of IsAnyPlaying, taken straight from the script.
    bool IsAnyPlaying() override { return m_script.m_conversationPlaying; }

private:
    CServiceScript& m_script;
};

// String table fake. Load fails on "strings.Load". With "strings.Language" set, every language
// reports the name "English"; otherwise language 0 reports "RUSSIAN" and the others null. The
// data-error test expects the first case to be refused with a message naming both.
class CFakeStringTable : public CShellStringTable
{
public:
    explicit CFakeStringTable(CServiceScript& script) : m_script(script) {}
    bool Load(const char*) override { return !m_script.Fails("strings.Load"); }
    bool SetLanguage(int32_t) override { return true; }
    const char16_t* GetLanguageName(int32_t language) override
    {
        if (m_script.Fails("strings.Language"))
            return u"English";
        return language == 0 ? u"RUSSIAN" : nullptr;
    }

private:
    CServiceScript& m_script;
};

// Each Create method returns null when the script marks "make.<name>", standing for a service that
// cannot be made at all, as opposed to one that is made and then fails to initialise.
class CFakeFactory : public CShellServiceFactory
{
public:
    explicit CFakeFactory(CServiceScript& script) : m_script(script) {}

    std::unique_ptr<CShellStringTable> CreateStringTable() override
    {
        return std::make_unique<CFakeStringTable>(m_script);
    }
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override
    {
        if (m_script.Fails(choice == 1 ? "make.ogl" : "make.d3d"))
            return nullptr;
        // Counts only the renderers actually made, not the requests refused by the script.
        ++m_script.m_renderersMade;
        return std::make_unique<CFakeRenderer>(m_script, choice);
    }
    std::unique_ptr<CShellInput> CreateInput(bool di5) override
    {
        if (m_script.Fails(di5 ? "make.input5" : "make.input8"))
            return nullptr;
        return std::make_unique<CFakeInput>(m_script, di5);
    }
    std::unique_ptr<CShellAudio> CreateAudio() override
    {
        return m_script.Fails("make.audio") ? nullptr : std::make_unique<CFakeAudio>(m_script);
    }
    std::unique_ptr<CShellUIManager> CreateUIManager() override
    {
        return m_script.Fails("make.ui") ? nullptr : std::make_unique<CFakeUI>(m_script);
    }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        return m_script.Fails("make.sprites") ? nullptr : std::make_unique<CFakeSprites>(m_script);
    }
    std::unique_ptr<CShellConversations> CreateConversations() override
    {
        return m_script.Fails("make.conversations") ? nullptr : std::make_unique<CFakeConversations>(m_script);
    }
    // The game's engines: the test installs its recording ones over their stand-ins.
    std::unique_ptr<CEffectsInterface> CreateEffects() override
    {
        return m_script.m_effectsAndWorldRun ? std::make_unique<CRecordingServices>() : nullptr;
    }
    std::unique_ptr<CShipInterface> CreateShip() override { return nullptr; }
    std::unique_ptr<CWorldInterface> CreateWorld() override
    {
        return m_script.m_effectsAndWorldRun ? std::make_unique<CRecordingServices>() : nullptr;
    }
    std::unique_ptr<CFlowInterface> CreateFlow() override { return nullptr; }

private:
    CServiceScript& m_script;
};

// Fixture connecting CFakeFactory and the recording game services to the shell. Every test gets a
// fresh script, so scripted failures never leak from one test into the next.
class StartupTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        // The factory must be in place before any AppStartup, because start-up asks it for every
        // service.
        SetServiceFactory(&m_factory);
        // The game's parts record into the same list as the services, so the order of both shows.
        m_gameServices.m_pEcho = &m_script.m_events;
        m_gameServices.Install();
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the recording services go first, then the
        // factory, then the base fixture.
        CRecordingServices::Uninstall();
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }

    // Level 1 with the parts and designs it names, in the working folder.
    static void WriteLevelFiles()
    {
        // The paths are relative to the working folder. init1.txt names the ship files with
        // backslashes and gives a world width of 4096, which the start-up test reads back through
        // the game context after StartLevel.
        std::filesystem::create_directories("data");
        std::ofstream("data/init1.txt") << "LEVEL\n{\n\tworldWidth\t4096\n\ttreeDepth\t4\n"
                                           "\tplayerShipResFile\tdata\\c.txt\n\tplayerShipCfgFile\tdata\\s.txt\n}\n";
        std::ofstream("data/c.txt") << "SHIP_COMPONENT\n{\n}\n";
        std::ofstream("data/s.txt") << "SHIP_CONFIG\n{\n}\n";
    }

    void ExpectAllServicesGone()
    {
        EXPECT_EQ(g_pConsole, nullptr);
        EXPECT_EQ(GetStringTable(), nullptr);
        EXPECT_EQ(GetRenderer(), nullptr);
        EXPECT_EQ(GetInput(), nullptr);
        EXPECT_EQ(GetAudio(), nullptr);
        EXPECT_EQ(GetUIManager(), nullptr);
        EXPECT_EQ(GetSpriteManager(), nullptr);
        EXPECT_EQ(GetGame(), nullptr);
        EXPECT_EQ(&GetGameContext(), m_noGameContext);
        EXPECT_EQ(GetConversations(), nullptr);
    }

    // The user folder is spelt "Orbitfall"; the block-file test checks that no lowercase spelling
    // of it appears in the log.
    std::string ConfigPath() const { return m_folder + "/Orbitfall/Orbitfall.cfg"; }

    CServiceScript m_script;
    // m_script is declared before m_factory, so the factory binds to an already constructed
    // script.
    CFakeFactory m_factory{m_script};
    CRecordingServices m_gameServices;
    // The object core's stand-in context, in place while no game exists.
    CGameContext* m_noGameContext = &GetGameContext();
};

// Returns the events after the first occurrence of mark. It returns an empty list when the mark is
// missing or is the last event. For example, {"a","b","c"} with mark "a" gives {"b","c"}.
std::vector<std::string> EventsAfter(const std::vector<std::string>& events, const std::string& mark)
{
    for (size_t i = 0; i < events.size(); ++i)
    {
        if (events[i] == mark)
            return std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(i) + 1, events.end());
    }
    return {};
}
} // namespace

// For each failing step, start-up must return false, show exactly one box with that step's text,
// and undo what was already started in reverse order. It must also leave the log with its header
// and write no configuration.
TEST_F(StartupTest, EachFailingStepRecordsItsTextCleansUpAndShowsOneBox)
{
    const struct
    {
        const char* fail;
        const char* text;
        bool printed;
        std::vector<std::string> cleanup; // events after the last event of start-up itself
        // Null skips the cleanup comparison. In the first case nothing is made at all, so there is
        // no event to anchor it.
        const char* lastStartupEvent;
    } kCases[] = {
        {"make.d3d,make.ogl", "Error during startup - Renderer failed to initialise", false, {}, nullptr},
        {"make.input5,input8.Initialise", "Error during startup - code 0x80000006", false,
         {"d3d.Shutdown", "d3d.delete"}, "input8.delete"},
        {"input8.Initialise,input5.Initialise",
         "Error during startup - Neither DirectInput 5 or 8 could be initialised", false,
         {"d3d.Shutdown", "d3d.delete"}, "input5.delete"},
        {"make.audio", "Error during startup - Failed to initialise audio system", true,
         {"input8.delete", "d3d.Shutdown", "d3d.delete"}, "input8.Initialise"},
        {"make.ui", "Error during startup - code 0x8000000a", true,
         {"audio.Shutdown", "audio.delete", "input8.delete", "d3d.Shutdown", "d3d.delete"}, "audio.Startup"},
        {"ui.AddConsoleWindow", "Error during startup - code 0x8000000c", true,
         {"ui.Shutdown", "ui.delete", "audio.Shutdown", "audio.delete", "input8.delete", "d3d.Shutdown",
          "d3d.delete"},
         "ui.AddConsoleWindow"},
        {"make.sprites", "Error during startup - code 0x8000000d", true,
         {"ui.RemoveWindow", "ui.Shutdown", "ui.delete", "audio.Shutdown", "audio.delete", "input8.delete",
          "d3d.Shutdown", "d3d.delete"},
         "ui.AddConsoleWindow"},
        {"sprites.Initialise", "Error during startup - code 0x8000000e", true,
         {"ui.RemoveWindow", "sprites.Shutdown", "sprites.delete", "ui.Shutdown", "ui.delete", "audio.Shutdown",
          "audio.delete", "input8.delete", "d3d.Shutdown", "d3d.delete"},
         "ui.AddConsoleWindow"},
        {"make.conversations", "Error during startup - code 0x8000000f", true,
         {"release quotes", "delete effects data\\effect.txt", "delete zones", "delete frontend", "delete mission",
          "ui.RemoveWindow", "sprites.Shutdown", "sprites.delete", "ui.Shutdown", "ui.delete", "audio.Shutdown",
          "audio.delete", "input8.delete", "d3d.Shutdown", "d3d.delete"},
         "load quotes"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.fail);
        // The script and the notifier are reset for each case, so events and boxes from an earlier
        // case cannot satisfy a later one.
        m_script = CServiceScript();
        m_notifier.Clear();
        std::string fail = c.fail;
        // Splits the comma list into failure keys. For "make.d3d,make.ogl" (17 chars), the comma
        // at 8 gives "make.d3d" and start 9; find then returns npos, min clamps it to 17, giving
        // "make.ogl" and start 18, which ends the loop.
        for (size_t start = 0; start <= fail.size();)
        {
            const size_t comma = std::min(fail.find(',', start), fail.size());
            m_script.m_fail[fail.substr(start, comma - start)] = true;
            start = comma + 1;
        }

        EXPECT_FALSE(AppStartup());
        // A failed start-up is not the same as finding another instance; only the lock test
        // expects this flag to be true.
        EXPECT_FALSE(AppStartupFoundOtherInstance());
        ASSERT_EQ(m_notifier.GetMessages().size(), 1u);
        EXPECT_EQ(m_notifier.GetMessages()[0].m_title, "Orbitfall Initialisation Failure");
        EXPECT_EQ(m_notifier.GetMessages()[0].m_text, c.text);
        ExpectAllServicesGone();
        if (c.lastStartupEvent != nullptr)
        {
            EXPECT_EQ(EventsAfter(m_script.m_events, c.lastStartupEvent), c.cleanup);
        }

        const std::string log = ReadFile(kConsoleLogName);
        EXPECT_EQ(log.rfind("---- Console log ----\n", 0), 0u);
        // The failure text reaches the log file only in the cases marked printed: true from the
        // audio case onward, false in the renderer and input cases.
        EXPECT_EQ(log.find(std::string(c.text) + "\n") != std::string::npos, c.printed) << log;
        // The configuration is only written back by a shutdown after the video started.
        EXPECT_TRUE(ReadFile(ConfigPath()).empty());
    }
}

// The skin is a data file: one that fails ends the run as a data error naming the file and what
// is wrong, after the box with the start-up code that says the same.
TEST_F(StartupTest, ASkinThatFailsEndsTheRunNamingTheFile)
{
    m_script.m_fail["ui.SetSkin"] = true;
    // EXPECT_EXIT runs the block in a child process. A problem noted before start-up must be the
    // reason printed, with the dot escaped and "$" anchoring the regex at the end of output.
    EXPECT_EXIT(
        {
            NoteDataProblem("data/gui/defaultSkin.skin", "no \"mouse_normal\" rectangle");
            AppStartup();
        },
        ::testing::ExitedWithCode(kDataErrorExitCode), "data/gui/defaultSkin\\.skin: no \"mouse_normal\" rectangle\n$");
    // With no problem noted beforehand, the same failure reports the default reason "cannot be
    // loaded".
    EXPECT_EXIT(AppStartup(), ::testing::ExitedWithCode(kDataErrorExitCode),
                "data/gui/defaultSkin\\.skin: cannot be loaded\n$");
}

TEST_F(StartupTest, MissingProcessorCounterFailsAfterTheRenderer)
{
    m_cpuid.m_features = 1u; // FPU only
    EXPECT_FALSE(AppStartup());
    ASSERT_EQ(m_notifier.GetMessages().size(), 1u);
    EXPECT_EQ(m_notifier.GetMessages()[0].m_text,
              "Error during startup - CPU does not support time stamp counter for accurate timing");
    // The processor check comes after the renderer has started, so only the renderer's start and
    // cleanup appear and no later service is made.
    EXPECT_EQ(m_script.m_events, (std::vector<std::string>{"d3d.Initialise", "d3d.Shutdown", "d3d.delete"}));
}

TEST_F(StartupTest, UnusableStringTableEndsTheProgramNamingTheFile)
{
    // The log of an earlier good run must not stay behind looking like this run's.
    {
        // A stale log is written first, so the test can tell whether this run's log replaced it.
        std::ofstream old(kConsoleLogName);
        old << "---- Console log ----\nan earlier run that went well\n";
    }
    const struct
    {
        const char* fail;
        const char* why;
    } kCases[] = {
        {"strings.Load", "data/Orbitfall_Strings.tbl: cannot be read as a string table"},
        {"strings.Language", "data/Orbitfall_Strings.tbl: the first language is \"English\", not \"Russian\""},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.fail);
        m_script = CServiceScript();
        m_script.m_fail[c.fail] = true;
        // Each case runs in a child process that must exit with the data-error code, printing the
        // file and the reason. The parent then reads the log that the child left.
        EXPECT_EXIT(AppStartup(), testing::ExitedWithCode(kDataErrorExitCode), std::string(c.why) + "\n");
        const std::string log = ReadFile(kConsoleLogName);
        EXPECT_EQ(log.rfind("---- Console log ----\n", 0), 0u) << log;
        EXPECT_EQ(log.find("an earlier run"), std::string::npos) << log;
        // The reason must stand on a line of its own in the new log, and no text from the earlier
        // run may remain.
        EXPECT_NE(log.find(std::string("\n") + c.why + "\n"), std::string::npos) << log;
    }
}

TEST_F(StartupTest, SecondInstanceEndsSilently)
{
    // Another holder of the single-instance lock makes start-up stop before anything else. The
    // test expects no box, no service event and no log file.
    CInstanceLock other;
    ASSERT_TRUE(other.Acquire(kSingleInstanceName));
    EXPECT_FALSE(AppStartup());
    EXPECT_TRUE(AppStartupFoundOtherInstance());
    EXPECT_TRUE(m_notifier.GetMessages().empty());
    EXPECT_TRUE(m_script.m_events.empty());
    EXPECT_TRUE(ReadFile(kConsoleLogName).empty());
}

TEST_F(StartupTest, StartsWithoutALockWhenNoLockFileCanBeMade)
{
    // No runtime folder (as su leaves behind), and the fallback folder in the shared
    // temporary folder open to others (as if another account had made it first).
    const std::string temporary = m_folder + "/tmp";
    // The fallback folder name carries the user id. Opening its permissions to everyone makes it
    // fail the private-folder check, so start-up must continue without a lock.
    const std::string fallback = temporary + "/orbitfall-" + std::to_string(getuid());
    ASSERT_TRUE(std::filesystem::create_directories(fallback));
    std::filesystem::permissions(fallback, std::filesystem::perms::all);
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", (m_folder + "/missing").c_str(), 1), 0);
    ASSERT_EQ(setenv("TMPDIR", temporary.c_str(), 1), 0);
    const bool started = AppStartup();
    // TMPDIR is removed before the assertion, so the variable does not stay set if the assertion
    // ends the test early.
    unsetenv("TMPDIR");
    ASSERT_TRUE(started);
    EXPECT_FALSE(AppStartupFoundOtherInstance());
    const std::string log = ReadFile(kConsoleLogName);
    // The log must say that no lock was taken and why, naming the fallback folder.
    EXPECT_NE(log.find("No single-instance lock ("), std::string::npos) << log;
    EXPECT_NE(log.find(fallback + " is not a private folder"), std::string::npos) << log;
    AppShutdown();
}

TEST_F(StartupTest, StartsRunsAndShutsDownInReverseOrder)
{
    ASSERT_TRUE(AppStartup());
    EXPECT_TRUE(m_notifier.GetMessages().empty());
    // The game object is made and initialised behind the loading screen, after the sprites and before
    // the conversations; its mission controller then starts the logo and the music waits 16 seconds.
    const std::string holdOff = "music hold-off " + std::to_string(m_clock.GetMilliseconds() + 16000);
    EXPECT_EQ(m_script.m_events,
              (std::vector<std::string>{"d3d.Initialise", "input8.Initialise", "audio.Startup", "ui.AddConsoleWindow",
                                        "loading shown first", "create zones", "zones data\\game1.txt",
                                        "create frontend", "init frontend", "create mission",
                                        "create effects data\\effect.txt", "load quotes",
                                        "conversations.RegisterDrawCallback", "preload chats",
                                        "play scene 0 offset -1", holdOff, "loading hidden"}));
    EXPECT_EQ(g_language, 0);
    EXPECT_FALSE(g_constrainMouse);
    // The sprite manager draws with the renderer itself, not with the shell's view of it.
    ASSERT_NE(m_script.m_spriteRenderer, nullptr);
    // Compared with GetCoreRenderer, not with GetRenderer itself; the fakes return different
    // objects for the two.
    EXPECT_EQ(m_script.m_spriteRenderer, GetRenderer()->GetCoreRenderer());
    ASSERT_NE(g_pConsole, nullptr);
    CGame* game = GetGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetGameState(), kGameStateInitialised);
    // The object core reads the running game.
    EXPECT_EQ(&GetGameContext(), static_cast<CGameContext*>(game));

    // Frames run until "/quit"; each advances the game's frame counter and clock by one frame.
    const uint32_t start = m_clock.GetMilliseconds();
    // Each frame adds 40 ms to both the clock and the game time, so two frames give 80.
    EXPECT_TRUE(AppFrame());
    EXPECT_TRUE(AppFrame());
    EXPECT_EQ(game->GetFrameCount(), 2u);
    EXPECT_EQ(game->GetGameTime(), 80u);
    EXPECT_EQ(m_clock.GetMilliseconds() - start, 80u);
    // While the conversation manager plays, the frame still lasts 40 ms but the game clock stands.
    m_script.m_conversationPlaying = true;
    // With a conversation playing, the clock moves on to 120 ms while the game time stays at 80.
    EXPECT_TRUE(AppFrame());
    EXPECT_EQ(game->GetGameTime(), 80u);
    EXPECT_EQ(m_clock.GetMilliseconds() - start, 120u);
    m_script.m_conversationPlaying = false;
    g_pConsole->RunLine("/quit");
    // After "/quit" the next frame returns false and does not advance the game, so the frame count
    // and the game time stay at 2 and 80.
    EXPECT_FALSE(AppFrame());
    EXPECT_EQ(game->GetFrameCount(), 2u);
    EXPECT_EQ(game->GetGameTime(), 80u);
    // The renderer's texture-memory estimate is a console variable beside the debug commands.
    g_pConsole->RunLine("/show textureusage");
    EXPECT_STREQ(g_pConsole->GetLine(g_pConsole->GetNumLines() - 1), "textureusage = <uint>0");
    g_pConsole->RunLine("/showmouse no");
    EXPECT_EQ(GetUIManager()->ShowMouseCursor(true), 1);

    // Shutdown ends the running level, shuts the game down and deletes it before anything else goes.
    WriteLevelFiles();
    // Starting a level makes shutdown include the level teardown. The event list is cleared first,
    // so only shutdown's own steps are compared.
    ASSERT_TRUE(game->StartLevel());
    EXPECT_EQ(GetGameContext().GetWorldWidth(), 4096);
    m_script.m_events.clear();
    AppShutdown();
    // The game's parts go first, then conversations, sprites and audio; the UI, input and renderer
    // go last. Because audio is deleted before ui.Shutdown, the UI's probe finds the audio
    // variable already gone.
    EXPECT_EQ(m_script.m_events,
              (std::vector<std::string>{"free asteroids after objects", "hide backdrop", "free backdrop",
                                        "delete library", "delete hud", "release quotes",
                                        "delete effects data\\effect.txt", "delete zones", "delete frontend",
                                        "delete mission", "conversations.delete", "sprites.Shutdown",
                                        "sprites.delete", "audio.Shutdown", "audio.delete", "ui.RemoveWindow",
                                        "ui.Shutdown", "ui.delete", "input8.delete", "d3d.Shutdown",
                                        "d3d.delete"}));
    ExpectAllServicesGone();
    EXPECT_NE(ReadFile(kConsoleLogName).find("V1.5c\n"), std::string::npos);
    // The deleted audio engine's variable went with it; the console outlives it.
    EXPECT_EQ(m_script.m_audioVariableAtUIShutdown, "Unknown variable - a_setting");

    // The lock was released: the program can start again.
    ASSERT_TRUE(AppStartup());
    AppShutdown();
}

// The last line start-up logs names the services that still run as their stand-ins.
TEST_F(StartupTest, ConsoleListsTheServicesStillStandingIn)
{
    const struct
    {
        bool engines;
        const char* line;
    } kCases[] = {
        {false, "Services running as stand-ins: renderer, input, audio, user interface, sprites, conversations, "
                "effects, ship, world, game flow\n"},
        {true, "Services running as stand-ins: renderer, input, audio, user interface, sprites, conversations, "
               "ship, game flow\n"},
    };
    for (const auto& c : kCases)
    {
        m_script.m_effectsAndWorldRun = c.engines;
        ASSERT_TRUE(AppStartup());
        const std::string log = ReadFile(kConsoleLogName);
        const size_t line = log.find("Services running as stand-ins: ");
        ASSERT_NE(line, std::string::npos) << log;
        // The substring from the match to the end must equal the whole expected line, so that line
        // has to be the last thing in the log.
        EXPECT_EQ(log.substr(line), c.line);
        AppShutdown();
    }
}

// Each case sets the flow mode, the world-running permission and device readiness, runs one frame,
// and compares the game services' log. Drawing and per-mode updates must follow the mode.
TEST_F(StartupTest, FrameDrivesTheGameByItsFlowMode)
{
    const struct
    {
        const char* name;
        int32_t mode;
        bool worldRunning;
        bool deviceReady;
        std::vector<std::string> events;
    } kCases[] = {
        {"front end", 1, true, true,
         {"flow", "music", "screen extras", "project graphs", "scene texts",
          "overlay"}},
        {"in play", 0, true, true,
         {"flow", "music", "backdrop update", "update zones", "update hud", "popups",
          "update effects data\\effect.txt", "draw hud 0 0", "scene texts", "overlay"}},
        {"in play, world held", 0, false, true,
         {"flow", "music", "backdrop update", "update hud", "popups", "update effects data\\effect.txt",
          "draw hud 0 0", "scene texts", "overlay"}},
        {"station menu", 2, true, true,
         {"flow", "music", "update hud", "update effects data\\effect.txt", "draw hud 0 0", "scene texts",
          "overlay"}},
        {"in play, device lost", 0, true, false,
         {"flow", "music", "backdrop update", "update zones", "update hud", "popups"}},
    };
    WriteLevelFiles();
    ASSERT_TRUE(AppStartup());
    CGame* game = GetGame();
    ASSERT_NE(game, nullptr);
    // A level must be running for the in-play steps, such as the zone and hud updates, to have
    // something to act on.
    ASSERT_TRUE(game->StartLevel());
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        m_gameServices.m_mode = c.mode;
        m_gameServices.m_missionState.m_permissions.m_worldRunning = c.worldRunning;
        m_script.m_deviceReady = c.deviceReady;
        const uint32_t frames = game->GetFrameCount();
        m_gameServices.m_log.clear();
        ASSERT_TRUE(AppFrame());
        EXPECT_EQ(m_gameServices.m_log, c.events);
        EXPECT_EQ(game->GetFrameCount(), frames + 1);
        // Game time stays at 40 ms per frame across all cases. For example, a count of 3 before
        // the frame gives 4 after it and 160 ms.
        EXPECT_EQ(game->GetGameTime(), 40 * (frames + 1));
    }
    AppShutdown();
}

// What happened since the last frame reaches the game's listeners once, in posting order, before
// the game flow runs.
TEST_F(StartupTest, FrameDeliversTheGameEventsBeforeTheFlow)
{
    // Logs into the game services' log, so delivered events and the flow's "flow" entry share one
    // ordered list.
    class CLogListener final : public CGameEventListener
    {
    public:
        explicit CLogListener(CRecordingServices& services) : m_services(services) {}
        void OnGameEvent(const CGameEvent& event) override { m_services.Log("event " + std::to_string(event.m_value)); }

    private:
        CRecordingServices& m_services;
    };
    ASSERT_TRUE(AppStartup());
    CLogListener listener(m_gameServices);
    CGameEventSubscription place;
    place.Subscribe(listener);
    for (int32_t value : {1, 2})
    {
        CGameEvent event;
        event.m_value = value;
        // Both events are posted before the frame. The first frame must deliver 1 then 2, and both
        // must come before "flow".
        PostGameEvent(event);
    }
    m_gameServices.m_log.clear();
    ASSERT_TRUE(AppFrame());
    ASSERT_GE(m_gameServices.m_log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(m_gameServices.m_log.begin(), m_gameServices.m_log.begin() + 3),
              (std::vector<std::string>{"event 1", "event 2", "flow"}));
    m_gameServices.m_log.clear();
    ASSERT_TRUE(AppFrame());
    // The second frame must not deliver them again.
    EXPECT_EQ(m_gameServices.IndexOf("event 1"), -1);
    // The subscription is cancelled before shutdown, while the event system it joined still
    // exists.
    place.Cancel();
    AppShutdown();
}

// With the video not started, shutdown writes nothing. Once it has started, the file holds the
// renderer name along with the input and audio settings their fakes save.
TEST_F(StartupTest, ConfigurationIsWrittenBackOnlyWhenTheVideoStarted)
{
    m_script.m_videoStarted = false;
    ASSERT_TRUE(AppStartup());
    AppShutdown();
    EXPECT_TRUE(ReadFile(ConfigPath()).empty());

    m_script.m_videoStarted = true;
    ASSERT_TRUE(AppStartup());
    AppShutdown();
    std::unique_ptr<CBlock> written = LoadConfig(ConfigPath());
    ASSERT_NE(written, nullptr);
    std::u16string renderer;
    EXPECT_TRUE(GetConfigString(*written, "r_renderer", renderer));
    EXPECT_EQ(renderer, u"d3d");
    bool fudge = false;
    EXPECT_TRUE(written->GetBool("i_fudgezrelative", fudge));
    EXPECT_TRUE(fudge);
    int32_t volume = 0;
    EXPECT_TRUE(written->GetInt("a_masterfxvolume", volume));
    EXPECT_EQ(volume, 3);
}

TEST_F(StartupTest, RendererFallbackRunsTheOtherAndForgetsTheDeletedOnesVariables)
{
    // Direct3D fails both tries; OpenGL runs, and the file names it at exit.
    m_script.m_failRendererInitialiseTimes = 2;
    ASSERT_TRUE(AppStartup());
    // After two failed Direct3D tries the shell chose OpenGL, which the fakes map to choice 1.
    EXPECT_EQ(g_rendererChoice, 1);
    // Each failed try is shut down, and the Direct3D renderer is deleted only after its second
    // failure.
    EXPECT_EQ(std::vector<std::string>(m_script.m_events.begin(), m_script.m_events.begin() + 5),
              (std::vector<std::string>{"d3d.Initialise", "d3d.Shutdown", "d3d.Initialise", "d3d.Shutdown",
                                        "d3d.delete"}));
    // The deleted renderer's variable is gone; the running one's stays.
    g_pConsole->RunLine("/show r_d3dsetting");
    EXPECT_STREQ(g_pConsole->GetLine(g_pConsole->GetNumLines() - 1), "Unknown variable - r_d3dsetting");
    g_pConsole->RunLine("/show r_oglsetting");
    EXPECT_STREQ(g_pConsole->GetLine(g_pConsole->GetNumLines() - 1), "r_oglsetting = <int>0");
    AppShutdown();

    std::unique_ptr<CBlock> written = LoadConfig(ConfigPath());
    std::u16string renderer;
    ASSERT_TRUE(GetConfigString(*written, "r_renderer", renderer));
    EXPECT_EQ(renderer, u"ogl");
}

TEST_F(StartupTest, InputFallsBackToTheOlderInterface)
{
    m_script.m_fail["input8.Initialise"] = true;
    ASSERT_TRUE(AppStartup());
    // Index 0 is the renderer's Initialise. After it, the failed newer input is deleted before the
    // older one is initialised.
    EXPECT_EQ(std::vector<std::string>(m_script.m_events.begin() + 1, m_script.m_events.begin() + 4),
              (std::vector<std::string>{"input8.Initialise", "input8.delete", "input5.Initialise"}));
    EXPECT_NE(GetInput(), nullptr);
    AppShutdown();
}

namespace
{
// Game keys that count how often the action bindings read them.
class CCountingKeys final : public CInputInterface
{
public:
    bool HasKeyboard() override
    {
        ++m_reads;
        return true;
    }
    bool IsKeyDown(int32_t) override
    {
        ++m_reads;
        return false;
    }
    bool GetJoystickState(int32_t, CJoystickState&) override { return false; }
    bool GetJoystickAxisRange(int32_t, int32_t, CJoystickAxisRange&) override { return false; }
    int m_reads = 0;
};
} // namespace

TEST_F(StartupTest, InactiveWindowReadsNeitherGameKeysNorTheScreenshotKey)
{
    CCountingKeys keys;
    // Installed before start-up and removed after shutdown, so the shell never holds a pointer to
    // this local past its lifetime.
    SetInputInterface(&keys);
    ASSERT_TRUE(AppStartup());
    m_script.m_screenshotKeyHeld = true;
    const struct
    {
        bool active;
        bool screenshot;
        bool gameKeysRead;
    } kCases[] = {{false, false, false}, {true, true, true}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.active ? "active" : "inactive");
        m_script.m_active = c.active;
        m_script.m_events.clear();
        keys.m_reads = 0;
        ASSERT_TRUE(AppFrame());
        // The screenshot is judged by the renderer's logged SaveScreenshot event in this frame,
        // because the event list is cleared before each case.
        const bool shot =
            std::find(m_script.m_events.begin(), m_script.m_events.end(), "d3d.SaveScreenshot") != m_script.m_events.end();
        EXPECT_EQ(shot, c.screenshot);
        EXPECT_EQ(keys.m_reads > 0, c.gameKeysRead);
    }
    AppShutdown();
    SetInputInterface(nullptr);
}

// A file the parser refuses is copied byte for byte to ".bad", and the log names that copy; a
// fresh file with defaults is written at exit. A file that reads well makes no new copy.
TEST_F(StartupTest, UnreadableConfigurationIsKeptBesideBeforeTheDefaultsReplaceIt)
{
    // A player's windowed 640 x 480 file with one stray line: the parser refuses all of it.
    std::filesystem::create_directories(m_folder + "/Orbitfall");
    const std::string damaged = "{\n\tr_backBufferWidth\t640\n\tr_forcewindowed\ttrue\n\t-- 640 x 480 windowed\n}\n";
    {
        std::ofstream file(ConfigPath(), std::ios::binary);
        file << damaged;
    }
    ASSERT_TRUE(AppStartup());
    AppShutdown();
    // Compared with the exact bytes written, so the copy is a raw copy and not a rewrite.
    EXPECT_EQ(ReadFile(ConfigPath() + ".bad"), damaged);
    EXPECT_NE(ReadFile(kConsoleLogName).find("Orbitfall.cfg.bad"), std::string::npos) << ReadFile(kConsoleLogName);
    std::unique_ptr<CBlock> written = LoadConfig(ConfigPath());
    ASSERT_NE(written, nullptr);
    std::u16string renderer;
    EXPECT_TRUE(GetConfigString(*written, "r_renderer", renderer));

    // A file that reads well keeps no copy (the old copy stays as it was).
    std::filesystem::remove(ConfigPath() + ".bad");
    ASSERT_TRUE(AppStartup());
    AppShutdown();
    EXPECT_FALSE(std::filesystem::exists(ConfigPath() + ".bad"));
}

// A stray "}" ends the block early. The settings read before it must still be in use and written
// back, and the whole original file is also set aside as ".bad".
TEST_F(StartupTest, AConfigurationReadOnlyUpToAStrayBraceIsKeptWholeBeside)
{
    // The block ends at the stray "}": the settings before it are used, the rest would be lost
    // by the write at exit, so the whole file is kept as ".bad" too.
    std::filesystem::create_directories(m_folder + "/Orbitfall");
    const std::string damaged = "{\n\tr_forcewindowed\ttrue\n}\n\tmy_note\tkept by hand\n\tr_backBufferWidth\t640\n}\n";
    {
        std::ofstream file(ConfigPath(), std::ios::binary);
        file << damaged;
    }
    ASSERT_TRUE(AppStartup());
    AppShutdown();
    EXPECT_EQ(ReadFile(ConfigPath() + ".bad"), damaged);
    const std::string log = ReadFile(kConsoleLogName);
    EXPECT_NE(log.find("could be read only up to a syntax error"), std::string::npos) << log;
    std::unique_ptr<CBlock> written = LoadConfig(ConfigPath());
    ASSERT_NE(written, nullptr);
    std::u16string windowed;
    EXPECT_TRUE(GetConfigString(*written, "r_forcewindowed", windowed));
    EXPECT_EQ(windowed, u"true");
}

// The writer must keep the file within the block-file limit, logging which keys it leaves out, so
// that the next start reads it whole instead of setting it aside.
TEST_F(StartupTest, AConfigurationTheGameWritesIsOneItReadsBack)
{
    // A player's hand-made ASCII file of 10 MB, every line a valid key: as UTF-16 it would be twice
    // that, past what a block file may hold, and the next start would set it all aside. The write
    // keeps within the limit, leaving out the last of the player's keys, and the log says so.
    std::filesystem::create_directories(m_folder + "/Orbitfall");
    {
        std::ofstream file(ConfigPath(), std::ios::binary);
        file << "{\n\tr_forcewindowed\ttrue\n";
        // Long values, so that the file is not also a great many lines.
        const std::string note(200, 'n');
        char name[32];
        // Lines are written until the stream position reaches 10 MiB. Each line is a tab, an
        // 18-character name, a tab, the number, a space and 200 "n"s.
        for (int i = 0; file.tellp() < 10 * 1024 * 1024; ++i)
        {
            std::snprintf(name, sizeof name, "my_setting_%07d", i);
            file << '\t' << name << '\t' << i << ' ' << note << '\n';
        }
        file << "}\n";
    }
    ASSERT_TRUE(AppStartup());
    AppShutdown();
    const std::string log = ReadFile(kConsoleLogName);
    EXPECT_NE(log.find(ConfigPath() + ": "), std::string::npos) << log;
    EXPECT_NE(log.find("are left out to stay within the 16777216 bytes"), std::string::npos) << log;
    EXPECT_LE(std::filesystem::file_size(ConfigPath()), kMaxBlockFileBytes);

    // The next start reads it whole: nothing set aside, the player's keys there from the first.
    ASSERT_TRUE(AppStartup());
    AppShutdown();
    EXPECT_FALSE(std::filesystem::exists(ConfigPath() + ".bad"));
    // If the second start found no "larger than" message, the file the game wrote fit within the
    // limit.
    EXPECT_EQ(ReadFile(kConsoleLogName).find("larger than"), std::string::npos) << ReadFile(kConsoleLogName);
    std::unique_ptr<CBlock> written = LoadConfig(ConfigPath());
    ASSERT_NE(written, nullptr);
    std::u16string first;
    EXPECT_TRUE(GetConfigString(*written, "my_setting_0000000", first));
    // The first of the player's keys survives, because the write leaves out keys from the end.
    EXPECT_EQ(first, u"0 " + std::u16string(200, u'n'));
    std::u16string windowed;
    EXPECT_TRUE(GetConfigString(*written, "r_forcewindowed", windowed));
    EXPECT_EQ(windowed, u"true");
}

// The write must go through the link into the linked file, keeping both the link and the player's
// own key. No temporary file may be left behind in either folder.
TEST_F(StartupTest, AConfigurationKeptElsewhereThroughALinkStaysLinked)
{
    // The player keeps the file in a folder of their own and links it into the user folder: the
    // game's write goes through the link into that file, and the link stays.
    std::filesystem::create_directories(m_folder + "/Orbitfall");
    std::filesystem::create_directories(m_folder + "/mine");
    const std::string own = m_folder + "/mine/Orbitfall.cfg";
    std::ofstream(own, std::ios::binary) << "{\n\tr_forcewindowed\ttrue\n\tmy_note\tkept\n}\n";
    std::filesystem::create_symlink(own, ConfigPath());
    ASSERT_TRUE(AppStartup());
    AppShutdown();
    EXPECT_TRUE(std::filesystem::is_symlink(ConfigPath()));
    std::unique_ptr<CBlock> written = LoadConfig(own);
    ASSERT_NE(written, nullptr);
    std::u16string renderer;
    EXPECT_TRUE(GetConfigString(*written, "r_renderer", renderer)) << "the game's own keys are written there";
    std::u16string note;
    EXPECT_TRUE(GetConfigString(*written, "my_note", note));
    EXPECT_EQ(note, u"kept");
    for (const std::string& folder : {m_folder + "/mine", m_folder + "/Orbitfall"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Both a syntax error and an oversized file must make the block-file reader log a line with its
// prefix, the problem and the configuration path as spelt on disk.
TEST_F(StartupTest, TheBlockFileReadersLinesNameTheConfigurationAsOnDisk)
{
    // The user folder on disk is "Orbitfall"; the lines the block-file reader says of the player's
    // configuration name it so, not as the game once spelt it.
    std::filesystem::create_directories(m_folder + "/Orbitfall");
    const struct
    {
        const char* what;
        std::string bytes;
    } kCases[] = {
        {"syntax error", "{\n\tr_forcewindowed\ttrue\n}\n}\n"},
        {"is larger than", "{\n}\n" + std::string(kMaxBlockFileBytes, ' ')},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // trunc overwrites the file from the previous case, so each case reads only its own bytes.
        std::ofstream(ConfigPath(), std::ios::binary | std::ios::trunc) << c.bytes;
        ASSERT_TRUE(AppStartup());
        AppShutdown();
        const std::string log = ReadFile(kConsoleLogName);
        std::istringstream lines(log);
        std::string line;
        bool named = false;
        // The flag accumulates over the lines, so one matching line anywhere in the log is enough.
        while (std::getline(lines, line))
            named |= line.rfind("blockfile: ", 0) == 0 && line.find(c.what) != std::string::npos &&
                     line.find(ConfigPath()) != std::string::npos;
        EXPECT_TRUE(named) << log;
        // The lowercase user folder must not appear anywhere in the log, not just in the
        // block-file lines.
        EXPECT_EQ(log.find(m_folder + "/orbitfall/"), std::string::npos) << log;
    }
}
