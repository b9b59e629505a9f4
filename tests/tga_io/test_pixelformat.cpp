// Pixel conversion: every pair with its edge values, pitches, and the pairs that convert nothing.
#include "pixelformat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Converts one pixel given as a 32-bit value (only the low bytes of narrow formats are used).
bool ConvertOne(int32_t from, uint32_t value, int32_t to, uint32_t& out, const uint32_t* palette = nullptr)
{
    // Sixteen bytes hold the widest format, four floats; bytes past the value stay zero.
    uint8_t src[16] = {};
    std::memcpy(src, &value, 4);
    uint8_t dst[16];
    // 0xCD marks destination bytes that the conversion did not write.
    std::memset(dst, 0xCD, sizeof dst);
    // One pixel, with 16-byte pitches on both sides.
    const bool ok = ConvertPixels(1, 1, from, src, 16, palette, to, dst, 16);
    out = 0;
    // At most four bytes come back, so a float result returns only its first float.
    std::memcpy(&out, dst, static_cast<size_t>(GetBytesPerPixel(to) >= 4 ? 4 : GetBytesPerPixel(to)));
    return ok;
}
} // namespace

TEST(PixelFormat, BytesPerPixelAndValidity)
{
    // Codes 0 to 6 are valid formats. Code 7 still reports 4 bytes per pixel but is not valid, and
    // codes 8 and -1 report 0.
    const int32_t expected[] = {4, 2, 2, 2, 1, 1, 16, 4, 0};
    for (int32_t f = 0; f < 9; ++f)
    {
        EXPECT_EQ(GetBytesPerPixel(f), expected[f]) << f;
        EXPECT_EQ(IsValidPixelFormat(f), f < 7) << f;
    }
    EXPECT_EQ(GetBytesPerPixel(-1), 0);
    EXPECT_FALSE(IsValidPixelFormat(-1));
}

TEST(PixelFormat, ConversionTable)
{
    struct Case
    {
        int32_t from;
        uint32_t value;
        int32_t to;
        uint32_t expected;
    };
    // Narrowing keeps each channel's top bits. 0x00080408 to format 2 keeps 8 >> 3 = 1 red, 4 >> 2
    // = 1 green and 8 >> 3 = 1 blue, giving 0x0821. 0x1F2F3F4F to format 3 keeps the top nibbles
    // 1, 2, 3 and 4. Here 0x80 to 5 bits is 16, not the 15 that ConvertImage's scaling gives.
    const Case cases[] = {
        {0, 0x12345678u, 0, 0x12345678u},
        {0, 0xFFFFFFFFu, 1, 0xFFFF},
        {0, 0xFEFFFFFFu, 1, 0x7FFF},       // only alpha 255 sets the alpha bit
        {0, 0xFF808080u, 1, 0x8000 | (16 << 10) | (16 << 5) | 16},
        {0, 0x00FFFFFFu, 2, 0xFFFF},
        {0, 0x00080408u, 2, 0x0821},
        {0, 0xF0F0F0F0u, 3, 0xFFFF},
        {0, 0x1F2F3F4Fu, 3, 0x1234},
        {0, 0xAB000000u, 5, 0xAB},
        {1, 0xFFFF, 0, 0xFFF8F8F8u},        // 31 expands to 248, not 255
        {1, 0x7FFF, 0, 0x00F8F8F8u},
        {1, 0x8421, 1, 0x8421},
        {1, 0xFFFF, 2, 0xFFDF},             // green 31 becomes 62
        {1, 0xFFFF, 3, 0xFFFF},
        {1, 0x7FFF, 3, 0x0FFF},
        {1, 0x8000, 5, 0xFF},
        {1, 0x7FFF, 5, 0x00},
        {2, 0xFFFF, 0, 0xFFF8FCF8u},        // 63 expands to 252
        {2, 0x0000, 0, 0xFF000000u},
        {2, 0xFFFF, 1, 0xFFFF},
        {2, 0x0000, 1, 0x8000},
        {2, 0xFFFF, 3, 0xFFFF},
        {2, 0xFFFF, 5, 0x00},               // no alpha although 2 to 0 is opaque
        {2, 0xF81F, 2, 0xF81F},
        {3, 0xABCD, 3, 0xABCD},
        {4, 3, 4, 3},
    };
    for (const Case& c : cases)
    {
        uint32_t out;
        EXPECT_TRUE(ConvertOne(c.from, c.value, c.to, out)) << c.from << "->" << c.to;
        EXPECT_EQ(out, c.expected) << c.from << "->" << c.to << " of " << std::hex << c.value;
    }
}

TEST(PixelFormat, PaletteSources)
{
    uint32_t palette[256] = {};
    palette[7] = 0x80FF8040u;
    palette[200] = 0xFFFFFFFFu;
    uint32_t out;
    // Index 7 yields entry 7 whole for format 0 and its alpha 0x80 for format 5. For format 2 it
    // yields red 0xFF >> 3 = 31, green 0x80 >> 2 = 32 and blue 0x40 >> 3 = 8.
    ASSERT_TRUE(ConvertOne(4, 7, 0, out, palette));
    EXPECT_EQ(out, 0x80FF8040u);
    ASSERT_TRUE(ConvertOne(4, 7, 5, out, palette));
    EXPECT_EQ(out, 0x80u);
    ASSERT_TRUE(ConvertOne(4, 7, 2, out, palette));
    EXPECT_EQ(out, static_cast<uint32_t>((31 << 11) | (32 << 5) | 8));
    ASSERT_TRUE(ConvertOne(4, 200, 1, out, palette));
    EXPECT_EQ(out, 0xFFFFu);
    // For format 3 each channel keeps its top nibble: 8, F, 8, 4.
    ASSERT_TRUE(ConvertOne(4, 7, 3, out, palette));
    EXPECT_EQ(out, 0x8F84u);
    // A palette source without a palette converts nothing.
    EXPECT_FALSE(ConvertOne(4, 7, 0, out, nullptr));
}

TEST(PixelFormat, UnsupportedPairsFailAndLeaveTheDestination)
{
    // Refused here: formats 3 and 5 as sources, 4 as a target, 6 paired with 0, and the codes 7
    // and -1. CanConvertPixels agrees for each pair.
    const int32_t pairs[][2] = {{3, 0}, {3, 1}, {5, 0}, {5, 5}, {0, 4}, {2, 4}, {0, 6}, {6, 0}, {7, 0}, {0, -1}};
    for (const auto& pair : pairs)
    {
        uint32_t out;
        EXPECT_FALSE(ConvertOne(pair[0], 0x12345678u, pair[1], out)) << pair[0] << "->" << pair[1];
        EXPECT_FALSE(CanConvertPixels(pair[0], pair[1]));
    }
    uint32_t dst = 0xCDCDCDCDu;
    const uint32_t src = 0x12345678u;
    // A refused call writes nothing into the destination.
    EXPECT_FALSE(ConvertPixels(1, 1, 3, &src, 4, nullptr, 0, &dst, 4));
    EXPECT_EQ(dst, 0xCDCDCDCDu);
}

TEST(PixelFormat, PitchesSkipRowSurplus)
{
    // Two rows of two 32-bit pixels with four bytes of padding after each source row.
    const uint32_t src[] = {0xFF0000FFu, 0xFF00FF00u, 0xDEADBEEFu, 0xFFFF0000u, 0xFFFFFFFFu, 0xDEADBEEFu};
    uint16_t dst[6] = {0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111};
    // Source pitch 12 is two pixels plus four padding bytes, so 0xDEADBEEF is never read.
    // Destination pitch 6 is two 16-bit pixels plus one word that is not written.
    ASSERT_TRUE(ConvertPixels(2, 2, 0, src, 12, nullptr, 2, dst, 6));
    EXPECT_EQ(dst[0], 0x001F);
    EXPECT_EQ(dst[1], 0x07E0);
    EXPECT_EQ(dst[2], 0x1111);  // destination padding untouched
    EXPECT_EQ(dst[3], 0xF800);
    EXPECT_EQ(dst[4], 0xFFFF);
    EXPECT_EQ(dst[5], 0x1111);

    // Four floats are copied whole.
    const float floats[4] = {0.25f, -1.0f, 3.5f, 1e30f};
    float copy[4] = {};
    ASSERT_TRUE(ConvertPixels(1, 1, 6, floats, 16, nullptr, 6, copy, 16));
    EXPECT_EQ(std::memcmp(floats, copy, sizeof floats), 0);
}
