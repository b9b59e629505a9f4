// The particle records of the effects. Every particle system owns a fixed pool of them, made
// when the effect files are read; an emitter borrows records from its system and chains the
// live ones through the same two links the system's free list uses, so handing an emitter's
// particles back is one splice. A record keeps its render sprite (none for invisible
// particles) for the whole life of the pool.
#pragma once

#include <cstdint>

#include "objectid.h"
#include "vector2.h"

class CRenderSprite;

// The longest life a particle can have, in milliseconds.
constexpr uint32_t kMaxParticleLife = 0xFFFF;

class CParticle
{
public:
    // Relative to the emitter until the controller places the particle; then world terms, or
    // terms relative to the emitter for systems whose particles ride their owner.
    CVector2 m_position;
    CParticle* m_pNext = nullptr;
    CParticle* m_pPrev = nullptr;
    CVector2 m_direction;          // unit vector of travel
    float m_spin = 0.0f;           // degrees per millisecond
    float m_speed = 0.0f;          // units per second
    uint16_t m_totalLife = 0;      // milliseconds
    uint16_t m_remainingLife = 0;  // milliseconds
    CRenderSprite* m_pSprite = nullptr;
};

// The record of particles that run a sprite animation of their own.
class CAnimatedParticle : public CParticle
{
public:
    int16_t m_animationRate = 0;   // frames per second; negative plays backwards
    uint16_t m_frameTimeLeft = 0;  // milliseconds until the next frame
};

// The record of homing particles: the object chased and when it was last looked for.
class CTargetedParticle : public CParticle
{
public:
    ObjectId m_target = 0;     // 0: none
    uint32_t m_searchMark = 0; // the remaining life at the last search; 0: not searched yet
};
