// The enemies' library registers its object kinds with the factory, and only its own.
#include <gtest/gtest.h>

#include "enemydrone.h"
#include "enemyfighter.h"
#include "enemykinds.h"
#include "enemymothership.h"
#include "gameobject.h"
#include "objectfactory.h"

namespace
{
std::unique_ptr<CGameObject> ConstructMarker(int32_t kind)
{
    return std::make_unique<CGameObject>(kind);
}
} // namespace

// The drone, the fighter and the mothership are built; the enemy kinds whose classes have not come stay
// uncreatable, and registering leaves the kinds of the other libraries as they were.
TEST(EnemyKinds, RegisteringGivesTheDroneFighterAndMothershipAndLeavesOtherLibrariesKindsAlone)
{
    ObjectConstructor previous[OBJECT_KIND_COUNT] = {};
    for (int32_t kind = OBJECT_KIND_ENEMY_DRONE; kind <= OBJECT_KIND_BOSS_DISC; ++kind)
        previous[kind] = SetObjectConstructor(kind, nullptr);
    previous[OBJECT_KIND_ASTEROID] = SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructMarker);
    RegisterEnemyKinds();

    std::unique_ptr<CGameObject> drone = ConstructObjectOfKind(OBJECT_KIND_ENEMY_DRONE);
    ASSERT_NE(dynamic_cast<CEnemyDrone*>(drone.get()), nullptr);
    EXPECT_EQ(drone->GetKind(), OBJECT_KIND_ENEMY_DRONE);
    std::unique_ptr<CGameObject> fighter = ConstructObjectOfKind(OBJECT_KIND_ENEMY_FIGHTER);
    ASSERT_NE(dynamic_cast<CEnemyFighter*>(fighter.get()), nullptr);
    EXPECT_EQ(fighter->GetKind(), OBJECT_KIND_ENEMY_FIGHTER);
    std::unique_ptr<CGameObject> mothership = ConstructObjectOfKind(OBJECT_KIND_ENEMY_MOTHERSHIP);
    ASSERT_NE(dynamic_cast<CEnemyMothership*>(mothership.get()), nullptr);
    EXPECT_EQ(mothership->GetKind(), OBJECT_KIND_ENEMY_MOTHERSHIP);
    for (int32_t kind = OBJECT_KIND_STAR_BOSS; kind <= OBJECT_KIND_BOSS_DISC; ++kind)
        EXPECT_EQ(ConstructObjectOfKind(kind), nullptr) << kind;
    std::unique_ptr<CGameObject> asteroid = ConstructObjectOfKind(OBJECT_KIND_ASTEROID);
    ASSERT_NE(asteroid, nullptr);
    EXPECT_EQ(dynamic_cast<CEnemyDrone*>(asteroid.get()), nullptr);

    for (int32_t kind = OBJECT_KIND_ASTEROID; kind <= OBJECT_KIND_BOSS_DISC; ++kind)
        if (kind == OBJECT_KIND_ASTEROID || kind >= OBJECT_KIND_ENEMY_DRONE)
            SetObjectConstructor(kind, previous[kind]);
}
