/*
 * Builds paints, which are callables mapping a pixel position to a colour, plus the two fill
 * helpers that apply them. Each builder captures its arguments by value, so a returned paint
 * outlives its inputs. WithNoise wraps another paint. ValueNoise gives smooth, seed-repeatable
 * noise in 0 to 1 from a hashed lattice.
 */
#include "paints.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// A well-mixed hash of a lattice point, 0 to 1.
float LatticeValue(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h =
        seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The low 24 bits divided by 2^24-1 give a value from 0 to 1 inclusive, and every 24-bit value
    // is exact in a float.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float SmoothStep(float t)
{
    // This curve maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends, so the noise
    // shows no creases along lattice lines.
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

CColour Mix(const CColour& a, const CColour& b, float t)
{
    // t is not clamped, so a t outside 0 to 1 extrapolates.
    return {a.m_r + (b.m_r - a.m_r) * t, a.m_g + (b.m_g - a.m_g) * t, a.m_b + (b.m_b - a.m_b) * t,
            a.m_a + (b.m_a - a.m_a) * t};
}

float ValueNoise(float x, float y, uint32_t seed)
{
    // floor rather than truncation makes x = -0.3 pick cell -1 with a fraction of 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int32_t ix = static_cast<int32_t>(fx);
    const int32_t iy = static_cast<int32_t>(fy);
    const float tx = SmoothStep(x - fx);
    const float ty = SmoothStep(y - fy);
    const float top =
        LatticeValue(ix, iy, seed) + (LatticeValue(ix + 1, iy, seed) - LatticeValue(ix, iy, seed)) * tx;
    const float bottom = LatticeValue(ix, iy + 1, seed) +
                         (LatticeValue(ix + 1, iy + 1, seed) - LatticeValue(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

CPaint SolidPaint(const CColour& colour)
{
    return [colour](float, float) { return colour; };
}

CPaint VerticalGradient(float top, const CColour& topColour, float bottom, const CColour& bottomColour)
{
    return [=](float, float y)
    {
        // When bottom is not below top, the paint is topColour everywhere. With top 2 and bottom
        // 14, y 8 gives t 0.5.
        const float t = bottom > top ? std::clamp((y - top) / (bottom - top), 0.0f, 1.0f) : 0.0f;
        return Mix(topColour, bottomColour, t);
    };
}

CPaint LitSphere(float centreX, float centreY, float radius, const CColour& dark, const CColour& light)
{
    return [=](float x, float y)
    {
        // The sphere's surface normal under the point, against a light up, left and forward.
        const float nx = std::clamp((x - centreX) / radius, -1.0f, 1.0f);
        const float ny = std::clamp((y - centreY) / radius, -1.0f, 1.0f);
        // The max(0) keeps the corners outside the circle at nz 0 instead of NaN.
        const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
        const float lx = -0.5f;
        const float ly = -0.6f;
        const float lz = 0.62f;
        const float diffuse = std::clamp(nx * lx + ny * ly + nz * lz, 0.0f, 1.0f);
        CColour colour = Mix(dark, light, diffuse);
        // The power of 24 keeps the highlight near full light: a diffuse of 0.9 adds only about
        // 0.06.
        const float highlight = std::pow(diffuse, 24.0f) * 0.7f;
        colour.m_r += (1.0f - colour.m_r) * highlight;
        colour.m_g += (1.0f - colour.m_g) * highlight;
        colour.m_b += (1.0f - colour.m_b) * highlight;
        return colour;
    };
}

CPaint WithNoise(CPaint paint, float amount, float featureSize, uint32_t seed)
{
    return [paint = std::move(paint), amount, featureSize, seed](float x, float y)
    {
        CColour colour = paint(x, y);
        // With amount 0.06, the scale stays within 0.94 to 1.06. Alpha is left unchanged.
        const float scale =
            1.0f + amount * (2.0f * ValueNoise(x / featureSize, y / featureSize, seed) - 1.0f);
        colour.m_r *= scale;
        colour.m_g *= scale;
        colour.m_b *= scale;
        return colour;
    };
}

void FillShape(CCanvas& canvas, const std::vector<CContour>& contours, const CPaint& paint)
{
    CCoverageMask mask(canvas.GetWidth(), canvas.GetHeight());
    // All contours go into one mask, which is how FillRing's two circles give a ring.
    mask.AddPolygon(contours);
    canvas.Fill(mask, paint);
}

void FillCircle(CCanvas& canvas, float x, float y, float radius, const CPaint& paint)
{
    CCoverageMask mask(canvas.GetWidth(), canvas.GetHeight());
    mask.AddCircle(x, y, radius);
    canvas.Fill(mask, paint);
}
