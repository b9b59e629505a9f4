// JPEG-2000 images in memory: lossless round trips through both containers, the channel
// rules, and the images the decoder refuses.
#include "greyjpeg2000.h"
#include "jpeg2000.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Every channel varies independently, so a swapped or shifted channel shows.
std::vector<uint32_t> Pattern(int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t i = static_cast<uint32_t>(y * width + x);
            // The top byte, which the tests read as alpha, follows the pixel index. The next byte
            // follows the index with another factor, the third follows the column and the lowest
            // follows the row, each masked to a byte. For example, column 12 gives 12 * 29 = 348,
            // and 348 & 0xFF = 92.
            pixels.push_back(((i * 37u + 11u) & 0xFF) << 24 | ((i * 13u) & 0xFF) << 16 | ((x * 29u) & 0xFF) << 8 |
                             ((y * 53u + 7u) & 0xFF));
        }
    return pixels;
}
} // namespace

TEST(Jpeg2000, LosslessRoundTripsInBothContainers)
{
    // Odd sizes, so no resolution level divides evenly.
    const int32_t width = 13;
    const int32_t height = 7;
    const std::vector<uint32_t> source = Pattern(width, height);
    struct
    {
        Jpeg2000Container container;
        bool alpha;
    } const cases[] = {{JPEG2000_JP2, false}, {JPEG2000_JP2, true}, {JPEG2000_CODESTREAM, false},
                       {JPEG2000_CODESTREAM, true}};
    // Each container is tried with and without alpha.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "container " << c.container << " alpha " << c.alpha);
        std::vector<uint8_t> stream;
        ASSERT_TRUE(EncodeJPEG2000(width, height, source.data(), c.alpha, c.container, stream));
        std::unique_ptr<uint32_t[]> pixels;
        // The page given to the decoder is the image's own size, so every pixel is compared.
        ASSERT_TRUE(DecodeJPEG2000(stream.data(), stream.size(), width, height, c.alpha, pixels));
        for (size_t i = 0; i < source.size(); ++i)
        {
            // Without alpha the picture comes out opaque.
            const uint32_t expected = c.alpha ? source[i] : (source[i] | 0xFF000000u);
            ASSERT_EQ(pixels[i], expected) << "pixel " << i;
        }
        // An image with alpha read without it is opaque too.
        if (c.alpha)
        {
            // Decoding the alpha stream with alpha off replaces pixels; only the first pixel is
            // checked.
            ASSERT_TRUE(DecodeJPEG2000(stream.data(), stream.size(), width, height, false, pixels));
            EXPECT_EQ(pixels[0], source[0] | 0xFF000000u);
        }
    }
}

// A 4 x 6 page over a 13 x 7 image keeps a row stride of 4 in the output. So pixel (3, 5) sits at
// 23 there and at 5 * 13 + 3 = 68 in the source.
TEST(Jpeg2000, APageSmallerThanTheImageIsItsTopLeftRegion)
{
    const std::vector<uint32_t> source = Pattern(13, 7);
    for (Jpeg2000Container container : {JPEG2000_JP2, JPEG2000_CODESTREAM})
    {
        std::vector<uint8_t> stream;
        ASSERT_TRUE(EncodeJPEG2000(13, 7, source.data(), true, container, stream));
        std::unique_ptr<uint32_t[]> pixels;
        ASSERT_TRUE(DecodeJPEG2000(stream.data(), stream.size(), 4, 6, true, pixels));
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 4; ++x)
                ASSERT_EQ(pixels[static_cast<size_t>(y * 4 + x)], source[static_cast<size_t>(y * 13 + x)])
                    << x << "," << y;
    }
}

// A page smaller than the image is accepted above, but one larger in either direction is refused
// here, as are streams without the needed components.
TEST(Jpeg2000, RefusesWhatItCannotFill)
{
    const std::vector<uint32_t> source = Pattern(8, 8);
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> grey;
    ASSERT_TRUE(EncodeJPEG2000(8, 8, source.data(), false, JPEG2000_JP2, rgb));
    ASSERT_TRUE(EncodeJPEG2000(8, 8, source.data(), true, JPEG2000_CODESTREAM, rgba));
    ASSERT_TRUE(EncodeGreyJPEG2000(8, 8, 0x80, grey));
    // Only the first half of the alpha code stream's bytes.
    const std::vector<uint8_t> cut(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(rgba.size() / 2));
    // Headers the library would set up at great cost or read wrongly, patched into the code
    // stream's image and tile size marker.
    std::vector<uint8_t> large;
    const std::vector<uint32_t> largeSource = Pattern(64, 64);
    // A 64 x 64 image gives room for the 64 x 64 = 4096 one-pixel tiles named by the case below.
    ASSERT_TRUE(EncodeJPEG2000(64, 64, largeSource.data(), true, JPEG2000_CODESTREAM, large));
    // Copies original and overwrites its bytes from offset onward with the given ones.
    const auto patched = [](const std::vector<uint8_t>& original, size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> stream = original;
        std::copy(bytes.begin(), bytes.end(), stream.begin() + static_cast<std::ptrdiff_t>(offset));
        return stream;
    };
    const std::vector<uint8_t> tinyTiles = patched(large, 24, {0, 0, 0, 1, 0, 0, 0, 1});
    const std::vector<uint8_t> wideImage = patched(rgba, 8, {0x7F, 0, 0, 8});
    const std::vector<uint8_t> subsampled = patched(rgba, 43, {2});
    // A JP2 whose code-stream box claims more bytes than there are.
    std::vector<uint8_t> longBox = rgb;
    // JP2 boxes begin with a four-byte big-endian length followed by the four-letter type. So i is
    // where the length of the jp2c box starts, and setting its top byte makes the box claim far
    // more than the stream holds.
    for (size_t i = 12; i + 8 <= longBox.size(); i += 1)
        if (std::equal(longBox.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                       longBox.begin() + static_cast<std::ptrdiff_t>(i) + 8, "jp2c"))
        {
            longBox[i] = 0x7F;
            break;
        }
    std::vector<uint8_t> noSignature = rgb;
    noSignature[4] = 'X'; // no longer a JP2 signature box, nor a code stream
    struct
    {
        const char* what;
        const std::vector<uint8_t>* stream;
        int32_t width;
        int32_t height;
        bool alpha;
    } const cases[] = {
        {"an image narrower than the page", &rgba, 16, 8, true},
        {"an image shorter than the page", &rgb, 8, 9, false},
        {"no alpha component", &rgb, 8, 8, true},
        {"grey: no green or blue", &grey, 8, 8, false},
        {"cut in half", &cut, 8, 8, true},
        {"no signature", &noSignature, 8, 8, false},
        {"4096 tiles of one pixel", &tinyTiles, 64, 64, true},
        {"an image wider than the decoder takes", &wideImage, 8, 8, true},
        {"subsampled colour", &subsampled, 8, 8, true},
        {"code-stream box past the end", &longBox, 8, 8, false},
    };
    // Every refusal must also leave pixels null rather than partly filled.
    for (const auto& c : cases)
    {
        std::unique_ptr<uint32_t[]> pixels;
        EXPECT_FALSE(DecodeJPEG2000(c.stream->data(), c.stream->size(), c.width, c.height, c.alpha, pixels)) << c.what;
        EXPECT_EQ(pixels, nullptr) << c.what;
    }
    std::unique_ptr<uint32_t[]> pixels;
    // A zero size, a null stream and a zero-width encode are refused as well.
    EXPECT_FALSE(DecodeJPEG2000(rgb.data(), 0, 8, 8, false, pixels));
    EXPECT_FALSE(DecodeJPEG2000(nullptr, 10, 8, 8, false, pixels));
    EXPECT_FALSE(EncodeJPEG2000(0, 8, source.data(), false, JPEG2000_JP2, rgb));
}
