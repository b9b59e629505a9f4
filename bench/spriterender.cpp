// Cost of one frame of the sprite render pass: 2,000 alpha-blended 32 x 32 sprites on 20
// sheets (100 each, four frames a sheet) through CSpriteManager::Render, beside the same
// quads written straight into the renderer's batch, one batch per sheet, the simplest fast
// way. Both run headless on OpenGL (Mesa) and finish the GPU's work before the clock stops.
// Skipped when no GL context can be made.
#include "glentrypoints.h"
#include "headlessbench.h"
#include "oglrenderer.h"
#include "spritemanager.h"
#include "spritesheetwriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// There are 20 sheets of 100 sprites each, 2,000 sprites in all.
constexpr int kSheets = 20;
constexpr int kSpritesPerSheet = 100;

// A renderer, a started sprite manager and 20 sheets of four frames in a temporary folder.
class CSpriteScene
{
public:
    // Start returns false at the first step that fails: the renderer, the manager, encoding a
    // sheet or loading it. The destructor still cleans up, and m_folder stays empty when the
    // renderer or manager fails, so no folder is removed.
    bool Start()
    {
        if (!StartHeadlessRenderer(m_renderer) || !m_manager.Initialise(&m_renderer))
            return false;
        // The folder name carries the object's address, so two scenes never share a folder.
        m_folder = std::filesystem::temp_directory_path() / ("orbitfall_bench_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(m_folder);
        for (int s = 0; s < kSheets; ++s)
        {
            CSpriteSheetSource source;
            source.m_blendMode = 2;
            source.m_frameWidth = source.m_frameHeight = 32;
            CSheetPage page;
            page.m_width = page.m_height = 64;
            // Each sheet gets its own fill: s * 12 goes into bits 16 to 23, which gives 0 for
            // sheet 0 and 228 for sheet 19.
            page.m_pixels.assign(64 * 64, 0xC0000000u | static_cast<uint32_t>(s * 12) << 16 | 0x8040u);
            source.m_pages.push_back(page);
            // The four 32 x 32 frames are the quarters of the 64 x 64 page, at coordinates 0 and
            // 0.5.
            source.m_frames = {{0, 0.0f, 0.0f}, {0, 0.0f, 0.5f}, {0, 0.5f, 0.0f}, {0, 0.5f, 0.5f}};
            std::vector<uint8_t> bytes;
            const std::string path = (m_folder / ("sheet" + std::to_string(s) + ".spr")).string();
            if (!EncodeSpriteSheet(source, bytes))
                return false;
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            SpriteSheetHandle handle = -1;
            if (!m_manager.LoadDefinition(path.c_str(), true, handle))
                return false;
            m_sheets.push_back(handle);
        }
        return true;
    }

    ~CSpriteScene()
    {
        m_manager.Shutdown();
        m_renderer.Shutdown();
        std::error_code error;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, error);
    }

    // Where sprite i of a sheet stands, spread over the 800 x 600 back buffer.
    static float X(int s, int i) { return static_cast<float>((s * 131 + i * 37) % 768 + 16); }
    // X falls in 16 to 783 and Y in 16 to 583, so a 32-pixel sprite centred there stays inside 800
    // x 600. For example, s = 1 and i = 2 give X = 221 and Y = 193.
    static float Y(int s, int i) { return static_cast<float>((s * 71 + i * 53) % 568 + 16); }

    void Frame(const std::function<void()>& draw)
    {
        DrawFinishedFrame(m_renderer, draw);
    }

    // m_renderer is declared before m_manager, and the destructor shuts the manager down before
    // the renderer.
    COGLRenderer m_renderer;
    CSpriteManager m_manager;
    std::vector<SpriteSheetHandle> m_sheets;
    std::filesystem::path m_folder;
};

void BM_SpriteRenderPass(benchmark::State& state)
{
    CSpriteScene scene;
    if (!scene.Start())
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (int s = 0; s < kSheets; ++s)
        for (int i = 0; i < kSpritesPerSheet; ++i)
        {
            CRenderSprite* sprite = nullptr;
            if (!scene.m_manager.CreateSprite(10, scene.m_sheets[static_cast<size_t>(s)], sprite))
            {
                state.SkipWithError("no sprite");
                return;
            }
            sprite->m_x = CSpriteScene::X(s, i);
            sprite->m_y = CSpriteScene::Y(s, i);
            // i % 4 cycles each sheet's sprites through all four frames.
            sprite->m_frame = i % 4;
            // A white colour and a scale of 1 make the pass draw the same plain 32 x 32 quads that
            // the batch benchmark builds by hand.
            sprite->m_colour = 0xFFFFFFFFu;
            sprite->m_scaleX = sprite->m_scaleY = 1.0f;
            sprite->SetVisible(true);
        }
    for (auto _ : state)
        scene.Frame([&] { scene.m_manager.Render(); });
    state.SetItemsProcessed(state.iterations() * kSheets * kSpritesPerSheet);
}

void BM_SameQuadsThroughTheBatch(benchmark::State& state)
{
    CSpriteScene scene;
    if (!scene.Start())
    {
        state.SkipWithError("no GL context");
        return;
    }
    // The quads the pass writes, made once: corners, colour in OpenGL's byte order, frame edges.
    std::vector<std::vector<RenderVertex>> quads(kSheets);
    for (int s = 0; s < kSheets; ++s)
        for (int i = 0; i < kSpritesPerSheet; ++i)
        {
            const float x = CSpriteScene::X(s, i);
            const float y = CSpriteScene::Y(s, i);
            // The frame's corner is u = (i % 2) * 0.5 and v = (i % 4 / 2) * 0.5; i = 3, for
            // example, gives u = 0.5 and v = 0.5.
            const float u = (i % 2) * 0.5f;
            const float v = (i % 4 / 2) * 0.5f;
            const float z = 11.0f;
            // The corners sit 16 either side of the centre, and the six vertices make two
            // triangles: tl, tr, bl and bl, tr, br.
            const RenderVertex tl{x - 16, y - 16, z, 1.0f, 0xFFFFFFFFu, u, v};
            const RenderVertex tr{x + 16, y - 16, z, 1.0f, 0xFFFFFFFFu, u + 0.5f, v};
            const RenderVertex bl{x - 16, y + 16, z, 1.0f, 0xFFFFFFFFu, u, v + 0.5f};
            const RenderVertex br{x + 16, y + 16, z, 1.0f, 0xFFFFFFFFu, u + 0.5f, v + 0.5f};
            quads[static_cast<size_t>(s)].insert(quads[static_cast<size_t>(s)].end(), {tl, tr, bl, bl, tr, br});
        }
    for (auto _ : state)
        scene.Frame([&] {
            for (int s = 0; s < kSheets; ++s)
            {
                const CSpriteSheet* sheet = scene.m_manager.GetSheet(scene.m_sheets[static_cast<size_t>(s)]);
                // Each sheet gets its own batch, bound to its first texture.
                scene.m_renderer.BeginBatch(&sheet->m_textures[0], true, false, false);
                for (size_t q = 0; q < quads[static_cast<size_t>(s)].size(); q += 6)
                {
                    RenderVertex* v = nullptr;
                    // If no room can be reserved, the rest of this sheet's quads are left out and
                    // the batch is flushed as it stands.
                    if (!scene.m_renderer.ReserveBatchVertices(6, v))
                        break;
                    std::copy_n(&quads[static_cast<size_t>(s)][q], 6, v);
                }
                // There is one flush per sheet, so a frame issues 20 batches.
                scene.m_renderer.FlushBatch(false);
            }
        });
    // Each frame counts 20 × 100 = 2,000 sprites.
    state.SetItemsProcessed(state.iterations() * kSheets * kSpritesPerSheet);
}
} // namespace

// Results are reported in milliseconds, since one finished frame takes far longer than a
// microsecond.
BENCHMARK(BM_SpriteRenderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameQuadsThroughTheBatch)->Unit(benchmark::kMillisecond);
