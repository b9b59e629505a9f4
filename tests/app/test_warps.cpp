// Warps: objects brought into and taken out of a zone on the game clock, and the station's
// sequence with its fade, its skip and its hand-over to the front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gametestdoubles.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "platformdoubles.h"
#include "quadtree.h"
#include "random.h"
#include "recordingeffects.h"
#include "recordingobject.h"
#include "testgamecontext.h"

namespace
{
// Game time of each test's first frame; FrameAt adds it to the elapsed time, so the tests write
// times since the start.
constexpr uint32_t kStart = 10000;

class WarpTest : public ::testing::Test
{
protected:
    // Wires the manager, the tree, the doubles and the global audio, input and random sources into
    // the context, and puts the camera at (1000, 2000).
    void SetUp() override
    {
        ASSERT_TRUE(m_manager.Init());
        ASSERT_TRUE(m_tree.Init(4096, 4));
        m_context.m_pManager = &m_manager;
        m_context.m_pTree = &m_tree;
        m_services.Install();
        // One double plays the effect manager, the zones, the heads-up display, the front end and
        // the mission controller, all into one log.
        m_context.m_pEffects = &m_part;
        m_context.m_pZones = &m_part;
        m_context.m_pHud = &m_part;
        m_context.m_pFrontEnd = &m_part;
        m_context.m_pMissions = &m_part;
        m_context.m_pSprites = &m_sprites;
        m_context.m_camera = CVector2(1000.0f, 2000.0f);
        m_context.m_gameTime = kStart;
        SetAudioInterface(&m_audio);
        SetInputInterface(&m_input);
        SetRandomSource(&m_random);
        // Cleared last, so entries logged while wiring never reach the tests' log comparisons.
        m_services.m_log.clear();
    }
    // Unhooks the globals this fixture set, in reverse order, since its doubles are destroyed with
    // it.
    void TearDown() override
    {
        SetRandomSource(nullptr);
        SetInputInterface(nullptr);
        SetAudioInterface(nullptr);
        CRecordingServices::Uninstall();
    }

    // An object of a kind, set to warp the given way (2 in, 1 out) and inactive as its caller
    // leaves it.
    CRecordingObject& Create(int32_t kind, int32_t dockMode, ObjectId& id)
    {
        EXPECT_TRUE(m_manager.CreateObject(kind, id));
        CGameObject* object = nullptr;
        EXPECT_TRUE(m_manager.FindObject(id, object));
        object->SetDocked(dockMode);
        object->SetActive(false);
        return static_cast<CRecordingObject&>(*object);
    }
    // One object pass at a game time, in milliseconds since the test's start.
    void FrameAt(uint32_t elapsed)
    {
        m_context.m_gameTime = kStart + elapsed;
        m_manager.UpdateObjects();
    }
    bool Resolves(ObjectId id)
    {
        CGameObject* object = nullptr;
        return m_manager.FindObject(id, object);
    }
    bool Logged(const std::string& entry) const { return m_services.Contains(entry); }
    size_t CountLogged(const std::string& entry) const
    {
        return static_cast<size_t>(std::count(m_services.m_log.begin(), m_services.m_log.end(), entry));
    }
    // The top byte is alpha: 0xFF000000 is opaque black, 127u << 24 half-transparent black.
    uint32_t FadeColour(int32_t sprite) const { return m_sprites.m_fade[sprite].m_colour; }

    CTestGameContext m_context;
    CRecordingKinds m_kinds;
    CRecordingServices m_services;
    CRecordingServices::CPart m_part{m_services, "hud"};
    CRecordingSprites m_sprites{m_services};
    CRecordingAudio m_audio;
    CScriptedInput m_input;
    // Durations: 1234 % 3000 + 1000 = 2234 ms for a mothership, 1234 % 2000 + 500 = 1734 ms for
    // the others.
    CScriptedRandom m_random{{1234}};
    CQuadTree m_tree;
    CObjectManager m_manager;
};

// The ramps as floats, from the scripted 1234; cast back to milliseconds they give the frame times
// the tests use.
constexpr float kMothershipRamp = 2234.0f;
constexpr float kFighterRamp = 1734.0f;
} // namespace

TEST_F(WarpTest, AMothershipWarpsInAfterItsEffectAndGrowsOverItsRamp)
{
    ObjectId id = 0;
    CRecordingObject& ship = Create(OBJECT_KIND_ENEMY_MOTHERSHIP, 2, id);
    ASSERT_TRUE(m_manager.AddWarp(id));
    EXPECT_EQ(m_manager.GetWarpCount(), 1);

    m_services.m_log.clear();
    // Frame 0 starts the effect while the ship stays inactive; it is still inactive at 1480 ms and
    // appears at 1500 ms.
    FrameAt(0);
    EXPECT_EQ(m_services.m_log, (std::vector<std::string>{"spawn WarpIn2", "start emitter 1"}));
    FrameAt(1480);
    EXPECT_FALSE(ship.GetHeader().m_active);

    struct Step
    {
        uint32_t m_elapsed;
        float m_scale;
        bool m_paused;
    };
    // 2234 ms; half of it is 1117, exactly halfway, so the scale reads 0.5. The ship appears at
    // scale 0 at 1500 ms and reaches 1 at the ramp's end, where its emitter pauses. It then stays
    // in the warp table for 999 ms more.
    const uint32_t ramp = static_cast<uint32_t>(kMothershipRamp);
    for (const Step& step : {Step{1500, 0.0f, false}, Step{1500 + ramp / 2, 0.5f, false}, Step{1500 + ramp, 1.0f, true},
                             Step{1500 + ramp + 999, 1.0f, true}})
    {
        SCOPED_TRACE(step.m_elapsed);
        FrameAt(step.m_elapsed);
        EXPECT_TRUE(ship.GetHeader().m_active);
        EXPECT_FLOAT_EQ(ship.GetBody().m_scale.x, step.m_scale);
        EXPECT_FLOAT_EQ(ship.GetBody().m_scale.y, step.m_scale);
        EXPECT_EQ(Logged("pause emitter 1"), step.m_paused);
        EXPECT_EQ(m_manager.GetWarpCount(), 1);
        EXPECT_EQ(ship.GetHeader().m_dockMode, 2);
    }

    // 1000 ms after the ramp the warp ends: the table empties, the dock mode returns to 0 and the
    // emitter is reset and stopped.
    FrameAt(1500 + ramp + 1000);
    EXPECT_EQ(m_manager.GetWarpCount(), 0);
    EXPECT_EQ(ship.GetHeader().m_dockMode, 0);
    EXPECT_TRUE(Logged("reset emitter 1"));
    EXPECT_TRUE(Logged("stop emitter 1 detach"));
    // A warp in keeps its object: a pass later it still resolves and nothing was stored.
    FrameAt(1500 + ramp + 1040);
    EXPECT_TRUE(Resolves(id));
    EXPECT_FALSE(Logged("store warped out"));
}

TEST_F(WarpTest, AFighterWarpsOutShrinksAndLeavesPlayIntoTheZoneStore)
{
    ObjectId id = 0;
    CRecordingObject& fighter = Create(OBJECT_KIND_ENEMY_FIGHTER, 1, id);
    fighter.SetActive(true);
    ASSERT_TRUE(m_manager.AddWarp(id));

    FrameAt(0);
    EXPECT_TRUE(Logged("spawn WarpOut1"));
    // 1734 ms; the fighter is full size at 1500, at half scale after 867 ms more, and inactive at
    // the ramp's end.
    const uint32_t ramp = static_cast<uint32_t>(kFighterRamp);
    FrameAt(1500);
    EXPECT_FLOAT_EQ(fighter.GetBody().m_scale.x, 1.0f);
    FrameAt(1500 + ramp / 2);
    EXPECT_FLOAT_EQ(fighter.GetBody().m_scale.x, 0.5f);
    EXPECT_TRUE(fighter.GetHeader().m_active);
    FrameAt(1500 + ramp);
    EXPECT_FALSE(fighter.GetHeader().m_active);
    EXPECT_TRUE(Logged("pause emitter 1"));
    EXPECT_FALSE(Logged("store warped out"));

    // The warp out ends 1000 ms after the ramp: only then is the fighter stored, marked with
    // m_zoneSkip and undocked.
    FrameAt(1500 + ramp + 1000);
    EXPECT_EQ(m_manager.GetWarpCount(), 0);
    EXPECT_TRUE(Logged("store warped out"));
    EXPECT_TRUE(fighter.GetHeader().m_zoneSkip);
    EXPECT_EQ(fighter.GetHeader().m_dockMode, 0);
    EXPECT_TRUE(Logged("stop emitter 1 detach"));
    // Queued: it goes at the start of the next pass.
    FrameAt(1500 + ramp + 1040);
    EXPECT_FALSE(Resolves(id));
}

TEST_F(WarpTest, OnlyWarpingKindsAreTakenAndThe81stWarpIsRefused)
{
    // Kinds without a warp sequence would never finish: they are refused and keep their state.
    for (int32_t kind : {OBJECT_KIND_DUMB, OBJECT_KIND_ASTEROID, OBJECT_KIND_ENEMY_DRONE, OBJECT_KIND_WORM})
    {
        SCOPED_TRACE(kind);
        ObjectId id = 0;
        CRecordingObject& object = Create(kind, 2, id);
        EXPECT_FALSE(m_manager.AddWarp(id));
        // Still inactive as Create left it: a refused warp changes nothing.
        EXPECT_FALSE(object.GetHeader().m_active);
    }
    // An id of no object is refused too.
    EXPECT_FALSE(m_manager.AddWarp(kNoObjectId));
    EXPECT_EQ(m_manager.GetWarpCount(), 0);

    for (int32_t i = 0; i < CWarps::kMaxWarps; ++i)
    {
        ObjectId id = 0;
        // Cycles through eight kind values from OBJECT_KIND_ENEMY_FIGHTER, each of which the table
        // takes.
        Create(OBJECT_KIND_ENEMY_FIGHTER + i % 8, 2, id);
        ASSERT_TRUE(m_manager.AddWarp(id)) << i;
    }
    ObjectId extra = 0;
    Create(OBJECT_KIND_PLAYER_SHIP, 2, extra);
    // One past kMaxWarps is refused and the count stays at the limit.
    EXPECT_FALSE(m_manager.AddWarp(extra));
    EXPECT_EQ(m_manager.GetWarpCount(), CWarps::kMaxWarps);
}

TEST_F(WarpTest, AnObjectDeletedMidWarpDropsOutAndClearForgetsEveryWarp)
{
    ObjectId doomed = 0;
    Create(OBJECT_KIND_ENEMY_FIGHTER, 2, doomed);
    ASSERT_TRUE(m_manager.AddWarp(doomed));
    FrameAt(0);
    // The deletion is queued; the pass at 40 ms removes the object, and its warp goes with its
    // emitter.
    m_manager.QueueDelete(doomed);
    FrameAt(40);
    EXPECT_EQ(m_manager.GetWarpCount(), 0);
    EXPECT_TRUE(Logged("stop emitter 1 detach"));
    // A later object in the freed slot is not taken for the old one.
    ObjectId later = 0;
    // Made with dock mode 0 and never added, so the pass at 5000 ms, past any warp's end, must
    // leave it inactive.
    CRecordingObject& fresh = Create(OBJECT_KIND_ENEMY_FIGHTER, 0, later);
    FrameAt(5000);
    EXPECT_FALSE(fresh.GetHeader().m_active);

    for (int32_t i = 0; i < 3; ++i)
    {
        ObjectId id = 0;
        Create(OBJECT_KIND_ENEMY_FIGHTER, 2, id);
        ASSERT_TRUE(m_manager.AddWarp(id));
    }
    // Clear empties the table; refilling it to kMaxWarps below shows that every entry is free.
    m_manager.Clear();
    EXPECT_EQ(m_manager.GetWarpCount(), 0);
    // Every entry is free again.
    for (int32_t i = 0; i < CWarps::kMaxWarps; ++i)
    {
        ObjectId id = 0;
        Create(OBJECT_KIND_ENEMY_FIGHTER, 2, id);
        ASSERT_TRUE(m_manager.AddWarp(id)) << i;
    }
}

TEST_F(WarpTest, AFadingStationWarpInUncoversTheScreenAndOpensTheStation)
{
    ObjectId stationId = 0;
    CRecordingObject& station = Create(OBJECT_KIND_STATION, 2, stationId);
    station.SetActive(true);
    ObjectId otherId = 0;
    CRecordingObject& other = Create(OBJECT_KIND_ENEMY_FIGHTER, 0, otherId);
    other.SetActive(true);
    ASSERT_TRUE(m_manager.AddWarp(stationId));

    m_services.m_log.clear();
    FrameAt(0);
    // The lower fade sprite is drawn three planes below the station.
    const int32_t lowerLayer = GetObjectKindDrawPlane(OBJECT_KIND_STATION) - 3;
    // Frame 0 logs the spawn, the parts' frame, the fade on sprite 17, the emitter start and the
    // backdrop frame, in this order.
    EXPECT_EQ(m_services.m_log,
              (std::vector<std::string>{"spawn StationWarpOut", "parts frame 15",
                                        "fade 17 " + std::to_string(lowerLayer), "start emitter 1", "backdrop frame"}));
    EXPECT_EQ(FadeColour(CShellScreenFade::FADE_TOP), 0xFF000000u);
    EXPECT_EQ(FadeColour(CShellScreenFade::FADE_LOWER), 0xFF000000u);
    // The middle of the screen in the world: the camera plus half the screen.
    EXPECT_FLOAT_EQ(m_sprites.m_fade[CShellScreenFade::FADE_TOP].m_x, 1320.0f);
    EXPECT_FLOAT_EQ(m_sprites.m_fade[CShellScreenFade::FADE_TOP].m_y, 2240.0f);

    // While the sequence runs, the other objects are held inactive.
    FrameAt(1000);
    EXPECT_FALSE(other.GetHeader().m_active);
    FrameAt(2500);
    // By 2500 ms the top fade is at half alpha, 127.
    EXPECT_EQ(FadeColour(CShellScreenFade::FADE_TOP), 127u << 24);
    EXPECT_FALSE(other.GetHeader().m_active);
    EXPECT_FALSE(Logged("parts open"));

    // At 7000 ms the station opens, once, the other objects come back and the engines start.
    FrameAt(7000);
    EXPECT_TRUE(Logged("parts open"));
    EXPECT_TRUE(other.GetHeader().m_active);
    EXPECT_TRUE(Logged("pause emitter 1"));
    EXPECT_TRUE(Logged("engines on"));
    FrameAt(7040);
    EXPECT_EQ(CountLogged("parts open"), 1u);
    FrameAt(8500);
    // The lower fade reaches half alpha at 8500 ms while the station is still warping.
    EXPECT_EQ(FadeColour(CShellScreenFade::FADE_LOWER), 127u << 24);
    EXPECT_EQ(station.GetHeader().m_dockMode, 2);

    // At 9500 ms the warp ends: the fade is released, the heads-up display is back, and the
    // station is undocked and kept.
    FrameAt(9500);
    EXPECT_EQ(station.GetHeader().m_dockMode, 0);
    EXPECT_EQ(m_manager.GetWarpCount(), 0);
    EXPECT_FALSE(m_sprites.m_fadeLive);
    EXPECT_TRUE(Logged("visible hud on"));
    EXPECT_TRUE(Logged("stop emitter 1 detach"));
    EXPECT_TRUE(Resolves(stationId));
}

TEST_F(WarpTest, TheStationSequenceIsSkippedOnlyAfterHalfASecond)
{
    struct Case
    {
        uint32_t m_pressedAt;
        bool m_skips;
    };
    for (const Case& c : {Case{400, false}, Case{600, true}})
    {
        SCOPED_TRACE(c.m_pressedAt);
        // One fixture serves both cases, so the manager, the log, the emitter count, the audio
        // counter, the key and the clock are put back first.
        ASSERT_TRUE(m_manager.Init());
        m_services.m_log.clear();
        m_services.m_lastEmitter = 0;
        m_audio.m_stopAlls = 0;
        m_input.m_keys[0x39] = false;
        m_context.m_gameTime = kStart;
        ObjectId id = 0;
        Create(OBJECT_KIND_STATION, 2, id);
        ASSERT_TRUE(m_manager.AddWarp(id));
        FrameAt(0);
        FrameAt(c.m_pressedAt - 40);

        m_input.m_keys[0x39] = true; // Space
        FrameAt(c.m_pressedAt);
        // A skip stops all sounds, hides the top fade and resets the emitter on the frame of the
        // press.
        EXPECT_EQ(m_audio.m_stopAlls, c.m_skips ? 1 : 0);
        EXPECT_EQ(m_sprites.m_fade[CShellScreenFade::FADE_TOP].m_shown, !c.m_skips);
        EXPECT_EQ(Logged("reset emitter 1"), c.m_skips);
        // The next frame is 6999 ms and a frame into the sequence: the station opens.
        FrameAt(c.m_pressedAt + 40);
        EXPECT_EQ(Logged("parts open"), c.m_skips);
        // Once skipped, the key does nothing more.
        FrameAt(c.m_pressedAt + 80);
        EXPECT_EQ(m_audio.m_stopAlls, c.m_skips ? 1 : 0);
        // Cleared so the next case's objects start from an empty manager.
        m_manager.Clear();
    }
}

TEST_F(WarpTest, AFadingStationWarpOutHandsTheGameToTheFrontEnd)
{
    ObjectId stationId = 0;
    CRecordingObject& station = Create(OBJECT_KIND_STATION, 1, stationId);
    station.SetActive(true);
    ObjectId otherId = 0;
    Create(OBJECT_KIND_ENEMY_FIGHTER, 0, otherId);
    ASSERT_TRUE(m_manager.AddWarp(stationId));

    // A warp out with fade hides the heads-up display first and starts no emitter yet; the lower
    // fade begins transparent.
    FrameAt(0);
    EXPECT_TRUE(Logged("visible hud off"));
    EXPECT_FALSE(Logged("start emitter 1"));
    EXPECT_EQ(FadeColour(CShellScreenFade::FADE_LOWER), 0u);
    // At 40 ms the station closes its parts and holds its engines; the emitter start and half the
    // lower fade come by 1000 ms.
    FrameAt(40);
    EXPECT_TRUE(Logged("parts close"));
    EXPECT_TRUE(Logged("engines held"));
    FrameAt(1000);
    EXPECT_EQ(FadeColour(CShellScreenFade::FADE_LOWER), 127u << 24);
    EXPECT_TRUE(Logged("start emitter 1"));
    FrameAt(7500);
    EXPECT_EQ(FadeColour(CShellScreenFade::FADE_TOP), 127u << 24);
    EXPECT_TRUE(Resolves(stationId));

    m_services.m_log.clear();
    FrameAt(8000);
    // At 8000 ms the hand-over runs in exactly this order, from the last emitter start to the stop
    // of all effects.
    const std::vector<std::string> handOver = {"start emitter 1", "reset emitter 1", "stop emitter 1 detach", "fade released",
                                               "mode 1", "freeze node", "hide backdrop", "stop all effects"};
    EXPECT_EQ(m_services.m_log, handOver);
    // The object manager is emptied in place, the station with it.
    EXPECT_FALSE(Resolves(stationId));
    EXPECT_FALSE(Resolves(otherId));
    EXPECT_EQ(m_manager.GetWarpCount(), 0);
}

TEST_F(WarpTest, SkippingAFadingStationWarpOutEndsItOnTheSameFrame)
{
    ObjectId id = 0;
    Create(OBJECT_KIND_STATION, 1, id);
    ASSERT_TRUE(m_manager.AddWarp(id));
    FrameAt(0);
    FrameAt(560);
    m_input.m_keys[0x1C] = true; // Return
    // Pressed past the half-second mark, Return skips like Space, and the hand-over happens within
    // the same frame, so the station is gone at once.
    FrameAt(600);
    EXPECT_EQ(m_audio.m_stopAlls, 1);
    EXPECT_TRUE(Logged("mode 1"));
    EXPECT_FALSE(Resolves(id));
}

TEST_F(WarpTest, AStationWarpOutWithoutFadeLeavesPlayAndMarksTheStationGone)
{
    // A boss node's warp state: the station leaves without fading the screen.
    m_context.m_warpState = 1;
    ObjectId id = 0;
    CRecordingObject& station = Create(OBJECT_KIND_STATION, 1, id);
    station.SetActive(true);
    ASSERT_TRUE(m_manager.AddWarp(id));
    // Without the fade the heads-up display stays up and the effect is WarpOut2.
    FrameAt(0);
    EXPECT_TRUE(Logged("spawn WarpOut2"));
    EXPECT_FALSE(Logged("visible hud off"));
    EXPECT_FALSE(m_sprites.m_fadeLive);
    // At 7500 ms the station is half shrunk and its engines are off.
    FrameAt(7500);
    EXPECT_FLOAT_EQ(station.GetBody().m_scale.x, 0.5f);
    EXPECT_TRUE(Logged("engines off"));

    // At 8000 ms it leaves play and the context's warp state moves from 1 to 2, with no mode
    // change for the front end; by the next pass it is gone.
    FrameAt(8000);
    EXPECT_FALSE(station.GetHeader().m_active);
    EXPECT_EQ(m_context.m_warpState, 2);
    EXPECT_FALSE(Logged("mode 1"));
    FrameAt(8040);
    EXPECT_FALSE(Resolves(id));
}

TEST_F(WarpTest, AStationWarpWaitingForItsEffectMakesItsFadeOnce)
{
    // No effect of that name yet: the setup runs again each frame, the fade is made once.
    CRecordingEffects effects;
    m_context.m_pEffects = &effects;
    ObjectId id = 0;
    Create(OBJECT_KIND_STATION, 2, id);
    ASSERT_TRUE(m_manager.AddWarp(id));
    // Ten frames, 0 to 360 ms, with no known effect: the setup repeats each frame (ten backdrop
    // frames), but the fade is made only once and stays live.
    for (uint32_t t = 0; t < 400; t += 40)
        FrameAt(t);
    const int32_t lowerLayer = GetObjectKindDrawPlane(OBJECT_KIND_STATION) - 3;
    EXPECT_EQ(CountLogged("fade 17 " + std::to_string(lowerLayer)), 1u);
    EXPECT_EQ(CountLogged("backdrop frame"), 10u);
    EXPECT_TRUE(m_sprites.m_fadeLive);

    // Once the name is known, the next frame makes and starts exactly one emitter, and by 9500 ms
    // the warp has ended with its fade.
    effects.m_known.insert("StationWarpOut");
    FrameAt(400);
    ASSERT_EQ(effects.m_emitters.size(), 1u);
    EXPECT_TRUE(effects.m_emitters[0].m_started);
    FrameAt(9500);
    EXPECT_EQ(m_manager.GetWarpCount(), 0);
    EXPECT_FALSE(m_sprites.m_fadeLive);
}
