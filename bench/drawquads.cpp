// Cost of one frame of 2,000 batched sprite-sized (32 x 32) textured quads through the
// OpenGL renderer, headless on Mesa. Skipped when no GL context can be made.
#include "oglrenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
void DrawQuadFrames(benchmark::State& state, bool ultraSafe)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    COGLRenderer renderer;
    renderer.SetDefaultSettings();
    renderer.m_vars.fullscreen = false;
    if (!renderer.Initialise("Orbitfall", nullptr))
    {
        state.SkipWithError("no GL context");
        renderer.Shutdown();
        return;
    }
    renderer.m_vars.ultraSafeRenderMethod = ultraSafe;
    const std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFFu);
    TextureHandle texture = -1;
    renderer.CreateTexture(false, 0, 0, TEXTUREKIND_ALPHA, true, 32, 32, PIXELFORMAT_A8R8G8B8, pixels.data(), nullptr,
                           texture);
    const int quads = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        renderer.StartFrame();
        renderer.BeginScene();
        renderer.BeginBatch(&texture, true, false, false);
        for (int i = 0; i < quads; ++i)
        {
            RenderVertex* v = nullptr;
            if (!renderer.ReserveBatchVertices(6, v))
                break;
            const float x = static_cast<float>((i * 37) % 768);
            const float y = static_cast<float>((i * 53) % 568);
            const uint32_t colour = 0xFFFFFFFFu;
            v[0] = RenderVertex{x, y, 0.0f, 1.0f, colour, 0.0f, 0.0f};
            v[1] = RenderVertex{x + 32, y, 0.0f, 1.0f, colour, 1.0f, 0.0f};
            v[2] = RenderVertex{x, y + 32, 0.0f, 1.0f, colour, 0.0f, 1.0f};
            v[3] = v[2];
            v[4] = v[1];
            v[5] = RenderVertex{x + 32, y + 32, 0.0f, 1.0f, colour, 1.0f, 1.0f};
        }
        renderer.FlushBatch(false);
        renderer.EndScene();
    }
    state.SetItemsProcessed(state.iterations() * quads);
    renderer.ReleaseTexture(texture);
    renderer.Shutdown();
}

void BM_DrawBatchedQuads(benchmark::State& state)
{
    DrawQuadFrames(state, false);
}

void BM_DrawBatchedQuadsUltraSafe(benchmark::State& state)
{
    DrawQuadFrames(state, true);
}
} // namespace

BENCHMARK(BM_DrawBatchedQuads)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBatchedQuadsUltraSafe)->Arg(2000)->Unit(benchmark::kMillisecond);
