/*
 * Makes the input system through a replaceable maker that falls back to SDL, and lays a device's
 * objects out in a block of bytes the caller describes. SetDataFormat checks the caller's layout
 * and pairs each slot with an object of the device. Acquire snapshots the window's focus-loss
 * count. GetDeviceState then fills the block through ReadObject. SetCooperativeLevel and
 * SetDataFormat refuse while acquired, so they come before Acquire. CheckReadable drops the
 * acquisition once the device detaches or a foreground device's window loses focus.
 */
#include "inputdevices.h"

#include "sdlinput.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace
{
InputSystemMaker s_maker;

// Axes and POVs take four bytes of the block; buttons and keys take one.
uint32_t ObjectSize(InputObjectKind kind)
{
    return kind == InputObjectKind::Axis || kind == InputObjectKind::Pov ? 4u : 1u;
}

// kinds is a mask of INPUT_OBJECTS_* bits, and keys answer to the buttons bit.
bool KindMatches(uint32_t kinds, InputObjectKind kind)
{
    switch (kind)
    {
    case InputObjectKind::Axis: return (kinds & INPUT_OBJECTS_AXES) != 0;
    case InputObjectKind::Button:
    case InputObjectKind::Key: return (kinds & INPUT_OBJECTS_BUTTONS) != 0;
    case InputObjectKind::Pov: return (kinds & INPUT_OBJECTS_POVS) != 0;
    }
    return false;
}
} // namespace

CInputFormatObject MakeFormatObject(InputObjectKind kind, InputAxis axis, uint32_t offset, bool optional,
                                    InputAspect aspect)
{
    CInputFormatObject object;
    object.m_kind = kind;
    object.m_axis = axis;
    object.m_offset = offset;
    object.m_optional = optional;
    object.m_aspect = aspect;
    return object;
}

CInputObjectInfo MakeObjectInfo(InputObjectKind kind, InputAxis axis, int32_t instance, uint32_t offset,
                                const char* name)
{
    CInputObjectInfo object;
    object.m_kind = kind;
    object.m_axis = axis;
    object.m_instance = instance;
    object.m_offset = offset;
    // snprintf cuts a long name to fit and always terminates it; a null name becomes empty.
    std::snprintf(object.m_name, sizeof object.m_name, "%s", name != nullptr ? name : "");
    return object;
}

std::unique_ptr<CInputSystem> CreateInputSystem(InputVersion version)
{
    if (s_maker)
        return s_maker(version);
    return CreateSDLInputSystem(version);
}

void SetInputSystemMaker(InputSystemMaker maker)
{
    s_maker = std::move(maker);
}

CMappedInputDevice::CMappedInputDevice(std::vector<CInputObjectInfo> objects) : m_objects(std::move(objects)) {}

InputResult CMappedInputDevice::SetCooperativeLevel(CPlatformWindow*, uint32_t flags)
{
    // There is one game window; the foreground flag is what matters.
    if (m_acquired)
        return InputResult::Acquired;
    // The flag is only consulted later, when acquiring and reading.
    m_foreground = (flags & INPUT_COOP_FOREGROUND) != 0;
    return InputResult::Ok;
}

InputResult CMappedInputDevice::SetDataFormat(const CInputDataFormat& format)
{
    if (m_acquired)
        return InputResult::Acquired;
    if (format.m_dataSize == 0 || format.m_dataSize % 4 != 0)
        return InputResult::InvalidParam;
    // Every object must fit, four-byte objects on four-byte boundaries, and no two may share
    // a byte: a format that places two objects on one spot is refused whole.
    std::vector<bool> used(format.m_dataSize, false);
    std::vector<bool> taken(m_objects.size(), false);
    std::vector<CMapping> mappings;
    mappings.reserve(format.m_objects.size());
    for (const CInputFormatObject& wanted : format.m_objects)
    {
        const uint32_t size = ObjectSize(wanted.m_kind);
        // m_dataSize is at least 4 here, so the subtraction cannot wrap. With 16 bytes, an axis at
        // 12 fits (12 <= 12) and one at 13 is refused.
        if (wanted.m_offset > format.m_dataSize - size || (size == 4 && wanted.m_offset % 4 != 0))
            return InputResult::InvalidParam;
        for (uint32_t b = wanted.m_offset; b < wanted.m_offset + size; ++b)
        {
            if (used[b])
                return InputResult::InvalidParam;
            used[b] = true;
        }
        CMapping mapping;
        mapping.m_kind = wanted.m_kind;
        mapping.m_offset = wanted.m_offset;
        // Only Position-aspect slots are paired with an object.
        for (size_t i = 0; i < m_objects.size() && wanted.m_aspect == InputAspect::Position; ++i)
        {
            const CInputObjectInfo& object = m_objects[i];
            // taken keeps each object in at most one slot, and objects are tried in device order.
            // Two slots asking for any button therefore get the first and second buttons.
            if (taken[i] || object.m_kind != wanted.m_kind)
                continue;
            // InputAxis::None and a negative instance match any axis and any instance.
            if (wanted.m_axis != InputAxis::None && object.m_axis != wanted.m_axis)
                continue;
            if (wanted.m_instance >= 0 && object.m_instance != wanted.m_instance)
                continue;
            taken[i] = true;
            mapping.m_object = static_cast<int32_t>(i);
            break;
        }
        // A missing required object refuses the whole format.
        if (mapping.m_object < 0 && !wanted.m_optional)
            return InputResult::InvalidParam;
        mappings.push_back(mapping);
    }
    // m_mappings is replaced only after every slot passed, so a refused format leaves the previous
    // one working.
    m_mappings = std::move(mappings);
    m_dataSize = format.m_dataSize;
    m_hasFormat = true;
    return InputResult::Ok;
}

InputResult CMappedInputDevice::EnumObjects(uint32_t kinds, const InputObjectVisitor& visit)
{
    for (size_t i = 0; i < m_objects.size(); ++i)
    {
        if (!KindMatches(kinds, m_objects[i].m_kind))
            continue;
        CInputObjectInfo info = m_objects[i];
        // An object reports its offset in the current format; an object no slot holds keeps its
        // own offset.
        for (const CMapping& mapping : m_mappings)
            if (mapping.m_object == static_cast<int32_t>(i))
                info.m_offset = mapping.m_offset;
        visit(info);
    }
    return InputResult::Ok;
}

InputResult CMappedInputDevice::CheckReadable()
{
    if (!m_hasFormat)
        return InputResult::NotInitialised;
    if (!m_acquired)
        return InputResult::NotAcquired;
    // A change in the focus-loss count since Acquire means the window lost focus meanwhile.
    // Clearing m_acquired makes the caller Acquire again.
    if (!IsAttached() || (m_foreground && GetFocusLosses() != m_focusLossesAtAcquire))
    {
        m_acquired = false;
        return InputResult::InputLost;
    }
    return InputResult::Ok;
}

InputResult CMappedInputDevice::GetDeviceState(void* data, uint32_t size)
{
    const InputResult readable = CheckReadable();
    if (readable != InputResult::Ok)
        return readable;
    if (data == nullptr || size != m_dataSize)
        return InputResult::InvalidParam;
    BeginRead();
    uint8_t* bytes = static_cast<uint8_t*>(data);
    // Zeroing makes unpaired buttons and axes read 0, while unpaired POVs read as centred.
    std::memset(bytes, 0, size);
    for (const CMapping& mapping : m_mappings)
    {
        if (mapping.m_object < 0)
        {
            if (mapping.m_kind == InputObjectKind::Pov)
                std::memcpy(bytes + mapping.m_offset, &kPovCentred, 4);
            continue;
        }
        // One-byte objects keep only the low byte of the value.
        const int32_t value = ReadObject(static_cast<size_t>(mapping.m_object));
        if (ObjectSize(mapping.m_kind) == 4)
            std::memcpy(bytes + mapping.m_offset, &value, 4);
        else
            bytes[mapping.m_offset] = static_cast<uint8_t>(value);
    }
    return InputResult::Ok;
}

InputResult CMappedInputDevice::Acquire()
{
    if (!m_hasFormat)
        return InputResult::NotInitialised;
    if (!IsAttached())
        return InputResult::NotAttached;
    // A loss found by CheckReadable has already cleared m_acquired, so the code below acquires
    // afresh.
    if (m_acquired && CheckReadable() == InputResult::Ok)
        return InputResult::Ok;
    // Another window has the keyboard: a foreground device waits for the focus.
    if (m_foreground && !HasFocus())
        return InputResult::OtherError;
    m_acquired = true;
    // Later focus losses are measured against this snapshot.
    m_focusLossesAtAcquire = GetFocusLosses();
    OnAcquired();
    return InputResult::Ok;
}

InputResult CMappedInputDevice::Unacquire()
{
    m_acquired = false;
    return InputResult::Ok;
}

InputResult CMappedInputDevice::Poll()
{
    // A device that needs no polling answers Ok even when unacquired or without a format.
    if (!NeedsPolling())
        return InputResult::Ok;
    return CheckReadable();
}

InputResult CMappedInputDevice::GetAxisRange(uint32_t offset, int32_t& minimum, int32_t& maximum)
{
    for (const CMapping& mapping : m_mappings)
    {
        // offset is a slot's offset in the data format; an axis without an object gives
        // OtherError.
        if (mapping.m_offset == offset && mapping.m_kind == InputObjectKind::Axis && mapping.m_object >= 0)
        {
            GetObjectRange(static_cast<size_t>(mapping.m_object), minimum, maximum);
            return InputResult::Ok;
        }
    }
    return InputResult::OtherError;
}

InputResult CMappedInputDevice::GetCapabilities(int32_t& axes, int32_t& buttons, int32_t& povs)
{
    axes = 0;
    buttons = 0;
    povs = 0;
    for (const CInputObjectInfo& object : m_objects)
    {
        // Keys are counted among the buttons.
        if (object.m_kind == InputObjectKind::Axis)
            ++axes;
        else if (object.m_kind == InputObjectKind::Pov)
            ++povs;
        else
            ++buttons;
    }
    return InputResult::Ok;
}

// Every object gets the range 0 to kJoystickAxisMax; the index is not used.
void CMappedInputDevice::GetObjectRange(size_t, int32_t& minimum, int32_t& maximum) const
{
    minimum = 0;
    maximum = kJoystickAxisMax;
}
