/*
 * Registers one object factory constructor for each of the three enemy kinds: drone, fighter and
 * mothership.
 */
#include "enemykinds.h"

#include "enemydrone.h"
#include "enemyfighter.h"
#include "enemymothership.h"
#include "objectfactory.h"

void RegisterEnemyKinds()
{
    SetObjectConstructor(OBJECT_KIND_ENEMY_DRONE, &ConstructEnemyDrone);
    SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, &ConstructEnemyFighter);
    SetObjectConstructor(OBJECT_KIND_ENEMY_MOTHERSHIP, &ConstructEnemyMothership);
}
