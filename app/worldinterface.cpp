#include "worldinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInWorld g_standIn;
CWorldInterface* g_pOverride = nullptr;
} // namespace

CWorldInterface& GetWorldInterface()
{
    return PickService<CWorldInterface>(g_pOverride, GetRunningServices().m_world.get(), g_standIn);
}

void SetWorldInterface(CWorldInterface* world)
{
    g_pOverride = world;
}
