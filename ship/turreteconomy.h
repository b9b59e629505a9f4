#pragma once
// The station economy as the station's turrets reach it: the five turret slots the station
// builds its turrets from, and the gem stock a gem vacuum fills. Kept in one place, so that the
// turrets know nothing of how the world keeps its books.
#include <cstdint>

struct CStationTurretSlot;

// The stock the station holds of each gem kind at most.
constexpr int32_t kMaxGemStock = 100;

// A copy of the slot of that index; false without an economy or for an index outside 0 to 4.
bool GetStationTurretSlot(int32_t index, CStationTurretSlot& out);
// The station's stock of a gem kind (0 normal, 1 rare, 2 very rare); 0 without an economy.
int32_t GetStationGemStock(int32_t kind);
// A gem of an asteroid kind (3 to 8) taken in by a station turret: the stock of its kind rises
// by its worth (1, or 5 for a large one) and the pilot's record hears of the delivery.
void DeliverStationGem(int32_t asteroidKind);
