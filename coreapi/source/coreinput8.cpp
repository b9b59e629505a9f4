/*
 * Starts the newer input interface and supplies its joystick search to the shared input code.
 * Every listed device that opens is kept, whatever its subtype. Each is offered a layout built
 * from all its objects, then the extended and then the standard format built once in Initialise.
 * Only a device that refuses all three is logged and dropped.
 */
#include "coreinput8.h"

#include <new>

std::unique_ptr<CCoreInput> CreateCoreInput8()
{
    return std::unique_ptr<CCoreInput>(new (std::nothrow) CCoreInput8());
}

bool CCoreInput8::Initialise()
{
    // Both formats must exist before StartDevices, because StartDevices calls FindJoysticks, which
    // falls back on them.
    m_standardFormat = BuildStandardJoystickFormat(false);
    m_extendedFormat = BuildStandardJoystickFormat(true);
    return StartDevices(InputVersion::Version8);
}

void CCoreInput8::AddJoystickDevice(const CInputDeviceInstance& instance, std::vector<CInputJoystick>& found)
{
    std::unique_ptr<CInputDevice> device = m_system->CreateJoystick(instance.m_id);
    if (device)
        found.push_back(MakeJoystickRecord(std::move(device), instance));
}

void CCoreInput8::FindJoysticks()
{
    for (CInputJoystick& joystick : OpenJoysticks("(CCoreInput - 8) - EnumDevices failed, no joysticks enumerated"))
    {
        uint32_t objects = 0;
        int32_t buttons = 0;
        if (!ScanJoystickObjects(*joystick.m_device, INPUT_OBJECTS_ALL, objects, buttons))
            continue;
        CInputDevice& device = *joystick.m_device;
        InputResult result = device.SetDataFormat(BuildCustomJoystickFormat(objects, buttons, true));
        if (result == InputResult::Ok)
        {
            SetUpCustomJoystick(joystick, objects, buttons, m_fudgeZRelative);
        }
        else
        {
            // A device that refuses the game's own layout may still take a standard one.
            result = device.SetDataFormat(m_extendedFormat);
            // The extended layout is assumed first and replaced by the standard one only if the
            // extended format is refused; when both are refused, the record is dropped and the
            // value goes unused.
            uint8_t layout = JOYSTICK_LAYOUT_EXTENDED;
            if (result != InputResult::Ok)
            {
                result = device.SetDataFormat(m_standardFormat);
                layout = JOYSTICK_LAYOUT_STANDARD;
            }
            if (result != InputResult::Ok)
            {
                LogInputLine(DescribeFormatRefusal(result));
                continue;
            }
            SetUpStandardJoystick(joystick, layout, buttons);
        }
        m_joysticks.push_back(std::move(joystick));
    }
}
