/*
 * Keeps one node's asteroid records and alien group slots in fixed arrays and answers the zone
 * map's questions about them. AddObject fills the first record whose live bit is clear, and
 * ConsumeResource clears the live bit of the first medium or large rock; m_liveRecords moves only
 * through these two, while CountLiveRecords recounts from the bits. m_hasResources is cleared by
 * ConsumeResource only when no minable rock is left to take, and is otherwise set afresh by a call
 * to UpdateHasResources. GetGroupMass reads its masses from the zone's resource table, so it needs
 * the zone the node belongs to.
 */
#include "nodestate.h"

#include <cstdint>

#include "asteroiddef.h"
#include "gameobject.h"
#include "zonerecord.h"

bool IsMinableAsteroidKind(int32_t kind)
{
    return kind == ASTEROID_MEDIUM || kind == ASTEROID_LARGE;
}

bool CNodeState::AddObject(CGameObject& asteroid, int32_t kind, int32_t variant)
{
    for (CSectorObjectRecord& record : m_records)
    {
        if (record.IsLive())
            continue;
        // Reset to a default record first, so no field that is not set below carries over from the
        // record's earlier asteroid.
        record = CSectorObjectRecord();
        record.SetKind(kind);
        record.SetVariant(variant);
        record.SetPosition(asteroid.GetBody().m_position);
        record.SetLive(true);
        // The record keeps a pointer to the asteroid object, next to the copy of its position
        // taken above.
        record.m_pObject = &asteroid;
        ++m_liveRecords;
        return true;
    }
    return false;
}

void CNodeState::UpdateHasResources()
{
    m_hasResources = false;
    for (const CSectorObjectRecord& record : m_records)
    {
        if (record.IsLive() && IsMinableAsteroidKind(record.GetKind()))
        {
            m_hasResources = true;
            return;
        }
    }
}

void CNodeState::ConsumeResource()
{
    for (CSectorObjectRecord& record : m_records)
    {
        if (record.IsLive() && IsMinableAsteroidKind(record.GetKind()))
        {
            record.SetLive(false);
            // Held at 0 instead of going below it: a count of 0 stays 0 even though a live record
            // was cleared.
            m_liveRecords = m_liveRecords > 0 ? m_liveRecords - 1 : 0;
            return;
        }
    }
    // Reached only when no live record is a minable rock, so there was nothing to take.
    m_hasResources = false;
}

int32_t CNodeState::CountLiveRecords() const
{
    int32_t count = 0;
    for (const CSectorObjectRecord& record : m_records)
        count += record.IsLive() ? 1 : 0;
    return count;
}

int32_t CNodeState::GetGroupMass(const CZoneRecord& zone) const
{
    // Summed in 64 bits and clamped on return: a total of, say, 3,000,000,000 returns INT32_MAX
    // instead of wrapping to a negative number.
    int64_t mass = 0;
    for (const std::unique_ptr<CNodeGroup>& group : m_groups)
    {
        if (group == nullptr)
            continue;
        for (const CNodeGroupMember& member : group->m_members)
        {
            if (!member.m_used)
                continue;
            // A member whose resource the zone cannot find adds nothing to the mass.
            if (const CZoneResource* resource = zone.GetResource(member.m_fromInfinite, member.m_resIdx))
                mass += resource->m_mass;
        }
    }
    // Held in range: a threat is shown, never computed from.
    return mass > INT32_MAX ? INT32_MAX : (mass < INT32_MIN ? INT32_MIN : static_cast<int32_t>(mass));
}

int32_t CNodeState::CountGroups() const
{
    int32_t count = 0;
    for (const std::unique_ptr<CNodeGroup>& group : m_groups)
        count += group != nullptr ? 1 : 0;
    return count;
}

int32_t CNodeState::FindFreeGroupSlot() const
{
    // Slots are tried from 0 up, so the lowest empty slot is the one returned.
    for (int32_t slot = 0; slot < kMaxGroups; ++slot)
        if (m_groups[static_cast<size_t>(slot)] == nullptr)
            return slot;
    return -1;
}

CNodeGroup* CNodeState::GetGroup(int32_t slot)
{
    // A slot outside 0 to 4 gives nullptr, the same answer as an empty slot.
    if (slot < 0 || slot >= kMaxGroups)
        return nullptr;
    return m_groups[static_cast<size_t>(slot)].get();
}
