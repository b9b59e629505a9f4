#pragma once
// The gun turrets of a big object: the home station, motherships and bosses. The owner hands the
// group its nearby objects every so often; the group chooses a target for each turret by the
// turret's sort (gem vacuums take gems, mining turrets rocks, plain turrets what comes at them),
// turns and fires the turrets every frame, keeps them on the owner and takes the hits on them.
// The station's turrets come from the economy's five turret slots, the others from the owner's
// data file.
#include <cstdint>
#include <memory>

#include "spritedef.h"
#include "turret.h"

class CBlock;
class CComponentLibrary;
class CDockingPort;
class CGameObject;
class CPtrList;
class CVector2;

class CTurretGroup
{
public:
    CTurretGroup() = default;
    CTurretGroup(const CTurretGroup&) = delete;
    CTurretGroup& operator=(const CTurretGroup&) = delete;

    // Reads a "turretGroup" block. A station's turrets (at most the economy's five) are built
    // from its slots and the turret parts (the running level's unless given), each at the
    // "turretPos" of its "turret%i" block; any other owner's come from the "def%i" sprite
    // definitions and "turret%i" blocks. A missing block is a fatal data error.
    void Load(const CBlock& block, CGameObject& owner, const CComponentLibrary* parts = nullptr);

    // Shows or hides the living turrets that are not disabled.
    void SetVisible(bool visible);
    // After every move of the owner: living turrets at their place on the owner (or on the
    // sprite of their docking port's track; the port array may be none), at the owner's scale,
    // their shots with them; destroyed ones hidden.
    void PlaceTurrets(CGameObject& owner, CDockingPort* ports, int32_t portCount);
    // Chooses every living, enabled turret's target among the candidates (ids); with hold fire
    // every target is dropped.
    void SelectTargets(CGameObject& owner, const CPtrList& candidates, bool holdFire);
    // The only candidate, or the nearest of several, that suits the turret's sort.
    void SelectOnlyTarget(CTurret& turret, CGameObject& owner, ObjectId candidate);
    void SelectBestTarget(CTurret& turret, CGameObject& owner, const CPtrList& candidates);
    // Each frame: flashes end, charge effects show, turrets with a live target aim and fire (a
    // sweeping one sweeps), and the turrets' collision shapes follow them. Returns the fire
    // result of the last turret that had a live target; false when none had.
    bool Update(CGameObject& owner);
    // A hit on the owner: the turret of that index, or (index -1) every living turret whose tag
    // (or, when asked, owning tag) the owner's last hit shape carries, loses the amount; one that
    // reaches 0 goes with its death effect. True when a turret took the hit.
    bool Damage(CGameObject& owner, int32_t amount, bool useOwningTag, int32_t index);
    // Disables (or enables) one turret, or with index -1 the whole group. Disabling ends the
    // turret's hit flash and resets its effects.
    void Disable(bool on, int32_t index);
    // The gems the gem vacuums took in come out at the position (a mothership's death).
    void EjectGems(const CVector2& position);
    int32_t CountLiveTurrets() const;

    int32_t GetTurretCount() const { return m_turretCount; }
    CTurret* GetTurret(int32_t index);
    bool IsDisabled() const { return m_disabled; }

private:
    // Whether a turret of the group other than this one, and not disabled, aims at the id.
    bool IsTaken(const CTurret& turret, ObjectId candidate) const;
    // The pass rules the turret's sort sets for a candidate of several; see SelectBestTarget.
    bool Suits(const CTurret& turret, CGameObject& owner, CGameObject& candidate) const;
    // Loses the target and lets the shot rest.
    static void Drop(CTurret& turret);
    void DestroyTurret(CTurret& turret, CGameObject& owner, bool hitThroughTag);

    // Declared before the turrets, whose sprites point into them, so that they go last.
    std::unique_ptr<CSpriteDef[]> m_spriteDefs;
    int32_t m_spriteDefCount = 0;
    std::unique_ptr<CTurret[]> m_turrets;
    int32_t m_turretCount = 0;
    bool m_disabled = false;
};
