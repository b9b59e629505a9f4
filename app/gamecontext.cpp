#include "gamecontext.h"

#include "gameobject.h"

namespace
{
CNullGameContext g_nullGameContext;
CGameContext* g_pGameContext = &g_nullGameContext;
} // namespace

float CNullGameContext::GetEffectiveRadius(CGameObject& playerShip)
{
    return playerShip.GetBody().m_radius;
}

CGameContext& GetGameContext()
{
    return *g_pGameContext;
}

void SetGameContext(CGameContext* context)
{
    g_pGameContext = context ? context : &g_nullGameContext;
}
