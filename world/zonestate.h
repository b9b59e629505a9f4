#pragma once
// The node store of one zone: a state for every node of its map (made on the zone's first visit),
// the zone's progress that the objects and the zone map read, and the work on the store: building
// a zone, freezing the player's node as it is left, following what is created and removed in play,
// the node pass in which stored groups roam and barges mine, and the warp-out of a group as one.
#include <cstdint>
#include <memory>
#include <vector>

#include "nodestate.h"
#include "worldinterface.h"

class CGameObject;
class CGroupMoves;
class CZoneMapDef;
class CZoneRecord;

// What building a zone's nodes asks of the world around it: a node's asteroid field, and the
// alien groups placed when a zone is first built.
class CZoneBuildHooks
{
public:
    virtual ~CZoneBuildHooks() = default;
    // Lays out a new field in a node's 200 records and returns how many it wrote. The start node
    // of a new game gets its fixed share of rock; with baseVariant every rock takes variant 0.
    virtual int32_t GenerateAsteroidField(CSectorObjectRecord* records, int32_t nodeType, bool startNode,
                                          bool baseVariant) = 0;
    // Offered each empty group slot of every node but node 0: may put one group there, raising
    // the counter.
    virtual void CreateInitialGroups(int32_t zone, uint32_t& groupCounter, CNodeState& node, int32_t slot) = 0;
};

// What bringing a stored member to life asks of the world: the member's object, placed in its
// group's square (chosen when the group has none yet); null when it cannot come now.
class CMemberSpawner
{
public:
    virtual ~CMemberSpawner() = default;
    virtual CGameObject* SpawnMember(CZoneRecord& resources, CNodeGroup& group, const CNodeGroupMember& member) = 0;
};

// What one node's share of the node pass reads of the world.
struct CNodePassContext
{
    const CZoneMapDef* m_pMap = nullptr;
    // The current zone's clock, ms.
    uint32_t m_zoneTime = 0;
    // The player's node when this zone is the current one, else -1.
    int32_t m_playerNode = -1;
    // The quick game and survival record every move as one to node 12.
    bool m_quickOrSurvival = false;
    CGroupMoves* m_pMoves = nullptr;
};

class CZoneState
{
public:
    // How far, in map units, a stored group moves in one step.
    static constexpr int32_t kGroupReach = 50;
    static constexpr uint32_t kMiningInterval = 180000;
    // The node every move goes to in the quick game and survival.
    static constexpr int32_t kQuickMoveNode = 12;

    // Frees the node states and clears the progress; the barge count goes to -1.
    void Reset();
    // Creates the node states on the zone's first visit, each by its map type: fields for the
    // danger, normal and transfer nodes, alien groups offered to every node but node 0.
    void Build(int32_t zone, const CZoneMapDef& map, CZoneBuildHooks& hooks);

    int32_t GetNodeCount() const { return static_cast<int32_t>(m_nodeStates.size()); }
    // A node's state; null before the zone is built or outside its map.
    CNodeState* GetNodeState(int32_t node);
    const CNodeState* GetNodeState(int32_t node) const;

    // Stores the node's live contents as the player leaves it: every live member's state, and
    // the place of every recorded asteroid (one pushed out of the world, of the given width, is
    // dropped). Every tie to a live object is cut.
    void FreezeNode(int32_t node, int32_t worldWidth);
    // An object of the node leaves play: its record or its group member goes, lowering its
    // resource's counts (in resources, the zone that gave it; never below 0). Asteroids, drones,
    // fighters and motherships only, and none that warped out. True when something went.
    bool RemoveObject(int32_t node, CGameObject& object, CZoneRecord& resources);

    // One node's share of the node pass: a barge's mining turn, and a group's move to a nearby
    // node, towards the player when the player is within reach. A travel step moves groups that
    // would otherwise wait for the player.
    void UpdateNode(int32_t node, bool travel, const CNodePassContext& context);

    // One stored member of the player's node comes to life (none at the boss node): the first,
    // in slot and member order, whose object can be made; a group whose barge is damaged waits.
    // True when one came, which also marks memberSpawnedThisFrame. The survival arena's variant
    // makes no barge test; its resources are the stage zone's.
    bool MaterialiseNextMember(int32_t node, int32_t bossNode, CZoneRecord& resources, CMemberSpawner& spawner);
    bool MaterialiseNextMemberSurvival(int32_t node, int32_t bossNode, CZoneRecord& stageZone,
                                       CMemberSpawner& spawner);

    // Puts the group into the node's first empty slot; false, and the group goes, when all five
    // are taken.
    bool AddGroup(int32_t node, std::unique_ptr<CNodeGroup> group);
    bool HasFreeGroupSlot(int32_t node) const;

    // The warp-out of a group, at the node in play. The member bound to the object (null for
    // none); whether no live member of its group is busy; the warp-out of every live member; the
    // end of a member's warp-out, which keeps its state and lowers its resource's live count. An
    // object in no group of the node is let be.
    CNodeGroupMember* FindGroupMember(int32_t node, const CGameObject& object);
    bool CanGroupWarpOut(int32_t node, const CGameObject& object);
    void WarpOutGroup(int32_t node, const CGameObject& object);
    void StoreWarpedOutMember(int32_t node, CGameObject& object, CZoneRecord& resources);

    // Survival moves to its next stage: the arena's groups go, and nothing of the stage's zone
    // is alive or held any more.
    void ResetSpawnState(int32_t node, CZoneRecord& stageZone);

    int32_t m_zoneIndex = 0;
    // Attack groups created in the zone so far.
    uint32_t m_groupsSent = 0;
    std::vector<CNodeState> m_nodeStates;
    // A stored member was made live this frame.
    bool m_memberSpawnedThisFrame = false;
    // Some node still stores a medium or large rock.
    bool m_hasMinableNodes = false;
    // The flags and counts the objects, the ship and the zone map read and write.
    CZoneProgress m_progress;

private:
    bool MaterialiseMember(int32_t node, int32_t bossNode, bool bargeTest, CZoneRecord& resources,
                           CMemberSpawner& spawner);
    // The group slot (node's group and member) holding the object's member; false for none.
    bool FindGroupOf(int32_t node, const CGameObject& object, int32_t& slot, CNodeGroupMember*& member);
};
