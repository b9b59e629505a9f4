/*
 * Overlap tests for 2D shapes: circle against circle, circle against a box (axis-aligned or
 * rotated), and box against box. Each returns false when the shapes are apart and otherwise fills
 * a contact normal; all but the aligned circle-box test also fill a contact point. The rotated
 * circle-box test turns the circle into the box's frame, runs the aligned test and turns the
 * normal back. The aligned test combines a separating-axis check along the line of centres with
 * per-axis interval overlaps from OverlapOnAxis. Box against box clips one box's corners by the
 * other's four sides with ClipPolygon and averages what remains.
 */
#include "collision.h"

#include <cmath>

namespace
{
// Below this distance two centres count as the same point.
constexpr float kCoincident = 0.000001f;

// An interval test on one box axis: the overlap depth and the normal that pushes the
// circle out, or no normal when one interval holds the other.
struct CAxisContact
{
    float m_depth;
    float m_normal;
};

// Intervals that only touch still count as overlapping, with depth 0. For a partial overlap the
// depth is how far the circle must move along the normal to get clear: circle [-3.5,-1.5] against
// box [-2,2] gives depth 0.5 and normal -1, pushing the circle toward lower values.
bool OverlapOnAxis(float circleLow, float circleHigh, float boxLow, float boxHigh, CAxisContact& contact)
{
    if (circleLow > boxHigh || circleHigh < boxLow)
    {
        return false;
    }
    const bool circleInside = circleLow >= boxLow && circleHigh <= boxHigh;
    const bool boxInside = boxLow >= circleLow && boxHigh <= circleHigh;
    if (circleInside || boxInside)
    {
        // Either way out is as good as the other; the other axis decides.
        contact.m_depth = 1e9f;
        contact.m_normal = 0.0f;
    }
    else if (circleLow < boxLow)
    {
        contact.m_depth = circleHigh - boxLow;
        contact.m_normal = -1.0f;
    }
    else
    {
        contact.m_depth = boxHigh - circleLow;
        contact.m_normal = 1.0f;
    }
    return true;
}
} // namespace

void SubtractVectors(const CVector2& a, const CVector2& b, CVector2& out)
{
    out.x = a.x - b.x;
    out.y = a.y - b.y;
}

bool IntersectCircles(const CVector2& centre1, float radius1, const CVector2& centre2, float radius2,
                      CVector2& normal, CVector2& point)
{
    // d points from the second centre to the first, so the normal pushes the first circle away
    // from the second.
    const CVector2 d = centre1 - centre2;
    const float length = d.Length();
    // Touching counts as meeting.
    if (radius1 + radius2 < length)
    {
        return false;
    }
    if (length > kCoincident)
    {
        normal = d / length;
        const float depth = radius1 + radius2 - length;
        // The point sits in the middle of the overlap along the normal. Centres (0,0) and (3,0),
        // both of radius 2, give normal (-1,0), depth 1 and point (1.5,0), halfway between the
        // surfaces at 1 and 2.
        point = centre1 + normal * (depth / 2.0f - radius1);
    }
    else
    {
        // Coincident centres give no direction, so a fixed one is used and the point is the first
        // centre.
        normal.Set(1.0f, 0.0f);
        point = centre1;
    }
    return true;
}

bool IntersectCircleAlignedBox(const CVector2& circleCentre, float radius, const CVector2& boxCentre,
                               float halfWidth, float halfHeight, CVector2& normal)
{
    // Separating axis through the centres first: it rules out circles beyond a corner.
    CVector2 n = boxCentre - circleCentre;
    n.Normalise();
    const float circleMiddle = n.Dot(circleCentre);
    const float boxMiddle = n.Dot(boxCentre);
    // The box's reach from its centre along n: its half-extents projected onto that axis.
    const float boxReach = std::fabs(n.x) * halfWidth + std::fabs(n.y) * halfHeight;
    if (circleMiddle - radius > boxMiddle + boxReach || circleMiddle + radius < boxMiddle - boxReach)
    {
        return false;
    }

    CAxisContact alongX;
    CAxisContact alongY;
    if (!OverlapOnAxis(circleCentre.x - radius, circleCentre.x + radius, boxCentre.x - halfWidth,
                       boxCentre.x + halfWidth, alongX))
    {
        return false;
    }
    if (!OverlapOnAxis(circleCentre.y - radius, circleCentre.y + radius, boxCentre.y - halfHeight,
                       boxCentre.y + halfHeight, alongY))
    {
        return false;
    }

    // The shallower axis gives the way out, with the normal pointing from the box toward the
    // circle. A circle of radius 1 at (-2.5,0) against a box of half-size 2 by 2 at the origin
    // overlaps 0.5 on x (normal -1) and is contained on y, so the normal is (-1,0).
    if (std::fabs(alongX.m_depth - alongY.m_depth) < 0.000001f)
    {
        // Equally deep on both axes: out through the corner.
        normal.Set(alongX.m_normal, alongY.m_normal);
        normal.Normalise();
    }
    else if (alongX.m_depth < alongY.m_depth)
    {
        normal.Set(alongX.m_normal, 0.0f);
    }
    else
    {
        normal.Set(0.0f, alongY.m_normal);
    }
    return true;
}

bool IntersectCircleBox(const CVector2& circleCentre, float radius, const CVector2& boxCentre, float boxAngle,
                        float halfWidth, float halfHeight, CVector2& normal, CVector2& point)
{
    float s;
    float c;
    SinCos(boxAngle, s, c);
    const CVector2 q = circleCentre - boxCentre;
    // The offset turned by minus the box angle puts the box axis-aligned at the origin; the normal
    // found there is turned back by the same angle below.
    const CVector2 local(q.x * c + q.y * s, -q.x * s + q.y * c);

    CVector2 localNormal;
    if (!IntersectCircleAlignedBox(local, radius, CVector2(0.0f, 0.0f), halfWidth, halfHeight, localNormal))
    {
        return false;
    }
    normal.Set(localNormal.x * c - localNormal.y * s, localNormal.x * s + localNormal.y * c);
    // The normal points from the box toward the circle, so this is the circle's surface point
    // facing the box.
    point = circleCentre - normal * radius;
    return true;
}

int ClipPolygon(const CVector2* points, int count, const CVector2& axis, const CVector2& planePoint,
                CVector2* out)
{
    int written = 0;
    auto emit = [&](const CVector2& p) {
        // A convex input never needs more room; rounding on a near-degenerate outline must
        // still not write past the buffer.
        if (written < kMaxClipPoints)
        {
            out[written++] = p;
        }
    };

    // Keeps the side where (p - planePoint)·axis is at most zero, walking each edge from previous
    // to current. An edge crossing the line adds the crossing at fraction -dj/(di-dj) from
    // previous; for example, dj = -1 and di = 3 give 0.25. An edge wholly outside adds nothing.
    for (int i = 0; i < count; ++i)
    {
        const CVector2& current = points[i];
        const CVector2& previous = points[i == 0 ? count - 1 : i - 1];
        const float di = (current - planePoint).Dot(axis);
        const float dj = (previous - planePoint).Dot(axis);
        if (di <= 0.0f && dj <= 0.0f)
        {
            emit(current);
        }
        else if (dj <= 0.0f && di > 0.0f)
        {
            emit(previous + (current - previous) * (-dj / (di - dj)));
        }
        else if (di <= 0.0f && dj > 0.0f)
        {
            emit(previous + (current - previous) * (-dj / (di - dj)));
            emit(current);
        }
    }
    return written;
}

bool IntersectBoxes(const CVector2& centreA, float angleA, float halfWidthA, float halfHeightA,
                    const CVector2& centreB, float angleB, float halfWidthB, float halfHeightB, CVector2& normal,
                    CVector2& point)
{
    float sB;
    float cB;
    SinCos(angleB, sB, cB);
    const CVector2 u = CVector2(cB, sB) * halfWidthB;
    const CVector2 v = CVector2(-sB, cB) * halfHeightB;

    CVector2 polygon[kMaxClipPoints];
    CVector2 clipped[kMaxClipPoints];
    polygon[0] = centreB - u - v;
    polygon[1] = centreB + u - v;
    polygon[2] = centreB + u + v;
    polygon[3] = centreB - u + v;
    int count = 4;

    float sA;
    float cA;
    SinCos(angleA, sA, cA);
    const CVector2 p(cA, sA);
    const CVector2 q(-sA, cA);
    // A's four sides as outward directions, each paired with its distance from A's centre;
    // clipping B's corners by all four leaves the part of B inside A.
    const CVector2 axes[4] = {p, q, p.Negate(), q.Negate()};
    const float reaches[4] = {halfWidthA, halfHeightA, halfWidthA, halfHeightA};
    for (int side = 0; side < 4; ++side)
    {
        count = ClipPolygon(polygon, count, axes[side], centreA + axes[side] * reaches[side], clipped);
        // Once nothing of B is left inside A, the boxes do not overlap.
        if (count == 0)
        {
            return false;
        }
        for (int i = 0; i < count; ++i)
        {
            polygon[i] = clipped[i];
        }
    }

    CVector2 sum;
    for (int i = 0; i < count; ++i)
    {
        sum += polygon[i];
    }
    // The contact point is the average of the remaining overlap vertices.
    point = sum / static_cast<float>(count);

    // The clip alone says nothing about direction; without a normal the response would
    // push along whatever the caller's variable last held. Use the line of centres.
    const CVector2 d = centreA - centreB;
    const float length = d.Length();
    if (length > kCoincident)
    {
        normal = d / length;
    }
    else
    {
        // As in IntersectCircles, coincident centres fall back to a fixed direction.
        normal.Set(1.0f, 0.0f);
    }
    return true;
}
