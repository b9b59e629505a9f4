#pragma once
// The game objects and effects as the layers below them reach them: the effect manager with its
// emitters (the game object, the frame, the warps, the composite bodies) and the level's asteroid
// definitions and fields (the level definition, the game object). What only an asteroid or an
// enemy knows is asked of the object itself (CGameObject::GetConfiguration and the others). The
// engine that builds them replaces the do-nothing stand-in through the service factory; until
// then no effect spawns and no definition loads.
#include <cstdint>
#include <memory>

#include "vector2.h"

class CBlock;
class CGameObject;

// One emitter of the effect manager, as callers keep it across frames. The manager's ids carry a
// generation, so an id kept after its emitter was stopped finds nothing, never a later emitter
// that took the same slot. 0 names no emitter.
using EmitterId = uint32_t;
constexpr EmitterId kNoEmitter = 0;

// The effect manager the game object owns: the named effects, their running emitters and the
// blast waves. Deleting it stops every emitter.
class CGameEffects
{
public:
    virtual ~CGameEffects() = default;

    // Once per frame outside the front end: the effects, the managed emitters and the blast waves
    // advance.
    virtual void Update() = 0;

    // An emitter of the named effect (names compare without case on their first 48 characters),
    // handed back stopped and unplaced for the caller to place and start; kNoEmitter when no effect
    // has the name, or when a managed emitter is asked for and all managed slots are taken. With
    // neither caller-owned flag the manager keeps the emitter (marked recyclable as asked) and the
    // caller lets go of it once it runs; a caller-owned one is the caller's to stop with detach.
    virtual EmitterId SpawnEffect(const char* name, CGameObject* owner, bool recyclable,
                                  bool callerOwnedRecyclable, bool callerOwned) = 0;
    // Stops every running effect and clears the blast waves.
    virtual void StopAll() = 0;

    // One emitter's operations. An id that names no live emitter is ignored: nothing happens, a
    // question answers false or the zero vector.
    virtual bool IsEmitterRunning(EmitterId emitter) = 0;
    virtual void StartEmitter(EmitterId emitter) = 0;
    // Once per frame for an emitter its caller owns (the manager drives the others): makes the
    // particles that are due and moves them.
    virtual void UpdateEmitter(EmitterId emitter) = 0;
    // Returns every particle and resets the children.
    virtual void ResetEmitter(EmitterId emitter) = 0;
    virtual void PauseEmitter(EmitterId emitter) = 0;
    // With detach set the emitter is gone afterwards and its id names nothing.
    virtual void StopEmitter(EmitterId emitter, bool detach) = 0;
    // Moves the emitter and its attached children.
    virtual void SetEmitterPosition(EmitterId emitter, const CVector2& position) = 0;
    virtual CVector2 GetEmitterPosition(EmitterId emitter) = 0;
    // Degrees; new particles and those riding the emitter turn with it.
    virtual void SetEmitterAngle(EmitterId emitter, float degrees) = 0;
    // Scales how many particles each burst makes (1 as the effect defines); effects of other
    // kinds ignore it.
    virtual void SetEmitterEmissionScale(EmitterId emitter, float scale) = 0;
    // Units per second.
    virtual void SetEmitterVelocity(EmitterId emitter, const CVector2& velocity) = 0;
    // Added to the start offset of every new particle, in the emitter's own frame (a turret's
    // muzzle ahead of its pivot).
    virtual void SetEmitterEmitOffset(EmitterId emitter, const CVector2& offset) = 0;
    virtual CVector2 GetEmitterVelocity(EmitterId emitter) = 0;
};

class CEffectsInterface
{
public:
    virtual ~CEffectsInterface() = default;

    // The effect manager, reading the effect file's EFFECT_CACHE block and every effect file it
    // lists; null when it cannot be made.
    virtual std::unique_ptr<CGameEffects> CreateEffectManager(const char* fileName) = 0;

    // The level's asteroid definitions, from the ASTEROID_DEFS block of its level file; freed at
    // the level's end once its objects are gone.
    virtual void LoadAsteroidDefs(CBlock& block) = 0;
    virtual void FreeAsteroidDefs() = 0;
    // Play enters the node: the asteroids stored with it come alive (once the level's objects,
    // quadtree and definitions are there). A node that no world has handed over is the level's
    // own start node, which gets a new field.
    virtual void PopulateAsteroidField() = 0;
};

// The effects in use: the one set here, else the running engine, else the do-nothing stand-in.
CEffectsInterface& GetEffectsInterface();
// nullptr goes back to the running engine. The caller keeps ownership.
void SetEffectsInterface(CEffectsInterface* effects);
