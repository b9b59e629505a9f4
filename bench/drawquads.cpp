// Cost of one frame of 2,000 batched sprite-sized (32 x 32) textured, alpha-blended quads
// through each renderer, headless on Mesa, and beside them the same frame drawn straight
// through GL with one array draw (the plain reference). Every frame ends with glFinish, so
// the clock stops only once the frame's drawing is done. Skipped when no GL context can be
// made.
#include "appservices.h"
#include "d3d8renderer.h"
#include "glentrypoints.h"
#include "headlessbench.h"
#include "oglrenderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr float kSize = 32.0f;

// Where quad i lies: spread over an 800 x 600 frame.
void QuadPosition(int i, float& x, float& y)
{
    // Keeps each 32-pixel quad inside the 800 x 600 frame, since 768 + 32 = 800 and 568 + 32 =
    // 600; for example, i = 20 gives x = 740 and y = 1060 % 568 = 492.
    x = static_cast<float>((i * 37) % 768);
    y = static_cast<float>((i * 53) % 568);
}

// Picks the Direct3D 8 renderer only for RENDERER_DIRECT3D and the OpenGL renderer for any other
// kind, then starts it headless. On failure it calls Shutdown on whatever part started and returns
// null, which each caller turns into a skipped benchmark.
std::unique_ptr<CRendererCore> StartRenderer(int32_t kind)
{
    std::unique_ptr<CRendererCore> renderer;
    if (kind == RENDERER_DIRECT3D)
        renderer = std::make_unique<CD3D8Renderer>();
    else
        renderer = std::make_unique<COGLRenderer>();
    if (!StartHeadlessRenderer(*renderer))
    {
        renderer->Shutdown();
        return nullptr;
    }
    return renderer;
}

// Shared by the three batched benchmarks, which differ only in renderer kind and the ultra-safe
// flag. Each timed iteration is one frame: StartFrame, BeginScene, a batch bound to the one
// texture, six reserved vertices per quad, FlushBatch, EndScene, then glFinish.
void DrawQuadFrames(benchmark::State& state, int32_t kind, bool ultraSafe)
{
    std::unique_ptr<CRendererCore> renderer = StartRenderer(kind);
    if (!renderer)
    {
        state.SkipWithError("no GL context");
        return;
    }
    // Set before the first frame so that every timed frame uses the chosen render method.
    renderer->m_vars.ultraSafeRenderMethod = ultraSafe;
    // All bytes are 0xFF, so the texture is opaque white whatever the channel order.
    const std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFFu);
    TextureHandle texture = -1;
    renderer->CreateTexture(false, 0, 0, TEXTUREKIND_ALPHA, true, 32, 32, PIXELFORMAT_A8R8G8B8, pixels.data(),
                            nullptr, texture);
    // Written as the game's quad builders write them for the renderer in use.
    const float offset = renderer->m_halfPixel ? -0.5f : 0.0f;
    const int quads = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        renderer->StartFrame();
        renderer->BeginScene();
        renderer->BeginBatch(&texture, true, false, false);
        for (int i = 0; i < quads; ++i)
        {
            RenderVertex* v = nullptr;
            // When a reservation fails, the loop ends and that frame's remaining quads are left
            // out.
            if (!renderer->ReserveBatchVertices(6, v))
                break;
            float x = 0.0f;
            float y = 0.0f;
            QuadPosition(i, x, y);
            x += offset;
            y += offset;
            const uint32_t colour = 0xFFFFFFFFu;
            // Each quad is two triangles, (top-left, top-right, bottom-left) and (bottom-left,
            // top-right, bottom-right). Vertices 3 and 4 copy 2 and 1, so shared corners are
            // identical.
            v[0] = RenderVertex{x, y, 0.0f, 1.0f, colour, 0.0f, 0.0f};
            v[1] = RenderVertex{x + kSize, y, 0.0f, 1.0f, colour, 1.0f, 0.0f};
            v[2] = RenderVertex{x, y + kSize, 0.0f, 1.0f, colour, 0.0f, 1.0f};
            v[3] = v[2];
            v[4] = v[1];
            v[5] = RenderVertex{x + kSize, y + kSize, 0.0f, 1.0f, colour, 1.0f, 1.0f};
        }
        renderer->FlushBatch(false);
        renderer->EndScene();
        g_pGL->glFinish();
    }
    // Counts quads, so the result reads as quads per second.
    state.SetItemsProcessed(state.iterations() * quads);
    renderer->ReleaseTexture(texture);
    renderer->Shutdown();
}

// The plain reference: the same quads, texture and blending, built once into one array and
// drawn with one glDrawArrays per frame, on the OpenGL renderer's window and context.
void BM_DrawQuadsPlainGL(benchmark::State& state)
{
    // The OpenGL renderer is started here only for its window and GL context; it draws nothing.
    std::unique_ptr<CRendererCore> renderer = StartRenderer(RENDERER_OPENGL);
    if (!renderer)
    {
        state.SkipWithError("no GL context");
        return;
    }
    CGLEntryPoints& gl = *g_pGL;
    const int quads = static_cast<int>(state.range(0));
    std::vector<RenderVertex> vertices;
    // The full size is reserved up front. The vector is never resized after the array pointers are
    // set, so they stay valid through the timed loop.
    vertices.reserve(static_cast<size_t>(quads) * 6);
    for (int i = 0; i < quads; ++i)
    {
        float x = 0.0f;
        float y = 0.0f;
        // No half-pixel offset here: positions are used exactly as QuadPosition gives them.
        QuadPosition(i, x, y);
        const uint32_t c = 0xFFFFFFFFu;
        vertices.push_back(RenderVertex{x, y, 0.0f, 1.0f, c, 0.0f, 0.0f});
        vertices.push_back(RenderVertex{x + kSize, y, 0.0f, 1.0f, c, 1.0f, 0.0f});
        vertices.push_back(RenderVertex{x, y + kSize, 0.0f, 1.0f, c, 0.0f, 1.0f});
        vertices.push_back(RenderVertex{x, y + kSize, 0.0f, 1.0f, c, 0.0f, 1.0f});
        vertices.push_back(RenderVertex{x + kSize, y, 0.0f, 1.0f, c, 1.0f, 0.0f});
        vertices.push_back(RenderVertex{x + kSize, y + kSize, 0.0f, 1.0f, c, 1.0f, 1.0f});
    }
    const std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFFu);
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // Puts the origin at the top-left, with y growing downward over an 800 x 600 area, the same
    // frame that QuadPosition spreads quads over.
    gl.glOrtho(0.0, 800.0, 600.0, 0.0, 0.0, -25.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // All state is set once outside the clock, so the timed loop only clears, draws, swaps and
    // finishes. The stride of sizeof(RenderVertex) walks the same records the batched path writes.
    gl.glVertexPointer(4, GL_FLOAT, sizeof(RenderVertex), &vertices[0].x);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(RenderVertex), &vertices[0].u);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RenderVertex), &vertices[0].colour);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    CPlatformWindow* window = renderer->GetWindowHandle();
    for (auto _ : state)
    {
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // One call draws every quad, for example 2000 quads as 12000 vertices.
        gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        window->SwapBuffers();
        gl.glFinish();
    }
    // Client arrays and the texture are released before Shutdown tears down the context they
    // belong to.
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDeleteTextures(1, &texture);
    state.SetItemsProcessed(state.iterations() * quads);
    renderer->Shutdown();
}

void BM_DrawBatchedQuadsOpenGL(benchmark::State& state)
{
    DrawQuadFrames(state, RENDERER_OPENGL, false);
}

void BM_DrawBatchedQuadsOpenGLUltraSafe(benchmark::State& state)
{
    DrawQuadFrames(state, RENDERER_OPENGL, true);
}

void BM_DrawBatchedQuadsDirect3D(benchmark::State& state)
{
    DrawQuadFrames(state, RENDERER_DIRECT3D, false);
}
} // namespace

// The argument is the quad count. Real time is used because waiting in glFinish for the GPU is
// wall-clock time rather than the thread's CPU time.
BENCHMARK(BM_DrawQuadsPlainGL)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawBatchedQuadsOpenGL)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawBatchedQuadsOpenGLUltraSafe)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawBatchedQuadsDirect3D)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
