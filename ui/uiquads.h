#pragma once
// The quad builders every picture of the user interface goes through: six batch vertices (two
// triangles) for a rectangle of the virtual screen, scaled to the back buffer, in the colour
// order and pixel offset the running renderer wants.
#include <cstdint>

struct RenderVertex;

// Texture coordinates of one piece: left, top, right, bottom.
struct CUIUVRect
{
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 0.0f;
    float vBottom = 0.0f;
};

// 1 / the skin texture's width and height, set by the skin loader.
extern float g_uiTexelU;
extern float g_uiTexelV;
// How far every UI quad's texture rectangle is pulled in, so that a magnified skin never samples
// the texels beside a piece: (scale - 1) texels, never below 0. Recomputed as layer 0 draws.
extern float g_uiInsetU;
extern float g_uiInsetV;

void UpdateUIInsets();

// A rectangle of the virtual screen (x, y, w, h) scaled to the back buffer, with the texture
// rectangle pulled in by the inset.
void BuildUIQuad(float x, float y, float depth, float w, float h, const CUIUVRect& uv, uint32_t colour,
                 RenderVertex* vertices);
// The same from whole virtual-screen pixels, moving the caller's write position past the quad.
void AddUIQuad(RenderVertex*& vertices, int32_t x, int32_t y, float depth, int32_t w, int32_t h, const CUIUVRect& uv,
               uint32_t colour);
// A rectangle placed on the virtual screen but sized in back-buffer pixels (the mouse cursor),
// corners rounded to whole pixels, the texture rectangle used as it is.
void BuildUIQuadPixel(float x, float y, float depth, float w, float h, const CUIUVRect& uv, uint32_t colour,
                      RenderVertex* vertices);
