/*
 * Copies the record aside, replaces it with a default one, then restores the kept fields from the
 * copy and restamps both clocks.
 */
#include "playstate.h"

void ResetPlayState(CPlayState& state, uint32_t now)
{
    const CPlayState old = state;
    state = CPlayState();
    state.m_quickAction = old.m_quickAction;
    state.m_survival = old.m_survival;
    state.m_timedSurvival = old.m_timedSurvival;
    state.m_gameStartTime = old.m_gameStartTime;
    state.m_survivalStartTime = now;
    state.m_stageStartTime = now;
}
