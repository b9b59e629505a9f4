/*
 * Draws a line of text with a one-pixel outline. The text is drawn eight times in opaque black,
 * once at each neighbouring pixel, and then once at its own place in its own colour, through
 * either the wide or the narrow font call.
 */
#include "overlaytext.h"

#include "fontinterface.h"

namespace
{
// Opaque black: the letters' own coverage makes their outline's edge soft.
constexpr uint32_t kOutlineColour = 0xFF000000u;
// The eight neighbours of a pixel.
constexpr int32_t kOutlineOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                           {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

template <class Unit, class Draw>
void DrawOutlined(int32_t x, int32_t y, const Unit* text, uint32_t colour, Draw draw)
{
    // Null or empty text draws nothing, not even the outline.
    if (text == nullptr || text[0] == 0)
        return;
    for (const auto& offset : kOutlineOffsets)
        draw(x + offset[0], y + offset[1], text, kOutlineColour);
    // Drawn last so that the letters lie over their outline.
    draw(x, y, text, colour);
}
} // namespace

void DrawOverlayText(CTextFont& font, int32_t x, int32_t y, const char16_t* text, uint32_t colour)
{
    DrawOutlined(x, y, text, colour, [&font](int32_t atX, int32_t atY, const char16_t* line, uint32_t tint) {
        font.DrawStringW(atX, atY, 0.0f, line, tint, -1);
    });
}

void DrawOverlayText(CTextFont& font, int32_t x, int32_t y, const char* text, uint32_t colour)
{
    DrawOutlined(x, y, text, colour, [&font](int32_t atX, int32_t atY, const char* line, uint32_t tint) {
        font.DrawString(atX, atY, 0.0f, line, tint, -1);
    });
}
