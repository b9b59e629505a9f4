/*
 * Turns the objects a joystick reports into a record the game can read each frame.
 * ScanJoystickObjects gives flags and a button count that feed both BuildCustomJoystickFormat,
 * which packs the found axes into the 60-byte layout, and SetUpCustomJoystick, which counts pairs
 * at the same offsets and reads their ranges. The standard builder and setup cover devices that
 * took the 80- or 272-byte layout instead. The m_layout a setup stores decides how many bytes
 * ReadJoystick fetches and which path GetJoystickStateOf converts by. A hat is also reported as an
 * extra axis pair after the real ones.
 */
#include "inputjoystick.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace
{
// Reads through memcpy, so any byte offset into the state array works without alignment or a
// pointer cast.
int32_t ReadInt(const uint8_t* state, uint32_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, state + offset, sizeof value);
    return value;
}

void WriteCentredPov(uint8_t* state, uint32_t offset)
{
    std::memcpy(state + offset, &kJoystickPovCentred, sizeof kJoystickPovCentred);
}

int32_t Negate(int32_t value)
{
    // INT32_MIN has no positive counterpart, so it maps to INT32_MAX instead of overflowing.
    return value == INT32_MIN ? INT32_MAX : -value;
}

bool IsLost(InputResult result)
{
    return result == InputResult::NotAcquired || result == InputResult::InputLost;
}

// The hat as a pair: pushed up reads as y at its minimum, right as x at its maximum, centred
// as the middle of both.
void SetPovPair(uint32_t pov, int32_t& x, int32_t& y)
{
    // The centred value, or anything outside 0 to 35999 hundredths of a degree, gives the rest
    // position.
    if (pov == kJoystickPovCentred || pov >= 36000)
    {
        x = 0;
        y = 0;
        return;
    }
    // pov is in hundredths of a degree clockwise from up: 9000 is 90 degrees, giving x = 255 and y
    // = 0; 18000 gives x = 0 and y = 255.
    const double radians = static_cast<double>(pov) / 100.0 * 3.14159265358979323846 / 180.0;
    x = static_cast<int32_t>(std::lround(std::sin(radians) * kPovPairReach));
    y = static_cast<int32_t>(std::lround(-std::cos(radians) * kPovPairReach));
}
} // namespace

uint32_t CInputJoystick::GetStateSize() const
{
    switch (m_layout)
    {
    case JOYSTICK_LAYOUT_STANDARD: return kStandardJoystickStateSize;
    case JOYSTICK_LAYOUT_EXTENDED: return kExtendedJoystickStateSize;
    default: return kCustomJoystickStateSize;
    }
}

CInputJoystick MakeJoystickRecord(std::unique_ptr<CInputDevice> device, const CInputDeviceInstance& instance)
{
    CInputJoystick joystick;
    joystick.m_device = std::move(device);
    // The name is copied at full buffer size and its last element forced to 0, so an unterminated
    // enumerated name is cut at kJoystickNameLength - 1 characters.
    std::memcpy(joystick.m_name, instance.m_name, sizeof joystick.m_name);
    joystick.m_name[kJoystickNameLength - 1] = 0;
    return joystick;
}

bool ScanJoystickObjects(CInputDevice& device, uint32_t kinds, uint32_t& found, int32_t& buttons)
{
    // Both outputs are reset first, so after a failed enumeration they hold only what the callback
    // saw before it stopped.
    found = 0;
    buttons = 0;
    const InputResult result = device.EnumObjects(kinds, [&](const CInputObjectInfo& object) {
        switch (object.m_kind)
        {
        case InputObjectKind::Axis:
            switch (object.m_axis)
            {
            case InputAxis::X: found |= JOYSTICK_HAS_X; break;
            case InputAxis::Y: found |= JOYSTICK_HAS_Y; break;
            case InputAxis::Z: found |= JOYSTICK_HAS_Z; break;
            case InputAxis::Rx: found |= JOYSTICK_HAS_RX; break;
            case InputAxis::Ry: found |= JOYSTICK_HAS_RY; break;
            case InputAxis::Rz: found |= JOYSTICK_HAS_RZ; break;
            default: break;
            }
            break;
        case InputObjectKind::Button:
            found |= JOYSTICK_HAS_BUTTON;
            ++buttons;
            break;
        case InputObjectKind::Pov: found |= JOYSTICK_HAS_POV; break;
        case InputObjectKind::Key: break;
        }
    });
    return result == InputResult::Ok;
}

CInputDataFormat BuildCustomJoystickFormat(uint32_t found, int32_t buttons, bool withPov)
{
    static const struct
    {
        uint32_t m_flag;
        InputAxis m_axis;
        bool m_first;  // the first of its pair (x)
    } kOrder[] = {
        {JOYSTICK_HAS_X, InputAxis::X, true},    {JOYSTICK_HAS_Y, InputAxis::Y, false},
        {JOYSTICK_HAS_RX, InputAxis::Rx, true},  {JOYSTICK_HAS_RY, InputAxis::Ry, false},
        {JOYSTICK_HAS_Z, InputAxis::Z, true},    {JOYSTICK_HAS_RZ, InputAxis::Rz, false},
    };
    CInputDataFormat format;
    format.m_dataSize = kCustomJoystickStateSize;
    // placed counts the axes already laid out, so each present axis takes the next slot. With X, Y
    // and Z found, X goes to 8, Y to 12 and Z, as the third, to 8 + 8 = 16.
    uint32_t placed = 0;
    for (const auto& axis : kOrder)
    {
        if ((found & axis.m_flag) == 0)
            continue;
        const uint32_t offset = (axis.m_first ? 8u : 12u) + 8u * (placed / 2);
        format.m_objects.push_back(MakeFormatObject(InputObjectKind::Axis, axis.m_axis, offset, false));
        ++placed;
    }
    for (int32_t b = 0; b < buttons; ++b)
        format.m_objects.push_back(MakeFormatObject(InputObjectKind::Button, InputAxis::None, 40u + static_cast<uint32_t>(b), false));
    if (withPov && (found & JOYSTICK_HAS_POV) != 0)
        format.m_objects.push_back(MakeFormatObject(InputObjectKind::Pov, InputAxis::None, 56, false));
    return format;
}

CInputDataFormat BuildStandardJoystickFormat(bool extended)
{
    static const InputAxis kAxes[] = {InputAxis::X,  InputAxis::Y,  InputAxis::Z,      InputAxis::Rx,
                                      InputAxis::Ry, InputAxis::Rz, InputAxis::Slider, InputAxis::Slider};
    CInputDataFormat format;
    format.m_dataSize = extended ? kExtendedJoystickStateSize : kStandardJoystickStateSize;
    // The axes sit at 0 to 28, the four hats at 32 to 44 and the buttons from 48. Thirty-two
    // buttons end at 80; 128 end at 176, where the extended groups begin.
    for (uint32_t a = 0; a < 8; ++a)
        format.m_objects.push_back(MakeFormatObject(InputObjectKind::Axis, kAxes[a], 4 * a, true));
    for (uint32_t p = 0; p < 4; ++p)
        format.m_objects.push_back(MakeFormatObject(InputObjectKind::Pov, InputAxis::None, 32 + 4 * p, true));
    const uint32_t buttons = extended ? 128 : 32;
    for (uint32_t b = 0; b < buttons; ++b)
        format.m_objects.push_back(MakeFormatObject(InputObjectKind::Button, InputAxis::None, 48 + b, true));
    if (extended)
    {
        static const struct
        {
            InputAspect m_aspect;
            uint32_t m_base;
        } kGroups[] = {{InputAspect::Velocity, 176}, {InputAspect::Acceleration, 208}, {InputAspect::Force, 240}};
        for (const auto& group : kGroups)
            for (uint32_t a = 0; a < 8; ++a)
                format.m_objects.push_back(
                    MakeFormatObject(InputObjectKind::Axis, kAxes[a], group.m_base + 4 * a, true, group.m_aspect));
    }
    return format;
}

void SetUpCustomJoystick(CInputJoystick& joystick, uint32_t found, int32_t buttons, bool fudgeZRelative)
{
    joystick.m_layout = JOYSTICK_LAYOUT_CUSTOM;
    // One pair is counted for each of X, Rx and Z found, in the custom format's order, so pair p
    // is read at offsets 8 + 8p and 12 + 8p.
    int32_t pairs = 0;
    int32_t zPair = -1;
    if ((found & JOYSTICK_HAS_X) != 0)
        ++pairs;
    if ((found & JOYSTICK_HAS_RX) != 0)
        ++pairs;
    if ((found & JOYSTICK_HAS_Z) != 0)
    {
        // zPair is the index Z's pair gets. With X and Z but no Rx it is 1, read at offsets 16 and
        // 20.
        if (fudgeZRelative)
            zPair = pairs;
        ++pairs;
    }
    joystick.m_numAxisPairs = pairs;
    joystick.m_numButtons = buttons;
    CInputDevice& device = *joystick.m_device;
    for (int32_t p = 0; p < pairs; ++p)
    {
        // An axis the layout does not hold keeps the range 0 to 0.
        CJoystickAxisRange& range = joystick.m_ranges[p];
        const uint32_t offset = 8 + 8 * static_cast<uint32_t>(p);
        device.GetAxisRange(offset, range.m_minX, range.m_maxX);
        device.GetAxisRange(offset + 4, range.m_minY, range.m_maxY);
    }
    // A throttle rests at one end of its travel; seen symmetric, that rest reads as the middle.
    if (zPair >= 0)
    {
        // For example, a read range of 0 to 1000 becomes -1000 to 1000, for both axes of the pair.
        CJoystickAxisRange& range = joystick.m_ranges[zPair];
        range.m_minX = Negate(range.m_maxX);
        range.m_minY = Negate(range.m_maxY);
    }
    joystick.m_hasPov = (found & JOYSTICK_HAS_POV) != 0;
    // Until the first read, the state is that of a device at rest.
    std::memset(joystick.m_state, 0, sizeof joystick.m_state);
    // A zeroed hat would read as pushed up (0 hundredths of a degree), so the hat bytes at 56 get
    // the centred value instead.
    if (joystick.m_hasPov)
        WriteCentredPov(joystick.m_state, 56);
    CInputDeviceInstance info;
    if (device.GetDeviceInfo(info) == InputResult::Ok)
        std::memcpy(joystick.m_name, info.m_name, sizeof joystick.m_name);
    else
        std::memcpy(joystick.m_name, u"Unknown device", sizeof u"Unknown device");
    joystick.m_name[kJoystickNameLength - 1] = 0;
}

void SetUpStandardJoystick(CInputJoystick& joystick, uint8_t layout, int32_t buttons)
{
    joystick.m_layout = layout;
    joystick.m_numAxisPairs = 3;
    joystick.m_numButtons = buttons;
    joystick.m_hasPov = true;
    std::memset(joystick.m_state, 0, sizeof joystick.m_state);
    for (uint32_t p = 0; p < 4; ++p)
        WriteCentredPov(joystick.m_state, 32 + 4 * p);
    // Pairs (X, Y), (Rx, Ry) and (Z, Rz) of the standard state.
    static const uint32_t kPairOffsets[3][2] = {{0, 4}, {12, 16}, {8, 20}};
    for (int32_t p = 0; p < 3; ++p)
    {
        CJoystickAxisRange& range = joystick.m_ranges[p];
        joystick.m_device->GetAxisRange(kPairOffsets[p][0], range.m_minX, range.m_maxX);
        joystick.m_device->GetAxisRange(kPairOffsets[p][1], range.m_minY, range.m_maxY);
    }
}

void ReadJoystick(CInputJoystick& joystick)
{
    if (!joystick.m_present)
        return;
    // A failed Poll followed by a successful Acquire still goes on to read the state. Leaving
    // early keeps m_present set, so a later frame tries again.
    CInputDevice& device = *joystick.m_device;
    // A device that cannot be acquired for its poll is left for this frame.
    if (IsLost(device.Poll()) && device.Acquire() != InputResult::Ok)
        return;
    const uint32_t size = joystick.GetStateSize();
    // Any result other than a lost one, errors included, ends the read here. Only a lost device
    // gets one re-acquire and a second read.
    if (!IsLost(device.GetDeviceState(joystick.m_state, size)))
        return;
    // A device that cannot be acquired after a lost read is marked absent, and ReadJoystick skips
    // it on every later call.
    if (device.Acquire() == InputResult::Ok)
        device.GetDeviceState(joystick.m_state, size);
    else
        joystick.m_present = false;
}

void GetJoystickStateOf(const CInputJoystick& joystick, CJoystickState& out)
{
    const uint8_t* state = joystick.m_state;
    if (joystick.m_layout == JOYSTICK_LAYOUT_CUSTOM)
    {
        // The custom layout is CJoystickState itself, so the bytes copy straight over; the counts
        // are then set from the record.
        std::memcpy(&out, state, sizeof out);
        out.m_numAxisPairs = joystick.m_numAxisPairs;
        out.m_numButtons = joystick.m_numButtons;
        // Without a hat nothing is placed there (or buttons past the sixteenth are).
        if (!joystick.m_hasPov)
            out.m_pov = kJoystickPovCentred;
    }
    else
    {
        // The standard path starts from a value-initialised state and fills three pairs from the
        // standard offsets, the capped buttons from 48, and only the first hat, at 32.
        out = CJoystickState();
        out.m_numAxisPairs = 1;
        out.m_numButtons = joystick.m_numButtons;
        static const uint32_t kPairOffsets[3][2] = {{0, 4}, {12, 16}, {8, 20}};
        for (int32_t p = 0; p < 3; ++p)
        {
            out.m_axes[p].m_x = ReadInt(state, kPairOffsets[p][0]);
            out.m_axes[p].m_y = ReadInt(state, kPairOffsets[p][1]);
        }
        const int32_t buttons = joystick.m_numButtons < kNumJoystickButtons ? joystick.m_numButtons
                                                                            : kNumJoystickButtons;
        if (buttons > 0)
            std::memcpy(out.m_buttons, state + 48, static_cast<size_t>(buttons));
        out.m_pov = static_cast<uint32_t>(ReadInt(state, 32));
    }
    // The pair announced for the hat (see GetJoystickAxisRange) reads the hat.
    if (joystick.m_hasPov && joystick.m_numAxisPairs < kNumJoystickAxisPairs)
    {
        // The hat goes into the slot just past the record's pairs when that slot exists. A custom
        // joystick with only X, Y and a hat gets it as pair 1.
        auto& pair = out.m_axes[joystick.m_numAxisPairs];
        SetPovPair(out.m_pov, pair.m_x, pair.m_y);
    }
}

const char* DescribeFormatRefusal(InputResult result)
{
    switch (result)
    {
    case InputResult::NotInitialised: return "Error, not initialised";
    case InputResult::InvalidParam: return "Error, invalid param";
    case InputResult::Acquired: return "Error, device has been acquired";
    default: return "Error, some other error";
    }
}
