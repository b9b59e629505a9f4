// The input devices: data formats and their refusals, acquisition with focus loss and
// unplugging, the keys and mouse the window's pump feeds the SDL devices, and SDL joysticks
// with their axes, buttons, hats and kinds.
#include "inputdevices.h"
#include "scancodes.h"
#include "scriptedinput.h"
#include "sdlinput.h"
#include "virtualjoystick.h"
#include "window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Wraps MakeFormatObject so that most objects can be written as just kind, axis and offset,
// defaulting to required and reporting position.
CInputFormatObject Object(InputObjectKind kind, InputAxis axis, uint32_t offset, bool optional = false,
                          InputAspect aspect = InputAspect::Position)
{
    return MakeFormatObject(kind, axis, offset, optional, aspect);
}

// Copies four bytes out of the state instead of casting, so offsets need no int32_t alignment.
int32_t IntAt(const std::vector<uint8_t>& state, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, state.data() + offset, 4);
    return value;
}

// Drains every pending window event; the quit flag is never looked at.
void Pump()
{
    bool quit = false;
    while (PumpWindowEvent(quit))
    {
    }
}

void Push(SDL_Event event)
{
    // SDL_PushEvent returns 1 only when the event was actually queued.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}
} // namespace

TEST(InputDevices, DataFormatsAreCheckedWhole)
{
    CScriptedInputDevices script;
    // A scripted stick with X and Y, two buttons and one hat, which is what the cases below rely
    // on.
    const int32_t stick = script.AddJoystick("Stick", JOYSTICK_SUBTYPE_TRADITIONAL, {InputAxis::X, InputAxis::Y}, 2, 1);
    std::unique_ptr<CInputSystem> system = CreateInputSystem(InputVersion::Version8);
    ASSERT_TRUE(system);
    // The index returned by AddJoystick names the device to create.
    std::unique_ptr<CInputDevice> device = system->CreateJoystick(static_cast<uint32_t>(stick));
    ASSERT_TRUE(device);

    // A required X axis at byte 0, shared by several cases.
    const CInputFormatObject x = Object(InputObjectKind::Axis, InputAxis::X, 0);
    struct Case
    {
        const char* what;
        uint32_t size;
        std::vector<CInputFormatObject> objects;
        InputResult result;
    };
    // Each format is judged as a whole: an overlap, misalignment, overrun, bad size or missing
    // required object anywhere in it refuses the whole format. For example, Y at 2 overlaps X's
    // bytes 0 to 3, X at 6 needs bytes 6 to 9 of 8, and 10 is not a multiple of 4.
    const Case cases[] = {
        {"what the device has", 12, {x, Object(InputObjectKind::Axis, InputAxis::Y, 4)}, InputResult::Ok},
        {"two objects on one byte", 12, {x, Object(InputObjectKind::Axis, InputAxis::Y, 2)}, InputResult::InvalidParam},
        {"an axis not on a four-byte boundary", 12, {Object(InputObjectKind::Axis, InputAxis::X, 2)},
         InputResult::InvalidParam},
        {"an object past the end", 8, {Object(InputObjectKind::Axis, InputAxis::X, 6)}, InputResult::InvalidParam},
        {"a size not a multiple of four", 10, {x}, InputResult::InvalidParam},
        {"a required axis it lacks", 8, {Object(InputObjectKind::Axis, InputAxis::Rz, 0)}, InputResult::InvalidParam},
        {"an optional axis it lacks", 8, {Object(InputObjectKind::Axis, InputAxis::Rz, 0, true)}, InputResult::Ok},
        {"a third required button", 4,
         {Object(InputObjectKind::Button, InputAxis::None, 0), Object(InputObjectKind::Button, InputAxis::None, 1),
          Object(InputObjectKind::Button, InputAxis::None, 2)},
         InputResult::InvalidParam},
    };
    for (const Case& c : cases)
    {
        CInputDataFormat format;
        format.m_dataSize = c.size;
        format.m_objects = c.objects;
        EXPECT_EQ(device->SetDataFormat(format), c.result) << c.what;
    }

    // Objects the device lacks read as nothing, a missing hat as centred; velocities are never
    // reported, so the X velocity does not take the X axis.
    CInputDataFormat format;
    // 24 bytes: X, X velocity, Y and two hats in five 4-byte slots, then one byte per button at 20
    // and 21, with 22 and 23 left over.
    format.m_dataSize = 24;
    format.m_objects = {Object(InputObjectKind::Axis, InputAxis::X, 0),
                        Object(InputObjectKind::Axis, InputAxis::X, 4, true, InputAspect::Velocity),
                        Object(InputObjectKind::Axis, InputAxis::Y, 8),
                        Object(InputObjectKind::Pov, InputAxis::None, 12),
                        Object(InputObjectKind::Pov, InputAxis::None, 16, true),
                        Object(InputObjectKind::Button, InputAxis::None, 20),
                        Object(InputObjectKind::Button, InputAxis::None, 21)};
    ASSERT_EQ(device->SetDataFormat(format), InputResult::Ok);
    script.SetAxis(stick, InputAxis::X, 100);
    script.SetAxis(stick, InputAxis::Y, 200);
    script.SetPov(stick, 0, 9000);
    script.SetButton(stick, 1, true);
    // The buffer is filled with 0xAA so any byte the read leaves alone shows up; even the unused
    // byte 22 must come back as 0.
    std::vector<uint8_t> state(24, 0xAA);
    // Reads need an acquired device.
    EXPECT_EQ(device->GetDeviceState(state.data(), 24), InputResult::NotAcquired);
    ASSERT_EQ(device->Acquire(), InputResult::Ok);
    // The size given must match the format's 24 bytes, so 20 is refused.
    EXPECT_EQ(device->GetDeviceState(state.data(), 20), InputResult::InvalidParam);
    ASSERT_EQ(device->GetDeviceState(state.data(), 24), InputResult::Ok);
    EXPECT_EQ(IntAt(state, 0), 100);
    EXPECT_EQ(IntAt(state, 4), 0);
    EXPECT_EQ(IntAt(state, 8), 200);
    EXPECT_EQ(IntAt(state, 12), 9000);
    // The second hat is absent on this stick and reads as centred, not 0, since 0 would mean up.
    EXPECT_EQ(static_cast<uint32_t>(IntAt(state, 16)), kPovCentred);
    EXPECT_EQ(state[20], 0);
    // Only button 1 was pressed, so byte 21 is 0x80 and byte 20 is 0.
    EXPECT_EQ(state[21], 0x80);
    EXPECT_EQ(state[22], 0);

    int32_t low = 1;
    int32_t high = 1;
    // Ranges are looked up by the object's offset in the format; X runs from 0 to
    // kJoystickAxisMax.
    EXPECT_EQ(device->GetAxisRange(0, low, high), InputResult::Ok);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, kJoystickAxisMax);
    EXPECT_NE(device->GetAxisRange(4, low, high), InputResult::Ok) << "nothing lies there";
    EXPECT_NE(device->GetAxisRange(12, low, high), InputResult::Ok) << "a hat has no range";

    // An acquired device keeps its format.
    EXPECT_EQ(device->SetDataFormat(format), InputResult::Acquired);
    // The cooperative level is frozen too while the device is acquired.
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, INPUT_COOP_FOREGROUND), InputResult::Acquired);
}

TEST(InputDevices, AcquisitionFollowsFocusAndPlugging)
{
    CScriptedInputDevices script;
    // One X axis, one button, no hat.
    const int32_t pad = script.AddJoystick("Pad", JOYSTICK_SUBTYPE_GAMEPAD, {InputAxis::X}, 1, 0);
    std::unique_ptr<CInputSystem> system = CreateInputSystem(InputVersion::Version5);
    ASSERT_TRUE(system);
    std::unique_ptr<CInputDevice> keyboard = system->CreateSystemDevice(InputSystemDevice::Keyboard);
    std::unique_ptr<CInputDevice> joystick = system->CreateJoystick(static_cast<uint32_t>(pad));
    ASSERT_TRUE(keyboard && joystick);
    CInputDataFormat keys;
    keys.m_dataSize = 4;
    keys.m_objects = {Object(InputObjectKind::Key, InputAxis::None, 0)};
    // The key object's instance chooses which scancode lands in byte 0.
    keys.m_objects[0].m_instance = SCANCODE_F11;
    CInputDataFormat axis;
    axis.m_dataSize = 4;
    axis.m_objects = {Object(InputObjectKind::Axis, InputAxis::X, 0)};
    uint8_t state[4] = {};
    // With neither a format nor a cooperative level set, acquisition is refused as uninitialised.
    EXPECT_EQ(keyboard->Acquire(), InputResult::NotInitialised) << "no format yet";
    // The foreground flag is what ties the keyboard to the focus below; the joystick is given no
    // level at all.
    ASSERT_EQ(keyboard->SetCooperativeLevel(nullptr, INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_FOREGROUND), InputResult::Ok);
    ASSERT_EQ(keyboard->SetDataFormat(keys), InputResult::Ok);
    ASSERT_EQ(joystick->SetDataFormat(axis), InputResult::Ok);
    ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
    ASSERT_EQ(joystick->Acquire(), InputResult::Ok);
    script.m_keys[SCANCODE_F11] = 0x80;
    ASSERT_EQ(keyboard->GetDeviceState(state, 4), InputResult::Ok);
    EXPECT_EQ(state[0], 0x80);

    // Losing the focus loses the foreground keyboard, not the joystick; it cannot be had again
    // until the focus is back.
    script.SetFocus(false);
    // The loss is reported once as InputLost; after that the device simply reads as not acquired.
    EXPECT_EQ(keyboard->GetDeviceState(state, 4), InputResult::InputLost);
    EXPECT_EQ(keyboard->GetDeviceState(state, 4), InputResult::NotAcquired);
    // Reacquiring a foreground device while unfocused fails with OtherError rather than
    // NotAcquired.
    EXPECT_EQ(keyboard->Acquire(), InputResult::OtherError);
    EXPECT_EQ(joystick->GetDeviceState(state, 4), InputResult::Ok);
    script.SetFocus(true);
    EXPECT_EQ(keyboard->Acquire(), InputResult::Ok);
    EXPECT_EQ(keyboard->GetDeviceState(state, 4), InputResult::Ok);

    // An unplugged device is lost and cannot be acquired; a device that needs no polling polls
    // fine all the same, one that needs it fails its poll like a read.
    script.GetJoystick(pad).m_attached = false;
    // Poll still answers Ok after the unplug, because this pad does not need polling.
    EXPECT_EQ(joystick->Poll(), InputResult::Ok);
    EXPECT_EQ(joystick->GetDeviceState(state, 4), InputResult::InputLost);
    EXPECT_EQ(joystick->Acquire(), InputResult::NotAttached);
    script.GetJoystick(pad).m_needsPolling = true;
    // Once it needs polling, the poll reports the lost state as a read would: NotAcquired, since
    // the unplug dropped the acquisition.
    EXPECT_EQ(joystick->Poll(), InputResult::NotAcquired);
    script.GetJoystick(pad).m_attached = true;
    EXPECT_EQ(joystick->Acquire(), InputResult::Ok);
    EXPECT_EQ(joystick->Poll(), InputResult::Ok);

    // The system's own answers, and a version that cannot be had.
    script.m_keyboardStatus = InputResult::NotAttached;
    // The status comes straight from the script, and the keyboard's next read and acquisition both
    // follow it.
    EXPECT_EQ(system->GetDeviceStatus(InputSystemDevice::Keyboard), InputResult::NotAttached);
    EXPECT_EQ(keyboard->GetDeviceState(state, 4), InputResult::InputLost);
    EXPECT_EQ(keyboard->Acquire(), InputResult::NotAttached);
    script.m_version8Available = false;
    // With version 8 unavailable, creating it returns null, while version 5 is still offered.
    EXPECT_FALSE(CreateInputSystem(InputVersion::Version8));
    EXPECT_TRUE(CreateInputSystem(InputVersion::Version5));
}

// The pump's part needs only the event queue; focus changes of a live game window reach the
// devices as NoteInputFocus (the renderer's tests push them into a real window).
TEST(InputDevices, ThePumpFeedsKeysAndMouse)
{
    ASSERT_TRUE(StartEventQueue());
    // Drains whatever is already queued, so stale events cannot reach the devices.
    Pump();
    std::unique_ptr<CInputSystem> system = CreateSDLInputSystem(InputVersion::Version8);
    std::unique_ptr<CInputDevice> keyboard = system->CreateSystemDevice(InputSystemDevice::Keyboard);
    std::unique_ptr<CInputDevice> mouse = system->CreateSystemDevice(InputSystemDevice::Mouse);
    CInputDataFormat keys;
    keys.m_dataSize = 256;
    // Each of the 256 bytes is an optional key whose instance is its own offset, so the state
    // works as a table indexed by scancode.
    for (int32_t code = 0; code < 256; ++code)
    {
        CInputFormatObject key = Object(InputObjectKind::Key, InputAxis::None, static_cast<uint32_t>(code), true);
        key.m_instance = code;
        keys.m_objects.push_back(key);
    }
    CInputDataFormat pointer;
    pointer.m_dataSize = 16;
    pointer.m_objects = {Object(InputObjectKind::Axis, InputAxis::X, 0), Object(InputObjectKind::Axis, InputAxis::Y, 4),
                         Object(InputObjectKind::Axis, InputAxis::Z, 8)};
    // Buttons take bytes 12 to 15, and only the fourth is optional.
    for (uint32_t b = 0; b < 4; ++b)
        pointer.m_objects.push_back(Object(InputObjectKind::Button, InputAxis::None, 12 + b, b == 3));
    ASSERT_EQ(keyboard->SetCooperativeLevel(nullptr, INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_FOREGROUND), InputResult::Ok);
    ASSERT_EQ(keyboard->SetDataFormat(keys), InputResult::Ok);
    ASSERT_EQ(mouse->SetDataFormat(pointer), InputResult::Ok);
    ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
    ASSERT_EQ(mouse->Acquire(), InputResult::Ok);

    // Keys by their set-1 codes; SDL's own keyboard state never sees pushed events.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    Push(key);
    key.key.keysym.scancode = SDL_SCANCODE_UP;
    Push(key);
    key.type = SDL_KEYUP;
    Push(key);
    // UP goes down and back up within one pump, so it ends released, while F11 stays down.
    Pump();
    std::vector<uint8_t> state(256);
    ASSERT_EQ(keyboard->GetDeviceState(state.data(), 256), InputResult::Ok);
    EXPECT_EQ(state[SCANCODE_F11], 0x80);
    EXPECT_EQ(state[SCANCODE_UP], 0);
    EXPECT_EQ(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_F11], 0);

    // Mouse movement adds up between reads; the wheel counts 120 a notch; buttons left, right,
    // middle.
    for (int i = 1; i <= 3; ++i)
    {
        // Three motions of (i, -2i) add up: x sums to 1 + 2 + 3 = 6, and y sums to -2 - 4 - 6 =
        // -12.
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.xrel = i;
        move.motion.yrel = -2 * i;
        Push(move);
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // One notch of -1 reads as -1 × 120 = -120 on Z.
    wheel.wheel.y = -1;
    Push(wheel);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_MIDDLE;
    Push(button);
    Pump();
    std::vector<uint8_t> moved(16);
    ASSERT_EQ(mouse->GetDeviceState(moved.data(), 16), InputResult::Ok);
    EXPECT_EQ(IntAt(moved, 0), 6);
    EXPECT_EQ(IntAt(moved, 4), -12);
    EXPECT_EQ(IntAt(moved, 8), -120);
    EXPECT_EQ(moved[12], 0);
    // Left, right and middle take bytes 12, 13 and 14, so the middle button shows at 14.
    EXPECT_EQ(moved[14], 0x80);
    ASSERT_EQ(mouse->GetDeviceState(moved.data(), 16), InputResult::Ok);
    EXPECT_EQ(IntAt(moved, 0), 0) << "taken by the last read";
    EXPECT_EQ(moved[14], 0x80) << "still held";

    // The window losing the focus releases every key and loses the keyboard, not the mouse.
    NoteInputFocus(false);
    // NoteInputFocus(false) takes away the keyboard's acquisition; the mouse, which was given no
    // foreground level, keeps reading.
    EXPECT_EQ(keyboard->GetDeviceState(state.data(), 256), InputResult::InputLost);
    EXPECT_EQ(keyboard->Acquire(), InputResult::OtherError);
    EXPECT_EQ(mouse->GetDeviceState(moved.data(), 16), InputResult::Ok);
    NoteInputFocus(true);
    ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
    ASSERT_EQ(keyboard->GetDeviceState(state.data(), 256), InputResult::Ok);
    // No key-up for F11 was ever pushed; the focus loss alone released it.
    EXPECT_EQ(state[SCANCODE_F11], 0);

    // Key objects carry their names (without a display, the table's own).
    std::vector<std::string> names(256);
    // Only key objects are listed, one per byte, and each name is stored by its offset.
    keyboard->EnumObjects(INPUT_OBJECTS_ALL, [&](const CInputObjectInfo& object) {
        ASSERT_EQ(object.m_kind, InputObjectKind::Key);
        names[object.m_offset] = object.m_name;
    });
    EXPECT_EQ(names[SCANCODE_F11], "F11");
    EXPECT_EQ(names[0x10], "Q");
    EXPECT_EQ(names[SCANCODE_SPACE], "Space");
    // Scancode 0 has no name, so its entry stays empty.
    EXPECT_EQ(names[0], "");

    // The devices and the system are released before the event queue they read from is stopped.
    keyboard.reset();
    mouse.reset();
    system.reset();
    StopEventQueue();
}

TEST(InputDevices, SdlJoysticksReportAxesButtonsHatsAndKinds)
{
    // The arguments give axes, buttons and hats: the flight stick has 8 axes, 3 buttons and 1 hat,
    // which makes the 12 objects below.
    CVirtualJoystick stick(VirtualJoystickType::FlightStick, 8, 3, 1);
    CVirtualJoystick throttle(VirtualJoystickType::Throttle, 1, 0, 0);
    CVirtualJoystick pad(VirtualJoystickType::Gamepad, 2, 4, 0);
    CVirtualJoystick wheel(VirtualJoystickType::Wheel, 1, 2, 0);
    CVirtualJoystick other(VirtualJoystickType::Unknown, 2, 2, 0);
    ASSERT_TRUE(stick.IsAttached() && throttle.IsAttached());
    std::unique_ptr<CInputSystem> system = CreateSDLInputSystem(InputVersion::Version8);
    std::vector<CInputDeviceInstance> found;
    ASSERT_EQ(system->EnumJoysticks([&](const CInputDeviceInstance& device) { found.push_back(device); }),
              InputResult::Ok);
    ASSERT_EQ(found.size(), 5u);
    // Joysticks are found in creation order; a throttle is reported with the rudder subtype, and
    // an unknown type as unknown.
    const int32_t kinds[] = {JOYSTICK_SUBTYPE_FLIGHTSTICK, JOYSTICK_SUBTYPE_RUDDER, JOYSTICK_SUBTYPE_GAMEPAD,
                             JOYSTICK_SUBTYPE_WHEEL, JOYSTICK_SUBTYPE_UNKNOWN};
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i].m_subtype, kinds[i]) << i;

    std::unique_ptr<CInputDevice> device = system->CreateJoystick(found[0].m_id);
    ASSERT_TRUE(device);
    // Axes 0-5 are X to Rz, 6 and 7 sliders.
    std::vector<CInputObjectInfo> objects;
    device->EnumObjects(INPUT_OBJECTS_ALL, [&](const CInputObjectInfo& object) { objects.push_back(object); });
    ASSERT_EQ(objects.size(), 12u);
    const InputAxis axes[] = {InputAxis::X,  InputAxis::Y,  InputAxis::Z,      InputAxis::Rx,
                              InputAxis::Ry, InputAxis::Rz, InputAxis::Slider, InputAxis::Slider};
    for (size_t a = 0; a < 8; ++a)
        EXPECT_EQ(objects[a].m_axis, axes[a]) << a;
    EXPECT_EQ(objects[8].m_kind, InputObjectKind::Button);
    // Objects come in order: the axes, then buttons at 8 to 10, then the hat at 11.
    EXPECT_EQ(objects[11].m_kind, InputObjectKind::Pov);
    // Filtering to axes and buttons leaves the hat out.
    EXPECT_EQ(device->EnumObjects(INPUT_OBJECTS_AXES | INPUT_OBJECTS_BUTTONS,
                                  [](const CInputObjectInfo& object) { EXPECT_NE(object.m_kind, InputObjectKind::Pov); }),
              InputResult::Ok);

    CInputDataFormat format;
    format.m_dataSize = 16;
    // Bytes 0 and 4 hold X and Rz (virtual axes 0 and 5), byte 8 the hat, and bytes 12 and 13
    // buttons 0 and 1.
    format.m_objects = {Object(InputObjectKind::Axis, InputAxis::X, 0), Object(InputObjectKind::Axis, InputAxis::Rz, 4),
                        Object(InputObjectKind::Pov, InputAxis::None, 8),
                        Object(InputObjectKind::Button, InputAxis::None, 12),
                        Object(InputObjectKind::Button, InputAxis::None, 13)};
    ASSERT_EQ(device->SetDataFormat(format), InputResult::Ok);
    ASSERT_EQ(device->Poll(), InputResult::Ok);
    // The poll was accepted before acquiring, and acquisition follows it here.
    EXPECT_EQ(device->Acquire(), InputResult::Ok);

    // Axis values run 0 to 65535; hats in hundredths of a degree clockwise from up.
    struct Case
    {
        int16_t x;
        int16_t rz;
        uint8_t hat;
        int32_t wantX;
        int32_t wantRz;
        uint32_t wantPov;
    };
    // Axis values are shifted by 32768: -32768 gives 0, -1 gives 32767, 100 gives 32868 and 32767
    // gives 65535. Each 45-degree hat step adds 4500, so down-left is 5 × 4500 = 22500.
    const Case cases[] = {
        {-32768, 32767, VIRTUAL_HAT_CENTRED, 0, 65535, kPovCentred},
        {0, -1, VIRTUAL_HAT_UP, 32768, 32767, 0},
        {100, 0, VIRTUAL_HAT_RIGHT | VIRTUAL_HAT_UP, 32868, 32768, 4500},
        {0, 0, VIRTUAL_HAT_RIGHT, 32768, 32768, 9000},
        {0, 0, VIRTUAL_HAT_DOWN | VIRTUAL_HAT_RIGHT, 32768, 32768, 13500},
        {0, 0, VIRTUAL_HAT_DOWN, 32768, 32768, 18000},
        {0, 0, VIRTUAL_HAT_DOWN | VIRTUAL_HAT_LEFT, 32768, 32768, 22500},
        {0, 0, VIRTUAL_HAT_LEFT, 32768, 32768, 27000},
        {0, 0, VIRTUAL_HAT_UP | VIRTUAL_HAT_LEFT, 32768, 32768, 31500},
    };
    std::vector<uint8_t> state(16);
    for (const Case& c : cases)
    {
        stick.SetAxis(0, c.x);
        stick.SetAxis(5, c.rz);
        stick.SetHat(0, c.hat);
        // Button 1 is pressed only in the up case, so byte 13 shows whether the button state
        // changes from one poll to the next.
        stick.SetButton(1, c.hat == VIRTUAL_HAT_UP);
        ASSERT_EQ(device->Poll(), InputResult::Ok);
        ASSERT_EQ(device->GetDeviceState(state.data(), 16), InputResult::Ok);
        EXPECT_EQ(IntAt(state, 0), c.wantX);
        EXPECT_EQ(IntAt(state, 4), c.wantRz);
        EXPECT_EQ(static_cast<uint32_t>(IntAt(state, 8)), c.wantPov);
        EXPECT_EQ(state[12], 0);
        EXPECT_EQ(state[13], c.hat == VIRTUAL_HAT_UP ? 0x80 : 0);
    }
    CInputDeviceInstance info;
    ASSERT_EQ(device->GetDeviceInfo(info), InputResult::Ok);
    EXPECT_EQ(info.m_subtype, JOYSTICK_SUBTYPE_FLIGHTSTICK);
    // A non-empty name is all that is required here.
    EXPECT_NE(info.m_name[0], 0);

    // Unplugged: lost, and it cannot be acquired again.
    stick.Detach();
    // The poll's answer is ignored; only the read and the acquisition after it are checked.
    device->Poll();
    EXPECT_EQ(device->GetDeviceState(state.data(), 16), InputResult::InputLost);
    EXPECT_EQ(device->Acquire(), InputResult::NotAttached);
    found.clear();
    system->EnumJoysticks([&](const CInputDeviceInstance& d) { found.push_back(d); });
    // The detached stick drops out of the enumeration, leaving 4 of the 5.
    EXPECT_EQ(found.size(), 4u);
}
