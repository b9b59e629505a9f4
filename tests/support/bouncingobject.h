// A drifting rock for physics tests and the object-frame benchmark: it integrates its body,
// places its collision shapes after every move and answers contacts of its shape chain the
// way the real object classes do.
#pragma once

#include <memory>

#include "collisionshape.h"
#include "gameobject.h"
#include "physicsbody.h"

class CBouncingObject : public CGameObject
{
public:
    explicit CBouncingObject(int32_t kind) : CGameObject(kind) {}

    bool Move() override
    {
        IntegrateBody(m_body);
        return m_body.m_moved;
    }
    void PostMove() override
    {
        if (CShapeChain* pShapes = GetCollisionShapes())
            pShapes->SetPosition(m_body.m_position);
    }
    void OnCollision(CGameObject& other) override
    {
        CShapeChain* pShapes = GetCollisionShapes();
        CShapeChain* pOtherShapes = other.GetCollisionShapes();
        CVector2 point;
        CVector2 normal;
        if (pShapes && pOtherShapes && pShapes->Collide(*pOtherShapes, point, normal, nullptr))
        {
            CollideBodies(*this, other);
            other.OnCollisionResponse(*this, point, normal);
        }
    }
};

inline std::unique_ptr<CGameObject> ConstructBouncing(int32_t kind)
{
    return std::make_unique<CBouncingObject>(kind);
}

// Gives an object the radius and the shapes of a round rock: a root circle and, behind it,
// one circle of the same size, as the rocks' data files describe them.
inline void SetRoundShapes(CGameObject& object, float radius)
{
    auto pRoot = std::make_unique<CCollisionCircle>(true);
    pRoot->SetRadius(radius);
    auto pInner = std::make_unique<CCollisionCircle>(false);
    pInner->SetRadius(radius);
    pRoot->Append(std::move(pInner));
    pRoot->SetPosition(object.GetBody().m_position);
    object.GetBody().m_radius = radius;
    object.GetBody().m_pCollisionShapes = std::move(pRoot);
}
