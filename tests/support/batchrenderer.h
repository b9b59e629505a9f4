// A renderer that records what the user interface and the fonts draw through its vertex batch:
// each flushed batch with its texture, its blend settings and its vertices as written, and the
// other calls they make as short texts. Its key and mouse queues exist, so a test can queue input
// the way the window procedure does. Textures "load" by name from a list the test gives, each
// load asked for is kept with its settings, and batches (all, or those of one texture),
// reservations and flushes can be refused.
#pragma once

#include "nullrenderer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CRecordedBatch
{
    TextureHandle m_texture = -1;
    bool m_alphaBlend = false;
    bool m_alphaTest = false;
    bool m_additive = false;
    bool m_strip = false;
    std::vector<RenderVertex> m_vertices;
};

class CBatchRenderer : public CNullRenderer
{
public:
    static constexpr uint32_t kBatchVertices = 1020;

    // One LoadTexture call as asked.
    struct CTextureLoad
    {
        std::string m_path;
        bool m_noCompress = false;
        int32_t m_wrapS = 0;
        int32_t m_wrapT = 0;
        TextureKind m_kind = TEXTUREKIND_OPAQUE;
        bool m_linear = false;
    };

    // A back buffer of the given size, its queues made.
    CBatchRenderer(int32_t width = 640, int32_t height = 480);

    bool BeginBatch(const TextureHandle* texture, bool alphaBlend, bool alphaTest, bool additive) override;
    bool ReserveBatchVertices(uint32_t count, RenderVertex*& vertices) override;
    bool FlushBatch(bool strip) override;
    bool LoadTexture(const char* path, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                     bool linearFilter, TextureHandle& texture, int32_t* width, int32_t* height) override;
    void ReleaseTexture(TextureHandle texture) override;
    void SetFullViewport() override { m_calls.push_back("fullviewport"); }
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetPerspective(int32_t width, int32_t height) override;
    void Set2DView(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    void DisableTexturing() override { m_calls.push_back("notexture"); }
    void DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float green, float blue,
                      float alpha, bool alphaBlend) override;
    // Recorded as "fill x y w h", the colour left out (it pulses).
    void DrawRect(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t colour, bool alphaBlend) override;

    // Makes a texture of that path (compared as given) loadable, with its size.
    void AddTexture(const std::string& path, int32_t width, int32_t height);

    // Every vertex of every recorded batch, in drawing order.
    std::vector<RenderVertex> AllVertices() const;

    std::vector<CRecordedBatch> m_batches;
    // Calls other than the batch's, in order ("2dview 0 0 640 480", "rect 10 20 30 40", ...).
    std::vector<std::string> m_calls;
    // Textures as LoadTexture handed them out, and those released, in order.
    std::map<TextureHandle, std::string> m_loaded;
    std::vector<TextureHandle> m_released;
    // Every LoadTexture call, whether the texture loaded or not.
    std::vector<CTextureLoad> m_loads;
    int32_t m_batchesBegun = 0;
    int32_t m_flushes = 0;
    bool m_refuseBegin = false;
    // BeginBatch refuses this one texture; -2 refuses none.
    TextureHandle m_refusedTexture = -2;
    bool m_refuseReserve = false;
    bool m_refuseFlush = false;

private:
    struct CTextureFile
    {
        int32_t m_width;
        int32_t m_height;
    };
    std::map<std::string, CTextureFile> m_files;
    TextureHandle m_nextTexture = 1;
    CRecordedBatch m_open;
    bool m_begun = false;
    RenderVertex m_store[kBatchVertices] = {};
    uint32_t m_used = 0;
};
