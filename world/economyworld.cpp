/*
 * Creates the zone manager that holds the station economy; it is null when allocation fails.
 */
#include "economyworld.h"

#include <new>

std::unique_ptr<CGameWorld> CEconomyWorld::CreateZoneManager()
{
    return std::unique_ptr<CGameWorld>(new (std::nothrow) CEconomyZoneManager());
}
