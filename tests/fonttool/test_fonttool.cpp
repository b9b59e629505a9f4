// The fonts the content build renders: every character on one page, in rectangles that do not
// overlap and hold the glyph's ink, sizes that grow from font 0 to font 3, a system font whose
// lines fit the console's 15-pixel spacing, and glyph files the game's reader takes as they are.
#include "fontatlas.h"
#include "fontglyphs.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
uint32_t AlphaAt(const CFontAtlas& atlas, int32_t x, int32_t y)
{
    return atlas.m_pixels[static_cast<size_t>(y) * static_cast<size_t>(atlas.m_pageWidth) + static_cast<size_t>(x)] >>
           24;
}

// The ink inside a glyph's rectangle.
uint32_t InkOf(const CFontAtlas& atlas, const CAtlasGlyph& glyph)
{
    uint32_t ink = 0;
    for (int32_t y = glyph.m_top; y < glyph.m_top + glyph.m_height; ++y)
        for (int32_t x = glyph.m_left; x < glyph.m_left + glyph.m_width; ++x)
            ink += AlphaAt(atlas, x, y);
    return ink;
}
} // namespace

TEST(FontTool, EveryFontHoldsItsCharactersInSeparateRectanglesOnOnePage)
{
    const std::vector<int32_t> codes = GetFontCodes();
    ASSERT_EQ(codes.size(), 95u + 96u);
    for (const CFontStyle& style : GetFontStyles())
    {
        SCOPED_TRACE(style.m_name);
        CFontAtlas atlas;
        ASSERT_TRUE(BuildFontAtlas(style, atlas));
        EXPECT_LE(atlas.m_pageWidth, 512);
        EXPECT_LE(atlas.m_pageHeight, atlas.m_pageWidth);
        ASSERT_EQ(atlas.m_glyphs.size(), codes.size());

        // Coverage that lies in no rectangle would be ink the game never draws.
        std::vector<bool> covered(atlas.m_pixels.size(), false);
        for (size_t i = 0; i < atlas.m_glyphs.size(); ++i)
        {
            const CAtlasGlyph& glyph = atlas.m_glyphs[i];
            EXPECT_EQ(glyph.m_code, codes[i]);
            EXPECT_EQ(glyph.m_height, atlas.m_lineHeight);
            EXPECT_GT(glyph.m_advance, 0);
            ASSERT_GE(glyph.m_left, 1);
            ASSERT_GE(glyph.m_top, 1);
            ASSERT_LT(glyph.m_left + glyph.m_width, atlas.m_pageWidth);
            ASSERT_LT(glyph.m_top + glyph.m_height, atlas.m_pageHeight);
            for (int32_t y = glyph.m_top; y < glyph.m_top + glyph.m_height; ++y)
                for (int32_t x = glyph.m_left; x < glyph.m_left + glyph.m_width; ++x)
                {
                    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(atlas.m_pageWidth) +
                                      static_cast<size_t>(x);
                    EXPECT_FALSE(covered[at]) << "code " << glyph.m_code << " overlaps another";
                    covered[at] = true;
                }
        }
        for (size_t at = 0; at < atlas.m_pixels.size(); ++at)
        {
            // Every pixel is white; only its alpha carries the glyphs.
            EXPECT_EQ(atlas.m_pixels[at] & 0xFFFFFFu, 0xFFFFFFu);
            if (!covered[at])
            {
                ASSERT_EQ(atlas.m_pixels[at] >> 24, 0u) << "stray ink at " << at;
            }
        }

        // Letters, digits and accented letters have ink; the spaces have none.
        for (const CAtlasGlyph& glyph : atlas.m_glyphs)
        {
            const bool blank = glyph.m_code == 32 || glyph.m_code == 160;
            EXPECT_EQ(InkOf(atlas, glyph) == 0, blank) << "code " << glyph.m_code;
        }
    }
}

TEST(FontTool, SizesSuitTheirUse)
{
    std::vector<int32_t> lineHeights;
    std::vector<int32_t> widths;
    for (const CFontStyle& style : GetFontStyles())
    {
        CFontAtlas atlas;
        ASSERT_TRUE(BuildFontAtlas(style, atlas));
        lineHeights.push_back(atlas.m_lineHeight);
        widths.push_back(atlas.m_glyphs['W' - 32].m_advance);
        // The system font is the console's: fixed pitch.
        if (std::string(style.m_name) == "system_font")
        {
            EXPECT_EQ(atlas.m_glyphs['i' - 32].m_advance, atlas.m_glyphs['W' - 32].m_advance);
        }
    }
    ASSERT_EQ(lineHeights.size(), 5u);
    EXPECT_LE(lineHeights[0], 15);
    EXPECT_GE(lineHeights[0], 11);
    // Fonts 0 to 3 grow, from small print to a title.
    for (size_t i = 2; i < lineHeights.size(); ++i)
    {
        EXPECT_GT(lineHeights[i], lineHeights[i - 1]);
        EXPECT_GT(widths[i], widths[i - 1]);
    }
    EXPECT_GE(lineHeights[4], 24);
}

TEST(FontTool, TheGlyphFileReadsBackIntoTwoSpans)
{
    const CFontStyle* style = FindFontStyle("UIFONT2");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(FindFontStyle("uifont9"), nullptr);
    CFontAtlas atlas;
    ASSERT_TRUE(BuildFontAtlas(*style, atlas));
    std::vector<CFontPage> pages(1);
    pages[0].m_width = static_cast<uint32_t>(atlas.m_pageWidth);
    pages[0].m_height = static_cast<uint32_t>(atlas.m_pageHeight);
    std::vector<CFontSpan> spans;
    ASSERT_TRUE(ReadGlyphFile(FormatGlyphFile(*style, atlas).c_str(), pages, spans));
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].m_first, 32);
    EXPECT_EQ(spans[0].m_glyphs.size(), 95u);
    EXPECT_EQ(spans[1].m_first, 160);
    EXPECT_EQ(spans[1].m_glyphs.size(), 96u);
    const CAtlasGlyph& source = atlas.m_glyphs['A' - 32];
    const CFontGlyph& read = spans[0].m_glyphs['A' - 32];
    EXPECT_EQ(read.m_width, source.m_width);
    EXPECT_EQ(read.m_advance, source.m_advance);
    EXPECT_FLOAT_EQ(read.m_uLeft, static_cast<float>(source.m_left) / static_cast<float>(atlas.m_pageWidth));
}

TEST(FontTool, TheBuiltDataHoldsEveryFontAsTheToolMakesIt)
{
    for (const CFontStyle& style : GetFontStyles())
    {
        SCOPED_TRACE(style.m_name);
        CFontAtlas atlas;
        ASSERT_TRUE(BuildFontAtlas(style, atlas));
        const std::string base = std::string(ORBITFALL_DATA_DIR) + "/gui/" + style.m_name;
        int32_t width = 0;
        int32_t height = 0;
        std::unique_ptr<uint32_t[]> pixels;
        ASSERT_TRUE(LoadTGA((base + "000.tga").c_str(), width, height, pixels));
        ASSERT_EQ(width, atlas.m_pageWidth);
        ASSERT_EQ(height, atlas.m_pageHeight);
        EXPECT_TRUE(std::equal(atlas.m_pixels.begin(), atlas.m_pixels.end(), pixels.get()));
    }
}
