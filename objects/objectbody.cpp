#include "objectbody.h"

#include "collisionshape.h"
#include "compositebody.h"
#include "gameobject.h"

void TakeCollisionChain(CGameObject& object, CCompositeBody& body)
{
    CPhysicsBody& physics = object.GetBody();
    // From here on the physics body holds the chain.
    physics.m_pCollisionShapes = body.TakeCollisionShapes();
    // A chain with no root shape changes neither the radius nor any position.
    if (auto* root = CCollisionShape::FromChain(physics.m_pCollisionShapes.get()))
    {
        if (root->IsCircle())
            physics.m_radius = static_cast<CCollisionCircle*>(root)->GetRadius();
        // Only the root shape is moved to the object. A root that is not a circle leaves the
        // radius as it was.
        root->SetPosition(physics.m_position);
    }
}

bool RespondToContact(CGameObject& object, CGameObject& other, CVector2& point)
{
    CShapeChain* mine = object.GetCollisionShapes();
    CShapeChain* theirs = other.GetCollisionShapes();
    if (mine == nullptr || theirs == nullptr)
        return false;
    CVector2 normal;
    if (!mine->Collide(*theirs, point, normal, nullptr))
        return false;
    // The bodies collide before the other object responds. The normal it gets comes from testing
    // this object's chain against its chain.
    CollideBodies(object, other);
    other.OnCollisionResponse(object, point, normal);
    return true;
}
