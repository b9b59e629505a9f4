// The fonts the build made, drawn by the OpenGL renderer headless at 640 x 480 (screen scale 1) and
// read back through a screenshot of the frame: each glyph's coverage where its text is, blended
// white over black and cut by the alpha test, and black everywhere else. The console's lines and
// the renderer's text overlays are checked the same way.
#include "console.h"
#include "drawharness.h"
#include "font.h"
#include "spritemanager.h"
#include "textcoverage.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
// The system font and font 0 as the user interface hands them out.
class CLoadedFonts final : public CFontInterface
{
public:
    CTextFont& GetSystemFont() override { return m_system; }
    CTextFont* GetFont(int32_t index) override { return index == 0 ? &m_font0 : nullptr; }

    CFont m_system;
    CFont m_font0;
};

class FontHeadless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_headless.IsStarted());
        g_pRenderer = &m_headless.Get();
        g_screenScaleX = g_screenScaleY = 1.0f;
        ASSERT_TRUE(m_fonts.m_system.Load("system_font", 0, 0, 0));
        ASSERT_TRUE(m_fonts.m_font0.Load("uifont0", 0, 0, 0));
        ASSERT_TRUE(m_font3.Load("uifont3", 0, 0, 0));
        SetFontInterface(&m_fonts);
        int32_t badgeWidth = 0;
        std::unique_ptr<uint32_t[]> badge;
        if (LoadTGA("data/targas/ShotAd.tga", badgeWidth, m_badgeHeight, badge))
            m_badgeWidth = badgeWidth;
    }
    void TearDown() override
    {
        SetFontInterface(nullptr);
        m_font3.Free();
        m_fonts.m_font0.Free();
        m_fonts.m_system.Free();
        g_pRenderer = nullptr;
    }

    // Ends the frame and reads it back through its screenshot.
    bool FinishFrame()
    {
        const std::string path = m_folder.File("frame.tga");
        if (!m_headless.Get().SaveScreenshot(path.c_str()))
            return false;
        m_headless.Get().EndScene();
        int32_t width = 0;
        int32_t height = 0;
        return LoadTGA(path.c_str(), width, height, m_frame) && width == 640 && height == 480;
    }

    CHeadlessRenderer m_headless{640};
    CTempFolder m_folder;
    CLoadedFonts m_fonts;
    CFont m_font3;
    CTextCoverage m_expected{640, 480};
    std::unique_ptr<uint32_t[]> m_frame;
    int32_t m_badgeWidth = 0;
    int32_t m_badgeHeight = 0;
};
} // namespace

TEST_F(FontHeadless, LinesShowTheirGlyphsTexelForTexelOnABlackFrame)
{
    COGLRenderer& renderer = m_headless.Get();
    renderer.StartFrame();
    renderer.BeginScene();
    const std::string small = "Orbitfall: 25 gems, 3 crew (caf\xE9 \xC5ngstr\xF6m)";
    const std::string title = "Zone 4 - The Rim";
    m_fonts.m_font0.DrawString(20, 100, 0.0f, small.c_str(), 0xFFFFFFFFu, -1);
    m_font3.DrawString(40, 200, 0.0f, title.c_str(), 0xFFFFFFFFu, -1);
    ASSERT_TRUE(FinishFrame());

    ASSERT_TRUE(m_expected.AddText(m_fonts.m_font0, small, 20, 100));
    ASSERT_TRUE(m_expected.AddText(m_font3, title, 40, 200));
    int32_t inked = 0;
    m_expected.CompareOnBlack(m_frame.get(), m_badgeWidth, m_badgeHeight, inked);
    EXPECT_GT(inked, 300);
}

TEST_F(FontHeadless, TheConsoleAndTheTextOverlaysDrawRealText)
{
    CConsole console;
    const char* const lines[] = {"Orbitfall console", "Renderer: OpenGL 640 x 480", "/show r_width",
                                 "Var - r_width : type - <int> : value = 640"};
    for (const char* line : lines)
        console.PrintText(line);
    COGLRenderer& renderer = m_headless.Get();
    renderer.SetShowPolyCount(true);
    renderer.SetShowTextureUsage(true);
    renderer.StartFrame();
    renderer.BeginScene();
    // The console window's client area, from y 60 down to 300.
    console.Draw(8, 60, 300, 0.0f);
    ASSERT_TRUE(FinishFrame());

    // Console lines 15 pixels apart; the input line holds only the cursor mark, which draws as a
    // space.
    uint32_t glyphs = 1;
    for (int32_t i = 0; i < console.GetNumLines(); ++i)
    {
        ASSERT_TRUE(m_expected.AddText(m_fonts.m_system, console.GetLine(i), 8, 60 + 15 * i));
        glyphs += static_cast<uint32_t>(std::string(console.GetLine(i)).size());
    }
    // The overlays in font 0: the triangles drawn before them, and the texture estimate.
    char polys[64];
    std::snprintf(polys, sizeof polys, "Num polys renderered = %u", 2 * glyphs);
    char usage[96];
    std::snprintf(usage, sizeof usage, "Best guess total texture usage = %f.2 Mb",
                  static_cast<double>(renderer.m_textureUsage) / 1048576.0);
    ASSERT_TRUE(m_expected.AddText(m_fonts.m_font0, polys, 10, 10));
    ASSERT_TRUE(m_expected.AddText(m_fonts.m_font0, usage, 10, 30));
    int32_t inked = 0;
    m_expected.CompareOnBlack(m_frame.get(), m_badgeWidth, m_badgeHeight, inked);
    EXPECT_GT(inked, 500);
}
