// The pool side of one effect: a fixed set of emitters that game code borrows through the
// effect manager, a fixed pool of particle records those emitters share, the system's sound,
// and the effect's emitter events (small rules such as "when a particle hits something, spawn
// this effect, play that sound and start a blast wave"). Nothing is allocated after the effect
// file is read: when a pool runs dry the system takes emitters and particles back from their
// oldest recyclable users.
//
// Each kind of emitter block ("type") has its own system class, made by CreateParticleSystem.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "emitterevent.h"
#include "particle.h"
#include "sfxdef.h"
#include "vector2.h"

class CBlock;
class CEffectDef;
class CEmitter;
class CGameObject;
class CParticleAppearance;
class CParticleController;

enum ParticleSystemType : int32_t
{
    PARTICLE_SYSTEM_SIMPLE_PARTICLE = 0,
    PARTICLE_SYSTEM_STRAIGHT_LASER = 2,
};

// Which record a system's pool holds: animated particles keep their frame timer, homing ones
// their target.
enum ParticleRecordKind : int32_t
{
    PARTICLE_RECORD_PLAIN,
    PARTICLE_RECORD_ANIMATED,
    PARTICLE_RECORD_TARGETED,
};

class CParticleSystem
{
public:
    // The largest pools one effect may ask for. The managed table holds 300 emitters, and every
    // particle record keeps a render sprite of the sprite manager's pool for good.
    static constexpr int32_t kMaxEmitters = 300;
    static constexpr int32_t kMaxParticles = 2000;

    virtual ~CParticleSystem();
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    // Reads the emitter block: the keys every kind shares, then the kind's own. False when the
    // effect cannot be used.
    virtual bool Read(const CBlock& emitterBlock, CParticleAppearance& appearance) = 0;
    // Prepares an emitter that is being started.
    virtual void InitEmitter(CEmitter& emitter) = 0;
    // The centre of the system's start-offset ranges.
    virtual CVector2 GetStartOffsetCentre() const { return CVector2(); }
    // Moves every particle's sprite to the sprite layer.
    virtual void SetParticleLayer(int32_t) {}
    // Stops what the kind attaches to its emitters besides children and trails.
    virtual void StopAttachedEffects() {}

    // An emitter for a spawn: a free one (reset), else the oldest recyclable one that is not
    // busy (stopped, kept as it was); null when neither exists. It takes the owner's id and
    // team, or none and team 3 without an owner.
    CEmitter* AllocEmitter(CGameObject* owner);
    // Gives an emitter back to the pool: unstamped, and its pending delayed events dropped, so
    // nothing fires later for an emitter that has moved on.
    void FreeEmitter(CEmitter& emitter);
    // A particle for the requester: the head of the free list, else all the particles of the
    // oldest recyclable emitter that holds some (not the requester, nor a busy one) are taken
    // back first. Null when neither gives one. The record comes back unlinked.
    CParticle* AllocParticle(CEmitter* requester);
    // One record back to the free list (its sprite hidden).
    void ReleaseParticle(CParticle& particle);
    // The chain from first back to the free list in one splice, freeing the trails riding its
    // particles (when the emitter has trails) and hiding every sprite.
    void ReleaseParticles(CEmitter& emitter, CParticle* first);

    // Fires every event of the type at once, or queues those with a delay. The emitter, the
    // particle and the position may each be null.
    void RaiseEvent(CEmitter* emitter, CParticle* particle, EmitterEventType type, const CVector2* position);
    // Once per frame: fires the delayed events that are due.
    void UpdateEvents();
    // Drops every pending delayed event.
    void ClearPendingEvents();

    // For stopping every effect: every emitter stopped with its trails; every emitter's trails
    // freed; every emitter's children stopped and dropped.
    void StopAllEmitters();
    void ReleaseAllTrails();
    void StopAllChildren();

    int32_t GetType() const { return m_type; }
    CEffectDef& GetDefinition() const { return m_definition; }
    CParticleAppearance& GetAppearance() const;
    CParticleController& GetController() const;
    const std::vector<std::unique_ptr<CEmitter>>& GetEmitters() const { return m_emitters; }
    uint32_t GetParticleCount() const { return static_cast<uint32_t>(m_particles.size()); }
    CParticle* GetParticle(uint32_t index) const { return m_particles[index]; }
    // The number of records in the free list (walks it).
    uint32_t CountFreeParticles() const;
    CSfxDef& GetSound() { return m_sound; }
    CEmitterEvent* GetCollisionEvent() const { return m_pCollisionEvent; }
    const std::vector<std::unique_ptr<CEmitterEvent>>& GetEvents() const { return m_events; }
    float GetSpreadAngle() const { return m_spreadAngle; }
    bool IsOwnerRelative() const { return m_ownerRelativePos || m_ownerRelativeOri; }
    bool GetOwnerRelativePos() const { return m_ownerRelativePos; }
    bool GetOwnerRelativeOri() const { return m_ownerRelativeOri; }
    bool GetWaitForNoParticles() const { return m_waitForNoParticles; }
    bool GetUseEmitterVelocity() const { return m_useEmitterVelocity; }

protected:
    CParticleSystem(int32_t type, CEffectDef& definition);

    // The keys of the emitter block every kind reads first: its events, its sound, the sweep
    // step and the owner-relative flags. False when the effect cannot be used.
    bool ReadShared(const CBlock& emitterBlock);
    // Chains the particle records into the free list in their order.
    void ChainFreeList();

    int32_t m_type;
    std::vector<std::unique_ptr<CEmitter>> m_emitters;
    // The records, each of the kind the appearance and controller need; m_particles points
    // into whichever store holds them.
    std::vector<CParticle*> m_particles;
    std::unique_ptr<CParticle[]> m_plainRecords;
    std::unique_ptr<CAnimatedParticle[]> m_animatedRecords;
    std::unique_ptr<CTargetedParticle[]> m_targetedRecords;
    CParticle* m_pFreeList = nullptr;
    CEffectDef& m_definition;
    std::vector<std::unique_ptr<CEmitterEvent>> m_events;
    float m_spreadAngle = 0.0f;
    CSfxDef m_sound;
    CEmitterEvent* m_pCollisionEvent = nullptr;
    bool m_ownerRelativePos = false;
    bool m_ownerRelativeOri = false;
    bool m_waitForNoParticles = false;
    bool m_useEmitterVelocity = true;
};

// The system of an emitter block's "type" ("SIMPLE_PARTICLE" or "STRAIGHT_LASER", or a longer
// text beginning with one, compared with case) with its pools: maxEmitters emitters and, for
// sprite particles, maxParticles records of the kind the definition's appearance and controller
// need (beams have no records). Null for a type without a class or a pairing of appearance and
// controller that has no record kind; the definition logs it.
std::unique_ptr<CParticleSystem> CreateParticleSystem(const char* type, CEffectDef& definition, int32_t maxEmitters,
                                                      int32_t maxParticles);
