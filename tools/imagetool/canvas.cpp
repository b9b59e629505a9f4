/*
 * Keeps the image as premultiplied float colour, row by row. Fill lays a paint over it with the
 * source-over rule, weighted by a coverage mask. ToPixels then turns it once into straight-colour
 * 0xAARRGGBB words.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace
{
uint32_t ToByte(float value)
{
    // Channels are clamped before scaling, so out-of-range values saturate; 0.5 gives
    // lround(127.5) = 128.
    return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
} // namespace

CCanvas::CCanvas(int32_t width, int32_t height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_premultiplied(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), CColour{0, 0, 0, 0})
{
}

void CCanvas::Fill(const CCoverageMask& mask, const CPaint& paint)
{
    // Only the overlap of mask and canvas is visited, so a mask of another size never indexes past
    // either.
    const int32_t width = std::min(m_width, mask.GetWidth());
    const int32_t height = std::min(m_height, mask.GetHeight());
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
        {
            const float coverage = mask.At(x, y);
            if (coverage <= 0.0f)
                continue;
            const CColour colour = paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A half-covered edge pixel of a 0.8-alpha paint blends at 0.4.
            const float alpha = std::clamp(colour.m_a, 0.0f, 1.0f) * coverage;
            CColour& d = m_premultiplied[static_cast<size_t>(y) * m_width + x];
            const float keep = 1.0f - alpha;
            d.m_r = std::clamp(colour.m_r, 0.0f, 1.0f) * alpha + d.m_r * keep;
            d.m_g = std::clamp(colour.m_g, 0.0f, 1.0f) * alpha + d.m_g * keep;
            d.m_b = std::clamp(colour.m_b, 0.0f, 1.0f) * alpha + d.m_b * keep;
            d.m_a = alpha + d.m_a * keep;
        }
    }
}

std::vector<uint32_t> CCanvas::ToPixels() const
{
    std::vector<uint32_t> pixels;
    pixels.reserve(m_premultiplied.size());
    for (const CColour& p : m_premultiplied)
    {
        const uint32_t a = ToByte(p.m_a);
        if (a == 0)
        {
            pixels.push_back(0);
            continue;
        }
        // Undoes the premultiplication. Alphas that round to byte 0 were written as 0 above, which
        // keeps this division away from near-zero alphas.
        const float scale = 1.0f / p.m_a;
        pixels.push_back((a << 24) | (ToByte(p.m_r * scale) << 16) | (ToByte(p.m_g * scale) << 8) |
                         ToByte(p.m_b * scale));
    }
    return pixels;
}
