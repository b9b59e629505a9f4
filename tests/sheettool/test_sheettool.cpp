// The sheet tool: frames laid out on power-of-two pages, and the command line the content
// build runs, read back by the game's own sheet reader.
#include "drawharness.h"
#include "spritesheet.h"
#include "spritesheetwriter.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::vector<uint32_t> Solid(int32_t width, int32_t height, uint32_t colour)
{
    return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
}

int RunTool(const std::string& arguments)
{
    return std::system((std::string(ORBITFALL_BIN_DIR) + "/sheettool " + arguments + " 2>/dev/null").c_str());
}
} // namespace

TEST(SheetPacking, FramesFillPowerOfTwoPagesInRows)
{
    // 48 x 32 frames on pages of at most 128: two across, four down, eight a page.
    std::vector<std::vector<uint32_t>> frames;
    for (uint32_t i = 0; i < 10; ++i)
        frames.push_back(Solid(48, 32, 0xFF000000u | i));
    CSpriteSheetSource sheet;
    std::string error;
    ASSERT_TRUE(PackSpriteSheet(48, 32, frames, 128, SHEETPAGE_RAW, sheet, error)) << error;
    ASSERT_EQ(sheet.m_pages.size(), 2u);
    EXPECT_EQ(sheet.m_pages[0].m_width, 128);
    EXPECT_EQ(sheet.m_pages[0].m_height, 128);
    // The last page only as large as its two frames need.
    EXPECT_EQ(sheet.m_pages[1].m_width, 128);
    EXPECT_EQ(sheet.m_pages[1].m_height, 32);
    ASSERT_EQ(sheet.m_frames.size(), 10u);
    EXPECT_EQ(sheet.m_frames[3].m_page, 0u);
    EXPECT_FLOAT_EQ(sheet.m_frames[3].m_left, 48.0f / 128.0f);
    EXPECT_FLOAT_EQ(sheet.m_frames[3].m_top, 32.0f / 128.0f);
    EXPECT_EQ(sheet.m_frames[9].m_page, 1u);
    EXPECT_FLOAT_EQ(sheet.m_frames[9].m_left, 48.0f / 128.0f);
    EXPECT_FLOAT_EQ(sheet.m_frames[9].m_top, 0.0f);
    EXPECT_EQ(sheet.m_pages[0].m_pixels[32 * 128 + 48], 0xFF000003u);
    EXPECT_EQ(sheet.m_pages[1].m_pixels[31 * 128 + 95], 0xFF000009u);

    EXPECT_FALSE(PackSpriteSheet(256, 32, frames, 128, SHEETPAGE_RAW, sheet, error));
    EXPECT_FALSE(PackSpriteSheet(48, 32, {}, 128, SHEETPAGE_RAW, sheet, error));
    frames.push_back(Solid(32, 32, 0));
    EXPECT_FALSE(PackSpriteSheet(48, 32, frames, 128, SHEETPAGE_RAW, sheet, error));
    EXPECT_NE(error.find("48 x 32"), std::string::npos) << error;
}

TEST(SheetTool, CommandLinePacksTargaFramesIntoASheet)
{
    CTempFolder folder;
    std::vector<uint32_t> first = Solid(16, 8, 0xFF102030u);
    first[5] = 0x00FFFFFFu;
    ASSERT_TRUE(WriteTargaFixture(folder.File("a.tga"), 16, 8, first));
    ASSERT_TRUE(WriteTargaFixture(folder.File("b.tga"), 16, 8, Solid(16, 8, 0x80405060u)));
    ASSERT_TRUE(WriteTargaFixture(folder.File("big.tga"), 32, 8, Solid(32, 8, 0)));
    const std::string frames = " " + folder.File("a.tga") + " " + folder.File("b.tga");

    for (const char* storage : {"raw", "jp2", "j2k"})
    {
        SCOPED_TRACE(storage);
        const std::string out = folder.File(std::string(storage) + ".spr");
        ASSERT_EQ(RunTool("-blend 3 -storage " + std::string(storage) + " " + out + frames), 0);
        CSpriteSheet sheet;
        ASSERT_TRUE(sheet.ReadSpr(out.c_str()));
        EXPECT_EQ(sheet.m_blendMode, 3u);
        ASSERT_EQ(sheet.GetFrameCount(), 2u);
        ASSERT_EQ(sheet.m_pages.size(), 1u);
        const CSpritePage& page = sheet.m_pages[0];
        EXPECT_EQ(page.m_width, 32u);
        EXPECT_EQ(page.m_height, 8u);
        EXPECT_EQ(page.m_pixels[0], 0xFF102030u);
        EXPECT_EQ(page.m_pixels[5], 0x00FFFFFFu);
        EXPECT_EQ(page.m_pixels[16], 0x80405060u);
        EXPECT_FLOAT_EQ(sheet.m_frames[1].m_left, 0.5f);
    }

    // Opaque and additive sheets keep no alpha: a pixel is stored as it shows over black, so a
    // half-transparent white edge is half bright, not full white.
    for (const char* blend : {"0", "1"})
    {
        SCOPED_TRACE(blend);
        const std::string out = folder.File(std::string("additive") + blend + ".spr");
        ASSERT_EQ(RunTool(std::string("-blend ") + blend + " " + out + frames), 0);
        CSpriteSheet sheet;
        ASSERT_TRUE(sheet.ReadSpr(out.c_str()));
        const CSpritePage& page = sheet.m_pages[0];
        EXPECT_EQ(page.m_pixels[0], 0xFF102030u);
        EXPECT_EQ(page.m_pixels[5], 0xFF000000u);
        EXPECT_EQ(page.m_pixels[16], 0xFF202830u);
    }

    // Refused, and nothing written: a frame of another size, a frame that is missing, options
    // the tool does not know.
    const std::string none = folder.File("none.spr");
    EXPECT_NE(RunTool(none + frames + " " + folder.File("big.tga")), 0);
    EXPECT_NE(RunTool(none + " " + folder.File("missing.tga")), 0);
    EXPECT_NE(RunTool("-blend 5 " + none + frames), 0);
    EXPECT_NE(RunTool("-storage png " + none + frames), 0);
    EXPECT_NE(RunTool(none), 0);
    EXPECT_FALSE(std::filesystem::exists(none));
}
