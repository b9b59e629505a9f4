// How the particles of one effect move and end. The controller places each new particle in
// the world, ages and moves every live particle of an emitter once per update, and answers
// where a particle is, how fast and which way it goes, for the trail emitters that ride
// particles. Its emitter's particle system says whether particles ride their owner (kept
// relative to the emitter and turned into world terms when needed) and whether they take the
// emitter's velocity.
//
// Each kind of movement is one class, made by CreateParticleController from the controller
// block's "type".
#pragma once

#include <cstdint>
#include <memory>

#include "collisionshape.h"
#include "vector2.h"

class CBlock;
class CEmitter;
class CEmitterEvent;
class CGameObject;
class CParticle;

enum ParticleControllerType : int32_t
{
    PARTICLE_CONTROLLER_STATIC = 0,
    PARTICLE_CONTROLLER_OMNI_DIRECTION = 1,
    PARTICLE_CONTROLLER_ATTRACTION = 2,
    PARTICLE_CONTROLLER_TARGETED = 3,
};

class CParticleController
{
public:
    virtual ~CParticleController();
    CParticleController(const CParticleController&) = delete;
    CParticleController& operator=(const CParticleController&) = delete;

    ParticleControllerType GetType() const { return m_type; }

    // Reads the controller block of the named effect; false when the effect cannot be used.
    virtual bool Read(const CBlock& block, const char* effectName);
    // Ages the emitter's particles from the first one by the elapsed milliseconds (only the
    // first with onlyThis, as for a particle just made) and moves those still alive. A particle
    // whose life runs out leaves through the appearance, raises the expiry event and goes back
    // to the pool. Returns the last particle handled.
    virtual CParticle* UpdateParticles(uint32_t elapsed, CParticle* first, CEmitter& emitter, bool onlyThis);
    // Puts a particle made at an offset from the emitter (direction likewise) into place.
    virtual void InitParticle(CParticle& particle, CEmitter& emitter) = 0;
    // The particle's place, velocity (units per second) and direction in world terms; the
    // stored values unless a kind keeps them otherwise.
    virtual CVector2 GetParticlePosition(const CEmitter& emitter, const CParticle& particle) const;
    virtual CVector2 GetParticleVelocity(const CEmitter& emitter, const CParticle& particle) const;
    virtual CVector2 GetParticleDirection(const CEmitter& emitter, const CParticle& particle) const;
    // Once per frame before the emitters update.
    virtual void BeginFrame() {}

protected:
    explicit CParticleController(ParticleControllerType type);

    // One update of a particle that is still alive after ageing. False when the particle has
    // ended early (a collision that kills it): it then leaves without the expiry event.
    virtual bool StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool onlyThis) = 0;

    // Whether the particle, at the world position (its own when none), hits a game object in a
    // way that ends it, by the system's collision event. Objects of the emitter's team and those
    // that cannot be touched (frozen, docked, captured) are passed through. Each object hit takes
    // the event's damage, unless the event has an area: then everything within the area, of any
    // team, takes it and is pushed away instead. A hit raises the collision event and may turn
    // the particle back (reflect) or send it anywhere (randomBounce).
    bool CollideParticle(CParticle& particle, CEmitter& emitter, const CVector2* world);
    // The damage one hit of the event deals: a draw from its randomInflictDamage pair.
    static int32_t RollDamage(const CEmitterEvent& event);

    // Turns the particle's offset and direction by the emitter's angle and adds the emitter's
    // position: the placement of every particle kept in world terms.
    static void PlaceAtEmitter(CParticle& particle, const CEmitter& emitter);
    // Sends the particle off with the emitter's velocity added to its own.
    static void AddEmitterVelocity(CParticle& particle, const CEmitter& emitter);
    // Velocity and direction of a particle in world terms when its system keeps particles
    // relative to the owner (turned with the emitter when the system follows its turns; the
    // emitter's velocity added when asked); the stored ones otherwise.
    static CVector2 GetRelativeVelocity(const CEmitter& emitter, const CParticle& particle, bool withEmitterVelocity);
    static CVector2 GetRelativeDirection(const CEmitter& emitter, const CParticle& particle);
    // Turns the particle's sprite by its spin over the elapsed time. An appearance without
    // sprites (DUMMY) has nothing to spin.
    static void SpinSprite(CParticle& particle, uint32_t elapsed);
    // A vector turned by the emitter's angle; angles within 0.0001 of 0 leave it as it is.
    static CVector2 TurnByEmitter(const CVector2& vector, const CEmitter& emitter);

private:
    // Whether a circle at the place touches the object's collision shapes; the player ship is met
    // as its root circle at its reach.
    bool Touches(CGameObject& object, const CVector2& at, float radius);

    ParticleControllerType m_type;
    CCollisionCircle m_particleCircle{false};
    CCollisionCircle m_scratchCircle{true};
};

// The controller named by a controller block's "type": a text beginning with "STATIC",
// "OMNI_DIRECTION", "ATTRACTION" or "TARGETED" (compared with case); null for a type that has
// no class.
std::unique_ptr<CParticleController> CreateParticleController(const char* type);
