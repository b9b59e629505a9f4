/*
 * Implements the scripted input back end. The CScriptedInputDevices constructor installs a maker
 * returning a CScriptedInputSystem, which makes keyboard, mouse and joystick devices that all
 * refer back to the same script object. Each device puts the script's failures in front of
 * CMappedInputDevice, which handles the ordinary behaviour, and supplies raw values from the
 * script through the read hooks. Joysticks are built by AddJoystick as object lists with one value
 * per object, and the setters change those values by object kind and instance. A joystick's id is
 * its index in the script.
 */
#include "scriptedinput.h"

#include "scancodes.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Script names are ASCII.
void CopyName(char16_t (&out)[kInputNameLength], const std::string& name)
{
    // Copies at most kInputNameLength - 1 characters and always writes the terminating zero, so
    // longer names are cut. Each byte goes through unsigned char so that it is not sign-extended
    // into the char16_t.
    size_t i = 0;
    for (; i + 1 < kInputNameLength && i < name.size(); ++i)
        out[i] = static_cast<unsigned char>(name[i]);
    out[i] = 0;
}

// A device of the script: the keyboard, the mouse or a joystick.
class CScriptedInputDevice final : public CMappedInputDevice
{
public:
    enum class Kind
    {
        Keyboard,
        Mouse,
        Joystick,
    };

    CScriptedInputDevice(CScriptedInputDevices& script, Kind kind, int32_t joystick, std::vector<CInputObjectInfo> objects)
        : CMappedInputDevice(std::move(objects)), m_script(script), m_kind(kind), m_joystick(joystick)
    {
    }

    // Only the keyboard's flags are recorded; every kind then defers to the mapped device.
    InputResult SetCooperativeLevel(CPlatformWindow* window, uint32_t flags) override
    {
        if (m_kind == Kind::Keyboard)
            m_script.m_keyboardCoopFlags = flags;
        return CMappedInputDevice::SetCooperativeLevel(window, flags);
    }

    // The keyboard and mouse can be refused outright. A joystick refuses only formats whose data
    // size is in its m_refusedSizes, answering with its m_refusal; any other size passes on to the
    // mapped device.
    InputResult SetDataFormat(const CInputDataFormat& format) override
    {
        if ((m_kind == Kind::Keyboard && m_script.m_failKeyboardFormat) ||
            (m_kind == Kind::Mouse && m_script.m_failMouseFormat))
            return InputResult::InvalidParam;
        if (m_kind == Kind::Joystick)
        {
            const CScriptedInputDevices::CJoystick& joystick = m_script.GetJoystick(m_joystick);
            const auto& refused = joystick.m_refusedSizes;
            if (std::find(refused.begin(), refused.end(), format.m_dataSize) != refused.end())
                return joystick.m_refusal;
        }
        return CMappedInputDevice::SetDataFormat(format);
    }

    InputResult EnumObjects(uint32_t kinds, const InputObjectVisitor& visit) override
    {
        if (m_kind == Kind::Joystick && m_script.GetJoystick(m_joystick).m_failEnumObjects)
            return InputResult::OtherError;
        return CMappedInputDevice::EnumObjects(kinds, visit);
    }

    InputResult Acquire() override
    {
        if (m_kind == Kind::Joystick && m_script.GetJoystick(m_joystick).m_refuseAcquire)
            return InputResult::OtherError;
        return CMappedInputDevice::Acquire();
    }

    InputResult GetDeviceInfo(CInputDeviceInstance& out) override
    {
        // The output is cleared first, so the keyboard and mouse report an empty instance with Ok.
        out = CInputDeviceInstance();
        if (m_kind != Kind::Joystick)
            return InputResult::Ok;
        const CScriptedInputDevices::CJoystick& joystick = m_script.GetJoystick(m_joystick);
        if (joystick.m_failInfo)
            return InputResult::OtherError;
        out.m_id = static_cast<uint32_t>(m_joystick);
        out.m_subtype = joystick.m_subtype;
        CopyName(out.m_name, joystick.m_name);
        return InputResult::Ok;
    }

    InputResult GetCapabilities(int32_t& axes, int32_t& buttons, int32_t& povs) override
    {
        if (m_kind == Kind::Joystick && m_script.GetJoystick(m_joystick).m_failCapabilities)
            return InputResult::OtherError;
        return CMappedInputDevice::GetCapabilities(axes, buttons, povs);
    }

protected:
    // The keyboard and mouse count as attached while their scripted status is Ok. A joystick
    // follows its own m_attached, which a test can change between reads.
    bool IsAttached() const override
    {
        switch (m_kind)
        {
        case Kind::Keyboard: return m_script.m_keyboardStatus == InputResult::Ok;
        case Kind::Mouse: return m_script.m_mouseStatus == InputResult::Ok;
        case Kind::Joystick: return m_script.GetJoystick(m_joystick).m_attached;
        }
        return false;
    }
    bool HasFocus() const override { return m_script.m_focus; }
    uint32_t GetFocusLosses() const override { return m_script.m_focusLosses; }
    // Only joysticks can be made to need polling.
    bool NeedsPolling() const override
    {
        return m_kind == Kind::Joystick && m_script.GetJoystick(m_joystick).m_needsPolling;
    }
    // Takes the mouse movement once per read and zeroes it. Both axes therefore come from the same
    // snapshot, and the next read reports only movement since this one: after moves of 5 and 3 on
    // X, one read gives 8 and the following read gives 0.
    void BeginRead() override
    {
        if (m_kind != Kind::Mouse)
            return;
        m_mouseRead[0] = m_script.m_mouseDx;
        m_mouseRead[1] = m_script.m_mouseDy;
        m_script.m_mouseDx = 0;
        m_script.m_mouseDy = 0;
    }
    // Keyboard objects are looked up by instance, which CreateSystemDevice sets to the scan code.
    // Mouse axes index the snapshot with instance 0 and 1, and mouse buttons use instances 0 to 3.
    // Joystick values are looked up by object position, which is why m_values holds one entry per
    // object.
    int32_t ReadObject(size_t object) override
    {
        const CInputObjectInfo& info = GetObjects()[object];
        switch (m_kind)
        {
        case Kind::Keyboard: return m_script.m_keys[info.m_instance];
        case Kind::Mouse:
            return info.m_kind == InputObjectKind::Axis ? m_mouseRead[info.m_instance]
                                                        : m_script.m_mouseButtons[info.m_instance];
        case Kind::Joystick: return m_script.GetJoystick(m_joystick).m_values[object];
        }
        return 0;
    }
    // Every joystick object, buttons and hats included, reports the joystick's single scripted
    // range. The keyboard and mouse keep the mapped device's ranges.
    void GetObjectRange(size_t object, int32_t& minimum, int32_t& maximum) const override
    {
        if (m_kind != Kind::Joystick)
        {
            CMappedInputDevice::GetObjectRange(object, minimum, maximum);
            return;
        }
        const CScriptedInputDevices::CJoystick& joystick = m_script.GetJoystick(m_joystick);
        minimum = joystick.m_rangeMin;
        maximum = joystick.m_rangeMax;
    }

private:
    CScriptedInputDevices& m_script;
    Kind m_kind;
    int32_t m_joystick;
    int32_t m_mouseRead[2] = {};
};

class CScriptedInputSystem final : public CInputSystem
{
public:
    explicit CScriptedInputSystem(CScriptedInputDevices& script) : m_script(script) {}

    // Any device other than the keyboard gets the mouse's status.
    InputResult GetDeviceStatus(InputSystemDevice device) override
    {
        return device == InputSystemDevice::Keyboard ? m_script.m_keyboardStatus : m_script.m_mouseStatus;
    }

    // Any device other than the keyboard is made as the mouse.
    std::unique_ptr<CInputDevice> CreateSystemDevice(InputSystemDevice device) override
    {
        if (device == InputSystemDevice::Keyboard)
        {
            if (m_script.m_failKeyboardCreate)
                return nullptr;
            std::vector<CInputObjectInfo> keys;
            // Scan codes 1 to 255 become keys only when they have a name, each using its code as
            // both instance and offset.
            for (int32_t code = 1; code < 256; ++code)
                if (GetScanCodeName(code)[0] != 0)
                    keys.push_back(MakeObjectInfo(InputObjectKind::Key, InputAxis::None, code,
                                              static_cast<uint32_t>(code), GetScanCodeName(code)));
            return std::make_unique<CScriptedInputDevice>(m_script, CScriptedInputDevice::Kind::Keyboard, -1, std::move(keys));
        }
        if (m_script.m_failMouseCreate)
            return nullptr;
        // The mouse has X at offset 0, Y at offset 4, and four buttons at offsets 12 to 15.
        std::vector<CInputObjectInfo> mouse = {MakeObjectInfo(InputObjectKind::Axis, InputAxis::X, 0, 0, "X-axis"),
                                               MakeObjectInfo(InputObjectKind::Axis, InputAxis::Y, 1, 4, "Y-axis")};
        for (int32_t b = 0; b < 4; ++b)
            mouse.push_back(MakeObjectInfo(InputObjectKind::Button, InputAxis::None, b, static_cast<uint32_t>(12 + b), "Button"));
        return std::make_unique<CScriptedInputDevice>(m_script, CScriptedInputDevice::Kind::Mouse, -1, std::move(mouse));
    }

    InputResult EnumJoysticks(const InputDeviceVisitor& visit) override
    {
        if (m_script.m_failEnumJoysticks)
            return InputResult::OtherError;
        // Describes indices from 0 until Describe fails, visiting only attached joysticks.
        // Detached ones are skipped without renumbering, so each visited id stays equal to its
        // script index.
        for (int32_t i = 0;; ++i)
        {
            CInputDeviceInstance instance;
            if (!Describe(i, instance))
                break;
            if (m_script.GetJoystick(i).m_attached)
                visit(instance);
        }
        return InputResult::Ok;
    }

    std::unique_ptr<CInputDevice> CreateJoystick(uint32_t id) override
    {
        CInputDeviceInstance instance;
        const int32_t index = static_cast<int32_t>(id);
        // Ids out of range, detached joysticks and m_failCreate all give nullptr. The device
        // receives its own copy of the object list, so later edits to m_objects do not reach a
        // device already made.
        if (!Describe(index, instance))
            return nullptr;
        CScriptedInputDevices::CJoystick& joystick = m_script.GetJoystick(index);
        if (joystick.m_failCreate || !joystick.m_attached)
            return nullptr;
        return std::make_unique<CScriptedInputDevice>(m_script, CScriptedInputDevice::Kind::Joystick, index, joystick.m_objects);
    }

private:
    bool Describe(int32_t index, CInputDeviceInstance& out)
    {
        // Fails for negative or too large indices; otherwise fills id, subtype and name from the
        // script.
        if (index < 0 || index >= m_script.GetNumJoysticks())
            return false;
        const CScriptedInputDevices::CJoystick& joystick = m_script.GetJoystick(index);
        out = CInputDeviceInstance();
        out.m_id = static_cast<uint32_t>(index);
        out.m_subtype = joystick.m_subtype;
        CopyName(out.m_name, joystick.m_name);
        return true;
    }

    CScriptedInputDevices& m_script;
};
} // namespace

CScriptedInputDevices::CScriptedInputDevices()
{
    SetInputSystemMaker([this](InputVersion version) -> std::unique_ptr<CInputSystem> {
        // Each request is counted under its version even when that version is unavailable. Every
        // version other than Version8 is counted and checked as version 5.
        if (version == InputVersion::Version8)
        {
            ++m_systemsMade8;
            if (!m_version8Available)
                return nullptr;
        }
        else
        {
            ++m_systemsMade5;
            if (!m_version5Available)
                return nullptr;
        }
        return std::make_unique<CScriptedInputSystem>(*this);
    });
}

CScriptedInputDevices::~CScriptedInputDevices()
{
    SetInputSystemMaker(nullptr);
}

int32_t CScriptedInputDevices::AddJoystick(const char* name, int32_t subtype, const std::vector<InputAxis>& axes,
                                    int32_t buttons, int32_t hats)
{
    CJoystick joystick;
    joystick.m_name = name;
    joystick.m_subtype = subtype;
    int32_t sliders = 0;
    // Axes are numbered by their position, except sliders, which count from 0 among themselves.
    // Axis offsets step 4 bytes per position; buttons start at 48 and hats at 32 in steps of 4.
    // For axes {X, Y, Slider, Slider} the instances are 0, 1, 0, 1 at offsets 0, 4, 8 and 12.
    for (size_t a = 0; a < axes.size(); ++a)
    {
        const int32_t instance = axes[a] == InputAxis::Slider ? sliders++ : static_cast<int32_t>(a);
        joystick.m_objects.push_back(
            MakeObjectInfo(InputObjectKind::Axis, axes[a], instance, static_cast<uint32_t>(4 * a), "Axis"));
    }
    for (int32_t b = 0; b < buttons; ++b)
        joystick.m_objects.push_back(
            MakeObjectInfo(InputObjectKind::Button, InputAxis::None, b, static_cast<uint32_t>(48 + b), "Button"));
    for (int32_t h = 0; h < hats; ++h)
        joystick.m_objects.push_back(
            MakeObjectInfo(InputObjectKind::Pov, InputAxis::None, h, static_cast<uint32_t>(32 + 4 * h), "Hat"));
    // Values start at 0, except hats, which start at kPovCentred.
    for (const CInputObjectInfo& object : joystick.m_objects)
        joystick.m_values.push_back(object.m_kind == InputObjectKind::Pov ? static_cast<int32_t>(kPovCentred) : 0);
    m_joysticks.push_back(joystick);
    return static_cast<int32_t>(m_joysticks.size() - 1);
}

namespace
{
// The value slot of the n-th object of a kind (and axis) of a joystick.
int32_t* FindValue(CScriptedInputDevices::CJoystick& joystick, InputObjectKind kind, InputAxis axis, int32_t instance)
{
    for (size_t i = 0; i < joystick.m_objects.size(); ++i)
    {
        const CInputObjectInfo& object = joystick.m_objects[i];
        // For axes only the axis is compared, so the first object with that axis is found whatever
        // the instance: SetAxis with Slider always reaches the first slider. Buttons and hats
        // match by instance, and no match gives nullptr, which leaves the setters doing nothing.
        if (object.m_kind == kind && (kind != InputObjectKind::Axis || object.m_axis == axis) &&
            (kind == InputObjectKind::Axis || object.m_instance == instance))
            return &joystick.m_values[i];
    }
    return nullptr;
}
} // namespace

void CScriptedInputDevices::SetAxis(int32_t joystick, InputAxis axis, int32_t value)
{
    if (int32_t* slot = FindValue(GetJoystick(joystick), InputObjectKind::Axis, axis, 0))
        *slot = value;
}

void CScriptedInputDevices::SetButton(int32_t joystick, int32_t button, bool down)
{
    // Down is stored as 0x80, the same pressed value that the keyboard and mouse arrays use.
    if (int32_t* slot = FindValue(GetJoystick(joystick), InputObjectKind::Button, InputAxis::None, button))
        *slot = down ? 0x80 : 0;
}

void CScriptedInputDevices::SetPov(int32_t joystick, int32_t hat, uint32_t value)
{
    if (int32_t* slot = FindValue(GetJoystick(joystick), InputObjectKind::Pov, InputAxis::None, hat))
        *slot = static_cast<int32_t>(value);
}

void CScriptedInputDevices::SetFocus(bool focus)
{
    // Only a change from focused to unfocused counts as a loss, so setting false twice counts
    // once.
    if (m_focus && !focus)
        ++m_focusLosses;
    m_focus = focus;
}
