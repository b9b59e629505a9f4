// The 3-D kit: vectors, 3x3 and 4x4 matrices and quaternions. Several formulas are not the
// textbook ones; the tests pin what they compute so that nobody changes them by accident.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "matrix3.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3.h"
#include "vector4.h"

namespace
{
// Absolute tolerance for element comparisons; callers pass 0.0f where a result must be exact.
constexpr float kTolerance = 1e-5f;

// Writes the values into m[0], m[1], … in the order listed; tests pass the full nine values, so no
// element keeps what the default constructor left.
CMatrix3 Make3(std::initializer_list<float> values)
{
    CMatrix3 matrix;
    int i = 0;
    for (float value : values)
    {
        matrix.m[i++] = value;
    }
    return matrix;
}

CMatrix3 Identity3()
{
    return Make3({1, 0, 0, 0, 1, 0, 0, 0, 1});
}

CMatrix4 Make4(std::initializer_list<float> values)
{
    CMatrix4 matrix;
    int i = 0;
    for (float value : values)
    {
        matrix.m[i++] = value;
    }
    return matrix;
}

// Built through SetIdentity, so every 4x4 test that uses it also relies on that method.
CMatrix4 Identity4()
{
    CMatrix4 identity;
    identity.SetIdentity();
    return identity;
}

// Checks each element separately and names its index on failure; a tolerance of 0 demands
// equality.
void ExpectMatrixNear(const CMatrix3& actual, const CMatrix3& expected, float tolerance = kTolerance)
{
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
    }
}

void ExpectMatrixNear(const CMatrix4& actual, const CMatrix4& expected, float tolerance = kTolerance)
{
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
    }
}

// Compares component by component, so q and -q differ here; ExpectSameRotation is used where the
// sign may flip.
void ExpectQuaternionNear(const CQuaternion& actual, float x, float y, float z, float w)
{
    EXPECT_NEAR(actual.x, x, kTolerance);
    EXPECT_NEAR(actual.y, y, kTolerance);
    EXPECT_NEAR(actual.z, z, kTolerance);
    EXPECT_NEAR(actual.w, w, kTolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const CQuaternion& actual, const CQuaternion& expected)
{
    // For unit quaternions the absolute dot product is 1 exactly when they are equal or negated;
    // both inputs are assumed to be of unit length.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, kTolerance);
}

// Takes the matrix by value, so the caller's matrix is left as it was.
CMatrix3 Transposed(CMatrix3 matrix)
{
    matrix.Transpose();
    return matrix;
}
} // namespace

TEST(Vector3, ConstructionCrossAndNormalise)
{
    const CVector3 all(2.5f);
    EXPECT_EQ(all.x, 2.5f);
    EXPECT_EQ(all.y, 2.5f);
    EXPECT_EQ(all.z, 2.5f);

    const CVector3 cross = CVector3(1, 0, 0).Cross(CVector3(0, 1, 0));
    EXPECT_EQ(cross.x, 0.0f);
    EXPECT_EQ(cross.y, 0.0f);
    EXPECT_EQ(cross.z, 1.0f);

    // (1,2,3)x(4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3).
    const CVector3 general = CVector3(1, 2, 3).Cross(CVector3(4, 5, 6));
    EXPECT_EQ(general.x, -3.0f);
    EXPECT_EQ(general.y, 6.0f);
    EXPECT_EQ(general.z, -3.0f);

    CVector3 v(0.0f, 3.0f, 4.0f);
    v.Normalise();
    EXPECT_NEAR(v.y, 0.6f, 1e-6f);
    EXPECT_NEAR(v.z, 0.8f, 1e-6f);

    // Gem costs are scaled and summed.
    const CVector3 cost = CVector3(1, 2, 3) * 2.0f + CVector3(1, 1, 1) - CVector3(0.5f);
    EXPECT_EQ(cost.x, 2.5f);
    EXPECT_EQ(cost.y, 4.5f);
    EXPECT_EQ(cost.z, 6.5f);

    const CVector4 colour(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(colour.w, 0.4f);
}

TEST(Vector3, KeptFormulas)
{
    // The y and z terms carry the opposite sign to the true triple product (which is +1 here).
    EXPECT_EQ(CVector3::TripleProduct(CVector3(1, 1, 1), CVector3(1, 0, 0), CVector3(0, 1, 0)), -1.0f);
    // Here only the x terms are nonzero, so the sign of the y and z terms does not show and the
    // result is the true 2.
    EXPECT_EQ(CVector3::TripleProduct(CVector3(2, 0, 0), CVector3(0, 1, 0), CVector3(0, 0, 1)), 2.0f);

    // Each vector is multiplied by its squared length rather than normalised.
    CVector3 four[4] = {CVector3(1, 0, 0), CVector3(0, 2, 0), CVector3(0, 0, 3), CVector3(1, 1, 1)};
    CVector3::NormaliseFour(four);
    EXPECT_EQ(four[0].x, 1.0f);
    // (0,2,0) has squared length 4 and becomes (0,8,0); (0,0,3) times 9 is (0,0,27); (1,1,1) times
    // 3 is (3,3,3).
    EXPECT_EQ(four[1].y, 8.0f);
    EXPECT_EQ(four[2].z, 27.0f);
    EXPECT_EQ(four[3].x, 3.0f);
}

TEST(Matrix3, ProductTransposeAndInverse)
{
    const CMatrix3 a = Make3({1, 2, 3, 4, 5, 6, 7, 8, 10});
    const CMatrix3 b = Make3({0, 1, 0, 1, 0, 0, 0, 0, 2});
    ExpectMatrixNear(a * Identity3(), a, 0.0f);
    // b swaps the first two columns and doubles the third, so each row (p,q,r) of a becomes
    // (q,p,2r): (1,2,3) gives (2,1,6).
    ExpectMatrixNear(a * b, Make3({2, 1, 6, 5, 4, 12, 8, 7, 20}), 0.0f);
    ExpectMatrixNear(Transposed(a), Make3({1, 4, 7, 2, 5, 8, 3, 6, 10}), 0.0f);

    CMatrix3 inverse;
    a.GetInverse(inverse);
    ExpectMatrixNear(a * inverse, Identity3());
    CMatrix3 inPlace = a;
    inPlace.Invert();
    // The in-place form must give the same elements as GetInverse exactly, not just within
    // tolerance.
    ExpectMatrixNear(inPlace, inverse, 0.0f);

    // No singularity test: a singular matrix divides by zero.
    CMatrix3 singular = Make3({1, 2, 3, 2, 4, 6, 0, 0, 1});
    // The second row is twice the first, so the determinant is zero; the test only asks that m[0]
    // is not finite.
    singular.Invert();
    EXPECT_FALSE(std::isfinite(singular.m[0]));

    const CMatrix3 before = a;
    // Called on the const matrix and compared afterwards to pin that it changes no element; its
    // returned value is not checked here.
    a.ComputeDeterminant();
    ExpectMatrixNear(a, before, 0.0f);
}

TEST(Matrix3, Rotations)
{
    const float angle = 0.7f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    CMatrix3 rx;
    CMatrix3 ry;
    CMatrix3 rz;
    rx.SetRotationX(angle);
    ry.SetRotationY(angle);
    rz.SetRotationZ(angle);
    // About x the sine terms sit the other way round from y and z.
    ExpectMatrixNear(rx, Make3({1, 0, 0, 0, c, s, 0, -s, c}));
    ExpectMatrixNear(ry, Make3({c, 0, s, 0, 1, 0, -s, 0, c}));
    ExpectMatrixNear(rz, Make3({c, -s, 0, s, c, 0, 0, 0, 1}));

    CMatrix3 combined;
    combined.SetRotation(0.3f, -0.4f, 1.1f);
    CMatrix3 x;
    CMatrix3 y;
    CMatrix3 z;
    x.SetRotationX(0.3f);
    y.SetRotationY(-0.4f);
    z.SetRotationZ(1.1f);
    // SetRotation with three angles equals the product of the single-axis matrices in x, y, z
    // order, and the product with its transpose being the identity shows it is orthogonal.
    ExpectMatrixNear(combined, x * y * z);
    ExpectMatrixNear(combined * Transposed(combined), Identity3());
}

TEST(Matrix3, EulerAnglesComeBackWithOuterAnglesSwapped)
{
    // Each middle angle lies within plus or minus pi/2, away from the case the next test covers.
    const float angles[][3] = {{0.3f, 0.2f, -0.5f}, {-1.0f, 0.9f, 2.0f}, {2.5f, -1.2f, 0.1f}};
    for (const auto& a : angles)
    {
        CMatrix3 matrix;
        matrix.SetFromEulerAngles(a[0], a[1], a[2]);
        ExpectMatrixNear(matrix * Transposed(matrix), Identity3());

        float out1 = 0.0f;
        float out2 = 0.0f;
        float out3 = 0.0f;
        matrix.GetEulerAngles(out1, out2, out3);
        // The angles come back in reverse order: the first output is the third input and the third
        // output the first.
        EXPECT_NEAR(out1, a[2], kTolerance);
        EXPECT_NEAR(out2, a[1], kTolerance);
        EXPECT_NEAR(out3, a[0], kTolerance);
    }
}

TEST(Matrix3, EulerAnglesLookingAlongTheAxisTakeTheFirstAsZero)
{
    for (float sign : {1.0f, -1.0f})
    {
        // Only m[2], m[3] and m[4] are set; with m[2] at plus or minus 1 the first angle is taken
        // as zero, the second is plus or minus pi/2 and the third comes from atan2(m[3], m[4]) =
        // atan2(0.6, 0.8). The outputs start at 5 so the test sees each one written.
        CMatrix3 matrix = Make3({0, 0, sign, 0.6f, 0.8f, 0, 0, 0, 0});
        float out1 = 5.0f;
        float out2 = 5.0f;
        float out3 = 5.0f;
        matrix.GetEulerAngles(out1, out2, out3);
        EXPECT_EQ(out1, 0.0f);
        EXPECT_NEAR(out2, sign * 1.5707964f, 1e-6f);
        EXPECT_NEAR(out3, std::atan2(0.6f, 0.8f), 1e-6f);
    }
}

TEST(Matrix3, Orthonormalise)
{
    CMatrix3 matrix;
    matrix.SetRotation(0.4f, 0.5f, 0.6f);
    CMatrix3 rotation = matrix;
    rotation.Orthonormalise();
    // A matrix that is already a rotation passes through unchanged within the tolerance.
    ExpectMatrixNear(rotation, matrix);

    // A skewed matrix comes out with orthogonal rows, but the rows rebuilt from cross
    // products are not normalised again, so they come out shorter than 1.
    CMatrix3 skewed = matrix;
    skewed.m[0] *= 1.05f;
    skewed.m[1] += 0.02f;
    skewed.m[4] *= 0.97f;
    skewed.m[7] -= 0.03f;
    skewed.Orthonormalise();
    const CMatrix3 gram = skewed * Transposed(skewed);
    // Indices 1, 2, 3, 5, 6, 7 are the off-diagonal elements of the Gram matrix, the dot products
    // between different rows.
    for (int i : {1, 2, 3, 5, 6, 7})
    {
        EXPECT_NEAR(gram.m[i], 0.0f, kTolerance) << i;
    }
    EXPECT_LT(gram.m[0], 1.0f);
    EXPECT_NEAR(gram.m[0], 1.0f, 0.01f);

    // Column i is divided by the length of row i (only a true normalisation when symmetric).
    CMatrix3 scaled = Make3({2, 0, 0, 0, 3, 0, 0, 0, 4});
    scaled.NormaliseColumnsByRowLength();
    ExpectMatrixNear(scaled, Identity3());
}

TEST(Matrix4, IdentityProductAndTranspose)
{
    const CMatrix4 a = Make4({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    ExpectMatrixNear(a * Identity4(), a, 0.0f);
    ExpectMatrixNear(Identity4() * a, a, 0.0f);
    CMatrix4 t = a;
    t.Transpose();
    ExpectMatrixNear(t, Make4({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}), 0.0f);
    const CMatrix4 b = Make4({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2});
    // b swaps columns 0 and 1 and doubles column 3, so the row (1,2,3,4) becomes (2,1,3,8).
    ExpectMatrixNear(a * b, Make4({2, 1, 3, 8, 6, 5, 7, 16, 10, 9, 11, 24, 14, 13, 15, 32}), 0.0f);
}

TEST(Matrix4, RotationsMatchTheThreeByThreeForms)
{
    CMatrix3 r3;
    CMatrix4 r4;
    r3.SetRotation(0.2f, 0.4f, -0.9f);
    r4.SetRotation(0.2f, 0.4f, -0.9f);
    CMatrix3 part;
    r4.GetRotationPart(part);
    // The upper-left 3x3 must equal the 3x3 form exactly, and the rest of the 4x4 must be the
    // identity's.
    ExpectMatrixNear(part, r3, 0.0f);
    EXPECT_EQ(r4.m[3], 0.0f);
    EXPECT_EQ(r4.m[7], 0.0f);
    EXPECT_EQ(r4.m[11], 0.0f);
    EXPECT_EQ(r4.m[12], 0.0f);
    EXPECT_EQ(r4.m[15], 1.0f);

    r4.SetFromEulerAngles(0.3f, 0.2f, -0.5f);
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    r4.GetEulerAngles(a1, a2, a3);
    // As in the 3x3 form, the angles come back in reverse order.
    EXPECT_NEAR(a1, -0.5f, kTolerance);
    EXPECT_NEAR(a2, 0.2f, kTolerance);
    EXPECT_NEAR(a3, 0.3f, kTolerance);
}

TEST(Matrix4, OrthonormaliseAndNormaliseColumnsKeepTranslation)
{
    CMatrix4 matrix;
    matrix.SetRotationZ(0.5f);
    // Scaling m[0] breaks orthogonality, and m[3] and m[7] hold translation, which Orthonormalise
    // must leave alone.
    matrix.m[0] *= 1.1f;
    matrix.m[3] = 7.0f;
    matrix.m[7] = -2.0f;
    CMatrix4 orthonormal = matrix;
    orthonormal.Orthonormalise();
    CMatrix3 part;
    orthonormal.GetRotationPart(part);
    const CMatrix3 gram = part * Transposed(part);
    for (int i : {1, 2, 3, 5, 6, 7})
    {
        EXPECT_NEAR(gram.m[i], 0.0f, kTolerance) << i;
    }
    EXPECT_EQ(orthonormal.m[3], 7.0f);
    EXPECT_EQ(orthonormal.m[7], -2.0f);

    // Upper-left columns (2,0,0), (0,3,4) and (1,1,1) become (1,0,0), (0,0.6,0.8) and each element
    // 1/sqrt(3); the translation m[3] stays 5.
    CMatrix4 columns = Make4({2, 0, 1, 5, 0, 3, 1, 6, 0, 4, 1, 7, 0, 0, 0, 1});
    columns.NormaliseColumns();
    for (int column = 0; column < 3; ++column)
    {
        const float length = std::sqrt(columns.m[column] * columns.m[column] +
                                       columns.m[4 + column] * columns.m[4 + column] +
                                       columns.m[8 + column] * columns.m[8 + column]);
        EXPECT_NEAR(length, 1.0f, 1e-6f) << column;
    }
    EXPECT_EQ(columns.m[3], 5.0f);
}

TEST(Matrix4, AffineInverse)
{
    CMatrix4 transform;
    transform.SetRotation(0.3f, -0.2f, 0.8f);
    transform.m[0] *= 2.0f; // a scale too, so this is not just a transpose
    transform.m[3] = 10.0f;
    transform.m[7] = -4.0f;
    transform.m[11] = 2.5f;

    CMatrix4 inverse;
    transform.GetAffineInverse(inverse);
    ExpectMatrixNear(transform * inverse, Identity4());
    // The bottom row of the inverse must come out as (0,0,0,1) exactly.
    EXPECT_EQ(inverse.m[12], 0.0f);
    EXPECT_EQ(inverse.m[15], 1.0f);

    CMatrix4 checked;
    ASSERT_TRUE(transform.GetAffineInverseChecked(checked));
    // The checked and in-place forms must match the unchecked inverse element for element.
    ExpectMatrixNear(checked, inverse, 0.0f);

    CMatrix4 inPlace = transform;
    inPlace.InvertAffine();
    ExpectMatrixNear(inPlace, inverse, 0.0f);
    inPlace = transform;
    ASSERT_TRUE(inPlace.InvertAffineChecked());
    ExpectMatrixNear(inPlace, inverse, 0.0f);
}

TEST(Matrix4, CheckedAffineInverseRefusesSingularMatrices)
{
    // In zeroRow the second row of the 3x3 part is zero; in dependentRows the second row is twice
    // the first. Both have a zero determinant.
    const CMatrix4 zeroRow = Make4({1, 2, 3, 4, 0, 0, 0, 5, 7, 8, 9, 6, 0, 0, 0, 1});
    const CMatrix4 dependentRows = Make4({1, 2, 3, 0, 2, 4, 6, 0, 0, 1, 1, 0, 0, 0, 0, 1});
    for (const CMatrix4& singular : {zeroRow, dependentRows})
    {
        CMatrix4 out = Identity4();
        EXPECT_FALSE(singular.GetAffineInverseChecked(out));
        // A refused inverse leaves the output, and the in-place matrix, exactly as they were.
        ExpectMatrixNear(out, Identity4(), 0.0f);
        CMatrix4 inPlace = singular;
        EXPECT_FALSE(inPlace.InvertAffineChecked());
        ExpectMatrixNear(inPlace, singular, 0.0f);
    }

    // The unchecked form divides by zero.
    CMatrix4 unchecked;
    zeroRow.GetAffineInverse(unchecked);
    EXPECT_FALSE(std::isfinite(unchecked.m[0]));
}

TEST(Matrix4, GeneralInverse)
{
    // The bottom row is not (0,0,0,1), so only the general inverse applies; both product orders
    // must give the identity.
    const CMatrix4 projection = Make4({2, 0, 1, 0, 0, 3, 0, 1, 1, 0, 4, 2, 0, 1, 1, 1});
    CMatrix4 inverse;
    ASSERT_TRUE(projection.GetInverse(inverse));
    ExpectMatrixNear(projection * inverse, Identity4());
    ExpectMatrixNear(inverse * projection, Identity4());

    // The second row is twice the first; on false the output keeps its identity contents.
    const CMatrix4 singular = Make4({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 0, 0, 1});
    CMatrix4 untouched = Identity4();
    EXPECT_FALSE(singular.GetInverse(untouched));
    ExpectMatrixNear(untouched, Identity4(), 0.0f);
}

TEST(Quaternion, IdentityAndProduct)
{
    const CQuaternion identity;
    // A default-constructed quaternion is the identity, (0,0,0,1).
    ExpectQuaternionNear(identity, 0, 0, 0, 1);
    CMatrix3 m3;
    identity.ToMatrix(m3);
    ExpectMatrixNear(m3, Identity3(), 0.0f);
    CMatrix4 m4;
    identity.ToMatrix(m4);
    ExpectMatrixNear(m4, Identity4(), 0.0f);

    CQuaternion a;
    CQuaternion b;
    a.SetRotationX(0.4f);
    b.SetRotationY(1.1f);
    const CQuaternion ab = a * b;
    ExpectQuaternionNear(a * identity, a.x, a.y, a.z, a.w);
    ExpectQuaternionNear(identity * a, a.x, a.y, a.z, a.w);
    // The product composes the rotations in matrix order.
    CMatrix3 ma;
    CMatrix3 mb;
    CMatrix3 mab;
    a.ToMatrix(ma);
    b.ToMatrix(mb);
    ab.ToMatrix(mab);
    // The matrix of the product equals the product of the matrices in the same order, a then b.
    ExpectMatrixNear(mab, ma * mb);
}

TEST(Quaternion, AxisRotationsTurnOppositeToTheMatrices)
{
    const float angle = 0.9f;
    struct Case
    {
        void (CQuaternion::*quaternion)(float);
        void (CMatrix3::*matrix)(float);
    };
    // Member-function pointers run the same check for all three axes: the quaternion of angle t
    // gives the matrix of angle -t.
    const Case cases[] = {
        {&CQuaternion::SetRotationX, &CMatrix3::SetRotationX},
        {&CQuaternion::SetRotationY, &CMatrix3::SetRotationY},
        {&CQuaternion::SetRotationZ, &CMatrix3::SetRotationZ},
    };
    for (const Case& c : cases)
    {
        CQuaternion q;
        (q.*c.quaternion)(angle);
        CMatrix3 fromQuaternion;
        q.ToMatrix(fromQuaternion);
        CMatrix3 matrix;
        (matrix.*c.matrix)(-angle);
        ExpectMatrixNear(fromQuaternion, matrix);
    }

    CQuaternion x;
    x.SetRotationX(angle);
    // Pins the components: x carries +sin(t/2) while z carries -sin(t/2).
    ExpectQuaternionNear(x, std::sin(angle / 2), 0, 0, std::cos(angle / 2));
    CQuaternion z;
    z.SetRotationZ(angle);
    ExpectQuaternionNear(z, 0, 0, -std::sin(angle / 2), std::cos(angle / 2));

    // From three angles: about x by the third, about y by the second, about z by the first.
    CQuaternion combined;
    combined.SetRotation(0.1f, 0.2f, 0.3f);
    CQuaternion ax;
    CQuaternion ay;
    CQuaternion az;
    ax.SetRotationX(0.3f);
    ay.SetRotationY(0.2f);
    az.SetRotationZ(0.1f);
    const CQuaternion expected = ax * ay * az;
    ExpectQuaternionNear(combined, expected.x, expected.y, expected.z, expected.w);
}

TEST(Quaternion, FromMatrixCoversEveryBranch)
{
    // Small angles take the trace branch; half turns about each axis take the branch of
    // that axis's diagonal element.
    struct Case
    {
        float x;
        float y;
        float z;
        float w;
    };
    const float h = std::sqrt(0.5f);
    // The first case has w = sqrt(1 - 0.01 - 0.04 - 0.09) = sqrt(0.86), so it is of unit length.
    // The w = 0 cases are half turns about x, y, z, the x=y diagonal and an axis in the xz plane.
    const Case cases[] = {
        {0.1f, 0.2f, 0.3f, std::sqrt(1.0f - 0.14f)}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
        {h, h, 0, 0}, {0.6f, 0.0f, 0.8f, 0.0f},
    };
    for (const Case& c : cases)
    {
        CQuaternion q;
        q.x = c.x;
        q.y = c.y;
        q.z = c.z;
        q.w = c.w;
        CMatrix3 m3;
        q.ToMatrix(m3);
        CQuaternion back;
        back.SetFromMatrix(m3);
        // The sign may flip on the way back, so only the rotation is compared; the 4x4 path must
        // then give the same components as the 3x3 path.
        ExpectSameRotation(back, q);

        CMatrix4 m4;
        q.ToMatrix(m4);
        CQuaternion back4;
        back4.SetFromMatrix(m4);
        ExpectQuaternionNear(back4, back.x, back.y, back.z, back.w);
    }
}

TEST(Quaternion, Slerp)
{
    CQuaternion q;
    q.SetRotationZ(1.2f);
    CQuaternion out;
    CQuaternion::Slerp(q, q, 0.5f, out);
    // Slerp from q to itself gives q, and halfway from the identity to a 1.2 turn about z gives
    // the 0.6 turn; t of 0 and 1 give the ends.
    ExpectQuaternionNear(out, q.x, q.y, q.z, q.w);

    const CQuaternion identity;
    CQuaternion half;
    half.SetRotationZ(0.6f);
    CQuaternion::Slerp(identity, q, 0.5f, out);
    ExpectQuaternionNear(out, half.x, half.y, half.z, half.w);
    CQuaternion::Slerp(identity, q, 0.0f, out);
    ExpectQuaternionNear(out, 0, 0, 0, 1);
    CQuaternion::Slerp(identity, q, 1.0f, out);
    ExpectQuaternionNear(out, q.x, q.y, q.z, q.w);

    // The negated end is the same rotation; the shorter arc is taken either way.
    CQuaternion negated = q;
    negated.x = -q.x;
    negated.y = -q.y;
    negated.z = -q.z;
    negated.w = -q.w;
    CQuaternion::Slerp(identity, negated, 0.5f, out);
    ExpectQuaternionNear(out, half.x, half.y, half.z, half.w);

    // out may be an input.
    CQuaternion alias = identity;
    CQuaternion::Slerp(alias, q, 0.5f, alias);
    ExpectQuaternionNear(alias, half.x, half.y, half.z, half.w);
}

TEST(Quaternion, AxisAngleForms)
{
    const float angle = 0.8f;
    const float s = std::sin(angle / 2);
    const float c = std::cos(angle / 2);

    CQuaternion fromVector;
    fromVector.SetFromAxisAngle(CVector3(0.6f, 0.8f, 0.0f), angle);
    // With axis (0.6, 0.8, 0) the vector form puts +0.6s in x and -0.8s in y.
    ExpectQuaternionNear(fromVector, 0.6f * s, -0.8f * s, 0.0f, c);

    // The three-float form is the conjugate of the vector form.
    CQuaternion fromFloats;
    fromFloats.SetFromAxisAngle(0.6f, 0.8f, 0.0f, angle);
    ExpectQuaternionNear(fromFloats, -0.6f * s, 0.8f * s, 0.0f, c);

    CVector3 axis(0.0f);
    float back = 0.0f;
    fromFloats.GetAxisAngle(axis, back);
    // GetAxisAngle returns the angle 0.8 and the axis (-0.6, 0.8, 0), the vector part of the
    // three-float form divided by sin(angle/2).
    EXPECT_NEAR(back, angle, kTolerance);
    EXPECT_NEAR(axis.x, -0.6f, kTolerance);
    EXPECT_NEAR(axis.y, 0.8f, kTolerance);
    EXPECT_NEAR(axis.z, 0.0f, kTolerance);

    CQuaternion axisQuaternion;
    fromFloats.GetAxisAngle(axisQuaternion, back);
    // The quaternion output holds the axis in x, y, z with w set to 1.
    ExpectQuaternionNear(axisQuaternion, -0.6f, 0.8f, 0.0f, 1.0f);
}
