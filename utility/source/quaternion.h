// Rotation quaternion (x, y, z, w) of the 3-D kit; angles are radians. Data files can hold
// one; the operations are kept as a complete set though the game calls none of them yet.
//
// Sense of rotation: a quaternion built about an axis turns the opposite way to the
// CMatrix3 rotation of the same angle (its matrix is the transpose), and, as with the
// matrices, the x axis turns the opposite way to y and z. The two axis-angle forms disagree
// with each other as well; see below.
#pragma once

class CMatrix3;
class CMatrix4;
class CVector3;

class CQuaternion
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The identity rotation.
    CQuaternion() = default;

    CQuaternion operator*(const CQuaternion& b) const;

    // Spherical interpolation by the shorter arc; falls back to a straight blend when the two
    // are nearly the same. out may be either input.
    static void Slerp(const CQuaternion& q1, const CQuaternion& q2, float t, CQuaternion& out);

    void ToMatrix(CMatrix3& out) const;
    void ToMatrix(CMatrix4& out) const;

    // From a rotation matrix by the trace method (the 4x4 form reads its 3x3 part).
    void SetFromMatrix(const CMatrix3& matrix);
    void SetFromMatrix(const CMatrix4& matrix);

    // About x: (sin(a/2), 0, 0, cos(a/2)); about y and z the half angle is negated.
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);

    // AboutX(a3) * AboutY(a2) * AboutZ(a1): note the reversed order of the angles.
    void SetRotation(float a1, float a2, float a3);

    // (-axis.x s, axis.y s, axis.z s, cos(-angle/2)) with s = sin(-angle/2).
    void SetFromAxisAngle(const CVector3& axis, float angle);

    // (-u s, v s, w s, cos(angle/2)) with s = sin(angle/2): the conjugate of the form above
    // for the same axis and angle. Both are kept as the kit always had them.
    void SetFromAxisAngle(float u, float v, float wAxis, float angle);

    // angle = 2 acos(w), axis = (x, y, z) / sin(acos(w)). This undoes neither
    // SetFromAxisAngle form exactly (their signs differ), and the identity divides by zero.
    void GetAxisAngle(CVector3& axis, float& angle) const;

    // The same, with the axis written as a quaternion whose w is 1.
    void GetAxisAngle(CQuaternion& axis, float& angle) const;
};
