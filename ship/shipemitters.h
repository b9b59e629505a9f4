#pragma once
// The ship's equipment keeps its effects by id like every caller, but the engines and the tractor
// beam also ask what only the effect manager's own emitters answer: whether one is paused or still
// has particles, its particle ranges and its start offsets. This looks the emitter up.
#include "effectsinterface.h"

class CEmitter;

// The running effect manager's emitter of an id; null without the real manager or for an id that
// names no live emitter.
CEmitter* FindShipEmitter(EmitterId id);
