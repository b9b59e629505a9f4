#pragma once
// Until the zone manager is built, the program's world is the stand-in's one zone with the real
// station economy in it: the economy face answers from the real books, and the world
// operations that reach the economy today (the gem stock the ship unloads into, the ship slot
// records, the record card, the turret slots, the project graph) go to it too. The zone
// manager takes the economy over and this pair goes.
#include <memory>

#include "standins.h"
#include "stationeconomy.h"

class CEconomyZoneManager final : public CStandInGameWorld
{
public:
    CStationEconomy& GetStationEconomy() { return m_economy; }

    CGameEconomy& GetEconomy() override { return m_economy; }
    bool GetStationHealth(int32_t& health, int32_t& maximum) override;
    bool IsShipSlotDamaged() override { return m_economy.IsShipSlotDamaged(); }
    int32_t GetGemStock(int32_t kind) override { return m_economy.GetGemStock(kind); }
    void SetGemStock(int32_t kind, int32_t count) override { m_economy.SetGemStock(kind, count); }
    CShipSlotRecord* GetShipSlotRecord(int32_t slot) override { return m_economy.GetShipSlotRecord(slot); }
    void RetireDesign(const char* ident, bool destroyed) override { m_economy.RetireDesign(ident, destroyed); }
    void SetStationTurret(int32_t slot, uint32_t definition) override;
    int32_t GetTurretDefinitionCount() override { return m_economy.GetTurretDefinitionCount(); }
    void DrawProjectGraph(bool upgrades) override { m_economy.DrawProjectGraph(upgrades); }
    void ClearProjectGraphRequest() override { m_economy.ClearProjectGraphRequest(); }

private:
    CStationEconomy m_economy;
};

class CEconomyWorld final : public CStandInWorld
{
public:
    std::unique_ptr<CGameWorld> CreateZoneManager() override;
};
