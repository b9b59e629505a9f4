#pragma once
// The weapons a ship's weapon groups fire: projectile guns and lasers (which can charge a
// shot while the trigger is held), pin beams, and the missile and bomb launchers, which spend
// ammunition from their own stock and then from the ship's ammunition pods. The loadout powers
// them and calls their fire operation with the group's released and held flags.
#include <cstdint>

#include "component.h"

class CChargedWeaponDef;

// The projectile gun and the laser share everything but when they drop their powered mark: a
// gun keeps it until it shoots (so a short tap still shoots once the tap interval is over), a
// laser drops it on every call.
class CChargedWeapon : public CComponent
{
  public:
    CChargedWeapon(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex,
                   bool dropsPowerAlways);
    ~CChargedWeapon() override;

    void Fire(bool released, bool held);
    // Releases a charge once the weapon's group is no longer held.
    void PreUpdate() override;
    void Update() override;
    void SetPowered(bool powered) override { m_powered = powered; }

    bool IsPowered() const { return m_powered; }
    bool IsChargeFull() const;
    const CChargedWeaponDef& GetWeaponDef() const;

    enum Effect
    {
        kWeapon,
        kChargeWeapon,
        kCharge,
        kFullCharge,
        kNumEffects
    };
    EmitterId m_effects[kNumEffects] = {};
    uint32_t m_lastShot = 0;
    // Written by the loadout while the trigger is held.
    float m_charge = 0.0f;
    CVector2 m_launchOffset;

  private:
    bool m_dropsPowerAlways;
    bool m_powered = false;
};

class CProjectileGun final : public CChargedWeapon
{
  public:
    CProjectileGun(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex)
        : CChargedWeapon(definition, loadout, podIndex, false)
    {
    }
};

class CLaser final : public CChargedWeapon
{
  public:
    CLaser(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex)
        : CChargedWeapon(definition, loadout, podIndex, true)
    {
    }
};

// What the pin beam, the launchers and the drone bay share: one shot effect spawned for the
// weapon's life, the time of its last shot, where it fires from and its powered mark.
class CShotWeapon : public CComponent
{
  public:
    CShotWeapon(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex);
    ~CShotWeapon() override;
    void SetPowered(bool powered) override { m_powered = powered; }
    bool IsPowered() const { return m_powered; }

    EmitterId m_effect = kNoEmitter;
    uint32_t m_lastShot = 0;
    CVector2 m_launchOffset;

  protected:
    // One round from the weapon's own stock, else from the first ammunition pod of its kind
    // that has one (missiles for a missile launcher, bombs for a bomb launcher).
    bool TakeRound();

    bool m_powered = false;
};

class CPinBeam final : public CShotWeapon
{
  public:
    using CShotWeapon::CShotWeapon;
    // Keeps its powered mark until it shoots, so a short tap is caught up on.
    void Fire(bool released, bool held);
    void Update() override;
};

class CMissileLauncher final : public CShotWeapon
{
  public:
    using CShotWeapon::CShotWeapon;
    // Spends the launcher's own missiles first, then the ammunition pods'.
    void Fire(bool released, bool held);
    void Update() override;
};

class CBombLauncher final : public CShotWeapon
{
  public:
    using CShotWeapon::CShotWeapon;
    // Fires at the fire rate however the trigger is worked; both flags are ignored.
    void Fire(bool released, bool held);
    // Keeps the bomb's emitter on the hull slot under the pod; a pod without a slot link keeps
    // it at the ship's centre.
    void Update() override;
};
