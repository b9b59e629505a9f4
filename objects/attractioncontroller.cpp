/*
 * Moves particles toward an attraction point: InitParticle places each new particle, StepParticle
 * steers and advances it every frame, and the Get methods report its position, velocity and
 * direction to the rest of the particle system. Two coordinate modes run through all of them: with
 * neither owner-relative position nor orientation a particle's position is a world position;
 * otherwise it is kept relative to the point (when moving to it) or to the emitter, and each step
 * rebuilds a world position for the appearance and collision calls.
 */
#include "attractioncontroller.h"

#include <cmath>

#include "blocktree.h"
#include "emitter.h"
#include "mathutil.h"
#include "particle.h"
#include "particleappearance.h"
#include "particlesystem.h"
#include "rendersprite.h"

namespace
{
// A particle this close to the point on both axes has arrived.
constexpr float kArrivalDistance = 2.0f;

bool IsFarFromPoint(const CVector2& offset)
{
    // The test is a square, not a circle: an offset of (1.9, 1.9) counts as arrived though it lies
    // about 2.7 away.
    return std::fabs(offset.x) >= kArrivalDistance || std::fabs(offset.y) >= kArrivalDistance;
}
} // namespace

bool CAttractionController::Read(const CBlock& block, const char*)
{
    // Without "inertia" the factor stays 0, so the first step moves the particle and every later
    // one leaves it standing.
    block.GetFloat("inertia", m_inertia);
    block.GetVector2("attractionPoint", m_attractionPoint);
    block.GetBool("moveToAttractor", m_moveToAttractor);
    block.GetBool("killOnArrival", m_killOnArrival);
    block.GetBool("circularPlacement", m_circularPlacement);
    block.GetFloat("fixedDistance", m_fixedDistance);
    return true;
}

void CAttractionController::InitParticle(CParticle& particle, CEmitter& emitter)
{
    const CParticleSystem& system = emitter.GetSystem();
    // Without a fixed radius a particle starts as far out as it can fly in its life, so that it
    // reaches the point as it ends.
    const float distance = !IsNearZero(m_fixedDistance)
                               ? m_fixedDistance
                               : particle.m_speed * static_cast<float>(particle.m_remainingLife) / 1000.0f;
    // An owner-relative particle keeps its position in the point's frame; without circular
    // placement its generated offset is left as it is, neither turned nor moved.
    if (system.GetOwnerRelativePos())
    {
        if (m_circularPlacement)
            particle.m_position = particle.m_direction * distance;
        return;
    }
    // Point, position and direction are all turned by the emitter's orientation so the figure
    // turns with it, then shifted to the emitter's world position.
    const CVector2 point = TurnByEmitter(m_attractionPoint, emitter) + emitter.GetPosition();
    particle.m_position = TurnByEmitter(particle.m_position, emitter);
    particle.m_direction = TurnByEmitter(particle.m_direction, emitter);
    if (m_circularPlacement)
        particle.m_position = point + particle.m_direction * distance;
    else
        particle.m_position = particle.m_position + point;
    if (system.GetUseEmitterVelocity())
        AddEmitterVelocity(particle, emitter);
}

bool CAttractionController::StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool onlyThis)
{
    CParticleSystem& system = emitter.GetSystem();
    CParticleAppearance& appearance = system.GetAppearance();
    const float seconds = static_cast<float>(elapsed) / 1000.0f;
    const bool collides = system.GetCollisionEvent() != nullptr && !onlyThis;
    if (!system.GetOwnerRelativePos() && !system.GetOwnerRelativeOri())
    {
        if (m_moveToAttractor)
        {
            // The point is not turned here: it is where it would be with the emitter unturned.
            CVector2 toPoint = m_attractionPoint + emitter.GetPosition() - particle.m_position;
            // Inside the arrival square without killOnArrival the old direction is kept, so the
            // particle can fly past the point and turn back on a later step.
            if (IsFarFromPoint(toPoint))
            {
                toPoint.Normalise();
                particle.m_direction = toPoint;
            }
            else if (m_killOnArrival)
                return false;
        }
        particle.m_position += particle.m_direction * particle.m_speed * seconds;
        // Inertia scales the speed once per step, not per second: at 0.98, ten steps leave about
        // 82 % of it.
        particle.m_speed *= m_inertia;
        appearance.UpdateParticle(particle, elapsed, nullptr);
        // Answers false on a reported collision, the same answer as an arrival with killOnArrival.
        return !(collides && CollideParticle(particle, emitter, nullptr));
    }

    CVector2 world;
    if (m_moveToAttractor)
    {
        // Kept relative to the point: the way there is back to the origin.
        CVector2 toPoint = particle.m_position * -1.0f;
        // Within the arrival square the raw offset becomes the direction, so the step scales with
        // the distance left and falls to zero at the point itself.
        if (IsFarFromPoint(toPoint))
            toPoint.Normalise();
        else if (m_killOnArrival)
            return false;
        particle.m_direction = toPoint;
        particle.m_position += particle.m_direction * particle.m_speed * seconds;
        world = particle.m_position + m_attractionPoint;
        if (system.GetOwnerRelativeOri())
        {
            world = TurnByEmitter(world, emitter);
            TurnSprite(particle, emitter, elapsed);
        }
        world += emitter.GetPosition();
    }
    else
    {
        particle.m_position += particle.m_direction * particle.m_speed * seconds;
        world = TurnByEmitter(particle.m_position, emitter);
        TurnSprite(particle, emitter, elapsed);
        // Only this path adds the emitter's motion over the step to the world position; the
        // moveToAttractor path does not.
        world += emitter.GetPosition() + emitter.GetVelocity() * seconds;
    }
    particle.m_speed *= m_inertia;
    appearance.UpdateParticle(particle, elapsed, &world);
    return !(collides && CollideParticle(particle, emitter, &world));
}

void CAttractionController::TurnSprite(CParticle& particle, const CEmitter& emitter, uint32_t elapsed) const
{
    if (!emitter.GetSystem().GetAppearance().GetForceRotate() || particle.m_pSprite == nullptr)
        return;
    if (!IsNearZero(particle.m_spin))
    {
        SpinSprite(particle, elapsed);
        return;
    }
    CVector2 heading = TurnByEmitter(particle.m_direction, emitter);
    particle.m_pSprite->m_angle = DegreesToRadians(heading.GetAngle() + 90.0f);
}

CVector2 CAttractionController::GetParticlePosition(const CEmitter& emitter, const CParticle& particle) const
{
    const CParticleSystem& system = emitter.GetSystem();
    if (!system.IsOwnerRelative())
        return particle.m_position;
    // Mirrors StepParticle's frames: the point is added back only when moving to it, the result is
    // turned when orientation is owner-relative, then placed at the emitter.
    CVector2 position = m_moveToAttractor ? particle.m_position + m_attractionPoint : particle.m_position;
    if (system.GetOwnerRelativeOri())
        position = TurnByEmitter(position, emitter);
    return position + emitter.GetPosition();
}

CVector2 CAttractionController::GetParticleVelocity(const CEmitter& emitter, const CParticle& particle) const
{
    // Drawn to a point, a particle does not carry the emitter's own motion.
    return GetRelativeVelocity(emitter, particle, false);
}

CVector2 CAttractionController::GetParticleDirection(const CEmitter& emitter, const CParticle& particle) const
{
    return GetRelativeDirection(emitter, particle);
}
