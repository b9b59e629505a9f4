// The per-frame cost of composite bodies: 64 objects with a body sprite and six animated parts
// each (448 render sprites), every body updated once per game frame (parts placed at their
// owner with scaled offsets, sprites scaled, flashes checked, frames stepped when due), beside
// the same work done the plain way: the same render sprites in one array, their places,
// scales and frames written in one loop. No drawing: the render pass has its own benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "blockfile.h"
#include "blocktree.h"
#include "compositebody.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "benchrenderer.h"
#include "ptrlist.h"
#include "renderer.h"
#include "rendersprite.h"
#include "spritemanager.h"
#include "spritesheetwriter.h"
#include "textparse.h"

namespace
{
// Each body has one body sprite and kParts parts, which makes 7 render sprites a body and 448 for
// 64 bodies.
constexpr int32_t kBodies = 64;
constexpr int32_t kParts = 6;
// kFrames matches the numFrames of 8 in the body text, and the plain loop wraps frames modulo it.
constexpr int32_t kFrames = 8;

// The game clock, stepped by the benchmark.
class CBenchGame final : public CNullGameContext
{
public:
    // Both benchmarks add 40 to m_gameTime each iteration, one game frame's worth.
    uint32_t GetGameTime() override { return m_gameTime; }
    uint32_t m_gameTime = 0;
};

class CBenchObject final : public CGameObject
{
public:
    CBenchObject() : CGameObject(7) {}
};

// A sheet of eight frames, a started manager and the block text of one body.
class CBodyScene
{
public:
    // The renderer's size is set before the manager is initialised. m_ready is true only when the
    // manager has started and the sheet has been written, and the short-circuit skips writing the
    // sheet when the manager fails.
    CBodyScene()
    {
        InitListNodePool();
        SetGameContext(&m_game);
        m_renderer.m_vars.width = 800;
        m_renderer.m_vars.height = 600;
        m_ready = m_manager.Initialise(&m_renderer) && WriteSheet();
    }
    // The error_code form of remove does not throw, so a sheet that was never written (m_sheet
    // empty) is passed over.
    ~CBodyScene()
    {
        m_manager.Shutdown();
        SetGameContext(nullptr);
        std::error_code ignored;
        std::filesystem::remove(m_sheet, ignored);
    }

    bool IsReady() const { return m_ready; }
    CBenchGame& Game() { return m_game; }
    CSpriteManager& Manager() { return m_manager; }
    const std::string& Sheet() const { return m_sheet; }

    // The body text has a body sprite of eight frames at play rate 10, one root circle of radius
    // 40, and one extra sprite definition on the same sheet. It then has kParts relative sprites,
    // where part i sits at (10 * i, 5) with play rate 5 + i; part 3, for example, sits at (30, 5)
    // with rate 8.
    std::unique_ptr<CBlock> BodyBlock() const
    {
        std::string text = "BODY\n{\nmass\t10\nbodySprite\n{\nspriteFile\t" + m_sheet +
                           "\nnumFrames\t8\nplayRate\t10\n}\ncollision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\n"
                           "radius\t40\noffset\t0, 0\n}\n}\nextraSprites\n{\nnumDefs\t1\ndef0\n{\nspriteFile\t" +
                           m_sheet + "\nnumFrames\t8\n}\nnumSprites\t" + std::to_string(kParts) + "\n";
        for (int32_t i = 0; i < kParts; ++i)
            text += "sprite" + std::to_string(i) + "\n{\nrelativePos\ttrue\npos\t" + std::to_string(10 * i) +
                    ", 5\nplayRate\t" + std::to_string(5 + i) + "\n}\n";
        text += "}\n}\n";
        // ParseBlock reads char16_t text, so each byte is widened one by one.
        std::u16string wide;
        for (char c : text)
            wide += WidenChar(c);
        const char16_t* position = wide.c_str();
        CBlock* block = nullptr;
        // ParseBlock moves position through the text and leaves the parsed block in block, which
        // the returned unique_ptr then owns and deletes.
        ParseBlock(position, block, "", 0, kBlockFileMaxNestLevel);
        return std::unique_ptr<CBlock>(block);
    }

private:
    bool WriteSheet()
    {
        CSpriteSheetSource source;
        source.m_blendMode = 2;
        // Frames of 32 x 32 on a 128 x 128 page give a four-by-four grid, of which eight cells are
        // used. Frame i takes (i / 4) * 0.25 and (i % 4) * 0.25, so frame 5 takes 0.25 and 0.25,
        // and frame 6 takes 0.25 and 0.5.
        source.m_frameWidth = source.m_frameHeight = 32;
        CSheetPage page;
        page.m_width = page.m_height = 128;
        page.m_pixels.assign(128 * 128, 0xFF406080u);
        source.m_pages.push_back(page);
        for (int32_t i = 0; i < kFrames; ++i)
            source.m_frames.push_back({0, static_cast<float>(i / 4) * 0.25f, static_cast<float>(i % 4) * 0.25f});
        std::vector<uint8_t> bytes;
        if (!EncodeSpriteSheet(source, bytes))
            return false;
        // The file name carries the object's address, so two scenes alive at once write different
        // files.
        m_sheet = (std::filesystem::temp_directory_path() /
                   ("orbitfall_bodies_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".spr"))
                      .string();
        std::ofstream(m_sheet, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return true;
    }

    CBenchGame m_game;
    CBenchRenderer m_renderer;
    CSpriteManager m_manager;
    std::string m_sheet;
    bool m_ready = false;
};

void BM_CompositeBodyUpdate(benchmark::State& state)
{
    CBodyScene scene;
    if (!scene.IsReady())
    {
        state.SkipWithError("the sprite manager did not start");
        return;
    }
    // One parsed block is loaded into all 64 bodies.
    std::unique_ptr<CBlock> block = scene.BodyBlock();
    std::vector<std::unique_ptr<CBenchObject>> owners;
    std::vector<std::unique_ptr<CCompositeBody>> bodies;
    for (int32_t i = 0; i < kBodies; ++i)
    {
        owners.push_back(std::make_unique<CBenchObject>());
        // The owners stand at x = 0, 10, …, 630 and y = 100, at scale 1.5, which the plain
        // benchmark copies.
        owners.back()->GetPosition() = CVector2(static_cast<float>(i * 10), 100.0f);
        owners.back()->SetScale(CVector2(1.5f, 1.5f));
        bodies.push_back(std::make_unique<CCompositeBody>());
        bodies.back()->Load(*block, *owners.back());
        // The body's collision shapes are taken from it and put on the owner's physics body.
        owners.back()->GetBody().m_pCollisionShapes = bodies.back()->TakeCollisionShapes();
    }
    for (auto _ : state)
    {
        scene.Game().m_gameTime += 40;
        for (int32_t i = 0; i < kBodies; ++i)
        {
            owners[static_cast<size_t>(i)]->GetPosition().x += 1.0f;
            bodies[static_cast<size_t>(i)]->Update(*owners[static_cast<size_t>(i)]);
        }
    }
    // Each iteration counts 64 × 7 = 448 sprites.
    state.SetItemsProcessed(state.iterations() * kBodies * (kParts + 1));
}

// The reference: the same render sprites in one array with each part's offset beside it,
// placed, scaled and stepped one frame when due in one loop.
void BM_PlainSpriteWrites(benchmark::State& state)
{
    CBodyScene scene;
    SpriteSheetHandle sheet = -1;
    if (!scene.IsReady() || !scene.Manager().LoadDefinition(scene.Sheet().c_str(), true, sheet))
    {
        state.SkipWithError("the sprite manager did not start");
        return;
    }
    // Each record holds the sprite, its unscaled offset from the owner, its frame interval in
    // milliseconds and the game time its next step is due.
    struct CPlainSprite
    {
        CRenderSprite* m_sprite;
        CVector2 m_offset;
        uint32_t m_interval;
        uint32_t m_due;
    };
    std::vector<CPlainSprite> sprites;
    std::vector<CVector2> positions(static_cast<size_t>(kBodies));
    for (int32_t i = 0; i < kBodies; ++i)
    {
        positions[static_cast<size_t>(i)] = CVector2(static_cast<float>(i * 10), 100.0f);
        for (int32_t k = 0; k <= kParts; ++k)
        {
            CRenderSprite* sprite = nullptr;
            scene.Manager().CreateSprite(5, sheet, sprite);
            sprite->SetVisible(true);
            // The interval is 1000 divided by the play rate. The body sprite (k = 0) uses rate 10,
            // so it gets 100 ms, and part k uses 4 + k, the text's 5 + i for i = k - 1. k = 1
            // gives 200 ms and k = 6 gives 100 ms. A due time of 0 makes the first iteration step
            // every sprite.
            sprites.push_back({sprite, CVector2(static_cast<float>(10 * k), 5.0f),
                               1000u / static_cast<uint32_t>(k == 0 ? 10 : 4 + k), 0});
        }
    }
    const CVector2 scale(1.5f, 1.5f);
    for (auto _ : state)
    {
        scene.Game().m_gameTime += 40;
        const uint32_t now = scene.Game().m_gameTime;
        // s walks the records in the same order they were pushed: body by body, body sprite first.
        size_t s = 0;
        for (int32_t i = 0; i < kBodies; ++i)
        {
            CVector2& position = positions[static_cast<size_t>(i)];
            position.x += 1.0f;
            for (int32_t k = 0; k <= kParts; ++k, ++s)
            {
                CPlainSprite& plain = sprites[s];
                // The offset is scaled by the owner's scale of 1.5, as in the composite path.
                plain.m_sprite->m_x = position.x + plain.m_offset.x * scale.x;
                plain.m_sprite->m_y = position.y + plain.m_offset.y * scale.y;
                plain.m_sprite->m_scaleX = scale.x;
                plain.m_sprite->m_scaleY = scale.y;
                // Example: part k = 1 steps at now = 40 and becomes due at 240, so its next step
                // comes on the sixth iteration.
                if (now >= plain.m_due)
                {
                    plain.m_due = now + plain.m_interval;
                    plain.m_sprite->m_frame = (plain.m_sprite->m_frame + 1) % kFrames;
                }
            }
        }
        // ClobberMemory keeps the compiler from dropping the sprite writes, which nothing in the
        // loop reads back.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBodies * (kParts + 1));
    scene.Manager().ReleaseDefinition(sheet);
}
} // namespace

BENCHMARK(BM_CompositeBodyUpdate);
BENCHMARK(BM_PlainSpriteWrites);
