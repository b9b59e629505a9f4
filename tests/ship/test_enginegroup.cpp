// Engine groups on a big object of the tests' own, on the real sprite manager over a recording
// renderer and a recording effect manager: which flares light for a thrust direction, the dimmed
// braking flares of a drifting owner, the off switch and the hold, the flares riding tagged
// shapes, and animated and blinking flares.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocktext.h"
#include "dataerrorcases.h"
#include "enginegroup.h"
#include "fittingowner.h"
#include "objectfactory.h"
#include "recordingeffects.h"
#include "rendersprite.h"
#include "spritefixture.h"
#include "testgamecontext.h"

namespace
{
class EngineGroupTest : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        m_sheet = WriteSheet("flare.spr", 1, 16, 16, {{64, 16}},
                             {{0, 0.0f, 0.0f}, {0, 0.25f, 0.0f}, {0, 0.5f, 0.0f}, {0, 0.75f, 0.0f}});
        m_game.m_pEffects = &m_effects;
        m_game.m_gameTime = 1000;
        m_effects.m_known = {"exhaust"};
        m_owner.GetPosition() = CVector2(300.0f, 300.0f);
    }

    // Four flares at the points of the compass, each lighting for thrust within 45 degrees of
    // its angle (0 right, 90 down, 180 left, 270 up) and sitting on the side its exhaust leaves
    // from, and the extra flare when one is given.
    void LoadCompass(CEngineGroup& group, const std::string& extraFlare = "")
    {
        std::string text = "engines\n{\nnumEngines\t" + std::string(extraFlare.empty() ? "4" : "5") +
                           "\nsprite\n{\nspriteFile\t" + m_sheet + "\n}\n";
        const char* const flares[] = {"pos\t-20, 0\nangle\t0\n", "pos\t0, -20\nangle\t90\n",
                                      "pos\t20, 0\nangle\t180\n", "pos\t0, 20\nangle\t270\n"};
        for (int i = 0; i < 4; ++i)
            text += "engine" + std::to_string(i) + "\n{\n" + flares[i] + "fallOff\t45\nemitter\texhaust\ndrawPlane\t1\n}\n";
        if (!extraFlare.empty())
            text += "engine4\n{\n" + extraFlare + "}\n";
        text += "}\n";
        std::unique_ptr<CBlock> block = ParseBlockText(text);
        ASSERT_TRUE(block);
        group.Load(*block, m_owner);
    }
    void LoadCompass(const std::string& extraFlare = "") { LoadCompass(m_engines, extraFlare); }

    // One frame: the clock on, then the group shown the force.
    void Frame(const CVector2& force) { Frame(m_engines, force); }
    void Frame(CEngineGroup& group, const CVector2& force)
    {
        m_game.m_gameTime += 40;
        group.Update(m_owner, force);
    }

    // Which of the compass flares are lit and shown.
    std::vector<bool> Lit()
    {
        std::vector<bool> lit;
        for (int32_t i = 0; i < 4; ++i)
        {
            const CEngineFlare& flare = *m_engines.GetFlare(i);
            EXPECT_EQ(flare.m_lit, flare.m_sprite.GetRenderSprite()->IsVisible()) << "flare " << i;
            lit.push_back(flare.m_lit);
        }
        return lit;
    }

    const CRecordingEffects::CEmitter& Exhaust(int32_t flare)
    {
        return m_effects.m_emitters[m_engines.GetFlare(flare)->m_emitter - 1];
    }

    CTestGameContext m_game;
    CRecordingEffects m_effects;
    CFittingOwner m_owner{OBJECT_KIND_ENEMY_MOTHERSHIP};
    CEngineGroup m_engines;
    std::string m_sheet;
};

CVector2 Towards(float degrees, float length = 50.0f)
{
    CVector2 v;
    v.SetFromAngle(degrees);
    return v * length;
}
} // namespace

TEST_F(EngineGroupTest, TheFlaresOfTheThrustDirectionLight)
{
    LoadCompass();
    ASSERT_EQ(m_engines.GetFlareCount(), 4);
    // Each flare's exhaust points away from its thrust.
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Exhaust(i).m_pOwner, &m_owner);
        EXPECT_FALSE(Exhaust(i).m_recyclable);
        EXPECT_FLOAT_EQ(Exhaust(i).m_angle, static_cast<float>(i * 90 - 180));
        EXPECT_EQ(m_engines.GetFlare(i)->m_sprite.GetRenderSprite()->m_layer, 11);
    }

    const struct
    {
        float m_thrust;
        std::vector<bool> m_lit;
    } cases[] = {
        {0.0f, {true, false, false, false}},
        {44.0f, {true, false, false, false}},
        {45.0f, {false, false, false, false}}, // strictly inside: 45 from 0 and 90 lights neither
        {46.0f, {false, true, false, false}},
        {136.0f, {false, false, true, false}}, // the flare at 180 lights from 135 to 225, ends apart
        {180.0f, {false, false, true, false}},
        {224.0f, {false, false, true, false}},
        {225.0f, {false, false, false, false}},
        {350.0f, {true, false, false, false}}, // 10 from the flare at 0, not 350
        {300.0f, {false, false, false, true}},
    };
    for (const auto& c : cases)
    {
        Frame(Towards(c.m_thrust));
        EXPECT_EQ(Lit(), c.m_lit) << "thrust at " << c.m_thrust;
        for (int32_t i = 0; i < 4; ++i)
        {
            const bool lit = c.m_lit[static_cast<size_t>(i)];
            EXPECT_EQ(Exhaust(i).m_started && !Exhaust(i).m_paused, lit) << "thrust at " << c.m_thrust << ", flare " << i;
            if (lit)
            {
                EXPECT_FLOAT_EQ(m_engines.GetFlare(i)->m_sprite.GetRenderSprite()->m_scaleX, 2.0f);
                EXPECT_FLOAT_EQ(Exhaust(i).m_emissionScale, 1.0f);
            }
        }
    }

    // Sprites ride at their places on the owner, exhausts with them at the owner's velocity.
    m_owner.GetBody().m_velocity = CVector2(0.5f, 0.0f);
    Frame(Towards(0.0f));
    Frame(Towards(0.0f));
    CVector2 place;
    m_engines.GetFlare(0)->m_sprite.GetPosition(place);
    EXPECT_EQ(place, m_owner.GetPosition() + CVector2(-20.0f, 0.0f));
    EXPECT_EQ(Exhaust(0).m_position, place);
    EXPECT_EQ(Exhaust(0).m_velocity, CVector2(12.5f, 0.0f));
}

TEST_F(EngineGroupTest, ADriftingOwnerShowsItsBrakingFlaresDimmed)
{
    LoadCompass();
    // At rest without thrust: nothing.
    Frame(CVector2());
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(Exhaust(0).m_paused || !Exhaust(0).m_started);

    // Drifting right at 2 a frame: the flare that thrusts left shows, at half size, a quarter
    // of its exhaust.
    m_owner.GetBody().m_velocity = CVector2(2.0f, 0.0f);
    Frame(CVector2());
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, true, false}));
    EXPECT_FLOAT_EQ(m_engines.GetFlare(2)->m_sprite.GetRenderSprite()->m_scaleX, 1.0f);
    EXPECT_FLOAT_EQ(Exhaust(2).m_emissionScale, 0.25f);

    // A drift of 1 or less shows nothing.
    m_owner.GetBody().m_velocity = CVector2(0.0f, 1.0f);
    Frame(CVector2());
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(EngineGroupTest, TheHoldLightsEveryFlareEvenWhileTheEnginesAreOff)
{
    LoadCompass();
    m_engines.SetEnginesOff(true);
    Frame(Towards(90.0f));
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false}));

    m_engines.SetHold(true);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(m_engines.GetFlare(i)->m_lit);
    Frame(CVector2());
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, true}));
    // Full size, even for a drifting owner.
    m_owner.GetBody().m_velocity = CVector2(3.0f, 0.0f);
    Frame(CVector2());
    EXPECT_FLOAT_EQ(m_engines.GetFlare(0)->m_sprite.GetRenderSprite()->m_scaleX, 2.0f);
    EXPECT_FLOAT_EQ(Exhaust(0).m_emissionScale, 1.0f);

    m_engines.SetHold(false);
    Frame(Towards(90.0f));
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false}));
    m_engines.SetEnginesOff(false);
    Frame(Towards(90.0f));
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(EngineGroupTest, AnimatedFlaresStepTheirFramesAndBlinkingOnesBlink)
{
    LoadCompass("angle\t90\nfallOff\t30\nrotated\tfalse\nstartFrame\t1\nendFrame\t3\ninvertX\ttrue\n");
    CEngineFlare& animated = *m_engines.GetFlare(4);
    EXPECT_EQ(animated.m_sprite.GetRenderSprite()->m_frame, 1);
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 5; ++i)
    {
        Frame(Towards(90.0f));
        frames.push_back(animated.m_sprite.GetRenderSprite()->m_frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{2, 3, 1, 2, 3}));
    EXPECT_NE(animated.m_sprite.GetRenderSprite()->m_flags & RENDERSPRITE_FLIP_U, 0u);
    EXPECT_EQ(animated.m_sprite.GetRenderSprite()->m_flags & RENDERSPRITE_FLIP_V, 0u);
    // Dark, it stops where it was.
    Frame(Towards(270.0f));
    Frame(Towards(270.0f));
    EXPECT_EQ(animated.m_sprite.GetRenderSprite()->m_frame, 3);
    EXPECT_FALSE(animated.m_sprite.GetRenderSprite()->IsVisible());

    // A blinking flare is shown every other frame while it is lit.
    CEngineGroup group;
    LoadCompass(group, "angle\t90\nfallOff\t30\nflash\ttrue\n");
    CEngineFlare& blinking = *group.GetFlare(4);
    std::vector<bool> shown;
    for (int32_t i = 0; i < 4; ++i)
    {
        Frame(group, Towards(90.0f));
        shown.push_back(blinking.m_sprite.GetRenderSprite()->IsVisible());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
}

TEST_F(EngineGroupTest, FlaresRideTheShapesTheirTagsName)
{
    std::unique_ptr<CBlock> block = ParseBlockText(
        "OWNER\n{\ncollision\n{\nnumObj\t2\ns0\n{\ntype\trootCircle\nradius\t90\noffset\t0, 0\n}\n"
        "s1\n{\ntype\tcircle\nradius\t5\noffset\t30, 40\ntag\tNOZL\n}\n}\n"
        "engines\n{\nnumEngines\t2\nsprite\n{\nspriteFile\t" +
        m_sheet +
        "\n}\nengine0\n{\nangle\t0\nfallOff\t90\ntag\tNOZL\n}\nengine1\n{\nangle\t0\nfallOff\t90\npos\t5, 5\n}\n}\n}\n");
    ASSERT_TRUE(block);
    m_owner.LoadFittings(*block);
    m_owner.GetBody().m_force = Towards(0.0f);
    m_owner.GetBody().m_velocityLimit = 100;
    m_game.m_gameTime += 40;
    m_owner.Move();
    CVector2 place;
    // The shapes were placed at the owner's old position when the flares were; the tagged flare
    // sits on its shape, the other at its offset from the owner.
    m_owner.m_engines.GetFlare(0)->m_sprite.GetPosition(place);
    EXPECT_EQ(place, CVector2(330.0f, 340.0f));
    m_owner.m_engines.GetFlare(1)->m_sprite.GetPosition(place);
    EXPECT_EQ(place, m_owner.GetPosition() + CVector2(5.0f, 5.0f));
    EXPECT_TRUE(m_owner.m_engines.GetFlare(0)->m_lit);
}

TEST_F(EngineGroupTest, GroupsWithoutFlaresReadNothingMoreAndMissingBlocksAreRefused)
{
    std::unique_ptr<CBlock> empty = ParseBlockText("engines\n{\nnumEngines\t0\nengine0\n{\n}\n}\n");
    m_engines.Load(*empty, m_owner);
    EXPECT_EQ(m_engines.GetFlareCount(), 0);
    Frame(Towards(0.0f));

    ExpectDataErrors("boss.txt",
                     {
                         {"no sprite", "engines\n{\nnumEngines\t1\nengine0\n{\n}\n}\n", "boss\\.txt: no \"sprite\" block"},
                         {"a flare missing", "engines\n{\nnumEngines\t2\nsprite\n{\nspriteFile\tdummy\n}\nengine0\n{\n}\nx\t1\n}\n",
                          "boss\\.txt: no \"engine1\" block"},
                     },
                     [this](const CBlock& block) {
                         CEngineGroup group;
                         group.Load(block, m_owner);
                     });
}
