/*
 * Reads a ship design from a SHIP_CONFIG block and answers questions about it afterwards. Parse
 * checks the name, the hull, the storage slot and the pod count. ReadPods then fills the listed
 * records, AddEmptyRecordsForUncoveredSlots appends empty records for hull slots no record names,
 * and ReadWeaponGroup fills both groups. The first broken rule logs its reason through Refuse and
 * ends parsing. The editing helpers keep each pod index in at most one weapon group, and every
 * lookup resolves a record's type and index through the library the design was made with.
 */
#include "shipconfig.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "blocktree.h"
#include "componentdefs.h"
#include "componentlibrary.h"
#include "filelog.h"
#include "hulldef.h"

namespace
{
// A value holds at most 256 units, so this takes any text value whole.
using CValueText = char[CBlockValue::kMaxValue + 1];

// A cell of the grid: whole numbers 0 to 9 (NaN fails every compare).
bool IsGridCell(const CVector2& cell)
{
    for (float value : {cell.x, cell.y})
    {
        if (!(value >= 0.0f && value <= CShipConfig::kMaxCell) || std::floor(value) != value)
            return false;
    }
    return true;
}
} // namespace

// Searches only the first m_count items, so stale values past the count never match.
bool CWeaponGroup::Contains(int32_t podIndex) const
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        if (m_items[i] == podIndex)
            return true;
    }
    return false;
}

// Only the first occurrence goes; for example, items {4, 7, 9} with 7 removed become {4, 9} with a
// count of 2.
bool CWeaponGroup::Remove(int32_t podIndex)
{
    for (int32_t i = 0; i < m_count; ++i)
    {
        if (m_items[i] != podIndex)
            continue;
        for (int32_t j = i + 1; j < m_count; ++j)
            m_items[j - 1] = m_items[j];
        --m_count;
        return true;
    }
    return false;
}

CShipConfig::CShipConfig(const CComponentLibrary* library) : m_pLibrary(library)
{
}

// Always returns false, so a check can end with a single return of its result.
bool CShipConfig::Refuse(const char* fileName, const char* reason) const
{
    LogFileMessage("%s: ship design \"%s\" refused: %s", fileName, m_ident.c_str(), reason);
    return false;
}

bool CShipConfig::IsStorableIdent(const std::string& name)
{
    if (name.empty() || name.size() > static_cast<size_t>(kMaxIdent) || name.front() == ' ' ||
        name.back() == ' ' || name.front() == '{' || name.find("//") != std::string::npos)
        return false;
    // Control characters fail, and so does every byte above 126, whether char is signed or not, so
    // any non-ASCII character is refused.
    for (char c : name)
        if (c < 32 || c > 126)
            return false;
    return true;
}

bool CShipConfig::SetIdent(const std::string& name)
{
    if (!IsStorableIdent(name))
        return false;
    m_ident = name;
    return true;
}

bool CShipConfig::Parse(const CBlock& block, const char* fileName)
{
    CValueText text = {};
    // The name is optional; without it m_ident keeps what it already held.
    if (block.GetString("ident", text, sizeof text))
    {
        if (std::strlen(text) > static_cast<size_t>(kMaxIdent))
        {
            // The name is cut before logging, so the refusal message shows its first 63
            // characters.
            m_ident.assign(text, kMaxIdent);
            return Refuse(fileName, "its name is longer than 63 characters");
        }
        m_ident = text;
    }

    // A level without hulls refuses every design, even one that gives no hull value.
    const CComponentCategory* hulls = m_pLibrary->GetCategory(COMPONENT_HULL);
    if (hulls == nullptr || hulls->GetCount() == 0)
        return Refuse(fileName, "the level has no hulls");
    // Without a "hull" value, m_hull keeps the index it already held.
    if (block.GetString("hull", text, sizeof text))
        m_hull = hulls->FindDef(text);

    // The range check runs on whatever m_storageSlot holds afterwards, found or not.
    block.GetInt("storageSlot", m_storageSlot);
    if (m_storageSlot < 0 || m_storageSlot >= kNumStorageSlots)
        return Refuse(fileName, "its storage slot is not 0 to 7");

    block.GetInt("numPods", m_numPods);
    if (m_numPods < 0 || m_numPods > kMaxPods)
        return Refuse(fileName, "it has fewer than 0 or more than 35 pods");
    // The count read from the file is kept before empty records are appended, because weapon
    // groups may name only listed pods. Example: with numPods 5 and three appended records (8 in
    // all), an item of 6 is refused.
    const int32_t numListedPods = m_numPods;
    // The order matters: the listed records must be read before uncovered hull slots can be found,
    // and the groups are read last.
    if (!ReadPods(block, fileName) || !AddEmptyRecordsForUncoveredSlots(fileName))
        return false;
    return ReadWeaponGroup(block, "weaponGroup1", m_weaponGroup1, numListedPods, fileName) &&
           ReadWeaponGroup(block, "weaponGroup2", m_weaponGroup2, numListedPods, fileName);
}

bool CShipConfig::ReadPods(const CBlock& block, const char* fileName)
{
    for (int32_t i = 0; i < m_numPods; ++i)
    {
        char name[16];
        // "pod0" to "pod34" fit easily in 16 bytes.
        std::snprintf(name, sizeof name, "pod%d", static_cast<int>(i));
        const CBlock* podBlock = nullptr;
        if (!block.FindBlock(name, podBlock))
            return Refuse(fileName, "a pod block is missing");

        CShipConfigPod& pod = m_pods[i];
        const CBlockValue* cell = nullptr;
        // The position is optional; when present it must read as a vector and name a grid cell,
        // otherwise the record keeps its default cell.
        if (podBlock->FindValue("topLeftPos", cell) &&
            (!podBlock->GetVector2("topLeftPos", pod.m_topLeft) || !IsGridCell(pod.m_topLeft)))
            return Refuse(fileName, "a pod lies outside the grid");

        CValueText type = {};
        // The type is required. NONE is accepted and marks an empty record; any other type must be
        // a pod type.
        if (!podBlock->GetString("type", type, sizeof type) || !ComponentTypeFromName(type, pod.m_type) ||
            (pod.m_type != COMPONENT_NONE && !IsPodType(pod.m_type)))
            return Refuse(fileName, "a pod has no type a ship can carry");
        // Empty records skip the category and ident checks below.
        if (pod.m_type == COMPONENT_NONE)
            continue;

        const CComponentCategory* category = m_pLibrary->GetCategory(pod.m_type);
        // A filled record needs a nonempty category of its type in this level's library.
        if (category == nullptr || category->GetCount() == 0)
            return Refuse(fileName, "a pod's type has no parts in this level");
        CValueText ident = {};
        // As with the hull, the ident is optional and FindDef turns it into the category index.
        if (podBlock->GetString("ident", ident, sizeof ident))
            pod.m_definition = category->FindDef(ident);
    }
    return true;
}

// Every hull slot must be the top-left cell of some record, so that the loadout and the
// launch offsets reach every slot; slots no record names (those under the other cells of a
// big pod among them) get empty records. A design that already has a record per slot gets
// none.
bool CShipConfig::AddEmptyRecordsForUncoveredSlots(const char* fileName)
{
    const CHullDef* hull = GetHullDef();
    if (hull == nullptr || m_numPods >= hull->GetNumSlots())
        return true;
    for (const CHullSlot& slot : hull->m_slots)
    {
        // Slots already named by a record, filled or empty, get nothing new.
        if (GetPodIndexAtCell(slot.m_position) >= 0)
            continue;
        if (m_numPods >= kMaxPods)
            return Refuse(fileName, "its pods and the hull's empty slots come to more than 35 records");
        CShipConfigPod& pod = m_pods[m_numPods++];
        // The reused array entry is reset, so nothing from an earlier record survives in it.
        pod = CShipConfigPod();
        pod.m_topLeft = slot.m_position;
    }
    return true;
}

bool CShipConfig::ReadWeaponGroup(const CBlock& block, const char* name, CWeaponGroup& group,
                                  int32_t numListedPods, const char* fileName)
{
    const CBlock* groupBlock = nullptr;
    if (!block.FindBlock(name, groupBlock))
        return Refuse(fileName, "a weapon group is missing");
    int32_t count = 0;
    groupBlock->GetInt("numItems", count);
    if (count < 0 || count > CWeaponGroup::kMaxItems)
        return Refuse(fileName, "a weapon group holds fewer than 0 or more than 12 pods");
    for (int32_t i = 0; i < count; ++i)
    {
        char itemName[16];
        std::snprintf(itemName, sizeof itemName, "item%d", static_cast<int>(i));
        int32_t item = -1;
        // Each item line up to the count must exist and name a listed pod; one missing line
        // refuses the whole design.
        if (!groupBlock->GetInt(itemName, item) || item < 0 || item >= numListedPods)
            return Refuse(fileName, "a weapon group names a pod the design does not list");
        // A pod is in at most one group, and once in it.
        if (m_weaponGroup1.Contains(item) || m_weaponGroup2.Contains(item))
            return Refuse(fileName, "a pod is in a weapon group twice");
        // Appending before the next item is checked also catches an index repeated within this
        // same group.
        group.m_items[group.m_count++] = item;
    }
    return true;
}

bool CShipConfig::IsInWeaponGroup(int32_t group, int32_t podIndex) const
{
    return GetWeaponGroup(group).Contains(podIndex);
}

const CHullDef* CShipConfig::GetHullDef() const
{
    // A missing library or hull category gives null instead of a lookup.
    const CComponentCategory* hulls = m_pLibrary != nullptr ? m_pLibrary->GetCategory(COMPONENT_HULL) : nullptr;
    return hulls != nullptr ? static_cast<const CHullDef*>(hulls->GetItem(m_hull)) : nullptr;
}

const CComponentDef* CShipConfig::GetPodDef(int32_t podIndex) const
{
    // Out-of-range indices, empty records and a design without a library all give null.
    if (podIndex < 0 || podIndex >= m_numPods || m_pLibrary == nullptr)
        return nullptr;
    const CShipConfigPod& pod = m_pods[podIndex];
    if (pod.m_type == COMPONENT_NONE)
        return nullptr;
    const CComponentCategory* category = m_pLibrary->GetCategory(pod.m_type);
    return category != nullptr ? category->GetItem(pod.m_definition) : nullptr;
}

int32_t CShipConfig::GetTotalMass() const
{
    // The masses are summed unsigned and cast once at the end.
    uint32_t mass = 0;
    if (const CHullDef* hull = GetHullDef())
        mass += hull->m_mass;
    for (int32_t i = 0; i < m_numPods; ++i)
    {
        if (const CComponentDef* def = GetPodDef(i))
            mass += def->m_mass;
    }
    return static_cast<int32_t>(mass);
}

void CShipConfig::GetLaunchOffset(const CVector2& cell, CVector2& offset) const
{
    // Example: a two-cell weapon whose top-left cell (3,4) is an internal slot takes the launch
    // offset of the external slot under the record at (4,4).
    const int32_t index = GetPodIndexAtCell(cell);
    CVector2 right(1.0f, 0.0f);
    if (index >= 0)
    {
        const CHullSlot* slot = m_pods[index].m_pHullSlot;
        if (slot != nullptr && !slot->m_internal)
        {
            offset = slot->m_launchOffset;
            return;
        }
        right = CVector2(cell.x + 1.0f, cell.y);
    }
    // An internal slot (or no record): a two-cell weapon fires from its right cell.
    for (int32_t i = 0; i < m_numPods; ++i)
    {
        const CHullSlot* slot = m_pods[i].m_pHullSlot;
        if (m_pods[i].m_topLeft == right && slot != nullptr && !slot->m_internal)
        {
            offset = slot->m_launchOffset;
            return;
        }
    }
}

// This is an exact float compare; the parser only accepts whole-numbered cells, so a
// whole-numbered query matches them.
int32_t CShipConfig::GetPodIndexAtCell(const CVector2& cell) const
{
    for (int32_t i = 0; i < m_numPods; ++i)
    {
        if (m_pods[i].m_topLeft == cell)
            return i;
    }
    return -1;
}

void CShipConfig::RemoveFromWeaponGroups(int32_t x, int32_t y)
{
    for (int32_t i = 0; i < m_numPods; ++i)
    {
        // Only the first record at the cell is looked at.
        if (m_pods[i].m_topLeft.x == static_cast<float>(x) && m_pods[i].m_topLeft.y == static_cast<float>(y))
        {
            // A pod is in at most one group, so group 2 is tried only when group 1 did not hold
            // it.
            if (!m_weaponGroup1.Remove(i))
                m_weaponGroup2.Remove(i);
            return;
        }
    }
}

bool CShipConfig::AddToWeaponGroup(int32_t group, const CVector2& cell)
{
    const int32_t index = GetPodIndexAtCell(cell);
    if (index < 0)
        return false;
    CWeaponGroup& target = GetWeaponGroup(group);
    CWeaponGroup& other = group == 1 ? m_weaponGroup2 : m_weaponGroup1;
    // A pod already in the target returns true and keeps its place in the firing order.
    if (target.Contains(index))
        return true;
    // A full group refuses before the pod leaves the other one.
    if (target.m_count >= CWeaponGroup::kMaxItems)
        return false;
    // The pod leaves the other group before joining the end of the target, so it is never in both.
    other.Remove(index);
    target.m_items[target.m_count++] = index;
    return true;
}

int32_t CShipConfig::GetEnginePodIndex() const
{
    int32_t engine = -1;
    for (int32_t i = 0; i < m_numPods; ++i)
    {
        // Later engine records overwrite earlier ones, so the last one wins.
        if (m_pods[i].m_type == COMPONENT_ENGINE)
            engine = i;
    }
    return engine;
}

bool CShipConfig::CanBuildShip() const
{
    const int32_t enginePod = GetEnginePodIndex();
    const CComponentDef* engine = enginePod >= 0 ? GetPodDef(enginePod) : nullptr;
    // The definition's own type must be ENGINE as well, not just the record's type.
    return GetHullDef() != nullptr && engine != nullptr && engine->GetType() == COMPONENT_ENGINE;
}

void CheckShipConfig(const CShipConfig& config, bool& armed, bool& mobile)
{
    armed = false;
    mobile = false;
    // The need and the output keep the last engine's and the last generator's values; each record
    // found overwrites the one before.
    int32_t engineNeed = 0;
    int32_t generatorOutput = 0;
    bool hasEngine = false;
    bool hasBeam = false;
    bool hasWeapon = false;
    for (int32_t i = 0; i < config.m_numPods; ++i)
    {
        const ComponentType type = config.m_pods[i].m_type;
        const CComponentDef* def = config.GetPodDef(i);
        if (type == COMPONENT_ENGINE && def != nullptr)
        {
            engineNeed = def->m_energyRequirement;
            hasEngine = true;
        }
        else if (type == COMPONENT_GENERATOR && def != nullptr)
        {
            generatorOutput = static_cast<const CGeneratorDef*>(def)->m_outputPerSec;
        }
        else if (type == COMPONENT_GRAVITY_BEAM)
        {
            // A gravity beam counts by record type alone, even when its index resolves to no
            // definition; weapons below count the same way.
            hasBeam = true;
        }
        hasWeapon = hasWeapon || IsWeaponType(type);
    }
    // With neither an engine nor a generator, both values are 0 and the check passes. Example: an
    // engine needing 50 with a generator giving 40 returns with both flags false.
    if (generatorOutput < engineNeed)
        return;
    armed = hasBeam && hasWeapon;
    mobile = hasEngine;
}
