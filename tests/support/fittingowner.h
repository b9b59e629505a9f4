#pragma once
// A big object of the tests' own that carries the three fittings as the station, motherships and
// bosses do: a collision chain, a row of docking ports, a turret group and an engine group, read
// from one block, and moved, updated and placed in the order the big objects use. Its force is
// set by the test.
#include <cstdint>
#include <memory>

#include "dockingport.h"
#include "enginegroup.h"
#include "gameobject.h"
#include "turretgroup.h"

class CBlock;
class CComponentLibrary;
class CPtrList;

class CFittingOwner : public CGameObject
{
public:
    explicit CFittingOwner(int32_t kind);

    // Reads the optional "collision" chain, then "dockingPorts" ("numPorts" and "port%i"),
    // "turretGroup" and "engines", each when present.
    void LoadFittings(const CBlock& block, const CComponentLibrary* parts = nullptr);

    // The candidates go to the turrets, which then aim and fire; the result is the group's.
    bool UpdateTurrets(const CPtrList& candidates);
    // The physics step with the force the test set, the engines, the shapes and the ports.
    bool Move() override;
    // The turrets onto their places.
    void PostMove() override;
    void SetActive(bool active) override { m_header.m_active = active; }
    void SetFrozen(bool frozen) override { m_header.m_frozen = frozen; }

    CDockingPort& Port(int32_t index) { return m_ports[index]; }
    int32_t GetPortCount() const { return m_portCount; }

    std::unique_ptr<CDockingPort[]> m_ports;
    int32_t m_portCount = 0;
    CTurretGroup m_turrets;
    CEngineGroup m_engines;
    // The force the engines were last shown.
    CVector2 m_lastForce;
};
