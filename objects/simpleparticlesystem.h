// The system of sprite-particle effects ("SIMPLE_PARTICLE"): where new particles start around
// the emitter, how many an emitter makes and in what bursts, how fast, which way, how long
// they live and how they spin. Every pair of values is a (low, high) range drawn from as the
// effect draws do (effectdraw.h).
#pragma once

#include "particlesystem.h"

class CSimpleParticleSystem final : public CParticleSystem
{
public:
    explicit CSimpleParticleSystem(CEffectDef& definition);

    // The emitters and the particle records (animated ones for animated sprites), the records
    // chained into the free list.
    void MakePools(uint32_t emitters, uint32_t particles, ParticleRecordKind kind);

    // The shared keys, then this kind's own; every record then gets its render sprite (none for
    // invisible particles) in sprite layer 12 plus the appearance's relative draw plane,
    // hidden, white and unscaled. A placement radius between 0 and 1 (no whole unit to draw
    // from) is taken as 0 and logged.
    bool Read(const CBlock& emitterBlock, CParticleAppearance& appearance) override;
    // Draws how many particles the emitter makes this start; -1 (no end) when a bound of
    // randomNumCreated is negative.
    void InitEmitter(CEmitter& emitter) override;
    CVector2 GetStartOffsetCentre() const override;
    void SetParticleLayer(int32_t layer) override;

    // The layer particle sprites are made in, before the appearance's offset.
    static constexpr int32_t kParticleLayer = 12;

    CVector2 m_randomStartOffsetX;
    CVector2 m_randomStartOffsetY;
    float m_placementRadius = 0.0f;
    CVector2 m_randomNumCreated;
    CVector2 m_randomStartVel;
    CVector2 m_randomStartOri;
    CVector2 m_randomLife;         // seconds
    CVector2 m_randomEmissionRate; // seconds between bursts
    bool m_centreFirstParticle = false;
    CVector2 m_randomEmissionQty = CVector2(1.0f, 1.0f);
    CVector2 m_randomRotationRate; // degrees per second
};
