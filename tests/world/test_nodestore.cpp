// The node store: building a zone's nodes by their types, following what is created and removed
// in play, freezing the node that is left, alien groups as they lose members and warp out, and
// the manager's face to the objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "asteroid.h"
#include "console.h"
#include "objectmanager.h"
#include "platformdoubles.h"
#include "random.h"
#include "recordingobject.h"
#include "tempfolder.h"
#include "testgamecontext.h"
#include "worldengine.h"
#include "zonemanager.h"
#include "zonestate.h"
#include "zonestext.h"

namespace
{
// A map of every node type: 0 the gate, 1 the boss, 2 and 3 the alien nodes, 4 to 6 the danger
// kinds, 7 to 9 normal nodes (8 the crew's), 10 a transfer node.
CZoneMapDef MakeStoreMap()
{
    CZoneMapDef map;
    const int32_t types[] = {1, 4, 7, 8, 2, 5, 6, 0, 0, 0, 1};
    int32_t x = 0;
    for (int32_t type : types)
        map.m_nodes.push_back(CMapNode{x += 10, 0, type, -1});
    map.m_bossNode = 1;
    map.m_alienNode1 = 2;
    map.m_alienNode2 = 3;
    map.m_crewNode = 8;
    map.m_startNode = CZoneMapDef::kStartNode;
    return map;
}

// Records what a build asks for; each field it lays out holds, per node, one small, one medium
// and one large rock, and as many more small ones as the node's index.
class CRecordingBuild final : public CZoneBuildHooks
{
public:
    explicit CRecordingBuild(bool placeGroups = true) : m_placeGroups(placeGroups) {}

    struct CField
    {
        const CSectorObjectRecord* m_records;
        int32_t m_type;
        bool m_startNode;
        bool m_baseVariant;
    };
    int32_t GenerateAsteroidField(CSectorObjectRecord* records, int32_t nodeType, bool startNode,
                                  bool baseVariant) override
    {
        m_fields.push_back(CField{records, nodeType, startNode, baseVariant});
        const int32_t count = 3 + static_cast<int32_t>(m_fields.size());
        for (int32_t i = 0; i < count; ++i)
        {
            records[i].SetKind(i < 3 ? i : 0);
            records[i].SetLive(true);
        }
        return count;
    }
    void CreateInitialGroups(int32_t zone, uint32_t& counter, CNodeState& node, int32_t slot) override
    {
        m_offers.push_back({zone, slot});
        m_offeredNodes.push_back(&node);
        // Place a group at every third offer, as the attack groups' chances might.
        if (m_placeGroups && m_offers.size() % 3 == 0)
        {
            node.m_groups[static_cast<size_t>(slot)] = std::make_unique<CNodeGroup>();
            node.m_groups[static_cast<size_t>(slot)]->m_id = counter++;
        }
    }

    std::vector<CField> m_fields;
    std::vector<std::pair<int32_t, int32_t>> m_offers;
    std::vector<const CNodeState*> m_offeredNodes;
    bool m_placeGroups;
};

int32_t NodeOf(const CZoneState& zone, const CSectorObjectRecord* records)
{
    for (int32_t node = 0; node < zone.GetNodeCount(); ++node)
        if (zone.GetNodeState(node)->m_records.data() == records)
            return node;
    return -1;
}

int32_t NodeOf(const CZoneState& zone, const CNodeState* state)
{
    for (int32_t node = 0; node < zone.GetNodeCount(); ++node)
        if (zone.GetNodeState(node) == state)
            return node;
    return -1;
}

// A running object table with recording objects of every kind, and one kind (the fighter) whose
// objects keep a state word of their own.
class NodeStoreTest : public ::testing::Test
{
protected:
    class CStatefulObject final : public CRecordingObject
    {
    public:
        explicit CStatefulObject(int32_t kind) : CRecordingObject(kind) {}
        void SaveState(uint32_t& state) override { state = m_word; }
        uint32_t m_word = 0;
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_objects.Init());
        m_context.m_pManager = &m_objects;
        m_previous = SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER,
                                          [](int32_t kind) -> std::unique_ptr<CGameObject>
                                          { return std::make_unique<CStatefulObject>(kind); });
        m_map = MakeStoreMap();
        CRecordingBuild build(false);
        m_zone.Build(1, m_map, build);
    }
    void TearDown() override { SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, m_previous); }

    CGameObject& Make(int32_t kind, const CVector2& at = CVector2(100.0f, 100.0f))
    {
        ObjectId id = kNoObjectId;
        CGameObject* object = nullptr;
        EXPECT_TRUE(m_objects.CreateObject(kind, id) && m_objects.FindObject(id, object));
        object->GetPosition() = at;
        return *object;
    }
    // A group of members of the zone's resources, the ones given bound to live fighters.
    CNodeGroup& AddGroup(int32_t node, int32_t members, int32_t live)
    {
        auto group = std::make_unique<CNodeGroup>();
        for (int32_t i = 0; i < members; ++i)
        {
            CNodeGroupMember& member = group->m_members[static_cast<size_t>(i)];
            member.m_used = true;
            member.m_fromInfinite = i % 2 == 0;
            member.m_resIdx = 0;
            member.m_state = 100 + static_cast<uint32_t>(i);
            member.m_position = CVector2(static_cast<float>(i), 1.0f);
            if (i < live)
                member.m_object = Make(OBJECT_KIND_ENEMY_FIGHTER).GetId();
        }
        CNodeGroup& added = *group;
        EXPECT_TRUE(m_zone.AddGroup(node, std::move(group)));
        return added;
    }

    CTestGameContext m_context;
    CRecordingKinds m_kinds;
    CObjectManager m_objects;
    ObjectConstructor m_previous = nullptr;
    CZoneMapDef m_map;
    CZoneState m_zone;
    CZoneRecord m_resources = []
    {
        CZoneRecord record;
        record.m_infiniteResources.resize(1);
        record.m_fixedResources.resize(1);
        return record;
    }();
};
} // namespace

TEST(ZoneBuild, LaysOutEachNodeByItsType)
{
    const CZoneMapDef map = MakeStoreMap();
    for (int32_t zoneIndex : {0, 1, 4})
    {
        SCOPED_TRACE(zoneIndex);
        // Every draw is 1: one in four, so every normal and transfer node but the crew's keeps
        // to the first look outside zone 0, which draws nothing.
        CScriptedRandom random({1});
        SetRandomSource(&random);
        CRecordingBuild build;
        CZoneState zone;
        zone.Build(zoneIndex, map, build);
        SetRandomSource(nullptr);

        ASSERT_EQ(zone.GetNodeCount(), map.GetNodeCount());
        EXPECT_EQ(zone.m_zoneIndex, zoneIndex);
        EXPECT_TRUE(zone.m_hasMinableNodes);
        EXPECT_EQ(zone.m_progress.m_bargesToReveal, std::min(zoneIndex + 1, 3));
        EXPECT_EQ(random.GetCallCount(), zoneIndex == 0 ? 0u : 5u);

        // Fields for the danger, normal and transfer nodes, in map order; the boss and alien
        // nodes store nothing.
        const int32_t fielded[] = {0, 4, 5, 6, 7, 8, 9, 10};
        ASSERT_EQ(build.m_fields.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
        {
            const int32_t node = fielded[i];
            const CRecordingBuild::CField& field = build.m_fields[i];
            EXPECT_EQ(NodeOf(zone, field.m_records), node);
            EXPECT_EQ(field.m_type, map.GetNodeType(node));
            EXPECT_FALSE(field.m_startNode);
            const bool danger = node >= 4 && node <= 6;
            EXPECT_EQ(field.m_baseVariant, zoneIndex != 0 && !danger && node != map.m_crewNode) << node;
            const CNodeState& state = *zone.GetNodeState(node);
            EXPECT_EQ(state.m_liveRecords, 4 + static_cast<int32_t>(i));
            // One medium and one large rock: 1 + 5.
            EXPECT_EQ(state.m_resourceValue, danger ? 0 : 6);
            EXPECT_EQ(state.m_hasResources, !danger);
        }
        for (int32_t node : {1, 2, 3})
        {
            EXPECT_EQ(zone.GetNodeState(node)->CountLiveRecords(), 0);
            EXPECT_FALSE(zone.GetNodeState(node)->m_hasResources);
        }
        // Every slot of every normal and transfer node but node 0 is offered for the zone's
        // groups, the counter carried from one to the next.
        ASSERT_EQ(build.m_offers.size(), 4u * 5u);
        for (size_t i = 0; i < build.m_offers.size(); ++i)
        {
            EXPECT_EQ(build.m_offers[i].first, zoneIndex);
            EXPECT_EQ(build.m_offers[i].second, static_cast<int32_t>(i % 5));
            EXPECT_EQ(NodeOf(zone, build.m_offeredNodes[i]), fielded[4 + i / 5]);
        }
        uint32_t expectedId = 0;
        for (int32_t node = 0; node < zone.GetNodeCount(); ++node)
        {
            for (const std::unique_ptr<CNodeGroup>& group : zone.GetNodeState(node)->m_groups)
            {
                if (group != nullptr)
                {
                    EXPECT_EQ(group->m_id, expectedId++);
                }
            }
        }
        EXPECT_EQ(expectedId, 6u);
    }
}

TEST(ZoneBuild, ResetEmptiesTheStoreAndTheProgress)
{
    CRecordingBuild build;
    CZoneState zone;
    zone.Build(2, MakeStoreMap(), build);
    zone.m_groupsSent = 4;
    zone.m_progress.m_cleared = true;
    zone.m_progress.m_alienVisits = 2;
    zone.m_progress.m_crewTaken = true;
    zone.Reset();
    EXPECT_EQ(zone.GetNodeCount(), 0);
    EXPECT_EQ(zone.GetNodeState(0), nullptr);
    EXPECT_EQ(zone.m_groupsSent, 0u);
    EXPECT_FALSE(zone.m_hasMinableNodes);
    EXPECT_FALSE(zone.m_progress.m_cleared);
    EXPECT_FALSE(zone.m_progress.m_crewTaken);
    EXPECT_EQ(zone.m_progress.m_alienVisits, 0);
    EXPECT_EQ(zone.m_progress.m_bargesToReveal, -1);
}

TEST_F(NodeStoreTest, AsteroidsAreAddedRemovedAndFrozenWithTheirNode)
{
    CNodeState& node = *m_zone.GetNodeState(9);
    const int32_t generated = node.CountLiveRecords();
    ASSERT_EQ(node.m_liveRecords, generated);

    // New rocks take the first free records, bound to their objects.
    CGameObject& kept = Make(OBJECT_KIND_ASTEROID, CVector2(300.7f, 400.2f));
    CGameObject& destroyed = Make(OBJECT_KIND_ASTEROID);
    CGameObject& pushedOut = Make(OBJECT_KIND_ASTEROID);
    ASSERT_TRUE(node.AddObject(kept, 2, 1));
    ASSERT_TRUE(node.AddObject(destroyed, 1, 0));
    ASSERT_TRUE(node.AddObject(pushedOut, 0, 0));
    EXPECT_EQ(node.m_liveRecords, generated + 3);
    const CSectorObjectRecord& keptRecord = node.m_records[static_cast<size_t>(generated)];
    EXPECT_EQ(keptRecord.m_pObject, &kept);
    EXPECT_EQ(keptRecord.GetKind(), 2);
    EXPECT_EQ(keptRecord.GetVariant(), 1);

    // A destroyed rock leaves its record; one that warped out does not count.
    EXPECT_TRUE(m_zone.RemoveObject(9, destroyed, m_resources));
    EXPECT_FALSE(node.m_records[static_cast<size_t>(generated + 1)].IsLive());
    EXPECT_EQ(node.m_liveRecords, generated + 2);
    kept.GetHeader().m_zoneSkip = true;
    EXPECT_FALSE(m_zone.RemoveObject(9, kept, m_resources));
    kept.GetHeader().m_zoneSkip = false;

    // Leaving the node keeps the live rocks where they are, drops one pushed out of the world
    // and cuts every tie to the objects.
    kept.GetPosition() = CVector2(1200.9f, 33.5f);
    pushedOut.GetPosition() = CVector2(100.0f, 4096.0f);
    m_zone.FreezeNode(9, 4096);
    EXPECT_EQ(keptRecord.GetPosition().x, 1200.0f);
    EXPECT_EQ(keptRecord.GetPosition().y, 33.0f);
    EXPECT_TRUE(keptRecord.IsLive());
    EXPECT_FALSE(node.m_records[static_cast<size_t>(generated + 2)].IsLive());
    EXPECT_EQ(node.m_liveRecords, generated + 1);
    for (const CSectorObjectRecord& record : node.m_records)
        EXPECT_EQ(record.m_pObject, nullptr);
    // The destroyed rock stays gone when the node is played again.
    EXPECT_FALSE(node.m_records[static_cast<size_t>(generated + 1)].IsLive());
}

TEST_F(NodeStoreTest, ObjectsGoneWithTheirLevelLeaveTheirRecordsAsStored)
{
    CNodeState& node = *m_zone.GetNodeState(7);
    CGameObject& rock = Make(OBJECT_KIND_ASTEROID, CVector2(10.0f, 20.0f));
    ASSERT_TRUE(node.AddObject(rock, 1, 0));
    const CSectorObjectRecord& record = node.m_records[static_cast<size_t>(node.m_liveRecords - 1)];
    CNodeGroup& group = AddGroup(7, 2, 2);
    // The whole table goes at once, as when a level ends; the store is not told.
    m_objects.Clear();
    m_zone.FreezeNode(7, 4096);
    EXPECT_TRUE(record.IsLive());
    EXPECT_EQ(record.GetPosition().x, 10.0f);
    EXPECT_EQ(record.m_pObject, nullptr);
    EXPECT_EQ(group.CountLive(), 0);
    EXPECT_EQ(group.m_members[0].m_state, 100u);
}

TEST_F(NodeStoreTest, AFullNodeStoresNoMoreRocks)
{
    CNodeState& node = *m_zone.GetNodeState(7);
    CGameObject& rock = Make(OBJECT_KIND_ASTEROID);
    int32_t added = 0;
    while (node.AddObject(rock, 0, 0))
        ++added;
    EXPECT_EQ(node.CountLiveRecords(), kMaxSectorObjects);
    EXPECT_EQ(node.m_liveRecords, kMaxSectorObjects);
    EXPECT_GT(added, 0);
}

TEST_F(NodeStoreTest, GroupsPackTheirMembersAsTheyDieAndGoWithTheLast)
{
    m_resources.m_infiniteResources[0].m_liveCount = 3;
    m_resources.m_infiniteResources[0].m_inWorldCount = 3;
    m_resources.m_fixedResources[0].m_liveCount = 0;
    m_resources.m_fixedResources[0].m_inWorldCount = 2;
    CNodeGroup& group = AddGroup(8, 5, 5);
    std::vector<ObjectId> ids;
    for (int32_t i = 0; i < 5; ++i)
        ids.push_back(group.m_members[static_cast<size_t>(i)].m_object);

    // The third of five dies: the other four keep their order at the front.
    CGameObject* third = FindGameObject(ids[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(m_zone.RemoveObject(8, *third, m_resources));
    EXPECT_EQ(group.CountUsed(), 4);
    const ObjectId order[] = {ids[0], ids[1], ids[3], ids[4]};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(group.m_members[i].m_used);
        EXPECT_EQ(group.m_members[i].m_object, order[i]);
    }
    EXPECT_EQ(group.m_members[2].m_state, 103u);
    EXPECT_FALSE(group.m_members[4].m_used);
    EXPECT_EQ(m_resources.m_infiniteResources[0].m_liveCount, 2);
    EXPECT_EQ(m_resources.m_infiniteResources[0].m_inWorldCount, 2);

    // The fixed resource's counts never fall below 0.
    CGameObject* second = FindGameObject(ids[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(m_zone.RemoveObject(8, *second, m_resources));
    EXPECT_EQ(m_resources.m_fixedResources[0].m_liveCount, 0);
    EXPECT_EQ(m_resources.m_fixedResources[0].m_inWorldCount, 1);

    // The group goes with its last member and its slot is free again.
    for (ObjectId id : {ids[0], ids[3], ids[4]})
        EXPECT_TRUE(m_zone.RemoveObject(8, *FindGameObject(id), m_resources));
    EXPECT_EQ(m_zone.GetNodeState(8)->CountGroups(), 0);
    EXPECT_EQ(m_zone.GetNodeState(8)->FindFreeGroupSlot(), 0);
    EXPECT_EQ(m_resources.m_infiniteResources[0].m_liveCount, 0);
    EXPECT_EQ(m_resources.m_infiniteResources[0].m_inWorldCount, 0);
}

TEST_F(NodeStoreTest, TheStoreFollowsOnlyItsOwnKinds)
{
    const struct
    {
        int32_t kind;
        bool followed;
    } kKinds[] = {{OBJECT_KIND_ENEMY_DRONE, true},      {OBJECT_KIND_ENEMY_FIGHTER, true},
                  {OBJECT_KIND_ENEMY_MOTHERSHIP, true}, {OBJECT_KIND_STAR_BOSS, false},
                  {OBJECT_KIND_PLAYER_SHIP, false},     {OBJECT_KIND_WORM, false}};
    for (const auto& k : kKinds)
    {
        SCOPED_TRACE(k.kind);
        CNodeState& node = *m_zone.GetNodeState(7);
        if (node.CountGroups() == 0)
            AddGroup(7, 1, 0);
        CNodeGroupMember& member = node.GetGroup(0)->m_members[0];
        CGameObject& object = Make(k.kind);
        member.m_object = object.GetId();
        EXPECT_EQ(m_zone.RemoveObject(7, object, m_resources), k.followed);
        // A member that was followed went, and its group with it.
        EXPECT_EQ(node.CountGroups(), k.followed ? 0 : 1);
    }
}

TEST_F(NodeStoreTest, FreezingKeepsTheLiveMembersStates)
{
    CNodeGroup& group = AddGroup(7, 3, 2);
    group.m_centre = CVector2(500.0f, 600.0f);
    auto* fighter = static_cast<CStatefulObject*>(FindGameObject(group.m_members[1].m_object));
    ASSERT_NE(fighter, nullptr);
    fighter->m_word = 0xABCD;
    m_zone.FreezeNode(7, 4096);
    EXPECT_EQ(group.m_centre.x, 0.0f);
    EXPECT_EQ(group.m_centre.y, 0.0f);
    EXPECT_EQ(group.CountLive(), 0);
    EXPECT_EQ(group.CountUsed(), 3);
    EXPECT_EQ(group.m_members[0].m_state, 0u); // its object kept no word
    EXPECT_EQ(group.m_members[1].m_state, 0xABCDu);
    EXPECT_EQ(group.m_members[2].m_state, 102u); // stored already
    EXPECT_EQ(group.m_members[1].m_position.x, 1.0f);
}

TEST_F(NodeStoreTest, AGroupWarpsOutAsOne)
{
    CNodeGroup& group = AddGroup(9, 4, 3);
    CGameObject& leader = *FindGameObject(group.m_members[0].m_object);
    CGameObject& busy = *FindGameObject(group.m_members[2].m_object);
    m_resources.m_infiniteResources[0].m_liveCount = 2;

    EXPECT_EQ(m_zone.FindGroupMember(9, leader), &group.m_members[0]);
    busy.SetDocked(2);
    EXPECT_FALSE(m_zone.CanGroupWarpOut(9, leader));
    busy.SetDocked(0);
    EXPECT_TRUE(m_zone.CanGroupWarpOut(9, leader));

    m_zone.WarpOutGroup(9, leader);
    EXPECT_EQ(m_objects.GetWarpCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(FindGameObject(group.m_members[static_cast<size_t>(i)].m_object)->GetHeader().m_dockMode, 1);

    // Each member's warp-out ends by storing it; it stays in its group.
    auto& stateful = static_cast<CStatefulObject&>(leader);
    stateful.m_word = 77;
    m_zone.StoreWarpedOutMember(9, leader, m_resources);
    EXPECT_EQ(group.m_members[0].m_state, 77u);
    EXPECT_EQ(group.m_members[0].m_object, kNoObjectId);
    EXPECT_TRUE(group.m_members[0].m_used);
    EXPECT_EQ(m_resources.m_infiniteResources[0].m_liveCount, 1);
    // A member already stored is not found again.
    EXPECT_EQ(m_zone.FindGroupMember(9, leader), nullptr);
}

TEST_F(NodeStoreTest, WarpHooksLetAnObjectInNoGroupBe)
{
    AddGroup(9, 2, 2);
    CGameObject& loner = Make(OBJECT_KIND_ENEMY_MOTHERSHIP);
    m_resources.m_infiniteResources[0].m_liveCount = 2;
    EXPECT_EQ(m_zone.FindGroupMember(9, loner), nullptr);
    EXPECT_FALSE(m_zone.CanGroupWarpOut(9, loner));
    m_zone.WarpOutGroup(9, loner);
    EXPECT_EQ(m_objects.GetWarpCount(), 0);
    EXPECT_EQ(loner.GetHeader().m_dockMode, 0);
    m_zone.StoreWarpedOutMember(9, loner, m_resources);
    EXPECT_EQ(m_resources.m_infiniteResources[0].m_liveCount, 2);
    EXPECT_FALSE(m_zone.RemoveObject(9, loner, m_resources));
    // A node outside the map holds nothing.
    EXPECT_EQ(m_zone.FindGroupMember(99, loner), nullptr);
    EXPECT_FALSE(m_zone.CanGroupWarpOut(-1, loner));
    EXPECT_FALSE(m_zone.RemoveObject(99, loner, m_resources));
    m_zone.FreezeNode(99, 4096);
}

TEST_F(NodeStoreTest, NodesKnowTheirResourcesSlotsAndThreat)
{
    CNodeState& node = *m_zone.GetNodeState(10);
    node.UpdateHasResources();
    EXPECT_TRUE(node.m_hasResources);
    // The barge takes the medium rock first (record order), then the large one, then none.
    node.ConsumeResource();
    EXPECT_FALSE(node.m_records[1].IsLive());
    node.ConsumeResource();
    EXPECT_FALSE(node.m_records[2].IsLive());
    EXPECT_TRUE(node.m_hasResources);
    node.UpdateHasResources();
    EXPECT_FALSE(node.m_hasResources);
    node.m_hasResources = true;
    const int32_t live = node.CountLiveRecords();
    node.ConsumeResource();
    EXPECT_FALSE(node.m_hasResources);
    EXPECT_EQ(node.CountLiveRecords(), live);

    // Threat: the masses of the members' resources.
    m_resources.m_infiniteResources[0].m_mass = 12;
    m_resources.m_fixedResources[0].m_mass = 90;
    AddGroup(10, 3, 0); // two infinite members, one fixed
    AddGroup(10, 1, 0);
    EXPECT_EQ(node.GetGroupMass(m_resources), 12 + 90 + 12 + 12);
    EXPECT_EQ(node.CountGroups(), 2);
    EXPECT_EQ(node.FindFreeGroupSlot(), 2);
    for (int32_t i = 0; i < 3; ++i)
        AddGroup(10, 1, 0);
    EXPECT_EQ(node.CountGroups(), 5);
    EXPECT_EQ(node.FindFreeGroupSlot(), -1);
    EXPECT_FALSE(m_zone.HasFreeGroupSlot(10));
    EXPECT_FALSE(m_zone.AddGroup(10, std::make_unique<CNodeGroup>()));
    EXPECT_TRUE(m_zone.HasFreeGroupSlot(9));
}

TEST(NodeGroups, MembersKnowBargesByTheirStateWords)
{
    const struct
    {
        const char* what;
        int32_t kind;
        int32_t config;
        int32_t zone;
        std::vector<int32_t> draws;
        uint32_t state;
    } kCases[] = {
        {"a mining mothership: whole, level 1 + 5 % 3", OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_MINING, 2,
         {5}, 0x003FFF01u},
        {"level 1 in zone 0", OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_MINING, 0, {5}, 0x001FFF01u},
        // A zone file with more zones: the level stops at the most the mothership reads back.
        {"level 10 in zone 9 is kept at 5", OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_MINING, 9, {9},
         0x005FFF01u},
        {"another mothership", OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_DRONE, 2, {5}, 0u},
        {"a fighter", OBJECT_KIND_ENEMY_FIGHTER, MOTHERSHIP_CONFIG_MINING, 2, {5}, 0u},
    };
    for (const auto& c : kCases)
    {
        CScriptedRandom random(c.draws);
        SetRandomSource(&random);
        CNodeGroupMember member;
        member.m_state = 99;
        member.InitState(c.kind, c.config, c.zone);
        SetRandomSource(nullptr);
        EXPECT_EQ(member.m_state, c.state) << c.what;
    }

    CNodeGroup group;
    bool damaged = true;
    EXPECT_FALSE(group.FindMiningBarge(damaged));
    group.m_members[3].m_used = true;
    group.m_members[3].m_state = 0x001FFF01u;
    // A barge's word in a member that is not used does not count.
    group.m_members[1].m_state = 0x001FF001u;
    EXPECT_TRUE(group.FindMiningBarge(damaged));
    EXPECT_FALSE(damaged);
    group.m_members[1].m_used = true;
    EXPECT_TRUE(group.FindMiningBarge(damaged));
    EXPECT_TRUE(damaged);
}

// The manager's face to the objects, on a zones file of its own.
class ZoneManagerTest : public NodeStoreTest
{
protected:
    void SetUp() override
    {
        NodeStoreTest::SetUp();
        ASSERT_FALSE(m_folder.Path().empty());
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        std::ofstream("zones.txt") << ZonesText({ZoneText(0, "numInfiniteResources\t1\n" +
                                                                 ResourceText("infResource0", "ENEMY_FIGHTER", "f.txt")),
                                                 ZoneText(1, "", ZoneMapText(2, 1, 1, false))});
        std::string problem;
        ASSERT_TRUE(m_manager.ReadZones("zones.txt", problem)) << problem;
        m_context.m_pZones = &m_manager;
    }
    void TearDown() override
    {
        m_context.m_pZones = nullptr;
        std::filesystem::current_path(m_previousFolder);
        NodeStoreTest::TearDown();
    }

    CTempFolder m_folder;
    std::filesystem::path m_previousFolder;
    CZoneManager m_manager;
};

TEST_F(ZoneManagerTest, BuildingZoneZeroStartsAtNodeThirteenAndHandsItsRecordsToTheAsteroids)
{
    EXPECT_EQ(GetAsteroidSector().m_pRecords, nullptr);
    EXPECT_EQ(m_manager.GetCurrentLevelNumber(), 1);
    m_manager.BuildZone(0);
    CZoneRecord& home = *m_manager.GetTable().GetRecord(0);
    ASSERT_EQ(home.m_zoneState.GetNodeCount(), home.m_mapDef.GetNodeCount());
    EXPECT_EQ(m_manager.GetCurrentNode(), CZoneMapDef::kStartNode);
    const CAsteroidSector& sector = GetAsteroidSector();
    EXPECT_EQ(sector.m_pRecords, home.m_zoneState.GetNodeState(13)->m_records.data());
    EXPECT_EQ(sector.m_zone, 0);
    EXPECT_EQ(sector.m_nodeType, MAP_NODE_NORMAL);
    EXPECT_FALSE(sector.m_bossNode);

    // A second build of a built zone changes nothing; a zone not yet built has no records to give.
    home.m_zoneState.GetNodeState(4)->m_visited = true;
    m_manager.BuildZone(0);
    EXPECT_TRUE(home.m_zoneState.GetNodeState(4)->m_visited);
    m_manager.SetCurrentZone(1);
    EXPECT_EQ(GetAsteroidSector().m_pRecords, nullptr);
    m_manager.SetCurrentZone(7);
    EXPECT_EQ(m_manager.GetCurrentZone(), 1);
    m_manager.SetCurrentZone(0);
    EXPECT_TRUE(m_manager.SetCurrentNode(1));
    EXPECT_TRUE(GetAsteroidSector().m_bossNode);
    EXPECT_FALSE(m_manager.SetCurrentNode(home.m_mapDef.GetNodeCount()));
    // A reset takes the records back from the asteroids.
    m_manager.Reset(false);
    EXPECT_EQ(GetAsteroidSector().m_pRecords, nullptr);
    EXPECT_EQ(home.m_zoneState.GetNodeCount(), 0);
}

TEST_F(ZoneManagerTest, RemovedEnemiesLeaveTheStoreAndTheRadarAndPutTheNextAttackOff)
{
    m_manager.BuildZone(0);
    CZoneRecord& home = *m_manager.GetTable().GetRecord(0);
    CZoneState& store = home.m_zoneState;
    CNodeState& node = *store.GetNodeState(13);
    auto group = std::make_unique<CNodeGroup>();
    CGameObject& fighter = Make(OBJECT_KIND_ENEMY_FIGHTER);
    fighter.GetHeader().m_radarBlip = 42;
    group->m_members[0].m_used = true;
    group->m_members[0].m_object = fighter.GetId();
    ASSERT_TRUE(store.AddGroup(13, std::move(group)));
    home.m_infiniteResources[0].m_liveCount = 1;
    home.m_infiniteResources[0].m_inWorldCount = 1;

    m_context.m_gameTime = 5000;
    CScriptedRandom random({31000});
    SetRandomSource(&random);
    m_objects.QueueDelete(fighter.GetId());
    SetRandomSource(nullptr);
    EXPECT_EQ(node.CountGroups(), 0);
    EXPECT_EQ(home.m_infiniteResources[0].m_liveCount, 0);
    EXPECT_EQ(home.m_infiniteResources[0].m_inWorldCount, 0);
    EXPECT_EQ(m_manager.GetAttackPauseUntil(), 36000u);
    EXPECT_EQ(m_context.m_removedBlips, std::vector<int32_t>{42});

    // A rock is no enemy: no pause. Its record goes.
    CGameObject& rock = Make(OBJECT_KIND_ASTEROID);
    ASSERT_TRUE(m_manager.AddObject(rock) || node.AddObject(rock, 1, 0));
    const int32_t live = node.CountLiveRecords();
    m_context.m_gameTime = 9000;
    m_objects.QueueDelete(rock.GetId());
    EXPECT_EQ(m_manager.GetAttackPauseUntil(), 36000u);
    EXPECT_EQ(node.CountLiveRecords(), live - 1);
    EXPECT_EQ(node.m_liveRecords, live - 1);
}

TEST_F(ZoneManagerTest, SurvivalPlaysInZoneZerosArenaWithTheStagesResources)
{
    m_manager.BuildZone(0);
    m_manager.BuildZone(1);
    m_context.m_playState.m_survival = true;
    m_context.m_playState.m_survivalStage = 1;
    m_manager.SetCurrentZone(1);
    CZoneRecord& arena = *m_manager.GetTable().GetRecord(0);
    CZoneRecord& stage = *m_manager.GetTable().GetRecord(1);
    stage.m_infiniteResources.resize(1);
    stage.m_infiniteResources[0].m_liveCount = 1;
    stage.m_infiniteResources[0].m_inWorldCount = 1;
    arena.m_infiniteResources[0].m_liveCount = 5;

    // The node face answers for zone 0's map and store.
    EXPECT_EQ(m_manager.GetNodeType(13), MAP_NODE_NORMAL);
    EXPECT_EQ(GetAsteroidSector().m_zone, 0);
    auto group = std::make_unique<CNodeGroup>();
    CGameObject& fighter = Make(OBJECT_KIND_ENEMY_FIGHTER);
    group->m_members[0].m_used = true;
    group->m_members[0].m_object = fighter.GetId();
    ASSERT_TRUE(arena.m_zoneState.AddGroup(13, std::move(group)));
    m_manager.OnObjectRemoved(fighter);
    EXPECT_EQ(arena.m_zoneState.GetNodeState(13)->CountGroups(), 0);
    EXPECT_EQ(stage.m_infiniteResources[0].m_liveCount, 0);
    EXPECT_EQ(stage.m_infiniteResources[0].m_inWorldCount, 0);
    EXPECT_EQ(arena.m_infiniteResources[0].m_liveCount, 5);

    // The next stage: the arena's groups go, nothing of the stage's zone is alive.
    ASSERT_TRUE(arena.m_zoneState.AddGroup(13, std::make_unique<CNodeGroup>()));
    stage.m_infiniteResources[0].m_liveCount = 3;
    m_manager.ResetSpawnState();
    EXPECT_EQ(arena.m_zoneState.GetNodeState(13)->CountGroups(), 0);
    EXPECT_EQ(stage.m_infiniteResources[0].m_liveCount, 0);
    m_context.m_playState = CPlayState();
}

TEST_F(ZoneManagerTest, TheNodePassRunsOnTheCurrentZonesClockTowardsThePlayer)
{
    m_manager.BuildZone(0);
    CZoneRecord& home = *m_manager.GetTable().GetRecord(0);
    // ZoneMapText lays the nodes out ten units apart in a row: node 12 is beside the start node.
    ASSERT_TRUE(home.m_zoneState.AddGroup(12, std::make_unique<CNodeGroup>()));
    home.m_zoneState.GetNodeState(12)->m_groups[0]->m_members[0].m_used = true;
    home.m_timeInZone = 70000;
    CScriptedRandom random({500});
    SetRandomSource(&random);
    m_manager.RunNodePass(0, home.m_zoneState.GetNodeCount(), false);
    SetRandomSource(nullptr);
    ASSERT_EQ(home.m_zoneState.GetNodeState(13)->CountGroups(), 1);
    EXPECT_EQ(home.m_zoneState.GetNodeState(13)->m_groups[0]->m_nextMoveTime, 70000u + 30000u + 500u);
    ASSERT_EQ(m_manager.GetMoves().GetCount(), 1);
    EXPECT_EQ(m_manager.GetMoves().Get(0).m_fromNode, 12);
    EXPECT_EQ(m_manager.GetMoves().Get(0).m_toNode, 13);
    // It stays with the player.
    m_manager.RunNodePass(0, home.m_zoneState.GetNodeCount(), false);
    EXPECT_EQ(m_manager.GetMoves().GetCount(), 0);
    EXPECT_EQ(home.m_zoneState.GetNodeState(13)->CountGroups(), 1);
}

TEST_F(ZoneManagerTest, PlayedThroughZonesAndTheWorldsCommands)
{
    CConsole console;
    CConsole* previous = g_pConsole;
    g_pConsole = &console;
    {
        // The commands come and go with the world service; they act on the running game's zones.
        CWorldEngine engine;
        EXPECT_EQ(console.GetNumFunctions(), 3);
        console.RunLine("/skipzone 1");
        EXPECT_EQ(m_manager.GetCurrentZone(), 1);
        for (int32_t zone : {0, 1})
        {
            const CZoneProgress& progress = *m_manager.GetZoneProgress(zone);
            EXPECT_TRUE(progress.m_cleared);
            EXPECT_TRUE(progress.m_crewTaken);
            EXPECT_TRUE(progress.m_bossNodeRevealed);
            EXPECT_TRUE(progress.m_alienNode2Revealed);
            EXPECT_EQ(progress.m_alienVisits, 2);
            EXPECT_EQ(progress.m_bargesToReveal, 0);
            EXPECT_EQ(progress.m_tradeDone, zone == 0);
            EXPECT_GT(m_manager.GetTable().GetRecord(zone)->m_zoneState.GetNodeCount(), 0);
        }
        m_manager.Reset(false);
        m_manager.SetCurrentZone(0);
        console.RunLine("/skipzone 2");
        console.RunLine("/skipzone -1");
        console.RunLine("/skipzone none");
        EXPECT_FALSE(m_manager.GetZoneProgress(0)->m_cleared);
        console.RunLine("/showboss");
        EXPECT_TRUE(m_manager.GetZoneProgress(0)->m_bossNodeRevealed);
        EXPECT_FALSE(m_manager.GetZoneProgress(0)->m_cleared);
        EXPECT_FALSE(m_manager.GetZoneProgress(1)->m_bossNodeRevealed);
        // The interim economy has no turret definitions: no pair can be fitted.
        console.RunLine("/fitstation 0");
        EXPECT_FALSE(m_manager.GetFleet().GetTurretSlot(0)->m_built);
    }
    EXPECT_EQ(console.GetNumFunctions(), 0);
    g_pConsole = previous;
}
