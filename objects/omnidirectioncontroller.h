// Particles that fly along their direction, slowing by a factor on every update and spinning
// as they go. A system whose particles ride their owner keeps them relative to the emitter, so
// they stay in place on a moving, turning ship.
#pragma once

#include "particlecontroller.h"

class COmniDirectionController final : public CParticleController
{
public:
    COmniDirectionController() : CParticleController(PARTICLE_CONTROLLER_OMNI_DIRECTION) {}

    // "inertia": the factor on a particle's speed at every update; without it particles keep
    // their speed.
    bool Read(const CBlock& block, const char* effectName) override;
    void InitParticle(CParticle& particle, CEmitter& emitter) override;
    CVector2 GetParticlePosition(const CEmitter& emitter, const CParticle& particle) const override;
    CVector2 GetParticleVelocity(const CEmitter& emitter, const CParticle& particle) const override;
    CVector2 GetParticleDirection(const CEmitter& emitter, const CParticle& particle) const override;

    float GetInertia() const { return m_inertia; }

protected:
    bool StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool onlyThis) override;

private:
    float m_inertia = 1.0f;
};
