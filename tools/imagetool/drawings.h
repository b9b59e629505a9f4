// The named images the content build draws. Each new piece of content (a pod, a rock, a
// gem, a display part) is one more entry: a name, a size and the function that paints it.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

struct CDrawing
{
    const char* m_name;
    int32_t m_width;
    int32_t m_height;
    // Paints onto a transparent canvas of the drawing's size; false with a message on stderr.
    bool (*m_draw)(CCanvas& canvas);
};

const std::vector<CDrawing>& GetDrawings();
// Names compare without case, as the game's file names do; nullptr when unknown.
const CDrawing* FindDrawing(const char* name);
// Draws the named image into top-down 0xAARRGGBB pixels.
bool RenderDrawing(const CDrawing& drawing, std::vector<uint32_t>& pixels);
