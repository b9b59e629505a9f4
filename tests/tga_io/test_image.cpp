// The image class and its per-pixel converter through four channels from 0 to 1.
#include "image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// One pixel converted; its bytes as a little-endian value, or -1 when refused.
int64_t ConvertOne(uint32_t value, int32_t from, int32_t to, const uint32_t* palette = nullptr)
{
    // The value's bytes go in as the host stores them and are read back the same way at 75, so
    // each expected number is the pixel word as the host sees it.
    uint8_t source[4];
    std::memcpy(source, &value, sizeof source);
    std::unique_ptr<uint8_t[]> out;
    if (!ConvertImage(1, 1, source, palette, from, out, to))
        return -1;
    uint32_t result = 0;
    // Only as many bytes as the target format has are copied into a zeroed result, so a 16-bit
    // result leaves the upper half 0.
    std::memcpy(&result, out.get(), static_cast<size_t>(GetBytesPerPixel(to)));
    return result;
}
} // namespace

TEST(Image, ConvertImageThroughChannels)
{
    uint32_t palette[256] = {};
    palette[7] = 0x80FF4020u;
    const struct
    {
        const char* what;
        uint32_t value;
        int32_t from;
        int32_t to;
        int64_t result;
    } kCases[] = {
        {"A8R8G8B8 to A1R5G5B5, channels truncated", 0xFFFF8000u, PIXELFORMAT_A8R8G8B8, PIXELFORMAT_A1R5G5B5, 0xFDE0},
        {"alpha below 255 clears the bit", 0xFEFF8000u, PIXELFORMAT_A8R8G8B8, PIXELFORMAT_A1R5G5B5, 0x7DE0},
        {"A8R8G8B8 to R5G6B5", 0xFF808080u, PIXELFORMAT_A8R8G8B8, PIXELFORMAT_R5G6B5, 0x7BEF},
        {"A8R8G8B8 to A4R4G4B4", 0x80FF0000u, PIXELFORMAT_A8R8G8B8, PIXELFORMAT_A4R4G4B4, 0x7F00},
        {"A8R8G8B8 to itself", 0x12345678u, PIXELFORMAT_A8R8G8B8, PIXELFORMAT_A8R8G8B8, 0x12345678},
        {"A1R5G5B5 to A8R8G8B8 reaches 255", 0xFC00u, PIXELFORMAT_A1R5G5B5, PIXELFORMAT_A8R8G8B8, 0xFFFF0000},
        {"R5G6B5 reads as alpha 0", 0xFFFFu, PIXELFORMAT_R5G6B5, PIXELFORMAT_A8R8G8B8, 0x00FFFFFF},
        {"A4R4G4B4 to A8R8G8B8", 0xF00Fu, PIXELFORMAT_A4R4G4B4, PIXELFORMAT_A8R8G8B8, 0xFF0000FF},
        {"indices through the palette", 7, PIXELFORMAT_P8, PIXELFORMAT_A8R8G8B8, 0x80FF4020},
        {"indices into 16 bits", 7, PIXELFORMAT_P8, PIXELFORMAT_R5G6B5, (31 << 11) | (15 << 5) | 3},
        {"nothing converts into indices", 0, PIXELFORMAT_A8R8G8B8, PIXELFORMAT_P8, -1},
        {"nor into alpha only", 0, PIXELFORMAT_A8R8G8B8, PIXELFORMAT_A8, -1},
        {"nor into floats", 0, PIXELFORMAT_A8R8G8B8, PIXELFORMAT_FLOAT4, -1},
        {"nor from alpha only", 0, PIXELFORMAT_A8, PIXELFORMAT_A8R8G8B8, -1},
        {"nor from an unknown code", 0, 9, PIXELFORMAT_A8R8G8B8, -1},
    };
    // The expected values fit scaling each channel through 0 to 1 and truncating. In the first
    // case green 0x80 gives 0x80 / 255 * 31 = 15.56, so 15, and alpha 255 sets the top bit. Going
    // from 16 to 32 bits, 31 reaches 255. The shared palette is passed to every case, and only its
    // entry 7 is non-zero.
    for (const auto& c : kCases)
        EXPECT_EQ(ConvertOne(c.value, c.from, c.to, palette), c.result) << c.what;
    // Index 7 is refused here only because no palette is given, so index sources need one.
    EXPECT_EQ(ConvertOne(7, PIXELFORMAT_P8, PIXELFORMAT_A8R8G8B8, nullptr), -1) << "indices without a palette";

    std::unique_ptr<uint8_t[]> out;
    const uint32_t pixel = 0;
    // Zero width, negative height and a null source are each refused, and out is never filled.
    EXPECT_FALSE(ConvertImage(0, 1, &pixel, nullptr, PIXELFORMAT_A8R8G8B8, out, PIXELFORMAT_R5G6B5));
    EXPECT_FALSE(ConvertImage(1, -1, &pixel, nullptr, PIXELFORMAT_A8R8G8B8, out, PIXELFORMAT_R5G6B5));
    EXPECT_FALSE(ConvertImage(1, 1, nullptr, nullptr, PIXELFORMAT_A8R8G8B8, out, PIXELFORMAT_R5G6B5));
    EXPECT_FALSE(out);
}

TEST(Image, CreateConvertAndFree)
{
    CImage image;
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_NONE);
    EXPECT_FALSE(image.Create(0, 4, PIXELFORMAT_A8R8G8B8));
    EXPECT_FALSE(image.Create(4, 4, 7));
    // 65536 x 65536 pixels of 16 bytes each would be 2^36 bytes. This refusal, like the two before
    // it, leaves the format NONE.
    EXPECT_FALSE(image.Create(0x10000, 0x10000, PIXELFORMAT_FLOAT4)) << "larger than any image";
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_NONE);

    // Indices come with a palette of 256 entries, all 0.
    ASSERT_TRUE(image.Create(2, 1, PIXELFORMAT_P8));
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPalette()[255], 0u);
    // Pixel 0 holds index 1 and so gets this colour after conversion; pixel 1 holds index 0, whose
    // entry stays 0.
    image.GetPalette()[1] = 0xFF00FF00u;
    uint8_t* pixels = nullptr;
    ASSERT_TRUE(image.GetPixels(pixels));
    pixels[0] = 1;
    pixels[1] = 0;

    // Conversions into indices or into alpha only are refused and leave the image in P8.
    EXPECT_FALSE(image.ConvertTo(PIXELFORMAT_P8));
    EXPECT_FALSE(image.ConvertTo(PIXELFORMAT_A8));
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_P8);
    // Converting out of P8 drops the palette, as the next checks show.
    ASSERT_TRUE(image.ConvertTo(PIXELFORMAT_A8R8G8B8));
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_A8R8G8B8);
    EXPECT_EQ(image.GetPalette(), nullptr);
    ASSERT_TRUE(image.GetPixels(pixels));
    uint32_t converted[2];
    std::memcpy(converted, pixels, sizeof converted);
    EXPECT_EQ(converted[0], 0xFF00FF00u);
    EXPECT_EQ(converted[1], 0u);
    // Converting to the format already held succeeds.
    EXPECT_TRUE(image.ConvertTo(PIXELFORMAT_A8R8G8B8));

    // After Free, GetPixels still reports success but hands back a null pointer.
    image.Free();
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_NONE);
    EXPECT_EQ(image.GetWidth(), 0);
    ASSERT_TRUE(image.GetPixels(pixels));
    EXPECT_EQ(pixels, nullptr);
}
