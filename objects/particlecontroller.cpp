#include "particlecontroller.h"

#include <cstring>

#include "blocktree.h"
#include "emitter.h"
#include "mathutil.h"
#include "omnidirectioncontroller.h"
#include "particle.h"
#include "particleappearance.h"
#include "particlesystem.h"
#include "staticcontroller.h"

bool CParticleController::Read(const CBlock&, const char*)
{
    return true;
}

CParticle* CParticleController::UpdateParticles(uint32_t elapsed, CParticle* first, CEmitter& emitter, bool onlyThis)
{
    CParticleSystem& system = emitter.GetSystem();
    CParticleAppearance& appearance = system.GetAppearance();
    CParticle* last = nullptr;
    CParticle* particle = first;
    while (particle != nullptr)
    {
        last = particle;
        CParticle* next = particle->m_pNext;
        if (particle->m_remainingLife < elapsed)
        {
            appearance.ReleaseParticle(*particle);
            system.RaiseEvent(&emitter, particle, EMITTER_PARTICLE_EXPIRE, nullptr);
            next = emitter.FreeParticle(particle);
        }
        else
        {
            particle->m_remainingLife = static_cast<uint16_t>(particle->m_remainingLife - elapsed);
            if (!StepParticle(*particle, emitter, elapsed, onlyThis))
            {
                appearance.ReleaseParticle(*particle);
                next = emitter.FreeParticle(particle);
            }
        }
        if (onlyThis)
            break;
        particle = next;
    }
    return last;
}

bool CParticleController::CollideParticle(CParticle&, CEmitter&, const CVector2*)
{
    return false;
}

CVector2 CParticleController::GetParticlePosition(const CEmitter&, const CParticle& particle) const
{
    return particle.m_position;
}

CVector2 CParticleController::GetParticleVelocity(const CEmitter&, const CParticle& particle) const
{
    return particle.m_direction * particle.m_speed;
}

CVector2 CParticleController::GetParticleDirection(const CEmitter&, const CParticle& particle) const
{
    return particle.m_direction;
}

CVector2 CParticleController::TurnByEmitter(const CVector2& vector, const CEmitter& emitter)
{
    CVector2 turned = vector;
    if (!IsNearZero(emitter.GetAngle()))
        turned.Rotate(emitter.GetAngle());
    return turned;
}

void CParticleController::PlaceAtEmitter(CParticle& particle, const CEmitter& emitter)
{
    particle.m_position = TurnByEmitter(particle.m_position, emitter) + emitter.GetPosition();
    particle.m_direction = TurnByEmitter(particle.m_direction, emitter);
}

void CParticleController::AddEmitterVelocity(CParticle& particle, const CEmitter& emitter)
{
    if (IsNearZero(particle.m_speed))
        return;
    const CVector2 velocity = particle.m_direction * particle.m_speed + emitter.GetVelocity();
    particle.m_speed = velocity.Length();
    // An emitter moving against the particle at exactly its speed leaves it still, going the
    // way it was sent.
    if (particle.m_speed > 0.0f)
        particle.m_direction = velocity / particle.m_speed;
}

std::unique_ptr<CParticleController> CreateParticleController(const char* type)
{
    if (type == nullptr)
        return nullptr;
    if (std::strncmp(type, "STATIC", 6) == 0)
        return std::make_unique<CStaticController>();
    if (std::strncmp(type, "OMNI_DIRECTION", 14) == 0)
        return std::make_unique<COmniDirectionController>();
    return nullptr;
}
