// A renderer for benchmarks of the sprite side: textures and vertex buffers that exist only as
// numbers and memory, enough for the sprite manager to start and make its sprites without a
// window.
#pragma once

#include <vector>

#include "nullrenderer.h"
#include "vertexbuffer.h"

class CMemoryVertexBuffer final : public CVertexBuffer
{
public:
    bool Lock(RenderVertex*& vertices) override
    {
        vertices = m_vertices.data();
        return true;
    }
    void Unlock() override {}
    bool DrawIndexed(int32_t, uint32_t, int32_t, const void*) override { return true; }
    bool Draw(int32_t, uint32_t) override { return true; }
    bool IsLocked() override { return false; }
    void BeginDraw() override {}
    void EndDraw() override {}

private:
    std::vector<RenderVertex> m_vertices = std::vector<RenderVertex>(600);
};

class CBenchRenderer final : public CNullRenderer
{
public:
    bool CreateVertexBuffer(uint32_t, CVertexBuffer*& buffer) override
    {
        buffer = new CMemoryVertexBuffer();
        return true;
    }
    void ReleaseVertexBuffer(CVertexBuffer* buffer) override { delete buffer; }
    bool CreateTexture(bool, int32_t, int32_t, TextureKind, bool, int32_t, int32_t, PixelFormat, const void*,
                       const uint32_t*, TextureHandle& texture) override
    {
        texture = m_nextTexture++;
        return true;
    }

private:
    TextureHandle m_nextTexture = 0;
};

