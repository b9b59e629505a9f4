// The cinematic player on the real sprite manager (recording renderer), a recording audio
// engine and a recording font: what each frame does to the render sprites, when the speech
// starts, which channel calls the sound items make, how ranges, seeks and loops step, and how
// the player's slots and play list behave.
#include "animationmanager.h"
#include "cinematicbuilder.h"
#include "gametestdoubles.h"
#include "recordingfont.h"
#include "spritefixture.h"
#include "standins.h"
#include "stringtable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Layer 6 holds the fixture's sprites.
constexpr float kLayer = 6.0f;

class CinematicPlayerTest : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        SetAudioInterface(&m_audio);
        SetFontInterface(&m_font);
        m_strings.AddLanguage(CWideString("English"));
        m_strings.SetLanguage(0);
        StringHandle handle = 0;
        m_strings.AddStringId(CWideString("__LOGO_LINE"), handle);
        m_strings.SetStringAndSpeech(handle, CWideString("Mine."), CWideString("data\\speech\\logo.ogg"));
        g_pStringTable = &m_strings;
        // One page of four 32 x 32 frames.
        m_sheet = WriteSheet("cinematic.spr", 2, 32, 32, {{64, 64}},
                             {{0, 0.0f, 0.0f}, {0, 0.0f, 0.5f}, {0, 0.5f, 0.0f}, {0, 0.5f, 0.5f}});
    }
    void TearDown() override
    {
        g_pStringTable = nullptr;
        SetFontInterface(nullptr);
        SetAudioInterface(nullptr);
        CSpriteTest::TearDown();
    }

    // The calls the audio double saw since the last look.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        calls.swap(m_audio.m_calls);
        return calls;
    }

    std::string WriteCinematic(const std::string& name, const CAnimation& animation)
    {
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(animation.WriteCas(path.c_str(), 1));
        return path;
    }

    CRecordingAudio m_audio;
    CRecordingFont m_font;
    CStringTableSet m_strings;
    std::string m_sheet;
};

struct CSpriteState
{
    float m_x;
    float m_y;
    float m_angle;
    float m_scaleX;
    float m_scaleY;
    uint32_t m_colour;
    int32_t m_frame;
    bool m_visible;
};

void ExpectState(const CRenderSprite& sprite, const CSpriteState& expected, const std::string& where)
{
    EXPECT_FLOAT_EQ(sprite.m_x, expected.m_x) << where;
    EXPECT_FLOAT_EQ(sprite.m_y, expected.m_y) << where;
    EXPECT_FLOAT_EQ(sprite.m_angle, expected.m_angle) << where;
    EXPECT_FLOAT_EQ(sprite.m_scaleX, expected.m_scaleX) << where;
    EXPECT_FLOAT_EQ(sprite.m_scaleY, expected.m_scaleY) << where;
    EXPECT_EQ(sprite.m_colour, expected.m_colour) << where;
    EXPECT_EQ(sprite.m_frame, expected.m_frame) << where;
    EXPECT_EQ(sprite.IsVisible(), expected.m_visible) << where;
}

// A sprite whose tracks change at different frames; values hold from key to key.
CSpriteItemKeys MovingKeys()
{
    CSpriteItemKeys keys;
    keys.m_positions = {{0, 100.0f, 50.0f, kLayer}, {3, 200.0f, 60.0f, kLayer}};
    keys.m_angles = {{0, 0.0f}, {2, 1.5f}};
    keys.m_scales = {{0, 1.0f, 1.0f}, {4, 2.0f, 0.5f}};
    // Alpha, red, green, blue; 127.5 rounds to even.
    keys.m_colours = {{0, {0.0f, 255.0f, 0.0f, 0.0f}},
                      {1, {127.5f, 255.0f, 0.0f, 0.0f}},
                      {5, {255.0f, 0.0f, 300.0f, -4.0f}}};
    keys.m_frames = {{0, 0}, {1, 1}, {2, 3}};
    keys.m_visibility = {{0, 0}, {1, 1}, {5, 0}};
    return keys;
}

// What the moving sprite shows when each frame has been applied.
const CSpriteState kMovingStates[] = {
    {100.0f, 50.0f, 0.0f, 1.0f, 1.0f, 0x00FF0000u, 0, false},
    {100.0f, 50.0f, 0.0f, 1.0f, 1.0f, 0x80FF0000u, 1, true},
    {100.0f, 50.0f, 1.5f, 1.0f, 1.0f, 0x80FF0000u, 3, true},
    {200.0f, 60.0f, 1.5f, 1.0f, 1.0f, 0x80FF0000u, 3, true},
    {200.0f, 60.0f, 1.5f, 2.0f, 0.5f, 0x80FF0000u, 3, true},
    {200.0f, 60.0f, 1.5f, 2.0f, 0.5f, 0xFF00FF00u, 3, false},
};
} // namespace

TEST_F(CinematicPlayerTest, ASpriteItemDrivesItsRenderSpriteFrameByFrame)
{
    CAnimation animation;
    animation.AddSprite(MakeSpriteItem(m_sheet, 8, MovingKeys()));
    ASSERT_TRUE(animation.Bind());
    CRenderSprite* sprite = animation.GetSprites()[0]->GetRenderSprite();
    ASSERT_NE(sprite, nullptr);
    // Made hidden, in its first key's layer, placed on the virtual screen.
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_EQ(sprite->m_layer, 6);
    EXPECT_NE(sprite->m_flags & RENDERSPRITE_SCREEN_SCALE, 0u);

    animation.Play(false);
    for (size_t frame = 0; frame < 6; ++frame)
    {
        animation.Step();
        ExpectState(*sprite, kMovingStates[frame], "frame " + std::to_string(frame));
    }
    // Past the last key and past the end the last values hold.
    for (int i = 0; i < 5; ++i)
        animation.Step();
    ExpectState(*sprite, kMovingStates[5], "after the end");
    EXPECT_EQ(animation.GetCurrentFrame(), 11u);

    animation.Unbind();
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
}

TEST_F(CinematicPlayerTest, RangesSeeksAndLoopsStepTheItems)
{
    CAnimation animation;
    animation.AddSprite(MakeSpriteItem(m_sheet, 8, MovingKeys()));
    ASSERT_TRUE(animation.Bind());
    const CRenderSprite& sprite = *animation.GetSprites()[0]->GetRenderSprite();

    // A range of one frame freezes on the frame before it, then on the frame itself, while the
    // cinematic's own frame counts on.
    animation.PlayRange(4, 4, false);
    ExpectState(sprite, kMovingStates[3], "range start");
    EXPECT_EQ(animation.GetCurrentFrame(), 4u);
    for (uint32_t step = 1; step <= 3; ++step)
    {
        animation.Step();
        ExpectState(sprite, kMovingStates[4], "frozen step " + std::to_string(step));
        EXPECT_EQ(animation.GetCurrentFrame(), 4u + step);
    }

    // A seek back replays every key from frame 0.
    animation.Play(false);
    animation.Seek(5);
    ExpectState(sprite, kMovingStates[4], "seek 5");
    animation.Seek(2);
    ExpectState(sprite, kMovingStates[1], "seek back to 2");
    animation.Step();
    ExpectState(sprite, kMovingStates[2], "step after the seek");
    // Seeking far past the keys costs only the keys.
    animation.Seek(4000000000u);
    ExpectState(sprite, kMovingStates[5], "far seek");
    EXPECT_EQ(animation.GetCurrentFrame(), 4000000000u);

    // Played past the end of its range the keys hold, and a seek on from there keeps them.
    animation.PlayRange(0, 2, false);
    for (int i = 0; i < 6; ++i)
        animation.Step();
    animation.Seek(7);
    ExpectState(sprite, kMovingStates[1], "seek on past the range");

    // Keys billions of frames apart: a seek goes from key to key, not frame by frame.
    CSpriteItemKeys far;
    far.m_positions = {{0, 10.0f, 20.0f, kLayer}, {3000000000u, 30.0f, 40.0f, kLayer}};
    CAnimation sparse;
    sparse.AddSprite(MakeSpriteItem(m_sheet, 4000000000u, far));
    ASSERT_TRUE(sparse.Bind());
    const CRenderSprite& moved = *sparse.GetSprites()[0]->GetRenderSprite();
    sparse.Play(false);
    sparse.Seek(3000000000u);
    EXPECT_FLOAT_EQ(moved.m_x, 10.0f);
    sparse.Step();
    EXPECT_FLOAT_EQ(moved.m_x, 30.0f);
    sparse.PlayRange(3999999999u, 3999999999u, false);
    EXPECT_FLOAT_EQ(moved.m_y, 40.0f);
}

TEST_F(CinematicPlayerTest, ALoopedCinematicRestartsEachItemAtItsOwnEnd)
{
    // A 10-frame text and a looped 6-frame sound.
    CAnimation animation;
    animation.AddText(MakeTextItem({"x"}, 10));
    animation.AddSound(MakeSoundItem("loop.wav", 6, true));
    ASSERT_TRUE(animation.Bind());
    animation.Play(true);
    for (int i = 0; i < 6; ++i)
        animation.Step();
    ASSERT_EQ(m_audio.m_plays.size(), 1u);
    // The sixth step ended the sound's range: its looped sample was silenced and stopped.
    const std::vector<std::string> restart = TakeCalls();
    ASSERT_GE(restart.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(restart.end() - 3, restart.end()),
              (std::vector<std::string>{"volume 0 0.00", "detach 0", "stop 0"}));
    animation.Step();
    EXPECT_EQ(m_audio.m_plays.size(), 2u);
    EXPECT_EQ(animation.GetCurrentFrame(), 7u);
    for (int i = 0; i < 3; ++i)
        animation.Step();
    EXPECT_EQ(animation.GetCurrentFrame(), 0u);
}

TEST_F(CinematicPlayerTest, SpritesOfOneGroupShareItInBindingOrder)
{
    CAnimation animation;
    animation.AddSprite(MakeSpriteItem(m_sheet, 1, CSpriteItemKeys(), 2));
    animation.AddSprite(MakeSpriteItem(m_sheet, 1, CSpriteItemKeys(), 3));
    animation.AddSprite(MakeSpriteItem(m_sheet, 1, CSpriteItemKeys(), 2));
    ASSERT_TRUE(animation.Bind());
    CSpriteGroup* two = animation.FindGroup(2);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(animation.FindGroup(3), nullptr);
    EXPECT_EQ(two->m_userValue, 2);
    CPtrList& sprites = two->GetSprites();
    ASSERT_EQ(sprites.GetCount(), 2);
    sprites.First();
    EXPECT_EQ(sprites.GetCurrent(), animation.GetSprites()[0]->GetRenderSprite());
    sprites.Next();
    EXPECT_EQ(sprites.GetCurrent(), animation.GetSprites()[2]->GetRenderSprite());
    animation.Unbind();
    EXPECT_EQ(animation.FindGroup(2), nullptr);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
}

TEST_F(CinematicPlayerTest, ALayerOutsideTheSpriteLayersOrAMissingSheetFailsTheBind)
{
    struct CCase
    {
        const char* m_what;
        float m_z;
        int32_t m_offset;
        bool m_binds;
    };
    const CCase cases[] = {
        {"layer 20", 20.4f, 0, true},
        {"layer 21", 20.6f, 0, false},
        {"layer -1", -0.6f, 0, false},
        {"layer 12 offset by 10 layers", 12.0f, 10, false},
        {"layer 8 offset by 10 layers", 8.0f, 10, true},
    };
    for (const CCase& c : cases)
    {
        CSpriteItemKeys keys;
        keys.m_positions = {{0, 0.0f, 0.0f, c.m_z}};
        CAnimation animation;
        animation.AddSprite(MakeSpriteItem(m_sheet, 1, keys));
        animation.OffsetSpriteLayers(c.m_offset);
        EXPECT_EQ(animation.Bind(), c.m_binds) << c.m_what;
        animation.Unbind();
        EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0) << c.m_what;
    }
    // The first sprite binds, the second's sheet is missing: the bind fails and Unbind lets go
    // of what was made.
    CAnimation animation;
    animation.AddSprite(MakeSpriteItem(m_sheet, 1));
    animation.AddSprite(MakeSpriteItem(m_folder.File("missing.spr"), 1));
    EXPECT_FALSE(animation.Bind());
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 1);
    animation.Unbind();
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
}

// A cinematic names its sheets and sounds as data files do: one outside the game's data fails the
// bind before anything is read, and the failure says which name and why (the scene that plays it
// logs that it is skipped).
TEST_F(CinematicPlayerTest, ASheetOrSoundOutsideTheDataFailsTheBindNamingIt)
{
    CAnimation sheet;
    sheet.AddSprite(MakeSpriteItem("/etc/passwd", 1));
    EXPECT_FALSE(sheet.Bind());
    EXPECT_EQ(sheet.GetBindFailure().find("its sprite names \"/etc/passwd\", outside the game's data"), 0u)
        << sheet.GetBindFailure();
    sheet.Unbind();

    CAnimation sound;
    sound.AddSprite(MakeSpriteItem(m_sheet, 1));
    sound.AddSound(MakeSoundItem("data\\..\\..\\x.wav", 1, false));
    EXPECT_FALSE(sound.Bind());
    EXPECT_EQ(sound.GetBindFailure().find("its sound names \"data\\..\\..\\x.wav\", outside"), 0u)
        << sound.GetBindFailure();
    sound.Unbind();
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
}

TEST_F(CinematicPlayerTest, TextsDrawInTheirFontLineUnderLineAndOnlyInALoadedFont)
{
    CTextItemKeys keys;
    keys.m_positions = {{0, 100.4f, 50.5f, 0.0f}};
    keys.m_colours = {{0, {255.0f, 16.0f, 32.0f, 48.0f}}};
    struct CCase
    {
        int32_t m_font;
        bool m_drawn;
    };
    // The recording font is the system font and font 0; fonts 1 to 3 are not loaded.
    for (const CCase& c :
         {CCase{-1, true}, CCase{0, true}, CCase{1, false}, CCase{4, false}, CCase{-2, false}})
    {
        m_font.m_lines.clear();
        CAnimation animation;
        animation.AddText(MakeTextItem({"__LOGO_LINE", "", "two"}, 2, c.m_font, keys));
        animation.Play(false);
        animation.Step();
        animation.DrawTexts();
        if (!c.m_drawn)
        {
            EXPECT_TRUE(m_font.m_lines.empty()) << c.m_font;
            continue;
        }
        // Rounded to even; the empty line still takes its height (12 pixels).
        const std::string colour = std::to_string(0xFF102030u);
        EXPECT_EQ(m_font.m_lines, (std::vector<std::string>{"100,50,0.000000," + colour + ",-1:Mine.",
                                                            "100,74,0.000000," + colour + ",-1:two"}))
            << c.m_font;
    }
    // Centred lines are centred on x = 320, their width halved rounding down.
    m_font.m_lines.clear();
    CAnimation centred;
    centred.AddText(MakeTextItem({"abcdefghij", "abc"}, 2, 0, keys));
    centred.CentreTexts();
    centred.Play(false);
    centred.Step();
    centred.DrawTexts();
    ASSERT_EQ(m_font.m_lines.size(), 2u);
    EXPECT_EQ(m_font.m_lines[0].substr(0, 7), std::to_string(320 - 70 / 2) + ",50,");
    EXPECT_EQ(m_font.m_lines[1].substr(0, 7), std::to_string(320 - 21 / 2) + ",62,");
}

TEST_F(CinematicPlayerTest, TheFirstLineIsSpokenWhenItsColourFirstTurnsVisible)
{
    // Invisible until frame 30.
    CTextItemKeys keys;
    keys.m_colours = {{0, {0.0f, 255.0f, 255.0f, 255.0f}}, {30, {255.0f, 255.0f, 255.0f, 255.0f}}};
    CAnimation animation;
    animation.AddText(MakeTextItem({"__LOGO_LINE"}, 100, 0, keys));
    animation.Play(false);
    for (int frame = 0; frame < 30; ++frame)
        animation.Step();
    EXPECT_TRUE(m_audio.m_voices.empty());
    animation.Step();
    EXPECT_EQ(m_audio.m_voices, (std::vector<std::string>{"stop", "data\\speech\\logo.ogg"}));
    for (int frame = 31; frame < 100; ++frame)
        animation.Step();
    EXPECT_EQ(m_audio.m_voices.size(), 2u);

    // A range that starts after the speech's frame passed it silently: no speech.
    m_audio.m_voices.clear();
    animation.PlayRange(40, 90, false);
    for (int frame = 40; frame < 90; ++frame)
        animation.Step();
    EXPECT_TRUE(m_audio.m_voices.empty());

    // What counts is the alpha alone: a text blue but invisible before the range starts speaks
    // once it turns visible inside the range.
    CTextItemKeys blue;
    blue.m_colours = {{0, {0.0f, 0.0f, 0.0f, 255.0f}}, {50, {255.0f, 255.0f, 255.0f, 255.0f}}};
    CAnimation later;
    later.AddText(MakeTextItem({"__LOGO_LINE"}, 100, 0, blue));
    later.PlayRange(40, 90, false);
    for (int frame = 40; frame < 50; ++frame)
        later.Step();
    EXPECT_TRUE(m_audio.m_voices.empty());
    later.Step();
    EXPECT_EQ(m_audio.m_voices, (std::vector<std::string>{"stop", "data\\speech\\logo.ogg"}));
}

TEST_F(CinematicPlayerTest, ASoundItemStartsPansFadesAndStopsItsChannel)
{
    CSoundItemKeys keys;
    keys.m_switches = {{0, 0}, {2, 1}, {6, 0x100}};
    keys.m_volumes = {{0, 0.5f}, {4, 0.25f}};
    keys.m_pans = {{0, -0.5f}, {3, 0.5f}};
    CAnimation animation;
    animation.AddSound(MakeSoundItem("data\\sfx\\test.wav", 8, false, keys));
    ASSERT_TRUE(animation.Bind());
    EXPECT_EQ(m_audio.m_loaded, (std::vector<std::string>{"data\\sfx\\test.wav"}));
    animation.Play(false);
    const std::vector<std::vector<std::string>> expected = {
        {},
        {},
        {"play 1 on 0 volume 0.50 pan -0.50", "pan 0 -0.50", "volume 0 0.50"},
        {"pan 0 0.50", "volume 0 0.50"},
        {"pan 0 0.50", "volume 0 0.25"},
        {"pan 0 0.50", "volume 0 0.25"},
        // Only the low byte of SET counts: 0x100 is off.
        {"detach 0", "stop 0"},
        {},
    };
    for (size_t frame = 0; frame < expected.size(); ++frame)
    {
        animation.Step();
        EXPECT_EQ(TakeCalls(), expected[frame]) << "frame " << frame;
    }
    animation.Unbind();
    EXPECT_EQ(m_audio.m_released, (std::vector<int32_t>{1}));
}

TEST_F(CinematicPlayerTest, ASoundThatEndsOrLosesItsChannelStartsAgainOnAChannelOfItsOwn)
{
    CAnimation animation;
    animation.AddSound(MakeSoundItem("once.wav", 200, false));
    ASSERT_TRUE(animation.Bind());
    animation.Play(false);
    animation.Step();
    ASSERT_EQ(m_audio.m_plays.size(), 1u);
    TakeCalls();

    // The one-shot ran out: the next step plays it again from its start.
    m_audio.EndChannel(0);
    animation.Step();
    ASSERT_EQ(m_audio.m_plays.size(), 2u);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"play 1 on 0 volume 1.00 pan 0.00", "pan 0 0.00", "volume 0 1.00"}));

    // Another sound takes the channel: the item lets it be and plays on a channel of its own.
    m_audio.EndChannel(0);
    int32_t other = -1;
    ASSERT_TRUE(m_audio.PlaySample(7, 5, 0, 0.9f, 0.0f, false, false, nullptr, nullptr, other));
    ASSERT_EQ(other, 0);
    TakeCalls();
    animation.Step();
    animation.Step();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"play 1 on 1 volume 1.00 pan 0.00", "pan 1 0.00",
                                                     "volume 1 1.00", "pan 1 0.00", "volume 1 1.00"}));
    EXPECT_FLOAT_EQ(m_audio.m_channels[0].m_volume, 0.9f);
}

// A sample the engine cannot load fails the bind, after the sprites were made; with the sound
// switched off the engine hands out no sample without failing, and the cinematic plays silently.
TEST_F(CinematicPlayerTest, ASampleThatCannotLoadFailsTheBindAndNoSoundPlaysSilently)
{
    m_audio.m_failLoad = true;
    CAnimation failing;
    failing.AddSprite(MakeSpriteItem(m_sheet, 3));
    failing.AddSound(MakeSoundItem("missing.wav", 3, false));
    EXPECT_FALSE(failing.Bind());
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 1);
    failing.Unbind();
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    EXPECT_TRUE(m_audio.m_released.empty());

    CStandInAudio soundOff;
    SetAudioInterface(&soundOff);
    CAnimation silent;
    silent.AddSprite(MakeSpriteItem(m_sheet, 3));
    silent.AddSound(MakeSoundItem("chime.wav", 3, false));
    ASSERT_TRUE(silent.Bind());
    silent.Play(false);
    silent.Step();
    EXPECT_TRUE(silent.GetSprites()[0]->GetRenderSprite()->IsVisible());
    EXPECT_EQ(silent.GetSounds()[0]->GetChannel(), -1);
    silent.Unbind();
    SetAudioInterface(&m_audio);
}

TEST_F(CinematicPlayerTest, TheManagerLoadsEachFileOnceAndFreesTheSlotOfAFailedLoad)
{
    CAnimation built;
    built.AddSprite(MakeSpriteItem(m_sheet, 4));
    const std::string path = WriteCinematic("one.cas", built);
    const std::string broken = m_folder.File("broken.cas");
    {
        std::FILE* file = std::fopen(broken.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a cinematic at all", file);
        std::fclose(file);
    }

    CAnimationManager manager;
    uint32_t slot = 99;
    EXPECT_FALSE(manager.LoadAnimation(broken.c_str(), slot));
    EXPECT_FALSE(manager.LoadAnimation(m_folder.File("absent.cas").c_str(), slot));
    EXPECT_EQ(slot, 99u);
    EXPECT_EQ(manager.FindAnimation(broken.c_str()), -1);
    ASSERT_TRUE(manager.LoadAnimation(path.c_str(), slot));
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(manager.GetFrameCount(0), 4u);
    // The same path again is the same slot, read no more: the file may be gone by now.
    std::remove(path.c_str());
    uint32_t again = 99;
    ASSERT_TRUE(manager.LoadAnimation(path.c_str(), again));
    EXPECT_EQ(again, 0u);
    // Names compare exactly.
    EXPECT_EQ(manager.FindAnimation(path.c_str()), 0);
    std::string upper = path;
    upper.back() = 'S';
    EXPECT_EQ(manager.FindAnimation(upper.c_str()), -1);
}

TEST_F(CinematicPlayerTest, TheManagerHoldsOneHundredAndTwentyEightCinematics)
{
    CAnimation built;
    built.AddText(MakeTextItem({"x"}, 1));
    CAnimationManager manager;
    for (uint32_t i = 0; i <= CAnimationManager::kNumSlots; ++i)
    {
        const std::string path = WriteCinematic("c" + std::to_string(i) + ".cas", built);
        uint32_t slot = 0;
        EXPECT_EQ(manager.LoadAnimation(path.c_str(), slot), i < CAnimationManager::kNumSlots) << i;
    }
    // A bad slot does nothing.
    EXPECT_FALSE(manager.Play(CAnimationManager::kNumSlots, false));
    EXPECT_FALSE(manager.BindAnimation(200));
    EXPECT_EQ(manager.GetFrameCount(1000), 0u);
    EXPECT_EQ(manager.GetCurrentFrame(1000), 0u);
    CAnimationManager empty;
    EXPECT_FALSE(empty.Play(0, false));
    EXPECT_FALSE(empty.UnbindAnimation(0));
    EXPECT_EQ(empty.GetFrameCount(0), 0u);
}

TEST_F(CinematicPlayerTest, APlayingCinematicIsOnThePlayListOnceUntilStoppedOrUnbound)
{
    CAnimation built;
    built.AddSprite(MakeSpriteItem(m_sheet, 10));
    const std::string path = WriteCinematic("list.cas", built);
    CAnimationManager manager;
    uint32_t slot = 0;
    ASSERT_TRUE(manager.LoadAnimation(path.c_str(), slot));
    ASSERT_TRUE(manager.BindAnimation(slot));

    // Stopping what does not play does nothing, not even stop the voice.
    manager.Stop(slot);
    EXPECT_TRUE(m_audio.m_voices.empty());

    ASSERT_TRUE(manager.Play(slot, false));
    ASSERT_TRUE(manager.Play(slot, false));
    EXPECT_EQ(manager.GetPlayingCount(), 1u);
    manager.UpdateAll();
    EXPECT_EQ(manager.GetCurrentFrame(slot), 1u);
    manager.Stop(slot);
    EXPECT_EQ(manager.GetPlayingCount(), 0u);
    EXPECT_EQ(m_audio.m_voices, (std::vector<std::string>{"stop"}));
    manager.UpdateAll();
    EXPECT_EQ(manager.GetCurrentFrame(slot), 1u);

    // Unbinding takes it off the list too; played again after Stop it needs no reload.
    ASSERT_TRUE(manager.PlayRangeSilent(slot, 3, 3, false));
    EXPECT_EQ(manager.GetCurrentFrame(slot), 3u);
    ASSERT_TRUE(manager.UnbindAnimation(slot));
    EXPECT_EQ(manager.GetPlayingCount(), 0u);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
}

TEST_F(CinematicPlayerTest, DeletingThePlayerUnbindsWhatIsStillBound)
{
    CAnimation built;
    built.AddSprite(MakeSpriteItem(m_sheet, 10));
    built.AddSound(MakeSoundItem("loop.wav", 10, true));
    const std::string path = WriteCinematic("bound.cas", built);
    auto manager = std::make_unique<CAnimationManager>();
    uint32_t slot = 0;
    ASSERT_TRUE(manager->LoadAnimation(path.c_str(), slot));
    ASSERT_TRUE(manager->BindAnimation(slot));
    ASSERT_TRUE(manager->Play(slot, true));
    manager->UpdateAll();
    ASSERT_NE(m_audio.m_channels[0].m_callback, nullptr);
    TakeCalls();

    manager.reset();
    // The channel no longer calls into the deleted item; the sprite went back to the pool.
    EXPECT_EQ(m_audio.m_channels[0].m_callback, nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"detach 0", "stop 0"}));
    EXPECT_EQ(m_audio.m_released.size(), 1u);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    m_audio.EndChannel(0);
}
