// The key map file "keymap.dat": its 100 bytes as the game writes them, read back unchanged, and
// every damaged part of a file replaced by its default before it can reach the action bindings.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "keymap.h"
#include "tempfolder.h"

namespace
{
std::vector<uint8_t> Bytes(const CKeyMap& map)
{
    uint8_t bytes[CKeyMap::kFileSize] = {};
    map.Serialise(bytes);
    return std::vector<uint8_t>(std::begin(bytes), std::end(bytes));
}

void PutInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
}

// A map with a joystick chosen and every field away from its default.
CKeyMap JoystickMap()
{
    CKeyMap map;
    for (int32_t i = 0; i < kNumActions; ++i)
        map.m_keys[i] = static_cast<uint32_t>(30 + i);
    map.m_joystick = 1;
    map.m_deadZone = 7;
    for (int32_t i = 0; i < kNumJoystickActions; ++i)
        map.m_bindings[i] = CJoystickBinding{i % 4, i % 2 == 0, i % 3 == 0, i % 4 == 1};
    return map;
}

bool SameBindings(const CJoystickBinding& a, const CJoystickBinding& b)
{
    return a.m_index == b.m_index && a.m_isButton == b.m_isButton && a.m_positive == b.m_positive &&
           a.m_xAxis == b.m_xAxis;
}

void ExpectSameMap(const CKeyMap& a, const CKeyMap& b)
{
    EXPECT_EQ(0, std::memcmp(a.m_keys, b.m_keys, sizeof(a.m_keys)));
    EXPECT_EQ(a.m_joystick, b.m_joystick);
    EXPECT_EQ(a.m_deadZone, b.m_deadZone);
    for (int32_t i = 0; i < kNumJoystickActions; ++i)
        EXPECT_TRUE(SameBindings(a.m_bindings[i], b.m_bindings[i])) << "binding " << i;
}
} // namespace

TEST(KeyMap, DefaultsAreWrittenAsTheGoldenBytes)
{
    // Q W E R, up down left right, Enter; dead zone 2; no joystick; buttons 0-3 for the four
    // triggers and the first stick for the four directions.
    const std::vector<uint8_t> golden = {
        16, 0, 0, 0, 17, 0, 0, 0, 18, 0, 0, 0, 19, 0, 0, 0, 200, 0, 0, 0, 208, 0, 0, 0, 203, 0, 0, 0, 205, 0, 0, 0,
        28, 0, 0, 0,                                        // keys
        2, 0, 0, 0,                                         // dead zone
        0xFF, 0xFF, 0xFF, 0xFF,                             // no joystick, yet the bindings follow
        0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 3, 0, 0, 0, 1, 0, 0, // buttons
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,           // up, down
        0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1,           // left, right
    };
    ASSERT_EQ(golden.size(), CKeyMap::kFileSize);
    EXPECT_EQ(Bytes(CKeyMap()), golden);
}

TEST(KeyMap, AMapReadsBackAsItWasWritten)
{
    const CKeyMap written = JoystickMap();
    const std::vector<uint8_t> bytes = Bytes(written);
    CKeyMap read;
    EXPECT_EQ(CKeyMap::KEYMAP_OK, read.Parse(bytes.data(), bytes.size()));
    ExpectSameMap(read, written);

    // Through the disk too, replacing the file that was there.
    CTempFolder folder;
    const std::string path = folder.File("keymap.dat");
    ASSERT_TRUE(CKeyMap().Save(path.c_str()));
    ASSERT_TRUE(written.Save(path.c_str()));
    CKeyMap loaded;
    uint32_t problems = 99;
    ASSERT_TRUE(loaded.Load(path.c_str(), problems));
    EXPECT_EQ(CKeyMap::KEYMAP_OK, problems);
    ExpectSameMap(loaded, written);

    // No file: nothing is read and the map stays as it was.
    CKeyMap untouched = JoystickMap();
    EXPECT_FALSE(untouched.Load(folder.File("none.dat").c_str(), problems));
    ExpectSameMap(untouched, written);
}

TEST(KeyMap, DamagedPartsGiveTheirDefaults)
{
    const CKeyMap defaults;
    const CKeyMap good = JoystickMap();
    struct CCase
    {
        const char* what;
        size_t size;
        size_t offset; // where the bad value goes; size_t(-1) for none
        int32_t value;
        uint32_t problems;
        bool defaultKeys;
        bool defaultJoystick;
        int32_t deadZone;
    };
    const size_t none = static_cast<size_t>(-1);
    const CCase cases[] = {
        {"a short file", 99, none, 0, CKeyMap::KEYMAP_BAD_SIZE, true, true, 2},
        {"a long file", 101, none, 0, CKeyMap::KEYMAP_BAD_SIZE, true, true, 2},
        {"an empty file", 0, none, 0, CKeyMap::KEYMAP_BAD_SIZE, true, true, 2},
        {"key code 256", 100, 8, 256, CKeyMap::KEYMAP_BAD_KEYS, true, false, 7},
        {"key code -1", 100, 32, -1, CKeyMap::KEYMAP_BAD_KEYS, true, false, 7},
        {"a negative button", 100, 44, -1, CKeyMap::KEYMAP_BAD_BINDINGS, false, true, 2},
        {"button 16", 100, 44, 16, CKeyMap::KEYMAP_BAD_BINDINGS, false, true, 2},
        {"a negative axis pair", 100, 44 + 7, -2, CKeyMap::KEYMAP_BAD_BINDINGS, false, true, 2},
        {"axis pair 4", 100, 44 + 7, 4, CKeyMap::KEYMAP_BAD_BINDINGS, false, true, 2},
        {"joystick -2", 100, 40, -2, CKeyMap::KEYMAP_BAD_BINDINGS, false, true, 2},
        {"dead zone -3", 100, 36, -3, CKeyMap::KEYMAP_BAD_DEAD_ZONE, false, false, 0},
        {"dead zone 25", 100, 36, 25, CKeyMap::KEYMAP_BAD_DEAD_ZONE, false, false, 20},
        {"dead zone 20", 100, 36, 20, CKeyMap::KEYMAP_OK, false, false, 20},
        {"key code 255", 100, 0, 255, CKeyMap::KEYMAP_OK, false, false, 7},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = Bytes(good);
        bytes.resize(c.size, 0);
        if (c.offset != none)
            PutInt(bytes, c.offset, c.value);
        CKeyMap map = JoystickMap();
        map.m_keys[0] = 1; // so a kept key shows it came from the file
        EXPECT_EQ(c.problems, map.Parse(bytes.data(), bytes.size()));
        const CKeyMap& keysFrom = c.defaultKeys ? defaults : good;
        for (int32_t i = 0; i < kNumActions; ++i)
        {
            const uint32_t expected = (!c.defaultKeys && c.offset == 0) ? (i == 0 ? 255u : keysFrom.m_keys[i])
                                                                         : keysFrom.m_keys[i];
            EXPECT_EQ(expected, map.m_keys[i]) << "key " << i;
        }
        const CKeyMap& joystickFrom = c.defaultJoystick ? defaults : good;
        EXPECT_EQ(joystickFrom.m_joystick, map.m_joystick);
        EXPECT_EQ(c.deadZone, map.m_deadZone);
        for (int32_t i = 0; i < kNumJoystickActions; ++i)
            EXPECT_TRUE(SameBindings(joystickFrom.m_bindings[i], map.m_bindings[i])) << "binding " << i;
    }
}

TEST(KeyMap, NoJoystickIgnoresTheFilesBindingsAndDeadZone)
{
    CKeyMap written = JoystickMap();
    written.m_joystick = -1;
    written.m_bindings[0].m_index = 400; // never read
    std::vector<uint8_t> bytes = Bytes(written);
    CKeyMap read;
    EXPECT_EQ(CKeyMap::KEYMAP_OK, read.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(-1, read.m_joystick);
    EXPECT_EQ(CKeyMap::kDefaultDeadZone, read.m_deadZone);
    EXPECT_TRUE(SameBindings(CKeyMap().m_bindings[0], read.m_bindings[0]));
    EXPECT_EQ(30u, read.m_keys[0]);
}
