// The per-frame cost of the effects at their limit: 300 managed emitters (three effects of 100
// emitters), every particle pool full (2,000 particles an effect, 20 an emitter), each particle
// flying, slowing, spinning and taking its colour, alpha and scale from three keys of each
// kind; beside the same work done the plain way: the same render sprites in one array of
// plain records, moved, aged and coloured in one loop. No drawing: the render pass has its
// own benchmark.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchrenderer.h"
#include "effectmanager.h"
#include "gamecontext.h"
#include "ptrlist.h"
#include "random.h"
#include "rendersprite.h"
#include "spritemanager.h"
#include "spritesheetwriter.h"

namespace
{
constexpr int32_t kEffects = 3;
constexpr int32_t kEmittersPerEffect = 100;
constexpr int32_t kParticlesPerEmitter = 20;
constexpr int32_t kParticles = kEffects * kEmittersPerEffect * kParticlesPerEmitter;
// Particles live a minute; every so many frames (outside the clock) the scene starts again
// before they run out.
constexpr int32_t kFramesPerRound = 1000;

class CBenchGame final : public CNullGameContext
{
public:
    uint32_t GetFrameCount() override { return m_frame; }
    uint32_t GetGameTime() override { return m_gameTime; }
    uint32_t m_frame = 1;
    uint32_t m_gameTime = 1000;
};

// Three keys each of colour, alpha and scale, as the game's explosions have.
const char* kAppearance = "colorKeys\n{\nnumKeys 3\nkey0 255, 255, 200, 0\nkey1 255, 160, 40, 0.3\n"
                          "key2 120, 30, 10, 1\n}\nalphaKeys\n{\nnumKeys 3\nkey0 255, 0\nkey1 200, 0.5\n"
                          "key2 0, 1\n}\nscaleKeys\n{\nnumKeys 3\nkey0 0.5, 0.5, 0\nkey1 1.5, 1.5, 0.5\n"
                          "key2 2, 2, 1\n}\n";

// A particle sheet, the effect files and a started sprite manager; the effect manager made
// from them.
class CEffectScene
{
public:
    CEffectScene()
    {
        InitListNodePool();
        SetGameContext(&m_game);
        m_renderer.m_vars.width = 800;
        m_renderer.m_vars.height = 600;
        // A folder in the working folder, named relatively: the effect list names its effect files
        // and those their sprite sheets, and the game reads only relative names from a data file.
        m_folder = "orbitfall_effects_" + std::to_string(reinterpret_cast<uintptr_t>(this));
        std::filesystem::create_directories(m_folder);
        m_ready = m_sprites.Initialise(&m_renderer) && WriteFiles();
        if (m_ready)
            m_effects = std::make_unique<CEffectManager>((m_folder / "effect.txt").string().c_str());
    }
    ~CEffectScene()
    {
        m_effects.reset();
        m_sprites.Shutdown();
        SetGameContext(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    bool IsReady() const { return m_ready && m_effects != nullptr && m_effects->GetDefinitionCount() == kEffects; }
    CBenchGame& Game() { return m_game; }
    CSpriteManager& Sprites() { return m_sprites; }
    CEffectManager& Effects() { return *m_effects; }
    std::string Sheet() const { return (m_folder / "particle.spr").string(); }

    // Every emitter spawned managed, placed and started: every pool full.
    void StartAll()
    {
        m_effects->StopAll();
        for (int32_t e = 0; e < kEffects; ++e)
            for (int32_t i = 0; i < kEmittersPerEffect; ++i)
            {
                const EmitterId id = m_effects->SpawnEffect(("fx" + std::to_string(e)).c_str(), nullptr, false,
                                                            false, false);
                m_effects->SetEmitterPosition(id, CVector2(static_cast<float>(i * 8), static_cast<float>(e * 150)));
                m_effects->StartEmitter(id);
            }
    }

private:
    bool WriteFiles()
    {
        CSpriteSheetSource source;
        source.m_blendMode = 1;
        source.m_frameWidth = source.m_frameHeight = 32;
        CSheetPage page;
        page.m_width = page.m_height = 32;
        page.m_pixels.assign(32 * 32, 0xFFFFFFFFu);
        source.m_pages.push_back(page);
        source.m_frames.push_back({0, 0.0f, 0.0f});
        std::vector<uint8_t> bytes;
        if (!EncodeSpriteSheet(source, bytes))
            return false;
        std::ofstream(Sheet(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        std::string effects;
        for (int32_t e = 0; e < kEffects; ++e)
            effects += "EFFECT\n{\nname fx" + std::to_string(e) + "\nmaxEmitters " +
                       std::to_string(kEmittersPerEffect) + "\nmaxParticles " +
                       std::to_string(kEmittersPerEffect * kParticlesPerEmitter) +
                       "\nparticle\n{\nappearance\n{\ntype SPRITE\n" + kAppearance + "sprite\n{\nspriteFile " +
                       Sheet() + "\n}\n}\n}\ncontroller\n{\ntype OMNI_DIRECTION\ninertia 0.999\n}\n" +
                       "emitter\n{\ntype SIMPLE_PARTICLE\nrandomNumCreated 20, 21\nrandomEmissionQty 20, 21\n"
                       "randomStartVel 20, 60\nrandomStartOri 0, 360\nrandomLife 60, 65\n"
                       "randomRotationRate 30, 90\n}\n}\n";
        std::ofstream(m_folder / "effects.txt") << effects;
        std::ofstream(m_folder / "effect.txt")
            << "EFFECT_CACHE\n{\nnumEffects 1\neffect0 " << (m_folder / "effects.txt").string() << "\n}\n";
        return true;
    }

    CBenchGame m_game;
    CBenchRenderer m_renderer;
    CSpriteManager m_sprites;
    std::filesystem::path m_folder;
    std::unique_ptr<CEffectManager> m_effects;
    bool m_ready = false;
};

void BM_EffectsFrame300Emitters(benchmark::State& state)
{
    CEffectScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("the effects did not load");
        return;
    }
    SeedRandom(1);
    scene.StartAll();
    int32_t frames = 0;
    for (auto _ : state)
    {
        if (++frames == kFramesPerRound)
        {
            state.PauseTiming();
            scene.StartAll();
            frames = 0;
            state.ResumeTiming();
        }
        scene.Game().m_gameTime += 40;
        ++scene.Game().m_frame;
        scene.Effects().Update();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

// The reference: the same number of render sprites in one array beside plain particle records,
// moved, slowed, spun, aged and given a colour and scale from the same keys in one loop.
void BM_PlainParticleLoop(benchmark::State& state)
{
    CEffectScene scene;
    SpriteSheetHandle sheet = -1;
    if (!scene.IsReady() || !scene.Sprites().LoadDefinition(scene.Sheet().c_str(), true, sheet))
    {
        state.SkipWithError("the sprite manager did not start");
        return;
    }
    struct CPlain
    {
        CRenderSprite* m_sprite;
        CVector2 m_position;
        CVector2 m_velocity;
        float m_spin;
        int32_t m_life;
        int32_t m_left;
    };
    std::vector<CPlain> particles;
    for (int32_t i = 0; i < kParticles; ++i)
    {
        CRenderSprite* sprite = nullptr;
        if (!scene.Sprites().CreateSprite(12, sheet, sprite))
        {
            state.SkipWithError("the sprite pool ran out");
            return;
        }
        sprite->SetVisible(true);
        CVector2 direction;
        direction.SetFromAngle(static_cast<float>(i % 360));
        particles.push_back({sprite, CVector2(static_cast<float>(i % 800), static_cast<float>(i / 800)),
                             direction * 40.0f, 0.05f, 62000, 62000});
    }
    // Straight lines between the first and last key of each kind stand in for the key search.
    for (auto _ : state)
    {
        for (CPlain& p : particles)
        {
            p.m_left = p.m_left > 40 ? p.m_left - 40 : p.m_life;
            p.m_position += p.m_velocity * 0.04f;
            p.m_velocity *= 0.999f;
            const float f = static_cast<float>(p.m_life - p.m_left) / static_cast<float>(p.m_life);
            const uint32_t red = static_cast<uint32_t>(255.0f - 135.0f * f);
            const uint32_t green = static_cast<uint32_t>(255.0f - 225.0f * f);
            const uint32_t blue = static_cast<uint32_t>(200.0f - 190.0f * f);
            const uint32_t alpha = static_cast<uint32_t>(255.0f - 255.0f * f);
            p.m_sprite->m_x = p.m_position.x;
            p.m_sprite->m_y = p.m_position.y;
            p.m_sprite->m_colour = alpha << 24 | red << 16 | green << 8 | blue;
            p.m_sprite->m_scaleX = p.m_sprite->m_scaleY = 0.5f + 1.5f * f;
            p.m_sprite->m_angle += p.m_spin * 0.04f;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
} // namespace

BENCHMARK(BM_EffectsFrame300Emitters);
BENCHMARK(BM_PlainParticleLoop);
