#pragma once
// The live parts of the flying player ship: one runtime component per pod of its design, plus
// the hull and the built-in tractor beam. A component points at its fixed definition and
// carries what changes in flight (health, ammunition, timers, the effects it fires). The
// loadout owns them and drives them each frame: PreUpdate during the energy balance, a powered
// mark for the parts it can supply, the fire operation of powered weapons, then Update.
// This header holds the base, the passive kinds whose work the loadout does, and the two
// rules every weapon shares (shot timing and placing an effect on the ship).
#include <cstdint>
#include <string>

#include "componentdef.h"
#include "effectsinterface.h"
#include "vector2.h"

class CGameObject;
class CShipLoadout;

class CComponent
{
  public:
    CComponent(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex);
    virtual ~CComponent() = default;
    CComponent(const CComponent&) = delete;
    CComponent& operator=(const CComponent&) = delete;

    // Before the energy balance shares out this frame's energy.
    virtual void PreUpdate() {}
    // After the powered weapons have fired: effects follow the ship, drones fly.
    virtual void Update() {}
    // The loadout supplied the part for this frame; only the parts that act keep the mark.
    virtual void SetPowered(bool) {}

    const CComponentDef* GetDefinition() const { return m_pDefinition; }
    int32_t GetPodIndex() const { return m_podIndex; }
    uint32_t GetHealth() const { return m_health; }
    // -1 when the definition gives the part no ammunition.
    int32_t GetAmmo() const { return m_ammo; }
    void SetAmmo(int32_t ammo) { m_ammo = ammo; }

  protected:
    // A shot at rate r (shots per second) is due once more than 1000 / r ms of game time have
    // passed since the last one; a rate of 0 never allows one.
    static bool AllowsShot(float rate, uint32_t lastShot);
    static uint32_t GameTime();
    // An emitter of the named effect owned by the ship and kept by the manager for the part's
    // life; none for an empty name or without an effect manager.
    EmitterId SpawnEffect(const std::string& name) const;
    // Turns the emitter with the ship, puts it at the offset rotated into the ship's frame and
    // sends it at the ship's velocity per second. Nothing without an emitter or a ship.
    void PlaceOnShip(EmitterId emitter, const CVector2& offset) const;
    // The launch offset of the hull slot under the part's pod; (0, 0) for a pod without a slot
    // link. The loadout links the slots after it builds the pods, so the link is read each time.
    CVector2 GetHullSlotOffset() const;
    void StartEffect(EmitterId emitter) const;
    void ResetEffect(EmitterId emitter) const;
    bool IsEffectRunning(EmitterId emitter) const;
    void StopEffect(EmitterId emitter) const;
    CGameObject* GetShip() const;

    const CComponentDef* m_pDefinition;
    CShipLoadout* m_pLoadout;
    uint32_t m_health;
    int32_t m_podIndex;
    int32_t m_ammo;
};

// The passive kinds: the loadout reads their definitions in its energy balance.
class CEngine final : public CComponent
{
  public:
    using CComponent::CComponent;
};

class CGenerator final : public CComponent
{
  public:
    using CComponent::CComponent;
};

class CBattery final : public CComponent
{
  public:
    using CComponent::CComponent;
    // Filled and drained by the loadout.
    float m_storedEnergy = 0.0f;
};

class CHull final : public CComponent
{
  public:
    using CComponent::CComponent;
};

class CShield final : public CComponent
{
  public:
    using CComponent::CComponent;
};

class CAmmoMissile final : public CComponent
{
  public:
    using CComponent::CComponent;
};

class CAmmoBomb final : public CComponent
{
  public:
    using CComponent::CComponent;
};

class CCargoPod final : public CComponent
{
  public:
    using CComponent::CComponent;
};
