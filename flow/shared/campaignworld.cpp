/*
 * Connects the flow's campaign calls to the world. Zone, node, clock, name, score and card calls
 * go to the running zone manager and its station economy when one exists. Setters write both the
 * local field and the manager, while getters prefer the manager and fall back to the local fields
 * otherwise. The gem stock and fleet hull values go through the game's zone manager as a world
 * instead, and the design lookups go through the level's component library. SetUpNewGame expects
 * the current zone, difficulty and pilot name to be set first, since it copies them into the
 * manager.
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
#include "zonemanager.h"

namespace
{
// Bounds for indexing the local per-zone arrays.
bool IsCampaignZone(int32_t zone)
{
    return zone >= 0 && zone < kCampaignZones;
}

// The world's zone manager when the world service made one; the campaign keeps its own
// values without it (a test's stand-in world).
CZoneManager* Zones()
{
    return GetRunningZoneManager();
}

// Null without a game, without a level, or when the level's library is not a CComponentLibrary.
CComponentLibrary* GetLibrary()
{
    CGame* game = GetGame();
    const CLevelDef* level = game != nullptr ? game->GetLevelDef() : nullptr;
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
    // The difficulty the main menu chose stays with the pilot's card.
    if (CZoneManager* zones = Zones())
        zones->Reset(true);
    // Going through the setters moves the manager to zone 0, node 0 too. The local clocks and
    // built flags are cleared, but the pilot name and the difficulty are kept.
    SetCurrentZone(0);
    SetCurrentNode(0);
    std::fill(std::begin(m_addedZoneTime), std::end(m_addedZoneTime), 0u);
    std::fill(std::begin(m_zoneBuilt), std::end(m_zoneBuilt), false);
}

void CCampaignWorld::SetUpNewGame()
{
    // Marked locally before the manager check, so IsZoneBuilt answers true even without a manager.
    if (IsCampaignZone(m_currentZone))
        m_zoneBuilt[m_currentZone] = true;
    m_score = 0;
    CZoneManager* zones = Zones();
    if (zones == nullptr)
        return;
    // The zone's nodes are built on its first visit (zone 0's puts the player at its start
    // node), and the economy takes a new game's values with the pilot's card.
    if (CZoneRecord* record = zones->GetTable().GetRecord(m_currentZone))
        record->ResetSpawnCounts();
    zones->BuildZone(m_currentZone);
    // Read back after BuildZone, because building the zone can move the player to its start node.
    m_currentNode = zones->GetCurrentNode();
    CStationEconomy& economy = zones->GetStationEconomy();
    economy.SetNewGameDefaults();
    // Set after the new-game defaults, so the card ends up with the flow's difficulty and name.
    economy.GetCard().m_difficulty = m_difficulty;
    economy.GetCard().SetPilotName(m_pilotName);
}

void CCampaignWorld::SetUpLoadedGame()
{
    CZoneManager* zones = Zones();
    if (CZoneRecord* record = zones != nullptr ? zones->GetTable().GetRecord(zones->GetCurrentZone()) : nullptr)
        record->ResetSpawnCounts();
}

void CCampaignWorld::EnterNode(int32_t node)
{
    SetCurrentNode(node);
    // The zone manager brings the node's stored groups, its boss or alien station to life.
    if (CZoneManager* zones = Zones())
        zones->EnterNode(zones->GetCurrentZone());
}

int32_t CCampaignWorld::GetCurrentZone() const
{
    const CZoneManager* zones = Zones();
    // With a manager the local field may be stale; the table's value wins.
    return zones != nullptr ? zones->GetTable().m_currentZone : m_currentZone;
}

void CCampaignWorld::SetCurrentZone(int32_t zone)
{
    m_currentZone = zone;
    if (CZoneManager* zones = Zones())
        zones->SetCurrentZone(zone);
}

int32_t CCampaignWorld::GetCurrentNode() const
{
    const CZoneManager* zones = Zones();
    return zones != nullptr ? zones->GetTable().m_currentNode : m_currentNode;
}

void CCampaignWorld::SetCurrentNode(int32_t node)
{
    m_currentNode = node;
    // A node the zone's map does not have is refused by the manager.
    if (CZoneManager* zones = Zones())
        zones->SetCurrentNode(node);
}

void CCampaignWorld::SpawnCrewAtCrewNode()
{
    if (CZoneManager* zones = Zones())
        zones->SpawnCrewAtCrewNode();
}

void CCampaignWorld::UpdateBossReveal()
{
    if (CZoneManager* zones = Zones())
        zones->UpdateBossReveal();
}

void CCampaignWorld::AddZoneTime(int32_t zone, uint32_t milliseconds)
{
    // Zones outside the campaign range skip the local clock but still reach the manager's record
    // lookup.
    if (IsCampaignZone(zone))
        m_addedZoneTime[zone] += milliseconds;
    CZoneManager* zones = Zones();
    if (CZoneRecord* record = zones != nullptr ? zones->GetTable().GetRecord(zone) : nullptr)
        record->m_timeInZone += milliseconds;
}

uint32_t CCampaignWorld::GetAddedZoneTime(int32_t zone) const
{
    // 0 for any zone outside the campaign range.
    return IsCampaignZone(zone) ? m_addedZoneTime[zone] : 0;
}

bool CCampaignWorld::IsZoneBuilt(int32_t zone) const
{
    // With a manager, a zone counts as built when its record holds at least one node; the local
    // flag is used only without one.
    if (const CZoneManager* zones = Zones())
    {
        const CZoneRecord* record = zones->GetTable().GetRecord(zone);
        return record != nullptr && record->m_zoneState.GetNodeCount() > 0;
    }
    return IsCampaignZone(zone) && m_zoneBuilt[zone];
}

void CCampaignWorld::SetPilotName(const char* name)
{
    // Bounded: whatever the caller hands in, the name keeps its 8 characters and its end.
    size_t length = 0;
    // Stops at the terminator or at kPilotNameLength, whichever comes first, and a null name gives
    // the empty string. With a limit of 8, for example, "ABCDEFGHIJ" is stored as "ABCDEFGH".
    while (name != nullptr && length < static_cast<size_t>(kPilotNameLength) && name[length] != 0)
        ++length;
    if (length > 0)
        std::memcpy(m_pilotName, name, length);
    m_pilotName[length] = 0;
    // The zone table keeps the same name for the saved game and the card.
    if (CZoneManager* zones = Zones())
    {
        char* table = zones->GetTable().m_pilotName;
        // The table's buffer is zeroed first and at most its size minus one is copied, so it
        // always keeps a terminator.
        std::memset(table, 0, sizeof zones->GetTable().m_pilotName);
        std::memcpy(table, m_pilotName, std::min(length, sizeof zones->GetTable().m_pilotName - 1));
    }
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
    CGameWorld* world = GetWorld();
    CShipSlotRecord* record = world != nullptr ? world->GetFleet().GetShipSlotRecord(slot) : nullptr;
    if (record == nullptr)
        return false;
    record->m_hullHealth = hull;
    return true;
}

int32_t CCampaignWorld::GetShipSlotHull(int32_t slot) const
{
    CGameWorld* world = GetWorld();
    const CShipSlotRecord* record = world != nullptr ? world->GetFleet().GetShipSlotRecord(slot) : nullptr;
    return record != nullptr ? record->m_hullHealth : 0;
}

bool CCampaignWorld::AddToStores(int32_t componentType, int32_t definition)
{
    CZoneManager* zones = Zones();
    return zones != nullptr && zones->GetStationEconomy().AddToStores(componentType, definition);
}

void CCampaignWorld::SetDifficulty(int32_t difficulty)
{
    // Clamped into 0 to 2: 5 becomes 2 and -1 becomes 0.
    m_difficulty = std::min(std::max(difficulty, 0), kDifficulties - 1);
    if (CZoneManager* zones = Zones())
        zones->GetStationEconomy().GetCard().m_difficulty = m_difficulty;
}

void CCampaignWorld::FillRecordCard()
{
    if (CZoneManager* zones = Zones())
        zones->FillRecordCard();
}

CRecordCard* CCampaignWorld::GetCurrentCard()
{
    CZoneManager* zones = Zones();
    return zones != nullptr ? &zones->GetStationEconomy().GetCard() : nullptr;
}

int32_t CCampaignWorld::GetScore() const
{
    const CRecordCard* card = GetCurrentCard();
    // Without a card the flow's own score, which SetUpNewGame resets to 0, is used.
    return card != nullptr ? static_cast<int32_t>(card->m_score) : m_score;
}

void CCampaignWorld::AddScore(int32_t points)
{
    if (CRecordCard* card = GetCurrentCard())
        card->m_score += static_cast<uint32_t>(points);
    else
        m_score += points;
}

void CCampaignWorld::InsertRecord()
{
    // Nothing is inserted without a current card.
    if (CRecordCard* card = GetCurrentCard())
        m_records.InsertRecord(*card);
}

CShipConfig* CCampaignWorld::GetDesign(int32_t storageSlot)
{
    CComponentLibrary* library = GetLibrary();
    return library != nullptr ? library->GetShipConfig(storageSlot) : nullptr;
}

int32_t CCampaignWorld::GetDesignHullHealth(int32_t storageSlot)
{
    const CShipConfig* design = GetDesign(storageSlot);
    const CHullDef* hull = design != nullptr ? design->GetHullDef() : nullptr;
    return hull != nullptr ? static_cast<int32_t>(hull->m_health) : 0;
}

bool CCampaignWorld::GetHullCost(int32_t definition, float (&cost)[3])
{
    CComponentLibrary* library = GetLibrary();
    const CComponentCategory* hulls = library != nullptr ? library->GetCategory(COMPONENT_HULL) : nullptr;
    const CComponentDef* hull = hulls != nullptr ? hulls->GetItem(definition) : nullptr;
    // On false the cost array is left untouched; on true its three entries are the definition's
    // cost x, y and z.
    if (hull == nullptr)
        return false;
    cost[0] = hull->m_cost.x;
    cost[1] = hull->m_cost.y;
    cost[2] = hull->m_cost.z;
    return true;
}
