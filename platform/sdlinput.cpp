/*
 * Implements the input system and its devices over SDL. The window's event pump calls
 * NoteInputEvent and NoteInputFocus, which write into one file-level state; the keyboard and mouse
 * devices read that state, while joysticks read SDL's own joystick state. Every device derives
 * from CMappedInputDevice and supplies the hooks it declares: the object list, how one object is
 * read, and whether the device is attached and focused. Keys and buttons read 0x80 when down and 0
 * when up, and joystick devices are opened by SDL instance id.
 */
#include "sdlinput.h"

#include "scancodes.h"
#include "utf8.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
// Left, right and middle, in the order NoteInputEvent stores them.
constexpr int32_t kMouseButtons = 3;
// One notch of a wheel, as the mouse state counts it.
constexpr int32_t kWheelNotch = 120;
// Caps on the objects listed for a joystick; anything SDL reports beyond them is left out.
constexpr int32_t kMaxJoystickAxes = 8;
constexpr int32_t kMaxJoystickButtons = 128;
constexpr int32_t kMaxJoystickHats = 4;

// What the pump has told the devices.
struct CFedInput
{
    // Indexed by set-1 code, 0x80 while down; 256 entries cover extended codes up to 0xFF.
    uint8_t m_keys[256] = {};
    // Motion summed since the mouse last read; BeginRead takes and empties these sums.
    int32_t m_mouseDx = 0;
    int32_t m_mouseDy = 0;
    // In wheel units, so two notches add 240.
    int32_t m_mouseWheel = 0;
    uint8_t m_mouseButtons[kMouseButtons] = {};
    // Starts true: a new game window has the focus until told otherwise.
    bool m_focus = true;
    // Counts only changes from focused to unfocused, so repeated loss reports add nothing.
    uint32_t m_focusLosses = 0;
};
CFedInput s_fed;

// Truncates to fit and always terminates; a null name gives an empty one.
void CopyName(char (&out)[kInputNameLength], const char* name)
{
    std::snprintf(out, sizeof out, "%s", name != nullptr ? name : "");
}

// SDL's UTF-8 device names as UTF-16; malformed bytes become '?'.
void CopyName(char16_t (&out)[kInputNameLength], const char* utf8)
{
    // Counts UTF-16 units written; the terminator always has a unit left for it.
    size_t length = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8 != nullptr ? utf8 : "");
    while (*p != 0)
    {
        uint32_t code = 0;
        // The loop relies on DecodeUtf8 moving p past the bytes it read, even when they are
        // malformed.
        if (!DecodeUtf8(p, code))
            code = '?';
        // Code points above U+FFFF need a surrogate pair of two units.
        const size_t units = code > 0xFFFF ? 2 : 1;
        // Stops before a character that does not fit whole, so a pair is never split and one unit
        // stays free for the terminator.
        if (length + units >= kInputNameLength)
            break;
        if (units == 2)
        {
            // For example U+1F600 becomes 0xF600, giving 0xD83D from its high ten bits and 0xDE00
            // from its low ten.
            code -= 0x10000;
            out[length++] = static_cast<char16_t>(0xD800 + (code >> 10));
            out[length++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        }
        else
            out[length++] = static_cast<char16_t>(code);
    }
    out[length] = 0;
}

// The key's name on the player's keyboard layout in Latin-1; the table's English name when the
// layout gives none or one that Latin-1 cannot hold.
void KeyName(int32_t scanCode, char (&out)[kInputNameLength])
{
    // Goes from the set-1 code to SDL's scancode, then to the key the current layout puts there,
    // then to that key's name.
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(ScanCodeToSDL(scanCode)));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : "");
    size_t length = 0;
    // An empty name counts as unrepresentable, so it falls back to the table's name.
    bool representable = *p != 0;
    // length + 1 < sizeof out keeps room for the terminator; a long name is cut short rather than
    // replaced.
    while (*p != 0 && representable && length + 1 < sizeof out)
    {
        uint32_t code = 0;
        // A malformed byte or a code point above 0xFF stops the loop, and the fallback then
        // overwrites what was written so far.
        representable = DecodeUtf8(p, code) && code <= 0xFF;
        // Latin-1 holds code points 0 to 0xFF as one byte each.
        out[length++] = static_cast<char>(code);
    }
    if (!representable)
    {
        CopyName(out, GetScanCodeName(scanCode));
        return;
    }
    out[length] = 0;
}

int32_t SubtypeOf(SDL_JoystickType type)
{
    switch (type)
    {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
    case SDL_JOYSTICK_TYPE_DANCE_PAD:
    case SDL_JOYSTICK_TYPE_GUITAR:
    case SDL_JOYSTICK_TYPE_DRUM_KIT:
    case SDL_JOYSTICK_TYPE_ARCADE_PAD: return JOYSTICK_SUBTYPE_GAMEPAD;
    case SDL_JOYSTICK_TYPE_WHEEL: return JOYSTICK_SUBTYPE_WHEEL;
    case SDL_JOYSTICK_TYPE_ARCADE_STICK: return JOYSTICK_SUBTYPE_TRADITIONAL;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK: return JOYSTICK_SUBTYPE_FLIGHTSTICK;
    // Pedals and throttles: the flight controls that are not sticks.
    case SDL_JOYSTICK_TYPE_THROTTLE: return JOYSTICK_SUBTYPE_RUDDER;
    default: return JOYSTICK_SUBTYPE_UNKNOWN;
    }
}

// Hundredths of a degree clockwise from up, so right-down gives 13500 (135 degrees); centred or
// any unlisted combination gives kPovCentred.
uint32_t PovOf(Uint8 hat)
{
    switch (hat)
    {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kPovCentred;
    }
}

// A device of the running program: it follows the game window's focus; the keyboard and
// mouse are there as long as the program runs.
class CFedDevice : public CMappedInputDevice
{
public:
    // Keyboard and mouse carry only a name; id and subtype keep a fresh instance's defaults.
    InputResult GetDeviceInfo(CInputDeviceInstance& out) override
    {
        out = CInputDeviceInstance();
        CopyName(out.m_name, m_name);
        return InputResult::Ok;
    }

protected:
    CFedDevice(std::vector<CInputObjectInfo> objects, const char* name)
        : CMappedInputDevice(std::move(objects)), m_name(name)
    {
    }
    bool IsAttached() const override { return true; }
    bool HasFocus() const override { return s_fed.m_focus; }
    uint32_t GetFocusLosses() const override { return s_fed.m_focusLosses; }

private:
    // Kept, not copied: every constructor call here passes a string literal.
    const char* m_name;
};

// One Key object for each code from 1 to 255 that has a table name, with instance and offset both
// equal to the code, so ReadObject indexes m_keys by instance.
std::vector<CInputObjectInfo> KeyboardObjects()
{
    std::vector<CInputObjectInfo> objects;
    for (int32_t code = 1; code < 256; ++code)
    {
        if (GetScanCodeName(code)[0] == 0)
            continue;
        CInputObjectInfo key = MakeObjectInfo(InputObjectKind::Key, InputAxis::None, code, static_cast<uint32_t>(code), "");
        // The layout's name is taken once, when the keyboard is built.
        KeyName(code, key.m_name);
        objects.push_back(key);
    }
    return objects;
}

class CSDLKeyboard final : public CFedDevice
{
public:
    CSDLKeyboard() : CFedDevice(KeyboardObjects(), "Keyboard") {}

protected:
    int32_t ReadObject(size_t object) override { return s_fed.m_keys[GetObjects()[object].m_instance]; }
};

// Axes X, Y and wheel at offsets 0, 4 and 8 with instances 0 to 2 indexing m_read; buttons at
// offsets 12 up, whose instances index the fed button array.
std::vector<CInputObjectInfo> MouseObjects()
{
    std::vector<CInputObjectInfo> objects = {
        MakeObjectInfo(InputObjectKind::Axis, InputAxis::X, 0, 0, "X-axis"),
        MakeObjectInfo(InputObjectKind::Axis, InputAxis::Y, 1, 4, "Y-axis"),
        MakeObjectInfo(InputObjectKind::Axis, InputAxis::Z, 2, 8, "Wheel"),
    };
    for (int32_t b = 0; b < kMouseButtons; ++b)
    {
        char name[16];
        std::snprintf(name, sizeof name, "Button %d", b);
        objects.push_back(MakeObjectInfo(InputObjectKind::Button, InputAxis::None, b, static_cast<uint32_t>(12 + b), name));
    }
    return objects;
}

// Mouse axes are relative: each read takes what moved since the last one.
class CSDLMouse final : public CFedDevice
{
public:
    CSDLMouse() : CFedDevice(MouseObjects(), "Mouse") {}

protected:
    // Snapshot and clear together, so each movement is reported by exactly one read.
    void BeginRead() override
    {
        m_read[0] = s_fed.m_mouseDx;
        m_read[1] = s_fed.m_mouseDy;
        m_read[2] = s_fed.m_mouseWheel;
        s_fed.m_mouseDx = 0;
        s_fed.m_mouseDy = 0;
        s_fed.m_mouseWheel = 0;
    }
    // Drops movement gathered while not acquired, so the first read after acquiring does not jump.
    void OnAcquired() override
    {
        s_fed.m_mouseDx = 0;
        s_fed.m_mouseDy = 0;
        s_fed.m_mouseWheel = 0;
    }
    int32_t ReadObject(size_t object) override
    {
        const CInputObjectInfo& info = GetObjects()[object];
        if (info.m_kind == InputObjectKind::Axis)
            return m_read[info.m_instance];
        return s_fed.m_mouseButtons[info.m_instance];
    }

private:
    int32_t m_read[3] = {};
};

// Axis a sits at offset 4 * a, hats at 32 + 4 * h and buttons at 48 + b; axes 6 and 7 are both
// sliders, with instances 0 and 1.
std::vector<CInputObjectInfo> JoystickObjects(SDL_Joystick* joystick)
{
    static const InputAxis kAxes[kMaxJoystickAxes] = {InputAxis::X,  InputAxis::Y,  InputAxis::Z,      InputAxis::Rx,
                                                      InputAxis::Ry, InputAxis::Rz, InputAxis::Slider, InputAxis::Slider};
    static const char* const kAxisNames[kMaxJoystickAxes] = {"X Axis",     "Y Axis",     "Z Axis", "X Rotation",
                                                             "Y Rotation", "Z Rotation", "Slider", "Slider"};
    std::vector<CInputObjectInfo> objects;
    const int axes = SDL_JoystickNumAxes(joystick);
    // For example a = 7 gives a Slider of instance 1 at offset 28, which ReadObject turns back
    // into SDL axis 7.
    for (int32_t a = 0; a < axes && a < kMaxJoystickAxes; ++a)
        objects.push_back(MakeObjectInfo(InputObjectKind::Axis, kAxes[a], a < 6 ? a : a - 6, static_cast<uint32_t>(4 * a),
                                     kAxisNames[a]));
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int32_t b = 0; b < buttons && b < kMaxJoystickButtons; ++b)
    {
        char name[16];
        std::snprintf(name, sizeof name, "Button %d", b);
        objects.push_back(MakeObjectInfo(InputObjectKind::Button, InputAxis::None, b, static_cast<uint32_t>(48 + b), name));
    }
    const int hats = SDL_JoystickNumHats(joystick);
    for (int32_t h = 0; h < hats && h < kMaxJoystickHats; ++h)
        objects.push_back(
            MakeObjectInfo(InputObjectKind::Pov, InputAxis::None, h, static_cast<uint32_t>(32 + 4 * h), "Hat Switch"));
    return objects;
}

// An SDL joystick. SDL fills its state from its own events, so it needs no polling; a poll
// only brings SDL's state up to date.
class CSDLJoystick final : public CFedDevice
{
public:
    explicit CSDLJoystick(SDL_Joystick* joystick)
        : CFedDevice(JoystickObjects(joystick), "Joystick"), m_joystick(joystick)
    {
    }
    // The device owns the SDL handle; copying is deleted so it is closed once.
    ~CSDLJoystick() override { SDL_JoystickClose(m_joystick); }
    CSDLJoystick(const CSDLJoystick&) = delete;
    CSDLJoystick& operator=(const CSDLJoystick&) = delete;

    InputResult Poll() override
    {
        // Refreshes SDL's state for every opened joystick before the base reads it.
        SDL_JoystickUpdate();
        return CMappedInputDevice::Poll();
    }
    InputResult GetDeviceInfo(CInputDeviceInstance& out) override
    {
        out = CInputDeviceInstance();
        // SDL's instance id, the value CreateJoystick matches against.
        out.m_id = static_cast<uint32_t>(SDL_JoystickInstanceID(m_joystick));
        out.m_subtype = SubtypeOf(SDL_JoystickGetType(m_joystick));
        CopyName(out.m_name, SDL_JoystickName(m_joystick));
        return InputResult::Ok;
    }

protected:
    bool IsAttached() const override { return SDL_JoystickGetAttached(m_joystick) == SDL_TRUE; }
    int32_t ReadObject(size_t object) override
    {
        const CInputObjectInfo& info = GetObjects()[object];
        switch (info.m_kind)
        {
        case InputObjectKind::Axis:
            // SDL's -32768 to 32767 shifted to 0 to 65535; a centred axis at 0 reads 32768.
            return static_cast<int32_t>(SDL_JoystickGetAxis(m_joystick, static_cast<int>(info.m_offset / 4))) + 32768;
        case InputObjectKind::Button: return SDL_JoystickGetButton(m_joystick, info.m_instance) != 0 ? 0x80 : 0;
        case InputObjectKind::Pov:
            return static_cast<int32_t>(PovOf(SDL_JoystickGetHat(m_joystick, info.m_instance)));
        // Joysticks list no keys, so this kind falls to 0.
        case InputObjectKind::Key: break;
        }
        return 0;
    }

private:
    SDL_Joystick* m_joystick;
};

class CSDLInputSystem final : public CInputSystem
{
public:
    CSDLInputSystem()
    {
        // The game itself decides when it reads (only while its window is active). SDL would
        // otherwise drop joystick movement whenever it believes no window has the keyboard
        // focus, which is always so on a display that reports no focus at all.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // On failure keyboard and mouse still work; EnumJoysticks reports NotInitialised and
        // CreateJoystick gives nullptr.
        m_joysticksReady = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    }
    ~CSDLInputSystem() override
    {
        // Quits only what was started, keeping SDL's per-subsystem start count balanced.
        if (m_joysticksReady)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    CSDLInputSystem(const CSDLInputSystem&) = delete;
    CSDLInputSystem& operator=(const CSDLInputSystem&) = delete;

    // The window's keyboard and mouse are always there.
    InputResult GetDeviceStatus(InputSystemDevice) override { return InputResult::Ok; }

    // Any device other than the keyboard gets a mouse.
    std::unique_ptr<CInputDevice> CreateSystemDevice(InputSystemDevice device) override
    {
        if (device == InputSystemDevice::Keyboard)
            return std::make_unique<CSDLKeyboard>();
        return std::make_unique<CSDLMouse>();
    }

    InputResult EnumJoysticks(const InputDeviceVisitor& visit) override
    {
        if (!m_joysticksReady)
            return InputResult::NotInitialised;
        // Indices are only good until devices come or go; instance ids stay with a connected
        // device.
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i)
        {
            CInputDeviceInstance instance;
            instance.m_id = static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i));
            instance.m_subtype = SubtypeOf(SDL_JoystickGetDeviceType(i));
            CopyName(instance.m_name, SDL_JoystickNameForIndex(i));
            visit(instance);
        }
        return InputResult::Ok;
    }

    // Searches by instance id, since the id a caller saved from EnumJoysticks may now sit at
    // another index.
    std::unique_ptr<CInputDevice> CreateJoystick(uint32_t id) override
    {
        if (!m_joysticksReady)
            return nullptr;
        const int count = SDL_NumJoysticks();
        for (int i = 0; i < count; ++i)
        {
            if (static_cast<uint32_t>(SDL_JoystickGetDeviceInstanceID(i)) != id)
                continue;
            SDL_Joystick* joystick = SDL_JoystickOpen(i);
            if (joystick == nullptr)
                return nullptr;
            return std::make_unique<CSDLJoystick>(joystick);
        }
        return nullptr;
    }

private:
    bool m_joysticksReady = false;
};
} // namespace

// Updates the fed state from one event; keys outside 1 to 255 and other buttons are ignored.
void NoteInputEvent(const CInputEvent& event)
{
    switch (event.type)
    {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
        if (event.key > 0 && event.key < 256)
            s_fed.m_keys[event.key] = event.type == InputEventType::KeyDown ? 0x80 : 0;
        break;
    case InputEventType::MouseMotion:
        s_fed.m_mouseDx += event.dx;
        s_fed.m_mouseDy += event.dy;
        break;
    case InputEventType::ButtonDown:
    case InputEventType::ButtonUp:
    {
        // The mouse state's button order: left, right, middle.
        const int32_t button = event.button == MOUSE_BUTTON_LEFT    ? 0
                               : event.button == MOUSE_BUTTON_RIGHT ? 1
                               : event.button == MOUSE_BUTTON_MIDDLE ? 2
                                                                     : -1;
        if (button >= 0)
            s_fed.m_mouseButtons[button] = event.type == InputEventType::ButtonDown ? 0x80 : 0;
        break;
    }
    // Each notch adds kWheelNotch, so a wheel value of 2 adds 240.
    case InputEventType::Wheel: s_fed.m_mouseWheel += event.wheel * kWheelNotch; break;
    }
}

// Gaining focus only sets the flag; losing it also counts the loss and clears the key array.
void NoteInputFocus(bool gained)
{
    if (gained)
    {
        s_fed.m_focus = true;
        return;
    }
    // Keys released elsewhere would never be seen going up.
    if (s_fed.m_focus)
        ++s_fed.m_focusLosses;
    s_fed.m_focus = false;
    std::memset(s_fed.m_keys, 0, sizeof s_fed.m_keys);
}

// Each call makes a new system, which starts SDL's joystick subsystem on its own.
std::unique_ptr<CInputSystem> CreateSDLInputSystem(InputVersion)
{
    return std::make_unique<CSDLInputSystem>();
}
