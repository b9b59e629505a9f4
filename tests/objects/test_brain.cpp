// The behaviour arbiter with behaviours of the tests' own that log what the brain asks of them:
// who wins a scoring pass (ties, halved priorities, numbers that do not compare), when the brain
// evaluates, how a hand-over runs through exit and start, and what a full or empty brain does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "brain.h"
#include "testgamecontext.h"

namespace
{
// The owner's readings: the log every call writes to, and how often the brain refreshed them.
class CLogState final : public CBrainState
{
public:
    using CBrainState::CBrainState;
    void Update() override { ++m_updates; }
    std::vector<std::string> m_log;
    int32_t m_updates = 0;
};

class CCountingPilot final : public CPilot
{
public:
    explicit CCountingPilot(int32_t& updates) : m_updates(updates) {}
    void Update() override { ++m_updates; }

private:
    int32_t& m_updates;
};

// A behaviour whose score, priority claim and answers the test sets.
class CScriptedBehaviour final : public CBehaviour
{
public:
    CScriptedBehaviour(int32_t type, std::string name) : CBehaviour(type), m_name(std::move(name)) {}
    void Score(CBrainState& state) override
    {
        m_score = m_wanted;
        if (m_claim)
            state.GetBrain().HalveOtherBehaviours(GetTypeId());
        Log(state, "score");
    }
    BrainMode Run(CBrainState& state) override
    {
        Log(state, "run");
        return m_runAnswer;
    }
    BrainMode Start(CBrainState& state) override
    {
        Log(state, "start");
        return BRAIN_RUN;
    }
    BrainMode Exit(CBrainState& state) override
    {
        Log(state, "exit");
        return BRAIN_CHOOSE;
    }

    float m_wanted = 0.0f;
    bool m_claim = false;
    BrainMode m_runAnswer = BRAIN_RUN;

private:
    void Log(CBrainState& state, const char* what) { static_cast<CLogState&>(state).m_log.push_back(m_name + " " + what); }
    std::string m_name;
};

class BrainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_game.m_gameTime = 10000;
        auto state = std::make_unique<CLogState>(m_brain);
        m_state = state.get();
        m_brain.Init(std::move(state), std::make_unique<CCountingPilot>(m_pilotUpdates), 500);
    }

    CScriptedBehaviour* Add(int32_t type, const std::string& name, float score)
    {
        auto behaviour = std::make_unique<CScriptedBehaviour>(type, name);
        CScriptedBehaviour* held = behaviour.get();
        held->m_wanted = score;
        std::unique_ptr<CBehaviour> base = std::move(behaviour);
        EXPECT_TRUE(m_brain.AddBehaviour(base));
        return held;
    }

    // One frame: the clock moves on, the brain updates; the calls it made.
    std::vector<std::string> Frame(bool& evaluated)
    {
        m_game.m_gameTime += 40;
        m_state->m_log.clear();
        evaluated = m_brain.Update();
        return m_state->m_log;
    }
    std::vector<std::string> Frame()
    {
        bool evaluated = false;
        return Frame(evaluated);
    }

    CTestGameContext m_game;
    CBrain m_brain;
    CLogState* m_state = nullptr;
    int32_t m_pilotUpdates = 0;
};

using Log = std::vector<std::string>;
} // namespace

TEST_F(BrainTest, TheBestProductWinsTiesGoFirstAndANumberThatDoesNotCompareNeverWins)
{
    struct CCase
    {
        const char* m_what;
        float m_a;
        float m_b;
        bool m_aClaims;
        bool m_bClaims;
        int32_t m_winner;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CCase cases[] = {
        {"equal scores: the first added", 1.0f, 1.0f, false, false, 0},
        {"the higher score", 0.5f, 0.75f, false, false, 1},
        {"A claims priority: B's 1.5 halves to 0.75 and loses to 1.0", 1.0f, 1.5f, true, false, 0},
        {"both claim: each halves the other", 1.0f, 1.5f, true, true, 1},
        {"a first score that does not compare", nan, 0.1f, false, false, 1},
        {"a later score that does not compare", 0.1f, nan, false, false, 0},
        {"every score fails to compare: the first", nan, nan, false, false, 0},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        CTestGameContext game;
        game.m_gameTime = 1000;
        CBrain brain;
        auto state = std::make_unique<CLogState>(brain);
        brain.Init(std::move(state), nullptr, 500);
        for (int32_t i = 0; i < 2; ++i)
        {
            auto behaviour = std::make_unique<CScriptedBehaviour>(i, i == 0 ? "A" : "B");
            behaviour->m_wanted = i == 0 ? c.m_a : c.m_b;
            behaviour->m_claim = i == 0 ? c.m_aClaims : c.m_bClaims;
            std::unique_ptr<CBehaviour> base = std::move(behaviour);
            ASSERT_TRUE(brain.AddBehaviour(base));
        }
        EXPECT_TRUE(brain.Update());
        EXPECT_EQ(brain.GetCurrentIndex(), c.m_winner);
    }
}

TEST_F(BrainTest, TheFirstUpdateEvaluatesAndStartsTheWinnerThenRunsUntilTheInterval)
{
    Add(0, "A", 1.0f);
    Add(1, "B", 0.5f);
    // Only 300 ms of game time since the fresh Init: the choose mode evaluates anyway.
    m_game.m_gameTime = 260;
    bool evaluated = false;
    EXPECT_EQ(Frame(evaluated), (Log{"A score", "B score", "A start"}));
    EXPECT_TRUE(evaluated);
    EXPECT_EQ(m_state->m_updates, 1);
    EXPECT_EQ(m_state->GetMode(), BRAIN_RUN);
    // The next frames only run, until 500 ms have passed since the evaluation.
    for (int32_t i = 0; i < 12; ++i)
    {
        EXPECT_EQ(Frame(evaluated), (Log{"A run"}));
        EXPECT_FALSE(evaluated);
    }
    EXPECT_EQ(Frame(evaluated), (Log{"A score", "B score", "A run"}));
    EXPECT_TRUE(evaluated);
    // The same behaviour stayed in charge: previous and current are the same.
    EXPECT_EQ(m_brain.GetPreviousIndex(), 0);
    EXPECT_EQ(m_brain.GetCurrentIndex(), 0);
    // The pilot acts every frame, before anything else.
    EXPECT_EQ(m_pilotUpdates, 14);
}

TEST_F(BrainTest, AHandOverExitsTheOldBehaviourThenChoosesAndStartsTheNewOne)
{
    CScriptedBehaviour* a = Add(0, "A", 1.0f);
    CScriptedBehaviour* b = Add(1, "B", 0.5f);
    Frame();
    for (int32_t i = 0; i < 12; ++i)
        Frame();
    b->m_wanted = 2.0f;
    // The winner changed: this frame calls the old behaviour's Exit only.
    EXPECT_EQ(Frame(), (Log{"A score", "B score", "A exit"}));
    EXPECT_EQ(m_brain.GetCurrentIndex(), 0);
    // The default Exit chose: the next frame evaluates whatever the interval and starts B.
    bool evaluated = false;
    EXPECT_EQ(Frame(evaluated), (Log{"A score", "B score", "B start"}));
    EXPECT_TRUE(evaluated);
    EXPECT_EQ(m_brain.GetCurrentIndex(), 1);
    EXPECT_EQ(m_brain.GetPreviousBehaviour(), a);
    EXPECT_EQ(Frame(), (Log{"B run"}));
}

TEST_F(BrainTest, ARunThatAsksToLeaveExitsOnTheNextFrameWithoutScoring)
{
    CScriptedBehaviour* a = Add(0, "A", 1.0f);
    Frame();
    a->m_runAnswer = BRAIN_EXIT;
    EXPECT_EQ(Frame(), (Log{"A run"}));
    bool evaluated = true;
    EXPECT_EQ(Frame(evaluated), (Log{"A exit"}));
    EXPECT_FALSE(evaluated);
    // Then the brain chooses again at once, and A, still the best, starts anew.
    a->m_runAnswer = BRAIN_RUN;
    EXPECT_EQ(Frame(evaluated), (Log{"A score", "A start"}));
    EXPECT_TRUE(evaluated);
}

TEST_F(BrainTest, AFullBrainRefusesASixthBehaviourAndAnEmptyOneOnlyMovesThePilot)
{
    // Without behaviours the pilot still acts; the state is never refreshed.
    bool evaluated = true;
    EXPECT_TRUE(Frame(evaluated).empty());
    EXPECT_FALSE(evaluated);
    EXPECT_EQ(m_pilotUpdates, 1);
    EXPECT_EQ(m_state->m_updates, 0);

    for (int32_t i = 0; i < CBrain::kMaxBehaviours; ++i)
        Add(i, "B" + std::to_string(i), 0.1f * static_cast<float>(i));
    std::unique_ptr<CBehaviour> sixth = std::make_unique<CScriptedBehaviour>(9, "sixth");
    EXPECT_FALSE(m_brain.AddBehaviour(sixth));
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(m_brain.GetCount(), CBrain::kMaxBehaviours);
    Frame();
    EXPECT_EQ(m_brain.GetCurrentIndex(), 4);
}
