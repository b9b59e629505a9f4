// The shipped beam effects fired by an owner in a small world and drawn by the real OpenGL
// renderer headless: a screenshot shows each beam in its side's colours (the player's cool blue,
// the aliens' green and purple), the player's laser ends at the rock in its way, and once the
// beams are over the screen is dark again.
#include "bouncingobject.h"
#include "drawharness.h"
#include "effectmanager.h"
#include "emitter.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "random.h"
#include "recordingobject.h"
#include "renderer.h"
#include "rendererservice.h"
#include "spritemanager.h"
#include "testgamecontext.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
constexpr int32_t kShip = 2;
constexpr int32_t kAsteroid = 3;

class LasersHeadless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_renderer = MakeRenderer(RENDERER_OPENGL);
        ASSERT_NE(m_renderer, nullptr);
        m_renderer->SetDefaultSettings();
        m_renderer->m_vars.width = 800;
        m_renderer->m_vars.fullscreen = false;
        ASSERT_TRUE(m_renderer->Initialise("Orbitfall", nullptr));
        // The beams load their texture and draw through the running renderer.
        m_previousRenderer = g_pRenderer;
        g_pRenderer = m_renderer.get();
        ASSERT_TRUE(m_sprites.Initialise(m_renderer.get()));
        ASSERT_TRUE(m_objects.Init());
        ASSERT_TRUE(m_tree.Init(4096, 3));
        m_game.m_pManager = &m_objects;
        m_game.m_pTree = &m_tree;
        SeedRandom(7);
        // The tests run in the program's folder, beside its data.
        m_effects = std::make_unique<CEffectManager>("data\\effect.txt");
        m_game.m_pEffects = m_effects.get();
        m_game.m_gameTime = 1000;
    }
    void TearDown() override
    {
        m_effects.reset();
        for (CGameObject* object : m_placed)
            m_tree.Remove(*object);
        m_sprites.Shutdown();
        if (m_renderer)
            m_renderer->Shutdown();
        g_pRenderer = m_previousRenderer;
    }

    CGameObject& Place(int32_t kind, int16_t team, const CVector2& at, float radius)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(kind, id));
        CGameObject* object = nullptr;
        EXPECT_TRUE(m_objects.FindObject(id, object));
        object->GetHeader().m_team = team;
        object->GetBody().m_position = at;
        object->GetBody().m_health = 1000;
        SetRoundShapes(*object, radius);
        m_tree.Insert(*object);
        m_placed.push_back(object);
        return *object;
    }

    // Frames of play as the game draws them: the managed effects and the owner's emitter move
    // and draw while the scene is open; the last frame is read back through a screenshot.
    bool PlayAndDraw(int32_t frames, CEmitter* owned = nullptr)
    {
        const std::string path = m_folder.File("frame.tga");
        bool saved = true;
        for (int32_t i = 0; i < frames; ++i)
        {
            m_game.m_gameTime += 40;
            ++m_game.m_frameCount;
            m_renderer->StartFrame();
            m_renderer->BeginScene();
            m_sprites.Render();
            m_effects->Update();
            if (owned != nullptr)
                owned->Update();
            if (i == frames - 1)
                saved = m_renderer->SaveScreenshot(path.c_str());
            m_renderer->EndScene();
        }
        return saved && LoadTGA(path.c_str(), m_width, m_height, m_pixels);
    }

    void Remove(CGameObject& object)
    {
        m_placed.erase(std::find(m_placed.begin(), m_placed.end(), &object));
        m_objects.QueueDelete(object.GetId());
        m_objects.ProcessDeletions();
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    static uint32_t Brightness(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

    // The lit pixels of the frame and the sums of their channels.
    struct CLight
    {
        int32_t m_count = 0;
        double m_red = 0;
        double m_green = 0;
        double m_blue = 0;
    };
    CLight Measure() const
    {
        CLight light;
        for (int32_t i = 0; i < m_width * m_height; ++i)
        {
            const uint32_t pixel = m_pixels[static_cast<size_t>(i)];
            // The screenshot's stamp in the lower left corner is not the scene's.
            if ((i % m_width < 128 && i / m_width >= m_height - 32) || Brightness(pixel) < 24)
                continue;
            ++light.m_count;
            light.m_red += pixel >> 16 & 0xFF;
            light.m_green += pixel >> 8 & 0xFF;
            light.m_blue += pixel & 0xFF;
        }
        return light;
    }

    CTempFolder m_folder;
    CTestGameContext m_game;
    std::unique_ptr<CRenderer> m_renderer;
    CRenderer* m_previousRenderer = nullptr;
    CSpriteManager m_sprites;
    CRecordingKinds m_kinds;
    CObjectManager m_objects;
    CQuadTree m_tree;
    std::vector<CGameObject*> m_placed;
    std::unique_ptr<CEffectManager> m_effects;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};
} // namespace

TEST_F(LasersHeadless, EachBeamShowsInItsSidesColoursAndGoesWhenItIsOver)
{
    const struct
    {
        const char* m_name;
        bool m_alien;
        int32_t m_frames;
    } beams[] = {
        {"playerLaser", false, 2},
        {"seekerBeam", false, 8},
        {"alienLightning", true, 8},
        {"alienRicochet", true, 4},
    };
    for (const auto& beam : beams)
    {
        // Owners of either side, far from anything to hit.
        CGameObject& owner = Place(kShip, beam.m_alien ? 1 : 0, CVector2(400, 300), 10);
        CEmitter* emitter = m_effects->SpawnEmitter(beam.m_name, &owner, false, false, true);
        ASSERT_NE(nullptr, emitter) << beam.m_name;
        emitter->SetPosition(CVector2(400, 300));
        emitter->SetAngle(0.0f);
        emitter->Start();
        ASSERT_TRUE(PlayAndDraw(beam.m_frames, emitter)) << beam.m_name;
        const CLight light = Measure();
        EXPECT_GT(light.m_count, 150) << beam.m_name << " shows too little";
        if (beam.m_alien)
            EXPECT_TRUE((light.m_green > light.m_red && light.m_green > light.m_blue) ||
                        (light.m_red > light.m_green && light.m_blue > light.m_green))
                << beam.m_name << ": " << light.m_red << ", " << light.m_green << ", " << light.m_blue;
        else
            EXPECT_GT(light.m_blue, light.m_red * 1.1) << beam.m_name;
        // Let go of, the emitter is drawn no more.
        m_effects->StopEmitter(m_effects->GetEmitterId(*emitter), true);
        Remove(owner);
        ASSERT_TRUE(PlayAndDraw(1));
        EXPECT_EQ(0, Measure().m_count) << beam.m_name << " left light behind";
    }
}

TEST_F(LasersHeadless, ThePlayersLaserEndsAtTheRockInItsWay)
{
    CGameObject& ship = Place(kShip, 0, CVector2(200, 300), 10);
    Place(kAsteroid, 3, CVector2(450, 300), 20);
    CEmitter* emitter = m_effects->SpawnEmitter("playerLaser", &ship, false, false, true);
    ASSERT_NE(nullptr, emitter);
    emitter->SetPosition(CVector2(200, 300));
    emitter->Start();
    ASSERT_TRUE(PlayAndDraw(1, emitter));
    // Lit along its line up to the rock, bright in the middle of its width and blue; dark past
    // the rock and above and below the beam.
    for (const int32_t x : {220, 300, 400, 440})
    {
        const uint32_t pixel = Pixel(x, 300);
        EXPECT_GT(Brightness(pixel), 300u) << x;
        EXPECT_GT(pixel & 0xFF, pixel >> 16 & 0xFF) << x;
    }
    for (const int32_t x : {470, 550, 620})
        EXPECT_LT(Brightness(Pixel(x, 300)), 24u) << x;
    EXPECT_LT(Brightness(Pixel(300, 290)), 24u);
    EXPECT_LT(Brightness(Pixel(300, 310)), 24u);
    emitter->Stop(false);
}
