// The shell with the real input objects: which interface start-up and the video restart choose
// (i_forcedi5, the fallback to the older one, the start-up error when neither starts), the
// input engine's setting carried into every new object, and, with the real renderer and SDL
// input, keys and joystick buttons pushed into the window reaching the game's actions and F11
// writing screenshots.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "appfixture.h"
#include "application.h"
#include "blocktree.h"
#include "configfile.h"
#include "coreinput5.h"
#include "coreinput8.h"
#include "game.h"
#include "gamecontrols.h"
#include "flowinterface.h"
#include "inputservice.h"
#include "renderer.h"
#include "rendererservice.h"
#include "scancodes.h"
#include "scriptedinput.h"
#include "standins.h"
#include "userfiles.h"
#include "virtualjoystick.h"
#include "window.h"

namespace
{
// The program's input (and, when asked, its renderer); the other services stand in.
class CInputFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override
    {
        return m_realRenderer ? MakeRendererService(choice) : CStandInServiceFactory::CreateRenderer(choice);
    }
    std::unique_ptr<CShellInput> CreateInput(bool directInput5) override { return MakeInputService(directInput5); }
    bool m_realRenderer = false;
};

class InputWiringTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
        CreateUserFolders();
    }
    void TearDown() override
    {
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }

    void WriteConfig(CBlock& config)
    {
        std::string path;
        ASSERT_TRUE(GetConfigPath(path));
        ASSERT_TRUE(SaveConfig(path, config));
    }

    static void Pump()
    {
        bool quit = false;
        while (PumpWindowEvent(quit))
        {
        }
    }

    static void PushKey(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = g_pRenderer->GetWindowHandle()->GetId();
        e.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static bool IsNewer() { return dynamic_cast<CCoreInput8*>(g_pInput) != nullptr; }
    static bool IsOlder() { return dynamic_cast<CCoreInput5*>(g_pInput) != nullptr; }

    CInputFactory m_factory;
};

constexpr const char* kNeither = "Error during startup - Neither DirectInput 5 or 8 could be initialised";
} // namespace

TEST_F(InputWiringTest, StartUpAndRestartChooseTheInterface)
{
    struct Case
    {
        const char* what;
        bool forced;
        bool newer;  // the newer interface can be had
        bool older;
        int32_t triedNewer, triedOlder;
        const char* error;  // nullptr: starts, with the older object when triedOlder
    };
    const Case cases[] = {
        {"the newer interface", false, true, true, 1, 0, nullptr},
        {"i_forcedi5: only the older one is tried", true, true, true, 0, 1, nullptr},
        {"the newer one missing: the older one, silently", false, false, true, 1, 1, nullptr},
        {"both missing", false, false, false, 1, 1, kNeither},
        {"i_forcedi5 and the older one missing", true, true, false, 0, 1, kNeither},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CScriptedInputDevices script;
        script.m_version8Available = c.newer;
        script.m_version5Available = c.older;
        CBlock config;
        config.AddBool("i_forcedi5", c.forced);
        WriteConfig(config);
        m_notifier.Clear();

        const bool started = AppStartup();
        EXPECT_EQ(script.m_systemsMade8, c.triedNewer);
        EXPECT_EQ(script.m_systemsMade5, c.triedOlder);
        if (c.error != nullptr)
        {
            EXPECT_FALSE(started);
            ASSERT_EQ(m_notifier.GetMessages().size(), 1u);
            EXPECT_EQ(m_notifier.GetMessages()[0].m_text, c.error);
            EXPECT_EQ(ReadFile(m_folder + "/console.log").find(c.error), std::string::npos) << "not printed";
            EXPECT_EQ(g_pInput, nullptr);
            continue;
        }
        ASSERT_TRUE(started);
        EXPECT_TRUE(m_notifier.GetMessages().empty());
        EXPECT_EQ(g_forceDI5, c.forced);
        EXPECT_EQ(IsOlder(), c.triedOlder == 1);
        EXPECT_EQ(IsNewer(), c.triedOlder == 0);
        EXPECT_EQ(&GetInputInterface(), GetInput()) << "the game reads the object the shell polls";

        // A video restart makes its object the same way, and falls back when the newer one
        // does not start this time.
        ASSERT_TRUE(RecreateInputObject());
        EXPECT_EQ(IsOlder(), c.triedOlder == 1);
        script.m_version8Available = false;
        ASSERT_TRUE(RecreateInputObject());
        EXPECT_TRUE(IsOlder());
        script.m_version5Available = false;
        EXPECT_FALSE(RecreateInputObject());
        EXPECT_EQ(GetInput(), nullptr);
        EXPECT_EQ(g_pInput, nullptr);
        script.m_version5Available = true;
        EXPECT_TRUE(RecreateInputObject());
        AppShutdown();
        EXPECT_EQ(g_pInput, nullptr);
    }
}

TEST_F(InputWiringTest, EveryInputObjectStartsWithTheSetting)
{
    // A stick with a throttle: with i_fudgezrelative its Z pair reads its rest as the middle.
    CScriptedInputDevices script;
    script.AddJoystick("Stick", JOYSTICK_SUBTYPE_FLIGHTSTICK, {InputAxis::X, InputAxis::Y, InputAxis::Z}, 4, 0);
    m_factory.m_realRenderer = true;
    CBlock config;
    config.AddString("r_renderer", "ogl");
    config.AddBool("i_fudgezrelative", false);
    WriteConfig(config);
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    CJoystickAxisRange range;
    ASSERT_TRUE(GetInputInterface().GetJoystickAxisRange(0, 1, range));
    EXPECT_EQ(range.m_minX, 0) << "laid out by the configuration's value";

    // The renderer's restart makes a new object through the same factory; it keeps the value.
    CShellInput* before = GetInput();
    const int32_t madeBefore = script.m_systemsMade8;
    ASSERT_TRUE(g_pRenderer->VidRestart());
    EXPECT_EQ(script.m_systemsMade8, madeBefore + 1);
    EXPECT_NE(GetInput(), nullptr);
    EXPECT_NE(GetInput(), before);
    ASSERT_TRUE(GetInputInterface().GetJoystickAxisRange(0, 1, range));
    EXPECT_EQ(range.m_minX, 0);

    // And it is written back at shutdown.
    AppShutdown();
    std::string path;
    ASSERT_TRUE(GetConfigPath(path));
    std::unique_ptr<CBlock> written = LoadConfig(path);
    bool fudge = true;
    ASSERT_TRUE(written->GetBool("i_fudgezrelative", fudge));
    EXPECT_FALSE(fudge);
}

TEST_F(InputWiringTest, KeysAndButtonsInTheWindowBecomeGameActions)
{
    CVirtualJoystick pad(VirtualJoystickType::Gamepad, 2, 4, 0);
    ASSERT_TRUE(pad.IsAttached());
    m_factory.m_realRenderer = true;
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    CGame& game = *GetGame();
    CGameControls& controls = *game.GetControls();
    controls.SetKey(4, SCANCODE_UP);
    controls.SetKey(0, 0x10);
    CGameOptions& options = *game.GetOptions();
    options.m_joystickIndex = 0;
    options.m_joystickBindings[0] = CJoystickBinding{2, true, false, false};
    options.m_joystickBindings[4] = CJoystickBinding{0, false, false, false};  // y axis, up
    Pump();
    ASSERT_TRUE(AppFrame());
    EXPECT_FALSE(controls.GetAction(4)->IsDown());
    EXPECT_FALSE(controls.GetAction(0)->IsDown());

    // The up arrow, pushed into the game window, thrusts.
    PushKey(SDL_SCANCODE_UP, true);
    Pump();
    ASSERT_TRUE(AppFrame());
    EXPECT_TRUE(controls.GetAction(4)->IsDown());
    PushKey(SDL_SCANCODE_UP, false);
    Pump();
    ASSERT_TRUE(AppFrame());
    EXPECT_FALSE(controls.GetAction(4)->IsDown());

    // The pad's button 2 fires the first weapon group, its stick pushed up thrusts.
    pad.SetButton(2, true);
    pad.SetAxis(1, -30000);
    ASSERT_TRUE(AppFrame());
    EXPECT_TRUE(controls.GetAction(0)->IsDown());
    EXPECT_TRUE(controls.GetAction(4)->IsDown());
    pad.SetButton(2, false);
    pad.SetAxis(1, 0);
    ASSERT_TRUE(AppFrame());
    EXPECT_FALSE(controls.GetAction(0)->IsDown());
    EXPECT_FALSE(controls.GetAction(4)->IsDown());
    AppShutdown();
}

TEST_F(InputWiringTest, F11InTheWindowWritesScreenshots)
{
    m_factory.m_realRenderer = true;
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    const int32_t width = GetRenderer()->GetBackBufferWidth();
    const int32_t height = GetRenderer()->GetBackBufferHeight();
    Pump();
    ASSERT_TRUE(AppFrame());

    // Held for two frames, then released: two pictures of the frame.
    PushKey(SDL_SCANCODE_F11, true);
    Pump();
    ASSERT_TRUE(AppFrame());
    ASSERT_TRUE(AppFrame());
    PushKey(SDL_SCANCODE_F11, false);
    Pump();
    ASSERT_TRUE(AppFrame());
    AppShutdown();

    const std::vector<std::string> names = ListScreenshots();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].find("/Orbitfall_00000.tga"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("/Orbitfall_00001.tga"), std::string::npos) << names[1];
    for (const std::string& name : names)
    {
        // Start-up cleared the screen to black; nothing else draws yet.
        std::unique_ptr<uint32_t[]> pixels = ReadScreenshot(name, width, height);
        ASSERT_TRUE(pixels) << name;
        EXPECT_EQ(pixels[static_cast<size_t>(width) * height / 2] & 0xFFFFFF, 0u);
    }
}
