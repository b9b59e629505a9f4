// Particles drawn to a point beside the emitter: sparks sucked into a gravity well, a ring of
// light closing on a ship. A particle can start on a circle around the point, far enough out to
// arrive as its life ends, and can end once it is there. A system whose particles ride their
// owner keeps them relative to the point, so the whole figure follows the emitter.
#pragma once

#include "particlecontroller.h"

class CAttractionController final : public CParticleController
{
public:
    CAttractionController() : CParticleController(PARTICLE_CONTROLLER_ATTRACTION) {}

    // "inertia", "attractionPoint", "fixedDistance", "moveToAttractor", "killOnArrival" and
    // "circularPlacement"; each missing key keeps its default.
    bool Read(const CBlock& block, const char* effectName) override;
    void InitParticle(CParticle& particle, CEmitter& emitter) override;
    CVector2 GetParticlePosition(const CEmitter& emitter, const CParticle& particle) const override;
    CVector2 GetParticleVelocity(const CEmitter& emitter, const CParticle& particle) const override;
    CVector2 GetParticleDirection(const CEmitter& emitter, const CParticle& particle) const override;

protected:
    bool StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool onlyThis) override;

private:
    // The sprite of a particle that rides its owner: along its heading turned by the emitter
    // (a quarter turn on, as the sheets are drawn), or spun when it spins.
    void TurnSprite(CParticle& particle, const CEmitter& emitter, uint32_t elapsed) const;

    CVector2 m_attractionPoint; // from the emitter
    float m_inertia = 0.0f;
    float m_fixedDistance = 0.0f;
    bool m_moveToAttractor = true;
    bool m_killOnArrival = false;
    bool m_circularPlacement = false;
};
