#include "worldinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInWorld g_standInWorld;
CWorldInterface* g_pWorldOverride = nullptr;
} // namespace

CWorldInterface& GetWorldInterface()
{
    return PickService<CWorldInterface>(g_pWorldOverride, GetRunningServices().m_world.get(), g_standInWorld);
}

void SetWorldInterface(CWorldInterface* world)
{
    g_pWorldOverride = world;
}
