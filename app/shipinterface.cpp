/*
 * Resolves the ship services: a pointer set by SetShipInterface wins, then the running engine,
 * then the file-local CStandInShip.
 */
#include "shipinterface.h"

#include "runningservices.h"
#include "standins.h"

namespace
{
CStandInShip g_standInShip;
CShipInterface* g_pShipOverride = nullptr;
} // namespace

CShipInterface& GetShipInterface()
{
    return PickService<CShipInterface>(g_pShipOverride, GetRunningServices().m_ship.get(), g_standInShip);
}

void SetShipInterface(CShipInterface* ship)
{
    g_pShipOverride = ship;
}
