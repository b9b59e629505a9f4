// One usable joystick of the input service, and the data formats its state is read in: the
// game's own 60-byte layout (CJoystickState), placed from the objects the device reports, and
// the two standard layouts a device that refuses it may take instead.
#pragma once

#include "coreinput.h"
#include "inputdevices.h"

#include <cstdint>
#include <memory>

// How a joystick's state is laid out.
enum : uint8_t
{
    JOYSTICK_LAYOUT_CUSTOM = 0,    // the 60-byte CJoystickState layout
    JOYSTICK_LAYOUT_STANDARD = 1,  // the standard 80-byte joystick state
    JOYSTICK_LAYOUT_EXTENDED = 2,  // the standard 272-byte extended joystick state
};

// The objects found on a joystick.
enum : uint32_t
{
    JOYSTICK_HAS_X = 0x1,
    JOYSTICK_HAS_Y = 0x2,
    JOYSTICK_HAS_Z = 0x4,
    JOYSTICK_HAS_RX = 0x8,
    JOYSTICK_HAS_RY = 0x10,
    JOYSTICK_HAS_RZ = 0x20,
    JOYSTICK_HAS_BUTTON = 0x40,
    JOYSTICK_HAS_POV = 0x80,
};

constexpr uint32_t kCustomJoystickStateSize = 60;
// The hat read as an axis pair runs from -kPovPairReach to kPovPairReach.
constexpr int32_t kPovPairReach = 255;
constexpr uint32_t kStandardJoystickStateSize = 80;
constexpr uint32_t kExtendedJoystickStateSize = 272;

struct CInputJoystick
{
    int32_t m_numAxisPairs = 0;
    int32_t m_numButtons = 0;
    std::unique_ptr<CInputDevice> m_device;
    // The last state read, in the record's layout.
    alignas(4) uint8_t m_state[kExtendedJoystickStateSize] = {};
    // Read and answered; cleared when the device is lost and cannot be acquired again.
    bool m_present = true;
    uint8_t m_layout = JOYSTICK_LAYOUT_CUSTOM;
    // Per axis pair; pairs whose range was never read stay 0.
    CJoystickAxisRange m_ranges[kNumJoystickAxisPairs];
    char16_t m_name[kJoystickNameLength] = {};
    bool m_hasPov = false;

    uint32_t GetStateSize() const;
};

// A new record for an opened device: no pairs or buttons yet, present, named as enumerated.
CInputJoystick MakeJoystickRecord(std::unique_ptr<CInputDevice> device, const CInputDeviceInstance& instance);

// Notes the objects of the given kinds (INPUT_OBJECTS_ flags) the device reports: the axes
// and hat as JOYSTICK_HAS_ flags, and the number of buttons. False when the device cannot list
// them.
bool ScanJoystickObjects(CInputDevice& device, uint32_t kinds, uint32_t& found, int32_t& buttons);

// The 60-byte layout for what was found: the axes in the order X, Y, Rx, Ry, Z, Rz, the n-th one
// placed at 8 + 8 (n / 2) when it is X, Rx or Z and at 12 + 8 (n / 2) otherwise, then the buttons
// from byte 40, then the hat at 56 when one was found and withPov is set.
CInputDataFormat BuildCustomJoystickFormat(uint32_t found, int32_t buttons, bool withPov);

// The standard 80-byte or 272-byte joystick layouts.
CInputDataFormat BuildStandardJoystickFormat(bool extended);

// Fills a record whose device took the custom layout: the pair count (one each for X, Rx and
// Z), the button count, the ranges, the Z pair's range made symmetric when fudgeZRelative is
// set, the hat and the device's own name.
void SetUpCustomJoystick(CInputJoystick& joystick, uint32_t found, int32_t buttons, bool fudgeZRelative);

// Fills a record whose device took a standard layout instead.
void SetUpStandardJoystick(CInputJoystick& joystick, uint8_t layout, int32_t buttons);

// Reads one joystick for the frame: polled, acquired again when needed, marked not present
// when it cannot be acquired again to be read.
void ReadJoystick(CInputJoystick& joystick);

// The state callers see, in the 60-byte layout whatever the record's layout.
void GetJoystickStateOf(const CInputJoystick& joystick, CJoystickState& out);

// The line logged for a device that refused every layout.
const char* DescribeFormatRefusal(InputResult result);
