/*
 * Drives a sound device for two kinds of output: short samples played on a table of channels, and
 * music and voice streams that each run on their own thread. Settings come from a config block and
 * from console variables that point straight at members. Startup builds the device, the channel
 * table, the primary format and the streams, and Shutdown tears them down. Restart chains the two,
 * then runs the registered restart callbacks and reapplies volumes. Volume levels in 0..kMaxLevel
 * map to gains, and gains map to the device's integer volumes. Update must run each frame to end
 * finished or stopped channels and fire their end callbacks. Most channel calls report success and
 * do nothing while the engine is not started.
 */
#include "coreaudio.h"

#include <algorithm>
#include <new>

#include "blocktree.h"
#include "console.h"
#include "debugoutput.h"
#include "sounddevice.h"
#include "streamingsound.h"

CCoreAudio* g_pAudio = nullptr;

namespace
{
constexpr const char* kDividerLine = "---------------------------------------------------------------------------";
// Indexed by m_outputFrequencyId, so ids 0, 1 and 2 give 44100, 22050 and 11025 Hz.
constexpr int32_t kOutputRates[] = {44100, 22050, 11025};

// The engine "/audiorestart" acts on: the console's user data is a number, so the engine that
// registered the command is remembered here.
CCoreAudio* g_pConsoleAudio = nullptr;

// Without a console the message is dropped.
void Log(const char* text)
{
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(text);
}

// Keeps a level in 0..kMaxLevel; for example -3 becomes 0.
int32_t ClampLevel(int32_t level)
{
    return std::clamp(level, 0, CCoreAudio::kMaxLevel);
}
} // namespace

CCoreAudio::CCoreAudio()
{
    // Registration happens only if a console already exists, and m_registered records it so the
    // destructor removes only what was added. The variables point at members, so a console change
    // lands directly in this object and takes effect wherever that member is next read.
    if (g_pConsole != nullptr)
    {
        g_pConsole->RegisterVariable("a_force8bitSamples", &m_force8BitSamples, CONSOLE_VAR_BOOL);
        g_pConsole->RegisterVariable("a_outputFrequencyId", &m_outputFrequencyId, CONSOLE_VAR_INT);
        g_pConsole->RegisterVariable("a_maxSimultaneousSamples", &m_channelCount, CONSOLE_VAR_INT);
        g_pConsole->RegisterVariable("a_disableAudio", &m_audioDisabled, CONSOLE_VAR_BOOL);
        g_pConsole->RegisterFunction("/audiorestart", AudioRestartCommand, 0);
        g_pConsoleAudio = this;
        m_registered = true;
    }
}

CCoreAudio::~CCoreAudio()
{
    // Shutdown comes first, so the streams and the device are gone before the console entries that
    // point at this object are removed.
    Shutdown();
    if (m_registered && g_pConsole != nullptr)
    {
        g_pConsole->RemoveVariable("a_force8bitSamples");
        g_pConsole->RemoveVariable("a_outputFrequencyId");
        g_pConsole->RemoveVariable("a_maxSimultaneousSamples");
        g_pConsole->RemoveVariable("a_disableAudio");
        g_pConsole->RemoveFunction("/audiorestart");
    }
    // Cleared only when this engine is the one /audiorestart would act on.
    if (g_pConsoleAudio == this)
        g_pConsoleAudio = nullptr;
}

// Console handler for /audiorestart. Both arguments are ignored, and nothing happens once the
// registering engine is gone.
void CCoreAudio::AudioRestartCommand(int32_t, const char*)
{
    if (g_pConsoleAudio == nullptr)
        return;
    if (g_pConsole != nullptr)
        g_pConsole->Print("\n##AudioRestart##\n\n");
    g_pConsoleAudio->Restart();
}

void CCoreAudio::SetDefaults()
{
    // The gains are set as constants here rather than derived from the levels through the
    // *GainOfLevel functions.
    m_audioDisabled = false;
    m_force8BitSamples = false;
    m_outputFrequencyId = 0;
    m_channelCount = kDefaultChannels;
    m_fxLevel = kDefaultLevel;
    m_musicLevel = kDefaultLevel;
    m_playerMusicLevel = kDefaultLevel;
    m_voiceLevel = kDefaultLevel;
    m_fxGain = 2.0f / 3.0f;
    m_musicGain = 2.0f / 3.0f;
    m_voiceGain = 2.0f / 3.0f;
}

void CCoreAudio::LoadSettings(CBlock& config)
{
    bool disabled = false;
    // A missing key leaves audio enabled. The 8-bit override is never read from config, only set
    // through the console, though SaveSettings writes it.
    m_audioDisabled = config.GetBool("a_disableAudio", disabled) && disabled;
    m_force8BitSamples = false;

    int32_t value = 0;
    // Each value falls back to its default when the key is missing or out of range. An id of 3
    // gives 0, which is 44100 Hz. A channel count outside kMinChannels..kMaxChannels gives
    // kDefaultChannels.
    m_outputFrequencyId = config.GetInt("a_outputFrequencyId", value) && value >= 0 && value <= 2 ? value : 0;
    m_channelCount = config.GetInt("a_maxSimultaneousSamples", value) && value >= kMinChannels && value <= kMaxChannels
                         ? value
                         : kDefaultChannels;
    auto readLevel = [&config](const char* name) {
        int32_t level = 0;
        return config.GetInt(name, level) && level >= 0 && level <= kMaxLevel ? level : kDefaultLevel;
    };
    m_fxLevel = readLevel("a_masterfxvolume");
    m_musicLevel = readLevel("a_mastermusicvolume");
    // The loaded level is also taken as the player's own choice, which SaveSettings writes back.
    m_playerMusicLevel = m_musicLevel;
    m_voiceLevel = readLevel("a_mastervoicevolume");
    m_fxGain = FxGainOfLevel(m_fxLevel);
    m_musicGain = MusicGainOfLevel(m_musicLevel);
    m_voiceGain = VoiceGainOfLevel(m_voiceLevel);
}

void CCoreAudio::SaveSettings(CBlock& config)
{
    config.AddBool("a_disableAudio", m_audioDisabled);
    config.AddBool("a_force8bitSamples", m_force8BitSamples);
    config.AddInt("a_outputFrequencyId", m_outputFrequencyId);
    config.AddInt("a_maxSimultaneousSamples", m_channelCount);
    config.AddInt("a_masterfxvolume", m_fxLevel);
    // The player's choice, not whatever a fade or the logo's silence had the music at.
    config.AddInt("a_mastermusicvolume", m_playerMusicLevel);
    config.AddInt("a_mastervoicevolume", m_voiceLevel);
}

// Fx and music divide the level by 13.5 in all, and voice divides it by 9. So level 9 gives about
// 0.667 for fx and music, and 1.0 for voice.
float CCoreAudio::FxGainOfLevel(int32_t level)
{
    return static_cast<float>(level) / 1.5f / 9.0f;
}

float CCoreAudio::MusicGainOfLevel(int32_t level)
{
    return static_cast<float>(level) / 1.5f / 9.0f;
}

float CCoreAudio::VoiceGainOfLevel(int32_t level)
{
    return static_cast<float>(level) / 9.0f;
}

// The device volume for a sound's start is (v*g*0.3+0.7)*10000-10000. With v=1 and g=1 that is
// about 0, and with v=0 it is about -3000. Any gain below kSilentGain gives kSoundVolumeSilent.
int32_t CCoreAudio::StartVolumeToDevice(float volume, float fxGain)
{
    if (fxGain < kSilentGain)
        return kSoundVolumeSilent;
    return static_cast<int32_t>((volume * fxGain * 0.3f + 0.7f) * 10000.0f - 10000.0f);
}

// After the start, the gain only decides silence and otherwise plays no part: v=0.5 gives -5000
// and v=1 gives 0.
int32_t CCoreAudio::ChannelVolumeToDevice(float volume, float fxGain)
{
    if (fxGain < kSilentGain)
        return kSoundVolumeSilent;
    return static_cast<int32_t>(-((1.0f - volume) * 10000.0f));
}

// Gain 0 gives about -3000 and gain 1 about 0. Silence at level 0 comes from SetStreamLevel
// pausing the stream, not from this value.
int32_t CCoreAudio::StreamVolumeToDevice(float gain)
{
    const float scaled = gain * 0.3f;
    return static_cast<int32_t>((0.7f + scaled) * 10000.0f - 10000.0f);
}

// Truncation toward zero applies: pan 0.5 gives 1500.
int32_t CCoreAudio::PanToDevice(float pan)
{
    return static_cast<int32_t>(pan * 0.3f * 10000.0f + 0.7f);
}

bool CCoreAudio::Startup()
{
    Log("Starting audio subsystem");
    // A disabled start reports success but leaves m_started false, so the channel calls do nothing
    // and report success.
    if (m_audioDisabled)
    {
        Log("Config setting specifies disable audio");
        Log(kDividerLine);
        return true;
    }
    Log("Loading dsound.dll");
    // Set before StartDirectSound so that the failure path's ShutdownDirectSound clears it again.
    m_deviceLoaded = true;
    if (!StartDirectSound())
    {
        ShutdownDirectSound();
        return false;
    }
    Log("Sound system started - dsound");
    Log(kDividerLine);
    return true;
}

bool CCoreAudio::StartDirectSound()
{
    m_device = CreateSoundDevice();
    if (!m_device)
    {
        // With no device, audio stays disabled until settings are loaded or reset, so a later
        // Startup, including one from Restart, takes the disabled path.
        m_audioDisabled = true;
        return false;
    }
    LogCaps();
    const uint32_t flags = m_device->GetCaps().flags;
    // 8-bit output needs 8-bit secondary buffers, and is chosen when the primary buffer lacks
    // 16-bit or the console forces it. It sets the bit depth of the streaming buffers.
    m_8BitOutput = (!(flags & SOUND_CAPS_PRIMARY_16BIT) || m_force8BitSamples) && (flags & SOUND_CAPS_SECONDARY_8BIT);
    m_stereoOutput = (flags & SOUND_CAPS_PRIMARY_STEREO) != 0;

    // The channel count the console may change later takes effect at the next start-up.
    const int32_t channels = std::clamp(m_channelCount, 0, kMaxChannels);
    // Clearing first drops any old channel buffers, so after the resize every channel is empty.
    m_channels.clear();
    m_channels.resize(static_cast<size_t>(channels));

    CreatePrimaryBuffer();

    // Music is stereo and voice is mono. A null stream turns off only that kind of sound, while
    // the rest still starts.
    m_musicStream = CreateStream(true, "Failed to create music streaming object, music will be disabled",
                                 "Failed to create music streaming buffer, music will be disabled");
    m_voiceStream = CreateStream(false, "Failed to create voice streaming object, spoken dialogue will be disabled",
                                 "Failed to create voice streaming buffer, spoken dialogue will be disabled");
    // From here Shutdown will tear this start down.
    m_started = true;
    RebuildSamples();
    return true;
}

void CCoreAudio::LogCaps()
{
    const CSoundCaps& caps = m_device->GetCaps();
    Log("Caps:");
    Log("    Flags:");
    static const struct
    {
        uint32_t m_flag;
        const char* m_text;
    } kFlags[] = {
        {SOUND_CAPS_CERTIFIED, "        Certified driver"},
        {SOUND_CAPS_EMULATED, "        Emulated driver"},
        {SOUND_CAPS_CONTINUOUS_RATE, "        Continuous Rate"},
        {SOUND_CAPS_PRIMARY_16BIT, "        16 bit primary buffer available"},
        {SOUND_CAPS_PRIMARY_8BIT, "        8 bit primary buffer available"},
        {SOUND_CAPS_PRIMARY_MONO, "        Mono primary buffer available"},
        {SOUND_CAPS_PRIMARY_STEREO, "        Stereo primary buffer available"},
        {SOUND_CAPS_SECONDARY_16BIT, "        16 bit secondary buffers available"},
        {SOUND_CAPS_SECONDARY_8BIT, "        8 bit secondary buffers available"},
        {SOUND_CAPS_SECONDARY_MONO, "        Mono secondary buffers available"},
        {SOUND_CAPS_SECONDARY_STEREO, "        Stereo secondary buffers available"},
    };
    for (const auto& entry : kFlags)
    {
        if (caps.flags & entry.m_flag)
            Log(entry.m_text);
    }
    Log("");
    if (g_pConsole != nullptr)
    {
        g_pConsole->Print("    Total audio memory (hw) = %d", static_cast<int>(caps.totalHardwareMemory));
        g_pConsole->Print("    Available audio memory (hw) = %d", static_cast<int>(caps.freeHardwareMemory));
        g_pConsole->Print("    Number of hardware mixing buffers = %d", static_cast<int>(caps.maxHardwareBuffers));
        g_pConsole->Print("    Approximate CPU overhead = %d", static_cast<int>(caps.cpuOverhead));
    }
}

void CCoreAudio::CreatePrimaryBuffer()
{
    Log("CCoreAudio - Primary DSound buffer created");
    CSoundFormat format;
    format.channels = 2;
    // Any other id gives a rate of 0. The primary format is always stereo, and its bit depth
    // follows only the console's 8-bit force, not the caps check above.
    format.rate = m_outputFrequencyId >= 0 && m_outputFrequencyId <= 2 ? kOutputRates[m_outputFrequencyId] : 0;
    format.bits = m_force8BitSamples ? 8 : 16;
    // A refused format is only logged, and start-up goes on.
    if (!m_device->SetOutputFormat(format))
        Log("Failed to set primary buffer format, continuing anyway");
}

std::unique_ptr<CStreamingSound> CCoreAudio::CreateStream(bool stereo, const char* objectFailure,
                                                          const char* bufferFailure)
{
    std::unique_ptr<CStreamingSound> stream(new (std::nothrow) CStreamingSound(*this));
    // If the object cannot be made or its lock fails, there is no stream at all.
    if (!stream || !stream->InitLock())
    {
        Log(objectFailure);
        return nullptr;
    }
    std::unique_ptr<CSoundBuffer> ring = CreateStreamingBuffer(44100, stereo);
    // The stream is still returned, with no ring and no thread started. HasBuffer is then false,
    // so PlayMusic and PlayVoice report success without playing.
    if (!ring)
    {
        Log(bufferFailure);
        return stream;
    }
    stream->SetBuffer(std::move(ring));
    // If the thread fails to start, the whole stream is dropped and destroyed.
    if (!stream->StartThread())
        return nullptr;
    return stream;
}

std::unique_ptr<CSoundBuffer> CCoreAudio::CreateStreamingBuffer(int32_t rate, bool stereo)
{
    CSoundFormat format;
    format.channels = stereo ? 2 : 1;
    format.rate = rate;
    format.bits = m_8BitOutput ? 8 : 16;
    // The ring size is always CStreamingSound::kRingBytes, whatever the format.
    std::unique_ptr<CSoundBuffer> ring =
        m_device ? m_device->CreateBuffer(format, CStreamingSound::kRingBytes) : nullptr;
    if (!ring)
    {
        OutputDebugText("Failed to create streaming sound buffer\n");
        Log("Failed to create streaming sound buffer");
        return nullptr;
    }
    // The ring starts silent; SetStreamLevel gives it its real volume once the levels are applied.
    ring->SetVolume(kSoundVolumeSilent);
    return ring;
}

void CCoreAudio::Shutdown()
{
    // Only a started engine is torn down, so a second Shutdown, or one after a disabled start,
    // does nothing.
    if (m_started)
        ShutdownDirectSound();
}

void CCoreAudio::ShutdownDirectSound()
{
    Log("Shutting down DSound audio engine");
    // Channels go first, dropping their duplicated buffers before the sample buffers they came
    // from. No end callbacks fire here.
    m_channels.clear();
    // The buffers go; names, rates and reference counts stay, so that the numbers handed out
    // keep naming their sounds and a restart can load them again.
    for (CSoundSample& sample : m_samples)
        sample.m_buffer.reset();
    // Both threads are told to stop before either is waited on, and each stream is destroyed only
    // after its thread has ended.
    if (m_musicStream)
        m_musicStream->Kill();
    if (m_voiceStream)
        m_voiceStream->Kill();
    WaitMusicThread();
    WaitVoiceThread();
    DestroyStream(m_musicStream);
    DestroyStream(m_voiceStream);
    if (m_device)
    {
        Log("Releasing DSound object");
        m_device.reset();
    }
    if (m_deviceLoaded)
    {
        Log("Freeing dsound.dll");
        m_deviceLoaded = false;
    }
    Log("DSound audio engine is shut down");
    m_started = false;
}

void CCoreAudio::DestroyStream(std::unique_ptr<CStreamingSound>& stream)
{
    if (!stream)
        return;
    stream->Destroy();
    stream.reset();
}

bool CCoreAudio::Restart()
{
    Shutdown();
    // A failed Startup returns here, and the callbacks and volumes are skipped.
    if (!Startup())
        return false;
    // The walk advances before it calls each entry, and it skips entries whose callback is null.
    m_restartCallbacks.ResetCursor();
    CAudioRestartCallback entry;
    while (m_restartCallbacks.GetCurrent(entry))
    {
        m_restartCallbacks.Next();
        if (entry.m_callback != nullptr)
            entry.m_callback(entry.m_userData);
    }
    ApplyVolumes();
    return true;
}

void CCoreAudio::AddRestartCallback(AudioRestartCallback callback, void* userData)
{
    m_restartCallbacks.AddHead(CAudioRestartCallback{userData, callback});
}

const CCoreAudio::CSoundChannel* CCoreAudio::GetChannel(int32_t channel) const
{
    // Checks only the index. ChannelAt below also gives null when the engine is not started, which
    // the getters turn into false, 0 or 0.0.
    if (channel < 0 || channel >= static_cast<int32_t>(m_channels.size()))
        return nullptr;
    return &m_channels[static_cast<size_t>(channel)];
}

CCoreAudio::CSoundChannel* CCoreAudio::ChannelAt(int32_t channel)
{
    if (!m_started || channel < 0 || channel >= static_cast<int32_t>(m_channels.size()))
        return nullptr;
    return &m_channels[static_cast<size_t>(channel)];
}

// Returns the first empty channel. If every channel is busy, it returns the one with the lowest
// priority, and the earliest wins a tie. It returns -1 when the table has no channels. For
// example, priorities 5, 2, 2 with all busy give index 1.
int32_t CCoreAudio::FindChannel() const
{
    int32_t lowest = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i)
    {
        const CSoundChannel& channel = m_channels[static_cast<size_t>(i)];
        if (!channel.m_buffer)
            return i;
        if (lowest == -1 || channel.m_priority < m_channels[static_cast<size_t>(lowest)].m_priority)
            lowest = i;
    }
    return lowest;
}

// The callback and user data are taken and cleared before the buffer stops. The callback then
// finds the channel free, and the index tells it which channel ended.
void CCoreAudio::EndChannel(int32_t index)
{
    CSoundChannel& channel = m_channels[static_cast<size_t>(index)];
    const ChannelEndCallback callback = channel.m_callback;
    void* userData = channel.m_userData;
    channel.m_callback = nullptr;
    channel.m_userData = nullptr;
    if (channel.m_buffer)
        channel.m_buffer->Stop();
    channel.m_buffer.reset();
    channel.m_playing = false;
    channel.m_stopped = false;
    if (callback != nullptr)
        callback(userData, index);
}

bool CCoreAudio::PlaySample(int32_t sample, int32_t priority, int32_t frequency, float volume, float pan,
                            bool startPaused, bool looped, ChannelEndCallback callback, void* userData,
                            int32_t& outChannel)
{
    // -1 names no sample and fails. A stopped engine reports success without assigning a channel,
    // and outChannel is left unchanged.
    if (sample == -1)
        return false;
    if (!m_started)
        return true;
    const int32_t index = FindChannel();
    if (index == -1)
        return false;
    CSoundChannel& channel = m_channels[static_cast<size_t>(index)];
    // An idle channel takes any sound; a busy one only a sound of its priority or higher.
    if (channel.m_buffer && channel.m_priority > priority)
        return false;
    // m_playGuard turns away a PlaySample made from inside the end callback that EndChannel fires
    // below.
    if (sample < 0 || sample >= kNumSampleSlots || !m_samples[static_cast<size_t>(sample)].m_buffer || m_playGuard)
        return false;
    m_playGuard = true;
    if (channel.m_buffer)
        EndChannel(index);

    CSoundSample& source = m_samples[static_cast<size_t>(sample)];
    // A frequency of 0 means the sample's own rate.
    channel.m_frequency = frequency != 0 ? frequency : source.m_rate;
    channel.m_volume = volume;
    channel.m_pan = pan;
    channel.m_priority = priority;
    channel.m_looped = looped;
    channel.m_playing = !startPaused;
    // Each play gets its own duplicate of the sample's buffer, so one sample can sound on several
    // channels at once.
    channel.m_buffer = m_device->DuplicateBuffer(*source.m_buffer);
    if (!channel.m_buffer)
    {
        channel.m_playing = false;
        m_playGuard = false;
        return false;
    }
    CSoundBuffer& buffer = *channel.m_buffer;
    buffer.SetCurrentPosition(0);
    buffer.SetPan(PanToDevice(pan));
    buffer.SetFrequency(static_cast<uint32_t>(std::max(channel.m_frequency, 0)));
    channel.m_callback = callback;
    channel.m_userData = userData;
    buffer.SetVolume(StartVolumeToDevice(volume, m_fxGain));
    if (!startPaused)
        buffer.Play(looped);
    // The serial rises with each play. A caller holding a channel number can compare it through
    // GetChannelSerial to tell whether its sound has been replaced.
    ++channel.m_serial;
    m_playGuard = false;
    outChannel = index;
    channel.m_stopped = false;
    return true;
}

bool CCoreAudio::StopChannel(int32_t channel)
{
    // -1, a stopped engine and an empty channel all count as success. Setting m_stopped makes the
    // next Update end the channel and fire its callback.
    if (channel == -1 || !m_started)
        return true;
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr)
        return false;
    if (!record->m_buffer)
        return true;
    record->m_buffer->Stop();
    record->m_playing = false;
    record->m_stopped = true;
    return true;
}

void CCoreAudio::StopAllChannels()
{
    for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i)
        StopChannel(i);
}

bool CCoreAudio::PauseChannel(int32_t channel)
{
    if (channel == -1 || !m_started)
        return true;
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr || !record->m_buffer)
        return false;
    // Unlike StopChannel, m_stopped stays false, so Update keeps a paused channel and its buffer.
    record->m_buffer->Stop();
    record->m_playing = false;
    return true;
}

bool CCoreAudio::RestartChannel(int32_t channel)
{
    // Unlike the other channel calls, -1 fails here.
    if (channel == -1)
        return false;
    if (!m_started)
        return true;
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr || !record->m_buffer)
        return false;
    // Playback resumes from the beginning, not from where a pause left it.
    record->m_buffer->SetCurrentPosition(0);
    record->m_buffer->Play(record->m_looped);
    record->m_playing = true;
    record->m_stopped = false;
    return true;
}

bool CCoreAudio::IsChannelLooped(int32_t channel)
{
    const CSoundChannel* record = ChannelAt(channel);
    return record != nullptr && record->m_looped;
}

bool CCoreAudio::SetChannelLooped(int32_t channel, bool looped)
{
    if (channel == -1 || !m_started)
        return true;
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr || !record->m_buffer)
        return false;
    record->m_looped = looped;
    // A playing buffer is started again with the new loop flag; a paused one gets the flag at its
    // next RestartChannel.
    if (record->m_playing)
        record->m_buffer->Play(looped);
    return true;
}

bool CCoreAudio::SetChannelVolume(int32_t channel, float volume)
{
    if (channel == -1 || !m_started)
        return true;
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr || !record->m_buffer)
        return false;
    record->m_volume = volume;
    record->m_buffer->SetVolume(ChannelVolumeToDevice(volume, m_fxGain));
    return true;
}

float CCoreAudio::GetChannelVolume(int32_t channel)
{
    const CSoundChannel* record = ChannelAt(channel);
    return record != nullptr ? record->m_volume : 0.0f;
}

bool CCoreAudio::SetChannelPan(int32_t channel, float pan)
{
    if (channel == -1 || !m_started)
        return true;
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr || !record->m_buffer)
        return false;
    record->m_pan = pan;
    record->m_buffer->SetPan(PanToDevice(pan));
    return true;
}

bool CCoreAudio::SetChannelFrequency(int32_t channel, int32_t frequency)
{
    if (channel == -1 || !m_started)
        return true;
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr || !record->m_buffer)
        return false;
    record->m_frequency = frequency;
    record->m_buffer->SetFrequency(static_cast<uint32_t>(std::max(frequency, 0)));
    return true;
}

bool CCoreAudio::SetChannelPriority(int32_t channel, int32_t priority)
{
    if (channel == -1 || !m_started)
        return true;
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr || !record->m_buffer)
        return false;
    record->m_priority = priority;
    return true;
}

void CCoreAudio::SetChannelCallback(int32_t channel, ChannelEndCallback callback, void* userData)
{
    CSoundChannel* record = ChannelAt(channel);
    if (record == nullptr)
        return;
    record->m_callback = callback;
    record->m_userData = userData;
}

uint32_t CCoreAudio::GetChannelSerial(int32_t channel)
{
    const CSoundChannel* record = ChannelAt(channel);
    return record != nullptr ? record->m_serial : 0;
}

void CCoreAudio::Update()
{
    if (!m_started)
        return;
    // A playing channel whose buffer has finished is ended, and so is one marked stopped; its
    // callback fires. Paused channels stay.
    for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i)
    {
        CSoundChannel& channel = m_channels[static_cast<size_t>(i)];
        if (!channel.m_buffer)
            continue;
        if (channel.m_playing ? !channel.m_buffer->IsPlaying() : channel.m_stopped)
            EndChannel(i);
    }
}

void CCoreAudio::SetFxVolume(int32_t level)
{
    // While audio is disabled, the level is not changed. Otherwise the level and gain are stored
    // even before start-up, and only playing or looped channels get the new start volume.
    if (m_audioDisabled)
        return;
    m_fxLevel = ClampLevel(level);
    m_fxGain = FxGainOfLevel(m_fxLevel);
    if (!m_started)
        return;
    for (CSoundChannel& channel : m_channels)
    {
        if (channel.m_buffer && (channel.m_playing || channel.m_looped))
            channel.m_buffer->SetVolume(StartVolumeToDevice(channel.m_volume, m_fxGain));
    }
}

void CCoreAudio::SetStreamLevel(CStreamingSound* stream, float gain, int32_t level)
{
    if (stream == nullptr || !stream->HasBuffer() || m_audioDisabled)
        return;
    stream->SetVolume(StreamVolumeToDevice(gain));
    // Level 0 pauses the stream and any positive level resumes it. A request is sent only when it
    // would change the pause state.
    if (level == 0 && !stream->IsPaused())
        stream->RequestPause();
    else if (level > 0 && stream->IsPaused())
        stream->RequestResume();
}

void CCoreAudio::SetMusicVolume(int32_t level)
{
    // The player's level is stored for saving. SetMusicLevelForNow changes the sound without
    // touching it, so a temporary level is not saved.
    m_playerMusicLevel = ClampLevel(level);
    ApplyMusicLevel(m_playerMusicLevel);
}

void CCoreAudio::SetMusicLevelForNow(int32_t level)
{
    ApplyMusicLevel(level);
}

void CCoreAudio::ApplyMusicLevel(int32_t level)
{
    m_musicLevel = ClampLevel(level);
    m_musicGain = MusicGainOfLevel(m_musicLevel);
    SetStreamLevel(m_musicStream.get(), m_musicGain, m_musicLevel);
}

void CCoreAudio::SetVoiceVolume(int32_t level)
{
    m_voiceLevel = ClampLevel(level);
    m_voiceGain = VoiceGainOfLevel(m_voiceLevel);
    SetStreamLevel(m_voiceStream.get(), m_voiceGain, m_voiceLevel);
}

void CCoreAudio::ApplyVolumes()
{
    if (!m_started)
        return;
    // The stored levels are applied again after a start. Each busy channel then gets its own
    // volume back through SetChannelVolume.
    SetFxVolume(m_fxLevel);
    ApplyMusicLevel(m_musicLevel);
    SetVoiceVolume(m_voiceLevel);
    for (int32_t i = 0; i < static_cast<int32_t>(m_channels.size()); ++i)
    {
        if (m_channels[static_cast<size_t>(i)].m_buffer)
            SetChannelVolume(i, m_channels[static_cast<size_t>(i)].m_volume);
    }
}

bool CCoreAudio::PlayMusic(const char* fileName)
{
    // A stream without its ring has nothing to play into: it counts as no stream, so that
    // the play list sees the music finished rather than waiting for a file that never plays.
    if (m_audioDisabled || !m_musicStream || !m_musicStream->HasBuffer())
        return true;
    // The current music level, which may be a temporary one, is applied before each play.
    ApplyMusicLevel(m_musicLevel);
    return m_musicStream->PlayStream(fileName);
}

void CCoreAudio::StopMusic()
{
    if (m_musicStream)
        m_musicStream->Kill();
}

bool CCoreAudio::IsMusicFinished()
{
    // No stream counts as not finished. A stream whose thread has stopped, or that is idle, counts
    // as finished.
    return m_musicStream && (m_musicStream->IsThreadStopped() || m_musicStream->IsIdle());
}

bool CCoreAudio::PlayVoice(const char* fileName)
{
    if (m_audioDisabled || !m_voiceStream || !m_voiceStream->HasBuffer())
        return true;
    return m_voiceStream->PlayStream(fileName);
}

void CCoreAudio::EndVoice()
{
    // Without a voice stream, EndVoice, StopVoice and KillVoice do nothing.
    if (m_voiceStream)
        m_voiceStream->End();
}

void CCoreAudio::StopVoice()
{
    if (m_voiceStream)
        m_voiceStream->Stop();
}

void CCoreAudio::KillVoice()
{
    if (m_voiceStream)
        m_voiceStream->Kill();
}

void CCoreAudio::WaitMusicThread()
{
    if (m_musicStream)
        m_musicStream->WaitForThread();
}

void CCoreAudio::WaitVoiceThread()
{
    if (m_voiceStream)
        m_voiceStream->WaitForThread();
}

bool CCoreAudio::IsMusicThreadStopped()
{
    // No stream counts as a stopped thread, unlike IsMusicFinished.
    return !m_musicStream || m_musicStream->IsThreadStopped();
}

bool CCoreAudio::IsVoiceThreadStopped()
{
    return !m_voiceStream || m_voiceStream->IsThreadStopped();
}
