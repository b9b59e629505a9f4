// A drifting rock for physics tests and the object-frame benchmark: it integrates its body
// and answers contacts of its bounding circle the way the real object classes do.
#pragma once

#include <memory>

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
    void OnCollision(CGameObject& other) override
    {
        const float reach = m_body.m_radius + other.GetBody().m_radius;
        if ((other.GetBody().m_position - m_body.m_position).LengthSquared() <= reach * reach)
            CollideBodies(*this, other);
    }
};

inline std::unique_ptr<CGameObject> ConstructBouncing(int32_t kind)
{
    return std::make_unique<CBouncingObject>(kind);
}
