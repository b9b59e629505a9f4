#pragma once
// The station economy the zone manager owns and hands out as its economy face. Until the station's
// books are kept for real, this interim economy holds only what play reads back (the gem stock,
// the station's health, the turret slots and the fleet's slot records) and answers the rest as an
// idle economy: no stores, no salvage, no record card, no projects. The station economy takes its
// place through the one alias below.
#include <array>
#include <cstdint>

#include "standins.h"

class CInterimEconomy final : public CStandInEconomy
{
public:
    static constexpr int32_t kGemKinds = 3;
    static constexpr int32_t kMaxGems = 100;
    static constexpr int32_t kShipSlots = 8;

    // A new or loaded game starts from an empty economy; the difficulty is the record card's,
    // which this economy does not keep.
    void Reset(bool keepDifficulty);

    int32_t GetGemStock(int32_t kind) override;
    void SetGemStock(int32_t kind, int32_t count) override;
    bool GetStationHealth(int32_t& health, int32_t& maximum) override;
    void SetStationHealth(int32_t health, int32_t maximum) override;
    CStationTurretSlot* GetTurretSlot(int32_t slot) override;
    CShipSlotRecord* GetShipSlotRecord(int32_t slot) override;

private:
    std::array<int32_t, kGemKinds> m_gems{};
    bool m_hasStation = false;
    int32_t m_stationHealth = 0;
    int32_t m_stationMaximum = 0;
    std::array<CStationTurretSlot, kStationTurretSlotCount> m_turrets{};
    std::array<CShipSlotRecord, kShipSlots> m_shipSlots{};
};

// The economy class the zone manager holds.
using CZoneEconomy = CInterimEconomy;
