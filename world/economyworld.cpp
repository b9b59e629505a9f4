#include "economyworld.h"

#include <new>

bool CEconomyZoneManager::GetStationHealth(int32_t& health, int32_t& maximum)
{
    return m_economy.GetStationHealth(health, maximum);
}

void CEconomyZoneManager::SetStationTurret(int32_t slot, uint32_t definition)
{
    if (CStationTurretSlot* turret = m_economy.GetTurretSlot(slot))
    {
        turret->m_definition = definition;
        turret->m_built = true;
    }
}

std::unique_ptr<CGameWorld> CEconomyWorld::CreateZoneManager()
{
    return std::unique_ptr<CGameWorld>(new (std::nothrow) CEconomyZoneManager());
}
