// The shell with the real renderer, in one process: start-up falls back to OpenGL, the
// renderer's lines and the file layer's reach the console log, window events reach the
// renderer's queues through the message loop, a video restart makes a new input object, and
// shutdown writes the configuration with the renderer that ran; F11 in the frame writes
// numbered screenshots.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "appfixture.h"
#include "application.h"
#include "blockfile.h"
#include "blocktree.h"
#include "configfile.h"
#include "console.h"
#include "entrypoint.h"
#include "filelog.h"
#include "renderer.h"
#include "userfiles.h"
#include "rendererservice.h"
#include "standins.h"
#include "window.h"

namespace
{
// Input whose only key is the screenshot key, held while the test says so.
class CScreenshotKeyInput final : public CStandInInput
{
public:
    explicit CScreenshotKeyInput(const bool& held) : m_held(held) {}
    bool IsKeyDown(int32_t key) override { return key == 0x57 && m_held; }

private:
    const bool& m_held;
};

// The program's services: the real renderer, stand-ins for the rest; counts the input objects.
class CWiringFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellInput> CreateInput(bool) override
    {
        ++m_inputsMade;
        return std::make_unique<CScreenshotKeyInput>(m_screenshotKeyHeld);
    }
    int m_inputsMade = 0;
    bool m_screenshotKeyHeld = false;
};

class RendererWiringTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
    }
    void TearDown() override
    {
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }

    CWiringFactory m_factory;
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

TEST_F(RendererWiringTest, RunsTheRealRendererFromStartToShutdown)
{
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    EXPECT_TRUE(m_notifier.GetMessages().empty());

    // No configuration file: "d3d" is asked for, and OpenGL runs.
    ASSERT_NE(g_pRenderer, nullptr);
    EXPECT_EQ(g_rendererChoice, 1);
    ASSERT_NE(GetRenderer(), nullptr);
    EXPECT_TRUE(GetRenderer()->IsVideoStarted());
    EXPECT_EQ(GetRenderer()->GetBackBufferWidth(), 800);
    const std::string log = ReadFile(m_folder + "/console.log");
    for (const char* line : {"\n## Entered COGLRenderer::Initialise()\n", "\n## Calling init_gl()\n",
                             "\nOpenGL Information\n", "\nVersion - ", "\nRenderer - "})
        EXPECT_NE(log.find(line), std::string::npos) << line;

    // The file layer reports on the console while it exists.
    LogFileMessage("file: could not write %s", "x%sy.cfg");
    EXPECT_NE(ReadFile(m_folder + "/console.log").find("\nfile: could not write x%sy.cfg\n"), std::string::npos);

    // A console change waits for the restart, which makes a new window and a new input object.
    g_pConsole->RunLine("/set r_backBufferWidth 640");
    EXPECT_EQ(g_pRenderer->m_vars.width, 800);
    const int32_t variables = g_pConsole->GetNumVariables();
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
    RunMessageLoop();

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
    EXPECT_NE(finalLog.find("\n## calling ShutdownOpenGLLib\n"), std::string::npos);
    LogFileMessage("file: after the console has gone");
    EXPECT_EQ(ReadFile(m_folder + "/console.log"), finalLog);

    std::string path;
    ASSERT_TRUE(GetConfigPath(path));
    CBlock* loaded = nullptr;
    ASSERT_TRUE(LoadBlockFile(path.c_str(), loaded, kConfigMaxNestLevel));
    std::unique_ptr<CBlock> config(loaded);
    std::u16string renderer;
    ASSERT_TRUE(GetConfigString(*config, "r_renderer", renderer));
    EXPECT_EQ(renderer, u"ogl");
    int32_t width = 0;
    EXPECT_TRUE(config->GetInt("r_backBufferWidth", width));
    EXPECT_EQ(width, 640);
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
