#pragma once
// The part of the input engine that the action bindings read: the keyboard's key states by
// scan code and one joystick's axes and buttons, all as of the last poll. The engine plugs in
// through SetInputInterface; until it does, a stand-in reports a keyboard with no key down and
// no joystick.
#include <cstdint>

constexpr int32_t kNumKeys = 256;
constexpr int32_t kNumJoystickAxisPairs = 4;
constexpr int32_t kNumJoystickButtons = 32;

// One joystick as read by a poll: two leading values, four axis pairs (X/Y, Z/Rx, Ry/Rz and
// the sliders), then one byte per button, non-zero while pressed.
struct CJoystickState
{
    int32_t m_lead[2] = {0, 0};
    struct
    {
        int32_t m_x = 0;
        int32_t m_y = 0;
    } m_axes[kNumJoystickAxisPairs];
    uint8_t m_buttons[kNumJoystickButtons] = {};
};

// The reach of one axis pair as the device reports it.
struct CJoystickAxisRange
{
    int32_t m_minX = 0;
    int32_t m_maxX = 0;
    int32_t m_minY = 0;
    int32_t m_maxY = 0;
};

class CInputInterface
{
public:
    virtual ~CInputInterface() = default;
    virtual bool HasKeyboard() = 0;
    // Scan codes 0 to 255; anything else reads as released.
    virtual bool IsKeyDown(int32_t scanCode) = 0;
    virtual bool GetJoystickState(int32_t joystick, CJoystickState& out) = 0;
    virtual bool GetJoystickAxisRange(int32_t joystick, int32_t axisPair,
                                      CJoystickAxisRange& out) = 0;
};

// Stand-in: a keyboard on which nothing is pressed, and no joystick.
class CIdleInput final : public CInputInterface
{
public:
    bool HasKeyboard() override { return true; }
    bool IsKeyDown(int32_t) override { return false; }
    bool GetJoystickState(int32_t, CJoystickState&) override { return false; }
    bool GetJoystickAxisRange(int32_t, int32_t, CJoystickAxisRange&) override { return false; }
};

CInputInterface& GetInputInterface();
// nullptr restores the stand-in. The caller keeps ownership.
void SetInputInterface(CInputInterface* input);
