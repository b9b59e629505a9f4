// Homing particles: after flying straight for a share of their life they pick the nearest
// object of the kinds or team they hunt and turn towards it, harder as they age. So that the
// particles of one effect spread over several targets instead of all chasing one that a few of
// them would already destroy, each frame books the hits they will deal on each target against
// its health, and a fully booked target is passed over.
#pragma once

#include "objectid.h"
#include "particlecontroller.h"

class CGameObject;

class CTargetedController final : public CParticleController
{
public:
    static constexpr int32_t kMaxTargets = 10;

    CTargetedController() : CParticleController(PARTICLE_CONTROLLER_TARGETED) {}

    // "inertia", "primary", "secondary", "teamToAttack", "leaveAlone", "range" and "turnRate".
    // A missing key hunts nothing by it: 0 for numbers and kinds, no team (3).
    bool Read(const CBlock& block, const char* effectName) override;
    void InitParticle(CParticle& particle, CEmitter& emitter) override;
    CVector2 GetParticleVelocity(const CEmitter& emitter, const CParticle& particle) const override;
    CVector2 GetParticleDirection(const CEmitter& emitter, const CParticle& particle) const override;
    // Frees the booking table.
    void BeginFrame() override;

    // Books hits on the object this frame; false when the hits booked already reach its health.
    // With the table full the object is accepted without booking.
    bool RegisterTarget(const CGameObject& object, int32_t hits);

    int32_t GetPrimaryKind() const { return m_primaryKind; }
    int32_t GetSecondaryKind() const { return m_secondaryKind; }
    int16_t GetTeamToAttack() const { return m_teamToAttack; }

protected:
    bool StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool onlyThis) override;

private:
    struct CParticleTarget
    {
        ObjectId m_object = 0; // 0: free
        int32_t m_bookedHits = 0;
    };

    // Looks for the nearest acceptable target around the particle: a primary one first, else a
    // secondary one. Null when none was accepted.
    CGameObject* Search(const CParticle& particle, int32_t hits);

    float m_inertia = 0.0f;
    float m_leaveAlone = 0.0f; // life fraction flown before the first search
    float m_turnRate = 0.0f;
    int32_t m_primaryKind = 0;
    int32_t m_secondaryKind = 0;
    uint32_t m_range = 0;
    int16_t m_teamToAttack = 3;
    CParticleTarget m_targets[kMaxTargets];
};
