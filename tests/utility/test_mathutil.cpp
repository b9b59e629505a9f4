// The scalar helpers: the near-zero test, the fast roots, the float helpers of the renderers
// and the small generators kept with them.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "mathutil.h"
#include "vector2.h"

namespace
{
// Copies the float's bytes into an integer, so tests can compare exact bit patterns; == on floats
// would count -0 equal to +0 and a NaN unequal to itself.
uint32_t BitsOf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Restores the rounding mode even when an expectation fails half-way.
class CRoundingModeGuard
{
public:
    // Saves the mode in force before switching, so the destructor puts back whatever was there
    // rather than assuming round-to-nearest; the result of fesetround is not checked.
    explicit CRoundingModeGuard(int mode) : m_saved(std::fegetround()) { std::fesetround(mode); }
    ~CRoundingModeGuard() { std::fesetround(m_saved); }

private:
    // The rounding mode read by fegetround at construction.
    int m_saved;
};
} // namespace

// The cases bracket the bound from both sides: a magnitude of 0.00009 counts as zero and 0.0001 of
// either sign does not, so the bound itself is excluded; -0.0 counts as zero like +0.0.
TEST(MathUtil, IsNearZeroBoundsAreStrict)
{
    struct Case
    {
        float value;
        bool expected;
    };
    const Case cases[] = {
        {0.0f, true},       {-0.00009f, true}, {0.00009f, true}, {0.0001f, false},
        {-0.0001f, false},  {1.0f, false},     {-0.0f, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsNearZero(c.value), c.expected) << c.value;
    }
}

TEST(MathUtil, FastRootsReachFullFloatPrecision)
{
    // The values run from 1e-6 to 3e30 to cover very small and very large exponents; dividing by
    // the exact double root and comparing with 1 makes the 1e-6 check relative, so one tolerance
    // serves every magnitude.
    const float values[] = {1.0f, 2.0f, 0.25f, 25.0f, 100.0f, 12345.678f, 1e-6f, 1e6f, 3.0e30f};
    for (float value : values)
    {
        const double exact = 1.0 / std::sqrt(static_cast<double>(value));
        EXPECT_NEAR(InvSqrt(value) / exact, 1.0, 1e-6) << value;
        EXPECT_NEAR(FastSqrt(value) / std::sqrt(static_cast<double>(value)), 1.0, 1e-6) << value;
        // The pointer forms must agree bit for bit with the value forms, not merely within the
        // tolerance.
        EXPECT_EQ(FastInvSqrt(&value), InvSqrt(value));
        EXPECT_EQ(FastSqrt(&value), FastSqrt(value));
    }
    EXPECT_FLOAT_EQ(FastSqrt(25.0f), 5.0f);
}

TEST(MathUtil, FastRootsOfExactSquaresAreExact)
{
    // Each Newton step is rounded to float once, at its end; rounding inside the step too
    // leaves these an ulp off (the root of 400 came out as 20.000002).
    struct Case
    {
        float value;
        float inverseRoot;
        float root;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f},     {25.0f, 0.2f, 5.0f},          {100.0f, 0.1f, 10.0f},
        {400.0f, 0.05f, 20.0f}, {1e-6f, 1000.0f, 0.001f},     {0.25f, 2.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(InvSqrt(c.value), c.inverseRoot) << c.value;
        EXPECT_EQ(FastSqrt(c.value), c.root) << c.value;
    }
    // CVector2::Length must give exact results for squared lengths 25 and 400, the 3-4-5 and
    // 12-16-20 triangles, which the ulp error described above would break.
    EXPECT_EQ(CVector2(3.0f, 4.0f).Length(), 5.0f);
    EXPECT_EQ(CVector2(12.0f, 16.0f).Length(), 20.0f);
}

TEST(MathUtil, FastRootOfZeroIsZero)
{
    // Zero gives a large finite estimate so that zero lengths and zero vectors stay zero.
    const float atZero = InvSqrt(0.0f);
    EXPECT_TRUE(std::isfinite(atZero));
    // Only the magnitude is pinned, within plus or minus 0.1e19; finiteness matters because zero
    // times infinity is NaN in IEEE arithmetic.
    EXPECT_NEAR(atZero, 6.7e19, 0.1e19);
    EXPECT_EQ(FastSqrt(0.0f), 0.0f);
}

TEST(MathUtil, FourValueRootsChangeNothing)
{
    const float values[4] = {4.0f, 9.0f, 16.0f, 25.0f};
    float copy[4];
    std::memcpy(copy, values, sizeof copy);
    FastSqrt4(copy);
    FastInvSqrt4(copy);
    // memcmp compares bytes, so any change at all to the four values, even one that == would hide,
    // fails the test.
    EXPECT_EQ(std::memcmp(copy, values, sizeof copy), 0);
}

TEST(MathUtil, ArcCos)
{
    const float pi = 3.14159265f;
    EXPECT_NEAR(ArcCos(1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(ArcCos(0.0f), pi / 2.0f, 1e-6f);
    EXPECT_NEAR(ArcCos(-1.0f), pi, 1e-6f);
    EXPECT_NEAR(ArcCos(0.5f), pi / 3.0f, 1e-6f);
}

// The two constants are the IEEE single-precision bit patterns of +infinity and -infinity;
// comparing bits also checks the sign.
TEST(MathUtil, InitInfinitiesStoresBothAndHandsBackTheNegative)
{
    float* negative = InitInfinities();
    EXPECT_EQ(negative, &g_negativeInfinity);
    EXPECT_EQ(BitsOf(g_positiveInfinity), 0x7F800000u);
    EXPECT_EQ(BitsOf(g_negativeInfinity), 0xFF800000u);
}

TEST(MathUtil, NoiseIsRepeatableAndFeedsItsResultBack)
{
    // Values worked out independently from the recipe in 32-bit arithmetic.
    SetNoiseState(1);
    // The same seed must always give this sequence, so the generator keeps all its state in what
    // SetNoiseState sets.
    EXPECT_FLOAT_EQ(NextNoise(), -0.2263730764389038f);
    EXPECT_FLOAT_EQ(NextNoise(), -0.4464235305786133f);
    EXPECT_FLOAT_EQ(NextNoise(), 0.4685742259025574f);

    SetNoiseState(-123456789);
    for (int i = 0; i < 1000; ++i)
    {
        const float value = NextNoise();
        // ASSERT stops the loop at the first value outside [-1, 1], so one fault gives one message
        // instead of up to a thousand.
        ASSERT_GE(value, -1.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(MathUtil, FloatToIntRoundsHalfToEven)
{
    struct Case
    {
        float value;
        int expected;
    };
    // Ties go to the even neighbour: 0.5 to 0, 2.5 to 2, 3.5 to 4, -2.5 to -2. The float 0.1f
    // times 255 rounds to exactly 25.5 in float, and the tie goes to the even 26; 2147483520 is
    // the largest float below 2^31 and -2^31 is INT_MIN itself.
    const Case cases[] = {
        {0.0f, 0},       {0.5f, 0},          {1.5f, 2},    {2.5f, 2},    {3.5f, 4},
        {-0.5f, 0},      {-1.5f, -2},        {-2.5f, -2},  {2.4999f, 2}, {2.5001f, 3},
        {-7.6f, -8},     {0.1f * 255.0f, 26}, // an alpha reference of 0.1 becomes 26
        {2147483520.0f, 2147483520}, {-2147483648.0f, INT_MIN},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FloatToInt(c.value), c.expected) << c.value;
    }
}

TEST(MathUtil, FloatToIntOutOfRangeGivesTheIndefiniteInteger)
{
    // Values beyond the int range, both infinities' positive one and NaN all map to INT_MIN here.
    const float cases[] = {3.0e9f, -3.0e9f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    for (float value : cases)
    {
        EXPECT_EQ(FloatToInt(value), INT_MIN) << value;
    }
}

TEST(MathUtil, FloatToIntFollowsTheCurrentRoundingMode)
{
    // volatile keeps the conversions from being evaluated at compile time under the default mode,
    // so they really run under the modes the guards set.
    volatile float up = 1.7f;
    volatile float down = -1.2f;
    {
        CRoundingModeGuard guard(FE_DOWNWARD);
        EXPECT_EQ(FloatToInt(up), 1);
        EXPECT_EQ(FloatToInt(down), -2);
    }
    {
        CRoundingModeGuard guard(FE_TOWARDZERO);
        EXPECT_EQ(FloatToInt(up), 1);
        EXPECT_EQ(FloatToInt(down), -1);
    }
    // Outside both guards the mode is back to nearest and 1.7 rounds to 2, which also shows the
    // guards restored it.
    EXPECT_EQ(FloatToInt(up), 2);
}

TEST(MathUtil, FloatModKeepsTheSignOfX)
{
    struct Case
    {
        float x;
        float y;
        float expected;
    };
    // The result carries the sign of x whatever the sign of y: -7 mod 2 is -1 and 7 mod -2 is 1.
    // For 100.3 the expected value is worked out in float as 100.3f - 100.0f, so it carries the
    // same representation error as the input instead of being the decimal 0.3.
    const Case cases[] = {
        {7.0f, 2.0f, 1.0f},     {-7.0f, 2.0f, -1.0f},   {7.0f, -2.0f, 1.0f},   {-7.0f, -2.0f, -1.0f},
        {5.5f, 0.5f, 0.0f},     {0.75f, 0.5f, 0.25f},   {-0.75f, 0.5f, -0.25f}, {1.25f, 2.0f, 1.25f},
        {100.3f, 0.5f, 100.3f - 100.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(FloatMod(c.x, c.y), c.expected) << c.x << " mod " << c.y;
    }
    EXPECT_TRUE(std::isnan(FloatMod(1.0f, 0.0f)));
}

TEST(MathUtil, FloatAbsClearsOnlyTheSignBit)
{
    EXPECT_EQ(FloatAbs(-3.25f), 3.25f);
    EXPECT_EQ(FloatAbs(3.25f), 3.25f);
    // Comparing bits shows that -0 becomes +0 with every bit clear, and below that a NaN keeps its
    // payload and loses only its sign bit.
    EXPECT_EQ(BitsOf(FloatAbs(-0.0f)), 0u);
    EXPECT_EQ(FloatAbs(-std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    const float nan = -std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(BitsOf(FloatAbs(nan)), BitsOf(nan) & 0x7FFFFFFFu);
}

TEST(MathUtil, SinCosTakesRadians)
{
    const float angles[] = {0.0f, 0.5f, 1.5707964f, 3.1415927f, -2.0f, 10.0f};
    for (float angle : angles)
    {
        float s = 0.0f;
        float c = 0.0f;
        // SinCos must equal std::sin and std::cos exactly at each angle, so both results are
        // computed in float the same way as the library calls.
        SinCos(angle, s, c);
        EXPECT_EQ(s, std::sin(angle)) << angle;
        EXPECT_EQ(c, std::cos(angle)) << angle;
    }
    // s starts at 1 so the test sees SinCos overwrite it instead of leaving the earlier value.
    float s = 1.0f;
    float c = 0.0f;
    SinCos(0.0f, s, c);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(c, 1.0f);
}
