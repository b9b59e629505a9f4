#pragma once
// The part of the input engine that the action bindings read: the keyboard's key states by
// scan code and one joystick's axes and buttons, all as of the last poll. The application's
// input object is this engine; a test can put its own in place with SetInputInterface.
#include <cstddef>
#include <cstdint>

constexpr int32_t kNumKeys = 256;
constexpr int32_t kNumJoystickAxisPairs = 4;
constexpr int32_t kNumJoystickButtons = 16;
// A point-of-view hat that is not pushed.
constexpr uint32_t kJoystickPovCentred = 0xFFFFFFFFu;

// One joystick as read by a poll, in the 60-byte layout the devices are read into: the number
// of meaningful axis pairs and buttons, four axis pairs, one byte per button (down while its
// high bit is set) and the hat in hundredths of a degree clockwise from up.
struct CJoystickState
{
    int32_t m_numAxisPairs = 0;
    int32_t m_numButtons = 0;
    struct
    {
        int32_t m_x = 0;
        int32_t m_y = 0;
    } m_axes[kNumJoystickAxisPairs];
    uint8_t m_buttons[kNumJoystickButtons] = {};
    uint32_t m_pov = kJoystickPovCentred;

    bool IsButtonDown(int32_t button) const
    {
        return button >= 0 && button < kNumJoystickButtons && (m_buttons[button] & 0x80) != 0;
    }
};
static_assert(sizeof(CJoystickState) == 60, "the joystick state is read straight into this layout");
static_assert(offsetof(CJoystickState, m_axes) == 8 && offsetof(CJoystickState, m_buttons) == 40 &&
                  offsetof(CJoystickState, m_pov) == 56,
              "the joystick state is read straight into this layout");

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

// The input in use: the one set here, else the application's running input object, else an
// idle stand-in (a keyboard with nothing pressed, no joystick).
CInputInterface& GetInputInterface();
// nullptr goes back to the application's input. The caller keeps ownership.
void SetInputInterface(CInputInterface* input);
