#pragma once
// What one map node keeps while the player is elsewhere: up to 200 packed asteroid records and
// five slots of alien groups, with the counts and flags the zone map and the node pass read.
#include <array>
#include <cstdint>
#include <memory>

#include "nodegroup.h"
#include "sectorobjectrecord.h"

class CZoneRecord;

class CNodeState
{
public:
    static constexpr int32_t kMaxGroups = 5;

    // Records the asteroid of that kind and variant in the first record without its live bit,
    // bound to the object; false when all 200 are live (the asteroid then lasts only until the
    // node is left).
    bool AddObject(CGameObject& asteroid, int32_t kind, int32_t variant);
    // hasResources = some live record is a medium or a large rock.
    void UpdateHasResources();
    // A mining barge takes the first live medium or large rock; with none left the node has no
    // resources any more.
    void ConsumeResource();
    // The records whose live bit is set, counted afresh.
    int32_t CountLiveRecords() const;
    // The sum of the masses of the resources of every used member of the node's groups.
    int32_t GetGroupMass(const CZoneRecord& zone) const;
    // Occupied group slots, 0 to 5, and the first empty one (-1 when there is none).
    int32_t CountGroups() const;
    int32_t FindFreeGroupSlot() const;
    CNodeGroup* GetGroup(int32_t slot);

    // 1 for each stored medium rock and 5 for each large one when the node was built.
    int32_t m_resourceValue = 0;
    int32_t m_liveRecords = 0;
    // Zone time (ms) at which a mining barge here next takes a rock.
    uint32_t m_nextMineTime = 0;
    std::array<CSectorObjectRecord, kMaxSectorObjects> m_records{};
    std::array<std::unique_ptr<CNodeGroup>, kMaxGroups> m_groups;
    // Some live record is a medium or large rock.
    bool m_hasResources = false;
    // A mining barge group works the node in the current node pass.
    bool m_bargeMining = false;
    // The player has been here.
    bool m_visited = false;
};

// Medium (1) and large (2) rocks are what barges mine and what a node's resources count.
bool IsMinableAsteroidKind(int32_t kind);
