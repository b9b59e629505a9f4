// Scalar maths shared by the whole game.
//
// Every length and normalisation in the game goes through FastInvSqrt (the 0x5F3759DF
// estimate refined by four Newton steps), never the exact root: its precision is part of
// how the game behaves, so nothing here may be replaced by std::sqrt.
#pragma once

#include <cstdint>

// True when x lies strictly between -0.0001 and 0.0001.
inline bool IsNearZero(float x)
{
    return x > -0.0001f && x < 0.0001f;
}

// Approximate 1 / sqrt(*x). Zero gives a large finite value (about 6.7e19), so scaling a
// zero length by it still gives zero; negative inputs give meaningless results.
float FastInvSqrt(const float* x);

// FastInvSqrt of a value.
float InvSqrt(float x);

// Approximate sqrt(x) as x * FastInvSqrt(x); exactly 0 for 0.
float FastSqrt(float x);
float FastSqrt(const float* x);

// Four-value forms kept with the library. They compute each root of four consecutive floats
// but store nothing, so they change nothing; nothing calls them.
void FastSqrt4(const float* values);
void FastInvSqrt4(const float* values);

// Arc cosine as atan2(sqrt(1 - x*x), x). Nothing in the game calls it.
float ArcCos(float x);

// Process-wide infinities. Start-up fills them before any service exists.
extern float g_positiveInfinity;
extern float g_negativeInfinity;

// Stores both infinities and returns the address of the negative one, which a few
// cinematic helpers use to fill values.
float* InitInfinities();

// Value noise with one process-wide 32-bit state; each draw feeds its own result back as
// the next state. Nothing in the game calls it.
void SetNoiseState(int32_t state);
float NextNoise();

// Nearest integer under the current rounding mode (ties to even by default), as the
// renderers expect when they turn colours and coordinates into integers. NaN and values
// outside the int range give INT_MIN.
int FloatToInt(float x);

// Remainder of x / y with the sign of x, computed as x - y * trunc(x / y).
float FloatMod(float x, float y);

// x with its sign bit cleared.
float FloatAbs(float x);

// The game's own value of pi, kept so that angles convert exactly as they always have.
constexpr float kGamePi = 3.1415927f;

// Degrees (data files, CVector2, physics bodies) to radians (render sprites, box angles).
inline float DegreesToRadians(float degrees)
{
    return degrees * kGamePi / 180.0f;
}

// Sine and cosine of an angle in radians.
void SinCos(float radians, float& s, float& c);
