/*
 * Pairs each enemy object kind with its constructor in the object factory, so that the factory can
 * build that kind; a kind not registered here cannot be built.
 */
#include "enemykinds.h"

#include "bossdisc.h"
#include "discboss.h"
#include "enemydrone.h"
#include "enemyfighter.h"
#include "enemymothership.h"
#include "magmaboss.h"
#include "objectfactory.h"
#include "rainboss.h"
#include "starboss.h"
#include "tronboss.h"

void RegisterEnemyKinds()
{
    SetObjectConstructor(OBJECT_KIND_ENEMY_DRONE, &ConstructEnemyDrone);
    SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, &ConstructEnemyFighter);
    // ConstructEnemyMothership ignores the kind it is passed and always builds a plain mothership
    // of the mothership kind.
    SetObjectConstructor(OBJECT_KIND_ENEMY_MOTHERSHIP, &ConstructEnemyMothership);
    SetObjectConstructor(OBJECT_KIND_STAR_BOSS, &ConstructStarBoss);
    SetObjectConstructor(OBJECT_KIND_MAGMA_BOSS, &ConstructMagmaBoss);
    SetObjectConstructor(OBJECT_KIND_RAIN_BOSS, &ConstructRainBoss);
    SetObjectConstructor(OBJECT_KIND_TRON_BOSS, &ConstructTronBoss);
    SetObjectConstructor(OBJECT_KIND_DISC_BOSS, &ConstructDiscBoss);
    SetObjectConstructor(OBJECT_KIND_BOSS_DISC, &ConstructBossDisc);
}
