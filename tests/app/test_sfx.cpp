#include <gtest/gtest.h>

#include <memory>

#include "blocktree.h"
#include "gametestdoubles.h"
#include "sfxdef.h"
#include "sfxemitter.h"
#include "vector2.h"

namespace
{
class SfxTest : public ::testing::Test, public CGameFixtureBase
{
protected:
    void SetUp() override
    {
        m_pGame->InitGame(&m_sprites);
        // Start well clear of game time 0, which the start limit reads as a start just made.
        for (int i = 0; i < 3; ++i)
            Frame();
        m_pGame->GetCamera()->SetPosition(1000.0f, 1000.0f);
        m_def.Init("blip.wav", 0.8f, false, false);
    }

    // The screen centre with the camera at (1000, 1000) on a 640 by 480 screen.
    const CVector2 m_centre{1320.0f, 1240.0f};
    CSfxDef m_def;
};

TEST_F(SfxTest, DefinitionsLoadByNameAndHonourTheAudioSwitch)
{
    EXPECT_TRUE(m_def.IsLoaded());
    EXPECT_EQ(m_audio.m_loaded.back(), "blip.wav");

    const std::string longName(60, 'a');
    CSfxDef cut;
    cut.Init(longName.c_str(), 1.0f, true, true);
    EXPECT_EQ(std::string(cut.GetName()), std::string(47, 'a'));

    CBlock block;
    block.AddString("sfxName", "engine.wav");
    block.AddFloat("sfxVolume", 0.5f);
    block.AddBool("loopSfx", true);
    block.AddBool("screenClip", false);
    CSfxDef read;
    read.Read(block);
    EXPECT_TRUE(read.IsLoaded());
    EXPECT_STREQ(read.GetName(), "engine.wav");
    EXPECT_FLOAT_EQ(read.GetVolume(), 0.5f);
    EXPECT_TRUE(read.GetLoop());
    EXPECT_FALSE(read.GetAllowMultiple());
    EXPECT_FALSE(read.GetScreenClip());

    CBlock nameless;
    nameless.AddFloat("sfxVolume", 0.5f);
    CSfxDef unread;
    unread.Read(nameless);
    EXPECT_FALSE(unread.IsLoaded());
    EXPECT_FLOAT_EQ(unread.GetVolume(), 1.0f);

    m_services.m_options.m_audioDisabled = true;
    const size_t loads = m_audio.m_loaded.size();
    CSfxDef silent;
    silent.Init("alarm.wav", 1.0f, false, false);
    silent.Read(block);
    EXPECT_FALSE(silent.IsLoaded());
    EXPECT_EQ(m_audio.m_loaded.size(), loads);
    m_services.m_options.m_audioDisabled = false;

    const int32_t sample = read.GetSample();
    read.Unload();
    EXPECT_EQ(m_audio.m_released.back(), sample);
    EXPECT_EQ(read.GetSample(), -1);
    EXPECT_FALSE(read.IsLoaded());
}

TEST_F(SfxTest, StartsOfOneDefinitionAreAtLeast50MsApart)
{
    CSfxEmitter first;
    CSfxEmitter second;
    first.SetSfx(&m_def);
    second.SetSfx(&m_def);
    first.Play(false, nullptr);
    second.Play(false, nullptr);
    EXPECT_EQ(m_audio.m_plays.size(), 1u);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());

    // One frame (40 ms) later it is still too soon; two frames later it starts.
    Frame();
    second.Play(false, nullptr);
    EXPECT_EQ(m_audio.m_plays.size(), 1u);
    Frame();
    second.Play(false, nullptr);
    EXPECT_EQ(m_audio.m_plays.size(), 2u);

    // While the game is paused the game clock stands still: no further start.
    CSfxEmitter third;
    third.SetSfx(&m_def);
    m_pGame->SetPaused(true);
    for (int i = 0; i < 5; ++i)
        Frame([&] { third.Play(false, nullptr); });
    EXPECT_EQ(m_audio.m_plays.size(), 2u);
    m_pGame->SetPaused(false);
}

TEST_F(SfxTest, SingleAndMultipleInstances)
{
    CSfxEmitter single;
    single.SetSfx(&m_def);
    for (int i = 0; i < 3; ++i)
        Frame([&] { single.Play(false, nullptr); });
    EXPECT_EQ(m_audio.m_plays.size(), 1u);

    // A one-shot that allows several instances: each request starts a channel and lets the
    // previous one play out on its own.
    CSfxDef shot;
    shot.Init("shot.wav", 1.0f, false, true);
    CSfxEmitter gun;
    gun.SetSfx(&shot);
    Frame([&] { gun.Play(false, nullptr); });
    const int32_t firstChannel = gun.GetChannel();
    Frame();
    Frame([&] { gun.Play(false, nullptr); });
    EXPECT_NE(gun.GetChannel(), firstChannel);
    EXPECT_EQ(m_audio.m_channels[firstChannel].m_callback, nullptr);
    EXPECT_TRUE(m_audio.m_channels[firstChannel].m_busy);
    EXPECT_EQ(m_pGame->GetFadingCount(), 0u);

    // A looped one: the previous loop would sound for ever without its owner, so it fades.
    CSfxDef hum;
    hum.Init("hum.wav", 1.0f, true, true);
    CSfxEmitter engine;
    engine.SetSfx(&hum);
    Frame([&] { engine.Play(false, nullptr); });
    const int32_t loopChannel = engine.GetChannel();
    Frame();
    Frame([&] { engine.Play(false, nullptr); });
    EXPECT_NE(engine.GetChannel(), loopChannel);
    EXPECT_EQ(m_pGame->GetFadingCount(), 1u);
    for (int i = 0; i < 21; ++i)
        Frame([&] { m_pGame->FadeSounds(); });
    EXPECT_FALSE(m_audio.m_channels[loopChannel].m_busy);
    EXPECT_TRUE(m_audio.m_channels[engine.GetChannel()].m_busy);
}

TEST_F(SfxTest, PlayingOnlyWhenTheEngineStartedTheSound)
{
    CSfxEmitter emitter;
    emitter.SetSfx(&m_def);
    m_audio.m_failPlay = true;
    emitter.Play(false, nullptr);
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_EQ(emitter.GetChannel(), -1);

    // Not playing, so the next request (past the start limit) is not refused as a repeat.
    m_audio.m_failPlay = false;
    Frame();
    Frame();
    emitter.Play(false, nullptr);
    EXPECT_TRUE(emitter.IsPlaying());

    // The sound ends by itself.
    m_audio.EndChannel(emitter.GetChannel());
    EXPECT_FALSE(emitter.IsPlaying());
    EXPECT_EQ(emitter.GetChannel(), -1);
}

TEST_F(SfxTest, ScreenClipHasItsMarginOnlyLeftAndAbove)
{
    struct Case
    {
        const char* name;
        CVector2 position;
        bool startsWithClip;
    };
    // View (1000, 1000), screen 640 by 480.
    const Case cases[] = {
        {"601 left of the left edge", {399.0f, 1100.0f}, false},
        {"600 left of the left edge", {400.0f, 1100.0f}, true},
        {"just beyond the right edge", {1641.0f, 1100.0f}, false},
        {"on the right edge", {1640.0f, 1100.0f}, true},
        {"601 above the top", {1100.0f, 399.0f}, false},
        {"just below the bottom", {1100.0f, 1481.0f}, false},
        {"on screen", {1100.0f, 1100.0f}, true},
    };
    for (bool clip : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << (clip ? " clipped" : " unclipped"));
            CBlock block;
            block.AddString("sfxName", "blip.wav");
            block.AddBool("screenClip", clip);
            CSfxDef def;
            def.Read(block);
            CSfxEmitter emitter;
            emitter.SetSfx(&def);
            emitter.Play(false, &c.position);
            EXPECT_EQ(emitter.IsPlaying(), !clip || c.startsWithClip);
        }
    }
}

TEST_F(SfxTest, PositionalVolumeFallsWithDistance)
{
    CSfxDef hum;
    hum.Init("hum.wav", 0.8f, true, false);
    struct Case
    {
        float distance;
        float volume;
    };
    const Case cases[] = {{0.0f, 0.8f}, {299.0f, 0.8f}, {650.0f, 0.4f}, {1000.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        // Without screen clipping, so that the sound starts wherever it is.
        CBlock block;
        block.AddString("sfxName", "hum.wav");
        block.AddFloat("sfxVolume", 0.8f);
        block.AddBool("loopSfx", true);
        block.AddBool("screenClip", false);
        CSfxDef def;
        def.Read(block);
        CSfxEmitter emitter;
        emitter.SetSfx(&def);
        emitter.UpdatePositional(m_centre + CVector2(c.distance, 0.0f));
        ASSERT_NE(emitter.GetChannel(), -1);
        EXPECT_NEAR(m_audio.m_channels[emitter.GetChannel()].m_volume, c.volume, 1e-4f);
        EXPECT_TRUE(m_audio.m_plays.back().m_looped);
    }

    // Beyond 1000 units a playing sound goes to the fading list.
    CSfxEmitter far;
    far.SetSfx(&hum);
    Frame();
    Frame();
    far.UpdatePositional(m_centre);
    const int32_t channel = far.GetChannel();
    ASSERT_NE(channel, -1);
    far.UpdatePositional(m_centre + CVector2(0.0f, 1000.5f));
    EXPECT_EQ(far.GetChannel(), -1);
    EXPECT_FALSE(far.IsPlaying());
    EXPECT_EQ(m_pGame->GetFadingCount(), 1u);
    EXPECT_EQ(m_audio.m_channels[channel].m_callback, nullptr);
}

TEST_F(SfxTest, StopReplayAndDestruction)
{
    auto emitter = std::make_unique<CSfxEmitter>();
    emitter->SetSfx(&m_def);
    emitter->Play(false, nullptr);
    const int32_t channel = emitter->GetChannel();
    emitter->Replay(nullptr);
    EXPECT_EQ(m_audio.m_restarted.back(), channel);
    EXPECT_EQ(m_audio.m_plays.size(), 1u);

    emitter->StopNow();
    EXPECT_EQ(m_audio.m_stopped.back(), channel);
    EXPECT_FALSE(emitter->IsPlaying());
    // Replay of a stopped emitter plays anew (past the start limit).
    Frame();
    Frame();
    emitter->Replay(nullptr);
    EXPECT_EQ(m_audio.m_plays.size(), 2u);

    emitter->Stop();
    EXPECT_EQ(m_pGame->GetFadingCount(), 1u);
    EXPECT_EQ(emitter->GetChannel(), -1);

    Frame();
    Frame();
    emitter->Play(false, nullptr);
    const int32_t last = emitter->GetChannel();
    emitter.reset();
    EXPECT_EQ(m_audio.m_stopped.back(), last);
}

TEST_F(SfxTest, FadingStepsDownAndLeavesReusedChannelsAlone)
{
    CRecordingAudio::CChannel& a = m_audio.m_channels[0];
    a.m_busy = true;
    a.m_volume = 0.07f;
    a.m_serial = 5;
    m_pGame->AddFadingChannel(0, 5);
    m_pGame->FadeSounds();
    EXPECT_NEAR(a.m_volume, 0.02f, 1e-6f);
    EXPECT_TRUE(a.m_busy);
    m_pGame->FadeSounds();
    EXPECT_FALSE(a.m_busy);
    EXPECT_EQ(m_pGame->GetFadingCount(), 0u);

    // A channel whose volume can no longer be set is stopped at once.
    CRecordingAudio::CChannel& b = m_audio.m_channels[1];
    b.m_busy = true;
    b.m_volume = 1.0f;
    m_pGame->AddFadingChannel(1, b.m_serial);
    m_audio.m_failSetVolume = true;
    m_pGame->FadeSounds();
    m_audio.m_failSetVolume = false;
    EXPECT_FALSE(b.m_busy);
    EXPECT_EQ(m_pGame->GetFadingCount(), 0u);

    // A fading channel that ends and carries a new sound before the fade is over: the new
    // sound is not touched.
    CSfxEmitter emitter;
    emitter.SetSfx(&m_def);
    emitter.Play(false, nullptr);
    const int32_t channel = emitter.GetChannel();
    emitter.FadeOut();
    m_audio.EndChannel(channel);
    CSfxDef other;
    other.Init("other.wav", 0.9f, false, false);
    CSfxEmitter newcomer;
    newcomer.SetSfx(&other);
    newcomer.Play(false, nullptr);
    ASSERT_EQ(newcomer.GetChannel(), channel);
    for (int i = 0; i < 5; ++i)
        m_pGame->FadeSounds();
    EXPECT_FLOAT_EQ(m_audio.m_channels[channel].m_volume, 0.9f);
    EXPECT_TRUE(m_audio.m_channels[channel].m_busy);
    EXPECT_EQ(m_pGame->GetFadingCount(), 0u);

    // Two channels fading side by side step down once per frame each, also in the frame
    // in which one of them finishes.
    CRecordingAudio::CChannel& c = m_audio.m_channels[7];
    CRecordingAudio::CChannel& d = m_audio.m_channels[8];
    c = CRecordingAudio::CChannel{true, 0.03f, 1, nullptr, nullptr};
    d = CRecordingAudio::CChannel{true, 0.5f, 1, nullptr, nullptr};
    m_pGame->AddFadingChannel(7, 1);
    m_pGame->AddFadingChannel(8, 1);
    m_pGame->FadeSounds();
    EXPECT_FALSE(c.m_busy);
    EXPECT_NEAR(d.m_volume, 0.45f, 1e-6f);
}
} // namespace
