/*
 * Holds the station's side of the running game: the gem stock, crew, fleet slot records, station
 * health, turret slots, the stores, the research categories, the two timed projects with their
 * cost histories, and the record card. The stores are a fixed array of slots, each holding one
 * component type and definition with a count, and FindFirstInStores and FindNextInStores share one
 * cursor over them. UpdateProjects drives AdvanceProject, which turns the time since a project's
 * last history sample into a budget with ProjectBudget and spends it with PayFromStock. Once the
 * constructor subscribes, game events reach OnGameEvent, and WriteSection and ReadSection keep the
 * whole section in the saved game, ReadSection checking all of it before anything is replaced.
 */
#include "stationeconomy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "componentlibrary.h"
#include "file.h"
#include "hulldef.h"
#include "objectfactory.h"
#include "pendingsalvage.h"
#include "random.h"
#include "savetags.h"
#include "stringtable.h"

namespace
{
// Status lines of the projects.
constexpr StringHandle kNotStartedText = 0x25000003;
// The status line's room, its terminator included.
constexpr size_t kStatusUnits = 49;
// Categories the saved game's versions hold: without a tag 17, with "V14" 18, with "V4e" 19.
constexpr int32_t kOldestCategoryCount = 17;
// Only a floor: a file with "V4e" already reads every category, and only such a file holds the
// turret kind bytes.
constexpr int32_t kGemTurretCategoryCount = 18;
constexpr int32_t kNewGameCrew = 5;

// The text of a string handle, as a project's status line holds it.
std::u16string StatusText(StringHandle handle)
{
    // The line is empty when the table, the string or its buffer is missing. A longer text keeps
    // its first 48 units, one less than the room, so the terminator still fits: a 60-unit text is
    // cut to 48.
    const CWideString* text = nullptr;
    if (g_pStringTable == nullptr || !g_pStringTable->GetString(handle, text) || text == nullptr ||
        text->GetBuffer() == nullptr)
        return std::u16string();
    std::u16string status(text->GetBuffer());
    if (status.size() >= kStatusUnits)
        status.resize(kStatusUnits - 1);
    return status;
}

// Used by ReadVector, so a cost or remainder in the file that is infinite or not a number makes
// the section unreadable.
bool IsFinite(const CVector3& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

// The paying step treats a remainder below one gem of every kind as fully paid.
bool AllBelowOne(const CVector3& value)
{
    return value.x < 1.0f && value.y < 1.0f && value.z < 1.0f;
}

// Each component below 1 becomes 0: less than a gem is nothing left to pay.
void DropFractions(CVector3& value)
{
    for (float* part : {&value.x, &value.y, &value.z})
        if (*part < 1.0f)
            *part = 0.0f;
}

// Any row of the category table is accepted, the NONE row included; callers that need a real
// component also compare with COMPONENT_NONE.
bool IsCategory(int32_t type)
{
    return type >= 0 && type < CStationEconomy::kCategories;
}

bool IsDefinitionIndex(int32_t definition)
{
    return definition >= 0 && definition < CComponentCategory::kMaxDefs;
}

bool WriteVector(CFileBase& file, const CVector3& value)
{
    return file.WriteVector3(value.x, value.y, value.z);
}

bool ReadVector(CFileBase& file, CVector3& value)
{
    return file.ReadVector3(value.x, value.y, value.z) && IsFinite(value);
}

// Any nonzero byte reads as true.
bool ReadFlag(CFileBase& file, bool& flag)
{
    uint8_t byte = 0;
    if (!file.ReadByte(byte))
        return false;
    flag = byte != 0;
    return true;
}

// A new game's research: availability, level, limit and the costs of the upgrades from levels
// 1 to 5. A level of -2 leaves the category's level and limit as they were.
struct CNewGameCategory
{
    bool m_available;
    int32_t m_level;
    int32_t m_limit;
    // Row n - 1 is the cost of the upgrade from level n to n + 1, and rows past the initializer
    // are zero. Example: the engine's first row {25, 7, 3} becomes cost 1, the price of going from
    // level 1 to 2.
    float m_costs[5][3];
};
// A level of kKeep also skips the costs; only the availability is set.
constexpr int32_t kKeep = -2;
// clang-format off
constexpr CNewGameCategory kNewGameCategories[CStationEconomy::kCategories] = {
    {false, kKeep, kKeep, {}},                                                                      // NONE
    {true, 1, 3, {{25, 7, 3}, {50, 15, 7}, {75, 25, 12}}},                                          // ENGINE
    {true, 1, 3, {{25, 7, 3}, {50, 15, 7}, {75, 25, 12}}},                                          // GENERATOR
    {true, 1, 3, {{25, 7, 3}, {75, 30, 15}, {100, 50, 25}}},                                        // BATTERY
    {true, 1, 3, {{25, 7, 3}, {50, 25, 12}, {100, 50, 25}}},                                        // PROJECTILE GUN
    {true, 1, 2, {{50, 25, 12}, {100, 50, 25}}},                                                    // MISSILE
    {false, kKeep, kKeep, {}},                                                                      // ANY_WEAPON
    {true, 3, 4, {{50, 0, 0}, {100, 50, 25}, {150, 75, 40}, {200, 100, 60}}},                       // HULL
    {true, 1, 2, {{50, 25, 12}, {100, 50, 25}}},                                                    // GRAVITY_BEAM
    {false, 1, 3, {{50, 0, 0}, {100, 50, 25}, {150, 75, 40}}},                                      // SHIELD
    {false, 1, 2, {{75, 50, 25}, {100, 75, 50}}},                                                   // BOMB
    {true, 1, 5, {{25, 12, 6}, {50, 25, 12}, {75, 50, 25}, {100, 75, 50}, {125, 100, 75}}},         // STATION_WEAPON
    {false, 1, 2, {{75, 25, 0}, {100, 50, 25}}},                                                    // DRONE
    {false, 1, 3, {{75, 50, 25}, {100, 75, 50}, {150, 100, 75}}},                                   // LASER
    {false, 1, 3, {{50, 25, 12}, {75, 50, 25}, {100, 75, 50}}},                                     // PINBEAM
    {true, 1, 0, {}},                                                                               // AMMO_MISSILE
    {false, 1, 0, {}},                                                                              // AMMO_BOMB
    {true, 1, 0, {}},                                                                               // CARGO
    {true, 1, 1, {{25, 12, 8}}},                                                                    // STATION_VAC
};
// clang-format on
} // namespace

CStationEconomy::CStationEconomy()
{
    // A new turret slot is a weapon's; a reset leaves the kind alone.
    for (CStationTurretSlot& slot : m_turretSlots)
        slot.m_weapon = true;
    Reset(false);
    // From here on OnGameEvent receives the game's events, which feed the card and the fleet slot
    // records.
    m_events.Subscribe(*this);
}

CStationEconomy::~CStationEconomy() = default;

// A library set on the economy wins; otherwise the current level's is used.
const CComponentLibrary* CStationEconomy::GetComponentLibrary() const
{
    return m_pLibrary != nullptr ? m_pLibrary : GetLevelComponentLibrary();
}

const CComponentDef* CStationEconomy::FindDefinition(int32_t type, int32_t definition) const
{
    const CComponentLibrary* library = GetComponentLibrary();
    const CComponentCategory* category = library != nullptr ? library->GetCategory(type) : nullptr;
    return category != nullptr ? category->GetItem(definition) : nullptr;
}

// The full hull health of the design in that fleet slot, or 0 when there is no library, design or
// hull; a health above the int32 range is cut to its maximum.
int32_t CStationEconomy::GetHullHealth(int32_t fleetSlot) const
{
    const CComponentLibrary* library = GetComponentLibrary();
    const CShipConfig* design = library != nullptr ? library->GetShipConfig(fleetSlot) : nullptr;
    const CHullDef* hull = design != nullptr ? design->GetHullDef() : nullptr;
    if (hull == nullptr)
        return 0;
    return static_cast<int32_t>(std::min<uint32_t>(hull->m_health, std::numeric_limits<int32_t>::max()));
}

// Research levels, limits and costs survive a reset and only availability goes; SetNewGameDefaults
// and ReadSection are where they are set. A station maximum health of -1 makes GetStationHealth
// answer false, and an iteration index of -1 ends any walk through the stores.
void CStationEconomy::Reset(bool keepDifficulty)
{
    // The whole record goes: kills and flight time of a ship from another game would rank a new
    // design wrongly.
    for (CShipSlotRecord& record : m_shipSlots)
        record.Clear();
    for (int32_t& stock : m_gems)
        stock = 0;
    m_stationCrew = 0;
    m_aliensDelivered = 0;
    m_currentShipSlot = 0;
    m_stationMaxHealth = -1;
    m_stationHealth = -1;
    for (CStationTurretSlot& slot : m_turretSlots)
    {
        slot.m_built = false;
        slot.m_definition = 0;
    }
    for (CStoreSlot& slot : m_stores)
        slot = CStoreSlot();
    for (CResearchCategory& category : m_categories)
        category.m_available = false;
    m_upgradeHistory.Clear();
    m_manufactureHistory.Clear();
    m_upgrade.Clear();
    m_manufacture.Clear();
    // Both projects show the not-started line; ReadSection keeps these lines for the projects it
    // loads.
    m_upgrade.m_status = StatusText(kNotStartedText);
    m_manufacture.m_status = m_upgrade.m_status;
    m_graph.ClearRequest();
    m_card.Reset(keepDifficulty);
    m_iterType = 0;
    m_iterIndex = -1;
    g_pendingSalvage.Clear();
}

// Every category gets the table's availability; level, limit and costs only where the level is not
// kKeep. Cost 0 becomes the placeholder (1, 0, 0) and costs past a row's entries are zero.
// Example: the hull starts at level 3 with limit 4, so its first upgrade costs cost 3, (150, 75,
// 40). Project start times and status lines are not touched.
void CStationEconomy::SetNewGameDefaults()
{
    for (int32_t i = 0; i < kCategories; ++i)
    {
        const CNewGameCategory& start = kNewGameCategories[i];
        CResearchCategory& category = m_categories[static_cast<size_t>(i)];
        category.m_available = start.m_available;
        if (start.m_level == kKeep)
            continue;
        category.m_level = start.m_level;
        category.m_limit = start.m_limit;
        category.m_costs[0] = CVector3(1.0f, 0.0f, 0.0f);
        for (int32_t n = 1; n < CResearchCategory::kNumCosts; ++n)
        {
            const float* cost = start.m_costs[n - 1];
            category.m_costs[n] = CVector3(cost[0], cost[1], cost[2]);
        }
    }
    m_upgrade.m_remaining = CVector3(0.0f);
    m_manufacture.m_remaining = CVector3(0.0f);
    m_upgrade.m_rate = 0;
    m_manufacture.m_rate = 0;
    m_upgrade.m_category = 0;
    m_manufacture.m_type = 0;
    m_manufacture.m_definition = 0;
    m_manufacture.m_count = 0;
    m_upgrade.m_hold = false;
    m_manufacture.m_hold = false;
    m_stationCrew = kNewGameCrew;
    m_aliensDelivered = 0;
    g_pendingSalvage.Clear();
}

// Gems.

bool CStationEconomy::AddGems(const CVector3& amounts)
{
    // Room is what each kind lacks of kMaxGems; the call fails only when all three kinds are full.
    float room[kGemKinds];
    for (int32_t k = 0; k < kGemKinds; ++k)
        room[k] = static_cast<float>(kMaxGems - m_gems[k]);
    if (room[0] <= 0.0f && room[1] <= 0.0f && room[2] <= 0.0f)
        return false;
    // Refunds give back half; nothing negative, and nothing that is not a number.
    const auto half = [](float amount) { return amount > 0.0f ? std::min(amount, 1.0e6f) * 0.5f : 0.0f; };
    float x = half(amounts.x);
    float y = half(amounts.y);
    float z = half(amounts.z);
    // What a kind has no room for spills into the next rarer kind at half, very rare gems past
    // their room are lost, and fractions are cut off when added. Example: with room for 10 normal,
    // an amount of 40 normal halves to 20, 10 are stored and (20 - 10) * 0.5 = 5 more go to rare.
    if (room[0] < x)
    {
        y += (x - room[0]) * 0.5f;
        x = room[0];
    }
    m_gems[0] += static_cast<int32_t>(x);
    if (room[1] < y)
    {
        z += (y - room[1]) * 0.5f;
        y = room[1];
    }
    m_gems[1] += static_cast<int32_t>(y);
    if (room[2] < z)
        z = room[2];
    m_gems[2] += static_cast<int32_t>(z);
    for (int32_t& stock : m_gems)
        stock = std::clamp(stock, 0, kMaxGems);
    return true;
}

// Takes one gem at a time until the value taken reaches wanted or every kind is empty, and answers
// at most wanted. Example: wanted 2 with only very rare gems in stock: one gem worth 3 is taken
// and 2 is answered.
int32_t CStationEconomy::PayGems(int32_t wanted)
{
    // Paying nothing takes nothing.
    if (wanted <= 0)
        return 0;
    int32_t paid = 0;
    bool taken = true;
    while (taken && paid < wanted)
    {
        // The fullest kind; ties go to the rarer kind.
        int32_t kind = 0;
        if (m_gems[2] >= m_gems[0] && m_gems[2] >= m_gems[1])
            kind = 2;
        else if (m_gems[1] >= m_gems[0] && m_gems[1] >= m_gems[2])
            kind = 1;
        // When the fullest kind is empty so are the others, and the loop ends.
        taken = m_gems[kind] > 0;
        if (taken)
        {
            --m_gems[kind];
            paid += kind + 1;
        }
    }
    return std::min(paid, wanted);
}

// True when any kind the cost asks for has at least one gem; it does not check that the stock
// covers the cost.
bool CStationEconomy::HasGemsFor(const CVector3& cost) const
{
    return (cost.x > 0.0f && m_gems[0] > 0) || (cost.y > 0.0f && m_gems[1] > 0) || (cost.z > 0.0f && m_gems[2] > 0);
}

int32_t CStationEconomy::GetGemStock(int32_t kind)
{
    return kind >= 0 && kind < kGemKinds ? m_gems[kind] : 0;
}

void CStationEconomy::SetGemStock(int32_t kind, int32_t count)
{
    if (kind >= 0 && kind < kGemKinds)
        m_gems[kind] = std::clamp(count, 0, kMaxGems);
}

// Fleet slots, crew, the station.

int32_t* CStationEconomy::GetShipSlotHull(int32_t slot)
{
    CShipSlotRecord* record = GetShipSlotRecord(slot);
    return record != nullptr ? &record->m_hullHealth : nullptr;
}

CShipSlotRecord* CStationEconomy::GetShipSlotRecord(int32_t slot)
{
    return slot >= 0 && slot < kShipSlots ? &m_shipSlots[static_cast<size_t>(slot)] : nullptr;
}

bool CStationEconomy::SetCurrentShipSlot(int32_t slot)
{
    if (slot < 0 || slot >= kShipSlots)
        return false;
    m_currentShipSlot = slot;
    return true;
}

// False when the design's full hull is unknown (0).
bool CStationEconomy::IsShipSlotDamaged()
{
    const int32_t full = GetHullHealth(m_currentShipSlot);
    return full > 0 && m_shipSlots[static_cast<size_t>(m_currentShipSlot)].m_hullHealth < full;
}

void CStationEconomy::AddCrew(int32_t crew, int32_t friendlyAliens)
{
    // Negative amounts remove crew or aliens; neither count goes below 0.
    m_stationCrew = std::max(0, m_stationCrew + crew);
    m_aliensDelivered = std::max(0, m_aliensDelivered + friendlyAliens);
}

bool CStationEconomy::GetStationHealth(int32_t& health, int32_t& maximum)
{
    // A negative maximum, as after Reset, means the station's health is not known and the outputs
    // are left alone.
    if (m_stationMaxHealth < 0)
        return false;
    health = m_stationHealth;
    maximum = m_stationMaxHealth;
    return true;
}

void CStationEconomy::SetStationHealth(int32_t health, int32_t maximum)
{
    m_stationHealth = health;
    m_stationMaxHealth = maximum;
}

CStationTurretSlot* CStationEconomy::GetTurretSlot(int32_t slot)
{
    return slot >= 0 && slot < kStationTurretSlotCount ? &m_turretSlots[static_cast<size_t>(slot)] : nullptr;
}

int32_t CStationEconomy::GetTurretDefinitionCount()
{
    // Each slot indexes the category of its kind; a definition must exist in all of them.
    const CComponentLibrary* library = GetComponentLibrary();
    if (library == nullptr)
        return 0;
    int32_t count = std::numeric_limits<int32_t>::max();
    for (const CStationTurretSlot& slot : m_turretSlots)
    {
        const CComponentCategory* category =
            library->GetCategory(slot.m_weapon ? COMPONENT_STATION_WEAPON : COMPONENT_STATION_VAC);
        // Example: one weapon slot over a category of 5 definitions and one vacuum slot over a
        // category of 2 give 2; a missing category gives 0.
        count = std::min(count, category != nullptr ? category->GetCount() : 0);
    }
    return count;
}

bool CStationEconomy::ReturnTurretToStores(int32_t slot)
{
    CStationTurretSlot* turret = GetTurretSlot(slot);
    // An empty slot, or stores with no room, leaves the turret built and answers false.
    if (turret == nullptr || !turret->m_built)
        return false;
    const int32_t type = turret->m_weapon ? COMPONENT_STATION_WEAPON : COMPONENT_STATION_VAC;
    if (!AddToStores(type, static_cast<int32_t>(std::min<uint32_t>(turret->m_definition, INT32_MAX))))
        return false;
    turret->m_built = false;
    return true;
}

// The stores.

bool CStationEconomy::AddToStores(int32_t type, int32_t definition)
{
    // Only real components are stored: an empty pod or an index past a category is refused.
    if (type <= COMPONENT_NONE || !IsCategory(type) || !IsDefinitionIndex(definition))
        return false;
    // A component already held only counts up; a count at the int32 maximum refuses another.
    const int32_t held = FindStoreSlot(type, definition);
    if (held >= 0)
    {
        CStoreSlot& slot = m_stores[static_cast<size_t>(held)];
        if (slot.m_count == std::numeric_limits<int32_t>::max())
            return false;
        ++slot.m_count;
        return true;
    }
    // A new component takes the highest free slot.
    for (int32_t i = kStoreSlots - 1; i >= 0; --i)
    {
        CStoreSlot& slot = m_stores[static_cast<size_t>(i)];
        if (slot.m_used)
            continue;
        slot = CStoreSlot{type, definition, 1, true};
        return true;
    }
    return false;
}

bool CStationEconomy::HasRoomInStores(const CStoreItem* items, int32_t count) const
{
    if (items == nullptr || count <= 0)
        return true;
    int32_t free = 0;
    for (const CStoreSlot& slot : m_stores)
        if (!slot.m_used)
            ++free;
    // Each component not held yet needs a slot of its own, however many of it come.
    int32_t needed = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const CStoreItem& item = items[i];
        if (item.m_type <= COMPONENT_NONE || !IsCategory(item.m_type) || !IsDefinitionIndex(item.m_definition))
            return false;
        // A component counts as seen when a used slot already holds it or an earlier item names
        // it. Example: items A, A, B with A held and one free slot need one slot, so there is
        // room.
        bool seen = false;
        for (const CStoreSlot& slot : m_stores)
            seen = seen || (slot.m_used && slot.m_type == item.m_type && slot.m_definition == item.m_definition);
        for (int32_t j = 0; j < i && !seen; ++j)
            seen = items[j].m_type == item.m_type && items[j].m_definition == item.m_definition;
        if (!seen)
            ++needed;
    }
    return needed <= free;
}

int32_t CStationEconomy::FindStoreSlot(int32_t componentType, int32_t definition)
{
    for (int32_t i = 0; i < kStoreSlots; ++i)
    {
        const CStoreSlot& slot = m_stores[static_cast<size_t>(i)];
        if (slot.m_used && slot.m_type == componentType && slot.m_definition == definition)
            return i;
    }
    return -1;
}

bool CStationEconomy::TakeFromStores(int32_t componentType, int32_t definition)
{
    const int32_t index = FindStoreSlot(componentType, definition);
    if (index < 0)
        return false;
    CStoreSlot& slot = m_stores[static_cast<size_t>(index)];
    // The slot of the last one is released whole, ready for another component.
    if (--slot.m_count <= 0)
        slot = CStoreSlot();
    return true;
}

int32_t CStationEconomy::FindFirstInStores(int32_t type)
{
    // Starts the walk that FindNextInStores continues; the type and the position found stay in the
    // cursor fields until the next call.
    m_iterType = type;
    m_iterIndex = -1;
    for (int32_t i = 0; i < kStoreSlots; ++i)
    {
        const CStoreSlot& slot = m_stores[static_cast<size_t>(i)];
        if (slot.m_used && slot.m_type == type)
        {
            m_iterIndex = i;
            return i;
        }
    }
    return -1;
}

int32_t CStationEconomy::FindNextInStores()
{
    // With no walk started or the last slot reached there is nothing more. A failed search leaves
    // the cursor where it was, so later calls keep answering -1.
    if (m_iterIndex < 0 || m_iterIndex >= kStoreSlots - 1)
        return -1;
    for (int32_t i = m_iterIndex + 1; i < kStoreSlots; ++i)
    {
        const CStoreSlot& slot = m_stores[static_cast<size_t>(i)];
        if (slot.m_used && slot.m_type == m_iterType)
        {
            m_iterIndex = i;
            return i;
        }
    }
    return -1;
}

int32_t CStationEconomy::CountUsedStoreSlots() const
{
    return static_cast<int32_t>(
        std::count_if(m_stores.begin(), m_stores.end(), [](const CStoreSlot& slot) { return slot.m_used; }));
}

const CStoreSlot* CStationEconomy::GetStoreSlot(int32_t slot) const
{
    return slot >= 0 && slot < kStoreSlots ? &m_stores[static_cast<size_t>(slot)] : nullptr;
}

// Salvage.

bool CStationEconomy::AwardNextSalvage()
{
    CPendingSalvage::CEntry entry;
    // The newest pending salvage goes first; only with none pending is something chosen at random.
    if (!g_pendingSalvage.PeekNewest(entry))
        return AwardRandomSalvage();
    // With no room in the stores the entry stays pending and false is answered.
    if (!AddToStores(entry.m_type, entry.m_definition))
        return false;
    g_pendingSalvage.DropNewest();
    return true;
}

bool CStationEconomy::AwardRandomSalvage()
{
    int32_t candidates[kCategories];
    int32_t count = 0;
    for (int32_t i = 0; i < kCategories; ++i)
    {
        const CResearchCategory& category = m_categories[static_cast<size_t>(i)];
        // Candidates are the offered categories with a level other than -1, hulls excepted; with
        // none, nothing is awarded and true is answered.
        if (category.m_available && category.m_level != -1 && i != COMPONENT_HULL)
            candidates[count++] = i;
    }
    if (count == 0)
        return true;
    const int32_t type = candidates[Random() % count];
    int32_t models = m_categories[static_cast<size_t>(type)].m_level;
    // Only models the level's parts define (research may run ahead of a level's library).
    if (const CComponentLibrary* library = GetComponentLibrary())
        if (const CComponentCategory* category = library->GetCategory(type))
            models = std::min(models, category->GetCount());
    // Example: level 3 with a library category of 2 definitions chooses definition 0 or 1; with no
    // models definition 0 is tried.
    const int32_t definition = models > 0 ? Random() % models : 0;
    return AddToStores(type, definition);
}

// Research and the timed projects.

CResearchCategory* CStationEconomy::GetCategory(int32_t category)
{
    return IsCategory(category) ? &m_categories[static_cast<size_t>(category)] : nullptr;
}

bool CStationEconomy::PassesZoneGate(int32_t category) const
{
    if (!IsCategory(category))
        return false;
    // Difficulty 0 lifts the gate for every category.
    if (m_card.m_difficulty == 0)
        return true;
    int32_t bonus = 0;
    if (category == COMPONENT_WEAPON_PROJECTILE_GUN || category == COMPONENT_STATION_VAC)
        bonus = 1;
    else if (category == COMPONENT_HULL || category == COMPONENT_STATION_WEAPON)
        bonus = 2;
    // Example: the hull at level 3 after one zone completed passes, since 3 <= 1 + 2.
    return m_categories[static_cast<size_t>(category)].m_level <= m_card.m_zonesCompleted + bonus;
}

bool CStationEconomy::IsResearchAvailable() const
{
    for (int32_t i = 0; i < kCategories; ++i)
    {
        const CResearchCategory& category = m_categories[static_cast<size_t>(i)];
        // Research is offered when any category passes its gate, is available, has a level other
        // than -1 and still has that level within its limit.
        if (PassesZoneGate(i) && category.m_available && category.m_level != -1 &&
            category.m_level <= category.m_limit)
            return true;
    }
    return false;
}

bool CStationEconomy::StartUpgrade(int32_t category, uint32_t now)
{
    if (!IsCategory(category))
        return false;
    // A start time of 0 would read as no project.
    const uint32_t start = std::max<uint32_t>(now, 1);
    // Neither the zone gate nor the limit is checked here.
    m_upgrade.m_remaining = m_categories[static_cast<size_t>(category)].GetCost(
        m_categories[static_cast<size_t>(category)].m_level);
    m_upgrade.m_category = category;
    m_upgrade.m_start = start;
    m_upgrade.m_hold = false;
    // Restart gives the history the first sample the paying step measures from.
    m_upgradeHistory.Restart(start);
    return true;
}

bool CStationEconomy::StartManufacture(int32_t type, int32_t definition, int32_t count, uint32_t now)
{
    const CComponentDef* def = IsCategory(type) ? FindDefinition(type, definition) : nullptr;
    if (def == nullptr || count < 1)
        return false;
    const uint32_t start = std::max<uint32_t>(now, 1);
    m_manufacture.m_type = type;
    m_manufacture.m_definition = definition;
    m_manufacture.m_count = count;
    m_manufacture.m_start = start;
    m_manufacture.m_hold = false;
    // The shown remainder covers every copy. Example: a cost of (10, 5, 0) and 3 copies show (30,
    // 15, 0).
    m_manufacture.m_remaining = def->m_cost * static_cast<float>(count);
    m_manufactureHistory.Restart(start);
    return true;
}

void CStationEconomy::StopProject(bool upgrade)
{
    if (upgrade)
        m_upgrade.Clear();
    else
        m_manufacture.Clear();
    // The status line stays.
    History(upgrade).Clear();
}

// For a manufacture this is one copy's cost, since copies are paid one after another.
CVector3 CStationEconomy::GetProjectCost(bool upgrade) const
{
    if (upgrade)
    {
        if (!IsCategory(m_upgrade.m_category))
            return CVector3(0.0f);
        const CResearchCategory& category = m_categories[static_cast<size_t>(m_upgrade.m_category)];
        return category.GetCost(category.m_level);
    }
    const CComponentDef* def = FindDefinition(m_manufacture.m_type, m_manufacture.m_definition);
    return def != nullptr ? def->m_cost : CVector3(0.0f);
}

bool CStationEconomy::CanManufactureInto() const
{
    const CStoreItem copy{m_manufacture.m_type, m_manufacture.m_definition};
    // A copy can go into the stores when one is still to build and its component is either held
    // already or a slot is free.
    return m_manufacture.m_count >= 1 && HasRoomInStores(&copy, 1);
}

bool CStationEconomy::UpdateProjects(uint32_t now)
{
    if (m_upgrade.m_start != 0)
        AdvanceProject(true, now);
    if (m_manufacture.m_start != 0)
        AdvanceProject(false, now);
    // Always true.
    return true;
}

void CStationEconomy::AdvanceProject(bool upgrade, uint32_t now)
{
    const uint32_t start = upgrade ? m_upgrade.m_start : m_manufacture.m_start;
    if (start == 0)
        return;
    CCostHistory& history = History(upgrade);
    // A running project always has its first sample.
    if (history.GetCount() <= 0)
        history.Restart(start);
    // A copy with nowhere to go waits, unpaid, until the stores have room: nothing finished
    // is ever lost.
    if (!upgrade && !CanManufactureInto())
        return;
    const CCostSample last = history.GetLast();
    // Time since the last sample; a sample is appended only when something is paid, so short
    // frames add up until a step is due.
    const uint32_t elapsed = now - last.m_time;
    // What is left of the current level or copy: its cost less the total paid in the last sample.
    CVector3 remaining = GetProjectCost(upgrade) - last.m_paid;
    const int32_t rate = upgrade ? m_upgrade.m_rate : m_manufacture.m_rate;
    // Example: 2 crew after 30000 ms earn 2 * 30000 / 10000 = 6; with (4, 1, 0) left, worth 6, the
    // budget is 6. PayFromStock then takes 1 rare for 2 and 4 normal for 4, nothing is left, and
    // the level or copy completes.
    const int32_t budget = ProjectBudget(elapsed, rate, remaining);
    // Nothing is paid before kPayInterval has passed since the last sample.
    if (budget <= 0 || elapsed < kPayInterval)
        return;
    // A held project pays nothing; its waiting time keeps growing.
    if (upgrade ? m_upgrade.m_hold : m_manufacture.m_hold)
        return;
    // Held steps append no sample, so a lifted hold pays for all the time since the last one,
    // capped at the worth left.
    const CVector3 before = remaining;
    // An unchanged budget means no gem could be taken: nothing is recorded and the wait goes on.
    if (PayFromStock(budget, remaining, m_gems) == budget)
        return;

    if (AllBelowOne(remaining))
    {
        // The payment that completes a level or copy is not recorded.
        if (upgrade)
        {
            // The history is not cleared here; the next StartUpgrade restarts it.
            ++m_categories[static_cast<size_t>(m_upgrade.m_category)].m_level;
            m_upgrade.m_start = 0;
            m_upgrade.m_rate = 0;
            m_upgrade.m_remaining = CVector3(0.0f);
            return;
        }
        // Room was checked before paying, by CanManufactureInto.
        AddToStores(m_manufacture.m_type, m_manufacture.m_definition);
        if (--m_manufacture.m_count > 0)
        {
            // The shown total already lacks what this copy was paid before, so taking off what was
            // still owed on it leaves the cost of the copies to come. Example: 3 copies costing 10
            // normal gems show 30; after 4 paid on the first they show 26, and removing the 6
            // still owed leaves 20.
            m_manufacture.m_remaining -= before;
            if (AllBelowOne(m_manufacture.m_remaining))
                m_manufacture.m_remaining = CVector3(0.0f);
            const uint32_t next = std::max<uint32_t>(now, 1);
            // The next copy is paid from a fresh history starting now.
            history.Restart(next);
            m_manufacture.m_start = next;
        }
        else
        {
            m_manufacture.m_start = 0;
            m_manufacture.m_rate = 0;
            m_manufacture.m_remaining = CVector3(0.0f);
        }
        return;
    }

    // Short of completion the payment is shown, a kind left below one gem shows as 0, and a sample
    // with the new total paid is appended at now, which starts the next wait.
    const CVector3 paidNow = before - remaining;
    CVector3& shown = upgrade ? m_upgrade.m_remaining : m_manufacture.m_remaining;
    shown -= paidNow;
    DropFractions(shown);
    history.Append(last.m_paid + paidNow, now);
}

void CStationEconomy::MoveProjectsToZoneClock(uint32_t oldZoneTime, uint32_t newZoneTime)
{
    for (bool upgrade : {true, false})
    {
        uint32_t& start = upgrade ? m_upgrade.m_start : m_manufacture.m_start;
        if (start == 0)
            continue;
        // The time the project has run is kept across the clock change. Example: a project started
        // at 20000 on an old clock at 50000 has run 30000; on a new clock at 100000 it starts at
        // 70000, on one at 10000 it starts at 1.
        const uint32_t spent = oldZoneTime - start;
        start = spent < newZoneTime ? newZoneTime - spent : 1;
        History(upgrade).Compact(start, newZoneTime);
    }
}

void CStationEconomy::ShowProjectGraph(const CVector2& position, const CVector2& size)
{
    m_graph.Show(position, size);
}

void CStationEconomy::DrawProjectGraphs()
{
    // Both projects are drawn from one graph request, which is cleared after both.
    m_graph.Draw(m_upgradeHistory, GetProjectCost(true), m_upgrade.m_rate, m_upgrade.m_start, true);
    m_graph.Draw(m_manufactureHistory, GetProjectCost(false), m_manufacture.m_rate, m_manufacture.m_start, false);
    m_graph.ClearRequest();
}

// The record card.

void CStationEconomy::FillCardFromWorld(CCardWorldFacts world)
{
    // The world facts arrive by copy; crew and the five research lines come from the economy, in
    // the card's line order.
    world.m_stationCrew = m_stationCrew;
    for (int32_t line = 0; line < CRecordCard::kNumResearchLines; ++line)
    {
        const CResearchCategory& category =
            m_categories[static_cast<size_t>(CRecordCard::kResearchLineCategories[line])];
        world.m_researchAvailable[line] = category.m_available;
        world.m_researchLevel[line] = category.m_level;
    }
    m_card.FillFromWorld(world);
}

void CStationEconomy::RetireDesign(const char* ident, bool destroyed)
{
    m_card.RetireDesign(ident, destroyed);
}

void CStationEconomy::RankDesigns()
{
    m_card.RankDesigns(GetComponentLibrary(), m_shipSlots.data(), kShipSlots);
}

void CStationEconomy::OnGameEvent(const CGameEvent& event)
{
    if (event.m_kind == GAME_EVENT_ENEMY_DESTROYED)
    {
        // A worm's segment is no kill of the pilot's: the zones' tallies count it.
        if (event.m_objectKind == OBJECT_KIND_WORM)
            return;
        ++m_card.m_kills;
        // Only a positive value adds to the score.
        if (event.m_value > 0)
            m_card.m_score += static_cast<uint32_t>(event.m_value);
        // The current fleet slot's kills are what RankDesigns hands to the card.
        ++m_shipSlots[static_cast<size_t>(m_currentShipSlot)].m_kills;
    }
    else if (event.m_kind == GAME_EVENT_GEM_DELIVERED)
    {
        ++m_card.m_gemsDelivered;
    }
}

// The saved game's section.

bool CStationEconomy::WriteSection(CFileBase& file)
{
    // Ranking first makes the written card carry the fleet's current kills and flight times.
    RankDesigns();
    // Always the newest layout: every category and the turret kind bytes follow, and ReadSection
    // must read the same fields in this order.
    if (!WriteTag(file, "V4e"))
        return false;
    for (int32_t value : {m_gems[0], m_gems[1], m_gems[2], m_stationCrew, m_aliensDelivered, m_currentShipSlot})
        if (!file.WriteInt(value))
            return false;
    // Only the first kSavedShipSlots slot records are kept.
    for (int32_t i = 0; i < kSavedShipSlots; ++i)
    {
        const CShipSlotRecord& record = m_shipSlots[static_cast<size_t>(i)];
        if (!file.WriteInt(record.m_hullHealth) || !file.WriteInt(record.m_kills) ||
            !file.WriteUInt(record.m_flightTime))
            return false;
    }
    if (!file.WriteInt(m_stationMaxHealth) || !file.WriteInt(m_stationHealth))
        return false;
    for (const CStationTurretSlot& slot : m_turretSlots)
        if (!file.WriteUInt(slot.m_definition) || !file.WriteByte(slot.m_built ? 1 : 0) ||
            !file.WriteByte(slot.m_weapon ? 1 : 0))
            return false;
    for (const CStoreSlot& slot : m_stores)
        if (!file.WriteUInt(static_cast<uint32_t>(slot.m_definition)) || !file.WriteUInt(static_cast<uint32_t>(slot.m_type)) ||
            !file.WriteUInt(static_cast<uint32_t>(slot.m_count)) || !file.WriteByte(slot.m_used ? 1 : 0))
            return false;
    for (const CResearchCategory& category : m_categories)
    {
        if (!file.WriteInt(category.m_level) || !file.WriteInt(category.m_limit) ||
            !file.WriteByte(category.m_available ? 1 : 0))
            return false;
        for (const CVector3& cost : category.m_costs)
            if (!WriteVector(file, cost))
                return false;
    }
    return m_upgradeHistory.Write(file) && WriteVector(file, m_upgrade.m_remaining) && file.WriteInt(m_upgrade.m_rate) &&
           file.WriteInt(m_upgrade.m_category) && file.WriteUInt(m_upgrade.m_start) &&
           file.WriteByte(m_upgrade.m_hold ? 1 : 0) && m_manufactureHistory.Write(file) &&
           WriteVector(file, m_manufacture.m_remaining) && file.WriteInt(m_manufacture.m_rate) &&
           file.WriteInt(m_manufacture.m_type) && file.WriteInt(m_manufacture.m_definition) &&
           file.WriteInt(m_manufacture.m_count) && file.WriteUInt(m_manufacture.m_start) &&
           file.WriteByte(m_manufacture.m_hold ? 1 : 0) && m_card.Write(file);
}

bool CStationEconomy::ReadSection(CFileBase& file)
{
    // Everything is read into copies and taken only once the whole section has been read and
    // checked.
    int32_t categoryCount = ReadOptionalTag(file, "V4e") ? kCategories : kOldestCategoryCount;
    if (ReadOptionalTag(file, "V14") && categoryCount < kGemTurretCategoryCount)
        categoryCount = kGemTurretCategoryCount;

    // Categories start from the current ones with nothing offered; cargo and station vacuum get
    // their new-game values here, which stand if the file does not hold those categories.
    auto categories = m_categories;
    for (CResearchCategory& category : categories)
        category.m_available = false;
    CResearchCategory& cargo = categories[COMPONENT_CARGO];
    cargo.m_available = true;
    cargo.m_level = 1;
    cargo.m_limit = 0;
    CResearchCategory& vacuum = categories[COMPONENT_STATION_VAC];
    vacuum.m_available = true;
    vacuum.m_level = 1;
    vacuum.m_limit = 1;
    vacuum.m_costs[1] = CVector3(25.0f, 12.0f, 8.0f);

    int32_t gems[kGemKinds] = {};
    int32_t crew = 0;
    int32_t aliens = 0;
    int32_t currentSlot = 0;
    for (int32_t* value : {&gems[0], &gems[1], &gems[2], &crew, &aliens, &currentSlot})
        if (!file.ReadInt(*value))
            return false;
    // Gem stocks outside 0 to kMaxGems, negative crew or aliens, or a fleet slot out of range
    // refuse the section.
    for (int32_t stock : gems)
        if (stock < 0 || stock > kMaxGems)
            return false;
    if (crew < 0 || aliens < 0 || currentSlot < 0 || currentSlot >= kShipSlots)
        return false;

    CShipSlotRecord slots[kSavedShipSlots];
    for (CShipSlotRecord& record : slots)
    {
        if (!file.ReadInt(record.m_hullHealth) || !file.ReadInt(record.m_kills) || !file.ReadUInt(record.m_flightTime))
            return false;
        // A saved slot never comes back with a hull below 1.
        record.m_hullHealth = std::max(record.m_hullHealth, 1);
    }
    int32_t stationMax = 0;
    int32_t stationHealth = 0;
    if (!file.ReadInt(stationMax) || !file.ReadInt(stationHealth))
        return false;

    auto turrets = m_turretSlots;
    for (CStationTurretSlot& slot : turrets)
    {
        // Files from before the gem turrets hold weapons only.
        slot.m_weapon = true;
        if (!file.ReadUInt(slot.m_definition) || !ReadFlag(file, slot.m_built) ||
            (categoryCount == kCategories && !ReadFlag(file, slot.m_weapon)))
            return false;
        // A turret's definition must be a definition index.
        if (slot.m_definition >= static_cast<uint32_t>(CComponentCategory::kMaxDefs))
            return false;
    }

    // Stores start empty: an unused slot takes none of the numbers read for it.
    decltype(m_stores) stores{};
    for (size_t i = 0; i < stores.size(); ++i)
    {
        CStoreSlot& slot = stores[i];
        uint32_t definition = 0;
        uint32_t type = 0;
        uint32_t count = 0;
        if (!file.ReadUInt(definition) || !file.ReadUInt(type) || !file.ReadUInt(count) || !ReadFlag(file, slot.m_used))
            return false;
        if (slot.m_used)
        {
            // A used slot names a real component, once.
            if (type == COMPONENT_NONE || type >= static_cast<uint32_t>(kCategories) ||
                definition >= static_cast<uint32_t>(CComponentCategory::kMaxDefs) ||
                count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
                return false;
            // A second used slot for the same component refuses the section; AddToStores never
            // makes one.
            for (size_t j = 0; j < i; ++j)
                if (stores[j].m_used && stores[j].m_type == static_cast<int32_t>(type) &&
                    stores[j].m_definition == static_cast<int32_t>(definition))
                    return false;
            slot.m_type = static_cast<int32_t>(type);
            slot.m_definition = static_cast<int32_t>(definition);
            slot.m_count = static_cast<int32_t>(count);
        }
    }

    for (int32_t i = 0; i < categoryCount; ++i)
    {
        CResearchCategory& category = categories[static_cast<size_t>(i)];
        if (!file.ReadInt(category.m_level) || !file.ReadInt(category.m_limit) ||
            !ReadFlag(file, category.m_available))
            return false;
        // The level counts models, which index a category's definitions.
        if (category.m_level < -1 || category.m_level > CComponentCategory::kMaxDefs)
            return false;
        for (CVector3& cost : category.m_costs)
            if (!ReadVector(file, cost))
                return false;
        // The gravity beam's limit and its cost from level 2 are set whatever the file holds.
        if (i == COMPONENT_GRAVITY_BEAM)
        {
            category.m_limit = 2;
            category.m_costs[2] = CVector3(100.0f, 50.0f, 25.0f);
        }
    }

    CCostHistory upgradeHistory;
    CCostHistory manufactureHistory;
    // The project copies start from the current projects.
    CUpgradeProject upgrade = m_upgrade;
    CManufactureProject manufacture = m_manufacture;
    if (!upgradeHistory.Read(file) || !ReadVector(file, upgrade.m_remaining) || !file.ReadInt(upgrade.m_rate) ||
        !file.ReadInt(upgrade.m_category) || !file.ReadUInt(upgrade.m_start) || !ReadFlag(file, upgrade.m_hold))
        return false;
    if (!manufactureHistory.Read(file) || !ReadVector(file, manufacture.m_remaining) ||
        !file.ReadInt(manufacture.m_rate) || !file.ReadInt(manufacture.m_type) ||
        !file.ReadInt(manufacture.m_definition) || !file.ReadInt(manufacture.m_count) ||
        !file.ReadUInt(manufacture.m_start) || !ReadFlag(file, manufacture.m_hold))
        return false;
    // Rates must not be negative, the project kinds must be categories, the definition an index
    // and the count not negative.
    if (upgrade.m_rate < 0 || !IsCategory(upgrade.m_category) || manufacture.m_rate < 0 ||
        !IsCategory(manufacture.m_type) || !IsDefinitionIndex(manufacture.m_definition) || manufacture.m_count < 0)
        return false;

    CRecordCard card = m_card;
    // A card that fails to read fails the whole section, and nothing has been replaced yet.
    if (!card.Read(file))
        return false;

    // Accepted: the economy of a reset game, then what the file holds.
    Reset(true);
    for (int32_t k = 0; k < kGemKinds; ++k)
        m_gems[k] = gems[k];
    m_stationCrew = crew;
    m_aliensDelivered = aliens;
    m_currentShipSlot = currentSlot;
    for (int32_t i = 0; i < kSavedShipSlots; ++i)
        m_shipSlots[static_cast<size_t>(i)] = slots[i];
    // The slots the file does not keep start with their designs' full hulls.
    for (int32_t i = kSavedShipSlots; i < kShipSlots; ++i)
        m_shipSlots[static_cast<size_t>(i)].m_hullHealth = GetHullHealth(i);
    m_stationMaxHealth = stationMax;
    m_stationHealth = stationHealth;
    m_turretSlots = turrets;
    m_stores = stores;
    m_categories = categories;
    m_upgradeHistory = upgradeHistory;
    m_manufactureHistory = manufactureHistory;
    // The status lines are the reset's not-started ones; the file holds none.
    upgrade.m_status = m_upgrade.m_status;
    manufacture.m_status = m_manufacture.m_status;
    m_upgrade = upgrade;
    m_manufacture = manufacture;
    m_card = card;
    return true;
}
