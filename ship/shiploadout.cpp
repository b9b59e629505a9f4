/*
 * Builds a ship's runtime equipment from its design and shares out each frame's energy among it.
 * The constructor makes one component per pod record through CreatePod and links each record to
 * the hull slot at its top-left cell. It also gives launchers their launch offsets, builds the
 * built-in beam from the library's first gravity beam, and works out how far the ship's mass
 * exceeds what its engines are rated for. Each frame UpdateEnergy pays engines, tractor, both
 * weapon groups and the shield from a CEnergy that holds generator output and the battery pool,
 * calling SetPowered(true) on what it could pay for. FireWeaponGroups fires only the weapons that
 * report powered, so the energy pass comes first.
 */
#include "shiploadout.h"

#include <algorithm>

#include "componentdefs.h"
#include "componentlibrary.h"
#include "dronebay.h"
#include "gamecontext.h"
#include "gravitybeam.h"
#include "hulldef.h"
#include "weapons.h"
#include "worldinterface.h"

namespace
{
// UpdateGroupEnergy static_casts any pod that passes this test to CChargedWeapon.
bool IsChargedType(ComponentType type)
{
    return type == COMPONENT_WEAPON_PROJECTILE_GUN || type == COMPONENT_WEAPON_LASER;
}

// Weapons that draw their energy requirement whenever their group's trigger acts.
bool DrawsShotEnergy(ComponentType type)
{
    // Gravity beams, shields, engines and passive parts return false here, so a group trigger
    // charges them nothing.
    return type == COMPONENT_WEAPON_PROJECTILE_GUN || type == COMPONENT_WEAPON_MISSILE ||
           type == COMPONENT_BOMB || type == COMPONENT_DRONE || type == COMPONENT_WEAPON_LASER ||
           type == COMPONENT_WEAPON_PINBEAM;
}

// False when no zone manager is in play, so the free built-in beam at a boss node needs a running
// world.
bool IsAtBossNodeInPlay()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr && IsAtBossNode(world->GetNodes());
}
} // namespace

// Generator output pays first and any shortfall comes out of the pool, which may go negative; e.g.
// generator 2, pool 5, pay 3 leaves generator 0, pool 4.
void CShipLoadout::CEnergy::Pay(float amount)
{
    generator -= amount;
    if (generator < 0.0f)
    {
        pool += generator;
        generator = 0.0f;
    }
}

// A shortfall beyond both sources is dropped: generator 1, pool 1, pay 5 leaves both at 0 instead
// of a pool of -3.
void CShipLoadout::CEnergy::PayClamped(float amount)
{
    Pay(amount);
    if (pool < 0.0f)
        pool = 0.0f;
}

// With generator 1, pool 2 and amount 5, Pay leaves the pool at -2, so the amount drops to 3 and
// both sources end at 0; callers add the returned value to the store they are filling.
float CShipLoadout::CEnergy::PayCharge(float amount)
{
    Pay(amount);
    if (pool < 0.0f)
    {
        amount += pool;
        pool = 0.0f;
        generator = 0.0f;
    }
    return amount;
}

CShipLoadout::CShipLoadout(CShipConfig* config, const CComponentLibrary* library, CGameObject* owner)
    : m_pConfig(config), m_pLibrary(library), m_pOwner(owner)
{
    // The hull is optional; without a hull definition m_pHull stays null and every pod record's
    // hull slot ends null.
    const CHullDef* hull = m_pConfig->GetHullDef();
    if (hull != nullptr)
        m_pHull = std::make_unique<CHull>(hull, this, 0);
    for (int32_t i = 0; i < m_pConfig->m_numPods; ++i)
    {
        CShipConfigPod& record = m_pConfig->m_pods[i];
        const CComponentDef* def = m_pConfig->GetPodDef(i);
        m_pods[i] = def != nullptr ? CreatePod(def, i) : nullptr;
        // Only the first shield pod sets the shared shield's definition and radius; later shield
        // pods still add capacity in UpdateEnergy.
        if (def != nullptr && def->GetType() == COMPONENT_SHIELD && m_shield.m_pDefinition == nullptr)
        {
            m_shield.m_pDefinition = static_cast<const CShieldDef*>(def);
            m_shield.m_radius = m_shield.m_pDefinition->m_radius;
        }
        // Cleared first so that a record whose cell matches no slot ends null; the first slot at
        // exactly that position wins.
        record.m_pHullSlot = nullptr;
        if (hull != nullptr)
        {
            for (const CHullSlot& slot : hull->m_slots)
            {
                if (slot.m_position == record.m_topLeft)
                {
                    record.m_pHullSlot = &slot;
                    break;
                }
            }
        }
        // Follows the loop index, so it ends equal to m_numPods even when trailing records are
        // empty; empty records keep a null component.
        m_podCount = i + 1;
    }
    // Charged weapons, missile launchers and pin beams take their launch offset from the design at
    // the pod's top-left cell; other parts get none.
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        CComponent* pod = m_pods[i].get();
        const CVector2& cell = m_pConfig->m_pods[i].m_topLeft;
        if (auto* weapon = dynamic_cast<CChargedWeapon*>(pod))
            m_pConfig->GetLaunchOffset(cell, weapon->m_launchOffset);
        else if (pod != nullptr && (dynamic_cast<CMissileLauncher*>(pod) || dynamic_cast<CPinBeam*>(pod)))
            m_pConfig->GetLaunchOffset(cell, static_cast<CShotWeapon*>(pod)->m_launchOffset);
    }
    // The level checks at load that it defines a gravity beam; a library without one leaves
    // the ship without the built-in beam rather than with a beam of no definition.
    const CComponentCategory* beams =
        m_pLibrary != nullptr ? m_pLibrary->GetCategory(COMPONENT_GRAVITY_BEAM) : nullptr;
    // The built-in beam gets pod index 0 even though it fills no pod slot.
    if (const CComponentDef* beam = beams != nullptr ? beams->GetItem(0) : nullptr)
        m_pTractorBeam = CreatePod(beam, 0);

    // The ship's total mass is compared against the rated mass summed over all engines: rated 100
    // and mass 150 give a ratio of (150-100)/100 = 0.5, while a mass at or below the rated mass
    // leaves 0.
    int32_t rated = 0;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        if (m_pods[i] != nullptr && m_pods[i]->GetDefinition()->GetType() == COMPONENT_ENGINE)
            rated += static_cast<const CEngineDef*>(m_pods[i]->GetDefinition())->m_massDampingRated;
    }
    const int32_t total = GetTotalMass();
    if (total > rated)
    {
        // A ship with no rated mass at all counts as hopelessly overloaded.
        m_overloadRatio = rated == 0 ? 2.0f : static_cast<float>(total - rated) / static_cast<float>(rated);
        if (m_overloadRatio < 0.0f)
            m_overloadRatio = 0.0f;
    }
}

// The shield's effects are stopped here, before the members are destroyed.
CShipLoadout::~CShipLoadout()
{
    m_shield.StopEffects();
}

// Maps a definition's type to its runtime class; types with no case get a plain CComponent, which
// still counts in the mass, ammunition and update loops.
std::unique_ptr<CComponent> CShipLoadout::CreatePod(const CComponentDef* definition, int32_t podIndex)
{
    switch (definition->GetType())
    {
    case COMPONENT_ENGINE:
        return std::make_unique<CEngine>(definition, this, podIndex);
    case COMPONENT_GENERATOR:
        return std::make_unique<CGenerator>(definition, this, podIndex);
    case COMPONENT_BATTERY:
        return std::make_unique<CBattery>(definition, this, podIndex);
    case COMPONENT_WEAPON_PROJECTILE_GUN:
        return std::make_unique<CProjectileGun>(definition, this, podIndex);
    case COMPONENT_WEAPON_MISSILE:
        return std::make_unique<CMissileLauncher>(definition, this, podIndex);
    case COMPONENT_SHIELD:
        return std::make_unique<CShield>(definition, this, podIndex);
    case COMPONENT_BOMB:
        return std::make_unique<CBombLauncher>(definition, this, podIndex);
    case COMPONENT_DRONE:
        return std::make_unique<CDroneBay>(definition, this, podIndex);
    case COMPONENT_WEAPON_LASER:
        return std::make_unique<CLaser>(definition, this, podIndex);
    case COMPONENT_WEAPON_PINBEAM:
        return std::make_unique<CPinBeam>(definition, this, podIndex);
    case COMPONENT_AMMO_MISSILE:
        return std::make_unique<CAmmoMissile>(definition, this, podIndex);
    case COMPONENT_AMMO_BOMB:
        return std::make_unique<CAmmoBomb>(definition, this, podIndex);
    case COMPONENT_CARGO:
        return std::make_unique<CCargoPod>(definition, this, podIndex);
    case COMPONENT_GRAVITY_BEAM:
        return std::make_unique<CGravityBeam>(definition, this, podIndex);
    default:
        return std::make_unique<CComponent>(definition, this, podIndex);
    }
}

CComponent* CShipLoadout::GetPod(int32_t podIndex) const
{
    return podIndex >= 0 && podIndex < m_podCount ? m_pods[podIndex].get() : nullptr;
}

int32_t CShipLoadout::GetTotalMass() const
{
    // Empty pod records add nothing, and the built-in tractor beam's mass is not counted.
    int32_t mass = m_pHull != nullptr ? static_cast<int32_t>(m_pHull->GetDefinition()->m_mass) : 0;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        if (m_pods[i] != nullptr)
            mass += static_cast<int32_t>(m_pods[i]->GetDefinition()->m_mass);
    }
    return mass;
}

int32_t CShipLoadout::GetVelocityLimit() const
{
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        if (m_pods[i] != nullptr && m_pods[i]->GetDefinition()->GetType() == COMPONENT_ENGINE)
            return static_cast<const CEngineDef*>(m_pods[i]->GetDefinition())->m_velocityLimit;
    }
    return 0;
}

// Takes the first engine with non-zero damping and blends it toward 1 by the overload ratio:
// damping 0.2 with ratio 0.5 gives 0.2 + 0.8*0.5 = 0.6. A ratio above 1 gives 1, and damping of 1
// or more is returned unchanged.
float CShipLoadout::GetInertialDampening() const
{
    float damping = 0.0f;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        if (m_pods[i] == nullptr || m_pods[i]->GetDefinition()->GetType() != COMPONENT_ENGINE)
            continue;
        const float value = static_cast<const CEngineDef*>(m_pods[i]->GetDefinition())->m_inertialDampening;
        if (value != 0.0f)
        {
            damping = value;
            break;
        }
    }
    if (damping >= 1.0f)
        return damping;
    if (m_overloadRatio > 1.0f)
        return 1.0f;
    return damping + (1.0f - damping) * m_overloadRatio;
}

// Scales the facing vector by the summed thrust of all engines, doubled while boosting forward.
// Reverse flips and halves it: thrust 40 in reverse gives -20 times the facing.
void CShipLoadout::ApplyThrust(CVector2& force) const
{
    // With neither thrust nor reverse the force is zeroed, so the facing vector never passes
    // through as a force.
    if (!m_thrust && !m_reverse)
    {
        force = CVector2();
        return;
    }
    int32_t thrust = 0;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        if (m_pods[i] != nullptr && m_pods[i]->GetDefinition()->GetType() == COMPONENT_ENGINE)
            thrust += static_cast<const CEngineDef*>(m_pods[i]->GetDefinition())->m_thrust;
    }
    if (m_thrust && m_boost)
        thrust *= 2;
    force *= static_cast<float>(thrust);
    if (m_reverse)
        force *= -0.5f;
}

int32_t CShipLoadout::CountCargoPods() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        if (m_pods[i] != nullptr && m_pods[i]->GetDefinition()->GetType() == COMPONENT_CARGO)
            ++count;
    }
    return count;
}

// Draws only from dedicated ammunition pods in design order, never from a launcher's own stock;
// any other type returns false without a search.
bool CShipLoadout::TakeAmmo(int32_t type)
{
    ComponentType podType = COMPONENT_NONE;
    if (type == COMPONENT_WEAPON_MISSILE)
        podType = COMPONENT_AMMO_MISSILE;
    else if (type == COMPONENT_BOMB)
        podType = COMPONENT_AMMO_BOMB;
    else
        return false;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        CComponent* pod = m_pods[i].get();
        if (pod != nullptr && pod->GetDefinition()->GetType() == podType && pod->GetAmmo() > 0)
        {
            pod->SetAmmo(pod->GetAmmo() - 1);
            return true;
        }
    }
    return false;
}

void CShipLoadout::RefillAmmo()
{
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        CComponent* pod = m_pods[i].get();
        // Parts whose definition ammunition is 0 or less are left alone.
        if (pod != nullptr && pod->GetDefinition()->m_ammo > 0)
            pod->SetAmmo(pod->GetDefinition()->m_ammo);
    }
}

// Boost only latches on: a forward request without boost keeps an earlier boost, and only
// releasing or reversing clears it here; UpdateEnergy also clears it when energy runs short.
void CShipLoadout::SetThrust(bool on, bool forward, bool boost)
{
    if (!on)
    {
        m_thrust = m_reverse = m_boost = false;
    }
    else if (forward)
    {
        m_thrust = true;
        m_reverse = false;
        if (boost)
            m_boost = true;
    }
    else
    {
        m_reverse = true;
        m_thrust = m_boost = false;
    }
}

// UpdateGroupEnergy reads these: down or released makes the group pay shot costs this frame, and
// held charges charged weapons and powers launchers again.
void CShipLoadout::SetGroup1Trigger(bool down, bool released, bool held)
{
    m_group1Down = down;
    m_group1Released = released;
    m_group1Held = held;
}

void CShipLoadout::SetGroup2Trigger(bool down, bool released, bool held)
{
    m_group2Down = down;
    m_group2Released = released;
    m_group2Held = held;
}

// At 60 frames per second, 120 per second becomes 2 per frame.
float CShipLoadout::PerFrame(float perSecond) const
{
    return perSecond / static_cast<float>(GetGameContext().GetFrameRate());
}

void CShipLoadout::UpdateEnergy()
{
    // Shield capacity, ammunition warnings and battery capacity are rebuilt from scratch each
    // frame by the pod pass below.
    m_shield.m_capacity = 0.0f;
    m_ammoLow = m_ammoEmpty = false;
    m_batteryCapacity = 0.0f;

    // Starts empty; generators fill its generator part and batteries move their stored energy into
    // the pool, which is handed back to the batteries at the end.
    CEnergy energy;
    float engineNeed = 0.0f;
    float beamNeed = 0.0f;
    CComponent* beamPod = nullptr;
    bool hasShieldPod = false;
    int32_t missiles = 0;
    int32_t missileMax = 0;
    int32_t bombs = 0;
    int32_t bombMax = 0;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        CComponent* pod = m_pods[i].get();
        if (pod == nullptr)
            continue;
        const CComponentDef* def = pod->GetDefinition();
        switch (def->GetType())
        {
        case COMPONENT_ENGINE:
            engineNeed += PerFrame(static_cast<float>(def->m_energyRequirement));
            break;
        case COMPONENT_GENERATOR:
            energy.generator +=
                PerFrame(static_cast<float>(static_cast<const CGeneratorDef*>(def)->m_outputPerSec));
            break;
        case COMPONENT_BATTERY:
            // Pooled battery energy is returned to batteries in design order, so whatever is spent
            // comes off the later batteries first.
            energy.pool += static_cast<CBattery*>(pod)->m_storedEnergy;
            m_batteryCapacity += static_cast<const CBatteryDef*>(def)->m_maxEnergy;
            break;
        // A part without ammunition holds -1; counting it would hide an empty stock.
        case COMPONENT_WEAPON_MISSILE:
        case COMPONENT_AMMO_MISSILE:
            if (def->m_ammo >= 0)
            {
                missiles += pod->GetAmmo();
                missileMax += def->m_ammo;
            }
            break;
        case COMPONENT_BOMB:
        case COMPONENT_AMMO_BOMB:
            if (def->m_ammo >= 0)
            {
                bombs += pod->GetAmmo();
                bombMax += def->m_ammo;
            }
            break;
        case COMPONENT_GRAVITY_BEAM:
            beamNeed += PerFrame(static_cast<float>(def->m_energyRequirement));
            beamPod = pod;
            break;
        case COMPONENT_SHIELD:
            // The capacity sums every shield pod's energy requirement as it stands, not as a
            // per-frame value.
            m_shield.m_capacity += static_cast<float>(def->m_energyRequirement);
            hasShieldPod = true;
            break;
        default:
            break;
        }
        // PreUpdate runs on every non-empty pod after its figures have been read.
        pod->PreUpdate();
    }
    // Records the full generator output before anything is paid.
    m_generatorOutput = energy.generator;

    // Missiles and bombs are judged apart: either one below half of its maximum sets the low
    // warning, and either at zero sets the empty warning. For example, 3 of 8 missiles gives
    // 0.375, which is low. A kind with no capacity is skipped.
    for (const auto& [current, maximum] :
         {std::make_pair(missiles, missileMax), std::make_pair(bombs, bombMax)})
    {
        if (maximum <= 0)
            continue;
        const float ratio = static_cast<float>(current) / static_cast<float>(maximum);
        if (ratio < 0.5f)
            m_ammoLow = true;
        if (ratio == 0.0f)
            m_ammoEmpty = true;
    }

    // Engines are paid first. Thrust that cannot meet the full need drops together with boost.
    // Boost costs half the need again, so a need of 4 costs 6 in all, and a shortfall at that step
    // drops only the boost.
    if (m_thrust)
    {
        if (energy.Available() < engineNeed)
        {
            m_thrust = m_boost = false;
        }
        else
        {
            energy.Pay(engineNeed);
            if (m_boost)
            {
                if (energy.Available() < engineNeed * 0.5f)
                    m_boost = false;
                else
                    energy.Pay(engineNeed * 0.5f);
            }
        }
    }
    else if (m_reverse)
    {
        // Reverse costs the plain engine need and has no boost.
        if (energy.Available() < engineNeed)
            m_reverse = false;
        else
            energy.Pay(engineNeed);
    }

    if (m_tractorOn)
    {
        if (energy.Available() < beamNeed || beamPod == nullptr)
        {
            // At a boss node the built-in beam runs without cost, so the ship can always
            // gather what the boss leaves.
            if (m_pTractorBeam != nullptr && IsAtBossNodeInPlay())
            {
                m_pTractorBeam->SetPowered(true);
                if (auto* beam = dynamic_cast<CGravityBeam*>(m_pTractorBeam.get()))
                    beam->StartBeam();
            }
            else
                m_tractorOn = false;
        }
        else
        {
            // Only the last gravity-beam pod seen is powered, while the need paid is the sum over
            // all beam pods.
            beamPod->SetPowered(true);
            if (auto* beam = dynamic_cast<CGravityBeam*>(beamPod))
                beam->StartBeam();
            energy.Pay(beamNeed);
        }
    }

    // Group 1 is paid before group 2, so when energy is short the second group's weapons are the
    // ones left unpowered.
    UpdateGroupEnergy(m_pConfig->m_weaponGroup1, m_group1Down, m_group1Released, m_group1Held, energy);
    UpdateGroupEnergy(m_pConfig->m_weaponGroup2, m_group2Down, m_group2Released, m_group2Held, energy);

    // Raised from the energy stored before this frame's charge, so a shield charged up from empty
    // shows as raised only on the next frame.
    m_shield.m_raised = m_shield.m_energy > 0.0f;
    // Only what is left after engines, tractor and both groups charges the shield; each shield pod
    // adds up to its per-frame rate, capped by the room left below capacity.
    if (energy.Available() > 0.0f && hasShieldPod)
    {
        for (int32_t i = 0; i < m_podCount && energy.Available() > 0.0f; ++i)
        {
            CComponent* pod = m_pods[i].get();
            if (pod == nullptr || pod->GetDefinition()->GetType() != COMPONENT_SHIELD)
                continue;
            const float rate =
                PerFrame(static_cast<const CShieldDef*>(pod->GetDefinition())->m_maxChargeRateSec);
            const float add = std::min(rate, m_shield.m_capacity - m_shield.m_energy);
            m_shield.m_energy += energy.PayCharge(add);
        }
    }

    // Only generator output left unspent recharges batteries; pool energy moved back into them
    // adds nothing new.
    m_surplus = energy.generator;
    m_batteryEnergy = 0.0f;
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        CComponent* pod = m_pods[i].get();
        if (pod == nullptr || pod->GetDefinition()->GetType() != COMPONENT_BATTERY)
            continue;
        auto* battery = static_cast<CBattery*>(pod);
        const auto* def = static_cast<const CBatteryDef*>(pod->GetDefinition());
        // The remaining pool fills batteries in design order, each up to its maximum, and any pool
        // beyond their total is lost. A battery that is not full then gains its per-frame rate
        // from the surplus, capped by what is left: rate 1.5 with surplus 1 gains 1.
        battery->m_storedEnergy = std::min(energy.pool, def->m_maxEnergy);
        energy.pool -= battery->m_storedEnergy;
        m_batteryEnergy += battery->m_storedEnergy;
        if (battery->m_storedEnergy < def->m_maxEnergy && m_surplus > 0.0f)
        {
            const float gain = std::min(PerFrame(def->m_chargeRateSec), m_surplus);
            battery->m_storedEnergy += gain;
            m_surplus -= gain;
        }
    }
}

void CShipLoadout::UpdateGroupEnergy(const CWeaponGroup& group, bool down, bool released, bool held,
                                     CEnergy& energy)
{
    // Items that name an empty pod, or none, are skipped.
    const auto itemPod = [this, &group](int32_t item) { return GetPod(group.m_items[item]); };
    // On a press or release each pod is powered if the energy left strictly exceeds its shot cost,
    // and the cost is paid either way, clamped at empty. Parts that draw no shot energy cost 0 and
    // are powered while any energy remains.
    if (down || released)
    {
        for (int32_t item = 0; item < group.m_count; ++item)
        {
            CComponent* pod = itemPod(item);
            if (pod == nullptr)
                continue;
            const ComponentType type = pod->GetDefinition()->GetType();
            const float cost = DrawsShotEnergy(type)
                                   ? PerFrame(static_cast<float>(pod->GetDefinition()->m_energyRequirement))
                                   : 0.0f;
            if (energy.Available() > cost)
                pod->SetPowered(true);
            energy.PayClamped(cost);
        }
    }
    // While held, charged weapons fill toward the needed charge by up to their per-frame rate and
    // are powered whether or not anything was paid. For example, need 10, charge 9 and rate 2 add
    // 1.
    if (!held)
        return;
    for (int32_t item = 0; item < group.m_count; ++item)
    {
        CComponent* pod = itemPod(item);
        if (pod == nullptr || !IsChargedType(pod->GetDefinition()->GetType()))
            continue;
        auto* weapon = static_cast<CChargedWeapon*>(pod);
        const CChargedWeaponDef& def = weapon->GetWeaponDef();
        const float needed = static_cast<float>(def.m_chargeEnergyNeeded);
        if (weapon->m_charge < needed)
        {
            const float add =
                std::min(PerFrame(static_cast<float>(def.m_maxChargeRateSec)), needed - weapon->m_charge);
            weapon->m_charge += energy.PayCharge(add);
        }
        weapon->SetPowered(true);
    }
    // Held missile launchers, bomb launchers, drone bays and pin beams pay their cost again on
    // each held frame and are powered only while energy strictly exceeds it.
    for (int32_t item = 0; item < group.m_count; ++item)
    {
        CComponent* pod = itemPod(item);
        if (pod == nullptr)
            continue;
        const ComponentType type = pod->GetDefinition()->GetType();
        if (type != COMPONENT_WEAPON_MISSILE && type != COMPONENT_BOMB && type != COMPONENT_DRONE &&
            type != COMPONENT_WEAPON_PINBEAM)
            continue;
        const float cost = PerFrame(static_cast<float>(pod->GetDefinition()->m_energyRequirement));
        if (energy.Available() > cost)
            pod->SetPowered(true);
        energy.PayClamped(cost);
    }
}

// Each item is tried as a charged weapon, missile launcher, bomb launcher, pin beam and drone bay,
// in that order, and the first class that matches and is powered fires. Only released and held are
// passed on; down is not.
void CShipLoadout::FireGroup(const CWeaponGroup& group, bool released, bool held)
{
    for (int32_t item = 0; item < group.m_count; ++item)
    {
        CComponent* pod = GetPod(group.m_items[item]);
        if (pod == nullptr)
            continue;
        if (auto* weapon = dynamic_cast<CChargedWeapon*>(pod); weapon != nullptr && weapon->IsPowered())
            weapon->Fire(released, held);
        else if (auto* missile = dynamic_cast<CMissileLauncher*>(pod);
                 missile != nullptr && missile->IsPowered())
            missile->Fire(released, held);
        else if (auto* bomb = dynamic_cast<CBombLauncher*>(pod); bomb != nullptr && bomb->IsPowered())
            bomb->Fire(released, held);
        else if (auto* pin = dynamic_cast<CPinBeam*>(pod); pin != nullptr && pin->IsPowered())
            pin->Fire(released, held);
        else if (auto* drone = dynamic_cast<CDroneBay*>(pod); drone != nullptr && drone->IsPowered())
            drone->Fire(released, held);
    }
}

// Group 1 fires before group 2. Then every pod updates, the shield updates only when the loadout
// has an owner, and the built-in beam updates last.
void CShipLoadout::FireWeaponGroups()
{
    FireGroup(m_pConfig->m_weaponGroup1, m_group1Released, m_group1Held);
    FireGroup(m_pConfig->m_weaponGroup2, m_group2Released, m_group2Held);
    for (int32_t i = 0; i < m_podCount; ++i)
    {
        if (m_pods[i] != nullptr)
            m_pods[i]->Update();
    }
    if (m_pOwner != nullptr)
        m_shield.Update(*m_pOwner);
    if (m_pTractorBeam != nullptr)
        m_pTractorBeam->Update();
}
