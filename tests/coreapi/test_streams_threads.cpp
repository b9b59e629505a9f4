// The music and voice streams with their threads, on a device the test mixes by hand: what
// reaches the ring is compared byte for byte with the decoded file, while the test steps the
// play cursor and waits for the thread to refill behind it.
#include "audiofixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "deadline.h"
#include "file.h"
#include "oggdecoder.h"
#include "streamingsound.h"

namespace
{
constexpr uint32_t kRing = CStreamingSound::kRingBytes;

class StreamTest : public CAudioFixture
{
protected:
    // Waits until the condition holds, at most five seconds.
    template <class Condition>
    static bool WaitFor(Condition condition)
    {
        for (int i = 0; i < 5000; ++i)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    // The whole file as the decoder gives it, in the ring's layout.
    static std::vector<uint8_t> Decoded(const std::string& path, int32_t ringChannels)
    {
        std::vector<uint8_t> bytes;
        std::unique_ptr<CFile> file = CreateFileObject();
        EXPECT_TRUE(file->Open("", path.c_str(), FILE_READ));
        COggDecoder decoder;
        EXPECT_TRUE(decoder.Open(std::move(file)));
        uint8_t chunk[COggDecoder::kMaxReadBytes];
        for (;;)
        {
            const int32_t got = decoder.Read(chunk, sizeof chunk, ringChannels, false);
            EXPECT_GE(got, 0);
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        return bytes;
    }

    static uint32_t PlayCursor(CStreamingSound& stream)
    {
        uint32_t cursor = 0;
        stream.GetBuffer()->GetCurrentPosition(cursor);
        return cursor;
    }

    // Bytes ahead of the play cursor that the thread has written: up to the write cursor, the
    // whole ring when the two meet.
    static uint32_t Ahead(CStreamingSound& stream)
    {
        const uint32_t play = PlayCursor(stream);
        const uint32_t write = stream.GetWriteCursor();
        return write == play ? kRing : (write + kRing - play) % kRing;
    }

    // Plays the ring on for bytes of its frames, keeping what the play cursor passed over.
    // Each step reads the frames ahead of the cursor once the thread has written them, then
    // mixes exactly as many output frames as move the cursor over them.
    bool Capture(CStreamingSound& stream, uint32_t bytes, std::vector<uint8_t>& captured)
    {
        CSoundBuffer& ring = *stream.GetBuffer();
        const uint32_t block = static_cast<uint32_t>(ring.GetFormat().GetBlockAlign());
        const uint32_t step = 2048 - 2048 % block;
        const uint32_t outputPerRingFrame = static_cast<uint32_t>(s_device->GetOutputRate()) / ring.GetFrequency();
        while (bytes > 0)
        {
            const uint32_t chunk = std::min(step, bytes - bytes % block);
            if (chunk == 0)
                return true;
            // More than the chunk: a cursor that caught up with the writer would leave the ring
            // looking full to the thread (play and write cursors meet both when the ring is full
            // and when it has run dry), which a real device never lets happen.
            if (!WaitFor([&] { return ring.IsPlaying() && Ahead(stream) > chunk; }))
                return false;
            const uint32_t play = PlayCursor(stream);
            uint8_t* part1 = nullptr;
            uint8_t* part2 = nullptr;
            uint32_t size1 = 0;
            uint32_t size2 = 0;
            if (!ring.Lock(play, chunk, part1, size1, part2, size2))
                return false;
            captured.insert(captured.end(), part1, part1 + size1);
            if (part2 != nullptr)
                captured.insert(captured.end(), part2, part2 + size2);
            ring.Unlock();
            Render(chunk / block * outputPerRingFrame);
            EXPECT_EQ(PlayCursor(stream), (play + chunk) % kRing);
            bytes -= chunk;
        }
        return true;
    }
};

TEST_F(StreamTest, MusicReachesTheRingByteForByteAcrossTheWrap)
{
    CCoreAudio& audio = StartEngine();
    CStreamingSound& music = *audio.GetMusicStream();
    EXPECT_TRUE(audio.IsMusicFinished()) << "idle before any music";
    const std::string path = WriteOgg("track.ogg", 2, 44100, 0.6f);
    const std::vector<uint8_t> expected = Decoded(path, 2);
    ASSERT_GT(expected.size(), 6u * kRing) << "long enough to wrap several times";

    ASSERT_TRUE(audio.PlayMusic(path.c_str()));
    EXPECT_FALSE(audio.PlayMusic(path.c_str())) << "busy while a file plays";
    EXPECT_FALSE(audio.IsMusicFinished());
    ASSERT_TRUE(WaitFor([&] { return music.GetBuffer()->IsPlaying(); }));
    EXPECT_EQ(music.GetBuffer()->GetVolume(), CCoreAudio::StreamVolumeToDevice(audio.GetMusicGain()));

    std::vector<uint8_t> captured;
    ASSERT_TRUE(Capture(music, static_cast<uint32_t>(expected.size()), captured));
    ASSERT_EQ(captured.size(), expected.size() - expected.size() % 4);
    EXPECT_TRUE(std::equal(captured.begin(), captured.end(), expected.begin()));

    // The end of the file leaves the stream idle and playing silence; the next file may start.
    ASSERT_TRUE(WaitFor([&] { return audio.IsMusicFinished(); }));
    std::vector<uint8_t> after;
    ASSERT_TRUE(Capture(music, kRing, after));

    EXPECT_EQ(std::count(after.begin(), after.end(), 0), static_cast<long>(after.size()));
    EXPECT_TRUE(audio.PlayMusic(path.c_str()));
}

TEST_F(StreamTest, TheRingBeyondAFilesEndFallsSilentAtOnce)
{
    // What the ring held before (here a marked pattern) must not play again after a short file:
    // the silence behind the file's end is written before the cursor can reach it, not only
    // when a quarter more of the ring has played.
    CCoreAudio& audio = StartEngine();
    CStreamingSound& music = *audio.GetMusicStream();
    CSoundBuffer& ring = *music.GetBuffer();
    const std::string path = WriteOgg("short.ogg", 2, 44100, 0.05f);
    const std::vector<uint8_t> expected = Decoded(path, 2);
    ASSERT_LT(expected.size(), static_cast<size_t>(kRing) - 1024) << "shorter than the ring";
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    ASSERT_TRUE(ring.Lock(0, kRing, part1, size1, part2, size2));
    std::fill(part1, part1 + size1, uint8_t{0x55});
    ring.Unlock();

    ASSERT_TRUE(audio.PlayMusic(path.c_str()));
    // Nothing is mixed, so the play cursor stays where the file starts.
    const auto silentAfterTheFile = [&] {
        uint8_t* bytes = nullptr;
        uint8_t* unused = nullptr;
        uint32_t size = 0;
        uint32_t unusedSize = 0;
        if (!ring.Lock(0, kRing, bytes, size, unused, unusedSize))
            return false;
        const bool silent = std::all_of(bytes + expected.size(), bytes + size, [](uint8_t b) { return b == 0; });
        const bool file = std::equal(expected.begin(), expected.end(), bytes);
        ring.Unlock();
        return silent && file;
    };
    EXPECT_TRUE(WaitFor(silentAfterTheFile));
    EXPECT_EQ(PlayCursor(music), 0u);
}

TEST_F(StreamTest, A22050HzMonoFilePlaysAtItsRateInTheStereoRing)
{
    CCoreAudio& audio = StartEngine();
    CStreamingSound& music = *audio.GetMusicStream();
    const std::string path = WriteOgg("mono.ogg", 1, 22050, 0.5f);
    const std::vector<uint8_t> expected = Decoded(path, 2);
    const std::vector<uint8_t> monoFrames = Decoded(path, 1);
    ASSERT_EQ(expected.size(), monoFrames.size() * 2) << "each mono sample on both sides";
    for (size_t i = 0; i < monoFrames.size(); i += 2)
    {
        ASSERT_EQ(expected[i * 2], monoFrames[i]);
        ASSERT_EQ(expected[i * 2 + 2], monoFrames[i]);
    }

    ASSERT_TRUE(audio.PlayMusic(path.c_str()));
    EXPECT_EQ(music.GetBuffer()->GetFrequency(), 22050u) << "not at double speed";
    std::vector<uint8_t> captured;
    ASSERT_TRUE(Capture(music, static_cast<uint32_t>(expected.size()), captured));
    EXPECT_TRUE(std::equal(captured.begin(), captured.end(), expected.begin()));
}

TEST_F(StreamTest, OnlyFilesOf44100Or22050HzAreAccepted)
{
    CCoreAudio& audio = StartEngine();
    EXPECT_FALSE(audio.PlayMusic(WriteOgg("fast.ogg", 2, 48000, 0.2f).c_str()));
    EXPECT_FALSE(audio.PlayMusic(WriteWave("notogg.wav").c_str()));
    EXPECT_FALSE(audio.PlayMusic(m_folder.File("missing.ogg").c_str()));
    EXPECT_TRUE(audio.IsMusicFinished()) << "still idle";
    EXPECT_TRUE(audio.PlayMusic(WriteOgg("ok.ogg", 2, 44100, 0.2f).c_str()));
}

TEST_F(StreamTest, StopThenPlayInOneFramePlaysTheNewFile)
{
    CCoreAudio& audio = StartEngine();
    const std::string first = WriteOgg("first.ogg", 2, 44100, 0.5f);
    const std::string second = WriteOgg("second.ogg", 1, 22050, 1.0f);
    ASSERT_TRUE(audio.PlayMusic(first.c_str()));
    std::vector<uint8_t> ignored;
    ASSERT_TRUE(Capture(*audio.GetMusicStream(), 3 * kRing, ignored));

    // The play list's change of track: the old thread is still ending when the next file is asked for.
    audio.StopMusic();
    ASSERT_TRUE(audio.PlayMusic(second.c_str()));
    const std::vector<uint8_t> expected = Decoded(second, 2);
    std::vector<uint8_t> captured;
    ASSERT_GT(expected.size(), 4u * kRing);
    ASSERT_TRUE(Capture(*audio.GetMusicStream(), 4 * kRing, captured));
    EXPECT_TRUE(std::equal(captured.begin(), captured.end(), expected.begin()));
    EXPECT_FALSE(audio.IsMusicFinished());

    // An end asked for and a new file in the same frame: the new file plays too.
    audio.GetMusicStream()->End();
    ASSERT_TRUE(audio.PlayMusic(first.c_str()));
    const std::vector<uint8_t> again = Decoded(first, 2);
    // What was already in the ring of the old file plays out first; the new file follows.
    std::vector<uint8_t> ring;
    ASSERT_TRUE(Capture(*audio.GetMusicStream(), 6 * kRing, ring));
    const auto found = std::search(ring.begin(), ring.end(), again.begin(), again.begin() + 4096);
    EXPECT_NE(found, ring.end()) << "the new file's start follows in the ring";
}

TEST_F(StreamTest, MusicLevelZeroPausesAndKeepsThePosition)
{
    CCoreAudio& audio = StartEngine();
    CStreamingSound& music = *audio.GetMusicStream();
    const std::string path = WriteOgg("track.ogg", 2, 44100, 0.5f);
    const std::vector<uint8_t> expected = Decoded(path, 2);
    ASSERT_TRUE(audio.PlayMusic(path.c_str()));
    std::vector<uint8_t> captured;
    ASSERT_TRUE(Capture(music, 2 * kRing + 4000, captured));

    audio.SetMusicVolume(0);
    ASSERT_TRUE(WaitFor([&] { return music.IsPaused(); }));
    EXPECT_FALSE(music.GetBuffer()->IsPlaying());
    const uint32_t cursor = PlayCursor(music);
    const std::vector<int16_t> quiet = Render(20000);
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), 0), static_cast<long>(quiet.size()));
    EXPECT_EQ(PlayCursor(music), cursor);

    audio.SetMusicVolume(4);
    ASSERT_TRUE(WaitFor([&] { return music.GetBuffer()->IsPlaying(); }));
    ASSERT_TRUE(Capture(music, static_cast<uint32_t>(expected.size() - captured.size()), captured));
    EXPECT_TRUE(std::equal(captured.begin(), captured.end(), expected.begin())) << "on from the same point";
}

TEST_F(StreamTest, SpeechPlaysInTheMonoRingAndStopsAtOnce)
{
    CCoreAudio& audio = StartEngine();
    CStreamingSound& voice = *audio.GetVoiceStream();
    ASSERT_EQ(voice.GetBuffer()->GetFormat().channels, 1);
    const std::string path = WriteOgg("line.ogg", 2, 44100, 0.3f);
    const std::vector<uint8_t> expected = Decoded(path, 1);
    ASSERT_TRUE(audio.PlayVoice(path.c_str()));
    std::vector<uint8_t> captured;
    ASSERT_TRUE(Capture(voice, kRing + 2000, captured));
    EXPECT_TRUE(std::equal(captured.begin(), captured.end(), expected.begin()));

    // An end lets what the ring holds play out, then silence follows.
    audio.EndVoice();
    ASSERT_TRUE(WaitFor([&] { return voice.IsIdle(); }));
    const size_t heard = captured.size();
    ASSERT_TRUE(Capture(voice, 2 * kRing, captured));
    const std::vector<uint8_t> silence(64, 0);
    const auto firstSilence = std::search(captured.begin() + static_cast<long>(heard), captured.end(),
                                          silence.begin(), silence.end());
    ASSERT_LE(firstSilence - captured.begin(), static_cast<long>(expected.size()));
    EXPECT_TRUE(std::equal(captured.begin(), firstSilence, expected.begin())) << "the written part plays out";
    EXPECT_GT(firstSilence - captured.begin(), static_cast<long>(heard));
    EXPECT_EQ(std::count(captured.end() - kRing, captured.end(), 0), static_cast<long>(kRing)) << "then silence";

    ASSERT_TRUE(audio.PlayVoice(path.c_str()));
    ASSERT_TRUE(WaitFor([&] { return !voice.IsIdle() && Ahead(voice) > 4096; }));
    audio.StopVoice();
    EXPECT_TRUE(voice.IsIdle());
    EXPECT_FALSE(voice.GetBuffer()->IsPlaying());
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    ASSERT_TRUE(voice.GetBuffer()->Lock(0, kRing, part1, size1, part2, size2));
    EXPECT_EQ(std::count(part1, part1 + size1, 0), static_cast<long>(kRing)) << "the whole ring is silent";
    voice.GetBuffer()->Unlock();
    EXPECT_TRUE(audio.PlayVoice(path.c_str()));
}

TEST_F(StreamTest, TheThreadSleepsUntilAQuarterOfTheRingHasPlayedOrItIsAsked)
{
    // It once woke every millisecond to look at the cursor: about 940 passes a second per
    // stream, half of a played level's CPU. Now it passes when the device has played a quarter of
    // the ring, or when asked.
    CCoreAudio& audio = StartEngine();
    CStreamingSound& music = *audio.GetMusicStream();
    const std::string path = WriteOgg("long.ogg", 2, 44100, 3.0f);
    ASSERT_TRUE(audio.PlayMusic(path.c_str()));
    ASSERT_TRUE(WaitFor([&] { return music.GetBuffer()->IsPlaying(); }));
    // The passes that start the ring (the request's wake-up among them) come to an end.
    uint32_t settled = music.GetPassCount();
    ASSERT_TRUE(WaitFor([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const uint32_t now = music.GetPassCount();
        const bool same = now == settled;
        settled = now;
        return same;
    }));

    // Left alone with nothing played, it stays asleep (polling, it made 200 passes in this time).
    const uint32_t asleep = music.GetPassCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(music.GetPassCount(), asleep);

    // Two seconds of music: one pass per quarter of the ring's 93 ms, some forty-three a second,
    // with the ring refilled behind the cursor all along.
    std::vector<uint8_t> captured;
    const uint32_t twoSeconds = 2u * 44100u * 4u;
    ASSERT_TRUE(Capture(music, twoSeconds, captured));
    const uint32_t passes = music.GetPassCount() - asleep;
    // At most one pass per quarter ring played (two wake-ups that meet fold into one pass).
    EXPECT_GT(passes, 0u);
    EXPECT_LE(passes, twoSeconds / CStreamingSound::kWakeBytes + 4);
    const std::vector<uint8_t> decoded = Decoded(path, 2);
    ASSERT_GE(decoded.size(), twoSeconds);
    EXPECT_EQ(captured, std::vector<uint8_t>(decoded.begin(), decoded.begin() + twoSeconds));

    // A request wakes it at once.
    const uint32_t before = music.GetPassCount();
    audio.StopMusic();
    EXPECT_TRUE(WaitFor([&] { return music.GetPassCount() > before; }));
}

TEST_F(StreamTest, ShutdownJoinsBothThreads)
{
    // A thread asleep until a quarter of the ring has played, and not woken to end, would keep
    // the join waiting for ever: nothing here plays the ring.
    const CDeadline deadline("ending the streams' threads");
    {
        CCoreAudio& audio = StartEngine();
        ASSERT_TRUE(WaitFor([] { return CStreamingSound::GetLiveThreadCount() == 2; }));
        ASSERT_TRUE(audio.PlayMusic(WriteOgg("a.ogg", 2, 44100, 0.3f).c_str()));
        ASSERT_TRUE(audio.PlayVoice(WriteOgg("b.ogg", 1, 22050, 0.3f).c_str()));
        audio.Shutdown();
        EXPECT_EQ(CStreamingSound::GetLiveThreadCount(), 0);
        EXPECT_EQ(audio.GetMusicStream(), nullptr);
        EXPECT_TRUE(audio.IsMusicThreadStopped());
        const std::string log = m_debugOutput.GetText();
        EXPECT_NE(log.find("Stopping streaming thread\nStopping streaming thread\n"), std::string::npos) << log;
    }
    // A killed stream whose thread was never waited for is joined before it goes.
    {
        CCoreAudio& audio = StartEngine();
        ASSERT_TRUE(audio.PlayMusic(WriteOgg("c.ogg", 2, 44100, 0.3f).c_str()));
        EXPECT_FALSE(audio.IsMusicFinished());
        audio.StopMusic();
        ASSERT_TRUE(WaitFor([&] { return audio.IsMusicThreadStopped(); }));
        EXPECT_TRUE(audio.IsMusicFinished()) << "finished once its thread has ended";
        audio.KillVoice();
        m_audio.reset();
        EXPECT_EQ(CStreamingSound::GetLiveThreadCount(), 0);
    }
}
} // namespace
