#include "worldcommands.h"

#include "console.h"
#include "gamecontext.h"
#include "station.h"
#include "textparse.h"
#include "worldinterface.h"

namespace
{
// A number argument; an empty or wordy one is none.
bool ReadNumber(const char* args, int32_t& value)
{
    return args != nullptr && ParseInt(value, SkipWhitespace(args));
}

CGameWorld* GetWorld()
{
    return GetGameContext().GetZoneManager();
}

// "/skipzone N": every zone up to N is played through and N becomes the current zone.
void SkipZoneCommand(int32_t, const char* args)
{
    int32_t last = 0;
    CGameWorld* world = GetWorld();
    auto* target = dynamic_cast<CWorldCommandTarget*>(world);
    if (target == nullptr || !ReadNumber(args, last) || last < 0 || last >= world->GetZoneCount())
        return;
    for (int32_t zone = 0; zone <= last; ++zone)
    {
        target->SetCurrentZone(zone);
        target->BuildZone(zone);
        target->MarkZonePlayedThrough(zone, zone < last);
    }
}

// "/fitstation N": the first slot gets turret definition 2N + 1, the other four 2N, all built,
// their weapon flags as they were, and the station in play refits its turrets from them. A pair
// that is not in the definition table is refused, so no slot ever names a definition that is not
// there.
void FitStationCommand(int32_t, const char* args)
{
    int32_t pair = 0;
    CGameWorld* world = GetWorld();
    if (world == nullptr || !ReadNumber(args, pair) || pair < 0)
        return;
    CGameFleet& fleet = world->GetFleet();
    const int64_t first = 2 * static_cast<int64_t>(pair);
    if (first + 1 >= fleet.GetTurretDefinitionCount())
        return;
    for (int32_t slot = 0; slot < kStationTurretSlotCount; ++slot)
    {
        if (CStationTurretSlot* turret = fleet.GetTurretSlot(slot))
        {
            turret->m_definition = static_cast<uint32_t>(slot == 0 ? first + 1 : first);
            turret->m_built = true;
        }
    }
    RefitStationInPlay();
}

// "/showboss": the current zone's boss node shows on the zone map, as when its mining barges are
// spent, so the player can fly to the boss. (The zone's cleared flag would be the opposite: a
// cleared zone's boss node starts no boss.)
void ShowBossCommand(int32_t, const char*)
{
    if (CGameWorld* world = GetWorld())
        if (CZoneProgress* progress = GetCurrentZoneProgress(*world))
            progress->m_bossNodeRevealed = true;
}

struct CWorldCommand
{
    const char* m_name;
    ConsoleCommandFunc m_function;
};
const CWorldCommand kCommands[] = {
    {"/skipzone", SkipZoneCommand},
    {"/fitstation", FitStationCommand},
    {"/showboss", ShowBossCommand},
};
} // namespace

void RegisterWorldCommands(CConsole& console)
{
    for (const CWorldCommand& command : kCommands)
        console.RegisterFunction(command.m_name, command.m_function, 0);
}

void RemoveWorldCommands(CConsole& console)
{
    for (const CWorldCommand& command : kCommands)
        console.RemoveFunction(command.m_name);
}
