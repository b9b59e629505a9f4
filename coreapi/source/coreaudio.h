#pragma once
// The audio engine: the one sound device of the program, a table of 80 loaded wave samples
// shared by name, a fixed set of channels on which samples play with a priority, three master
// levels (effects, music, speech) and the two ogg streams for music and speech. It reads and
// writes its a_ settings, registers them as console variables with "/audiorestart", and can
// tear the device down and build it again. Everything here runs on the main thread; only the
// streams have threads of their own.
//
// Start-up failures leave a silent game, never a stopped one: every operation is harmless
// while the engine is not started.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audiointerface.h"
#include "linkedlist.h"

class CBlock;
class CSoundBuffer;
class CSoundDevice;
class CStreamingSound;
struct CSoundFormat;

// Called with its user data after a restart has built the device again.
using AudioRestartCallback = void (*)(void* userData);

class CCoreAudio
{
public:
    static constexpr int32_t kNumSampleSlots = 80;
    static constexpr int32_t kMinChannels = 4;
    static constexpr int32_t kMaxChannels = 64;
    static constexpr int32_t kDefaultChannels = 32;
    static constexpr int32_t kMaxLevel = 9;
    static constexpr int32_t kDefaultLevel = 6;
    // Effects gains at or below this are silence.
    static constexpr float kSilentGain = 1e-6f;

    // One slot of the sample table: the file name as its loaders gave it, the frames in the
    // output format, the file's own rate and the number of loads not yet released.
    struct CSoundSample
    {
        std::string m_name;
        std::unique_ptr<CSoundBuffer> m_buffer;
        int32_t m_rate = 0;
        int32_t m_references = 0;
    };

    // One playback channel: a duplicate of a sample's buffer while busy, none while idle.
    struct CSoundChannel
    {
        std::unique_ptr<CSoundBuffer> m_buffer;
        int32_t m_frequency = 0;
        float m_volume = 0.0f;
        float m_pan = 0.0f;
        int32_t m_priority = 0;
        ChannelEndCallback m_callback = nullptr;
        void* m_userData = nullptr;
        bool m_playing = false;
        bool m_looped = false;
        bool m_stopped = false;
        // Changes with every sound the channel starts (see CAudioInterface::GetChannelSerial).
        uint32_t m_serial = 0;
    };

    // Where a wave file's format and frames lie within its bytes.
    struct CWaveChunks
    {
        int32_t m_formatTag = 0;
        int32_t m_channels = 0;
        int32_t m_rate = 0;
        int32_t m_bits = 0;
        size_t m_dataOffset = 0;
        size_t m_dataSize = 0;
        bool m_hasFormat = false;
        bool m_hasData = false;
    };

    // Registers the settings as console variables and "/audiorestart" when a console exists.
    CCoreAudio();
    // Shuts the engine down when it still runs and takes its console entries away.
    virtual ~CCoreAudio();
    CCoreAudio(const CCoreAudio&) = delete;
    CCoreAudio& operator=(const CCoreAudio&) = delete;

    // Settings.
    void SetDefaults();
    void LoadSettings(CBlock& config);
    void SaveSettings(CBlock& config);

    bool Startup();
    void Shutdown();
    bool Restart();
    void AddRestartCallback(AudioRestartCallback callback, void* userData);
    void Update();
    void ApplyVolumes();

    // Samples.
    bool LoadSample(const char* fileName, int32_t& outSample);
    void ReleaseSample(int32_t sample);

    // Channels.
    bool PlaySample(int32_t sample, int32_t priority, int32_t frequency, float volume, float pan, bool startPaused,
                    bool looped, ChannelEndCallback callback, void* userData, int32_t& outChannel);
    bool StopChannel(int32_t channel);
    void StopAllChannels();
    bool PauseChannel(int32_t channel);
    bool RestartChannel(int32_t channel);
    bool IsChannelLooped(int32_t channel);
    bool SetChannelLooped(int32_t channel, bool looped);
    bool SetChannelVolume(int32_t channel, float volume);
    float GetChannelVolume(int32_t channel);
    bool SetChannelPan(int32_t channel, float pan);
    bool SetChannelFrequency(int32_t channel, int32_t frequency);
    bool SetChannelPriority(int32_t channel, int32_t priority);
    void SetChannelCallback(int32_t channel, ChannelEndCallback callback, void* userData);
    uint32_t GetChannelSerial(int32_t channel);

    // Master levels 0 to 9, as the player chooses them: the level is stored, applied and kept
    // for the configuration.
    void SetFxVolume(int32_t level);
    void SetMusicVolume(int32_t level);
    void SetVoiceVolume(int32_t level);
    // The music's level for a moment: the silence under the logo, a fade, a video restart. It
    // is applied like the player's level, but the player's choice stays what the configuration
    // keeps, so a game that ends mid-fade does not come back at the fade's step.
    void SetMusicLevelForNow(int32_t level);
    // The levels in effect (the music's may sit below the player's for a moment).
    void GetFxVolume(int32_t& level) const { level = m_fxLevel; }
    void GetMusicVolume(int32_t& level) const { level = m_musicLevel; }
    void GetVoiceVolume(int32_t& level) const { level = m_voiceLevel; }
    // The music level the player chose, whatever the music is doing now.
    int32_t GetPlayerMusicLevel() const { return m_playerMusicLevel; }

    // Music and speech.
    bool PlayMusic(const char* fileName);
    void StopMusic();
    bool IsMusicFinished();
    bool PlayVoice(const char* fileName);
    void EndVoice();
    void StopVoice();
    void KillVoice();
    void WaitMusicThread();
    void WaitVoiceThread();
    bool IsMusicThreadStopped();
    bool IsVoiceThreadStopped();

    // The streams' ring: looping, at the given rate, 16-bit unless the output is 8-bit, silent.
    std::unique_ptr<CSoundBuffer> CreateStreamingBuffer(int32_t rate, bool stereo);

    bool IsStarted() const { return m_started; }
    bool IsAudioDisabled() const { return m_audioDisabled; }
    bool Is8BitOutput() const { return m_8BitOutput; }
    bool IsStereoOutput() const { return m_stereoOutput; }
    int32_t GetChannelCount() const { return static_cast<int32_t>(m_channels.size()); }
    int32_t GetConfiguredChannelCount() const { return m_channelCount; }
    int32_t GetOutputFrequencyId() const { return m_outputFrequencyId; }
    // The options' choices, taken by the next start-up or restart; an id outside 0 to 2 is 0.
    void SetAudioDisabled(bool disabled) { m_audioDisabled = disabled; }
    void SetOutputFrequencyId(int32_t id) { m_outputFrequencyId = id >= 0 && id <= 2 ? id : 0; }
    const CSoundSample& GetSample(int32_t index) const { return m_samples[static_cast<size_t>(index)]; }
    const CSoundChannel* GetChannel(int32_t channel) const;
    float GetFxGain() const { return m_fxGain; }
    float GetMusicGain() const { return m_musicGain; }
    float GetVoiceGain() const { return m_voiceGain; }
    CStreamingSound* GetMusicStream() const { return m_musicStream.get(); }
    CStreamingSound* GetVoiceStream() const { return m_voiceStream.get(); }
    CSoundDevice* GetDevice() const { return m_device.get(); }

    // The values sent to the device (hundredths of a decibel), truncated toward zero.
    // A channel's volume when a sound starts or the effects level changes: -3000 to 0.
    static int32_t StartVolumeToDevice(float volume, float fxGain);
    // A channel's volume set afterwards: -10000 to 0.
    static int32_t ChannelVolumeToDevice(float volume, float fxGain);
    // The music and speech rings by their master gain.
    static int32_t StreamVolumeToDevice(float gain);
    static int32_t PanToDevice(float pan);
    static float FxGainOfLevel(int32_t level);
    static float MusicGainOfLevel(int32_t level);
    static float VoiceGainOfLevel(int32_t level);

    // The wave reader's steps, on the file's bytes: false for anything that is not a RIFF WAVE
    // file with PCM frames of 1 or 2 channels and 8 or 16 bits.
    static bool FindWaveChunks(const uint8_t* bytes, size_t size, CWaveChunks& chunks);
    static bool CheckWaveChunks(const CWaveChunks& chunks);
    // Converters into the stored format. Each takes whole frames of its input and answers the
    // bytes written.
    static size_t StereoToMono8(const uint8_t* in, size_t bytes, uint8_t* out);
    static size_t StereoToMono16(const uint8_t* in, size_t bytes, uint8_t* out);
    static size_t Convert16To8(const uint8_t* in, size_t bytes, uint8_t* out);

private:
    bool StartDirectSound();
    void ShutdownDirectSound();
    void LogCaps();
    // The output's format; a format the output refuses is logged and play goes on in its own.
    void CreatePrimaryBuffer();
    std::unique_ptr<CStreamingSound> CreateStream(bool stereo, const char* objectFailure, const char* bufferFailure);
    void DestroyStream(std::unique_ptr<CStreamingSound>& stream);
    // Loads the file of every named slot again after the device was built anew.
    void RebuildSamples();

    int32_t FindChannel() const;
    // The channel record for an index of the running engine; null for -1, out of range or
    // while not started.
    CSoundChannel* ChannelAt(int32_t channel);
    // Runs a finished channel's end callback after the channel has been cleared.
    void EndChannel(int32_t channel);

    int32_t FindFreeSampleSlot() const;
    bool AllocateSample(const char* fileName, int32_t& outIndex);
    bool LoadWaveFile(const char* fileName, int32_t slot);
    static bool ReadSoundFile(const char* fileName, std::unique_ptr<uint8_t[]>& bytes, size_t& size);
    bool CreateSampleBuffer(CSoundSample& sample, const CSoundFormat& format, size_t bytes);
    static size_t ConvertSampleData(const uint8_t* in, size_t bytes, const CWaveChunks& chunks,
                                    const CSoundFormat& format, uint8_t* out);

    void SetStreamLevel(CStreamingSound* stream, float gain, int32_t level);
    // The music level in effect stored with its gain and applied to the stream.
    void ApplyMusicLevel(int32_t level);

    static void AudioRestartCommand(int32_t userData, const char* args);

    // Settings, bound to console variables.
    bool m_force8BitSamples = false;
    bool m_audioDisabled = false;
    int32_t m_outputFrequencyId = 0;
    int32_t m_channelCount = 0;

    std::array<CSoundSample, kNumSampleSlots> m_samples;
    std::vector<CSoundChannel> m_channels;
    std::unique_ptr<CSoundDevice> m_device;
    bool m_deviceLoaded = false;
    bool m_started = false;
    bool m_8BitOutput = false;
    bool m_stereoOutput = false;
    bool m_playGuard = false;
    std::unique_ptr<CStreamingSound> m_musicStream;
    std::unique_ptr<CStreamingSound> m_voiceStream;
    // Sound files that did not load, lowered, each logged once: a sound the data names wrongly
    // is silent, and the log says why without repeating itself every time it is asked for.
    std::set<std::string> m_reportedSounds;

    struct CAudioRestartCallback
    {
        void* m_userData = nullptr;
        AudioRestartCallback m_callback = nullptr;
    };
    CLinkedList<CAudioRestartCallback> m_restartCallbacks;

    int32_t m_fxLevel = 1;
    // The music level in effect, and the one the player chose. Nothing lowers the effects or
    // speech for a moment, so their one level is the player's.
    int32_t m_musicLevel = 1;
    int32_t m_playerMusicLevel = 1;
    int32_t m_voiceLevel = 0;
    float m_fxGain = 1.0f;
    float m_musicGain = 1.0f;
    float m_voiceGain = 1.0f;
    bool m_registered = false;
};

// The running engine, null while none exists.
extern CCoreAudio* g_pAudio;
