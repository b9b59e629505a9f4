// A layered sprite scene drawn by the program's real renderers headless, checked by pixels
// read back from a screenshot of the frame: layer order whatever the depth offsets, a
// parallax layer, a flashing silhouette, additive light, an alpha-tested cut-out, a group of
// tiles without cracks, a rotated sprite and a screen-scaled one; and the game's own sprite
// instances and tiled pictures on top of it.
#include "drawharness.h"
#include "renderer.h"
#include "rendererservice.h"
#include "spritedef.h"
#include "spritefixture.h"
#include "spriteinstance.h"
#include "tgaloader.h"
#include "tiledsprite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// The renderers the scene is drawn by.
const int32_t kRenderers[] = {RENDERER_OPENGL, RENDERER_DIRECT3D};

const char* RendererName(int32_t choice)
{
    return choice == RENDERER_OPENGL ? "OpenGL" : "Direct3D";
}

CSheetPage SolidPage(int32_t width, int32_t height, uint32_t colour)
{
    CSheetPage page;
    page.m_width = width;
    page.m_height = height;
    page.m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    return page;
}

// A sheet of one 32 x 32 frame filling its page.
CSpriteSheetSource OneFrameSheet(uint32_t blend, const CSheetPage& page)
{
    CSpriteSheetSource sheet;
    sheet.m_blendMode = blend;
    sheet.m_frameWidth = sheet.m_frameHeight = 32;
    sheet.m_pages.push_back(page);
    sheet.m_frames = {{0, 0.0f, 0.0f}};
    return sheet;
}

class SpritesHeadless : public ::testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        m_renderer = MakeRenderer(GetParam());
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->SetDefaultSettings();
        m_renderer->m_vars.width = 800;
        m_renderer->m_vars.fullscreen = false;
        ASSERT_TRUE(m_renderer->Initialise("Orbitfall", nullptr));
        ASSERT_TRUE(m_manager.Initialise(m_renderer.get()));
    }
    void TearDown() override
    {
        m_manager.Shutdown();
        if (m_renderer)
            m_renderer->Shutdown();
    }

    std::string Write(const std::string& name, const CSpriteSheetSource& source)
    {
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteSheetFile(path, source));
        return path;
    }

    SpriteSheetHandle Load(const std::string& name, const CSpriteSheetSource& source)
    {
        const std::string path = Write(name, source);
        SpriteSheetHandle handle = -1;
        EXPECT_TRUE(m_manager.LoadDefinition(path.c_str(), false, handle)) << name;
        return handle;
    }

    CRenderSprite* Add(int32_t layer, SpriteSheetHandle sheet, float x, float y, int32_t frame = 0)
    {
        return AddShownSprite(m_manager, layer, sheet, x, y, frame);
    }

    // Draws the scene and reads it back through a screenshot.
    bool DrawFrame()
    {
        return CaptureSpriteFrame(*m_renderer, m_manager, m_folder.File("frame.tga"), m_width, m_height, m_pixels);
    }

    uint32_t At(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y) * m_width + x] & 0xFFFFFFu; }

    // What a pixel of the drawn frame must show (0xRRGGBB, within 3 a channel).
    struct CProbe
    {
        const char* what;
        int32_t x;
        int32_t y;
        uint32_t colour;
    };
    void ExpectProbes(const std::vector<CProbe>& probes) const
    {
        for (const CProbe& p : probes)
            EXPECT_TRUE(IsNearColour(At(p.x, p.y), p.colour, 3))
                << RendererName(GetParam()) << ": " << p.what << " at " << p.x << ", " << p.y << " is " << std::hex
                << At(p.x, p.y);
    }

    CTempFolder m_folder;
    std::unique_ptr<CRenderer> m_renderer;
    CSpriteManager m_manager;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};
// The frames of ColourFrames.
enum
{
    RED,
    GREEN,
    BLUE,
    WHITE
};

// Opaque colour frames: red, green, blue, white quadrants of one page.
CSpriteSheetSource ColourFrames()
{
    CSpriteSheetSource colours;
    colours.m_blendMode = 0;
    colours.m_frameWidth = 32;
    colours.m_frameHeight = 32;
    CSheetPage quadrants = SolidPage(64, 64, 0xFFFF0000u);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            quadrants.m_pixels[static_cast<size_t>(y * 64 + x)] =
                y < 32 ? (x < 32 ? 0xFFFF0000u : 0xFF00FF00u) : (x < 32 ? 0xFF0000FFu : 0xFFFFFFFFu);
    colours.m_pages.push_back(quadrants);
    colours.m_frames = {{0, 0.0f, 0.0f}, {0, 0.0f, 0.5f}, {0, 0.5f, 0.0f}, {0, 0.5f, 0.5f}};
    return colours;
}
} // namespace

TEST_P(SpritesHeadless, ALayeredSceneComesOutAsLaidOut)
{
    const SpriteSheetHandle sheet = Load("colours.spr", ColourFrames());

    const SpriteSheetHandle light = Load("glow.spr", OneFrameSheet(1, SolidPage(32, 32, 0xFF404040u)));

    // Alpha-tested: the left half transparent, the right half opaque yellow.
    CSheetPage half = SolidPage(32, 32, 0xFFFFFF00u);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 16; ++x)
            half.m_pixels[static_cast<size_t>(y * 32 + x)] = 0x00FF00FFu;
    const SpriteSheetHandle cutout = Load("cutout.spr", OneFrameSheet(3, half));
    const SpriteSheetHandle tiles = Load("tiles.spr", OneFrameSheet(2, SolidPage(32, 32, 0xFF00FFFFu)));

    // A white backdrop in a layer that moves at half the camera's pace: at scroll (100, 100)
    // its sprite at (250, 250) shows at (200, 200), four times its size.
    m_manager.SetLayerScrollScale(1, 0.5f);
    CRenderSprite* backdrop = Add(1, sheet, 250, 250, WHITE);
    backdrop->m_scaleX = backdrop->m_scaleY = 4.0f;
    // Layer 4 covers layer 3 whatever their depth offsets; the camera moves both fully.
    Add(3, sheet, 500, 200, RED)->m_z = -2000.0f;
    Add(4, sheet, 520, 200, GREEN)->m_z = 2000.0f;
    // A flashing sprite is a solid silhouette in its colour.
    CRenderSprite* flash = Add(4, sheet, 700, 200, BLUE);
    flash->m_colour = 0xFFFF00FFu;
    flash->SetFlash();
    // Additive light over red.
    Add(4, sheet, 400, 400, RED);
    Add(5, light, 400, 400);
    Add(5, cutout, 300, 500);
    // Three tiles edge to edge in a group.
    CSpriteGroup* group = nullptr;
    ASSERT_TRUE(m_manager.CreateGroup(6, group));
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(AddShownGroupSprite(m_manager, group, tiles, 200.0f + 32.0f * static_cast<float>(i), 600.0f),
                  nullptr);
    }
    // Turned by 45 degrees: a diamond.
    Add(7, sheet, 700, 500, WHITE)->m_angle = 0.785398f;
    // In the virtual screen, pinned to it and scaled with it: (320, 40) is (400, 50) on 800 x 600.
    m_manager.SetLayerScrollScale(8, 0.0f);
    CRenderSprite* scaled = Add(8, sheet, 320, 40, GREEN);
    scaled->SetScreenScaled();
    m_manager.SetScroll(100, 100);

    ASSERT_TRUE(DrawFrame());
    ASSERT_EQ(m_width, 800);
    ASSERT_EQ(m_height, 600);
    ExpectProbes({
        {"parallax backdrop", 200, 200, 0xFFFFFF},
        {"backdrop's edge", 200 + 62, 200, 0xFFFFFF},
        {"beyond the backdrop", 200 + 66, 200, 0x000000},
        {"layer 3 where layer 4 leaves it", 390, 100, 0xFF0000},
        {"layer 4 over layer 3", 410, 100, 0x00FF00},
        {"flash silhouette", 600, 100, 0xFF00FF},
        {"red with added light", 300, 300, 0xFF4040},
        {"cut-out's transparent half", 192, 400, 0x000000},
        {"cut-out's opaque half", 208, 400, 0xFFFF00},
        {"first tile", 100, 500, 0x00FFFF},
        {"where the tiles meet", 116, 500, 0x00FFFF},
        {"where the tiles meet again", 148, 500, 0x00FFFF},
        {"past the last tile", 182, 500, 0x000000},
        {"diamond's centre", 600, 400, 0xFFFFFF},
        {"diamond's tip", 600 + 19, 400, 0xFFFFFF},
        {"outside the diamond's corner", 600 + 14, 400 + 14, 0x000000},
        {"screen-scaled sprite", 400, 50, 0x00FF00},
        {"its scaled edge", 400 + 18, 50 + 18, 0x00FF00},
        {"beyond its edge", 400 + 22, 50, 0x000000},
    });
}

TEST_P(SpritesHeadless, InstancesAndTiledPicturesShowWhereTheGamePutsThem)
{
    // Four direction frames: facing right is the second (green), down the third (blue).
    CSpriteDef def;
    ASSERT_TRUE(def.LoadFile(Write("turret.spr", ColourFrames()).c_str(), false));
    CSpriteInstance turret(&def, 5);
    turret.m_relativePosition = true;
    turret.m_offset = CVector2(20.0f, 10.0f);
    turret.SetPosition(CVector2(180.0f, 190.0f), 2.0f, 2.0f);
    turret.SetAngle(0.0f);
    turret.Show();
    CSpriteInstance facingDown(&def, 5);
    facingDown.SetPosition(CVector2(600.0f, 200.0f), 1.0f, 1.0f);
    facingDown.SetAngle(90.0f);
    facingDown.Show();
    CSpriteInstance hidden(&def, 6);
    hidden.SetPosition(CVector2(600.0f, 200.0f), 1.0f, 1.0f);

    // All four frames as a 2 x 2 picture centred on (400, 400) of the virtual screen, which is
    // (500, 500) on 800 x 600: red and green above, blue and white below.
    CTiledSpriteDef pictureDef;
    pictureDef.m_def.LoadFile(Write("picture.spr", ColourFrames()).c_str(), false);
    pictureDef.m_tilesAcross = 2;
    pictureDef.m_tilesDown = 2;
    pictureDef.m_displayLayer = 4;
    pictureDef.m_tileWidth = 32;
    pictureDef.m_tileHeight = 32;
    CTiledSprite picture;
    picture.Create(&pictureDef);
    picture.SetCentre(CVector2(400.0f, 400.0f));
    picture.Show();

    ASSERT_TRUE(DrawFrame());
    ExpectProbes({
        {"the turret facing right at its scaled offset", 220, 210, 0x00FF00},
        {"the turret's edge", 220 + 14, 210, 0x00FF00},
        {"beside the turret", 220 + 18, 210, 0x000000},
        {"a sprite facing down", 600, 200, 0x0000FF},
        {"the picture's top left tile", 490, 490, 0xFF0000},
        {"its top right tile", 510, 490, 0x00FF00},
        {"its bottom left tile", 490, 510, 0x0000FF},
        {"its bottom right tile", 510, 510, 0xFFFFFF},
        {"beyond the picture", 500 + 42, 500, 0x000000},
    });
}

TEST_P(SpritesHeadless, TheStationWarpsFadeDarkensTheScreenAboveAndBelowTheStation)
{
    const SpriteSheetHandle sheet = Load("colours.spr", ColourFrames());
    // Red under the station's layer, white above it, both under the top fade.
    Add(3, sheet, 200, 300, RED);
    Add(10, sheet, 600, 300, WHITE);
    m_manager.SetScroll(100, 50);
    {
        // The built game's own sheet, placed as the warp places it: the camera plus half the screen.
        std::unique_ptr<CShellScreenFade> fade = m_manager.CreateScreenFade(17, 7);
        ASSERT_NE(fade, nullptr);
        for (int32_t sprite : {CShellScreenFade::FADE_TOP, CShellScreenFade::FADE_LOWER})
            fade->SetCentre(sprite, 100.0f + 400.0f, 50.0f + 300.0f);
        fade->SetColour(CShellScreenFade::FADE_LOWER, 0xFF000000u);
        fade->SetColour(CShellScreenFade::FADE_TOP, 0x80000000u);
        ASSERT_TRUE(DrawFrame());
        ExpectProbes({
            {"red under the lower fade", 100, 250, 0x000000},
            {"white under half the top fade", 500, 250, 0x7F7F7F},
            {"the top fade's corner", 2, 2, 0x000000},
            {"the top fade's far corner", 797, 597, 0x000000},
        });

        // Both clear: the scene shows as it is.
        fade->SetColour(CShellScreenFade::FADE_LOWER, 0);
        fade->SetColour(CShellScreenFade::FADE_TOP, 0);
        ASSERT_TRUE(DrawFrame());
        ExpectProbes({{"red", 100, 250, 0xFF0000}, {"white", 500, 250, 0xFFFFFF}});
        fade->SetColour(CShellScreenFade::FADE_TOP, 0xFF000000u);
        fade->Hide();
        ASSERT_TRUE(DrawFrame());
        ExpectProbes({{"white with the fade hidden", 500, 250, 0xFFFFFF}});
    }
    // Its sprites and sheet went with it.
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SpritesHeadless, ::testing::ValuesIn(kRenderers),
                         [](const ::testing::TestParamInfo<int32_t>& info) { return RendererName(info.param); });
