// The 2-D vector: arithmetic, lengths through the fast root, and the degree angles of a
// y-down world (0 along +x, 90 along +y, clockwise on screen).
#include <gtest/gtest.h>

#include <cmath>

#include "vector2.h"

namespace
{
// Each component is checked within an absolute tolerance, by default 1e-6.
void ExpectVectorNear(const CVector2& actual, float x, float y, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}
} // namespace

TEST(Vector2, ArithmeticLeavesOperandsAlone)
{
    const CVector2 zero;
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);

    const CVector2 a(1.0f, 2.0f);
    const CVector2 b(3.0f, -4.0f);
    ExpectVectorNear(a + b, 4.0f, -2.0f);
    ExpectVectorNear(a - b, -2.0f, 6.0f);
    ExpectVectorNear(a * 3.0f, 3.0f, 6.0f);
    ExpectVectorNear(b / 2.0f, 1.5f, -2.0f);
    ExpectVectorNear(a.Scale(b), 3.0f, -8.0f);
    ExpectVectorNear(a.Negate(), -1.0f, -2.0f);
    EXPECT_EQ(a.Dot(b), -5.0f);
    EXPECT_EQ(b.LengthSquared(), 25.0f);
    // a and b keep their values after every call above, so the binary operators, Scale, Negate,
    // Dot and LengthSquared return new results instead of changing their operand.
    ExpectVectorNear(a, 1.0f, 2.0f);
    ExpectVectorNear(b, 3.0f, -4.0f);

    CVector2 c = a;
    c += b;
    ExpectVectorNear(c, 4.0f, -2.0f);
    c -= a;
    ExpectVectorNear(c, 3.0f, -4.0f);
    c *= 2.0f;
    ExpectVectorNear(c, 6.0f, -8.0f);
    c /= 4.0f;
    ExpectVectorNear(c, 1.5f, -2.0f);
    c.Set(7.0f, 8.0f);
    ExpectVectorNear(c, 7.0f, 8.0f);
}

TEST(Vector2, DivisionByZeroIsNotGuarded)
{
    CVector2 v(1.0f, 0.0f);
    // Under IEEE float rules, 1/0 gives infinity and 0/0 gives NaN, and the operator passes both
    // through.
    v /= 0.0f;
    EXPECT_TRUE(std::isinf(v.x));
    EXPECT_TRUE(std::isnan(v.y));
}

TEST(Vector2, EqualityAllowsOneHundredMillionth)
{
    // Each component may differ by up to 1e-8: a difference of 1e-8 on both axes is still equal,
    // and 2e-8 on either axis is not.
    EXPECT_TRUE(CVector2(0.0f, 0.0f) == CVector2(1e-8f, -1e-8f));
    EXPECT_FALSE(CVector2(0.0f, 0.0f) == CVector2(2e-8f, 0.0f));
    EXPECT_FALSE(CVector2(0.0f, 0.0f) == CVector2(0.0f, 2e-8f));
    EXPECT_TRUE(CVector2(3.5f, -2.0f) == CVector2(3.5f, -2.0f));
    EXPECT_TRUE(CVector2(1.0f, 2.0f) != CVector2(1.0f, 2.5f));
    EXPECT_FALSE(CVector2(1.0f, 2.0f) != CVector2(1.0f, 2.0f));
}

TEST(Vector2, LengthAndNormalise)
{
    EXPECT_FLOAT_EQ(CVector2(3.0f, 4.0f).Length(), 5.0f);
    EXPECT_EQ(CVector2(0.0f, 0.0f).Length(), 0.0f);

    CVector2 v(3.0f, 4.0f);
    v.Normalise();
    ExpectVectorNear(v, 0.6f, 0.8f);

    // Normalise leaves a zero vector at zero instead of dividing by its length of 0.
    CVector2 zero;
    zero.Normalise();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);

    // A vector of length about 1.4e-5 still normalises to length 1 within 1e-6.
    CVector2 tiny(1e-5f, -1e-5f);
    tiny.Normalise();
    EXPECT_NEAR(tiny.Length(), 1.0f, 1e-6f);
}

TEST(Vector2, AnglesOfUnitVectors)
{
    struct Case
    {
        float x;
        float y;
        float degrees;
    };
    const float half = std::sqrt(0.5f);
    // The sign of y chooses between the angle taken from x and 360 minus that angle, as (half,
    // -half) giving 315 shows. For non-unit vectors, x of 0.5 gives 60, and x of 2, outside the
    // unit range, gives 0.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f},      {0.0f, 1.0f, 90.0f},   {-1.0f, 0.0f, 180.0f}, {0.0f, -1.0f, 270.0f},
        {half, half, 45.0f},     {-half, -half, 225.0f}, {half, -half, 315.0f},
        // Not unit vectors: the angle reads x alone.
        {0.5f, 0.5f, 60.0f},     {0.0f, 0.0f, 90.0f},   {2.0f, -3.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(CVector2(c.x, c.y).GetAngle(), c.degrees, 1e-4f) << c.x << ", " << c.y;
    }
}

TEST(Vector2, AngleJustAboveTheXAxisStaysBelow360)
{
    CVector2 v(1.0f, -1e-5f);
    v.Normalise();
    // y just below zero gives 360 minus a tiny angle, and the result must still fall in [0, 360),
    // never at 360 itself.
    const float angle = v.GetAngle();
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
}

TEST(Vector2, SetFromAngleAndGetAngleAgree)
{
    struct Case
    {
        float degrees;
        float x;
        float y;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f}, {90.0f, 0.0f, 1.0f}, {180.0f, -1.0f, 0.0f}, {270.0f, 0.0f, -1.0f}, {-90.0f, 0.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        CVector2 v;
        v.SetFromAngle(c.degrees);
        ExpectVectorNear(v, c.x, c.y);
    }

    for (float degrees = 0.0f; degrees < 360.0f; degrees += 15.0f)
    {
        CVector2 v;
        v.SetFromAngle(degrees);
        const float angle = v.GetAngle();
        // 0 may come back as a hair below 360.
        const float difference = std::fabs(angle - degrees);
        // The smaller of the gap and 360 minus the gap measures the distance around the circle, so
        // 359.999 against 0 counts as 0.001.
        EXPECT_LT(std::fmin(difference, 360.0f - difference), 2e-3f) << degrees;
    }
}

TEST(Vector2, RotateTurnsClockwiseOnScreen)
{
    CVector2 v(1.0f, 0.0f);
    // A positive angle turns +x toward +y, the same direction in which SetFromAngle's angles grow.
    v.Rotate(90.0f);
    ExpectVectorNear(v, 0.0f, 1.0f);
    v.Rotate(90.0f);
    ExpectVectorNear(v, -1.0f, 0.0f);
    v.Rotate(-180.0f);
    ExpectVectorNear(v, 1.0f, 0.0f);

    // Turning the vector of one angle by another gives the vector of their sum.
    CVector2 turned;
    turned.SetFromAngle(30.0f);
    turned.Rotate(45.0f);
    CVector2 expected;
    expected.SetFromAngle(75.0f);
    ExpectVectorNear(turned, expected.x, expected.y);

    // Rotation keeps length.
    CVector2 offset(3.0f, 4.0f);
    offset.Rotate(123.0f);
    EXPECT_NEAR(offset.Length(), 5.0f, 1e-5f);
}
