// How much of each pixel a shape covers, from 0 to 1. Shapes are rasterised exactly across
// each pixel and on 16 sub-rows down it, which gives clean anti-aliased edges without a
// sample pattern showing; separate shapes added to one mask combine as a union.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CPoint
{
    float m_x = 0.0f;
    float m_y = 0.0f;
};

// One closed outline; the last point joins the first.
using CContour = std::vector<CPoint>;

class CCoverageMask
{
public:
    CCoverageMask(int32_t width, int32_t height);

    // Fills the contours with the even-odd rule, so an inner contour cuts a hole (a ring).
    void AddPolygon(const std::vector<CContour>& contours);
    void AddCircle(float centreX, float centreY, float radius);
    // Merges a coverage value into one pixel, as glyph bitmaps do; outside pixels are ignored.
    void AddCoverage(int32_t x, int32_t y, float coverage);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    float At(int32_t x, int32_t y) const { return m_coverage[static_cast<size_t>(y) * m_width + x]; }

private:
    static constexpr int kSubRows = 16;

    // Adds the horizontal span [x0, x1) of one sub-row to the row's running coverage.
    void AddSpan(std::vector<float>& row, float x0, float x1) const;
    void MergeRow(int32_t y, const std::vector<float>& row);

    int32_t m_width;
    int32_t m_height;
    std::vector<float> m_coverage;
};

// The outline of an ellipse turned by an angle (radians), as a polygon fine enough to look
// round at the size drawn.
CContour MakeEllipse(float centreX, float centreY, float radiusX, float radiusY, float angle);
// A rectangle with rounded corners.
CContour MakeRoundedRect(float left, float top, float right, float bottom, float radius);
