// Cost of a screen of text: the console's 13 lines of 72 characters in the system font drawn
// through CFont::DrawString (glyph lookup, quad building, one batch per line), beside the same
// quads made once and copied straight into the renderer's batch, one batch per line, the
// simplest fast way. Both run headless on OpenGL (Mesa) with the fonts of the built data
// folder beside the benchmark, and finish the GPU's work before the clock stops. Skipped when
// no GL context can be made or the fonts are missing.
#include "diskfile.h"
#include "font.h"
#include "glentrypoints.h"
#include "headlessbench.h"
#include "oglrenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kLines = 13;
constexpr int kLineLength = 72;
constexpr int kLineSpacing = 15;

class CTextScene
{
public:
    // False with the reason when the scene cannot be set up.
    bool Start(const char*& reason)
    {
        // The fonts are read from the data folder beside the program, as the game reads them.
        std::string program;
        if (GetExecutablePath(program))
            std::filesystem::current_path(std::filesystem::path(program).parent_path());
        if (!StartHeadlessRenderer(m_renderer))
        {
            reason = "no GL context";
            return false;
        }
        g_pRenderer = &m_renderer;
        if (!m_font.Load("system_font", 0, 0, 0))
        {
            reason = "no system font in data/gui";
            return false;
        }
        for (int line = 0; line < kLines; ++line)
        {
            std::string text;
            for (int i = 0; i < kLineLength; ++i)
                text.push_back(static_cast<char>(33 + (line * 7 + i * 13) % 94));
            m_lines.push_back(text);
        }
        return true;
    }

    ~CTextScene()
    {
        m_font.Free();
        g_pRenderer = nullptr;
        m_renderer.Shutdown();
    }

    template <class Draw> void Frame(Draw draw)
    {
        DrawFinishedFrame(m_renderer, draw);
    }

    COGLRenderer m_renderer;
    CFont m_font;
    std::vector<std::string> m_lines;
};

void BM_FontConsoleScreen(benchmark::State& state)
{
    CTextScene scene;
    const char* reason = nullptr;
    if (!scene.Start(reason))
    {
        state.SkipWithError(reason);
        return;
    }
    for (auto _ : state)
        scene.Frame([&] {
            for (int line = 0; line < kLines; ++line)
                scene.m_font.DrawString(8, 30 + kLineSpacing * line, 0.0f, scene.m_lines[static_cast<size_t>(line)].c_str(),
                                        0xFFFFFFFFu, -1);
        });
    state.SetItemsProcessed(state.iterations() * kLines * kLineLength);
}

void BM_SameGlyphQuadsThroughTheBatch(benchmark::State& state)
{
    CTextScene scene;
    const char* reason = nullptr;
    if (!scene.Start(reason))
    {
        state.SkipWithError(reason);
        return;
    }
    // The quads the font writes, made once (scale 1, OpenGL's colour order is white either way).
    std::vector<std::vector<RenderVertex>> quads(kLines);
    for (int line = 0; line < kLines; ++line)
    {
        float x = 8.0f;
        const float y = static_cast<float>(30 + kLineSpacing * line);
        for (const char c : scene.m_lines[static_cast<size_t>(line)])
        {
            const CFontGlyph& g = *scene.m_font.GetGlyph(static_cast<unsigned char>(c));
            const float x1 = x + static_cast<float>(g.m_width);
            const float y1 = y + static_cast<float>(g.m_height);
            const RenderVertex tl{x, y, 0.0f, 1.0f, 0xFFFFFFFFu, g.m_uLeft, g.m_vTop};
            const RenderVertex tr{x1, y, 0.0f, 1.0f, 0xFFFFFFFFu, g.m_uRight, g.m_vTop};
            const RenderVertex bl{x, y1, 0.0f, 1.0f, 0xFFFFFFFFu, g.m_uLeft, g.m_vBottom};
            const RenderVertex br{x1, y1, 0.0f, 1.0f, 0xFFFFFFFFu, g.m_uRight, g.m_vBottom};
            quads[static_cast<size_t>(line)].insert(quads[static_cast<size_t>(line)].end(), {tl, tr, bl, bl, tr, br});
            x += static_cast<float>(g.m_advance);
        }
    }
    const TextureHandle page = scene.m_font.GetPages()[0].m_texture;
    for (auto _ : state)
        scene.Frame([&] {
            for (const std::vector<RenderVertex>& line : quads)
            {
                scene.m_renderer.BeginBatch(&page, true, true, false);
                RenderVertex* v = nullptr;
                if (scene.m_renderer.ReserveBatchVertices(static_cast<uint32_t>(line.size()), v))
                    std::copy(line.begin(), line.end(), v);
                scene.m_renderer.FlushBatch(false);
            }
        });
    state.SetItemsProcessed(state.iterations() * kLines * kLineLength);
}
} // namespace

BENCHMARK(BM_FontConsoleScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameGlyphQuadsThroughTheBatch)->Unit(benchmark::kMillisecond);
