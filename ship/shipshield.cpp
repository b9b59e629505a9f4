/*
 * Drives the player ship's shield emitters and its energy bookkeeping. StartEffects must run
 * first: it sets the started flag, and IsActive also needs a definition and an unsuppressed shield
 * before Update or Absorb do anything. Update keeps both emitters on the ship and ties the edge
 * emitter's output to how full the shield is. Absorb takes damage out of the energy and restarts
 * the hit emitter.
 */
#include "shipshield.h"

#include "componentdefs.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "shipemitters.h"

void CShipShield::StartEffects(CGameObject& ship)
{
    if (m_pDefinition == nullptr)
        return;
    // The flag is set even when either spawn returns no emitter, so the shield still absorbs
    // without visible effects.
    m_started = true;
    m_shieldEffect = SpawnShipEffect(m_pDefinition->m_shieldEffect, &ship);
    m_edgeEffect = SpawnShipEffect(m_pDefinition->m_shieldEdgeEffect, &ship);
}

void CShipShield::StopEffects()
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (effects == nullptr)
        return;
    if (m_shieldEffect != kNoEmitter)
        effects->StopEmitter(m_shieldEffect, false);
    if (m_edgeEffect != kNoEmitter)
        effects->StopEmitter(m_edgeEffect, false);
}

void CShipShield::Suppress(bool on)
{
    if (m_pDefinition == nullptr)
        return;
    m_suppressed = on;
    CGameEffects* effects = GetGameContext().GetEffectManager();
    // Lifting suppression only clears the flag; the next Update restarts the edge emitter if
    // energy remains.
    if (on && effects != nullptr && m_edgeEffect != kNoEmitter)
        effects->ResetEmitter(m_edgeEffect);
}

void CShipShield::Update(CGameObject& ship)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (!IsActive() || effects == nullptr)
        return;
    for (EmitterId emitter : {m_shieldEffect, m_edgeEffect})
        PlaceShipEffect(emitter, ship, CVector2());
    if (m_edgeEffect == kNoEmitter)
        return;
    // The edge thins out as the shield drains.
    effects->SetEmitterEmissionScale(m_edgeEffect, m_capacity > 0.0f ? m_energy / m_capacity : 0.0f);
    if (m_energy > 0.0f)
    {
        if (!effects->IsEmitterRunning(m_edgeEffect))
            effects->StartEmitter(m_edgeEffect);
    }
    else if (effects->IsEmitterRunning(m_edgeEffect))
        effects->ResetEmitter(m_edgeEffect);
}

void CShipShield::Absorb(int32_t& amount)
{
    if (!IsActive())
        return;
    // Example: with 12.7 energy a hit of 5 leaves 7.7 and amount 0; a hit of 12 or 15 empties the
    // shield and leaves 0 or 3, losing the 0.7.
    const int32_t whole = static_cast<int32_t>(m_energy);
    if (amount < whole)
    {
        m_energy -= static_cast<float>(amount);
        amount = 0;
    }
    else
    {
        amount -= whole;
        m_energy = 0.0f;
    }
    CGameEffects* effects = GetGameContext().GetEffectManager();
    // The hit effect restarts on every absorbed hit, including the one that empties the shield.
    if (effects != nullptr && m_shieldEffect != kNoEmitter && !effects->IsEmitterRunning(m_shieldEffect))
        effects->StartEmitter(m_shieldEffect);
}
