/*
 * Builds the vertex data for trails and the corner points for circle and rotated-rectangle
 * outlines. BuildTrailPoints walks the polyline once to give each point a side offset and a packed
 * colour. WriteTrailStrip or WriteTiledTrail then read that vector together with the same
 * TrailParams, so it must hold one entry per polyline point. The outline helpers stand alone and
 * scale their points per axis after computing them.
 */
#include "shapegeometry.h"

#include "mathutil.h"
#include "trailparams.h"
#include "vector3.h"

namespace
{
// A colour component cut to an integer byte; out-of-range inputs are held to 0..255.
uint32_t CutComponent(float value)
{
    // The negated test sends negatives and NaN to 0; in-range values are truncated, so 12.9
    // becomes 12.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<uint32_t>(value);
}

uint32_t PackColour(const CVector3& colour, float alpha, bool argbOrder)
{
    const uint32_t r = CutComponent(colour.x);
    const uint32_t g = CutComponent(colour.y);
    const uint32_t b = CutComponent(colour.z);
    const uint32_t a = CutComponent(alpha);
    if (argbOrder)
        return (a << 24) | (r << 16) | (g << 8) | b;
    // This order puts red in the low byte, which reads as 0xAABBGGRR as a word.
    return r | (g << 8) | (b << 16) | (a << 24);
}

CVector2 SegmentNormal(const CVector2* points, uint32_t i)
{
    const CVector2 d = points[i + 1] - points[i];
    // The normal is the segment direction turned a quarter turn: the segment (0,0) to (2,0) gives
    // (0,-2), normalised to (0,-1).
    CVector2 normal(d.y, -d.x);
    normal.Normalise();
    return normal;
}

CVector2 ViewOf(const TrailParams& p)
{
    return p.viewTopLeft != nullptr ? *p.viewTopLeft : CVector2(0.0f, 0.0f);
}
} // namespace

std::vector<CTrailPoint> BuildTrailPoints(const TrailParams& p, bool argbOrder)
{
    const uint32_t n = p.segmentCount;
    std::vector<CTrailPoint> result(static_cast<size_t>(n) + 1);
    const float half = p.width * 0.5f;

    // With fadeIn, point 0 is transparent and the fade runs over points 1..n, one step fewer. For
    // n = 4 this gives steps 3, so points 1 to 4 get start, start + 1/3, start + 2/3 and end.
    const uint32_t steps = p.fadeIn ? n - 1 : n;
    const CVector3 start = p.startColour != nullptr ? *p.startColour : CVector3(0.0f, 0.0f, 0.0f);
    const CVector3 end = p.endColour != nullptr ? *p.endColour : CVector3(0.0f, 0.0f, 0.0f);
    // With one faded-in segment there is nothing to step over.
    const float divisor = steps != 0 ? static_cast<float>(steps) : 1.0f;
    const CVector3 colourStep = steps != 0 ? (end - start) * (1.0f / divisor) : CVector3(0.0f, 0.0f, 0.0f);
    const float alphaStep = steps != 0 ? (p.endAlpha - p.startAlpha) / divisor : 0.0f;
    CVector3 colour = start;
    float alpha = p.startAlpha;

    CVector2 previousNormal;
    for (uint32_t i = 0; i <= n; ++i)
    {
        CVector2 offset;
        // Point 0 reads points[1], so the polyline needs at least two points.
        if (i == 0)
            offset = SegmentNormal(p.points, 0);
        else if (i == n)
            offset = previousNormal;
        else
        {
            // previousNormal still holds segment i-1's normal here, because it is only updated
            // below. At a right-angle bend, (0,-1) + (1,0) normalises to about (0.707,-0.707).
            offset = SegmentNormal(p.points, i) + previousNormal;
            offset.Normalise();
        }
        if (i < n)
            previousNormal = SegmentNormal(p.points, i);
        result[i].offset = offset * half;

        if (i == 0 && p.fadeIn)
            result[i].colour = 0;
        else
        {
            result[i].colour = PackColour(colour, alpha, argbOrder);
            // The colour advances after every point except the last, so point n carries start plus
            // steps increments, which is the end colour.
            if (i != n)
            {
                colour += colourStep;
                alpha += alphaStep;
            }
        }
    }
    return result;
}

void SetTrailVertex(RenderVertex& vertex, const CVector2& position, uint32_t colour, float u, float v)
{
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = 0.0f;
    vertex.rhw = 1.0f;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
}

float WriteTrailStrip(const TrailParams& p, const std::vector<CTrailPoint>& points, uint32_t first, uint32_t count,
                      float v, float vStep, RenderVertex* vertices)
{
    const CVector2 view = ViewOf(p);
    float last = v;
    for (uint32_t k = 0; k < count; ++k)
    {
        const uint32_t i = first + k;
        const CVector2& at = p.points[i];
        // The left vertex is the point minus its offset at u, and the right is the point plus its
        // offset at u + 1. Both are shifted by the view's top-left. v is recorded before stepping,
        // so a count of 0 returns the v passed in.
        SetTrailVertex(vertices[2 * k], at - points[i].offset - view, points[i].colour, p.u, v);
        SetTrailVertex(vertices[2 * k + 1], at + points[i].offset - view, points[i].colour, p.u + 1.0f, v);
        last = v;
        v += vStep;
    }
    return last;
}

void WriteTiledTrail(const TrailParams& p, const std::vector<CTrailPoint>& points, uint32_t first, uint32_t count,
                     RenderVertex* vertices, uint16_t* indices)
{
    const CVector2 view = ViewOf(p);
    for (uint32_t s = 0; s < count; ++s)
    {
        const uint32_t i = first + s;
        RenderVertex* quad = &vertices[4 * s];
        // Quad s spans points i and i + 1, so points first..first + count must exist. Each quad
        // carries the full texture from (p.u, p.v) to (p.u + 1, p.v + 1) rather than a running v.
        SetTrailVertex(quad[0], p.points[i] - points[i].offset - view, points[i].colour, p.u, p.v);
        SetTrailVertex(quad[1], p.points[i] + points[i].offset - view, points[i].colour, p.u + 1.0f, p.v);
        SetTrailVertex(quad[2], p.points[i + 1] - points[i + 1].offset - view, points[i + 1].colour, p.u, p.v + 1.0f);
        SetTrailVertex(quad[3], p.points[i + 1] + points[i + 1].offset - view, points[i + 1].colour, p.u + 1.0f,
                       p.v + 1.0f);
        // Indices are 16-bit and numbered from 0 for this call, so 4 * s must stay within 65535.
        // Each quad is the triangles (k, k+1, k+2) and (k+2, k+1, k+3).
        const uint16_t k = static_cast<uint16_t>(4 * s);
        uint16_t* index = &indices[6 * s];
        index[0] = k;
        index[1] = static_cast<uint16_t>(k + 1);
        index[2] = static_cast<uint16_t>(k + 2);
        index[3] = static_cast<uint16_t>(k + 2);
        index[4] = static_cast<uint16_t>(k + 1);
        index[5] = static_cast<uint16_t>(k + 3);
    }
}

std::array<CVector2, 16> CircleOutline(float x, float y, float radius, float scaleX, float scaleY)
{
    std::array<CVector2, 16> points;
    float angle = 0.0f;
    for (CVector2& point : points)
    {
        float s = 0.0f;
        float c = 0.0f;
        // Angles step in degrees and are converted to radians. Before scaling, angle 0 gives (x, y
        // + radius) and angle 90 gives (x + radius, y).
        SinCos(angle * 3.1415927f / 180.0f, s, c);
        point = CVector2((s * radius + x) * scaleX, (c * radius + y) * scaleY);
        angle += 22.5f;
    }
    return points;
}

std::array<CVector2, 4> RotatedRectCorners(const CVector2& centre, float angle, float halfWidth, float halfHeight,
                                           float scaleX, float scaleY)
{
    float s = 0.0f;
    float c = 0.0f;
    // Unlike CircleOutline, angle goes to SinCos as given. At angle 0, right is (halfWidth, 0) and
    // up is (0, halfHeight), so the corners run (-w,-h), (w,-h), (w,h), (-w,h) about the centre.
    SinCos(angle, s, c);
    const CVector2 right(c * halfWidth, s * halfWidth);
    const CVector2 up(-s * halfHeight, c * halfHeight);
    std::array<CVector2, 4> corners = {centre - right - up, centre + right - up, centre + right + up,
                                       centre - right + up};
    // Scaling comes after rotation, so unequal scaleX and scaleY turn a rotated rectangle into a
    // parallelogram.
    for (CVector2& corner : corners)
        corner = CVector2(corner.x * scaleX, corner.y * scaleY);
    return corners;
}
