#include "worldcommands.h"

#include <cstdint>

#include "console.h"
#include "textparse.h"
#include "zonemanager.h"

namespace
{
constexpr const char* kSkipZone = "/skipzone";
constexpr const char* kFitStation = "/fitstation";
constexpr const char* kShowBoss = "/showboss";

// A number argument; an empty or wordy one is none.
bool ReadNumber(const char* args, int32_t& value)
{
    return args != nullptr && ParseInt(value, SkipWhitespace(args));
}

void SkipZoneCommand(int32_t, const char* args)
{
    int32_t last = 0;
    CZoneManager* world = GetRunningZoneManager();
    if (world == nullptr || !ReadNumber(args, last) || last < 0 || last >= world->GetZoneCount())
        return;
    for (int32_t zone = 0; zone <= last; ++zone)
    {
        world->SetCurrentZone(zone);
        world->BuildZone(zone);
        world->MarkZonePlayedThrough(zone, zone < last);
    }
}

// The first slot gets turret definition 2N + 1, the other four 2N; a pair that is not in the
// economy's table is refused, so no slot ever names a definition that is not there.
void FitStationCommand(int32_t, const char* args)
{
    int32_t pair = 0;
    CZoneManager* world = GetRunningZoneManager();
    if (world == nullptr || !ReadNumber(args, pair) || pair < 0)
        return;
    CGameEconomy& economy = world->GetEconomy();
    const int64_t first = 2 * static_cast<int64_t>(pair);
    if (first + 1 >= economy.GetTurretDefinitionCount())
        return;
    for (int32_t slot = 0; slot < kStationTurretSlotCount; ++slot)
    {
        if (CStationTurretSlot* turret = economy.GetTurretSlot(slot))
        {
            turret->m_definition = static_cast<uint32_t>(slot == 0 ? first + 1 : first);
            turret->m_built = true;
        }
    }
}

void ShowBossCommand(int32_t, const char*)
{
    CZoneManager* world = GetRunningZoneManager();
    if (world == nullptr)
        return;
    if (CZoneProgress* progress = world->GetZoneProgress(world->GetCurrentZone()))
        progress->m_cleared = true;
}
} // namespace

bool RegisterWorldCommands()
{
    if (g_pConsole == nullptr)
        return false;
    g_pConsole->RegisterFunction(kSkipZone, SkipZoneCommand, 0);
    g_pConsole->RegisterFunction(kFitStation, FitStationCommand, 0);
    g_pConsole->RegisterFunction(kShowBoss, ShowBossCommand, 0);
    return true;
}

void RemoveWorldCommands()
{
    if (g_pConsole == nullptr)
        return;
    g_pConsole->RemoveFunction(kSkipZone);
    g_pConsole->RemoveFunction(kFitStation);
    g_pConsole->RemoveFunction(kShowBoss);
}
