// A renderer that records what the sprite code asks of it instead of drawing: the textures it
// makes (with their pixels), the render states it sets, and every draw of its vertex buffers
// with the vertices as they stood. Failures can be scripted: texture creation for pages of a
// chosen width, locks of a buffer.
#pragma once

#include "nullrenderer.h"
#include "vertexbuffer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CRecordingRenderer;

// One draw of a vertex buffer: the buffer, the texture bound and the texture mode at the time,
// and the triangles' vertices in drawing order (an indexed draw is expanded through its indices).
struct CRecordedSpriteDraw
{
    int32_t m_buffer = 0; // 0 for the first buffer made, 1 for the second, ...
    TextureHandle m_texture = -1;
    bool m_alphaMask = false;
    bool m_indexed = false;
    std::vector<RenderVertex> m_vertices;
};

class CRecordingVertexBuffer final : public CVertexBuffer
{
public:
    CRecordingVertexBuffer(CRecordingRenderer& renderer, int32_t id, uint32_t size);
    bool Lock(RenderVertex*& vertices) override;
    void Unlock() override { m_locked = false; }
    bool DrawIndexed(int32_t primitive, uint32_t indexCount, int32_t indexSize, const void* indices) override;
    bool Draw(int32_t primitive, uint32_t vertexCount) override;
    bool IsLocked() override { return m_locked; }
    void BeginDraw() override {}
    void EndDraw() override {}

    // Locks fail while this is above 0, counting down with each refusal.
    int32_t m_refuseLocks = 0;

private:
    CRecordingRenderer& m_renderer;
    int32_t m_id;
    std::vector<RenderVertex> m_vertices;
    bool m_locked = false;
};

class CRecordingRenderer : public CNullRenderer
{
public:
    struct CTexture
    {
        int32_t m_width = 0;
        int32_t m_height = 0;
        TextureKind m_kind = TEXTUREKIND_OPAQUE;
        bool m_linear = false;
        std::vector<uint32_t> m_pixels;
    };

    CRecordingRenderer();
    ~CRecordingRenderer() override;

    bool CreateTexture(bool noCompress, int32_t wrapS, int32_t wrapT, TextureKind kind, bool linearFilter,
                       int32_t width, int32_t height, PixelFormat sourceFormat, const void* pixels,
                       const uint32_t* palette, TextureHandle& texture) override;
    void ReleaseTexture(TextureHandle texture) override;
    void SetTexture(TextureHandle texture, bool linearFilter) override;
    void SetTextureModulate() override;
    void SetTextureAlphaMask() override;
    void EnableBlending(BlendFactor source, BlendFactor destination) override;
    void DisableBlending() override;
    void EnableAlphaTest(AlphaTestFunc func, float reference) override;
    void DisableAlphaTest() override;
    void Set2DView(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    bool IsActive() override { return m_active; }
    void BeginScene() override { m_states.push_back("beginscene"); }
    void EndScene() override { m_states.push_back("endscene"); }
    bool AddTextureRestartCallback(RendererRestartCallback callback, void* user) override;
    bool RemoveTextureRestartCallback(RendererRestartCallback callback) override;
    bool CreateVertexBuffer(uint32_t size, CVertexBuffer*& buffer) override;
    void ReleaseVertexBuffer(CVertexBuffer* buffer) override;
    void DrawCircle(float x, float y, float radius, const CVector3& colour) override;

    // A video restart as the texture manager runs it: every created texture goes, then the
    // texture restart callbacks run, newest first.
    void RestartTextures();

    // Render-state calls in order, as short texts ("blend 2 3", "alphatest 3 0.9", ...).
    std::vector<std::string> m_states;
    std::vector<CRecordedSpriteDraw> m_draws;
    std::map<TextureHandle, CTexture> m_textures;
    std::vector<TextureHandle> m_released;
    std::vector<std::pair<RendererRestartCallback, void*>> m_textureCallbacks; // newest first
    std::vector<CRecordingVertexBuffer*> m_buffers;
    int32_t m_buffersReleased = 0;
    // Texture creation fails for images of this width; 0 never.
    int32_t m_refusedTextureWidth = 0;
    bool m_active = true;
    TextureHandle m_bound = -1;
    bool m_alphaMask = false;

private:
    friend class CRecordingVertexBuffer;
    void RecordDraw(int32_t buffer, bool indexed, std::vector<RenderVertex> vertices);
    TextureHandle m_nextTexture = 0;
};
