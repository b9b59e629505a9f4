/*
 * Attaches an SDL virtual joystick for the object's lifetime. The constructor starts SDL's
 * joystick subsystem and attaches and opens the device, the setters feed it input, and Detach or
 * the destructor unplugs it. If any step fails the joystick stays null and every setter does
 * nothing.
 */
#include "virtualjoystick.h"

#include <SDL.h>

namespace
{
SDL_JoystickType SdlType(VirtualJoystickType type)
{
    switch (type)
    {
    case VirtualJoystickType::Gamepad: return SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    case VirtualJoystickType::Wheel: return SDL_JOYSTICK_TYPE_WHEEL;
    case VirtualJoystickType::FlightStick: return SDL_JOYSTICK_TYPE_FLIGHT_STICK;
    case VirtualJoystickType::Throttle: return SDL_JOYSTICK_TYPE_THROTTLE;
    // Unknown and any other value map to SDL's unknown type.
    default: return SDL_JOYSTICK_TYPE_UNKNOWN;
    }
}
} // namespace

CVirtualJoystick::CVirtualJoystick(VirtualJoystickType type, int32_t axes, int32_t buttons, int32_t hats)
{
    // Remembered so the destructor quits the subsystem only if this object started it.
    m_subsystem = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!m_subsystem)
        return;
    const int index = SDL_JoystickAttachVirtual(SdlType(type), axes, buttons, hats);
    if (index < 0)
        return;
    // The instance id is kept because device indexes shift as devices come and go; Detach finds
    // the current index by it.
    m_instance = SDL_JoystickGetDeviceInstanceID(index);
    m_joystick = SDL_JoystickOpen(index);
}

CVirtualJoystick::~CVirtualJoystick()
{
    // Detach comes before the subsystem quits, while SDL can still close the device.
    Detach();
    if (m_subsystem)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void CVirtualJoystick::SetAxis(int32_t axis, int16_t value)
{
    if (m_joystick != nullptr)
        SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(m_joystick), axis, value);
}

void CVirtualJoystick::SetButton(int32_t button, bool down)
{
    if (m_joystick != nullptr)
        SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(m_joystick), button, down ? 1 : 0);
}

void CVirtualJoystick::SetHat(int32_t hat, uint8_t position)
{
    if (m_joystick != nullptr)
        SDL_JoystickSetVirtualHat(static_cast<SDL_Joystick*>(m_joystick), hat, position);
}

void CVirtualJoystick::Detach()
{
    if (m_joystick == nullptr)
        return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (SDL_JoystickGetDeviceInstanceID(i) == m_instance)
        {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_JoystickClose(static_cast<SDL_Joystick*>(m_joystick));
    m_joystick = nullptr;
}
