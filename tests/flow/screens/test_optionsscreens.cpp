// The options and controls screens: apply and cancel wait for a change, choices move the focus
// down, a volume acts at once; a key capture swaps keys, passes over the first action's key for
// the others and ends on Escape unchanged; a joystick capture takes buttons and stick directions
// past the dead zone and swaps bindings; joystick names are cut.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controlsscreen.h"
#include "flowfixture.h"
#include "game.h"
#include "options.h"
#include "optionsscreen.h"
#include "uilistbutton.h"
#include "uimanager.h"

namespace
{
class OptionsScreensTest : public CFlowTest
{
protected:
    void SetUp() override
    {
        CFlowTest::SetUp();
        m_gameScreens = true;
        InitGame();
        FlowFrame();
    }
    COptionsScreen* OptionsScreen()
    {
        return dynamic_cast<COptionsScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_OPTIONS)));
    }
    CControlsScreen* Controls()
    {
        return dynamic_cast<CControlsScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_CONTROLS)));
    }
    COptions& Options() { return FrontEnd().GetPlayerOptions(); }
    void Send(CScreen* screen, int32_t controlId, int32_t event = UI_EVENT_ACTIVATE, int32_t param = 0)
    {
        screen->SetInputGuard(0);
        m_clock.Advance(1);
        CScreen::EventCallback(screen, controlId, event, param);
    }
    bool IsEnabled(int32_t controlId)
    {
        UIHandle handle = kNoHandle;
        return m_ui->FindHandle(controlId, handle) && m_ui->GetControl(handle)->IsEnabled();
    }
    // Starts the capture of an action on the controls screen.
    void StartCapture(int32_t action)
    {
        FrontEnd().SetScreen(ScreenIndex(SCREEN_CONTROLS));
        Send(Controls(), CControlsScreen::CONTROLS_ACTION_FIRST + 3 * action);
        ASSERT_EQ(Controls()->GetCapturingAction(), action);
    }
    // The keyboard with these keys down.
    static std::vector<uint8_t> Keys(std::initializer_list<uint32_t> down)
    {
        std::vector<uint8_t> keys(256, 0);
        for (uint32_t key : down)
            keys[key] = 0x80;
        return keys;
    }
};
} // namespace

TEST_F(OptionsScreensTest, ApplyAndCancelWaitForAChangeAndChoicesMoveTheFocusDown)
{
    FrontEnd().SetScreen(ScreenIndex(SCREEN_OPTIONS));
    EXPECT_EQ(m_ui->GetFocusedControlId(), COptionsScreen::OPTIONS_SCREEN_SIZE);
    EXPECT_FALSE(IsEnabled(COptionsScreen::OPTIONS_APPLY));
    EXPECT_FALSE(IsEnabled(COptionsScreen::OPTIONS_CANCEL));
    // Apply with nothing changed does nothing.
    Send(OptionsScreen(), COptionsScreen::OPTIONS_APPLY);
    EXPECT_EQ(m_ui->GetFocusedControlId(), COptionsScreen::OPTIONS_SCREEN_SIZE);
    // Activating a choice moves down the column.
    Send(OptionsScreen(), COptionsScreen::OPTIONS_SCREEN_SIZE);
    EXPECT_EQ(m_ui->GetFocusedControlId(), COptionsScreen::OPTIONS_FULLSCREEN);
    Send(OptionsScreen(), COptionsScreen::OPTIONS_EFFECTS_VOLUME);
    EXPECT_EQ(m_ui->GetFocusedControlId(), COptionsScreen::OPTIONS_MUSIC_VOLUME);
    Send(OptionsScreen(), COptionsScreen::OPTIONS_MUSIC_VOLUME);
    EXPECT_EQ(m_ui->GetFocusedControlId(), COptionsScreen::OPTIONS_CONTROLS);
    // A video choice changed: apply and cancel come on; cancel drops the change.
    Send(OptionsScreen(), COptionsScreen::OPTIONS_COLOUR, UI_EVENT_INPUT, UI_ACTION_RIGHT);
    EXPECT_TRUE(Options().m_videoDirty);
    EXPECT_TRUE(IsEnabled(COptionsScreen::OPTIONS_APPLY));
    Send(OptionsScreen(), COptionsScreen::OPTIONS_CANCEL);
    EXPECT_FALSE(Options().m_videoDirty);
    EXPECT_FALSE(IsEnabled(COptionsScreen::OPTIONS_APPLY));
    EXPECT_EQ(m_ui->GetFocusedControlId(), COptionsScreen::OPTIONS_BACK);
    // The back action on a choice goes to the back button; it leads to the main menu, the
    // controls button to the controls.
    Send(OptionsScreen(), COptionsScreen::OPTIONS_SOUND, UI_EVENT_INPUT, UI_ACTION_BACK);
    EXPECT_EQ(m_ui->GetFocusedControlId(), COptionsScreen::OPTIONS_BACK);
    Send(OptionsScreen(), COptionsScreen::OPTIONS_CONTROLS);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_CONTROLS));
    Send(Controls(), CControlsScreen::CONTROLS_BACK);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_OPTIONS));
    Send(OptionsScreen(), COptionsScreen::OPTIONS_BACK);
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
}

TEST_F(OptionsScreensTest, TheMusicVolumeActsAtOnce)
{
    FrontEnd().SetScreen(ScreenIndex(SCREEN_OPTIONS));
    auto* music = Find<CUIListButton>(COptionsScreen::OPTIONS_MUSIC_VOLUME);
    ASSERT_NE(music, nullptr);
    music->SetSelection(3);
    Send(OptionsScreen(), COptionsScreen::OPTIONS_MUSIC_VOLUME, UI_EVENT_INPUT, UI_ACTION_LEFT);
    EXPECT_EQ(Options().GetMusic().m_musicLevel, 3);
    EXPECT_FALSE(Options().m_videoDirty);
    EXPECT_FALSE(Options().m_audioDirty);
}

TEST_F(OptionsScreensTest, AKeyCaptureSwapsKeysAndEscapeLeavesThemAsTheyWere)
{
    // Action 3 takes action 5's key: the two change places.
    const uint32_t key3 = Options().m_keys[3];
    const uint32_t key5 = Options().m_keys[5];
    ASSERT_NO_FATAL_FAILURE(StartCapture(3));
    for (int32_t action = 0; action < CControlsScreen::kCapturedActions; ++action)
        EXPECT_FALSE(IsEnabled(CControlsScreen::CONTROLS_ACTION_FIRST + 3 * action));
    EXPECT_TRUE(Controls()->CaptureKey(3, Keys({key5}).data()));
    EXPECT_EQ(Options().m_keys[3], key5);
    EXPECT_EQ(Options().m_keys[5], key3);
    EXPECT_EQ(Controls()->GetCapturingAction(), -1);
    EXPECT_TRUE(IsEnabled(CControlsScreen::CONTROLS_ACTION_FIRST + 3 * 3));
    EXPECT_EQ(m_ui->GetFocusedControlId(), CControlsScreen::CONTROLS_ACTION_FIRST + 3 * 3);

    // For action 2 the first action's key and the second select key are passed over: the
    // capture goes on listening and takes the next key down.
    const uint32_t key0 = Options().m_keys[0];
    const uint32_t key8 = Options().m_keys[8];
    ASSERT_NO_FATAL_FAILURE(StartCapture(2));
    EXPECT_FALSE(Controls()->CaptureKey(2, Keys({key0, key8}).data()));
    EXPECT_EQ(Controls()->GetCapturingAction(), 2);
    EXPECT_TRUE(Controls()->CaptureKey(2, Keys({key0, 0x39}).data()));
    EXPECT_EQ(Options().m_keys[2], 0x39u);
    // Action 0 itself may take any key but the second select key and Escape.
    ASSERT_NO_FATAL_FAILURE(StartCapture(0));
    EXPECT_TRUE(Controls()->CaptureKey(0, Keys({key8, 0x2C}).data()));
    EXPECT_EQ(Options().m_keys[0], 0x2Cu);

    // Escape ends a capture with every key as it was and the buttons usable.
    uint32_t before[kNumActions];
    std::memcpy(before, Options().m_keys, sizeof before);
    ASSERT_NO_FATAL_FAILURE(StartCapture(6));
    EXPECT_TRUE(Controls()->IsCapturingKeys());
    EXPECT_TRUE(Controls()->CaptureKey(6, Keys({1}).data()));
    EXPECT_EQ(std::memcmp(before, Options().m_keys, sizeof before), 0);
    EXPECT_FALSE(Options().m_keysDirty);
    EXPECT_TRUE(IsEnabled(CControlsScreen::CONTROLS_ACTION_FIRST + 3 * 6));
    EXPECT_FALSE(Controls()->IsCapturingKeys());
}

TEST_F(OptionsScreensTest, AJoystickCaptureTakesButtonsAndDirectionsPastTheDeadZone)
{
    COptions& options = Options();
    options.m_joystickIndex = 0;
    options.m_deadZone = 2;
    CJoystickState state;
    state.m_numAxisPairs = 1;
    state.m_numButtons = 4;
    state.m_axes[0].m_x = 32767;
    state.m_axes[0].m_y = 32767;
    const auto range = [](int32_t, CJoystickAxisRange& out) {
        out = CJoystickAxisRange{0, 65535, 0, 65535};
        return true;
    };
    // With a dead zone of 2 the stick must pass 32767 +- 3276.
    struct CCase
    {
        int32_t m_x;
        int32_t m_y;
        bool m_taken;
        bool m_xAxis;
        bool m_positive;
    };
    const CCase cases[] = {
        {32767 + 3276, 32767, false, false, false},
        {32767 + 3277, 32767, true, true, true},
        {32767 - 3277, 32767, true, true, false},
        {32767, 32767 - 3277, true, false, false},
        {32767, 32767 + 3277, true, false, true},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_x) + ", " + std::to_string(c.m_y));
        ASSERT_NO_FATAL_FAILURE(StartCapture(4));
        state.m_axes[0].m_x = c.m_x;
        state.m_axes[0].m_y = c.m_y;
        EXPECT_EQ(Controls()->CaptureJoystick(4, state, range), c.m_taken);
        if (!c.m_taken)
            continue;
        const CJoystickBinding& binding = options.m_joystickBindings[4];
        EXPECT_FALSE(binding.m_isButton);
        EXPECT_EQ(binding.m_index, 0);
        EXPECT_EQ(binding.m_xAxis, c.m_xAxis);
        EXPECT_EQ(binding.m_positive, c.m_positive);
    }

    // A button that another action had: the two swap.
    state.m_axes[0].m_x = 32767;
    state.m_axes[0].m_y = 32767;
    options.SetDefaultJoystick();
    options.m_joystickIndex = 0;
    const CJoystickBinding old1 = options.m_joystickBindings[1];
    const CJoystickBinding old2 = options.m_joystickBindings[2];
    ASSERT_TRUE(old2.m_isButton);
    state.m_buttons[old2.m_index] = 0x80;
    ASSERT_NO_FATAL_FAILURE(StartCapture(1));
    EXPECT_TRUE(Controls()->CaptureJoystick(1, state, range));
    EXPECT_EQ(options.m_joystickBindings[1], old2);
    EXPECT_EQ(options.m_joystickBindings[2], old1);
    // The first action's button is passed over for the others.
    state.m_buttons[old2.m_index] = 0;
    const CJoystickBinding select = options.m_joystickBindings[0];
    ASSERT_TRUE(select.m_isButton);
    state.m_buttons[select.m_index] = 0x80;
    ASSERT_NO_FATAL_FAILURE(StartCapture(3));
    EXPECT_FALSE(Controls()->CaptureJoystick(3, state, range));
}

TEST_F(OptionsScreensTest, EscapeDuringACaptureStaysOnTheControlsScreen)
{
    ASSERT_NO_FATAL_FAILURE(StartCapture(2));
    m_clock.Advance(CExitWarning::kGuardMs);
    m_input.m_keys[CExitWarning::kEscapeKey] = true;
    FlowFrame();
    m_input.m_keys[CExitWarning::kEscapeKey] = false;
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_CONTROLS));
    // Without a capture Escape leaves for the main menu, not the options.
    Controls()->CaptureKey(2, Keys({1}).data());
    m_clock.Advance(CExitWarning::kGuardMs);
    m_input.m_keys[CExitWarning::kEscapeKey] = true;
    FlowFrame();
    m_input.m_keys[CExitWarning::kEscapeKey] = false;
    EXPECT_EQ(FrontEnd().GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
}
