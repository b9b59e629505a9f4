// The enemies' library registers its object kinds with the factory, and only its own.
#include <gtest/gtest.h>

#include "bossdisc.h"
#include "discboss.h"
#include "enemydrone.h"
#include "enemyfighter.h"
#include "enemykinds.h"
#include "enemymothership.h"
#include "gameobject.h"
#include "magmaboss.h"
#include "objectfactory.h"
#include "rainboss.h"
#include "starboss.h"
#include "tronboss.h"

namespace
{
// Builds a plain CGameObject of the requested kind, so the asteroid kind afterwards still builds
// this marker rather than any enemy class if registering left it alone.
std::unique_ptr<CGameObject> ConstructMarker(int32_t kind)
{
    return std::make_unique<CGameObject>(kind);
}
} // namespace

// The drone, the fighter, the mothership, the five bosses and the disc are built, each of its own
// class and kind, and registering leaves the kinds of the other libraries as they were.
TEST(EnemyKinds, RegisteringGivesEveryEnemyKindAndLeavesOtherLibrariesKindsAlone)
{
    // Holds each constructor the test replaces; it starts zeroed, so a kind that had no
    // constructor is put back as null at the end.
    ObjectConstructor previous[OBJECT_KIND_COUNT] = {};
    // Every enemy kind from the drone through the disc is cleared first, so any object these kinds
    // build afterwards can only come from RegisterEnemyKinds.
    for (int32_t kind = OBJECT_KIND_ENEMY_DRONE; kind <= OBJECT_KIND_BOSS_DISC; ++kind)
        previous[kind] = SetObjectConstructor(kind, nullptr);
    // The asteroid kind gets the marker; if registering overwrote it, the later asteroid check
    // would find an enemy class instead.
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
    struct CCase
    {
        int32_t m_kind;
        // The class differs per row, so each row holds a captureless lambda that wraps its own
        // dynamic_cast and converts to this function pointer.
        bool (*m_isClass)(CGameObject*);
    };
    const CCase bosses[] = {
        {OBJECT_KIND_STAR_BOSS, [](CGameObject* o) { return dynamic_cast<CStarBoss*>(o) != nullptr; }},
        {OBJECT_KIND_MAGMA_BOSS, [](CGameObject* o) { return dynamic_cast<CMagmaBoss*>(o) != nullptr; }},
        {OBJECT_KIND_RAIN_BOSS, [](CGameObject* o) { return dynamic_cast<CRainBoss*>(o) != nullptr; }},
        {OBJECT_KIND_TRON_BOSS, [](CGameObject* o) { return dynamic_cast<CTronBoss*>(o) != nullptr; }},
        {OBJECT_KIND_DISC_BOSS, [](CGameObject* o) { return dynamic_cast<CDiscBoss*>(o) != nullptr; }},
        {OBJECT_KIND_BOSS_DISC, [](CGameObject* o) { return dynamic_cast<CBossDisc*>(o) != nullptr; }},
    };
    for (const CCase& c : bosses)
    {
        std::unique_ptr<CGameObject> made = ConstructObjectOfKind(c.m_kind);
        ASSERT_NE(made, nullptr) << c.m_kind;
        EXPECT_TRUE(c.m_isClass(made.get())) << c.m_kind;
        EXPECT_EQ(made->GetKind(), c.m_kind);
        EXPECT_EQ(made->GetHeader().m_team, TEAM_ENEMY);
    }
    std::unique_ptr<CGameObject> asteroid = ConstructObjectOfKind(OBJECT_KIND_ASTEROID);
    ASSERT_NE(asteroid, nullptr);
    EXPECT_EQ(dynamic_cast<CEnemyDrone*>(asteroid.get()), nullptr);

    // Only the asteroid and the enemy kinds were replaced, so only they are restored; other kinds
    // in the loop's range are skipped and keep their current constructors.
    for (int32_t kind = OBJECT_KIND_ASTEROID; kind <= OBJECT_KIND_BOSS_DISC; ++kind)
        if (kind == OBJECT_KIND_ASTEROID || kind >= OBJECT_KIND_ENEMY_DRONE)
            SetObjectConstructor(kind, previous[kind]);
}
