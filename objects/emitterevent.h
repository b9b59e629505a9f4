// One rule of an effect's emitter block: when its emitter starts or stops, makes a particle, or
// one of its particles hits something or dies, the event (by chance, at once or after a delay)
// plays a sound, spawns up to three named effects at the place and may start a blast wave.
// Spawned effects either run by themselves, follow the emitter as attached children, or ride
// the particle as trails. The collision fields also tell the controllers how particles meet
// objects.
#pragma once

#include <cstdint>

#include "sfxdef.h"
#include "sfxemitter.h"
#include "vector2.h"

class CBlock;
class CEffectManager;
class CEmitter;
class CParticle;

enum EmitterEventType : int32_t
{
    EMITTER_START = 0,
    EMITTER_STOP = 1,
    EMITTER_CREATE_PARTICLE = 2,
    EMITTER_PARTICLE_COLLISION = 3,
    EMITTER_PARTICLE_EXPIRE = 4,
};

class CEmitterEvent
{
public:
    static constexpr int32_t kMaxPending = 10;
    static constexpr int32_t kNumTriggerEffects = 3;
    static constexpr int32_t kMaxEffectName = 47;
    // How deep events may set off further events within one another; deeper spawns are
    // dropped, so effects that spawn each other in a circle cannot recurse without end.
    static constexpr int32_t kMaxFiringDepth = 8;
    // And how many effects one event may set off through all the events it sets off in turn:
    // effects that spawn several of each other would otherwise multiply beyond any frame.
    static constexpr int32_t kMaxChainSpawns = 256;

    CEmitterEvent() = default;
    CEmitterEvent(const CEmitterEvent&) = delete;
    CEmitterEvent& operator=(const CEmitterEvent&) = delete;

    // Reads an event block of the named effect. False for a "type" none of the five names
    // begins (the event is dropped, logged); other values out of range are mended and logged.
    bool Read(const CBlock& block, const char* effectName);
    // Fires the event for the emitter and particle (each may be null) at the position, or at
    // the emitter's (start and stop) or the particle's (the particle events) when none is given.
    void Fire(CEffectManager& manager, CEmitter* emitter, CParticle* particle, const CVector2* position);
    // Queues an occurrence to fire at the game time; dropped when all ten places are taken.
    void Queue(CEmitter* emitter, CParticle* particle, uint32_t fireTime);
    // Fires the queued occurrences whose time is before now, at the default places.
    void FireDue(CEffectManager& manager, uint32_t now);
    // Forgets the queued occurrences of one emitter, or all of them.
    void DropPending(const CEmitter& emitter);
    void ClearPending();
    int32_t GetPendingCount() const { return m_pendingCount; }

    EmitterEventType GetType() const { return m_type; }
    int32_t GetDelay() const { return m_delay; }
    float GetChance() const { return m_chance; }
    const char* GetTriggerEffect(int32_t index) const { return m_triggerEffects[index]; }
    const CVector2& GetRandomInflictDamage() const { return m_randomInflictDamage; }
    float GetInflictDamageRadius() const { return m_inflictDamageRadius; }
    float GetParticleRadius() const { return m_particleRadius; }
    float GetTimeToMaxRadius() const { return m_timeToMaxRadius; }
    bool GetDie() const { return m_die; }
    bool GetReflect() const { return m_reflect; }
    bool GetRandomBounce() const { return m_randomBounce; }
    bool GetTriggerOneOnly() const { return m_triggerOneOnly; }
    bool GetTrailEmitter() const { return m_trailEmitter; }
    bool GetAttachedEmitter() const { return m_attachedEmitter; }

    // Whether an occurrence passes the event's chance. 0 never fires and 1 always; any other
    // chance c fires when a random number divides by int((1 - c) x 100), so 0.9 fires one time
    // in ten, 0.5 one time in fifty and 0.98 every time: the effect files are tuned to this
    // mapping. Chances from about 0.99 up (no divisor) fire every time.
    bool PassesChance() const;

private:
    struct CPendingEvent
    {
        CEmitter* m_pEmitter = nullptr;
        CParticle* m_pParticle = nullptr;
        uint32_t m_fireTime = 0; // 0: the place is free
    };

    // How many of the three trigger-effect slots name an effect.
    int32_t CountNamedEffects() const;
    // The trigger-effect slots to spawn this time: all that are named, or one picked at random
    // among the named ones with triggerOneOnly. Returns how many it wrote.
    int32_t ChooseEffects(int32_t (&slots)[kNumTriggerEffects]) const;
    void SpawnEffect(CEffectManager& manager, const char* name, CEmitter* emitter, CParticle* particle,
                     const CVector2& position, bool attach) const;
    void StartBlastWave(CEffectManager& manager, CEmitter* emitter, const CVector2& position) const;

    EmitterEventType m_type = EMITTER_START;
    int32_t m_delay = 0; // milliseconds
    float m_chance = 0.0f;
    CPendingEvent m_pending[kMaxPending];
    int32_t m_pendingCount = 0;
    char m_triggerEffects[kNumTriggerEffects][kMaxEffectName + 1] = {};
    CVector2 m_randomInflictDamage;
    float m_inflictDamageRadius = 0.0f;
    float m_particleRadius = 0.0f;
    float m_timeToMaxRadius = 0.0f; // seconds
    CSfxDef m_soundDef;
    CSfxEmitter m_sound;
    bool m_hasSound = false; // the block had an "sfx" block
    bool m_die = false;
    bool m_reflect = false;
    bool m_triggerOneOnly = false;
    bool m_randomBounce = false;
    bool m_trailEmitter = false;
    bool m_attachedEmitter = false;
};
