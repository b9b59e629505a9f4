#pragma once
// The equipment of the flying player ship, built from its design when the ship loads: one
// runtime component per pod, the hull, the built-in tractor beam, the shield and the cargo
// hold. Every frame the ship writes its thrust, trigger and tractor requests here; the energy
// balance then shares this frame's energy out in a fixed order (engines with boost last,
// tractor beam, group 1, group 2, shield, battery recharge) and marks what may act as
// powered, and the firing pass fires the powered weapons and updates every part. Energy
// figures are per frame: per-second values of the definitions are divided by the frame rate.
#include <array>
#include <cstdint>
#include <memory>

#include "cargohold.h"
#include "component.h"
#include "shipconfig.h"
#include "shipshield.h"

class CComponentLibrary;
class CGameObject;

class CShipLoadout
{
  public:
    // The owner is the ship object the parts place their effects on; null in a loadout that
    // is only weighed.
    CShipLoadout(CShipConfig* config, const CComponentLibrary* library, CGameObject* owner);
    ~CShipLoadout();
    CShipLoadout(const CShipLoadout&) = delete;
    CShipLoadout& operator=(const CShipLoadout&) = delete;

    // The hull's mass and the mass of every pod's definition.
    int32_t GetTotalMass() const;
    // The first engine's velocity limit; 0 without an engine.
    int32_t GetVelocityLimit() const;
    // The first engine's damping, raised toward full damping as the ship outweighs what its
    // engines are rated to move.
    float GetInertialDampening() const;
    // Turns the unit facing vector into this frame's thrust force.
    void ApplyThrust(CVector2& force) const;
    int32_t CountCargoPods() const;
    // One missile (WEAPON_MISSILE) or bomb (BOMB) from the first ammunition pod that has one.
    bool TakeAmmo(int32_t type);
    // At the station: every part whose definition carries ammunition is filled again.
    void RefillAmmo();

    void SetThrust(bool on, bool forward, bool boost);
    void SetGroup1Trigger(bool down, bool released, bool held);
    void SetGroup2Trigger(bool down, bool released, bool held);
    void SetTractorBeam(bool on) { m_tractorOn = on; }

    void UpdateEnergy();
    void FireWeaponGroups();

    CShipConfig* GetConfig() const { return m_pConfig; }
    CGameObject* GetOwner() const { return m_pOwner; }
    // The component of a pod record, null for an empty record or an index outside the design.
    CComponent* GetPod(int32_t podIndex) const;
    CComponent* GetHull() const { return m_pHull.get(); }
    CComponent* GetTractorBeam() const { return m_pTractorBeam.get(); }

    float m_overloadRatio = 0.0f;
    CShipShield m_shield;
    CCargoHold m_cargoHold;
    float m_generatorOutput = 0.0f;
    float m_surplus = 0.0f;
    float m_batteryCapacity = 0.0f;
    float m_batteryEnergy = 0.0f;
    bool m_thrust = false;
    bool m_boost = false;
    bool m_reverse = false;
    bool m_group1Down = false;
    bool m_group1Held = false;
    bool m_group1Released = false;
    bool m_group2Down = false;
    bool m_group2Held = false;
    bool m_group2Released = false;
    bool m_tractorOn = false;
    bool m_ammoLow = false;
    bool m_ammoEmpty = false;
    // Which sides beside the ship the first two drone bays took.
    bool m_droneSide1Claimed = false;
    bool m_droneSide2Claimed = false;

  private:
    // This frame's energy: the generators' E first, then the battery pool B.
    struct CEnergy
    {
        float generator = 0.0f;
        float pool = 0.0f;
        float Available() const { return generator + pool; }
        void Pay(float amount);
        void PayClamped(float amount);
        // Pays what is available of the amount, at most the amount, and hands back how much.
        float PayCharge(float amount);
    };

    std::unique_ptr<CComponent> CreatePod(const CComponentDef* definition, int32_t podIndex);
    void UpdateGroupEnergy(const CWeaponGroup& group, bool down, bool released, bool held, CEnergy& energy);
    void FireGroup(const CWeaponGroup& group, bool released, bool held);
    float PerFrame(float perSecond) const;

    CShipConfig* m_pConfig;
    const CComponentLibrary* m_pLibrary;
    CGameObject* m_pOwner;
    std::unique_ptr<CComponent> m_pHull;
    std::array<std::unique_ptr<CComponent>, CShipConfig::kMaxPods> m_pods;
    int32_t m_podCount = 0;
    std::unique_ptr<CComponent> m_pTractorBeam;
};
