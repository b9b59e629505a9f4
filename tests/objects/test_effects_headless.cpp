// Every effect the game asks for by name, spawned from the shipped effect files and drawn by the
// real OpenGL renderer headless: a screenshot shows its particles in the colours its name calls
// for (fire warm, the player's side and its warps cool blue, the aliens green and purple; where
// additive particles pile up they turn white, so the colours are compared over all lit pixels),
// and stopping every effect clears the screen.
#include "drawharness.h"
#include "effectmanager.h"
#include "random.h"
#include "renderer.h"
#include "rendererservice.h"
#include "spritemanager.h"
#include "testgamecontext.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
enum class Look
{
    Warm,  // red above blue: fire and sparks
    Cool,  // blue above red: the player's side, ice and warps
    Alien, // green, or red and blue both above green: purple
};

const struct
{
    const char* m_name;
    Look m_look;
} kEffects[] = {
    {"smallSparks", Look::Warm},     {"smallExplosion", Look::Warm},   {"BossExplosion", Look::Warm},
    {"stationExplosion", Look::Cool}, {"queenFreezeGun", Look::Cool},  {"podEngine", Look::Cool},
    {"revEngine", Look::Cool},        {"WarpIn1", Look::Cool},         {"WarpIn2", Look::Cool},
    {"WarpOut1", Look::Cool},         {"WarpOut2", Look::Cool},        {"StationWarpOut", Look::Cool},
    {"alienHeal", Look::Alien},       {"wormDie", Look::Alien},        {"crusherGravity", Look::Alien},
    {"discBossEngine", Look::Alien},  {"dimensionWarpOut", Look::Alien},
};

class EffectsHeadless : public ::testing::Test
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
        ASSERT_TRUE(m_sprites.Initialise(m_renderer.get()));
        SeedRandom(7);
        // The tests run in the program's folder, beside its data.
        m_effects = std::make_unique<CEffectManager>("data\\effect.txt");
        m_game.m_pEffects = m_effects.get();
        m_game.m_gameTime = 1000;
    }
    void TearDown() override
    {
        m_effects.reset();
        m_sprites.Shutdown();
        if (m_renderer)
            m_renderer->Shutdown();
    }

    // Frames of play, then one frame drawn and read back through a screenshot of it.
    bool PlayAndDraw(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            m_game.m_gameTime += 40;
            ++m_game.m_frameCount;
            m_effects->Update();
        }
        const std::string path = m_folder.File("frame.tga");
        m_renderer->StartFrame();
        m_renderer->BeginScene();
        m_sprites.Render();
        if (!m_renderer->SaveScreenshot(path.c_str()))
            return false;
        m_renderer->EndScene();
        return LoadTGA(path.c_str(), m_width, m_height, m_pixels);
    }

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
            const uint32_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
            // The screenshot's stamp in the lower left corner is not the scene's.
            if (i % m_width < 128 && i / m_width >= m_height - 32)
                continue;
            if (r + g + b < 24)
                continue;
            ++light.m_count;
            light.m_red += r;
            light.m_green += g;
            light.m_blue += b;
        }
        return light;
    }

    CTempFolder m_folder;
    CTestGameContext m_game;
    std::unique_ptr<CRenderer> m_renderer;
    CSpriteManager m_sprites;
    std::unique_ptr<CEffectManager> m_effects;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};
} // namespace

TEST_F(EffectsHeadless, EachNamedEffectShowsItsParticlesInItsColours)
{
    for (const auto& effect : kEffects)
    {
        const EmitterId emitter = m_effects->SpawnEffect(effect.m_name, nullptr, true, false, false);
        ASSERT_NE(kNoEmitter, emitter) << effect.m_name;
        m_effects->SetEmitterPosition(emitter, CVector2(400, 300));
        m_effects->StartEmitter(emitter);
        ASSERT_TRUE(PlayAndDraw(8)) << effect.m_name;
        const CLight light = Measure();
        EXPECT_GT(light.m_count, 150) << effect.m_name << " shows too little";
        switch (effect.m_look)
        {
        case Look::Warm:
            EXPECT_GT(light.m_red, light.m_blue * 1.1) << effect.m_name;
            break;
        case Look::Cool:
            EXPECT_GT(light.m_blue, light.m_red * 1.03) << effect.m_name;
            break;
        case Look::Alien:
            EXPECT_TRUE((light.m_green > light.m_red && light.m_green > light.m_blue) ||
                        (light.m_red > light.m_green && light.m_blue > light.m_green))
                << effect.m_name << ": " << light.m_red << ", " << light.m_green << ", " << light.m_blue;
            break;
        }
        // Stopping everything takes every particle off the screen at once.
        m_effects->StopAll();
        ASSERT_TRUE(PlayAndDraw(0));
        EXPECT_EQ(0, Measure().m_count) << effect.m_name << " left particles behind";
    }
}
