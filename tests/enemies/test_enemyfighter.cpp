// The enemy fighter with the real player ship and home station: reading its file (and a file
// without its block), the attack run that closes in, turns and fires at most as often as its rate
// allows, the pilot's turn and single shot, guns without a rate, the neighbourhood scan's mate and
// collision course, the damage rules with the points a kill pays, and the queen's last stand.
#include <gtest/gtest.h>

#include <cmath>

#include "brain.h"
#include "eventlog.h"
#include "fighterattackbehaviour.h"
#include "missionstate.h"
#include "enemyfixture.h"

namespace
{
// The smallest turn between two headings, in degrees.
float HeadingGap(float a, float b)
{
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

float AngleTo(const CVector2& from, const CVector2& to)
{
    CVector2 d = to - from;
    d.Normalise();
    return d.GetAngle();
}

class FighterTest : public CEnemyTest
{
};
} // namespace

TEST_F(FighterTest, ReadsItsFileAndBuildsItsBrain)
{
    CFighterSpec spec;
    spec.m_secondWeapon = true;
    CEnemyFighter& fighter = MakeFighter(CVector2(500.0f, 500.0f), spec);
    EXPECT_EQ(fighter.GetHeader().m_team, TEAM_ENEMY);
    EXPECT_FLOAT_EQ(fighter.GetArmRange(), 600.0f);
    EXPECT_FLOAT_EQ(fighter.GetDefensiveRange(), 250.0f);
    EXPECT_FLOAT_EQ(fighter.GetEngineForce(), 400.0f);
    EXPECT_EQ(fighter.GetBody().m_velocityLimit, 170);
    EXPECT_EQ(fighter.GetBody().m_health, 30);
    EXPECT_EQ(fighter.GetBody().m_mass, 4);
    EXPECT_FLOAT_EQ(fighter.GetBody().m_damping, 0.98f);
    EXPECT_FLOAT_EQ(fighter.GetBody().m_radius, 16.0f);
    EXPECT_EQ(fighter.GetWeapon(0).m_effect, "alienShot");
    EXPECT_EQ(fighter.GetWeapon(1).m_offset, CVector2(8.0f, -12.0f));
    EXPECT_NE(fighter.GetWake(), kNoEmitter);
    // Wander, evade and attack, in that order, so ties go to wander and then evade.
    ASSERT_NE(fighter.GetBrain(), nullptr);
    EXPECT_EQ(fighter.GetBrain()->GetCount(), 3);
    EXPECT_EQ(fighter.GetBrain()->GetBehaviour(0)->GetTypeId(), FIGHTER_BEHAVIOUR_WANDER);
    EXPECT_EQ(fighter.GetBrain()->GetBehaviour(1)->GetTypeId(), FIGHTER_BEHAVIOUR_EVADE);
    EXPECT_EQ(fighter.GetBrain()->GetBehaviour(2)->GetTypeId(), FIGHTER_BEHAVIOUR_ATTACK);
    EXPECT_EQ(fighter.GetConfiguration(), kOrdinaryFighterConfiguration);
}

TEST_F(FighterTest, AFileWithoutItsBlockLeavesAFighterThatIdles)
{
    CEnemyFighter& fighter =
        MakeEnemy<CEnemyFighter>(OBJECT_KIND_ENEMY_FIGHTER, "ENEMY_DRONE\n{\nhealth\t5\n}\n", CVector2(500.0f, 500.0f));
    EXPECT_EQ(fighter.GetBrain(), nullptr);
    EXPECT_TRUE(ConsoleSaid("no readable \"ENEMY_FIGHTER\" block; the fighter idles"));
    MakeShip(CVector2(600.0f, 500.0f));
    const ObjectId id = fighter.GetId();
    Frame(30);
    ASSERT_TRUE(Exists(id));
    EXPECT_EQ(fighter.GetPosition(), CVector2(500.0f, 500.0f));
}

// The scripted attack: a fighter 400 units below the real ship closes in to its defensive range,
// turns on the ship and fires, never further than 15 degrees off its heading and never twice
// within 500 ms at a rate of two shots a second.
TEST_F(FighterTest, AttacksTheShipFiringWithin15DegreesAtMostTwiceASecond)
{
    MakeStation();
    CPlayerShip& ship = MakeShip(CVector2(1000.0f, 1000.0f));
    CEnemyFighter& fighter = MakeFighter(CVector2(1000.0f, 1400.0f));
    // Facing away from the ship, so that it must turn first.
    fighter.GetBody().m_angle = 0.0f;
    const float startGap = (ship.GetPosition() - fighter.GetPosition()).Length();

    size_t seen = 0;
    uint32_t lastShot = 0;
    int32_t shots = 0;
    for (int32_t frame = 0; frame < 250; ++frame)
    {
        // The ship holds still, so the shots are the only thing that changes.
        ship.GetPosition() = CVector2(1000.0f, 1000.0f);
        ship.GetBody().m_velocity = CVector2();
        Frame();
        const std::vector<const CRecordingEffects::CEmitter*> fired = Spawned("alienShot");
        for (; seen < fired.size(); ++seen)
        {
            ++shots;
            const float heading = fighter.GetBody().m_angle;
            // The shot leaves towards the ship, within 15 degrees of the fighter's heading.
            EXPECT_LE(HeadingGap(heading, fired[seen]->m_angle), 15.0f) << "shot " << shots;
            EXPECT_LE(HeadingGap(fired[seen]->m_angle, AngleTo(fighter.GetPosition(), ship.GetPosition())), 5.0f)
                << "shot " << shots;
            EXPECT_TRUE(fired[seen]->m_started);
            EXPECT_EQ(fired[seen]->m_pOwner, &fighter);
            if (shots > 1)
                EXPECT_GE(m_game.m_gameTime - lastShot, 500u) << "shot " << shots;
            lastShot = m_game.m_gameTime;
        }
    }
    EXPECT_GE(shots, 3);
    // It closed in before it fired, and stayed at the fight.
    EXPECT_LT((ship.GetPosition() - fighter.GetPosition()).Length(), startGap);
    ASSERT_NE(fighter.GetBrainState(), nullptr);
    EXPECT_TRUE(fighter.GetBrainState()->m_engaged);
}

TEST_F(FighterTest, ThePilotTurnsFourDegreesAFrameFiresOnceAlignedThenIdles)
{
    CEnemyFighter& fighter = MakeFighter(CVector2(1000.0f, 1000.0f));
    CGameObject& target = MakeObject(OBJECT_KIND_ASTEROID, CVector2(1000.0f, 800.0f));
    CFighterPilot& pilot = *fighter.GetPilot();
    // 20 degrees off the target.
    const float wanted = AngleTo(fighter.GetPosition(), target.GetPosition());
    fighter.GetBody().m_angle = wanted + 20.0f;
    pilot.Attack(target.GetId());
    m_game.m_gameTime = 200000;

    pilot.Update();
    EXPECT_NEAR(fighter.GetBody().m_angle, wanted + 16.0f, 1e-3f);
    EXPECT_EQ(pilot.GetMode(), PILOT_ATTACK);
    EXPECT_TRUE(Spawned("alienShot").empty());
    pilot.Update();
    EXPECT_NEAR(fighter.GetBody().m_angle, wanted + 12.0f, 1e-3f);
    pilot.Update();
    // Within 15 degrees: it fires at the target, and waits for the next order.
    EXPECT_NEAR(fighter.GetBody().m_angle, wanted + 12.0f, 1e-3f);
    ASSERT_EQ(Spawned("alienShot").size(), 1u);
    EXPECT_NEAR(Spawned("alienShot")[0]->m_angle, wanted, 1e-3f);
    EXPECT_EQ(pilot.GetMode(), PILOT_IDLE);
    pilot.Update();
    EXPECT_EQ(Spawned("alienShot").size(), 1u);

    // A target that is gone ends the attack at once.
    pilot.Attack(kNoObjectId);
    pilot.Update();
    EXPECT_EQ(pilot.GetMode(), PILOT_IDLE);
}

TEST_F(FighterTest, AGunWithoutARateOrAnEffectNeverFires)
{
    struct CCase
    {
        const char* m_what;
        float m_rate;
        std::string m_effect;
    };
    const CCase cases[] = {{"rate 0", 0.0f, "alienShot"}, {"a negative rate", -1.0f, "alienShot"},
                           {"no effect", 2.0f, ""}};
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        m_effects.m_emitters.clear();
        CFighterSpec spec;
        spec.m_fireRateSec = c.m_rate;
        spec.m_weaponEffect = c.m_effect;
        CEnemyFighter& fighter = MakeFighter(CVector2(1000.0f, 1000.0f), spec);
        for (int32_t i = 0; i < 5; ++i)
        {
            m_game.m_gameTime += 1000;
            fighter.FireWeapons(nullptr);
        }
        EXPECT_TRUE(Spawned("alienShot").empty());
        EXPECT_EQ(fighter.GetWeapon(0).m_nextShot, 0u);
    }
}

TEST_F(FighterTest, TheScanKeepsNearTheHeaviestFriendAndShootsWhatComesAtIt)
{
    CEnemyFighter& fighter = MakeFighter(CVector2(1000.0f, 1000.0f));
    // Two friends of one kind and mass: the nearer becomes the mate.
    CGameObject& far = MakeObject(OBJECT_KIND_ENEMY_MOTHERSHIP, CVector2(1300.0f, 1000.0f));
    CGameObject& near = MakeObject(OBJECT_KIND_ENEMY_MOTHERSHIP, CVector2(1200.0f, 1000.0f));
    for (CGameObject* friendly : {&far, &near})
    {
        friendly->GetHeader().m_team = TEAM_ENEMY;
        friendly->GetBody().m_mass = 50;
        m_tree.Insert(*friendly);
    }
    // A rock 100 units ahead, coming straight at the fighter.
    CGameObject& rock = MakeObject(OBJECT_KIND_ASTEROID, CVector2(1000.0f, 900.0f));
    rock.GetHeader().m_team = TEAM_ASTEROID;
    rock.GetBody().m_velocity = CVector2(0.0f, 5.0f);
    m_tree.Insert(rock);
    m_tree.Insert(fighter);
    m_game.m_gameTime = 100000;

    fighter.Update();
    EXPECT_EQ(fighter.GetMate(), near.GetId());
    EXPECT_EQ(fighter.GetBrainState()->m_mates, 2);
    // No player about: the rock is the target, and the pilot goes for it past the brain.
    EXPECT_EQ(fighter.GetCollisionTarget(), rock.GetId());
    EXPECT_EQ(fighter.GetPilot()->GetTarget(), rock.GetId());

    // With the player's ship in range the fighter has better to do than shoot rocks.
    CPlayerShip& ship = MakeShip(CVector2(1000.0f, 1400.0f));
    m_tree.Insert(ship);
    m_game.m_gameTime += 1000;
    fighter.Update();
    EXPECT_EQ(fighter.GetCollisionTarget(), kNoObjectId);
}

TEST_F(FighterTest, DamageRulesAndWhatAKillPays)
{
    CEventLog events(m_game.m_events);
    struct CCase
    {
        const char* m_what;
        int32_t m_attackerKind;
        int32_t m_damageKind;
        int32_t m_amount;
        int32_t m_health; // after the hit
    };
    const CCase cases[] = {
        {"impact counts double", OBJECT_KIND_PLAYER_SHIP, 0, 5, 20},
        {"a weapon hit counts once", 0, 1, 5, 25},
        {"a blast wave counts once", OBJECT_KIND_ENEMY_DRONE, 2, 7, 23},
        {"fighters never hurt fighters", OBJECT_KIND_ENEMY_FIGHTER, 1, 5, 30},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        CEnemyFighter& fighter = MakeFighter(CVector2(1000.0f, 1000.0f));
        EXPECT_FALSE(fighter.Damage(c.m_attackerKind, nullptr, c.m_damageKind, c.m_amount));
        EXPECT_EQ(fighter.GetBody().m_health, c.m_health);
    }

    // Not damageable while frozen.
    CEnemyFighter& frozen = MakeFighter(CVector2(1000.0f, 1000.0f));
    frozen.SetFrozen(true);
    EXPECT_FALSE(frozen.Damage(0, nullptr, 1, 100));
    EXPECT_EQ(frozen.GetBody().m_health, 30);

    // A kill: the death effect, ten points, and away on the next frame; in a survival game from
    // stage 2 on the points grow with the stage.
    for (int32_t stage : {0, 3})
    {
        SCOPED_TRACE(stage);
        m_game.m_playState.m_survival = stage > 0;
        m_game.m_playState.m_survivalStage = stage;
        m_game.m_playState.m_stageEnding = true; // no gems
        CEnemyFighter& fighter = MakeFighter(CVector2(1000.0f, 1000.0f));
        const ObjectId id = fighter.GetId();
        const size_t before = Spawned("smallExplosion").size();
        EXPECT_TRUE(fighter.Damage(0, nullptr, 1, 30));
        EXPECT_EQ(Spawned("smallExplosion").size(), before + 1);
        const std::vector<CGameEvent> kills = events.OfKind(GAME_EVENT_ENEMY_DESTROYED);
        ASSERT_FALSE(kills.empty());
        EXPECT_EQ(kills.back().m_objectKind, OBJECT_KIND_ENEMY_FIGHTER);
        EXPECT_EQ(kills.back().m_value, stage > 0 ? 30 : 10);
        m_objects.ProcessDeletions();
        EXPECT_FALSE(Exists(id));
    }
}

// The queen in the final zone: a hit that would take her to 10 or less freezes the player with her
// gun and clears the screen of her own side, and she keeps her health; only the final scene's
// hit kills her, and her drive pod keeps all its momentum in collisions without changing how
// every other body collides.
TEST_F(FighterTest, TheQueensLastStandAndHerDrivePod)
{
    CMissionState mission;
    SetMissionState(&mission);
    m_world.m_zone = CEnemyFighter::kQueenZone;
    CEnemyFighter& queen = MakeFighter(CVector2(1000.0f, 1000.0f));
    queen.SetQueen(true);
    EXPECT_EQ(queen.GetConfiguration(), kQueenFighterConfiguration);
    queen.GetBody().m_health = 15;
    m_game.m_gameTime = 50000;

    EXPECT_FALSE(queen.Damage(0, nullptr, 1, 6));
    EXPECT_EQ(queen.GetBody().m_health, 15);
    EXPECT_TRUE(mission.m_finale.m_queenWounded);
    EXPECT_EQ(mission.m_finale.m_shipFreezeTime, 60000u);
    EXPECT_EQ(Spawned("queenFreezeGun").size(), 1u);

    // Now only the super weapon's kind reaches her, and not below 1 before the final scene.
    EXPECT_FALSE(queen.Damage(0, nullptr, 1, 50));
    EXPECT_EQ(queen.GetBody().m_health, 15);
    EXPECT_FALSE(queen.Damage(0, nullptr, 3, 50));
    EXPECT_EQ(queen.GetBody().m_health, 1);

    const float shared = g_collisionRestitution;
    mission.m_chatId = CEnemyFighter::kQueenFinalChat;
    EXPECT_TRUE(queen.Damage(0, nullptr, 3, 50));
    EXPECT_TRUE(m_world.m_progress[CEnemyFighter::kQueenZone].m_cleared);
    EXPECT_EQ(g_collisionRestitution, shared);
    SetMissionState(nullptr);
}
