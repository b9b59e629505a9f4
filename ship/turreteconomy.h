#pragma once
// The station economy as the station's turrets reach it: the five turret slots the station
// builds its turrets from, and the gem stock a gem vacuum fills. Kept in one place, so that the
// turrets know nothing of how the world keeps its books.
#include <cstdint>

// One of the economy's turret slots: the definition index of the turret's component (in the
// STATION_WEAPON category for a weapon, else in STATION_VAC), and whether it is built.
struct CTurretSlotRecord
{
    uint32_t m_definition = 0;
    bool m_built = false;
    bool m_isWeapon = true;
};

constexpr int32_t kNumStationTurretSlots = 5;
// The stock the station holds of each gem kind at most.
constexpr int32_t kMaxGemStock = 100;

// The slot of that index; false without an economy or for an index outside 0 to 4.
bool GetStationTurretSlot(int32_t index, CTurretSlotRecord& out);
// The station's stock of a gem kind (0 normal, 1 rare, 2 very rare); 0 without an economy.
int32_t GetStationGemStock(int32_t kind);
// A gem taken in by a station turret: the stock of its kind rises by the amount and the
// pilot's delivered-gems count by one.
void DeliverStationGem(int32_t kind, int32_t amount);
