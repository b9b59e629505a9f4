// Sprite definitions, instances, sets and tiled sprites read from block fixtures and run on
// the real sprite manager over a recording renderer: frame runs and direction frames by the
// game clock, placement, the sets' block naming and the blocks they refuse, tiled pictures,
// sprites along a line, "/showsprite" through the console and the front end's portraits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "blocktext.h"
#include "dataerrorcases.h"
#include "gameobject.h"
#include "quotesprites.h"
#include "recordingobject.h"
#include "spritedef.h"
#include "spritefixture.h"
#include "spriteinstance.h"
#include "spriteset.h"
#include "testgamecontext.h"
#include "tiledsprite.h"

namespace
{
// Fixture that adds sheet writers to the shared sprite fixture. Its m_game supplies the game clock
// that Animate advances by and the camera that "/showsprite" places by.
class SpriteInstanceTest : public CSpriteTest
{
protected:
    // A sheet of frames of 32 x 32 on as few 128 x 128 pages as hold them.
    std::string FramesSheet(const std::string& name, int32_t frames)
    {
        std::vector<CSheetFramePlace> places;
        std::vector<std::pair<int32_t, int32_t>> pages;
        for (int32_t i = 0; i < frames; ++i)
        {
            // One 128 x 128 page holds 4 x 4 frames of 32 pixels, so a new page starts at frames
            // 0, 16, 32 and so on; 18 frames take two pages.
            if (i % 16 == 0)
                pages.push_back({128, 128});
            // Frame i lies on page i / 16. The integer i % 16 / 4 picks the u quarter and i % 4
            // picks the v quarter, and both are computed before the cast to float. Frame 21, for
            // example, sits on page 1 at u 0.25, v 0.25.
            places.push_back({static_cast<uint32_t>(i / 16), static_cast<float>(i % 16 / 4) * 0.25f,
                              static_cast<float>(i % 4) * 0.25f});
        }
        // The 2 is the blend mode, which the manager's texture-kind test pairs with alpha
        // textures.
        return WriteSheet(name, 2, 32, 32, pages, places);
    }

    // A definition of that many frames of its own sheet.
    std::unique_ptr<CSpriteDef> FramesDef(const std::string& name, int32_t frames)
    {
        auto def = std::make_unique<CSpriteDef>();
        // This uses EXPECT rather than ASSERT, because gtest allows ASSERT only in functions
        // returning void. A failed load still returns the definition, so the caller's later checks
        // report what differs.
        EXPECT_TRUE(def->LoadFile(FramesSheet(name, frames).c_str(), false));
        return def;
    }

    CTestGameContext m_game;
};

// Parses fixture text into a block and reports the text itself when parsing yields nothing.
std::unique_ptr<CBlock> Block(const std::string& text)
{
    std::unique_ptr<CBlock> block = ParseBlockText(text);
    EXPECT_TRUE(block) << text;
    return block;
}
} // namespace

TEST_F(SpriteInstanceTest, DefinitionsFromBlocksAndFiles)
{
    const std::string path = FramesSheet("rock.spr", 6);
    // The block's frame size and count stand, even where the sheet differs.
    CSpriteDef def;
    // The trailing true asks for linear filtering, and the shared sheet records it.
    ASSERT_TRUE(def.Load(*Block("def\n{\nspriteFile\t" + path + "\nwidth\t40\nheight\t30\nnumFrames\t5\n}\n"), true));
    EXPECT_NE(def.GetSheet(), -1);
    EXPECT_EQ(def.m_width, 40);
    EXPECT_EQ(def.m_height, 30);
    EXPECT_EQ(def.m_frameCount, 5);
    EXPECT_TRUE(m_manager.GetSheet(def.GetSheet())->m_linearFilter);

    struct
    {
        const char* m_what;
        std::string m_block;
        bool m_loads;
    } const blocks[] = {
        {"dummy", "def\n{\nspriteFile\tdummy\nnumFrames\t3\n}\n", true},
        {"no spriteFile", "def\n{\nwidth\t4\n}\n", false},
        {"a sheet that is not there", "def\n{\nspriteFile\t" + m_folder.File("none.spr") + "\n}\n", false},
    };
    // Each case leaves the definition without a sheet handle, including "dummy", which does load;
    // so only a real sheet file takes a slot.
    for (const auto& test : blocks)
    {
        CSpriteDef other;
        EXPECT_EQ(other.Load(*Block(test.m_block), true), test.m_loads) << test.m_what;
        EXPECT_EQ(other.GetSheet(), -1) << test.m_what;
    }

    // From a file the frame size and count are the sheet's; "dummy" has none of either.
    CSpriteDef file;
    ASSERT_TRUE(file.LoadFile(path.c_str(), true));
    EXPECT_EQ(file.GetSheet(), def.GetSheet());
    // Both definitions loaded the same path, so they share one slot and each holds one reference.
    EXPECT_EQ(m_manager.GetSheet(def.GetSheet())->m_refCount, 2);
    EXPECT_EQ(file.m_frameCount, 6);
    EXPECT_EQ(file.m_width, 32);
    EXPECT_EQ(file.m_height, 32);
    // A sheet that cannot be loaded leaves the definition as it was.
    EXPECT_FALSE(file.LoadFile(m_folder.File("none.spr").c_str(), true));
    EXPECT_EQ(file.GetSheet(), def.GetSheet());
    EXPECT_EQ(file.m_frameCount, 6);
    // Loading "dummy" over a real sheet drops the old reference (back to 1 below). It leaves no
    // sheet, 0xFFFF frames and zero size.
    ASSERT_TRUE(file.LoadFile("dummy", true));
    EXPECT_EQ(file.GetSheet(), -1);
    EXPECT_EQ(file.m_frameCount, 0xFFFF);
    EXPECT_EQ(file.m_width, 0);
    EXPECT_EQ(m_manager.GetSheet(def.GetSheet())->m_refCount, 1);

    // Releasing twice is harmless; the last reference frees the sheet.
    const SpriteSheetHandle sheet = def.GetSheet();
    // Now that file has moved to "dummy", def holds the last reference. After Release and Free the
    // slot is empty, which GetFrameCount reports as -1.
    def.Release();
    def.Free();
    EXPECT_EQ(m_manager.GetFrameCount(sheet), -1);
}

TEST_F(SpriteInstanceTest, InstancesReadFromBlocks)
{
    std::unique_ptr<CSpriteDef> def = FramesDef("ship.spr", 8);
    CSpriteInstance instance;
    EXPECT_EQ(instance.GetRenderSprite(), nullptr);
    // Load's last argument is the owner's layer: drawPlane 3 is added to 2, giving layer 5 below.
    // invertX sets the U flip, and invertY false leaves V unset.
    instance.Load(*Block("sinst0\n{\ndrawPlane\t3\nrelativePos\ttrue\npos\t10, -5\nstartFrame\t2\n"
                         "playForwards\tyes\nplayLooped\ttrue\nforceRotate\ttrue\nplayRate\t12\n"
                         "collisionTag\tARM1\nnumCollisionTags\t4\ninvertX\ttrue\ninvertY\tfalse\n}\n"),
                  def.get(), 2);
    CRenderSprite* sprite = instance.GetRenderSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(instance.GetDef(), def.get());
    EXPECT_EQ(sprite->m_layer, 5);
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_EQ(sprite->m_frame, 2);
    EXPECT_EQ(sprite->m_x, 10.0f);
    EXPECT_EQ(sprite->m_y, -5.0f);
    EXPECT_EQ(sprite->m_colour, 0xFFFFFFFFu);
    EXPECT_EQ(sprite->m_flags & (RENDERSPRITE_FLIP_U | RENDERSPRITE_FLIP_V), RENDERSPRITE_FLIP_U);
    EXPECT_EQ(instance.m_startFrame, 2);
    EXPECT_EQ(instance.m_playRate, 12);
    EXPECT_TRUE(instance.m_forwards);
    EXPECT_TRUE(instance.m_looping);
    EXPECT_TRUE(instance.m_forceRotate);
    EXPECT_TRUE(instance.m_relativePosition);
    // The tag's four characters pack into one number, with the first character in the highest
    // byte. numCollisionTags is kept as given.
    EXPECT_EQ(instance.m_collisionTag, 0x41524D31u);
    EXPECT_EQ(instance.m_collisionTagCount, 4);

    // Nothing is required: an empty block gives a shown sprite in the owner's layer, played
    // backwards, without a tag.
    CSpriteInstance plain;
    plain.Load(*Block("sinst0\n{\n}\n"), def.get(), 7);
    ASSERT_NE(plain.GetRenderSprite(), nullptr);
    EXPECT_EQ(plain.GetRenderSprite()->m_layer, 7);
    EXPECT_TRUE(plain.GetRenderSprite()->IsVisible());
    EXPECT_FALSE(plain.m_forwards);
    EXPECT_EQ(plain.m_collisionTag, 0u);
    EXPECT_EQ(plain.m_collisionTagCount, 0);
    CSpriteInstance hidden;
    hidden.Load(*Block("sinst0\n{\ninvisible\ttrue\ncollisionTag\tGUN\n}\n"), def.get(), 0);
    EXPECT_FALSE(hidden.GetRenderSprite()->IsVisible());
    // A three-letter tag leaves the lowest byte zero. When a tag is given without
    // numCollisionTags, the count is 1; with no tag it is 0.
    EXPECT_EQ(hidden.m_collisionTag, 0x47554E00u);
    EXPECT_EQ(hidden.m_collisionTagCount, 1);

    // An instance made in code starts hidden at frame 0, and reads 270 degrees.
    CSpriteInstance made(def.get(), 4);
    ASSERT_NE(made.GetRenderSprite(), nullptr);
    EXPECT_FALSE(made.GetRenderSprite()->IsVisible());
    EXPECT_EQ(made.GetRenderSprite()->m_frame, 0);
    EXPECT_FLOAT_EQ(made.GetAngle(), 270.0f);
    // Four sprites are live here: instance, plain, hidden and made. Releasing made twice returns
    // only one of them to the pool.
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 4);
    made.Release();
    made.Release();
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 3);
}

TEST_F(SpriteInstanceTest, WithoutASheetInstancesKeepTheirPlaceThemselves)
{
    CSpriteDef dummy;
    ASSERT_TRUE(dummy.Load(*Block("def\n{\nspriteFile\tdummy\n}\n"), true));
    CSpriteInstance instance;
    instance.Load(*Block("sinst0\n{\nplayRate\t25\nrelativePos\ttrue\npos\t10, -5\n}\n"), &dummy, 0);
    // A definition without a sheet gives no render sprite, so Show and Animate have nothing to act
    // on. The instance still keeps the angle and the relative place itself: 100 + 10 x 2 = 120 and
    // 50 + (-5) x 2 = 40.
    EXPECT_EQ(instance.GetRenderSprite(), nullptr);
    instance.Show();
    instance.Animate();
    instance.SetAngle(30.0f);
    EXPECT_FLOAT_EQ(instance.GetAngle(), 30.0f);
    instance.SetPosition(CVector2(100.0f, 50.0f), 2.0f, 2.0f);
    CVector2 where;
    instance.GetPosition(where);
    EXPECT_EQ(where, CVector2(120.0f, 40.0f));
    // No sprite was taken from the pool at any point.
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
}

TEST_F(SpriteInstanceTest, PlacedAtTheOwnerWithTheOffsetScaledNotTurned)
{
    std::unique_ptr<CSpriteDef> def = FramesDef("pod.spr", 1);
    CSpriteInstance instance(def.get(), 0);
    instance.m_offset = CVector2(10.0f, -5.0f);
    instance.m_relativePosition = true;
    // Relative placement adds the offset times the two scale factors to the owner's point: (100 +
    // 10 x 2, 50 - 5 x 2) = (120, 40).
    instance.SetPosition(CVector2(100.0f, 50.0f), 2.0f, 2.0f);
    CVector2 where;
    instance.GetPosition(where);
    EXPECT_EQ(where, CVector2(120.0f, 40.0f));
    // Without relative placement the offset is ignored and the instance sits on the owner's point.
    instance.m_relativePosition = false;
    instance.SetPosition(CVector2(100.0f, 50.0f), 2.0f, 2.0f);
    instance.GetPosition(where);
    EXPECT_EQ(where, CVector2(100.0f, 50.0f));
}

TEST_F(SpriteInstanceTest, FrameRunsByTheGameClock)
{
    std::unique_ptr<CSpriteDef> def = FramesDef("run.spr", 16);
    // Forwards and looping from 4 over 8 frames runs 5 to 11, then wraps to 4. Backwards and
    // looping, the first step goes from 4 to the last frame, 11. Played once, the run stops at 11
    // forwards and holds at 4 backwards. Counts of 0 or 1, or a rate of 0 or below, keep frame 0.
    struct
    {
        const char* m_what;
        int32_t m_start;
        int32_t m_count;
        bool m_looping;
        bool m_forwards;
        int32_t m_rate;
        // At 12 frames a second the interval is 83 ms. The call at 1000 advances; 1083 is next
        // due, so 1120 advances; then 1166 is due, so 1200 advances; then 1249, so 1280 wraps to
        // 0.
        std::vector<int32_t> m_frames; // after each call, one call every 40 ms from the start
    } const runs[] = {
        {"forwards, looping", 4, 8, true, true, 25, {5, 6, 7, 8, 9, 10, 11, 4, 5}},
        {"forwards, once", 4, 8, false, true, 25, {5, 6, 7, 8, 9, 10, 11, 11, 11}},
        {"backwards, looping", 4, 8, true, false, 25, {11, 10, 9, 8}},
        {"backwards, once", 4, 8, false, false, 25, {4, 4, 4}},
        {"at 12 frames a second, due every 83 ms", 0, 4, true, true, 12, {1, 1, 1, 2, 2, 3, 3, 0}},
        {"a single frame", 0, 1, true, true, 25, {0, 0, 0}},
        {"no frames", 0, 0, true, true, 25, {0, 0, 0}},
        {"no rate", 0, 4, true, true, 0, {0, 0, 0}},
        {"a rate below 0", 0, 4, true, true, -25, {0, 0, 0}},
    };
    for (const auto& run : runs)
    {
        // Every row starts from the same clock, so the first call of each row falls at 1000 ms
        // exactly.
        m_game.m_gameTime = 1000;
        // The shared definition's frame count is overwritten per row, and the wrap and the stop
        // follow it.
        def->m_frameCount = static_cast<uint16_t>(run.m_count);
        CSpriteInstance instance(def.get(), 0);
        instance.m_startFrame = static_cast<uint16_t>(run.m_start);
        // The constructor starts the render sprite at frame 0, and setting m_startFrame afterwards
        // does not move it, so the frame is set directly.
        instance.GetRenderSprite()->m_frame = run.m_start;
        instance.m_looping = run.m_looping;
        instance.m_forwards = run.m_forwards;
        instance.m_playRate = static_cast<int16_t>(run.m_rate);
        std::vector<int32_t> frames;
        for (size_t i = 0; i < run.m_frames.size(); ++i)
        {
            instance.Animate();
            frames.push_back(instance.GetRenderSprite()->m_frame);
            // The clock moves only after the frame is read, so the call times are 1000, 1040, 1080
            // and so on.
            m_game.m_gameTime += 40;
        }
        EXPECT_EQ(frames, run.m_frames) << run.m_what;
    }
}

TEST_F(SpriteInstanceTest, LateFramesShortenTheNextIntervalButAWholeIntervalIsDropped)
{
    std::unique_ptr<CSpriteDef> def = FramesDef("late.spr", 16);
    // Ten ms late: the instance is made at 0, and the call at 10 advances. The next step is due at
    // 40, so the call at 50 advances, then 80 is due, so 90 advances, keeping the 40 ms grid.
    // Fifty ms late: the call at 50 is more than a whole interval late, so the missed step is
    // dropped and the next is due at 50 + 40 = 90, not at 80.
    struct
    {
        const char* m_what;
        std::vector<std::pair<uint32_t, int32_t>> m_calls; // game time, frame after the call
    } const cases[] = {
        {"10 ms behind the clock: still one frame per 40 ms", {{10, 1}, {50, 2}, {90, 3}, {130, 4}, {170, 5}}},
        {"50 ms late: one frame, the next 40 ms later", {{50, 1}, {80, 1}, {89, 1}, {90, 2}, {120, 2}, {130, 3}}},
        {"early calls change nothing", {{0, 1}, {20, 1}, {39, 1}, {40, 2}}},
    };
    for (const auto& test : cases)
    {
        // Each case uses a fresh instance made with the clock at 0.
        m_game.m_gameTime = 0;
        CSpriteInstance instance(def.get(), 0);
        instance.m_forwards = true;
        instance.m_looping = true;
        instance.m_playRate = 25;
        for (const auto& [time, frame] : test.m_calls)
        {
            m_game.m_gameTime = time;
            instance.Animate();
            EXPECT_EQ(instance.GetRenderSprite()->m_frame, frame) << test.m_what << " at " << time;
        }
    }
}

TEST_F(SpriteInstanceTest, AnglesPickDirectionFramesOrTurnTheSprite)
{
    std::unique_ptr<CSpriteDef> def = FramesDef("turret.spr", 18);
    // The sheet has 18 frames but only 16 direction frames, so from start frame 2 every frame up
    // to 17 still exists. Each direction frame covers 360 / 16 = 22.5 degrees, and frame 0 faces
    // up (-90 degrees).
    def->m_frameCount = 16;
    const float degree = 3.1415927f / 180.0f;
    // The frame is the angle from up, taken down to whole 22.5-degree steps, and the sprite turns
    // by the remainder. 269 is 359 from up: frame 15 (337.5), turned 21.5. -725 becomes 355, which
    // is 85 from up: frame 3, turned 17.5. With start frame 2, frame 6 stands for 135 from up, so
    // showing 90 needs a turn of -45.
    struct
    {
        const char* m_what;
        float m_angle;
        int32_t m_start;
        int32_t m_frame;
        float m_turn;    // degrees the sprite is turned by
        float m_readBack; // GetAngle
    } const angles[] = {
        {"up", -90.0f, 0, 0, 0.0f, 270.0f},
        {"right", 0.0f, 0, 4, 0.0f, 0.0f},
        {"a little past right", 5.0f, 0, 4, 5.0f, 5.0f},
        {"down", 90.0f, 0, 8, 0.0f, 90.0f},
        {"just short of up again", 269.0f, 0, 15, 21.5f, 269.0f},
        {"two turns back", -725.0f, 0, 3, 17.5f, 355.0f},
        {"65536 turns and 4 degrees", 360.0f * 65536.0f + 4.0f, 0, 4, 4.0f, 4.0f},
        {"no number at all", std::nanf(""), 0, 0, 0.0f, 270.0f},
        // The start frame counts into the turn the frame is taken to show.
        {"from start frame 2", 0.0f, 2, 6, -45.0f, 0.0f},
    };
    for (const auto& test : angles)
    {
        CSpriteInstance instance(def.get(), 0);
        instance.m_startFrame = static_cast<uint16_t>(test.m_start);
        instance.SetAngle(test.m_angle);
        EXPECT_EQ(instance.GetRenderSprite()->m_frame, test.m_frame) << test.m_what;
        // The render sprite's angle is in radians, hence the per-degree factor.
        EXPECT_NEAR(instance.GetRenderSprite()->m_angle, test.m_turn * degree, 1e-4f) << test.m_what;
        // GetAngle reads back in [0, 360), so -90 reads 270. A NaN angle reads 270 with frame 0,
        // as a fresh instance does.
        EXPECT_NEAR(instance.GetAngle(), test.m_readBack, 1e-3f) << test.m_what;
    }

    // However far beyond a turn, one step brings it back.
    CSpriteInstance far(def.get(), 0);
    // 1e30 is far beyond the floats that hold whole turns exactly, yet the frame still lands in 0
    // to 15 and the angle in [0, 360).
    far.SetAngle(1e30f);
    EXPECT_GE(far.GetRenderSprite()->m_frame, 0);
    EXPECT_LT(far.GetRenderSprite()->m_frame, 16);
    EXPECT_GE(far.GetAngle(), 0.0f);
    EXPECT_LT(far.GetAngle(), 360.0f);

    // Force-rotated sprites turn whole, from up.
    CSpriteInstance rotated(def.get(), 0);
    rotated.m_forceRotate = true;
    // With forceRotate the frame stays put and the whole angle from up becomes the turn: 0 degrees
    // is 90 from up, which is pi / 2.
    rotated.SetAngle(0.0f);
    EXPECT_EQ(rotated.GetRenderSprite()->m_frame, 0);
    EXPECT_FLOAT_EQ(rotated.GetRenderSprite()->m_angle, 3.1415927f / 2.0f);
    EXPECT_FLOAT_EQ(rotated.GetAngle(), 0.0f);

    // Without frames there is nothing to choose: the angle is only kept.
    def->m_frameCount = 0;
    CSpriteInstance frameless(def.get(), 0);
    frameless.SetAngle(45.0f);
    EXPECT_EQ(frameless.GetRenderSprite()->m_frame, 0);
    EXPECT_FLOAT_EQ(frameless.GetAngle(), 45.0f);
}

TEST_F(SpriteInstanceTest, SetsReadTheirInstancesFromBlocksNamedAfterTheFirst)
{
    const std::string first = FramesSheet("first.spr", 4);
    const std::string second = FramesSheet("second.spr", 4);
    // sinst0 with numInsts 2 fills instances 0 and 1, so the next block is named sinst2, after the
    // first instance it fills. defIdx picks def1, and a block without defIdx uses def0.
    std::unique_ptr<CBlock> block =
        Block("sprites\n{\nnumSpriteDefs\t2\ndef0\n{\nspriteFile\t" + first + "\n}\ndef1\n{\nspriteFile\t" + second +
              "\n}\nnumSprites\t3\nsinst0\n{\nnumInsts\t2\ndefIdx\t1\ndrawPlane\t2\npos\t5, 6\n}\n"
              "sinst2\n{\ndrawPlane\t1\ninvisible\ttrue\n}\n}\n");
    CRecordingObject owner(1);
    // The owner's draw plane is added to each instance's: 2 + 10 = 12 and 1 + 10 = 11 below.
    owner.GetHeader().m_drawPlane = 10;
    {
        CSpriteSet set;
        set.Load(*block, &owner);
        ASSERT_EQ(set.GetDefCount(), 2);
        ASSERT_EQ(set.GetInstanceCount(), 3);
        CSpriteInstance* instances = set.GetInstances();
        for (int32_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(instances[i].GetDef(), &set.GetDefs()[1]) << i;
            ASSERT_NE(instances[i].GetRenderSprite(), nullptr);
            EXPECT_EQ(instances[i].GetRenderSprite()->m_layer, 12) << i;
            // Every instance of one block shares that block's drawPlane, definition and offset.
            EXPECT_EQ(instances[i].m_offset, CVector2(5.0f, 6.0f)) << i;
        }
        EXPECT_EQ(instances[2].GetDef(), &set.GetDefs()[0]);
        EXPECT_EQ(instances[2].GetRenderSprite()->m_layer, 11);
        EXPECT_FALSE(instances[2].GetRenderSprite()->IsVisible());
        EXPECT_EQ(m_manager.GetLiveSpriteCount(), 3);
    }
    // The instances go back to the pool and the sheets are released.
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    EXPECT_TRUE(m_renderer.m_textures.empty());

    // Without an owner the layers are the instances' own.
    CSpriteSet loose;
    loose.Load(*block, nullptr);
    // Layer 1 is simply the block's own drawPlane.
    EXPECT_EQ(loose.GetInstances()[2].GetRenderSprite()->m_layer, 1);
}

TEST_F(SpriteInstanceTest, SetsThatDoNotAddUpAreRefused)
{
    const std::string sheet = FramesSheet("set.spr", 4);
    const std::string def = "numSpriteDefs\t1\ndef0\n{\nspriteFile\t" + sheet + "\n}\n";
    // The messages are patterns, hence the escaped dots and brackets. numSprites 65537 is one past
    // the 65536 render sprites in the pool.
    std::vector<CDataErrorCase> cases = {
        {"instances past numSprites", def + "numSprites\t2\nsinst0\n{\nnumInsts\t3\n}\n",
         "station\\.txt: \"sinst0\": \"numInsts\" 3 does not fit the 2 of \"numSprites\""},
        {"a definition index too high", def + "numSprites\t1\nsinst0\n{\ndefIdx\t1\n}\n",
         "station\\.txt: \"sinst0\": \"defIdx\" 1 names no definition \\(1\\)"},
        {"a definition index below 0", def + "numSprites\t1\nsinst0\n{\ndefIdx\t-1\n}\n",
         "station\\.txt: \"sinst0\": \"defIdx\" -1 names no definition"},
        {"instances without definitions", "numSprites\t1\nsinst0\n{\n}\n",
         "station\\.txt: \"sinst0\": \"defIdx\" 0 names no definition \\(0\\)"},
        {"no instances in a block", def + "numSprites\t2\nsinst0\n{\nnumInsts\t0\n}\n",
         "station\\.txt: \"sinst0\": \"numInsts\" 0 does not fit"},
        {"a missing instance block", def + "numSprites\t3\nsinst0\n{\nnumInsts\t2\n}\n",
         "station\\.txt: no \"sinst2\" block"},
        {"a missing definition block", "numSpriteDefs\t1\ndef1\n{\nspriteFile\tdummy\n}\n",
         "station\\.txt: no \"def0\" block"},
        {"more definitions than blocks", "numSpriteDefs\t9\ndef0\n{\nspriteFile\tdummy\n}\n",
         "station\\.txt: \"numSpriteDefs\" is 9, more than the 2 the block can hold"},
        {"more instances than the pool", "numSprites\t65537\n",
         "station\\.txt: \"numSprites\" is 65537, more than the 65536"},
    };
    // Each case's text is wrapped in a "sprites" block, as a set is read.
    for (CDataErrorCase& test : cases)
        test.m_text = "sprites\n{\n" + test.m_text + "}\n";
    // Each case is loaded without an owner, so only the set's own checks can raise the error.
    ExpectDataErrors("station.txt", cases, [](const CBlock& block) {
        CSpriteSet set;
        set.Load(block, nullptr);
    });
}

TEST_F(SpriteInstanceTest, TiledPicturesFromBlocks)
{
    // Six 32 x 32 frames laid out 3 across and 2 down, from frame 1.
    const std::string sheet = FramesSheet("planet.spr", 8);
    // Width 3 and height 2 with firstFrame 1 give tiles showing frames 1 to 6, all inside the
    // 8-frame sheet. The tile size comes from the sheet's frames, 32 x 32.
    std::unique_ptr<CBlock> block = Block("big\n{\nwidth\t3\nheight\t2\nfirstFrame\t1\ndisplayLayer\t6\nsprite\n{\n"
                                          "spriteFile\t" + sheet + "\n}\n}\n");
    CTiledSpriteDef def;
    def.Load(*block);
    EXPECT_EQ(def.m_tileWidth, 32);
    EXPECT_EQ(def.m_tileHeight, 32);
    EXPECT_TRUE(m_manager.GetSheet(def.m_def.GetSheet())->m_linearFilter);

    CTiledSprite picture;
    // Create makes one render sprite per tile, row by row, so tile k shows frame k + 1 in
    // displayLayer 6.
    picture.Create(&def);
    ASSERT_EQ(picture.GetTiles().size(), 6u);
    for (size_t k = 0; k < 6; ++k)
    {
        const CRenderSprite* tile = picture.GetTiles()[k];
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->m_layer, 6);
        EXPECT_EQ(tile->m_frame, static_cast<int32_t>(k) + 1);
        EXPECT_EQ(tile->m_flags, static_cast<uint32_t>(RENDERSPRITE_SCREEN_SCALE)) << "hidden and screen-scaled";
    }
    // Centred on the point, every tile on whole pixels.
    picture.SetCentre(CVector2(100.7f, 50.2f));
    // The grid is 96 x 64. Tile 0: 100.7 - 48 + 16 = 68.7, kept as 68; 50.2 - 32 + 16 = 34.2, kept
    // as 34. Tile 5 is two columns and one row on: 132 and 66.
    EXPECT_EQ(picture.GetTiles()[0]->m_x, 68.0f);
    EXPECT_EQ(picture.GetTiles()[0]->m_y, 34.0f);
    EXPECT_EQ(picture.GetTiles()[5]->m_x, 132.0f);
    EXPECT_EQ(picture.GetTiles()[5]->m_y, 66.0f);
    // SetPosition puts tile 0 on the point, so tile 4, one column and one row on, is at 10 + 32
    // and 20 + 32.
    picture.SetPosition(10, 20);
    EXPECT_EQ(picture.GetTiles()[4]->m_x, 42.0f);
    EXPECT_EQ(picture.GetTiles()[4]->m_y, 52.0f);
    picture.Show();
    EXPECT_TRUE(picture.GetTiles()[3]->IsVisible());

    // In a layer of the caller's, in back-buffer pixels.
    CTiledSprite inLayer;
    // CreateInLayer returns the tile count and uses the caller's layer, without the screen-scale
    // flag.
    EXPECT_EQ(inLayer.CreateInLayer(&def, 2), 6);
    EXPECT_EQ(inLayer.GetTiles()[0]->m_layer, 2);
    EXPECT_EQ(inLayer.GetTiles()[0]->m_flags, 0u);
    // Six tiles come from each of the two pictures.
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 12);
    inLayer.Free();
    picture.Free();
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
}

TEST_F(SpriteInstanceTest, TiledDefinitionsLackingAKeyAreRefused)
{
    const std::string sprite = "sprite\n{\nspriteFile\tdummy\n}\n";
    const std::string keys[] = {"width\t3\n", "height\t2\n", "firstFrame\t0\n", "displayLayer\t4\n"};
    const char* const names[] = {"width", "height", "firstFrame", "displayLayer"};
    std::vector<std::string> messages;
    std::vector<CDataErrorCase> cases;
    // For missing 0 to 3 the key at that index is left out. For 4 every key stays and the sprite
    // block is dropped instead.
    for (size_t missing = 0; missing <= 4; ++missing)
    {
        std::string body;
        for (size_t k = 0; k < 4; ++k)
            if (k != missing)
                body += keys[k];
        if (missing != 4)
            body += sprite;
        messages.push_back(missing < 4 ? std::string("backdrop\\.txt: tiled sprite: no \"") + names[missing] + "\""
                                       : std::string("backdrop\\.txt: no \"sprite\" block"));
        // The message pointer is set below, once messages has stopped growing.
        cases.push_back({missing < 4 ? names[missing] : "sprite", "big\n{\n" + body + "}\n", nullptr});
    }
    // 70000 x 70000 is 4.9 billion tiles, far past the pool's 65536 render sprites and past the
    // int range.
    cases.push_back({"a grid of more tiles than render sprites",
                     "big\n{\nwidth\t70000\nheight\t70000\nfirstFrame\t0\ndisplayLayer\t4\n" + sprite + "}\n",
                     "backdrop\\.txt: tiled sprite: a grid of 70000 x 70000 tiles"});
    // 2147483645 + 6 tiles - 1 = 2147483650, beyond the int maximum of 2147483647.
    cases.push_back({"a first frame running the tiles past the int range",
                     "big\n{\nwidth\t3\nheight\t2\nfirstFrame\t2147483645\ndisplayLayer\t4\n" + sprite + "}\n",
                     "backdrop\\.txt: tiled sprite: first frame 2147483645"});
    cases.push_back({"a negative first frame",
                     "big\n{\nwidth\t3\nheight\t2\nfirstFrame\t-1\ndisplayLayer\t4\n" + sprite + "}\n",
                     "backdrop\\.txt: tiled sprite: first frame -1"});
    // Pointers into messages are taken only after the last push_back, because a growing vector may
    // move its strings and invalidate earlier c_str pointers.
    for (size_t i = 0; i < messages.size(); ++i)
        cases[i].m_message = messages[i].c_str();
    ExpectDataErrors("backdrop.txt", cases, [](const CBlock& block) {
        CTiledSpriteDef def;
        def.Load(block);
    });
}

TEST_F(SpriteInstanceTest, SpritesAlongALine)
{
    std::unique_ptr<CSpriteDef> def = FramesDef("dot.spr", 1);
    // Eight instances are made up front in layer 3, and all are hidden again before every case.
    CSpriteInstance instances[8];
    for (CSpriteInstance& instance : instances)
        instance.Create(def.get(), 3);
    struct
    {
        const char* m_what;
        int32_t m_capacity;
        CVector2 m_to;
        int32_t m_spacing;
        int32_t m_count;
    } const lines[] = {
        {"every 5 along 23", 8, CVector2(0.0f, 23.0f), 5, 4},
        {"as many as the array holds", 2, CVector2(0.0f, 23.0f), 5, 2},
        {"a line shorter than the spacing", 8, CVector2(3.0f, 0.0f), 5, 0},
        {"no spacing", 8, CVector2(0.0f, 23.0f), 0, 0},
        {"no array room", 0, CVector2(0.0f, 23.0f), 5, 0},
    };
    for (const auto& line : lines)
    {
        for (CSpriteInstance& instance : instances)
            instance.Hide();
        EXPECT_EQ(PlaceSpritesAlongLine(instances, line.m_capacity, CVector2(), line.m_to, line.m_spacing),
                  line.m_count)
            << line.m_what;
        for (int32_t i = 0; i < 8; ++i)
            EXPECT_EQ(instances[i].GetRenderSprite()->IsVisible(), i < line.m_count) << line.m_what << " " << i;
    }
    // Placed again so positions can be checked: sprite i sits i x 5 along y from the start point.
    PlaceSpritesAlongLine(instances, 8, CVector2(), CVector2(0.0f, 23.0f), 5);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(instances[i].GetRenderSprite()->m_y, 5.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(instances[i].GetRenderSprite()->m_x, 0.0f, 1e-3f);
    }
}

TEST_F(SpriteInstanceTest, ShowSpriteThroughTheConsole)
{
    const std::string path = FramesSheet("probe.spr", 2);
    m_game.m_camera = CVector2(100.0f, 50.0f);
    // The file name ends before a trailing comment and blanks.
    m_console.RunLine(("/showsprite " + path + "  // look at it").c_str());
    ASSERT_EQ(m_manager.GetLiveSpriteCount(), 1);
    // The shown sprite is in layer 14. It is reached through that layer's sheet list and then the
    // sheet's shown list for the layer.
    CPtrList& sheets = m_manager.GetLayerSheets(14);
    ASSERT_EQ(sheets.GetCount(), 1);
    sheets.First();
    auto* sheet = static_cast<CSpriteSheet*>(sheets.GetCurrent());
    ASSERT_EQ(sheet->m_shown[14].GetCount(), 1);
    sheet->m_shown[14].First();
    const auto* sprite = static_cast<const CRenderSprite*>(sheet->m_shown[14].GetCurrent());
    // The middle of the 800 x 600 screen wherever the camera looks.
    EXPECT_EQ(sprite->m_x, 500.0f);
    // 400 + 100 and 300 + 50: the screen's middle plus the camera.
    EXPECT_EQ(sprite->m_y, 350.0f);
    EXPECT_EQ(sprite->m_frame, 0);
    EXPECT_EQ(sheet->m_refCount, 1);
    EXPECT_TRUE(sheet->m_linearFilter);

    // Another file replaces it; one that cannot be loaded, or none, only takes it away.
    m_console.RunLine(("/showsprite " + path).c_str());
    // Showing the same file again keeps one sprite and one reference, so the previous sprite and
    // its reference were given back.
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 1);
    EXPECT_EQ(sheet->m_refCount, 1);
    m_console.RunLine(("/showsprite " + m_folder.File("none.spr")).c_str());
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    // A file that fails to load removes the shown sprite and frees its sheet's textures.
    EXPECT_TRUE(m_renderer.m_textures.empty());
    m_console.RunLine(("/showsprite " + path).c_str());
    m_console.RunLine("/showsprite");
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    EXPECT_TRUE(m_renderer.m_textures.empty());

    // The command goes with the manager, which takes a shown sprite along.
    m_console.RunLine(("/showsprite " + path).c_str());
    // Shutdown removes the command together with the shown sprite, so the console answers as for
    // any unknown command.
    m_manager.Shutdown();
    m_console.RunLine(("/showsprite " + path).c_str());
    EXPECT_EQ(LastConsoleLine(), "unknown command \"/showsprite\"");
}

TEST_F(SpriteInstanceTest, TheFrontEndPortraitsComeFromTheBuiltSheet)
{
    // Loads the real front-end data file; both portraits start hidden in layer 0.
    LoadQuoteSprites();
    const CSpriteDef& def = GetQuoteSpriteDef();
    ASSERT_NE(def.GetSheet(), -1) << "data/frontend/quotes/quotes.spr";
    EXPECT_EQ(def.m_frameCount, 4);
    EXPECT_EQ(def.m_width, 128);
    EXPECT_EQ(def.m_height, 128);
    for (CSpriteInstance* portrait : {&GetQuoteSpriteLeft(), &GetQuoteSpriteRight()})
    {
        ASSERT_NE(portrait->GetRenderSprite(), nullptr);
        EXPECT_EQ(portrait->GetRenderSprite()->m_layer, 0);
        EXPECT_FALSE(portrait->GetRenderSprite()->IsVisible());
    }
    ReleaseQuoteSprites();
    // After release the left portrait has no render sprite, and the pool and textures are empty.
    EXPECT_EQ(GetQuoteSpriteLeft().GetRenderSprite(), nullptr);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    EXPECT_TRUE(m_renderer.m_textures.empty());
}
