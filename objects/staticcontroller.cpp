/*
 * Places each new particle at its emitter, then only lets the appearance age it; StepParticle
 * always returns true.
 */
#include "staticcontroller.h"

#include "emitter.h"
#include "particleappearance.h"
#include "particlesystem.h"

void CStaticController::InitParticle(CParticle& particle, CEmitter& emitter)
{
    PlaceAtEmitter(particle, emitter);
}

bool CStaticController::StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool)
{
    emitter.GetSystem().GetAppearance().UpdateParticle(particle, elapsed, nullptr);
    return true;
}
