// The OpenGL vertex buffer: plain memory drawn with client-side vertex arrays (compiled
// where the driver has them), or through the safe and ultra-safe modes the settings choose
// for drivers whose array paths misbehave. The memory survives a video restart.
#pragma once

#include "vertexbuffer.h"

#include <memory>

class COGLRenderer;

class COGLVertexBuffer final : public CVertexBuffer
{
public:
    // mode: 0 plain arrays, 1 compiled arrays (fixed for the buffer's life).
    COGLVertexBuffer(COGLRenderer& renderer, std::unique_ptr<unsigned char[]> memory, uint32_t size, int32_t mode);

    bool Lock(RenderVertex*& vertices) override;
    void Unlock() override;
    bool DrawIndexed(int32_t primitive, uint32_t indexCount, int32_t indexSize, const void* indices) override;
    bool Draw(int32_t primitive, uint32_t vertexCount) override;
    bool IsLocked() override { return m_locked; }
    void BeginDraw() override;
    void EndDraw() override;

    uint32_t GetSize() const { return m_size; }
    int32_t GetMode() const { return m_mode; }

private:
    // The index at a position, read at the index size (an unknown size code reads 16-bit).
    static uint32_t ReadIndex(int32_t indexSize, const void* indices, uint32_t i);
    // Whether every index names a vertex of the buffer.
    bool IndicesFit(uint32_t indexCount, int32_t indexSize, const void* indices) const;
    const RenderVertex* Vertices() const;
    // Points the three client arrays at the memory (texture coordinates, positions, colours).
    void SetArrayPointers() const;

    COGLRenderer& m_renderer;
    std::unique_ptr<unsigned char[]> m_memory;
    uint32_t m_size;
    int32_t m_mode;
    bool m_locked = false;
};
