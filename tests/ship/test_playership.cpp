// The player ship: loading a design, turning and thrusting under the game actions, the tractor
// request with a full hold, the damage rules, death with its dropped pods, and unloading cargo.
#include <algorithm>
#include <vector>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "factobject.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playership.h"
#include "playershipdoubles.h"
#include "playershipfixture.h"
#include "random.h"
#include "recordingeffects.h"
#include "shiploadout.h"

namespace
{
// Counts the asteroids made, which the dying ship's pods are.
int32_t g_asteroidsMade = 0;
// Installed as the asteroid constructor only in the death test. Each call bumps the global count,
// then hands the kind to the normal constructor. The count is never reset, so that test reads the
// difference before and after a death rather than the total.
std::unique_ptr<CGameObject> CountingAsteroid(int32_t kind)
{
    ++g_asteroidsMade;
    return ConstructAsteroid(kind);
}

// A random source that returns the same value from every draw and ignores seeding. The death test
// installs it through SetRandomSource so the pod-drop draw, taken modulo 3, always comes out the
// same: 1 drops at every chance and 2 at none. It is uninstalled again with
// SetRandomSource(nullptr).
class CConstantRandom final : public CRandomSource
{
  public:
    // The value every Next() returns.
    explicit CConstantRandom(int32_t value) : m_value(value) {}
    void Seed(uint32_t) override {}
    int32_t Next() override { return m_value; }

  private:
    int32_t m_value;
};

// Fixture that points the shared game context at recording doubles and loads the parts and designs
// the tests fly. Each test then builds ships with Ship() and advances them with Step(). The number
// after each design name is the one the other tests see as its storage slot: Hex is 1, matching
// m_slotRecords[1] in the zone-clock and destruction tests.
class PlayerShipTest : public CPlayerShipFixture
{
  protected:
    void SetUp() override
    {
        CPlayerShipFixture::SetUp();
        // These hookups route the ship's effects, mission, zone, display and front-end calls into
        // the doubles declared below, which the tests then inspect.
        m_context.m_pEffects = &m_effects;
        m_context.m_pMissions = &m_missions;
        m_context.m_pZones = &m_world;
        m_context.m_pHud = &m_hud;
        m_context.m_pFrontEnd = &m_frontEnd;
        // Names of the emitters the tests look for in m_effects.m_emitters: "boom" when the ship
        // dies, and "boltA" and "boltB" to tell the Twin design's two guns apart.
        m_effects.m_known = {"boom", "spark", "podEngine", "revEngine", "boltA", "boltB"};
        // Two guns whose shots tell the weapon groups apart; a tap fires them at once.
        m_pLibrary = LoadParts(FixtureParts() + Part("WEAPON_PROJECTILE_GUN", "gunA", "\tweaponEffect\tboltA\r\n\tmaxTapSec\t5\r\n") +
                               Part("WEAPON_PROJECTILE_GUN", "gunB", "\tweaponEffect\tboltB\r\n\tmaxTapSec\t5\r\n") +
                               Part("SHIELD", "wall", "\tenergyRequirement\t30\r\n\tmaxChargeRateSec\t100\r\n") +
                               Part("BATTERY", "store", "\tmaxEnergy\t50\r\n"));
        // The designs are written to a file and loaded from it. Pod is 0, Hex 1, NoEngine 2 (no
        // engine, so it cannot load), Twin 3 with both guns and a shield, and Store 5 with a
        // battery that holds energy.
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
                                 {3}, {4}) +
                          Design("Store", 5, "hexHull",
                                 {{"GENERATOR", "cell", 0, 0}, {"BATTERY", "store", 0, 1}, {"ENGINE", "drive", 1, 0}}))
                .c_str());
    }
    // The ship is destroyed before the base teardown. Its destruction adds flight time to
    // m_world's slot record, as the zone-clock test shows, so it must happen while the doubles are
    // still wired up.
    void TearDown() override
    {
        m_pShip.reset();
        CShipTest::TearDown();
    }

    // Each call replaces the current ship, and the old one is destroyed as it is replaced. The
    // position is set before the design loads, and a failed load is reported as a test failure.
    // The returned reference is valid only until the next Ship() call or reset.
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
        // Update runs before Move, so anything Move copies (the survival test's saved flight)
        // reflects this frame's update, not the previous one.
        StepWith(held, [&] {
            m_pShip->Update();
            m_pShip->Move();
        });
    }

    // Recording doubles. The tests set their inputs here (locked control, zone, gem stock, play
    // kind) and read back what the ship asked of them (plays, bars, icons, summons, alarms, card
    // log).
    CRecordingEffects m_effects;
    CShipMissions m_missions;
    CShipWorld m_world;
    CShipHud m_hud;
    CShipFrontEnd m_frontEnd;
    std::unique_ptr<CComponentLibrary> m_pLibrary;
    // Owned here so that Ship() and TearDown control when each ship is destroyed.
    std::unique_ptr<CPlayerShip> m_pShip;
};
} // namespace

TEST_F(PlayerShipTest, LoadsTheDesignsFiguresAndRefusesDesignsItCannotFly)
{
    CPlayerShip& ship = Ship();
    EXPECT_EQ(ship.GetKind(), OBJECT_KIND_PLAYER_SHIP);
    EXPECT_EQ(ship.GetHeader().m_team, TEAM_PLAYER);
    // The draw plane and team come from the ship itself, not from the design.
    EXPECT_EQ(ship.GetHeader().m_drawPlane, 8);
    EXPECT_EQ(ship.GetBody().m_mass, 60); // hull and five pods of 10
    EXPECT_EQ(ship.GetBody().m_heading, CVector2(1, 0));
    EXPECT_EQ(ship.GetBody().m_velocityLimit, 200);
    EXPECT_EQ(ship.GetBody().m_health, 20);
    EXPECT_FLOAT_EQ(ship.GetBody().m_radius, 12.0f);
    EXPECT_FLOAT_EQ(ship.GetEffectiveRadius(), 12.0f);
    // Hex's hold holds 25 items, which the HUD cargo bar later shows as its maximum.
    EXPECT_EQ(ship.GetLoadout()->m_cargoHold.m_capacity, 25);
    ASSERT_NE(ship.GetBody().m_pCollisionShapes, nullptr);

    // An unknown ident, a design without an engine, or no library: no ship is built.
    for (const char* ident : {"Nothing", "NoEngine"})
    {
        // A failed load leaves no loadout. Update and Move must still be callable on such a ship,
        // and Move then reports false.
        CPlayerShip other;
        EXPECT_FALSE(other.LoadDesign(ident, m_pLibrary.get())) << ident;
        EXPECT_EQ(other.GetLoadout(), nullptr);
        other.Update();
        EXPECT_FALSE(other.Move());
    }
    // Without a library, SwitchToConfig(1) fails; given the library, index 0 (Pod) loads.
    CPlayerShip noLevel;
    EXPECT_FALSE(noLevel.SwitchToConfig(1));
    EXPECT_TRUE(noLevel.SwitchToConfig(0, m_pLibrary.get()));
}

// Holding left adds -3 a frame up to a cap of -15. After release the expected rates fit keeping
// three fifths of the rate, truncated toward zero: -15 → -9, -9 → -5 (from -5.4), -5 → -3, -3 → -1
// (from -1.8), -1 → 0.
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
    // The angle starts at 0; the total of -78 wraps to 360 - 78 = 282.
    EXPECT_EQ(rates, (std::vector<int32_t>{-3, -6, -9, -12, -15, -15, -9, -5, -3, -1, 0}));
    // -3 - 6 - 9 - 12 - 15 - 15 - 9 - 5 - 3 - 1 = -78 from 0.
    EXPECT_FLOAT_EQ(ship.GetAngle(), 282.0f);

    // Left wins when both are held; a turn the other way starts from 0.
    Step({kLeft, kRight});
    // With both keys held, only left is applied, giving the first step of -3.
    EXPECT_EQ(ship.GetTurnRate(), -3);
    Step({kRight});
    EXPECT_EQ(ship.GetTurnRate(), 3);

    // Exactly 360 stays; below 0 wraps.
    Step();
    // Two idle frames decay the +3 rate to 1 (from 1.8) and then to 0, so the angle checks below
    // see no turn added.
    Step();
    ASSERT_EQ(ship.GetTurnRate(), 0);
    ship.GetAngle() = 360.0f;
    Step();
    // The wrap applies to negative angles; exactly 360 is left unchanged.
    EXPECT_FLOAT_EQ(ship.GetAngle(), 360.0f);
    ship.GetAngle() = -10.0f;
    Step();
    // -10 wraps to 350.
    EXPECT_FLOAT_EQ(ship.GetAngle(), 350.0f);
}

// The same checks run for both designs. Each pass builds a fresh ship, but the play state's boost
// flag is shared, so Hex's boost happens before Pod is checked.
TEST_F(PlayerShipTest, ThrustPushesAlongTheHeadingAndASecondPressBoostsExceptInThePod)
{
    for (const char* design : {"Hex", "Pod"})
    {
        CPlayerShip& ship = Ship(design);
        // Pod is the design that never boosts.
        const bool pod = std::string(design) == "Pod";
        Step({kThrust});
        EXPECT_TRUE(ship.GetLoadout()->m_thrust) << design;
        EXPECT_GT(ship.GetBody().m_velocity.x, 0.0f) << design;
        EXPECT_NEAR(ship.GetBody().m_velocity.y, 0.0f, 1e-4f);
        EXPECT_FALSE(ship.GetLoadout()->m_boost);
        EXPECT_FALSE(m_context.GetPlayState().m_boostUsed);
        // Released, then pressed again soon after: the re-press asks for a boost.
        for (int i = 0; i < 8; ++i)
            Step();
        // Eight idle frames of 40 ms each is 320 ms (the death test's twelve frames for 480 ms
        // fixes the 40 ms step). A press this soon after the last one counts as a re-press.
        Step({kThrust});
        EXPECT_EQ(ship.GetLoadout()->m_boost, !pod) << design;
        EXPECT_EQ(m_context.GetPlayState().m_boostUsed, !pod) << design;
        // The boost sound is played only for the boost that actually happened.
        EXPECT_EQ(ship.GetEngines().HasPlayedBoostSound(), !pod) << design;
        Step();
        // A frame without the key clears thrust at once; it does not linger.
        EXPECT_FALSE(ship.GetLoadout()->m_thrust);
    }
}

TEST_F(PlayerShipTest, AFullHoldRefusesTheTractorWithItsSound)
{
    CPlayerShip& ship = Ship();
    // The sound plays where the ship is, which the camera shows.
    ship.GetPosition() = CVector2(100, 100);
    Step({kTractor});
    EXPECT_TRUE(ship.GetLoadout()->m_tractorOn);
    // Plays already recorded before this point are ignored; only what the full hold adds is
    // counted.
    const size_t before = m_audio.m_plays.size();
    CCargoHold& hold = ship.GetLoadout()->m_cargoHold;
    // Filling the hold to capacity (25 for Hex) is enough to refuse the beam; the kind of gem does
    // not matter.
    hold.m_gems[0] = hold.m_itemCount = hold.m_capacity;
    Step({kTractor});
    EXPECT_FALSE(ship.GetLoadout()->m_tractorOn);
    // Exactly one play: the refusal sound.
    EXPECT_EQ(m_audio.m_plays.size(), before + 1);
    // Every such frame asks for it; the sound does not start again while it still plays.
    Step({kTractor});
    EXPECT_FALSE(ship.GetLoadout()->m_tractorOn);
    // Still one play, even though the request was refused again on this frame.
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
        // Exactly one started emitter of the pressed group's bolt, and none of the other's
        // (checked inside the loop).
        EXPECT_EQ(fired, 1) << c.shot;
    }
}

TEST_F(PlayerShipTest, ALockedControlDoesNothingAndLeavesTheOthersWorking)
{
    // One control is locked per pass, and a fresh ship is built each time.
    for (const ShipControl locked :
         {SHIP_CONTROL_STEERING, SHIP_CONTROL_FIRE1, SHIP_CONTROL_FIRE2, SHIP_CONTROL_TRACTOR})
    {
        m_missions.m_locked = locked;
        CPlayerShip& ship = Ship();
        Step({kLeft, kThrust, kFire1, kFire2, kTractor});
        const CShipLoadout& loadout = *ship.GetLoadout();
        EXPECT_EQ(ship.GetTurnRate() != 0, locked != SHIP_CONTROL_STEERING) << locked;
        // Thrust is compared against the steering lock, not a lock of its own: locking steering
        // stops both turning and thrust.
        EXPECT_EQ(loadout.m_thrust, locked != SHIP_CONTROL_STEERING) << locked;
        EXPECT_EQ(loadout.m_group1Down, locked != SHIP_CONTROL_FIRE1) << locked;
        EXPECT_EQ(loadout.m_group2Down, locked != SHIP_CONTROL_FIRE2) << locked;
        EXPECT_EQ(loadout.m_tractorOn, locked != SHIP_CONTROL_TRACTOR) << locked;
    }
}

// The shield's suppression follows the spiral flag from the next frame on, and lifts on the frame
// after the flag clears.
TEST_F(PlayerShipTest, ASpiralMothershipHoldsTheShieldDownWhileItLives)
{
    CPlayerShip& ship = Ship("Twin");
    const CShipShield& shield = ship.GetLoadout()->m_shield;
    Step();
    EXPECT_FALSE(shield.m_suppressed);
    m_missions.m_state.m_alienChat.m_spiralPresent = true;
    Step();
    EXPECT_TRUE(shield.m_suppressed);
    m_missions.m_state.m_alienChat.m_spiralPresent = false;
    Step();
    EXPECT_FALSE(shield.m_suppressed);
}

// The shown cases are consistent with these rules. Contact (kind 0) from an ordinary mothership,
// the magma body or a rock costs twice the amount. Weapon hits (kind 1) cost the amount as given.
// Blasts (kind 2) from a mothership or the magma arm cost the amount. A rock's blast costs the
// amount only in node types 2 and 5. Equipment pods cost nothing.
TEST_F(PlayerShipTest, DamageDependsOnTheAttackerTheKindAndTheNode)
{
    // The attackers answer as their classes will: a crusher's and a magma arm's contact hurts
    // more, a boss's disc twice; a pod is an asteroid of its kind.
    CFactObject crusher(OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_CRUSHER, 7);
    CFactObject drone(OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_DRONE);
    CFactObject pod(OBJECT_KIND_ASTEROID, ASTEROID_EQUIPMENT_POD);
    CFactObject rock(OBJECT_KIND_ASTEROID, ASTEROID_LARGE);
    CFactObject disc(OBJECT_KIND_BOSS_DISC, -1, 2);
    CFactObject magmaArm(OBJECT_KIND_MAGMA_BOSS, MOTHERSHIP_CONFIG_STAR_BOSS, 5);
    CFactObject magmaBody(OBJECT_KIND_MAGMA_BOSS, MOTHERSHIP_CONFIG_STAR_BOSS);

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
        {"magma arm contact", &magmaArm, 0, 5, 0, 50},
        {"magma body contact", &magmaBody, 0, 5, 0, 10},
        {"magma arm blast", &magmaArm, 2, 5, 0, 5},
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
        // Health is raised to 1000 so that even the crusher's loss of 70 is measured in full
        // instead of ending at a kill.
        ship.GetBody().m_health = 1000;
        CAsteroidSector sector;
        sector.m_nodeType = c.m_nodeType;
        // The sector's node type is global state, so it is reset after the loop for the tests that
        // follow.
        SetAsteroidSector(sector);
        ship.Damage(c.m_attacker->GetKind(), c.m_attacker, c.m_damageKind, c.m_amount);
        EXPECT_EQ(1000 - ship.GetBody().m_health, c.m_loss) << c.m_name;
    }
    SetAsteroidSector(CAsteroidSector());

    // Frozen or docked ships and the no-death flag take nothing.
    CPlayerShip& ship = Ship();
    ship.SetFrozen(true);
    // Damage reports false here; a later check shows health is still the design's 20.
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 50));
    ship.SetFrozen(false);
    m_context.GetPlayState().m_noDeath = true;
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 50));
    m_context.GetPlayState().m_noDeath = false;
    EXPECT_EQ(ship.GetBody().m_health, 20);
}

// In mission mode 2, a hit of 19 would leave 1. It is refused entirely and health stays at 20. A
// hit of 18 leaves 2 and is taken. Damage returns false both times, as it does for any hit that
// does not destroy the ship.
TEST_F(PlayerShipTest, TheTutorialShipCannotBeDestroyed)
{
    m_missions.m_state.m_mode = 2;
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
    // The table that receives the dropped pods; only the equipment-pod asteroid kind is defined.
    objects.Init();
    m_context.m_pManager = &objects;
    m_context.m_worldWidth = 2000;
    const ObjectConstructor previous = SetObjectConstructor(OBJECT_KIND_ASTEROID, &CountingAsteroid);
    auto block = ParseBlockText(AsteroidDefsText({AsteroidDefText("equipmentPod", 5)}));
    ASSERT_TRUE(block);
    GetAsteroidDefs().Load(*block);

    // Two engine-only designs that differ only in their index, 1 and 4.
    m_pLibrary->LoadShipConfigs(WriteFile("more.txt", Design("Slot4", 4, "hexHull", {{"ENGINE", "drive", 1, 0}}) +
                                                          Design("Slot1", 1, "hexHull", {{"ENGINE", "drive", 1, 0}}))
                                    .c_str());
    for (const char* design : {"Slot1", "Slot4"})
    {
        CPlayerShip& ship = Ship(design);
        ship.GetBody().m_velocity = CVector2(3, 0);
        // A hit of 25 against 20 health kills, and Damage reports true only for such a killing
        // hit.
        EXPECT_TRUE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 25)) << design;
        EXPECT_EQ(ship.GetBody().m_health, 0);
        // The ship is removed 500 ms after it dies.
        EXPECT_EQ(ship.GetDeathTime(), m_context.m_gameTime + 500);
        EXPECT_EQ(m_effects.m_emitters.back().m_name, "boom");
        EXPECT_TRUE(m_effects.m_emitters.back().m_started);
        // A dead ship takes no more hits.
        EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 25));

        // The design has six records (the engine and five empty slots); each drops a pod when the
        // generator draws 1 modulo 3, as this one always does.
        const int32_t expected = std::string(design) == "Slot4" ? 6 : 0;
        // Both designs report six pod records; only the index-4 design turns them into asteroids
        // below.
        EXPECT_EQ(ship.GetConfig()->m_numPods, 6);
        CConstantRandom ones(1);
        SetRandomSource(&ones);
        const int32_t before = g_asteroidsMade;
        // Twelve 40 ms frames reach 480 ms. Even with thrust held, the dead ship's velocity, which
        // was (3, 0) when it died, stays zero.
        for (int i = 0; i < 12; ++i)
        {
            Step({kThrust});
            EXPECT_EQ(ship.GetBody().m_velocity, CVector2());
        }
        // After 480 ms it still waits; the next frame removes it.
        EXPECT_EQ(g_asteroidsMade, before);
        // The thirteenth frame, at 520 ms, is past the death time. The ship is removed, and the
        // pods are made during this frame.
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
    // Thirteen frames again pass the 500 ms death time, but with draws of 2 no pod is made.
    for (int i = 0; i < 13; ++i)
        Step();
    EXPECT_EQ(g_asteroidsMade, before);
    SetRandomSource(nullptr);
    // These globals are restored here, not in TearDown.
    GetAsteroidDefs().Free();
    SetObjectConstructor(OBJECT_KIND_ASTEROID, previous);
}

TEST_F(PlayerShipTest, UnloadingGoesOneKindAtATimeAndNeverPastAFullStock)
{
    CPlayerShip& ship = Ship();
    CCargoHold& hold = ship.GetLoadout()->m_cargoHold;
    // The hold starts with 10 + 3 gems and 1 + 2 pods, giving an item count of 16.
    hold.m_gems[0] = 10;
    hold.m_gems[2] = 3;
    hold.m_foundPods = 1;
    hold.m_salvagedPods = 2;
    hold.m_itemCount = 16;
    hold.m_unloading = true;
    int32_t (&stock)[3] = m_world.m_gemStock;
    stock[0] = 95;
    stock[1] = 100;
    stock[2] = 40;

    // The first call moves all 10 gems of kind 0 out of the hold. The stock is capped at 100 (95 +
    // 10), and the item count drops to 6.
    ship.DepositCargoKind();
    EXPECT_EQ(stock[0], 100); // 95 + 10, held at 100
    EXPECT_EQ(hold.m_gems[0], 0);
    EXPECT_EQ(hold.m_itemCount, 6);
    // Gem kind 1 is empty and is skipped. Kind 2's three gems go in (40 → 43), leaving 3 items.
    ship.DepositCargoKind();
    EXPECT_EQ(stock[2], 43);
    ship.DepositCargoKind();
    EXPECT_EQ(hold.m_foundPods, 0);
    // After the found pod and then both salvaged pods, the count reaches 0. Unloading stays on
    // until one more call finds nothing left.
    ship.DepositCargoKind();
    EXPECT_EQ(hold.m_salvagedPods, 0);
    EXPECT_EQ(hold.m_itemCount, 0);
    EXPECT_TRUE(hold.m_unloading);
    ship.DepositCargoKind();
    EXPECT_FALSE(hold.m_unloading);
    // Stock 1 was never touched, because the hold had none of that kind.
    EXPECT_EQ(stock[1], 100);
}

TEST_F(PlayerShipTest, AFrozenShipHoldsStillWithItsControlsOffAndADockedOneFreezesTheWorld)
{
    CPlayerShip& ship = Ship();
    Step({kThrust, kFire1});
    ASSERT_TRUE(ship.GetLoadout()->m_thrust);
    // Freezing zeroes velocity immediately, without waiting for a frame.
    ship.SetFrozen(true);
    EXPECT_EQ(ship.GetBody().m_velocity, CVector2());
    EXPECT_FALSE(ship.GetHeader().m_spareFlag); // not damageable
    // Every held action is ignored while frozen, and the turn rate stays 0.
    Step({kThrust, kFire1, kTractor, kLeft});
    EXPECT_FALSE(ship.GetLoadout()->m_thrust);
    EXPECT_FALSE(ship.GetLoadout()->m_group1Down);
    EXPECT_FALSE(ship.GetLoadout()->m_tractorOn);
    EXPECT_EQ(ship.GetTurnRate(), 0);
    EXPECT_EQ(ship.GetBody().m_velocity, CVector2());
    ship.SetFrozen(false);
    EXPECT_TRUE(ship.GetHeader().m_spareFlag);
    // Freezing re-synchronised the controls, which then wait a quarter of a second.
    for (int i = 0; i < 8; ++i)
        Step();
    // After unfreezing, input is held off for a quarter second. Eight 40 ms frames (320 ms) cover
    // that wait, and thrust is accepted on the next press.
    Step({kThrust});
    EXPECT_TRUE(ship.GetLoadout()->m_thrust);

    // Docking sets the shared frozen flag and refuses damage.
    ship.SetDocked(1);
    EXPECT_TRUE(*m_context.GetFrozenFlag());
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 5));
    // Thrust is refused while the world is frozen; turning is not.
    Step({kThrust});
    EXPECT_FALSE(ship.GetLoadout()->m_thrust);
    ship.SetDocked(0);
    EXPECT_FALSE(*m_context.GetFrozenFlag());
    Step({kThrust});
    EXPECT_TRUE(ship.GetLoadout()->m_thrust);
    // Back in play it is damageable again; a flag cleared by anyone else is honoured too.
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 5));
    EXPECT_EQ(ship.GetBody().m_health, 15);
    // Clearing the damageable flag directly, as any other code might, blocks damage just as
    // freezing does.
    ship.GetHeader().m_spareFlag = false;
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 5));
    EXPECT_EQ(ship.GetBody().m_health, 15);
}

TEST_F(PlayerShipTest, AWormsBlastGrowsWithTheZone)
{
    CGameObject worm(OBJECT_KIND_WORM);
    // For a worm's blast of 5, the three cases fit the amount times (zone + 1): 5, 10 and 20 for
    // zones 0, 1 and 3.
    for (const auto& [zone, loss] : {std::pair{0, 5}, {1, 10}, {3, 20}})
    {
        m_world.m_zone = zone;
        CPlayerShip& ship = Ship();
        ship.GetBody().m_health = 1000;
        ship.Damage(OBJECT_KIND_WORM, &worm, 2, 5);
        EXPECT_EQ(1000 - ship.GetBody().m_health, loss) << "zone " << zone;
    }
}

TEST_F(PlayerShipTest, TheHudShowsTheShipsBarsWhileItIsVisible)
{
    // Hidden: the ship feeds nothing.
    CPlayerShip& hex = Ship();
    Step();
    // While the display is hidden, neither bars nor icons are written.
    EXPECT_TRUE(m_hud.m_bars.empty());
    EXPECT_TRUE(m_hud.m_icons.empty());

    m_hud.m_visible = true;
    hex.GetLoadout()->m_cargoHold.m_itemCount = 4;
    hex.GetBody().m_health = 13;
    Step();
    const CShipLoadout& loadout = *hex.GetLoadout();
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_HULL].m_maximum, 20.0f);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_HULL].m_value, 13.0f);
    // The energy bar's maximum is the generator's output, and its value is the surplus the energy
    // balance left.
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_ENERGY].m_maximum, loadout.m_generatorOutput);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_ENERGY].m_value, loadout.m_surplus);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_CARGO].m_maximum, 25.0f);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_CARGO].m_value, 4.0f);
    // No shield and a battery that holds nothing: both bars hidden.
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_SHIELD].m_shown, 0);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_BATTERY].m_shown, 0);

    // A battery that holds energy: its bar shows the charge.
    m_hud.m_bars.clear();
    CPlayerShip& store = Ship("Store");
    // The energy balance weighs the new equipment as the frame ends: the bars show it from the
    // next frame on.
    Step();
    // After the first frame weighs the new equipment, this second frame is the one that feeds the
    // battery bar.
    Step();
    ASSERT_GT(store.GetLoadout()->m_batteryCapacity, 0.0f);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_BATTERY].m_shown, 1);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_BATTERY].m_maximum, store.GetLoadout()->m_batteryCapacity);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_BATTERY].m_value, store.GetLoadout()->m_batteryEnergy);

    // A shield: its bar shows its energy.
    m_hud.m_bars.clear();
    CPlayerShip& twin = Ship("Twin");
    Step();
    const CShipShield& shield = twin.GetLoadout()->m_shield;
    // The energy is read between the two frames. The second frame's bar shows this value, so the
    // bar is fed before that frame changes the shield.
    const float energy = shield.m_energy;
    Step();
    ASSERT_GT(shield.m_capacity, 0.0f);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_SHIELD].m_maximum, shield.m_capacity);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_SHIELD].m_value, energy);
}

TEST_F(PlayerShipTest, TheAmmunitionIconIsSteadyWhenEmptyAndBlinksWhenLow)
{
    m_hud.m_visible = true;
    const struct
    {
        bool m_empty;
        bool m_low;
        // A value of -1 means the update wrote nothing for that field after the icons were
        // cleared.
        int32_t m_shown; // -1: left as it was
        int32_t m_blink;
    } cases[] = {{true, false, 1, 0}, {true, true, 1, 0}, {false, true, -1, 1}, {false, false, 0, 0}};
    for (const auto& c : cases)
    {
        m_hud.m_icons.clear();
        CPlayerShip& ship = Ship();
        Step();
        ship.GetLoadout()->m_ammoEmpty = c.m_empty;
        ship.GetLoadout()->m_ammoLow = c.m_low;
        // Clearing again after the warm-up frame ensures only this Update's writes are checked.
        m_hud.m_icons.clear();
        // The ship's update feeds the display before anything else of the frame.
        ship.Update();
        EXPECT_EQ(m_hud.m_icons[kHudAmmunitionIcon].m_shown, c.m_shown) << c.m_empty << c.m_low;
        EXPECT_EQ(m_hud.m_icons[kHudAmmunitionIcon].m_blink, c.m_blink) << c.m_empty << c.m_low;
    }
}

TEST_F(PlayerShipTest, ShieldRulesFollowThePlayKindTheFreezeAndSurvival)
{
    CPlayerShip& ship = Ship("Twin");
    CShipShield& shield = ship.GetLoadout()->m_shield;
    // The hidden front-end game never holds the shield down, not even for a spiral.
    m_missions.m_state.m_alienChat.m_spiralPresent = true;
    // Play kind 1 ignores the spiral entirely; play kind 0 suppresses the shield on the next
    // frame.
    m_frontEnd.m_flags.m_playKind = 1;
    Step();
    EXPECT_FALSE(shield.m_suppressed);
    m_frontEnd.m_flags.m_playKind = 0;
    Step();
    EXPECT_TRUE(shield.m_suppressed);
    m_missions.m_state.m_alienChat.m_spiralPresent = false;

    // A frozen ship keeps its shield as freezing left it; a raised one shows its bar.
    m_hud.m_visible = true;
    ship.SetFrozen(true);
    shield.m_raised = true;
    m_hud.m_bars.clear();
    // Only the update runs, without a move, and the frozen ship keeps the suppressed shield that
    // was in place when it froze.
    ship.Update();
    EXPECT_TRUE(shield.m_suppressed);
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_SHIELD].m_shown, 1);
    ship.SetFrozen(false);

    // Survival shows the raised shield's bar too.
    m_context.GetPlayState().m_survival = true;
    m_hud.m_bars.clear();
    shield.m_raised = true;
    ship.Update();
    EXPECT_EQ(m_hud.m_bars[HUD_BAR_SHIELD].m_shown, 1);
    m_context.GetPlayState().m_survival = false;
}

TEST_F(PlayerShipTest, SurvivalKeepsTheShipsFlightInThePlayState)
{
    CPlayerShip& ship = Ship();
    const CPlayState& state = m_context.GetPlayState();
    Step({kThrust});
    // Outside survival, nothing is saved; the saved velocity stays at its zero start.
    EXPECT_EQ(state.m_savedShipVelocity, CVector2());
    m_context.GetPlayState().m_survival = true;
    Step({kThrust});
    // Copied as the move starts: last frame's flight.
    const CVector2 position = ship.GetPosition();
    const CVector2 velocity = ship.GetBody().m_velocity;
    const CVector2 heading = ship.GetBody().m_heading;
    // The values saved during this frame equal the flight from the end of the previous frame, so
    // the copy is taken before this frame's thrust and turn apply.
    Step({kThrust, kLeft});
    EXPECT_EQ(state.m_savedShipPosition, position);
    EXPECT_EQ(state.m_savedShipVelocity, velocity);
    EXPECT_EQ(state.m_savedShipHeading, heading);
    m_context.GetPlayState().m_survival = false;
}

TEST_F(PlayerShipTest, TheFinalBossNodeRaisesTheInterdictorUntilTheZoneIsCleared)
{
    const struct
    {
        int32_t m_zone;
        bool m_bossNode;
        bool m_cleared;
        bool m_interdictor;
    } cases[] = {{4, true, false, true}, {4, true, true, false}, {4, false, false, false}, {3, true, false, false}};
    for (const auto& c : cases)
    {
        m_world.m_zone = c.m_zone;
        m_world.m_atBossNode = c.m_bossNode;
        m_world.m_cleared = c.m_cleared;
        // The flag is cleared before each case, so a true result can only come from this case's
        // frame.
        m_missions.m_state.m_alienChat.m_interdictorPresent = false;
        Ship();
        Step();
        EXPECT_EQ(m_missions.m_state.m_alienChat.m_interdictorPresent, c.m_interdictor)
            << c.m_zone << c.m_bossNode << c.m_cleared;
    }
}

TEST_F(PlayerShipTest, CallingTheStationSummonsItOrAsksForANewOne)
{
    CObjectManager objects;
    objects.Init();
    m_context.m_pManager = &objects;
    const ObjectConstructor previous = SetObjectConstructor(
        OBJECT_KIND_STATION, [](int32_t kind) { return std::make_unique<CGameObject>(kind); });
    ObjectId station = 0;
    ASSERT_TRUE(objects.CreateObject(OBJECT_KIND_STATION, station));

    const struct
    {
        const char* m_name;
        bool m_stationThere;
        int32_t m_warpState;
        int32_t m_zone;
        bool m_bossNode;
        bool m_quick;
        bool m_survival;
        bool m_locked;
        int32_t m_summons;   // of the station in the node
        int32_t m_newOnes;   // asked of the front end
    } cases[] = {
        {"station in the node", true, 0, 0, false, false, false, false, 1, 0},
        {"station warped out", false, 2, 0, false, false, false, false, 0, 1},
        {"no station, none warping out", false, 0, 0, false, false, false, false, 0, 0},
        {"final boss node", true, 0, 4, true, false, false, false, 0, 0},
        {"another zone's boss node", true, 0, 3, true, false, false, false, 1, 0},
        {"quick game with its station", true, 0, 0, false, true, false, false, 1, 0},
        {"quick game, station warped out", false, 2, 0, false, true, false, false, 0, 0},
        {"survival game", false, 2, 0, false, false, true, false, 0, 0},
        {"locked by the tutorial", true, 0, 0, false, false, false, true, 0, 0},
    };
    for (const auto& c : cases)
    {
        m_context.m_stationSummons.clear();
        m_frontEnd.m_summons = 0;
        m_context.m_stationId = c.m_stationThere ? station : 0;
        m_context.m_warpState = c.m_warpState;
        m_world.m_zone = c.m_zone;
        m_world.m_atBossNode = c.m_bossNode;
        m_context.GetPlayState().m_quickAction = c.m_quick;
        m_context.GetPlayState().m_survival = c.m_survival;
        // -1 locks no control.
        m_missions.m_locked = c.m_locked ? SHIP_CONTROL_CALL_STATION : -1;
        CPlayerShip& ship = Ship();
        Step({kCallStation});
        ASSERT_EQ(static_cast<int32_t>(m_context.m_stationSummons.size()), c.m_summons) << c.m_name;
        if (c.m_summons > 0)
        {
            EXPECT_EQ(m_context.m_stationSummons[0].first, station);
            // The summon carries the station's id and the ship's position as the place to come to.
            EXPECT_EQ(m_context.m_stationSummons[0].second, ship.GetPosition()) << c.m_name;
        }
        EXPECT_EQ(m_frontEnd.m_summons, c.m_newOnes) << c.m_name;
    }
    m_context.GetPlayState().m_quickAction = false;
    m_context.GetPlayState().m_survival = false;
    objects.Clear();
    SetObjectConstructor(OBJECT_KIND_STATION, previous);
}

TEST_F(PlayerShipTest, TheQueenHoldsTheShipOnceReleasedOrHitWhileFrozen)
{
    // Her release time passed: the ship is held and takes nothing.
    m_missions.m_state.m_finale.m_shipFreezeTime = m_context.m_gameTime + 100;
    CPlayerShip& released = Ship();
    Step();
    EXPECT_FALSE(released.IsQueenHeld());
    Step();
    Step();
    EXPECT_TRUE(released.IsQueenHeld());
    EXPECT_TRUE(m_missions.m_state.m_finale.m_shipFrozen);
    // A held ship refuses damage and keeps its 20 health.
    EXPECT_FALSE(released.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 5));
    EXPECT_EQ(released.GetBody().m_health, 20);
    m_missions.m_state.m_finale.m_shipFreezeTime = 0;
    m_missions.m_state.m_finale.m_shipFrozen = false;

    CFactObject queen(OBJECT_KIND_ENEMY_FIGHTER, kQueenFighterConfiguration);
    queen.GetHeader().m_id = 21;
    queen.GetHeader().m_team = TEAM_ENEMY;
    CFactObject fighter(OBJECT_KIND_ENEMY_FIGHTER, kOrdinaryFighterConfiguration);
    fighter.GetHeader().m_id = 22;
    fighter.GetHeader().m_team = TEAM_ENEMY;
    const struct
    {
        const char* m_name;
        CGameObject* m_attacker;
        int32_t m_zone;
        bool m_frozen;
        bool m_held;
    } cases[] = {
        {"frozen queen in the final zone", &queen, 4, true, true},
        {"queen not frozen", &queen, 4, false, false},
        {"another fighter", &fighter, 4, true, false},
        {"queen elsewhere", &queen, 3, true, false},
    };
    for (const auto& c : cases)
    {
        m_world.m_zone = c.m_zone;
        // The case's m_frozen field feeds the finale's wounded flag.
        m_missions.m_state.m_finale.m_queenWounded = c.m_frozen;
        m_missions.m_state.m_finale.m_shipFrozen = false;
        CPlayerShip& ship = Ship();
        EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, c.m_attacker, 1, 5)) << c.m_name;
        EXPECT_EQ(ship.IsQueenHeld(), c.m_held) << c.m_name;
        EXPECT_EQ(m_missions.m_state.m_finale.m_shipFrozen, c.m_held) << c.m_name;
        // A queen's hit that holds the ship costs nothing; every other case takes the full 5.
        EXPECT_EQ(ship.GetBody().m_health, c.m_held ? 20 : 15) << c.m_name;
    }
}

TEST_F(PlayerShipTest, TheZoneClockGuardsANewShipAndCountsItsFlightTime)
{
    m_world.m_zoneTime = 5000;
    CPlayerShip& ship = Ship();
    // A new ship takes the zone time at its creation as its birth time.
    EXPECT_EQ(ship.GetBirthZoneTime(), 5000u);
    // A relaunched pod's grace: no hit counts before its birth time.
    ship.SetBirthZoneTime(8000);
    m_world.m_zoneTime = 7999;
    // At 7999, one before the birth time of 8000, the hit is ignored. At exactly 8000 it counts.
    EXPECT_FALSE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 5));
    EXPECT_EQ(ship.GetBody().m_health, 20);
    m_world.m_zoneTime = 8000;
    ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 5);
    EXPECT_EQ(ship.GetBody().m_health, 15);

    // Leaving play adds the time flown to its storage slot's record.
    CShipSlotRecord& record = m_world.m_slotRecords[1];
    record.m_flightTime = 1000;
    m_world.m_zoneTime = 11000;
    m_pShip.reset();
    // Destroying the ship adds 11000 - 8000 to the record of Hex's slot 1: 1000 + 3000 = 4000.
    EXPECT_EQ(record.m_flightTime, 4000u);
    // Leaving before its birth time adds nothing rather than wrapping round.
    Ship().SetBirthZoneTime(20000);
    m_pShip.reset();
    EXPECT_EQ(record.m_flightTime, 4000u);
}

TEST_F(PlayerShipTest, DestructionRetiresTheDesignAndClearsItsSlotRecord)
{
    CPlayerShip& ship = Ship();
    m_world.m_slotRecords[1] = {12, 60000, 9};
    m_world.m_slotRecords[3] = {5, 1000, 20};
    // The first hit leaves 10 health and logs nothing. The second kills, and only then is the
    // design retired.
    ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 10);
    EXPECT_TRUE(m_world.m_cardLog.empty());
    EXPECT_TRUE(ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, 10));
    EXPECT_EQ(m_world.m_cardLog, std::vector<std::string>{"destroyed Hex"});
    EXPECT_EQ(m_world.m_slotRecords[1].m_kills, 0);
    EXPECT_EQ(m_world.m_slotRecords[1].m_hullHealth, 0);
    // Only the dead ship's own slot, 1, is cleared; slot 3 keeps its record.
    EXPECT_EQ(m_world.m_slotRecords[3].m_kills, 5);
}

TEST_F(PlayerShipTest, TheHullAlarmSoundsForHitsWhileTheHullBarFlashes)
{
    const struct
    {
        const char* m_name;
        bool m_flashing;
        int32_t m_mode;
        int32_t m_amount;
        int32_t m_alarms;
    } cases[] = {
        {"hit with the bar flashing", true, 0, 3, 1},
        {"hit with the bar steady", false, 0, 3, 0},
        {"nothing taken", true, 0, 0, 0},
        {"tutorial hit that would kill", true, 2, 25, 1},
        {"killing hit", true, 0, 25, 0},
    };
    for (const auto& c : cases)
    {
        m_hud.m_bars[HUD_BAR_HULL].m_flashing = c.m_flashing;
        m_missions.m_state.m_mode = c.m_mode;
        m_frontEnd.m_alarms = 0;
        CPlayerShip& ship = Ship();
        ship.Damage(OBJECT_KIND_ENEMY_FIGHTER, nullptr, 1, c.m_amount);
        EXPECT_EQ(m_frontEnd.m_alarms, c.m_alarms) << c.m_name;
    }
}
