/*
 * Moves each particle along its direction and scales its speed by the inertia factor. Particles of
 * owner-relative systems stay in emitter terms and are converted to world terms for drawing and
 * collision.
 */
#include "omnidirectioncontroller.h"

#include "blocktree.h"
#include "emitter.h"
#include "mathutil.h"
#include "particle.h"
#include "particleappearance.h"
#include "particlesystem.h"
#include "rendersprite.h"

bool COmniDirectionController::Read(const CBlock& block, const char*)
{
    // A missing "inertia" keeps the factor at 1, and reading never fails.
    block.GetFloat("inertia", m_inertia);
    return true;
}

void COmniDirectionController::InitParticle(CParticle& particle, CEmitter& emitter)
{
    const CParticleSystem& system = emitter.GetSystem();
    // Owner-relative particles stay in emitter terms. The others are turned and moved into world
    // terms once, here at birth.
    if (system.IsOwnerRelative())
        return;
    PlaceAtEmitter(particle, emitter);
    if (system.GetUseEmitterVelocity())
        AddEmitterVelocity(particle, emitter);
}

bool COmniDirectionController::StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool onlyThis)
{
    CParticleSystem& system = emitter.GetSystem();
    const float seconds = static_cast<float>(elapsed) / 1000.0f;
    // Example: speed 200 over 50 ms moves 200 × 0.05 = 10 units.
    particle.m_position += particle.m_direction * particle.m_speed * seconds;
    CVector2 world = particle.m_position;
    const bool relative = system.IsOwnerRelative();
    if (relative)
    {
        if (system.GetOwnerRelativeOri())
            world = TurnByEmitter(world, emitter);
        // The world point adds the emitter's movement over this update to the emitter's position.
        world += emitter.GetPosition() + emitter.GetVelocity() * seconds;
    }
    // Particles that are not owner-relative pass null, because their position is already in world
    // terms.
    system.GetAppearance().UpdateParticle(particle, elapsed, relative ? &world : nullptr);
    // The factor applies once per update, not per second: 0.9 over 10 updates leaves about 0.35 of
    // the speed.
    particle.m_speed *= m_inertia;
    SpinSprite(particle, elapsed);
    // Collision is skipped for single-particle updates. When CollideParticle says the particle
    // dies, the step returns false.
    if (system.GetCollisionEvent() != nullptr && !onlyThis)
        return !CollideParticle(particle, emitter, &world);
    return true;
}

CVector2 COmniDirectionController::GetParticlePosition(const CEmitter& emitter, const CParticle& particle) const
{
    if (!emitter.GetSystem().IsOwnerRelative())
        return particle.m_position;
    // Unlike StepParticle, this adds no emitter-velocity term.
    const CVector2 turned =
        emitter.GetSystem().GetOwnerRelativeOri() ? TurnByEmitter(particle.m_position, emitter) : particle.m_position;
    return turned + emitter.GetPosition();
}

CVector2 COmniDirectionController::GetParticleVelocity(const CEmitter& emitter, const CParticle& particle) const
{
    // For owner-relative systems the result includes the emitter's own velocity.
    return GetRelativeVelocity(emitter, particle, true);
}

CVector2 COmniDirectionController::GetParticleDirection(const CEmitter& emitter, const CParticle& particle) const
{
    return GetRelativeDirection(emitter, particle);
}
