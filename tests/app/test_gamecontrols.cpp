#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console.h"
#include "debugoutput.h"
#include "gamecontrols.h"
#include "gametestdoubles.h"
#include "platformdoubles.h"

namespace
{
constexpr int32_t kKeyQ = 16;

class GameControlsTest : public ::testing::Test, public CGameFixtureBase
{
protected:
    void SetUp() override
    {
        m_pGame->InitGame(&m_sprites);
        m_controls = m_pGame->GetControls();
        m_controls->SetKey(0, kKeyQ);
        // Game time 0 reads as "not pressed" to the press timer, so start later.
        Frame();
        Frame();
    }

    // Runs frames with action 0's key held as given, and returns what action 0 showed in
    // each: 'd' down, 'h' held, 'r' down and re-press, 'R' held and re-press, '.' nothing.
    std::string Run(const std::string& keys)
    {
        std::string shown;
        for (char key : keys)
        {
            Frame([&] {
                m_input.m_keys[kKeyQ] = key == '#';
                m_controls->Update();
            });
            const CActionState& a = *m_controls->GetAction(0);
            char c = '.';
            if (a.IsDown())
                c = a.IsRepressed() ? 'r' : 'd';
            else if (a.IsHeld())
                c = a.IsRepressed() ? 'R' : 'h';
            else if (a.IsRepressed())
                c = '?';
            shown += c;
        }
        return shown;
    }

    CGameControls* m_controls = nullptr;
};

// Each character is one 40 ms frame: '#' key held, '-' released. Gaps are counted from the
// first frame that reads the key released to the next frame that reads it pressed.
TEST_F(GameControlsTest, PressTimelines)
{
    struct Case
    {
        const char* name;
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"short press", "###--", "ddd.."},
        // 400 ms: down while held for up to 250 ms, held from 280 ms on, nothing on release.
        {"400 ms hold", "##########-", "dddddddhhh."},
        // Gap of 280 ms, the first frame past 250 ms: the new press re-presses at once.
        {"re-press after a long gap", "##-------##--", "dd.......rd.."},
        // Gap of 240 ms: not yet in the first frame of the press, but in the next.
        {"re-press just short of the gap", "##------##--", "dd......dr.."},
        // Gap of 120 ms: the re-press comes once the release lies 280 ms back, while the
        // second press goes on; the press itself turns to held 280 ms after it began.
        {"re-press after a short gap", "##---########-", "dd...ddddrddh."},
        // A short press followed by a short gap and a short press: no re-press at all.
        {"two quick taps", "##---##--", "dd...dd.."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_controls->GetAction(0)->Clear();
        EXPECT_EQ(Run(c.keys), c.shown);
    }
}

TEST_F(GameControlsTest, AxisDeadZone)
{
    m_services.m_options.m_joystickIndex = 0;
    m_services.m_options.m_deadZone = 2;
    m_input.m_hasJoystick = true;
    m_input.m_range = CJoystickAxisRange{0, 1000, 0, 1000};
    // Range 0 to 1000 with dead zone 2: centre 500, band 50.
    struct Case
    {
        bool xAxis;
        bool positive;
        int32_t value;
        bool down;
    };
    const Case cases[] = {
        {true, true, 551, true},   {true, true, 550, false},  {true, false, 449, true},
        {true, false, 450, false}, {false, true, 551, true},  {false, false, 449, true},
        {false, true, 550, false}, {false, false, 500, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.xAxis ? "x " : "y ") << (c.positive ? "+ " : "- ") << c.value);
        m_services.m_options.m_joystickBindings[0] = CJoystickBinding{1, false, c.positive, c.xAxis};
        m_input.m_joystick = CJoystickState();
        m_input.m_joystick.m_axes[0].m_x = 500;
        m_input.m_joystick.m_axes[0].m_y = 500;
        if (c.xAxis)
            m_input.m_joystick.m_axes[1].m_x = c.value;
        else
            m_input.m_joystick.m_axes[1].m_y = c.value;
        Frame([&] { m_controls->Update(); });
        EXPECT_EQ(m_controls->GetAction(0)->IsDown(), c.down);
        m_controls->GetAction(0)->Clear();
    }
}

TEST_F(GameControlsTest, JoystickButtonsAndKeySources)
{
    m_services.m_options.m_joystickIndex = 0;
    m_input.m_hasJoystick = true;
    m_services.m_options.m_joystickBindings[0] = CJoystickBinding{3, true, false, false};
    m_services.m_options.m_joystickBindings[1] = CJoystickBinding{3, true, false, false};
    // A button is down while its byte's high bit is set; other values are not a press.
    m_input.m_joystick.m_buttons[3] = 0x7F;
    Frame([&] { m_controls->Update(); });
    EXPECT_FALSE(m_controls->GetAction(0)->IsDown());
    m_input.m_joystick.m_buttons[3] = 0x80;

    // Action 1 has no key: its joystick button is not enough.
    Frame([&] { m_controls->Update(); });
    EXPECT_TRUE(m_controls->GetAction(0)->IsDown());
    EXPECT_FALSE(m_controls->GetAction(1)->IsDown());

    // Keys disabled: the key no longer counts, the button still does.
    m_controls->DisableKeys();
    m_input.m_joystick.m_buttons[3] = 0;
    m_input.m_keys[kKeyQ] = true;
    Frame([&] { m_controls->Update(); });
    EXPECT_FALSE(m_controls->GetAction(0)->IsDown());
    m_input.m_joystick.m_buttons[3] = 0x80;
    Frame([&] { m_controls->Update(); });
    EXPECT_TRUE(m_controls->GetAction(0)->IsDown());
    m_controls->EnableKeys();
}

TEST_F(GameControlsTest, BadBindingsFromTheKeyMapStayUnbound)
{
    EXPECT_FALSE(m_controls->SetKey(2, 256));
    EXPECT_EQ(m_controls->GetAction(2)->GetKey(), -1);
    EXPECT_FALSE(m_controls->SetKey(2, -5));
    EXPECT_FALSE(m_controls->SetKey(9, 20));
    EXPECT_EQ(m_controls->GetAction(9), nullptr);
    EXPECT_TRUE(m_controls->SetKey(2, 255));
    EXPECT_EQ(m_controls->GetAction(2)->GetKey(), 255);

    // A button or axis pair beyond the joystick's reads as unbound, whatever the device says.
    m_services.m_options.m_joystickIndex = 0;
    m_input.m_hasJoystick = true;
    m_input.m_range = CJoystickAxisRange{0, 1000, 0, 1000};
    for (int32_t button : {kNumJoystickButtons, -1, 1000000})
    {
        m_services.m_options.m_joystickBindings[0] = CJoystickBinding{button, true, false, false};
        Frame([&] { m_controls->Update(); });
        EXPECT_FALSE(m_controls->GetAction(0)->IsDown()) << button;
    }
    for (int32_t pair : {kNumJoystickAxisPairs, -1})
    {
        m_services.m_options.m_joystickBindings[0] = CJoystickBinding{pair, false, false, true};
        Frame([&] { m_controls->Update(); });
        EXPECT_FALSE(m_controls->GetAction(0)->IsDown()) << pair;
    }
}

TEST_F(GameControlsTest, MissingKeyboardReadsReleasedAndLogsOnce)
{
    CRecordingDebugOutput log;
    SetDebugOutputSink(&log);
    m_input.m_hasKeyboard = false;
    m_input.m_keys[kKeyQ] = true;
    m_services.m_options.m_joystickIndex = 0;
    m_input.m_hasJoystick = true;
    m_services.m_options.m_joystickBindings[0] = CJoystickBinding{0, true, false, false};
    for (int i = 0; i < 3; ++i)
    {
        Frame([&] { m_controls->Update(); });
        EXPECT_FALSE(m_controls->GetAction(0)->IsDown());
    }
    m_input.m_joystick.m_buttons[0] = 0x80;
    Frame([&] { m_controls->Update(); });
    EXPECT_TRUE(m_controls->GetAction(0)->IsDown());
    SetDebugOutputSink(nullptr);

    const std::string text = log.GetText();
    EXPECT_NE(text.find("keyboard"), std::string::npos);
    EXPECT_EQ(text.find("keyboard"), text.rfind("keyboard"));
}

TEST_F(GameControlsTest, MissingKeyboardIsLoggedInTheConsoleOncePerLoss)
{
    // The console writes its log into the working folder: use a folder of the test's own.
    const std::filesystem::path previous = std::filesystem::current_path();
    char pattern[] = "/tmp/orbitfall_controls_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::filesystem::current_path(pattern);
    CRecordingDebugOutput debug;
    SetDebugOutputSink(&debug);
    {
        CConsole console;
        g_pConsole = &console;
        // Lost, found again, lost again: one line for each loss.
        for (bool hasKeyboard : {false, false, true, false, false})
        {
            m_input.m_hasKeyboard = hasKeyboard;
            Frame([&] { m_controls->Update(); });
        }
        g_pConsole = nullptr;
        std::vector<std::string> lines;
        for (int32_t i = 0; i < console.GetNumLines(); ++i)
            lines.push_back(console.GetLine(i));
        EXPECT_EQ(lines, (std::vector<std::string>(2, "No keyboard found: keys read as released")));
    }
    SetDebugOutputSink(nullptr);
    EXPECT_EQ(debug.GetText(), "No keyboard found: keys read as released\nNo keyboard found: keys read as released\n");
    std::filesystem::current_path(previous);
    std::error_code error;
    std::filesystem::remove_all(pattern, error);
}

TEST_F(GameControlsTest, ResyncAfterASkippedFrame)
{
    m_input.m_keys[kKeyQ] = true;
    // The reader starts, which counts as a return after the set-up frames; wait that out.
    m_controls->Resync();
    m_clock.Advance(300);
    const auto readerFrame = [&] {
        Frame([&] {
            m_controls->Resync();
            m_controls->Update();
        });
    };
    readerFrame();
    readerFrame();
    EXPECT_TRUE(m_controls->GetAction(0)->IsDown());

    // A frame without the reader: on its return every action is clear and input waits
    // 250 ms of real time.
    Frame([&] { m_controls->Update(); });
    Frame([&] {
        m_controls->Resync();
        EXPECT_FALSE(m_controls->GetAction(0)->IsDown());
        m_controls->Update();
    });
    const uint32_t resumed = m_clock.GetMilliseconds();
    EXPECT_FALSE(m_controls->GetAction(0)->IsDown());
    while (m_clock.GetMilliseconds() - resumed < 200)
    {
        readerFrame();
        EXPECT_FALSE(m_controls->GetAction(0)->IsDown());
    }
    for (int i = 0; i < 2; ++i)
        readerFrame();
    EXPECT_TRUE(m_controls->GetAction(0)->IsDown());

    // A reader that keeps calling every frame is never resynchronised.
    for (int i = 0; i < 3; ++i)
    {
        readerFrame();
        EXPECT_TRUE(m_controls->GetAction(0)->IsDown() || m_controls->GetAction(0)->IsHeld());
    }
}
} // namespace
