// The audio engine on a hand-mixed device: settings, levels and their conversions, the sample
// table and its wave reader, channels with priorities and end callbacks, and restarts.
#include "audiofixture.h"

#include <cstring>

#include "blocktree.h"
#include "console.h"
#include "file.h"
#include "oggdecoder.h"

namespace
{
class CoreAudioTest : public CAudioFixture
{
};

// Each row fixes what a channel's volume and an effects gain become on the device. The render
// checks below read a device value v as the amplitude factor 10^(v/2000), so 0 is full level and
// -10000 is silence.
TEST_F(CoreAudioTest, LevelsBecomeDeviceVolumesAsTheTableSays)
{
    const struct
    {
        float volume;
        float gain;
        // The value a sound starts at runs from -3000 to 0 with volume times gain. 0.5 x 1 gives
        // -1500, 1 x 2/3 gives -1000, and 0.25 with level 6's gain gives -2666. A product of zero
        // or 1e-7 drops to -10000 rather than -3000.
        int32_t start;
        // The value set once the sound runs follows the volume alone over -10000..0, whatever the
        // nonzero gain: 0.5 gives -5000 and 0.25 gives -7500. A zero or 1e-7 gain still forces
        // -10000.
        int32_t set;
    } kChannels[] = {
        {1.0f, 1.0f, 0, 0},
        {0.0f, 1.0f, -3000, -10000},
        {0.5f, 1.0f, -1500, -5000},
        {1.0f, CCoreAudio::FxGainOfLevel(9), -1000, 0},
        {0.25f, CCoreAudio::FxGainOfLevel(6), -2666, -7500},
        {1.0f, CCoreAudio::FxGainOfLevel(0), -10000, -10000}, // effects level 0 is silence
        {1.0f, 1e-7f, -10000, -10000},
    };
    for (const auto& c : kChannels)
    {
        EXPECT_EQ(CCoreAudio::StartVolumeToDevice(c.volume, c.gain), c.start) << c.volume << " " << c.gain;
        EXPECT_EQ(CCoreAudio::ChannelVolumeToDevice(c.volume, c.gain), c.set) << c.volume << " " << c.gain;
    }

    // Music spans -3000 at level 0 to -1000 at level 9, while voice reaches 0 at level 9 and -2000
    // at level 3.
    const struct
    {
        float gain;
        int32_t device;
    } kStreams[] = {
        {CCoreAudio::MusicGainOfLevel(9), -1000},
        {CCoreAudio::MusicGainOfLevel(0), -3000},
        {CCoreAudio::VoiceGainOfLevel(9), 0},
        {CCoreAudio::VoiceGainOfLevel(3), -2000},
    };
    for (const auto& c : kStreams)
        EXPECT_EQ(CCoreAudio::StreamVolumeToDevice(c.gain), c.device) << c.gain;

    // The two ends of the pan are not mirror images: full left gives -2999 and full right gives
    // 3000.
    EXPECT_EQ(CCoreAudio::PanToDevice(-1.0f), -2999);
    EXPECT_EQ(CCoreAudio::PanToDevice(0.0f), 0);
    EXPECT_EQ(CCoreAudio::PanToDevice(1.0f), 3000);
    // The effects gain at level 9 is 2/3, not 1, which is why full volume at level 9 starts at
    // -1000 in the table above.
    EXPECT_FLOAT_EQ(CCoreAudio::FxGainOfLevel(9), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(CCoreAudio::VoiceGainOfLevel(9), 1.0f);
}

// The defaults are frequency id 0, 32 channels and level 6 for effects, music and voice. A loaded
// value outside its range leaves the default in place, while the setters at the end pin a value to
// the nearest end.
TEST_F(CoreAudioTest, SettingsAreClampedToTheirRanges)
{
    const struct
    {
        const char* key;
        int32_t value;
        // The state expected after loading the single key. The rows accept channel counts 4 and 64
        // but not 3 or 100, frequency id 2 but not -1 or 5, and levels 0 and 9 but not 10, 12 or
        // -1.
        int32_t frequencyId, channels, fx, music, voice;
    } kCases[] = {
        {"a_maxSimultaneousSamples", 100, 0, 32, 6, 6, 6},
        {"a_maxSimultaneousSamples", 3, 0, 32, 6, 6, 6},
        {"a_maxSimultaneousSamples", 4, 0, 4, 6, 6, 6},
        {"a_maxSimultaneousSamples", 64, 0, 64, 6, 6, 6},
        {"a_outputFrequencyId", 5, 0, 32, 6, 6, 6},
        {"a_outputFrequencyId", -1, 0, 32, 6, 6, 6},
        {"a_outputFrequencyId", 2, 2, 32, 6, 6, 6},
        {"a_masterfxvolume", 12, 0, 32, 6, 6, 6},
        {"a_masterfxvolume", 0, 0, 32, 0, 6, 6},
        {"a_mastermusicvolume", -1, 0, 32, 6, 6, 6},
        {"a_mastermusicvolume", 9, 0, 32, 6, 9, 6},
        {"a_mastervoicevolume", 10, 0, 32, 6, 6, 6},
        {"a_mastervoicevolume", 2, 0, 32, 6, 6, 2},
    };
    for (const auto& c : kCases)
    {
        // A fresh engine for each row, so one row's accepted value cannot carry into the next;
        // LoadSettings works here without Startup.
        CCoreAudio audio;
        audio.SetDefaults();
        CBlock config;
        // Set true in every row, so the false read back after saving shows the flag is not echoed
        // from what was loaded.
        config.AddBool("a_force8bitSamples", true);
        config.AddInt(c.key, c.value);
        audio.LoadSettings(config);
        int32_t fx = 0;
        int32_t music = 0;
        int32_t voice = 0;
        audio.GetFxVolume(fx);
        audio.GetMusicVolume(music);
        audio.GetVoiceVolume(voice);
        EXPECT_EQ(audio.GetOutputFrequencyId(), c.frequencyId) << c.key << " " << c.value;
        EXPECT_EQ(audio.GetConfiguredChannelCount(), c.channels) << c.key << " " << c.value;
        EXPECT_EQ(fx, c.fx) << c.key << " " << c.value;
        EXPECT_EQ(music, c.music) << c.key << " " << c.value;
        EXPECT_EQ(voice, c.voice) << c.key << " " << c.value;
        // The voice gain follows whatever voice level ended up in effect.
        EXPECT_FLOAT_EQ(audio.GetVoiceGain(), CCoreAudio::VoiceGainOfLevel(voice));
        // A config without a_disableAudio leaves audio enabled.
        EXPECT_FALSE(audio.IsAudioDisabled());

        // Written back in a fixed order; 8-bit samples are never taken from the file.
        CBlock saved;
        audio.SaveSettings(saved);
        const char* const kKeys[] = {"a_disableAudio", "a_force8bitSamples", "a_outputFrequencyId",
                                     "a_maxSimultaneousSamples", "a_masterfxvolume", "a_mastermusicvolume",
                                     "a_mastervoicevolume"};
        // Whichever single key was loaded, the saved block holds exactly these seven keys in this
        // order.
        ASSERT_EQ(saved.GetNumChildren(), 7);
        for (int32_t i = 0; i < 7; ++i)
        {
            const CBlockNode* node = nullptr;
            ASSERT_TRUE(saved.GetChild(i, node));
            char name[CBlockNode::kNameAsciiSize];
            node->GetNameAscii(name);
            EXPECT_STREQ(name, kKeys[i]);
        }
        bool force8 = true;
        EXPECT_TRUE(saved.GetBool("a_force8bitSamples", force8));
        EXPECT_FALSE(force8);
    }

    // The level setters clamp too.
    CCoreAudio audio;
    audio.SetDefaults();
    // The setters pin 12 to 9 and -3 to 0, whereas out-of-range values loaded from a config were
    // dropped.
    audio.SetFxVolume(12);
    audio.SetMusicVolume(-3);
    int32_t fx = 0;
    int32_t music = 0;
    audio.GetFxVolume(fx);
    audio.GetMusicVolume(music);
    EXPECT_EQ(fx, 9);
    EXPECT_EQ(music, 0);
}

TEST_F(CoreAudioTest, AMusicLevelForTheMomentLeavesThePlayersLevelToBeSaved)
{
    CCoreAudio& audio = StartEngine();
    audio.SetMusicVolume(7);
    // Checks four things together: the level in effect, its gain, the player's level, and the
    // level SaveSettings writes. `when` labels each failure.
    const auto expectMusic = [&audio](int32_t inEffect, int32_t player, const char* when) {
        int32_t music = -1;
        audio.GetMusicVolume(music);
        EXPECT_EQ(music, inEffect) << when;
        EXPECT_FLOAT_EQ(audio.GetMusicGain(), CCoreAudio::MusicGainOfLevel(inEffect)) << when;
        EXPECT_EQ(audio.GetPlayerMusicLevel(), player) << when;
        CBlock saved;
        audio.SaveSettings(saved);
        int32_t written = -1;
        EXPECT_TRUE(saved.GetInt("a_mastermusicvolume", written)) << when;
        EXPECT_EQ(written, player) << when;
    };
    // A fade's step is in effect (clamped as the player's levels are), and stays so when the
    // frame applies the levels again and after a restart; the player's level is what is saved.
    audio.SetMusicLevelForNow(2);
    expectMusic(2, 7, "a fade's step");
    audio.ApplyVolumes();
    expectMusic(2, 7, "applied again");
    // A restart keeps the momentary level rather than falling back to the player's level.
    ASSERT_TRUE(audio.Restart());
    expectMusic(2, 7, "after a restart");
    // -4 is pinned to 0 as the player setters would pin it, and the player's level stays 7.
    audio.SetMusicLevelForNow(-4);
    expectMusic(0, 7, "held silent");
    // The player's choice sets both.
    audio.SetMusicVolume(5);
    expectMusic(5, 5, "chosen");
}

TEST_F(CoreAudioTest, DisabledAudioStartsSilentAndAnswersEveryRequest)
{
    CConsole console;
    // The engine logs through the global console, so the global is set before Startup and cleared
    // before the local console goes away.
    g_pConsole = &console;
    CCoreAudio audio;
    audio.SetDefaults();
    CBlock config;
    config.AddBool("a_disableAudio", true);
    audio.LoadSettings(config);
    // Startup returns true although IsStarted stays false, so a configured silence is not reported
    // as a failure.
    EXPECT_TRUE(audio.Startup());
    EXPECT_FALSE(audio.IsStarted());
    // The notice is the second-to-last console line, so Startup prints one more line after it.
    EXPECT_STREQ(console.GetLine(console.GetNumLines() - 2), "Config setting specifies disable audio");
    EXPECT_EQ(s_device, nullptr) << "no device was opened";

    int32_t sample = 7;
    // The load succeeds but yields sample -1, meaning no sample.
    EXPECT_TRUE(audio.LoadSample(WriteWave("a.wav").c_str(), sample));
    EXPECT_EQ(sample, -1);
    int32_t channel = 5;
    // The play reports success and leaves the out channel at its earlier 5.
    EXPECT_TRUE(audio.PlaySample(0, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
    EXPECT_EQ(channel, 5);
    EXPECT_TRUE(audio.PlayMusic("music/none.ogg"));
    EXPECT_TRUE(audio.PlayVoice("speech/none.ogg"));
    // With no music stream there is nothing to finish, so the answer is false.
    EXPECT_FALSE(audio.IsMusicFinished()) << "no music stream";
    // Update, ApplyVolumes and Shutdown all run here without any device.
    audio.Update();
    audio.ApplyVolumes();
    audio.Shutdown();
    g_pConsole = nullptr;
}

TEST_F(CoreAudioTest, ADeviceThatCannotBeMadeLeavesTheGameSilent)
{
    // The fixture's device refuses to be created for this case.
    s_failDevice = true;
    CCoreAudio audio;
    audio.SetDefaults();
    // Unlike configured silence, Startup returns false here, and the engine then counts as
    // disabled.
    EXPECT_FALSE(audio.Startup());
    EXPECT_FALSE(audio.IsStarted());
    EXPECT_TRUE(audio.IsAudioDisabled());
    int32_t sample = 3;
    // Requests still succeed as no-ops afterwards: the sample comes back as -1, stopping a channel
    // returns true and a channel's volume reads 0.
    EXPECT_TRUE(audio.LoadSample("x.wav", sample));
    EXPECT_EQ(sample, -1);
    EXPECT_TRUE(audio.StopChannel(2));
    EXPECT_EQ(audio.GetChannelVolume(2), 0.0f);
    EXPECT_TRUE(audio.PlayMusic("x.ogg"));
}

// What the sample table holds after loads and releases by name.
TEST_F(CoreAudioTest, SamplesAreSharedByNameWithoutCase)
{
    CCoreAudio& audio = StartEngine();
    const std::string path = WriteWave("Beep.wav");
    std::string upper = path;
    // Replaces the last eight characters, the file name "Beep.wav", so only the case of the name
    // differs.
    upper.replace(upper.size() - 8, 8, "BEEP.WAV");
    int32_t first = -1;
    int32_t second = -1;
    ASSERT_TRUE(audio.LoadSample(path.c_str(), first));
    // The second name differs only in case, so it is found without opening a file.
    ASSERT_TRUE(audio.LoadSample(upper.c_str(), second));
    // Both names share slot 0, which holds one reference count of 2.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(audio.GetSample(0).m_references, 2);
    EXPECT_EQ(audio.GetSample(0).m_rate, 22050);
    // The first release drops the count to 1, and the buffer stays while a holder remains.
    audio.ReleaseSample(0);
    EXPECT_NE(audio.GetSample(0).m_buffer, nullptr);
    // The last release frees the buffer and clears the name, so the slot reads as free.
    audio.ReleaseSample(0);
    EXPECT_EQ(audio.GetSample(0).m_buffer, nullptr);
    EXPECT_TRUE(audio.GetSample(0).m_name.empty());
    // Releasing an empty slot is ignored, and so are -1 and 80, which lie outside the 80-slot
    // table.
    audio.ReleaseSample(0);
    EXPECT_EQ(audio.GetSample(0).m_references, 0) << "no count below zero";
    audio.ReleaseSample(-1);
    audio.ReleaseSample(80);

    // A name with a byte above 127 is narrowed to a blank when compared, so it never matches.
    const std::string accented = WriteWave("caf\xe9.wav");
    int32_t a = -1;
    int32_t b = -1;
    // Two loads of the same path take two different slots, because the narrowed names never
    // compare equal.
    ASSERT_TRUE(audio.LoadSample(accented.c_str(), a));
    ASSERT_TRUE(audio.LoadSample(accented.c_str(), b));
    EXPECT_NE(a, b);
}

TEST_F(CoreAudioTest, ASoundThatDoesNotLoadIsLoggedOnceByName)
{
    CConsole console;
    g_pConsole = &console;
    CCoreAudio& audio = StartEngine();
    int32_t index = -1;
    // A missing file. The next name differs only in case and separators, yet it counts as the same
    // sound for the log.
    EXPECT_FALSE(audio.LoadSample("data\\sfx\\none.wav", index));
    EXPECT_FALSE(audio.LoadSample("DATA/SFX/NONE.WAV", index));
    // A file that exists but is not a wave.
    const std::string garbage = WriteFile("garbage.wav", std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
    EXPECT_FALSE(audio.LoadSample(garbage.c_str(), index));
    EXPECT_FALSE(audio.LoadSample(garbage.c_str(), index));
    // The logged line quotes the name as it was first asked for.
    const std::string missing = "Sound \"data\\sfx\\none.wav\" cannot be loaded as a wave file: it is not heard";
    int32_t missingLines = 0;
    int32_t garbageLines = 0;
    for (int32_t i = 0; i < console.GetNumLines(); ++i)
    {
        const std::string line = console.GetLine(i);
        // Counts exact copies of the missing-file line and any line naming garbage.wav; one line
        // per distinct sound is expected.
        missingLines += line == missing ? 1 : 0;
        garbageLines += line.find("garbage.wav\" cannot be loaded") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(missingLines, 1);
    EXPECT_EQ(garbageLines, 1);
    // Destroys the engine while the local console is still the global one.
    m_audio.reset();
    g_pConsole = nullptr;
}

TEST_F(CoreAudioTest, TheTableHoldsEightySamples)
{
    CCoreAudio& audio = StartEngine();
    for (int32_t i = 0; i < 80; ++i)
    {
        // Each file gets its own name so no load is shared, and the slots fill 0..79 in order.
        const std::string name = WriteWave("w" + std::to_string(i) + ".wav", 100, 4);
        int32_t index = -1;
        ASSERT_TRUE(audio.LoadSample(name.c_str(), index)) << i;
        EXPECT_EQ(index, i);
    }
    int32_t index = -1;
    const std::string other = WriteWave("other.wav");
    // An 81st distinct name fails and leaves the index at -1.
    EXPECT_FALSE(audio.LoadSample(other.c_str(), index));
    EXPECT_EQ(index, -1);
    // Slot 41 is freed before 17, yet the next load still takes 17.
    audio.ReleaseSample(41);
    audio.ReleaseSample(17);
    ASSERT_TRUE(audio.LoadSample(other.c_str(), index));
    EXPECT_EQ(index, 17) << "the lowest free slot";
}

TEST_F(CoreAudioTest, TheWaveReaderTakesPcmAndRefusesTheRest)
{
    // Sixteen mono 16-bit frames make 32 bytes of data.
    const std::vector<int16_t> frames(16, 1000);
    const std::vector<uint8_t> good = MakeWaveFile(frames, 1, 22050);
    // The writer's layout: RIFF header 12 bytes, "fmt " chunk at 12 (24 bytes), "data" at 36.
    auto with = [&good](size_t at, std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> copy = good;
        size_t i = at;
        for (uint8_t byte : bytes)
            copy[i++] = byte;
        return copy;
    };
    // Mixed-case marks: "riff", "wAVE" and "Fmt " are still accepted, so the marks are compared
    // without case.
    std::vector<uint8_t> lowerCase = with(0, {'r', 'i', 'f', 'f'});
    lowerCase[8] = 'w';
    lowerCase[12] = 'F';
    // Inserts an 11-byte LIST chunk of odd size 3 between fmt and data. The data mark follows
    // right after the three bytes with no pad byte, and it is still found.
    std::vector<uint8_t> extraChunk(good.begin(), good.begin() + 36);
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c'};
    extraChunk.insert(extraChunk.end(), std::begin(list), std::end(list));
    extraChunk.insert(extraChunk.end(), good.begin() + 36, good.end());
    // Offset 40 is the data chunk's size field; 0x1000 claims 4096 bytes where only 32 exist.
    std::vector<uint8_t> pastTheEnd = with(40, {0x00, 0x10, 0x00, 0x00});
    // One extra byte, and a size of 33 to cover it, leave half a frame at the end.
    std::vector<uint8_t> partialFrame = good;
    partialFrame.push_back(0x7F);
    partialFrame[40] = 33;
    // In this layout offset 40 is the LIST chunk's size field. Adding 0xFFFFFFF0 to an offset
    // would wrap past 2^32.
    std::vector<uint8_t> hugeChunk = extraChunk;
    hugeChunk[40] = 0xF0;
    hugeChunk[41] = 0xFF;
    hugeChunk[42] = 0xFF;
    hugeChunk[43] = 0xFF;
    // Keeps the 12-byte RIFF header, then a format chunk declaring 8 bytes, then the good data
    // chunk.
    std::vector<uint8_t> shortFormat(good.begin(), good.begin() + 12);
    const uint8_t fmt8[] = {'f', 'm', 't', ' ', 8, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0};
    shortFormat.insert(shortFormat.end(), std::begin(fmt8), std::end(fmt8));
    shortFormat.insert(shortFormat.end(), good.begin() + 36, good.end());

    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        // Whether FindWaveChunks and CheckWaveChunks together accept the bytes. dataSize is
        // compared only when they do.
        bool accepted;
        size_t dataSize;
    } kCases[] = {
        {"plain", good, true, 32},
        {"marks in lower case", lowerCase, true, 32},
        {"a chunk between fmt and data", extraChunk, true, 32},
        {"data running past the end is cut at the end", pastTheEnd, true, 32},
        {"a partial last frame is cut off", partialFrame, true, 33},
        {"a chunk size that would wrap stops the scan", hugeChunk, false, 0},
        {"format tag 3", with(20, {3, 0}), false, 0},
        {"three channels", with(22, {3, 0}), false, 0},
        {"24-bit samples", with(34, {24, 0}), false, 0},
        {"rate 0", with(24, {0, 0, 0, 0}), false, 0},
        {"a format chunk too short for its fields", shortFormat, false, 0},
        {"not RIFF", with(0, {'R', 'I', 'F', 'X'}), false, 0},
        {"not WAVE", with(8, {'A', 'V', 'I', ' '}), false, 0},
        {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), false, 0},
        {"empty", {}, false, 0},
    };
    for (const auto& c : kCases)
    {
        CCoreAudio::CWaveChunks chunks;
        // Find locates the chunks and Check then judges the format, so a row can fail at either
        // step.
        const bool accepted = CCoreAudio::FindWaveChunks(c.bytes.data(), c.bytes.size(), chunks) &&
                              CCoreAudio::CheckWaveChunks(chunks);
        EXPECT_EQ(accepted, c.accepted) << c.what;
        if (accepted)
        {
            EXPECT_EQ(chunks.m_dataSize, c.dataSize) << c.what;
            // Whatever size the file declares, the accepted data never reaches past the end of the
            // buffer.
            EXPECT_LE(chunks.m_dataOffset + chunks.m_dataSize, c.bytes.size()) << c.what;
        }
    }

    // Loaded, a partial last frame is cut to whole frames.
    CCoreAudio& audio = StartEngine();
    int32_t index = -1;
    // FindWaveChunks kept 33 bytes, but the loaded buffer holds 32: whole 2-byte frames only.
    ASSERT_TRUE(audio.LoadSample(WriteFile("partial.wav", partialFrame).c_str(), index));
    EXPECT_EQ(audio.GetSample(index).m_buffer->GetSize(), 32u);
    // A refused format tag and a missing file both make LoadSample return false.
    EXPECT_FALSE(audio.LoadSample(WriteFile("float.wav", with(20, {3, 0})).c_str(), index));
    EXPECT_FALSE(audio.LoadSample(m_folder.File("missing.wav").c_str(), index));
}

TEST_F(CoreAudioTest, SamplesAreStoredInTheOutputsFormat)
{
    // Eight stereo frames, with the left channel rising by 1000 per frame and the right fixed at
    // -3000.
    std::vector<int16_t> stereo;
    for (int16_t i = 0; i < 8; ++i)
    {
        stereo.push_back(static_cast<int16_t>(1000 * i));
        stereo.push_back(static_cast<int16_t>(-3000));
    }
    const std::vector<uint8_t> file = MakeWaveFile(stereo, 2, 44100);
    const struct
    {
        const char* what;
        // Capability flags taken away from the device before start-up; the stored buffer adapts to
        // whatever is left.
        uint32_t removedCaps;
        int32_t channels;
        int32_t bits;
        // 8 frames x channels x bytes per sample: 32, 16, 16 and 8.
        uint32_t bytes;
    } kCases[] = {
        {"as the file", 0, 2, 16, 32},
        {"no stereo output: mono, half the bytes", SOUND_CAPS_PRIMARY_STEREO, 1, 16, 16},
        {"8-bit output", SOUND_CAPS_PRIMARY_16BIT, 2, 8, 16},
        {"both", SOUND_CAPS_PRIMARY_STEREO | SOUND_CAPS_PRIMARY_16BIT, 1, 8, 8},
    };
    for (const auto& c : kCases)
    {
        // Resets the caps to a default device's caps in every row before clearing the row's flags,
        // so removals do not pile up from row to row.
        s_caps = CSoundDevice().GetCaps();
        s_caps.flags &= ~c.removedCaps;
        CCoreAudio& audio = StartEngine();
        int32_t index = -1;
        ASSERT_TRUE(audio.LoadSample(WriteFile("s.wav", file).c_str(), index)) << c.what;
        CSoundBuffer& buffer = *audio.GetSample(index).m_buffer;
        EXPECT_EQ(buffer.GetFormat().channels, c.channels) << c.what;
        EXPECT_EQ(buffer.GetFormat().bits, c.bits) << c.what;
        EXPECT_EQ(buffer.GetSize(), c.bytes) << c.what;
        uint8_t* part1 = nullptr;
        uint8_t* part2 = nullptr;
        uint32_t size1 = 0;
        uint32_t size2 = 0;
        ASSERT_TRUE(buffer.Lock(0, buffer.GetSize(), part1, size1, part2, size2));
        // Frame 3: left 3000, right -3000; mixed down to 0; as 8 bits high byte + 128.
        const size_t at = 3 * static_cast<size_t>(c.channels * c.bits / 8);
        if (c.bits == 16 && c.channels == 1)
        {
            EXPECT_EQ(part1[at] | (part1[at + 1] << 8), 0);
        }
        else if (c.bits == 8 && c.channels == 2)
        {
            // 3000 >> 8 is 11, giving 139. -3000 >> 8 shifts to -12, giving 116.
            EXPECT_EQ(part1[at], (3000 >> 8) + 128);
            EXPECT_EQ(part1[at + 1], (-3000 >> 8) + 128);
        }
        else if (c.bits == 8 && c.channels == 1)
        {
            EXPECT_EQ(part1[at], 128);
        }
        // Each Lock is paired with an Unlock before the next row starts its engine.
        buffer.Unlock();
    }
}

// Records every end callback with its channel.
struct CEndLog
{
    // Channels in the order their end callbacks ran.
    std::vector<int32_t> m_ended;
    // The engine queried from inside the callback; while it is null, OnEnd only records.
    CCoreAudio* m_audio = nullptr;
    // When set, the callback tries to start a sound of its own.
    bool m_playFromCallback = false;
    // The result of that attempt. It starts true, so reading false shows the engine refused the
    // call.
    bool m_playAnswer = true;
    // The channel's serial as seen from inside the callback.
    uint32_t m_serialAtEnd = 0;

    // userData is the pointer given to PlaySample with the callback, and channel is the channel
    // whose sound ended.
    static void OnEnd(void* userData, int32_t channel)
    {
        CEndLog& log = *static_cast<CEndLog*>(userData);
        log.m_ended.push_back(channel);
        if (log.m_audio != nullptr)
            log.m_serialAtEnd = log.m_audio->GetChannelSerial(channel);
        if (log.m_playFromCallback && log.m_audio != nullptr)
        {
            int32_t out = -1;
            // Tries sample 0 at priority 9 into a throwaway out value.
            log.m_playAnswer = log.m_audio->PlaySample(0, 9, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, out);
        }
    }
};

TEST_F(CoreAudioTest, ASoundTakesTheLowestPriorityChannelOfItsPriorityOrLower)
{
    // A busy channel is taken only if its priority is at or below the request's. The lowest one
    // wins, and the first among equals: {5,3,4,3} at 3 gives 1. An idle channel comes before any
    // busy one, even one of lower priority: {5,-1,1,-1} at 0 gives 1.
    const struct
    {
        const char* what;
        std::vector<int32_t> busy; // priorities of the channels' sounds; below 0 ended
        int32_t priority;
        int32_t expected; // channel, or -1 refused
    } kCases[] = {
        {"all at 5, asked at 4", {5, 5, 5, 5}, 4, -1},
        {"all at 5, asked at 5: the first", {5, 5, 5, 5}, 5, 0},
        {"the strictly lowest", {5, 3, 4, 3}, 3, 1},
        {"lower than all", {5, 3, 4, 3}, 2, -1},
        {"higher than all", {5, 3, 4, 6}, 9, 1},
        {"the first idle channel", {5, -1, 1, -1}, 0, 1},
        {"an idle channel whatever its last priority", {5, -9, 5, 5}, 1, 1},
    };
    for (const auto& c : kCases)
    {
        // Four channels, so each row's list occupies all of them.
        CCoreAudio& audio = StartEngine(4);
        int32_t sample = -1;
        ASSERT_TRUE(audio.LoadSample(WriteWave("tone.wav").c_str(), sample));
        CEndLog log;
        log.m_audio = &audio;
        // Every channel plays first; -1 marks one whose sound then ends, -9 one whose sound of
        // priority 9 then ends.
        for (int32_t i = 0; i < 4; ++i)
        {
            const int32_t priority = c.busy[static_cast<size_t>(i)];
            int32_t channel = -1;
            // Rows marked negative still play at 9 first, so the -9 row shows that an ended
            // sound's priority no longer counts.
            ASSERT_TRUE(audio.PlaySample(sample, priority < 0 ? 9 : priority, 0, 1.0f, 0.0f, true, false,
                                         CEndLog::OnEnd, &log, channel));
            ASSERT_EQ(channel, i);
        }
        for (int32_t i = 0; i < 4; ++i)
        {
            // Stops the channels marked ended; the Update below runs their callbacks.
            if (c.busy[static_cast<size_t>(i)] < 0)
                audio.StopChannel(i);
        }
        audio.Update();
        // Clears those ends, so only a take-over's callback remains in the log.
        log.m_ended.clear();
        // The channel's serial before the new sound, to be compared with what the callback saw.
        const uint32_t serialBefore = c.expected >= 0 ? audio.GetChannelSerial(c.expected) : 0;
        // 77 shows that a refused play leaves the out value alone.
        int32_t channel = 77;
        const bool played = audio.PlaySample(sample, c.priority, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel);
        EXPECT_EQ(played, c.expected != -1) << c.what;
        EXPECT_EQ(channel, c.expected == -1 ? 77 : c.expected) << c.what;
        // Only a busy channel that is taken over gets a callback here; an idle channel's callback
        // was already delivered by the Update above.
        if (c.expected >= 0 && c.busy[static_cast<size_t>(c.expected)] >= 0)
        {
            // The sound taken over is told, before the new one starts on its channel.
            ASSERT_EQ(log.m_ended, std::vector<int32_t>{c.expected}) << c.what;
            EXPECT_EQ(log.m_serialAtEnd, serialBefore) << c.what;
        }
        else
        {
            EXPECT_TRUE(log.m_ended.empty()) << c.what;
        }
    }
}

TEST_F(CoreAudioTest, EndCallbacksRunInTheUpdateAndCannotPlay)
{
    CCoreAudio& audio = StartEngine(4);
    int32_t sample = -1;
    // Short enough that Render(16) carries it to its end.
    ASSERT_TRUE(audio.LoadSample(WriteWave("short.wav", 1000, 8, 44100).c_str(), sample));
    CEndLog log;
    log.m_audio = &audio;
    int32_t first = -1;
    int32_t second = -1;
    ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, false, CEndLog::OnEnd, &log, first));
    ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, true, CEndLog::OnEnd, &log, second));

    // Stopped: the callback waits for the next update.
    EXPECT_TRUE(audio.StopChannel(second));
    EXPECT_TRUE(log.m_ended.empty());
    // Played to its end: noticed by the update too.
    Render(16);
    EXPECT_TRUE(log.m_ended.empty());
    audio.Update();
    // Both ends are reported in channel order, and the ended channel 0 is cleared.
    EXPECT_EQ(log.m_ended, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(audio.GetChannel(0)->m_buffer, nullptr);
    audio.Update();
    EXPECT_EQ(log.m_ended.size(), 2u) << "once only";

    // A callback run by a take-over may not play a sound of its own.
    for (int32_t i = 0; i < 4; ++i)
    {
        int32_t channel = -1;
        ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, true, CEndLog::OnEnd, &log, channel));
    }
    log.m_playFromCallback = true;
    int32_t taken = -1;
    ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, false, true, nullptr, nullptr, taken));
    // Channel 0 is taken as the first among equals. Its callback runs inside PlaySample, and the
    // play the callback attempts is refused.
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(log.m_ended.back(), 0);
    EXPECT_FALSE(log.m_playAnswer);

    // A paused channel keeps its sound through updates; restarting plays it from the start.
    int32_t paused = -1;
    log.m_playFromCallback = false;
    // Stopping everything and updating delivers those callbacks and frees the channels before the
    // paused case.
    audio.StopAllChannels();
    audio.Update();
    ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 1.0f, 0.0f, true, false, nullptr, nullptr, paused));
    audio.Update();
    EXPECT_NE(audio.GetChannel(paused)->m_buffer, nullptr);
    EXPECT_TRUE(audio.RestartChannel(paused));
    // The restarted sound's first frame plays at the start volume: the wave's amplitude of 1000
    // times 10^(start/2000).
    const int32_t start = CCoreAudio::StartVolumeToDevice(1.0f, audio.GetFxGain());
    EXPECT_NEAR(Render(1)[0], 1000 * std::pow(10.0, start / 2000.0), 1.0);
}

TEST_F(CoreAudioTest, ChannelIndicesOutsideTheChannelsAreRefused)
{
    CConsole console;
    g_pConsole = &console;
    {
        CCoreAudio& audio = StartEngine(4);
        // The console may raise the count while the engine runs; the engine keeps its four.
        console.RunLine("/set a_maxSimultaneousSamples 64");
        EXPECT_EQ(audio.GetConfiguredChannelCount(), 64);
        EXPECT_EQ(audio.GetChannelCount(), 4);
        // 4 is one past the last running channel; 63, 1000 and -2 are refused as well.
        for (int32_t channel : {4, 63, 1000, -2})
        {
            EXPECT_FALSE(audio.SetChannelVolume(channel, 0.5f)) << channel;
            EXPECT_FALSE(audio.SetChannelPan(channel, 0.5f)) << channel;
            EXPECT_FALSE(audio.SetChannelFrequency(channel, 8000)) << channel;
            EXPECT_FALSE(audio.SetChannelPriority(channel, 3)) << channel;
            EXPECT_FALSE(audio.SetChannelLooped(channel, true)) << channel;
            EXPECT_FALSE(audio.StopChannel(channel)) << channel;
            EXPECT_FALSE(audio.PauseChannel(channel)) << channel;
            EXPECT_FALSE(audio.RestartChannel(channel)) << channel;
            EXPECT_FALSE(audio.IsChannelLooped(channel)) << channel;
            EXPECT_EQ(audio.GetChannelVolume(channel), 0.0f) << channel;
            // Returns nothing; it is called here only to be run with bad indices.
            audio.SetChannelCallback(channel, CEndLog::OnEnd, nullptr);
        }
        // -1 is no channel: the setters accept it and do nothing; idle channels refuse.
        EXPECT_TRUE(audio.SetChannelVolume(-1, 0.5f));
        EXPECT_TRUE(audio.StopChannel(-1));
        // On idle channel 2 the setter returns false, but stopping it returns true.
        EXPECT_FALSE(audio.SetChannelVolume(2, 0.5f));
        EXPECT_TRUE(audio.StopChannel(2));
        // The next start-up makes the new count.
        EXPECT_TRUE(audio.Restart());
        EXPECT_EQ(audio.GetChannelCount(), 64);
    }
    // Destroys the engine inside the console's lifetime; the count of 0 shows its console
    // variables were removed with it.
    m_audio.reset();
    EXPECT_EQ(console.GetNumVariables(), 0) << "the engine takes its variables with it";
    g_pConsole = nullptr;
}

TEST_F(CoreAudioTest, TheOutputRateFollowsTheSettingAndARefusedRateIsOnlyLogged)
{
    CConsole console;
    g_pConsole = &console;
    // Frequency ids map as 0 to 44100, 1 to 22050 and 2 to 11025. An id of 5 set through the
    // console reaches the device, is refused and logged, and the output stays at 44100.
    const struct
    {
        const char* set;
        int32_t rate;
        bool refused;
    } kCases[] = {
        {"/set a_outputFrequencyId 0", 44100, false},
        {"/set a_outputFrequencyId 1", 22050, false},
        {"/set a_outputFrequencyId 2", 11025, false},
        {"/set a_outputFrequencyId 5", 44100, true},
    };
    for (const auto& c : kCases)
    {
        CCoreAudio& audio = StartEngine();
        console.RunLine(c.set);
        // A refused format still lets Restart succeed and the engine start.
        ASSERT_TRUE(audio.Restart()) << c.set;
        EXPECT_TRUE(audio.IsStarted()) << c.set;
        EXPECT_EQ(s_device->GetOutputRate(), c.rate) << c.set;
        bool logged = false;
        // Scans every line, because more lines can follow the refusal notice.
        for (int32_t i = 0; i < console.GetNumLines(); ++i)
            logged = logged || std::strcmp(console.GetLine(i), "Failed to set primary buffer format, continuing anyway") == 0;
        EXPECT_EQ(logged, c.refused) << c.set;
        // Each row ends with the engine destroyed.
        m_audio.reset();
    }
    g_pConsole = nullptr;
}

TEST_F(CoreAudioTest, TheMixFollowsTheChannelsVolumePanAndTheEffectsLevel)
{
    CCoreAudio& audio = StartEngine();
    int32_t sample = -1;
    // A wave of amplitude 20000 at 44100, long enough for all the renders below.
    ASSERT_TRUE(audio.LoadSample(WriteWave("loud.wav", 20000, 4096, 44100).c_str(), sample));
    int32_t channel = -1;
    // Volume 0.5, panned full left.
    ASSERT_TRUE(audio.PlaySample(sample, 1, 0, 0.5f, -1.0f, false, true, nullptr, nullptr, channel));
    // At the start: (0.5 x effects gain x 0.3 + 0.7), panned left.
    const int32_t start = CCoreAudio::StartVolumeToDevice(0.5f, audio.GetFxGain());
    // start/2000 as a power of ten gives the left channel's linear gain.
    const double gain = std::pow(10.0, start / 2000.0);
    std::vector<int16_t> out = Render(4);
    EXPECT_NEAR(out[0], 20000 * gain, 1.0);
    // The right channel is cut further by the full-left pan value, -2999.
    EXPECT_NEAR(out[1], 20000 * gain * std::pow(10.0, -2999 / 2000.0), 1.0);

    // Every frame after that the channel plays by its own volume.
    audio.ApplyVolumes();
    out = Render(4);
    EXPECT_NEAR(out[0], 20000 * std::pow(10.0, -5000 / 2000.0), 1.0);

    // Effects level 0 silences running sounds.
    audio.SetFxVolume(0);
    audio.ApplyVolumes();
    out = Render(4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    // The channel's own frequency: half speed reads each frame twice.
    audio.SetFxVolume(9);
    // 22050 is half the wave's 44100 rate.
    ASSERT_TRUE(audio.SetChannelFrequency(channel, 22050));
    EXPECT_EQ(audio.GetChannel(channel)->m_buffer->GetFrequency(), 22050u);
}

// Keeps the formats printed through Print (the console's own window holds only 13 lines).
class CRecordingConsole final : public CConsole
{
public:
    // Stores the format string unformatted, so the test compares the text before any arguments are
    // filled in.
    void Print(const char* format, ...) override { m_printed.push_back(format); }
    std::vector<std::string> m_printed;
};

TEST_F(CoreAudioTest, ARestartKeepsEverySampleNumberAndItsSound)
{
    CRecordingConsole console;
    g_pConsole = &console;
    CCoreAudio& audio = StartEngine();
    int32_t ui = -1;
    int32_t effect = -1;
    ASSERT_TRUE(audio.LoadSample(WriteWave("ui.wav", 1111).c_str(), ui));
    ASSERT_TRUE(audio.LoadSample(WriteWave("effect.wav", 2222).c_str(), effect));
    // The same file loaded twice shares one slot with a count of 2.
    ASSERT_TRUE(audio.LoadSample(WriteWave("effect.wav", 2222).c_str(), effect));
    audio.SetMusicVolume(3);
    struct CCall
    {
        // Identifies the callback in the shared order list it appends to.
        const char* name;
        std::vector<const char*>* order;
    };
    std::vector<const char*> order;
    CCall older{"older", &order};
    CCall newer{"newer", &order};
    auto record = [](void* userData) {
        CCall* call = static_cast<CCall*>(userData);
        call->order->push_back(call->name);
    };
    // Registered older first; the restart calls them newest first.
    audio.AddRestartCallback(record, &older);
    audio.AddRestartCallback(record, &newer);

    console.m_printed.clear();
    // The console command drives the restart.
    console.RunLine("/audiorestart");
    EXPECT_EQ(order, (std::vector<const char*>{"newer", "older"}));
    ASSERT_FALSE(console.m_printed.empty());
    // The banner is the first thing printed during the restart.
    EXPECT_EQ(console.m_printed.front(), "\n##AudioRestart##\n\n");

    // Same numbers, same sounds, same counts; the levels stay.
    ASSERT_NE(audio.GetSample(ui).m_buffer, nullptr);
    // Reference counts survive the restart.
    EXPECT_EQ(audio.GetSample(effect).m_references, 2);
    int32_t channel = -1;
    ASSERT_TRUE(audio.PlaySample(ui, 1, 0, 1.0f, 0.0f, false, false, nullptr, nullptr, channel));
    // Volume 1.0 maps to device value 0, so the frame renders at the wave's full 1111.
    audio.ApplyVolumes();
    EXPECT_NEAR(Render(1)[0], 1111, 1.0);
    int32_t music = 0;
    audio.GetMusicVolume(music);
    EXPECT_EQ(music, 3);

    // The options screen loads its sounds again and releases the old numbers: they still
    // name the same sounds, so nothing else loses its sample.
    int32_t reloaded = -1;
    // The same file finds the kept slot and raises its count to 2, so one release leaves the
    // buffer in place.
    ASSERT_TRUE(audio.LoadSample(WriteWave("ui.wav", 1111).c_str(), reloaded));
    EXPECT_EQ(reloaded, ui);
    audio.ReleaseSample(ui);
    EXPECT_NE(audio.GetSample(ui).m_buffer, nullptr);
    int32_t fresh = -1;
    // A new name takes a slot distinct from both existing sounds.
    ASSERT_TRUE(audio.LoadSample(WriteWave("new.wav", 3333).c_str(), fresh));
    EXPECT_NE(fresh, ui);
    EXPECT_NE(fresh, effect);
    // Destroys the engine while the recording console is still global.
    m_audio.reset();
    g_pConsole = nullptr;
}
} // namespace

namespace
{
// The game's own sounds, as the build made them: every wave sample loads into the table and is
// audible without clipping; music and speech open as streams the engine accepts.
TEST_F(CoreAudioTest, TheBuiltSoundsLoadAndPlay)
{
    // The data folder's path is fixed at build time.
    const std::string data = ORBITFALL_DATA_DIR;
    CCoreAudio& audio = StartEngine();
    // The user interface's default sounds are blips of a few hundredths of a second.
    const struct
    {
        const char* wave;
        // The minimum frame counts work out to 22050/4 = 5512 and 22050/25 = 882.
        uint32_t minimumFrames;
    } kWaves[] = {{"sfx/misc/alarm.wav", 22050 / 4},         {"sfx/misc/majorAlarm.wav", 22050 / 4},
                  {"sfx/station/electrobabble.wav", 22050 / 4}, {"sfx/tractorbeam/suckOk.wav", 22050 / 4},
                  {"sfx/tractorbeam/nosuck.wav", 22050 / 4},  {"sfx/engines/engineBoost.wav", 22050 / 4},
                  {"sfx/ui/select.wav", 22050 / 25},          {"sfx/ui/backout.wav", 22050 / 25},
                  {"sfx/ui/incdec.wav", 22050 / 25},          {"sfx/ui/navigate.wav", 22050 / 25},
                  {"sfx/ui/alert.wav", 22050 / 4}};
    for (const auto& item : kWaves)
    {
        const char* wave = item.wave;
        int32_t index = -1;
        ASSERT_TRUE(audio.LoadSample((data + "/" + wave).c_str(), index)) << wave;
        CSoundBuffer& buffer = *audio.GetSample(index).m_buffer;
        // The frame count is the buffer's bytes divided by the format's block align.
        const uint32_t frames = buffer.GetSize() / static_cast<uint32_t>(buffer.GetFormat().GetBlockAlign());
        EXPECT_GE(frames, item.minimumFrames) << wave << ": long enough to hear";
        // At most 44100 frames.
        EXPECT_LE(frames, 22050u * 2) << wave << ": short";
        uint8_t* part1 = nullptr;
        uint8_t* part2 = nullptr;
        uint32_t size1 = 0;
        uint32_t size2 = 0;
        ASSERT_TRUE(buffer.Lock(0, buffer.GetSize(), part1, size1, part2, size2));
        int32_t peak = 0;
        // Reads the first locked part as little-endian 16-bit values.
        for (uint32_t i = 0; i + 1 < size1; i += 2)
            peak = std::max(peak, std::abs(static_cast<int32_t>(static_cast<int16_t>(part1[i] | (part1[i + 1] << 8)))));
        buffer.Unlock();
        EXPECT_GT(peak, 3000) << wave << ": audible";
        // A peak of 32767 would mean some sample reached full scale.
        EXPECT_LT(peak, 32767) << wave << ": not clipped";
    }
    // Each stream is opened directly with the decoder first, so a failure points at the file
    // rather than at the engine.
    for (const char* stream : {"music/game1.ogg", "speech/chat/tutorial0_0.ogg"})
    {
        std::unique_ptr<CFile> file = CreateFileObject();
        // File::Open takes the folder and the name separately.
        ASSERT_TRUE(file->Open(data.c_str(), (std::string("/") + stream).c_str(), FILE_READ)) << stream;
        COggDecoder decoder;
        ASSERT_TRUE(decoder.Open(std::move(file))) << stream;
        EXPECT_TRUE(decoder.GetRate() == 22050 || decoder.GetRate() == 44100) << stream;
    }
    // Then the engine itself accepts the two files as music and voice.
    EXPECT_TRUE(audio.PlayMusic((data + "/music/game1.ogg").c_str()));
    EXPECT_TRUE(audio.PlayVoice((data + "/speech/chat/tutorial0_0.ogg").c_str()));
}
} // namespace
