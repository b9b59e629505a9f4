// The object manager: ids, slots, deferred deletion and the order of the update pass.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dumbobject.h"
#include "objectfactory.h"
#include "objectkindscope.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "recordingobject.h"
#include "testgamecontext.h"

namespace
{
// Sets up a manager, a 4096-wide tree of depth 4 and a test context that points at both.
// CRecordingObject entries are sent to m_log.
class ObjectManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.Init());
        ASSERT_TRUE(m_tree.Init(4096, 4));
        m_context.m_pManager = &m_manager;
        m_context.m_pTree = &m_tree;
        CRecordingObject::s_pLog = &m_log;
    }

    // The static_cast assumes every kind created through this helper makes a CRecordingObject. The
    // id is handed back only when pId is given.
    CRecordingObject& Create(int32_t kind, ObjectId* pId = nullptr)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_manager.CreateObject(kind, id));
        if (pId)
            *pId = id;
        CGameObject* pObject = nullptr;
        EXPECT_TRUE(m_manager.FindObject(id, pObject));
        return static_cast<CRecordingObject&>(*pObject);
    }

    // Reports only whether FindObject succeeds; the object found is thrown away.
    bool Resolves(ObjectId id)
    {
        CGameObject* pObject = nullptr;
        return m_manager.FindObject(id, pObject);
    }

    CTestGameContext m_context;
    CRecordingKinds m_kinds;
    std::vector<std::string> m_log;
    // The tree outlives the manager, as the game deletes them in the other order but the
    // manager then finds no tree.
    CQuadTree m_tree;
    CObjectManager m_manager;
};
} // namespace

// Slots are handed out downwards from 255, and each starts at generation 1. Once slot 255 is freed
// it is used again, now at generation 2, so the old id no longer resolves.
TEST_F(ObjectManagerTest, SlotsAreHandedOutFromTheTopAndFreedSlotsReusedFirst)
{
    ObjectId first = 0, second = 0;
    Create(OBJECT_KIND_DUMB, &first);
    Create(OBJECT_KIND_DUMB, &second);
    EXPECT_EQ(255u, GetObjectIdSlot(first));
    EXPECT_EQ(254u, GetObjectIdSlot(second));
    EXPECT_EQ(1u, GetObjectIdGeneration(first));

    m_manager.QueueDelete(first);
    m_manager.ProcessDeletions();
    ObjectId third = 0;
    Create(OBJECT_KIND_DUMB, &third);
    EXPECT_EQ(255u, GetObjectIdSlot(third));
    EXPECT_EQ(2u, GetObjectIdGeneration(third));
    EXPECT_FALSE(Resolves(first));
    EXPECT_TRUE(Resolves(third));
}

// 256 creations fill slots 255 down to 0. The failed 257th leaves its out id as it was and takes
// no radar blip, so the last blip stays at 256.
TEST_F(ObjectManagerTest, The257thCreationFailsAndChangesNothing)
{
    std::vector<ObjectId> ids;
    for (int32_t i = 0; i < 256; ++i)
    {
        ObjectId id = 0;
        ASSERT_TRUE(m_manager.CreateObject(OBJECT_KIND_DUMB, id));
        ids.push_back(id);
    }
    ObjectId untouched = 12345;
    EXPECT_FALSE(m_manager.CreateObject(OBJECT_KIND_DUMB, untouched));
    EXPECT_EQ(12345u, untouched);
    for (ObjectId id : ids)
        EXPECT_TRUE(Resolves(id));
    EXPECT_EQ(256, m_context.m_lastBlip);
}

// Slot 300 is beyond the table, slot 3 was never used, and generation 0 is never handed out.
// Adding 1 << 24 changes only the generation of the live id.
TEST_F(ObjectManagerTest, UnresolvableIds)
{
    ObjectId live = 0, deleted = 0;
    Create(OBJECT_KIND_DUMB, &deleted);
    Create(OBJECT_KIND_DUMB, &live);
    m_manager.QueueDelete(deleted);
    m_manager.ProcessDeletions();

    const struct
    {
        const char* m_pWhat;
        ObjectId m_id;
    } cases[] = {
        {"none", kNoObjectId},
        {"unset", 0},
        {"slot 300", MakeObjectId(300, GetObjectIdGeneration(live))},
        {"empty slot", MakeObjectId(3, 1)},
        {"deleted object", deleted},
        {"generation 0 of a live slot", MakeObjectId(GetObjectIdSlot(live), 0)},
        {"other generation of a live slot", live + (1u << 24)},
    };
    for (const auto& test : cases)
    {
        // The pointer starts at a marker value, so the test can show that a failed lookup leaves
        // the out pointer untouched.
        CGameObject* pObject = reinterpret_cast<CGameObject*>(0x1);
        EXPECT_FALSE(m_manager.FindObject(test.m_id, pObject)) << test.m_pWhat;
        EXPECT_EQ(reinterpret_cast<CGameObject*>(0x1), pObject) << test.m_pWhat;
    }
}

TEST_F(ObjectManagerTest, GenerationsWrapPastZero)
{
    // Each creation in one slot takes the next generation; after 255 it starts again at 1,
    // never at 0, so an id kept that long resolves to the newest object in its slot.
    ObjectId first = 0;
    Create(OBJECT_KIND_DUMB, &first);
    ObjectId id = first;
    // generations[i] is the generation after i delete-and-create rounds in slot 255, starting from
    // 1.
    std::vector<uint32_t> generations{GetObjectIdGeneration(first)};
    for (int32_t i = 0; i < 300; ++i)
    {
        m_manager.QueueDelete(id);
        m_manager.ProcessDeletions();
        Create(OBJECT_KIND_DUMB, &id);
        ASSERT_EQ(255u, GetObjectIdSlot(id));
        ASSERT_NE(0u, GetObjectIdGeneration(id));
        generations.push_back(GetObjectIdGeneration(id));
    }
    // generations[254] is 255. The next round wraps to 1, which makes the id equal to the very
    // first one.
    EXPECT_EQ(255u, generations[254]);
    EXPECT_EQ(1u, generations[255]);
    EXPECT_EQ(first, MakeObjectId(255, generations[255]));
    EXPECT_EQ(2u, generations[256]);
    // Neither an id of 0 nor generation 0 of a used slot ever resolves.
    EXPECT_FALSE(Resolves(0));
    EXPECT_FALSE(Resolves(MakeObjectId(255, 0)));
}

TEST_F(ObjectManagerTest, KindsWithoutAClassAreNotCreatedAndGiveTheSlotBack)
{
    const CObjectKindsScope kinds;
    // Clears the asteroid's constructor while the scope object is alive, so kind 3 fails like the
    // kinds outside the table.
    SetObjectConstructor(OBJECT_KIND_ASTEROID, nullptr);
    for (int32_t kind : {0, 3, -1, 15, 1000})
    {
        ObjectId id = 77;
        EXPECT_FALSE(m_manager.CreateObject(kind, id)) << kind;
        EXPECT_EQ(77u, id);
    }
    ObjectId id = 0;
    Create(OBJECT_KIND_DUMB, &id);
    // The failed attempts gave back their slot and used no generation, so the first real creation
    // still gets slot 255 at generation 1.
    EXPECT_EQ(MakeObjectId(255, 1), id);
}

TEST_F(ObjectManagerTest, CreationGivesEachKindItsTeamAndDrawPlane)
{
    const struct
    {
        int32_t m_kind;
        int16_t m_team;
        uint8_t m_drawPlane;
        int32_t m_side;
    } cases[] = {
        {1, 3, 0, 3},   {2, 0, 8, 0},   {3, 2, 5, 2},   {4, 0, 10, 0},  {5, 1, 8, 1},
        {6, 1, 8, 1},   {7, 1, 10, 1},  {8, 1, 10, 1},  {9, 1, 10, 1},  {10, 1, 10, 1},
        {11, 1, 10, 1}, {12, 1, 10, 1}, {13, 1, 9, 3},  {14, 1, 10, 1},
    };
    for (const auto& test : cases)
    {
        CRecordingObject& object = Create(test.m_kind);
        EXPECT_EQ(test.m_kind, object.GetKind());
        EXPECT_EQ(test.m_team, object.GetHeader().m_team) << test.m_kind;
        EXPECT_EQ(test.m_drawPlane, object.GetHeader().m_drawPlane) << test.m_kind;
        EXPECT_EQ(test.m_side, ObjectKindSide(test.m_kind)) << test.m_kind;
        // A new object is not yet filed in the tree, and its radar blip is the one the context
        // handed out last.
        EXPECT_EQ(kNotInQuadTree, object.GetHeader().m_quadTreeLeaf);
        EXPECT_EQ(m_context.m_lastBlip, object.GetHeader().m_radarBlip);
    }
    // Kinds outside the table fall back to side 3.
    EXPECT_EQ(3, ObjectKindSide(0));
    EXPECT_EQ(3, ObjectKindSide(99));
}

TEST(ObjectKinds, TheDumbObjectKeepsItsDrawPlane)
{
    CTestGameContext context;
    CObjectManager manager;
    ASSERT_TRUE(manager.Init());
    ObjectId id = 0;
    ASSERT_TRUE(manager.CreateObject(OBJECT_KIND_DUMB, id));
    CGameObject* pObject = nullptr;
    ASSERT_TRUE(manager.FindObject(id, pObject));
    EXPECT_NE(nullptr, dynamic_cast<CDumbObject*>(pObject));
    // The dumb object ignores SetDrawPlane and keeps plane 0 and team 3.
    pObject->SetDrawPlane(7);
    EXPECT_EQ(0, pObject->GetHeader().m_drawPlane);
    EXPECT_EQ(3, pObject->GetHeader().m_team);
}

TEST(ObjectKinds, ClassesBuiltFromADefinitionHandItOut)
{
    // As an asteroid keeps its rock type.
    class CDefinedObject final : public CGameObject
    {
    public:
        explicit CDefinedObject(int& definition) : CGameObject(3) { SetDefinition(&definition); }
    };
    int definition = 7;
    CDefinedObject defined(definition);
    EXPECT_EQ(&definition, defined.GetDefinition());
    CDumbObject dumb;
    EXPECT_EQ(nullptr, dumb.GetDefinition());
}

TEST(ObjectKinds, NamesParseAndPrint)
{
    const struct
    {
        const char* m_pName;
        int32_t m_kind;
    } names[] = {
        {"NONE", 0},           {"DUMB", 1},          {"PLAYER_SHIP", 2},
        {"ASTEROID", 3},       {"STATION", 4},       {"ENEMY_DRONE", 5},
        {"ENEMY_FIGHTER", 6},  {"ENEMY_MOTHERSHIP", 7}, {"STAR_BOSS", 8},
        {"MAGMA_BOSS", 9},     {"RAIN_BOSS", 10},    {"TRON_BOSS", 11},
        {"DISC_BOSS", 12},
    };
    for (const auto& test : names)
    {
        // Names match only in exact upper case, as the refused spellings below show.
        EXPECT_EQ(test.m_kind, ObjectKindFromName(test.m_pName));
        char buffer[32] = "untouched";
        EXPECT_TRUE(ObjectKindName(buffer, sizeof(buffer), test.m_kind));
        EXPECT_STREQ(test.m_pName, buffer);
    }
    for (const char* pOther : {"asteroid", "Dumb", "", "DUMB ", "WORM"})
        EXPECT_EQ(0, ObjectKindFromName(pOther)) << pOther;
    EXPECT_EQ(0, ObjectKindFromName(nullptr));

    // Kinds 13 and 14 can be created but have no name; a failed call leaves the buffer untouched.
    for (int32_t unnamed : {13, 14, -1, 15})
    {
        char buffer[32] = "untouched";
        EXPECT_FALSE(ObjectKindName(buffer, sizeof(buffer), unnamed));
        EXPECT_STREQ("untouched", buffer);
    }
    // "ENEMY_MOTHERSHIP" is 16 characters and needs 17 bytes with its terminator, so a 16-byte
    // buffer is refused.
    char tight[16] = "untouched";
    EXPECT_FALSE(ObjectKindName(tight, sizeof(tight), OBJECT_KIND_ENEMY_MOTHERSHIP));
    EXPECT_STREQ("untouched", tight);
}

TEST(ObjectKinds, StripSpaces)
{
    const struct
    {
        const char* m_pText;
        size_t m_size;
        const char* m_pExpected;
    } cases[] = {
        {"A B  C ", 16, "ABC"},
        {"   ", 16, ""},
        {"Pilot One", 16, "PilotOne"},
        {"Pilot One", 5, "Pilo"},
        {"", 1, ""},
    };
    for (const auto& test : cases)
    {
        char buffer[16];
        // The buffer is filled with 'x' first, so a missing terminator would show up in the
        // comparison.
        std::memset(buffer, 'x', sizeof(buffer));
        StripSpaces(buffer, test.m_size, test.m_pText);
        EXPECT_STREQ(test.m_pExpected, buffer) << test.m_pText;
    }
}

TEST_F(ObjectManagerTest, QueuingTwiceAnnouncesTheRemovalOnce)
{
    ObjectId enemy = 0;
    Create(OBJECT_KIND_ENEMY_DRONE, &enemy);
    Create(OBJECT_KIND_ENEMY_FIGHTER);

    m_manager.QueueDelete(enemy);
    m_manager.QueueDelete(enemy);
    // A later frame before the next update pass: still queued only once.
    m_context.m_frameCount = 5;
    m_manager.QueueDelete(enemy);
    // Only the first queuing is announced. The queued object still counts among the enemies until
    // the pass deletes it.
    ASSERT_EQ(1u, m_context.m_removed.size());
    EXPECT_EQ(enemy, m_context.m_removed[0]);
    EXPECT_EQ(1, m_manager.CountEnemiesInQueue());
    EXPECT_EQ(2, m_manager.CountEnemies());

    // Queued objects live until the next pass.
    EXPECT_TRUE(Resolves(enemy));
    m_manager.UpdateObjects();
    EXPECT_FALSE(Resolves(enemy));
    EXPECT_EQ(0, m_manager.CountEnemiesInQueue());
    EXPECT_EQ(1, m_manager.CountEnemies());

    // Stale ids are ignored.
    m_manager.QueueDelete(enemy);
    m_manager.QueueDelete(kNoObjectId);
    EXPECT_EQ(1u, m_context.m_removed.size());
}

TEST_F(ObjectManagerTest, ASlotReusedAfterDeletionCanBeQueuedAgain)
{
    ObjectId first = 0, second = 0;
    Create(OBJECT_KIND_DUMB, &first);
    m_manager.QueueDelete(first);
    m_manager.ProcessDeletions();
    Create(OBJECT_KIND_DUMB, &second);
    ASSERT_EQ(GetObjectIdSlot(first), GetObjectIdSlot(second));
    m_manager.QueueDelete(second);
    // The second announcement shows the old id's queue entry does not block the new object in the
    // same slot.
    EXPECT_EQ(2u, m_context.m_removed.size());
    m_manager.ProcessDeletions();
    EXPECT_FALSE(Resolves(second));
}

TEST_F(ObjectManagerTest, UpdatePassOrder)
{
    // Slots 255, 254, 253: the pass walks them upwards.
    CRecordingObject& a = Create(OBJECT_KIND_DUMB);
    CRecordingObject& b = Create(OBJECT_KIND_DUMB);
    CRecordingObject& c = Create(OBJECT_KIND_DUMB);
    for (CRecordingObject* pObject : {&a, &b, &c})
    {
        // Same position and radius, so every pair of the three objects overlaps.
        pObject->GetBody().m_position = CVector2(1000.0f, 1000.0f);
        pObject->GetBody().m_radius = 10.0f;
    }

    m_manager.UpdateObjects();
    // Each stage runs over all objects, from the lowest slot up, before the next stage starts, and
    // each overlapping pair appears once. Radar blips are updated in the same slot order: c, b, a.
    const std::vector<std::string> expected = {
        "U:253", "U:254", "U:255", "M:253", "M:254", "M:255", "P:253", "P:254", "P:255",
        "C254:253", "C255:253", "C255:254",
    };
    EXPECT_EQ(expected, m_log);
    EXPECT_EQ((std::vector<int32_t>{c.GetHeader().m_radarBlip, b.GetHeader().m_radarBlip,
                                    a.GetHeader().m_radarBlip}),
              m_context.m_updatedBlips);
}

TEST_F(ObjectManagerTest, ObjectsCreatedDuringThePassWaitForTheTree)
{
    CRecordingObject& creator = Create(OBJECT_KIND_DUMB); // slot 255
    ObjectId queued = 0;
    Create(OBJECT_KIND_DUMB, &queued); // slot 254
    m_manager.UpdateObjects();
    m_log.clear();

    // During the update of slot 254, an object is made in slot 253 (before it: updated next
    // pass) ... and the object in 254 is queued: it still moves and collides this pass.
    ObjectId created = 0;
    // The hook runs inside the pass. Slot 253 lies below 254, whose update is already under way,
    // so the new object stays out of this pass entirely.
    CRecordingObject::s_onUpdate = [&](CRecordingObject& object) {
        if (object.GetId() == queued)
        {
            m_manager.CreateObject(OBJECT_KIND_DUMB, created);
            m_manager.QueueDelete(queued);
        }
    };
    m_manager.UpdateObjects();
    CRecordingObject::s_onUpdate = nullptr;
    EXPECT_EQ((std::vector<std::string>{"U:254", "U:255", "M:254", "M:255", "P:254", "P:255",
                                        "C255:254"}),
              m_log);

    // Next pass: the new object is filed and moves; the queued one is gone first.
    m_log.clear();
    m_manager.UpdateObjects();
    // Pending deletions are carried out before the new pass begins, and slot 253 now takes part in
    // every stage.
    EXPECT_EQ((std::vector<std::string>{"D:254", "U:253", "U:255", "M:253", "M:255", "P:253",
                                        "P:255", "C253:255"}),
              m_log);
    (void)creator;
}

TEST_F(ObjectManagerTest, AnObjectMadeInALaterSlotUpdatesInTheSamePass)
{
    ObjectId first = 0, freed = 0;
    Create(OBJECT_KIND_DUMB, &freed); // slot 255
    Create(OBJECT_KIND_DUMB, &first); // slot 254
    m_manager.QueueDelete(freed);
    m_manager.ProcessDeletions(); // 255 is free again and next in line
    m_log.clear();
    // Slot 255 comes after 254 in the walk, so the object made there during 254's update gets the
    // first stage of this pass. It joins none of the later stages and no pair.
    CRecordingObject::s_onUpdate = [&](CRecordingObject& object) {
        if (object.GetId() == first)
        {
            ObjectId made = 0;
            m_manager.CreateObject(OBJECT_KIND_DUMB, made);
        }
    };
    m_manager.UpdateObjects();
    CRecordingObject::s_onUpdate = nullptr;
    EXPECT_EQ((std::vector<std::string>{"U:254", "U:255", "M:254", "P:254"}), m_log);
}

TEST_F(ObjectManagerTest, NothingHappensWhileAConversationPlays)
{
    ObjectId id = 0;
    Create(OBJECT_KIND_DUMB, &id);
    m_manager.QueueDelete(id);
    m_context.m_conversationPlaying = true;
    m_manager.UpdateObjects();
    // While a conversation plays, the pass does nothing, pending deletions included.
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(Resolves(id));
    m_context.m_conversationPlaying = false;
    m_manager.UpdateObjects();
    EXPECT_FALSE(Resolves(id));
}

TEST_F(ObjectManagerTest, ClearEmptiesTheTableInPlace)
{
    ObjectId a = 0, b = 0;
    CRecordingObject& objectA = Create(OBJECT_KIND_ENEMY_DRONE, &a);
    objectA.GetBody().m_position = CVector2(500.0f, 500.0f);
    objectA.GetBody().m_radius = 5.0f;
    Create(OBJECT_KIND_DUMB, &b);
    m_manager.UpdateObjects();
    m_manager.QueueDelete(b);
    const int32_t blipA = objectA.GetHeader().m_radarBlip;

    // Clear drops the queued deletion and removes both radar blips, objectA's second. It announces
    // no removal and empties every node of the tree.
    m_manager.Clear();
    EXPECT_FALSE(Resolves(a));
    EXPECT_FALSE(Resolves(b));
    EXPECT_EQ(0, m_manager.CountEnemiesInQueue());
    EXPECT_EQ(2u, m_context.m_removedBlips.size());
    EXPECT_EQ(blipA, m_context.m_removedBlips[1]);
    EXPECT_EQ(1u, m_context.m_removed.size()); // only the queuing told the zones
    EXPECT_TRUE(m_tree.GetNode(0).m_objects.IsEmpty());
    for (int32_t i = 0; i < m_tree.GetNodeCount(); ++i)
        ASSERT_EQ(0, m_tree.GetNode(i).m_subtreeCount + m_tree.GetNode(i).m_objects.GetCount());

    ObjectId again = 0;
    Create(OBJECT_KIND_DUMB, &again);
    // After Clear, slot 255 is handed out again under an id different from both old ones, and
    // queuing it is announced as usual.
    EXPECT_EQ(255u, GetObjectIdSlot(again));
    EXPECT_NE(a, again);
    EXPECT_NE(b, again);
    m_manager.QueueDelete(again);
    EXPECT_EQ(2u, m_context.m_removed.size());
}

TEST_F(ObjectManagerTest, RoundRobinVisits)
{
    CRecordingObject& high = Create(OBJECT_KIND_DUMB); // 255
    ObjectId middleId = 0;
    CRecordingObject& middle = Create(OBJECT_KIND_DUMB, &middleId); // 254
    CRecordingObject& low = Create(OBJECT_KIND_DUMB); // 253
    m_manager.QueueDelete(high.GetId());
    m_manager.ProcessDeletions();

    bool wrapped = true;
    // With slot 255 freed, the walk starts at the lowest used slot, 253, and moves up.
    EXPECT_EQ(&low, m_manager.GetFirstObject(nullptr));
    EXPECT_EQ(&middle, m_manager.GetNextObject(wrapped));
    EXPECT_FALSE(wrapped);
    EXPECT_EQ(nullptr, m_manager.GetNextObject(wrapped)); // after the last: none, no wrap
    EXPECT_FALSE(wrapped);
    // After one null at the end, the next call starts over at the lowest slot and sets wrapped.
    EXPECT_EQ(&low, m_manager.GetNextObject(wrapped)); // then around to the start
    EXPECT_TRUE(wrapped);

    EXPECT_EQ(&middle, m_manager.GetFirstObject(&middle));
    EXPECT_EQ(nullptr, m_manager.GetNextObject(wrapped));
    CRecordingObject stranger(OBJECT_KIND_DUMB);
    // An object that is not in the table makes the walk start at the lowest slot.
    EXPECT_EQ(&low, m_manager.GetFirstObject(&stranger));
}

TEST_F(ObjectManagerTest, EnemyQueries)
{
    ObjectId mothership = 0, configured = 0, boss = 0, asteroid = 0, station = 0, spared = 0;
    Create(OBJECT_KIND_DUMB);
    Create(OBJECT_KIND_STAR_BOSS, &boss);          // 254
    Create(OBJECT_KIND_ENEMY_MOTHERSHIP, &mothership); // 253
    Create(OBJECT_KIND_ENEMY_MOTHERSHIP, &configured); // 252
    Create(OBJECT_KIND_ASTEROID, &asteroid);
    Create(OBJECT_KIND_STATION, &station);
    CRecordingObject& spare = Create(OBJECT_KIND_ENEMY_FIGHTER, &spared);
    CGameObject* pObject = nullptr;
    ASSERT_TRUE(m_manager.FindObject(configured, pObject));
    static_cast<CRecordingObject*>(pObject)->m_configuration = 42;
    ASSERT_TRUE(m_manager.FindObject(asteroid, pObject));
    static_cast<CRecordingObject*>(pObject)->m_configuration = 6;

    ASSERT_TRUE(m_manager.FindObject(configured, pObject));
    // FindMothership matches the configuration value, and -1 takes any.
    EXPECT_EQ(pObject, m_manager.FindMothership(42));
    EXPECT_EQ(nullptr, m_manager.FindMothership(7));
    ASSERT_TRUE(m_manager.FindObject(configured, pObject)); // lowest slot of kinds 7..13
    EXPECT_EQ(pObject, m_manager.FindMothership(-1));
    ASSERT_TRUE(m_manager.FindObject(asteroid, pObject));
    // FindAsteroidOfType matches the asteroid's configuration value.
    EXPECT_EQ(pObject, m_manager.FindAsteroidOfType(6));
    EXPECT_EQ(nullptr, m_manager.FindAsteroidOfType(5));

    // The station stays active while the fighter is switched off.
    m_manager.SetAllActive(false);
    ASSERT_TRUE(m_manager.FindObject(station, pObject));
    EXPECT_TRUE(pObject->GetHeader().m_active);
    EXPECT_FALSE(spare.GetHeader().m_active);

    ASSERT_TRUE(m_manager.FindObject(boss, pObject));
    pObject->GetHeader().m_zoneSkip = true;
    // Four enemy objects were made (boss, two motherships, fighter), and three are counted once
    // the boss is marked zoneSkip.
    EXPECT_EQ(3, m_manager.CountEnemies());

    // Enemies on screen are destroyed, those off screen removed, the dead and the spared
    // left alone.
    CRecordingObject* pOnScreen = nullptr;
    CRecordingObject* pDead = nullptr;
    ASSERT_TRUE(m_manager.FindObject(mothership, pObject));
    pOnScreen = static_cast<CRecordingObject*>(pObject);
    pOnScreen->GetBody().m_health = 10;
    pOnScreen->GetBody().m_position = CVector2(100.0f, 100.0f);
    ASSERT_TRUE(m_manager.FindObject(configured, pObject));
    pDead = static_cast<CRecordingObject*>(pObject);
    ASSERT_TRUE(m_manager.FindObject(boss, pObject));
    pObject->GetBody().m_health = 5;
    pObject->GetBody().m_position = CVector2(500.0f, 0.0f);
    spare.GetBody().m_health = 5;
    // Only positions with x below 200 count as on screen: the mothership at 100 is on screen, the
    // boss at 500 is not.
    m_context.m_onScreen = [](const CVector2& position, float) { return position.x < 200.0f; };
    // Emptied so the check below sees only what DestroyEnemiesOnScreen removed.
    m_context.m_removed.clear();
    // The spared fighter's id is passed in, so it is left out. The mothership with no health set
    // gets no damage, and the off-screen boss is removed instead of damaged.
    m_manager.DestroyEnemiesOnScreen(spared);
    ASSERT_EQ(1u, pOnScreen->m_damage.size());
    EXPECT_EQ(1, pOnScreen->m_damage[0].m_damageKind);
    EXPECT_EQ(9999, pOnScreen->m_damage[0].m_amount);
    EXPECT_TRUE(pDead->m_damage.empty());
    EXPECT_TRUE(spare.m_damage.empty());
    EXPECT_EQ((std::vector<ObjectId>{boss}), m_context.m_removed);
}
