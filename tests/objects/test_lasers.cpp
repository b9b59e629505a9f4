// Beam effects in play, seen through a renderer that records every strip they draw: straight
// beams cut short by what they meet, lightning bolts within their point limits, homing beams
// fanning out and finding their target, bounce beams glancing off once, and the data the
// beams cannot use.
#include "effectfixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "nullrenderer.h"
#include "straightlaseremitter.h"
#include "straightlasersystem.h"
#include "trailparams.h"
#include "vector3.h"

namespace
{
constexpr int32_t kAsteroid = 3;
constexpr int32_t kShip = 2;
constexpr TextureHandle kBeamTexture = 7;

// One strip as the beam drew it.
struct CRecordedTrail
{
    TrailParams m_params;
    std::vector<CVector2> m_points;
    CVector3 m_startColour;
    CVector3 m_endColour;
    CVector2 m_view;
};

class CTrailRecorder final : public CNullRenderer
{
public:
    bool LoadTexture(const char* path, bool, int32_t, int32_t, TextureKind, bool, TextureHandle& texture, int32_t*,
                     int32_t*) override
    {
        m_loaded.push_back(path);
        texture = kBeamTexture;
        return true;
    }
    void ReleaseTexture(TextureHandle texture) override { m_released.push_back(texture); }
    void DrawTrail(const TrailParams& params) override
    {
        CRecordedTrail trail;
        trail.m_params = params;
        trail.m_points.assign(params.points, params.points + params.segmentCount + 1);
        trail.m_startColour = *params.startColour;
        trail.m_endColour = *params.endColour;
        trail.m_view = *params.viewTopLeft;
        m_trails.push_back(trail);
    }

    std::vector<std::string> m_loaded;
    std::vector<TextureHandle> m_released;
    std::vector<CRecordedTrail> m_trails;
};

class CLaserTest : public CEffectsInWorldTest
{
protected:
    void SetUp() override
    {
        CEffectsInWorldTest::SetUp();
        m_previousRenderer = g_pRenderer;
        g_pRenderer = &m_recorder;
    }
    void TearDown() override
    {
        CEffectsInWorldTest::TearDown();
        g_pRenderer = m_previousRenderer;
    }

    // A beam effect: the keys every beam gives (a reach of 400 unless the test's lines give
    // one), then the test's own lines.
    static std::string Laser(const std::string& name, const std::string& lines)
    {
        const std::string reach = lines.find("maxBeamLength") == std::string::npos ? "maxBeamLength 400\n" : "";
        return "EFFECT\n{\nname " + name +
               "\nmaxParticles 0\nmaxEmitters 4\nparticle\n{\nappearance\n{\ntype DUMMY\n}\n}\n"
               "controller\n{\ntype STATIC\n}\nemitter\n{\ntype STRAIGHT_LASER\nbeamWidth 6\n" + reach +
               "startColor 200, 100, 50\nendColor 20, 10, 5\nstartAlpha 255\nendAlpha 128\nuoffset 0\nvoffset 0\n"
               "randomStartOffsetX 0, 0\nrandomStartOffsetY 0, 0\nblendMode additive\nisTiled false\n"
               "textureFile beam.tga\ndamage 7\n" +
               lines + "}\n}\n";
    }

    // The laser emitter of the effect, owned by the owner, placed, turned and started.
    CStraightLaserEmitter& Fire(const char* name, CGameObject* owner, const CVector2& at, float angle = 0.0f)
    {
        CEmitter* emitter = m_manager->SpawnEmitter(name, owner, false, false, true);
        EXPECT_NE(nullptr, emitter);
        emitter->SetPosition(at);
        emitter->SetAngle(angle);
        emitter->Start();
        return static_cast<CStraightLaserEmitter&>(*emitter);
    }

    // Game time moves on by a frame and the emitter updates, as its weapon drives it.
    void Step(CEmitter& emitter, int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            m_game.m_gameTime += 40;
            ++m_game.m_frameCount;
            emitter.Update();
        }
    }

    std::vector<CVector2> BeamPoints(const CStraightLaserEmitter& emitter, int32_t index) const
    {
        const CLaserBeam& beam = emitter.GetBeam(index);
        const auto& system = static_cast<const CStraightLaserSystem&>(emitter.GetSystem());
        std::vector<CVector2> points;
        for (int32_t i = 0; i < beam.m_pointCount; ++i)
            points.push_back(system.GetBeamPoint(beam.m_buffer, i));
        return points;
    }

    CTrailRecorder m_recorder;
    CRenderer* m_previousRenderer = nullptr;
};
} // namespace

TEST_F(CLaserTest, AStraightBeamReachesItsFullLengthOrStopsAtWhatItMeets)
{
    Load({Laser("beam", "onTimeSec 1\n")});
    CRecordingObject& owner = Place(kShip, 0, CVector2(1000, 1000), 10);
    // Nothing in front (the owner and its own team's station behind the muzzle do not count).
    Place(1, 0, CVector2(1150, 1000), 20);
    m_game.m_camera = CVector2(600, 700);
    CStraightLaserEmitter& beam = Fire("beam", &owner, CVector2(1000, 1000));
    Step(beam);
    ASSERT_EQ(1u, m_recorder.m_trails.size());
    const CRecordedTrail& full = m_recorder.m_trails[0];
    EXPECT_EQ(kBeamTexture, full.m_params.texture);
    // World points, shown from the camera's corner.
    EXPECT_TRUE(full.m_view == CVector2(600, 700));
    EXPECT_EQ(6.0f, full.m_params.width);
    EXPECT_EQ(1u, full.m_params.segmentCount);
    EXPECT_NEAR(1400.0f, full.m_points[1].x, 1e-3f);
    EXPECT_NEAR(1000.0f, full.m_points[1].y, 1e-3f);
    EXPECT_EQ(128.0f, full.m_params.endAlpha);
    EXPECT_TRUE(full.m_params.additive);
    EXPECT_FALSE(full.m_params.fadeIn);

    // An asteroid in front, turned to at each angle: the beam ends at the contact point, which
    // the box test puts at the centre of a circle the beam's box covers.
    for (const float angle : {0.0f, 90.0f, 180.0f, 270.0f})
    {
        CVector2 toRock;
        toRock.SetFromAngle(angle);
        CRecordingObject& rock = Place(kAsteroid, 3, CVector2(1000, 1000) + toRock * 200.0f, 20);
        m_recorder.m_trails.clear();
        CStraightLaserEmitter& shot = Fire("beam", &owner, CVector2(1000, 1000), angle);
        Step(shot);
        ASSERT_EQ(1u, m_recorder.m_trails.size()) << angle;
        EXPECT_NEAR(200.0f, shot.GetStraightLength(), 1e-2f) << angle;
        const CVector2 end = m_recorder.m_trails[0].m_points[1];
        EXPECT_NEAR(1000.0f + toRock.x * 200.0f, end.x, 1e-2f) << angle;
        EXPECT_NEAR(1000.0f + toRock.y * 200.0f, end.y, 1e-2f) << angle;
        ASSERT_EQ(1u, rock.m_damage.size()) << angle;
        EXPECT_EQ(kShip, rock.m_damage[0].m_attackerKind);
        EXPECT_EQ(1, rock.m_damage[0].m_damageKind);
        EXPECT_EQ(7, rock.m_damage[0].m_amount);
        shot.Stop(false);
        Take(rock);
    }
}

TEST_F(CLaserTest, AStraightBeamDamagesOncePerStartOrEveryFrameWithConstantCollision)
{
    const struct
    {
        const char* m_lines;
        size_t m_hitsAfterTwoStarts; // 5 frames after each start
    } cases[] = {
        {"onTimeSec 1\n", 2},
        {"onTimeSec 1\nconstCollision true\n", 10},
    };
    for (const auto& test : cases)
    {
        Load({Laser("beam", test.m_lines)});
        CRecordingObject& owner = Place(kShip, 0, CVector2(500, 500), 10);
        CRecordingObject& rock = Place(kAsteroid, 3, CVector2(700, 500), 20);
        CStraightLaserEmitter& beam = Fire("beam", &owner, CVector2(500, 500));
        Step(beam, 5);
        beam.Start();
        Step(beam, 5);
        EXPECT_EQ(test.m_hitsAfterTwoStarts, rock.m_damage.size()) << test.m_lines;
        // The on time over, nothing more is drawn.
        Step(beam, 25);
        m_recorder.m_trails.clear();
        Step(beam);
        EXPECT_TRUE(m_recorder.m_trails.empty());
        EXPECT_FALSE(beam.IsActive());
        beam.Stop(false);
        Take(rock);
        Take(owner);
    }
}

TEST_F(CLaserTest, AStraightBeamPassesItsOwnTeamAndUntouchableObjects)
{
    Load({Laser("beam", "onTimeSec 1\nconstCollision true\n")});
    CRecordingObject& owner = Place(kShip, 0, CVector2(500, 500), 10);
    CRecordingObject& station = Place(1, 0, CVector2(600, 500), 20);
    CRecordingObject& ghost = Place(kAsteroid, 3, CVector2(700, 500), 20);
    ghost.GetHeader().m_collidable = false;
    CStraightLaserEmitter& beam = Fire("beam", &owner, CVector2(500, 500));
    Step(beam, 3);
    EXPECT_TRUE(station.m_damage.empty());
    EXPECT_TRUE(ghost.m_damage.empty());
    EXPECT_NEAR(400.0f, beam.GetStraightLength(), 1e-3f);
}

TEST_F(CLaserTest, ABeamWhoseOwnerIsGoneDrawsAndHurtsNothing)
{
    Load({Laser("beam", "onTimeSec 1\nconstCollision true\n")});
    CRecordingObject& owner = Place(kShip, 0, CVector2(500, 500), 10);
    CRecordingObject& rock = Place(kAsteroid, 3, CVector2(700, 500), 20);
    CStraightLaserEmitter& beam = Fire("beam", &owner, CVector2(500, 500));
    m_placed.erase(std::find(m_placed.begin(), m_placed.end(), &owner));
    m_objects.QueueDelete(owner.GetId());
    m_objects.ProcessDeletions();
    Step(beam, 3);
    EXPECT_TRUE(m_recorder.m_trails.empty());
    EXPECT_TRUE(rock.m_damage.empty());
}

TEST_F(CLaserTest, LightningBoltsStayWithinTheirPointLimits)
{
    // No target in reach: the bolts grow towards the far lightning end, never arriving.
    Load({Laser("zap", "onTimeSec 10\nlightning true\nnumBeams 6\nmaxSegments 25\nbeamLength 100000\n"
                       "maxBeamLength 100000\n")});
    SeedRandom(12345);
    CRecordingObject& owner = Place(kShip, 0, CVector2(50, 50), 10);
    CStraightLaserEmitter& zap = Fire("zap", &owner, CVector2(50, 50));
    ASSERT_EQ(6, zap.GetLiveBeams());
    const int32_t limits[] = {21, 17, 14, 11, 9, 7};
    for (int32_t frame = 0; frame < 60; ++frame)
    {
        Step(zap);
        const std::vector<CVector2> trunk = BeamPoints(zap, 0);
        for (int32_t bolt = 0; bolt < 6; ++bolt)
        {
            const CLaserBeam& record = zap.GetBeam(bolt);
            EXPECT_GE(record.m_pointCount, 2) << bolt;
            EXPECT_LE(record.m_pointCount, limits[bolt]) << bolt;
            // A branch runs along the first bolt until it splits off.
            if (record.m_waitingBranch)
            {
                const std::vector<CVector2> branch = BeamPoints(zap, bolt);
                for (size_t i = 0; i < branch.size(); ++i)
                    EXPECT_TRUE(branch[i] == trunk[i]) << bolt << " " << i;
            }
        }
    }
    EXPECT_EQ(21, zap.GetBeam(0).m_pointCount);
    // The bolts are drawn jagged, one strip each, the finished ones fading.
    m_recorder.m_trails.clear();
    Step(zap);
    ASSERT_EQ(6u, m_recorder.m_trails.size());
    for (const CRecordedTrail& trail : m_recorder.m_trails)
    {
        EXPECT_TRUE(trail.m_params.fadeIn);
        EXPECT_EQ(255.0f, trail.m_params.startAlpha);
        EXPECT_LT(trail.m_startColour.x, 200.0f);
    }
    EXPECT_EQ(20u, m_recorder.m_trails[0].m_params.segmentCount);
}

TEST_F(CLaserTest, LightningHuntsTheObjectsInReachOfEachStartOnly)
{
    Load({Laser("zap", "onTimeSec 1\nlightning true\nnumBeams 1\nmaxSegments 25\nbeamLength 1000\n")});
    SeedRandom(7);
    CRecordingObject& owner = Place(kShip, 0, CVector2(100, 100), 10);
    CRecordingObject& rock = Place(kAsteroid, 3, CVector2(200, 100), 10);
    Place(1, 0, CVector2(100, 200), 10);            // the owner's team
    Place(kAsteroid, 3, CVector2(1000, 1000), 10);  // out of reach
    CStraightLaserEmitter& zap = Fire("zap", &owner, CVector2(100, 100));
    ASSERT_EQ(1u, zap.GetLightningTargets().size());
    zap.Start();
    EXPECT_EQ(1u, zap.GetLightningTargets().size());
    // The bolt finds its way to the rock and hurts it once.
    Step(zap, 20);
    EXPECT_EQ(rock.GetId(), zap.GetBeam(0).m_target);
    EXPECT_EQ(1u, rock.m_damage.size());
    EXPECT_TRUE(zap.GetBeam(0).m_done);
}

TEST_F(CLaserTest, HomingBeamsFanOutAndFindTheirTarget)
{
    Load({Laser("seek", "onTimeSec 1\nhoming true\nnumBeams 4\nmaxSegments 10\nbeamLength 200\nspeed 500\n"),
          Laser("enemySeek", "onTimeSec 1\nhoming true\nnumBeams 1\nmaxSegments 10\nbeamLength 200\nspeed 500\n")});
    CRecordingObject& owner = Place(kShip, 0, CVector2(1000, 1000), 10);
    Place(kAsteroid, 3, CVector2(1050, 1000), 10);
    CRecordingObject& enemy = Place(6, 1, CVector2(1100, 1100), 10);
    CStraightLaserEmitter& seek = Fire("seek", &owner, CVector2(1000, 1000), 30.0f);
    ASSERT_EQ(4, seek.GetLiveBeams());
    // A player's beams pass over the nearer asteroid when choosing.
    EXPECT_EQ(enemy.GetId(), seek.GetHomingTarget());
    for (int32_t k = 0; k < 4; ++k)
    {
        const std::vector<CVector2> points = BeamPoints(seek, k);
        ASSERT_EQ(2u, points.size());
        CVector2 way = points[1] - points[0];
        EXPECT_NEAR(20.0f, way.Length(), 1e-3f);
        way.Normalise();
        CVector2 expected;
        expected.SetFromAngle(30.0f + 90.0f * static_cast<float>(k));
        EXPECT_NEAR(expected.x, way.x, 1e-3f) << k;
        EXPECT_NEAR(expected.y, way.y, 1e-3f) << k;
    }
    // Right after the start there is no step to take yet: the fan is drawn as it stands.
    seek.Update();
    EXPECT_EQ(4u, m_recorder.m_trails.size());
    seek.Stop(false);

    // An enemy's beam goes for the player ship, however far away.
    CRecordingObject& ship = Place(kShip, 0, CVector2(3900, 3900), 10);
    m_game.m_shipId = ship.GetId();
    CStraightLaserEmitter& enemySeek = Fire("enemySeek", &enemy, CVector2(1100, 1100));
    EXPECT_EQ(ship.GetId(), enemySeek.GetHomingTarget());
}

TEST_F(CLaserTest, AHomingBeamStopsAtWhatItTouchesAndShrinksAway)
{
    Load({Laser("seek", "onTimeSec 2\nhoming true\nnumBeams 1\nmaxSegments 10\nbeamLength 100\nspeed 250\n")});
    CRecordingObject& owner = Place(kShip, 0, CVector2(1000, 1000), 10);
    CRecordingObject& enemy = Place(6, 1, CVector2(1100, 1000), 10);
    CStraightLaserEmitter& seek = Fire("seek", &owner, CVector2(1000, 1000));
    // 10 units every 40 ms: one step a frame.
    Step(seek, 12);
    ASSERT_EQ(1u, enemy.m_damage.size());
    EXPECT_TRUE(seek.GetBeam(0).m_ending);
    Step(seek, 12);
    EXPECT_FALSE(seek.GetBeam(0).m_active);
    EXPECT_EQ(0, seek.GetLiveBeams());
    EXPECT_EQ(1u, enemy.m_damage.size());
}

TEST_F(CLaserTest, BounceBeamsFanFromTheLowBoundAndGlanceOffAnObjectOnce)
{
    Load({Laser("bounce", "onTimeSec 1\nbounce true\nnumBeams 1\nmaxSegments 25\nbeamLength 100\nspeed 50\n"
                          "randomStartOri 20, 80\n")});
    CRecordingObject& owner = Place(kShip, 0, CVector2(1000, 1000), 10);
    CStraightLaserEmitter& one = Fire("bounce", &owner, CVector2(1000, 1000), 10.0f);
    ASSERT_EQ(1, one.GetLiveBeams());
    CVector2 way = BeamPoints(one, 0)[1] - BeamPoints(one, 0)[0];
    EXPECT_NEAR(2.0f, way.Length(), 1e-3f);
    way.Normalise();
    EXPECT_NEAR(30.0f, way.GetAngle(), 1e-2f);
    one.Stop(false);

    // Fired from inside a rock's reach: the head meets it, turns back off it, and goes on
    // through the rock without meeting it again.
    CRecordingObject& rock = Place(kAsteroid, 3, CVector2(1010, 1000), 30);
    CStraightLaserEmitter& shot = Fire("bounce", &owner, CVector2(1000, 1000), -20.0f);
    Step(shot, 10);
    EXPECT_EQ(1u, rock.m_damage.size());
    EXPECT_EQ(rock.GetId(), shot.GetBeam(0).m_target);
    // It fades after half a second and is gone below a hundredth.
    Step(shot, 30);
    EXPECT_EQ(0, shot.GetLiveBeams());
    EXPECT_FALSE(shot.GetBeam(0).m_active);
}

TEST_F(CLaserTest, BeamDataOutsideWhatTheEmittersCanUseIsBroughtWithinIt)
{
    const struct
    {
        const char* m_lines;
        uint32_t m_beams;
        uint32_t m_segments;
        int32_t m_homingStep;
        const char* m_said;
    } cases[] = {
        {"homing true\nnumBeams 50\nmaxSegments 10\nbeamLength 100\nspeed 100\n", 40, 10, 100, "numBeams 50"},
        {"lightning true\nnumBeams 3\nmaxSegments 0\n", 3, 1, 250, "maxSegments 0"},
        {"homing true\nnumBeams 2\nmaxSegments 100\nbeamLength 10\nspeed 1000000\n", 2, 100, 1, "every millisecond"},
    };
    for (const auto& test : cases)
    {
        Load({Laser("odd", test.m_lines)});
        const auto& system =
            static_cast<const CStraightLaserSystem&>(m_manager->FindDefinition("odd")->GetSystem());
        EXPECT_EQ(test.m_beams, system.m_numBeams) << test.m_lines;
        EXPECT_EQ(test.m_segments, system.m_maxSegments) << test.m_lines;
        EXPECT_EQ(test.m_homingStep, system.GetHomingStepTime()) << test.m_lines;
        EXPECT_TRUE(ConsoleSays(test.m_said)) << test.m_lines;
    }
}

TEST_F(CLaserTest, TheBeamTextureIsLoadedWithTheEffectAndReleasedWithIt)
{
    Load({Laser("beam", "onTimeSec 1\n")});
    ASSERT_EQ(1u, m_recorder.m_loaded.size());
    EXPECT_EQ("beam.tga", m_recorder.m_loaded[0]);
    m_manager.reset();
    m_game.m_pEffects = nullptr;
    ASSERT_EQ(1u, m_recorder.m_released.size());
    EXPECT_EQ(kBeamTexture, m_recorder.m_released[0]);
}

TEST_F(CLaserTest, BeamsTakeTheSystemsPointBuffersUntilTheyAreDoneWith)
{
    // Seven emitters of 40 bolts want 280 of the 250 buffers.
    std::string text = Laser("zap", "onTimeSec 1\nlightning true\nnumBeams 40\nmaxSegments 25\n");
    text.replace(text.find("maxEmitters 4"), 13, "maxEmitters 8");
    Load({text});
    CRecordingObject& owner = Place(kShip, 0, CVector2(100, 100), 10);
    std::vector<CStraightLaserEmitter*> emitters;
    for (int32_t i = 0; i < 7; ++i)
        emitters.push_back(&Fire("zap", &owner, CVector2(100, 100)));
    const auto& system = static_cast<const CStraightLaserSystem&>(emitters[0]->GetSystem());
    EXPECT_EQ(0, system.CountFreeBeamBuffers());
    EXPECT_EQ(10, emitters[6]->GetLiveBeams());
    // With none left a start makes no bolt at all.
    CStraightLaserEmitter& late = Fire("zap", &owner, CVector2(100, 100));
    EXPECT_EQ(0, late.GetLiveBeams());
    // The bolts keep their buffers after the on time, until their emitter's next start frees them.
    Step(*emitters[0], 30);
    EXPECT_EQ(0, system.CountFreeBeamBuffers());
    emitters[6]->Start();
    emitters[0]->Start();
    EXPECT_EQ(40, emitters[0]->GetLiveBeams());
    EXPECT_EQ(10, emitters[6]->GetLiveBeams());
}

TEST_F(CLaserTest, TheLaunchEffectIsSpawnedOnceAndFollowsTheEmitterUntilEverythingStops)
{
    CEffectText flash;
    flash.m_name = "flash";
    flash.m_emitter = "randomNumCreated 1, 1\nrandomEmissionQty 1, 1\nrandomLife 5, 5\n";
    Load({Laser("beam", "onTimeSec 1\nlaunchEffect flash\n"), Effect(flash)});
    CRecordingObject& owner = Place(kShip, 0, CVector2(100, 100), 10);
    CStraightLaserEmitter& beam = Fire("beam", &owner, CVector2(100, 100), 45.0f);
    const EmitterId launch = beam.GetLaunchEffect();
    ASSERT_NE(kNoEmitter, launch);
    EXPECT_TRUE(m_manager->IsEmitterRunning(launch));
    beam.SetPosition(CVector2(300, 200));
    beam.Start();
    EXPECT_EQ(launch, beam.GetLaunchEffect());
    Step(beam);
    EXPECT_TRUE(m_manager->GetEmitterPosition(launch) == CVector2(300, 200));
    EXPECT_FALSE(m_manager->FindEmitter(launch)->IsRecyclable());
    m_manager->StopAll();
    EXPECT_EQ(kNoEmitter, beam.GetLaunchEffect());
    EXPECT_EQ(nullptr, m_manager->FindEmitter(launch));
}
