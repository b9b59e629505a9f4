// The ship's engine effects with the real effect manager: the main effect and the flickering
// flame while thrusting, the reverse jets of each hull, the escape pod's own effect, and one boost
// sound per boost.
#include "effectfixture.h"
#include "componentdefs.h"
#include "shipconfig.h"
#include "shipengines.h"
#include "shiploadout.h"

namespace
{
class ShipEnginesTest : public CEffectsTest
{
  protected:
    void SetUp() override
    {
        CEffectsTest::SetUp();
        // Each test effect's emitter gives its particles a one-second life and emits one particle
        // at a time at 25 per second, so particles exist after a frame or two. The reverse-jet
        // effect alone is passed the two further figures 50 and 8.
        const std::string emitter = "randomLife 1, 1\nrandomEmissionRate 25, 25\nrandomEmissionQty 1, 1\n";
        Load({Effect({"exhaust", "", "type STATIC\n", emitter}), Effect({"podEngine", "", "type STATIC\n", emitter}),
              Effect({"revEngine", "", "type STATIC\n", emitter, 50, 8})});
        // The effect offset (-4, 0) plus the engines' own offset (-10, 0) gives the (-14, 0) that
        // the thrust test turns by the ship's angle. The sprite offset (-6, 0) does not enter that
        // expected position.
        m_engine.m_engineEffect = "exhaust";
        m_engine.m_engineEffectOffset = CVector2(-4, 0);
        m_engine.m_engineSpriteOffset = CVector2(-6, 0);
        // The ship's pose is fixed for every test: the expected positions are worked from (300,
        // 200) at 90 degrees. The main effect's expected velocity (25, 50) is the velocity (1, 2)
        // times 25.
        m_ship.GetPosition() = CVector2(300, 200);
        m_ship.GetAngle() = 90.0f;
        m_ship.GetBody().m_velocity = CVector2(1, 2);
    }
    void TearDown() override
    {
        // The engines are destroyed before the loadout they were set up from, and both before the
        // base fixture's TearDown runs.
        m_pEngines.reset();
        m_pLoadout.reset();
        CEffectsTest::TearDown();
    }

    // The storage slot and hull index go into the shared design before anything is built. Slot 0
    // makes the escape pod whatever the hull, and hulls 0 to 5 decide the jet count. The old
    // engines are released before the loadout is replaced, so they are never left pointing at a
    // destroyed loadout. The loadout is built with no library.
    CShipEngines& Build(int32_t storageSlot, int32_t hull)
    {
        m_config.m_storageSlot = storageSlot;
        m_config.m_hull = hull;
        m_pEngines.reset();
        m_pLoadout = std::make_unique<CShipLoadout>(&m_config, nullptr, &m_ship);
        m_pEngines = std::make_unique<CShipEngines>();
        // The engine offset must be set before Setup, because Setup places the effects from it.
        m_pEngines->SetEngineOffset(CVector2(-10, 0));
        m_pEngines->Setup(m_ship, *m_pLoadout, m_engine);
        return *m_pEngines;
    }
    // Thrust is set on the loadout first, then the manager runs one frame, then the engines read
    // the loadout's thrust state. A single call therefore shows the effect of one frame's input.
    void Frame(bool on, bool forward, bool boost)
    {
        m_pLoadout->SetThrust(on, forward, boost);
        Frames(1);
        m_pEngines->Update(m_ship, *m_pLoadout);
    }
    // This and Jet look emitters up by the handle the engines keep, so they may return null when
    // the engines hold no emitter for it.
    CEmitter* Main() const { return m_manager->FindEmitter(m_pEngines->GetMainEffect()); }
    CEmitter* Jet(int32_t jet) const { return m_manager->FindEmitter(m_pEngines->GetJet(jet)); }
    // An emitter counts only when it exists, runs and is not paused, so a missing or paused
    // emitter reads as off.
    static bool Emitting(const CEmitter* emitter) { return emitter != nullptr && emitter->IsRunning() && !emitter->IsPaused(); }

    CGameObject m_ship{2};
    CShipConfig m_config{nullptr};
    CEngineDef m_engine;
    std::unique_ptr<CShipLoadout> m_pLoadout;
    std::unique_ptr<CShipEngines> m_pEngines;
};
} // namespace

TEST_F(ShipEnginesTest, ThrustPlacesTheEngineEffectBehindTheShipAndFlickersTheFlame)
{
    Build(1, 1);
    std::vector<float> scales;
    for (int i = 0; i < 4; ++i)
    {
        Frame(true, true, false);
        scales.push_back(m_pEngines->GetFlameScale());
    }
    for (int i = 0; i < 2; ++i)
    {
        Frame(true, true, true);
        scales.push_back(m_pEngines->GetFlameScale());
    }
    // Plain thrust alternates the flame between 1 and 0.5. Boost multiplies both by 1.5, giving
    // 1.5 and 0.75.
    EXPECT_EQ(scales, (std::vector<float>{1.0f, 0.5f, 1.0f, 0.5f, 1.5f, 0.75f}));
    ASSERT_TRUE(Emitting(Main()));
    // (-4, 0) + (-10, 0) turned by 90 degrees: (0, -14) from the ship.
    EXPECT_NEAR(Main()->GetPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(Main()->GetPosition().y, 186.0f, 1e-3f);
    // The exhaust points against the heading: 90 + 180 = 270.
    EXPECT_FLOAT_EQ(Main()->GetAngle(), 270.0f);
    EXPECT_EQ(Main()->GetVelocity(), CVector2(25, 50));
    for (int32_t jet = 0; jet < CShipEngines::kNumJets; ++jet)
        EXPECT_FALSE(Emitting(Jet(jet)));

    // Off: the engine pauses; on again: it resumes.
    Frame(false, false, false);
    EXPECT_TRUE(Main()->IsPaused());
    Frame(true, true, false);
    EXPECT_TRUE(Emitting(Main()));
}

TEST_F(ShipEnginesTest, ReversingFiresTheHullsJets)
{
    const struct
    {
        int32_t m_hull;
        int32_t m_jets;
    } cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 0}};
    for (const auto& c : cases)
    {
        // Storage slot 2 rather than 0, because slot 0 would build the escape pod with no jets at
        // all.
        Build(2, c.m_hull);
        Frame(true, false, false);
        EXPECT_FALSE(Emitting(Main())) << c.m_hull;
        for (int32_t jet = 0; jet < CShipEngines::kNumJets; ++jet)
            EXPECT_EQ(Emitting(Jet(jet)), jet < c.m_jets) << c.m_hull << " jet " << jet;
        // Thrusting pauses them again.
        Frame(true, true, false);
        for (int32_t jet = 0; jet < CShipEngines::kNumJets; ++jet)
            EXPECT_FALSE(Emitting(Jet(jet))) << c.m_hull;
    }
    // Hull 3's first jet: (-10, -14) turned by 90 degrees from the ship, at 90 - 30 degrees.
    Build(2, 3);
    Frame(true, false, false);
    EXPECT_NEAR(Jet(0)->GetPosition().x, 314.0f, 1e-3f);
    EXPECT_NEAR(Jet(0)->GetPosition().y, 190.0f, 1e-3f);
    // The jet's angle is the ship's 90 less 30.
    EXPECT_FLOAT_EQ(Jet(0)->GetAngle(), 60.0f);
}

TEST_F(ShipEnginesTest, TheEscapePodHasItsOwnEffectNoFlameAndNoJets)
{
    // Hull 3 has four jets elsewhere; here slot 0 alone removes them and sets the jet layout to 0.
    Build(0, 3);
    EXPECT_EQ(m_pEngines->GetJetLayout(), 0);
    for (int32_t jet = 0; jet < CShipEngines::kNumJets; ++jet)
        EXPECT_EQ(m_pEngines->GetJet(jet), kNoEmitter);
    Frame(true, true, false);
    ASSERT_TRUE(Emitting(Main()));
    // The running main effect comes from the podEngine definition instead of the engine's own
    // exhaust.
    EXPECT_EQ(&Main()->GetSystem(), &m_manager->FindDefinition("podEngine")->GetSystem());
    Frame(true, false, false);
    EXPECT_TRUE(Main()->IsPaused());
}

TEST_F(ShipEnginesTest, EachBoostPlaysTheBoostSoundOnce)
{
    Build(1, 1);
    Frame(true, true, true);
    // The flag stays set while the boost lasts and clears only when the thrust stops. A new boost
    // then sets it again, once per boost.
    EXPECT_TRUE(m_pEngines->HasPlayedBoostSound());
    Frame(true, true, true);
    EXPECT_TRUE(m_pEngines->HasPlayedBoostSound());
    // The boost lasts while the thrust does.
    Frame(false, false, false);
    EXPECT_FALSE(m_pEngines->HasPlayedBoostSound());
    Frame(true, true, true);
    EXPECT_TRUE(m_pEngines->HasPlayedBoostSound());
    // Frozen: everything stops.
    m_pEngines->Stop();
    EXPECT_TRUE(Main()->IsPaused());
}

TEST_F(ShipEnginesTest, SettingUpAgainGivesTheOldEffectsBack)
{
    Build(1, 3);
    const int32_t managed = m_manager->CountManagedEmitters();
    // Setting up again on the same engines reuses these five emitters rather than adding more.
    // Destroying the engines returns every one of them to the manager.
    EXPECT_EQ(managed, 5); // the engine and four jets
    m_pEngines->Setup(m_ship, *m_pLoadout, m_engine);
    EXPECT_EQ(m_manager->CountManagedEmitters(), managed);
    m_pEngines.reset();
    EXPECT_EQ(m_manager->CountManagedEmitters(), 0);
}
