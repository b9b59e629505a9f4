// Particles that each run a sprite animation of their own: from a start frame (or a random one)
// forwards or backwards at a rate drawn per particle, once or looping. A particle whose run
// ends without looping lives on unseen.
#pragma once

#include "particleappearance.h"
#include "vector2.h"

class CAnimSpriteAppearance final : public CParticleAppearance
{
public:
    // The slowest and fastest rates an animation may run at, frames per second. The frame
    // timer divides a second by the rate, and a particle record holds the rate in 16 bits.
    static constexpr float kMinPlayRate = 1.0f;
    static constexpr float kMaxPlayRate = 1000.0f;

    CAnimSpriteAppearance() : CParticleAppearance(PARTICLE_APPEARANCE_ANIM_SPRITE) {}

    // The base keys, then "randomPlayRate", "randomStart" and "randomPlayDirection". Rates
    // outside 1 to 1000 frames per second are brought inside, and a range too narrow to draw
    // from (under 0.01) is taken as its low rate; both are logged.
    bool Read(const CBlock& block, const char* effectName) override;
    // Draws the particle's first frame, direction and rate, then shows it as the base does.
    void InitParticle(CParticle& particle) override;
    // Steps the frame whenever the particle's frame time has run out, then places and ages the
    // sprite as the base does.
    void UpdateParticle(CParticle& particle, uint32_t elapsed, const CVector2* world) override;

private:
    CVector2 m_randomPlayRate;
    bool m_randomStart = false;
    bool m_randomPlayDirection = false;
};
