// Cost of one frame of the user interface's four layers: a full-screen window and 24 captioned
// panels with close boxes, each its own batch, and the cursor, through CUIManager::DrawLayer;
// beside the same frame pieces written straight into one batch, the simplest fast way. Both run
// headless on OpenGL (Mesa) with the built default skin on an 800 x 600 back buffer and finish the
// GPU's work before the clock stops. Skipped when no GL context can be made or the content is not
// built.
#include "diskfile.h"
#include "glentrypoints.h"
#include "headlessbench.h"
#include "oglrenderer.h"
#include "spritemanager.h"
#include "uimanager.h"
#include "uiquads.h"
#include "uiwindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kPanels = 24;

// A renderer, a UI manager with the built default skin and a screen of windows.
class CUIScene
{
public:
    bool Start()
    {
        if (!StartHeadlessRenderer(m_renderer))
            return false;
        g_pRenderer = &m_renderer;
        g_uiScaleX = static_cast<float>(m_renderer.m_vars.width) / 640.0f;
        g_uiScaleY = static_cast<float>(m_renderer.m_vars.height) / 480.0f;
        // The skin is read from the data folder beside the programs.
        const std::string bin = std::filesystem::path(ORBITFALL_DATA_DIR).parent_path().string();
        if (!SetWorkingFolder(bin.c_str()) || !m_ui.SetSkin("defaultSkin"))
            return false;
        CUIRect rect;
        rect.Set(0, 0, 640, 480);
        if (!AddShownWindow(rect, 0, false))
            return false;
        for (int i = 0; i < kPanels; ++i)
        {
            rect.Set(8 + (i % 6) * 104, 40 + (i / 6) * 108, 96, 100);
            if (!AddShownWindow(rect, 1, true))
                return false;
        }
        return true;
    }

    ~CUIScene()
    {
        m_ui.Shutdown();
        m_renderer.Shutdown();
        g_pRenderer = nullptr;
    }

    void Frame(const std::function<void()>& draw)
    {
        DrawFinishedFrame(m_renderer, draw);
    }

    // The pieces a bordered window with a caption bar, a clear area and a close box draws, in
    // its order, on the virtual screen.
    std::vector<RenderVertex> PanelQuads(const CUIRect& r) const
    {
        const CUISkinMetrics& m = m_ui.GetMetrics();
        const int bw = m.windowBorderWidth;
        const int bh = m.windowBorderHeight;
        const struct
        {
            int x, y, w, h, piece;
        } pieces[] = {
            {r.x + bw, r.y + bh, r.w - 2 * bw, r.h - 2 * bh, WINDOW_PIECE_BACKGROUND},
            {r.x, r.y, bw, bh, WINDOW_PIECE_TL_CORNER},
            {r.x + bw, r.y, r.w - 2 * bw, bh, WINDOW_PIECE_TOP},
            {r.x + r.w - bw, r.y, bw, bh, WINDOW_PIECE_TR_CORNER},
            {r.x, r.y + bh, bw, r.h - 2 * bh, WINDOW_PIECE_LEFT},
            {r.x + r.w - bw, r.y + bh, bw, r.h - 2 * bh, WINDOW_PIECE_RIGHT},
            {r.x, r.y + r.h - bh, bw, bh, WINDOW_PIECE_BL_CORNER},
            {r.x + bw, r.y + r.h - bh, r.w - 2 * bw, bh, WINDOW_PIECE_BOTTOM},
            {r.x + r.w - bw, r.y + r.h - bh, bw, bh, WINDOW_PIECE_BR_CORNER},
            {r.x + bw, r.y + bw, r.w - 2 * bw, m.windowCaptionHeight, WINDOW_PIECE_CAPTION},
            {r.x + r.w - bw - m.closeBoxWidth - 1, r.y + 4, m.closeBoxWidth, m.closeBoxHeight,
             WINDOW_PIECE_CLOSE_BOX},
        };
        std::vector<RenderVertex> quads;
        for (const auto& p : pieces)
        {
            RenderVertex v[6];
            BuildUIQuad(static_cast<float>(p.x), static_cast<float>(p.y), 0.5f, static_cast<float>(p.w),
                        static_cast<float>(p.h), m_ui.GetUV(UV_WINDOW + p.piece), 0xFFFFFFFFu, v);
            quads.insert(quads.end(), v, v + 6);
        }
        return quads;
    }

    COGLRenderer m_renderer;
    CUIManager m_ui;
    std::vector<CUIRect> m_panels;

private:
    bool AddShownWindow(const CUIRect& rect, int32_t layer, bool panel)
    {
        UIHandle handle = kNoHandle;
        if (!m_ui.AddWindow(rect, panel, panel, true, panel, false, true, nullptr, 0, handle, nullptr, nullptr,
                            nullptr) ||
            !m_ui.SetWindowLayer(handle, layer))
            return false;
        if (panel)
            m_panels.push_back(rect);
        return true;
    }
};

void BM_UILayersDrawn(benchmark::State& state)
{
    CUIScene scene;
    if (!scene.Start())
    {
        state.SkipWithError("no GL context or no built skin");
        return;
    }
    for (auto _ : state)
        scene.Frame([&] {
            for (int32_t layer = 0; layer < CUIManager::kNumLayers; ++layer)
                scene.m_ui.DrawLayer(layer, 0.5f);
        });
    state.SetItemsProcessed(state.iterations() * (kPanels + 1));
}

void BM_SameUIQuadsThroughOneBatch(benchmark::State& state)
{
    CUIScene scene;
    if (!scene.Start())
    {
        state.SkipWithError("no GL context or no built skin");
        return;
    }
    // Made once: the screen's background, every panel's pieces and the cursor.
    std::vector<RenderVertex> quads(6);
    BuildUIQuad(0.0f, 0.0f, 0.5f, 640.0f, 480.0f, scene.m_ui.GetUV(UV_WINDOW + WINDOW_PIECE_BACKGROUND), 0xFFFFFFFFu,
                quads.data());
    for (const CUIRect& panel : scene.m_panels)
    {
        const std::vector<RenderVertex> pieces = scene.PanelQuads(panel);
        quads.insert(quads.end(), pieces.begin(), pieces.end());
    }
    RenderVertex cursor[6];
    BuildUIQuadPixel(320.0f, 240.0f, 0.5f, 16.0f, 16.0f, scene.m_ui.GetUV(UV_MOUSE_NORMAL), 0xFFFFFFFFu, cursor);
    quads.insert(quads.end(), cursor, cursor + 6);
    for (auto _ : state)
        scene.Frame([&] {
            scene.m_renderer.SetFullViewport();
            scene.m_renderer.Set2DView(0, 0, scene.m_renderer.m_vars.width, scene.m_renderer.m_vars.height);
            scene.m_renderer.BeginBatch(scene.m_ui.GetSkinTexture(), true, false, false);
            for (size_t q = 0; q < quads.size(); q += 6)
            {
                RenderVertex* v = nullptr;
                if (!scene.m_renderer.ReserveBatchVertices(6, v))
                    break;
                std::copy_n(&quads[q], 6, v);
            }
            scene.m_renderer.FlushBatch(false);
        });
    state.SetItemsProcessed(state.iterations() * (kPanels + 1));
}
} // namespace

BENCHMARK(BM_UILayersDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameUIQuadsThroughOneBatch)->Unit(benchmark::kMicrosecond);
