// One running instance of an effect: what game code places, turns, starts, pauses and stops.
// Emitters live in the pools of their particle systems and are handed out by the effect
// manager. A caller either keeps its emitter and updates it every frame (owned), or leaves it
// to the effect manager, which updates it until it stops (managed).
//
// Emitters hang on each other two ways: trail emitters ride one particle of their parent and
// are placed on it every frame; attached children follow their parent emitter and stop with
// it. Both are driven from inside their parent's update.
//
// Callers outside the effects keep an emitter only by its id (CEffectManager), never by
// pointer: an emitter goes back to its pool when it stops or is recycled, and a later spawn
// may hand it to someone else.
#pragma once

#include <cstdint>
#include <vector>

#include "objectid.h"
#include "sfxemitter.h"
#include "vector2.h"

class CParticle;
class CParticleSystem;

class CEmitter
{
public:
    explicit CEmitter(CParticleSystem& system);
    // Stops the emitter with its trails, then every child, and silences its sound at once.
    virtual ~CEmitter();
    CEmitter(const CEmitter&) = delete;
    CEmitter& operator=(const CEmitter&) = delete;

    // Starts every child, runs, raises the start event and starts the system's sound at the
    // emitter's position. Particles still alive from an earlier start stay.
    virtual void Start();
    // Stops running and fades the sound; an emitter that still had particles hides and
    // returns them, resets its children and raises the stop event.
    virtual void Reset();
    // No new particles (those alive go on moving); a looping sound stops. Children pause too.
    virtual void Pause();
    virtual void Resume();
    // Once per frame: emits what is due and moves the particles.
    virtual void Update() = 0;
    // Returns every particle at once, leaves its place (a trail leaves its parent and is free
    // again; a managed emitter leaves the manager's table and is free again; an owned one stays
    // with its owner), stops and drops its children and fades its sound. With detachTrails the
    // trails riding its particles are freed first. Running and paused stay as they were.
    virtual void Stop(bool detachTrails);
    // Makes one particle; false when none can be had.
    virtual bool CreateParticle() = 0;
    // Whether it has live particles.
    virtual bool IsActive() const { return m_pParticles != nullptr; }
    // Start-offset ranges of the given size, centred on the system's own ranges.
    virtual void SetPlacementSpread(float) {}
    // The start-speed and life ranges (low, high) new particles are drawn from, and the factor
    // on the particles per burst. An emitter without particle ranges answers (0, 0) and
    // ignores the setters.
    virtual CVector2 GetStartVelocityRange() const { return CVector2(); }
    virtual void SetStartVelocityRange(const CVector2&) {}
    virtual CVector2 GetLifeRange() const { return CVector2(); }
    virtual void SetLifeRange(const CVector2&) {}
    virtual void SetEmissionScale(float) {}

    // Moves the emitter and every attached child. Right after a start the previous position
    // becomes the new one too, so nothing streaks from where the emitter was before.
    void SetPosition(const CVector2& position);
    CVector2& GetPosition() { return m_position; }
    const CVector2& GetPosition() const { return m_position; }
    const CVector2& GetPreviousPosition() const { return m_previousPosition; }
    // Degrees.
    void SetAngle(float degrees) { m_angle = degrees; }
    float GetAngle() const { return m_angle; }
    // Units per second; owners write their object's velocity times the frame rate into it.
    CVector2& GetVelocity() { return m_velocity; }
    const CVector2& GetVelocity() const { return m_velocity; }
    // Added to the start offset of every new particle.
    void SetEmitOffset(const CVector2& offset) { m_emitOffset = offset; }
    const CVector2& GetEmitOffset() const { return m_emitOffset; }
    void SetParticleLayer(int32_t layer);

    CParticleSystem& GetSystem() const { return m_system; }
    CParticle* GetParticles() const { return m_pParticles; }
    uint32_t GetAllocationStamp() const { return m_allocationStamp; }
    bool IsAllocated() const { return m_allocationStamp != 0; }
    int32_t GetRemaining() const { return m_remaining; }
    void SetRemaining(int32_t remaining) { m_remaining = remaining; }
    ObjectId GetOwner() const { return m_owner; }
    int32_t GetTeam() const { return m_team; }
    bool IsRunning() const { return m_running; }
    bool IsPaused() const { return m_paused; }
    bool IsRecyclable() const { return m_recyclable; }
    void SetRecyclable(bool recyclable) { m_recyclable = recyclable; }
    bool IsAttachedChild() const { return m_attachedChild; }
    bool IsTrail() const { return m_pAttachedParticle != nullptr; }
    CParticle* GetAttachedParticle() const { return m_pAttachedParticle; }
    CEmitter* GetParent() const { return m_pParent; }
    const std::vector<CEmitter*>& GetTrails() const { return m_trails; }
    const std::vector<CEmitter*>& GetChildren() const { return m_children; }
    // True while the emitter is inside its own start or update: its particles are being walked,
    // so it is neither recycled nor robbed of particles until it is done.
    bool IsBusy() const { return m_busy > 0; }

    // The pool's side, used by the particle system, the events and the controllers.
    // Links a particle of the pool at the head of the live list; false when none can be had.
    bool TakeParticle();
    // Whether the particle is one of this emitter's live particles (walks them).
    bool HoldsParticle(const CParticle* particle) const;
    // Unlinks a live particle, returns it to the pool and answers the next live one.
    CParticle* FreeParticle(CParticle* particle);
    // Makes the emitter a child that follows this one and stops with it.
    void AddChild(CEmitter* child);
    // Lets the emitter ride the particle of this emitter as a trail.
    void AddTrail(CEmitter* trail, CParticle* particle);
    // Frees every trail emitter riding this emitter's particles.
    void ReleaseTrails();
    // A particle of this emitter is going back to the pool: the trails riding it are freed,
    // or left to fade out where their system waits for its last particle.
    void OnParticleFreed(CParticle* particle);
    void UpdateTrails();
    void UpdateChildren();
    // Stops every child with its trails and gives it back to its pool.
    void StopChildren();

    // Taken from the pool by the system for an owner (-1 none) of a team, stamped with its age,
    // under a new generation.
    void Allocate(uint32_t stamp, ObjectId owner, int32_t team);
    // Back in the pool: unstamped, no parent, no particle to ride.
    void MarkFree();
    // The effect manager's record of the emitter: its place in the table of every emitter and
    // its generation, which changes each time the emitter is handed out, so that ids kept from
    // an earlier use no longer find it.
    uint32_t GetTableIndex() const { return m_tableIndex; }
    void SetTableIndex(uint32_t index) { m_tableIndex = index; }
    uint32_t GetGeneration() const { return m_generation; }
    // Generations run from 1 up to this and round again; one counter serves every emitter of
    // the run, so ids of an effect manager that was made again do not find the new one's
    // emitters either.
    static constexpr uint32_t kMaxGeneration = 0x7FFF;

protected:
    // Marks the emitter busy for its lifetime (see IsBusy).
    class CBusyScope
    {
    public:
        explicit CBusyScope(CEmitter& emitter) : m_emitter(emitter) { ++m_emitter.m_busy; }
        ~CBusyScope() { --m_emitter.m_busy; }
        CBusyScope(const CBusyScope&) = delete;
        CBusyScope& operator=(const CBusyScope&) = delete;

    private:
        CEmitter& m_emitter;
    };

    // Frees one trail: unstamped, detached, its particles back in its pool, its children
    // dropped and its sound faded.
    static void FreeTrail(CEmitter& trail);
    static void DropChild(CEmitter& child);

    CVector2 m_velocity;
    CParticle* m_pParticles = nullptr;
    CParticleSystem& m_system;
    uint32_t m_allocationStamp = 0;
    int32_t m_remaining = 0; // particles still to make; -1 without end
    ObjectId m_owner = kNoObjectId;
    int32_t m_team = 3;
    CParticle* m_pAttachedParticle = nullptr;
    CEmitter* m_pParent = nullptr;
    std::vector<CEmitter*> m_trails;
    std::vector<CEmitter*> m_children;
    CVector2 m_emitOffset;
    CSfxEmitter m_sound;
    float m_sweepAngle = 0.0f;
    bool m_running = false;
    bool m_paused = false;
    bool m_firstPosition = true; // set by a start, cleared when the first particle is taken
    bool m_recyclable = true;
    bool m_attachedChild = false;
    bool m_sweepUp = true;
    bool m_orphaned = false;     // a trail whose particle has died
    CVector2 m_position;
    CVector2 m_previousPosition;
    float m_angle = 0.0f;

private:
    uint32_t m_tableIndex = 0;
    uint32_t m_generation = 0;
    int32_t m_busy = 0;
};
