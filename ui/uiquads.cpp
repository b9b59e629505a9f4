/*
 * Turns UI rectangles into six batch vertices each. The texel size and the UV inset live in
 * globals, and UpdateUIInsets recomputes the inset from the UI scale. BuildUIQuad scales the whole
 * virtual-screen rectangle and pulls the UVs in. BuildUIQuadPixel scales only the position and
 * rounds the corners. AddUIQuad advances the caller's pointer. All three end in WriteQuad, which
 * applies the renderer's half-pixel shift and colour conversion.
 */
#include "uiquads.h"

#include "mathutil.h"
#include "renderer.h"
#include "spritemanager.h"

float g_uiTexelU = 0.0f;
float g_uiTexelV = 0.0f;
float g_uiInsetU = 0.0f;
float g_uiInsetV = 0.0f;

namespace
{
// Two triangles, (top-left, top-right, bottom-left) and (bottom-left, top-right, bottom-right).
void WriteQuad(float x0, float y0, float x1, float y1, float depth, float u0, float v0, float u1, float v1,
               uint32_t colour, RenderVertex* vertices)
{
    // Without a renderer, no shift is applied and the colour is converted as for the unshifted
    // case.
    const bool halfPixel = g_pRenderer != nullptr && g_pRenderer->m_halfPixel;
    if (halfPixel)
    {
        // The same shift goes to all four corners, so the size of the quad is kept and only its
        // position moves.
        x0 -= 0.5f;
        y0 -= 0.5f;
        x1 -= 0.5f;
        y1 -= 0.5f;
    }
    // The same flag that picks the pixel offset also selects the colour conversion.
    const uint32_t vertexColour = ToVertexColour(colour, halfPixel);
    const RenderVertex topLeft{x0, y0, depth, 1.0f, vertexColour, u0, v0};
    const RenderVertex topRight{x1, y0, depth, 1.0f, vertexColour, u1, v0};
    const RenderVertex bottomLeft{x0, y1, depth, 1.0f, vertexColour, u0, v1};
    const RenderVertex bottomRight{x1, y1, depth, 1.0f, vertexColour, u1, v1};
    vertices[0] = topLeft;
    vertices[1] = topRight;
    vertices[2] = bottomLeft;
    vertices[3] = bottomLeft;
    vertices[4] = topRight;
    vertices[5] = bottomRight;
}
} // namespace

void UpdateUIInsets()
{
    // At scale 2 on a 256-wide skin, the texel is 1/256, so each side is pulled in 1/256 (one
    // texel). At scale 0.5 the result is negative and is clamped to 0 below.
    g_uiInsetU = (g_uiScaleX - 1.0f) * g_uiTexelU;
    g_uiInsetV = (g_uiScaleY - 1.0f) * g_uiTexelV;
    if (g_uiInsetU < 0.0f)
        g_uiInsetU = 0.0f;
    if (g_uiInsetV < 0.0f)
        g_uiInsetV = 0.0f;
}

void BuildUIQuad(float x, float y, float depth, float w, float h, const CUIUVRect& uv, uint32_t colour,
                 RenderVertex* vertices)
{
    WriteQuad(x * g_uiScaleX, y * g_uiScaleY, (x + w) * g_uiScaleX, (y + h) * g_uiScaleY, depth,
              uv.uLeft + g_uiInsetU, uv.vTop + g_uiInsetV, uv.uRight - g_uiInsetU, uv.vBottom - g_uiInsetV, colour,
              vertices);
}

void BuildUIQuadPixel(float x, float y, float depth, float w, float h, const CUIUVRect& uv, uint32_t colour,
                      RenderVertex* vertices)
{
    const float left = x * g_uiScaleX;
    const float top = y * g_uiScaleY;
    // Only the position is scaled, and w and h are added after scaling, so they are back-buffer
    // pixels. The UVs get no inset here.
    WriteQuad(static_cast<float>(FloatToInt(left)), static_cast<float>(FloatToInt(top)),
              static_cast<float>(FloatToInt(left + w)), static_cast<float>(FloatToInt(top + h)), depth, uv.uLeft,
              uv.vTop, uv.uRight, uv.vBottom, colour, vertices);
}

void AddUIQuad(RenderVertex*& vertices, int32_t x, int32_t y, float depth, int32_t w, int32_t h, const CUIUVRect& uv,
               uint32_t colour)
{
    BuildUIQuad(static_cast<float>(x), static_cast<float>(y), depth, static_cast<float>(w), static_cast<float>(h), uv,
                colour, vertices);
    // The caller must have room for six vertices at the pointer, which then points just past them.
    vertices += 6;
}
