// Three floats: RGB colours, gem triples and 3-float values read from data files, and the
// vector type of the small 3-D rotation kit.
#pragma once

class CVector3
{
public:
    // Left unset by the default constructor, like the other plain maths types.
    float x;
    float y;
    float z;

    CVector3() = default;
    CVector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    explicit CVector3(float value) : x(value), y(value), z(value) {}

    CVector3 operator+(const CVector3& other) const { return CVector3(x + other.x, y + other.y, z + other.z); }
    CVector3 operator-(const CVector3& other) const { return CVector3(x - other.x, y - other.y, z - other.z); }
    CVector3 operator*(float s) const { return CVector3(x * s, y * s, z * s); }

    CVector3& operator+=(const CVector3& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }

    CVector3& operator-=(const CVector3& other)
    {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }

    CVector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    CVector3 Cross(const CVector3& b) const
    {
        return CVector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }

    float LengthSquared() const { return x * x + y * y + z * z; }

    // Scales to unit length through InvSqrt of the squared length.
    void Normalise();

    // Not the true triple product a . (b x c): the y and z terms enter with the opposite
    // sign, so this is a.x*(b x c).x - a.y*(b x c).y - a.z*(b x c).z. Nothing calls it; it is
    // kept as the kit has always had it.
    static float TripleProduct(const CVector3& a, const CVector3& b, const CVector3& c);

    // Meant to normalise four vectors at once, but the inverse roots it computes on the way
    // are never used: each vector ends up multiplied by its own squared length. Nothing
    // calls it; kept as it has always been.
    static void NormaliseFour(CVector3* vectors);
};
