// The input service over the older device interface: no hats, every joystick in the game's
// own 60-byte layout (or not at all), rudder pedals left out, and a mouse that was missing is
// looked for again on every poll.
#pragma once

#include "coreinputcommon.h"

class CCoreInput5 final : public CCoreInputCommon
{
public:
    CCoreInput5() = default;

    bool Initialise() override;

private:
    void PollMouse() override;
    void FindJoysticks() override;
    // Only kinds the game can steer with; a device that cannot be opened is skipped.
    void AddJoystickDevice(const CInputDeviceInstance& instance, std::vector<CInputJoystick>& found) override;
};
