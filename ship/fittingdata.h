#pragma once
// What the big objects' fittings (docking ports, turret groups, engine groups) share in reading
// their blocks and driving their effects: effect names cut to the length the game keeps, collision
// tags, the effect manager of the running game, and the points of the owner they ride on.
#include <cstdint>
#include <string>

#include "collisionshape.h"
#include "effectsinterface.h"
#include "vector2.h"

class CBlock;
class CGameObject;

// The longest effect name a fitting keeps (a 48-byte field with its terminator).
constexpr int32_t kMaxFittingName = 47;

// The text of the key, cut to kMaxFittingName characters; false (and out untouched) without it.
bool ReadFittingName(const CBlock& block, const char* key, std::string& out);
// A four-character collision tag; false (and out untouched) without the key.
bool ReadFittingTag(const CBlock& block, const char* key, CollisionTag& out);

// The running game's effect manager, or null while there is none.
CGameEffects* GetFittingEffects();
// An emitter of the named effect for the owner, or none for an empty name, an unknown effect or
// no effect manager.
EmitterId SpawnFittingEffect(const std::string& name, CGameObject* owner, bool recyclable);
// Stops the emitter and lets go of it; nothing for none.
void ReleaseFittingEffect(EmitterId& emitter);
// Puts the emitter at the place, sending it on at the owner's velocity (per frame) as units per
// second; nothing for none.
void PlaceFittingEffect(EmitterId emitter, const CGameObject& owner, const CVector2& place);

// The owner's collision shape carrying the tag, or none (no tag, no chain, no such shape).
CCollisionShape* FindOwnerShape(CGameObject& owner, CollisionTag tag);
// Switches off every shape of the owner's chain carrying the tag.
void SwitchOffOwnerShapes(CGameObject& owner, CollisionTag tag);
