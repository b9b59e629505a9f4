// The Direct3D renderer's untextured drawing: filled rectangles and the one-pixel outlines,
// drawn from memory with the texture stages set for the vertex colour alone and texturing
// turned on again afterwards.
#include "d3d8renderer.h"

#include "mathutil.h"
#include "shapegeometry.h"
#include "vector3.h"

#include <array>

namespace
{
// The vertex of the rectangles: position and colour, 20 bytes.
struct CColourVertex
{
    // Screen positions with z 0 and rhw 1 for every corner, followed by the packed colour.
    float x, y, z, rhw;
    uint32_t colour;
};

// A 0..1 component as a byte, rounded to nearest.
uint32_t RoundComponent(float value)
{
    // Out-of-range input is clamped: 1.2 gives 306, which becomes 255, and -0.2 gives -51, which
    // becomes 0.
    const int32_t byte = FloatToInt(value * 255.0f);
    return static_cast<uint32_t>(byte < 0 ? 0 : byte > 255 ? 255 : byte);
}

// A 0..1 component as a byte, cut to an integer.
uint32_t CutComponent(float value)
{
    const float scaled = value * 255.0f;
    // The negated test also sends NaN to 0. The value is cut, not rounded: 0.25 gives 63.75, so
    // the result is 63 where RoundComponent gives 64.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}
} // namespace

void CD3D8Renderer::DrawRectCorners(int32_t x, int32_t y, uint32_t width, uint32_t height, bool alphaBlend,
                                    uint32_t colour)
{
    // The corners are worked out before the device check, so this step runs even when nothing is
    // drawn.
    const CRectCorners rect = PrepareFilledRect(x, y, width, height, alphaBlend);
    if (!m_device)
        return;
    // The stages follow the texturing and mode flags as recorded at this moment.
    ApplyTextureStages();
    // Left-top, right-top, left-bottom, right-bottom: as a strip, two triangles covering the
    // rectangle.
    const CColourVertex corners[4] = {{rect.left, rect.top, 0.0f, 1.0f, colour},
                                      {rect.right, rect.top, 0.0f, 1.0f, colour},
                                      {rect.left, rect.bottom, 0.0f, 1.0f, colour},
                                      {rect.right, rect.bottom, 0.0f, 1.0f, colour}};
    m_device->SetVertexFormat(VERTEXFORMAT_XYZRHW | VERTEXFORMAT_DIFFUSE);
    m_device->DrawPrimitiveFromMemory(DevicePrimitive::TriangleStrip, 2, corners, sizeof(CColourVertex));
    // Puts back the format the vertex buffers are drawn with, since this draw changed it.
    m_device->SetVertexFormat(kRenderVertexFormat);
    // Texturing is turned on whatever its state before the call, and the stages are applied again
    // so the next draw sees them.
    EnableTexturing();
    ApplyTextureStages();
}

void CD3D8Renderer::DrawRect(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t colour, bool alphaBlend)
{
    DrawRectCorners(x, y, width, height, alphaBlend, colour);
}

void CD3D8Renderer::DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float green,
                                 float blue, float alpha, bool alphaBlend)
{
    // Packed as alpha, red, green, blue bytes: red 1 and alpha 1 with the rest 0 give 0xFFFF0000.
    const uint32_t colour = (RoundComponent(alpha) << 24) | (RoundComponent(red) << 16) |
                            (RoundComponent(green) << 8) | RoundComponent(blue);
    DrawRectCorners(x, y, width, height, alphaBlend, colour);
}

void CD3D8Renderer::DrawOutline(const CVector2* points, uint32_t count, const CVector3& colour)
{
    // Alpha test and blending stay off after the outline; only texturing is turned back on.
    DisableAlphaTest();
    DisableBlending();
    DisableTexturing();
    if (!m_device)
        return;
    ApplyTextureStages();
    // The first point again closes the outline; the alpha byte stays 0 (nothing blends).
    const uint32_t packed = (CutComponent(colour.x) << 16) | (CutComponent(colour.y) << 8) | CutComponent(colour.z);
    // Seventeen slots: up to sixteen points plus the repeated first one, so count must be at most
    // 16.
    std::array<RenderVertex, 17> vertices{};
    // i runs up to count inclusive, and i % count maps the last slot back to point 0: for four
    // corners, vertex 4 is corner 0.
    for (uint32_t i = 0; i <= count; ++i)
    {
        const CVector2& point = points[i % count];
        vertices[i] = RenderVertex{point.x, point.y, 0.0f, 1.0f, packed, 0.0f, 0.0f};
    }
    m_device->SetVertexFormat(kRenderVertexFormat);
    // A line strip of count segments uses the count + 1 vertices written above.
    m_device->DrawPrimitiveFromMemory(DevicePrimitive::LineStrip, count, vertices.data(), sizeof(RenderVertex));
    EnableTexturing();
    ApplyTextureStages();
}

void CD3D8Renderer::DrawCircle(float x, float y, float radius, const CVector3& colour)
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    GetShapeScale(scaleX, scaleY);
    const std::array<CVector2, 16> points = CircleOutline(x, y, radius, scaleX, scaleY);
    DrawOutline(points.data(), static_cast<uint32_t>(points.size()), colour);
}

void CD3D8Renderer::DrawRotatedRect(const CVector2& centre, float angle, float halfWidth, float halfHeight,
                                    const CVector3& colour)
{
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    GetShapeScale(scaleX, scaleY);
    const std::array<CVector2, 4> corners = RotatedRectCorners(centre, angle, halfWidth, halfHeight, scaleX, scaleY);
    DrawOutline(corners.data(), static_cast<uint32_t>(corners.size()), colour);
}
