// The shell with the real renderers, in one process: the default configuration starts the
// Direct3D renderer without a failed attempt, either renderer falls back to the other when it
// cannot start, the renderer's lines and the file layer's reach the console log, window events
// reach the renderer's queues through the message loop, a video restart makes a new input
// object, and shutdown writes the configuration with the renderer that ran; F11 in the frame
// writes numbered screenshots.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORBITFALL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBITFALL_TEST_ASAN 1
#endif
#endif
#if defined(ORBITFALL_TEST_ASAN)
#include <sanitizer/allocator_interface.h>
#endif

#include "appfixture.h"
#include "application.h"
#include "blockfile.h"
#include "blocktree.h"
#include "configfile.h"
#include "console.h"
#include "entrypoint.h"
#include "filelog.h"
#include "renderer.h"
#include "scriptedgraphics.h"
#include "userfiles.h"
#include "rendererservice.h"
#include "screenshotinput.h"
#include "standins.h"
#include "window.h"

namespace
{
// Audio that counts how often its volumes are set on the device again.
class CVolumeCountingAudio final : public CStandInAudio
{
public:
    explicit CVolumeCountingAudio(int& applied) : m_applied(applied) {}
    void ApplyVolumes() override { ++m_applied; }

private:
    int& m_applied;
};

// The program's services: the real renderer, stand-ins for the rest; counts the input objects
// and the audio's volume refreshes.
class CWiringFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellInput> CreateInput(bool) override
    {
        ++m_inputsMade;
        return std::make_unique<CScreenshotKeyInput>(m_screenshotKeyHeld);
    }
    std::unique_ptr<CShellAudio> CreateAudio() override
    {
        return std::make_unique<CVolumeCountingAudio>(m_volumesApplied);
    }
    int m_inputsMade = 0;
    int m_volumesApplied = 0;
    bool m_screenshotKeyHeld = false;
};

class RendererWiringTest : public CShellTestWithFactory<CWiringFactory>
{
protected:
    // A configuration file naming the renderer and the window mode.
    void WriteConfig(const char* renderer, bool fullscreen)
    {
        CreateUserFolders();
        CBlock config;
        config.AddString("r_renderer", renderer);
        config.AddBool("r_fullscreen", fullscreen);
        std::string path;
        ASSERT_TRUE(GetConfigPath(path));
        ASSERT_TRUE(SaveConfig(path, config));
    }

    // The configuration written at shutdown.
    static std::unique_ptr<CBlock> ReadWrittenConfig()
    {
        std::string path;
        CBlock* loaded = nullptr;
        if (!GetConfigPath(path) || !LoadBlockFile(path.c_str(), loaded, kConfigMaxNestLevel))
            return nullptr;
        return std::unique_ptr<CBlock>(loaded);
    }
};

class RendererWiringKindTest : public RendererWiringTest, public testing::WithParamInterface<int32_t>
{
};

void Push(SDL_Event event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

SDL_Event Text(uint32_t window, const char* text)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}

SDL_Event Focus(uint32_t window, bool gained)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(BothRenderers, RendererWiringKindTest, testing::Values(RENDERER_OPENGL, RENDERER_DIRECT3D),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return info.param == RENDERER_OPENGL ? std::string("OpenGL") : std::string("Direct3D");
                         });

TEST_P(RendererWiringKindTest, RunsTheRealRendererFromStartToShutdown)
{
    const bool openGL = GetParam() == RENDERER_OPENGL;
    WriteConfig(openGL ? "ogl" : "d3d", false);
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    EXPECT_TRUE(m_notifier.GetMessages().empty());

    ASSERT_NE(g_pRenderer, nullptr);
    EXPECT_EQ(g_rendererChoice, GetParam());
    EXPECT_EQ(g_pRenderer->m_halfPixel, !openGL);
    ASSERT_NE(GetRenderer(), nullptr);
    EXPECT_TRUE(GetRenderer()->IsVideoStarted());
    EXPECT_EQ(GetRenderer()->GetBackBufferWidth(), 800);
    // OpenGL logs its steps on the console; Direct3D reports to the debug output only.
    const std::string log = ReadFile(m_folder + "/console.log");
    for (const char* line : {"\n## Entered COGLRenderer::Initialise()\n", "\n## Calling init_gl()\n",
                             "\nOpenGL Information\n", "\nVersion - ", "\nRenderer - "})
        EXPECT_EQ(log.find(line) != std::string::npos, openGL) << line;
    EXPECT_EQ(log.find("Error during startup"), std::string::npos) << log;

    // The file layer reports on the console while it exists.
    LogFileMessage("file: could not write %s", "x%sy.cfg");
    EXPECT_NE(ReadFile(m_folder + "/console.log").find("\nfile: could not write x%sy.cfg\n"), std::string::npos);

    // A change waits for the restart, which makes a new window and a new input object. OpenGL
    // takes it from its console variables; Direct3D registers none.
    const int32_t variables = g_pConsole->GetNumVariables();
    if (openGL)
        g_pConsole->RunLine("/set r_backBufferWidth 640");
    else
        g_pRenderer->m_pendingVars.width = 640;
    EXPECT_EQ(g_pRenderer->m_vars.width, 800);
    const int inputsBefore = m_factory.m_inputsMade;
    const uint32_t oldWindow = g_pRenderer->GetWindowHandle()->GetId();
    ASSERT_TRUE(g_pRenderer->VidRestart());
    EXPECT_EQ(m_factory.m_inputsMade, inputsBefore + 1);
    EXPECT_NE(GetInput(), nullptr);
    EXPECT_EQ(g_pRenderer->m_vars.width, 640);
    EXPECT_EQ(GetRenderer()->GetBackBufferWidth(), 640);
    EXPECT_EQ(g_pConsole->GetNumVariables(), variables);
    const uint32_t window = g_pRenderer->GetWindowHandle()->GetId();
    EXPECT_NE(window, oldWindow);

    // Window events go through the message loop into the renderer's queues; while the window
    // is inactive nothing is queued; quit ends the loop.
    bool quit = false;
    while (PumpWindowEvent(quit))
    {
    }
    ASSERT_FALSE(quit);
    g_pRenderer->m_keyQueue.Clear();
    g_pRenderer->m_mouseEvents.Clear();
    Push(Text(window, "a%"));
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window;
    key.key.keysym.scancode = SDL_SCANCODE_LEFT;
    Push(key);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = window;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 10;
    button.button.y = 20;
    Push(button);
    Push(Focus(window, false));
    Push(Text(window, "b"));
    Push(Focus(window, true));
    Push(Text(window, "c"));
    SDL_Event quitEvent{};
    quitEvent.type = SDL_QUIT;
    Push(quitEvent);
    m_factory.m_volumesApplied = 0;
    RunMessageLoop();
    EXPECT_EQ(m_factory.m_volumesApplied, 1) << "the audio's volumes come back with the focus";

    std::vector<int32_t> keys;
    int32_t code = 0;
    while (g_pRenderer->m_keyQueue.Pop(code))
        keys.push_back(code);
    EXPECT_EQ(keys, (std::vector<int32_t>{'a', '%', TYPEDKEY_LEFT, 'c'}));
    CMouseEvent mouse;
    ASSERT_TRUE(g_pRenderer->m_mouseEvents.Pop(mouse));
    EXPECT_EQ(mouse.x, 10);
    EXPECT_EQ(mouse.y, 20);
    EXPECT_EQ(mouse.flags, MOUSEEVENT_PRESSED | MOUSEEVENT_RIGHT);
    EXPECT_FALSE(g_pRenderer->m_mouseEvents.Pop(mouse));
    EXPECT_TRUE(g_pRenderer->IsActive());

    // Shutdown writes the configuration with the renderer that ran and clears the global.
    AppShutdown();
    EXPECT_EQ(g_pRenderer, nullptr);
    EXPECT_EQ(g_pConsole, nullptr);
    const std::string finalLog = ReadFile(m_folder + "/console.log");
    EXPECT_EQ(finalLog.find("\n## calling ShutdownOpenGLLib\n") != std::string::npos, openGL);
    LogFileMessage("file: after the console has gone");
    EXPECT_EQ(ReadFile(m_folder + "/console.log"), finalLog);

    std::unique_ptr<CBlock> config = ReadWrittenConfig();
    ASSERT_NE(config, nullptr);
    std::u16string renderer;
    ASSERT_TRUE(GetConfigString(*config, "r_renderer", renderer));
    EXPECT_EQ(renderer, openGL ? u"ogl" : u"d3d");
    int32_t width = 0;
    EXPECT_TRUE(config->GetInt("r_backBufferWidth", width));
    EXPECT_EQ(width, 640);
    bool singleStage = false;
    EXPECT_EQ(config->GetBool("r_forcesinglestage", singleStage), !openGL);
}

TEST_F(RendererWiringTest, DefaultConfigurationStartsDirect3DWithoutAFailedAttempt)
{
    // No configuration file: "d3d", fullscreen at 800 x 600. The headless display has no such
    // mode; the device shows it in a window of that size.
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    EXPECT_TRUE(m_notifier.GetMessages().empty());
    EXPECT_EQ(g_rendererChoice, RENDERER_DIRECT3D);
    ASSERT_NE(g_pRenderer, nullptr);
    EXPECT_TRUE(g_pRenderer->m_halfPixel);
    EXPECT_TRUE(g_pRenderer->m_vars.fullscreen);
    EXPECT_TRUE(g_pRenderer->IsDeviceReady());
    ASSERT_TRUE(AppFrame());
    const std::string log = ReadFile(m_folder + "/console.log");
    EXPECT_EQ(log.find("Error during startup"), std::string::npos) << log;
    EXPECT_EQ(log.find("COGLRenderer"), std::string::npos) << log;
    AppShutdown();

    std::unique_ptr<CBlock> config = ReadWrittenConfig();
    ASSERT_NE(config, nullptr);
    std::u16string renderer;
    ASSERT_TRUE(GetConfigString(*config, "r_renderer", renderer));
    EXPECT_EQ(renderer, u"d3d");
    bool value = false;
    EXPECT_TRUE(config->GetBool("r_runOnce", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(config->GetBool("r_fullscreen", value));
    EXPECT_TRUE(value);
}

TEST_F(RendererWiringTest, EachRendererFallsBackToTheOther)
{
    // A device that refuses to be made: both Direct3D tries fail, OpenGL runs.
    {
        CScriptedGraphics graphics;
        graphics.m_script.refusedDevices = -1;
        ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
        EXPECT_EQ(g_rendererChoice, RENDERER_OPENGL);
        EXPECT_EQ(graphics.m_script.devicesMade.size(), 2u) << "the configured try and the one on defaults";
        EXPECT_EQ(graphics.m_script.devicesAlive, 0);
        ASSERT_NE(g_pRenderer, nullptr);
        EXPECT_FALSE(g_pRenderer->m_halfPixel);
        AppShutdown();
        std::unique_ptr<CBlock> config = ReadWrittenConfig();
        ASSERT_NE(config, nullptr);
        std::u16string renderer;
        ASSERT_TRUE(GetConfigString(*config, "r_renderer", renderer));
        EXPECT_EQ(renderer, u"ogl");
    }

    // OpenGL configured but refused (no accelerated pixel format): Direct3D runs.
    std::unique_ptr<CBlock> config = ReadWrittenConfig();
    ASSERT_NE(config, nullptr);
    SetRefuseUnacceleratedFormats(true);
    const bool started = AppStartup();
    SetRefuseUnacceleratedFormats(false);
    ASSERT_TRUE(started) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    EXPECT_EQ(g_rendererChoice, RENDERER_DIRECT3D);
    ASSERT_NE(g_pRenderer, nullptr);
    EXPECT_TRUE(g_pRenderer->m_halfPixel);
    const std::string log = ReadFile(m_folder + "/console.log");
    EXPECT_NE(log.find("Pixel format is not accelerated, failed"), std::string::npos);
    AppShutdown();
    config = ReadWrittenConfig();
    ASSERT_NE(config, nullptr);
    std::u16string renderer;
    ASSERT_TRUE(GetConfigString(*config, "r_renderer", renderer));
    EXPECT_EQ(renderer, u"d3d");
}

TEST_F(RendererWiringTest, ScreenshotKeyWritesNumberedPicturesOfTheFrame)
{
    // As the entry function does before start-up.
    CreateUserFolders();
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    const int32_t width = GetRenderer()->GetBackBufferWidth();
    const int32_t height = GetRenderer()->GetBackBufferHeight();
    // The key is read only while the window is active, as after the player clicks into it.
    Push(Focus(g_pRenderer->GetWindowHandle()->GetId(), true));
    bool quit = false;
    while (PumpWindowEvent(quit))
    {
    }
    ASSERT_TRUE(g_pRenderer->IsActive());

    // Two frames with the key held, then one without.
    m_factory.m_screenshotKeyHeld = true;
    ASSERT_TRUE(AppFrame());
    ASSERT_TRUE(AppFrame());
    m_factory.m_screenshotKeyHeld = false;
    ASSERT_TRUE(AppFrame());
    AppShutdown();

    const std::vector<std::string> names = ListScreenshots();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].find("/Orbitfall_00000.tga"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("/Orbitfall_00001.tga"), std::string::npos) << names[1];
    for (const std::string& name : names)
        EXPECT_TRUE(ReadScreenshot(name, width, height)) << name;
}

TEST_F(RendererWiringTest, NewWindowStartsActiveWithoutAFocusEvent)
{
    // A headless display never reports focus; the window shown at start-up is the active one all
    // the same, so the frame reads the keys from the first frame on.
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    bool quit = false;
    while (PumpWindowEvent(quit))
    {
    }
    EXPECT_FALSE(quit);
    EXPECT_TRUE(GetRenderer()->IsActive());

    // The same after a video restart made a new window.
    ASSERT_TRUE(g_pRenderer->VidRestart());
    while (PumpWindowEvent(quit))
    {
    }
    EXPECT_TRUE(GetRenderer()->IsActive());

    // Held F11 is read from the first frame.
    CreateUserFolders();
    m_factory.m_screenshotKeyHeld = true;
    ASSERT_TRUE(AppFrame());
    m_factory.m_screenshotKeyHeld = false;
    std::string next;
    ASSERT_TRUE(FindFreeScreenshotPath(next));
    EXPECT_NE(next.find("/Orbitfall_00001.tga"), std::string::npos) << next;
    AppShutdown();
}

TEST_F(RendererWiringTest, TextureUsageVariableShowsTheRenderersEstimate)
{
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    g_pRenderer->m_textureUsage = 123456;
    g_pConsole->RunLine("/show textureusage");
    EXPECT_STREQ(g_pConsole->GetLine(g_pConsole->GetNumLines() - 1), "textureusage = <uint>123456");
    AppShutdown();
}

namespace
{
// The memory this process holds, in bytes: its resident pages, or under AddressSanitizer,
// whose quarantine keeps freed memory resident for a while, the heap bytes still in use.
size_t HeldBytes()
{
#if defined(ORBITFALL_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}
} // namespace

TEST_F(RendererWiringTest, HeadlessFramesKeepResidentMemoryFlat)
{
    // Headless, the offscreen driver's swap does not finish the frame's GL work: unless the
    // frame flushes it, Mesa keeps every frame's commands and memory grows by about 4.5 KB in
    // every frame. The software renderer also takes working memory in a few steps over its
    // first frames, so a leak shows as growth in every stretch of frames, not as growth at all.
    // The injected clock lets the frames run unthrottled.
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    constexpr int kStretches = 6;
    constexpr int kFramesPerStretch = 200;
    size_t least = SIZE_MAX;
    size_t held = HeldBytes();
    for (int stretch = 0; stretch < kStretches; ++stretch)
    {
        for (int i = 0; i < kFramesPerStretch; ++i)
            ASSERT_TRUE(AppFrame());
        const size_t now = HeldBytes();
        least = std::min(least, now > held ? now - held : 0);
        held = now;
    }
    AppShutdown();
    EXPECT_LT(least, 384u * 1024u) << "every stretch of " << kFramesPerStretch << " frames grew, the least by "
                                   << least / 1024 << " KB";
}


