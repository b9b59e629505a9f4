// How the particles of one effect look over their lives: the sprite sheet and frames they
// show, and up to five keys each of colour, alpha and scale that the look runs through as a
// particle ages. One appearance serves every particle of its effect: it keeps nothing per
// particle, all of that lives in the particle record and its render sprite.
//
// The plain sprite appearance is the base; the other three kinds (no sprite at all, a sprite
// animation per particle, a frame chosen by the particle's heading) override what differs.
#pragma once

#include <cstdint>
#include <memory>

#include "spritedef.h"

class CBlock;
class CParticle;
class CRenderSprite;
class CVector2;

enum ParticleAppearanceType : int32_t
{
    PARTICLE_APPEARANCE_SPRITE = 0,
    PARTICLE_APPEARANCE_DUMMY = 1,
    PARTICLE_APPEARANCE_ANIM_SPRITE = 2,
    PARTICLE_APPEARANCE_ORIENTATED_SPRITE = 3,
};

class CParticleAppearance
{
public:
    static constexpr uint32_t kMaxKeys = 5;

    CParticleAppearance() : CParticleAppearance(PARTICLE_APPEARANCE_SPRITE) {}
    virtual ~CParticleAppearance() = default;
    CParticleAppearance(const CParticleAppearance&) = delete;
    CParticleAppearance& operator=(const CParticleAppearance&) = delete;

    // Reads the appearance block of the named effect. False when the effect cannot show its
    // particles as written (no "sprite" block); values out of range are mended and logged.
    virtual bool Read(const CBlock& block, const char* effectName);
    // A particle taken from the pool: its sprite shows at the particle's place with the look
    // of its birth.
    virtual void InitParticle(CParticle& particle);
    // Every update of a live particle: the sprite goes to the world position (the particle's
    // own place when none is given) and takes the look of the particle's age.
    virtual void UpdateParticle(CParticle& particle, uint32_t elapsed, const CVector2* world);
    // A particle going back to the pool: its sprite hides.
    virtual void ReleaseParticle(CParticle& particle);

    ParticleAppearanceType GetType() const { return m_type; }
    const CSpriteDef& GetSprite() const { return m_sprite; }
    int32_t GetStartFrame() const { return m_startFrame; }
    int32_t GetEndFrame() const { return m_endFrame; }
    bool GetForceRotate() const { return m_forceRotate; }
    int8_t GetRelativeDrawPlane() const { return m_relativeDrawPlane; }
    bool HasLifeKeys() const { return m_colourKeyCount + m_alphaKeyCount + m_scaleKeyCount > 0; }

    // The look of a particle's birth: white and opaque at scale 1, or the first key of each kind.
    void ApplyStartKeys(CRenderSprite& sprite) const;
    // The look at the particle's age, interpolated between the keys around it; white, opaque
    // and unscaled before the first key's time and from the last key's time on. Nothing
    // changes once the particle's life is spent.
    void ApplyLifeKeys(const CParticle& particle, CRenderSprite& sprite) const;

protected:
    explicit CParticleAppearance(ParticleAppearanceType type) : m_type(type) {}

    // Shows the sprite at the particle's place and turns it to the particle's heading when the
    // appearance says so.
    void ShowAt(CParticle& particle, CRenderSprite& sprite) const;
    void TurnToDirection(const CParticle& particle, CRenderSprite& sprite) const;
    void PlaceAndAge(CParticle& particle, const CVector2* world) const;

    ParticleAppearanceType m_type;
    // Red, green, blue (0 to 255) and time (life fraction 0 to 1).
    uint32_t m_colourKeyCount = 0;
    float m_colourKeys[kMaxKeys][4] = {};
    // Alpha (0 to 255) and time.
    uint32_t m_alphaKeyCount = 0;
    float m_alphaKeys[kMaxKeys][2] = {};
    // X scale, y scale and time.
    uint32_t m_scaleKeyCount = 0;
    float m_scaleKeys[kMaxKeys][3] = {};
    CSpriteDef m_sprite;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    bool m_loop = false;
    bool m_forceRotate = false;
    int8_t m_relativeDrawPlane = 0;
};

// Particles that are never seen: no sprite, nothing to read or draw. Effects use them for
// sounds and events alone.
class CDummyAppearance final : public CParticleAppearance
{
public:
    CDummyAppearance() : CParticleAppearance(PARTICLE_APPEARANCE_DUMMY) {}
    bool Read(const CBlock&, const char*) override { return true; }
    void InitParticle(CParticle&) override {}
    void UpdateParticle(CParticle&, uint32_t, const CVector2*) override {}
    void ReleaseParticle(CParticle&) override {}
};

// The appearance named by an appearance block's "type": any text beginning with "SPRITE",
// exactly "DUMMY", or a text beginning with "ANIM_SPRITE" or "ORIENTATED_SPRITE" (all
// compared with case); null for anything else.
std::unique_ptr<CParticleAppearance> CreateParticleAppearance(const char* type);
