#pragma once
// What the ship's equipment, shield and engines share about their effects: each keeps its
// emitters by id, spawned owned by the ship, and places them on the ship every frame. The
// engines and the tractor beam also ask what only the effect manager's own emitters answer:
// whether one is paused or still has particles, its particle ranges and its start offsets.
#include <string>

#include "effectsinterface.h"
#include "vector2.h"

class CEmitter;
class CGameObject;

// The running effect manager's emitter of an id; null without the real manager or for an id that
// names no live emitter.
CEmitter* FindShipEmitter(EmitterId id);

// An emitter of the named effect owned by the ship (which may be null) and kept by the manager
// until it is stopped; none for an empty name or without an effect manager.
EmitterId SpawnShipEffect(const std::string& name, CGameObject* ship);

// Whether the emitter still has live particles in flight (a shot on its way); false without the
// real manager or for an id that names nothing.
bool HasLiveParticles(EmitterId id);

// A point given in the ship's own frame, in the world.
CVector2 ShipPoint(const CGameObject& ship, CVector2 offset);

// Turns the emitter to the ship's angle plus a turn (degrees), puts it at the offset in the
// ship's frame and sends it at the ship's velocity per second. Nothing for no emitter or
// without an effect manager.
void PlaceShipEffect(EmitterId emitter, const CGameObject& ship, const CVector2& offset, float turn = 0.0f);
