// Feeds arbitrary bytes to the key map reader: whatever it is given, the map it leaves must be one
// the action bindings can use (key codes 0 to 255, no joystick or a joystick whose bindings name
// buttons and axis pairs that exist, a dead zone of 0 to 20), and it must write back as 100 bytes
// that read again unchanged.
#include "keymap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
bool IsUsable(const CKeyMap& map)
{
    for (uint32_t key : map.m_keys)
        if (key > 255)
            return false;
    if (map.m_deadZone < 0 || map.m_deadZone > CKeyMap::kMaxDeadZone || map.m_joystick < -1)
        return false;
    for (const CJoystickBinding& binding : map.m_bindings)
        if (!IsPossibleJoystickBinding(binding))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CKeyMap map;
    map.Parse(data, size);
    if (!IsUsable(map))
        __builtin_trap();
    uint8_t written[CKeyMap::kFileSize];
    map.Serialise(written);
    CKeyMap again;
    if (again.Parse(written, sizeof(written)) != CKeyMap::KEYMAP_OK)
        __builtin_trap();
    uint8_t rewritten[CKeyMap::kFileSize];
    again.Serialise(rewritten);
    if (std::memcmp(written, rewritten, sizeof(written)) != 0)
        __builtin_trap();
    return 0;
}
