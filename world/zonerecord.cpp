/*
 * Resets a zone's counters and looks up its resources, its attack groups and the table's zones by
 * index. Each lookup returns null rather than reach outside its list. The three resets touch
 * different counts: what may still be made plus the zone clock; what is alive; and what the node
 * groups hold plus each attack group's last send time.
 */
#include "zonerecord.h"

void CZoneRecord::ResetRemaining()
{
    for (CZoneResource& resource : m_infiniteResources)
        resource.m_remaining = resource.m_num;
    for (CZoneResource& resource : m_fixedResources)
        resource.m_remaining = resource.m_num;
    m_timeInZone = 1;
}

void CZoneRecord::ResetLiveCounts()
{
    for (CZoneResource& resource : m_infiniteResources)
        resource.m_liveCount = 0;
    for (CZoneResource& resource : m_fixedResources)
        resource.m_liveCount = 0;
}

void CZoneRecord::ResetSpawnCounts()
{
    for (CZoneResource& resource : m_infiniteResources)
        resource.m_inWorldCount = 0;
    for (CZoneResource& resource : m_fixedResources)
        resource.m_inWorldCount = 0;
    for (CAttackGroup& group : m_attackGroups)
        group.m_lastSpawnTime = 0;
}

CZoneResource* CZoneRecord::GetResource(bool infinite, uint32_t index)
{
    // The flag picks the list before the bound is checked, so the infinite and fixed lists are
    // separate index spaces. An index valid in one list may give null in the other.
    std::vector<CZoneResource>& list = infinite ? m_infiniteResources : m_fixedResources;
    return index < list.size() ? &list[index] : nullptr;
}

const CZoneResource* CZoneRecord::GetResource(bool infinite, uint32_t index) const
{
    const std::vector<CZoneResource>& list = infinite ? m_infiniteResources : m_fixedResources;
    return index < list.size() ? &list[index] : nullptr;
}

CAttackGroup* CZoneRecord::GetAttackGroup(uint32_t index)
{
    // The bound is the count of groups the zone filled, not the ten slots of the array: with three
    // groups, index 3 gives null though its slot exists.
    return index < static_cast<uint32_t>(m_numAttckGroups) ? &m_attackGroups[index] : nullptr;
}

CZoneRecord* CZoneTable::GetRecord(int32_t zone)
{
    // The sign is checked before the cast, so a zone of -1 gives null instead of wrapping to a
    // huge index.
    return zone >= 0 && zone < GetZoneCount() ? &m_records[static_cast<size_t>(zone)] : nullptr;
}

const CZoneRecord* CZoneTable::GetRecord(int32_t zone) const
{
    return zone >= 0 && zone < GetZoneCount() ? &m_records[static_cast<size_t>(zone)] : nullptr;
}
