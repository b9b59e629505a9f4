/*
 * Implements the row-major 3x3 kit: product, transpose, cofactor inverse, axis and Euler rotation
 * builders, Euler extraction and two row-based normalisations. Each rotation builder overwrites
 * all nine elements, and SetRotation composes the three axis builders through operator*.
 * ExtractEulerAngles is a free function so that the 4x4 form can pass its own nine elements to it.
 */
#include "matrix3.h"

#include <cmath>
#include <utility>

#include "mathutil.h"
#include "vector3.h"

CMatrix3 CMatrix3::operator*(const CMatrix3& b) const
{
    // The product goes into a separate matrix, so a = a * b still reads the original a throughout.
    CMatrix3 result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            result.m[row * 3 + column] = m[row * 3] * b.m[column] + m[row * 3 + 1] * b.m[3 + column] +
                                         m[row * 3 + 2] * b.m[6 + column];
        }
    }
    return result;
}

void CMatrix3::Transpose()
{
    std::swap(m[1], m[3]);
    std::swap(m[2], m[6]);
    std::swap(m[5], m[7]);
}

void CMatrix3::GetInverse(CMatrix3& out) const
{
    // c00, c01 and c02 are the cofactors of row 0: they give the determinant by expansion along
    // that row and also the first column of the inverse.
    const float c00 = m[4] * m[8] - m[5] * m[7];
    const float c01 = m[5] * m[6] - m[3] * m[8];
    const float c02 = m[3] * m[7] - m[4] * m[6];
    const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;

    // Working in a temporary lets Invert pass *this as out without later elements reading ones
    // already overwritten.
    CMatrix3 result;
    result.m[0] = c00 / det;
    result.m[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    result.m[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    result.m[3] = c01 / det;
    result.m[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    result.m[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    result.m[6] = c02 / det;
    result.m[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    result.m[8] = (m[0] * m[4] - m[1] * m[3]) / det;
    out = result;
}

void CMatrix3::Invert()
{
    GetInverse(*this);
}

void CMatrix3::ComputeDeterminant() const
{
    [[maybe_unused]] const volatile float det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) + m[1] * (m[5] * m[6] - m[3] * m[8]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

void CMatrix3::SetRotationX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m[0] = 1.0f; m[1] = 0.0f; m[2] = 0.0f;
    m[3] = 0.0f; m[4] = c;    m[5] = s;
    m[6] = 0.0f; m[7] = -s;   m[8] = c;
}

void CMatrix3::SetRotationY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m[0] = c;    m[1] = 0.0f; m[2] = s;
    m[3] = 0.0f; m[4] = 1.0f; m[5] = 0.0f;
    m[6] = -s;   m[7] = 0.0f; m[8] = c;
}

void CMatrix3::SetRotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m[0] = c;    m[1] = -s;   m[2] = 0.0f;
    m[3] = s;    m[4] = c;    m[5] = 0.0f;
    m[6] = 0.0f; m[7] = 0.0f; m[8] = 1.0f;
}

void CMatrix3::SetRotation(float a1, float a2, float a3)
{
    CMatrix3 rx;
    CMatrix3 ry;
    CMatrix3 rz;
    rx.SetRotationX(a1);
    ry.SetRotationY(a2);
    rz.SetRotationZ(a3);
    *this = rx * ry * rz;
}

void CMatrix3::SetFromEulerAngles(float a1, float a2, float a3)
{
    const float c1 = std::cos(a1);
    const float s1 = std::sin(a1);
    const float c2 = std::cos(a2);
    const float s2 = std::sin(a2);
    const float c3 = std::cos(a3);
    const float s3 = std::sin(a3);

    m[0] = c2 * c1;
    m[1] = -c2 * s1;
    m[2] = s2;
    m[3] = c1 * (-s2 * s3) + s1 * c3;
    m[4] = -s1 * (-s2 * s3) + c1 * c3;
    m[5] = c2 * s3;
    m[6] = c1 * (-s2 * c3) - s1 * s3;
    m[7] = -s1 * (-s2 * c3) - c1 * s3;
    m[8] = c2 * c3;
}

void ExtractEulerAngles(float m0, float m1, float m2, float m3, float m4, float m5, float m8, float& a1,
                        float& a2, float& a3)
{
    // Example: for angles (0.1, 0.2, 0.3) built by SetFromEulerAngles, k is cos(0.2), about 0.98;
    // first is atan2(-sin 0.3, cos 0.3) = -0.3 and third is atan2(sin 0.1, cos 0.1) = 0.1, so the
    // output is (0.3, 0.2, 0.1).
    const float e = std::asin(m2);
    const float k = std::cos(e);
    float first;
    float third;
    if (std::fabs(k) > 0.005f)
    {
        first = std::atan2(-m5 / k, m8 / k);
        third = std::atan2(-m1 / k, m0 / k);
    }
    else
    {
        // Looking straight along the axis: only the sum of the outer angles is known, so the
        // first is taken as 0.
        first = 0.0f;
        // The 0.005 bound sends e within about 0.005 radians of plus or minus pi/2 here. Example:
        // with a2 = pi/2 from SetFromEulerAngles, m3 = sin(a1 - a3) and m4 = cos(a1 - a3), so the
        // result is (0, pi/2, a1 - a3).
        third = std::atan2(m3, m4);
    }
    a1 = -first;
    a2 = e;
    a3 = third;
}

void CMatrix3::GetEulerAngles(float& a1, float& a2, float& a3) const
{
    ExtractEulerAngles(m[0], m[1], m[2], m[3], m[4], m[5], m[8], a1, a2, a3);
}

void CMatrix3::Orthonormalise()
{
    // Only rows 0 and 1 are read; the incoming row 2 is replaced outright, its direction taken
    // from row0 x row1 whatever it was before.
    CVector3 row0(m[0], m[1], m[2]);
    CVector3 row1(m[3], m[4], m[5]);
    row0.Normalise();
    row1.Normalise();
    const CVector3 row2 = row0.Cross(row1);
    // Rebuilding row 1 from row 2 and row 0 makes it perpendicular to both, even when the input
    // rows 0 and 1 were not.
    row1 = row2.Cross(row0);
    row0 = row1.Cross(row2);
    m[0] = row0.x; m[1] = row0.y; m[2] = row0.z;
    m[3] = row1.x; m[4] = row1.y; m[5] = row1.z;
    m[6] = row2.x; m[7] = row2.y; m[8] = row2.z;
}

void CMatrix3::NormaliseColumnsByRowLength()
{
    for (int i = 0; i < 3; ++i)
    {
        const float rowLengthSquared = m[i * 3] * m[i * 3] + m[i * 3 + 1] * m[i * 3 + 1] + m[i * 3 + 2] * m[i * 3 + 2];
        const float rowLength = FastSqrt(rowLengthSquared);
        // Example: diag(2, 3, 4) has row lengths of about 2, 3 and 4, so dividing columns 0, 1 and
        // 2 by them gives about the identity.
        m[i] /= rowLength;
        m[3 + i] /= rowLength;
        m[6 + i] /= rowLength;
    }
}
