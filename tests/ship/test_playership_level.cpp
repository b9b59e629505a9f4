// The player ship flown in a level of real parts: the object manager and the quadtree run it
// with the asteroids, the effect manager plays the game's own effects, and the keys reach it
// through the game's controls. Scripted actions turn it along the ramp, thrust, boost, fire
// each weapon group's gun and tractor a gem into the hold.
#include <memory>
#include <string>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "effectmanager.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playership.h"
#include "playershipfixture.h"
#include "quadtree.h"
#include "shiploadout.h"
#include "weapons.h"

namespace
{
class PlayerShipLevelTest : public CPlayerShipFixture
{
  protected:
    void SetUp() override
    {
        CPlayerShipFixture::SetUp();
        // The game's effect list, as the tests find it in the program's folder.
        m_pEffects = std::make_unique<CEffectManager>((std::string(ORBITFALL_DATA_DIR) + "/effect.txt").c_str());
        m_context.m_pEffects = m_pEffects.get();
        m_context.m_worldWidth = 4000;
        ASSERT_TRUE(m_objects.Init());
        ASSERT_TRUE(m_tree.Init(4000, 4));
        m_context.m_pManager = &m_objects;
        m_context.m_pTree = &m_tree;
        m_context.m_onScreen = [](const CVector2&, float) { return true; };
        m_previousAsteroid = SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
        m_previousShip = SetObjectConstructor(OBJECT_KIND_PLAYER_SHIP, &ConstructPlayerShip);
        m_defs = ParseBlockText(AsteroidDefsText({AsteroidDefText("normalGem", 1), AsteroidDefText("small", 3)}));
        ASSERT_TRUE(m_defs);
        GetAsteroidDefs().Load(*m_defs);

        // A gun in each weapon group and a tractor beam, all on the game's own effects.
        m_pLibrary = LoadParts(FixtureParts() +
                               Part("WEAPON_PROJECTILE_GUN", "pulse", "\tweaponEffect\tpulseShot\r\n\tmaxTapSec\t5\r\n") +
                               Part("GRAVITY_BEAM", "tractor",
                                    "\tgravityEffect\ttractorBeam\r\n\tobjEffect\ttractorHold\r\n\tradius\t120\r\n"));
        m_pLibrary->LoadShipConfigs(WriteFile("ships.txt", Design("Duo", 1, "hexHull",
                                                                  {{"GENERATOR", "cell", 0, 0},
                                                                   {"ENGINE", "drive", 1, 0},
                                                                   {"GRAVITY_BEAM", "tractor", 1, 1},
                                                                   {"WEAPON_PROJECTILE_GUN", "pulse", 2, 0},
                                                                   {"WEAPON_PROJECTILE_GUN", "pulse", 2, 1}},
                                                                  {3}, {4}))
                                        .c_str());
        ObjectId id = 0;
        ASSERT_TRUE(m_objects.CreateObject(OBJECT_KIND_PLAYER_SHIP, id));
        m_pShip = static_cast<CPlayerShip*>(FindGameObject(id));
        ASSERT_NE(m_pShip, nullptr);
        m_pShip->GetPosition() = CVector2(1000, 1000);
        ASSERT_TRUE(m_pShip->LoadDesign("Duo", m_pLibrary.get()));
    }
    void TearDown() override
    {
        m_objects.Clear();
        m_pEffects.reset();
        GetAsteroidDefs().Free();
        SetObjectConstructor(OBJECT_KIND_PLAYER_SHIP, m_previousShip);
        SetObjectConstructor(OBJECT_KIND_ASTEROID, m_previousAsteroid);
        CPlayerShipFixture::TearDown();
    }

    // One game frame with the given actions held: the controls, the effects, then every object.
    void Step(std::initializer_list<int32_t> held = {})
    {
        StepWith(held, [&] {
            m_pEffects->Update();
            m_objects.UpdateObjects();
        });
    }

    const CChargedWeapon& Gun(int32_t pod) const
    {
        return *static_cast<const CChargedWeapon*>(m_pShip->GetLoadout()->GetPod(pod));
    }

    std::unique_ptr<CEffectManager> m_pEffects;
    CObjectManager m_objects;
    CQuadTree m_tree;
    ObjectConstructor m_previousAsteroid = nullptr;
    ObjectConstructor m_previousShip = nullptr;
    std::unique_ptr<CBlock> m_defs;
    std::unique_ptr<CComponentLibrary> m_pLibrary;
    CPlayerShip* m_pShip = nullptr;
};
} // namespace

TEST_F(PlayerShipLevelTest, ScriptedActionsTurnThrustBoostFireBothGroupsAndTractorAGem)
{
    CPlayerShip& ship = *m_pShip;
    // Turning right from rest: 3, 6, 9, 12, 15 and 15 degrees.
    for (int i = 0; i < 6; ++i)
        Step({kRight});
    EXPECT_EQ(ship.GetTurnRate(), 15);
    EXPECT_FLOAT_EQ(ship.GetAngle(), 60.0f);
    while (ship.GetTurnRate() != 0)
        Step();
    const float angle = ship.GetAngle();
    EXPECT_FLOAT_EQ(angle, 60.0f + 9 + 5 + 3 + 1);

    // Thrust moves the ship along its heading; a second press soon after boosts.
    const CVector2 start = ship.GetPosition();
    for (int i = 0; i < 60 && (ship.GetPosition() - start).Length() < 10.0f; ++i)
        Step({kThrust});
    const CVector2 moved = ship.GetPosition() - start;
    CVector2 heading;
    heading.SetFromAngle(angle);
    ASSERT_GT(moved.Length(), 1.0f);
    EXPECT_NEAR((moved.x * heading.x + moved.y * heading.y) / moved.Length(), 1.0f, 1e-3f);
    EXPECT_FALSE(ship.GetLoadout()->m_boost);
    // A tap, and thrust again once the tap is a quarter of a second behind.
    for (int i = 0; i < 3; ++i)
        Step();
    Step({kThrust});
    EXPECT_FALSE(ship.GetLoadout()->m_boost);
    for (int i = 0; i < 8; ++i)
        Step();
    Step({kThrust});
    EXPECT_TRUE(ship.GetLoadout()->m_boost);
    EXPECT_TRUE(m_context.GetPlayState().m_boostUsed);
    // Let it drift to a stop.
    for (int i = 0; i < 100; ++i)
        Step();

    // Each fire action fires its own group's gun.
    ASSERT_EQ(Gun(3).m_lastShot, 0u);
    ASSERT_EQ(Gun(4).m_lastShot, 0u);
    Step({kFire1});
    const uint32_t firstShot = Gun(3).m_lastShot;
    EXPECT_EQ(firstShot, m_context.m_gameTime);
    EXPECT_EQ(Gun(4).m_lastShot, 0u);
    for (int i = 0; i < 25; ++i)
        Step();
    Step({kFire2});
    EXPECT_EQ(Gun(4).m_lastShot, m_context.m_gameTime);
    EXPECT_EQ(Gun(3).m_lastShot, firstShot);
    for (int i = 0; i < 25; ++i)
        Step();

    // A gem ahead is pulled in and taken into the hold.
    heading.SetFromAngle(ship.GetAngle());
    const CVector2 at = ship.GetPosition() + heading * 90.0f;
    CAsteroid* gem = CreateAsteroid(false, ASTEROID_NORMAL_GEM, nullptr, &at);
    ASSERT_NE(gem, nullptr);
    gem->GetPosition() = at;
    gem->GetBody().m_velocity = CVector2();
    gem->GetBody().m_force = CVector2();
    const ObjectId gemId = gem->GetId();
    const CCargoHold& hold = ship.GetLoadout()->m_cargoHold;
    for (int i = 0; i < 150 && hold.m_gems[0] == 0; ++i)
        Step({kTractor});
    EXPECT_EQ(hold.m_gems[0], 1);
    EXPECT_EQ(hold.m_itemCount, 1);
    Step();
    EXPECT_EQ(FindGameObject(gemId), nullptr);
}
