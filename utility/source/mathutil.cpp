#include "mathutil.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

float g_positiveInfinity = 0.0f;
float g_negativeInfinity = 0.0f;

namespace
{
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsToFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t g_noiseState = 0;
} // namespace

float FastInvSqrt(const float* x)
{
    // Unsigned arithmetic: a negative input's bits wrap instead of overflowing.
    float y = BitsToFloat(0x5F3759DFu - (FloatBits(*x) >> 1));
    const double h = static_cast<double>(*x) * 0.5;
    for (int step = 0; step < 4; ++step)
    {
        // A step is worked out wider and rounded to float once, at its end. Rounding after
        // every operation inside it leaves exact roots an ulp off (400 gives 20.000002).
        const double wide = y;
        y = static_cast<float>(wide * (1.5 - h * wide * wide));
    }
    return y;
}

float InvSqrt(float x)
{
    return FastInvSqrt(&x);
}

float FastSqrt(float x)
{
    return x * FastInvSqrt(&x);
}

float FastSqrt(const float* x)
{
    return *x * FastInvSqrt(x);
}

void FastSqrt4(const float* values)
{
    for (int i = 0; i < 4; ++i)
    {
        [[maybe_unused]] const volatile float root = FastSqrt(&values[i]);
    }
}

void FastInvSqrt4(const float* values)
{
    for (int i = 0; i < 4; ++i)
    {
        [[maybe_unused]] const volatile float root = FastInvSqrt(&values[i]);
    }
}

float ArcCos(float x)
{
    return std::atan2(FastSqrt(1.0f - x * x), x);
}

float* InitInfinities()
{
    g_positiveInfinity = BitsToFloat(0x7F800000u);
    g_negativeInfinity = BitsToFloat(0xFF800000u);
    return &g_negativeInfinity;
}

void SetNoiseState(int32_t state)
{
    g_noiseState = static_cast<uint32_t>(state);
}

float NextNoise()
{
    // 32-bit wrapping arithmetic, done unsigned so that it is defined.
    uint32_t n = g_noiseState;
    n = (n << 13) ^ n;
    const uint32_t v = ((n * n * 15731u + 789221u) * n + 1376312589u) & 0x7FFFFFFFu;
    const float result = 1.0f - static_cast<float>(v) / 1073741824.0f;
    g_noiseState = FloatBits(result);
    return result;
}

int FloatToInt(float x)
{
    // The processor's "integer indefinite" for values that do not fit, made explicit here
    // so that nothing depends on an unspecified conversion.
    if (std::isnan(x))
    {
        return INT_MIN;
    }
    const long rounded = std::lrint(x);
    if (rounded < INT_MIN || rounded > INT_MAX)
    {
        return INT_MIN;
    }
    return static_cast<int>(rounded);
}

float FloatMod(float x, float y)
{
    // Separate statements keep every step rounded to float.
    const float quotient = std::trunc(x / y);
    const float product = y * quotient;
    return x - product;
}

float FloatAbs(float x)
{
    return BitsToFloat(FloatBits(x) & 0x7FFFFFFFu);
}

void SinCos(float radians, float& s, float& c)
{
    s = std::sin(radians);
    c = std::cos(radians);
}
