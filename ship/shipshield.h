#pragma once
// The player ship's energy shield, part of its loadout: the energy balance fills it from the
// SHIELD pods every frame, it takes damage before the hull does, and it shows a hit effect and
// an edge effect around the ship while it holds energy.
#include <cstdint>

#include "effectsinterface.h"

class CGameObject;
class CShieldDef;

class CShipShield
{
  public:
    CShipShield() = default;
    CShipShield(const CShipShield&) = delete;
    CShipShield& operator=(const CShipShield&) = delete;

    // Spawns the two effects for the ship; nothing without a definition.
    void StartEffects(CGameObject& ship);
    void StopEffects();
    // While suppressed (a spiral mothership alive, the ship frozen) the shield neither absorbs
    // nor shows. Nothing changes without a definition.
    void Suppress(bool on);
    // Keeps the effects on the ship and the edge effect running while energy remains.
    void Update(CGameObject& ship);
    // Takes the damage out of the shield's whole energy first; what is left stays in amount.
    // A hit that empties the shield also takes its fractional remainder.
    void Absorb(int32_t& amount);

    float m_energy = 0.0f;
    // The sum of the SHIELD pods' capacities, set by the energy balance every frame.
    float m_capacity = 0.0f;
    EmitterId m_shieldEffect = kNoEmitter;
    EmitterId m_edgeEffect = kNoEmitter;
    // The design's first SHIELD pod, null without a shield.
    const CShieldDef* m_pDefinition = nullptr;
    // The ship's reach while the shield is raised.
    float m_radius = 0.0f;
    bool m_started = false;
    bool m_raised = false;
    bool m_suppressed = true;

  private:
    bool IsActive() const { return m_started && !m_suppressed && m_pDefinition != nullptr; }
};
