/*
 * Holds the device handling shared by both input versions: the keyboard and mouse formats, opening
 * the devices, the per-frame poll, and the queries answered from what the last poll stored.
 * StartDevices must run first. It creates the input system, opens the keyboard and mouse unless
 * they are reported not attached, then calls the version's FindJoysticks, which fills m_joysticks
 * through OpenJoysticks and the version's AddJoystickDevice. The getters only read the copies that
 * Poll refreshes, so they lag by at most one poll.
 */
#include "coreinputcommon.h"

#include "blocktree.h"
#include "console.h"
#include "renderer.h"

#include <cstring>

CCoreInput* g_pInput = nullptr;
char g_keyNames[256][kKeyNameLength] = {};

namespace
{
constexpr const char* kFudgeZRelativeKey = "i_fudgezrelative";

const CInputDataFormat& KeyboardFormat()
{
    // Built once on first use as a function-local static; there is one optional key object per
    // scan code, whose byte offset equals the code.
    static const CInputDataFormat format = [] {
        CInputDataFormat keys;
        keys.m_dataSize = kNumKeys;
        for (int32_t code = 0; code < kNumKeys; ++code)
        {
            CInputFormatObject key = MakeFormatObject(InputObjectKind::Key, InputAxis::None, static_cast<uint32_t>(code), true);
            key.m_instance = code;
            keys.m_objects.push_back(key);
        }
        return keys;
    }();
    return format;
}

const CInputDataFormat& MouseFormat()
{
    static const CInputDataFormat format = [] {
        CInputDataFormat mouse;
        // Three 4-byte axes at offsets 0, 4 and 8, then four button bytes at 12 to 15; X, Y and
        // the first two buttons are required, while Z and the last two buttons are optional.
        mouse.m_dataSize = 16;
        const auto add = [&mouse](InputObjectKind kind, InputAxis axis, uint32_t offset, bool optional) {
            mouse.m_objects.push_back(MakeFormatObject(kind, axis, offset, optional));
        };
        add(InputObjectKind::Axis, InputAxis::X, 0, false);
        add(InputObjectKind::Axis, InputAxis::Y, 4, false);
        add(InputObjectKind::Axis, InputAxis::Z, 8, true);
        add(InputObjectKind::Button, InputAxis::None, 12, false);
        add(InputObjectKind::Button, InputAxis::None, 13, false);
        add(InputObjectKind::Button, InputAxis::None, 14, true);
        add(InputObjectKind::Button, InputAxis::None, 15, true);
        return mouse;
    }();
    return format;
}

bool IsLost(InputResult result)
{
    return result == InputResult::NotAcquired || result == InputResult::InputLost;
}

bool IsWindowActive()
{
    // With no renderer the window counts as active, so input is still read.
    return g_pRenderer == nullptr || g_pRenderer->IsActive();
}

// A status that leaves the device absent.
bool IsMissing(InputResult status)
{
    return status == InputResult::NotAttached || status == InputResult::InputLost;
}
} // namespace

void ReadInputDevice(CInputDevice& device, void* state, uint32_t size)
{
    InputResult result = device.GetDeviceState(state, size);
    // A lost device gets one reacquire and one retry per read; if Acquire fails, the lost result
    // stands and the buffer is zeroed below.
    if (IsLost(result) && device.Acquire() == InputResult::Ok)
        result = device.GetDeviceState(state, size);
    // A key or button last seen down must not stay down for ever.
    if (result != InputResult::Ok)
        std::memset(state, 0, size);
}

void LogInputLine(const char* text)
{
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(text);
}

CCoreInputCommon::~CCoreInputCommon()
{
    // Each device is unacquired before its handle is released, and the input system is reset only
    // after every device, joysticks included.
    if (m_mouse)
        m_mouse->Unacquire();
    m_mouse.reset();
    if (m_keyboard)
        m_keyboard->Unacquire();
    m_keyboard.reset();
    ReleaseJoysticks();
    m_system.reset();
}

void CCoreInputCommon::LoadSettings(const CBlock& config)
{
    bool fudge = true;
    // A missing key leaves the setting true; a stored false is kept as false.
    m_fudgeZRelative = config.GetBool(kFudgeZRelativeKey, fudge) ? fudge : true;
}

void CCoreInputCommon::SaveSettings(CBlock& config)
{
    config.AddBool(kFudgeZRelativeKey, m_fudgeZRelative);
}

bool CCoreInputCommon::StartDevices(InputVersion version)
{
    m_system = CreateInputSystem(version);
    if (!m_system)
        return false;
    // Only NotAttached counts as absent at start-up, unlike the IsMissing test used when polling;
    // CreateKeyboard and CreateMouse may still clear the flags when opening fails.
    m_keyboardPresent = true;
    m_mousePresent = true;
    if (m_system->GetDeviceStatus(InputSystemDevice::Keyboard) == InputResult::NotAttached)
        m_keyboardPresent = false;
    else
        CreateKeyboard();
    if (m_system->GetDeviceStatus(InputSystemDevice::Mouse) == InputResult::NotAttached)
        m_mousePresent = false;
    else
        CreateMouse();
    FindJoysticks();
    // This is false only when the input system itself cannot be created; a missing keyboard, mouse
    // or joystick still counts as started.
    return true;
}

void CCoreInputCommon::CreateKeyboard()
{
    m_keyboard = m_system->CreateSystemDevice(InputSystemDevice::Keyboard);
    if (!m_keyboard)
    {
        m_keyboardPresent = false;
        return;
    }
    // Read only while the game window has the focus, shared with other programs.
    CPlatformWindow* window = g_pRenderer != nullptr ? g_pRenderer->GetWindowHandle() : nullptr;
    m_keyboard->SetCooperativeLevel(window, INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_FOREGROUND);
    m_keyboardPresent = true;
    // A keyboard that refuses the format keeps its handle but is marked absent, so every later
    // poll tries to create it again; its key names are still filled below.
    if (m_keyboard->SetDataFormat(KeyboardFormat()) != InputResult::Ok)
        m_keyboardPresent = false;
    m_keyboard->EnumObjects(INPUT_OBJECTS_ALL, [](const CInputObjectInfo& object) {
        if (object.m_kind != InputObjectKind::Key || object.m_offset >= 256)
            return;
        // Offsets of 256 or more are skipped so the index stays inside the table; the last
        // character is forced to zero in case the name filled the whole copy.
        std::memcpy(g_keyNames[object.m_offset], object.m_name, kKeyNameLength);
        g_keyNames[object.m_offset][kKeyNameLength - 1] = 0;
    });
}

void CCoreInputCommon::CreateMouse()
{
    m_mouse = m_system->CreateSystemDevice(InputSystemDevice::Mouse);
    m_mousePresent = m_mouse != nullptr;
    // Unlike the keyboard, a mouse that refuses its format loses its handle as well.
    if (m_mouse && m_mouse->SetDataFormat(MouseFormat()) != InputResult::Ok)
    {
        m_mousePresent = false;
        m_mouse.reset();
    }
}

bool CCoreInputCommon::Poll()
{
    // Before a successful start, polling does nothing and still answers true.
    if (!m_system)
        return true;
    // Keys released while another window had the focus are never seen going up: while the game
    // window is inactive no key is down. The mouse and joysticks keep their last state.
    if (!IsWindowActive())
    {
        std::memset(m_keys, 0, sizeof m_keys);
        return true;
    }
    PollKeyboard();
    PollMouse();
    for (CInputJoystick& joystick : m_joysticks)
        ReadJoystick(joystick);
    return true;
}

void CCoreInputCommon::PollKeyboard()
{
    if (!m_keyboardPresent)
    {
        // Looked for again on every poll, and read at once when it has come.
        if (IsMissing(m_system->GetDeviceStatus(InputSystemDevice::Keyboard)))
            return;
        CreateKeyboard();
        if (!m_keyboardPresent)
            return;
    }
    ReadInputDevice(*m_keyboard, m_keys, sizeof m_keys);
}

void CCoreInputCommon::PollMouse()
{
    if (m_mousePresent)
        ReadInputDevice(*m_mouse, &m_mouseState, sizeof m_mouseState);
}

bool CCoreInputCommon::IsKeyDown(int32_t scanCode)
{
    // Any nonzero byte counts as down, and codes outside 0 to kNumKeys-1 read as released.
    return scanCode >= 0 && scanCode < kNumKeys && m_keys[scanCode] != 0;
}

void CCoreInputCommon::GetMouseDelta(int32_t& dx, int32_t& dy)
{
    dx = m_mouseState.m_dx;
    dy = m_mouseState.m_dy;
}

void CCoreInputCommon::GetMouseButtons(int32_t& first, int32_t& second, int32_t& third)
{
    // Only the high bit counts: a byte of 0x80 gives 1 and 0x00 gives 0; the fourth button byte is
    // never reported.
    first = (m_mouseState.m_buttons[0] & 0x80) != 0 ? 1 : 0;
    second = (m_mouseState.m_buttons[1] & 0x80) != 0 ? 1 : 0;
    third = (m_mouseState.m_buttons[2] & 0x80) != 0 ? 1 : 0;
}

bool CCoreInputCommon::IsJoystickPresent(int32_t joystick)
{
    return joystick >= 0 && joystick < GetNumJoysticks() && m_joysticks[static_cast<size_t>(joystick)].m_present;
}

bool CCoreInputCommon::GetJoystickState(int32_t joystick, CJoystickState& out)
{
    if (!IsJoystickPresent(joystick))
        return false;
    GetJoystickStateOf(m_joysticks[static_cast<size_t>(joystick)], out);
    return true;
}

bool CCoreInputCommon::GetJoystickName(int32_t joystick, char16_t (&out)[kJoystickNameLength])
{
    if (joystick < 0 || joystick >= GetNumJoysticks())
        return false;
    // The whole name array of kJoystickNameLength 16-bit characters is copied for any index in
    // range, whether or not the joystick is present.
    std::memcpy(out, m_joysticks[static_cast<size_t>(joystick)].m_name, sizeof out);
    return true;
}

bool CCoreInputCommon::GetJoystickAxisRange(int32_t joystick, int32_t pair, int32_t& minX, int32_t& maxX,
                                            int32_t& minY, int32_t& maxY)
{
    if (pair < 0 || pair >= kNumJoystickAxisPairs || joystick < 0 || joystick >= GetNumJoysticks())
        return false;
    const CInputJoystick& record = m_joysticks[static_cast<size_t>(joystick)];
    // On a joystick with a hat and, say, 2 axis pairs, pair 2 answers the fixed hat range of plus
    // or minus kPovPairReach; every other pair reads its stored range.
    if (pair == record.m_numAxisPairs && record.m_hasPov)
    {
        minX = -kPovPairReach;
        maxX = kPovPairReach;
        minY = -kPovPairReach;
        maxY = kPovPairReach;
        return true;
    }
    const CJoystickAxisRange& range = record.m_ranges[pair];
    minX = range.m_minX;
    maxX = range.m_maxX;
    minY = range.m_minY;
    maxY = range.m_maxY;
    return true;
}

std::vector<CInputJoystick> CCoreInputCommon::OpenJoysticks(const char* failureLine)
{
    std::vector<CInputJoystick> found;
    const InputResult listed = m_system->EnumJoysticks(
        [&](const CInputDeviceInstance& instance) { AddJoystickDevice(instance, found); });
    if (listed != InputResult::Ok)
    {
        LogInputLine(failureLine);
        // When listing fails, devices already added are discarded, so a partial list is never
        // returned.
        found.clear();
    }
    return found;
}

void CCoreInputCommon::ReleaseJoysticks()
{
    for (CInputJoystick& joystick : m_joysticks)
        if (joystick.m_device)
            joystick.m_device->Unacquire();
    m_joysticks.clear();
}

void CCoreInputCommon::EnumerateJoysticks()
{
    // The old devices are unacquired and dropped before the search, which is why joystick indices
    // change only here; with no input system, the list stays empty.
    ReleaseJoysticks();
    if (m_system)
        FindJoysticks();
}
