// The one 2-D vector of the game: positions, velocities, forces, directions, offsets and
// scales. World coordinates grow right and down, so angles (in degrees) grow clockwise on
// screen: 0 along +x, 90 along +y.
#pragma once

#include "mathutil.h"

class CVector2
{
public:
    float x = 0.0f;
    float y = 0.0f;

    CVector2() = default;
    CVector2(const CVector2& other) = default;
    CVector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    CVector2& operator=(const CVector2& other) = default;

    void Set(float xValue, float yValue)
    {
        x = xValue;
        y = yValue;
    }

    CVector2& operator+=(const CVector2& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }

    CVector2& operator-=(const CVector2& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }

    CVector2 operator+(const CVector2& other) const { return CVector2(x + other.x, y + other.y); }
    CVector2 operator-(const CVector2& other) const { return CVector2(x - other.x, y - other.y); }
    CVector2 operator*(float s) const { return CVector2(x * s, y * s); }

    // No guard against 0: dividing by zero gives infinities or NaNs, and callers guard
    // where it matters.
    CVector2 operator/(float s) const { return CVector2(x / s, y / s); }

    CVector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }

    CVector2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    // Positions count as the same when both coordinates differ by at most 1e-8, so that
    // grid cells written and read back through text still match.
    bool operator==(const CVector2& other) const;
    bool operator!=(const CVector2& other) const { return !(*this == other); }

    // Component-wise product.
    CVector2 Scale(const CVector2& other) const { return CVector2(x * other.x, y * other.y); }
    CVector2 Negate() const { return CVector2(-x, -y); }
    float Dot(const CVector2& other) const { return x * other.x + y * other.y; }
    float LengthSquared() const { return x * x + y * y; }

    // Through the fast root, like every length in the game.
    float Length() const;

    // Scales to unit length through InvSqrt; a zero vector stays (0, 0).
    void Normalise();

    // (cos, sin) of the angle in degrees.
    void SetFromAngle(float degrees);

    // Angle in degrees, from 0 up to (not including) 360, of a unit vector: the arc cosine
    // of x, mirrored when y is negative. Only meaningful after Normalise: (0.5, 0.5) gives
    // 60, and the zero vector gives 90.
    float GetAngle() const;

    // Turns the vector in place by the angle in degrees, clockwise on screen for a
    // positive angle, the same sense as SetFromAngle and GetAngle.
    void Rotate(float degrees);
};
