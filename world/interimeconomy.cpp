/*
 * Keeps the gem stock, station health, turret slots and ship slot records in fixed arrays, checks
 * every index, and answers 0, false or null outside the range.
 */
#include "interimeconomy.h"

#include <algorithm>

// The keep-difficulty flag is ignored, and everything returns to its empty default.
void CInterimEconomy::Reset(bool)
{
    m_gems.fill(0);
    m_hasStation = false;
    m_stationHealth = 0;
    m_stationMaximum = 0;
    m_turrets.fill(CStationTurretSlot());
    m_shipSlots.fill(CShipSlotRecord());
}

int32_t CInterimEconomy::GetGemStock(int32_t kind)
{
    return kind >= 0 && kind < kGemKinds ? m_gems[static_cast<size_t>(kind)] : 0;
}

void CInterimEconomy::SetGemStock(int32_t kind, int32_t count)
{
    if (kind >= 0 && kind < kGemKinds)
        m_gems[static_cast<size_t>(kind)] = std::clamp(count, 0, kMaxGems);
}

bool CInterimEconomy::GetStationHealth(int32_t& health, int32_t& maximum)
{
    // Health reads as absent until SetStationHealth first stores it, and Reset makes it absent
    // again; the stored values are not clamped.
    if (!m_hasStation)
        return false;
    health = m_stationHealth;
    maximum = m_stationMaximum;
    return true;
}

void CInterimEconomy::SetStationHealth(int32_t health, int32_t maximum)
{
    m_hasStation = true;
    m_stationHealth = health;
    m_stationMaximum = maximum;
}

CStationTurretSlot* CInterimEconomy::GetTurretSlot(int32_t slot)
{
    return slot >= 0 && slot < kStationTurretSlotCount ? &m_turrets[static_cast<size_t>(slot)] : nullptr;
}

CShipSlotRecord* CInterimEconomy::GetShipSlotRecord(int32_t slot)
{
    return slot >= 0 && slot < kShipSlots ? &m_shipSlots[static_cast<size_t>(slot)] : nullptr;
}
