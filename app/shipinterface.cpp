#include "shipinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInShip g_standIn;
CShipInterface* g_pOverride = nullptr;
} // namespace

CShipInterface& GetShipInterface()
{
    return PickService<CShipInterface>(g_pOverride, GetRunningServices().m_ship.get(), g_standIn);
}

void SetShipInterface(CShipInterface* ship)
{
    g_pOverride = ship;
}
