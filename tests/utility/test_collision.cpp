// Contact tests between circles and rotated boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "collision.h"

namespace
{
// This is the float nearest pi/2, so a quarter turn is only nearly exact; kTolerance absorbs the
// resulting rounding in rotated results.
constexpr float kHalfPi = 1.5707964f;
constexpr float kTolerance = 1e-5f;

void ExpectVectorNear(const CVector2& actual, const CVector2& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Holds the three outputs of one call, so a turned result and a swapped result can be compared as
// a whole.
struct CContact
{
    bool m_hit = false;
    CVector2 m_normal;
    CVector2 m_point;
};
} // namespace

TEST(Collision, Circles)
{
    struct Case
    {
        const char* name;
        CVector2 centre1;
        float radius1;
        CVector2 centre2;
        float radius2;
        bool hit;
        CVector2 normal;
        CVector2 point;
    };
    const Case cases[] = {
        {"touching meet at the midpoint", {0, 0}, 10, {20, 0}, 10, true, {-1, 0}, {10, 0}},
        {"touching on a diagonal", {0, 0}, 10, {12, 16}, 10, true, {-0.6f, -0.8f}, {6, 8}},
        {"overlap middle", {0, 0}, 10, {15, 0}, 10, true, {-1, 0}, {7.5f, 0}},
        {"unequal radii", {0, 30}, 4, {0, 0}, 28, true, {0, 1}, {0, 27}},
        {"diagonal", {3, 4}, 3, {0, 0}, 3, true, {0.6f, 0.8f}, {1.5f, 2.0f}},
        {"concentric", {5, -5}, 2, {5, -5}, 3, true, {1, 0}, {5, -5}},
        {"apart", {0, 0}, 10, {20.01f, 0}, 10, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The outputs start at 99, so a hit that fails to write them is caught.
        CVector2 normal(99, 99);
        CVector2 point(99, 99);
        EXPECT_EQ(IntersectCircles(c.centre1, c.radius1, c.centre2, c.radius2, normal, point), c.hit);
        if (c.hit)
        {
            ExpectVectorNear(normal, c.normal);
            ExpectVectorNear(point, c.point);
        }
    }
}

TEST(Collision, CircleAgainstAlignedBox)
{
    // A box of half size 2 by 1 at (10, 10); normals point from the box to the circle.
    const CVector2 box(10, 10);
    const float h = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        CVector2 centre;
        float radius;
        bool hit;
        CVector2 normal;
    };
    const Case cases[] = {
        {"inside on both axes", {10.5f, 10.2f}, 0.5f, true, {0, 0}},
        {"left", {7.5f, 10}, 1, true, {-1, 0}},
        {"right", {12.8f, 10.3f}, 1, true, {1, 0}},
        {"above", {10, 8.5f}, 1, true, {0, -1}},
        {"below", {9, 11.5f}, 1, true, {0, 1}},
        {"touching an edge", {13, 10}, 1, true, {1, 0}},
        {"equal overlap at a corner", {7.5f, 8.5f}, 1, true, {-h, -h}},
        {"covering the box", {10, 10.5f}, 3, true, {0, 0}},
        {"beyond the corner", {12.8f, 11.8f}, 1, false, {}},
        {"apart", {15, 10}, 1, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVector2 normal(99, 99);
        EXPECT_EQ(IntersectCircleAlignedBox(c.centre, c.radius, box, 2, 1, normal), c.hit);
        if (c.hit)
        {
            ExpectVectorNear(normal, c.normal);
        }
    }
}

TEST(Collision, CircleAgainstRotatedBox)
{
    CVector2 normal;
    CVector2 point;
    // The point is the circle's deepest point, its centre minus normal times radius: 2.5 - 1 =
    // 1.5.
    ASSERT_TRUE(IntersectCircleBox(CVector2(2.5f, 0), 1, CVector2(0, 0), 0, 2, 1, normal, point));
    ExpectVectorNear(normal, CVector2(1, 0));
    ExpectVectorNear(point, CVector2(1.5f, 0));

    // Turned by a quarter, the box's long side runs down the screen.
    ASSERT_TRUE(IntersectCircleBox(CVector2(0, 2.5f), 1, CVector2(0, 0), kHalfPi, 2, 1, normal, point));
    ExpectVectorNear(normal, CVector2(0, 1));
    ExpectVectorNear(point, CVector2(0, 1.5f));
    // After the quarter turn the x half size is 1, so the circle at 2.5 has a gap of 1.5, which is
    // more than its radius of 1.
    EXPECT_FALSE(IntersectCircleBox(CVector2(2.5f, 0), 1, CVector2(0, 0), kHalfPi, 2, 1, normal, point));

    // Turned by an eighth, a circle off the box's local +x face.
    const float h = std::sqrt(0.5f);
    // The box's local +x axis turned by an eighth is (h, h), so this centre lies 2.5 out along it
    // from (5, 5).
    const CVector2 centre(5 + 2.5f * h, 5 + 2.5f * h);
    ASSERT_TRUE(IntersectCircleBox(centre, 1, CVector2(5, 5), kHalfPi / 2, 2, 1, normal, point));
    ExpectVectorNear(normal, CVector2(h, h));
    ExpectVectorNear(point, centre - CVector2(h, h));
}

TEST(Collision, BoxTurnedAQuarterEqualsTheBoxWithSidesSwapped)
{
    const CVector2 centre(3, -2);
    const CVector2 circles[] = {{3, -7.5f}, {6.5f, -2}, {5.5f, 2.5f}, {3.2f, -1.8f}, {8, 4}, {0, -5.4f}};
    for (const CVector2& circle : circles)
    {
        SCOPED_TRACE(testing::Message() << circle.x << ", " << circle.y);
        CContact turned;
        CContact swapped;
        // Turning a 4 by 2 box by kHalfPi must behave like the unturned 2 by 4 box, within the
        // tolerance left by kHalfPi not being exact.
        turned.m_hit = IntersectCircleBox(circle, 1.5f, centre, kHalfPi, 4, 2, turned.m_normal, turned.m_point);
        swapped.m_hit = IntersectCircleBox(circle, 1.5f, centre, 0, 2, 4, swapped.m_normal, swapped.m_point);
        ASSERT_EQ(turned.m_hit, swapped.m_hit);
        if (turned.m_hit)
        {
            ExpectVectorNear(turned.m_normal, swapped.m_normal);
            ExpectVectorNear(turned.m_point, swapped.m_point);
        }
    }

    const CVector2 others[] = {{3, 3.5f}, {5.5f, -2}, {7, 2}, {3, -2}};
    for (const CVector2& other : others)
    {
        SCOPED_TRACE(testing::Message() << other.x << ", " << other.y);
        CContact turned;
        CContact swapped;
        turned.m_hit = IntersectBoxes(centre, kHalfPi, 4, 2, other, 0.3f, 1, 1, turned.m_normal, turned.m_point);
        swapped.m_hit = IntersectBoxes(centre, 0, 2, 4, other, 0.3f, 1, 1, swapped.m_normal, swapped.m_point);
        ASSERT_EQ(turned.m_hit, swapped.m_hit);
        if (turned.m_hit)
        {
            ExpectVectorNear(turned.m_normal, swapped.m_normal);
            ExpectVectorNear(turned.m_point, swapped.m_point);
        }
    }
}

TEST(Collision, Boxes)
{
    const float h = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        CVector2 centreB;
        float angleB;
        bool hit;
        CVector2 point;
        CVector2 normal;
    };
    // Box A: half size 1 by 1 at the origin, not turned. B: half size 1 by 1.
    const Case cases[] = {
        {"touching along an edge", {2, 0}, 0, true, {1, 0}, {-1, 0}},
        {"touching below", {0, 2}, 0, true, {0, 1}, {0, -1}},
        {"overlapping", {1, 1}, 0, true, {0.5f, 0.5f}, {-h, -h}},
        // A corner of B pokes into A: the clip leaves a small triangle.
        {"turned corner inside", {2.2f, 0}, kHalfPi / 2, true, {(2.2f - 2 * h + 2) / 3, 0}, {-1, 0}},
        {"same centre", {0, 0}, 0.4f, true, {0, 0}, {1, 0}},
        {"apart", {3, 0}, 0, false, {}, {}},
        {"apart diagonally", {2.1f, 2.1f}, 0, false, {}, {}},
        {"turned but apart", {3.5f, 0}, kHalfPi / 2, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVector2 normal(123, 456);
        CVector2 point(99, 99);
        EXPECT_EQ(IntersectBoxes(CVector2(0, 0), 0, 1, 1, c.centreB, c.angleB, 1, 1, normal, point), c.hit);
        if (c.hit)
        {
            ExpectVectorNear(point, c.point);
            ExpectVectorNear(normal, c.normal);
        }
    }
}

TEST(Collision, BoxNormalRunsFromBToAWhateverTheCallerHeld)
{
    // A contact response needs a direction of its own; it must not inherit the value left in
    // the caller's variable by an earlier test.
    const CVector2 leftovers[] = {{0, 0}, {1, 0}, {-7, 3}};
    for (const CVector2& leftover : leftovers)
    {
        CVector2 normal = leftover;
        CVector2 point;
        ASSERT_TRUE(IntersectBoxes(CVector2(10, 10), 0.2f, 3, 1, CVector2(12, 13), 1.0f, 2, 2, normal, point));
        // The centres differ by (-2, -3) from B to A, and dividing by sqrt(13) gives the unit
        // normal for each leftover value.
        ExpectVectorNear(normal, CVector2(-2, -3) * (1.0f / std::sqrt(13.0f)));
        EXPECT_NEAR(normal.Length(), 1.0f, 1e-6f);
    }
}

TEST(Collision, ClipPolygon)
{
    const CVector2 square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case
    {
        const char* name;
        CVector2 axis;
        CVector2 planePoint;
        int count;
        CVector2 centroid;
    };
    const Case cases[] = {
        {"through the middle", {1, 0}, {1, 0}, 4, {0.5f, 1}},
        {"keeps everything", {1, 0}, {5, 0}, 4, {1, 1}},
        // The edge on the plane comes out twice: once kept, once as a crossing.
        {"keeps an edge on the plane", {1, 0}, {0, 0}, 4, {0, 1}},
        {"nothing left", {1, 0}, {-1, 0}, 0, {}},
        {"cuts a corner", {-1, -1}, {1.5f, 1.5f}, 3, {(2 + 1 + 2) / 3.0f, (1 + 2 + 2) / 3.0f}},
        {"cuts off a corner", {-1, -1}, {0.5f, 0.5f}, 5, {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVector2 out[kMaxClipPoints];
        // The part kept is where (p - planePoint)·axis <= 0, as checked below. The expected
        // centroid is the plain average of the vertices, not the area centroid.
        const int count = ClipPolygon(square, 4, c.axis, c.planePoint, out);
        ASSERT_EQ(count, c.count);
        if (count > 0)
        {
            CVector2 sum;
            for (int i = 0; i < count; ++i)
            {
                sum += out[i];
            }
            ExpectVectorNear(sum / static_cast<float>(count), c.centroid);
        }
        for (int i = 0; i < count; ++i)
        {
            EXPECT_LE((out[i] - c.planePoint).Dot(c.axis), 1e-6f);
        }
    }

    CVector2 difference;
    // The third argument receives the first vector minus the second.
    SubtractVectors(CVector2(5, 1), CVector2(2, 3), difference);
    ExpectVectorNear(difference, CVector2(3, -2));
}
