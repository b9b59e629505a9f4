#include "physicsbody.h"

#include <algorithm>
#include <cmath>

#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"

float g_collisionRestitution = 0.95f;

namespace
{
constexpr int32_t kPlayerShipKind = 2;
constexpr int32_t kPlayerShipMassCap = 10;
constexpr int32_t kStationMenuMode = 2;

// Mass an object brings into a collision: the player ship's weight is capped so that it
// can push rocks around.
int32_t GetCollisionMass(const CGameObject& object)
{
    const int32_t mass = object.GetBody().GetEffectiveMass();
    if (object.GetKind() == kPlayerShipKind)
        return std::min(mass, kPlayerShipMassCap);
    return mass;
}

// Splits a body's momentum into the part it hands over along the contact normal and the
// part it keeps. A body moving away from the contact keeps only its unit direction.
void SplitMomentum(const CVector2& velocity, int32_t mass, const CVector2& normal,
                   CVector2& given, CVector2& kept)
{
    float speed = velocity.Length();
    CVector2 direction;
    if (IsNearZero(speed))
        speed = 0.0f;
    else
    {
        direction = velocity;
        direction /= speed;
    }

    const float along = direction.Dot(normal);
    if (along > 0.0f)
    {
        const float momentum = static_cast<float>(mass) * speed;
        const float give = momentum * along;
        given = normal * give;
        kept = direction * (momentum - give);
    }
    else
    {
        given = CVector2();
        kept = direction;
    }
}

void ApplyMomentum(CPhysicsBody& body, const CVector2& momentum, int32_t mass)
{
    const float length = momentum.Length();
    if (IsNearZero(length))
    {
        body.m_velocity = CVector2();
        return;
    }
    CVector2 unit = momentum;
    unit /= length;
    if (body.m_heavy)
        body.m_velocity += unit;
    else
        body.m_velocity = unit * (length / static_cast<float>(mass)) *
                          (body.m_restitution >= 0.0f ? body.m_restitution : g_collisionRestitution);
}

int32_t CollisionDamage(float total, int32_t mass)
{
    // Truncated like the rest of the damage arithmetic; the clamp only keeps absurd momenta
    // (an infinite or undefined one too) inside the integer range.
    const float clamped = total > 0.0f ? std::min(total, 2147483520.0f) : 0.0f;
    const int32_t amount = static_cast<int32_t>(clamped) / mass;
    return std::max(amount, 1);
}

void PlaceShapes(CGameObject& object)
{
    if (CShapeChain* pShapes = object.GetCollisionShapes())
        pShapes->SetPosition(object.GetBody().m_position);
}

// The two objects' chains of shapes decide; a body without a chain touches nothing.
bool ShapesTouch(CGameObject& a, CGameObject& b)
{
    CShapeChain* pShapesA = a.GetCollisionShapes();
    CShapeChain* pShapesB = b.GetCollisionShapes();
    if (!pShapesA || !pShapesB)
        return false;
    CVector2 point;
    CVector2 normal;
    return pShapesA->Collide(*pShapesB, point, normal, nullptr);
}
} // namespace

void IntegrateBody(CPhysicsBody& body)
{
    CGameContext& context = GetGameContext();
    const float dt = 1.0f / static_cast<float>(context.GetFrameRate());

    body.m_previousPosition = body.m_position;
    body.m_heading.SetFromAngle(body.m_angle);

    const float mass = static_cast<float>(body.GetEffectiveMass());
    const CVector2 acceleration(body.m_force.x / mass, body.m_force.y / mass);
    body.m_velocity += acceleration * dt;

    const float speed = body.m_velocity.Length();
    const float cap = static_cast<float>(body.m_velocityLimit) * dt;
    if (speed > cap)
    {
        body.m_velocity *= cap / speed;
        body.m_position += body.m_velocity;
    }
    else if (speed > 0.99f)
    {
        // Slower bodies keep their velocity but stand still, so that drifting rocks settle.
        body.m_position += body.m_velocity;
    }

    if (std::fabs(body.m_velocity.x) < 0.1f && std::fabs(body.m_velocity.y) < 0.1f &&
        body.m_force.LengthSquared() < 1.0f)
    {
        body.m_moved = false;
        body.m_velocity = CVector2();
    }
    else
    {
        body.m_moved = true;
    }

    if (IsNearZero(body.m_force.x) && IsNearZero(body.m_force.y))
        body.m_velocity *= body.m_damping;
    body.m_force = CVector2();

    if (body.m_bounded)
    {
        const float width = static_cast<float>(context.GetWorldWidth());
        const float radius = body.m_radius;
        if (body.m_position.x - radius <= 0.0f)
        {
            body.m_position.x += 1.0f;
            body.m_velocity.x = -body.m_velocity.x;
        }
        else if (width <= body.m_position.x + radius)
        {
            body.m_position.x -= 1.0f;
            body.m_velocity.x = -body.m_velocity.x;
        }
        if (body.m_position.y - radius <= 0.0f)
        {
            body.m_position.y += 1.0f;
            body.m_velocity.y = -body.m_velocity.y;
        }
        else if (width <= body.m_position.y + radius)
        {
            body.m_position.y -= 1.0f;
            body.m_velocity.y = -body.m_velocity.y;
        }
    }
}

void CollideBodies(CGameObject& a, CGameObject& b)
{
    if (GetGameContext().GetGameFlowMode() == kStationMenuMode)
        return;

    CPhysicsBody& bodyA = a.GetBody();
    CPhysicsBody& bodyB = b.GetBody();

    CVector2 normal = bodyB.m_position - bodyA.m_position;
    normal.Normalise();

    const int32_t massA = GetCollisionMass(a);
    const int32_t massB = GetCollisionMass(b);

    CVector2 givenA, keptA, givenB, keptB;
    SplitMomentum(bodyA.m_velocity, massA, normal, givenA, keptA);
    SplitMomentum(bodyB.m_velocity, massB, normal * -1.0f, givenB, keptB);

    ApplyMomentum(bodyA, keptA + givenB, massA);
    ApplyMomentum(bodyB, keptB + givenA, massB);

    const float total = givenB.Length() + givenA.Length();
    const int32_t damageA = CollisionDamage(total, massA);
    const int32_t damageB = CollisionDamage(total, massB);
    a.Damage(b.GetKind(), &b, 0, damageA);
    b.Damage(a.GetKind(), &a, 0, damageB);

    // Back the two bodies off along their last step until they come apart: a short binary
    // search between where they were and where they met.
    const CVector2 entryA = bodyA.m_position;
    const CVector2 entryB = bodyB.m_position;
    const CVector2 previousA = bodyA.m_previousPosition;
    const CVector2 previousB = bodyB.m_previousPosition;
    CVector2 clearA = entryA;
    CVector2 clearB = entryB;
    float t = 0.5f;
    bool hit = false;
    for (int32_t attempt = 0; attempt < 3; ++attempt)
    {
        bodyA.m_position = previousA + (entryA - previousA) * t;
        bodyB.m_position = previousB + (entryB - previousB) * t;
        PlaceShapes(a);
        PlaceShapes(b);
        hit = ShapesTouch(a, b);
        if (hit)
        {
            t *= 0.5f;
        }
        else
        {
            t += (1.0f - t) * 0.5f;
            clearA = bodyA.m_position;
            clearB = bodyB.m_position;
        }
    }

    if (hit)
    {
        // Still stuck: push the two apart from where they came.
        bodyA.m_position = previousA;
        bodyB.m_position = previousB;
        PlaceShapes(a);
        PlaceShapes(b);
        bodyA.m_velocity = normal * -2.0f;
        bodyA.m_position += bodyA.m_velocity;
        bodyB.m_velocity = normal * 2.0f;
        bodyB.m_position += bodyB.m_velocity;
    }
    else
    {
        bodyA.m_position = clearA;
        bodyB.m_position = clearB;
    }

    a.PostMove();
    b.PostMove();
}
