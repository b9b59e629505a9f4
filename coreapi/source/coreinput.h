// The input service: the keyboard by scan code, the mouse's movement and buttons, and the
// attached joysticks with their axis pairs, buttons and axis ranges, all as of the last poll.
// Two implementations over the two versions of the input devices (inputdevices.h): the newer
// one (CreateCoreInput8), and the older one (CreateCoreInput5) that the shell falls back on when
// the newer cannot start or the configuration's i_forcedi5 asks for it.
#pragma once

#include "inputinterface.h"

#include <cstdint>
#include <memory>

class CBlock;

constexpr int32_t kKeyNameLength = 260;
constexpr int32_t kJoystickNameLength = 260;

class CCoreInput
{
public:
    virtual ~CCoreInput() = default;
    // i_fudgezrelative (true when the key is missing). Read before Initialise, since the
    // joysticks are laid out by it when they are found.
    virtual void LoadSettings(const CBlock& config) = 0;
    virtual void SaveSettings(CBlock& config) = 0;
    // Opens the devices on the renderer's current window; false when the input system cannot
    // be had.
    virtual bool Initialise() = 0;
    // Reads every device once per frame while the renderer's window is active. Always true.
    virtual bool Poll() = 0;
    virtual bool HasKeyboard() = 0;
    virtual bool HasMouse() = 0;
    virtual bool IsJoystickPresent(int32_t joystick) = 0;
    virtual int32_t GetNumJoysticks() = 0;
    // Scan codes 0 to 255; anything else reads as released.
    virtual bool IsKeyDown(int32_t scanCode) = 0;
    // The 256 key bytes by scan code (0x80 while down), valid until the next poll.
    virtual const uint8_t* GetKeyboardState() = 0;
    virtual void GetMouseDelta(int32_t& dx, int32_t& dy) = 0;
    // Each 1 while that button is down, else 0.
    virtual void GetMouseButtons(int32_t& first, int32_t& second, int32_t& third) = 0;
    virtual bool GetJoystickState(int32_t joystick, CJoystickState& out) = 0;
    virtual bool GetJoystickName(int32_t joystick, char16_t (&out)[kJoystickNameLength]) = 0;
    // Axis pairs 0 to 3. The pair just past a hat-carrying joystick's pairs is its hat, read as
    // a pair from -255 to 255.
    virtual bool GetJoystickAxisRange(int32_t joystick, int32_t pair, int32_t& minX, int32_t& maxX, int32_t& minY,
                                      int32_t& maxY) = 0;
    // Finds the attached joysticks again; indices change only here.
    virtual void EnumerateJoysticks() = 0;
};

// The input object that runs, while one does.
extern CCoreInput* g_pInput;

// Each key's name on the player's keyboard, by scan code, filled when a keyboard is opened;
// codes the keyboard does not report keep what they held.
extern char g_keyNames[256][kKeyNameLength];

// Null when the object cannot be made.
std::unique_ptr<CCoreInput> CreateCoreInput8();
std::unique_ptr<CCoreInput> CreateCoreInput5();
