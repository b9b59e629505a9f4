// The effect manager: reading the effect files (and what it mends or refuses in them), spawning
// in its three modes with generation-checked ids, the managed table, the per-frame step and its
// pauses, stopping everything, and the blast waves.
#include "effectfixture.h"

#include "blastwave.h"
#include "deadline.h"
#include "quadtree.h"
#include "recordingobject.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace
{
// A plain effect of the name: one particle per start, living a second.
CEffectsTest::CEffectText Plain(const std::string& name, int32_t maxEmitters = 4)
{
    // Each random range gives equal low and high values, so the count at start, the quantity per
    // emission and the life come out the same whatever the random stream yields. Tests that need
    // more append their own keys to m_emitter.
    CEffectsTest::CEffectText text;
    text.m_name = name;
    text.m_emitter = "randomNumCreated 1, 1\nrandomEmissionQty 1, 1\nrandomLife 1, 1\n";
    // This is the size of the definition's emitter pool. The tests pass 1 to force recycling, and
    // 300 to hold more emitters than the managed table has slots.
    text.m_maxEmitters = maxEmitters;
    return text;
}
} // namespace

TEST_F(CEffectsTest, TheFirstDefinitionOfANameWinsAndNamesCompareWithoutCase)
{
    CEffectText first = Plain("SmallExplosion");
    first.m_maxParticles = 7;
    CEffectText second = Plain("smallexplosion");
    second.m_maxParticles = 9;
    // Two files are loaded: the first holds SmallExplosion, the second its lower-case twin and
    // then "other". The duplicate therefore comes from a later file.
    CEffectManager& manager = Load({Effect(first), Effect(second) + Effect(Plain("other"))});

    // Two definitions are kept, SmallExplosion and other; the lower-case twin adds nothing.
    ASSERT_EQ(2, manager.GetDefinitionCount());
    CEffectDef* found = manager.FindDefinition("SMALLEXPLOSION");
    ASSERT_NE(nullptr, found);
    // The kept definition is the first one, since its pool of 7 proves it. Yet its name reads back
    // in lower case, so the stored name is case-folded.
    EXPECT_STREQ("smallexplosion", found->GetName());
    // The particle pool is sized by maxParticles: 7 here, not the twin's 9.
    EXPECT_EQ(7u, found->GetSystem().GetParticleCount());
    EXPECT_NE(kNoEmitter, manager.SpawnEffect("smallExplosion", nullptr, true, false, false));
    // An unknown name gives nothing and is logged once, in whatever case it is asked for; no
    // name at all is the data's "no effect" and says nothing.
    const int32_t lines = m_console.GetNumLines();
    EXPECT_EQ(kNoEmitter, manager.SpawnEffect("noSuchEffect", nullptr, true, false, false));
    // Exactly one console line is added for the unknown name.
    EXPECT_EQ(lines + 1, m_console.GetNumLines());
    EXPECT_TRUE(ConsoleSays("Effect \"noSuchEffect\" is defined by no effect file"));
    EXPECT_EQ(kNoEmitter, manager.SpawnEffect("NOSUCHEFFECT", nullptr, true, false, false));
    EXPECT_EQ(kNoEmitter, manager.SpawnEffect("", nullptr, true, false, false));
    // The count is still one up, so neither the repeat nor the empty name logged anything.
    EXPECT_EQ(lines + 1, m_console.GetNumLines());
}

TEST_F(CEffectsTest, AListThatSkipsAnIndexStillLoadsEveryFileUpToItsCount)
{
    // Load writes text i to effects<i>.txt in the test folder. This test then reads files 0 and 2
    // through a list of its own.
    Load({Effect(Plain("first")), Effect(Plain("second")), Effect(Plain("third"))});
    // The list names effect0 and effect2 with numEffects 3: the gap is logged and skipped.
    const std::string listPath = m_folder.File("gaps.txt");
    // The list uses the EFFECT_CACHE block with a numEffects count and effect<i> keys.
    std::ofstream(listPath) << "EFFECT_CACHE\n{\nnumEffects 3\neffect0 " << m_folder.File("effects0.txt")
                            << "\neffect2 " << m_folder.File("effects2.txt") << "\n}\n";
    CEffectManager manager(listPath.c_str());
    // Two definitions load, because the missing effect1 entry costs nothing but its log line.
    EXPECT_EQ(2, manager.GetDefinitionCount());
    EXPECT_NE(nullptr, manager.FindDefinition("first"));
    EXPECT_NE(nullptr, manager.FindDefinition("third"));
    EXPECT_TRUE(ConsoleSays("the effect list has no effect1"));
}

// A count no list can mean refuses the whole list (a count of 2147483647 once kept the game reading
// it for good); a name outside the game's data is refused by itself; a file cut short keeps the
// blocks before the cut. Each says which file and what is wrong.
TEST_F(CEffectsTest, DamagedListsAndFilesAreSaidAndKeepWhatTheyCan)
{
    // effects0.txt holds "first"; effects1.txt holds "second" followed by "third".
    Load({Effect(Plain("first")), Effect(Plain("second")) + Effect(Plain("third"))});
    // This helper writes a list with the given count text and entry lines into the test folder and
    // returns its path.
    const auto listed = [this](const std::string& name, const std::string& count, const std::string& entries) {
        const std::string path = m_folder.File(name);
        std::ofstream(path) << "EFFECT_CACHE\n{\nnumEffects " << count << "\n" << entries << "}\n";
        return path;
    };
    const std::string first = "effect0 " + m_folder.File("effects0.txt") + "\n";
    // The counts are one far too large, one negative, and 233, which is one past the limit of 232.
    for (const char* count : {"2147483647", "-3", "233"})
    {
        const std::string path = listed("counted.txt", count, first);
        // The deadline is declared before the manager, so its span covers reading the list, the
        // step that a runaway count would drag out.
        const CDeadline deadline("reading an effect list whose count is past its limit");
        CEffectManager manager(path.c_str());
        // Nothing loads, even though the list names a good effect0: a bad count refuses the whole
        // list.
        EXPECT_EQ(0, manager.GetDefinitionCount()) << count;
        // The upper bound in the message is kMaxDefinitions, the size of the definition table.
        EXPECT_TRUE(ConsoleSays(path + ": numEffects " + count + " is outside 0 to 232; no effect is shown")) << count;
    }

    // The list has three entries: a good effect0, an absolute path, and a relative path that
    // climbs upward using backslashes.
    const std::string outside = listed("outside.txt", "3", first + "effect1 /etc/passwd\neffect2 ..\\..\\x.txt\n");
    {
        CEffectManager manager(outside.c_str());
        // Only effect0 loads; each refused entry is skipped on its own while the rest of the list
        // is still read.
        EXPECT_EQ(1, manager.GetDefinitionCount());
        EXPECT_TRUE(ConsoleSays(outside + ": names \"/etc/passwd\", outside the game's data"));
        EXPECT_TRUE(ConsoleSays(outside + ": names \"..\\..\\x.txt\", outside the game's data"));
    }

    // The second file's third effect is cut inside its block.
    const std::string second = m_folder.File("effects1.txt");
    std::ifstream in(second);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind finds the last lower-case "particle", which lies in third's block. The file is written
    // back ending just before it, so second's block stays whole and third's is left open.
    std::ofstream(second, std::ios::trunc) << text.substr(0, text.rfind("particle"));
    const std::string cut = listed("cut.txt", "2", first + "effect1 " + second + "\n");
    CEffectManager manager(cut.c_str());
    // Two definitions load: "first" from effects0.txt and "second" from the cut file. "third" is
    // lost.
    EXPECT_EQ(2, manager.GetDefinitionCount());
    EXPECT_NE(nullptr, manager.FindDefinition("second"));
    EXPECT_TRUE(ConsoleSays(second + ": 1 EFFECT block(s) do not parse (the file may be cut short)"));
}

TEST_F(CEffectsTest, LongNamesAreCutAndNamesAgreeingOnTheirFirst47CharactersAreOne)
{
    // The 47-character stem is shared by two names that differ only after it.
    const std::string stem(47, 'a');
    CEffectManager& manager = Load({Effect(Plain(stem + "first")) + Effect(Plain(stem + "second"))});
    // Cut to 47 characters, both names become the stem, so the second is a duplicate and is
    // dropped.
    ASSERT_EQ(1, manager.GetDefinitionCount());
    EXPECT_EQ(stem, manager.GetDefinition(0)->GetName());
    EXPECT_TRUE(ConsoleSays("longer than 47 characters"));
    // Lookups are cut the same way, so any longer name that starts with the stem finds the
    // definition.
    EXPECT_NE(nullptr, manager.FindDefinition((stem + "anything else").c_str()));
}

TEST_F(CEffectsTest, BadDefinitionsAreSkippedWithAConsoleLine)
{
    const struct
    {
        const char* m_what;
        std::string m_text;
        const char* m_logged;
    } cases[] = {
        {"no name", "EFFECT\n{\nmaxParticles 3\n}\n", "has no name"},
        {"unknown appearance", [this] {
             CEffectText t = Plain("a");
             t.m_appearanceType = "GLOWING";
             return Effect(t);
         }(), "appearance type \"GLOWING\""},
        {"dummy in lower case", [this] {
             CEffectText t = Plain("b");
             // Appearance types are matched as written: the lower-case spelling is refused, unlike
             // effect names.
             t.m_appearanceType = "dummy";
             return Effect(t);
         }(), "appearance type \"dummy\""},
        {"unknown controller", [this] {
             CEffectText t = Plain("c");
             t.m_controller = "type SWIRL\n";
             return Effect(t);
         }(), "controller type \"SWIRL\""},
        {"unknown emitter", [this] {
             std::string t = Effect(Plain("d"));
             // "SIMPLE_PARTICLE" is 15 characters long, so the whole emitter type is replaced by
             // FOUNTAIN.
             t.replace(t.find("SIMPLE_PARTICLE"), 15, "FOUNTAIN");
             return t;
         }(), "emitter type \"FOUNTAIN\""},
        {"no particle block", "EFFECT\n{\nname e\ncontroller\n{\ntype STATIC\n}\n}\n", "no \"particle\" block"},
        {"no sprite block", "EFFECT\n{\nname f\nparticle\n{\nappearance\n{\ntype SPRITE\n}\n}\n}\n",
         "no \"sprite\" block"},
    };
    for (const auto& c : cases)
    {
        // The bad block comes before the good one in the same file, so skipping it must not stop
        // the rest of the file from being read.
        CEffectManager& manager = Load({c.m_text + Effect(Plain("good"))});
        EXPECT_EQ(1, manager.GetDefinitionCount()) << c.m_what;
        EXPECT_NE(nullptr, manager.FindDefinition("good")) << c.m_what;
        EXPECT_TRUE(ConsoleSays(c.m_logged)) << c.m_what;
    }
}

TEST_F(CEffectsTest, TheTableHolds232DefinitionsAndIgnoresFurtherOnes)
{
    std::string file;
    // Writes kMaxDefinitions + 1 effects, 233 in all, each with a single emitter.
    for (int32_t i = 0; i < CEffectManager::kMaxDefinitions + 1; ++i)
        file += Effect(Plain("effect" + std::to_string(i), 1));
    CEffectManager& manager = Load({file});
    EXPECT_EQ(CEffectManager::kMaxDefinitions, manager.GetDefinitionCount());
    // "effect232" is the 233rd effect, the first one past the table's end.
    EXPECT_EQ(nullptr, manager.FindDefinition("effect232"));
    EXPECT_TRUE(ConsoleSays("effect232"));
}

TEST_F(CEffectsTest, ValuesTheCodeCannotUseAreMendedAndLogged)
{
    CEffectText keys = Plain("keys");
    // Seven colour keys are given; only the first five are kept.
    keys.m_appearance = "colorKeys\n{\nnumKeys 7\nkey0 1, 2, 3, 0\nkey1 1, 2, 3, 0.2\nkey2 1, 2, 3, 0.4\n"
                        "key3 1, 2, 3, 0.6\nkey4 1, 2, 3, 0.8\nkey5 1, 2, 3, 0.9\nkey6 1, 2, 3, 1\n}\n";
    CEffectText slow = Plain("slow");
    slow.m_appearanceType = "ANIM_SPRITE";
    // A play rate of 0.5 lies below the range of 1 to 1000 and is raised into it.
    slow.m_appearance = "randomPlayRate 0.5, 0.5\n";
    CEffectText narrow = Plain("narrow");
    narrow.m_appearanceType = "ANIM_SPRITE";
    // A range only 0.005 wide is too narrow to draw from, so its low value of 10 is used.
    narrow.m_appearance = "randomPlayRate 10, 10.005\n";
    CEffectText radius = Plain("radius");
    radius.m_emitter += "placementRadius 0.5\n";
    CEffectText pools = Plain("pools");
    // A pool of 1000000 is clamped to 2000, which the next check shows is
    // CParticleSystem::kMaxParticles.
    pools.m_maxParticles = 1000000;
    CEffectManager& manager = Load({Effect(keys) + Effect(slow) + Effect(narrow) + Effect(radius) + Effect(pools)});

    EXPECT_EQ(5, manager.GetDefinitionCount());
    EXPECT_TRUE(ConsoleSays("colorKeys has 7 keys; the first 5 are used"));
    EXPECT_TRUE(ConsoleSays("randomPlayRate 0.5, 0.5 is brought within 1 to 1000"));
    EXPECT_TRUE(ConsoleSays("too narrow to draw from"));
    EXPECT_TRUE(ConsoleSays("placementRadius 0.5 is below 1 and is ignored"));
    EXPECT_TRUE(ConsoleSays("maxParticles 1000000 is brought within 0 to 2000"));
    EXPECT_EQ(static_cast<uint32_t>(CParticleSystem::kMaxParticles),
              manager.FindDefinition("pools")->GetSystem().GetParticleCount());

    // The mended effects run: a slow animation steps without dividing by zero, a narrow range
    // draws its low rate, and the placement radius adds nothing.
    ScriptRandom({7});
    for (const char* name : {"slow", "narrow", "radius"})
    {
        CEmitter* emitter = StartManaged(name, CVector2(50, 60));
        ASSERT_NE(nullptr, emitter) << name;
        // Three frames fall well inside the one-second life. Exactly one live particle shows that
        // the start produced one and no later step added or lost any.
        Frames(3);
        ASSERT_EQ(1u, Live(*emitter).size()) << name;
    }
    // The started emitter is the first in its definition's pool, so its particle can be read
    // there.
    CEmitter* placed = manager.FindDefinition("radius")->GetSystem().GetEmitters()[0].get();
    // The particle sits exactly on the start point (50, 60), so the ignored radius added no
    // offset.
    EXPECT_FLOAT_EQ(50.0f, Live(*placed)[0]->m_position.x);
    EXPECT_FLOAT_EQ(60.0f, Live(*placed)[0]->m_position.y);
}

TEST_F(CEffectsTest, TheThreeSpawnModes)
{
    CEffectManager& manager = Load({Effect(Plain("fx"))});
    CParticleSystem& system = manager.FindDefinition("fx")->GetSystem();

    // With the last two flags false, the emitter is managed and takes slot 0 of the managed table.
    CEmitter* managed = manager.SpawnEmitter("fx", nullptr, false, false, false);
    ASSERT_NE(nullptr, managed);
    EXPECT_EQ(managed, manager.GetManagedEmitter(0));
    EXPECT_FALSE(managed->IsRecyclable());
    EXPECT_EQ(kNoObjectId, managed->GetOwner());
    EXPECT_EQ(3, managed->GetTeam());

    // Owned recyclable wins over owned.
    CEmitter* trail = manager.SpawnEmitter("fx", nullptr, false, true, true);
    ASSERT_NE(nullptr, trail);
    EXPECT_TRUE(trail->IsRecyclable());
    // The count stays 1, so an owned spawn takes no slot in the managed table.
    EXPECT_EQ(1, manager.CountManagedEmitters());

    // Owned keeps the mark of the emitter's last use.
    CEmitter* owned = manager.SpawnEmitter("fx", nullptr, false, false, true);
    ASSERT_NE(nullptr, owned);
    EXPECT_TRUE(owned->IsRecyclable());
    EXPECT_EQ(1, manager.CountManagedEmitters());

    // Stopping a managed emitter frees its slot and its place in the pool; an owned one stays.
    managed->Stop(true);
    EXPECT_EQ(0, manager.CountManagedEmitters());
    EXPECT_FALSE(managed->IsAllocated());
    owned->Stop(true);
    EXPECT_TRUE(owned->IsAllocated());
    // Of the pool of four, two are free: the managed emitter just returned and the one never
    // handed out. "trail" and "owned" are still held.
    EXPECT_EQ(2u, static_cast<uint32_t>(std::count_if(system.GetEmitters().begin(), system.GetEmitters().end(),
                                                       [](const auto& e) { return !e->IsAllocated(); })));
}

TEST_F(CEffectsTest, AFullManagedTableGivesNothingAndTheEmitterGoesBack)
{
    // "many" has a pool of 300 emitters, so the managed table fills before the pool runs out.
    CEffectManager& manager = Load({Effect(Plain("many", 300)) + Effect(Plain("one"))});
    for (int32_t i = 0; i < CEffectManager::kMaxManaged; ++i)
        ASSERT_NE(nullptr, manager.SpawnEmitter("many", nullptr, false, false, false)) << i;
    EXPECT_EQ(kNoEmitter, manager.SpawnEffect("one", nullptr, false, false, false));
    // The emitter taken for the failed spawn was handed back, leaving the whole pool free.
    for (const auto& emitter : manager.FindDefinition("one")->GetSystem().GetEmitters())
        EXPECT_FALSE(emitter->IsAllocated());
}

TEST_F(CEffectsTest, IdsNameNothingOnceTheirEmitterWasStoppedRecycledOrEverythingStopped)
{
    // With a pool of one emitter, a second spawn can only reuse the first.
    CEffectManager& manager = Load({Effect(Plain("fx", 1))});
    const EmitterId first = manager.SpawnEffect("fx", nullptr, true, false, false);
    ASSERT_NE(kNoEmitter, first);
    manager.SetEmitterPosition(first, CVector2(5, 6));
    EXPECT_FLOAT_EQ(5.0f, manager.GetEmitterPosition(first).x);

    // The only emitter is recycled for a second spawn: the first id no longer finds it.
    const EmitterId second = manager.SpawnEffect("fx", nullptr, true, false, false);
    ASSERT_NE(kNoEmitter, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(nullptr, manager.FindEmitter(first));
    // Starting through the stale id reaches nothing, so the reused emitter stays stopped.
    manager.StartEmitter(first);
    EXPECT_FALSE(manager.IsEmitterRunning(second));
    manager.StartEmitter(second);
    EXPECT_TRUE(manager.IsEmitterRunning(second));

    // StopAll makes every id handed out before it stale.
    manager.StopAll();
    EXPECT_EQ(nullptr, manager.FindEmitter(second));
    EXPECT_FALSE(manager.IsEmitterRunning(second));
    EXPECT_EQ(nullptr, manager.FindEmitter(kNoEmitter));
    // An id that was never handed out finds nothing either.
    EXPECT_EQ(nullptr, manager.FindEmitter(0xFFFFFFFFu));

    // A caller-owned emitter that its caller lets go of is free, and its id names nothing.
    const EmitterId owned = manager.SpawnEffect("fx", nullptr, false, false, true);
    // Stopping with true releases the caller-owned emitter back to the pool.
    manager.StopEmitter(owned, true);
    EXPECT_EQ(nullptr, manager.FindEmitter(owned));
    EXPECT_FALSE(manager.GetDefinition(0)->GetSystem().GetEmitters()[0]->IsAllocated());
}

TEST_F(CEffectsTest, NothingMovesWhileTheStationMenuIsUpOrAConversationPlays)
{
    CEffectText text = Plain("fx");
    text.m_emitter += "randomStartVel 100, 100\n";
    CEffectManager& manager = Load({Effect(text)});
    ScriptRandom({0});
    CEmitter* emitter = StartManaged("fx", CVector2(0, 0));
    ASSERT_NE(nullptr, emitter);
    const float start = Live(*emitter)[0]->m_position.x;
    for (int32_t pause = 0; pause < 2; ++pause)
    {
        // The first pass sets only the flow mode; the second sets only the conversation flag.
        m_game.m_gameFlowMode = pause == 0 ? 2 : 0;
        m_game.m_conversationPlaying = pause == 1;
        Frames(5);
        EXPECT_FLOAT_EQ(start, Live(*emitter)[0]->m_position.x) << pause;
    }
    m_game.m_conversationPlaying = false;
    Frames(1);
    // One frame at 100 units a second moves the particle 100 × 0.04 = 4 units, a frame being 40
    // ms.
    EXPECT_FLOAT_EQ(start + 4.0f, Live(*emitter)[0]->m_position.x);
    static_cast<void>(manager);
}

TEST_F(CEffectsTest, BlastWavesGrowDamageAndPush)
{
    CQuadTree tree;
    ASSERT_TRUE(tree.Init(4096, 3));
    // The wave finds the objects it hits through the game's tree.
    m_game.m_pTree = &tree;
    CEffectManager& manager = Load({Effect(Plain("fx"))});

    CRecordingObject near(3);
    near.GetHeader().m_id = MakeObjectId(1, 1);
    near.GetBody().m_position = CVector2(1060, 1000);
    near.GetBody().m_radius = 10;
    CRecordingObject centre(3);
    centre.GetHeader().m_id = MakeObjectId(2, 1);
    centre.GetBody().m_position = CVector2(1000, 1000);
    centre.GetBody().m_radius = 10;
    tree.Insert(near);
    tree.Insert(centre);

    CBlastWave& wave = manager.AllocBlastWave();
    wave.m_position = CVector2(1000, 1000);
    wave.m_startTime = m_game.m_gameTime;
    // The end is 400 ms after the start: ten frames of 40 ms, growing 20 a frame to the full
    // radius of 200.
    wave.m_endTime = m_game.m_gameTime + 400;
    wave.m_strength = 7;
    wave.m_radius = 200;
    wave.m_sourceKind = 5;

    // Radius 0 in its first frame, 20 after 40 ms (not yet reaching the near object at 60 with
    // its radius 10 beyond the centre object), then growing by 20 a frame.
    wave.Update();
    EXPECT_TRUE(centre.m_damage.empty());
    const struct
    {
        int32_t m_frame;
        size_t m_centreHits;
        size_t m_nearHits;
    } expected[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 1}, {10, 10, 8}};
    int32_t frame = 0;
    for (const auto& step : expected)
    {
        for (; frame < step.m_frame; ++frame)
            Frames(1);
        EXPECT_EQ(step.m_centreHits, centre.m_damage.size()) << step.m_frame;
        EXPECT_EQ(step.m_nearHits, near.m_damage.size()) << step.m_frame;
    }
    for (const auto& damage : near.m_damage)
    {
        // The attacker kind is the wave's source kind, and the amount is its strength.
        EXPECT_EQ(5, damage.m_attackerKind);
        EXPECT_EQ(2, damage.m_damageKind);
        EXPECT_EQ(7, damage.m_amount);
    }
    // The object at the centre is never pushed; the other outward, harder as the wave grows:
    // 7 x 60 x 2.5 at frame 3, then 80, 100 ... 200.
    EXPECT_FLOAT_EQ(0.0f, centre.GetBody().m_force.x);
    // "near" lies due east of the wave's centre, so the whole push falls on x and y stays zero.
    EXPECT_FLOAT_EQ(7.0f * 2.5f * (60 + 80 + 100 + 120 + 140 + 160 + 180 + 200), near.GetBody().m_force.x);
    EXPECT_FLOAT_EQ(0.0f, near.GetBody().m_force.y);
    // At its end time it is at full size; the first update after it frees the slot.
    EXPECT_TRUE(manager.GetBlastWave(0).IsRunning());
    Frames(1);
    EXPECT_FALSE(manager.GetBlastWave(0).IsRunning());
    // The update that frees the slot deals no further damage.
    EXPECT_EQ(10u, centre.m_damage.size());
    // The tree is a local, so the game's pointer to it is cleared before the tree goes out of
    // scope.
    m_game.m_pTree = nullptr;
    tree.Remove(near);
    tree.Remove(centre);
}

TEST_F(CEffectsTest, ATwentyFirstBlastWaveReplacesTheOldest)
{
    CEffectManager& manager = Load({Effect(Plain("fx"))});
    for (int32_t i = 0; i < CEffectManager::kNumBlastWaves; ++i)
    {
        CBlastWave& wave = manager.AllocBlastWave();
        // Start times fall from 5000 by 10 per slot, so slot 19 has the smallest start time.
        wave.m_startTime = 5000 - static_cast<uint32_t>(i) * 10; // the last one is the oldest
        wave.m_endTime = 9000;
        wave.m_sourceKind = 4;
    }
    CBlastWave& taken = manager.AllocBlastWave();
    // The slot chosen is the one with the earliest start time.
    EXPECT_EQ(&manager.GetBlastWave(CEffectManager::kNumBlastWaves - 1), &taken);
    // The reused slot comes back reset rather than keeping its source kind of 4.
    EXPECT_EQ(0, taken.m_sourceKind);
    // StopAll ends blast waves as well as emitters.
    manager.StopAll();
    for (int32_t i = 0; i < CEffectManager::kNumBlastWaves; ++i)
        EXPECT_FALSE(manager.GetBlastWave(i).IsRunning());
}

TEST_F(CEffectsTest, TheShippedEffectFilesDefineEveryNameTheGameAsksFor)
{
    // The tests run in the program's folder, beside its data.
    m_manager = std::make_unique<CEffectManager>("data\\effect.txt");
    for (const char* name : {"smallSparks", "smallExplosion", "alienHeal", "wormDie", "BossExplosion",
                             "stationExplosion", "crusherGravity", "queenFreezeGun", "discBossEngine", "podEngine",
                             "revEngine", "WarpIn1", "WarpIn2", "WarpOut1", "WarpOut2", "StationWarpOut",
                             "dimensionWarpOut", "stationShot", "stationCharging", "stationSuction"})
        EXPECT_NE(nullptr, m_manager->FindDefinition(name)) << name;
    EXPECT_FALSE(ConsoleSays("effect \"")) << "the shipped effects need no mending";
}

TEST_F(CEffectsTest, CallersDriveTheirOwnEmittersThroughTheirIds)
{
    CEffectText text = Plain("fx");
    text.m_emitter += "randomStartVel 100, 100\n";
    CEffectManager& manager = Load({Effect(text)});
    ScriptRandom({0});
    const EmitterId owned = manager.SpawnEffect("fx", nullptr, false, false, true);
    const EmitterId managed = manager.SpawnEffect("fx", nullptr, false, false, false);
    for (EmitterId id : {owned, managed})
    {
        manager.SetEmitterPosition(id, CVector2(10, 20));
        // A quarter turn points the start velocity along y.
        manager.SetEmitterAngle(id, 90.0f);
        manager.SetEmitterVelocity(id, CVector2(0, 4));
        manager.StartEmitter(id);
    }
    EXPECT_FLOAT_EQ(4.0f, manager.GetEmitterVelocity(owned).y);
    // Turned a quarter: the particles fly along y. The manager moves only its own emitter's
    // particle; the caller's moves when the caller updates it, and only once a frame.
    const CParticle& mine = *Live(*manager.FindEmitter(owned))[0];
    const CParticle& its = *Live(*manager.FindEmitter(managed))[0];
    const float start = mine.m_position.y;
    // Managed particles can move in the first frame, but the owned one waits for its caller.
    Frames(1);
    EXPECT_FLOAT_EQ(start, mine.m_position.y);
    // One frame at 100 units a second is 4 units, so the particle moved more than 3.
    EXPECT_GT(its.m_position.y, start + 3.0f);
    // The owned particle now takes its step. The managed one was already stepped this frame and
    // does not move again, so both end at the same y.
    manager.UpdateEmitter(owned);
    manager.UpdateEmitter(managed);
    EXPECT_FLOAT_EQ(its.m_position.y, mine.m_position.y);
    // cos 90° comes out only close to zero in floats, so x is compared with a tolerance.
    EXPECT_NEAR(10.0f, mine.m_position.x, 1e-3f);
}

TEST_F(CEffectsTest, CallersScaleTheBurstsOfTheirEmitters)
{
    CEffectText text = Plain("fx");
    // On start, one burst of the emission quantity is made: 4 particles.
    text.m_emitter = "randomNumCreated 20, 20\nrandomEmissionQty 4, 4\nrandomEmissionRate 1, 1\nrandomLife 1, 1\n";
    CEffectManager& manager = Load({Effect(text)});
    const EmitterId halved = manager.SpawnEffect("fx", nullptr, false, false, true);
    const EmitterId whole = manager.SpawnEffect("fx", nullptr, false, false, true);
    // Half of a burst of 4 is 2.
    manager.SetEmitterEmissionScale(halved, 0.5f);
    manager.StartEmitter(halved);
    manager.StartEmitter(whole);
    // No frame has run, so these are the particles of the start burst alone.
    EXPECT_EQ(2u, Live(*manager.FindEmitter(halved)).size());
    EXPECT_EQ(4u, Live(*manager.FindEmitter(whole)).size());
}
