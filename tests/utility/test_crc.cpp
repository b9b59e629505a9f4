/*
 * Checks CalcCRC32 and CalcCRC8 against fixed expected checksums for several texts, the empty one
 * included. It then checks that negative lengths give zero, spot-checks four entries of
 * g_crc32Table, and checks that bytes of 0x80 and above enter the checksum as unsigned values.
 */
#include "crc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct CrcCase
{
    const char* text;
    uint32_t crc32;
    uint8_t crc8;
};

TEST(Crc, KnownChecksums)
{
    const CrcCase cases[] = {
        {"", 0x00000000u, 0x00},
        {"123456789", 0xCBF43926u, 0x20},
        {"abc", 0x352441C2u, 0x92},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u, 0x94},
    };
    for (const CrcCase& c : cases)
    {
        const auto length = static_cast<int32_t>(std::strlen(c.text));
        EXPECT_EQ(CalcCRC32(c.text, length), c.crc32) << c.text;
        EXPECT_EQ(CalcCRC8(c.text, length), c.crc8) << c.text;
    }
}

TEST(Crc, NegativeLengthMeansNoBytes)
{
    const char bytes[] = "abc";
    // Negative lengths, INT32_MIN included, count as no bytes and give the same 0 as the empty
    // text.
    EXPECT_EQ(CalcCRC32(bytes, -1), 0u);
    EXPECT_EQ(CalcCRC32(bytes, INT32_MIN), 0u);
    EXPECT_EQ(CalcCRC8(bytes, -3), 0u);
}

TEST(Crc, TableIsTheReflectedStandardTable)
{
    EXPECT_EQ(g_crc32Table[0], 0x00000000u);
    EXPECT_EQ(g_crc32Table[1], 0x77073096u);
    EXPECT_EQ(g_crc32Table[128], 0xEDB88320u);
    EXPECT_EQ(g_crc32Table[255], 0x2D02EF8Du);
}

TEST(Crc, HighBytesAreNotSignExtended)
{
    const unsigned char bytes[] = {0xFF, 0x80, 0xE9};
    EXPECT_EQ(CalcCRC32(bytes, 3), 0xA38C2F68u);
}
} // namespace
