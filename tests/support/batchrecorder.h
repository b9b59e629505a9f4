// A renderer that records the batched drawing of fonts and other 2-D quads instead of drawing:
// every batch begun (texture and blend choice) and every flush with the vertices written since.
// Texture files "load" from a table of paths and sizes, so a test decides which pages exist; the
// textures handed out and released are kept. Batches and reservations can be refused.
#pragma once

#include "nullrenderer.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CBatchRecorder : public CNullRenderer
{
public:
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
    // One flushed batch: the texture and flags it began with, and its vertices.
    struct CBatch
    {
        TextureHandle m_texture = -1;
        bool m_alphaBlend = false;
        bool m_alphaTest = false;
        bool m_additive = false;
        bool m_strip = false;
        std::vector<RenderVertex> m_vertices;
    };

    bool LoadTexture(const char* path, bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind,
                     bool linearFilter, TextureHandle& texture, int32_t* width, int32_t* height) override
    {
        m_loads.push_back({path, noCompress, wrapS, wrapT, kind, linearFilter});
        const auto file = m_files.find(path);
        if (file == m_files.end())
        {
            texture = -1;
            return false;
        }
        texture = m_nextTexture++;
        m_textureFiles[texture] = path;
        if (width != nullptr)
            *width = file->second.first;
        if (height != nullptr)
            *height = file->second.second;
        return true;
    }
    void ReleaseTexture(TextureHandle texture) override { m_released.push_back(texture); }

    bool BeginBatch(const TextureHandle* texture, bool alphaBlend, bool alphaTest, bool additive) override
    {
        ++m_batchesBegun;
        const TextureHandle handle = texture != nullptr ? *texture : -1;
        if (handle == m_refusedTexture)
            return false;
        m_open = CBatch{handle, alphaBlend, alphaTest, additive, false, {}};
        m_used = 0;
        return true;
    }
    // Flushes by itself when the store is full, as the real batch does.
    bool ReserveBatchVertices(uint32_t count, RenderVertex*& vertices) override
    {
        if (m_refuseReservations || count > kCapacity)
            return false;
        if (kCapacity - m_used < count)
            FlushBatch(false);
        vertices = &m_store[m_used];
        m_used += count;
        return true;
    }
    bool FlushBatch(bool strip) override
    {
        ++m_flushes;
        if (m_used == 0)
            return true;
        m_open.m_strip = strip;
        m_open.m_vertices.assign(m_store.begin(), m_store.begin() + m_used);
        m_batches.push_back(m_open);
        m_used = 0;
        return true;
    }

    // Every vertex flushed, in order, over all batches.
    std::vector<RenderVertex> AllVertices() const
    {
        std::vector<RenderVertex> all;
        for (const CBatch& batch : m_batches)
            all.insert(all.end(), batch.m_vertices.begin(), batch.m_vertices.end());
        return all;
    }

    static constexpr uint32_t kCapacity = 1020;

    // Paths that load, with their width and height.
    std::map<std::string, std::pair<int32_t, int32_t>> m_files;
    std::vector<CTextureLoad> m_loads;
    std::map<TextureHandle, std::string> m_textureFiles;
    std::vector<TextureHandle> m_released;
    std::vector<CBatch> m_batches;
    int32_t m_batchesBegun = 0;
    int32_t m_flushes = 0;
    // BeginBatch refuses this texture; -2 refuses none.
    TextureHandle m_refusedTexture = -2;
    bool m_refuseReservations = false;

private:
    TextureHandle m_nextTexture = 0;
    CBatch m_open;
    std::array<RenderVertex, kCapacity> m_store{};
    uint32_t m_used = 0;
};
