// The particle controllers in play: speed lost to inertia, particles that ride a turning emitter,
// attraction to a point, homing particles spreading their bookings over targets, and particles
// meeting objects (teams, untouchable objects, direct and area damage, reflection).
#include "effectfixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "bouncingobject.h"
#include "gameobject.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "recordingobject.h"
#include "shipinterface.h"
#include "targetedcontroller.h"

namespace
{
constexpr int32_t kAsteroid = 3;

class CControllerTest : public CEffectsInWorldTest
{
protected:
    // Particles of the effect (one by default) made at once, flying from the emitter along its
    // angle for 2 s.
    static CEffectText OneParticle(const std::string& name, const std::string& controller, const std::string& extra,
                                   int32_t count = 1, int32_t speed = 100)
    {
        const std::string n = std::to_string(count);
        const std::string v = std::to_string(speed);
        CEffectText text;
        text.m_name = name;
        text.m_controller = controller;
        text.m_emitter = "randomNumCreated " + n + ", " + n + "\nrandomEmissionQty " + n + ", " + n +
                         "\nrandomStartVel " + v + ", " + v + "\nrandomStartOri 0, 0\nrandomLife 2, 2\n" + extra;
        return text;
    }

    // The effect's emitter, owned by an object of the team far from everything else.
    CEmitter* StartOwned(const char* name, int16_t team, const CVector2& at)
    {
        CRecordingObject& owner = Place(2, team, CVector2(3000, 3000), 10);
        CEmitter* emitter = m_manager->SpawnEmitter(name, &owner, true, false, false);
        if (emitter != nullptr)
        {
            emitter->SetPosition(at);
            emitter->Start();
        }
        return emitter;
    }

    int32_t CountManaged(const char* name) const
    {
        int32_t count = 0;
        for (int32_t slot = 0; slot < CEffectManager::kMaxManaged; ++slot)
        {
            const CEmitter* emitter = m_manager->GetManagedEmitter(slot);
            if (emitter != nullptr && std::strcmp(emitter->GetSystem().GetDefinition().GetName(), name) == 0)
                ++count;
        }
        return count;
    }

};

// The ship services as far as contact tests see them: the player ship reaches to its shield.
class CShieldedShip final : public CShipInterface
{
public:
    std::unique_ptr<CGameComponents> CreateComponentLibrary() override { return nullptr; }
    float GetEffectiveRadius(CGameObject&) override { return m_shieldRadius; }
    void SetStationEngineHold(CGameObject&, bool) override {}
    void SetStationEnginesOff(CGameObject&, bool) override {}
    void SetStationPartsFrame(CGameObject&, int32_t) override {}
    void AnimateStationParts(CGameObject&, bool, float) override {}
    void SummonStation(CGameObject&, const CVector2&) override {}

    float m_shieldRadius = 0.0f;
};

const char* kHitEvent = "event0\n{\ntype EMITTER_PARTICLE_COLLISION\nchanceOfTriggering 0\nparticleRadius 5\n"
                        "randomInflictDamage 3, 3\ndie true\n}\n";
} // namespace

TEST_F(CControllerTest, InertiaTakesItsShareOfTheSpeedAtEveryUpdate)
{
    for (const char* controller : {"type OMNI_DIRECTION\ninertia 0.9\n", "type ATTRACTION\ninertia 0.9\n"
                                                                         "moveToAttractor false\n"})
    {
        Load({Effect(OneParticle("fx", controller, ""))});
        CEmitter* emitter = StartManaged("fx", CVector2(100, 100));
        ASSERT_NE(nullptr, emitter);
        ASSERT_EQ(1u, Live(*emitter).size());
        const float born = Live(*emitter)[0]->m_speed;
        Frames(10);
        EXPECT_NEAR(born * std::pow(0.9f, 10.0f), Live(*emitter)[0]->m_speed, 1e-3f) << controller;
    }
}

TEST_F(CControllerTest, ParticlesThatRideTheirOwnerFollowItsTurns)
{
    const struct
    {
        const char* m_controller;
        CVector2 m_offset; // where the particle sits from the emitter, unturned
    } cases[] = {
        {"type OMNI_DIRECTION\ninertia 1\n", CVector2(10, 0)},
        // Not drawn to it, the particle keeps its place from the emitter, not from the point.
        {"type ATTRACTION\ninertia 1\nmoveToAttractor false\nattractionPoint 0, 20\n", CVector2(10, 0)},
    };
    for (const auto& test : cases)
    {
        CEffectText text = OneParticle("ride", test.m_controller, "ownerRelative true\nrandomStartOffsetX 10, 10\n", 1, 0);
        Load({Effect(text)});
        CEmitter* emitter = StartManaged("ride", CVector2(100, 100));
        ASSERT_NE(nullptr, emitter);
        CParticle& particle = *Live(*emitter)[0];
        const CParticleController& controller = emitter->GetSystem().GetDefinition().GetController();
        for (const float angle : {0.0f, 90.0f, 180.0f})
        {
            emitter->SetPosition(CVector2(200 + angle, 50));
            emitter->SetAngle(angle);
            Frames(1);
            CVector2 expected = test.m_offset;
            expected.Rotate(angle);
            expected += CVector2(200 + angle, 50);
            const CVector2 world = controller.GetParticlePosition(*emitter, particle);
            EXPECT_NEAR(expected.x, world.x, 1e-3f) << test.m_controller << angle;
            EXPECT_NEAR(expected.y, world.y, 1e-3f) << test.m_controller << angle;
            // The sprite is drawn where the particle is.
            ASSERT_NE(nullptr, particle.m_pSprite);
            EXPECT_NEAR(expected.x, particle.m_pSprite->m_x, 1e-3f);
            EXPECT_NEAR(expected.y, particle.m_pSprite->m_y, 1e-3f);
        }
    }
}

TEST_F(CControllerTest, CircularAttractionArrivesAsLifeEnds)
{
    // Speed 100, life 2 s: the particle starts 200 units out along its direction and flies in.
    Load({Effect(OneParticle("ring", "type ATTRACTION\ninertia 1\ncircularPlacement true\nattractionPoint 0, 30\n", ""))});
    CEmitter* emitter = StartManaged("ring", CVector2(500, 500));
    ASSERT_NE(nullptr, emitter);
    CParticle* particle = Live(*emitter)[0];
    const CVector2 point(500, 530);
    // Born and moved 0.1 unit in its first millisecond.
    EXPECT_NEAR(199.9f, (particle->m_position - point).Length(), 1e-3f);
    Frames(49);
    ASSERT_EQ(1u, Live(*emitter).size());
    EXPECT_NEAR(3.9f, (particle->m_position - point).Length(), 1e-2f);
    Frames(1);
    EXPECT_TRUE(Live(*emitter).empty());
}

TEST_F(CControllerTest, KillOnArrivalEndsAParticleAtThePointWithoutExpiring)
{
    // A fixed radius of 100 is reached half way through the 2 s life. The expiry event would
    // spawn a marker effect.
    CEffectText marker = OneParticle("marker", "type STATIC\n", "");
    for (const bool kill : {true, false})
    {
        const std::string keys = std::string("type ATTRACTION\ninertia 1\ncircularPlacement true\nfixedDistance 100\n") +
                                 "killOnArrival " + (kill ? "true" : "false") + "\n";
        CEffectText text = OneParticle("sink", keys,
                                       "event0\n{\ntype EMITTER_PARTICLE_EXPIRE\nchanceOfTriggering 1\n"
                                       "triggerEffect0 marker\n}\n");
        Load({Effect(text) + Effect(marker)});
        CEmitter* emitter = StartManaged("sink", CVector2(500, 500));
        ASSERT_NE(nullptr, emitter);
        // 96.1 units flown after 24 frames; the 25th overshoots by 0.1 and the 26th finds it there.
        Frames(25);
        ASSERT_EQ(1u, Live(*emitter).size());
        Frames(1);
        EXPECT_EQ(kill ? 0u : 1u, Live(*emitter).size());
        Frames(3);
        EXPECT_EQ(0, CountManaged("marker"));
        // Left alone it stays at the point until its life runs out, and then expires.
        Frames(23);
        EXPECT_EQ(kill ? 0 : 1, CountManaged("marker"));
    }
}

TEST_F(CControllerTest, TargetedKeysWithoutValuesHuntNothing)
{
    Load({Effect(OneParticle("seek", "type TARGETED\n", ""))});
    const auto& controller = static_cast<const CTargetedController&>(
        m_manager->FindDefinition("seek")->GetController());
    EXPECT_EQ(0, controller.GetPrimaryKind());
    EXPECT_EQ(0, controller.GetSecondaryKind());
    EXPECT_EQ(3, controller.GetTeamToAttack());
    // Nothing around, whatever its kind, is chosen.
    Place(5, 1, CVector2(530, 500), 10);
    CEmitter* emitter = StartManaged("seek", CVector2(500, 500));
    ASSERT_NE(nullptr, emitter);
    Frames(2);
    EXPECT_EQ(0u, static_cast<CTargetedParticle*>(Live(*emitter)[0])->m_target);
}

TEST_F(CControllerTest, BookingsSpreadHomingParticlesOverTargets)
{
    CRecordingObject& asteroid = Place(kAsteroid, 3, CVector2(0, 0), 10, 10);
    Load({Effect(OneParticle("seek", "type TARGETED\n", ""))});
    auto& controller = static_cast<CTargetedController&>(m_manager->FindDefinition("seek")->GetController());
    // Hits of 5 against health 10: two bookings; a new frame frees the table.
    EXPECT_TRUE(controller.RegisterTarget(asteroid, 5));
    EXPECT_TRUE(controller.RegisterTarget(asteroid, 5));
    EXPECT_FALSE(controller.RegisterTarget(asteroid, 5));
    controller.BeginFrame();
    EXPECT_TRUE(controller.RegisterTarget(asteroid, 5));
    // A full table takes further objects without booking them.
    controller.BeginFrame();
    for (int32_t i = 0; i < CTargetedController::kMaxTargets; ++i)
        EXPECT_TRUE(controller.RegisterTarget(Place(kAsteroid, 3, CVector2(100, 100), 5, 1), 1));
    EXPECT_TRUE(controller.RegisterTarget(asteroid, 50));
    EXPECT_TRUE(controller.RegisterTarget(asteroid, 50));
}

TEST_F(CControllerTest, HomingParticlesLockOnTheNearestUnbookedTarget)
{
    // Three particles dealing 5 each; the near rock of health 10 takes two of them, the third
    // goes for the far one. Every rock a search accepts is booked, chosen or not, so the far
    // one needs health for three. The ship of the team hunted would come first, but is docked.
    CRecordingObject& nearRock = Place(kAsteroid, 3, CVector2(600, 500), 10, 10);
    CRecordingObject& farRock = Place(kAsteroid, 3, CVector2(500, 750), 10, 15);
    CRecordingObject& docked = Place(2, 0, CVector2(520, 500), 10, 10);
    docked.GetHeader().m_dockMode = 1;
    CEffectText text = OneParticle("seek",
                                   "type TARGETED\ninertia 1\nprimary ASTEROID\nsecondary NONE\n"
                                   "teamToAttack GOOD_TEAM\nleaveAlone 0.2\nrange 300\nturnRate 0.1\n",
                                   "event0\n{\ntype EMITTER_PARTICLE_COLLISION\nchanceOfTriggering 0\n"
                                   "particleRadius 1\nrandomInflictDamage 5, 5\n}\n",
                                   3, 1);
    Load({Effect(text)});
    CEmitter* emitter = StartManaged("seek", CVector2(500, 500));
    ASSERT_NE(nullptr, emitter);
    ASSERT_EQ(3u, Live(*emitter).size());
    // It flies straight for a fifth of its life: 400 ms, so the search comes in frame 10.
    Frames(9);
    for (CParticle* particle : Live(*emitter))
        EXPECT_EQ(0u, static_cast<CTargetedParticle*>(particle)->m_target);
    Frames(1);
    std::vector<ObjectId> targets;
    for (CParticle* particle : Live(*emitter))
        targets.push_back(static_cast<CTargetedParticle*>(particle)->m_target);
    std::sort(targets.begin(), targets.end());
    std::vector<ObjectId> expected = {nearRock.GetId(), nearRock.GetId(), farRock.GetId()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, targets);
    // Each has turned towards its rock: those after the far one away from the x axis.
    for (CParticle* particle : Live(*emitter))
    {
        const bool far = static_cast<CTargetedParticle*>(particle)->m_target == farRock.GetId();
        EXPECT_EQ(far, particle->m_direction.y > 0.1f);
    }
    // Later frames look their targets up again and keep them while they live.
    Frames(1);
    std::vector<ObjectId> kept;
    CParticle* farHunter = nullptr;
    for (CParticle* particle : Live(*emitter))
    {
        kept.push_back(static_cast<CTargetedParticle*>(particle)->m_target);
        if (kept.back() == farRock.GetId())
            farHunter = particle;
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(expected, kept);
    // A rock destroyed and gone from the tree sends its hunter searching; with the near rock
    // fully booked it finds nothing and flies straight on.
    ASSERT_NE(nullptr, farHunter);
    farRock.GetBody().m_health = 0;
    Take(farRock);
    const CVector2 heading = farHunter->m_direction;
    Frames(1);
    EXPECT_FLOAT_EQ(heading.x, farHunter->m_direction.x);
    EXPECT_FLOAT_EQ(heading.y, farHunter->m_direction.y);
}

TEST_F(CControllerTest, ParticlesHitOnlyTouchableObjectsOfOtherTeams)
{
    const struct
    {
        int16_t m_team;
        bool m_collidable;
        bool m_hit;
    } cases[] = {{0, true, false}, {1, true, true}, {3, true, true}, {1, false, false}};
    for (const auto& test : cases)
    {
        Load({Effect(OneParticle("shot", "type OMNI_DIRECTION\ninertia 1\n", kHitEvent))});
        CRecordingObject& target = Place(kAsteroid, test.m_team, CVector2(520, 500), 10);
        target.GetHeader().m_collidable = test.m_collidable;
        CEmitter* emitter = StartOwned("shot", 0, CVector2(500, 500));
        ASSERT_NE(nullptr, emitter);
        Frames(3);
        ASSERT_EQ(test.m_hit ? 1u : 0u, target.m_damage.size()) << test.m_team << test.m_collidable;
        EXPECT_EQ(test.m_hit, Live(*emitter).empty());
        if (test.m_hit)
        {
            EXPECT_EQ(0, target.m_damage[0].m_attackerKind);
            EXPECT_EQ(1, target.m_damage[0].m_damageKind);
            EXPECT_EQ(3, target.m_damage[0].m_amount);
        }
        Take(target);
    }
}

TEST_F(CControllerTest, AreaDamageHurtsEveryTeamAndPushesAway)
{
    const std::string area = "event0\n{\ntype EMITTER_PARTICLE_COLLISION\nchanceOfTriggering 0\nparticleRadius 5\n"
                             "randomInflictDamage 4, 4\ninflictDamageRadius 60\nreflect true\nrandomBounce true\n}\n";
    Load({Effect(OneParticle("bomb", "type OMNI_DIRECTION\ninertia 1\n", area))});
    CRecordingObject& struck = Place(kAsteroid, 1, CVector2(520, 500), 10);
    CRecordingObject& friendly = Place(2, 0, CVector2(520, 540), 10);
    CRecordingObject& outside = Place(kAsteroid, 1, CVector2(520, 700), 10);
    CEmitter* emitter = StartOwned("bomb", 0, CVector2(500, 500));
    ASSERT_NE(nullptr, emitter);
    CParticle* particle = Live(*emitter)[0];
    Frames(3);
    // One hit, at the frame the particle reached 12 units, within 15 of the rock.
    ASSERT_EQ(1u, struck.m_damage.size());
    EXPECT_EQ(4, struck.m_damage[0].m_amount);
    ASSERT_EQ(1u, friendly.m_damage.size());
    EXPECT_TRUE(outside.m_damage.empty());
    EXPECT_GT(struck.GetBody().m_force.x, 0.0f);
    EXPECT_GT(friendly.GetBody().m_force.y, 0.0f);
    // Not told to die, it goes on, turned straight back: reflect wins over randomBounce.
    ASSERT_EQ(1u, Live(*emitter).size());
    EXPECT_FLOAT_EQ(-1.0f, particle->m_direction.x);
}

TEST_F(CControllerTest, ASpinningParticleWithoutASpriteOnlyFlies)
{
    CEffectText text = OneParticle("ghost", "type OMNI_DIRECTION\ninertia 1\n", "randomRotationRate 10, 10\n");
    text.m_appearanceType = "DUMMY";
    Load({Effect(text)});
    CEmitter* emitter = StartManaged("ghost", CVector2(0, 0));
    ASSERT_NE(nullptr, emitter);
    CParticle* particle = Live(*emitter)[0];
    EXPECT_EQ(nullptr, particle->m_pSprite);
    Frames(2);
    EXPECT_NEAR(8.1f, particle->m_position.x, 1e-3f);
}

TEST_F(CControllerTest, ThePlayerShipIsMetAtItsShield)
{
    // The shot passes 20 units from the centre of a ship of radius 10: it grazes the raised
    // shield of radius 18 (with its own 5), not the bare hull.
    CShieldedShip ship;
    SetShipInterface(&ship);
    for (const float shield : {10.0f, 18.0f})
    {
        ship.m_shieldRadius = shield;
        Load({Effect(OneParticle("shot", "type OMNI_DIRECTION\ninertia 1\n", kHitEvent))});
        CRecordingObject& player = Place(2, 0, CVector2(540, 520), 10);
        CEmitter* emitter = StartOwned("shot", 1, CVector2(500, 500));
        ASSERT_NE(nullptr, emitter);
        Frames(25);
        EXPECT_EQ(shield > 10.0f ? 1u : 0u, player.m_damage.size()) << shield;
        Take(player);
    }
    SetShipInterface(nullptr);
}
