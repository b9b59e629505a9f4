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
    block.GetFloat("inertia", m_inertia);
    return true;
}

void COmniDirectionController::InitParticle(CParticle& particle, CEmitter& emitter)
{
    const CParticleSystem& system = emitter.GetSystem();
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
    particle.m_position += particle.m_direction * particle.m_speed * seconds;
    CVector2 world = particle.m_position;
    const bool relative = system.IsOwnerRelative();
    if (relative)
    {
        if (system.GetOwnerRelativeOri())
            world = TurnByEmitter(world, emitter);
        world += emitter.GetPosition() + emitter.GetVelocity() * seconds;
    }
    system.GetAppearance().UpdateParticle(particle, elapsed, relative ? &world : nullptr);
    particle.m_speed *= m_inertia;
    // Spin is in degrees per millisecond; sprites turn in radians. An appearance without
    // sprites does not spin.
    if (!IsNearZero(particle.m_spin) && particle.m_pSprite != nullptr)
    {
        float angle = particle.m_pSprite->m_angle + DegreesToRadians(particle.m_spin * static_cast<float>(elapsed));
        while (angle < 0.0f)
            angle += 2.0f * kGamePi;
        particle.m_pSprite->m_angle = angle;
    }
    if (system.GetCollisionEvent() != nullptr && !onlyThis)
        return !CollideParticle(particle, emitter, &world);
    return true;
}

CVector2 COmniDirectionController::GetParticlePosition(const CEmitter& emitter, const CParticle& particle) const
{
    if (!emitter.GetSystem().IsOwnerRelative())
        return particle.m_position;
    const CVector2 turned =
        emitter.GetSystem().GetOwnerRelativeOri() ? TurnByEmitter(particle.m_position, emitter) : particle.m_position;
    return turned + emitter.GetPosition();
}

CVector2 COmniDirectionController::GetParticleVelocity(const CEmitter& emitter, const CParticle& particle) const
{
    const CVector2 velocity = particle.m_direction * particle.m_speed;
    if (!emitter.GetSystem().IsOwnerRelative())
        return velocity;
    const CVector2 turned = emitter.GetSystem().GetOwnerRelativeOri() ? TurnByEmitter(velocity, emitter) : velocity;
    return turned + emitter.GetVelocity();
}

CVector2 COmniDirectionController::GetParticleDirection(const CEmitter& emitter, const CParticle& particle) const
{
    if (emitter.GetSystem().IsOwnerRelative() && emitter.GetSystem().GetOwnerRelativeOri())
        return TurnByEmitter(particle.m_direction, emitter);
    return particle.m_direction;
}
