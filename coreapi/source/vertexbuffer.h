// A renderer-made buffer of RenderVertex records that its owner fills through a lock and
// draws as triangles, optionally through an index list. The sprite manager draws every
// sprite through two of them; each renderer supplies its own kind.
#pragma once

#include <cstdint>

// Primitive codes of the draws.
enum : int32_t
{
    PRIMITIVE_TRIANGLE_LIST = 0,
    PRIMITIVE_TRIANGLE_STRIP = 1,
};

// Index size codes of DrawIndexed.
enum : int32_t
{
    INDEXSIZE_8 = 0,
    INDEXSIZE_16 = 1,
    INDEXSIZE_32 = 2,
};

struct RenderVertex;

class CVertexBuffer
{
public:
    virtual ~CVertexBuffer() = default;
    // Hands out the first vertex for writing; false when the buffer cannot be written now.
    virtual bool Lock(RenderVertex*& vertices) = 0;
    virtual void Unlock() = 0;
    virtual bool DrawIndexed(int32_t primitive, uint32_t indexCount, int32_t indexSize, const void* indices) = 0;
    virtual bool Draw(int32_t primitive, uint32_t vertexCount) = 0;
    virtual bool IsLocked() = 0;
    virtual void BeginDraw() = 0;
    virtual void EndDraw() = 0;
};
