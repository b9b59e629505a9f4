// Particles whose frame shows their heading: the frames from the start frame to the end frame
// divide the full turn into equal steps, the first facing up.
#pragma once

#include "particleappearance.h"

class COrientatedSpriteAppearance final : public CParticleAppearance
{
public:
    COrientatedSpriteAppearance() : CParticleAppearance(PARTICLE_APPEARANCE_ORIENTATED_SPRITE) {}

    // Picks the frame of the particle's heading, then places and ages the sprite as the base
    // does.
    void UpdateParticle(CParticle& particle, uint32_t elapsed, const CVector2* world) override;
};
