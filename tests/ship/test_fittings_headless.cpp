// The three fittings of a big object drawn by the real OpenGL renderer headless, with the game's
// own turret sheet, engine flame and effects: a screenshot shows the owner's docking port open
// (its gate halves slid apart), the station cannon turned to its target and its bolts flying
// towards it, and the engine flare of the thrust direction lit while the opposite one stays dark.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "blocktext.h"
#include "effectmanager.h"
#include "fittingowner.h"
#include "headlesssprites.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "ptrlist.h"
#include "recordingobject.h"
#include "renderer.h"
#include "spritefixture.h"
#include "spritemanager.h"
#include "testgamecontext.h"
#include "tgaloader.h"

namespace
{
// The test's own gate: a plain orange square, a colour none of the game's sheets near it uses.
constexpr uint32_t kGateColour = 0xFFFF8020u;

class FittingsHeadless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_rig.Start());
        ASSERT_TRUE(m_objects.Init());
        m_game.m_pManager = &m_objects;
        m_game.m_gameTime = 1000;
        // The tests run in the program's folder, beside its data.
        m_effects = std::make_unique<CEffectManager>("data\\effect.txt");
        m_game.m_pEffects = m_effects.get();

        CSpriteSheetSource gate;
        gate.m_blendMode = 2;
        gate.m_frameWidth = 16;
        gate.m_frameHeight = 16;
        CSheetPage page;
        page.m_width = 16;
        page.m_height = 16;
        page.m_pixels.assign(16 * 16, kGateColour);
        gate.m_pages.push_back(page);
        gate.m_frames = {{0, 0.0f, 0.0f}};
        m_gateSheet = m_folder.File("gate.spr");
        ASSERT_TRUE(WriteSheetFile(m_gateSheet, gate));
    }
    void TearDown() override
    {
        m_owner.reset();
        m_objects.Clear();
        m_effects.reset();
        m_rig.Stop();
    }

    // One frame of play as the game runs a big object and draws it: the owner moves (engines,
    // ports), places its turrets and lets them choose and fire; the effects move; the sprites and
    // the effects are drawn. The last frame is read back through a screenshot.
    bool Play(int32_t frames, const CPtrList& candidates)
    {
        const std::string path = m_folder.File("frame.tga");
        bool saved = true;
        for (int32_t i = 0; i < frames; ++i)
        {
            m_game.m_gameTime += 40;
            ++m_game.m_frameCount;
            m_owner->GetBody().m_force = CVector2(100.0f, 0.0f);
            m_owner->Move();
            m_owner->PostMove();
            m_owner->UpdateTurrets(candidates);
            m_rig.Renderer().StartFrame();
            m_rig.Renderer().BeginScene();
            m_rig.Sprites().Render();
            m_effects->Update();
            if (i == frames - 1)
                saved = m_rig.Renderer().SaveScreenshot(path.c_str());
            m_rig.Renderer().EndScene();
        }
        return saved && LoadTGA(path.c_str(), m_width, m_height, m_pixels);
    }

    uint32_t Pixel(const CVector2& at) const
    {
        return m_pixels[static_cast<size_t>(static_cast<int32_t>(at.y) * m_width + static_cast<int32_t>(at.x))];
    }
    static uint32_t Red(uint32_t pixel) { return pixel >> 16 & 0xFF; }
    static uint32_t Green(uint32_t pixel) { return pixel >> 8 & 0xFF; }
    static uint32_t Blue(uint32_t pixel) { return pixel & 0xFF; }
    static uint32_t Brightness(uint32_t pixel) { return Red(pixel) + Green(pixel) + Blue(pixel); }
    static bool IsGate(uint32_t pixel) { return Red(pixel) > 200 && Green(pixel) > 100 && Green(pixel) < 160 && Blue(pixel) < 80; }

    // The lit pixels of a box around a point: how many, and the sums of their channels.
    struct CLight
    {
        int32_t m_count = 0;
        double m_red = 0;
        double m_green = 0;
        double m_blue = 0;
    };
    CLight Measure(const CVector2& from, const CVector2& to) const
    {
        CLight light;
        for (int32_t y = static_cast<int32_t>(from.y); y <= static_cast<int32_t>(to.y); ++y)
            for (int32_t x = static_cast<int32_t>(from.x); x <= static_cast<int32_t>(to.x); ++x)
            {
                const uint32_t pixel = Pixel(CVector2(static_cast<float>(x), static_cast<float>(y)));
                if (Brightness(pixel) < 60)
                    continue;
                ++light.m_count;
                light.m_red += Red(pixel);
                light.m_green += Green(pixel);
                light.m_blue += Blue(pixel);
            }
        return light;
    }

    // In the working folder: the fittings' blocks name their sheets as the game's data does.
    CTempFolder m_folder{CTempFolder::Place::WorkingFolder};
    CTestGameContext m_game;
    CHeadlessSprites m_rig;
    CRecordingKinds m_kinds;
    CObjectManager m_objects;
    std::unique_ptr<CEffectManager> m_effects;
    std::unique_ptr<CFittingOwner> m_owner;
    std::string m_gateSheet;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};
} // namespace

TEST_F(FittingsHeadless, AnOpenPortAFiringTurretAndTheLitFlaresShow)
{
    // The owner in the middle of the screen: a port above it whose gate halves slide 16 units
    // apart, the station's cannon to its right, and two flares to its left, one lighting for
    // thrust to the right (its flame pointing left) and one for thrust to the left.
    const std::string text =
        "OWNER\n{\ndockingPorts\n{\nnumPorts\t1\nport0\n{\nanims\n{\n"
        "sprites\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" +
        m_gateSheet +
        "\n}\nnumSprites\t2\nsinst0\n{\nnumInsts\t2\n}\n}\n"
        "numPaths\t3\n"
        "path0\n{\nnumWP\t2\nwp0\t-8, -80, 200, 1\nwp1\t-24, -80, 200, 1\n}\n"
        "path1\n{\nnumWP\t2\nwp0\t8, -80, 200, 1\nwp1\t24, -80, 200, 1\n}\n"
        "path2\n{\nnumWP\t2\nwp0\t0, 0, 500, 1\nwp1\t0, -120, 500, 1\n}\n"
        "numAnims\t3\nanim0\n{\nnumSprites\t1\npathId\t0\n}\nanim1\n{\nfirstSpriteId\t1\nnumSprites\t1\npathId\t1\n}\n"
        "anim2\n{\nnumGameObjs\t1\npathId\t2\n}\n}\n"
        "openAnimIdx\t0\nnumOpenAnims\t2\nobjEntranceAnimIdx\t2\n}\n}\n"
        "turretGroup\n{\nnumSpriteDefs\t1\ndef0\n{\nwidth\t24\nheight\t24\nnumFrames\t16\n"
        "spriteFile\tdata/station/turretCannon.spr\n}\nnumTurrets\t1\nturret0\n{\nhealth\t100\nturretPos\t60, 0\n"
        "range\t600\nfireAngleMinMax\t-1, -1\ndefaultOri\t90\nturnRate\t360\nfireRate\t8\nlaunchOffset\t14, 0\n"
        "weaponEffect\tstationShot\n}\n}\n"
        "engines\n{\nnumEngines\t2\nsprite\n{\nspriteFile\tdata/ships/engineFlame.spr\n}\n"
        "engine0\n{\npos\t-70, -30\nangle\t0\nfallOff\t45\n}\nengine1\n{\npos\t-70, 30\nangle\t180\nfallOff\t45\n}\n}\n}\n";
    std::unique_ptr<CBlock> block = ParseBlockText(text);
    ASSERT_TRUE(block);
    m_owner = std::make_unique<CFittingOwner>(OBJECT_KIND_ENEMY_MOTHERSHIP);
    const CVector2 at(400.0f, 300.0f);
    m_owner->GetPosition() = at;
    // Heavy enough that the thrust the flares show does not move it.
    m_owner->GetBody().m_mass = 1000000;
    m_owner->GetBody().m_velocityLimit = 100;
    m_owner->LoadFittings(*block);

    // The cannon's target, straight to its right.
    ObjectId id = 0;
    ASSERT_TRUE(m_objects.CreateObject(OBJECT_KIND_ENEMY_FIGHTER, id));
    CGameObject& target = *FindGameObject(id);
    target.GetPosition() = at + CVector2(320.0f, 0.0f);
    target.GetBody().m_health = 10;
    CPtrList candidates;
    candidates.Add(reinterpret_cast<void*>(static_cast<uintptr_t>(id)));

    m_owner->Port(0).Open();
    ASSERT_TRUE(Play(12, candidates));
    ASSERT_EQ(m_owner->Port(0).GetState(), PORT_OPEN);

    // The gate halves stand apart; between them the way is clear.
    EXPECT_TRUE(IsGate(Pixel(at + CVector2(-24.0f, -80.0f)))) << std::hex << Pixel(at + CVector2(-24.0f, -80.0f));
    EXPECT_TRUE(IsGate(Pixel(at + CVector2(24.0f, -80.0f)))) << std::hex << Pixel(at + CVector2(24.0f, -80.0f));
    EXPECT_LT(Brightness(Pixel(at + CVector2(0.0f, -80.0f))), 30u);

    // The cannon in the player's blues, turned from facing down to face its target (its turntable
    // shows behind its pivot; its barrels lie under the bolts' glow).
    ASSERT_EQ(m_owner->GetPosition(), at);
    const CVector2 turret = at + CVector2(60.0f, 0.0f);
    EXPECT_NEAR(m_owner->m_turrets.GetTurret(0)->m_sprite.GetAngle(), 0.0f, 1e-3f);
    const CLight cannon = Measure(turret - CVector2(8.0f, 8.0f), turret + CVector2(0.0f, 8.0f));
    EXPECT_GT(cannon.m_count, 40);
    EXPECT_GT(cannon.m_blue, cannon.m_red * 1.2);
    EXPECT_EQ(Measure(turret + CVector2(-30.0f, -12.0f), turret + CVector2(-14.0f, 12.0f)).m_count, 0);
    // Its bolts fly towards the target along its line, white and blue; nothing above or below.
    const CLight bolts = Measure(turret + CVector2(30.0f, -8.0f), turret + CVector2(250.0f, 8.0f));
    EXPECT_GT(bolts.m_count, 40);
    EXPECT_GE(bolts.m_blue, bolts.m_red);
    EXPECT_EQ(Measure(turret + CVector2(30.0f, 30.0f), turret + CVector2(250.0f, 60.0f)).m_count, 0);

    // The flare of the thrust direction burns; the other one is dark.
    const CLight lit = Measure(at + CVector2(-90.0f, -40.0f), at + CVector2(-50.0f, -20.0f));
    const CLight dark = Measure(at + CVector2(-90.0f, 20.0f), at + CVector2(-50.0f, 40.0f));
    EXPECT_GT(lit.m_count, 40);
    EXPECT_GT(lit.m_blue, lit.m_red);
    EXPECT_EQ(dark.m_count, 0);
}
