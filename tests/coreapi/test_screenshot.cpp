// Screenshots: the overlay stamp (straight channels, clipped to the frame), the file
// writer (header, row order, no partial files), and the renderer's refusal without BGRA.
#include "drawharness.h"
#include "oglrenderer.h"
#include "renderlog.h"
#include "screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ScreenshotOverlay, PlanesAndStamp)
{
    // Top row: opaque pure red, fully transparent; bottom row: opaque blue, half-alpha green.
    const std::vector<uint32_t> overlay = {0xFFFF0000u, 0x00FFFFFFu, 0xFF0000FFu, 0x8000FF00u};
    CScreenshotOverlay stamp;
    ASSERT_TRUE(stamp.Prepare(2, 2, overlay.data()));

    // A bottom-up 3 x 3 buffer of grey 0x80 with alpha 0.
    std::vector<uint32_t> buffer(9, 0x00808080u);
    stamp.Stamp(3, 3, buffer.data(), 0, 0, 2, 2);
    // The overlay's bottom row lands on buffer row 0; its colours keep their channels.
    EXPECT_EQ(buffer[0], 0xFF0000FEu);  // opaque blue, 255 x 255 / 256
    EXPECT_EQ(buffer[1], 0xFF3FBE3Fu);  // grey under half-alpha green: 63 + 127
    EXPECT_EQ(buffer[3], 0xFFFE0000u);  // opaque red
    EXPECT_EQ(buffer[4], 0xFF7F7F7Fu);  // transparent: grey lowered one step by the truncation
    EXPECT_EQ(buffer[2], 0x00808080u);  // outside the overlay
    EXPECT_EQ(buffer[6], 0x00808080u);
}

TEST(ScreenshotOverlay, LargerThanTheFrameIsClipped)
{
    std::vector<uint32_t> overlay(50 * 40, 0xFFFFFFFFu);
    overlay[static_cast<size_t>(39) * 50] = 0xFF00FF00u;  // bottom-left pixel
    CScreenshotOverlay stamp;
    ASSERT_TRUE(stamp.Prepare(50, 40, overlay.data()));
    std::vector<uint32_t> buffer(8 * 4, 0u);
    // Address sanitising catches any write outside the 8 x 4 buffer.
    stamp.Stamp(8, 4, buffer.data(), 0, 0, 50, 40);
    EXPECT_EQ(buffer[0], 0xFF00FE00u);
    EXPECT_EQ(buffer[31], 0xFFFEFEFEu);
    stamp.Stamp(8, 4, buffer.data(), 6, 3, 50, 40);
    stamp.Stamp(8, 4, buffer.data(), -60, -60, 50, 40);
    EXPECT_FALSE(CScreenshotOverlay().IsLoaded());
}

TEST(ScreenshotFile, HeaderRowsAndNoPartialFile)
{
    CTempFolder folder;
    const std::string path = folder.File("shot.tga");
    // Bottom-up: row 0 is the image's bottom row.
    const std::vector<uint32_t> bottomUp = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u,
                                            0xFF000005u, 0xFF000006u};
    ASSERT_TRUE(WriteScreenshotFile(path.c_str(), 2, 3, bottomUp.data()));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    ASSERT_EQ(bytes.size(), 18u + 24u);
    const std::vector<uint8_t> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 3, 0, 32, 0x20};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18), header);
    // Top row first, each pixel as blue, green, red, alpha.
    EXPECT_EQ(bytes[18], 5);
    EXPECT_EQ(bytes[22], 6);
    EXPECT_EQ(bytes[38], 2);
    EXPECT_EQ(bytes[21], 0xFF);

    // A target that cannot be replaced (here a folder): false, and no temporary file left.
    const std::string blocked = folder.File("blocked.tga");
    std::filesystem::create_directory(blocked);
    EXPECT_FALSE(WriteScreenshotFile(blocked.c_str(), 2, 3, bottomUp.data()));
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

TEST(ScreenshotFile, WithoutBGRATheRendererRefuses)
{
    struct CLog final : CRenderLogSink
    {
        void Line(const char* text) override { lines.emplace_back(text); }
        std::vector<std::string> lines;
    } log;
    SetRenderLogSink(&log);
    COGLRenderer r;
    r.m_hasBGRA = false;
    EXPECT_FALSE(r.SaveScreenshot("/tmp/never.tga"));
    SetRenderLogSink(nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Screenshot dumping requires bgra support, not found");
}
