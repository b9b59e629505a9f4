#pragma once
// The framed boxes of the skin's tooltip and alert-box pieces: a centre, four corners and four
// edges around a rectangle of the virtual screen, in one alpha-blended batch of the skin texture.
#include <cstdint>

#include "uitypes.h"

// Where a frame's pieces sit in the skin's table, and how it is sized.
struct CUIFrameStyle
{
    int32_t m_firstUV = 0;
    // Offsets from the first entry, in the skin loader's order for the block.
    int32_t m_topLeft = 0;
    int32_t m_topRight = 0;
    int32_t m_bottomLeft = 0;
    int32_t m_bottomRight = 0;
    int32_t m_top = 0;
    int32_t m_left = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    int32_t m_background = 0;
    int32_t m_borderWidth = 0;
    int32_t m_borderHeight = 0;
    // The centre's height and the bottom-right corner's size (a speech bubble's tail is larger).
    int32_t m_centreHeight = 0;
    int32_t m_cornerWidth = 0;
    int32_t m_cornerHeight = 0;
};

// Draws the centre, then the corners and edges from the top left, the bottom-right corner last;
// false when the renderer refuses the batch or its vertices.
bool DrawUIFrame(const CUIRect& rect, const CUIFrameStyle& style, uint32_t colour, float depth);
