// The input service over the newer device interface. Joysticks are read in the game's own
// 60-byte layout when the device takes it, else in the standard 272-byte or 80-byte layout.
#pragma once

#include "coreinputcommon.h"

class CCoreInput8 final : public CCoreInputCommon
{
public:
    CCoreInput8() = default;

    bool Initialise() override;

private:
    void FindJoysticks() override;
    // A device that cannot be opened is skipped.
    void AddJoystickDevice(const CInputDeviceInstance& instance, std::vector<CInputJoystick>& found) override;

    CInputDataFormat m_standardFormat;
    CInputDataFormat m_extendedFormat;
};
