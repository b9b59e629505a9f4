#pragma once
// The world and the game flow as the home station's tests script them: an economy that keeps
// gem stocks, the station's stored health, turret slots, the fleet's slot records and what was
// paid and awarded; the nodes and zones the station asks about; and a front end that records
// the modes asked of it and the alarms it sounded.
#include <array>
#include <cstdint>
#include <vector>

#include "standins.h"

// Both faces in one, as the station economy keeps them.
class CStationTestEconomy final : public CStandInEconomy, public CStandInFleet
{
  public:
    int32_t GetGemStock(int32_t kind) override { return m_gems[static_cast<size_t>(kind)]; }
    void SetGemStock(int32_t kind, int32_t count) override { m_gems[static_cast<size_t>(kind)] = count; }
    // The economy's rule: gems worth 1, 2 and 3 by kind, one at a time from the fullest kind.
    int32_t PayGems(int32_t wanted) override
    {
        ++m_payments;
        int32_t paid = 0;
        while (paid < wanted)
        {
            int32_t fullest = -1;
            for (int32_t kind = 0; kind < 3; ++kind)
                if (m_gems[static_cast<size_t>(kind)] > 0 &&
                    (fullest < 0 || m_gems[static_cast<size_t>(kind)] > m_gems[static_cast<size_t>(fullest)]))
                    fullest = kind;
            if (fullest < 0)
                break;
            --m_gems[static_cast<size_t>(fullest)];
            paid += fullest + 1;
        }
        return paid < wanted ? paid : wanted;
    }
    bool AwardNextSalvage() override
    {
        ++m_salvageAwards;
        return !m_storesFull;
    }
    bool AwardRandomSalvage() override
    {
        ++m_randomAwards;
        return !m_storesFull;
    }
    void AddCrew(int32_t crew, int32_t friendlyAliens) override
    {
        m_crew += crew;
        m_friendlyAliens += friendlyAliens;
    }
    int32_t GetFriendlyAlienCount() override { return m_friendlyAliens; }
    bool GetStationHealth(int32_t& health, int32_t& maximum) override
    {
        if (m_stationMaximum < 0)
            return false;
        health = m_stationHealth;
        maximum = m_stationMaximum;
        return true;
    }
    void SetStationHealth(int32_t health, int32_t maximum) override
    {
        m_stationHealth = health;
        m_stationMaximum = maximum;
    }
    CStationTurretSlot* GetTurretSlot(int32_t slot) override
    {
        return slot >= 0 && slot < kStationTurretSlotCount ? &m_slots[static_cast<size_t>(slot)] : nullptr;
    }
    int32_t GetTurretDefinitionCount() override { return 2; }
    CShipSlotRecord* GetShipSlotRecord(int32_t slot) override
    {
        return slot >= 0 && slot < 8 ? &m_shipSlots[static_cast<size_t>(slot)] : nullptr;
    }
    int32_t GetCurrentShipSlot() override { return m_currentSlot; }
    void RankDesigns() override { ++m_rankings; }

    std::array<int32_t, 3> m_gems{};
    int32_t m_stationHealth = -1;
    int32_t m_stationMaximum = -1;
    std::array<CStationTurretSlot, kStationTurretSlotCount> m_slots{};
    std::array<CShipSlotRecord, 8> m_shipSlots{};
    int32_t m_currentSlot = 1;
    int32_t m_payments = 0;
    int32_t m_salvageAwards = 0;
    // Stores with no room: salvage awards answer false.
    bool m_storesFull = false;
    int32_t m_randomAwards = 0;
    int32_t m_crew = 0;
    int32_t m_friendlyAliens = 0;
    int32_t m_rankings = 0;
};

// The nodes of the zone: node 0 is in play; its type, the boss and first alien nodes and whether
// the first zone's node still has resources are the test's.
class CStationTestNodes final : public CStandInNodes
{
  public:
    int32_t GetCurrentNode() override { return m_current; }
    int32_t GetNodeType(int32_t node) override { return node == m_current ? m_type : MAP_NODE_NORMAL; }
    int32_t GetBossNode() override { return m_bossNode; }
    int32_t GetFirstAlienNode() override { return m_alienNode; }
    bool UpdateHasResources(int32_t zone) override
    {
        m_resourceZones.push_back(zone);
        return m_hasResources;
    }

    int32_t m_current = 0;
    int32_t m_type = MAP_NODE_NORMAL;
    int32_t m_bossNode = 9;
    int32_t m_alienNode = 8;
    bool m_hasResources = false;
    std::vector<int32_t> m_resourceZones;
};

class CStationTestWorld final : public CStandInGameWorld
{
  public:
    CGameEconomy& GetEconomy() override { return m_economy; }
    CGameFleet& GetFleet() override { return m_economy; }
    CGameNodes& GetNodes() override { return m_nodes; }
    int32_t GetZoneCount() override { return 5; }
    int32_t GetCurrentZone() override { return m_zone; }
    CZoneProgress* GetZoneProgress(int32_t zone) override
    {
        return zone >= 0 && zone < 5 ? &m_progress[static_cast<size_t>(zone)] : nullptr;
    }

    int32_t m_zone = 0;
    CStationTestEconomy m_economy;
    CStationTestNodes m_nodes;
    std::array<CZoneProgress, 5> m_progress{};
};

class CStationTestFrontEnd final : public CStandInGameFlow
{
  public:
    int32_t GetMode() override { return m_mode; }
    void SetMode(int32_t mode) override { m_requested.push_back(mode); }
    CFlowFlags& GetFlags() override { return m_flags; }
    void PlayAlarm(FlowAlarm alarm) override { m_stationAlarms += alarm == FLOW_ALARM_STATION ? 1 : 0; }

    int32_t m_mode = 0;
    CFlowFlags m_flags;
    std::vector<int32_t> m_requested;
    int32_t m_stationAlarms = 0;
};
