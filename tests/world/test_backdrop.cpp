// The level's backdrop (STARFIELD blocks) and the front end's procedural background (PROC
// blocks): what they build through a sprite manager on a recording renderer, how they turn,
// fade and grow, the marked picture's frames, and the blocks they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "backdrop.h"
#include "blocktext.h"
#include "platformdoubles.h"
#include "procbackground.h"
#include "random.h"
#include "rendersprite.h"
#include "spritefixture.h"
#include "spriteinstance.h"
#include "testgamecontext.h"

namespace
{
class BackdropTest : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        SeedRandom(7);
        // 32 x 32 frames, four of them; and one of 800 x 800 that cannot be scattered.
        m_sheet = WriteSheet("item.spr", 2, 32, 32, {{64, 64}},
                             {{0, 0.0f, 0.0f}, {0, 0.0f, 0.5f}, {0, 0.5f, 0.0f}, {0, 0.5f, 0.5f}});
        m_wideSheet = WriteSheet("wide.spr", 2, 800, 800, {{1024, 1024}}, {{0, 0.0f, 0.0f}});
    }
    void TearDown() override
    {
        SetRandomSource(nullptr);
        CSpriteTest::TearDown();
    }

    // A STARFIELD block of the items and star layers given.
    static std::string Starfield(const std::vector<std::string>& items, const std::vector<std::string>& layers,
                                 const std::string& extra = "")
    {
        std::string text = "STARFIELD\n{\nnumBackgroundItems\t" + std::to_string(items.size()) +
                           "\nbackgroundViewScale\t0.25\n" + extra;
        for (size_t i = 0; i < items.size(); ++i)
            text += "background" + std::to_string(i) + "\n{\n" + items[i] + "}\n";
        text += "numLayers\t" + std::to_string(layers.size()) + "\n";
        for (size_t i = 0; i < layers.size(); ++i)
            text += "layer" + std::to_string(i) + "\n{\n" + layers[i] + "}\n";
        return text + "}\n";
    }
    std::string Sprite(const std::string& sheet, int32_t count, const std::string& keys) const
    {
        // The test's keys come first: a key's first value is the one read.
        return keys + "type\tsprite\nspriteFile\t" + sheet + "\nnumInsts\t" + std::to_string(count) +
               "\ndisplayLayer\t1\n";
    }
    std::string Stars(int32_t count, float scroll = 0.5f) const
    {
        return "scaleMovement\t" + std::to_string(scroll) + "\nnumSprites\t1\nsprite0\n{\ntype\tbasic\nname\t" +
               m_sheet + "\nframe\t2\nnumStars\t" + std::to_string(count) + "\n}\n";
    }
    bool Load(CBackdrop& backdrop, const std::string& text, std::string& problem)
    {
        const std::unique_ptr<CBlock> block = ParseBlockText(text);
        return block != nullptr && backdrop.Load(*block, problem);
    }

    CTestGameContext m_context;
    std::string m_sheet;
    std::string m_wideSheet;
};
} // namespace

TEST_F(BackdropTest, ItemsAndStarsAreBuiltHiddenInTheirLayersAndShownTogether)
{
    CBackdrop backdrop;
    std::string problem;
    ASSERT_TRUE(Load(backdrop,
                     Starfield({Sprite(m_sheet, 2, "frame\t3\nscale\t2, 3\npos0\t10, 20\npos1\t30, 40\n")},
                               {Stars(50, 0.5f), Stars(20, 0.75f)}),
                     problem))
        << problem;
    EXPECT_EQ(backdrop.GetInstanceCount(), 2);
    EXPECT_EQ(backdrop.GetStarCount(), 70);
    // Items in layers 0 and 1, the star layers in 2 and 3.
    EXPECT_EQ(backdrop.GetLayerCount(), 4);
    CRenderSprite* item = backdrop.GetInstance(1)->GetRenderSprite();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_layer, 1);
    EXPECT_EQ(item->m_frame, 3);
    EXPECT_FLOAT_EQ(item->m_scaleX, 2.0f);
    EXPECT_FLOAT_EQ(item->m_scaleY, 3.0f);
    EXPECT_FLOAT_EQ(item->m_x, 30.0f);
    EXPECT_FALSE(item->IsVisible());
    int32_t layer2 = 0;
    for (CRenderSprite* star : backdrop.GetStars())
    {
        EXPECT_EQ(star->m_frame, 2);
        EXPECT_FALSE(star->IsVisible());
        EXPECT_GE(star->m_x, 0.0f);
        EXPECT_LT(star->m_x, 4096.0f);
        layer2 += star->m_layer == 2 ? 1 : 0;
    }
    EXPECT_EQ(layer2, 50);

    backdrop.Show(true);
    EXPECT_TRUE(item->IsVisible());
    EXPECT_TRUE(backdrop.GetStars().back()->IsVisible());
    backdrop.Free();
    EXPECT_EQ(backdrop.GetInstanceCount(), 0);
    EXPECT_EQ(backdrop.GetStarCount(), 0);
    EXPECT_EQ(backdrop.GetLayerCount(), 0);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
}

TEST_F(BackdropTest, ScatteredItemsNeverOverlapAndGiveUpAfterTwentyTries)
{
    CBackdrop backdrop;
    std::string problem;
    // 32-unit sprites (radius 16) in an 800-unit square: all twelve find room.
    ASSERT_TRUE(Load(backdrop, Starfield({Sprite(m_sheet, 12, "randomPlacement\tyes\n")}, {}), problem)) << problem;
    ASSERT_EQ(backdrop.GetInstanceCount(), 12);
    for (int32_t a = 0; a < 12; ++a)
        for (int32_t b = a + 1; b < 12; ++b)
        {
            CVector2 pa;
            CVector2 pb;
            backdrop.GetInstance(a)->GetPosition(pa);
            backdrop.GetInstance(b)->GetPosition(pb);
            EXPECT_GE((pa - pb).Length(), 32.0f);
        }
    // 300-unit sprites need 300 units between centres, in a square of 500 for their centres:
    // no more than five can ever fit (the corners and the middle), so the rest are left out.
    const std::string big = WriteSheet("big.spr", 2, 300, 300, {{512, 512}}, {{0, 0.0f, 0.0f}});
    ASSERT_TRUE(Load(backdrop, Starfield({Sprite(big, 10, "randomPlacement\tyes\n")}, {}), problem));
    EXPECT_GE(backdrop.GetInstanceCount(), 1);
    EXPECT_LE(backdrop.GetInstanceCount(), 5);
    // A sprite as wide as the square is left out instead of dividing by nothing.
    ASSERT_TRUE(Load(backdrop, Starfield({Sprite(m_wideSheet, 3, "randomPlacement\tyes\n")}, {}), problem));
    EXPECT_EQ(backdrop.GetInstanceCount(), 0);
}

TEST_F(BackdropTest, ItemsTurnByTheirPlayRateAndEqualBoundsGiveThatRate)
{
    CBackdrop backdrop;
    std::string problem;
    ASSERT_TRUE(Load(backdrop,
                     Starfield({Sprite(m_sheet, 1, "playRate\t40, 40\npos0\t0, 0\n"),
                                Sprite(m_sheet, 1, "playRate\t0, 0\npos0\t0, 0\n"),
                                Sprite(m_sheet, 4, "randomPlacement\tyes\nrandomScale\tyes\nscale\t2, 2\n"
                                                   "playRate\t10, 5\n")},
                               {}),
                     problem))
        << problem;
    // 40 x 0.001 x 25 = 1 degree a frame, the sign from the direction.
    EXPECT_FLOAT_EQ(std::fabs(backdrop.GetTurnStep(0)), 1.0f);
    EXPECT_FLOAT_EQ(backdrop.GetTurnStep(1), 0.0f);
    // Bounds that give no range keep the lower one, for the scale and the rate.
    for (int32_t i = 2; i < backdrop.GetInstanceCount(); ++i)
    {
        EXPECT_FLOAT_EQ(backdrop.GetInstance(i)->GetRenderSprite()->m_scaleX, 2.0f);
        EXPECT_FLOAT_EQ(std::fabs(backdrop.GetTurnStep(i)), 0.25f);
    }
    CRenderSprite* turning = backdrop.GetInstance(0)->GetRenderSprite();
    CRenderSprite* still = backdrop.GetInstance(1)->GetRenderSprite();
    const float before = turning->m_angle;
    for (int32_t i = 0; i < 10; ++i)
        backdrop.Update();
    EXPECT_NEAR(std::fabs(turning->m_angle - before), 10.0f * 3.1415927f / 180.0f, 1e-4f);
    EXPECT_EQ(still->m_angle, 0.0f);
}

// Where a pair of draws makes a place or a size, x is drawn before y, whatever compiled the game:
// a scattered item's place and its scale, and a procedural layer's centre. Each draw here is a
// different number, so the other order would swap the two.
TEST_F(BackdropTest, RandomPlacesAndScalesAreDrawnXBeforeY)
{
    // The place (100 and 300 into the square, a radius in), the direction, then the scale's two
    // thousandths above 1.
    CScriptedRandom random({100, 300, 1, 500, 250});
    SetRandomSource(&random);
    CBackdrop backdrop;
    std::string problem;
    ASSERT_TRUE(
        Load(backdrop,
             Starfield({Sprite(m_sheet, 1, "randomPlacement\tyes\nrandomScale\tyes\nscale\t1, 2\n")}, {}),
             problem))
        << problem;
    ASSERT_EQ(backdrop.GetInstanceCount(), 1);
    CVector2 placed;
    backdrop.GetInstance(0)->GetPosition(placed);
    EXPECT_EQ(placed, CVector2(116.0f, 316.0f));
    EXPECT_FLOAT_EQ(backdrop.GetInstance(0)->GetRenderSprite()->m_scaleX, 1.5f);
    EXPECT_FLOAT_EQ(backdrop.GetInstance(0)->GetRenderSprite()->m_scaleY, 1.25f);
    backdrop.Free();

    // The start offset, then the centre of a layer one tile covers: 320 + 10 - 64 across and
    // 240 + 100 - 64 down.
    CScriptedRandom procRandom({0, 10, 100});
    SetRandomSource(&procRandom);
    CProcBackgroundDef def;
    def.m_sheets.push_back(m_sheet);
    def.m_layers.push_back(CProcLayerDef{0, 0, 700.0f, 500.0f, CVector2(), 0.0f, 0.0f, 1.0f, 1.0f, 1.0f});
    CProcBackground background;
    background.Build(def);
    SetRandomSource(nullptr);
    ASSERT_EQ(background.GetTileCount(0), 1);
    CVector2 centre;
    background.GetTile(0, 0)->GetPosition(centre);
    EXPECT_EQ(centre, CVector2(266.0f, 276.0f));
}

TEST_F(BackdropTest, TheMarkedPictureShowsTheKindOfNode)
{
    CBackdrop backdrop;
    std::string problem;
    ASSERT_TRUE(Load(backdrop,
                     Starfield({Sprite(m_sheet, 1, "pos0\t0, 0\n"), Sprite("background", 2, "pos0\t0, 0\npos1\t5, 5\n")},
                               {}),
                     problem))
        << problem;
    ASSERT_NE(backdrop.GetMarkedItem(), nullptr);
    EXPECT_EQ(backdrop.GetMarkedItem(), backdrop.GetInstance(1));
    const struct
    {
        int32_t zone, type, frame;
    } kCases[] = {{2, MAP_NODE_NORMAL, 2}, {3, MAP_NODE_TRANSFER, 3}, {2, MAP_NODE_BOSS, 5}, {0, 3, 5},
                  {1, MAP_NODE_DANGER, 6},  {1, MAP_NODE_GRAVITY_WELL, 6}, {4, MAP_NODE_ALIEN_2, 7}};
    for (const auto& c : kCases)
    {
        backdrop.SetFrameForNode(c.zone, c.type);
        EXPECT_EQ(backdrop.GetMarkedItem()->GetRenderSprite()->m_frame, c.frame) << c.zone << " " << c.type;
    }
}

TEST_F(BackdropTest, BlocksPastWhatABackdropHoldsAreRefused)
{
    std::string hundredPositions;
    for (int32_t i = 0; i < 40; ++i)
        hundredPositions += "pos" + std::to_string(i) + "\t0, 0\n";
    const struct
    {
        const char* what;
        std::string text;
        const char* problem;
    } kCases[] = {
        {"76 instances", Starfield({Sprite(m_sheet, 76, "randomPlacement\tyes\n")}, {}), "\"numInsts\" 76 is not 0 to 75"},
        {"80 instances in two items",
         Starfield({Sprite(m_sheet, 40, hundredPositions), Sprite(m_sheet, 40, hundredPositions)}, {}),
         "more than 75 sprite instances"},
        {"a missing position", Starfield({Sprite(m_sheet, 2, "pos0\t1, 1\n")}, {}), "background0: no \"pos1\""},
        {"4001 stars", Starfield({}, {Stars(2001), Stars(2000)}), "more than 4000 stars"},
        {"a layer outside the manager's", Starfield({Sprite(m_sheet, 0, "displayLayer\t21\n")}, {}),
         "\"displayLayer\" 21 is no sprite layer"},
        {"star layers past the last", Starfield({Sprite(m_sheet, 0, "displayLayer\t15\n")}, {Stars(1), Stars(1), Stars(1), Stars(1), Stars(1), Stars(1)}),
         "star layers run past sprite layer 20"},
        {"a missing layer", "STARFIELD\n{\nnumLayers\t1\n}\n", "no \"layer0\" block"},
        {"negative items", "STARFIELD\n{\nnumBackgroundItems\t-1\n}\n", "\"numBackgroundItems\" -1"},
    };
    for (const auto& c : kCases)
    {
        CBackdrop backdrop;
        std::string problem;
        EXPECT_FALSE(Load(backdrop, c.text, problem)) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(backdrop.GetInstanceCount(), 0) << c.what;
        EXPECT_EQ(backdrop.GetStarCount(), 0) << c.what;
    }
}

TEST(ProcLook, FadesInHoldsFadesOutAndGrowsEachCycle)
{
    CProcLayerDef layer;
    layer.m_width = 64.0f;
    layer.m_height = 32.0f;
    layer.m_scaleSec = CVector2(0.5f, 0.25f);
    layer.m_fadeIn = 1.0f;
    layer.m_hold = 2.0f;
    layer.m_fadeOut = 1.0f;
    const struct
    {
        int32_t age;
        int32_t brightness;
        float cycleTime;
    } kCases[] = {{500, 127, 0.5f}, {2000, 255, 2.0f}, {3500, 127, 3.5f}, {4500, 127, 0.5f},
                  {6000, 255, 2.0f}, {4000, 0, 4.0f},  {0, 0, 0.0f}};
    for (const auto& c : kCases)
    {
        const CProcLook look = ComputeProcLook(layer, 32, 32, c.age);
        EXPECT_EQ(look.m_brightness, c.brightness) << c.age;
        EXPECT_FLOAT_EQ(look.m_cycleTime, c.cycleTime) << c.age;
        EXPECT_FLOAT_EQ(look.m_scaleX, 2.0f + c.cycleTime * 0.5f) << c.age;
        EXPECT_FLOAT_EQ(look.m_scaleY, 1.0f + c.cycleTime * 0.25f) << c.age;
    }
    // A frame of no size scales as one of one pixel rather than dividing by nothing.
    EXPECT_FLOAT_EQ(ComputeProcLook(layer, 0, 0, 0).m_scaleX, 64.0f);
}

TEST_F(BackdropTest, AProcBackgroundCoversTheViewWithTilesOfItsLayers)
{
    const std::string file = m_folder.File("init0.txt");
    const auto proc = [this](const std::string& id, const std::string& size) {
        return "PROC\n{\nid\t" + id + "\nnumDefs\t1\nsprite0\n{\nspriteFile\t" + m_sheet +
               "\n}\nnumLayers\t1\nlayer0\n{\ndefIdx\t0\nframe\t1\nwidthHeight\t" + size +
               "\nscaleSec\t0.1, 0.1\nrotate\t5, 5\nfade\t1, 2, 1\n}\n}\n";
    };
    std::ofstream(file, std::ios::binary) << "LEVEL\n{\nworldWidth\t4096\n}\n"
                                          << proc("other", "50, 50") << proc("proc1", "100, 100");
    CProcBackground background;
    background.Load(file.c_str(), "proc1");
    ASSERT_EQ(background.GetLayerCount(), 1);
    // 700 / 100 across and 500 / 100 down.
    EXPECT_EQ(background.GetTileCount(0), 35);
    CRenderSprite* tile = background.GetTile(0, 0)->GetRenderSprite();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->m_frame, 1);
    EXPECT_FALSE(tile->IsVisible());
    EXPECT_GE(background.GetStartOffset(), 500);
    EXPECT_LT(background.GetStartOffset(), 1500);
    background.Show(true);
    EXPECT_TRUE(tile->IsVisible());
    // One rate for all: the tiles turn together by 5 / 25 degrees a frame.
    const float before = tile->m_angle;
    background.Update();
    EXPECT_EQ(background.GetClock(), 40);
    EXPECT_NEAR(tile->m_angle - before, 0.2f * 3.1415927f / 180.0f, 1e-5f);
    const CProcLook look = ComputeProcLook(CProcLayerDef{0, 1, 100.0f, 100.0f, CVector2(0.1f, 0.1f), 5.0f, 5.0f, 1.0f,
                                                         2.0f, 1.0f},
                                           32, 32, background.GetStartOffset() + 40);
    EXPECT_EQ(tile->m_colour, 0xFF000000u + static_cast<uint32_t>(look.m_brightness) * 0x010101u);
    EXPECT_FLOAT_EQ(tile->m_scaleX, look.m_scaleX);

    // An id the file does not hold leaves the background empty.
    CProcBackground empty;
    empty.Load(file.c_str(), "proc9");
    EXPECT_EQ(empty.GetLayerCount(), 0);
}

TEST(ProcBlock, BlocksTheBackgroundCannotDrawAreRefused)
{
    const auto layer = [](const std::string& keys) {
        return "PROC\n{\nnumDefs\t1\nsprite0\n{\nspriteFile\tx.spr\n}\nnumLayers\t1\nlayer0\n{\n" + keys + "}\n}\n";
    };
    const struct
    {
        const char* what;
        std::string text;
        const char* problem;
    } kCases[] = {
        {"zero size", layer("widthHeight\t0, 10\nfade\t1, 1, 1\n"), "\"widthHeight\" must be above 0"},
        {"a fade cycle of no length", layer("widthHeight\t10, 10\nfade\t0, 0, 0\n"), "\"fade\""},
        {"a negative fade", layer("widthHeight\t10, 10\nfade\t-1, 2, 1\n"), "\"fade\""},
        {"a sheet not listed", layer("defIdx\t1\nwidthHeight\t10, 10\nfade\t1, 1, 1\n"), "\"defIdx\" 1"},
        {"too many tiles", layer("widthHeight\t0.1, 0.1\nfade\t1, 1, 1\n"), "tiles"},
        {"eleven sheets", "PROC\n{\nnumDefs\t11\n}\n", "\"numDefs\" 11"},
        {"a missing layer", "PROC\n{\nnumLayers\t1\n}\n", "no \"layer0\""},
    };
    for (const auto& c : kCases)
    {
        const std::unique_ptr<CBlock> block = ParseBlockText(c.text);
        ASSERT_NE(block, nullptr) << c.what;
        CProcBackgroundDef def;
        std::string problem;
        EXPECT_FALSE(def.Parse(*block, problem)) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}
