#pragma once
// The physical side of every game object, and the two physics routines all object classes
// share: the per-frame movement step and the response to a contact.
#include <cstdint>
#include <memory>

#include "vector2.h"

class CGameObject;

// An object's collision outline as the physics sees it: the sprite layer's chain of collision
// shapes (a root circle that bounds the object, then the shapes behind it) stands behind this.
class CShapeChain
{
public:
    virtual ~CShapeChain() = default;
    // Places the chain for an object at this position; returns the number of shapes after the
    // first.
    virtual int32_t SetPosition(const CVector2& position) = 0;
    // True when this chain touches the other one where both were last placed; the contact
    // point and normal of the touching pair nearest the source position (without one, nearest
    // this chain's first shape) are written then.
    virtual bool Collide(CShapeChain& other, CVector2& point, CVector2& normal,
                         const CVector2* source) = 0;

    // Which implementation the chain is: only chains of one implementation can be tested
    // against each other, and this tells them apart without a type query in the collision pass.
    const void* GetImplementation() const { return m_pImplementation; }

protected:
    // The key is the address of an object the implementation owns.
    explicit CShapeChain(const void* implementation) : m_pImplementation(implementation) {}

private:
    const void* m_pImplementation;
};

// Position, motion and mass of an object. Velocity is in world units per frame, the
// velocity limit in units per second.
class CPhysicsBody
{
public:
    CPhysicsBody() = default;
    CPhysicsBody(const CPhysicsBody&) = delete;
    CPhysicsBody& operator=(const CPhysicsBody&) = delete;
    virtual ~CPhysicsBody() = default;

    void AddForce(const CVector2& force) { m_force += force; }

    // Data files can leave the mass out; a body always weighs at least 1.
    int32_t GetEffectiveMass() const { return m_mass > 0 ? m_mass : 1; }

    CVector2 m_position;
    CVector2 m_previousPosition;
    CVector2 m_spareVector;
    float m_radius = 0.0f;
    float m_angle = 0.0f; // degrees
    CVector2 m_heading;
    std::unique_ptr<CShapeChain> m_pCollisionShapes;
    int32_t m_mass = 0;
    float m_damping = 0.0f;
    CVector2 m_velocity;
    CVector2 m_force;
    int32_t m_velocityLimit = 0;
    int32_t m_health = 0;
    // Flow-grid cell of the last imprint (whole numbers held as floats) and what that
    // imprint was made with, so that it can be taken out exactly.
    CVector2 m_flowCell;
    int32_t m_flowMass = 0;
    float m_flowWidth = 0.0f;
    float m_flowHeight = 0.0f;
    CVector2 m_scale = CVector2(1.0f, 1.0f);
    uint16_t m_spareWord = 0;
    bool m_moved = false;
    bool m_bounded = true;
    bool m_heavy = false;
    // The share of its momentum this body keeps in a collision; below 0 the shared
    // g_collisionRestitution. A body that wants its own (the queen's drive pod) sets it here
    // rather than changing the shared one for every body.
    float m_restitution = -1.0f;
};

// The share of the combined momentum a normal body keeps in a collision.
extern float g_collisionRestitution;

// One movement step of a body: force, speed limit, damping and the world's walls.
void IntegrateBody(CPhysicsBody& body);

// Momentum exchange, collision damage and separation of two objects in contact.
void CollideBodies(CGameObject& a, CGameObject& b);
