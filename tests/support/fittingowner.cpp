/*
 * A game object that carries the fittings a test block gives it: collision shapes, docking ports,
 * a turret group and engines. LoadFittings reads whichever of these the block has. Move integrates
 * the body, then brings the engines, shapes and ports to the new position. PostMove places the
 * turrets on the ports, and UpdateTurrets picks targets before updating.
 */
#include "fittingowner.h"

#include "blocktree.h"
#include "collisionshape.h"
#include "datablocks.h"

CFittingOwner::CFittingOwner(int32_t kind) : CGameObject(kind)
{
    // Kind 4 gets team 0; every other kind gets team 1.
    m_header.m_team = kind == 4 ? 0 : 1;
}

void CFittingOwner::LoadFittings(const CBlock& block, const CComponentLibrary* parts)
{
    const CBlock* child = nullptr;
    if (block.FindBlock("collision", child))
    {
        m_body.m_pCollisionShapes = ReadCollisionShapes(*child);
        GetObjectShapes(*this)->SetPosition(m_body.m_position);
    }
    if (block.FindBlock("dockingPorts", child))
    {
        // Without numPorts, the port count is the number of child blocks.
        m_portCount = ReadCount(*child, "numPorts", child->GetNumChildren());
        m_ports = std::make_unique<CDockingPort[]>(static_cast<size_t>(m_portCount));
        for (int32_t i = 0; i < m_portCount; ++i)
            m_ports[i].Load(RequireNumberedBlock(*child, "port", i), *this);
    }
    if (block.FindBlock("turretGroup", child))
        m_turrets.Load(*child, *this, parts);
    if (block.FindBlock("engines", child))
        m_engines.Load(*child, *this);
}

bool CFittingOwner::UpdateTurrets(const CPtrList& candidates)
{
    m_turrets.SelectTargets(*this, candidates, false);
    return m_turrets.Update(*this);
}

bool CFittingOwner::Move()
{
    // The engines get the force as it stood before integration.
    m_lastForce = m_body.m_force;
    IntegrateBody(m_body);
    m_engines.Update(*this, m_lastForce);
    if (CCollisionShape* shapes = GetObjectShapes(*this))
        shapes->SetPosition(m_body.m_position);
    for (int32_t i = 0; i < m_portCount; ++i)
        m_ports[i].Update(m_body.m_position, m_body.m_angle, *this);
    // Always false.
    return false;
}

void CFittingOwner::PostMove()
{
    m_turrets.PlaceTurrets(*this, m_ports.get(), m_portCount);
}
