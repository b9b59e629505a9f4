/*
 * Rasterises shapes into per-pixel coverage. Each pixel row is split into kSubRows sub-rows, and
 * each sub-row adds the exact horizontal length of its inside spans, weighted by 1/kSubRows, to a
 * scratch row. MergeRow folds that row into the mask by maximum, so shapes added one after another
 * form a union rather than a sum. AddPolygon finds spans from sorted edge crossings, while
 * AddCircle solves them directly. MakeEllipse and MakeRoundedRect size their point counts through
 * SegmentsFor.
 */
#include "coveragemask.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;

// Enough segments that the chord sags less than a fiftieth of a pixel.
int SegmentsFor(float radius)
{
    // A chord over angle step sags r(1 - cos(step/2)) below the arc. The radius floor of 0.02
    // keeps the acos argument at or above 0.
    const float step = 2.0f * std::acos(std::max(0.0f, 1.0f - 0.02f / std::max(radius, 0.02f)));
    // Radius 1 gives a step near 0.40 rad and ceil(15.7) = 16 segments. The clamp bounds tiny and
    // huge radii to 8 and 512.
    return std::clamp(static_cast<int>(std::ceil(2.0f * kPi / std::max(step, 1e-3f))), 8, 512);
}
} // namespace

CCoverageMask::CCoverageMask(int32_t width, int32_t height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_coverage(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0.0f)
{
}

void CCoverageMask::AddSpan(std::vector<float>& row, float x0, float x1) const
{
    // Clipping to the row means a span partly off the image counts only its visible length.
    x0 = std::max(x0, 0.0f);
    x1 = std::min(x1, static_cast<float>(m_width));
    if (x1 <= x0)
        return;
    const float weight = 1.0f / kSubRows;
    const int32_t first = static_cast<int32_t>(x0);
    const int32_t last = static_cast<int32_t>(x1);
    // A span inside one pixel, such as 2.25 to 2.75, adds 0.5/16 to pixel 2.
    if (first == last)
    {
        row[first] += (x1 - x0) * weight;
        return;
    }
    row[first] += (static_cast<float>(first + 1) - x0) * weight;
    for (int32_t x = first + 1; x < last; ++x)
        row[x] += weight;
    // When the span reaches the right edge, x1 equals m_width, and that index lies past the row.
    if (last < m_width)
        row[last] += (x1 - static_cast<float>(last)) * weight;
}

void CCoverageMask::MergeRow(int32_t y, const std::vector<float>& row)
{
    for (int32_t x = 0; x < m_width; ++x)
    {
        float& c = m_coverage[static_cast<size_t>(y) * m_width + x];
        // The min guards against summed sub-rows rounding above 1. The max keeps whatever earlier
        // shapes already covered.
        c = std::max(c, std::min(row[x], 1.0f));
    }
}

void CCoverageMask::AddPolygon(const std::vector<CContour>& contours)
{
    std::vector<float> row(static_cast<size_t>(m_width));
    std::vector<float> crossings;
    for (int32_t y = 0; y < m_height; ++y)
    {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int sub = 0; sub < kSubRows; ++sub)
        {
            // Samples each sub-row at its middle; row 3's first sample is at 3.03125.
            const float sampleY = static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) / kSubRows;
            crossings.clear();
            for (const CContour& contour : contours)
            {
                for (size_t i = 0; i < contour.size(); ++i)
                {
                    const CPoint& a = contour[i];
                    const CPoint& b = contour[(i + 1) % contour.size()];
                    // Half-open in y, so a vertex shared by two edges counts once.
                    if ((a.m_y <= sampleY) != (b.m_y <= sampleY))
                        crossings.push_back(a.m_x + (sampleY - a.m_y) * (b.m_x - a.m_x) / (b.m_y - a.m_y));
                }
            }
            // With the half-open test, a closed contour crosses a sample line an even number of
            // times. Sorted pairs (0,1), (2,3), and so on are the even-odd interior.
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                AddSpan(row, crossings[i], crossings[i + 1]);
        }
        MergeRow(y, row);
    }
}

void CCoverageMask::AddCircle(float centreX, float centreY, float radius)
{
    std::vector<float> row(static_cast<size_t>(m_width));
    for (int32_t y = 0; y < m_height; ++y)
    {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int sub = 0; sub < kSubRows; ++sub)
        {
            const float dy = static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) / kSubRows - centreY;
            const float squared = radius * radius - dy * dy;
            // A sub-row that misses the circle adds nothing, and a zero radius leaves the mask
            // unchanged.
            if (squared <= 0.0f)
                continue;
            const float half = std::sqrt(squared);
            AddSpan(row, centreX - half, centreX + half);
        }
        MergeRow(y, row);
    }
}

void CCoverageMask::AddCoverage(int32_t x, int32_t y, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    float& c = m_coverage[static_cast<size_t>(y) * m_width + x];
    // Clamped, then merged by maximum like MergeRow, so glyph pixels join the union with other
    // shapes.
    c = std::max(c, std::clamp(coverage, 0.0f, 1.0f));
}

CContour MakeEllipse(float centreX, float centreY, float radiusX, float radiusY, float angle)
{
    const int segments = SegmentsFor(std::max(radiusX, radiusY));
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    CContour contour;
    contour.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i)
    {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float x = radiusX * std::cos(t);
        const float y = radiusY * std::sin(t);
        // Rotates the axis-aligned ellipse point by angle about the centre.
        contour.push_back({centreX + x * c - y * s, centreY + x * s + y * c});
    }
    return contour;
}

CContour MakeRoundedRect(float left, float top, float right, float bottom, float radius)
{
    // A radius larger than half the shorter side is cut down to it, giving a stadium or circle.
    radius = std::clamp(radius, 0.0f, std::min(right - left, bottom - top) / 2.0f);
    // A zero radius still yields 8 / 4 = 2, so each corner repeats one point three times.
    const int quarter = std::max(SegmentsFor(radius) / 4, 1);
    // Corner centres clockwise from the top right, each sweeping its own quarter turn.
    const CPoint centres[4] = {{right - radius, top + radius},
                               {right - radius, bottom - radius},
                               {left + radius, bottom - radius},
                               {left + radius, top + radius}};
    CContour contour;
    for (int corner = 0; corner < 4; ++corner)
    {
        // Corner 0 sweeps from -pi/2 (up, with y growing downwards) to 0. Each arc ends where a
        // straight edge leads to the next corner's start, so the outline runs clockwise on screen.
        const float start = kPi * (static_cast<float>(corner) - 1.0f) / 2.0f;
        for (int i = 0; i <= quarter; ++i)
        {
            const float t = start + kPi / 2.0f * static_cast<float>(i) / static_cast<float>(quarter);
            contour.push_back(
                {centres[corner].m_x + radius * std::cos(t), centres[corner].m_y + radius * std::sin(t)});
        }
    }
    return contour;
}
