/*
 * Out-of-line CVector2 maths: tolerant comparison, lengths through the game's fast roots, and
 * conversion between directions and degrees.
 */
#include "vector2.h"

#include <algorithm>
#include <cmath>

bool CVector2::operator==(const CVector2& other) const
{
    constexpr float kTolerance = 1e-8f;
    // From magnitude 1 up, adjacent floats lie at least about 1.2e-7 apart, so there the tolerance
    // accepts only equal coordinates.
    return std::fabs(x - other.x) <= kTolerance && std::fabs(y - other.y) <= kTolerance;
}

float CVector2::Length() const
{
    return FastSqrt(x * x + y * y);
}

void CVector2::Normalise()
{
    const float scale = InvSqrt(x * x + y * y);
    x *= scale;
    y *= scale;
}

void CVector2::SetFromAngle(float degrees)
{
    const float radians = DegreesToRadians(degrees);
    x = std::cos(radians);
    y = std::sin(radians);
}

float CVector2::GetAngle() const
{
    // Clamping keeps acos defined when rounding leaves x slightly beyond ±1.
    const float d = std::clamp(x, -1.0f, 1.0f);
    const float a = std::acos(d) * 180.0f / kGamePi;
    if (y < 0.0f)
    {
        // A vector a hair above +x would come out as 360; it is the same direction as 0 and
        // the result stays below 360.
        const float mirrored = 360.0f - a;
        return mirrored < 360.0f ? mirrored : 0.0f;
    }
    return a;
}

void CVector2::Rotate(float degrees)
{
    const float radians = DegreesToRadians(degrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The old components are kept because x is overwritten before y needs it; Rotate(90) on (1, 0)
    // gives about (0, 1).
    const float oldX = x;
    const float oldY = y;
    x = c * oldX - s * oldY;
    y = c * oldY + s * oldX;
}
