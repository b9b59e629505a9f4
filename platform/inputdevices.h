// The input devices the game's input engines read: the system keyboard and mouse and the
// attached joysticks, behind one small device interface. An input system is made for one
// interface version (the newer or the older device interface); its devices are created,
// given a cooperative level and a data format, acquired, and read into the caller's state
// buffer in the layout that format describes. Two back ends: SDL (the keys, mouse and
// joysticks of the running game, fed by the window's event pump) and a scripted one for tests
// (sdlinput.h; tests/support/scriptedinput.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPlatformWindow;

// What a device call reports.
enum class InputResult : int32_t
{
    Ok,
    NotAcquired,     // the device must be acquired before it is read
    InputLost,       // acquisition was lost (focus went, or the device went away); acquire again
    NotAttached,     // the device is not connected
    NotInitialised,  // the device was never set up (no data format)
    InvalidParam,    // a data format or argument the device cannot take
    Acquired,        // refused because the device is acquired
    OtherError,
};

// The two interface versions an input system can be made for.
enum class InputVersion : int32_t
{
    Version8,
    Version5,
};

// The devices every system has.
enum class InputSystemDevice : int32_t
{
    Keyboard,
    Mouse,
};

// Cooperative-level flags.
enum : uint32_t
{
    INPUT_COOP_NONEXCLUSIVE = 0x2,
    // Acquired only while the game window has the focus; losing the focus loses the device.
    INPUT_COOP_FOREGROUND = 0x4,
};

enum class InputObjectKind : uint8_t
{
    Axis,
    Button,
    Pov,
    Key,
};

// Which axis an axis object is. In a data format, None matches any axis.
enum class InputAxis : uint8_t
{
    None,
    X,
    Y,
    Z,
    Rx,
    Ry,
    Rz,
    Slider,
};

// Object kinds asked for when enumerating a device's objects.
enum : uint32_t
{
    INPUT_OBJECTS_AXES = 0x3,
    INPUT_OBJECTS_BUTTONS = 0xC,
    INPUT_OBJECTS_POVS = 0x10,
    INPUT_OBJECTS_ALL = 0x1F,
};

// Joystick subtypes, as the older interface reports them.
enum : int32_t
{
    JOYSTICK_SUBTYPE_UNKNOWN = 1,
    JOYSTICK_SUBTYPE_TRADITIONAL = 2,
    JOYSTICK_SUBTYPE_FLIGHTSTICK = 3,
    JOYSTICK_SUBTYPE_GAMEPAD = 4,
    JOYSTICK_SUBTYPE_RUDDER = 5,
    JOYSTICK_SUBTYPE_WHEEL = 6,
};

constexpr int32_t kInputNameLength = 260;
// A centred point-of-view hat.
constexpr uint32_t kPovCentred = 0xFFFFFFFFu;
// Joystick axes report 0 to kJoystickAxisMax unless a back end says otherwise.
constexpr int32_t kJoystickAxisMax = 65535;

// One attached joystick as enumeration and the device's own information report it.
struct CInputDeviceInstance
{
    uint32_t m_id = 0;  // names the device to CreateJoystick
    int32_t m_subtype = JOYSTICK_SUBTYPE_UNKNOWN;
    char16_t m_name[kInputNameLength] = {};
};

// One object of a device: an axis, a button, a hat or a key.
struct CInputObjectInfo
{
    InputObjectKind m_kind = InputObjectKind::Axis;
    InputAxis m_axis = InputAxis::None;  // axes only
    int32_t m_instance = 0;              // the n-th object of its kind (for keys: the scan code)
    // Where the object lies in the data format that is set; for keys, the scan code.
    uint32_t m_offset = 0;
    // Latin-1; a key's name as the player's keyboard layout labels it.
    char m_name[kInputNameLength] = {};
};

// What an axis object of a format reports. The devices here report positions only, so objects
// of the other aspects stay empty.
enum class InputAspect : uint8_t
{
    Position,
    Velocity,
    Acceleration,
    Force,
};

// One object of a data format. Axes and hats take four bytes (signed axis values; hats in
// hundredths of a degree clockwise from up, kPovCentred when centred); buttons and keys one
// byte, 0x80 while down. Mouse axes read as the movement since the last read, joystick axes
// as positions.
struct CInputFormatObject
{
    InputObjectKind m_kind = InputObjectKind::Axis;
    InputAxis m_axis = InputAxis::None;  // None: any axis
    int32_t m_instance = -1;             // -1: any instance
    InputAspect m_aspect = InputAspect::Position;
    uint32_t m_offset = 0;
    // A required object the device lacks makes the format refused; an optional one is left out.
    bool m_optional = false;
};

// The layout of a device's state: which object lies where in a buffer of m_dataSize bytes.
// Bytes no object fills read as 0 (a hat asked for but missing reads as centred).
struct CInputDataFormat
{
    uint32_t m_dataSize = 0;
    std::vector<CInputFormatObject> m_objects;
};

CInputFormatObject MakeFormatObject(InputObjectKind kind, InputAxis axis, uint32_t offset, bool optional,
                                    InputAspect aspect = InputAspect::Position);
CInputObjectInfo MakeObjectInfo(InputObjectKind kind, InputAxis axis, int32_t instance, uint32_t offset,
                                const char* name);

using InputObjectVisitor = std::function<void(const CInputObjectInfo& object)>;
using InputDeviceVisitor = std::function<void(const CInputDeviceInstance& device)>;

// One device. Deleting it unacquires and releases it.
class CInputDevice
{
public:
    virtual ~CInputDevice() = default;
    // flags: INPUT_COOP_ values; window: the game window (may be null when there is none).
    virtual InputResult SetCooperativeLevel(CPlatformWindow* window, uint32_t flags) = 0;
    // Refused with InvalidParam when a required object is missing, objects overlap or lie
    // outside the data; with Acquired while the device is acquired.
    virtual InputResult SetDataFormat(const CInputDataFormat& format) = 0;
    // kinds: INPUT_OBJECTS_ flags.
    virtual InputResult EnumObjects(uint32_t kinds, const InputObjectVisitor& visit) = 0;
    // Writes the state in the layout of the data format; size must be the format's size.
    virtual InputResult GetDeviceState(void* data, uint32_t size) = 0;
    virtual InputResult Acquire() = 0;
    virtual InputResult Unacquire() = 0;
    // Refreshes a device that must be polled; answers Ok for devices that need no polling.
    virtual InputResult Poll() = 0;
    // The range of the axis at a byte offset of the data format.
    virtual InputResult GetAxisRange(uint32_t offset, int32_t& minimum, int32_t& maximum) = 0;
    virtual InputResult GetDeviceInfo(CInputDeviceInstance& out) = 0;
    // Succeeds when the device can report its capabilities (object counts).
    virtual InputResult GetCapabilities(int32_t& axes, int32_t& buttons, int32_t& povs) = 0;
};

// The input system of one interface version. Deleting it releases it; devices made from it
// must go first.
class CInputSystem
{
public:
    virtual ~CInputSystem() = default;
    // Ok when attached; NotAttached or InputLost otherwise.
    virtual InputResult GetDeviceStatus(InputSystemDevice device) = 0;
    virtual std::unique_ptr<CInputDevice> CreateSystemDevice(InputSystemDevice device) = 0;
    // Lists the attached joysticks in order; fails as a whole or not at all.
    virtual InputResult EnumJoysticks(const InputDeviceVisitor& visit) = 0;
    virtual std::unique_ptr<CInputDevice> CreateJoystick(uint32_t id) = 0;
};

// The input system of a version; null when it cannot be had (as a missing library would be).
std::unique_ptr<CInputSystem> CreateInputSystem(InputVersion version);

// Makes input systems in place of the SDL back end (tests); null restores SDL.
using InputSystemMaker = std::function<std::unique_ptr<CInputSystem>(InputVersion version)>;
void SetInputSystemMaker(InputSystemMaker maker);

// The state machine and data-format mapping every back end shares: a device with a fixed list
// of objects whose values the back end reads; acquisition, focus loss, unplugging, formats and
// ranges are handled here.
class CMappedInputDevice : public CInputDevice
{
public:
    InputResult SetCooperativeLevel(CPlatformWindow* window, uint32_t flags) override;
    InputResult SetDataFormat(const CInputDataFormat& format) override;
    InputResult EnumObjects(uint32_t kinds, const InputObjectVisitor& visit) override;
    InputResult GetDeviceState(void* data, uint32_t size) override;
    InputResult Acquire() override;
    InputResult Unacquire() override;
    InputResult Poll() override;
    InputResult GetAxisRange(uint32_t offset, int32_t& minimum, int32_t& maximum) override;
    InputResult GetCapabilities(int32_t& axes, int32_t& buttons, int32_t& povs) override;

    bool IsAcquired() const { return m_acquired; }

protected:
    explicit CMappedInputDevice(std::vector<CInputObjectInfo> objects);

    // The back end's side.
    virtual bool IsAttached() const = 0;
    // Whether the game window has the focus, and a count that changes whenever it loses it.
    virtual bool HasFocus() const = 0;
    virtual uint32_t GetFocusLosses() const = 0;
    // The value of object i now (axis value, 0x80 or 0 for buttons and keys, hat angle).
    virtual int32_t ReadObject(size_t object) = 0;
    // Called before the objects are read for one state (relative axes take their sums here).
    virtual void BeginRead() {}
    // Called on every successful acquisition (relative axes start from nothing).
    virtual void OnAcquired() {}
    virtual void GetObjectRange(size_t object, int32_t& minimum, int32_t& maximum) const;
    // Devices that need polling fail Poll like a read while they cannot be read.
    virtual bool NeedsPolling() const { return false; }

    const std::vector<CInputObjectInfo>& GetObjects() const { return m_objects; }

private:
    // Whether a read may go on; InputLost (and unacquired) when acquisition went away.
    InputResult CheckReadable();

    std::vector<CInputObjectInfo> m_objects;
    // The format: for each of its objects, the device object it took (or none) and where.
    struct CMapping
    {
        int32_t m_object = -1;
        InputObjectKind m_kind = InputObjectKind::Axis;
        uint32_t m_offset = 0;
    };
    std::vector<CMapping> m_mappings;
    uint32_t m_dataSize = 0;
    bool m_hasFormat = false;
    bool m_acquired = false;
    bool m_foreground = false;
    uint32_t m_focusLossesAtAcquire = 0;
};
