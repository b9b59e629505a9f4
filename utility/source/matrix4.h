// 4x4 float matrix, row-major: m[row * 4 + column]. For the affine operations rows 0-2 hold
// the rotation in columns 0-2 and the translation in column 3 (m[3], m[7], m[11]), and the
// last row is (0, 0, 0, 1). This is the matrix type the Direct3D renderer keeps its
// transforms in; the rest of the kit is kept complete though the game calls little of it.
#pragma once

class CMatrix3;

class CMatrix4
{
public:
    // Left unset by the default constructor.
    float m[16];

    CMatrix4() = default;

    void SetIdentity();

    CMatrix4 operator*(const CMatrix4& b) const;

    void Transpose();

    // The rotations and the Euler forms behave exactly as the CMatrix3 ones (including their
    // quirks), with translation 0 and m[15] = 1.
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);
    void SetRotation(float a1, float a2, float a3);
    void SetFromEulerAngles(float a1, float a2, float a3);
    void GetEulerAngles(float& a1, float& a2, float& a3) const;

    // CMatrix3::Orthonormalise on the 3x3 part (with its quirk); the translation is kept.
    void Orthonormalise();

    // Scales each of the first three columns (rows 0-2) to unit length.
    void NormaliseColumns();

    // Inverse of an affine matrix: the 3x3 part by cofactors, translation -(inverse *
    // translation), last row (0, 0, 0, 1). These divide by zero for a singular matrix.
    void InvertAffine();
    void GetAffineInverse(CMatrix4& out) const;

    // The same, but false (and nothing written) when the 3x3 part is singular or too close
    // to it for float precision.
    bool InvertAffineChecked();
    bool GetAffineInverseChecked(CMatrix4& out) const;

    // Full inverse computed in double precision; false, out untouched, when the determinant
    // is exactly 0.
    bool GetInverse(CMatrix4& out) const;

    void GetRotationPart(CMatrix3& out) const;

private:
    void SetRotationPart(const CMatrix3& rotation);
};
