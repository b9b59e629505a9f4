/*
 * Fire and update logic for a ship's weapons, driven by the loadout, which sets each weapon's
 * powered mark and calls Fire with its group's released and held flags. ShotDue decides whether a
 * trigger state allows a shot, gating held fire on the definition's fire rate and taps on its tap
 * interval through CComponent::AllowsShot. A shot stamps the last-shot time, moves the shot
 * emitter to the launch offset and starts it. Charged weapons also zero their charge on a shot,
 * and in PreUpdate they release a full charge once their group's trigger is let go.
 */
#include "weapons.h"

#include "componentdefs.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"
#include "shipconfig.h"
#include "shiploadout.h"

namespace
{
const CWeaponDef& WeaponDef(const CComponentDef* definition)
{
    // This is a static_cast, so the definition must really be a CWeaponDef.
    return static_cast<const CWeaponDef&>(*definition);
}

// Held fire needs the trigger held; tap fire fires while neither flag is set, so a powered
// weapon catches up on a tap once its tap interval has passed. Never in a released frame.
bool ShotDue(const CWeaponDef& def, bool released, bool held, bool automaticAllowed, uint32_t lastShot,
             bool (*allows)(float, uint32_t))
{
    if (released)
        return false;
    // When automaticAllowed is false, held fire never shoots; charged weapons pass false, so a
    // held trigger only builds charge.
    if (held)
        return automaticAllowed && allows(def.m_fireRateSec, lastShot);
    return allows(def.m_maxTapSec, lastShot);
}
} // namespace

CChargedWeapon::CChargedWeapon(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex,
                               bool dropsPowerAlways)
    : CComponent(definition, loadout, podIndex), m_dropsPowerAlways(dropsPowerAlways)
{
    // Fire tests the kChargeWeapon and kWeapon slots against kNoEmitter, to tell a charging weapon
    // from a plain one and to skip a weapon with no shot effect.
    const CChargedWeaponDef& def = GetWeaponDef();
    m_effects[kWeapon] = SpawnEffect(def.m_weaponEffect);
    m_effects[kChargeWeapon] = SpawnEffect(def.m_chargeWeaponEffect);
    m_effects[kCharge] = SpawnEffect(def.m_chargeEffect);
    m_effects[kFullCharge] = SpawnEffect(def.m_fullChargeEffect);
}

CChargedWeapon::~CChargedWeapon()
{
    for (EmitterId emitter : m_effects)
        StopEffect(emitter);
}

const CChargedWeaponDef& CChargedWeapon::GetWeaponDef() const
{
    return static_cast<const CChargedWeaponDef&>(*m_pDefinition);
}

bool CChargedWeapon::IsChargeFull() const
{
    return IsNearZero(static_cast<float>(GetWeaponDef().m_chargeEnergyNeeded) - m_charge);
}

void CChargedWeapon::Fire(bool released, bool held)
{
    // A laser loses its powered mark on every call, before anything else.
    if (m_dropsPowerAlways)
        m_powered = false;
    // A weapon counts as charged when it has a charge-weapon emitter, and for it the powered mark
    // also drops on every call.
    const bool charged = m_effects[kChargeWeapon] != kNoEmitter;
    if (charged)
    {
        if (!m_dropsPowerAlways)
            m_powered = false;
        // A held trigger starts the charge effect, or the full-charge effect once the charge is
        // full; the plain charge effect is reset when full, so only one of the two shows.
        const EmitterId running = IsChargeFull() ? m_effects[kFullCharge] : m_effects[kCharge];
        if (held && !IsEffectRunning(running))
            StartEffect(running);
        if (IsChargeFull())
            ResetEffect(m_effects[kCharge]);
    }
    if (m_effects[kWeapon] == kNoEmitter)
        return;
    // Passing !charged as automaticAllowed means a charged weapon fires here only on taps; its
    // charged shot comes from PreUpdate.
    if (!ShotDue(GetWeaponDef(), released, held, !charged, m_lastShot, &CComponent::AllowsShot))
        return;
    if (!m_dropsPowerAlways)
        m_powered = false;
    m_lastShot = GameTime();
    PlaceOnShip(m_effects[kWeapon], m_launchOffset);
    StartEffect(m_effects[kWeapon]);
    // Any charge built so far is lost when a normal shot fires.
    m_charge = 0.0f;
}

void CChargedWeapon::PreUpdate()
{
    const CShipConfig* config = m_pLoadout->GetConfig();
    const bool inGroup1 = config->IsInWeaponGroup(1, m_podIndex);
    const bool inGroup2 = config->IsInWeaponGroup(2, m_podIndex);
    // A pod in group 1 is judged by group 1 alone. Group 2 matters only for pods outside group 1,
    // and a pod in neither group never releases.
    const bool release =
        (inGroup1 && !m_pLoadout->m_group1Held) || (!inGroup1 && inGroup2 && !m_pLoadout->m_group2Held);
    if (!release)
        return;
    ResetEffect(m_effects[kCharge]);
    ResetEffect(m_effects[kFullCharge]);
    // Only a full charge fires on release; a partial charge only has its effects reset, and
    // m_charge is kept.
    if (IsChargeFull() && m_effects[kChargeWeapon] != kNoEmitter)
    {
        StartEffect(m_effects[kChargeWeapon]);
        m_charge = 0.0f;
    }
}

void CChargedWeapon::Update()
{
    for (EmitterId emitter : m_effects)
        PlaceOnShip(emitter, m_launchOffset);
}

CShotWeapon::CShotWeapon(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex)
    : CComponent(definition, loadout, podIndex), m_effect(SpawnEffect(WeaponDef(definition).m_weaponEffect))
{
}

CShotWeapon::~CShotWeapon()
{
    StopEffect(m_effect);
}

// The weapon's own stock is used first; only when it is at 0 does the loadout supply ammunition of
// the definition's type.
bool CShotWeapon::TakeRound()
{
    if (m_ammo > 0)
    {
        --m_ammo;
        return true;
    }
    return m_pLoadout->TakeAmmo(m_pDefinition->GetType());
}

void CPinBeam::Fire(bool released, bool held)
{
    if (m_effect == kNoEmitter)
        return;
    if (!ShotDue(WeaponDef(m_pDefinition), released, held, true, m_lastShot, &CComponent::AllowsShot))
        return;
    m_powered = false;
    m_lastShot = GameTime();
    PlaceOnShip(m_effect, m_launchOffset);
    StartEffect(m_effect);
}

void CPinBeam::Update()
{
    PlaceOnShip(m_effect, m_launchOffset);
}

void CMissileLauncher::Fire(bool released, bool held)
{
    // The launcher drops its powered mark before any test, so a tap that is not yet due is lost.
    m_powered = false;
    if (!ShotDue(WeaponDef(m_pDefinition), released, held, true, m_lastShot, &CComponent::AllowsShot))
        return;
    if (!TakeRound())
        return;
    m_lastShot = GameTime();
    PlaceOnShip(m_effect, m_launchOffset);
    StartEffect(m_effect);
}

void CMissileLauncher::Update()
{
    PlaceOnShip(m_effect, m_launchOffset);
}

void CBombLauncher::Fire(bool, bool)
{
    m_powered = false;
    // Only the fire rate, an emitter and a round gate a bomb.
    if (m_effect == kNoEmitter || !AllowsShot(WeaponDef(m_pDefinition).m_fireRateSec, m_lastShot))
        return;
    if (!TakeRound())
        return;
    m_lastShot = GameTime();
    // Every bomb leaves from the ship's centre.
    PlaceOnShip(m_effect, CVector2());
    StartEffect(m_effect);
}

void CBombLauncher::Update()
{
    // Between shots, the emitter follows the hull slot offset.
    PlaceOnShip(m_effect, GetHullSlotOffset());
}
