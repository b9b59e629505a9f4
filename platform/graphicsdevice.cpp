/*
 * Computes byte sizes of surface and vertex formats and the vertex counts draws read, and makes
 * the graphics system through a replaceable maker. An empty maker falls back to the OpenGL-backed
 * system.
 */
#include "graphicsdevice.h"

#include "glgraphics.h"

namespace
{
// A function-local static, so the maker is constructed on first use whatever the order of static
// initialisation.
GraphicsSystemFactory& Factory()
{
    static GraphicsSystemFactory factory;
    return factory;
}
} // namespace

int32_t GetSurfaceFormatBytes(SurfaceFormat format)
{
    switch (format)
    {
    case SURFACEFORMAT_A8R8G8B8:
    case SURFACEFORMAT_X8R8G8B8: return 4;
    case SURFACEFORMAT_R8G8B8: return 3;
    case SURFACEFORMAT_R5G6B5:
    case SURFACEFORMAT_X1R5G5B5:
    case SURFACEFORMAT_A1R5G5B5:
    case SURFACEFORMAT_A4R4G4B4: return 2;
    default: return 0;
    }
}

uint32_t GetVertexFormatSize(uint32_t format)
{
    uint32_t size = 0;
    if ((format & VERTEXFORMAT_XYZRHW) != 0)
        size += 16;
    if ((format & VERTEXFORMAT_DIFFUSE) != 0)
        size += 4;
    if ((format & VERTEXFORMAT_TEX1) != 0)
        size += 8;
    return size;
}

uint64_t GetPrimitiveVertexCount(DevicePrimitive type, uint32_t primitiveCount)
{
    // Widened to 64 bits so the sums and products cannot wrap: 0xFFFFFFFF strip triangles give
    // 0x100000001 vertices, where 32 bits would give 1.
    const uint64_t count = primitiveCount;
    if (count == 0)
        return 0;
    switch (type)
    {
    case DevicePrimitive::LineStrip: return count + 1;
    case DevicePrimitive::TriangleStrip: return count + 2;
    default: return count * 3;
    }
}

std::unique_ptr<CGraphicsSystem> CreateGraphicsSystem()
{
    // The default maker is empty, as is one reset through SetGraphicsSystemFactory; both fall
    // through to OpenGL.
    if (Factory())
        return Factory()();
    return CreateGLGraphicsSystem();
}

void SetGraphicsSystemFactory(GraphicsSystemFactory factory)
{
    Factory() = std::move(factory);
}
