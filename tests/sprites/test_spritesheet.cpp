// Reading ".spr" sheets: fixtures written byte by byte for the format's own examples and the
// files that must be refused, and sheets made by the sheet writer for the JPEG-2000 pages.
#include "greyjpeg2000.h"
#include "jpeg2000.h"
#include "spritesheet.h"
#include "spritesheetwriter.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace
{
// Little-endian bytes of a sheet, field by field.
class CBytes
{
public:
    CBytes& U8(uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    // Writes the lowest byte first, so 0x01020304 goes out as 04 03 02 01; for a four-channel raw
    // pixel this means U32(0xAARRGGBB) stores the bytes blue, green, red, alpha, and the pixel
    // reads back as the same number.
    CBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Copies the float's IEEE-754 single-precision bits unchanged, so frame edges such as 0.25f
    // reach the reader exactly as the test compares them.
    CBytes& F32(float f)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    CBytes& Raw(const std::vector<uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Magic 'S','P','R' and version byte 5, then blend mode, frame width, frame height and page
    // count as 32-bit fields; negative sizes are cast, so -2 is written as 0xFFFFFFFE for the
    // "frame height below 0" case.
    CBytes& Header(uint32_t blend, int32_t frameWidth, int32_t frameHeight, uint32_t pages)
    {
        return U8('S').U8('P').U8('R').U8(5).U32(blend).U32(static_cast<uint32_t>(frameWidth))
            .U32(static_cast<uint32_t>(frameHeight)).U32(pages);
    }
    const std::vector<uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Hands the reader the whole buffer with its size, including an empty one.
bool Read(CSpriteSheet& sheet, const std::vector<uint8_t>& bytes)
{
    return sheet.ReadSprFromMemory(bytes.data(), bytes.size());
}

// Mixes each row-order pixel index into all four bytes with different multipliers, so neighbours
// differ in every channel and alpha is not constant: index 0 gives 0x03000507, index 1 gives
// 0x4A0D223C.
std::vector<uint32_t> Pattern(int32_t width, int32_t height)
{
    std::vector<uint32_t> pixels;
    for (int32_t i = 0; i < width * height; ++i)
    {
        const uint32_t n = static_cast<uint32_t>(i);
        pixels.push_back(((n * 71u + 3u) & 0xFF) << 24 | ((n * 13u) & 0xFF) << 16 | ((n * 29u + 5u) & 0xFF) << 8 |
                         ((n * 53u + 7u) & 0xFF));
    }
    return pixels;
}

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's fatal assertions only compile in
// functions returning void; a failed encode leaves the stream short and the later read fails
// instead.
std::vector<uint8_t> Stream(int32_t width, int32_t height, bool alpha, Jpeg2000Container container)
{
    std::vector<uint8_t> stream;
    const std::vector<uint32_t> pixels = Pattern(width, height);
    EXPECT_TRUE(EncodeJPEG2000(width, height, pixels.data(), alpha, container, stream));
    return stream;
}
} // namespace

TEST(SpriteSheetFile, RawPagesBecomeTopDownPixels)
{
    // Three-channel pages read blue, green, red and come out opaque.
    CSpriteSheet opaque;
    // After the header each page is width, height and a storage field (0 for raw pixels, 1 for a
    // JPEG-2000 stream preceded by its length); then comes the frame count, here 0.
    ASSERT_TRUE(Read(opaque, CBytes()
                                 .Header(0, 1, 1, 1)
                                 .U32(2).U32(1).U32(0)
                                 .U8(1).U8(2).U8(3).U8(4).U8(5).U8(6)
                                 .U32(0)
                                 .Get()));
    ASSERT_EQ(opaque.m_pages.size(), 1u);
    // The first three bytes 1, 2, 3 are blue, green, red, giving red 3, green 2, blue 1 and alpha
    // 0xFF.
    EXPECT_EQ(opaque.m_pages[0].m_pixels[0], 0xFF030201u);
    EXPECT_EQ(opaque.m_pages[0].m_pixels[1], 0xFF060504u);

    // Four-channel pages keep the file's alpha bytes.
    CSpriteSheet blended;
    // Blend mode 2 takes four bytes per pixel, so this 1 x 2 page needs eight: 1, 2, 3, 0x40
    // becomes 0x40030201.
    ASSERT_TRUE(Read(blended, CBytes()
                                  .Header(2, 1, 1, 1)
                                  .U32(1).U32(2).U32(0)
                                  .U8(1).U8(2).U8(3).U8(0x40).U8(4).U8(5).U8(6).U8(0)
                                  .U32(0)
                                  .Get()));
    EXPECT_EQ(blended.m_pages[0].m_pixels[0], 0x40030201u);
    EXPECT_EQ(blended.m_pages[0].m_pixels[1], 0x00060504u);
    EXPECT_EQ(blended.m_blendMode, 2u);
}

TEST(SpriteSheetFile, FrameEdgesComeFromTheirPage)
{
    // The top edge is stored before the left; right and bottom follow from the sizes.
    std::vector<uint8_t> page(256 * 128 * 3, 0);
    CSpriteSheet sheet;
    // A frame record is its page index, then the top edge, then the left edge, both as fractions
    // of the page.
    ASSERT_TRUE(Read(sheet, CBytes()
                                .Header(1, 64, 32, 1)
                                .U32(256).U32(128).U32(0).Raw(page)
                                .U32(2)
                                .U32(0).F32(0.25f).F32(0.5f)
                                .U32(0).F32(0.0f).F32(0.0f)
                                .Get()));
    ASSERT_EQ(sheet.GetFrameCount(), 2u);
    const CSpriteFrame& frame = sheet.m_frames[0];
    EXPECT_FLOAT_EQ(frame.m_left, 0.5f);
    EXPECT_FLOAT_EQ(frame.m_top, 0.25f);
    // Right is left plus frame width over page width: 0.5 + 64 / 256 = 0.75; bottom is 0.25 + 32 /
    // 128 = 0.5.
    EXPECT_FLOAT_EQ(frame.m_right, 0.75f);
    EXPECT_FLOAT_EQ(frame.m_bottom, 0.5f);
    EXPECT_EQ(sheet.m_frameWidth, 64);
    EXPECT_EQ(sheet.m_frameHeight, 32);
    EXPECT_TRUE(sheet.IsInUse());
}

TEST(SpriteSheetFile, Jpeg2000PagesDecodeBitExact)
{
    // Both containers, with and without alpha: opaque and additive sheets store three
    // components and read alpha 255, the others four.
    struct
    {
        uint32_t blend;
        SheetPageStorage storage;
    } const cases[] = {{0, SHEETPAGE_JP2}, {1, SHEETPAGE_CODESTREAM}, {2, SHEETPAGE_JP2}, {3, SHEETPAGE_CODESTREAM},
                       {4, SHEETPAGE_JP2}};
    for (const auto& c : cases)
    {
        // Tags any failure inside the loop with the case that produced it.
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " storage " << c.storage);
        CSpriteSheetSource source;
        source.m_blendMode = c.blend;
        source.m_frameWidth = 8;
        source.m_frameHeight = 4;
        CSheetPage page;
        page.m_width = 16;
        page.m_height = 8;
        page.m_pixels = Pattern(16, 8);
        page.m_storage = c.storage;
        source.m_pages.push_back(page);
        source.m_pages.push_back(page);
        // A frame on the second page at top 0.5, left 0.5: right is 0.5 + 8 / 16 = 1.0 and bottom
        // 0.5 + 4 / 8 = 1.0, checked below.
        source.m_frames.push_back({1, 0.5f, 0.5f});
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodeSpriteSheet(source, bytes));
        CSpriteSheet sheet;
        ASSERT_TRUE(Read(sheet, bytes));
        ASSERT_EQ(sheet.m_pages.size(), 2u);
        const bool alpha = c.blend >= 2;
        for (const CSpritePage& read : sheet.m_pages)
        {
            ASSERT_EQ(read.m_width, 16u);
            ASSERT_EQ(read.m_height, 8u);
            for (size_t i = 0; i < page.m_pixels.size(); ++i)
                ASSERT_EQ(read.m_pixels[i], alpha ? page.m_pixels[i] : (page.m_pixels[i] | 0xFF000000u)) << i;
        }
        EXPECT_FLOAT_EQ(sheet.m_frames[0].m_right, 1.0f);
        EXPECT_FLOAT_EQ(sheet.m_frames[0].m_bottom, 1.0f);
    }
}

TEST(SpriteSheetFile, APageIsTheTopLeftOfALargerImageAndRawPagesHaveNoSideLimit)
{
    // A 5 x 3 page stored as a 13 x 7 image takes the image's top-left region.
    const std::vector<uint8_t> stream = Stream(13, 7, true, JPEG2000_CODESTREAM);
    const std::vector<uint32_t> image = Pattern(13, 7);
    CSpriteSheet sheet;
    // The page record declares 5 x 3 and the JPEG-2000 storage field, followed by the stream's
    // length and bytes, while the stream itself is 13 x 7.
    ASSERT_TRUE(Read(sheet, CBytes()
                                .Header(2, 5, 3, 1)
                                .U32(5).U32(3).U32(1).U32(static_cast<uint32_t>(stream.size())).Raw(stream)
                                .U32(1).U32(0).F32(0.0f).F32(0.0f)
                                .Get()));
    ASSERT_EQ(sheet.m_pages.size(), 1u);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            ASSERT_EQ(sheet.m_pages[0].m_pixels[y * 5 + x], image[y * 13 + x]) << x << "," << y;

    // The side limit guards JPEG-2000 decoding only: a raw page pays for its pixels in bytes.
    const std::vector<uint8_t> wide(4096 * 3, 0x7F);
    CSpriteSheet raw;
    // 4096 raw pixels of three bytes each, all 0x7F; the 2049-wide JPEG-2000 case below is
    // refused, while this wider raw page reads.
    ASSERT_TRUE(Read(raw, CBytes().Header(0, 1, 1, 1).U32(4096).U32(1).U32(0).Raw(wide).U32(0).Get()));
    EXPECT_EQ(raw.m_pages[0].m_width, 4096u);
    EXPECT_EQ(raw.m_pages[0].m_pixels[4095], 0xFF7F7F7Fu);
}

TEST(SpriteSheetFile, MalformedSheetsAreRefusedAndLeaveNothing)
{
    // Exactly 32 bytes, one four-channel 4 x 2 raw page, so the reference sheet and most cases use
    // it whole.
    const std::vector<uint8_t> pixels(4 * 2 * 4, 0x7F);
    const std::vector<uint8_t> rgba = Stream(4, 2, true, JPEG2000_CODESTREAM);
    const std::vector<uint8_t> rgb = Stream(4, 2, false, JPEG2000_JP2);
    std::vector<uint8_t> grey;
    ASSERT_TRUE(EncodeGreyJPEG2000(4, 2, 0x40, grey));
    const auto length = [](const std::vector<uint8_t>& v) { return static_cast<uint32_t>(v.size()); };
    // A good alpha sheet of one 4 x 2 page, for reference.
    const auto good = [&] {
        // Blend 2, 2 x 2 frames, one 4 x 2 raw page and one frame at the page's corner; each case
        // below departs from this in one field or by truncation.
        return CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(0).Raw(pixels).U32(1).U32(0).F32(0).F32(0);
    };
    // Among the cases, "raw pixels cut short" gives 31 of 32 bytes, "more pages than bytes" claims
    // 1000 pages after one, "stream of another size" declares 4 x 4 for a 4 x 2 stream, and
    // "stream longer than the file" claims one byte more than follows.
    struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"empty", {}},
        {"not a sheet", CBytes().U8('S').U8('P').U8('Q').U8(5).Get()},
        {"version 4", CBytes().U8('S').U8('P').U8('R').U8(4).U32(2).U32(2).U32(2).U32(0).U32(0).Get()},
        {"version 6", CBytes().U8('S').U8('P').U8('R').U8(6).U32(2).U32(2).U32(2).U32(0).U32(0).Get()},
        {"ends in the header", CBytes().Header(2, 2, 2, 1).Get()},
        {"blend mode 5", CBytes().Header(5, 2, 2, 0).U32(0).Get()},
        {"blend mode without a mode", CBytes().Header(0x7FFFFFFF, 2, 2, 0).U32(0).Get()},
        {"frame width 0", CBytes().Header(2, 0, 2, 0).U32(0).Get()},
        {"frame height below 0", CBytes().Header(2, 2, -2, 0).U32(0).Get()},
        {"page width 0", CBytes().Header(2, 2, 2, 1).U32(0).U32(2).U32(0).U32(0).Get()},
        {"page height 0", CBytes().Header(2, 2, 2, 1).U32(4).U32(0).U32(0).U32(0).Get()},
        // 65536 x 65536 x 4 is 0 in 32 bits.
        {"page size wrapping 32 bits", CBytes().Header(2, 2, 2, 1).U32(65536).U32(65536).U32(0).Raw(pixels).U32(0).Get()},
        {"wide raw page with too few pixels", CBytes().Header(2, 2, 2, 1).U32(2049).U32(1).U32(0).Raw(pixels).U32(0).Get()},
        {"JPEG-2000 page wider than the decoder takes",
         CBytes().Header(2, 2, 2, 1).U32(2049).U32(1).U32(1).U32(length(rgba)).Raw(rgba).U32(0).Get()},
        {"compression level 2", CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(2).Raw(pixels).U32(0).Get()},
        {"raw pixels cut short",
         CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(0).Raw(std::vector<uint8_t>(31, 0)).Get()},
        {"more pages than bytes", CBytes().Header(2, 2, 2, 1000).U32(4).U32(2).U32(0).Raw(pixels).Get()},
        {"page index past the pages", CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(0).Raw(pixels).U32(1).U32(1)
                                          .F32(0).F32(0).Get()},
        {"more frames than bytes", CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(0).Raw(pixels).U32(2).U32(0)
                                       .F32(0).F32(0).Get()},
        {"ends inside a frame", CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(0).Raw(pixels).U32(1).U32(0)
                                    .F32(0).Get()},
        {"no frame count", CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(0).Raw(pixels).Get()},
        {"stream longer than the file", CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(1).U32(length(rgba) + 1)
                                            .Raw(rgba).U32(0).Get()},
        {"stream of another size", CBytes().Header(2, 2, 2, 1).U32(4).U32(4).U32(1).U32(length(rgba)).Raw(rgba)
                                       .U32(0).Get()},
        {"stream without alpha on an alpha sheet",
         CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(1).U32(length(rgb)).Raw(rgb).U32(0).Get()},
        {"grey stream", CBytes().Header(0, 2, 2, 1).U32(4).U32(2).U32(1).U32(length(grey)).Raw(grey).U32(0).Get()},
        {"stream cut in half", CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(1).U32(length(rgba) / 2)
                                   .Raw(std::vector<uint8_t>(rgba.begin(), rgba.begin() + rgba.size() / 2))
                                   .U32(0).Get()},
        {"no stream at all", CBytes().Header(2, 2, 2, 1).U32(4).U32(2).U32(1).U32(0).U32(0).Get()},
    };
    {
        // The reference reads, so each case fails for its own reason.
        CSpriteSheet sheet;
        EXPECT_TRUE(Read(sheet, good().Get()));
    }
    // Counts the bytes could hold but no sheet can mean: a page per texture the renderer has and
    // one more, and a frame more than a sprite can count.
    CBytes pages = CBytes().Header(2, 1, 1, kMaxSpriteSheetPages + 1);
    // Each page is 1 x 1 raw with one four-byte pixel, so every page's bytes are present and only
    // the count breaks a limit.
    for (uint32_t i = 0; i <= kMaxSpriteSheetPages; ++i)
        pages.U32(1).U32(1).U32(0).U32(0xFF7F7F7Fu);
    // Writes as many 12-byte frame records as the count claims, so the frames fit the file and
    // only their number is refused.
    CBytes frames = CBytes().Header(2, 1, 1, 1).U32(1).U32(1).U32(0).U32(0xFF7F7F7Fu).U32(kMaxSpriteSheetFrames + 1);
    for (uint32_t i = 0; i <= kMaxSpriteSheetFrames; ++i)
        frames.U32(0).F32(0).F32(0);
    // Completes the page file with a frame count of 1 and one frame, so it would otherwise parse.
    for (const auto& c : {std::make_pair("a page more than the textures", pages.U32(1).U32(0).F32(0).F32(0).Get()),
                          std::make_pair("a frame more than a sprite counts", frames.Get())})
    {
        CSpriteSheet sheet;
        EXPECT_FALSE(Read(sheet, c.second)) << c.first;
        EXPECT_TRUE(sheet.m_pages.empty()) << c.first;
    }
    for (const auto& c : cases)
    {
        CSpriteSheet sheet;
        EXPECT_FALSE(Read(sheet, c.bytes)) << c.what;
        // Nothing of the refused file stays in the slot: it is still free.
        EXPECT_FALSE(sheet.IsInUse()) << c.what;
        EXPECT_TRUE(sheet.m_pages.empty()) << c.what;
        EXPECT_TRUE(sheet.m_frames.empty()) << c.what;
        // Applies even to cases that got past a header naming blend mode 2: a refused read leaves
        // the default mode.
        EXPECT_EQ(sheet.m_blendMode, static_cast<uint32_t>(SPRITEBLEND_NONE)) << c.what;
    }
}

TEST(SpriteSheetFile, ReadsFilesFromTheDisk)
{
    CTempFolder folder;
    // Blend 3 takes four-channel pixels; 0xFF0000FF written by U32 is the bytes FF 00 00 FF, which
    // read back as 0xFF0000FF.
    const std::vector<uint8_t> bytes = CBytes().Header(3, 1, 1, 1).U32(1).U32(1).U32(0).U32(0xFF0000FFu).U32(1)
                                           .U32(0).F32(0).F32(0).Get();
    const std::string path = folder.File("one.spr");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before ReadSpr opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    CSpriteSheet sheet;
    ASSERT_TRUE(sheet.ReadSpr(path.c_str()));
    EXPECT_EQ(sheet.m_pages[0].m_pixels[0], 0xFF0000FFu);
    CSpriteSheet missing;
    EXPECT_FALSE(missing.ReadSpr(folder.File("none.spr").c_str()));
    EXPECT_FALSE(missing.ReadSpr(nullptr));
}

TEST(SpriteSheetFile, AverageColourOfAFrame)
{
    // A 4 x 2 page: the left half grey 0x20 with alpha 0x80, the right half red; frames of 2 x 2.
    std::vector<uint8_t> page;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool left = x < 2;
            // Each pixel is four bytes in blue, green, red, alpha order: the left pair 0x20 grey
            // at alpha 0x80, the right pair pure red, opaque.
            page.insert(page.end(), {static_cast<uint8_t>(left ? 0x20 : 0x00), static_cast<uint8_t>(left ? 0x20 : 0x00),
                                     static_cast<uint8_t>(left ? 0x20 : 0xFF), static_cast<uint8_t>(left ? 0x80 : 0xFF)});
        }
    CSpriteSheet sheet;
    ASSERT_TRUE(Read(sheet, CBytes()
                                .Header(2, 2, 2, 1)
                                .U32(4).U32(2).U32(0).Raw(page)
                                .U32(3)
                                .U32(0).F32(0).F32(0)
                                .U32(0).F32(0).F32(0.5f)
                                .U32(0).F32(0).F32(0.25f)
                                .Get()));
    EXPECT_EQ(sheet.GetFrameAverageColour(0), 0x80202020u);
    EXPECT_EQ(sheet.GetFrameAverageColour(1), 0xFFFF0000u);
    // Half of each: (0x20 + 0) / 2 = 0x10 for green and blue, (0x20 + 0xFF) / 2 = 0x8F red.
    EXPECT_EQ(sheet.GetFrameAverageColour(2), 0xBF8F1010u);
    // Index 3 equals the frame count of 3, so it names no frame and gives 0.
    EXPECT_EQ(sheet.GetFrameAverageColour(3), 0u);
}
