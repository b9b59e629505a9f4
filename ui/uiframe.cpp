/*
 * Draws one skin frame as nine textured quads in a single batch of the skin texture. Each piece's
 * texture rectangle comes from the UI manager's table at the style's first entry plus that piece's
 * offset, and the whole frame takes one colour and one depth.
 */
#include "uiframe.h"

#include "renderer.h"
#include "uibutton.h"
#include "uimanager.h"

bool DrawUIFrame(const CUIRect& rect, const CUIFrameStyle& style, uint32_t colour, float depth)
{
    if (g_pUIManager == nullptr || g_pRenderer == nullptr)
        return false;
    const CUIManager& ui = *g_pUIManager;
    RenderVertex* vertices = nullptr;
    // Room for 54 vertices, six for each of the nine quads, is reserved before any quad is added,
    // so the frame is drawn whole or not at all.
    if (!g_pRenderer->BeginBatch(ui.GetSkinTexture(), true, false, false) ||
        !g_pRenderer->ReserveBatchVertices(9 * 6, vertices))
        return false;
    const int32_t bw = style.m_borderWidth;
    const int32_t bh = style.m_borderHeight;
    const int32_t x = rect.x;
    const int32_t y = rect.y;
    const int32_t w = rect.w;
    const int32_t h = rect.h;
    const auto piece = [&ui, &style](int32_t index) -> const CUIUVRect& { return ui.GetUV(style.m_firstUV + index); };
    // The centre starts inside the border and runs between the side edges, but its height is the
    // style's centre height, not h - 2*bh. With w 100 and bw 8 it is 84 wide at x + 8.
    AddUIQuad(vertices, x + bw, y + bh, depth, w - 2 * bw, style.m_centreHeight, piece(style.m_background), colour);
    AddUIQuad(vertices, x, y, depth, bw, bh, piece(style.m_topLeft), colour);
    AddUIQuad(vertices, x + bw, y, depth, w - 2 * bw, bh, piece(style.m_top), colour);
    AddUIQuad(vertices, x + w - bw, y, depth, bw, bh, piece(style.m_topRight), colour);
    AddUIQuad(vertices, x, y + bh, depth, bw, h - 2 * bh, piece(style.m_left), colour);
    AddUIQuad(vertices, x + w - bw, y + bh, depth, bw, h - 2 * bh, piece(style.m_right), colour);
    AddUIQuad(vertices, x, y + h - bh, depth, bw, bh, piece(style.m_bottomLeft), colour);
    AddUIQuad(vertices, x + bw, y + h - bh, depth, w - 2 * bw, bh, piece(style.m_bottom), colour);
    // This corner sits where the other corners would, at (x + w - bw, y + h - bh), but takes its
    // own size. A corner wider than bw reaches past the right edge: with bw 8 and a width of 20 it
    // extends 12 beyond it.
    AddUIQuad(vertices, x + w - bw, y + h - bh, depth, style.m_cornerWidth, style.m_cornerHeight,
              piece(style.m_bottomRight), colour);
    g_pRenderer->FlushBatch(false);
    return true;
}
