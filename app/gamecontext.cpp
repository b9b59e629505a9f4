/*
 * Keeps the one installed game context and answers the common questions (frozen, game time,
 * survival, quick game) through it.
 */
#include "gamecontext.h"

namespace
{
CNullGameContext g_nullGameContext;
CGameContext* g_pGameContext = &g_nullGameContext;
} // namespace

CGameContext& GetGameContext()
{
    return *g_pGameContext;
}

void SetGameContext(CGameContext* context)
{
    g_pGameContext = context ? context : &g_nullGameContext;
}

bool IsWorldFrozen()
{
    const bool* frozen = GetGameContext().GetFrozenFlag();
    return frozen != nullptr && *frozen;
}

uint32_t GameTimeNow()
{
    return GetGameContext().GetGameTime();
}

bool IsSurvivalGame()
{
    return GetGameContext().GetPlayState().m_survival;
}

bool IsQuickGame()
{
    return GetGameContext().GetPlayState().m_quickAction;
}
