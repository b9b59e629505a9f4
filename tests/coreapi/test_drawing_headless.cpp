// Whole frames drawn headless through Mesa and read back: a Targa-textured batch, blended
// and alpha-tested quads, rectangles, a trail and the outlines; the three drawing paths
// giving the same pixels; the overlays; and F11-style screenshots of the finished frame.
#include "drawharness.h"
#include "drawservices.h"
#include "platformdoubles.h"
#include "recordingfont.h"
#include "oglrenderer.h"
#include "tgaloader.h"
#include "timestamp.h"
#include "trailparams.h"
#include "userfiles.h"
#include "vertexbuffer.h"
#include "vector2.h"
#include "vector3.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
// A square as a strip of four vertices, written as the game's quad builders write it for the
// renderer in use; the colour is 0xAARRGGBB.
void WriteQuad(const CRenderer& r, RenderVertex* v, float x, float y, float size, uint32_t argb)
{
    const uint32_t colour = VertexColour(r, argb);
    x += CornerOffset(r);
    y += CornerOffset(r);
    v[0] = RenderVertex{x, y, 0.0f, 1.0f, colour, 0.0f, 0.0f};
    v[1] = RenderVertex{x + size, y, 0.0f, 1.0f, colour, 1.0f, 0.0f};
    v[2] = RenderVertex{x, y + size, 0.0f, 1.0f, colour, 0.0f, 1.0f};
    v[3] = RenderVertex{x + size, y + size, 0.0f, 1.0f, colour, 1.0f, 1.0f};
}

// A textured quad through the batch.
void BatchQuad(CRenderer& r, TextureHandle texture, float x, float y, float size, uint32_t argb, bool blend,
               bool alphaTest)
{
    r.BeginBatch(&texture, blend, alphaTest, false);
    RenderVertex* v = nullptr;
    ASSERT_TRUE(r.ReserveBatchVertices(4, v));
    WriteQuad(r, v, x, y, size, argb);
    r.FlushBatch(true);
}

// Whether the colour appears within one pixel of (x, y): lines may fall either side.
bool FoundNear(CHeadlessRenderer& h, int32_t x, int32_t y, uint32_t colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (h.ReadPixel(x + dx, y + dy) == colour)
                return true;
    return false;
}

struct CTextures
{
    TextureHandle quadrants = -1;  // red, green / blue, white
    TextureHandle white = -1;
    TextureHandle halfClear = -1;  // left texel alpha 0, right opaque yellow
};

bool LoadTextures(CRenderer& r, const CTempFolder& folder, CTextures& t, bool linear = false)
{
    const std::string quadrants = folder.File("quadrants.tga");
    const std::string white = folder.File("white.tga");
    const std::string half = folder.File("half.tga");
    return WriteTargaFixture(quadrants, 2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}) &&
           WriteTargaFixture(white, 1, 1, {0xFFFFFFFFu}) &&
           WriteTargaFixture(half, 2, 1, {0x00FFFF00u, 0xFFFFFF00u}) &&
           r.LoadTexture(quadrants.c_str(), true, 0, 0, TEXTUREKIND_OPAQUE, linear, t.quadrants, nullptr, nullptr) &&
           r.LoadTexture(white.c_str(), true, 0, 0, TEXTUREKIND_OPAQUE, linear, t.white, nullptr, nullptr) &&
           r.LoadTexture(half.c_str(), true, 0, 0, TEXTUREKIND_ALPHA, linear, t.halfClear, nullptr, nullptr);
}

// A quad through a vertex buffer in the alpha-mask mode: colour from the vertices, alpha
// from the texture (how flashing sprites draw).
void MaskedQuad(CRenderer& r, TextureHandle texture, float x, float y, float size, uint32_t argb)
{
    CVertexBuffer* buffer = nullptr;
    ASSERT_TRUE(r.CreateVertexBuffer(4 * sizeof(RenderVertex), buffer));
    RenderVertex* v = nullptr;
    ASSERT_TRUE(buffer->Lock(v));
    WriteQuad(r, v, x, y, size, argb);
    buffer->Unlock();
    r.EnableTexturing();
    r.SetTextureAlphaMask();
    r.SetTexture(texture, true);
    r.EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    r.DisableAlphaTest();
    buffer->BeginDraw();
    buffer->Draw(PRIMITIVE_TRIANGLE_STRIP, 4);
    buffer->EndDraw();
    r.SetTextureModulate();
    r.ReleaseVertexBuffer(buffer);
}

// The scene every path must draw alike.
void DrawScene(CRenderer& r, const CTextures& t)
{
    BatchQuad(r, t.quadrants, 10, 10, 64, 0xFFFFFFFFu, false, false);
    r.DrawRect(100, 10, 64, 64, 0xFF0000FFu, false);
    BatchQuad(r, t.white, 100, 10, 64, 0x80FF0000u, true, false);
    BatchQuad(r, t.halfClear, 200, 10, 64, 0xFFFFFFFFu, false, true);
    r.DrawRect(300, 10, 30, 2, 0xFFF0F0F0u, false);
    r.DrawRect(-50, 100, 20, 20, 0xFFFFFFFFu, false);
    MaskedQuad(r, t.halfClear, 550, 10, 64, 0xFF00FFFFu);
}

// A red trail from (400, 100) to (500, 100), 10 wide, simple and then tiled lower down; the
// outlines of a circle and a rotated rectangle in the virtual screen.
void DrawShapes(CRenderer& r, const CTextures& t)
{
    const CVector2 view(0.0f, 0.0f);
    const CVector3 red(255.0f, 0.0f, 0.0f);
    const CVector2 points[] = {{400.0f, 100.0f}, {500.0f, 100.0f}};
    TrailParams trail;
    trail.texture = t.white;
    trail.viewTopLeft = &view;
    trail.width = 10.0f;
    trail.startColour = &red;
    trail.endColour = &red;
    trail.startAlpha = 255.0f;
    trail.endAlpha = 255.0f;
    trail.segmentCount = 1;
    trail.points = points;
    r.DrawTrail(trail);
    const CVector2 lower[] = {{400.0f, 140.0f}, {450.0f, 140.0f}, {500.0f, 140.0f}};
    trail.points = lower;
    trail.segmentCount = 2;
    trail.tiled = true;
    r.DrawTrail(trail);

    // On 800 x 600 the circle's centre is (400, 300) and its radius 50; the rectangle's top
    // edge runs at y 477.5 from x 456.25 to 556.25.
    r.DrawCircle(320.0f, 240.0f, 40.0f, CVector3(0.0f, 1.0f, 0.0f));
    r.DrawRotatedRect(CVector2(405.0f, 392.0f), 0.0f, 40.0f, 10.0f, CVector3(1.0f, 1.0f, 0.0f));
}
} // namespace

// The same probes hold under both renderers: the Direct3D one draws through its device with
// the half-pixel shift, its quads written with the half-pixel flag as the game writes them.
class DrawingHeadless : public testing::TestWithParam<int32_t>
{
};

INSTANTIATE_TEST_SUITE_P(BothRenderers, DrawingHeadless, testing::Values(RENDERER_OPENGL, RENDERER_DIRECT3D),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return info.param == RENDERER_OPENGL ? std::string("OpenGL") : std::string("Direct3D");
                         });

TEST_P(DrawingHeadless, FramePassesPixelProbes)
{
    CTempFolder folder;
    CHeadlessRenderer h(800, GetParam());
    ASSERT_TRUE(h.IsStarted());
    CRenderer& r = h.Renderer();
    CTextures t;
    ASSERT_TRUE(LoadTextures(r, folder, t));

    r.StartFrame();
    r.BeginScene();
    DrawScene(r, t);
    DrawShapes(r, t);

    // Every probe to within 1 per channel.
    auto probe = [&h](int32_t x, int32_t y) { return h.ReadPixel(x, y); };
    EXPECT_TRUE(IsNearColour(probe(20, 20), 0xFF0000u, 1)) << std::hex << probe(20, 20);
    EXPECT_TRUE(IsNearColour(probe(60, 20), 0x00FF00u, 1)) << std::hex << probe(60, 20);
    EXPECT_TRUE(IsNearColour(probe(20, 60), 0x0000FFu, 1)) << std::hex << probe(20, 60);
    EXPECT_TRUE(IsNearColour(probe(60, 60), 0xFFFFFFu, 1)) << std::hex << probe(60, 60);
    // Half-transparent red over a blue rectangle.
    EXPECT_TRUE(IsNearColour(probe(130, 40), 0x80007F, 1)) << std::hex << probe(130, 40);
    // Alpha test: the transparent texel is not drawn, the opaque one is.
    EXPECT_TRUE(IsNearColour(probe(210, 40), 0x000000u, 1)) << std::hex << probe(210, 40);
    EXPECT_TRUE(IsNearColour(probe(250, 40), 0xFFFF00u, 1)) << std::hex << probe(250, 40);
    // Alpha mask: the vertex colour where the texture is opaque, nothing where it is clear.
    EXPECT_TRUE(IsNearColour(probe(560, 40), 0x000000u, 1)) << std::hex << probe(560, 40);
    EXPECT_TRUE(IsNearColour(probe(604, 40), 0x00FFFFu, 1)) << std::hex << probe(604, 40);
    // The light-grey bar is two pixels high.
    EXPECT_EQ(probe(310, 10), 0xF0F0F0u);
    EXPECT_EQ(probe(329, 11), 0xF0F0F0u);
    EXPECT_EQ(probe(310, 12), 0x000000u);
    EXPECT_EQ(probe(330, 10), 0x000000u);
    // The rectangle left of the screen shows nothing.
    EXPECT_EQ(probe(0, 110), 0x000000u);
    // Trails: both forms draw a red band 10 pixels wide.
    EXPECT_EQ(probe(450, 100), 0xFF0000u);
    EXPECT_EQ(probe(450, 97), 0xFF0000u);
    EXPECT_EQ(probe(450, 108), 0x000000u);
    EXPECT_EQ(probe(420, 140), 0xFF0000u);
    EXPECT_EQ(probe(480, 143), 0xFF0000u);
    EXPECT_EQ(probe(480, 150), 0x000000u);
    // Outlines, with no fill inside.
    EXPECT_TRUE(FoundNear(h, 400, 350, 0x00FF00u));
    EXPECT_TRUE(FoundNear(h, 450, 300, 0x00FF00u));
    EXPECT_EQ(h.ReadPixel(400, 300), 0x000000u);
    EXPECT_TRUE(FoundNear(h, 500, 477, 0xFFFF00u));
    EXPECT_TRUE(FoundNear(h, 456, 490, 0xFFFF00u));
    EXPECT_EQ(h.ReadPixel(500, 490), 0x000000u);
    r.EndScene();
}

TEST(OGLDrawingHeadless, SafeAndUltraSafePathsDrawTheSamePixels)
{
    CTempFolder folder;
    CHeadlessRenderer h;
    ASSERT_TRUE(h.IsStarted());
    COGLRenderer& r = h.Get();
    CTextures t;
    ASSERT_TRUE(LoadTextures(r, folder, t));

    std::vector<uint32_t> frames[3];
    const bool settings[3][2] = {{false, false}, {true, false}, {false, true}};
    for (int i = 0; i < 3; ++i)
    {
        r.m_vars.safeRenderMethod = settings[i][0];
        r.m_vars.ultraSafeRenderMethod = settings[i][1];
        r.StartFrame();
        r.BeginScene();
        DrawScene(r, t);
        frames[i] = h.ReadFrame();
        r.EndScene();
    }
    EXPECT_EQ(frames[0][40 * 800 + 20], 0xFF0000u);  // the scene is really there
    EXPECT_TRUE(frames[1] == frames[0]);
    EXPECT_TRUE(frames[2] == frames[0]);
}

namespace
{
uint32_t s_clockMHz = 0;
uint32_t FixedClock()
{
    return s_clockMHz;
}

// Points the user folder at a temporary one with its screengrabs folder, and the working
// folder at one holding the screenshot overlay, for one test.
class CScreenshotScene
{
public:
    CScreenshotScene()
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        m_hadHome = old != nullptr;
        if (m_hadHome)
            m_oldHome = old;
        setenv("XDG_DATA_HOME", m_user.Path().c_str(), 1);
        CreateUserFolders();
        char cwd[4096];
        m_oldCwd = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
        // The program's folder holds the built overlay; start from an empty working folder.
        if (chdir(m_work.Path().c_str()) != 0)
            ADD_FAILURE() << "no working folder";
    }
    ~CScreenshotScene()
    {
        if (chdir(m_oldCwd.c_str()) != 0)
            ADD_FAILURE() << "working folder not restored";
        if (m_hadHome)
            setenv("XDG_DATA_HOME", m_oldHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // An opaque magenta overlay of 4 x 2 pixels in data/targas of the working folder.
    bool UseOverlay()
    {
        return WriteTargaFixture(m_work.File("data/targas/ShotAd.tga"), 4, 2, std::vector<uint32_t>(8, 0xFFFF00FFu));
    }
    // The user folder was made as "Orbitfall"; "orbitfall" in the path resolves to it.
    std::string Shot(unsigned n) const
    {
        char name[64];
        std::snprintf(name, sizeof name, "/Orbitfall/screengrabs/Orbitfall_%05u.tga", n);
        return m_user.Path() + name;
    }

private:
    CTempFolder m_user;
    CTempFolder m_work;
    std::string m_oldHome;
    bool m_hadHome = false;
    std::string m_oldCwd;
};

bool LoadShot(const std::string& path, int32_t& width, int32_t& height, std::unique_ptr<uint32_t[]>& pixels)
{
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes) && bytes.size() > 18 && bytes[2] == 2 && bytes[16] == 32 && bytes[17] == 0x20 &&
           LoadTGAFromMemory(bytes.data(), bytes.size(), width, height, pixels);
}
} // namespace

TEST(OGLDrawingHeadless, ScreenshotKeyWritesNumberedFilesOfTheDrawnFrame)
{
    CScreenshotScene scene;
    ASSERT_TRUE(scene.UseOverlay());
    CHeadlessRenderer h;
    ASSERT_TRUE(h.IsStarted());
    COGLRenderer& r = h.Get();
    ASSERT_TRUE(r.GetScreenshotOverlay().IsLoaded());

    for (unsigned frame = 0; frame < 2; ++frame)
    {
        r.StartFrame();
        // F11 during the frame: the path is chosen now, the image taken at the scene's end.
        std::string path;
        ASSERT_TRUE(FindFreeScreenshotPath(path));
        EXPECT_EQ(path, scene.Shot(frame));
        ASSERT_TRUE(r.SaveScreenshot(path.c_str()));
        r.BeginScene();
        r.DrawRect(0, 0, 400, 600, frame == 0 ? 0xFFFF0000u : 0xFF0000FFu, false);
        r.DrawRect(400, 0, 400, 600, 0xFF00FF00u, false);
        r.DrawRect(100, 100, 10, 10, 0xFF123456u, false);
        const std::vector<uint32_t> drawn = h.ReadFrame();
        r.EndScene();

        int32_t width = 0;
        int32_t height = 0;
        std::unique_ptr<uint32_t[]> pixels;
        ASSERT_TRUE(LoadShot(scene.Shot(frame), width, height, pixels)) << frame;
        ASSERT_EQ(width, 800);
        ASSERT_EQ(height, 600);
        size_t differing = 0;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const uint32_t got = pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu;
                // The overlay covers the bottom-left 4 x 2 pixels, its colours kept straight.
                const bool stamped = x < 4 && y >= height - 2;
                const uint32_t expected = stamped ? 0xFE00FEu : drawn[static_cast<size_t>(y) * width + x];
                if (got != expected)
                    ++differing;
            }
        EXPECT_EQ(differing, 0u) << frame;
        EXPECT_EQ(pixels[static_cast<size_t>(105) * width + 105] & 0xFFFFFFu, 0x123456u);
    }
}

TEST(OGLDrawingHeadless, OverlaysTimingBarAndTexts)
{
    CScreenshotScene scene;
    CHeadlessRenderer h;
    ASSERT_TRUE(h.IsStarted());
    COGLRenderer& r = h.Get();
    EXPECT_FALSE(r.GetScreenshotOverlay().IsLoaded());
    CManualTimeStampSource counter;
    SetTimeStampSource(&counter);
    SetProcessorClockQuery(FixedClock);
    CRecordingFont font;
    r.SetShowTiming(true);
    r.SetShowPolyCount(true);
    r.SetShowTextureUsage(true);
    r.SetShowPerFrameTextureUsage(true);

    struct Case
    {
        uint32_t mhz;
        uint64_t cycles;
        int32_t redWidth;  // -1: no bar
    };
    const Case cases[] = {{1000, 8000000, 50}, {1000, 16000000, 100}, {500, 40000000, 100}, {0, 8000000, -1}};
    unsigned shot = 0;
    for (const Case& c : cases)
    {
        s_clockMHz = c.mhz;
        counter.SetValue(1000);
        r.StartFrame();
        std::string path;
        ASSERT_TRUE(FindFreeScreenshotPath(path));
        ASSERT_TRUE(r.SaveScreenshot(path.c_str()));
        r.BeginScene();
        counter.Advance(c.cycles);
        r.EndScene();

        int32_t width = 0;
        int32_t height = 0;
        std::unique_ptr<uint32_t[]> pixels;
        ASSERT_TRUE(LoadShot(scene.Shot(shot++), width, height, pixels));
        auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; };
        if (c.redWidth < 0)
        {
            EXPECT_EQ(at(5, 5), 0u) << "no clock, no bar";
            continue;
        }
        EXPECT_EQ(at(0, 1), 0xFF0000u) << c.cycles;
        EXPECT_EQ(at(c.redWidth - 1, 16), 0xFF0000u) << c.cycles;
        EXPECT_EQ(at(0, 0), 0u);
        EXPECT_EQ(at(0, 17), 0u);
        if (c.redWidth < 100)
        {
            EXPECT_EQ(at(c.redWidth, 5), 0x00FF00u);
            EXPECT_EQ(at(99, 5), 0x00FF00u);
        }
        EXPECT_EQ(at(100, 5), 0u);
    }

    // Texts print only through a font; the usage prints six decimals and then ".2 Mb".
    SetFontInterface(&font);
    r.m_textureUsage = 3145728;
    r.StartFrame();
    r.BeginScene();
    r.EndScene();
    SetFontInterface(nullptr);
    SetProcessorClockQuery(nullptr);
    SetTimeStampSource(nullptr);
    EXPECT_EQ(font.m_lines,
              (std::vector<std::string>{"10,10,0.000000,4294967295,-1:Num polys renderered = 0",
                                        "10,30,0.000000,4294967295,-1:Best guess total texture usage = 3.000000.2 Mb"}));
}

TEST(OGLDrawingHeadless, TextureModesHoldOnAFreshAndOnARestartedContext)
{
    // A green texture on red vertices: decal shows the texture, modulate their product
    // (black), the alpha mask the vertex colour with the texture's alpha.
    CTempFolder folder;
    const std::string path = folder.File("green.tga");
    ASSERT_TRUE(WriteTargaFixture(path, 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u)));
    CHeadlessRenderer h;
    ASSERT_TRUE(h.IsStarted());
    COGLRenderer& r = h.Get();
    ASSERT_TRUE(r.m_hasCombine) << "Mesa offers texture-environment combine";
    TextureHandle green = -1;
    ASSERT_TRUE(r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, green, nullptr, nullptr));
    CVertexBuffer* quad = nullptr;
    ASSERT_TRUE(r.CreateVertexBuffer(4 * sizeof(RenderVertex), quad));

    const auto draw = [&](void (COGLRenderer::*mode)()) {
        RenderVertex* v = nullptr;
        EXPECT_TRUE(quad->Lock(v));
        const uint32_t red = VertexColour(r, 0xFFFF0000u);
        v[0] = RenderVertex{10, 10, 0, 1, red, 0, 0};
        v[1] = RenderVertex{60, 10, 0, 1, red, 1, 0};
        v[2] = RenderVertex{10, 60, 0, 1, red, 0, 1};
        v[3] = RenderVertex{60, 60, 0, 1, red, 1, 1};
        quad->Unlock();
        r.StartFrame();
        r.BeginScene();
        r.DisableBlending();
        r.DisableAlphaTest();
        r.EnableTexturing();
        r.SetTexture(green, false);
        (r.*mode)();
        EXPECT_TRUE(quad->Draw(PRIMITIVE_TRIANGLE_STRIP, 4));
        const uint32_t pixel = h.ReadPixel(30, 30);
        r.EndScene();
        return pixel;
    };

    // A fresh context is in modulate mode: the first decal draw must say so to GL.
    EXPECT_EQ(draw(&COGLRenderer::SetTextureDecal), 0x00FF00u);
    EXPECT_EQ(draw(&COGLRenderer::SetTextureAlphaMask), 0xFF0000u);
    EXPECT_EQ(draw(&COGLRenderer::SetTextureModulate), 0x000000u);

    // Alpha mask last before a restart: the new context is back in modulate, so the first
    // flash after it must set the mask again.
    EXPECT_EQ(draw(&COGLRenderer::SetTextureAlphaMask), 0xFF0000u);
    ASSERT_TRUE(r.VidRestart());
    EXPECT_EQ(draw(&COGLRenderer::SetTextureAlphaMask), 0xFF0000u);
    EXPECT_EQ(draw(&COGLRenderer::SetTextureDecal), 0x00FF00u);
    r.ReleaseVertexBuffer(quad);
}

TEST(DrawingHeadless, ScreenshotsUnderEitherRendererShowTheSamePicture)
{
    CScreenshotScene scene;
    ASSERT_TRUE(scene.UseOverlay());
    std::vector<uint32_t> pictures[2];
    unsigned shot = 0;
    for (const int32_t kind : {RENDERER_OPENGL, RENDERER_DIRECT3D})
    {
        CTempFolder folder;
        CHeadlessRenderer h(800, kind);
        ASSERT_TRUE(h.IsStarted()) << kind;
        CRenderer& r = h.Renderer();
        CTextures t;
        // Both sample linearly, as Direct3D always does.
        ASSERT_TRUE(LoadTextures(r, folder, t, true));
        // As the game does: F11 is read at a frame's start, after the last frame was shown.
        for (int frame = 0; frame < 2; ++frame)
        {
            r.StartFrame();
            if (frame == 1)
            {
                std::string path;
                ASSERT_TRUE(FindFreeScreenshotPath(path));
                ASSERT_TRUE(r.SaveScreenshot(path.c_str())) << kind;
            }
            r.BeginScene();
            DrawScene(r, t);
            DrawShapes(r, t);
            r.EndScene();
        }
        int32_t width = 0;
        int32_t height = 0;
        std::unique_ptr<uint32_t[]> pixels;
        ASSERT_TRUE(LoadShot(scene.Shot(shot++), width, height, pixels)) << kind;
        ASSERT_EQ(width, 800);
        ASSERT_EQ(height, 600);
        pictures[kind].assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * height);
    }
    // The same pixels within 1 per channel, the stamped overlay included; only the one-pixel
    // outlines may lie a pixel apart (each renderer puts line ends on its own pixel grid, as
    // the half-pixel flag says), so each of their pixels must have its colour beside it in the
    // other picture.
    auto at = [&pictures](int32_t kind, int32_t x, int32_t y) {
        return pictures[kind][static_cast<size_t>(y) * 800 + x] & 0xFFFFFFu;
    };
    size_t differing = 0;
    size_t unmatchedOutline = 0;
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
        {
            if (IsNearColour(at(0, x, y), at(1, x, y), 1))
                continue;
            const bool onOutline = x >= 340 && x <= 560 && y >= 240 && y <= 510;
            if (!onOutline)
            {
                ++differing;
                continue;
            }
            for (const int32_t kind : {0, 1})
            {
                const uint32_t colour = at(kind, x, y);
                bool matched = colour == 0;
                for (int dy = -1; dy <= 1 && !matched; ++dy)
                    for (int dx = -1; dx <= 1 && !matched; ++dx)
                        matched = IsNearColour(at(1 - kind, x + dx, y + dy), colour, 1);
                unmatchedOutline += matched ? 0 : 1;
            }
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(unmatchedOutline, 0u);
    EXPECT_EQ(pictures[1][40 * 800 + 20] & 0xFFFFFFu, pictures[0][40 * 800 + 20] & 0xFFFFFFu);
    EXPECT_EQ(pictures[1][599 * 800] & 0xFFFFFFu, 0xFE00FEu) << "the overlay is stamped";
}
