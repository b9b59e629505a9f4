#pragma once
// The few ways the enemies start their effects: a one-off burst left to the effect manager
// (sparks, a death, a detonation), placed and started at once; a name that is empty or that the
// effect files do not hold starts nothing.
#include <string>

#include "effectsinterface.h"
#include "vector2.h"

class CBlock;
class CGameObject;

// An effect name a data key gives, cut to the 47 characters effect names are compared on; empty
// when the key is missing.
std::string ReadEffectName(const CBlock& block, const char* key);

// A recyclable effect the manager keeps, started at the place and turned to the angle; the id,
// or kNoEmitter when nothing was started.
EmitterId StartEnemyEffect(const char* name, CGameObject* owner, const CVector2& at, float angle = 0.0f);

// An enemy touching another object: nothing with its own kind or side; otherwise the bodies
// collide, the other hears of it and, while the enemy lives, sparks fly where they touched.
// True when they touched.
bool TouchAsEnemy(CGameObject& enemy, CGameObject& other);
