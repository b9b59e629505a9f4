/*
 * Implements the row-major 4x4 form, whose upper-left 3x3 is the rotation and whose m[3], m[7],
 * m[11] column is the translation. Rotation setters build a CMatrix3 and embed it through
 * SetRotationPart, so they also reset the translation and bottom row; Orthonormalise writes back
 * only the 3x3. The affine inverses read only the 3x3 and translation and fix the bottom row at 0
 * 0 0 1, the checked ones rejecting near-singular input by comparing the determinant with its term
 * sums. GetInverse inverts all sixteen elements in double.
 */
#include "matrix4.h"

#include <cmath>
#include <utility>

#include "mathutil.h"
#include "matrix3.h"

void CMatrix4::SetIdentity()
{
    for (int i = 0; i < 16; ++i)
    {
        // i % 5 == 0 picks 0, 5, 10 and 15, the diagonal of a 4-wide row-major array.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

CMatrix4 CMatrix4::operator*(const CMatrix4& b) const
{
    CMatrix4 result;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            result.m[row * 4 + column] = m[row * 4] * b.m[column] + m[row * 4 + 1] * b.m[4 + column] +
                                         m[row * 4 + 2] * b.m[8 + column] + m[row * 4 + 3] * b.m[12 + column];
        }
    }
    return result;
}

void CMatrix4::Transpose()
{
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[3], m[12]);
    std::swap(m[6], m[9]);
    std::swap(m[7], m[13]);
    std::swap(m[11], m[14]);
}

void CMatrix4::GetRotationPart(CMatrix3& out) const
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // The row stride of 4 here against 3 in out skips column 3, the translation.
            out.m[row * 3 + column] = m[row * 4 + column];
        }
    }
}

void CMatrix4::SetRotationPart(const CMatrix3& rotation)
{
    // Resetting first leaves row 3 and column 3 as identity, so any translation held before is
    // dropped.
    SetIdentity();
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            m[row * 4 + column] = rotation.m[row * 3 + column];
        }
    }
}

void CMatrix4::SetRotationX(float angle)
{
    CMatrix3 rotation;
    rotation.SetRotationX(angle);
    SetRotationPart(rotation);
}

void CMatrix4::SetRotationY(float angle)
{
    CMatrix3 rotation;
    rotation.SetRotationY(angle);
    SetRotationPart(rotation);
}

void CMatrix4::SetRotationZ(float angle)
{
    CMatrix3 rotation;
    rotation.SetRotationZ(angle);
    SetRotationPart(rotation);
}

void CMatrix4::SetRotation(float a1, float a2, float a3)
{
    CMatrix3 rotation;
    rotation.SetRotation(a1, a2, a3);
    SetRotationPart(rotation);
}

void CMatrix4::SetFromEulerAngles(float a1, float a2, float a3)
{
    CMatrix3 rotation;
    rotation.SetFromEulerAngles(a1, a2, a3);
    SetRotationPart(rotation);
}

void CMatrix4::GetEulerAngles(float& a1, float& a2, float& a3) const
{
    // The 3x3 elements m3, m4, m5 and m8 sit at m[4], m[5], m[6] and m[10] here, because row 1
    // starts at index 4.
    ExtractEulerAngles(m[0], m[1], m[2], m[4], m[5], m[6], m[10], a1, a2, a3);
}

void CMatrix4::Orthonormalise()
{
    CMatrix3 rotation;
    GetRotationPart(rotation);
    rotation.Orthonormalise();
    // Writing back only the 3x3, not through SetRotationPart, keeps the translation and bottom
    // row.
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            m[row * 4 + column] = rotation.m[row * 3 + column];
        }
    }
}

void CMatrix4::NormaliseColumns()
{
    for (int column = 0; column < 3; ++column)
    {
        const float lengthSquared =
            m[column] * m[column] + m[4 + column] * m[4 + column] + m[8 + column] * m[8 + column];
        // Columns are measured over rows 0 to 2 only. A zero column stays zero, since InvSqrt(0)
        // is large but finite; a column (0, 3, 4) has squared length 25 and scales by about 0.2.
        const float scale = InvSqrt(lengthSquared);
        m[column] *= scale;
        m[4 + column] *= scale;
        m[8 + column] *= scale;
    }
}

namespace
{
// Cofactor inverse of the affine part into out; the determinant terms are summed by sign
// so that a caller can judge how much of the determinant survived cancellation.
void AffineInverse(const float* a, float* out, float& positive, float& negative)
{
    positive = 0.0f;
    negative = 0.0f;
    // These are the six Sarrus products of the 3x3 determinant; sorting them by sign makes
    // positive - negative the total of their absolute sizes.
    const float terms[6] = {
        a[0] * a[5] * a[10], a[4] * a[9] * a[2],   a[8] * a[1] * a[6],
        -a[8] * a[5] * a[2], -a[4] * a[1] * a[10], -a[0] * a[9] * a[6],
    };
    for (float term : terms)
    {
        if (term >= 0.0f)
        {
            positive += term;
        }
        else
        {
            negative += term;
        }
    }
    const float det = positive + negative;

    float result[16];
    result[0] = (a[5] * a[10] - a[6] * a[9]) / det;
    result[1] = (a[2] * a[9] - a[1] * a[10]) / det;
    result[2] = (a[1] * a[6] - a[2] * a[5]) / det;
    result[4] = (a[6] * a[8] - a[4] * a[10]) / det;
    result[5] = (a[0] * a[10] - a[2] * a[8]) / det;
    result[6] = (a[2] * a[4] - a[0] * a[6]) / det;
    result[8] = (a[4] * a[9] - a[5] * a[8]) / det;
    result[9] = (a[1] * a[8] - a[0] * a[9]) / det;
    result[10] = (a[0] * a[5] - a[1] * a[4]) / det;
    for (int row = 0; row < 3; ++row)
    {
        // The inverse of [R t; 0 1] is [R^-1, -R^-1 t; 0 1]: each row of R^-1 is dotted with the
        // translation a[3], a[7], a[11] and negated.
        result[row * 4 + 3] =
            -(result[row * 4] * a[3] + result[row * 4 + 1] * a[7] + result[row * 4 + 2] * a[11]);
    }
    // The input's bottom row is never read; the output's is always 0 0 0 1.
    result[12] = 0.0f;
    result[13] = 0.0f;
    result[14] = 0.0f;
    result[15] = 1.0f;
    // Copying from a local array lets InvertAffine pass its own elements as both a and out.
    for (int i = 0; i < 16; ++i)
    {
        out[i] = result[i];
    }
}

bool IsNearlySingular(float positive, float negative)
{
    // A zero determinant (for example from a zero row) counts as singular too; the ratio
    // alone would be 0 / 0 there.
    const float det = positive + negative;
    // The ratio compares det with the total size of its terms: the identity gives 1 / 1, while a
    // determinant that cancels down to under a hundred-millionth of that total counts as singular.
    return det == 0.0f || std::fabs(det / (positive - negative)) < 1e-8f;
}
} // namespace

void CMatrix4::GetAffineInverse(CMatrix4& out) const
{
    float positive;
    float negative;
    // The sign sums are dropped, so no singularity test is made on this path.
    AffineInverse(m, out.m, positive, negative);
}

void CMatrix4::InvertAffine()
{
    GetAffineInverse(*this);
}

bool CMatrix4::GetAffineInverseChecked(CMatrix4& out) const
{
    float inverse[16];
    float positive;
    float negative;
    // Working into a local array leaves out untouched when false is returned, so
    // InvertAffineChecked keeps *this on failure.
    AffineInverse(m, inverse, positive, negative);
    if (IsNearlySingular(positive, negative))
    {
        return false;
    }
    for (int i = 0; i < 16; ++i)
    {
        out.m[i] = inverse[i];
    }
    return true;
}

bool CMatrix4::InvertAffineChecked()
{
    return GetAffineInverseChecked(*this);
}

bool CMatrix4::GetInverse(CMatrix4& out) const
{
    // A double copy lets out alias this and carries the cofactor sums at wider precision before
    // the final rounding to float.
    double a[16];
    for (int i = 0; i < 16; ++i)
    {
        a[i] = m[i];
    }
    // 2x2 minors of the top two rows (s) and the bottom two rows (c).
    const double s0 = a[0] * a[5] - a[4] * a[1];
    const double s1 = a[0] * a[6] - a[4] * a[2];
    const double s2 = a[0] * a[7] - a[4] * a[3];
    const double s3 = a[1] * a[6] - a[5] * a[2];
    const double s4 = a[1] * a[7] - a[5] * a[3];
    const double s5 = a[2] * a[7] - a[6] * a[3];
    const double c5 = a[10] * a[15] - a[14] * a[11];
    const double c4 = a[9] * a[15] - a[13] * a[11];
    const double c3 = a[9] * a[14] - a[13] * a[10];
    const double c2 = a[8] * a[15] - a[12] * a[11];
    const double c1 = a[8] * a[14] - a[12] * a[10];
    const double c0 = a[8] * a[13] - a[12] * a[9];

    // Laplace expansion by complementary 2x2 minors: for the identity, s0 = c5 = 1 and every other
    // minor is 0, so det is 1.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero is rejected, with out left untouched; a nearly singular matrix still
    // gives an inverse scaled by a very large 1 / det.
    if (det == 0.0)
    {
        return false;
    }
    const double inv = 1.0 / det;
    const double b[16] = {
        (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv,   (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv,
        (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv, (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv,
        (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv,  (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv,
        (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv, (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv,
        (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv,   (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv,
        (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv, (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv,
        (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv,  (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv,
        (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv, (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv,
    };
    for (int i = 0; i < 16; ++i)
    {
        out.m[i] = static_cast<float>(b[i]);
    }
    return true;
}
