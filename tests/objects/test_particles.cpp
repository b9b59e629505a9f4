// Particle systems, emitters and their events, and the appearances: what a scripted generator
// makes of an explosion frame by frame, pool exhaustion and recycling, the sweep, Stop against
// Reset, start events spawning children, delayed events, the chance mapping, the look over a
// particle's life and the animation timer.
#include "effectfixture.h"

#include "animspriteappearance.h"
#include "blockfile.h"
#include "blocktree.h"
#include "emitterevent.h"
#include "orientatedspriteappearance.h"
#include "simpleparticleemitter.h"

#include <cmath>

namespace
{
// Red to blue over the life, with an alpha falling from 255 to 55.
const char* kRedToBlue = "colorKeys\n{\nnumKeys 2\nkey0 255, 0, 0, 0\nkey1 0, 0, 255, 1\n}\n"
                         "alphaKeys\n{\nnumKeys 2\nkey0 255, 0\nkey1 55, 1\n}\n";
} // namespace

TEST_F(CEffectsTest, AManagedSmallExplosionFrameByFrame)
{
    CEffectText text;
    text.m_name = "smallExplosion";
    text.m_appearance = kRedToBlue;
    text.m_controller = "type OMNI_DIRECTION\ninertia 1\n";
    text.m_emitter = "randomNumCreated 16, 20\nrandomEmissionQty 6, 9\nrandomEmissionRate 0.1, 0.2\n"
                     "randomStartOffsetX -4, 4\nrandomStartOffsetY -2, 2\nrandomStartVel 50, 60\n"
                     "randomStartOri 0, 360\nrandomLife 0.5, 0.6\n";
    text.m_maxParticles = 40;
    Load({Effect(text)});
    // Every draw answers 0: the low bound of every range. 16 particles: 6 in the start's burst,
    // then 6 every 100 ms, the last burst cut to the 4 still to make.
    ScriptRandom({0});
    CEmitter* emitter = StartManaged("smallExplosion", CVector2(100, 200));
    ASSERT_NE(nullptr, emitter);
    EXPECT_EQ(6u, Live(*emitter).size());
    EXPECT_EQ(10, emitter->GetRemaining());

    // Each batch lives 500 ms from its 1 ms birth step and goes in the frame that finds less
    // than 40 ms left: the start's at frame 13, frame 3's at 15, frame 6's at 18.
    const struct
    {
        int32_t m_frames;
        size_t m_count;
    } counts[] = {{2, 6}, {3, 12}, {5, 12}, {6, 16}, {12, 16}, {13, 10}, {14, 10}, {15, 4}, {17, 4}, {18, 0}};
    int32_t frame = 0;
    CParticle* oldest = nullptr;
    for (const auto& step : counts)
    {
        Frames(step.m_frames - frame);
        frame = step.m_frames;
        EXPECT_EQ(step.m_count, Live(*emitter).size()) << "after frame " << frame;
        if (frame != 14)
            continue;
        // The live list holds the newest first: the last is frame 3's, 481 ms old, having
        // moved 50 units a second from its offset (-4, -2) for 1 ms and twelve frames.
        oldest = Live(*emitter).back();
        EXPECT_EQ(19u, oldest->m_remainingLife);
        EXPECT_NEAR(96.0f + 50.0f * 0.481f, oldest->m_position.x, 1e-3f);
        EXPECT_FLOAT_EQ(198.0f, oldest->m_position.y);
        const float f = 481.0f / 500.0f;
        const uint32_t red = static_cast<uint32_t>(255.0f - f * 255.0f);
        const uint32_t blue = static_cast<uint32_t>(f * 255.0f);
        const uint32_t alpha = static_cast<uint32_t>(255.0f - f * 200.0f);
        ASSERT_NE(nullptr, oldest->m_pSprite);
        EXPECT_EQ(alpha << 24 | red << 16 | blue, oldest->m_pSprite->m_colour);
        EXPECT_FLOAT_EQ(oldest->m_position.x, oldest->m_pSprite->m_x);
        EXPECT_TRUE(oldest->m_pSprite->IsVisible());
    }
    ASSERT_NE(nullptr, oldest);

    // Once the last particle has died the recyclable managed emitter frees itself, and every
    // record and sprite is back in the pool, hidden.
    Frames(1);
    EXPECT_FALSE(emitter->IsAllocated());
    EXPECT_EQ(0, m_manager->CountManagedEmitters());
    const CParticleSystem& system = emitter->GetSystem();
    EXPECT_EQ(system.GetParticleCount(), system.CountFreeParticles());
    for (uint32_t i = 0; i < system.GetParticleCount(); ++i)
        EXPECT_FALSE(system.GetParticle(i)->m_pSprite->IsVisible());
}

TEST_F(CEffectsTest, ExhaustedPoolsRecycleTheOldestRecyclableEmitterOnly)
{
    CEffectText text;
    text.m_name = "fx";
    text.m_emitter = "randomNumCreated 3, 3\nrandomEmissionQty 3, 3\nrandomLife 5, 5\n";
    text.m_maxEmitters = 3;
    text.m_maxParticles = 6;
    Load({Effect(text)});

    // Frame 2: a keeper that is not recyclable; frames 3 and 4 two recyclable ones.
    m_game.m_frameCount = 1;
    CEmitter* keeper = StartManaged("fx", CVector2(0, 0), false);
    m_game.m_frameCount = 2;
    CEmitter* older = StartManaged("fx", CVector2(10, 0));
    m_game.m_frameCount = 3;
    CEmitter* newer = StartManaged("fx", CVector2(20, 0));
    ASSERT_TRUE(keeper && older && newer);
    // The pool of six ran dry at the third: it took the particles of the oldest recyclable
    // emitter holding some, never the keeper's.
    EXPECT_EQ(3u, Live(*keeper).size());
    EXPECT_EQ(3u, Live(*newer).size());
    EXPECT_EQ(0u, Live(*older).size());

    // Losing its particles stopped the managed emitter: it is free again, and the next spawn
    // takes it (reset) for the new owner and team.
    EXPECT_FALSE(older->IsAllocated());
    m_game.m_frameCount = 9;
    CGameObject owner(4);
    owner.GetHeader().m_id = MakeObjectId(3, 2);
    owner.GetHeader().m_team = 1;
    CEmitter* again = m_manager->SpawnEmitter("fx", &owner, true, false, false);
    EXPECT_EQ(older, again);
    EXPECT_EQ(owner.GetId(), again->GetOwner());
    EXPECT_EQ(1, again->GetTeam());
    EXPECT_EQ(10u, again->GetAllocationStamp());
    // Every emitter is taken: the oldest recyclable one is taken back, its particles gone.
    again = m_manager->SpawnEmitter("fx", nullptr, true, false, false);
    EXPECT_EQ(newer, again);
    EXPECT_EQ(0u, Live(*newer).size());
    EXPECT_EQ(kNoObjectId, newer->GetOwner());
    // However often the pool runs dry, the keeper is never taken.
    for (uint32_t i = 0; i < 4; ++i)
    {
        m_game.m_frameCount = 20 + i;
        CEmitter* taken = m_manager->SpawnEmitter("fx", nullptr, true, false, false);
        ASSERT_NE(nullptr, taken);
        EXPECT_NE(keeper, taken);
        taken->Start();
    }
    EXPECT_EQ(3u, Live(*keeper).size());
    EXPECT_TRUE(keeper->IsAllocated());
}

TEST_F(CEffectsTest, ASweepingEmitterOvershootsByOneStepBeforeItTurns)
{
    CEffectText text;
    text.m_name = "sweep";
    text.m_emitter = "spreadAngle 10\nrandomStartOri 0, 90\nrandomNumCreated 26, 26\nrandomLife 9, 9\n"
                     "randomEmissionQty 26, 26\n";
    text.m_controller = "type STATIC\n";
    Load({Effect(text)});
    CEmitter* emitter = StartManaged("sweep", CVector2(0, 0));
    ASSERT_NE(nullptr, emitter);
    std::vector<CParticle*> live = Live(*emitter);
    ASSERT_EQ(26u, live.size());
    const int expected[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 90, 80, 70,
                            60, 50, 40, 30, 20, 10, 0,  -10, 0, 10, 20, 30};
    for (size_t i = 0; i < live.size(); ++i)
    {
        // The live list holds the newest first.
        const CParticle& p = *live[live.size() - 1 - i];
        const float angle = std::atan2(p.m_direction.y, p.m_direction.x) * 180.0f / 3.1415927f;
        EXPECT_NEAR(static_cast<float>(expected[i]), angle, 0.01f) << i;
    }
}

TEST_F(CEffectsTest, StopRemovesEveryParticleAndResetRaisesStopOnlyWithParticles)
{
    CEffectText child;
    child.m_name = "stopChild";
    child.m_emitter = "randomNumCreated 1, 1\nrandomLife 9, 9\n";
    CEffectText text;
    text.m_name = "fx";
    text.m_emitter = "randomNumCreated 4, 4\nrandomEmissionQty 4, 4\nrandomLife 9, 9\n"
                     "event0\n{\ntype EMITTER_STOP\nchanceOfTriggering 1\ntriggerEffect0 stopChild\n}\n";
    Load({Effect(text) + Effect(child)});
    const CParticleSystem& children = m_manager->FindDefinition("stopChild")->GetSystem();
    auto spawnedChildren = [&children] {
        size_t count = 0;
        for (const auto& e : children.GetEmitters())
            count += e->IsAllocated() ? 1 : 0;
        return count;
    };

    CEmitter* emitter = m_manager->SpawnEmitter("fx", nullptr, false, false, true);
    ASSERT_NE(nullptr, emitter);
    emitter->Reset();
    EXPECT_EQ(0u, spawnedChildren()) << "no particles: no stop event";
    emitter->Start();
    EXPECT_EQ(4u, Live(*emitter).size());
    emitter->Reset();
    EXPECT_EQ(0u, Live(*emitter).size());
    EXPECT_FALSE(emitter->IsRunning());
    EXPECT_EQ(1u, spawnedChildren());

    emitter->Start();
    emitter->Stop(false);
    EXPECT_EQ(0u, Live(*emitter).size());
    EXPECT_TRUE(emitter->IsRunning()) << "a stop leaves running as it was";
    EXPECT_TRUE(emitter->IsAllocated()) << "an owned emitter stays with its owner";
    EXPECT_EQ(1u, spawnedChildren()) << "a stop raises no stop event";
}

TEST_F(CEffectsTest, AStartEventSpawnsItsEffectsAsManagedChildrenOrTrails)
{
    CEffectText spark;
    spark.m_name = "spark";
    spark.m_emitter = "randomNumCreated 2, 2\nrandomEmissionQty 2, 2\nrandomLife 1, 1\n";
    spark.m_maxEmitters = 8;
    CEffectText bang;
    bang.m_name = "bang";
    bang.m_emitter = "randomNumCreated 1, 1\nrandomLife 1, 1\n"
                     "event0\n{\ntype EMITTER_START\nchanceOfTriggering 1\ntriggerEffect0 spark\n}\n"
                     "event1\n{\ntype EMITTER_START\nchanceOfTriggering 1\nattachedEmitter true\n"
                     "triggerEffect0 spark\n}\n"
                     "event2\n{\ntype EMITTER_CREATE_PARTICLE\nchanceOfTriggering 1\ntrailEmitter true\n"
                     "triggerEffect0 spark\n}\n";
    Load({Effect(bang) + Effect(spark)});
    CGameObject owner(2);
    owner.GetHeader().m_id = MakeObjectId(1, 1);

    CEmitter* emitter = m_manager->SpawnEmitter("bang", &owner, true, false, false);
    ASSERT_NE(nullptr, emitter);
    emitter->SetPosition(CVector2(30, 40));
    emitter->Start();

    // The plain event: a managed recyclable emitter at the position, started and updated once.
    ASSERT_EQ(2, m_manager->CountManagedEmitters());
    CEmitter* managed = m_manager->GetManagedEmitter(1);
    EXPECT_STREQ("spark", managed->GetSystem().GetDefinition().GetName());
    EXPECT_TRUE(managed->IsRunning());
    EXPECT_TRUE(managed->IsRecyclable());
    EXPECT_FLOAT_EQ(30.0f, managed->GetPosition().x);
    EXPECT_EQ(2u, Live(*managed).size());
    // The attached one (the emitter has an owner): a child that follows it.
    ASSERT_EQ(1u, emitter->GetChildren().size());
    CEmitter* child = emitter->GetChildren()[0];
    EXPECT_TRUE(child->IsAttachedChild());
    EXPECT_TRUE(child->IsRunning());
    emitter->SetPosition(CVector2(70, 80));
    EXPECT_FLOAT_EQ(70.0f, child->GetPosition().x);
    // The trail rides the particle and is placed by the parent's update.
    ASSERT_EQ(1u, emitter->GetTrails().size());
    CEmitter* trail = emitter->GetTrails()[0];
    EXPECT_EQ(Live(*emitter)[0], trail->GetAttachedParticle());
    Frames(1);
    EXPECT_TRUE(trail->IsRunning());
    EXPECT_FLOAT_EQ(Live(*emitter)[0]->m_position.x, trail->GetPosition().x);

    // Stopping the parent frees its trail and its child with it.
    emitter->Stop(true);
    EXPECT_FALSE(trail->IsAllocated());
    EXPECT_FALSE(child->IsAllocated());
    EXPECT_TRUE(emitter->GetChildren().empty());
}

TEST_F(CEffectsTest, DelayedEventsFireLateAndAreDroppedWithTheirEmitter)
{
    CEffectText spark;
    spark.m_name = "spark";
    spark.m_emitter = "randomNumCreated 1, 1\nrandomLife 1, 1\n";
    spark.m_maxEmitters = 20;
    CEffectText late;
    late.m_name = "late";
    late.m_emitter = "randomNumCreated 0, 0\n"
                     "event0\n{\ntype EMITTER_START\nchanceOfTriggering 1\ndelay 0.1\ntriggerEffect0 spark\n}\n";
    late.m_maxEmitters = 12;
    Load({Effect(late) + Effect(spark)});
    const CEmitterEvent& event = *m_manager->FindDefinition("late")->GetSystem().GetEvents()[0];
    EXPECT_EQ(100, event.GetDelay());

    // Eleven occurrences within the delay: the eleventh is dropped.
    std::vector<CEmitter*> owned;
    for (int32_t i = 0; i < 11; ++i)
    {
        CEmitter* emitter = m_manager->SpawnEmitter("late", nullptr, false, false, true);
        ASSERT_NE(nullptr, emitter);
        emitter->SetPosition(CVector2(static_cast<float>(i), 0));
        emitter->Start();
        owned.push_back(emitter);
    }
    EXPECT_EQ(10, event.GetPendingCount());
    // Freeing an emitter drops what was still to fire for it.
    m_manager->StopEmitter(m_manager->GetEmitterId(*owned[0]), true);
    EXPECT_EQ(9, event.GetPendingCount());

    Frames(2); // 80 ms: not yet due
    EXPECT_EQ(0, m_manager->CountManagedEmitters());
    Frames(1); // 120 ms: past the fire time, at the emitter's position
    EXPECT_EQ(0, event.GetPendingCount());
    EXPECT_EQ(9, m_manager->CountManagedEmitters());
    EXPECT_FLOAT_EQ(1.0f, m_manager->GetManagedEmitter(0)->GetPosition().x);

    // StopAll forgets every occurrence still pending.
    owned[1]->Start();
    EXPECT_EQ(1, event.GetPendingCount());
    m_manager->StopAll();
    EXPECT_EQ(0, event.GetPendingCount());
}

TEST_F(CEffectsTest, TheChanceOfAnEventAsTheEffectFilesAreTunedToIt)
{
    const struct
    {
        const char* m_chance;
        int32_t m_draw;
        bool m_fires;
    } cases[] = {
        {"0", 0, false},     {"1", 5, true},     {"0.75", 25, true}, {"0.75", 26, false},
        {"0.5", 50, true},   {"0.5", 10, false}, {"0.98", 1, true}, {"0.995", 3, true},
    };
    for (const auto& c : cases)
    {
        CEmitterEvent event;
        CBlock* block = nullptr;
        const std::string text = std::string("event\n{\ntype EMITTER_START\nchanceOfTriggering ") + c.m_chance + "\n}\n";
        std::u16string wide(text.begin(), text.end());
        const char16_t* position = wide.c_str();
        ASSERT_TRUE(ParseBlock(position, block, "", 0, 8));
        ASSERT_TRUE(event.Read(*block, "chance"));
        FreeBlock(block);
        ScriptRandom({c.m_draw});
        EXPECT_EQ(c.m_fires, event.PassesChance()) << c.m_chance << " with " << c.m_draw;
    }
    // An event without a chance never fires.
    EXPECT_FALSE(CEmitterEvent().PassesChance());
}

TEST_F(CEffectsTest, TriggerOneOnlyPicksOneNamedEffect)
{
    CEffectText a = CEffectText();
    a.m_name = "a";
    a.m_emitter = "randomNumCreated 1, 1\nrandomLife 1, 1\n";
    CEffectText b = a;
    b.m_name = "b";
    CEffectText pick;
    pick.m_name = "pick";
    pick.m_emitter = "event0\n{\ntype EMITTER_START\nchanceOfTriggering 1\ntriggerOneOnly true\n"
                     "triggerEffect0 a\ntriggerEffect1 b\n}\n";
    CEffectText none;
    none.m_name = "none";
    none.m_emitter = "event0\n{\ntype EMITTER_START\nchanceOfTriggering 1\ntriggerOneOnly true\n}\n";
    Load({Effect(pick) + Effect(none) + Effect(a) + Effect(b)});
    EXPECT_TRUE(ConsoleSays("triggerOneOnly without a trigger effect"));

    ScriptRandom({3}); // 3 % 2 picks the second
    CEmitter* emitter = m_manager->SpawnEmitter("pick", nullptr, false, false, true);
    emitter->Start();
    ASSERT_EQ(1, m_manager->CountManagedEmitters());
    EXPECT_STREQ("b", m_manager->GetManagedEmitter(0)->GetSystem().GetDefinition().GetName());
    // Nothing named: nothing spawns (and nothing divides by zero).
    m_manager->SpawnEmitter("none", nullptr, false, false, true)->Start();
    EXPECT_EQ(1, m_manager->CountManagedEmitters());
}

TEST_F(CEffectsTest, TheLookOverAParticlesLife)
{
    CEffectText text;
    text.m_name = "look";
    text.m_appearance = "colorKeys\n{\nnumKeys 3\nkey0 255, 255, 255, 0.2\nkey1 255, 0, 0, 0.4\n"
                        "key2 0, 0, 255, 1\n}\nscaleKeys\n{\nnumKeys 1\nkey0 2, 3, 0.5\n}\n";
    Load({Effect(text)});
    const CParticleAppearance& appearance = m_manager->FindDefinition("look")->GetAppearance();
    const struct
    {
        uint16_t m_remaining;
        uint32_t m_colour;
    } cases[] = {
        {1000, 0xFFFFFFFF}, // before the first key's time: white
        {900, 0xFFFFFFFF},
        {800, 0xFFFFFFFF},  // at the first key
        {700, 0xFFFF7F7F},  // halfway to red
        {300, 0xFF7F007F},  // halfway from red to blue
        {1, 0xFF0000FE},    // nearly blue (254.6 cut)
    };
    CParticle particle;
    CRenderSprite sprite;
    particle.m_totalLife = 1000;
    for (const auto& c : cases)
    {
        particle.m_remainingLife = c.m_remaining;
        appearance.ApplyLifeKeys(particle, sprite);
        EXPECT_EQ(c.m_colour, sprite.m_colour) << c.m_remaining;
        EXPECT_FLOAT_EQ(2.0f, sprite.m_scaleX);
        EXPECT_FLOAT_EQ(3.0f, sprite.m_scaleY);
    }
    // Birth: the first key's colour, opaque.
    appearance.ApplyStartKeys(sprite);
    EXPECT_EQ(0xFFFFFFFFu, sprite.m_colour);
}

TEST_F(CEffectsTest, TheAnimationTimerAndTheHeadingFrames)
{
    CEffectText anim;
    anim.m_name = "anim";
    anim.m_appearanceType = "ANIM_SPRITE";
    anim.m_appearance = "startFrame 0\nendFrame 2\nrandomPlayRate 25, 25\n";
    CEffectText heading;
    heading.m_name = "heading";
    heading.m_appearanceType = "ORIENTATED_SPRITE";
    heading.m_appearance = "startFrame 4\nendFrame 11\n";
    Load({Effect(anim) + Effect(heading)});

    // Rate 25: the frame time runs 39, 41, 1, 79 ... with the overdue time added on, so the
    // frame steps on every second 40 ms update; without loop the sprite goes after the end.
    CParticleAppearance& animated = m_manager->FindDefinition("anim")->GetAppearance();
    CAnimatedParticle particle;
    CRenderSprite sprite;
    particle.m_pSprite = &sprite;
    animated.InitParticle(particle);
    EXPECT_EQ(40, particle.m_frameTimeLeft);
    const struct
    {
        uint32_t m_elapsed;
        uint16_t m_timeLeft;
        int32_t m_frame;
        bool m_shown;
    } steps[] = {{1, 39, 0, true},  {40, 41, 1, true}, {40, 1, 1, true},   {40, 79, 2, true},
                 {40, 39, 2, true}, {40, 41, 3, false}, {40, 1, 3, false}};
    for (const auto& step : steps)
    {
        animated.UpdateParticle(particle, step.m_elapsed, nullptr);
        EXPECT_EQ(step.m_timeLeft, particle.m_frameTimeLeft);
        EXPECT_EQ(step.m_frame, sprite.m_frame);
        EXPECT_EQ(step.m_shown, sprite.IsVisible());
    }
    sprite.SetVisible(false);

    // Eight heading frames: a particle flying along x (angle 0, a quarter turn from up) shows
    // the third, one flying up the first.
    CParticleAppearance& orientated = m_manager->FindDefinition("heading")->GetAppearance();
    CParticle flying;
    flying.m_pSprite = &sprite;
    const struct
    {
        float m_angle;
        int32_t m_frame;
    } headings[] = {{0.0f, 6}, {270.0f, 4}, {90.0f, 8}};
    for (const auto& h : headings)
    {
        flying.m_direction.SetFromAngle(h.m_angle);
        orientated.UpdateParticle(flying, 40, nullptr);
        EXPECT_EQ(h.m_frame, sprite.m_frame) << h.m_angle;
    }
}

TEST_F(CEffectsTest, EffectsThatSpawnEachOtherInACircleStop)
{
    CEffectText loop;
    loop.m_name = "loop";
    loop.m_maxEmitters = 300;
    loop.m_emitter = "randomNumCreated 1, 1\nrandomLife 1, 1\n"
                     "event0\n{\ntype EMITTER_START\nchanceOfTriggering 1\ntriggerEffect0 loop\n"
                     "triggerEffect1 loop\ntriggerEffect2 loop\n}\n";
    Load({Effect(loop)});
    CEmitter* emitter = StartManaged("loop", CVector2(0, 0));
    ASSERT_NE(nullptr, emitter);
    // Three at each of eight levels would be thousands; one start sets off at most 256.
    EXPECT_GE(m_manager->CountManagedEmitters(), 9);
    EXPECT_LE(m_manager->CountManagedEmitters(), 1 + CEmitterEvent::kMaxChainSpawns);
    Frames(2);
    m_manager->StopAll();
    EXPECT_EQ(0, m_manager->CountManagedEmitters());
}
