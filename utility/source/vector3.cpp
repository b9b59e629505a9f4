/*
 * Out-of-line CVector3 maths: unit scaling through InvSqrt of the squared length, a three-vector
 * product formula, and a four-vector pass that batches the squared lengths through FastInvSqrt4
 * before scaling each vector by its slot.
 */
#include "vector3.h"

#include "mathutil.h"

void CVector3::Normalise()
{
    const float scale = InvSqrt(LengthSquared());
    x *= scale;
    y *= scale;
    z *= scale;
}

float CVector3::TripleProduct(const CVector3& a, const CVector3& b, const CVector3& c)
{
    return (b.y * c.z - b.z * c.y) * a.x - (b.z * c.x - c.z * b.x) * a.y - (c.y * b.x - b.y * c.x) * a.z;
}

void CVector3::NormaliseFour(CVector3* vectors)
{
    float squared[4];
    for (int i = 0; i < 4; ++i)
    {
        squared[i] = vectors[i].LengthSquared();
    }
    FastInvSqrt4(squared);
    for (int i = 0; i < 4; ++i)
    {
        vectors[i] *= squared[i];
    }
}
