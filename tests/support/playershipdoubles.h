#pragma once
// The game flow and the world as the player ship's tests script them: a mission controller
// with a tutorial's locks and the queen's script, a heads-up display that keeps what the ship
// fed it, a front end that counts the station summons and alarms, and a world with a zone
// clock, gem stocks, ship slot records and a record card.
#include <map>
#include <string>
#include <vector>

#include "standins.h"

class CShipMissions final : public CStandInMissions
{
  public:
    CMissionState& GetMissionState() override { return m_state; }
    bool IsControlEnabled(ShipControl control) override { return control != m_locked; }

    // The mode, the queen's script and the mothership presence the ship reads.
    CMissionState m_state;
    int32_t m_locked = -1;
};

class CShipHud final : public CStandInHud
{
  public:
    struct CBar
    {
        float m_maximum = -1.0f;
        float m_value = -1.0f;
        int32_t m_shown = -1; // -1 never told, else 0 or 1
        bool m_flashing = false;
    };
    struct CIcon
    {
        int32_t m_shown = -1;
        int32_t m_blink = -1;
    };

    bool IsVisible() override { return m_visible; }
    void SetBarValue(HudBar bar, float maximum, float value) override
    {
        m_bars[bar].m_maximum = maximum;
        m_bars[bar].m_value = value;
    }
    void ShowBar(HudBar bar, bool show) override { m_bars[bar].m_shown = show ? 1 : 0; }
    bool IsBarFlashing(HudBar bar) override { return m_bars[bar].m_flashing; }
    void ShowStationIcon(int32_t icon, bool show) override { m_icons[icon].m_shown = show ? 1 : 0; }
    void SetStationIconBlink(int32_t icon, bool blink) override { m_icons[icon].m_blink = blink ? 1 : 0; }

    bool m_visible = false;
    std::map<int32_t, CBar> m_bars;
    std::map<int32_t, CIcon> m_icons;
};

class CShipFrontEnd final : public CStandInGameFlow
{
  public:
    CFlowFlags& GetFlags() override { return m_flags; }
    void SummonStation() override { ++m_summons; }
    void PlayAlarm(FlowAlarm alarm) override { m_alarms += alarm == FLOW_ALARM_SHIP ? 1 : 0; }

    CFlowFlags m_flags;
    int32_t m_summons = 0;
    int32_t m_alarms = 0;
};

class CShipWorld final : public CStandInGameWorld
{
  public:
    // The economy's gem stocks, and the fleet's ship slot records and record card, are the
    // world's fields.
    class CEconomy final : public CStandInEconomy
    {
      public:
        explicit CEconomy(CShipWorld& owner) : m_owner(owner) {}
        int32_t GetGemStock(int32_t kind) override { return m_owner.m_gemStock[kind]; }
        void SetGemStock(int32_t kind, int32_t count) override { m_owner.m_gemStock[kind] = count; }

      private:
        CShipWorld& m_owner;
    };
    class CFleet final : public CStandInFleet
    {
      public:
        explicit CFleet(CShipWorld& owner) : m_owner(owner) {}
        CShipSlotRecord* GetShipSlotRecord(int32_t slot) override
        {
            return slot >= 0 && slot < 8 ? &m_owner.m_slotRecords[slot] : nullptr;
        }
        void RetireDesign(const char* ident, bool destroyed) override
        {
            m_owner.m_cardLog.push_back(std::string(destroyed ? "destroyed " : "retired ") + ident);
        }

      private:
        CShipWorld& m_owner;
    };
    // The node in play is node 0; it is the boss node when the test says so.
    class CNodes final : public CStandInNodes
    {
      public:
        explicit CNodes(CShipWorld& owner) : m_owner(owner) {}
        int32_t GetBossNode() override { return m_owner.m_atBossNode ? 0 : 7; }

      private:
        CShipWorld& m_owner;
    };

    int32_t GetCurrentZone() override { return m_zone; }
    uint32_t GetZoneTime() override { return m_zoneTime; }
    CGameEconomy& GetEconomy() override { return m_economy; }
    CGameFleet& GetFleet() override { return m_fleet; }
    CGameNodes& GetNodes() override { return m_nodes; }
    // Only the current zone can be cleared.
    CZoneProgress* GetZoneProgress(int32_t zone) override
    {
        m_progress.m_cleared = zone == m_zone && m_cleared;
        return &m_progress;
    }

    int32_t m_zone = 0;
    bool m_atBossNode = false;
    bool m_cleared = false;
    uint32_t m_zoneTime = 0;
    int32_t m_gemStock[3] = {};
    CShipSlotRecord m_slotRecords[8];
    std::vector<std::string> m_cardLog;

  private:
    CEconomy m_economy{*this};
    CFleet m_fleet{*this};
    CNodes m_nodes{*this};
    CZoneProgress m_progress;
};
