// Particles that stay where they were born (turned with the emitter's angle) and only age.
#pragma once

#include "particlecontroller.h"

class CStaticController final : public CParticleController
{
public:
    CStaticController() : CParticleController(PARTICLE_CONTROLLER_STATIC) {}

    void InitParticle(CParticle& particle, CEmitter& emitter) override;

protected:
    bool StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool onlyThis) override;
};
