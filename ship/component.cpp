/*
 * Implements a ship component bound to one loadout and one pod index, starting with the health and
 * ammo its definition gives. Firing is rate-limited against the game clock. Effects are spawned
 * and placed on the loadout's owning ship. The emitter helpers go through the game context's
 * effect manager, and each does nothing when there is no manager or the emitter is kNoEmitter.
 */
#include "component.h"

#include "gamecontext.h"
#include "gameobject.h"
#include "hulldef.h"
#include "shipemitters.h"
#include "shiploadout.h"

// The definition must not be null, since it is read before anything checks it.
CComponent::CComponent(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex)
    : m_pDefinition(definition), m_pLoadout(loadout), m_health(definition->m_health), m_podIndex(podIndex),
      m_ammo(definition->m_ammo)
{
}

bool CComponent::AllowsShot(float rate, uint32_t lastShot)
{
    // Written as a negation so that a NaN rate is refused along with zero and negative ones.
    if (!(rate > 0.0f))
        return false;
    // A rate of 4 shots per second gives 250 ms, so a shot is allowed only once more than 250 ms
    // have passed since lastShot.
    const float interval = (1.0f / rate) * 1000.0f;
    return static_cast<float>(GameTime() - lastShot) > interval;
}

uint32_t CComponent::GameTime()
{
    return GetGameContext().GetGameTime();
}

CGameObject* CComponent::GetShip() const
{
    return m_pLoadout != nullptr ? m_pLoadout->GetOwner() : nullptr;
}

EmitterId CComponent::SpawnEffect(const std::string& name) const
{
    return SpawnShipEffect(name, GetShip());
}

void CComponent::PlaceOnShip(EmitterId emitter, const CVector2& offset) const
{
    if (const CGameObject* ship = GetShip())
        PlaceShipEffect(emitter, *ship, offset);
}

CVector2 CComponent::GetHullSlotOffset() const
{
    const CShipConfig* config = m_pLoadout != nullptr ? m_pLoadout->GetConfig() : nullptr;
    // With no loadout, no config or a pod index outside the config's pods, the offset is zero.
    if (config == nullptr || m_podIndex < 0 || m_podIndex >= config->m_numPods)
        return CVector2();
    const CHullSlot* slot = config->m_pods[m_podIndex].m_pHullSlot;
    return slot != nullptr ? slot->m_launchOffset : CVector2();
}

void CComponent::StartEffect(EmitterId emitter) const
{
    if (CGameEffects* effects = GetGameContext().GetEffectManager();
        effects != nullptr && emitter != kNoEmitter)
        effects->StartEmitter(emitter);
}

void CComponent::ResetEffect(EmitterId emitter) const
{
    if (CGameEffects* effects = GetGameContext().GetEffectManager();
        effects != nullptr && emitter != kNoEmitter)
        effects->ResetEmitter(emitter);
}

bool CComponent::IsEffectRunning(EmitterId emitter) const
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    return effects != nullptr && emitter != kNoEmitter && effects->IsEmitterRunning(emitter);
}

void CComponent::StopEffect(EmitterId emitter) const
{
    if (CGameEffects* effects = GetGameContext().GetEffectManager();
        effects != nullptr && emitter != kNoEmitter)
        effects->StopEmitter(emitter, false);
}
