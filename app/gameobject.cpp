/*
 * Sets up and tears down the base world object: the constructor stamps the kind and marks the
 * object as outside the quadtree, the destructor withdraws its flow-grid imprint through the game
 * context, and every other virtual operation here is an empty default for the object classes to
 * override.
 */
#include "gameobject.h"

#include "flowgrid.h"
#include "gamecontext.h"

CGameObject::CGameObject(int32_t kind)
{
    m_header.m_kind = kind;
    m_header.m_quadTreeLeaf = kNotInQuadTree;
}

CGameObject::~CGameObject()
{
    // An object that leaves the world leaves no push behind in the flow grid.
    if (CFlowGrid* pGrid = GetGameContext().GetFlowGrid())
    {
        // The square handed to the grid is as wide as the body's diameter: a radius of 8 gives a
        // 16 by 16 push.
        const float size = m_body.m_radius * 2.0f;
        pGrid->Push(*this, size, size, true);
    }
}

void CGameObject::OnCollisionResponse(CGameObject&, const CVector2&, const CVector2&) {}
void CGameObject::OnCollision(CGameObject&) {}
bool CGameObject::Damage(int32_t, CGameObject*, int32_t, int32_t) { return false; }
void CGameObject::SetActive(bool) {}
void CGameObject::SetFrozen(bool) {}
void CGameObject::SetDocked(int32_t) {}
void CGameObject::ReadProperties(CBlock&) {}
void CGameObject::ReadDefinition(const char16_t*, CLinkedList<const char16_t*>&) {}
void CGameObject::Load(const char*) {}
void CGameObject::RestoreState(uint32_t) {}
void CGameObject::SaveState(uint32_t&) {}
