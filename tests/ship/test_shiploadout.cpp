// The flying ship's loadout: building the runtime parts from a design, the energy balance
// that shares each frame's energy out, the physical figures, and the firing pass with its
// weapons, launchers, shield and cargo hold.
#include <algorithm>

#include "componentdefs.h"
#include "dronebay.h"
#include "gameobject.h"
#include "recordingeffects.h"
#include "shipfixture.h"
#include "shiploadout.h"
#include "testgamecontext.h"
#include "weapons.h"

namespace
{
// A part text with its mass changed from the fixture's 10.
std::string WithMass(std::string text, int mass)
{
    // The part text must hold mass as this exact tab- and CRLF-delimited line. Only the first
    // match is replaced.
    const std::string key = "\tmass\t10\r\n";
    text.replace(text.find(key), key.size(), "\tmass\t" + std::to_string(mass) + "\r\n");
    return text;
}

// An engine drawing the given energy per second (4 per frame at 100), with the given damping
// and rated mass.
std::string Engine(const std::string& ident, int energy, const std::string& damping = "0.9", int rated = 100)
{
    // Thrust is 100 and the velocity limit 200 in every engine built here. The emergency boost of
    // 0 leaves boosting to double the thrust, as the engine tests expect.
    return Part("ENGINE", ident,
                "\tthrust\t100\r\n\tinertialDampening\t" + damping +
                    "\r\n\temergencyBoost\t0\r\n\tenergyRequirement\t" + std::to_string(energy) +
                    "\r\n\tmassDampingRated\t" + std::to_string(rated) +
                    "\r\n\tvelocityLimit\t200\r\n\tengineSprite\r\n\t{\r\n\t\twidth\t8\r\n\t\theight\t8\r\n"
                    "\t\tnumFrames\t1\r\n\t\tspriteFile\tdata/ships/test.spr\r\n\t}\r\n");
}

// Each test builds its design through Build, which replaces the library, the design and the
// loadout. Frame then drives the ship one 40 ms step at a time. Emitters are recorded, not run, so
// tests inspect their names, positions and start flags.
class ShipLoadoutTest : public CShipTest
{
  protected:
    void SetUp() override
    {
        CShipTest::SetUp();
        m_context.m_pEffects = &m_effects;
        // These are the effect names the parts below refer to, and the ones Starts and Emitter
        // look for.
        m_effects.m_known = {"shot", "bigShot", "charging", "charged", "missile", "bomb", "hit", "edge"};
        m_ship.GetPosition() = CVector2(100.0f, 200.0f);
    }

    // A loadout of a design on the 35-slot hull whose pods stand in a row from cell (0, 0).
    CShipLoadout& Build(const std::string& parts,
                        const std::vector<std::pair<std::string, std::string>>& pods,
                        const std::vector<int>& group1 = {}, const std::vector<int>& group2 = {})
    {
        m_pLibrary = LoadParts(FixtureParts() + parts);
        // Pod i is placed at cell (i % 10, i / 10), ten to a row. For example, pod 2 sits at (2,
        // 0), whose slot offset the rack test expects as (20, 0).
        std::vector<CPodSpec> specs;
        for (size_t i = 0; i < pods.size(); ++i)
            specs.push_back(
                {pods[i].first, pods[i].second, static_cast<int>(i % 10), static_cast<int>(i / 10)});
        // Group lists hold pod indices, so {1} fires the part at cell (1, 0).
        m_pLibrary->LoadShipConfigs(
            WriteFile("ships.txt", Design("Test", 0, "bigHull", specs, group1, group2)).c_str());
        m_pConfig = m_pLibrary->GetShipConfig(0);
        EXPECT_NE(m_pConfig, nullptr);
        m_pLoadout = std::make_unique<CShipLoadout>(m_pConfig, m_pLibrary.get(), &m_ship);
        return *m_pLoadout;
    }

    // The cast is unchecked: the pod at this index must be a battery.
    CBattery& Battery(int32_t pod) { return *static_cast<CBattery*>(m_pLoadout->GetPod(pod)); }

    // One frame of the ship: 40 ms of game time, the balance, then the firing pass.
    void Frame()
    {
        // The energy pass comes before the firing pass because it sets the powered marks and
        // charges that firing reads.
        m_context.m_gameTime += 40;
        m_pLoadout->UpdateEnergy();
        m_pLoadout->FireWeaponGroups();
    }

    // Only emitters that were started count, not those merely spawned.
    int Starts(const std::string& name) const
    {
        return static_cast<int>(std::count_if(m_effects.m_emitters.begin(), m_effects.m_emitters.end(),
                                              [&](const auto& e)
                                              { return e.m_name == name && e.m_started; }));
    }
    // Returns the first recorded emitter with that name, so one must already have been spawned.
    CRecordingEffects::CEmitter& Emitter(const std::string& name)
    {
        return *std::find_if(m_effects.m_emitters.begin(), m_effects.m_emitters.end(),
                             [&](const auto& e) { return e.m_name == name; });
    }

    CTestGameContext m_context;
    CRecordingEffects m_effects;
    // The ship at (100, 200) is the origin of every expected effect position.
    CGameObject m_ship{2};
    std::unique_ptr<CComponentLibrary> m_pLibrary;
    CShipConfig* m_pConfig = nullptr;
    std::unique_ptr<CShipLoadout> m_pLoadout;
};

// The zones, at the boss node or not.
class CBossWorld final : public CStandInGameWorld
{
  public:
    // The node in play (0) is the boss node, or node 5 is.
    class CNodes final : public CStandInNodes
    {
      public:
        explicit CNodes(CBossWorld& owner) : m_owner(owner) {}
        // A boss node of 0, equal to the node in play, makes the loadout treat the level as the
        // boss node. Any other value makes it treat the level as another node.
        int32_t GetBossNode() override { return m_owner.m_bossNode ? 0 : 5; }

      private:
        CBossWorld& m_owner;
    };
    CGameNodes& GetNodes() override { return m_nodes; }
    bool m_bossNode = false;

  private:
    // The nodes keep a reference to their owning world, so flipping m_bossNode changes GetBossNode
    // at once.
    CNodes m_nodes{*this};
};

// The battery holds 100 and charges at 25 per second, which is 1 a 40 ms frame.
const std::string kBattery = Part("BATTERY", "bat", "\tmaxEnergy\t100\r\n\tchargeRateSec\t25\r\n");

TEST_F(ShipLoadoutTest, BuildsOnePartPerPodAndTheTractorBeam)
{
    CShipLoadout& loadout =
        Build(kBattery, {{"ENGINE", "drive"}, {"BATTERY", "bat"}, {"WEAPON_MISSILE", "rack"}});
    EXPECT_NE(dynamic_cast<CEngine*>(loadout.GetPod(0)), nullptr);
    EXPECT_NE(dynamic_cast<CBattery*>(loadout.GetPod(1)), nullptr);
    EXPECT_NE(dynamic_cast<CMissileLauncher*>(loadout.GetPod(2)), nullptr);
    // The rest of the hull's slots are empty records.
    EXPECT_EQ(loadout.GetPod(3), nullptr);
    EXPECT_EQ(loadout.GetPod(40), nullptr);
    ASSERT_NE(loadout.GetTractorBeam(), nullptr);
    EXPECT_EQ(loadout.GetTractorBeam()->GetDefinition()->m_ident, "beam");
    EXPECT_EQ(Battery(1).m_storedEnergy, 0.0f);
    // Every record is linked to the slot at its cell; the rack fires from its slot (20, 0).
    EXPECT_NE(m_pConfig->m_pods[2].m_pHullSlot, nullptr);
    // Slots are 10 units per cell: cell (2, 0) gives the offset (20, 0).
    EXPECT_EQ(static_cast<CMissileLauncher*>(loadout.GetPod(2))->m_launchOffset, CVector2(20.0f, 0.0f));
    EXPECT_EQ(loadout.GetTotalMass(), 40);
    EXPECT_EQ(loadout.GetVelocityLimit(), 200);
}

// With no generator, the pooled 150 is poured back in pod order. The first battery fills to its
// 100, and the second takes the remaining 50.
TEST_F(ShipLoadoutTest, BatteriesWithoutAGeneratorArePouredBackInPodOrder)
{
    CShipLoadout& loadout = Build(kBattery, {{"BATTERY", "bat"}, {"BATTERY", "bat"}});
    Battery(0).m_storedEnergy = 80.0f;
    Battery(1).m_storedEnergy = 70.0f;
    loadout.UpdateEnergy();
    EXPECT_FLOAT_EQ(Battery(0).m_storedEnergy, 100.0f);
    EXPECT_FLOAT_EQ(Battery(1).m_storedEnergy, 50.0f);
    EXPECT_FLOAT_EQ(loadout.m_batteryEnergy, 150.0f);
    EXPECT_FLOAT_EQ(loadout.m_batteryCapacity, 200.0f);
    EXPECT_EQ(loadout.m_generatorOutput, 0.0f);
    EXPECT_EQ(loadout.m_surplus, 0.0f);
}

// Each battery's rate caps its share, so 2 of the 4 is left as surplus.
TEST_F(ShipLoadoutTest, OnlyGeneratorSurplusRechargesBatteriesAtTheirRate)
{
    CShipLoadout& loadout = Build(kBattery, {{"GENERATOR", "cell"}, {"BATTERY", "bat"}, {"BATTERY", "bat"}});
    loadout.UpdateEnergy();
    // 100 per second is 4 a frame; each battery takes 25 / 25 = 1 of it.
    EXPECT_FLOAT_EQ(loadout.m_generatorOutput, 4.0f);
    EXPECT_FLOAT_EQ(Battery(1).m_storedEnergy, 1.0f);
    EXPECT_FLOAT_EQ(Battery(2).m_storedEnergy, 1.0f);
    EXPECT_FLOAT_EQ(loadout.m_surplus, 2.0f);
}

TEST_F(ShipLoadoutTest, EnginesTakeTheirNeedOrStop)
{
    struct Case
    {
        const char* name;
        float battery;
        bool boost;
        bool thrustAfter;
        bool boostAfter;
        float batteryAfter;
    };
    // The engine needs 4 a frame; boost half as much again.
    const Case cases[] = {
        {"starved", 3.0f, true, false, false, 3.0f},
        {"thrust only", 5.0f, false, true, false, 1.0f},
        {"boost at one and a half", 6.0f, true, true, true, 0.0f},
        {"boost cut", 5.0f, true, true, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CShipLoadout& loadout =
            Build(kBattery + Engine("hungry", 100), {{"ENGINE", "hungry"}, {"BATTERY", "bat"}});
        Battery(1).m_storedEnergy = c.battery;
        loadout.SetThrust(true, true, c.boost);
        loadout.UpdateEnergy();
        EXPECT_EQ(loadout.m_thrust, c.thrustAfter);
        EXPECT_EQ(loadout.m_boost, c.boostAfter);
        EXPECT_FLOAT_EQ(Battery(1).m_storedEnergy, c.batteryAfter);
        CVector2 force(0.0f, 1.0f);
        loadout.ApplyThrust(force);
        // Boost doubles the force, from 100 to 200.
        const float thrust = c.thrustAfter ? (c.boostAfter ? 200.0f : 100.0f) : 0.0f;
        EXPECT_EQ(force, CVector2(0.0f, thrust));
    }
}

TEST_F(ShipLoadoutTest, ThrustStateAndReverseForce)
{
    CShipLoadout& loadout = Build("", {{"ENGINE", "drive"}, {"GENERATOR", "cell"}});
    loadout.SetThrust(true, true, true);
    // Dropping the boost flag while thrust is still held does not end the boost.
    loadout.SetThrust(true, true, false);
    EXPECT_TRUE(loadout.m_boost) << "a boost lasts while the thrust is held";
    // Reverse clears forward thrust and boost.
    loadout.SetThrust(true, false, true);
    EXPECT_TRUE(loadout.m_reverse);
    EXPECT_FALSE(loadout.m_thrust || loadout.m_boost);
    loadout.UpdateEnergy();
    CVector2 force(1.0f, 0.0f);
    loadout.ApplyThrust(force);
    // The reverse force is half the thrust, 50, against the given direction. Thrust off zeroes the
    // force.
    EXPECT_EQ(force, CVector2(-50.0f, 0.0f));
    loadout.SetThrust(false, true, false);
    loadout.ApplyThrust(force);
    EXPECT_EQ(force, CVector2());
}

TEST_F(ShipLoadoutTest, WeaponsArePoweredOnlyWhenEnergyExceedsTheirCost)
{
    struct Case
    {
        const char* name;
        const char* type;
        const char* ident;
        float battery;
        bool powered;
        float batteryAfter;
    };
    // The gun costs 50 / 25 = 2 a frame; a bomb launcher costs nothing.
    const Case cases[] = {
        {"cost equals what is left: paid, not powered", "WEAPON_PROJECTILE_GUN", "gun", 2.0f, false, 0.0f},
        {"cost below what is left", "WEAPON_PROJECTILE_GUN", "gun", 3.0f, true, 1.0f},
        {"short: paid clamped", "WEAPON_PROJECTILE_GUN", "gun", 1.0f, false, 0.0f},
        {"bomb with nothing left", "BOMB", "mine", 0.0f, false, 0.0f},
        {"bomb with any energy", "BOMB", "mine", 0.5f, true, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CShipLoadout& loadout =
            Build(kBattery + Part("WEAPON_PROJECTILE_GUN", "gun", "\tenergyRequirement\t50\r\n"),
                  {{c.type, c.ident}, {"BATTERY", "bat"}}, {0});
        Battery(1).m_storedEnergy = c.battery;
        loadout.SetGroup1Trigger(true, false, false);
        loadout.UpdateEnergy();
        const CComponent* pod = loadout.GetPod(0);
        const bool powered = dynamic_cast<const CChargedWeapon*>(pod) != nullptr
                                 ? static_cast<const CChargedWeapon*>(pod)->IsPowered()
                                 : static_cast<const CBombLauncher*>(pod)->IsPowered();
        EXPECT_EQ(powered, c.powered);
        EXPECT_FLOAT_EQ(Battery(1).m_storedEnergy, c.batteryAfter);
    }
}

TEST_F(ShipLoadoutTest, ShortEnergyGoesToEnginesThenGroupOneThenGroupTwoThenShield)
{
    const std::string parts =
        kBattery + Engine("hungry", 100) +
        Part("WEAPON_PROJECTILE_GUN", "gun", "\tenergyRequirement\t50\r\n") +
        Part("SHIELD", "wall", "\tenergyRequirement\t30\r\n\tmaxChargeRateSec\t100\r\n");
    // Engine 4, gun one 2, gun two 2, shield up to 4: 9 is enough for engine, group 1, group 2
    // and one unit of shield.
    CShipLoadout& loadout = Build(parts,
                                  {{"ENGINE", "hungry"},
                                   {"WEAPON_PROJECTILE_GUN", "gun"},
                                   {"WEAPON_PROJECTILE_GUN", "gun"},
                                   {"SHIELD", "wall"},
                                   {"BATTERY", "bat"}},
                                  {1}, {2});
    // With 9: the engine takes 4, gun one 2 and gun two 2, leaving 1 for the shield.
    Battery(4).m_storedEnergy = 9.0f;
    loadout.SetThrust(true, true, false);
    loadout.SetGroup1Trigger(true, false, false);
    loadout.SetGroup2Trigger(true, false, false);
    loadout.UpdateEnergy();
    EXPECT_TRUE(loadout.m_thrust);
    EXPECT_TRUE(static_cast<CChargedWeapon*>(loadout.GetPod(1))->IsPowered());
    EXPECT_TRUE(static_cast<CChargedWeapon*>(loadout.GetPod(2))->IsPowered());
    EXPECT_FLOAT_EQ(loadout.m_shield.m_energy, 1.0f);
    EXPECT_FLOAT_EQ(loadout.m_shield.m_capacity, 30.0f);
    // The shield reads as raised only from the energy it held before this pass, which was 0.
    EXPECT_FALSE(loadout.m_shield.m_raised) << "raised reflects the energy before recharging";
    EXPECT_FLOAT_EQ(Battery(4).m_storedEnergy, 0.0f);

    // With 5 the second group gets nothing it can use and the shield nothing at all.
    Battery(4).m_storedEnergy = 5.0f;
    // Pod 2's mark from the first pass is cleared so this pass alone decides it.
    static_cast<CChargedWeapon*>(loadout.GetPod(2))->SetPowered(false);
    loadout.UpdateEnergy();
    EXPECT_FALSE(static_cast<CChargedWeapon*>(loadout.GetPod(2))->IsPowered());
    EXPECT_FLOAT_EQ(loadout.m_shield.m_energy, 1.0f);
    EXPECT_TRUE(loadout.m_shield.m_raised);
}

TEST_F(ShipLoadoutTest, TractorWithoutABeamPodIsClearedOutsideABossNode)
{
    CBossWorld world;
    m_context.m_pZones = &world;
    for (bool bossNode : {false, true})
    {
        SCOPED_TRACE(bossNode ? "boss node" : "other node");
        world.m_bossNode = bossNode;
        CShipLoadout& loadout = Build(kBattery, {{"BATTERY", "bat"}});
        Battery(0).m_storedEnergy = 10.0f;
        loadout.SetTractorBeam(true);
        loadout.UpdateEnergy();
        // Without a beam pod, the tractor stays on only at the boss node and is switched off
        // anywhere else.
        EXPECT_EQ(loadout.m_tractorOn, bossNode);
        EXPECT_FLOAT_EQ(Battery(0).m_storedEnergy, 10.0f) << "the built-in beam costs nothing";
    }
    // The world goes with this test; the fixture must not keep its address.
    m_context.m_pZones = nullptr;
}

TEST_F(ShipLoadoutTest, AmmunitionFlagsFollowTheFillOfMissilesAndBombs)
{
    const std::string parts =
        Part("WEAPON_MISSILE", "pod10", "\tammo\t10\r\n") + Part("BOMB", "bomb4", "\tammo\t4\r\n");
    CShipLoadout& loadout = Build(parts, {{"WEAPON_MISSILE", "pod10"}, {"BOMB", "bomb4"}});
    loadout.UpdateEnergy();
    EXPECT_FALSE(loadout.m_ammoLow);
    loadout.GetPod(0)->SetAmmo(3);
    loadout.UpdateEnergy();
    // 3 of 10 missiles counts as low but not empty. Empty follows once the bomb launcher is at 0,
    // and RefillAmmo restores both parts to their defined ammo.
    EXPECT_TRUE(loadout.m_ammoLow);
    EXPECT_FALSE(loadout.m_ammoEmpty);
    loadout.GetPod(1)->SetAmmo(0);
    loadout.UpdateEnergy();
    EXPECT_TRUE(loadout.m_ammoEmpty);
    loadout.RefillAmmo();
    EXPECT_EQ(loadout.GetPod(0)->GetAmmo(), 10);
    EXPECT_EQ(loadout.GetPod(1)->GetAmmo(), 4);
}

TEST_F(ShipLoadoutTest, InertialDampingRisesWithOverload)
{
    struct Case
    {
        int hullMass;
        float damping;
    };
    // The engine is rated for 100 and weighs 10 itself.
    const Case cases[] = {{40, 0.5f}, {140, 0.75f}, {240, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hullMass);
        std::string hull = WithMass(Hull("heavy", {{0, 0, false}}), c.hullMass);
        m_pLibrary = LoadParts(FixtureParts() + hull + Engine("soft", 40, "0.5"));
        m_pLibrary->LoadShipConfigs(
            WriteFile("ships.txt", Design("Heavy", 0, "heavy", {{"ENGINE", "soft", 0, 0}})).c_str());
        CShipLoadout loadout(m_pLibrary->GetShipConfig(0), m_pLibrary.get(), &m_ship);
        EXPECT_FLOAT_EQ(loadout.GetInertialDampening(), c.damping);
    }
}

TEST_F(ShipLoadoutTest, GroupItemsNamingNoPartAreSkipped)
{
    CShipLoadout& loadout = Build("", {{"GENERATOR", "cell"}, {"WEAPON_PROJECTILE_GUN", "cannon"}}, {1});
    // An empty record and an index past the design.
    m_pConfig->m_weaponGroup1.m_items[1] = 5;
    m_pConfig->m_weaponGroup1.m_items[2] = 99;
    m_pConfig->m_weaponGroup1.m_count = 3;
    loadout.SetGroup1Trigger(true, false, true);
    Frame();
    EXPECT_TRUE(static_cast<CChargedWeapon*>(loadout.GetPod(1))->IsPowered());
}

// Frame tables: the trigger flags of each frame and the frames in which a shot starts.
struct TriggerFrame
{
    // Mark the frame the trigger goes down, the frame it comes up, and every frame it stays down.
    // They are passed to SetGroup1Trigger in that order.
    bool down;
    bool released;
    bool held;
};

TEST_F(ShipLoadoutTest, HeldGunFiresAtItsRateAndTapsAtTheTapRate)
{
    // 5 shots a second held (more than 200 ms apart), 2 by tapping (more than 500 ms).
    const std::string gun = Part("WEAPON_PROJECTILE_GUN", "gun",
                                 "\tfireRateSec\t5\r\n\tmaxTapSec\t2\r\n\tweaponEffect\tshot\r\n");
    CShipLoadout& loadout = Build(gun, {{"GENERATOR", "cell"}, {"WEAPON_PROJECTILE_GUN", "gun"}}, {1});
    std::vector<uint32_t> shots;
    // Frame 0 presses and the rest hold. The first held shot comes at 240, the first frame time
    // more than 200 ms past the last shot at 0.
    for (int frame = 0; frame < 19; ++frame)
    {
        loadout.SetGroup1Trigger(frame == 0, false, frame > 0);
        Frame();
        if (static_cast<CChargedWeapon*>(loadout.GetPod(1))->m_lastShot == m_context.m_gameTime)
            shots.push_back(m_context.m_gameTime);
    }
    // Game time runs 40 ms a frame: held fire every 240 ms.
    EXPECT_EQ(shots, (std::vector<uint32_t>{240, 480, 720}));
    EXPECT_EQ(Emitter("shot").m_position, CVector2(110.0f, 200.0f)) << "placed at its slot's offset (10, 0)";

    // Taps every frame: one shot per 520 ms.
    shots.clear();
    for (int frame = 0; frame < 30; ++frame)
    {
        // Down and up alternate each frame. Taps may fire only more than 500 ms apart, so with 40
        // ms frames the gap is 13 frames, or 520 ms.
        loadout.SetGroup1Trigger(frame % 2 == 0, frame % 2 == 1, false);
        Frame();
        if (static_cast<CChargedWeapon*>(loadout.GetPod(1))->m_lastShot == m_context.m_gameTime)
            shots.push_back(m_context.m_gameTime);
    }
    ASSERT_GE(shots.size(), 2u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GT(shots[i] - shots[i - 1], 500u);
}

TEST_F(ShipLoadoutTest, AfterAShortTapTheLaserAloneDoesNotShootLate)
{
    const std::string own = "\tfireRateSec\t5\r\n\tmaxTapSec\t2\r\n\tweaponEffect\tshot\r\n";
    for (const char* type : {"WEAPON_PROJECTILE_GUN", "WEAPON_LASER", "WEAPON_PINBEAM"})
    {
        SCOPED_TRACE(type);
        m_effects.m_emitters.clear();
        m_context.m_gameTime = 0;
        CShipLoadout& loadout = Build(Part(type, "gun", own), {{"GENERATOR", "cell"}, {type, "gun"}}, {1});
        // A tap at 40 ms comes before the tap interval allows a shot.
        const TriggerFrame frames[] = {{true, false, false}, {false, true, false}};
        for (const TriggerFrame& f : frames)
        {
            loadout.SetGroup1Trigger(f.down, f.released, f.held);
            Frame();
        }
        for (int i = 0; i < 20; ++i)
        {
            loadout.SetGroup1Trigger(false, false, false);
            Frame();
        }
        // A pin beam keeps its powered mark until it shoots, as a gun does.
        const bool buffers = std::string(type) != "WEAPON_LASER";
        EXPECT_EQ(Starts("shot"), buffers ? 1 : 0);
    }
}

TEST_F(ShipLoadoutTest, ChargedShotFiresOnReleaseOnlyWhenFull)
{
    // 10 needed at 100 a second: 4, 8, 10 over three held frames.
    const std::string gun =
        Part("WEAPON_PROJECTILE_GUN", "gun",
             "\tfireRateSec\t25\r\n\tmaxTapSec\t25\r\n\tweaponEffect\tshot\r\n"
             "\tchargeWeaponEffect\tbigShot\r\n\tchargeEffect\tcharging\r\n"
             "\tfullChargeEffect\tcharged\r\n\tchargeEnergyNeeded\t10\r\n\tmaxChargeRateSec\t100\r\n");
    CShipLoadout& loadout = Build(gun, {{"GENERATOR", "cell"}, {"WEAPON_PROJECTILE_GUN", "gun"}}, {1});
    auto& weapon = *static_cast<CChargedWeapon*>(loadout.GetPod(1));

    // Released after two frames: nothing fires, the partial charge stays.
    loadout.SetGroup1Trigger(true, false, true);
    Frame();
    loadout.SetGroup1Trigger(false, false, true);
    Frame();
    EXPECT_FLOAT_EQ(weapon.m_charge, 8.0f);
    EXPECT_EQ(Starts("charging"), 1);
    EXPECT_EQ(Starts("shot"), 0) << "a charge weapon never fires automatically while held";
    loadout.SetGroup1Trigger(false, true, false);
    Frame();
    EXPECT_EQ(Starts("bigShot"), 0);
    EXPECT_FLOAT_EQ(weapon.m_charge, 8.0f);

    // Held until full, then released: one charged shot.
    loadout.SetGroup1Trigger(true, false, true);
    // 8 + 4 is capped at 10, so the charge is full. The full-charge effect starts on the next
    // frame.
    Frame();
    EXPECT_TRUE(weapon.IsChargeFull());
    Frame();
    EXPECT_EQ(Starts("charged"), 1);
    loadout.SetGroup1Trigger(false, true, false);
    Frame();
    EXPECT_EQ(Starts("bigShot"), 1);
    // A release at full charge fires one charged shot and empties the charge.
    EXPECT_EQ(weapon.m_charge, 0.0f);
}

TEST_F(ShipLoadoutTest, MissingChargeNeedStillAsksForACharge)
{
    const std::string gun =
        Part("WEAPON_PROJECTILE_GUN", "gun", "\tweaponEffect\tshot\r\n\tchargeWeaponEffect\tbigShot\r\n");
    CShipLoadout& loadout = Build(gun, {{"GENERATOR", "cell"}, {"WEAPON_PROJECTILE_GUN", "gun"}}, {1});
    for (int i = 0; i < 5; ++i)
    {
        // With no charge need given, the charge never reads as full. Taps therefore never fire the
        // charged shot.
        loadout.SetGroup1Trigger(i % 2 == 0, i % 2 == 1, false);
        Frame();
    }
    EXPECT_EQ(Starts("bigShot"), 0);
    EXPECT_FALSE(static_cast<CChargedWeapon*>(loadout.GetPod(1))->IsChargeFull());
}

TEST_F(ShipLoadoutTest, MissilesComeFromTheLauncherThenThePods)
{
    const std::string parts =
        Part("WEAPON_MISSILE", "rack3", "\tammo\t3\r\n\tfireRateSec\t50\r\n\tweaponEffect\tmissile\r\n") +
        Part("AMMO_MISSILE", "box", "\tammo\t2\r\n");
    CShipLoadout& loadout =
        Build(parts, {{"GENERATOR", "cell"}, {"WEAPON_MISSILE", "rack3"}, {"AMMO_MISSILE", "box"}}, {1});
    const auto& rack = *static_cast<CMissileLauncher*>(loadout.GetPod(1));
    std::vector<int> ammo;
    uint32_t lastShot = 0;
    for (int frame = 0; frame < 8; ++frame)
    {
        loadout.SetGroup1Trigger(frame == 0, false, true);
        Frame();
        // The value is rack ammo times 10 plus box ammo. The rack goes 3 to 0, then the box goes 2
        // to 0, one missile a frame. After that, nothing fires.
        ammo.push_back(rack.GetAmmo() * 10 + loadout.GetPod(2)->GetAmmo());
        if (frame < 5)
            EXPECT_EQ(rack.m_lastShot, m_context.m_gameTime);
        else
            EXPECT_EQ(rack.m_lastShot, lastShot) << "no missile left: the last-shot time stays";
        lastShot = rack.m_lastShot;
    }
    EXPECT_EQ(ammo, (std::vector<int>{22, 12, 2, 1, 0, 0, 0, 0}));
}

TEST_F(ShipLoadoutTest, BombsComeFromTheLauncherThenTheBombPodsNeverTheMissilePods)
{
    const std::string parts =
        Part("BOMB", "rack1", "\tammo\t1\r\n\tfireRateSec\t50\r\n\tweaponEffect\tbomb\r\n") +
        Part("AMMO_MISSILE", "box", "\tammo\t2\r\n") + Part("AMMO_BOMB", "crate", "\tammo\t2\r\n");
    CShipLoadout& loadout = Build(
        parts, {{"GENERATOR", "cell"}, {"BOMB", "rack1"}, {"AMMO_MISSILE", "box"}, {"AMMO_BOMB", "crate"}},
        {1});
    std::vector<int> ammo;
    for (int frame = 0; frame < 5; ++frame)
    {
        loadout.SetGroup1Trigger(frame == 0, false, true);
        Frame();
        // The launcher's own stock, the bomb crate's and the missile box's.
        ammo.push_back(loadout.GetPod(1)->GetAmmo() * 100 + loadout.GetPod(3)->GetAmmo() * 10 +
                       loadout.GetPod(2)->GetAmmo());
    }
    EXPECT_EQ(ammo, (std::vector<int>{22, 12, 2, 2, 2}));
}

TEST_F(ShipLoadoutTest, AMissileLauncherWithoutOwnStockDrawsFromThePodsAtOnce)
{
    const std::string parts =
        Part("WEAPON_MISSILE", "bare", "\tfireRateSec\t50\r\n\tweaponEffect\tmissile\r\n") +
        Part("AMMO_MISSILE", "box", "\tammo\t2\r\n");
    CShipLoadout& loadout =
        Build(parts, {{"GENERATOR", "cell"}, {"WEAPON_MISSILE", "bare"}, {"AMMO_MISSILE", "box"}}, {1});
    loadout.SetGroup1Trigger(true, false, true);
    Frame();
    // A launcher defined without ammo reports -1 and takes its first missile from the box, from 2
    // to 1.
    EXPECT_EQ(loadout.GetPod(1)->GetAmmo(), -1);
    EXPECT_EQ(loadout.GetPod(2)->GetAmmo(), 1);
    EXPECT_EQ(Starts("missile"), 1);
}

TEST_F(ShipLoadoutTest, WeaponsWithoutAnEffectShootNothingYetMissilesAreStillSpent)
{
    const std::string rates = "\tammo\t2\r\n\tfireRateSec\t50\r\n\tmaxTapSec\t50\r\n";
    const std::string parts = Part("WEAPON_MISSILE", "quiet", rates) + Part("BOMB", "dud", rates) +
                              Part("DRONE", "idle", RequiredKeys("DRONE") + rates) +
                              Part("WEAPON_PINBEAM", "pin", rates) +
                              Part("WEAPON_PROJECTILE_GUN", "charger",
                                   rates + "\tchargeWeaponEffect\tbigShot\r\n\tchargeEffect\tcharging\r\n");
    CShipLoadout& loadout = Build(parts,
                                  {{"GENERATOR", "cell"},
                                   {"WEAPON_MISSILE", "quiet"},
                                   {"BOMB", "dud"},
                                   {"DRONE", "idle"},
                                   {"WEAPON_PINBEAM", "pin"},
                                   {"WEAPON_PROJECTILE_GUN", "charger"}},
                                  {1, 2, 3, 4, 5});
    // Frame 0 presses and 29 held frames follow. The missile launcher empties its 2, while the
    // bomb, drone and pin beam never record a shot.
    for (int frame = 0; frame < 30; ++frame)
    {
        loadout.SetGroup1Trigger(frame == 0, false, true);
        Frame();
    }
    const auto& missiles = *static_cast<CMissileLauncher*>(loadout.GetPod(1));
    EXPECT_EQ(missiles.GetAmmo(), 0) << "a launcher without an effect still spends its missiles";
    EXPECT_GT(missiles.m_lastShot, 0u);
    for (int32_t pod : {2, 3, 4})
    {
        SCOPED_TRACE(pod);
        const auto& weapon = *static_cast<CShotWeapon*>(loadout.GetPod(pod));
        EXPECT_EQ(weapon.m_lastShot, 0u);
        if (pod != 4)
        {
            // The bomb and drone keep both of their rounds.
            EXPECT_EQ(weapon.GetAmmo(), 2);
        }
    }
    EXPECT_TRUE(static_cast<CShotWeapon*>(loadout.GetPod(4))->IsPowered()) << "a pin beam keeps its mark";
    EXPECT_EQ(static_cast<CChargedWeapon*>(loadout.GetPod(5))->m_lastShot, 0u);
    EXPECT_EQ(Starts("charging"), 1) << "the gun's charge effects still run";
}

TEST_F(ShipLoadoutTest, BombsLeaveFromTheCentreAndFollowTheirSlot)
{
    const std::string bomb =
        Part("BOMB", "bomb", "\tammo\t5\r\n\tfireRateSec\t25\r\n\tweaponEffect\tbomb\r\n");
    CShipLoadout& loadout = Build(bomb, {{"GENERATOR", "cell"}, {"BOMB", "bomb"}}, {1});
    loadout.SetGroup1Trigger(false, true, false);
    m_context.m_gameTime = 1000;
    // At 1000 ms the energy pass powers the launcher. Fire, called directly, starts the bomb at
    // the ship's centre.
    loadout.UpdateEnergy();
    static_cast<CBombLauncher*>(loadout.GetPod(1))->Fire(true, false);
    EXPECT_EQ(Emitter("bomb").m_position, CVector2(100.0f, 200.0f));
    EXPECT_TRUE(Emitter("bomb").m_started) << "a bomb ignores the trigger flags";
    loadout.FireWeaponGroups();
    // The firing pass moves the emitter to the pod's slot: cell (1, 0) is offset (10, 0).
    EXPECT_EQ(Emitter("bomb").m_position, CVector2(110.0f, 200.0f));
    // A pod without a slot link keeps the emitter at the centre instead of failing.
    m_pConfig->m_pods[1].m_pHullSlot = nullptr;
    loadout.FireWeaponGroups();
    EXPECT_EQ(Emitter("bomb").m_position, CVector2(100.0f, 200.0f));
}

TEST_F(ShipLoadoutTest, DronesFlyToTheirSidesAndBackWhenTheShipFreezes)
{
    const std::string drone =
        Part("DRONE", "buzz", RequiredKeys("DRONE") + "\tfireRateSec\t50\r\n\tweaponEffect\tshot\r\n");
    CShipLoadout& loadout = Build(
        drone, {{"GENERATOR", "cell"}, {"DRONE", "buzz"}, {"DRONE", "buzz"}, {"DRONE", "buzz"}}, {1, 2, 3});
    auto bay = [&](int32_t pod) -> CDroneBay& { return *static_cast<CDroneBay*>(loadout.GetPod(pod)); };
    // The first drone's home is 35 above the centre and the second's 35 below. The third stays at
    // the centre.
    EXPECT_EQ(bay(1).m_homeOffset, CVector2(0.0f, -35.0f));
    EXPECT_EQ(bay(2).m_homeOffset, CVector2(0.0f, 35.0f));
    EXPECT_EQ(bay(3).m_homeOffset, CVector2());

    // 35 units at 1.6 a frame: 22 frames of flight and one more to find itself home.
    std::vector<int32_t> states;
    // 35 / 1.6 = 21.875, so the drone is still launching at frame 21 and deployed at frame 22.
    for (int frame = 0; frame < 24; ++frame)
    {
        loadout.SetGroup1Trigger(false, false, true);
        Frame();
        states.push_back(bay(1).m_state);
        if (frame == 0)
        {
            EXPECT_EQ(bay(3).m_state, CDroneBay::kDeployed) << "a drone at the centre is home at once";
        }
    }
    EXPECT_EQ(states[21], CDroneBay::kLaunching);
    EXPECT_EQ(states[22], CDroneBay::kDeployed);
    EXPECT_EQ(bay(1).m_currentOffset, CVector2(0.0f, -35.0f));
    // The deployed drone shoots from its home: (100, 200) + (0, -35).
    EXPECT_EQ(Emitter("shot").m_position, CVector2(100.0f, 165.0f));
    EXPECT_GT(bay(1).m_lastShot, 0u) << "deployed drones fire";

    // Frozen half way back out: the drone starts from home and flies to the centre.
    m_ship.GetHeader().m_frozen = true;
    Frame();
    EXPECT_EQ(bay(1).m_state, CDroneBay::kReturning);
    // Freezing turns the drone back. It moves 1.6 toward the centre each frame, is stowed within
    // 24 frames, and launches again once the ship thaws.
    EXPECT_FLOAT_EQ(bay(1).m_currentOffset.y, -35.0f + 1.6f);
    for (int frame = 0; frame < 24; ++frame)
        Frame();
    EXPECT_EQ(bay(1).m_state, CDroneBay::kStowed);
    m_ship.GetHeader().m_frozen = false;
    Frame();
    EXPECT_EQ(bay(1).m_state, CDroneBay::kLaunching);
}

TEST_F(ShipLoadoutTest, DroneAmmunitionRunsOutAndIsNeverRefilledFromPods)
{
    const std::string drone =
        Part("DRONE", "buzz",
             RequiredKeys("DRONE") + "\tammo\t2\r\n\tfireRateSec\t50\r\n\tweaponEffect\tshot\r\n") +
        Part("AMMO_MISSILE", "box", "\tammo\t5\r\n");
    CShipLoadout& loadout =
        Build(drone, {{"GENERATOR", "cell"}, {"DRONE", "buzz"}, {"AMMO_MISSILE", "box"}}, {1});
    auto& bay = *static_cast<CDroneBay*>(loadout.GetPod(1));
    for (int frame = 0; frame < 30; ++frame)
    {
        loadout.SetGroup1Trigger(false, false, true);
        Frame();
    }
    EXPECT_EQ(bay.m_state, CDroneBay::kDeployed);
    // The drone's 2 rounds are spent, and the missile box keeps all 5.
    EXPECT_EQ(bay.GetAmmo(), 0);
    EXPECT_EQ(loadout.GetPod(2)->GetAmmo(), 5);
}

TEST_F(ShipLoadoutTest, ShieldEffectsFollowTheShipWhileItHoldsEnergy)
{
    const std::string shield = Part("SHIELD", "wall",
                                    "\tenergyRequirement\t30\r\n\tmaxChargeRateSec\t50\r\n\tradius\t40\r\n"
                                    "\tshieldEffect\thit\r\n\tshieldEdgeEffect\tedge\r\n");
    CShipLoadout& loadout = Build(shield, {{"GENERATOR", "cell"}, {"SHIELD", "wall"}});
    EXPECT_FLOAT_EQ(loadout.m_shield.m_radius, 40.0f);
    // StartEffects spawns two emitters, the hit and the edge, both owned by the ship.
    loadout.m_shield.StartEffects(m_ship);
    ASSERT_EQ(m_effects.m_emitters.size(), 2u);
    EXPECT_EQ(Emitter("edge").m_pOwner, &m_ship);

    // Suppressed from the start: charged, but neither shown nor absorbing.
    Frame();
    // A suppressed shield still charges at 50 / 25 = 2 a frame. It shows no edge and absorbs
    // nothing.
    EXPECT_FLOAT_EQ(loadout.m_shield.m_energy, 2.0f);
    EXPECT_FALSE(Emitter("edge").m_started);
    int32_t amount = 1;
    loadout.m_shield.Absorb(amount);
    EXPECT_EQ(amount, 1);

    loadout.m_shield.Suppress(false);
    m_ship.GetBody().m_velocity = CVector2(1.0f, 0.0f);
    Frame();
    EXPECT_TRUE(Emitter("edge").m_started);
    EXPECT_EQ(Emitter("edge").m_position, CVector2(100.0f, 200.0f));
    // The edge follows the ship: its velocity is the ship's (1, 0) times 25. Its emission scales
    // with energy over the capacity of 30.
    EXPECT_EQ(Emitter("edge").m_velocity, CVector2(25.0f, 0.0f));
    EXPECT_FLOAT_EQ(Emitter("edge").m_emissionScale, loadout.m_shield.m_energy / 30.0f)
        << "the edge thins out as the shield drains";
    loadout.m_shield.Absorb(amount);
    // Absorbing takes the 1 point of damage and starts the hit effect.
    EXPECT_EQ(amount, 0);
    EXPECT_TRUE(Emitter("hit").m_started);

    // Destroying the loadout stops the shield's effects.
    m_pLoadout.reset();
    EXPECT_FALSE(Emitter("edge").m_started) << "the loadout stops the shield's effects";
}

TEST_F(ShipLoadoutTest, AmmunitionPodsWithoutAmmoAreNeverDrawnOrRefilled)
{
    CShipLoadout& loadout =
        Build(Part("AMMO_MISSILE", "empty") + Part("AMMO_MISSILE", "box", "\tammo\t1\r\n"),
              {{"AMMO_MISSILE", "empty"}, {"AMMO_MISSILE", "box"}});
    EXPECT_EQ(loadout.GetPod(0)->GetAmmo(), -1);
    // The box's single missile can be drawn once. The ammo-less pod is never drawn, and bomb or
    // cargo requests find no stock.
    EXPECT_TRUE(loadout.TakeAmmo(COMPONENT_WEAPON_MISSILE));
    EXPECT_FALSE(loadout.TakeAmmo(COMPONENT_WEAPON_MISSILE));
    EXPECT_FALSE(loadout.TakeAmmo(COMPONENT_BOMB));
    EXPECT_FALSE(loadout.TakeAmmo(COMPONENT_CARGO));
    loadout.UpdateEnergy();
    EXPECT_TRUE(loadout.m_ammoEmpty) << "a pod without ammunition does not count as stock";
    loadout.RefillAmmo();
    EXPECT_EQ(loadout.GetPod(0)->GetAmmo(), -1);
    EXPECT_EQ(loadout.GetPod(1)->GetAmmo(), 1);
}

TEST(ShipShieldTest, AbsorbsWholeEnergyFirst)
{
    struct Case
    {
        int32_t amount;
        int32_t amountAfter;
        float energyAfter;
    };
    // Only whole energy units absorb. From 10.6, a hit of 4 leaves 6.6, while 12 absorbs 10 and
    // passes 2 on. Whenever the energy runs out, the fractional 0.6 is lost as well.
    const Case cases[] = {{4, 0, 6.6f}, {12, 2, 0.0f}, {10, 0, 0.0f}};
    CShieldDef def;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.amount);
        CShipShield shield;
        shield.m_pDefinition = &def;
        shield.m_started = true;
        shield.m_suppressed = false;
        shield.m_energy = 10.6f;
        int32_t amount = c.amount;
        shield.Absorb(amount);
        EXPECT_EQ(amount, c.amountAfter);
        EXPECT_NEAR(shield.m_energy, c.energyAfter, 1e-5f);
    }
    // m_suppressed is left at its default, and the shield absorbs none of the 4.
    CShipShield suppressed;
    suppressed.m_pDefinition = &def;
    suppressed.m_started = true;
    suppressed.m_energy = 10.0f;
    int32_t amount = 4;
    suppressed.Absorb(amount);
    EXPECT_EQ(amount, 4);
}

TEST_F(ShipLoadoutTest, ALevelWithoutAGravityBeamOrAHullEnds)
{
    const auto library = LoadParts(MinimalPart("HULL", "hull") + MinimalPart("ENGINE", "drive"));
    // CheckComponents ends the process with exit code 2, naming the missing type: a gravity beam
    // here, a hull below. The fixture's parts pass.
    EXPECT_EXIT(library->CheckComponents(), ::testing::ExitedWithCode(2), "GRAVITY_BEAM");
    const auto hullless = LoadParts(MinimalPart("GRAVITY_BEAM", "beam") + MinimalPart("ENGINE", "drive"));
    EXPECT_EXIT(hullless->CheckComponents(), ::testing::ExitedWithCode(2), "type HULL");
    const auto complete = LoadParts(FixtureParts());
    complete->CheckComponents();
}
} // namespace
