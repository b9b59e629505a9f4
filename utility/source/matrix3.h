// 3x3 float matrix of the 3-D rotation kit, row-major: m[row * 3 + column]. Products are
// row-major, (A * B)[i][j] = sum over k of A[i][k] * B[k][j]; angles are radians.
//
// The game reads these from data but calls none of the operations below yet; they are kept
// as a complete set, with their historic quirks noted where a formula is not the textbook one.
#pragma once

class CMatrix3
{
public:
    // Left unset by the default constructor.
    float m[9];

    CMatrix3() = default;

    CMatrix3 operator*(const CMatrix3& b) const;

    void Transpose();

    // Cofactors divided by the determinant. There is no singularity test: a singular
    // matrix divides by zero.
    void Invert();
    void GetInverse(CMatrix3& out) const;

    // Computes the determinant and throws it away; kept only because the kit always had it.
    void ComputeDeterminant() const;

    // Rotation about x is [1 0 0; 0 c s; 0 -s c]: it turns the opposite way to the rotations
    // about y and z for the same angle.
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);

    // RotationX(a1) * RotationY(a2) * RotationZ(a3).
    void SetRotation(float a1, float a2, float a3);

    // Builds the Euler rotation for (a1, a2, a3). GetEulerAngles hands back (a3, a2, a1) for
    // it: the first and third angles come out swapped.
    void SetFromEulerAngles(float a1, float a2, float a3);
    void GetEulerAngles(float& a1, float& a2, float& a3) const;

    // Normalises rows 0 and 1, then rebuilds row 2 = row0 x row1, row 1 = row2 x row0 and
    // row 0 = row1 x row2. The rows come out orthogonal, but those rebuilt from cross
    // products are not normalised again: a skewed matrix comes out slightly shrunk. Kept as
    // the kit has always had it.
    void Orthonormalise();

    // Divides column i by the length of row i, one i after another (each length measured
    // after the previous columns were divided). Mixing columns and rows like this only
    // normalises a matrix that is already symmetric; kept as the kit has always had it.
    void NormaliseColumnsByRowLength();
};

// Euler angles of a rotation held in the nine elements the 3x3 and 4x4 forms share.
void ExtractEulerAngles(float m0, float m1, float m2, float m3, float m4, float m5, float m8, float& a1,
                        float& a2, float& a3);
