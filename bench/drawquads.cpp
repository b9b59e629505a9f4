// Cost of one frame of 2,000 batched sprite-sized (32 x 32) alpha-blended textured quads through
// the OpenGL renderer, headless on Mesa, beside the plainest fast way to draw the same quads:
// one glDrawArrays over client arrays. Every frame clears, draws, swaps and waits for GL to
// finish before the clock stops (an offscreen swap does not wait, and the rasterising would
// otherwise be left out). Skipped when no GL context can be made.
#include "glentrypoints.h"
#include "oglrenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
enum class DrawPath
{
    Arrays,
    UltraSafe,
    PlainReference,
};

// The six vertices of quad i: two triangles, spread over the 800 x 600 back buffer.
void FillQuad(RenderVertex* v, int i)
{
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

// All quads through the renderer's batch, which draws up to 1,020 vertices at a time.
void DrawThroughBatch(COGLRenderer& renderer, TextureHandle texture, int quads)
{
    renderer.BeginBatch(&texture, true, false, false);
    for (int i = 0; i < quads; ++i)
    {
        RenderVertex* v = nullptr;
        if (!renderer.ReserveBatchVertices(6, v))
            break;
        FillQuad(v, i);
    }
    renderer.FlushBatch(false);
}

// The same quads in one draw, with the same texture and blending set by the renderer.
void DrawPlain(COGLRenderer& renderer, TextureHandle texture, int quads, std::vector<RenderVertex>& vertices)
{
    vertices.resize(static_cast<size_t>(quads) * 6);
    for (int i = 0; i < quads; ++i)
        FillQuad(&vertices[static_cast<size_t>(i) * 6], i);
    renderer.EnableTexturing();
    renderer.SetTextureModulate();
    renderer.SetTexture(texture, true);
    renderer.EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    renderer.DisableAlphaTest();
    CGLEntryPoints& gl = *g_pGL;
    gl.glVertexPointer(4, GL_FLOAT, sizeof(RenderVertex), &vertices[0].x);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(RenderVertex), &vertices[0].u);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RenderVertex), &vertices[0].colour);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
}

void DrawQuadFrames(benchmark::State& state, DrawPath path)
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
    renderer.m_vars.ultraSafeRenderMethod = path == DrawPath::UltraSafe;
    const std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFFu);
    TextureHandle texture = -1;
    renderer.CreateTexture(false, 0, 0, TEXTUREKIND_ALPHA, true, 32, 32, PIXELFORMAT_A8R8G8B8, pixels.data(), nullptr,
                           texture);
    const int quads = static_cast<int>(state.range(0));
    std::vector<RenderVertex> vertices;
    for (auto _ : state)
    {
        renderer.StartFrame();
        renderer.BeginScene();
        if (path == DrawPath::PlainReference)
            DrawPlain(renderer, texture, quads, vertices);
        else
            DrawThroughBatch(renderer, texture, quads);
        renderer.EndScene();
        g_pGL->glFinish();
    }
    state.SetItemsProcessed(state.iterations() * quads);
    renderer.ReleaseTexture(texture);
    renderer.Shutdown();
}

void BM_DrawBatchedQuads(benchmark::State& state)
{
    DrawQuadFrames(state, DrawPath::Arrays);
}

void BM_DrawBatchedQuadsUltraSafe(benchmark::State& state)
{
    DrawQuadFrames(state, DrawPath::UltraSafe);
}

void BM_DrawQuadsPlainReference(benchmark::State& state)
{
    DrawQuadFrames(state, DrawPath::PlainReference);
}
} // namespace

// Real time: the frame's cost includes Mesa's rasterising threads, not only this one.
BENCHMARK(BM_DrawBatchedQuads)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawBatchedQuadsUltraSafe)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawQuadsPlainReference)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
