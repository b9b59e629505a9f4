// Docking ports on a big object of the tests' own, run frame by frame on the real sprite manager
// over a recording renderer: the gate opens and closes through its states, launches go before
// docks and leave along the entrance path, docking objects are drawn in and announced once, a
// destroyed port serves nothing, and the hits on the gate's shapes are told apart by their tags.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocktext.h"
#include "collisionshape.h"
#include "dataerrorcases.h"
#include "fittingowner.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "recordingeffects.h"
#include "recordingobject.h"
#include "spritefixture.h"
#include "testgamecontext.h"

namespace
{
// One port: two gate halves sliding apart along their own paths (16 units at 4 a frame), a
// standby light, and an entrance path from the owner's centre out past the gate (two segments
// of 40 and 60 units at 20 a frame). The gate halves carry the tags "GTL0" and "GTR0"; the light
// names three numbered tags "LIT0" to "LIT2".
std::string PortText(const std::string& sheet, const std::string& extra = "")
{
    return "anims\n{\n"
           "sprites\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" +
           sheet +
           "\n}\nnumSprites\t3\n"
           "sinst0\n{\ncollisionTag\tGTL0\n}\nsinst1\n{\ncollisionTag\tGTR0\n}\n"
           "sinst2\n{\ncollisionTag\tLITx\nnumCollisionTags\t3\n}\n}\n"
           "numPaths\t3\n"
           "path0\n{\nnumWP\t2\nwp0\t-8, -40, 100, 1\nwp1\t-24, -40, 100, 1\n}\n"
           "path1\n{\nnumWP\t2\nwp0\t8, -40, 100, 1\nwp1\t24, -40, 100, 1\n}\n"
           "path2\n{\nnumWP\t3\nwp0\t0, 0, 500, 1\nwp1\t0, -40, 500, 1\nwp2\t0, -100, 500, 1\n}\n"
           "numAnims\t4\n"
           "anim0\n{\nnumSprites\t1\npathId\t0\n}\n"
           "anim1\n{\nfirstSpriteId\t1\nnumSprites\t1\npathId\t1\n}\n"
           "anim2\n{\nfirstSpriteId\t2\nnumSprites\t1\n}\n"
           "anim3\n{\nnumGameObjs\t1\npathId\t2\n}\n"
           "}\n"
           "openAnimIdx\t0\nnumOpenAnims\t2\nopenStandbyAnimIdx\t2\nnumOpenStandbyAnims\t1\nobjEntranceAnimIdx\t3\n"
           "objCatchment\t0, -60\ndeathEffect\tportBlast\n" +
           extra;
}

class DockingPortTest : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        m_sheet = WriteSheet("gate.spr", 2, 16, 16, {{16, 16}}, {{0, 0.0f, 0.0f}});
        ASSERT_TRUE(m_objects.Init());
        m_game.m_pManager = &m_objects;
        m_game.m_pEffects = &m_effects;
        m_game.m_gameTime = 1000;
        m_effects.m_known = {"portBlast"};
        m_owner.GetPosition() = CVector2(500.0f, 500.0f);
    }
    void TearDown() override
    {
        // The owner's ports let go of their objects while the objects still exist.
        m_owner.m_ports.reset();
        m_objects.Clear();
        m_game.m_pManager = nullptr;
        CSpriteTest::TearDown();
    }

    // The owner with two ports (the second with a push on exit when asked) and a collision chain
    // holding the gate's and the light's tags.
    void Load(const std::string& secondPortExtra = "")
    {
        const std::string text =
            "OWNER\n{\ncollision\n{\nnumObj\t7\n"
            "s0\n{\ntype\trootCircle\nradius\t200\noffset\t0, 0\n}\n"
            "s1\n{\ntype\tcircle\nradius\t6\noffset\t-8, -40\ntag\tGTL0\n}\n"
            "s2\n{\ntype\tcircle\nradius\t6\noffset\t8, -40\ntag\tGTR0\n}\n"
            "s3\n{\ntype\tcircle\nradius\t4\noffset\t40, 0\ntag\tLIT2\n}\n"
            "s4\n{\ntype\tcircle\nradius\t4\noffset\t-40, 0\ntag\tLIT3\n}\n"
            "s5\n{\ntype\tcircle\nradius\t4\noffset\t0, 40\ntag\tHULL\n}\n"
            "s6\n{\ntype\tcircle\nradius\t4\noffset\t0, 80\n}\n}\n"
            "dockingPorts\n{\nnumPorts\t2\nport0\n{\n" +
            PortText(m_sheet) + "}\nport1\n{\n" + PortText(m_sheet, secondPortExtra) + "}\n}\n}\n";
        std::unique_ptr<CBlock> block = ParseBlockText(text);
        ASSERT_TRUE(block);
        m_owner.LoadFittings(*block);
    }

    CRecordingObject& MakeObject(const CVector2& at)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(OBJECT_KIND_DUMB, id));
        CGameObject* object = FindGameObject(id);
        object->GetPosition() = at;
        return static_cast<CRecordingObject&>(*object);
    }

    // One frame of the owner's move, the clock a frame on.
    void Frame()
    {
        m_game.m_gameTime += 40;
        ++m_game.m_frameCount;
        m_owner.Move();
    }

    // Runs frames until the port has reached the state, at most the given number; the states it
    // passed through are added to the trail (each once, in order).
    void RunUntil(int32_t port, DockingPortState state, std::vector<int32_t>& trail, int32_t limit = 40)
    {
        for (int32_t i = 0; i < limit && m_owner.Port(port).GetState() != state; ++i)
        {
            Frame();
            if (trail.empty() || trail.back() != m_owner.Port(port).GetState())
                trail.push_back(m_owner.Port(port).GetState());
        }
    }

    CVector2 SpritePlace(int32_t port, int32_t sprite)
    {
        CVector2 place;
        m_owner.Port(port).GetAnimSet().GetSprites()[sprite].GetPosition(place);
        return place - m_owner.GetPosition();
    }
    bool SpriteShown(int32_t port, int32_t sprite)
    {
        return m_owner.Port(port).GetAnimSet().GetSprites()[sprite].GetRenderSprite()->IsVisible();
    }

    static void OnArrival(void* userData) { ++*static_cast<int32_t*>(userData); }

    CTestGameContext m_game;
    CRecordingEffects m_effects;
    CRecordingKinds m_kinds;
    CObjectManager m_objects;
    CFittingOwner m_owner{OBJECT_KIND_ENEMY_MOTHERSHIP};
    std::string m_sheet;
};
} // namespace

TEST_F(DockingPortTest, OnePortDocksAndTheOtherLaunchesThroughTheWholeCycle)
{
    Load();
    ASSERT_EQ(m_owner.GetPortCount(), 2);
    // Closed from the start, the gate showing.
    for (int32_t port = 0; port < 2; ++port)
    {
        EXPECT_EQ(m_owner.Port(port).GetState(), PORT_CLOSED);
        EXPECT_TRUE(SpriteShown(port, 0));
        EXPECT_TRUE(SpriteShown(port, 1));
        EXPECT_FALSE(SpriteShown(port, 2)) << "the standby light shows only while the port is open";
    }

    CRecordingObject& visitor = MakeObject(m_owner.GetPosition() + CVector2(0.0f, -90.0f));
    CRecordingObject& craft = MakeObject(m_owner.GetPosition());
    int32_t arrivals = 0;
    ASSERT_TRUE(m_owner.Port(0).RequestDock(visitor.GetId(), true, &OnArrival, &arrivals));
    ASSERT_TRUE(m_owner.Port(1).RequestLaunch(craft, true, nullptr, nullptr));
    EXPECT_FALSE(craft.GetHeader().m_active) << "a craft waits for its launch hidden";

    std::vector<int32_t> dock{PORT_CLOSED};
    std::vector<int32_t> launch{PORT_CLOSED};
    for (int32_t i = 0; i < 60; ++i)
    {
        Frame();
        if (dock.back() != m_owner.Port(0).GetState())
            dock.push_back(m_owner.Port(0).GetState());
        if (launch.back() != m_owner.Port(1).GetState())
            launch.push_back(m_owner.Port(1).GetState());
        if (m_owner.Port(0).GetState() == PORT_ENTERING)
        {
            EXPECT_TRUE(visitor.GetHeader().m_frozen);
            EXPECT_EQ(arrivals, 0);
        }
        if (m_owner.Port(1).GetState() == PORT_OPEN && launch.size() == 3)
        {
            // The gate halves have slid apart, and the light goes on.
            EXPECT_NEAR(SpritePlace(1, 0).x, -24.0f, 1e-3f);
            EXPECT_NEAR(SpritePlace(1, 1).x, 24.0f, 1e-3f);
        }
    }
    EXPECT_EQ(dock, (std::vector<int32_t>{PORT_CLOSED, PORT_OPENING, PORT_OPEN, PORT_ENTERING, PORT_OPEN,
                                          PORT_CLOSING, PORT_CLOSED}));
    EXPECT_EQ(launch, (std::vector<int32_t>{PORT_CLOSED, PORT_OPENING, PORT_OPEN, PORT_LEAVING, PORT_OPEN,
                                            PORT_CLOSING, PORT_CLOSED}));

    // Drawn in to the owner's centre, hidden and still frozen (its owner lets it out), and
    // announced once.
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(visitor.GetHeader().m_active);
    EXPECT_TRUE(visitor.GetHeader().m_frozen);
    EXPECT_NEAR((visitor.GetPosition() - m_owner.GetPosition()).Length(), 0.0f, 1e-3f);
    // Carried out to the end of the entrance path, shown, free, and left there without a push.
    EXPECT_TRUE(craft.GetHeader().m_active);
    EXPECT_FALSE(craft.GetHeader().m_frozen);
    EXPECT_EQ(craft.GetPosition() - m_owner.GetPosition(), CVector2(0.0f, -100.0f));
    EXPECT_EQ(craft.GetBody().m_velocity, CVector2());
    // Closed again: the gate back together, the light off.
    EXPECT_NEAR(SpritePlace(1, 0).x, -8.0f, 1e-3f);
    EXPECT_FALSE(SpriteShown(1, 2));
    EXPECT_EQ(m_owner.Port(0).GetHeldObject(), 0u);
}

TEST_F(DockingPortTest, LaunchesGoBeforeDocksAndWaitAtTheStartOfTheWayOut)
{
    Load();
    CDockingPort& port = m_owner.Port(0);
    CRecordingObject& visitor = MakeObject(m_owner.GetPosition() + CVector2(0.0f, -100.0f));
    CRecordingObject& first = MakeObject(CVector2(10.0f, 10.0f));
    CRecordingObject& second = MakeObject(CVector2(20.0f, 20.0f));
    int32_t arrivals = 0;
    port.RequestDock(visitor.GetId(), false, &OnArrival, &arrivals);
    port.RequestLaunch(first, false, nullptr, nullptr);
    port.RequestLaunch(second, false, nullptr, nullptr);

    std::vector<int32_t> trail;
    RunUntil(0, PORT_LEAVING, trail);
    ASSERT_EQ(port.GetState(), PORT_LEAVING);
    EXPECT_EQ(port.GetHeldObject(), first.GetId());
    EXPECT_EQ(port.GetDockQueueLength(), 1);
    Frame();
    // The second craft waits, hidden, at the first waypoint while the first leaves.
    EXPECT_EQ(second.GetPosition(), m_owner.GetPosition());
    EXPECT_FALSE(second.GetHeader().m_active);
    EXPECT_TRUE(first.GetHeader().m_active);

    RunUntil(0, PORT_OPEN, trail);
    RunUntil(0, PORT_LEAVING, trail);
    EXPECT_EQ(port.GetHeldObject(), second.GetId());
    RunUntil(0, PORT_OPEN, trail);
    RunUntil(0, PORT_ENTERING, trail);
    EXPECT_EQ(port.GetHeldObject(), visitor.GetId());
    RunUntil(0, PORT_OPEN, trail);
    EXPECT_EQ(arrivals, 1);
    // Without close-when-idle the port stays open.
    for (int32_t i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(port.GetState(), PORT_OPEN);
}

TEST_F(DockingPortTest, ALaunchIsPushedAlongTheLastSegmentOnlyWithAPushOnExit)
{
    Load("pushOnExit\t2000\n");
    CRecordingObject& plain = MakeObject(CVector2());
    CRecordingObject& pushed = MakeObject(CVector2());
    plain.m_integrate = true;
    pushed.m_integrate = true;
    pushed.GetBody().m_velocityLimit = 5000;
    plain.GetBody().m_velocityLimit = 5000;
    m_owner.Port(0).RequestLaunch(plain, false, nullptr, nullptr);
    m_owner.Port(1).RequestLaunch(pushed, false, nullptr, nullptr);
    std::vector<int32_t> trail;
    RunUntil(0, PORT_LEAVING, trail);
    RunUntil(0, PORT_OPEN, trail);
    ASSERT_EQ(m_owner.Port(1).GetState(), PORT_OPEN);
    EXPECT_EQ(plain.GetBody().m_velocity, CVector2());
    // 2000 along (0, -1) on a mass of 1 for 1/25 s, with one move at once.
    EXPECT_NEAR(pushed.GetBody().m_velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(pushed.GetBody().m_velocity.y, -80.0f, 1e-3f);
    EXPECT_LT(pushed.GetPosition().y - m_owner.GetPosition().y, -100.0f);
}

TEST_F(DockingPortTest, ObjectsThatGoAwayLeaveThePortFree)
{
    Load();
    CDockingPort& port = m_owner.Port(0);
    CRecordingObject& craft = MakeObject(CVector2());
    port.RequestLaunch(craft, false, nullptr, nullptr);
    std::vector<int32_t> trail;
    RunUntil(0, PORT_LEAVING, trail);
    Frame();
    // The craft is destroyed on its way out: the port is open again on the next frame, and the
    // path no longer carries it.
    const ObjectId gone = craft.GetId();
    m_objects.QueueDelete(gone);
    m_objects.ProcessDeletions();
    Frame();
    EXPECT_EQ(port.GetState(), PORT_OPEN);
    EXPECT_EQ(port.GetHeldObject(), 0u);

    // A docking object that went away before its turn leaves the queue.
    CRecordingObject& visitor = MakeObject(CVector2());
    port.RequestDock(visitor.GetId(), false, nullptr, nullptr);
    m_objects.QueueDelete(visitor.GetId());
    m_objects.ProcessDeletions();
    Frame();
    EXPECT_EQ(port.GetDockQueueLength(), 0);
    EXPECT_EQ(port.GetState(), PORT_OPEN);
}

TEST_F(DockingPortTest, CloseIsRefusedWhileAnObjectTravels)
{
    Load();
    CDockingPort& port = m_owner.Port(0);
    CRecordingObject& craft = MakeObject(CVector2());
    port.RequestLaunch(craft, false, nullptr, nullptr);
    std::vector<int32_t> trail;
    RunUntil(0, PORT_LEAVING, trail);
    port.Close();
    port.Open();
    EXPECT_EQ(port.GetState(), PORT_LEAVING);
    RunUntil(0, PORT_OPEN, trail);
    port.Close();
    EXPECT_EQ(port.GetState(), PORT_CLOSING);
}

TEST_F(DockingPortTest, ADestroyedPortRefusesRequestsAndLetsGoOfItsObjects)
{
    Load();
    CDockingPort& port = m_owner.Port(0);
    CRecordingObject& waiting = MakeObject(CVector2());
    port.RequestLaunch(waiting, false, nullptr, nullptr);
    port.Destroy(m_owner, false, false);
    EXPECT_EQ(port.GetState(), PORT_DESTROYED);
    EXPECT_TRUE(waiting.GetHeader().m_active) << "a craft that waited goes free";
    EXPECT_EQ(port.GetLaunchQueueLength(), 0);

    CRecordingObject& craft = MakeObject(CVector2());
    EXPECT_FALSE(port.RequestLaunch(craft, true, nullptr, nullptr));
    EXPECT_TRUE(craft.GetHeader().m_active) << "a refused craft is not hidden";
    EXPECT_FALSE(port.RequestDock(craft.GetId(), true, nullptr, nullptr));
    port.Open();
    port.Close();
    for (int32_t i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(port.GetState(), PORT_DESTROYED);
    EXPECT_EQ(port.GetDockQueueLength(), 0);
    // Neither an effect nor hide-now: the gate stays as it was.
    EXPECT_TRUE(SpriteShown(0, 0));
}

TEST_F(DockingPortTest, ADestroyedGateShowsItsEffectForHalfASecondThenHidesAndGoesIntangible)
{
    Load();
    CCollisionShape& shapes = *GetObjectShapes(m_owner);
    m_owner.Port(0).Destroy(m_owner, true, true);
    // One blast at each gate half, owned by the owner and left to the manager.
    ASSERT_EQ(m_effects.m_emitters.size(), 2u);
    for (const auto& blast : m_effects.m_emitters)
    {
        EXPECT_EQ(blast.m_name, "portBlast");
        EXPECT_EQ(blast.m_pOwner, &m_owner);
        EXPECT_TRUE(blast.m_recyclable);
        EXPECT_TRUE(blast.m_started);
    }
    for (int32_t i = 0; i < 12; ++i)
    {
        Frame();
        EXPECT_TRUE(SpriteShown(0, 0)) << "frame " << i;
    }
    EXPECT_FALSE(shapes.FindByTag(MakeTag("GTL0"), nullptr, -1)->IsDisabled());
    Frame();
    EXPECT_FALSE(SpriteShown(0, 0));
    EXPECT_FALSE(SpriteShown(0, 1));
    EXPECT_TRUE(shapes.FindByTag(MakeTag("GTL0"), nullptr, -1)->IsDisabled());
    EXPECT_TRUE(shapes.FindByTag(MakeTag("GTR0"), nullptr, -1)->IsDisabled());

    // Without an effect, hide-now hides the gate at once.
    m_owner.Port(1).Destroy(m_owner, false, true);
    EXPECT_FALSE(SpriteShown(1, 0));
}

TEST_F(DockingPortTest, HitsOnTheGatesShapesAreToldByTheirTags)
{
    Load();
    CCollisionShape& shapes = *GetObjectShapes(m_owner);
    const struct
    {
        const char* m_shape;
        bool m_port;
    } cases[] = {
        {"GTL0", true},  // a sprite's one tag
        {"GTR0", true},
        {"LIT2", true},  // the light's third numbered tag
        {"LIT3", false}, // the light names only three
        {"HULL", false}, // the owner's own
        {nullptr, false}, // a shape without a tag
    };
    for (const auto& c : cases)
    {
        CCollisionShape* hit = nullptr;
        for (CCollisionShape* shape = shapes.GetNext(); shape != nullptr; shape = shape->GetNext())
            if ((c.m_shape == nullptr && shape->GetTag() == 0) || (c.m_shape != nullptr && shape->GetTag() == MakeTag(c.m_shape)))
                hit = shape;
        ASSERT_NE(hit, nullptr);
        // A shot's small chain over the shape: the contact test leaves the owner's first shape
        // pointing at the shape it hit.
        std::unique_ptr<CBlock> text = ParseBlockText(
            "collision\n{\nnumObj\t2\ns0\n{\ntype\trootCircle\nradius\t3\noffset\t0, 0\n}\n"
            "s1\n{\ntype\tcircle\nradius\t3\noffset\t0, 0\n}\n}\n");
        std::unique_ptr<CCollisionShape> probe = ReadCollisionShapes(*text);
        probe->SetPosition(hit->GetWorldPosition());
        CVector2 point;
        CVector2 normal;
        ASSERT_TRUE(shapes.Collide(*probe, point, normal, nullptr)) << (c.m_shape ? c.m_shape : "untagged");
        ASSERT_EQ(shapes.GetContact(), hit);
        EXPECT_EQ(m_owner.Port(0).IsHitShape(m_owner), c.m_port) << (c.m_shape ? c.m_shape : "untagged");
    }
}

TEST_F(DockingPortTest, APortSpriteKeepsToTenNumberedTags)
{
    std::string text = PortText(m_sheet);
    text.replace(text.find("numCollisionTags\t3"), 18, "numCollisionTags\t12");
    std::unique_ptr<CBlock> block = ParseBlockText("port0\n{\n" + text + "}\n");
    ASSERT_TRUE(block);
    CDockingPort port;
    port.Load(*block, m_owner);
    EXPECT_EQ(port.GetAnimSet().GetSprites()[2].m_collisionTagCount, CDockingPort::kMaxNumberedTags);
    EXPECT_NE(LastConsoleLine().find("12 collision tags"), std::string::npos) << LastConsoleLine();
}

TEST_F(DockingPortTest, PortsWhoseAnimationsTheDataGetsWrongAreRefused)
{
    const std::string good = PortText(m_sheet);
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return "port0\n{\n" + text + "}\n";
    };
    ExpectDataErrors("station.txt",
                     {
                         {"no animation set", "port0\n{\nopenAnimIdx\t0\n}\n", "station\\.txt: no \"anims\" block"},
                         {"gate past the tracks", with("numOpenAnims\t2", "numOpenAnims\t5"),
                          "station\\.txt: \"openAnimIdx\" 0 and its count 5 reach past the 4 animations"},
                         {"standby before the tracks", with("openStandbyAnimIdx\t2", "openStandbyAnimIdx\t-1"),
                          "\"openStandbyAnimIdx\" -1"},
                         {"entrance past the tracks", with("objEntranceAnimIdx\t3", "objEntranceAnimIdx\t4"),
                          "\"objEntranceAnimIdx\" 4 names none of the 4 animations"},
                         {"entrance without a path", with("objEntranceAnimIdx\t3", "objEntranceAnimIdx\t2"),
                          "the entrance animation needs a path"},
                     },
                     [this](const CBlock& block) {
                         CDockingPort port;
                         port.Load(block, m_owner);
                     });
}
