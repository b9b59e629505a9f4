/*
 * Runs the brain's cycle: Update lets the pilot act, re-evaluates when the interval has passed or
 * the mode is BRAIN_CHOOSE, and Dispatch calls the current behaviour's Start, Run or Exit and
 * stores the mode it returns. The state's mode carries a change of behaviour across frames: a new
 * winner first sets BRAIN_EXIT, the old behaviour's Exit returns BRAIN_CHOOSE by default, and the
 * next Update evaluates again and starts the winner.
 */
#include "brain.h"

#include <cmath>

#include "gamecontext.h"

CBrain::~CBrain()
{
    for (std::unique_ptr<CBehaviour>& behaviour : m_behaviours)
        behaviour.reset();
    m_pState.reset();
}

void CBrain::Init(std::unique_ptr<CBrainState> state, std::unique_ptr<CPilot> pilot, uint32_t interval)
{
    m_pState = std::move(state);
    if (m_pState)
    {
        m_pState->SetPilot(std::move(pilot));
        m_pState->SetMode(BRAIN_CHOOSE);
    }
    m_interval = interval;
    // Clearing every slot here drops any behaviour added before Init.
    for (std::unique_ptr<CBehaviour>& behaviour : m_behaviours)
        behaviour.reset();
    m_lastEvaluation = 0;
}

bool CBrain::AddBehaviour(std::unique_ptr<CBehaviour>& behaviour)
{
    if (!behaviour)
        return false;
    for (std::unique_ptr<CBehaviour>& slot : m_behaviours)
    {
        if (!slot)
        {
            // Filled slots are never compacted, so a behaviour's index stays fixed and can serve
            // as m_current and m_previous.
            slot = std::move(behaviour);
            ++m_count;
            return true;
        }
    }
    return false;
}

CBehaviour* CBrain::GetBehaviour(int32_t index) const
{
    return index >= 0 && index < kMaxBehaviours ? m_behaviours[static_cast<size_t>(index)].get() : nullptr;
}

void CBrain::HalveOtherBehaviours(int32_t typeId)
{
    for (const std::unique_ptr<CBehaviour>& behaviour : m_behaviours)
        if (behaviour && behaviour->GetTypeId() != typeId)
            behaviour->m_priority *= 0.5f;
}

int32_t CBrain::Evaluate()
{
    // Every multiplier is reset before any behaviour scores, so that a Score may halve those of
    // behaviours scored before it as well as after.
    for (const std::unique_ptr<CBehaviour>& behaviour : m_behaviours)
        if (behaviour)
            behaviour->m_priority = 1.0f;
    for (const std::unique_ptr<CBehaviour>& behaviour : m_behaviours)
        if (behaviour)
            behaviour->Score(*m_pState);

    // Strictly greater wins, so ties go to the earlier slot; a product that is not a number
    // never wins (it stays the first only when every product is one).
    int32_t first = -1;
    int32_t best = -1;
    float bestValue = 0.0f;
    for (int32_t i = 0; i < kMaxBehaviours; ++i)
    {
        const CBehaviour* behaviour = m_behaviours[static_cast<size_t>(i)].get();
        if (behaviour == nullptr)
            continue;
        if (first < 0)
            first = i;
        const float value = behaviour->m_score * behaviour->m_priority;
        if (std::isnan(value))
            continue;
        if (best < 0 || value > bestValue)
        {
            best = i;
            bestValue = value;
        }
    }
    return best >= 0 ? best : first;
}

void CBrain::Dispatch()
{
    CBehaviour* behaviour = GetCurrentBehaviour();
    if (behaviour == nullptr)
        return;
    switch (m_pState->GetMode())
    {
    case BRAIN_START:
        m_pState->SetMode(behaviour->Start(*m_pState));
        break;
    case BRAIN_RUN:
        m_pState->SetMode(behaviour->Run(*m_pState));
        break;
    case BRAIN_EXIT:
        m_pState->SetMode(behaviour->Exit(*m_pState));
        break;
    case BRAIN_CHOOSE:
        // Nothing is called here: the behaviour waits for Update's next evaluation, which this
        // mode forces at once.
        break;
    }
}

bool CBrain::Update()
{
    if (!m_pState)
        return false;
    if (CPilot* pilot = m_pState->GetPilot())
        pilot->Update();
    if (m_count == 0)
        return false;

    const uint32_t now = GetGameContext().GetGameTime();
    // The unsigned difference keeps the interval test working when the game clock wraps past zero.
    if (now - m_lastEvaluation < m_interval && m_pState->GetMode() != BRAIN_CHOOSE)
    {
        Dispatch();
        return false;
    }

    m_lastEvaluation = now;
    m_pState->Update();
    const int32_t winner = Evaluate();
    // Slot 0 running and slot 2 winning: this frame runs slot 0's Exit; its default BRAIN_CHOOSE
    // makes the next Update re-score and, if slot 2 still wins, set BRAIN_START, make it current
    // and call its Start.
    if (winner != m_current && m_pState->GetMode() != BRAIN_CHOOSE)
    {
        // The old behaviour leaves first; its Exit decides what follows.
        m_pState->SetMode(BRAIN_EXIT);
    }
    else
    {
        if (m_pState->GetMode() == BRAIN_CHOOSE)
            m_pState->SetMode(BRAIN_START);
        // Updated even when the winner is unchanged, so after a re-evaluation that kept the same
        // behaviour m_previous equals m_current.
        m_previous = m_current;
        m_current = winner;
    }
    Dispatch();
    return true;
}
