#pragma once
// Until the zone manager is built, the program's world is the stand-in's one zone with the real
// station economy in it: whatever reaches the economy face (the ship unloading its gems, its slot
// records and the record card, the station's health and turret slots, the project graph) reaches
// the real books. The zone manager takes the economy over and this pair goes.
#include <memory>

#include "standins.h"
#include "stationeconomy.h"

class CEconomyZoneManager final : public CStandInGameWorld
{
public:
    CStationEconomy& GetStationEconomy() { return m_economy; }
    CGameEconomy& GetEconomy() override { return m_economy; }

private:
    CStationEconomy m_economy;
};

class CEconomyWorld final : public CStandInWorld
{
public:
    std::unique_ptr<CGameWorld> CreateZoneManager() override;
};
