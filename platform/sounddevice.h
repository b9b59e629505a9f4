#pragma once
// The sound layer: a software mixer of our own behind the few operations the audio engine
// makes. Sounds live in buffers of PCM frames; a buffer plays once or in a loop with its own
// volume, pan and frequency, and a duplicate shares another buffer's frames while keeping its
// own cursor, so one loaded sample can play on many channels at once. The music and voice
// streams use looping ring buffers that a thread refills behind the play cursor.
//
// A CSoundDevice mixes its playing buffers into signed 16-bit stereo frames. The device that
// OpenSoundDevice makes sends them to SDL's audio output from SDL's audio thread; a plain
// CSoundDevice has no output, and a test calls Mix for as many frames as it wants, which makes
// audio tests exact and repeatable. Every operation takes the device's one lock, so buffers may
// be used from the streaming threads while the output mixes.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Volumes are hundredths of a decibel of attenuation: 0 full, -10000 silent; the gain of a
// volume v is 10^(v / 2000). Pans are the same scale, negative turning the right side down
// and positive the left.
constexpr int32_t kSoundVolumeFull = 0;
constexpr int32_t kSoundVolumeSilent = -10000;
constexpr int32_t kSoundPanLeft = -10000;
constexpr int32_t kSoundPanRight = 10000;
constexpr uint32_t kSoundMinFrequency = 100;
constexpr uint32_t kSoundMaxFrequency = 200000;

// A PCM layout: 1 or 2 channels, 8-bit unsigned or 16-bit signed little-endian samples.
struct CSoundFormat
{
    int32_t channels = 2;
    int32_t rate = 44100;
    int32_t bits = 16;

    int32_t GetBlockAlign() const { return channels * bits / 8; }
    bool IsValid() const;
};

// What a device can do, as flags with the values the audio engine's log reports.
enum : uint32_t
{
    SOUND_CAPS_PRIMARY_MONO = 0x1,
    SOUND_CAPS_PRIMARY_STEREO = 0x2,
    SOUND_CAPS_PRIMARY_8BIT = 0x4,
    SOUND_CAPS_PRIMARY_16BIT = 0x8,
    SOUND_CAPS_CONTINUOUS_RATE = 0x10,
    SOUND_CAPS_EMULATED = 0x20,
    SOUND_CAPS_CERTIFIED = 0x40,
    SOUND_CAPS_SECONDARY_MONO = 0x100,
    SOUND_CAPS_SECONDARY_STEREO = 0x200,
    SOUND_CAPS_SECONDARY_8BIT = 0x400,
    SOUND_CAPS_SECONDARY_16BIT = 0x800,
};

struct CSoundCaps
{
    uint32_t flags = 0;
    uint32_t totalHardwareMemory = 0;
    uint32_t freeHardwareMemory = 0;
    uint32_t maxHardwareBuffers = 0;
    uint32_t cpuOverhead = 0;
};

class CSoundMixer;

// One buffer of frames with its play state. Made by a CSoundDevice; it may outlive the device
// (it then plays nowhere).
class CSoundBuffer
{
public:
    ~CSoundBuffer();
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    const CSoundFormat& GetFormat() const { return m_format; }
    uint32_t GetSize() const;

    // Gives write access to bytes [offset, offset + bytes) of the frames; a region that runs
    // past the end continues at the start, in the second part (empty when it does not wrap).
    // The device's lock is held until Unlock, so the output never mixes half-written frames:
    // keep the time between the two short and call nothing else of the layer in it.
    bool Lock(uint32_t offset, uint32_t bytes, uint8_t*& part1, uint32_t& size1, uint8_t*& part2,
              uint32_t& size2);
    bool Unlock();

    // The play cursor in bytes, on a whole frame.
    bool GetCurrentPosition(uint32_t& playCursor);
    // Moves the cursor to the frame that holds the byte offset.
    bool SetCurrentPosition(uint32_t offset);
    // -10000 to 0; anything else is refused.
    bool SetVolume(int32_t volume);
    // -10000 to 10000.
    bool SetPan(int32_t pan);
    // Frames per second the buffer is read at, kSoundMinFrequency to kSoundMaxFrequency.
    bool SetFrequency(uint32_t frequency);
    // Plays from the cursor; a buffer that is not looping stops at its end.
    bool Play(bool looping);
    // Stops where it is; the cursor stays.
    bool Stop();
    bool IsPlaying();

    int32_t GetVolume();
    int32_t GetPan();
    uint32_t GetFrequency();
    bool IsLooping();

    // Calls the function each time the play cursor has moved on by the given bytes since the
    // last call, and when the buffer stops at its end: the thread that refills a ring behind the
    // cursor sleeps until then instead of polling it. The call comes from the thread that mixes,
    // with the device's lock held, so the function only signals (it must call nothing of this
    // layer). An empty function, or 0 bytes, ends the calls.
    void SetProgressNotification(uint32_t bytes, std::function<void()> notify);

private:
    friend class CSoundDevice;
    friend class CSoundMixer;
    CSoundBuffer(std::shared_ptr<CSoundMixer> mixer, std::shared_ptr<std::vector<uint8_t>> frames,
                 const CSoundFormat& format);

    std::shared_ptr<CSoundMixer> m_mixer;
    std::shared_ptr<std::vector<uint8_t>> m_frames;
    CSoundFormat m_format;
    uint32_t m_numFrames = 0;
    // Frames as 32.32 fixed point, so any frequency ratio steps evenly.
    uint64_t m_position = 0;
    int32_t m_volume = kSoundVolumeFull;
    int32_t m_pan = 0;
    uint32_t m_frequency = 0;
    bool m_playing = false;
    bool m_looping = false;
    bool m_locked = false;
    // The progress notification: m_notify is called each time the cursor has moved on by
    // m_notifyAt (frames in 32.32 fixed point); m_progress is the way made since.
    std::function<void()> m_notify;
    uint64_t m_notifyAt = 0;
    uint64_t m_progress = 0;
};

// A mixer of buffers. This base has no output: Mix is called by whoever wants frames (the SDL
// output's callback, or a test).
class CSoundDevice
{
public:
    CSoundDevice();
    virtual ~CSoundDevice();
    CSoundDevice(const CSoundDevice&) = delete;
    CSoundDevice& operator=(const CSoundDevice&) = delete;

    const CSoundCaps& GetCaps() const { return m_caps; }
    // A test may describe a device that lacks some ability (no stereo, no 16 bits).
    void SetCaps(const CSoundCaps& caps) { m_caps = caps; }

    // The output's rate; channels are always two and the output always 16-bit. False (and
    // the old format kept) for a rate the output cannot take.
    bool SetOutputFormat(const CSoundFormat& format);
    int32_t GetOutputRate() const;

    // A silent buffer of the given size in bytes (cut to whole frames), at the format's rate,
    // full volume, centre pan, cursor 0. Null for a bad format or size.
    std::unique_ptr<CSoundBuffer> CreateBuffer(const CSoundFormat& format, uint32_t bytes);
    // A buffer sharing the source's frames, with the source's format, volume, pan and
    // frequency, and its own cursor at 0, stopped.
    std::unique_ptr<CSoundBuffer> DuplicateBuffer(CSoundBuffer& source);

    // Mixes the playing buffers into frames of interleaved signed 16-bit stereo and advances
    // them. Stopped buffers and the time between mixes cost nothing.
    void Mix(int16_t* out, uint32_t frames);

protected:
    // The output takes another rate; false leaves the old one.
    virtual bool ChangeOutputRate(int32_t) { return true; }

private:
    std::shared_ptr<CSoundMixer> m_mixer;
    CSoundCaps m_caps;
};

// The device SDL plays (SDL_AUDIODRIVER picks the driver: "dummy" plays nowhere, "disk"
// writes what was played to a file); null when SDL's audio output cannot be opened.
std::unique_ptr<CSoundDevice> OpenSoundDevice();

// Makes the device the audio engine uses: OpenSoundDevice unless a test has set another
// maker (which may give a plain CSoundDevice to mix by hand, or null to fail).
using SoundDeviceMaker = std::unique_ptr<CSoundDevice> (*)();
std::unique_ptr<CSoundDevice> CreateSoundDevice();
// nullptr restores OpenSoundDevice.
void SetSoundDeviceMaker(SoundDeviceMaker maker);
