// The enemies' library registers its object kinds with the factory, and only its own.
#include <gtest/gtest.h>

#include "enemykinds.h"
#include "gameobject.h"
#include "objectfactory.h"

namespace
{
std::unique_ptr<CGameObject> ConstructMarker(int32_t kind)
{
    return std::make_unique<CGameObject>(kind);
}
} // namespace

// Until their classes come, the enemy kinds stay uncreatable, and registering them leaves the
// kinds of the other libraries as they were.
TEST(EnemyKinds, RegisteringLeavesOtherLibrariesKindsAlone)
{
    const ObjectConstructor previous = SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructMarker);
    RegisterEnemyKinds();
    for (int32_t kind = OBJECT_KIND_ENEMY_DRONE; kind <= OBJECT_KIND_BOSS_DISC; ++kind)
        EXPECT_EQ(ConstructObjectOfKind(kind), nullptr) << kind;
    std::unique_ptr<CGameObject> asteroid = ConstructObjectOfKind(OBJECT_KIND_ASTEROID);
    ASSERT_NE(asteroid, nullptr);
    EXPECT_EQ(asteroid->GetKind(), OBJECT_KIND_ASTEROID);
    SetObjectConstructor(OBJECT_KIND_ASTEROID, previous);
}
