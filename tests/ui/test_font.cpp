// The bitmap font on a recording renderer: the glyph file reader, page discovery, lookup and
// measuring, the golden vertices of drawn and clipped lines at both screen scales and under both
// renderers' conventions, page changes and refused batches, and formatted text.
#include "batchrenderer.h"
#include "console.h"
#include "font.h"
#include "spritemanager.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Two pages: 128 x 64 holding the space, '-', '1', 'A' and 'b', and 64 x 64 holding e-acute.
const char* const kTestGlyphs = "// test font\r\n"
                                "// code page left top width height advance\r\n"
                                "6\r\n"
                                "32 0 0 0 4 10 5\r\n"
                                "45 0 32 0 4 10 5\r\n"
                                "49 0 24 0 5 10 6\r\n"
                                "65 0 8 0 6 10 7\r\n"
                                "98 0 16 0 6 10 6\r\n"
                                "233 1 0 16 6 12 7\r\n";

std::vector<CFontPage> TwoPages()
{
    std::vector<CFontPage> pages(2);
    pages[0].m_width = 128;
    pages[0].m_height = 64;
    pages[1].m_width = 64;
    pages[1].m_height = 64;
    return pages;
}

// Glyph definitions of the given codes, all on page 0, each 8 pixels wide.
std::string GlyphsFor(const std::vector<int32_t>& codes)
{
    std::string text = std::to_string(codes.size()) + "\n";
    for (size_t i = 0; i < codes.size(); ++i)
        text += std::to_string(codes[i]) + " 0 " + std::to_string(8 * (i % 16)) + " 0 8 10 8\n";
    return text;
}

void ExpectVertex(const RenderVertex& v, float x, float y, float u, float vv, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.u, u) << what;
    EXPECT_FLOAT_EQ(v.v, vv) << what;
}

// The six vertices of a quad from its corners, in the font's triangle order.
void ExpectQuad(const RenderVertex* v, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                float v1)
{
    ExpectVertex(v[0], x0, y0, u0, v0, "top-left");
    ExpectVertex(v[1], x1, y0, u1, v0, "top-right");
    ExpectVertex(v[2], x0, y1, u0, v1, "bottom-left");
    ExpectVertex(v[3], x0, y1, u0, v1, "bottom-left again");
    ExpectVertex(v[4], x1, y0, u1, v0, "top-right again");
    ExpectVertex(v[5], x1, y1, u1, v1, "bottom-right");
}

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        m_oldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        m_oldConsole = g_pConsole;
        g_pConsole = &m_console;
        g_pRenderer = &m_renderer;
        g_screenScaleX = g_screenScaleY = 1.0f;
    }
    void TearDown() override
    {
        m_font.Free();
        g_screenScaleX = g_screenScaleY = 1.0f;
        g_pRenderer = nullptr;
        g_pConsole = m_oldConsole;
        std::filesystem::current_path(m_oldFolder);
    }

    void WriteGlyphFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = std::filesystem::path("data/gui") / (name + ".txt");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The test font "test" with pages 000 and 001.
    void LoadTestFont(int32_t numberSpaceFixup = 0, int32_t verticalSpaceFixup = 0, int32_t fudge = 0)
    {
        m_renderer.AddTexture("data/gui/test000.tga", 128, 64);
        m_renderer.AddTexture("data/gui/test001.tga", 64, 64);
        WriteGlyphFile("test", kTestGlyphs);
        ASSERT_TRUE(m_font.Load("test", numberSpaceFixup, verticalSpaceFixup, fudge));
        m_renderer.m_loads.clear();
    }

    std::vector<std::string> ConsoleLines() const
    {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
            lines.push_back(m_console.GetLine(i));
        return lines;
    }

    CTempFolder m_folder;
    std::filesystem::path m_oldFolder;
    CConsole m_console;
    CConsole* m_oldConsole = nullptr;
    CBatchRenderer m_renderer;
    CFont m_font;
};
} // namespace

TEST(GlyphFile, ReadsDefinitionsIntoSortedSpansWithTextureCoordinates)
{
    std::vector<CFontSpan> spans;
    ASSERT_TRUE(ReadGlyphFile(kTestGlyphs, TwoPages(), spans));
    ASSERT_EQ(spans.size(), 6u);
    const uint16_t firsts[] = {32, 45, 49, 65, 98, 233};
    for (size_t i = 0; i < spans.size(); ++i)
    {
        EXPECT_EQ(spans[i].m_first, firsts[i]);
        EXPECT_EQ(spans[i].m_glyphs.size(), 1u);
    }
    const CFontGlyph& a = spans[3].m_glyphs[0];
    EXPECT_EQ(a.m_code, 65);
    EXPECT_EQ(a.m_page, 0);
    EXPECT_FLOAT_EQ(a.m_uLeft, 8.0f / 128.0f);
    EXPECT_FLOAT_EQ(a.m_vTop, 0.0f);
    EXPECT_FLOAT_EQ(a.m_uRight, 14.0f / 128.0f);
    EXPECT_FLOAT_EQ(a.m_vBottom, 10.0f / 64.0f);
    EXPECT_EQ(a.m_width, 6);
    EXPECT_EQ(a.m_height, 10);
    EXPECT_EQ(a.m_advance, 7);
    // The coordinates come from the glyph's own page.
    const CFontGlyph& e = spans[5].m_glyphs[0];
    EXPECT_FLOAT_EQ(e.m_vTop, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(e.m_uRight, 6.0f / 64.0f);
}

TEST(GlyphFile, CodesThirtyTwoToOneTwentySixAndOneSixtyUpMakeTwoSpans)
{
    std::vector<int32_t> codes;
    // Written high codes first: the reader sorts.
    for (int32_t code = 255; code >= 160; --code)
        codes.push_back(code);
    for (int32_t code = 32; code <= 126; ++code)
        codes.push_back(code);
    std::vector<CFontSpan> spans;
    ASSERT_TRUE(ReadGlyphFile(GlyphsFor(codes).c_str(), TwoPages(), spans));
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].m_first, 32);
    EXPECT_EQ(spans[0].m_glyphs.size(), 95u);
    EXPECT_EQ(spans[1].m_first, 160);
    EXPECT_EQ(spans[1].m_glyphs.size(), 96u);
    for (const CFontSpan& span : spans)
        for (size_t i = 0; i < span.m_glyphs.size(); ++i)
            EXPECT_EQ(span.m_glyphs[i].m_code, span.m_first + static_cast<int32_t>(i));
}

TEST(GlyphFile, TokensAndTheirFailures)
{
    struct Case
    {
        const char* text;
        bool loads;
        const char* why;
    };
    const Case cases[] = {
        {"1 32 0 0 0 4 10 5", true, "one line"},
        {"// comment\n// another\n1\n// between\n32 0 0 0 4 10 5", true, "comment lines where tokens begin"},
        {"1\t32,\t+0\t0x\t-0 4 10 5", true, "text after a token's digits is ignored, signs are taken"},
        {"1 32 0 0 0 4 10 5 and then anything", true, "text after the last definition is ignored"},
        {"2 32 0 0 0 4 10 5 65 0 8 0 6 10 -3", true, "a negative advance"},
        {"", false, "no count"},
        {"x1 32 0 0 0 4 10 5", false, "a count without digits"},
        {"+1 32 0 0 0 4 10 5", false, "a count with a sign"},
        {"1 32 0 0 0 4 10", false, "a definition cut short"},
        {"3 32 0 0 0 4 10 5", false, "fewer definitions than the count"},
        {"4294967295 32 0 0 0 4 10 5", false, "a count far beyond the text"},
        {"4294967296 32 0 0 0 4 10 5", false, "a count beyond 32 bits"},
        {"1 32 0 0 0 4 10 -", false, "a sign without digits"},
        {"1 32 0 0 0 2147483648 10 5", false, "a number beyond 32 bits"},
        {"0", false, "no glyphs, so no space"},
        {"1 65 0 0 0 4 10 5", false, "no space"},
        {"2 32 0 0 0 4 10 5 65 2 0 0 4 10 5", false, "a page past the loaded pages"},
        {"2 32 0 0 0 4 10 5 65 -1 0 0 4 10 5", false, "a negative page"},
        {"2 32 0 0 0 4 10 5 65 0 0 0 -4 10 5", false, "a negative width"},
        {"2 32 0 0 0 4 10 5 65536 0 0 0 4 10 5", false, "a code outside UTF-16"},
        {"3 32 0 0 0 4 10 5 65 0 0 0 4 10 5 65 1 0 0 4 10 5", false, "a code defined twice"},
    };
    for (const Case& c : cases)
    {
        std::vector<CFontSpan> spans;
        EXPECT_EQ(ReadGlyphFile(c.text, TwoPages(), spans), c.loads) << c.why;
        EXPECT_EQ(spans.empty(), !c.loads) << c.why;
    }
    // A count past the codes of UTF-16 is refused before any definition is read, and named.
    std::vector<CFontSpan> spans;
    std::string problem;
    EXPECT_FALSE(ReadGlyphFile("65537 32 0 0 0 4 10 5", TwoPages(), spans, &problem));
    EXPECT_EQ(problem, "numChars 65537 is more than the 65536 character codes");
}

TEST_F(FontTest, PagesAreFoundUpToTheFirstMissingNumber)
{
    m_renderer.AddTexture("data/gui/test000.tga", 128, 64);
    m_renderer.AddTexture("data/gui/test001.tga", 64, 64);
    m_renderer.AddTexture("data/gui/test003.tga", 64, 64);
    m_renderer.AddTexture("data/gui/test.tga", 64, 64);
    WriteGlyphFile("test", kTestGlyphs);
    ASSERT_TRUE(m_font.Load("test", 0, 3, 0));
    EXPECT_TRUE(m_font.IsLoaded());
    EXPECT_EQ(m_font.GetName(), "test");
    EXPECT_EQ(m_font.GetVerticalSpaceFixup(), 3);
    ASSERT_EQ(m_font.GetPages().size(), 2u);
    EXPECT_EQ(m_font.GetPages()[0].m_width, 128u);
    EXPECT_FLOAT_EQ(m_font.GetPages()[0].m_invWidth, 1.0f / 128.0f);
    EXPECT_FLOAT_EQ(m_font.GetPages()[0].m_invHeight, 1.0f / 64.0f);
    // Page 002 ends the search; the unnumbered page is not wanted once page 000 loaded.
    ASSERT_EQ(m_renderer.m_loads.size(), 3u);
    EXPECT_EQ(m_renderer.m_loads[2].m_path, "data/gui/test002.tga");
    // Compression allowed, clamped, alpha, filtered.
    const CBatchRenderer::CTextureLoad& load = m_renderer.m_loads[0];
    EXPECT_EQ(load.m_path, "data/gui/test000.tga");
    EXPECT_FALSE(load.m_noCompress);
    EXPECT_EQ(load.m_wrapS, 0);
    EXPECT_EQ(load.m_wrapT, 0);
    EXPECT_EQ(load.m_kind, TEXTUREKIND_ALPHA);
    EXPECT_TRUE(load.m_linear);

    m_font.Free();
    EXPECT_FALSE(m_font.IsLoaded());
    EXPECT_EQ(m_renderer.m_released, (std::vector<TextureHandle>{1, 2}));
    EXPECT_EQ(m_font.GetGlyph(u'A'), nullptr);
}

TEST_F(FontTest, TheUnnumberedPageServesWhenPageZeroIsMissing)
{
    m_renderer.AddTexture("data/gui/single.tga", 128, 64);
    WriteGlyphFile("single", "1 32 0 0 0 4 10 5");
    ASSERT_TRUE(m_font.Load("single", 0, 0, 0));
    EXPECT_EQ(m_font.GetPages().size(), 1u);
    ASSERT_EQ(m_renderer.m_loads.size(), 2u);
    EXPECT_EQ(m_renderer.m_loads[0].m_path, "data/gui/single000.tga");
    EXPECT_EQ(m_renderer.m_loads[1].m_path, "data/gui/single.tga");
}

TEST_F(FontTest, AFailedLoadKeepsNothingAndReportsOnlyAMissingGlyphFile)
{
    // No page at all: false, and the skin reports the font.
    WriteGlyphFile("nopages", kTestGlyphs);
    EXPECT_FALSE(m_font.Load("nopages", 0, 0, 0));
    EXPECT_TRUE(ConsoleLines().empty());

    // Pages without their glyph file.
    m_renderer.AddTexture("data/gui/noglyphs000.tga", 128, 64);
    EXPECT_FALSE(m_font.Load("noglyphs", 0, 0, 0));
    EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"Failed to open texture definition file"}));
    EXPECT_EQ(m_renderer.m_released, (std::vector<TextureHandle>{1}));

    // A glyph file naming a page the font does not have, and an empty one: refused quietly.
    m_renderer.AddTexture("data/gui/onepage000.tga", 128, 64);
    WriteGlyphFile("onepage", kTestGlyphs);
    EXPECT_FALSE(m_font.Load("onepage", 0, 0, 0));
    m_renderer.AddTexture("data/gui/empty000.tga", 128, 64);
    WriteGlyphFile("empty", "");
    EXPECT_FALSE(m_font.Load("empty", 0, 0, 0));
    EXPECT_EQ(ConsoleLines().size(), 1u);
    EXPECT_EQ(m_renderer.m_released, (std::vector<TextureHandle>{1, 2, 3}));
    EXPECT_FALSE(m_font.IsLoaded());
    EXPECT_TRUE(m_font.GetName().empty());
    // An empty font draws nothing.
    m_font.DrawStringW(0, 0, 0.0f, u"A", 0xFFFFFFFFu, -1);
    m_font.Printf(0, 0, 0.0f, 0xFFFFFFFFu, "%d", 1);
    m_font.DrawStringClippedW(0, 0, 0.0f, u"A", 0xFFFFFFFFu, 0, 0, 640, 480, 1);
    EXPECT_EQ(m_renderer.m_batchesBegun, 0);
}

TEST_F(FontTest, NamesOfTwoHundredFiftySixCharactersMakeWholePaths)
{
    // Nested folders, so that every file name stays within what the disk allows.
    std::string name;
    while (name.size() + 16 < 256)
        name += "fontfolder_" + std::to_string(name.size() / 16 % 10) + "abc/";
    name += std::string(256 - name.size(), 'n');
    ASSERT_EQ(name.size(), 256u);
    m_renderer.AddTexture("data/gui/" + name + "000.tga", 128, 64);
    m_renderer.AddTexture("data/gui/" + name + "001.tga", 64, 64);
    WriteGlyphFile(name, kTestGlyphs);
    ASSERT_TRUE(m_font.Load(name.c_str(), 0, 0, 0));
    EXPECT_EQ(m_font.GetName(), name);
    EXPECT_EQ(m_font.GetPages().size(), 2u);
}

TEST_F(FontTest, LookupAndMeasuring)
{
    LoadTestFont(2);
    // CR and LF draw as the space; an unknown code too; none of them measures.
    EXPECT_EQ(m_font.GetGlyph(u'\n'), m_font.GetGlyph(u' '));
    EXPECT_EQ(m_font.GetGlyph(u'\r'), m_font.GetGlyph(u' '));
    EXPECT_EQ(m_font.GetGlyph(127), m_font.GetGlyph(u' '));
    EXPECT_EQ(m_font.GetGlyph(u'A')->m_code, 65);
    EXPECT_EQ(m_font.GetCharAdvance(127), 0);
    EXPECT_EQ(m_font.GetCharHeight(u'\n'), 0);
    EXPECT_EQ(m_font.GetCharWidth(u'\r'), 0);
    EXPECT_EQ(m_font.GetCharHeight(0xE9), 12);
    EXPECT_EQ(m_font.GetCharWidth(u'1'), 5);

    struct Case
    {
        const char16_t* text;
        int32_t width;
        int32_t extent;
    };
    const Case cases[] = {
        {u"", 0, 0},
        {u"A", 7, 6},
        {u"Ab", 13, 13},
        {u"A1", 15, 14},   // a letter before a digit: the fix-up
        {u"1A", 13, 12},   // a digit before a letter: none
        {u"A-", 12, 11},   // a letter before a minus sign: none
        {u"A\nA", 14, 13}, // LF measures nothing
    };
    for (const Case& c : cases)
    {
        int32_t width = -1;
        const char16_t* end = m_font.GetStringWidthW(c.text, width);
        EXPECT_EQ(width, c.width) << static_cast<int>(c.text[0]);
        EXPECT_EQ(end, c.text + std::char_traits<char16_t>::length(c.text));
        int32_t extent = -1;
        m_font.GetStringExtentW(c.text, extent);
        EXPECT_EQ(extent, c.extent);
    }
}

TEST_F(FontTest, ALineIsOneBatchOfGoldenQuadsInOpenGLOrder)
{
    LoadTestFont();
    m_font.DrawStringW(10, 20, 0.5f, u"Ab", 0xFF112233u, -1);
    ASSERT_EQ(m_renderer.m_batches.size(), 1u);
    const CRecordedBatch& batch = m_renderer.m_batches[0];
    EXPECT_EQ(batch.m_texture, 1);
    EXPECT_TRUE(batch.m_alphaBlend);
    EXPECT_TRUE(batch.m_alphaTest);
    EXPECT_FALSE(batch.m_additive);
    EXPECT_FALSE(batch.m_strip);
    ASSERT_EQ(batch.m_vertices.size(), 12u);
    ExpectQuad(&batch.m_vertices[0], 10, 20, 16, 30, 8 / 128.0f, 0, 14 / 128.0f, 10 / 64.0f);
    ExpectQuad(&batch.m_vertices[6], 17, 20, 23, 30, 16 / 128.0f, 0, 22 / 128.0f, 10 / 64.0f);
    for (const RenderVertex& v : batch.m_vertices)
    {
        // OpenGL reads the colour's bytes as red, green, blue, alpha.
        EXPECT_EQ(v.colour, 0xFF332211u);
        EXPECT_FLOAT_EQ(v.z, 0.5f);
        EXPECT_FLOAT_EQ(v.rhw, 1.0f);
    }
}

TEST_F(FontTest, DirectThreeDQuadsSitHalfAPixelUpAndLeftWithTheColourAsGiven)
{
    LoadTestFont();
    m_renderer.m_halfPixel = true;
    m_font.DrawStringW(10, 20, 0.0f, u"A", 0xFF112233u, -1);
    ASSERT_EQ(m_renderer.m_batches.size(), 1u);
    ExpectQuad(m_renderer.m_batches[0].m_vertices.data(), 9.5f, 19.5f, 15.5f, 29.5f, 8 / 128.0f, 0, 14 / 128.0f,
               10 / 64.0f);
    EXPECT_EQ(m_renderer.m_batches[0].m_vertices[0].colour, 0xFF112233u);
}

TEST_F(FontTest, AtScaleOneAndAQuarterGlyphsGrowAndTheirTexelsArePulledIn)
{
    LoadTestFont(0, 0, 2);
    g_screenScaleX = g_screenScaleY = 1.25f;
    m_font.DrawStringW(10, 20, 0.0f, u"A\u00e9", 0xFFFFFFFFu, -1);
    ASSERT_EQ(m_renderer.m_batches.size(), 2u);
    // The fudge moves the line down 2 font pixels; a quarter texel comes off each side.
    const float du = 0.25f / 128.0f;
    const float dv = 0.25f / 64.0f;
    ExpectQuad(m_renderer.m_batches[0].m_vertices.data(), 12.5f, 27.5f, 20.0f, 40.0f, 8 / 128.0f + du, dv,
               14 / 128.0f - du, 10 / 64.0f - dv);
    // The second page's inset is its own.
    const float inset = 0.25f / 64.0f;
    ExpectQuad(m_renderer.m_batches[1].m_vertices.data(), 21.25f, 27.5f, 28.75f, 42.5f, inset, 16 / 64.0f + inset,
               6 / 64.0f - inset, 28 / 64.0f - inset);
}

TEST_F(FontTest, LimitsPageChangesAndRefusedBatches)
{
    LoadTestFont(2);
    // The number fix-up moves the digit after a letter, drawn as measured.
    m_font.DrawStringW(10, 0, 0.0f, u"A1", 0xFFFFFFFFu, -1);
    ASSERT_EQ(m_renderer.AllVertices().size(), 12u);
    EXPECT_FLOAT_EQ(m_renderer.AllVertices()[6].x, 19.0f);
    m_renderer.m_batches.clear();

    // maxChars 0 draws nothing, 3 the first three characters.
    m_font.DrawStringW(0, 0, 0.0f, u"AbAb", 0xFFFFFFFFu, 0);
    EXPECT_EQ(m_renderer.m_batchesBegun, 1);
    m_font.DrawStringW(0, 0, 0.0f, u"AbAb", 0xFFFFFFFFu, 3);
    EXPECT_EQ(m_renderer.AllVertices().size(), 18u);
    m_renderer.m_batches.clear();

    // A page change flushes what was batched and begins on the new page.
    m_font.DrawStringW(0, 0, 0.0f, u"A\u00e9b", 0xFFFFFFFFu, -1);
    ASSERT_EQ(m_renderer.m_batches.size(), 3u);
    EXPECT_EQ(m_renderer.m_batches[0].m_texture, 1);
    EXPECT_EQ(m_renderer.m_batches[1].m_texture, 2);
    EXPECT_EQ(m_renderer.m_batches[2].m_texture, 1);
    m_renderer.m_batches.clear();

    // A first page that cannot be bound draws nothing at all.
    m_renderer.m_refusedTexture = 1;
    const int32_t flushes = m_renderer.m_flushes;
    m_font.DrawStringW(0, 0, 0.0f, u"Ab", 0xFFFFFFFFu, -1);
    EXPECT_TRUE(m_renderer.m_batches.empty());
    EXPECT_EQ(m_renderer.m_flushes, flushes);
    // A refused page in mid-line stops the line after flushing what came before it.
    m_renderer.m_refusedTexture = 2;
    m_font.DrawStringW(0, 0, 0.0f, u"A\u00e9b", 0xFFFFFFFFu, -1);
    ASSERT_EQ(m_renderer.m_batches.size(), 1u);
    EXPECT_EQ(m_renderer.m_batches[0].m_vertices.size(), 6u);
    EXPECT_EQ(m_renderer.m_flushes, flushes + 1);
}

TEST_F(FontTest, EightBitBytesAboveOneTwentySevenDrawTheirOwnGlyphs)
{
    LoadTestFont();
    // Byte 0xE9 is e-acute on page 1, not a code of 0xFFE9 drawn as a space.
    m_font.DrawString(0, 0, 0.0f, "A\xE9", 0xFFFFFFFFu, -1);
    ASSERT_EQ(m_renderer.m_batches.size(), 2u);
    EXPECT_EQ(m_renderer.m_batches[1].m_texture, 2);
    ExpectQuad(m_renderer.m_batches[1].m_vertices.data(), 7, 0, 13, 12, 0, 16 / 64.0f, 6 / 64.0f, 28 / 64.0f);
    // CR and LF draw as the space and move the pen by its advance.
    m_renderer.m_batches.clear();
    m_font.DrawString(0, 0, 0.0f, "A\nA", 0xFFFFFFFFu, -1);
    const std::vector<RenderVertex> v = m_renderer.AllVertices();
    ASSERT_EQ(v.size(), 18u);
    EXPECT_FLOAT_EQ(v[6].u, 0.0f);
    EXPECT_FLOAT_EQ(v[12].x, 12.0f);
}

TEST_F(FontTest, ClippedLinesAreCutToTheRectangle)
{
    LoadTestFont();
    const uint32_t white = 0xFFFFFFFFu;
    // Lines that start right of the clip, or lie wholly above or below it, or have no units.
    m_font.DrawStringClippedW(100, 20, 0.0f, u"A", white, 0, 0, 50, 100, 1);
    m_font.DrawStringClippedW(10, -30, 0.0f, u"A", white, 0, 0, 100, 100, 1);
    m_font.DrawStringClippedW(10, 200, 0.0f, u"A", white, 0, 0, 100, 100, 1);
    m_font.DrawStringClippedW(10, 20, 0.0f, u"A", white, 0, 0, 100, 100, 0);
    EXPECT_EQ(m_renderer.m_batchesBegun, 0);

    // A glyph across the clip's left edge: cut there, u moved in proportion.
    m_font.DrawStringClippedW(10, 20, 0.0f, u"A", white, 13, 0, 100, 100, 1);
    ASSERT_EQ(m_renderer.AllVertices().size(), 6u);
    ExpectQuad(m_renderer.AllVertices().data(), 13, 20, 16, 30, 0.0859375f, 0, 14 / 128.0f, 10 / 64.0f);
    m_renderer.m_batches.clear();

    // Cut at the top, the bottom and the right; b and the last A lie right of the clip.
    m_font.DrawStringClippedW(10, 20, 0.0f, u"AbA", white, 0, 22, 14, 3, 3);
    ASSERT_EQ(m_renderer.AllVertices().size(), 6u);
    ExpectQuad(m_renderer.AllVertices().data(), 10, 22, 14, 25, 8 / 128.0f, 2 / 64.0f, 0.09375f, 5 / 64.0f);
    m_renderer.m_batches.clear();

    // Exactly count units, terminators included; the fudge moves clipped lines up.
    LoadTestFont(0, 0, 2);
    m_font.DrawStringClippedW(10, 20, 0.0f, u"A\0A", white, 0, 0, 640, 480, 3);
    const std::vector<RenderVertex> v = m_renderer.AllVertices();
    ASSERT_EQ(v.size(), 18u);
    EXPECT_FLOAT_EQ(v[0].y, 18.0f);
    EXPECT_FLOAT_EQ(v[6].u, 0.0f);     // the terminator draws as the space
    EXPECT_FLOAT_EQ(v[12].x, 22.0f);   // after A's 7 and the space's 5
}

TEST_F(FontTest, FormattedTextIsCutAtFiveHundredElevenCharacters)
{
    LoadTestFont();
    m_font.Printf(0, 0, 0.0f, 0xFFFFFFFFu, "%s", std::string(600, 'A').c_str());
    // Every quad went through, the batch flushing by itself when full.
    EXPECT_EQ(m_renderer.AllVertices().size(), 511u * 6u);
    EXPECT_EQ(m_renderer.m_batches.size(), 4u);
    m_renderer.m_batches.clear();

    m_font.PrintfW(0, 0, 0.0f, 0xFFFFFFFFu, u"A%d", 11);
    const std::vector<RenderVertex> v = m_renderer.AllVertices();
    ASSERT_EQ(v.size(), 18u);
    EXPECT_FLOAT_EQ(v[6].u, 24 / 128.0f);
    m_renderer.m_batches.clear();
    // A format from data cannot make the formatter read what was not passed.
    m_font.PrintfW(0, 0, 0.0f, 0xFFFFFFFFu, u"A%s%d");
    EXPECT_EQ(m_renderer.AllVertices().size(), 6u);
}
