/*
 * Keeps the campaign's per-zone bookkeeping (added time and built flags), the current node, score,
 * difficulty and pilot name, and passes gem-stock and ship-slot hull reads and writes through to
 * the world's economy. Design and hull-cost lookups go to the current level's component library.
 * The game, world, economy and library are looked up again on each call. A missing one gives 0,
 * false or null, and writes to it are dropped. Reset clears the zone arrays and node, and
 * SetUpNewGame then marks the starting zone built.
 */
#include "campaignworld.h"

#include <algorithm>
#include <cstring>

#include "componentcategory.h"
#include "componentlibrary.h"
#include "componenttypes.h"
#include "game.h"
#include "hulldef.h"
#include "leveldef.h"
#include "shipconfig.h"
#include "worldinterface.h"

namespace
{
// Every zone-indexed array access goes through this check: -1 or kCampaignZones reads as 0 or
// false and is never written.
bool IsCampaignZone(int32_t zone)
{
    return zone >= 0 && zone < kCampaignZones;
}

CComponentLibrary* GetLibrary()
{
    CGame* game = GetGame();
    const CLevelDef* level = game != nullptr ? game->GetLevelDef() : nullptr;
    // A library that is not a CComponentLibrary casts to null, and callers treat that as having no
    // library.
    return level != nullptr ? dynamic_cast<CComponentLibrary*>(level->GetComponentLibrary()) : nullptr;
}
} // namespace

CGameWorld* CCampaignWorld::GetWorld()
{
    CGame* game = GetGame();
    return game != nullptr ? game->GetZoneManager() : nullptr;
}

CGameEconomy* CCampaignWorld::GetEconomy()
{
    CGameWorld* world = GetWorld();
    return world != nullptr ? &world->GetEconomy() : nullptr;
}

void CCampaignWorld::Reset()
{
    SetCurrentZone(0);
    m_currentNode = 0;
    std::fill(std::begin(m_addedZoneTime), std::end(m_addedZoneTime), 0u);
    std::fill(std::begin(m_zoneBuilt), std::end(m_zoneBuilt), false);
}

void CCampaignWorld::SetUpNewGame()
{
    // The zone the game starts in counts as built. A current zone outside the campaign range is
    // left unmarked.
    if (IsCampaignZone(m_currentZone))
        m_zoneBuilt[m_currentZone] = true;
    m_score = 0;
}

void CCampaignWorld::SetUpLoadedGame() {}

void CCampaignWorld::EnterNode(int32_t node)
{
    m_currentNode = node;
}

void CCampaignWorld::SpawnCrewAtCrewNode() {}

void CCampaignWorld::UpdateBossReveal() {}

void CCampaignWorld::AddZoneTime(int32_t zone, uint32_t milliseconds)
{
    if (IsCampaignZone(zone))
        m_addedZoneTime[zone] += milliseconds;
}

uint32_t CCampaignWorld::GetAddedZoneTime(int32_t zone) const
{
    return IsCampaignZone(zone) ? m_addedZoneTime[zone] : 0;
}

bool CCampaignWorld::IsZoneBuilt(int32_t zone) const
{
    return IsCampaignZone(zone) && m_zoneBuilt[zone];
}

void CCampaignWorld::SetPilotName(const char* name)
{
    // Bounded: whatever the caller hands in, the name keeps its 8 characters and its end.
    size_t length = 0;
    // Stops at whichever comes first: a null name, kPilotNameLength characters, or the terminator.
    // For example, "ABCDEFGHIJ" copies "ABCDEFGH" and ends the string at index 8, so m_pilotName
    // needs kPilotNameLength + 1 chars.
    while (name != nullptr && length < static_cast<size_t>(kPilotNameLength) && name[length] != 0)
        ++length;
    // A null or empty name leaves m_pilotName as an empty string.
    if (length > 0)
        std::memcpy(m_pilotName, name, length);
    m_pilotName[length] = 0;
}

int32_t CCampaignWorld::GetGemStock(int32_t kind) const
{
    CGameEconomy* economy = GetEconomy();
    return economy != nullptr ? economy->GetGemStock(kind) : 0;
}

void CCampaignWorld::SetGemStock(int32_t kind, int32_t count)
{
    if (CGameEconomy* economy = GetEconomy())
        economy->SetGemStock(kind, count);
}

bool CCampaignWorld::SetShipSlotHull(int32_t slot, int32_t hull)
{
    CGameEconomy* economy = GetEconomy();
    CShipSlotRecord* record = economy != nullptr ? economy->GetShipSlotRecord(slot) : nullptr;
    // With no economy or no record for this slot, nothing is written and false tells the caller.
    if (record == nullptr)
        return false;
    record->m_hullHealth = hull;
    return true;
}

int32_t CCampaignWorld::GetShipSlotHull(int32_t slot) const
{
    CGameEconomy* economy = GetEconomy();
    const CShipSlotRecord* record = economy != nullptr ? economy->GetShipSlotRecord(slot) : nullptr;
    return record != nullptr ? record->m_hullHealth : 0;
}

bool CCampaignWorld::AddToStores(int32_t, int32_t)
{
    // The stores come with the station economy.
    return false;
}

void CCampaignWorld::SetDifficulty(int32_t difficulty)
{
    // Clamps into 0..kDifficulties-1. With three difficulties, -2 becomes 0 and 7 becomes 2.
    m_difficulty = std::min(std::max(difficulty, 0), kDifficulties - 1);
}

void CCampaignWorld::InsertRecord() {}

CShipConfig* CCampaignWorld::GetDesign(int32_t storageSlot)
{
    CComponentLibrary* library = GetLibrary();
    return library != nullptr ? library->GetShipConfig(storageSlot) : nullptr;
}

int32_t CCampaignWorld::GetDesignHullHealth(int32_t storageSlot)
{
    const CShipConfig* design = GetDesign(storageSlot);
    const CHullDef* hull = design != nullptr ? design->GetHullDef() : nullptr;
    // A missing design or hull gives 0, so anything scaled from it comes out 0 too.
    return hull != nullptr ? static_cast<int32_t>(hull->m_health) : 0;
}

bool CCampaignWorld::GetHullCost(int32_t definition, float (&cost)[3])
{
    CComponentLibrary* library = GetLibrary();
    const CComponentCategory* hulls = library != nullptr ? library->GetCategory(COMPONENT_HULL) : nullptr;
    const CComponentDef* hull = hulls != nullptr ? hulls->GetItem(definition) : nullptr;
    if (hull == nullptr)
        return false;
    // The x, y, z components go to cost[0..2] in gem-kind order. On failure the array is left
    // untouched.
    cost[0] = hull->m_cost.x;
    cost[1] = hull->m_cost.y;
    cost[2] = hull->m_cost.z;
    return true;
}
