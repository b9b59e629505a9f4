/*
 * Reads, checks and writes the key map file. Load reads the file's bytes only when there are
 * exactly kFileSize of them and passes them to Parse. Parse reads the keys, the dead zone, the
 * joystick index and the bindings in file order, puts back the defaults of any part that fails its
 * check, and reports one bit per problem. Serialise writes the same fields in the same order for
 * Save. The constructor fills in the defaults, so a map can be used before any file is read.
 */
#include "keymap.h"

#include <algorithm>
#include <string>

#include "bytereader.h"
#include "file.h"
#include "inputinterface.h"
#include "userfiles.h"

namespace
{
// DirectInput scan codes of the nine actions' default keys.
constexpr uint32_t kDefaultKeys[kNumActions] = {16, 17, 18, 19, 200, 208, 203, 205, 28};
constexpr uint32_t kMaxKeyCode = 255;

// Fire, second fire, tractor and call on buttons 0 to 3; thrust, reverse, left and right on the
// first stick's Y and X.
const CJoystickBinding kDefaultBindings[kNumJoystickActions] = {
    {0, true, false, false},  {1, true, false, false},  {2, true, false, false}, {3, true, false, false},
    {0, false, false, false}, {0, false, true, false}, {0, false, false, true}, {0, false, true, true},
};

// Writes four bytes, low byte first, and moves out past them; for example, 200 becomes 200, 0, 0,
// 0.
void PutUInt(uint8_t*& out, uint32_t value)
{
    for (int32_t shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<uint8_t>(value >> shift);
}
} // namespace

bool IsPossibleJoystickBinding(const CJoystickBinding& binding)
{
    if (binding.m_index < 0)
        return false;
    // Buttons and axis pairs have separate limits, so an index of 5 passes as a button but not as
    // an axis pair.
    return binding.m_isButton ? binding.m_index < kNumJoystickButtons : binding.m_index < kNumJoystickAxisPairs;
}

CKeyMap::CKeyMap()
{
    SetDefaultKeys();
    SetDefaultJoystick();
}

void CKeyMap::SetDefaultKeys()
{
    std::copy(std::begin(kDefaultKeys), std::end(kDefaultKeys), m_keys);
}

void CKeyMap::SetDefaultJoystick()
{
    // -1 stands for no joystick, and Parse treats -1 in the file the same way.
    m_joystick = -1;
    m_deadZone = kDefaultDeadZone;
    std::copy(std::begin(kDefaultBindings), std::end(kDefaultBindings), m_bindings);
}

uint32_t CKeyMap::Parse(const uint8_t* bytes, size_t size)
{
    // Load also ends up here, with nullptr and 0, when the file was not read whole.
    if (bytes == nullptr || size != kFileSize)
    {
        SetDefaultKeys();
        SetDefaultJoystick();
        return KEYMAP_BAD_SIZE;
    }
    CByteReader reader(bytes, size);
    uint32_t problems = KEYMAP_OK;
    // The keys first: one code out of range and all nine go back to their defaults, while the
    // joystick part is still read from the file.
    for (uint32_t& key : m_keys)
        reader.ReadUInt(key);
    // The check comes after all nine reads, so the reader is already at the dead zone whether or
    // not the keys are kept.
    if (std::any_of(std::begin(m_keys), std::end(m_keys), [](uint32_t key) { return key > kMaxKeyCode; }))
    {
        SetDefaultKeys();
        problems |= KEYMAP_BAD_KEYS;
    }

    int32_t deadZone = 0;
    int32_t joystick = -1;
    reader.ReadInt(deadZone);
    reader.ReadInt(joystick);
    if (joystick == -1)
    {
        // No joystick chosen: nothing of the joystick part means anything.
        SetDefaultJoystick();
        // Only the key problems can be reported here: the dead zone is never checked on this path.
        return problems;
    }
    CJoystickBinding bindings[kNumJoystickActions];
    // Any joystick index below -1 makes the whole joystick part impossible, however sound each
    // binding is.
    bool possible = joystick >= 0;
    for (CJoystickBinding& binding : bindings)
    {
        uint8_t isButton = 0;
        uint8_t positive = 0;
        uint8_t xAxis = 0;
        reader.ReadInt(binding.m_index);
        reader.ReadByte(isButton);
        reader.ReadByte(positive);
        reader.ReadByte(xAxis);
        binding.m_isButton = isButton != 0;
        binding.m_positive = positive != 0;
        binding.m_xAxis = xAxis != 0;
        possible = possible && IsPossibleJoystickBinding(binding);
    }
    if (!possible)
    {
        SetDefaultJoystick();
        return problems | KEYMAP_BAD_BINDINGS;
    }
    // The joystick, its bindings and the dead zone are taken together, and only once every check
    // has passed. For example, a dead zone of 35 becomes 20 and -3 becomes 0, each adding
    // KEYMAP_BAD_DEAD_ZONE.
    m_joystick = joystick;
    std::copy(std::begin(bindings), std::end(bindings), m_bindings);
    m_deadZone = std::clamp(deadZone, 0, kMaxDeadZone);
    if (m_deadZone != deadZone)
        problems |= KEYMAP_BAD_DEAD_ZONE;
    return problems;
}

void CKeyMap::Serialise(uint8_t (&bytes)[kFileSize]) const
{
    uint8_t* out = bytes;
    // 9 keys at 4 bytes, plus 2 ints at 4 bytes, plus 8 bindings at 7 bytes makes 100, so out ends
    // exactly at the end of bytes.
    for (uint32_t key : m_keys)
        PutUInt(out, key);
    PutUInt(out, static_cast<uint32_t>(m_deadZone));
    // A joystick index of -1 is written as four bytes of 255.
    PutUInt(out, static_cast<uint32_t>(m_joystick));
    for (const CJoystickBinding& binding : m_bindings)
    {
        PutUInt(out, static_cast<uint32_t>(binding.m_index));
        *out++ = binding.m_isButton ? 1 : 0;
        *out++ = binding.m_positive ? 1 : 0;
        *out++ = binding.m_xAxis ? 1 : 0;
    }
}

bool CKeyMap::Load(const char* path, uint32_t& problems, std::string* unreadable)
{
    // Set before the null-path return, so a false result always comes with KEYMAP_OK.
    problems = KEYMAP_OK;
    CFile file;
    if (path == nullptr)
        return false;
    if (!file.OpenPath(path, FILE_READ))
    {
        const std::string why = DescribeUnusableFile(path, kFileSize);
        if (why == "missing")
            return false;
        if (unreadable != nullptr)
            *unreadable = why;
        SetDefaultKeys();
        SetDefaultJoystick();
        problems = KEYMAP_UNREADABLE;
        return true;
    }
    // Only a file of exactly the map's size is read; anything else is damaged.
    uint8_t bytes[kFileSize] = {};
    const uint32_t size = file.GetSize();
    uint32_t read = 0;
    // Read is tried only when the size matches. A short read or a wrong size gives Parse nothing,
    // which gives KEYMAP_BAD_SIZE and the defaults.
    const bool whole = size == kFileSize && file.Read(bytes, kFileSize, &read) && read == kFileSize;
    file.Close();
    problems = Parse(whole ? bytes : nullptr, whole ? kFileSize : 0);
    return true;
}

bool CKeyMap::Save(const char* path) const
{
    uint8_t bytes[kFileSize] = {};
    Serialise(bytes);
    return path != nullptr && WriteFileReplacing(path, bytes, kFileSize);
}

bool GetKeyMapPath(std::string& path)
{
    // Only "data/keymap.dat" is built here; GetUserFilePath decides the folder and the result.
    return GetUserFilePath((std::string("data/") + CKeyMap::kFileName).c_str(), path);
}
