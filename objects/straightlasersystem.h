// The system of beam effects ("STRAIGHT_LASER"): textured strips along polylines that hurt what
// they touch, drawn with the renderer's trail drawing. One system serves four kinds of beam,
// chosen by flags of the emitter block: straight (the default), lightning, homing and bounce.
// The system has no particle records; every beam's polyline lives in one of its fixed point
// buffers, so nothing is allocated while beams fly.
#pragma once

#include <cstdint>
#include <memory>

#include "particlesystem.h"
#include "renderer.h"
#include "vector3.h"

class CStraightLaserSystem final : public CParticleSystem
{
public:
    static constexpr int32_t kNumBeamBuffers = 250;
    static constexpr int32_t kBeamBufferPoints = 100;
    // What the beam emitters can use: their 40 records, and a bounded homing step.
    static constexpr uint32_t kMaxBeams = 40;
    static constexpr int32_t kMinHomingStepMs = 1;

    explicit CStraightLaserSystem(CEffectDef& definition);
    // The texture goes back to the renderer.
    ~CStraightLaserSystem() override;

    // The emitters (no particle records).
    void MakePools(uint32_t emitters);

    // The shared keys, then the beam's own; the texture is loaded here. More beams than an
    // emitter has records, no segments, and a homing step under a millisecond are brought within
    // what the emitters can use and logged.
    bool Read(const CBlock& emitterBlock, CParticleAppearance& appearance) override;
    void InitEmitter(CEmitter&) override {}
    // Stops every emitter's launch effect and forgets it.
    void StopAttachedEffects() override;

    // Takes the first free point buffer; -1 when all are taken. A buffer's own flag says it is
    // taken (a mark in its first point would free a beam that starts on the mark's value).
    int32_t TakeBeamBuffer();
    void FreeBeamBuffer(int32_t buffer) { m_taken[static_cast<size_t>(buffer)] = false; }
    // Drops point 0 of a buffer holding count points: points 1 .. count - 1 move down by one.
    void ShiftBeamPoints(int32_t buffer, int32_t count);
    void SetBeamPoint(int32_t buffer, int32_t index, const CVector2& point) { Points(buffer)[index] = point; }
    const CVector2& GetBeamPoint(int32_t buffer, int32_t index) const { return Points(buffer)[index]; }
    const CVector2* GetBeamPoints(int32_t buffer) const { return Points(buffer); }
    int32_t CountFreeBeamBuffers() const;

    // The homing beams' step: a segment's flight time at the beam speed, at least a millisecond.
    int32_t GetHomingStepTime() const;
    float GetSegmentLength() const { return m_beamLength / static_cast<float>(m_maxSegments); }

    float m_beamWidth = 8.0f;
    float m_maxBeamLength = 400.0f;
    CVector3 m_startColour = CVector3(255.0f);
    CVector3 m_endColour = CVector3(255.0f);
    CVector2 m_randomStartOffsetX;
    CVector2 m_randomStartOffsetY;
    CVector2 m_randomStartOri = CVector2(0.0f, 359.0f);
    float m_startAlpha = 255.0f;
    float m_endAlpha = 255.0f;
    float m_uOffset = 0.0f;
    float m_vOffset = 0.0f;
    float m_speed = 800.0f;
    float m_beamLength = 200.0f;
    TextureHandle m_texture = -1;
    uint32_t m_onTimeMs = 500;
    int32_t m_damage = 0;
    uint32_t m_maxSegments = 25;
    uint32_t m_numBeams = 10;
    char m_collisionEffect[48] = {};
    char m_attachedEffect[48] = {};
    char m_launchEffect[48] = {};
    bool m_alphaBlend = false;
    bool m_additive = true;
    bool m_alphaTest = false;
    bool m_tiled = false;
    bool m_homing = false;
    bool m_constCollision = false;
    bool m_lightning = false;
    bool m_bounce = false;

private:
    CVector2* Points(int32_t buffer) { return &m_points[static_cast<size_t>(buffer) * kBeamBufferPoints]; }
    const CVector2* Points(int32_t buffer) const { return &m_points[static_cast<size_t>(buffer) * kBeamBufferPoints]; }

    std::unique_ptr<CVector2[]> m_points;
    std::unique_ptr<bool[]> m_taken;
};
