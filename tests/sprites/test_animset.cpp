// Animation sets read from block fixtures and run frame by frame on the real sprite manager
// over a recording renderer: key-frame tracks (start delay, pulse, stagger, colours kept to a
// byte), followers on waypoint paths (carried distance, draw planes at waypoints, bounce,
// loop, joining), objects carried for a docking port, collision shapes bound to sprites, and
// the ranges and counts the data can get wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animset.h"
#include "blocktext.h"
#include "collisionshape.h"
#include "dataerrorcases.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "recordingobject.h"
#include "spritefixture.h"
#include "testgamecontext.h"

namespace
{
// Each test loads an ANIM block into m_set for m_owner, an object at (100, 50) on draw plane 2,
// using a sheet written during set-up. Cases within one test reuse the same set and owner.
class AnimSetTest : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        // Writes a one-frame sheet of 16 by 16 pixels, which the block text below names by file.
        m_sheet = WriteSheet("station.spr", 2, 16, 16, {{16, 16}}, {{0, 0.0f, 0.0f}});
        m_owner.GetHeader().m_drawPlane = 2;
        m_owner.GetPosition() = CVector2(100.0f, 50.0f);
    }

    // A set of that many sprites of one sheet, placed exactly where they are put.
    std::string Sprites(int32_t count) const
    {
        const std::string n = std::to_string(count);
        // Builds one sprite definition and one instance block covering all count instances. For
        // example, count 3 gives numSprites 3 and numInsts 3.
        return "sprites\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" + m_sheet + "\n}\nnumSprites\t" + n +
               "\nsinst0\n{\nnumInsts\t" + n + "\n}\n}\n";
    }

    void Load(const std::string& body)
    {
        // Wraps the body in an ANIM block. A parse failure ends this helper, so Load is never
        // called with a null block.
        std::unique_ptr<CBlock> block = ParseBlockText("ANIM\n{\n" + body + "}\n");
        ASSERT_TRUE(block);
        m_set.Load(*block, m_owner);
    }

    // Runs that many frames of the set.
    void Run(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i)
            m_set.Update(m_owner);
    }

    CRenderSprite& Sprite(int32_t i) { return *m_set.GetSprites()[i].GetRenderSprite(); }

    CVector2 Place(int32_t i)
    {
        CVector2 where;
        m_set.GetSprites()[i].GetPosition(where);
        // Positions are reported relative to the owner, so the expected places read as path
        // coordinates.
        return where - m_owner.GetPosition();
    }

    // Runs one frame and checks where sprite 0 is then, relative to the owner.
    void RunAndExpectPlace(const CVector2& expected, const std::string& what)
    {
        Run(1);
        const CVector2 place = Place(0);
        EXPECT_NEAR(place.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(place.y, expected.y, 1e-3f) << what;
    }

    CTestGameContext m_game;
    CRecordingObject m_owner{4};
    std::string m_sheet;
    CAnimSet m_set;
};

// Keys at 0, 1 and 2 seconds: from clear black through orange back to a dim grey, the scale
// swelling to 2 and back.
const char* const kKeys = "numKeys\t3\n"
                          "time0\t0\nrgb0\t0, 0, 0\nalpha0\t0\nscale0\t1, 1\n"
                          "time1\t1\nrgb1\t240, 110, 30\nalpha1\t210\nscale1\t2, 2\n"
                          "time2\t2\nrgb2\t50, 50, 50\nalpha2\t100\nscale2\t1, 1\n";

// Wraps one track body and its keys block as the set's only track.
std::string Track(const std::string& body, const std::string& keys)
{
    return "numAnims\t1\nanim0\n{\n" + body + "keys\n{\n" + keys + "}\n}\n";
}
} // namespace

TEST_F(AnimSetTest, TracksFadeTintAndScaleTheirSprites)
{
    // Frames are 40 ms, so one frame shows t = 0.04. In the first case the alpha is 0.04 × 210 =
    // 8.4, kept as 0x08, and red 9.6, green 4.4 and blue 1.2 become 0x09, 0x04 and 0x01. The scale
    // is 1.04 times the owner's 2, which gives 2.08.
    struct
    {
        const char* m_what;
        // In the staggered case the sprites show t = 1.04, 0.54 and 0.04. Sprite 0 is 0.04 s past
        // key 1, so its alpha is 210 - 0.04 × 110 = 205.6, shown as 0xCD, and its scale is 1.96 ×
        // 2 = 3.92.
        int32_t m_sprites;
        std::string m_track;
        // In the clamping case 300 and 999 become 255 and -20 becomes 0, which gives 0xFFFF00FF.
        std::string m_keys;
        // Fifty-one frames reach t = 2.04. Pulsing wraps this back to 0.04; without pulsing, key 2
        // holds as 0x64323232.
        int32_t m_frames;
        // Each colour holds alpha, red, green and blue from the high byte down, and each
        // interpolated component is truncated.
        std::vector<uint32_t> m_colours;
        float m_scale; // of sprite 0, the owner at scale 2
    } const cases[] = {
        {"without a start delay the first frame shows t = 0.04", 1, "numSprites\t1\n", kKeys, 1, {0x08090401u},
         2.08f},
        {"pulsing, t = 2.04 shows t = 0.04 again", 1, "numSprites\t1\n", std::string(kKeys) + "pulseKeys\ttrue\n",
         51, {0x08090401u}, 2.08f},
        {"not pulsing, the last key holds", 1, "numSprites\t1\n", kKeys, 51, {0x64323232u}, 2.0f},
        {"before the first key the last key holds", 1, "numSprites\t1\n",
         "numKeys\t2\ntime0\t0.5\nrgb0\t0, 0, 0\ntime1\t1\nrgb1\t9, 8, 7\nalpha1\t6\n", 1, {0x06090807u}, 2.0f},
        {"staggered backwards, the last sprite first", 3, "numSprites\t3\nreverse\ttrue\n",
         std::string(kKeys) + "offsetStartTime\t0.5\n", 1, {0xCDE86B1Eu, 0x71813B10u, 0x08090401u}, 3.92f},
        {"a start delay of 0.1 s: shown at the third frame, at t = 0.02", 1,
         "numSprites\t1\noffsetAnimStartTime\t0.1\n", kKeys, 3, {0x04040200u}, 2.04f},
        {"components outside 0-255 are kept to a byte", 1, "numSprites\t1\n",
         "numKeys\t1\nrgb0\t300, -20, 255\nalpha0\t999\n", 1, {0xFFFF00FFu}, 2.0f},
        {"a sixth and seventh key are ignored", 1, "numSprites\t1\n",
         "numKeys\t7\ntime0\t0\ntime1\t0.01\ntime2\t0.02\ntime3\t0.03\ntime4\t0.035\nrgb4\t1, 2, 3\nalpha4\t4\n"
         "time5\t5\nrgb5\t9, 9, 9\ntime6\t6\n",
         1, {0x04010203u}, 2.0f},
        {"pulsing without keys changes nothing", 1, "numSprites\t1\n", "numKeys\t0\npulseKeys\ttrue\n", 60,
         {0xFFFFFFFFu}, 2.0f},
    };
    for (const auto& test : cases)
    {
        // The owner's scale is set again for every case because the cases share the owner.
        m_owner.SetScale(CVector2(2.0f, 2.0f));
        Load(Sprites(test.m_sprites) + Track(test.m_track, test.m_keys));
        m_set.Start(-1);
        Run(test.m_frames);
        for (size_t i = 0; i < test.m_colours.size(); ++i)
        {
            EXPECT_TRUE(Sprite(static_cast<int32_t>(i)).IsVisible()) << test.m_what << ", sprite " << i;
            EXPECT_EQ(Sprite(static_cast<int32_t>(i)).m_colour, test.m_colours[i])
                << test.m_what << ", sprite " << i << std::hex << ": " << Sprite(static_cast<int32_t>(i)).m_colour;
        }
        EXPECT_NEAR(Sprite(0).m_scaleX, test.m_scale, 1e-4f) << test.m_what;
        EXPECT_NEAR(Sprite(0).m_scaleY, test.m_scale, 1e-4f) << test.m_what;
    }
}

TEST_F(AnimSetTest, TracksWaitForTheirDelayAndStop)
{
    // Track 0 waits 0.1 s before starting, while track 1 covers sprite 1 with no delay.
    Load(Sprites(2) + "numAnims\t2\nanim0\n{\nnumSprites\t1\noffsetAnimStartTime\t0.1\n}\n"
                      "anim1\n{\nfirstSpriteId\t1\nnumSprites\t1\n}\n");
    // Loaded hidden at the owner.
    EXPECT_FALSE(Sprite(0).IsVisible());
    EXPECT_EQ(Place(1), CVector2());
    // Starts only track 0, so sprite 1 stays hidden.
    m_set.Start(0);
    Run(2);
    EXPECT_FALSE(Sprite(0).IsVisible()) << "80 ms of the 100 ms delay";
    EXPECT_TRUE(m_set.GetTracks()[0].m_waiting);
    // The third frame brings the total to 120 ms, so the 20 ms past the delay count as elapsed
    // time.
    Run(1);
    EXPECT_TRUE(Sprite(0).IsVisible());
    EXPECT_FALSE(m_set.GetTracks()[0].m_waiting);
    EXPECT_EQ(m_set.GetTracks()[0].m_elapsed, 20u);
    EXPECT_FALSE(Sprite(1).IsVisible()) << "a track not started";

    // Stopping every track without hiding shows all their sprites, including sprite 1 of the track
    // that never started.
    m_set.Stop(-1, false);
    EXPECT_TRUE(Sprite(1).IsVisible());
    EXPECT_FALSE(m_set.GetTracks()[0].m_running);
    // Stopping with hiding here hides only track 0's sprite.
    m_set.Stop(0, true);
    EXPECT_FALSE(Sprite(0).IsVisible());
    m_set.SetVisible(true);
    EXPECT_TRUE(Sprite(0).IsVisible() && Sprite(1).IsVisible());
    m_set.SetVisible(false);
    EXPECT_FALSE(Sprite(0).IsVisible() || Sprite(1).IsVisible());
}

TEST_F(AnimSetTest, FollowersTravelThePathFrameByFrame)
{
    // 3 units a frame to (10, 0), whose draw plane is 3 above the owner's, then 2 a frame to
    // (10, 4), then 1 a frame from there.
    const std::string path = "path0\n{\nnumWP\t3\nwp0\t0, 0, 75, 2\nwp1\t10, 0, 50, 2\nwp1DrawPlane\t3\n"
                             "wp2\t10, 4, 25, 2\n";
    // Each waypoint line reads x, y, speed, catch radius. Speeds of 75, 50 and 25 at 40 ms a frame
    // give 3, 2 and 1 units a frame.
    const std::string track = "numAnims\t1\nanim0\n{\nnumSprites\t1\npathId\t0\n}\n";
    struct
    {
        const char* m_what;
        const char* m_ends;
        std::vector<CVector2> m_places; // relative to the owner after each frame
        // Layers are the owner's draw plane 2 until waypoint 1 is reached, then 2 plus that
        // waypoint's 3.
        std::vector<int32_t> m_layers;
    } const cases[] = {
        {"stopping at the end", "",
         {{3, 0}, {6, 0}, {9, 0}, {10, 0}, {10, 4}, {10, 4}, {10, 4}},
         {2, 2, 2, 5, 5, 5, 5}},
        {"bouncing between the ends", "reverse\ttrue\n",
         {{3, 0}, {6, 0}, {9, 0}, {10, 0}, {10, 4}, {10, 3}, {10, 2}, {10, 1}, {10, 0}, {8, 0}, {6, 0}, {4, 0},
          {2, 0}, {0, 0}, {3, 0}},
         {2, 2, 2, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"jumping back to the start", "loop\ttrue\n",
         {{3, 0}, {6, 0}, {9, 0}, {10, 0}, {10, 4}, {0, 0}, {4, 0}, {7, 0}, {10, 0}},
         {2, 2, 2, 5, 5, 5, 5, 5, 5}},
    };
    // On the way back, the bouncing case moves at the speed of the waypoint being left: 1 unit a
    // frame from waypoint 2, 2 from waypoint 1 and 3 from waypoint 0.
    for (const auto& test : cases)
    {
        Load(Sprites(1) + "numPaths\t1\n" + path + test.m_ends + "}\n" + track);
        m_set.Start(-1);
        for (size_t frame = 0; frame < test.m_places.size(); ++frame)
        {
            const std::string what = test.m_what + std::string(", frame ") + std::to_string(frame + 1);
            RunAndExpectPlace(test.m_places[frame], what);
            EXPECT_EQ(Sprite(0).m_layer, test.m_layers[frame]) << what;
        }
        // In every case, follower 0 must hold sprite 0. Only the case with empty ends text, whose
        // first character is the terminator, expects the follower to have stopped.
        const CAnimFollower* follower = m_set.GetPaths()[0].GetFollower(0);
        ASSERT_NE(follower, nullptr);
        EXPECT_EQ(follower->m_pSprite, &m_set.GetSprites()[0]);
        EXPECT_EQ(follower->m_moving, test.m_ends[0] != 0) << test.m_what << ": only the plain path stops";
    }
}

TEST_F(AnimSetTest, FollowersNotLockedToThePathJoinItFirst)
{
    struct
    {
        const char* m_what;
        CVector2 m_start;
        float m_catchRadius;
        std::vector<CVector2> m_places;
    } const cases[] = {
        // Beside the first segment: straight to its nearest point, at least 1 unit a frame,
        // joined inside the catch radius, then on towards the next waypoint at the path's speed.
        {"beside the segment", {5, 4}, 1.5f, {{5, 3}, {5, 2}, {5, 1}, {5, 1}, {5.3922f, 0.9216f}}},
        // Off its end: to the start waypoint.
        {"behind the start", {-3, 0}, 1.5f, {{-2, 0}, {-1, 0}, {-1, 0}, {-0.6f, 0}}},
        // No catch radius: the last step lands on the target, which counts as joined.
        {"without a catch radius", {5, 2.5f}, 0.0f, {{5, 1.5f}, {5, 0.5f}, {5, 0}, {5, 0}, {5.4f, 0}}},
    };
    // In the first case the sprite reaches (5, 1), which is within 1.5 of (5, 0). It then heads
    // for (10, 0) at 10 × 0.04 = 0.4 a frame, and (5, -1) scaled to length 0.4 is (0.3922,
    // -0.0784).
    for (const auto& test : cases)
    {
        const std::string radius = std::to_string(test.m_catchRadius);
        Load(Sprites(1) + "numPaths\t1\npath0\n{\nlockToPath\tfalse\nnumWP\t2\nwp0\t0, 0, 10, " + radius +
             "\nwp1\t10, 0, 10, " + radius + "\n}\nnumAnims\t1\nanim0\n{\nnumSprites\t1\npathId\t0\n}\n");
        // Placing the sprite after Load and before Start sets where it begins its approach to the
        // path.
        m_set.GetSprites()[0].SetPosition(m_owner.GetPosition() + test.m_start, 1.0f, 1.0f);
        m_set.Start(-1);
        for (size_t frame = 0; frame < test.m_places.size(); ++frame)
            RunAndExpectPlace(test.m_places[frame], test.m_what + std::string(", frame ") + std::to_string(frame + 1));
    }
}

TEST_F(AnimSetTest, RelativePathsTurnAndMoveWithTheOwner)
{
    Load(Sprites(1) + "numPaths\t1\npath0\n{\nrelative\ttrue\nnumWP\t2\nwp0\t0, 0, 25, 1\nwp1\t10, 0, 25, 1\n}\n");
    // Turning the owner by 90 degrees maps the offset (10, 0) to (0, 10), so the world end is
    // (100, 60). The base offset stays as loaded.
    m_owner.GetAngle() = 90.0f;
    // The set is never started, yet one update still recomputes the waypoints' world positions.
    Run(1);
    const CAnimWaypoint& end = m_set.GetPaths()[0].GetWaypoints()[1];
    EXPECT_NEAR(end.m_world.x, 100.0f, 1e-3f);
    EXPECT_NEAR(end.m_world.y, 60.0f, 1e-3f);
    EXPECT_EQ(end.m_base, CVector2(10.0f, 0.0f));
}

TEST_F(AnimSetTest, DockingPortsCarryObjects)
{
    CRecordingKinds kinds;
    CObjectManager objects;
    ASSERT_TRUE(objects.Init());
    // The game context points at this manager and is cleared at the end, before the manager goes
    // out of scope.
    m_game.m_pManager = &objects;
    ObjectId id = 0;
    ASSERT_TRUE(objects.CreateObject(OBJECT_KIND_DUMB, id));
    CGameObject* ship = nullptr;
    ASSERT_TRUE(objects.FindObject(id, ship));
    ship->GetPosition() = CVector2(500.0f, 500.0f);
    // Starts the ship inactive, so the checks can show that running the track activates it.
    ship->SetActive(false);

    // This set has no sprites; its one track carries a game object supplied through the targets
    // below.
    Load("numPaths\t1\npath0\n{\nnumWP\t2\nwp0\t0, 0, 50, 1\nwp1\t4, 0, 50, 1\nwp1DrawPlane\t1\n}\n"
         "numAnims\t1\nanim0\n{\nnumGameObjs\t1\npathId\t0\n}\n");
    CAnimTrack& track = m_set.GetTracks()[0];
    CAnimPath& path = m_set.GetPaths()[0];
    CGameObject* held[] = {ship};
    // Copies the set's targets and adds the held array, which must stay alive across the track
    // calls below.
    CAnimTargets targets = m_set.GetTargets();
    targets.m_objects = held;
    targets.m_numObjects = 1;
    // Each frame is driven by hand: the track updates, then the path. At speed 50 the ship moves 2
    // units a frame, reaching (102, 50) and then (104, 50), and arriving at waypoint 1 sets its
    // draw plane to 2 plus 1.
    track.Start();
    track.Update(m_owner.GetPosition(), targets, &m_owner);
    path.Update(&m_owner, m_owner.GetPosition(), 0.0f);
    EXPECT_TRUE(ship->GetHeader().m_active);
    EXPECT_EQ(path.FindFollower(ship, nullptr), path.GetFollower(0));
    EXPECT_EQ(ship->GetPosition(), CVector2(102.0f, 50.0f));
    track.Update(m_owner.GetPosition(), targets, &m_owner);
    path.Update(&m_owner, m_owner.GetPosition(), 0.0f);
    EXPECT_EQ(ship->GetPosition(), CVector2(104.0f, 50.0f));
    EXPECT_EQ(ship->GetHeader().m_drawPlane, 3);

    // Paused and resumed, the followers stop and go on; stopped and hidden, the object goes.
    track.Pause(targets);
    EXPECT_FALSE(path.GetFollower(0)->m_moving);
    track.Resume(targets);
    EXPECT_TRUE(path.GetFollower(0)->m_moving);
    // Stopping with hiding deactivates the object as well as halting its follower.
    track.Stop(targets, true);
    EXPECT_FALSE(ship->GetHeader().m_active);
    EXPECT_FALSE(path.GetFollower(0)->m_moving);

    // An object that has gone is passed over.
    objects.QueueDelete(id);
    objects.ProcessDeletions();
    path.Update(&m_owner, m_owner.GetPosition(), 0.0f);
    EXPECT_FALSE(path.GetFollower(0)->IsFree());
    m_game.m_pManager = nullptr;
}

TEST_F(AnimSetTest, PathsTakeFiveFollowers)
{
    Load(Sprites(6) + "numPaths\t1\npath0\n{\nnumWP\t2\nwp0\t0, 0, 25, 1\nwp1\t10, 0, 25, 1\n}\n"
                      "numAnims\t1\nanim0\n{\nnumSprites\t6\npathId\t0\n}\n");
    // Six sprites compete for five follower slots, so the sixth sprite gets none and
    // GetFollower(5) returns null.
    m_set.Start(-1);
    Run(2);
    CAnimPath& path = m_set.GetPaths()[0];
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(path.FindFollower(nullptr, &m_set.GetSprites()[i]), path.GetFollower(i));
    EXPECT_EQ(path.FindFollower(nullptr, &m_set.GetSprites()[5]), nullptr);
    EXPECT_EQ(path.GetFollower(5), nullptr);
    // Sprite 4 still travels: two frames at 1 unit a frame give x = 2.
    EXPECT_NEAR(Place(4).x, 2.0f, 1e-3f);
}

TEST_F(AnimSetTest, SpritesCarryTheShapesTheirTagsName)
{
    std::unique_ptr<CBlock> collision = ParseBlockText(
        "collision\n{\nnumObj\t5\ns0\n{\ntype\trootCircle\nradius\t90\noffset\t0, 0\n}\n"
        "s1\n{\ntype\tcircle\nradius\t4\noffset\t0, 0\ntag\tDOOR\n}\n"
        "s2\n{\ntype\tcircle\nradius\t4\noffset\t0, 0\ntag\tTUR0\n}\n"
        "s3\n{\ntype\tcircle\nradius\t4\noffset\t0, 0\ntag\tTUR1\n}\n"
        "s4\n{\ntype\tcircle\nradius\t4\noffset\t0, 0\ntag\tTUR2\n}\n}\n");
    ASSERT_TRUE(collision);
    // The body takes the shapes read from the block, and GetObjectShapes then returns the root
    // circle that holds the tagged circles.
    m_owner.GetBody().m_pCollisionShapes = ReadCollisionShapes(*collision);
    CCollisionShape& root = *GetObjectShapes(m_owner);
    root.SetPosition(m_owner.GetPosition());
    // A tag ending in x with a count of 3 binds TUR0, TUR1 and TUR2, and each takes the sprite's
    // relative offset (0, -20).
    Load("sprites\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" + m_sheet +
         "\n}\nnumSprites\t2\nsinst0\n{\nrelativePos\ttrue\npos\t12, 0\ncollisionTag\tDOOR\n}\n"
         "sinst1\n{\nrelativePos\ttrue\npos\t0, -20\ncollisionTag\tTURx\nnumCollisionTags\t3\n}\n}\n"
         "numAnims\t1\nanim0\n{\nnumSprites\t2\nkeys\n{\nnumKeys\t1\n}\n}\n");
    m_set.Start(-1);
    Run(1);
    EXPECT_EQ(root.FindByTag(MakeTag("DOOR"), nullptr, -1)->GetAnimationOffset(), CVector2(12.0f, 0.0f));
    for (const char* tag : {"TUR0", "TUR1", "TUR2"})
        EXPECT_EQ(root.FindByTag(MakeTag(tag), nullptr, -1)->GetAnimationOffset(), CVector2(0.0f, -20.0f)) << tag;

    // A count far beyond the digits there are is bound to them.
    m_set.GetSprites()[1].m_collisionTagCount = 2000000000;
    // Changing the offset here shows, on the next frame, that TUR2 is still bound under the huge
    // count.
    m_set.GetSprites()[1].m_offset = CVector2(0.0f, -30.0f);
    Run(1);
    EXPECT_EQ(root.FindByTag(MakeTag("TUR2"), nullptr, -1)->GetAnimationOffset(), CVector2(0.0f, -30.0f));
}

TEST_F(AnimSetTest, RangesAndPathsTheDataGetsWrongAreBounded)
{
    // A range reaching past the set, a path index past the paths, a path of one waypoint.
    Load(Sprites(2) + "numPaths\t1\npath0\n{\nnumWP\t1\nwp0\t5, 5, 25, 1\n}\n"
                      "numAnims\t3\nanim0\n{\nfirstSpriteId\t1\nnumSprites\t2000000000\nkeys\n{\nnumKeys\t1\n"
                      "rgb0\t1, 2, 3\nalpha0\t4\n}\n}\n"
                      "anim1\n{\nnumSprites\t2\npathId\t7\n}\n"
                      "anim2\n{\nfirstSpriteId\t-5\nnumSprites\t6\npathId\t0\n}\n");
    // Track 0 starts at sprite 1 with a huge count but covers only sprite 1, taking its single
    // key's colour. Track 2's range from -5 covers sprite 0 on path 0.
    m_set.Start(-1);
    // Moves sprite 0 off the lone waypoint (5, 5) after starting, so its staying at (3, 3) shows
    // it does not travel there.
    m_set.GetSprites()[0].SetPosition(m_owner.GetPosition() + CVector2(3.0f, 3.0f), 1.0f, 1.0f);
    Run(3);
    EXPECT_EQ(Sprite(1).m_colour, 0x04010203u);
    // On a path of one waypoint the followers stay where they joined it.
    EXPECT_NEAR(Place(0).x, 3.0f, 1e-3f);
    EXPECT_NEAR(Place(0).y, 3.0f, 1e-3f);
    EXPECT_EQ(m_set.GetPaths()[0].GetWaypoints().size(), 1u);
    EXPECT_EQ(m_set.GetPaths()[0].FindFollower(nullptr, &m_set.GetSprites()[1]), nullptr)
        << "the track naming path 7 put nothing on a path";

    // A waypoint count beyond the block's lines is cut to them.
    CAnimPath path;
    // The block has only two lines, numWP and wp0, so the count of a hundred million is cut to 2.
    std::unique_ptr<CBlock> block = ParseBlockText("path0\n{\nnumWP\t100000000\nwp0\t1, 2, 3, 4\n}\n");
    path.Load(*block);
    EXPECT_EQ(path.GetWaypoints().size(), 2u);
}

TEST_F(AnimSetTest, SetsMissingTheirBlocksAreRefused)
{
    // The messages are written as patterns, hence the escaped dot. In the third case the block
    // holds two entries, numAnims and anim0, so a count of 400 is refused.
    ExpectDataErrors("port.txt",
                     {
                         {"a missing path", "ANIM\n{\nnumPaths\t2\npath0\n{\n}\n}\n", "port\\.txt: no \"path1\" block"},
                         {"a missing track", "ANIM\n{\nnumAnims\t1\n}\n", "port\\.txt: no \"anim0\" block"},
                         {"more tracks than blocks", "ANIM\n{\nnumAnims\t400\nanim0\n{\n}\n}\n",
                          "port\\.txt: \"numAnims\" is 400, more than the 2 the block can hold"},
                     },
                     [this](const CBlock& block) {
                         // Each case loads into a fresh set.
                         CAnimSet set;
                         set.Load(block, m_owner);
                     });
}
