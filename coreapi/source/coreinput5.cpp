/*
 * Starts the older input interface and gives the shared input code its version-specific steps: a
 * mouse poll that opens a mouse attached after start-up, and the joystick search. Listed devices
 * are filtered by subtype, kept only when their capabilities can be read, then given a layout
 * built from their axes and buttons alone. A device that refuses that layout is logged and
 * dropped, because this version tries no other layout.
 */
#include "coreinput5.h"

#include "debugoutput.h"

#include <new>

std::unique_ptr<CCoreInput> CreateCoreInput5()
{
    // The nothrow form of new yields null when allocation fails, so the factory answers null
    // instead of throwing.
    return std::unique_ptr<CCoreInput>(new (std::nothrow) CCoreInput5());
}

bool CCoreInput5::Initialise()
{
    return StartDevices(InputVersion::Version5);
}

void CCoreInput5::PollMouse()
{
    if (m_mousePresent)
    {
        ReadInputDevice(*m_mouse, &m_mouseState, sizeof m_mouseState);
        return;
    }
    // A mouse plugged in later is opened now and read from the next poll on.
    const InputResult status = m_system->GetDeviceStatus(InputSystemDevice::Mouse);
    // Only NotAttached and InputLost leave the mouse missing; any other status calls CreateMouse,
    // which sets m_mousePresent itself, so the new mouse is first read on the next poll.
    if (status != InputResult::NotAttached && status != InputResult::InputLost)
        CreateMouse();
}

void CCoreInput5::AddJoystickDevice(const CInputDeviceInstance& instance, std::vector<CInputJoystick>& found)
{
    switch (instance.m_subtype)
    {
    case JOYSTICK_SUBTYPE_UNKNOWN: OutputDebugText("Joystick type = unknown\n"); break;
    case JOYSTICK_SUBTYPE_TRADITIONAL: OutputDebugText("Joystick type = traditional\n"); break;
    case JOYSTICK_SUBTYPE_FLIGHTSTICK: OutputDebugText("Joystick type = flightstick\n"); break;
    case JOYSTICK_SUBTYPE_GAMEPAD: OutputDebugText("Joystick type = gamepad\n"); break;
    case JOYSTICK_SUBTYPE_WHEEL: OutputDebugText("Joystick type = wheel\n"); break;
    default:
        // Rudder pedals and anything else cannot steer the ship.
        OutputDebugText("Type = unknown\n");
        return;
    }
    std::unique_ptr<CInputDevice> device = m_system->CreateJoystick(instance.m_id);
    if (!device)
        return;
    int32_t axes = 0;
    int32_t buttons = 0;
    int32_t povs = 0;
    // A device whose capabilities cannot be read is not added, and its handle is destroyed when it
    // leaves scope.
    if (device->GetCapabilities(axes, buttons, povs) != InputResult::Ok)
        return;
    found.push_back(MakeJoystickRecord(std::move(device), instance));
}

void CCoreInput5::FindJoysticks()
{
    for (CInputJoystick& joystick : OpenJoysticks("(CCoreInput - 5) - EnumDevices failed, no joysticks enumerated"))
    {
        // Axes and buttons only: this interface reports no hats.
        uint32_t objects = 0;
        int32_t buttons = 0;
        if (!ScanJoystickObjects(*joystick.m_device, INPUT_OBJECTS_AXES | INPUT_OBJECTS_BUTTONS, objects, buttons))
            continue;
        const InputResult result =
            joystick.m_device->SetDataFormat(BuildCustomJoystickFormat(objects, buttons, false));
        if (result != InputResult::Ok)
        {
            LogInputLine(DescribeFormatRefusal(result));
            continue;
        }
        SetUpCustomJoystick(joystick, objects, buttons, m_fudgeZRelative);
        m_joysticks.push_back(std::move(joystick));
    }
}
