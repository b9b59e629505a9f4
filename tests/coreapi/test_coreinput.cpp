// The input service over both device interfaces: how joysticks are laid out (on SDL virtual
// joysticks and on scripted devices that refuse layouts), their states and ranges, unplugging,
// lost and missing devices, keys, names, mouse and the inactive-window rules with events pushed
// into the window's pump.
#include "blocktree.h"
#include "console.h"
#include "coreinput.h"
#include "debugoutput.h"
#include "drawharness.h"
#include "platformdoubles.h"
#include "renderer.h"
#include "scancodes.h"
#include "scriptedinput.h"
#include "virtualjoystick.h"
#include "window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct CVersion
{
    const char* m_name;
    std::unique_ptr<CCoreInput> (*m_make)();
    bool m_older;
};
const CVersion kVersions[] = {{"newer", CreateCoreInput8, false}, {"older", CreateCoreInput5, true}};

// Builds the chosen interface, loads a block holding only i_fudgezrelative (on unless asked
// otherwise) and only then initialises it. A failed Initialise is recorded, but the object is
// still returned so the test can go on.
std::unique_ptr<CCoreInput> Start(const CVersion& version, bool fudgeZRelative = true)
{
    std::unique_ptr<CCoreInput> input = version.m_make();
    CBlock config;
    config.AddBool("i_fudgezrelative", fudgeZRelative);
    input->LoadSettings(config);
    EXPECT_TRUE(input->Initialise());
    return input;
}

// One axis pair's bounds. The equality test and the printer below let EXPECT_EQ compare ranges and
// show both sides when they differ.
struct CRange
{
    int32_t minX, maxX, minY, maxY;
    bool operator==(const CRange& o) const
    {
        return minX == o.minX && maxX == o.maxX && minY == o.minY && maxY == o.maxY;
    }
};
std::ostream& operator<<(std::ostream& out, const CRange& r)
{
    return out << "{" << r.minX << ", " << r.maxX << ", " << r.minY << ", " << r.maxY << "}";
}

// Starts every bound at -1, so bounds the call never writes show up as a mismatch. A refused call
// is recorded as a failure here, so tests that expect refusal call GetJoystickAxisRange directly.
CRange RangeOf(CCoreInput& input, int32_t joystick, int32_t pair)
{
    CRange range{-1, -1, -1, -1};
    EXPECT_TRUE(input.GetJoystickAxisRange(joystick, pair, range.minX, range.maxX, range.minY, range.maxY));
    return range;
}

// The buffer is zeroed first, so the string taken from it ends at the first zero char16_t the call
// leaves.
std::u16string NameOf(CCoreInput& input, int32_t joystick)
{
    char16_t name[kJoystickNameLength] = {};
    EXPECT_TRUE(input.GetJoystickName(joystick, name));
    return name;
}

// The console's lines, while the test's console is the program's.
class CConsoleCapture
{
public:
    // Installs this console as the program's global one. The destructor sets the global back to
    // nullptr, not to whatever was there before.
    CConsoleCapture() { g_pConsole = &m_console; }
    ~CConsoleCapture() { g_pConsole = nullptr; }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
            lines.push_back(m_console.GetLine(i));
        return lines;
    }

private:
    CConsole m_console;
};

// No renderer: the devices are read as for an active window.
class CoreInputTest : public ::testing::Test
{
protected:
    // Saves the global renderer and clears it for the test. TearDown puts the saved pointer back.
    void SetUp() override
    {
        m_renderer = g_pRenderer;
        g_pRenderer = nullptr;
    }
    void TearDown() override { g_pRenderer = m_renderer; }

private:
    CRenderer* m_renderer = nullptr;
};

// Both axes 0 to 65535; the range expected of an ordinary axis pair.
constexpr CRange kFull{0, 65535, 0, 65535};
// All zero; the range of a pair the device has nothing in.
constexpr CRange kNone{0, 0, 0, 0};
// Both axes -255 to 255; the range a hat reports once it is laid out as an axis pair.
constexpr CRange kHat{-255, 255, -255, 255};

// What SDL's axis a reads when it is set to (a + 1) * 1000.
constexpr int32_t AxisValue(int32_t a)
{
    // Shifts SDL's signed value up by 32768. For example, axis 2 (Z) is set to 3000 and reads
    // 35768.
    return 32768 + (a + 1) * 1000;
}
// The expected readings of axes 0 to 5, in the order X, Y, Z, Rx, Ry, Rz.
constexpr int32_t kX = AxisValue(0), kY = AxisValue(1), kZ = AxisValue(2), kRx = AxisValue(3), kRy = AxisValue(4),
                  kRz = AxisValue(5);
} // namespace

// SDL joysticks through both interfaces. Axes 0-5 are X, Y, Z, Rx, Ry, Rz; axis a is set to
// (a + 1) * 1000, the first and the last button are pressed and hats pushed right.
TEST_F(CoreInputTest, VirtualJoysticksTakeTheirLayouts)
{
    struct Pair
    {
        int32_t x, y;
    };
    // One virtual device read through one interface. The first fields build the device; listed
    // says whether the interface keeps it, and the rest is the state and ranges expected after a
    // poll. A case with listed false needs nothing past that field.
    struct Case
    {
        const char* what;
        bool older;
        bool fudge;
        VirtualJoystickType type;
        int32_t axes, buttonCount, hats;
        bool listed;
        int32_t pairs;    // as the state reports them
        int32_t buttons;  // as the state reports them
        // The loop below reads values[p] and ranges[p] for every p below kNumJoystickAxisPairs, so
        // these four-entry arrays must cover that many pairs.
        Pair values[4];
        uint32_t pov;
        CRange ranges[4];
    };
    // The pov the state is expected to report for a hat pushed right; 9000 also marks the cases
    // that see the hat.
    const uint32_t kRight = 9000;
    // A hat the layout takes appears as an extra pair reading (255, 0) when pushed right. For
    // example, the three-axis flight stick gets (X, Y) as pair 0, (Z, 0) as pair 1 and the hat as
    // pair 2. Its Z range is -65535..65535 with i_fudgezrelative and 0..65535 without.
    const Case cases[] = {
        {"a gamepad: one pair, ten buttons", false, true, VirtualJoystickType::Gamepad, 2, 10, 0, true, 1, 10,
         {{kX, kY}, {0, 0}, {0, 0}, {0, 0}}, kJoystickPovCentred, {kFull, kNone, kNone, kNone}},
        {"the same through the older interface", true, true, VirtualJoystickType::Gamepad, 2, 10, 0, true, 1, 10,
         {{kX, kY}, {0, 0}, {0, 0}, {0, 0}}, kJoystickPovCentred, {kFull, kNone, kNone, kNone}},
        {"X, Y, Z and a hat: the Z pair made symmetric, the hat as the next pair", false, true,
         VirtualJoystickType::FlightStick, 3, 12, 1, true, 2, 12, {{kX, kY}, {kZ, 0}, {255, 0}, {0, 0}}, kRight,
         {kFull, {-65535, 65535, 0, 0}, kHat, kNone}},
        {"the same without i_fudgezrelative", false, false, VirtualJoystickType::FlightStick, 3, 12, 1, true, 2, 12,
         {{kX, kY}, {kZ, 0}, {255, 0}, {0, 0}}, kRight, {kFull, {0, 65535, 0, 0}, kHat, kNone}},
        {"the older interface places Z the same but sees no hat", true, true, VirtualJoystickType::FlightStick, 3,
         12, 1, true, 2, 12, {{kX, kY}, {kZ, 0}, {0, 0}, {0, 0}}, kJoystickPovCentred,
         {kFull, {-65535, 65535, 0, 0}, kNone, kNone}},
        {"five axes: X/Y, Rx/Ry, Z", false, true, VirtualJoystickType::FlightStick, 5, 4, 1, true, 3, 4,
         {{kX, kY}, {kRx, kRy}, {kZ, 0}, {255, 0}}, kRight, {kFull, kFull, {-65535, 65535, 0, 0}, kHat}},
        {"Rx and Z would share a place: the extended layout instead", false, true, VirtualJoystickType::Unknown, 4, 4,
         0, true, 1, 4, {{kX, kY}, {kRx, 0}, {kZ, 0}, {0, 0}}, kJoystickPovCentred,
         {kFull, {0, 65535, 0, 0}, {0, 65535, 0, 0}, kHat}},
        {"which the older interface has not: refused", true, true, VirtualJoystickType::Unknown, 4, 4, 0, false, 0,
         0, {}, 0, {}},
        {"twenty buttons and a hat overlap: extended, sixteen buttons seen", false, true,
         VirtualJoystickType::FlightStick, 6, 20, 1, true, 1, 20, {{kX, kY}, {kRx, kRy}, {kZ, kRz}, {255, 0}}, kRight,
         {kFull, kFull, kFull, kHat}},
        {"without the hat they fit the older interface's layout", true, true, VirtualJoystickType::FlightStick, 6,
         20, 1, true, 3, 20, {{kX, kY}, {kRx, kRy}, {kZ, kRz}, {0, 0}}, kJoystickPovCentred,
         {kFull, kFull, {-65535, 65535, -65535, 65535}, kNone}},
        {"rudder pedals through the newer interface", false, true, VirtualJoystickType::Throttle, 1, 2, 0, true, 1,
         2, {{kX, 0}, {0, 0}, {0, 0}, {0, 0}}, kJoystickPovCentred, {{0, 65535, 0, 0}, kNone, kNone, kNone}},
        {"which the older interface skips", true, true, VirtualJoystickType::Throttle, 1, 2, 0, false, 0, 0, {}, 0,
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The device is made and set before Start, so it is already there when the service is
        // initialised and lists its joysticks.
        CVirtualJoystick joystick(c.type, c.axes, c.buttonCount, c.hats);
        ASSERT_TRUE(joystick.IsAttached());
        // Axis a is set to (a + 1) * 1000, the value AxisValue turns into the expected reading.
        for (int32_t a = 0; a < c.axes; ++a)
            joystick.SetAxis(a, static_cast<int16_t>((a + 1) * 1000));
        // Presses only the first and the last button, which the check at the end of the loop
        // expects to be the only ones down.
        joystick.SetButton(0, true);
        joystick.SetButton(c.buttonCount - 1, true);
        if (c.hats > 0)
            joystick.SetHat(0, VIRTUAL_HAT_RIGHT);
        // Index 1 of kVersions is the older interface, index 0 the newer.
        std::unique_ptr<CCoreInput> input = Start(kVersions[c.older ? 1 : 0], c.fudge);
        ASSERT_EQ(input->GetNumJoysticks(), c.listed ? 1 : 0);
        if (!c.listed)
            continue;
        // States are read only after a poll.
        input->Poll();
        CJoystickState state;
        ASSERT_TRUE(input->GetJoystickState(0, state));
        EXPECT_EQ(state.m_numAxisPairs, c.pairs);
        EXPECT_EQ(state.m_numButtons, c.buttons);
        // Every pair is compared, including ones the device lacks: those must read zero and have
        // the kNone range.
        for (int32_t p = 0; p < kNumJoystickAxisPairs; ++p)
        {
            EXPECT_EQ(state.m_axes[p].m_x, c.values[p].x) << "pair " << p;
            EXPECT_EQ(state.m_axes[p].m_y, c.values[p].y) << "pair " << p;
            EXPECT_EQ(RangeOf(*input, 0, p), c.ranges[p]) << "pair " << p;
        }
        EXPECT_EQ(state.m_pov, c.pov);
        for (int32_t b = 0; b < kNumJoystickButtons; ++b)
            EXPECT_EQ(state.IsButtonDown(b), b == 0 || b == c.buttonCount - 1) << "button " << b;
        // Only that some name is reported; its text depends on SDL.
        EXPECT_FALSE(NameOf(*input, 0).empty());
    }
}

TEST_F(CoreInputTest, UnpluggedJoystickStaysListedUntilTheNextEnumeration)
{
    for (const CVersion& version : kVersions)
    {
        SCOPED_TRACE(version.m_name);
        // The two pads differ only in button count (4 and 6), so the count shows which device
        // answered at an index.
        CVirtualJoystick first(VirtualJoystickType::Gamepad, 2, 4, 0);
        CVirtualJoystick second(VirtualJoystickType::Gamepad, 2, 6, 0);
        first.SetButton(1, true);
        std::unique_ptr<CCoreInput> input = Start(version);
        ASSERT_EQ(input->GetNumJoysticks(), 2);
        input->Poll();
        CJoystickState state;
        ASSERT_TRUE(input->GetJoystickState(0, state));
        EXPECT_TRUE(state.IsButtonDown(1));

        // Gone: not present and not read, its index kept; the other keeps its index too.
        first.Detach();
        // This poll is where the loss is noticed.
        input->Poll();
        EXPECT_FALSE(input->IsJoystickPresent(0));
        EXPECT_FALSE(input->GetJoystickState(0, state));
        EXPECT_EQ(input->GetNumJoysticks(), 2);
        EXPECT_TRUE(input->IsJoystickPresent(1));
        ASSERT_TRUE(input->GetJoystickState(1, state));
        EXPECT_EQ(state.m_numButtons, 6);
        // A further poll does not bring the detached device back.
        input->Poll();
        EXPECT_FALSE(input->IsJoystickPresent(0));

        // Only a new enumeration drops the gone device, and the remaining one moves down to index
        // 0. Its six buttons identify it.
        input->EnumerateJoysticks();
        ASSERT_EQ(input->GetNumJoysticks(), 1);
        ASSERT_TRUE(input->GetJoystickState(0, state));
        EXPECT_EQ(state.m_numButtons, 6);
    }
}

// Devices that refuse layouts, cannot be opened or listed, or are nameless, as only a scripted
// back end makes them.
TEST_F(CoreInputTest, ScriptedJoysticksFallBackOrAreDropped)
{
    CConsoleCapture console;
    CScriptedInputDevices script;
    // All six axes, so Extended and Standard have axes for every pair of the larger layouts.
    const std::vector<InputAxis> all = {InputAxis::X, InputAxis::Y, InputAxis::Rx, InputAxis::Ry, InputAxis::Z,
                                        InputAxis::Rz};
    // Four axes, eight buttons and one hat.
    const int32_t stick = script.AddJoystick("Stick", JOYSTICK_SUBTYPE_FLIGHTSTICK,
                                             {InputAxis::X, InputAxis::Y, InputAxis::Z, InputAxis::Rz}, 8, 1);
    const int32_t extended = script.AddJoystick("Extended", JOYSTICK_SUBTYPE_GAMEPAD, all, 6, 0);
    // Refusing only the 60-byte size leaves Extended on the extended layout checked further down.
    script.GetJoystick(extended).m_refusedSizes = {60};
    const int32_t standard = script.AddJoystick("Standard", JOYSTICK_SUBTYPE_GAMEPAD, all, 40, 0);
    // Refusing 60 and 272 leaves Standard on the 80-byte layout.
    script.GetJoystick(standard).m_refusedSizes = {60, 272};
    // One device per refusal, each refusing all three sizes. Each is dropped and its refusal is
    // logged, in this order, as the first four console lines.
    const InputResult refusals[] = {InputResult::NotInitialised, InputResult::InvalidParam, InputResult::Acquired,
                                    InputResult::OtherError};
    for (InputResult refusal : refusals)
    {
        const int32_t refuses = script.AddJoystick("Refuses", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X}, 1, 0);
        script.GetJoystick(refuses).m_refusedSizes = {60, 272, 80};
        script.GetJoystick(refuses).m_refusal = refusal;
    }
    // Unopened fails creation, Unlisted fails the listing of its objects and Unplugged is not
    // attached; none of them is listed. Nameless fails only its info and is kept.
    script.GetJoystick(script.AddJoystick("Unopened", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X}, 1, 0)).m_failCreate =
        true;
    script.GetJoystick(script.AddJoystick("Unlisted", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X}, 1, 0))
        .m_failEnumObjects = true;
    const int32_t nameless = script.AddJoystick("Nameless", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X, InputAxis::Y}, 2, 0);
    script.GetJoystick(nameless).m_failInfo = true;
    script.GetJoystick(script.AddJoystick("Unplugged", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X}, 1, 0)).m_attached =
        false;

    // The same script serves both passes, and each Start lists the devices afresh.
    for (const bool fudge : {true, false})
    {
        SCOPED_TRACE(fudge ? "i_fudgezrelative" : "no i_fudgezrelative");
        std::unique_ptr<CCoreInput> input = Start(kVersions[0], fudge);
        // Stick, Extended, Standard and Nameless, in the order they were added.
        ASSERT_EQ(input->GetNumJoysticks(), 4);
        EXPECT_EQ(NameOf(*input, 0), u"Stick");
        EXPECT_EQ(NameOf(*input, 1), u"Extended");
        EXPECT_EQ(NameOf(*input, 2), u"Standard");
        // A device whose info fails is named "Unknown device".
        EXPECT_EQ(NameOf(*input, 3), u"Unknown device");

        // X, Y, Z, Rz and a hat: pairs (X, Y) and (Z, Rz), the hat at byte 56.
        script.SetAxis(stick, InputAxis::X, 1);
        script.SetAxis(stick, InputAxis::Y, 2);
        script.SetAxis(stick, InputAxis::Z, 3);
        script.SetAxis(stick, InputAxis::Rz, 4);
        // The hat is set to 4500 and reads as pair 2 with x 180 and y -180: right is positive x
        // and up is negative y.
        script.SetPov(stick, 0, 4500);
        input->Poll();
        CJoystickState state;
        ASSERT_TRUE(input->GetJoystickState(0, state));
        EXPECT_EQ(state.m_numAxisPairs, 2);
        EXPECT_EQ(state.m_numButtons, 8);
        EXPECT_EQ(state.m_axes[0].m_x, 1);
        EXPECT_EQ(state.m_axes[0].m_y, 2);
        EXPECT_EQ(state.m_axes[1].m_x, 3);
        EXPECT_EQ(state.m_axes[1].m_y, 4);
        EXPECT_EQ(state.m_pov, 4500u);
        EXPECT_EQ(state.m_axes[2].m_x, 180) << "up and right";
        EXPECT_EQ(state.m_axes[2].m_y, -180);
        const CRange symmetric{-65535, 65535, -65535, 65535};
        // Only the Z pair of this layout is made symmetric by i_fudgezrelative; pair 2 is the hat.
        EXPECT_EQ(RangeOf(*input, 0, 1), fudge ? symmetric : kFull);
        EXPECT_EQ(RangeOf(*input, 0, 2), kHat);

        // The extended layout: one pair reported, pairs 1 and 2 from Rx, Ry, Z and Rz.
        script.SetAxis(extended, InputAxis::Rx, 11);
        script.SetAxis(extended, InputAxis::Ry, 12);
        script.SetAxis(extended, InputAxis::Z, 13);
        script.SetAxis(extended, InputAxis::Rz, 14);
        input->Poll();
        ASSERT_TRUE(input->GetJoystickState(1, state));
        // Only one pair is reported, though pairs 1 and 2 are filled and pair 3 holds the hat's
        // range.
        EXPECT_EQ(state.m_numAxisPairs, 1);
        EXPECT_EQ(state.m_axes[1].m_x, 11);
        EXPECT_EQ(state.m_axes[1].m_y, 12);
        EXPECT_EQ(state.m_axes[2].m_x, 13);
        EXPECT_EQ(state.m_axes[2].m_y, 14);
        EXPECT_EQ(state.m_pov, kJoystickPovCentred);
        EXPECT_EQ(RangeOf(*input, 1, 2), kFull) << "no Z pair rule for the standard layouts";
        EXPECT_EQ(RangeOf(*input, 1, 3), kHat);

        // The 80-byte layout: forty buttons counted, sixteen seen.
        script.SetButton(standard, 15, true);
        script.SetButton(standard, 16, true);
        input->Poll();
        ASSERT_TRUE(input->GetJoystickState(2, state));
        EXPECT_EQ(state.m_numButtons, 40);
        EXPECT_TRUE(state.IsButtonDown(15));
        EXPECT_FALSE(state.IsButtonDown(16));
    }
    // Both passes log the refusals, so only the first four lines are compared.
    const std::vector<std::string> lines = console.Lines();
    const std::vector<std::string> expected = {"Error, not initialised", "Error, invalid param",
                                               "Error, device has been acquired", "Error, some other error"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
}

TEST_F(CoreInputTest, OlderInterfaceListsSteeringKindsOnly)
{
    CConsoleCapture console;
    CRecordingDebugOutput debug;
    // The sink is installed just for Start, so the recorded text is only what initialisation
    // writes.
    SetDebugOutputSink(&debug);
    CScriptedInputDevices script;
    // One device for each of the subtypes 1 to 7, each with two axes, two buttons and a hat.
    for (int32_t subtype = 1; subtype <= 7; ++subtype)
        script.AddJoystick("Kind", subtype, {InputAxis::X, InputAxis::Y}, 2, 1);
    script.GetJoystick(script.AddJoystick("No caps", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X}, 1, 0))
        .m_failCapabilities = true;
    const int32_t refuses = script.AddJoystick("Refuses", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X}, 1, 0);
    // Refusing only the 60-byte size is enough for the older interface to drop the device. With
    // m_refusal unset, the refusal is logged as invalid param.
    script.GetJoystick(refuses).m_refusedSizes = {60};

    std::unique_ptr<CCoreInput> input = Start(kVersions[1]);
    SetDebugOutputSink(nullptr);
    // Nine devices in all; the debug text below has one line for each, in the order they were
    // added.
    EXPECT_EQ(input->GetNumJoysticks(), 5) << "all but the rudder, the unknown kind and the two that fail";
    EXPECT_EQ(debug.GetText(), "Joystick type = unknown\nJoystick type = traditional\nJoystick type = flightstick\n"
                               "Joystick type = gamepad\nType = unknown\nJoystick type = wheel\nType = unknown\n"
                               "Joystick type = gamepad\nJoystick type = gamepad\n");
    // No hat is ever seen: no pair answers for it.
    EXPECT_EQ(RangeOf(*input, 0, 1), kNone);
    EXPECT_EQ(console.Lines(), std::vector<std::string>{"Error, invalid param"});
}

// A failing enumeration on the script leaves each interface with no joysticks and one console line
// tagged with that interface.
TEST_F(CoreInputTest, FailedEnumerationLeavesNoJoysticks)
{
    CConsoleCapture console;
    CScriptedInputDevices script;
    script.AddJoystick("Pad", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X, InputAxis::Y}, 2, 0);
    script.m_failEnumJoysticks = true;
    for (const CVersion& version : kVersions)
        EXPECT_EQ(Start(version)->GetNumJoysticks(), 0) << version.m_name;
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{
                                   "(CCoreInput - 8) - EnumDevices failed, no joysticks enumerated",
                                   "(CCoreInput - 5) - EnumDevices failed, no joysticks enumerated"}));
}

TEST_F(CoreInputTest, LostJoysticksAreAcquiredAgainOrMarkedGone)
{
    for (const CVersion& version : kVersions)
    {
        SCOPED_TRACE(version.m_name);
        // A fresh script for each version, so no device state carries over from the previous pass.
        CScriptedInputDevices script;
        const int32_t pad = script.AddJoystick("Pad", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X, InputAxis::Y}, 2, 0);
        std::unique_ptr<CCoreInput> input = Start(version);
        // The button is pressed before the first poll, which acquires the pad and reads it at
        // once.
        script.SetButton(pad, 0, true);
        // Acquired by the first read.
        input->Poll();
        CJoystickState state;
        ASSERT_TRUE(input->GetJoystickState(0, state));
        EXPECT_TRUE(state.IsButtonDown(0));

        // A device that must be polled and cannot be acquired for its poll is left for the
        // frame: still present, its last state kept.
        script.GetJoystick(pad).m_needsPolling = true;
        // The button is released while the pad cannot be had, so a button still down proves the
        // old state was kept.
        script.GetJoystick(pad).m_attached = false;
        script.SetButton(pad, 0, false);
        input->Poll();
        EXPECT_TRUE(input->IsJoystickPresent(0));
        ASSERT_TRUE(input->GetJoystickState(0, state));
        EXPECT_TRUE(state.IsButtonDown(0));

        // Back again: acquired and read in the same poll.
        script.GetJoystick(pad).m_attached = true;
        input->Poll();
        ASSERT_TRUE(input->GetJoystickState(0, state));
        EXPECT_FALSE(state.IsButtonDown(0));

        // Lost when read and not to be had again: gone until the next enumeration.
        script.GetJoystick(pad).m_needsPolling = false;
        script.GetJoystick(pad).m_attached = false;
        input->Poll();
        EXPECT_FALSE(input->IsJoystickPresent(0));
        script.GetJoystick(pad).m_attached = true;
        input->Poll();
        EXPECT_FALSE(input->IsJoystickPresent(0));
        input->EnumerateJoysticks();
        EXPECT_TRUE(input->IsJoystickPresent(0));
    }
}

TEST_F(CoreInputTest, MissingKeyboardAndMouseAreLookedForAgain)
{
    for (const CVersion& version : kVersions)
    {
        SCOPED_TRACE(version.m_name);
        CScriptedInputDevices script;
        // Both devices are missing when Start runs.
        script.m_keyboardStatus = InputResult::NotAttached;
        script.m_mouseStatus = InputResult::NotAttached;
        std::unique_ptr<CCoreInput> input = Start(version);
        EXPECT_FALSE(input->HasKeyboard());
        EXPECT_FALSE(input->HasMouse());

        // Still missing, or lost: nothing is made.
        script.m_keyboardStatus = InputResult::InputLost;
        input->Poll();
        EXPECT_FALSE(input->HasKeyboard());

        // Plugged in: the keyboard is made and read in the same poll, non-exclusive and in the
        // foreground; the older interface makes the mouse too and reads it from the next poll.
        script.m_keyboardStatus = InputResult::Ok;
        script.m_mouseStatus = InputResult::Ok;
        // A key is down when its byte has the high bit set, as 0x80 does.
        script.m_keys[SCANCODE_SPACE] = 0x80;
        script.m_mouseDx = 5;
        input->Poll();
        EXPECT_TRUE(input->HasKeyboard());
        EXPECT_TRUE(input->IsKeyDown(SCANCODE_SPACE));
        EXPECT_EQ(script.m_keyboardCoopFlags, INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_FOREGROUND);
        // Only the older interface makes the mouse during a poll; the newer one stays without it.
        EXPECT_EQ(input->HasMouse(), version.m_older);
        int32_t dx = -1;
        int32_t dy = -1;
        // The poll that made the mouse reports no movement yet; the 5 arrives with the next poll.
        input->GetMouseDelta(dx, dy);
        EXPECT_EQ(dx, 0);
        input->Poll();
        input->GetMouseDelta(dx, dy);
        EXPECT_EQ(dx, version.m_older ? 5 : 0);

        // A keyboard that refuses its format is no keyboard.
        script.m_failKeyboardFormat = true;
        EXPECT_FALSE(Start(version)->HasKeyboard());
        script.m_failKeyboardFormat = false;
        script.m_failKeyboardCreate = true;
        EXPECT_FALSE(Start(version)->HasKeyboard());
    }
}

TEST_F(CoreInputTest, AnswersOutsideTheirRangesAreRefused)
{
    for (const CVersion& version : kVersions)
    {
        SCOPED_TRACE(version.m_name);
        CScriptedInputDevices script;
        script.AddJoystick("Pad", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X, InputAxis::Y}, 2, 0);
        std::unique_ptr<CCoreInput> input = Start(version);
        // Codes from 0 to 255 are read; -1, 256 and larger are refused.
        script.m_keys[0xFF - 0x22] = 0x80;
        input->Poll();
        EXPECT_TRUE(input->IsKeyDown(0xFF - 0x22));
        for (int32_t code : {-1, 256, 100000})
            EXPECT_FALSE(input->IsKeyDown(code)) << code;
        // The 7s show that refused range calls write nothing; a is checked below as a sample.
        int32_t a = 7, b = 7, c = 7, d = 7;
        // Pairs run 0 to 3, joysticks from 0 to one fewer than the count.
        for (int32_t pair : {-1, 4})
            EXPECT_FALSE(input->GetJoystickAxisRange(0, pair, a, b, c, d)) << pair;
        EXPECT_FALSE(input->GetJoystickAxisRange(1, 0, a, b, c, d));
        EXPECT_FALSE(input->GetJoystickAxisRange(-1, 0, a, b, c, d));
        EXPECT_EQ(a, 7);
        // Pairs the pad lacks were never read: all zero.
        for (int32_t pair = 1; pair < 4; ++pair)
            EXPECT_EQ(RangeOf(*input, 0, pair), kNone) << pair;
        CJoystickState state;
        EXPECT_FALSE(input->GetJoystickState(1, state));
        EXPECT_FALSE(input->IsJoystickPresent(-1));
        char16_t name[kJoystickNameLength];
        EXPECT_FALSE(input->GetJoystickName(1, name));

        // A mouse button is down only with the high bit of its byte.
        script.m_mouseButtons[0] = 0x80;
        script.m_mouseButtons[1] = 0x01;
        script.m_mouseButtons[2] = 0xFF;
        input->Poll();
        int32_t first = -1, second = -1, third = -1;
        input->GetMouseButtons(first, second, third);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
        EXPECT_EQ(third, 1);

        // A keyboard that cannot be read any more does not keep its keys down.
        script.m_keyboardStatus = InputResult::InputLost;
        input->Poll();
        EXPECT_FALSE(input->IsKeyDown(0xFF - 0x22));
        EXPECT_EQ(input->GetKeyboardState()[0xFF - 0x22], 0);
    }
}

TEST_F(CoreInputTest, SettingsReadAndWrite)
{
    CScriptedInputDevices script;
    // One value as written in the config and the setting expected back.
    struct Case
    {
        const char* line;  // nullptr: no key
        bool fudge;
    };
    // A missing key and an unreadable value both leave the setting on; "yes" turns it on and
    // "false" turns it off.
    const Case cases[] = {{nullptr, true}, {"false", false}, {"yes", true}, {"banana", true}};
    for (const Case& c : cases)
    {
        // No Initialise: reading and writing settings needs no devices.
        std::unique_ptr<CCoreInput> input = CreateCoreInput8();
        CBlock config;
        if (c.line != nullptr)
            config.AddString("i_fudgezrelative", c.line);
        input->LoadSettings(config);
        CBlock written;
        input->SaveSettings(written);
        // Starts at the opposite of the expected value, so a GetBool that writes nothing shows up
        // as a mismatch.
        bool value = !c.fudge;
        ASSERT_TRUE(written.GetBool("i_fudgezrelative", value)) << (c.line ? c.line : "missing");
        EXPECT_EQ(value, c.fudge) << (c.line ? c.line : "missing");
    }
}

// Events pushed into the real window's pump, read by both interfaces with the renderer's window
// active or not.
TEST(CoreInputWindow, KeysNamesMouseAndTheInactiveWindow)
{
    CHeadlessRenderer headless;
    ASSERT_TRUE(headless.IsStarted());
    COGLRenderer& renderer = headless.Get();
    // The global renderer is swapped for this headless one and restored at the end.
    CRenderer* previous = g_pRenderer;
    g_pRenderer = &renderer;
    const uint32_t window = renderer.GetWindowHandle()->GetId();
    const auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    // Drains every queued event through the window's pump; the quit flag is not used.
    const auto pump = [] {
        bool quit = false;
        while (PumpWindowEvent(quit))
        {
        }
    };
    const auto key = [&](SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window;
        e.key.keysym.scancode = code;
        push(e);
    };
    const auto focus = [&](bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
    };
    // Empties whatever is already queued, so only pushed events reach the input service.
    pump();

    for (const CVersion& version : kVersions)
    {
        SCOPED_TRACE(version.m_name);
        // The names are cleared before each version, so those checked after the first poll were
        // written by this instance.
        std::memset(g_keyNames, 0, sizeof g_keyNames);
        std::unique_ptr<CCoreInput> input = Start(version);
        ASSERT_TRUE(input->HasKeyboard());
        ASSERT_TRUE(input->HasMouse());
        // The first poll acquires the devices; the mouse counts from there.
        input->Poll();
        // The names are indexed by the service's own key codes: 0x57 is F11 and 0x10 is Q.
        EXPECT_STREQ(g_keyNames[0x57], "F11");
        EXPECT_STREQ(g_keyNames[0x10], "Q");
        EXPECT_STREQ(g_keyNames[SCANCODE_UP], "Up");
        EXPECT_STREQ(g_keyNames[0x54], "") << "no key has that code";

        // F11 down, three motions of (4, -1) that add up to (12, -3), and a right-button press.
        key(SDL_SCANCODE_F11, true);
        for (int i = 0; i < 3; ++i)
        {
            SDL_Event move{};
            move.type = SDL_MOUSEMOTION;
            move.motion.windowID = window;
            move.motion.xrel = 4;
            move.motion.yrel = -1;
            push(move);
        }
        SDL_Event button{};
        button.type = SDL_MOUSEBUTTONDOWN;
        button.button.windowID = window;
        button.button.button = SDL_BUTTON_RIGHT;
        push(button);
        // Events must be pumped before the poll can see them.
        pump();
        input->Poll();
        EXPECT_TRUE(input->IsKeyDown(0x57));
        EXPECT_EQ(input->GetKeyboardState()[0x57], 0x80);
        EXPECT_FALSE(input->IsKeyDown(0x58));
        int32_t dx = 0, dy = 0, first = 0, second = 0, third = 0;
        input->GetMouseDelta(dx, dy);
        input->GetMouseButtons(first, second, third);
        EXPECT_EQ(dx, 12);
        EXPECT_EQ(dy, -3);
        // The right button is reported as the second button.
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        EXPECT_EQ(third, 0);

        // Inactive: no key is down, the mouse keeps what it last read.
        focus(false);
        pump();
        ASSERT_FALSE(renderer.IsActive());
        input->Poll();
        EXPECT_FALSE(input->IsKeyDown(0x57));
        input->GetMouseDelta(dx, dy);
        EXPECT_EQ(dx, 12);

        // Back: the first poll acquires the keyboard again and reads a fresh state at once.
        focus(true);
        // F11 got no key-up event, yet it reads up below, because the keyboard is read afresh once
        // it is acquired again.
        key(SDL_SCANCODE_Q, true);
        pump();
        ASSERT_TRUE(renderer.IsActive());
        input->Poll();
        EXPECT_TRUE(input->IsKeyDown(0x10));
        EXPECT_FALSE(input->IsKeyDown(0x57)) << "released while the focus was away";
        input->GetMouseDelta(dx, dy);
        // No motion was pushed since the window came back, so the delta is zero.
        EXPECT_EQ(dx, 0);

        // A late focus change of a window that is gone changes nothing.
        SDL_Event late{};
        late.type = SDL_WINDOWEVENT;
        // An id no open window has; its focus loss must not make the renderer inactive.
        late.window.windowID = window + 1000;
        late.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        push(late);
        pump();
        input->Poll();
        EXPECT_TRUE(input->IsKeyDown(0x10));

        // Releases Q and the right button (the same event, turned into a button-up) so nothing is
        // left held when the next version starts.
        key(SDL_SCANCODE_Q, false);
        button.type = SDL_MOUSEBUTTONUP;
        push(button);
        pump();
        input->Poll();
        EXPECT_FALSE(input->IsKeyDown(0x10));
    }
    // Puts back the renderer saved before the test.
    g_pRenderer = previous;
}
