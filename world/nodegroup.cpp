#include "nodegroup.h"

#include "objectfactory.h"
#include "packedmothershipstate.h"

void CNodeGroupMember::InitState(int32_t kind, int32_t config, int32_t zone)
{
    m_state = 0;
    if (kind != OBJECT_KIND_ENEMY_MOTHERSHIP || config != MOTHERSHIP_CONFIG_MINING)
        return;
    // The barge comes whole, at a level that grows with the zone.
    m_state = kPackedLiveBit;
    InitPackedMothershipState(m_state, config, zone);
}

int32_t CNodeGroup::CountUsed() const
{
    int32_t count = 0;
    for (const CNodeGroupMember& member : m_members)
        count += member.m_used ? 1 : 0;
    return count;
}

int32_t CNodeGroup::CountLive() const
{
    int32_t count = 0;
    for (const CNodeGroupMember& member : m_members)
        count += member.m_used && member.m_object != kNoObjectId ? 1 : 0;
    return count;
}

bool CNodeGroup::FindMiningBarge(bool& damaged) const
{
    for (const CNodeGroupMember& member : m_members)
    {
        if (!member.m_used || (member.m_state & kPackedLiveBit) == 0)
            continue;
        damaged = (member.m_state & kPackedPartBits) != kPackedPartBits;
        return true;
    }
    return false;
}

CNodeGroupMember* CNodeGroup::FindMember(ObjectId object)
{
    if (object == kNoObjectId)
        return nullptr;
    for (CNodeGroupMember& member : m_members)
        if (member.m_used && member.m_object == object)
            return &member;
    return nullptr;
}

bool CNodeGroup::RemoveMember(CNodeGroupMember& member)
{
    member.m_used = false;
    member.m_object = kNoObjectId;
    if (CountUsed() == 0)
        return false;
    // One pass from the front: a free member takes a copy of the next one, which is freed in
    // turn, so every member behind a gap moves up by one.
    for (int32_t i = 0; i + 1 < kMaxMembers; ++i)
    {
        CNodeGroupMember& slot = m_members[static_cast<size_t>(i)];
        if (slot.m_used)
            continue;
        CNodeGroupMember& next = m_members[static_cast<size_t>(i + 1)];
        slot = next;
        next.m_used = false;
        next.m_object = kNoObjectId;
    }
    return true;
}
