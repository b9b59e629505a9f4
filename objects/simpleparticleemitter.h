// The emitter of sprite-particle effects: on a start it makes a first burst of particles and
// then, every interval drawn from its system's emission rate, another, until it has made as
// many as the start drew. A few owners narrow or widen what it draws from (the placement
// spread, the speed and life ranges, the burst size) for their own emitter only.
#pragma once

#include "emitter.h"

class CSimpleParticleSystem;

class CSimpleParticleEmitter final : public CEmitter
{
public:
    explicit CSimpleParticleEmitter(CSimpleParticleSystem& system);
    ~CSimpleParticleEmitter() override;

    // The base start; then the count for this start is drawn, the sweep restarts at the low
    // bound of the start directions, and the first burst is made. With no emission interval
    // every particle is made at once.
    void Start() override;
    // Makes the burst that is due, moves the particles by one frame, updates the trails and
    // children; once nothing is left to make and no particle lives the emitter has finished
    // (a recyclable one that nobody else drives stops itself).
    void Update() override;
    bool CreateParticle() override;
    void SetPlacementSpread(float size) override;
    CVector2 GetStartVelocityRange() const override;
    void SetStartVelocityRange(const CVector2& range) override;
    CVector2 GetLifeRange() const override;
    void SetLifeRange(const CVector2& range) override;
    void SetEmissionScale(float factor) override;

    uint32_t GetNextEmissionTime() const { return m_nextEmissionTime; }

private:
    CSimpleParticleSystem& GetSimpleSystem() const;
    // One burst: a drawn number of particles, no more than are still to be made.
    void Burst();
    // Milliseconds to the next burst, drawn from the emission rate.
    int32_t DrawInterval() const;

    uint32_t m_nextEmissionTime = 0; // 0: no further burst
    CVector2 m_offsetX;
    CVector2 m_offsetY;
    CVector2 m_startVelocity;
    CVector2 m_life;
    float m_emissionScale = 1.0f;
    bool m_offsetsOverridden = false;
    bool m_velocityOverridden = false;
    bool m_lifeOverridden = false;
    bool m_scaleOverridden = false;
};
