// An SDL virtual joystick attached for one test: the input devices find it like a joystick
// plugged into the machine, and the test moves its axes, presses its buttons, turns its hats
// and unplugs it.
#pragma once

#include <cstdint>

// SDL's joystick types, as far as the tests need them.
enum class VirtualJoystickType
{
    Unknown,
    Gamepad,
    Wheel,
    FlightStick,
    Throttle,
};

// Hat positions (SDL's bits: up 1, right 2, down 4, left 8).
enum : uint8_t
{
    VIRTUAL_HAT_CENTRED = 0,
    VIRTUAL_HAT_UP = 1,
    VIRTUAL_HAT_RIGHT = 2,
    VIRTUAL_HAT_DOWN = 4,
    VIRTUAL_HAT_LEFT = 8,
};

class CVirtualJoystick
{
public:
    CVirtualJoystick(VirtualJoystickType type, int32_t axes, int32_t buttons, int32_t hats);
    ~CVirtualJoystick();
    CVirtualJoystick(const CVirtualJoystick&) = delete;
    CVirtualJoystick& operator=(const CVirtualJoystick&) = delete;

    bool IsAttached() const { return m_joystick != nullptr; }
    // SDL's axis values, -32768 to 32767.
    void SetAxis(int32_t axis, int16_t value);
    void SetButton(int32_t button, bool down);
    void SetHat(int32_t hat, uint8_t position);
    // Unplugs it.
    void Detach();

private:
    void* m_joystick = nullptr;
    int32_t m_instance = -1;
    bool m_subsystem = false;
};
