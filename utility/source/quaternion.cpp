/*
 * Quaternion arithmetic: the Hamilton product, spherical interpolation, conversion to and from 3x3
 * and 4x4 rotation matrices, and construction from single-axis rotations or an axis and angle. The
 * sign conventions differ between methods. SetRotationX uses +angle, SetRotationY and SetRotationZ
 * use -angle, and both axis-angle setters negate the x component. Code combining these methods has
 * to keep those conventions.
 */
#include "quaternion.h"

#include <cmath>

#include "matrix3.h"
#include "matrix4.h"
#include "vector3.h"

CQuaternion CQuaternion::operator*(const CQuaternion& b) const
{
    CQuaternion result;
    // w is the scalar part and x, y, z the vector part.
    result.w = w * b.w - (x * b.x + y * b.y + z * b.z);
    result.x = w * b.x + x * b.w + y * b.z - z * b.y;
    result.y = w * b.y - x * b.z + y * b.w + z * b.x;
    result.z = w * b.z + x * b.y - y * b.x + z * b.w;
    return result;
}

void CQuaternion::Slerp(const CQuaternion& q1, const CQuaternion& q2, float t, CQuaternion& out)
{
    const CQuaternion from = q1;
    CQuaternion to = q2;
    float d = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
    // q and -q give the same rotation; flipping the target when the dot product is negative makes
    // the interpolation take the shorter arc.
    if (d < 0.0f)
    {
        d = -d;
        to.x = -to.x;
        to.y = -to.y;
        to.z = -to.z;
        to.w = -to.w;
    }

    float s1;
    float s2;
    // When the two are nearly equal, sin(omega) is close to zero, so plain linear weights replace
    // the division. The result is not renormalised.
    if (1.0f - d > 0.000001f)
    {
        const float omega = std::acos(d);
        const float sinOmega = std::sin(omega);
        s1 = std::sin((1.0f - t) * omega) / sinOmega;
        s2 = std::sin(t * omega) / sinOmega;
    }
    else
    {
        s1 = 1.0f - t;
        s2 = t;
    }
    out.x = s1 * from.x + s2 * to.x;
    out.y = s1 * from.y + s2 * to.y;
    out.z = s1 * from.z + s2 * to.z;
    out.w = s1 * from.w + s2 * to.w;
}

void CQuaternion::ToMatrix(CMatrix3& out) const
{
    // Expects a unit quaternion. The result is stored row-major, m[row * 3 + column].
    out.m[0] = 1.0f - 2.0f * (y * y + z * z);
    out.m[1] = 2.0f * (x * y - z * w);
    out.m[2] = 2.0f * (x * z + y * w);
    out.m[3] = 2.0f * (x * y + z * w);
    out.m[4] = 1.0f - 2.0f * (z * z + x * x);
    out.m[5] = 2.0f * (y * z - x * w);
    out.m[6] = 2.0f * (x * z - y * w);
    out.m[7] = 2.0f * (y * z + x * w);
    out.m[8] = 1.0f - 2.0f * (y * y + x * x);
}

void CQuaternion::ToMatrix(CMatrix4& out) const
{
    CMatrix3 rotation;
    ToMatrix(rotation);
    // Setting the identity first leaves the translation at 0 and the last row at (0, 0, 0, 1).
    out.SetIdentity();
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            out.m[row * 4 + column] = rotation.m[row * 3 + column];
        }
    }
}

void CQuaternion::SetFromMatrix(const CMatrix3& matrix)
{
    const float* m = matrix.m;
    const float trace = m[0] + m[4] + m[8];
    // Example: for the identity matrix the trace is 3 and root is 2, giving w = 1 and x = y = z =
    // 0.
    if (trace > 0.0f)
    {
        const float root = std::sqrt(trace + 1.0f);
        w = root / 2.0f;
        const float s = 0.5f / root;
        x = (m[7] - m[5]) * s;
        y = (m[2] - m[6]) * s;
        z = (m[3] - m[1]) * s;
        return;
    }

    // Start from the largest diagonal element, taking the axes in the cycle x, y, z.
    int i = 0;
    if (m[4] > m[0])
    {
        i = 1;
    }
    if (m[8] > m[i * 3 + i])
    {
        i = 2;
    }
    // The axes are taken cyclically: i = 1 gives j = 2 and k = 0.
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    float s = std::sqrt((m[i * 3 + i] - (m[j * 3 + j] + m[k * 3 + k])) + 1.0f);
    float q[3];
    q[i] = s * 0.5f;
    // If s is zero it is kept at zero, which makes w and the other two components zero instead of
    // dividing by zero.
    if (s != 0.0f)
    {
        s = 0.5f / s;
    }
    w = (m[k * 3 + j] - m[j * 3 + k]) * s;
    q[j] = (m[j * 3 + i] + m[i * 3 + j]) * s;
    q[k] = (m[k * 3 + i] + m[i * 3 + k]) * s;
    x = q[0];
    y = q[1];
    z = q[2];
}

void CQuaternion::SetFromMatrix(const CMatrix4& matrix)
{
    CMatrix3 rotation;
    matrix.GetRotationPart(rotation);
    SetFromMatrix(rotation);
}

void CQuaternion::SetRotationX(float angle)
{
    x = std::sin(angle / 2.0f);
    y = 0.0f;
    z = 0.0f;
    w = std::cos(angle / 2.0f);
}

void CQuaternion::SetRotationY(float angle)
{
    x = 0.0f;
    y = std::sin(-angle / 2.0f);
    z = 0.0f;
    w = std::cos(-angle / 2.0f);
}

void CQuaternion::SetRotationZ(float angle)
{
    x = 0.0f;
    y = 0.0f;
    z = std::sin(-angle / 2.0f);
    w = std::cos(-angle / 2.0f);
}

void CQuaternion::SetRotation(float a1, float a2, float a3)
{
    CQuaternion aboutX;
    CQuaternion aboutY;
    CQuaternion aboutZ;
    // a3 goes to X and a1 to Z, and the product is taken in the order X * Y * Z.
    aboutX.SetRotationX(a3);
    aboutY.SetRotationY(a2);
    aboutZ.SetRotationZ(a1);
    *this = aboutX * aboutY * aboutZ;
}

void CQuaternion::SetFromAxisAngle(const CVector3& axis, float angle)
{
    // This form uses -angle while the float form uses +angle; both negate the axis x component.
    const float s = std::sin(-angle / 2.0f);
    x = -axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = std::cos(-angle / 2.0f);
}

void CQuaternion::SetFromAxisAngle(float u, float v, float wAxis, float angle)
{
    const float s = std::sin(angle / 2.0f);
    x = -u * s;
    y = v * s;
    z = wAxis * s;
    w = std::cos(angle / 2.0f);
}

void CQuaternion::GetAxisAngle(CVector3& axis, float& angle) const
{
    // Treats the quaternion as unit length, so w must lie in [-1, 1] for acos.
    const float half = std::acos(w);
    angle = 2.0f * half;
    const float s = std::sin(half);
    axis = CVector3(x / s, y / s, z / s);
}

void CQuaternion::GetAxisAngle(CQuaternion& axis, float& angle) const
{
    CVector3 vector;
    GetAxisAngle(vector, angle);
    axis.x = vector.x;
    axis.y = vector.y;
    axis.z = vector.z;
    // The axis is returned in x, y, z, and w is fixed at 1.
    axis.w = 1.0f;
}
