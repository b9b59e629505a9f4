// Targa reading and writing with fixtures built byte by byte.
#include "tempfolder.h"
#include "tgaimage.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Mirrors the 18 header bytes that MakeTga writes. The defaults make a 1 x 1, uncompressed, 24-bit
// true-colour image stored bottom-up.
struct CTgaHeader
{
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 2;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t bitsPerPixel = 24;
    // Bit 0x20 marks top-down rows. Bit 0x10 marks right-to-left rows, which the loader refuses.
    // The low bits count alpha bits, and 9 is refused as more than 8.
    uint8_t descriptor = 0;
};

// Targa words are little-endian, low byte first.
void PutWord(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The body follows the header directly, so any image ID, colour map and pixel data must be laid
// out in it in that order.
std::vector<uint8_t> MakeTga(const CTgaHeader& h, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out;
    out.push_back(h.idLength);
    out.push_back(h.colorMapType);
    out.push_back(h.imageType);
    PutWord(out, h.mapFirst);
    PutWord(out, h.mapLength);
    out.push_back(h.mapEntryBits);
    // The image origin, which these tests leave 0.
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, h.width);
    PutWord(out, h.height);
    out.push_back(h.bitsPerPixel);
    out.push_back(h.descriptor);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A colour-mapped, top-down image of one row of 8-bit indices.
CTgaHeader MappedHeader(uint16_t first, uint16_t length, uint8_t entryBits, uint16_t width)
{
    CTgaHeader h;
    h.colorMapType = 1;
    h.imageType = 1;
    h.mapFirst = first;
    h.mapLength = length;
    h.mapEntryBits = entryBits;
    h.bitsPerPixel = 8;
    h.width = width;
    h.height = 1;
    h.descriptor = 0x20;
    return h;
}

// w and h are set to -1 first so the refusal test can see that a failed load leaves them alone. On
// success, w * h pixels are copied out.
bool Load(const std::vector<uint8_t>& file, std::vector<uint32_t>& pixels, int32_t& w, int32_t& h)
{
    std::unique_ptr<uint32_t[]> data;
    w = h = -1;
    if (!LoadTGAFromMemory(file.data(), file.size(), w, h, data))
        return false;
    pixels.assign(data.get(), data.get() + static_cast<size_t>(w) * static_cast<size_t>(h));
    return true;
}
} // namespace

TEST(TgaLoader, BothRowOrdersLoadTheSamePixels)
{
    // 2 x 2, 24-bit: top row red, green; bottom row blue, white.
    const std::vector<uint8_t> top = {0, 0, 0xFF, 0, 0xFF, 0};
    const std::vector<uint8_t> bottom = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF};
    CTgaHeader h;
    h.width = 2;
    h.height = 2;
    // The default descriptor is bottom-up, so the file lists the bottom row first.
    std::vector<uint8_t> bottomUp = bottom;
    bottomUp.insert(bottomUp.end(), top.begin(), top.end());
    std::vector<uint8_t> topDown = top;
    topDown.insert(topDown.end(), bottom.begin(), bottom.end());

    std::vector<uint32_t> a, b;
    int32_t w, hh;
    ASSERT_TRUE(Load(MakeTga(h, bottomUp), a, w, hh));
    // With 0x20 the same pixels are listed top row first.
    h.descriptor = 0x20;
    ASSERT_TRUE(Load(MakeTga(h, topDown), b, w, hh));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(hh, 2);
    const std::vector<uint32_t> expected = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    EXPECT_EQ(a, expected);
    EXPECT_EQ(b, expected);
}

// Image type 10 is run-length true colour.
TEST(TgaLoader, RunLengthPacketsSpanRowsAndSurplusIsIgnored)
{
    CTgaHeader h;
    h.imageType = 10;
    h.width = 3;
    h.height = 2;
    h.descriptor = 0x20;
    // A run of four spans into the second row; a raw packet of two finishes it.
    const std::vector<uint8_t> body = {0x83, 0x10, 0x20, 0x30, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    std::vector<uint32_t> pixels;
    int32_t w, hh;
    ASSERT_TRUE(Load(MakeTga(h, body), pixels, w, hh));
    const std::vector<uint32_t> expected = {0xFF302010u, 0xFF302010u, 0xFF302010u,
                                            0xFF302010u, 0xFF302010u, 0xFF605040u};
    EXPECT_EQ(pixels, expected);

    // The last packet runs past the end of the image: the surplus is ignored.
    const std::vector<uint8_t> longRun = {0x84, 0x01, 0x02, 0x03, 0x85, 0x04, 0x05, 0x06};
    ASSERT_TRUE(Load(MakeTga(h, longRun), pixels, w, hh));
    EXPECT_EQ(pixels[4], 0xFF030201u);
    EXPECT_EQ(pixels[5], 0xFF060504u);
}

TEST(TgaLoader, PaletteFromEntryTenLeavesOtherEntriesZero)
{
    // Map entries 10 to 29, 24 bits each, and one row of 4 indices.
    CTgaHeader h = MappedHeader(10, 20, 24, 4);
    std::vector<uint8_t> body;
    for (int i = 0; i < 20; ++i)
    {
        body.push_back(static_cast<uint8_t>(i));  // blue
        body.push_back(0x80);
        body.push_back(static_cast<uint8_t>(0xF0 + i / 2));
    }
    // Index 9 lies below the first entry and 30 past the last, so both give 0. Index 10 is entry i
    // = 0, 0xFFF08000. Index 29 is i = 19, with red 0xF0 + 9 = 0xF9 and blue 19 = 0x13.
    body.insert(body.end(), {9, 10, 29, 30});
    std::vector<uint32_t> pixels;
    int32_t w, hh;
    ASSERT_TRUE(Load(MakeTga(h, body), pixels, w, hh));
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[1], 0xFFF08000u);
    EXPECT_EQ(pixels[2], 0xFFF98013u);
    EXPECT_EQ(pixels[3], 0u);

    // The same indices run-length coded (type 9) decode alike.
    h.imageType = 9;
    // Keeps the 60 bytes of colour map and drops the four raw indices.
    body.resize(60);
    // A raw packet of index 9, a run of two 10s, then a raw packet of 29 and 30. That last packet
    // overflows the 4-pixel row, so 30 is dropped.
    body.insert(body.end(), {0x00, 9, 0x81, 10, 0x01, 29, 30});
    std::vector<uint32_t> rle;
    ASSERT_TRUE(Load(MakeTga(h, body), rle, w, hh));
    EXPECT_EQ(rle, (std::vector<uint32_t>{0u, 0xFFF08000u, 0xFFF08000u, 0xFFF98013u}));
}

TEST(TgaLoader, SixteenBitValues)
{
    struct Case
    {
        uint16_t stored;
        uint32_t expected;
    };
    // 16-bit pixels load as opaque R5G6B5. The values fit copying each channel's top bits into its
    // low ones: 5-bit 31 gives (31 << 3) | (31 >> 2) = 255, 5-bit 1 gives 8, and 6-bit 1 gives 4.
    const Case cases[] = {
        {0xFFFF, 0xFFFFFFFFu}, {0xF800, 0xFFFF0000u}, {0x07E0, 0xFF00FF00u},
        {0x001F, 0xFF0000FFu}, {0x0000, 0xFF000000u}, {0x0821, 0xFF080408u},
    };
    for (const Case& c : cases)
    {
        CTgaHeader h;
        h.bitsPerPixel = 16;
        std::vector<uint32_t> pixels;
        int32_t w, hh;
        ASSERT_TRUE(Load(MakeTga(h, {static_cast<uint8_t>(c.stored & 0xFF), static_cast<uint8_t>(c.stored >> 8)}),
                         pixels, w, hh));
        EXPECT_EQ(pixels[0], c.expected) << std::hex << c.stored;
    }

    // 15-bit colour-map entries ignore their top bit; 32-bit entries keep their alpha.
    CTgaHeader h;
    h.colorMapType = 1;
    h.imageType = 1;
    h.mapLength = 1;
    h.mapEntryBits = 15;
    h.bitsPerPixel = 8;
    std::vector<uint32_t> pixels;
    int32_t w, hh;
    // Map entry 0xFC00 has red 31 and bit 15 set; it loads as red 0xFF, opaque. Index 0 follows.
    ASSERT_TRUE(Load(MakeTga(h, {0x00, 0xFC, 0}), pixels, w, hh));
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    h.mapEntryBits = 32;
    // Entry bytes are blue 1, green 2, red 3 and alpha 0x40, followed by index 0.
    ASSERT_TRUE(Load(MakeTga(h, {1, 2, 3, 0x40, 0}), pixels, w, hh));
    EXPECT_EQ(pixels[0], 0x40030201u);
}

TEST(TgaLoader, Refusals)
{
    struct Case
    {
        const char* what;
        CTgaHeader header;
        std::vector<uint8_t> body;
    };
    // Returns a default header with one change applied.
    auto make = [](auto change) {
        CTgaHeader h;
        change(h);
        return h;
    };
    const std::vector<uint8_t> onePixel = {1, 2, 3};
    // Each case changes the default 1 x 1, 24-bit true-colour header. 8-bit pixels are refused in
    // true-colour types, and colour-mapped types are refused with 24-bit pixels. The map must fit
    // within 256 entries, and all data must lie inside the file.
    const Case cases[] = {
        {"greyscale type", make([](CTgaHeader& h) { h.imageType = 3; }), onePixel},
        {"colour map type 2", make([](CTgaHeader& h) { h.colorMapType = 2; }), onePixel},
        {"right to left", make([](CTgaHeader& h) { h.descriptor = 0x10; }), onePixel},
        {"alpha bits above 8", make([](CTgaHeader& h) { h.descriptor = 9; }), onePixel},
        {"pixel depth 15", make([](CTgaHeader& h) { h.bitsPerPixel = 15; }), onePixel},
        {"pixel depth 0", make([](CTgaHeader& h) { h.bitsPerPixel = 0; }), onePixel},
        {"8-bit pixels in a true-colour image", make([](CTgaHeader& h) { h.bitsPerPixel = 8; }), onePixel},
        {"8-bit pixels in a run-length true-colour image",
         make([](CTgaHeader& h) { h.bitsPerPixel = 8; h.imageType = 10; }), {0x80, 1}},
        {"24-bit pixels in a colour-mapped image", make([](CTgaHeader& h) { h.imageType = 1; }), onePixel},
        {"colour map with 24-bit pixels",
         make([](CTgaHeader& h) { h.colorMapType = 1; h.mapLength = 1; h.mapEntryBits = 24; }), {0, 0, 0, 1, 2, 3}},
        {"colour map past 256 entries",
         make([](CTgaHeader& h) {
             // Entries 250 to 256 would need 257 slots. The 22 body bytes are 21 of map and one
             // index.
             h.colorMapType = 1; h.imageType = 1; h.bitsPerPixel = 8;
             h.mapFirst = 250; h.mapLength = 7; h.mapEntryBits = 24;
         }), std::vector<uint8_t>(22, 0)},
        {"colour map entry size 8",
         make([](CTgaHeader& h) {
             h.colorMapType = 1; h.imageType = 1; h.bitsPerPixel = 8; h.mapLength = 1; h.mapEntryBits = 8;
         }), {0, 0}},
        {"zero width", make([](CTgaHeader& h) { h.width = 0; }), onePixel},
        {"size beyond the file", make([](CTgaHeader& h) { h.width = 0xFFFF; h.height = 0xFFFF; }), onePixel},
        {"run-length size beyond the file",
         make([](CTgaHeader& h) { h.imageType = 10; h.width = 0xFFFF; h.height = 0xFFFF; }), {0xFF, 1, 2, 3}},
        {"truncated pixels", make([](CTgaHeader& h) { h.width = 2; }), {1, 2, 3, 4}},
        {"truncated run-length data", make([](CTgaHeader& h) { h.imageType = 10; h.width = 2; }), {0x00, 1, 2, 3}},
        {"truncated colour map",
         make([](CTgaHeader& h) {
             h.colorMapType = 1; h.imageType = 1; h.bitsPerPixel = 8; h.mapLength = 4; h.mapEntryBits = 24;
         }), {1, 2, 3}},
        {"ID longer than the file", make([](CTgaHeader& h) { h.idLength = 200; }), onePixel},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> pixels;
        int32_t w, hh;
        EXPECT_FALSE(Load(MakeTga(c.header, c.body), pixels, w, hh)) << c.what;
        // A refusal leaves the width as Load set it, -1.
        EXPECT_EQ(w, -1) << c.what;
    }
    // A header cut short.
    std::unique_ptr<uint32_t[]> data;
    int32_t w = 0, hh = 0;
    // Five bytes, short of the 18-byte header.
    const uint8_t shortHeader[] = {0, 0, 2, 0, 0};
    EXPECT_FALSE(LoadTGAFromMemory(shortHeader, sizeof shortHeader, w, hh, data));
    EXPECT_FALSE(data);
}

TEST(TgaLoader, EncodedImageReadsBack)
{
    const uint32_t pixels[] = {0x11223344u, 0x80FF0000u, 0x00000000u, 0xFFFFFFFFu, 0x7F010203u, 0x12345678u};
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeTGA(3, 2, pixels, file));
    // 18 header bytes plus 3 x 2 pixels of 4 bytes each.
    ASSERT_EQ(file.size(), 18u + 24u);
    // Byte 2 is the image type (2, uncompressed true colour), byte 16 the pixel depth, and byte 17
    // the descriptor, with 0x20 for top-down rows.
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17], 0x20);
    std::vector<uint32_t> back;
    int32_t w, h;
    ASSERT_TRUE(Load(file, back, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // All four channels come back unchanged, including alpha 0 and 0x7F.
    EXPECT_EQ(back, std::vector<uint32_t>(std::begin(pixels), std::end(pixels)));
    EXPECT_FALSE(EncodeTGA(0, 2, pixels, file));
}

TEST(TgaLoader, SaveWritesAFileThatLoadsBackAndReportsFailure)
{
    CTempFolder folder;
    const uint32_t pixels[] = {0xFF102030u, 0x80405060u, 0x00000000u, 0xFFFFFFFFu};
    const std::string path = folder.File("shot.tga");
    // Save followed by LoadTGA from disk must give back the same four pixels, alpha included.
    ASSERT_TRUE(SaveTGA(path.c_str(), 2, 2, pixels));
    int32_t w = 0;
    int32_t h = 0;
    std::unique_ptr<uint32_t[]> back;
    ASSERT_TRUE(LoadTGA(path.c_str(), w, h, back));
    EXPECT_EQ(std::vector<uint32_t>(back.get(), back.get() + 4), std::vector<uint32_t>(pixels, pixels + 4));
    // Nowhere to write, or nothing to write: false, and no file.
    EXPECT_FALSE(SaveTGA((path + "/below a file.tga").c_str(), 2, 2, pixels));
    EXPECT_FALSE(SaveTGA(folder.File("empty.tga").c_str(), 0, 2, pixels));
    EXPECT_FALSE(SaveTGA(nullptr, 2, 2, pixels));
}

TEST(TgaImage, KeepsTheStoredFormat)
{
    // A colour map from entry 10 with 2 entries (24-bit), and 8-bit indices through it.
    CTGAImage image;
    // Six bytes for two 24-bit entries, then indices 10, 11 and 3.
    const std::vector<uint8_t> mappedFile =
        MakeTga(MappedHeader(10, 2, 24, 3), {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 10, 11, 3});
    ASSERT_TRUE(image.LoadFromMemory(mappedFile.data(), mappedFile.size()));
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_P8);
    uint8_t* pixels = nullptr;
    ASSERT_TRUE(image.GetPixels(pixels));
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 3), (std::vector<uint8_t>{10, 11, 3}));
    ASSERT_NE(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetPalette()[10], 0xFF302010u);
    EXPECT_EQ(image.GetPalette()[11], 0xFF605040u);
    // Entry 3 lies outside the stored entries 10 and 11 and stays 0.
    EXPECT_EQ(image.GetPalette()[3], 0u);

    // 16-bit words as stored (read as R5G6B5), bottom-up rows turned top-down.
    CTgaHeader words;
    words.width = 1;
    words.height = 2;
    words.bitsPerPixel = 16;
    // The bottom row, 0xF800, comes first in the file, then the top row, 0x001F.
    const std::vector<uint8_t> wordsFile = MakeTga(words, {0x00, 0xF8, 0x1F, 0x00});
    ASSERT_TRUE(image.LoadFromMemory(wordsFile.data(), wordsFile.size()));
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_R5G6B5);
    ASSERT_TRUE(image.GetPixels(pixels));
    // The bytes as stored in each word, top row first.
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{0x1F, 0x00, 0x00, 0xF8}));
    EXPECT_EQ(image.GetPalette(), nullptr);

    // 24 bits become A8R8G8B8; a refused file leaves the image empty.
    const std::vector<uint8_t> trueColour = MakeTga(CTgaHeader(), {0x10, 0x20, 0x30});
    ASSERT_TRUE(image.LoadFromMemory(trueColour.data(), trueColour.size()));
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_A8R8G8B8);
    ASSERT_TRUE(image.GetPixels(pixels));
    // The blue, green and red bytes kept in order, with 0xFF added as the fourth byte.
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 4), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF}));
    CTgaHeader grey;
    grey.imageType = 3;
    const std::vector<uint8_t> greyFile = MakeTga(grey, {0x10, 0x20, 0x30});
    // The failed load also clears the image that the previous load filled.
    EXPECT_FALSE(image.LoadFromMemory(greyFile.data(), greyFile.size()));
    EXPECT_EQ(image.GetFormat(), PIXELFORMAT_NONE);
    EXPECT_EQ(image.GetWidth(), 0);
}

TEST(TgaImage, SaveWritesWhatLoadTGAReadsBack)
{
    CTempFolder folder;
    // An image of indices is written through its palette; a 16-bit one stays opaque.
    const std::vector<uint8_t> mappedFile = MakeTga(MappedHeader(0, 2, 32, 2), {1, 2, 3, 4, 5, 6, 7, 8, 1, 0});
    CTgaHeader words;
    words.bitsPerPixel = 16;
    // For the 16-bit pixel 0xF800, Save writes red 0xF8 with opaque alpha. LoadTGA of this 16-bit
    // file itself gives red 0xFF.
    const std::vector<uint8_t> wordsFile = MakeTga(words, {0x00, 0xF8});
    const struct
    {
        const std::vector<uint8_t>* file;
        std::vector<uint32_t> saved;
    } kCases[] = {
        {&mappedFile, {0x08070605u, 0x04030201u}},
        {&wordsFile, {0xFFF80000u}},
    };
    const std::string path = folder.File("image.tga");
    for (const auto& c : kCases)
    {
        CTGAImage image;
        ASSERT_TRUE(image.LoadFromMemory(c.file->data(), c.file->size()));
        ASSERT_TRUE(image.Save(path.c_str()));
        int32_t w = 0;
        int32_t h = 0;
        std::unique_ptr<uint32_t[]> back;
        ASSERT_TRUE(LoadTGA(path.c_str(), w, h, back));
        EXPECT_EQ(std::vector<uint32_t>(back.get(), back.get() + c.saved.size()), c.saved);
        // The same image through the UTF-16 path.
        CTGAImage again;
        // Each byte of the path is widened to one char16_t.
        const std::u16string widePath(path.begin(), path.end());
        ASSERT_TRUE(again.Load(widePath.c_str()));
        // The file Save wrote holds 32-bit pixels, so it loads as A8R8G8B8.
        EXPECT_EQ(again.GetFormat(), PIXELFORMAT_A8R8G8B8);
        EXPECT_TRUE(again.Save(widePath.c_str()));
    }
    CTGAImage empty;
    // An image with nothing loaded is not saved.
    EXPECT_FALSE(empty.Save(path.c_str()));
}
