// The shell with the real audio engine on SDL's "disk" driver, which writes what it played to a
// file: a sound effect of the game core goes through the audio interface, the engine and the
// sound layer to the output, and the samples in the file are the wave's, at the channel's volume.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "appfixture.h"
#include "application.h"
#include "capturedaudio.h"
#include "audioservice.h"
#include "console.h"
#include "coreaudio.h"
#include "game.h"
#include "sfxdef.h"
#include "sfxemitter.h"
#include "sounddevice.h"
#include "standins.h"

namespace
{
class CAudioWiringFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellAudio> CreateAudio() override { return MakeAudioService(); }
};

class AudioWiringTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        m_pCapture = std::make_unique<CDiskAudioCapture>(m_folder + "/played.raw");
        SetServiceFactory(&m_factory);
    }
    void TearDown() override
    {
        SetServiceFactory(nullptr);
        m_pCapture.reset();
        CShellTest::TearDown();
    }

    // Frames of the shell while real time passes, so that the output plays on.
    static void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            ASSERT_TRUE(AppFrame());
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    }

    CAudioWiringFactory m_factory;
    std::unique_ptr<CDiskAudioCapture> m_pCapture;
};

TEST_F(AudioWiringTest, ASoundEffectOfTheGameReachesTheOutput)
{
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    ASSERT_NE(g_pAudio, nullptr);
    EXPECT_TRUE(g_pAudio->IsStarted());
    const std::string log = ReadFile(m_folder + "/console.log");
    EXPECT_NE(log.find("\nStarting audio subsystem\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nSound system started - dsound\n"), std::string::npos) << log;

    // The ship's alarm, as the game core plays it. Game time must pass the start interval first.
    RunFrames(2);
    CSfxDef alarm;
    alarm.Init("data/sfx/misc/alarm.wav", 0.85f, false, false);
    ASSERT_GE(alarm.GetSample(), 0);
    CSfxEmitter emitter;
    emitter.SetSfx(&alarm);
    // Started paused, given the volume every frame gives it, then started from its beginning.
    emitter.Play(true, nullptr);
    ASSERT_NE(emitter.GetChannel(), -1);
    GetAudio()->ApplyVolumes();
    emitter.Replay(nullptr);
    // The output plays in real time: frames run until the sound's end reaches the emitter.
    for (int frame = 0; frame < 150 && emitter.IsPlaying(); ++frame)
        RunFrames(1);
    EXPECT_FALSE(emitter.IsPlaying()) << "the end of the sound reached the emitter";
    RunFrames(2);
    // A first run's configuration asks for 22050 Hz output (a_outputFrequencyId 1).
    const int32_t outputRate = g_pAudio->GetDevice()->GetOutputRate();
    EXPECT_EQ(outputRate, 22050);
    AppShutdown();
    EXPECT_EQ(g_pAudio, nullptr);

    // What was played: 16-bit stereo at the output's rate; the alarm is mono at 22050 Hz, so at
    // 44100 Hz every second output frame would lie half-way between two of its samples.
    const std::vector<int16_t> left = m_pCapture->ReadLeft();
    ASSERT_GT(left.size(), static_cast<size_t>(outputRate / 4)) << "at least a quarter of a second was captured";
    const std::vector<int16_t> wave = ReadWaveSamples(m_folder + "/data/sfx/misc/alarm.wav");
    ASSERT_GT(wave.size(), 10000u);
    EXPECT_TRUE(OutputHoldsWave(left, wave, CCoreAudio::ChannelVolumeToDevice(0.85f, 1.0f), outputRate))
        << "the alarm's samples at volume 0.85 are in the output";
}
} // namespace
