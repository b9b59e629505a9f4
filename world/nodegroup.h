#pragma once
// An alien group stored at a map node: up to twenty members, each one of the zone's resources,
// kept as a packed state word while the player is elsewhere and bound to its live object (by id)
// while its node is in play. Groups roam from node to node in the node pass and warp out as one.
#include <array>
#include <cstdint>

#include "objectid.h"
#include "vector2.h"

class CGameObject;

struct CNodeGroupMember
{
    // For a mining mothership (kind ENEMY_MOTHERSHIP, config mining): a stored barge's packed word
    // (packedmothershipstate.h; the store reads only its live and part bits) with every part
    // whole and a level of 1 + rand % (zone + 1); other members keep 0.
    void InitState(int32_t kind, int32_t config, int32_t zone);

    // Index into the zone's infinite (fromInfinite) or fixed resources.
    uint32_t m_resIdx = 0;
    // The attack group that made the member, whose deploy radius places it.
    uint32_t m_attackGroup = 0;
    // Kept for the object's SaveState and RestoreState.
    uint32_t m_state = 0;
    // The live object while the node is in play; none while stored.
    ObjectId m_object = kNoObjectId;
    // Where it was when its node was left; (-1, -1) for none.
    CVector2 m_position;
    bool m_fromInfinite = true;
    bool m_used = false;
};

class CNodeGroup
{
public:
    static constexpr int32_t kMaxMembers = 20;

    int32_t CountUsed() const;
    // Used members that have a live object.
    int32_t CountLive() const;
    // The first used member whose state marks a barge: true when there is one, and damaged tells
    // whether any of its parts is gone.
    bool FindMiningBarge(bool& damaged) const;
    // The used member bound to the object; null for none.
    CNodeGroupMember* FindMember(ObjectId object);
    // Frees a member and packs the others to the front in one pass, so that the used members
    // keep their order; true while the group still has a used member.
    bool RemoveMember(CNodeGroupMember& member);

    std::array<CNodeGroupMember, kMaxMembers> m_members{};
    // Serial number of a group placed when its zone was built; 0 for the others.
    uint32_t m_id = 0;
    // The centre of the square its members appear in; (0, 0) until chosen.
    CVector2 m_centre;
    // Zone time (ms) before which it does not move on.
    uint32_t m_nextMoveTime = 0;
    // The node it came from; -1 at first.
    int32_t m_prevNode = -1;
};
