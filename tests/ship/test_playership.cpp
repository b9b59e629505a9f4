// The player ship: loading a design, turning and thrusting under the game actions, the tractor
// request with a full hold, the damage rules, death with its dropped pods, and unloading cargo.
#include <algorithm>
#include <vector>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "gametestdoubles.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playership.h"
#include "random.h"
#include "recordingeffects.h"
#include "shipfixture.h"
#include "shiploadout.h"
#include "testgamecontext.h"

namespace
{
// Keys bound to the ship's actions.
constexpr int32_t kKeys[8] = {30, 31, 32, 33, 34, 35, 36, 37};
enum : int32_t
{
    kFire1 = 0,
    kFire2 = 1,
    kTractor = 2,
    kThrust = 4,
    kLeft = 6,
    kRight = 7
};

// Counts the asteroids made, which the dying ship's pods are.
int32_t g_asteroidsMade = 0;
std::unique_ptr<CGameObject> CountingAsteroid(int32_t kind)
{
    ++g_asteroidsMade;
    return ConstructAsteroid(kind);
}

class CConstantRandom final : public CRandomSource
{
  public:
    explicit CConstantRandom(int32_t value) : m_value(value) {}
    void Seed(uint32_t) override {}
    int32_t Next() override { return m_value; }

  private:
    int32_t m_value;
};

class CTutorial final : public CStandInMissions
{
  public:
    int32_t GetMissionMode() override { return m_mode; }
    bool IsControlEnabled(ShipControl control) override { return control != m_locked; }
    int32_t m_mode = 0;
    int32_t m_locked = -1;
};

class PlayerShipTest : public CShipTest, public CGameFixtureBase
{
  protected:
    void SetUp() override
    {
        CShipTest::SetUp();
        // The game's clock runs the actions' hold timers; the test context answers the ship.
        m_pGame->InitGame(&m_sprites);
        m_context.m_pControls = m_pGame->GetControls();
        m_context.m_pEffects = &m_effects;
        m_context.m_pMissions = &m_missions;
        m_context.m_gameTime = 10000;
        m_effects.m_known = {"boom", "spark", "podEngine", "revEngine", "boltA", "boltB"};
        for (int32_t action = 0; action < 8; ++action)
            m_pGame->GetControls()->SetKey(action, kKeys[action]);
        Frame();
        Frame();
        // Two guns whose shots tell the weapon groups apart; a tap fires them at once.
        m_pLibrary = LoadParts(FixtureParts() + Part("WEAPON_PROJECTILE_GUN", "gunA", "\tweaponEffect\tboltA\r\n\tmaxTapSec\t5\r\n") +
                               Part("WEAPON_PROJECTILE_GUN", "gunB", "\tweaponEffect\tboltB\r\n\tmaxTapSec\t5\r\n") +
                               Part("SHIELD", "wall", "\tenergyRequirement\t30\r\n\tmaxChargeRateSec\t100\r\n"));
        m_pLibrary->LoadShipConfigs(
            WriteFile("ships.txt",
                      Design("Pod", 0, "hexHull", {{"GENERATOR", "cell", 0, 0}, {"ENGINE", "drive", 1, 0}}) +
                          Design("Hex", 1, "hexHull",
                                 {{"GENERATOR", "cell", 0, 0},
                                  {"BATTERY", "battery", 0, 1},
                                  {"ENGINE", "drive", 1, 0},
                                  {"GRAVITY_BEAM", "beam", 1, 1},
                                  {"WEAPON_PROJECTILE_GUN", "cannon", 2, 0}},
                                 {4}) +
                          Design("NoEngine", 2, "hexHull", {{"GENERATOR", "cell", 0, 0}}) +
                          Design("Twin", 3, "hexHull",
                                 {{"GENERATOR", "cell", 0, 0},
                                  {"SHIELD", "wall", 0, 1},
                                  {"ENGINE", "drive", 1, 0},
                                  {"WEAPON_PROJECTILE_GUN", "gunA", 2, 0},
                                  {"WEAPON_PROJECTILE_GUN", "gunB", 2, 1}},
                                 {3}, {4}))
                .c_str());
    }
    void TearDown() override
    {
        m_pShip.reset();
        CShipTest::TearDown();
    }

    CPlayerShip& Ship(const char* design = "Hex")
    {
        m_pShip = std::make_unique<CPlayerShip>();
        m_pShip->GetPosition() = CVector2(500, 500);
        EXPECT_TRUE(m_pShip->LoadDesign(design, m_pLibrary.get()));
        return *m_pShip;
    }

    // One frame with the given actions held: the controls, then the ship's update and move.
    void Step(std::initializer_list<int32_t> held = {})
    {
        for (int32_t key : kKeys)
            m_input.m_keys[key] = 0;
        for (int32_t action : held)
            m_input.m_keys[kKeys[action]] = 0x80;
        Frame([&] {
            m_pGame->GetControls()->Update();
            m_context.m_gameTime += 40;
            ++m_context.m_frameCount;
            m_pShip->Update();
            m_pShip->Move();
        });
    }

    CTestGameContext m_context;
    CRecordingEffects m_effects;
    CTutorial m_missions;
    std::unique_ptr<CComponentLibrary> m_pLibrary;
    std::unique_ptr<CPlayerShip> m_pShip;
};
} // namespace

TEST_F(PlayerShipTest, LoadsTheDesignsFiguresAndRefusesDesignsItCannotFly)
{
    CPlayerShip& ship = Ship();
    EXPECT_EQ(ship.GetKind(), OBJECT_KIND_PLAYER_SHIP);
    EXPECT_EQ(ship.GetHeader().m_team, TEAM_PLAYER);
    EXPECT_EQ(ship.GetHeader().m_drawPlane, 8);
    EXPECT_EQ(ship.GetBody().m_mass, 60); // hull and five pods of 10
    EXPECT_EQ(ship.GetBody().m_heading, CVector2(1, 0));
    EXPECT_EQ(ship.GetBody().m_velocityLimit, 200);
    EXPECT_EQ(ship.GetBody().m_health, 20);
    EXPECT_FLOAT_EQ(ship.GetBody().m_radius, 12.0f);
    EXPECT_FLOAT_EQ(ship.GetEffectiveRadius(), 12.0f);
    EXPECT_EQ(ship.GetLoadout()->m_cargoHold.m_capacity, 25);
    ASSERT_NE(ship.GetBody().m_pCollisionShapes, nullptr);

    // An unknown ident, a design without an engine, or no library: no ship is built.
    for (const char* ident : {"Nothing", "NoEngine"})
    {
        CPlayerShip other;
        EXPECT_FALSE(other.LoadDesign(ident, m_pLibrary.get())) << ident;
        EXPECT_EQ(other.GetLoadout(), nullptr);
        other.Update();
        EXPECT_FALSE(other.Move());
    }
    CPlayerShip noLevel;
    EXPECT_FALSE(noLevel.SwitchToConfig(1));
    EXPECT_TRUE(noLevel.SwitchToConfig(0, m_pLibrary.get()));
}

TEST_F(PlayerShipTest, TurningRampsUpAndDecaysByIntegerParts)
{
    CPlayerShip& ship = Ship();
    std::vector<int32_t> rates;
    for (int i = 0; i < 6; ++i)
    {
        Step({kLeft});
        rates.push_back(ship.GetTurnRate());
    }
    for (int i = 0; i < 5; ++i)
    {
        Step();
        rates.push_back(ship.GetTurnRate());
    }
    EXPECT_EQ(rates, (std::vector<int32_t>{-3, -6, -9, -12, -15, -15, -9, -5, -3, -1, 0}));
    // -3 - 6 - 9 - 12 - 15 - 15 - 9 - 5 - 3 - 1 = -78 from 0.
    EXPECT_FLOAT_EQ(ship.GetAngle(), 282.0f);

    // Left wins when both are held; a turn the other way starts from 0.
    Step({kLeft, kRight});
    EXPECT_EQ(ship.GetTurnRate(), -3);
    Step({kRight});
    EXPECT_EQ(ship.GetTurnRate(), 3);

    // Exactly 360 stays; below 0 wraps.
    Step();
    Step();
    ASSERT_EQ(ship.GetTurnRate(), 0);
    ship.GetAngle() = 360.0f;
    Step();
    EXPECT_FLOAT_EQ(ship.GetAngle(), 360.0f);
    ship.GetAngle() = -10.0f;
    Step();
    EXPECT_FLOAT_EQ(ship.GetAngle(), 350.0f);
}

TEST_F(PlayerShipTest, ThrustPushesAlongTheHeadingAndASecondPressBoostsExceptInThePod)
{
    for (const char* design : {"Hex", "Pod"})
    {
        CPlayerShip& ship = Ship(design);
        const bool pod = std::string(design) == "Pod";
        Step({kThrust});
        EXPECT_TRUE(ship.GetLoadout()->m_thrust) << design;
        EXPECT_GT(ship.GetBody().m_velocity.x, 0.0f) << design;
        EXPECT_NEAR(ship.GetBody().m_velocity.y, 0.0f, 1e-4f);
        EXPECT_FALSE(ship.GetLoadout()->m_boost);
        EXPECT_FALSE(m_pGame->GetPlayState().m_boostUsed);
        // Released, then pressed again soon after: the re-press asks for a boost.
        for (int i = 0; i < 8; ++i)
            Step();
        Step({kThrust});
        EXPECT_EQ(ship.GetLoadout()->m_boost, !pod) << design;
        EXPECT_EQ(m_pGame->GetPlayState().m_boostUsed, !pod) << design;
        EXPECT_EQ(ship.GetEngines().HasPlayedBoostSound(), !pod) << design;
        Step();
        EXPECT_FALSE(ship.GetLoadout()->m_thrust);
    }
}

TEST_F(PlayerShipTest, AFullHoldRefusesTheTractorWithItsSound)
{
    CPlayerShip& ship = Ship();
    Step({kTractor});
    EXPECT_TRUE(ship.GetLoadout()->m_tractorOn);
    const size_t before = m_audio.m_plays.size();
    CCargoHold& hold = ship.GetLoadout()->m_cargoHold;
    hold.m_gems[0] = hold.m_itemCount = hold.m_capacity;
    Step({kTractor});
    EXPECT_FALSE(ship.GetLoadout()->m_tractorOn);
    EXPECT_EQ(m_audio.m_plays.size(), before + 1);
    // Every such frame asks for it; the sound does not start again while it still plays.
    Step({kTractor});
    EXPECT_FALSE(ship.GetLoadout()->m_tractorOn);
    EXPECT_EQ(m_audio.m_plays.size(), before + 1);
}

TEST_F(PlayerShipTest, EachFireActionFiresOnlyItsOwnGroupsGuns)
{
    struct
    {
        int32_t action;
        const char* shot;
        const char* other;
    } const cases[] = {{kFire1, "boltA", "boltB"}, {kFire2, "boltB", "boltA"}};
    for (const auto& c : cases)
    {
        // Only this ship's emitters count.
        const size_t first = m_effects.m_emitters.size();
        CPlayerShip& ship = Ship("Twin");
        Step({c.action});
        EXPECT_EQ(ship.GetLoadout()->m_group1Down, c.action == kFire1) << c.shot;
        EXPECT_EQ(ship.GetLoadout()->m_group2Down, c.action == kFire2) << c.shot;
        int32_t fired = 0;
        for (size_t i = first; i < m_effects.m_emitters.size(); ++i)
        {
            const CRecordingEffects::CEmitter& emitter = m_effects.m_emitters[i];
            if (emitter.m_name == c.shot && emitter.m_started)
                ++fired;
            EXPECT_FALSE(emitter.m_name == c.other && emitter.m_started) << c.other << " fired on " << c.shot;
        }
        EXPECT_EQ(fired, 1) << c.shot;
    }
}

TEST_F(PlayerShipTest, ALockedControlDoesNothingAndLeavesTheOthersWorking)
{
    for (const ShipControl locked :
         {SHIP_CONTROL_STEERING, SHIP_CONTROL_FIRE1, SHIP_CONTROL_FIRE2, SHIP_CONTROL_TRACTOR})
    {
        m_missions.m_locked = locked;
        CPlayerShip& ship = Ship();
        Step({kLeft, kThrust, kFire1, kFire2, kTractor});
        const CShipLoadout& loadout = *ship.GetLoadout();
        EXPECT_EQ(ship.GetTurnRate() != 0, locked != SHIP_CONTROL_STEERING) << locked;
        EXPECT_EQ(loadout.m_thrust, locked != SHIP_CONTROL_STEERING) << locked;
        EXPECT_EQ(loadout.m_group1Down, locked != SHIP_CONTROL_FIRE1) << locked;
        EXPECT_EQ(loadout.m_group2Down, locked != SHIP_CONTROL_FIRE2) << locked;
        EXPECT_EQ(loadout.m_tractorOn, locked != SHIP_CONTROL_TRACTOR) << locked;
    }
}

TEST_F(PlayerShipTest, ASpiralMothershipHoldsTheShieldDownWhileItLives)
{
    CPlayerShip& ship = Ship("Twin");
    const CShipShield& shield = ship.GetLoadout()->m_shield;
    Step();
    EXPECT_FALSE(shield.m_suppressed);
    m_pGame->GetPlayState().m_spiralPresent = true;
    Step();
    EXPECT_TRUE(shield.m_suppressed);
    m_pGame->GetPlayState().m_spiralPresent = false;
    Step();
    EXPECT_FALSE(shield.m_suppressed);
}

TEST_F(PlayerShipTest, DamageDependsOnTheAttackerTheKindAndTheNode)
{
    CGameObject crusher(OBJECT_KIND_ENEMY_MOTHERSHIP);
    crusher.GetHeader().m_id = 7;
    m_context.m_configs[7] = 7;
    CGameObject drone(OBJECT_KIND_ENEMY_MOTHERSHIP);
    drone.GetHeader().m_id = 8;
    CGameObject pod(OBJECT_KIND_ASTEROID);
    pod.GetHeader().m_id = 9;
    m_context.m_asteroidKinds[9] = ASTEROID_EQUIPMENT_POD;
    CGameObject rock(OBJECT_KIND_ASTEROID);
    rock.GetHeader().m_id = 10;
    CGameObject disc(OBJECT_KIND_BOSS_DISC);

    const struct
    {
        const char* m_name;
        CGameObject* m_attacker;
        int32_t m_damageKind;
        int32_t m_amount;
        int32_t m_nodeType;
        int32_t m_loss;
    } cases[] = {
        {"crusher contact", &crusher, 0, 5, 0, 70},
        {"other mothership contact", &drone, 0, 5, 0, 10},
        {"disc contact", &disc, 0, 2, 0, 8},
        {"rock contact", &rock, 0, 3, 0, 6},
        {"weapon", &drone, 1, 7, 0, 7},
        {"pod contact", &pod, 0, 5, 0, 0},
        {"rock blast in a normal node", &rock, 2, 5, 0, 0},
        {"rock blast in danger node 2", &rock, 2, 5, 2, 5},
        {"rock blast in danger node 5", &rock, 2, 5, 5, 5},
        {"rock blast in a gravity well", &rock, 2, 5, 6, 0},
        {"mothership blast", &drone, 2, 5, 0, 5},
    };
    for (const auto& c : cases)
    {
        CPlayerShip& ship = Ship();
        ship.GetBody().m_health = 1000;
        CAsteroidSector sector;
        sector.m_nodeType = c.m_nodeType;
        SetAsteroidSector(sector);
        ship.Damage(c.m_attacker->GetKind(), c.m_attacker, c.m_damageKind, c.m_amount);
        EXPECT_EQ(1000 - ship.GetBody().m_health, c.m_loss) << c.m_name;
    }
    SetAsteroidSector(CAsteroidSector());

    // Frozen or docked ships and the no-death flag take nothing.
    CPlayerShip& ship = Ship();
    ship.SetFrozen(true);
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 50));
    ship.SetFrozen(false);
    m_pGame->GetPlayState().m_noDeath = true;
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 50));
    m_pGame->GetPlayState().m_noDeath = false;
    EXPECT_EQ(ship.GetBody().m_health, 20);
}

TEST_F(PlayerShipTest, TheTutorialShipCannotBeDestroyed)
{
    m_missions.m_mode = 2;
    CPlayerShip& ship = Ship();
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 19));
    EXPECT_EQ(ship.GetBody().m_health, 20);
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 18));
    EXPECT_EQ(ship.GetBody().m_health, 2);
}

TEST_F(PlayerShipTest, DeathShowsItsEffectHoldsStillAndDropsPodsAfterHalfASecond)
{
    // The world for the dropped pods: an object table with asteroids of the pod kind.
    CObjectManager objects;
    objects.Init();
    m_context.m_pManager = &objects;
    m_context.m_worldWidth = 2000;
    const ObjectConstructor previous = SetObjectConstructor(OBJECT_KIND_ASTEROID, &CountingAsteroid);
    auto block = ParseBlockText(AsteroidDefsText({AsteroidDefText("equipmentPod", 5)}));
    ASSERT_TRUE(block);
    GetAsteroidDefs().Load(*block);

    m_pLibrary->LoadShipConfigs(WriteFile("more.txt", Design("Slot4", 4, "hexHull", {{"ENGINE", "drive", 1, 0}}) +
                                                          Design("Slot1", 1, "hexHull", {{"ENGINE", "drive", 1, 0}}))
                                    .c_str());
    for (const char* design : {"Slot1", "Slot4"})
    {
        CPlayerShip& ship = Ship(design);
        ship.GetBody().m_velocity = CVector2(3, 0);
        EXPECT_TRUE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 25)) << design;
        EXPECT_EQ(ship.GetBody().m_health, 0);
        EXPECT_EQ(ship.GetDeathTime(), m_context.m_gameTime + 500);
        EXPECT_EQ(m_effects.m_emitters.back().m_name, "boom");
        EXPECT_TRUE(m_effects.m_emitters.back().m_started);
        // A dead ship takes no more hits.
        EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 25));

        // The design has six records (the engine and five empty slots); each drops a pod when the
        // generator draws 1 modulo 3, as this one always does.
        const int32_t expected = std::string(design) == "Slot4" ? 6 : 0;
        EXPECT_EQ(ship.GetConfig()->m_numPods, 6);
        CConstantRandom ones(1);
        SetRandomSource(&ones);
        const int32_t before = g_asteroidsMade;
        for (int i = 0; i < 12; ++i)
        {
            Step({kThrust});
            EXPECT_EQ(ship.GetBody().m_velocity, CVector2());
        }
        // After 480 ms it still waits; the next frame removes it.
        EXPECT_EQ(g_asteroidsMade, before);
        Step();
        EXPECT_EQ(g_asteroidsMade - before, expected) << design;
        SetRandomSource(nullptr);
    }
    // A generator that never draws 1 modulo 3 drops nothing.
    CConstantRandom twos(2);
    SetRandomSource(&twos);
    CPlayerShip& ship = Ship("Slot4");
    ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 25);
    const int32_t before = g_asteroidsMade;
    for (int i = 0; i < 13; ++i)
        Step();
    EXPECT_EQ(g_asteroidsMade, before);
    SetRandomSource(nullptr);
    GetAsteroidDefs().Free();
    SetObjectConstructor(OBJECT_KIND_ASTEROID, previous);
}

TEST_F(PlayerShipTest, UnloadingGoesOneKindAtATimeAndNeverPastAFullStock)
{
    CPlayerShip& ship = Ship();
    CCargoHold& hold = ship.GetLoadout()->m_cargoHold;
    hold.m_gems[0] = 10;
    hold.m_gems[2] = 3;
    hold.m_foundPods = 1;
    hold.m_salvagedPods = 2;
    hold.m_itemCount = 16;
    hold.m_unloading = true;
    int32_t stock[3] = {95, 100, 40};

    ship.DepositCargoKind(stock);
    EXPECT_EQ(stock[0], 100); // 95 + 10, held at 100
    EXPECT_EQ(hold.m_gems[0], 0);
    EXPECT_EQ(hold.m_itemCount, 6);
    ship.DepositCargoKind(stock);
    EXPECT_EQ(stock[2], 43);
    ship.DepositCargoKind(stock);
    EXPECT_EQ(hold.m_foundPods, 0);
    ship.DepositCargoKind(stock);
    EXPECT_EQ(hold.m_salvagedPods, 0);
    EXPECT_EQ(hold.m_itemCount, 0);
    EXPECT_TRUE(hold.m_unloading);
    ship.DepositCargoKind(stock);
    EXPECT_FALSE(hold.m_unloading);
    EXPECT_EQ(stock[1], 100);
}

TEST_F(PlayerShipTest, AFrozenShipHoldsStillWithItsControlsOffAndADockedOneFreezesTheWorld)
{
    CPlayerShip& ship = Ship();
    Step({kThrust, kFire1});
    ASSERT_TRUE(ship.GetLoadout()->m_thrust);
    ship.SetFrozen(true);
    EXPECT_EQ(ship.GetBody().m_velocity, CVector2());
    Step({kThrust, kFire1, kTractor, kLeft});
    EXPECT_FALSE(ship.GetLoadout()->m_thrust);
    EXPECT_FALSE(ship.GetLoadout()->m_group1Down);
    EXPECT_FALSE(ship.GetLoadout()->m_tractorOn);
    EXPECT_EQ(ship.GetTurnRate(), 0);
    EXPECT_EQ(ship.GetBody().m_velocity, CVector2());
    ship.SetFrozen(false);
    // Freezing re-synchronised the controls, which then wait a quarter of a second.
    for (int i = 0; i < 8; ++i)
        Step();
    Step({kThrust});
    EXPECT_TRUE(ship.GetLoadout()->m_thrust);

    ship.SetDocked(1);
    EXPECT_TRUE(*m_pGame->GetFrozenFlag());
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 5));
    // Thrust is refused while the world is frozen; turning is not.
    Step({kThrust});
    EXPECT_FALSE(ship.GetLoadout()->m_thrust);
    ship.SetDocked(0);
    EXPECT_FALSE(*m_pGame->GetFrozenFlag());
    Step({kThrust});
    EXPECT_TRUE(ship.GetLoadout()->m_thrust);
}
