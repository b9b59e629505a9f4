// The image tool: exact edge coverage of the rasteriser, blending into pixels, the drawing
// table, the screenshot badge the build writes into the data folder, that badge stamped
// into a real screenshot taken headless, and the loading picture packed into its sheet.
#include "canvas.h"
#include "coveragemask.h"
#include "drawharness.h"
#include "drawings.h"
#include "oglrenderer.h"
#include "safewrite.h"
#include "screenshot.h"
#include "spritesheet.h"
#include "textrenderer.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
CContour Rect(float left, float top, float right, float bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

float Total(const CCoverageMask& mask)
{
    float sum = 0.0f;
    for (int32_t y = 0; y < mask.GetHeight(); ++y)
        for (int32_t x = 0; x < mask.GetWidth(); ++x)
            sum += mask.At(x, y);
    return sum;
}

uint32_t Alpha(uint32_t pixel)
{
    return pixel >> 24;
}

bool IsWhiteish(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) >= 0xD0 && ((pixel >> 8) & 0xFF) >= 0xD0 && (pixel & 0xFF) >= 0xD0;
}

bool LoadBuiltBadge(int32_t& width, int32_t& height, std::unique_ptr<uint32_t[]>& pixels)
{
    std::vector<uint8_t> bytes;
    return ReadWholeFile(std::string(ORBITFALL_DATA_DIR) + "/targas/ShotAd.tga", bytes) &&
           LoadTGAFromMemory(bytes.data(), bytes.size(), width, height, pixels);
}
} // namespace

TEST(CoverageMask, EdgesCoverTheirShareOfEachPixel)
{
    struct Case
    {
        const char* what;
        std::vector<CContour> contours;
        int32_t x;
        int32_t y;
        float expected;
    };
    const Case cases[] = {
        {"vertical edge through the middle", {Rect(0.5f, 0.0f, 4.0f, 4.0f)}, 0, 2, 0.5f},
        {"inside the vertical edge", {Rect(0.5f, 0.0f, 4.0f, 4.0f)}, 1, 2, 1.0f},
        {"horizontal edge through the middle", {Rect(0.0f, 1.5f, 4.0f, 4.0f)}, 2, 1, 0.5f},
        {"above the horizontal edge", {Rect(0.0f, 1.5f, 4.0f, 4.0f)}, 2, 0, 0.0f},
        {"a quarter at a corner", {Rect(0.5f, 0.5f, 4.0f, 4.0f)}, 0, 0, 0.25f},
        {"a quarter-pixel edge", {Rect(1.25f, 0.0f, 4.0f, 4.0f)}, 1, 0, 0.75f},
        {"a sliver inside one pixel", {Rect(2.25f, 0.0f, 2.5f, 4.0f)}, 2, 3, 0.25f},
        {"diagonal halves a pixel", {{{0.0f, 0.0f}, {4.0f, 4.0f}, {0.0f, 4.0f}}}, 1, 1, 0.5f},
        {"the ring's hole is empty",
         {Rect(0.0f, 0.0f, 4.0f, 4.0f), Rect(1.0f, 1.0f, 3.0f, 3.0f)},
         1,
         2,
         0.0f},
        {"the ring itself is full", {Rect(0.0f, 0.0f, 4.0f, 4.0f), Rect(1.0f, 1.0f, 3.0f, 3.0f)}, 0, 2, 1.0f},
        {"clipped at the mask's edge", {Rect(-3.0f, -3.0f, 0.5f, 9.0f)}, 0, 3, 0.5f},
        {"entirely outside", {Rect(5.0f, 0.0f, 9.0f, 4.0f)}, 3, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        CCoverageMask mask(4, 4);
        mask.AddPolygon(c.contours);
        // The diagonal is sampled on 16 sub-rows, so it may be off by a thirty-second.
        EXPECT_NEAR(mask.At(c.x, c.y), c.expected, 1.0f / 32.0f) << c.what;
    }
}

TEST(CoverageMask, CirclesAndOverlapsKeepTheirArea)
{
    CCoverageMask circle(20, 20);
    circle.AddCircle(10.0f, 10.0f, 6.0f);
    EXPECT_NEAR(Total(circle), 3.14159265f * 36.0f, 0.2f);
    EXPECT_FLOAT_EQ(circle.At(10, 10), 1.0f);
    EXPECT_FLOAT_EQ(circle.At(0, 0), 0.0f);

    // The same outline as a polygon gives the same pixels as the exact circle.
    CCoverageMask ellipse(20, 20);
    ellipse.AddPolygon({MakeEllipse(10.0f, 10.0f, 6.0f, 6.0f, 0.3f)});
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_NEAR(ellipse.At(x, y), circle.At(x, y), 0.02f) << x << "," << y;

    // Shapes added one after another are a union: overlaps never exceed full coverage.
    CCoverageMask both(8, 4);
    both.AddPolygon({Rect(0.0f, 0.0f, 5.0f, 4.0f)});
    both.AddPolygon({Rect(3.0f, 0.0f, 8.0f, 4.0f)});
    EXPECT_FLOAT_EQ(Total(both), 32.0f);

    CCoverageMask rounded(12, 12);
    rounded.AddPolygon({MakeRoundedRect(0.0f, 0.0f, 12.0f, 12.0f, 4.0f)});
    // Arcs become chords that sag a fiftieth of a pixel, a little under the true area.
    EXPECT_NEAR(Total(rounded), 144.0f - (16.0f - 3.14159265f * 4.0f) * 4.0f, 0.5f);
    EXPECT_LT(rounded.At(0, 0), 0.1f);
    EXPECT_FLOAT_EQ(rounded.At(6, 0), 1.0f);
}

TEST(Canvas, CoverageBecomesAlphaAndLayersBlend)
{
    CCanvas canvas(3, 1);
    CCoverageMask half(3, 1);
    half.AddPolygon({Rect(0.5f, 0.0f, 3.0f, 1.0f)});
    canvas.Fill(half, [](float, float) { return CColour{1.0f, 1.0f, 1.0f, 1.0f}; });
    CCoverageMask right(3, 1);
    right.AddPolygon({Rect(2.0f, 0.0f, 3.0f, 1.0f)});
    canvas.Fill(right, [](float, float) { return CColour{0.0f, 0.0f, 1.0f, 0.5f}; });
    const std::vector<uint32_t> pixels = canvas.ToPixels();
    ASSERT_EQ(pixels.size(), 3u);
    EXPECT_EQ(pixels[0], 0x80FFFFFFu); // half covered: white kept straight, half alpha
    EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[2], 0xFF8080FFu); // half-transparent blue over white
}

TEST(ImageTool, DrawingsAreFoundWithoutCaseAndTheFontIsRequired)
{
    ASSERT_NE(FindDrawing("shotad"), nullptr);
    EXPECT_EQ(FindDrawing("SHOTAD"), FindDrawing("ShotAd"));
    EXPECT_EQ(FindDrawing("nothing"), nullptr);

    CTextRenderer missing;
    EXPECT_FALSE(missing.Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(missing.SetPixelHeight(12));
    CTextBounds bounds;
    EXPECT_FALSE(missing.Measure("A", bounds));

    CTextRenderer text;
    ASSERT_TRUE(text.Load(kDefaultFontPath));
    EXPECT_FALSE(text.SetPixelHeight(0));
    ASSERT_TRUE(text.SetPixelHeight(20));
    ASSERT_TRUE(text.Measure("ORBITFALL", bounds));
    EXPECT_GT(bounds.m_right - bounds.m_left, 60);
    EXPECT_LT(bounds.m_top, -10); // capitals stand above the baseline
    EXPECT_LE(bounds.m_bottom, 1);
}

TEST(ImageTool, CommandLineWritesTheNamedDrawingOnly)
{
    CTempFolder folder;
    const std::string tool = std::string(ORBITFALL_BIN_DIR) + "/imagetool";
    const std::string good = folder.File("badge.tga");
    const std::string bad = folder.File("none.tga");
    EXPECT_EQ(std::system((tool + " shotad " + good + " 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool + " nothing " + bad + " 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((tool + " 2>/dev/null").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(good));
    EXPECT_FALSE(std::filesystem::exists(bad));
    // A folder that cannot be written to (below a file): failure, and no temporary file either.
    EXPECT_NE(std::system((tool + " shotad " + good + "/badge.tga 2>/dev/null").c_str()), 0);
    EXPECT_TRUE(TemporariesBeside(good).empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(good));
}

// The construction grid's pod icons: in every size, each kind is a blue plate with a light
// symbol, and no two kinds look alike.
TEST(PodIcons, EveryKindLooksApartInEverySize)
{
    const char* const kinds[] = {"Engine", "Generator", "Battery", "Gun",      "Missile", "PinBeam", "Mine",
                                 "Drone",  "Tractor",   "MissileAmmo", "MineAmmo", "Laser", "Shield",  "Cargo"};
    for (const char* size : {"1x1", "1x2", "2x1", "2x2"})
    {
        std::vector<std::vector<uint32_t>> icons;
        std::vector<int32_t> sides;
        for (const char* kind : kinds)
        {
            const std::string name = std::string("PodIcon") + kind + size;
            SCOPED_TRACE(name);
            const CDrawing* drawing = FindDrawing(name.c_str());
            ASSERT_NE(drawing, nullptr);
            std::vector<uint32_t> pixels;
            ASSERT_TRUE(RenderDrawing(*drawing, pixels));
            // The symbol, white to ice blue, keeps its proportions in the middle of a long plate.
            int32_t plate = 0;
            int32_t light = 0;
            for (uint32_t pixel : pixels)
            {
                const uint32_t r = (pixel >> 16) & 0xFF;
                const uint32_t g = (pixel >> 8) & 0xFF;
                const uint32_t b = pixel & 0xFF;
                plate += Alpha(pixel) == 0xFF && b > r + 20 ? 1 : 0;
                light += Alpha(pixel) == 0xFF && r >= 0xA0 && g >= 0xC0 && b >= 0xE0 ? 1 : 0;
            }
            const int32_t count = static_cast<int32_t>(pixels.size());
            const int32_t side = std::min(drawing->m_width, drawing->m_height);
            EXPECT_GT(plate, count / 4);
            EXPECT_GT(light, side * side / 25);
            icons.push_back(pixels);
            sides.push_back(side);
        }
        for (size_t a = 0; a < icons.size(); ++a)
        {
            for (size_t b = a + 1; b < icons.size(); ++b)
            {
                int32_t differing = 0;
                for (size_t i = 0; i < icons[a].size(); ++i)
                {
                    for (int shift : {0, 8, 16, 24})
                    {
                        const int32_t d = static_cast<int32_t>((icons[a][i] >> shift) & 0xFF) -
                                          static_cast<int32_t>((icons[b][i] >> shift) & 0xFF);
                        if (d > 48 || d < -48)
                        {
                            ++differing;
                            break;
                        }
                    }
                }
                EXPECT_GT(differing, sides[a] * sides[a] / 20)
                    << size << ": " << kinds[a] << " and " << kinds[b] << " look alike";
            }
        }
    }
}

TEST(ShotAdBadge, BuiltFileIsTheBadge)
{
    const CDrawing* drawing = FindDrawing("ShotAd");
    ASSERT_NE(drawing, nullptr);
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    ASSERT_TRUE(LoadBuiltBadge(width, height, pixels));
    ASSERT_EQ(width, drawing->m_width);
    ASSERT_EQ(height, drawing->m_height);
    // A corner badge: small against the smallest screenshot of 640 x 480.
    EXPECT_LE(width, 160);
    EXPECT_LE(height, 48);

    // The build's file is what the tool draws now (the step reruns when the tool changes).
    std::vector<uint32_t> drawn;
    ASSERT_TRUE(RenderDrawing(*drawing, drawn));
    ASSERT_EQ(drawn.size(), static_cast<size_t>(width) * height);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), pixels.get()));

    // Rounded corners are clear, the plate lets the scene through, the mark and the
    // lettering are solid, and the name on the right is white.
    const auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; };
    EXPECT_EQ(Alpha(at(0, 0)), 0u);
    EXPECT_EQ(Alpha(at(width - 1, height - 1)), 0u);
    size_t seeThrough = 0;
    size_t opaque = 0;
    size_t whiteLetters = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t p = at(x, y);
            seeThrough += Alpha(p) > 0 && Alpha(p) < 0xE0 ? 1 : 0;
            opaque += Alpha(p) == 0xFF ? 1 : 0;
            whiteLetters += x > width / 3 && Alpha(p) == 0xFF && IsWhiteish(p) ? 1 : 0;
        }
    EXPECT_GT(seeThrough, static_cast<size_t>(width * height / 3));
    EXPECT_GT(opaque, 150u);
    EXPECT_GT(whiteLetters, 100u);
    // The mark on the left is blue: more blue than red in its solid pixels.
    size_t blue = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < height; ++x)
            blue += Alpha(at(x, y)) == 0xFF && (at(x, y) & 0xFF) > ((at(x, y) >> 16) & 0xFF) + 0x30 ? 1 : 0;
    EXPECT_GT(blue, 40u);
}

TEST(ShotAdBadge, StampedIntoHeadlessScreenshots)
{
    // The tests run in the program's folder, so the renderer finds the built badge just as
    // the game does.
    CHeadlessRenderer h(640);
    ASSERT_TRUE(h.IsStarted());
    COGLRenderer& r = h.Get();
    ASSERT_TRUE(r.GetScreenshotOverlay().IsLoaded());
    const int32_t badgeWidth = r.GetScreenshotOverlay().GetWidth();
    const int32_t badgeHeight = r.GetScreenshotOverlay().GetHeight();
    ASSERT_EQ(badgeWidth, FindDrawing("ShotAd")->m_width);

    CTempFolder folder;
    const std::string path = folder.File("shot.tga");
    r.StartFrame();
    ASSERT_TRUE(r.SaveScreenshot(path.c_str()));
    r.BeginScene();
    r.DrawRect(0, 0, 640, 480, 0xFF000000u, false);
    const std::vector<uint32_t> drawn = h.ReadFrame();
    r.EndScene();

    std::vector<uint8_t> bytes;
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> shot;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    ASSERT_TRUE(LoadTGAFromMemory(bytes.data(), bytes.size(), width, height, shot));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    size_t outsideChanged = 0;
    size_t whiteInBadge = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t got = shot[static_cast<size_t>(y) * width + x] & 0xFFFFFFu;
            if (x < badgeWidth && y >= height - badgeHeight)
                whiteInBadge += IsWhiteish(got) ? 1 : 0;
            else if (got != drawn[static_cast<size_t>(y) * width + x])
                ++outsideChanged;
        }
    EXPECT_EQ(outsideChanged, 0u);
    EXPECT_GT(whiteInBadge, 100u);
    // The badge's clear corner leaves the black scene black; its bottom-left corner sits on
    // the image's bottom-left pixel.
    EXPECT_EQ(shot[static_cast<size_t>(height - 1) * width] & 0xFFFFFFu, 0u);
    EXPECT_EQ(shot[static_cast<size_t>(height - badgeHeight) * width] & 0xFFFFFFu, 0u);
    EXPECT_NE(shot[static_cast<size_t>(height - badgeHeight / 2) * width + 2] & 0xFFFFFFu, 0u);
}

TEST(LoadingPicture, BuiltSheetHoldsTheDrawingLosslessly)
{
    const CDrawing* drawing = FindDrawing("Loading");
    ASSERT_NE(drawing, nullptr);
    const std::string path = std::string(ORBITFALL_DATA_DIR) + "/frontend/loading.spr";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    // One JPEG-2000 page (its compression level follows the page's width and height).
    ASSERT_GT(bytes.size(), 32u);
    EXPECT_EQ(bytes[28], 1);
    CSpriteSheet sheet;
    ASSERT_TRUE(sheet.ReadSprFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(sheet.m_blendMode, static_cast<uint32_t>(SPRITEBLEND_ALPHA));
    ASSERT_EQ(sheet.m_frameWidth, drawing->m_width);
    ASSERT_EQ(sheet.m_frameHeight, drawing->m_height);
    ASSERT_EQ(sheet.GetFrameCount(), 1u);
    ASSERT_EQ(sheet.m_pages.size(), 1u);

    // The frame is the drawing, pixel for pixel, at the top left of its page.
    std::vector<uint32_t> drawn;
    ASSERT_TRUE(RenderDrawing(*drawing, drawn));
    const CSpritePage& page = sheet.m_pages[0];
    EXPECT_FLOAT_EQ(sheet.m_frames[0].m_left, 0.0f);
    EXPECT_FLOAT_EQ(sheet.m_frames[0].m_top, 0.0f);
    for (int32_t y = 0; y < drawing->m_height; ++y)
        for (int32_t x = 0; x < drawing->m_width; ++x)
            ASSERT_EQ(page.m_pixels[static_cast<size_t>(y) * page.m_width + x],
                      drawn[static_cast<size_t>(y * drawing->m_width + x)])
                << x << ", " << y;
    // The bottom right is left clear of lettering for the caption the game writes there.
    for (int32_t y = 120; y < drawing->m_height - 8; ++y)
        for (int32_t x = 140; x < drawing->m_width - 8; ++x)
            ASSERT_FALSE(IsWhiteish(drawn[static_cast<size_t>(y * drawing->m_width + x)])) << x << ", " << y;
}
