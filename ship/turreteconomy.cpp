/*
 * Links turrets to the zone manager's fleet and economy: it copies a station turret slot, reads a
 * gem stock and credits delivered gems. A missing zone manager gives no slot and zero stock.
 */
#include "turreteconomy.h"

#include "asteroiddef.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "worldinterface.h"

namespace
{
CGameEconomy* GetEconomy()
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    return world != nullptr ? &world->GetEconomy() : nullptr;
}
} // namespace

bool GetStationTurretSlot(int32_t index, CStationTurretSlot& out)
{
    CGameWorld* world = GetGameContext().GetZoneManager();
    const CStationTurretSlot* slot = world != nullptr ? world->GetFleet().GetTurretSlot(index) : nullptr;
    if (slot == nullptr)
        return false;
    out = *slot;
    return true;
}

int32_t GetStationGemStock(int32_t kind)
{
    CGameEconomy* economy = GetEconomy();
    return economy != nullptr ? economy->GetGemStock(kind) : 0;
}

void DeliverStationGem(int32_t asteroidKind)
{
    if (!IsGemKind(asteroidKind))
        return;
    // Same pairing as the turrets: offset 5 fills stock 2 and, being odd, is a large gem worth 5;
    // even offsets are worth 1.
    const int32_t stock = (asteroidKind - ASTEROID_NORMAL_GEM) / 2;
    const int32_t worth = (asteroidKind - ASTEROID_NORMAL_GEM) % 2 == 1 ? 5 : 1;
    if (CGameEconomy* economy = GetEconomy())
        economy->SetGemStock(stock, economy->GetGemStock(stock) + worth);
    // The event is posted even when there is no economy to credit.
    PostGameEvent(CGameEvent::GemDelivered(asteroidKind));
}
