#include "turreteconomy.h"

#include "gamecontext.h"
#include "worldinterface.h"

namespace
{
CGameWorld* GetWorld()
{
    return GetGameContext().GetZoneManager();
}
} // namespace

bool GetStationTurretSlot(int32_t index, CTurretSlotRecord& out)
{
    (void)index;
    (void)out;
    return false;
}

int32_t GetStationGemStock(int32_t kind)
{
    CGameWorld* world = GetWorld();
    return world != nullptr ? world->GetGemStock(kind) : 0;
}

void DeliverStationGem(int32_t kind, int32_t amount)
{
    if (CGameWorld* world = GetWorld())
        world->SetGemStock(kind, world->GetGemStock(kind) + amount);
}
