// The fighter's brain: the sensor refresh (nearest edge, health), the evade behaviour's edge
// weight and its priority claim, its flee, the wander that heads anywhere once enough fighters are
// on their way, and the attack behaviour's score.
#include <gtest/gtest.h>

#include "brain.h"
#include "enemyfixture.h"
#include "fighterattackbehaviour.h"
#include "fighterevadebehaviour.h"
#include "fighterwanderbehaviour.h"
#include "flowgrid.h"
#include "platformdoubles.h"
#include "random.h"

namespace
{
class FighterBrainTest : public CEnemyTest
{
  protected:
    void TearDown() override
    {
        SetRandomSource(nullptr);
        CEnemyTest::TearDown();
    }
};
} // namespace

TEST_F(FighterBrainTest, TheNearestEdgeIsTakenInTheOrderTopBottomLeftRight)
{
    struct CCase
    {
        const char* m_what;
        CVector2 m_at;
        CVector2 m_edge;
    };
    const CCase cases[] = {
        {"near the top", {2000.0f, 200.0f}, {0.0f, -200.0f}},
        {"near the bottom", {2000.0f, 3996.0f}, {0.0f, 100.0f}},
        {"near the left", {50.0f, 2000.0f}, {-50.0f, 0.0f}},
        {"near the right", {4000.0f, 2000.0f}, {96.0f, 0.0f}},
        {"a corner: the top wins the tie", {100.0f, 100.0f}, {0.0f, -100.0f}},
        {"on the edge", {2000.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        EXPECT_EQ(NearestEdgeVector(c.m_at, 4096.0f), c.m_edge);
    }

    CEnemyFighter& fighter = MakeFighter(CVector2(2000.0f, 200.0f));
    fighter.GetBody().m_health = 3;
    CFighterBrainState& state = *fighter.GetBrainState();
    state.Update();
    EXPECT_FLOAT_EQ(state.m_edgeDistance, 200.0f);
    // A start health below 5 counts as 5; the current health is the body's.
    EXPECT_EQ(state.m_startHealth, 5);
    EXPECT_EQ(state.m_currentHealth, 3);
    fighter.GetBody().m_health = 30;
    state.Update();
    EXPECT_EQ(state.m_startHealth, 5);
    EXPECT_EQ(state.m_currentHealth, 30);
}

TEST_F(FighterBrainTest, NearAnEdgeEvadeWeighsInAndClaimsPriorityWithinAHundredUnits)
{
    for (float distance : {200.0f, 100.0f})
    {
        SCOPED_TRACE(distance);
        CEnemyFighter& fighter = MakeFighter(CVector2(2000.0f, distance));
        CBrain& brain = *fighter.GetBrain();
        m_game.m_gameTime += 1000;
        EXPECT_TRUE(brain.Update());
        CBehaviour& wander = *brain.GetBehaviour(0);
        CBehaviour& evade = *brain.GetBehaviour(1);
        EXPECT_NEAR(evade.m_score, 1.0f - distance / 300.0f, 1e-5f);
        // Above a half it halves the others.
        EXPECT_FLOAT_EQ(wander.m_priority, distance < 150.0f ? 0.5f : 1.0f);
        EXPECT_EQ(brain.GetCurrentIndex(), 1);
        // It steers away from the edge.
        m_game.m_gameTime += 40;
        brain.Update();
        EXPECT_EQ(fighter.GetPilot()->GetMode(), PILOT_STEER);
        EXPECT_EQ(fighter.GetPilot()->GetDirection(), CVector2(0.0f, 1.0f));
    }
}

TEST_F(FighterBrainTest, AnEngagedFighterBadlyHurtAndAloneFleesOnce)
{
    // Courage 3; the threshold 3 + 0 of a start health of 30.
    CScriptedRandom random({2, 0, 0});
    SetRandomSource(&random);
    CEnemyFighter& fighter = MakeFighter(CVector2(2000.0f, 2000.0f));
    CFighterBrainState& state = *fighter.GetBrainState();
    auto& evade = static_cast<CFighterEvadeBehaviour&>(*fighter.GetBrain()->GetBehaviour(1));
    state.Update();
    EXPECT_EQ(state.m_courage, 3);
    m_game.m_gameTime = 100000;
    evade.Score(state);
    EXPECT_EQ(evade.GetHealthThreshold(), 3);
    EXPECT_FLOAT_EQ(evade.m_score, 0.0f);

    state.m_engaged = true;
    state.m_currentHealth = 2;
    state.m_mates = 1;
    evade.Score(state);
    // The flee starts (2.5 s at the least) and counts twice in the score.
    EXPECT_FLOAT_EQ(evade.m_score, 2.0f);
    EXPECT_EQ(evade.GetFleeEnd(), 102500u);
    state.m_targetDirection = CVector2(1.0f, 0.0f);
    EXPECT_EQ(evade.Run(state), BRAIN_RUN);
    EXPECT_EQ(fighter.GetPilot()->GetDirection(), CVector2(-1.0f, 0.0f));
    EXPECT_FLOAT_EQ(fighter.GetPilot()->GetForce(), 3.0f * fighter.GetEngineForce());

    // Once it is over, never again, and the behaviour stops the fighter and asks to leave.
    m_game.m_gameTime = 103000;
    evade.Score(state);
    EXPECT_FLOAT_EQ(evade.m_score, 0.0f);
    EXPECT_EQ(evade.GetHealthThreshold(), 0);
    EXPECT_EQ(state.m_courage, 0);
    EXPECT_EQ(evade.Run(state), BRAIN_EXIT);
    EXPECT_EQ(fighter.GetPilot()->GetMode(), PILOT_STOPPING);
}

TEST_F(FighterBrainTest, AWanderHeadsAtThePlayerUnlessFiveAreOnTheirWay)
{
    MakeShip(CVector2(2000.0f, 1000.0f));
    for (int32_t attackers : {0, 5})
    {
        SCOPED_TRACE(attackers);
        // The wander starts (1 of 50), lasts 1 s, turns by 0 degrees (45 - 45) or heads at 180.
        CScriptedRandom random({1, 1000, 45});
        SetRandomSource(&random);
        CEnemyFighter& fighter = MakeFighter(CVector2(2000.0f, 2000.0f));
        SetRandomSource(nullptr);
        CScriptedRandom wanderRandom({1, 1000, attackers > 0 ? 180 : 45});
        SetRandomSource(&wanderRandom);
        m_game.m_playState.m_attackerCount = attackers;
        auto& wander = static_cast<CFighterWanderBehaviour&>(*fighter.GetBrain()->GetBehaviour(0));
        EXPECT_EQ(wander.Run(*fighter.GetBrainState()), BRAIN_RUN);
        EXPECT_TRUE(wander.IsWandering());
        const CVector2 wanted = attackers > 0 ? CVector2(-1.0f, 0.0f) : CVector2(0.0f, -1.0f);
        if (attackers > 0)
        {
            CVector2 expected;
            expected.SetFromAngle(180.0f);
            EXPECT_NEAR(wander.GetWanderDirection().x, expected.x, 1e-5f);
            EXPECT_NEAR(wander.GetWanderDirection().y, expected.y, 1e-5f);
        }
        else
        {
            EXPECT_NEAR(wander.GetWanderDirection().x, wanted.x, 1e-5f);
            EXPECT_NEAR(wander.GetWanderDirection().y, wanted.y, 1e-5f);
        }
        // The frame it starts only drifts; the next ones head off and count as attackers.
        EXPECT_FLOAT_EQ(fighter.GetPilot()->GetForce(), 0.0f);
        wander.Run(*fighter.GetBrainState());
        EXPECT_FLOAT_EQ(fighter.GetPilot()->GetForce(), fighter.GetEngineForce());
        EXPECT_EQ(m_game.m_playState.m_attackerCount, attackers + 1);
        SetRandomSource(nullptr);
    }
}

// Between wanders a fighter only drifts: its pilot steers along the flow under it with no force
// of its own. The flow's strength has no say in the heading: in a flow of (3, 3) a fighter facing
// 45 degrees faces it already and turns no further, and in a still field it keeps its heading.
TEST_F(FighterBrainTest, ADriftingFighterHeadsAlongTheFlowAndKeepsItsHeadingInAStillField)
{
    CFlowGrid grid;
    ASSERT_TRUE(grid.Init(4096));
    m_game.m_pGrid = &grid;
    // No wander ever starts (0 is not 1 of 50).
    CScriptedRandom random({0});
    SetRandomSource(&random);
    struct CCase
    {
        const char* m_what;
        CVector2 m_at;
        CVector2 m_flow;
        float m_heading;
    };
    const CCase cases[] = {
        {"flowing down and right", CVector2(1000.0f, 2000.0f), CVector2(3.0f, 3.0f), 45.0f},
        {"flowing down and left", CVector2(1500.0f, 2000.0f), CVector2(-3.0f, 3.0f), 135.0f},
        {"flowing up and left", CVector2(2000.0f, 2000.0f), CVector2(-2.0f, -2.0f), 225.0f},
        {"a still field", CVector2(2500.0f, 2000.0f), CVector2(), 200.0f},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        const int32_t column = static_cast<int32_t>(c.m_at.x) / CFlowGrid::kCellSize;
        const int32_t row = static_cast<int32_t>(c.m_at.y) / CFlowGrid::kCellSize;
        grid.AddToCell(column, row, c.m_flow);
        CEnemyFighter& fighter = MakeFighter(c.m_at);
        fighter.GetBody().m_angle = c.m_heading;
        Frame(3);
        EXPECT_EQ(fighter.GetBrain()->GetCurrentIndex(), 0) << "it wanders";
        EXPECT_FLOAT_EQ(fighter.GetPilot()->GetForce(), 0.0f);
        EXPECT_NEAR(fighter.GetBody().m_angle, c.m_heading, 1e-3f);
        fighter.Die();
        m_objects.ProcessDeletions();
    }
    m_game.m_pGrid = nullptr;
}

TEST_F(FighterBrainTest, AttackScoresOnlyWithATargetInsideTheArmRange)
{
    CEnemyFighter& fighter = MakeFighter(CVector2(2000.0f, 2000.0f));
    auto& attack = static_cast<CFighterAttackBehaviour&>(*fighter.GetBrain()->GetBehaviour(2));
    CFighterBrainState& state = *fighter.GetBrainState();
    attack.Score(state);
    EXPECT_FLOAT_EQ(attack.m_score, 0.0f);
    // Nothing to attack: it asks to leave.
    EXPECT_EQ(attack.Run(state), BRAIN_EXIT);

    CPlayerShip& ship = MakeShip(CVector2(2000.0f, 1000.0f));
    attack.Score(state);
    EXPECT_FLOAT_EQ(attack.m_score, 0.0f);
    // In a survival game past its first stage the ship counts as in range wherever it is.
    m_game.m_playState.m_survival = true;
    m_game.m_playState.m_survivalStage = 1;
    attack.Score(state);
    EXPECT_FLOAT_EQ(attack.m_score, 1.0f);
    EXPECT_EQ(attack.Run(state), BRAIN_RUN);
    EXPECT_TRUE(state.m_engaged);
    m_game.m_playState = CPlayState();

    ship.GetPosition() = CVector2(2000.0f, 1800.0f);
    attack.Score(state);
    EXPECT_FLOAT_EQ(attack.m_score, 1.0f);
    // Inside the defensive range it lets the pilot attack; outside it closes in.
    EXPECT_EQ(attack.Run(state), BRAIN_RUN);
    EXPECT_EQ(fighter.GetPilot()->GetMode(), PILOT_ATTACK);
    ship.GetPosition() = CVector2(2000.0f, 1500.0f);
    attack.Run(state);
    EXPECT_EQ(fighter.GetPilot()->GetMode(), PILOT_STEER);
}
