/*
 * Implements a software mixer. Each buffer a device makes registers itself in the device's shared
 * CSoundMixer. Mix walks that list under the mixer's recursive lock: it adds each playing buffer
 * into a float accumulator through the MixBuffer copy chosen by channel count and sample width,
 * then rounds the sum to 16-bit stereo. Each buffer keeps its own 32.32 fixed-point cursor,
 * volume, pan and frequency, and its setters and getters take the same lock, so none of them sees
 * a half-finished mix. Lock hands out the raw frames and keeps the lock held until Unlock. A maker
 * pointer lets tests replace what CreateSoundDevice returns.
 */
#include "sounddevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The state every buffer of one device shares: the lock, the playing set and the output rate.
// Buffers hold it too, so a buffer released after its device still finds its lock.
class CSoundMixer
{
public:
    // Recursive, because a buffer's Lock holds it until Unlock and the thread that holds it may
    // still ask that buffer for its size or cursor in between.
    std::recursive_mutex m_mutex;
    // Every live buffer of the device in creation order: constructors add themselves and
    // destructors remove themselves under m_mutex, and Mix iterates it.
    std::vector<CSoundBuffer*> m_buffers;
    // Set only by SetOutputFormat, after the output has accepted the rate; Mix divides by it, with
    // 1 as the floor.
    int32_t m_outputRate = 44100;
    // Accumulates one mix in float before it is rounded to 16 bits.
    std::vector<float> m_accumulator;

    // Adds frames of one playing buffer into the accumulator and moves its cursor; one copy
    // per layout, so that the loop reads its samples without asking what they are.
    template <int Channels, int Bits>
    static void MixBuffer(CSoundBuffer& buffer, float* accumulator, uint32_t frames, float left, float right,
                          uint64_t step);
};

namespace
{
// Mix works in slices of this many frames, so the accumulator stays at 2 x 1024 floats however
// many frames are asked for.
constexpr uint32_t kMixChunkFrames = 1024;

float VolumeGain(int32_t volume)
{
    if (volume <= kSoundVolumeSilent)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

// One channel's sample of a frame as a float in [-1, 1).
template <int Bits>
float ReadSample(const uint8_t* frame, int32_t channel)
{
    // Unsigned 8-bit with 128 as the centre: 0 reads -1.0, 128 reads 0.0 and 255 reads 0.9921875.
    if constexpr (Bits == 8)
    {
        return (static_cast<float>(frame[channel]) - 128.0f) / 128.0f;
    }
    else
    {
        // The sample is built from two bytes, low byte first, so the read is little-endian
        // whatever the host's byte order.
        const uint8_t* at = frame + channel * 2;
        const int16_t value = static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
        return static_cast<float>(value) / 32768.0f;
    }
}
} // namespace

// The cursor's high 32 bits name the frame and the low 32 bits the fraction between it and the
// next. Example: a 22050 Hz buffer on a 44100 Hz output has step 2^31, so the cursor moves half a
// frame per output frame and every second output frame is the midpoint of two source frames. Mono
// buffers feed the same sample to both sides, each side scaled by its own gain.
template <int Channels, int Bits>
void CSoundMixer::MixBuffer(CSoundBuffer& buffer, float* accumulator, uint32_t frames, float left, float right,
                            uint64_t step)
{
    // Bytes per frame, fixed per instantiation: 2 for mono 16-bit and 4 for stereo 16-bit.
    constexpr size_t kBlockAlign = static_cast<size_t>(Channels * Bits / 8);
    const uint8_t* data = buffer.m_frames->data();
    const uint32_t numFrames = buffer.m_numFrames;
    // The buffer's length in the cursor's 32.32 units; reaching it means every frame has been
    // read.
    const uint64_t end = static_cast<uint64_t>(numFrames) << 32;
    uint64_t position = buffer.m_position;
    for (uint32_t i = 0; i < frames; ++i)
    {
        // Linear interpolation between this frame and the next (the first again at the end of
        // a loop); at the buffer's own rate this reads the frames unchanged.
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        uint32_t next = index + 1;
        // Past the last frame, a buffer that is not looping interpolates towards its own last
        // sample, so it never reads beyond the data.
        if (next >= numFrames)
            next = buffer.m_looping ? 0 : index;
        // The low 32 bits as a fraction: 0x80000000 gives t = 0.5.
        const float t = static_cast<float>(position & 0xFFFFFFFFu) / 4294967296.0f;
        const uint8_t* a = data + index * kBlockAlign;
        const uint8_t* b = data + next * kBlockAlign;
        const float firstLeft = ReadSample<Bits>(a, 0);
        const float nextLeft = ReadSample<Bits>(b, 0);
        const float sampleLeft = firstLeft + (nextLeft - firstLeft) * t;
        float sampleRight = sampleLeft;
        if constexpr (Channels == 2)
        {
            const float firstRight = ReadSample<Bits>(a, 1);
            const float nextRight = ReadSample<Bits>(b, 1);
            sampleRight = firstRight + (nextRight - firstRight) * t;
        }
        // The accumulator interleaves left and right, so output frame i sits at 2i and 2i + 1.
        accumulator[i * 2] += sampleLeft * left;
        accumulator[i * 2 + 1] += sampleRight * right;
        position += step;
        if (position >= end)
        {
            // A sound that is not looping stops the moment its last frame has played.
            if (!buffer.m_looping)
            {
                buffer.m_playing = false;
                // The cursor goes back to the start, so a later Play begins at frame 0. The rest
                // of this chunk gets nothing from this buffer.
                position = 0;
                if (buffer.m_notify)
                    buffer.m_notify();
                // Leaving the loop here also skips the progress count below, because m_playing is
                // now false.
                break;
            }
            // A looping buffer wraps round. Modulo rather than one subtraction also covers a step
            // longer than the whole buffer.
            position %= end;
        }
    }
    buffer.m_position = position;
    if (buffer.m_notify && buffer.m_playing)
    {
        // The cursor moved step per output frame, in 32.32 fixed point.
        buffer.m_progress += step * frames;
        // Example: with a notification every 512 frames, step 2^32 and a 700-frame chunk, the
        // function runs once and 188 frames carry over. Only one call is made per chunk, however
        // many intervals the chunk passed.
        if (buffer.m_progress >= buffer.m_notifyAt)
        {
            buffer.m_progress %= buffer.m_notifyAt;
            buffer.m_notify();
        }
    }
}

// Rates are bounded by kSoundMinFrequency and kSoundMaxFrequency, 100 to 200000 inclusive.
bool CSoundFormat::IsValid() const
{
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= static_cast<int32_t>(kSoundMinFrequency) &&
           rate <= static_cast<int32_t>(kSoundMaxFrequency);
}

// Trailing bytes that do not fill a whole frame are left out of m_numFrames. The buffer starts at
// its format's rate and joins the mixer's list under the lock, so a running Mix never sees it
// half-added.
CSoundBuffer::CSoundBuffer(std::shared_ptr<CSoundMixer> mixer, std::shared_ptr<std::vector<uint8_t>> frames,
                           const CSoundFormat& format)
    : m_mixer(std::move(mixer)), m_frames(std::move(frames)), m_format(format),
      m_numFrames(static_cast<uint32_t>(m_frames->size() / static_cast<size_t>(format.GetBlockAlign()))),
      m_frequency(static_cast<uint32_t>(format.rate))
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    m_mixer->m_buffers.push_back(this);
}

// A buffer destroyed while locked first gives back Lock's hold on the mutex, then leaves the list
// so Mix no longer reaches it. The mixer lives on as long as any buffer still holds it.
CSoundBuffer::~CSoundBuffer()
{
    if (m_locked)
        Unlock();
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    std::vector<CSoundBuffer*>& buffers = m_mixer->m_buffers;
    buffers.erase(std::remove(buffers.begin(), buffers.end(), this), buffers.end());
}

uint32_t CSoundBuffer::GetSize() const
{
    return static_cast<uint32_t>(m_frames->size());
}

bool CSoundBuffer::Lock(uint32_t offset, uint32_t bytes, uint8_t*& part1, uint32_t& size1, uint8_t*& part2,
                        uint32_t& size2)
{
    // Refuses an empty request, an offset at or past the end and a length over the whole size. A
    // length equal to the size is allowed and wraps round to end just before offset.
    const uint32_t size = GetSize();
    if (bytes == 0 || offset >= size || bytes > size)
        return false;
    // Taken by hand rather than with a guard, because the hold must outlast this call until
    // Unlock.
    m_mixer->m_mutex.lock();
    // A second Lock before Unlock fails here. The recursive mutex would let the same thread
    // through, so this flag is what refuses it.
    if (m_locked)
    {
        m_mixer->m_mutex.unlock();
        return false;
    }
    m_locked = true;
    uint8_t* data = m_frames->data();
    part1 = data + offset;
    // Example: size 1000, offset 900, 300 bytes gives part1 = 100 bytes at 900 and part2 = 200
    // bytes at the start.
    size1 = std::min(bytes, size - offset);
    size2 = bytes - size1;
    part2 = size2 > 0 ? data : nullptr;
    return true;
}

bool CSoundBuffer::Unlock()
{
    // The guard's own hold lets the m_locked check run under the lock even when Lock was never
    // called; that case returns false.
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    if (!m_locked)
        return false;
    m_locked = false;
    // Releases the hold Lock took; the guard releases its own.
    m_mixer->m_mutex.unlock();
    return true;
}

void CSoundBuffer::SetProgressNotification(uint32_t bytes, std::function<void()> notify)
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    // Whole frames only: with 4-byte frames, 4096 bytes make 1024 frames, and 2 bytes make 0,
    // which ends the calls just as an empty function does.
    const uint64_t frames = bytes / static_cast<uint32_t>(m_format.GetBlockAlign());
    m_notifyAt = frames << 32;
    m_notify = frames > 0 ? std::move(notify) : std::function<void()>();
    // The count restarts, so the first interval is measured from this call.
    m_progress = 0;
}

bool CSoundBuffer::GetCurrentPosition(uint32_t& playCursor)
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    // The fraction of a frame is dropped: a cursor at 2.75 frames with 4-byte frames reads as 8.
    playCursor = static_cast<uint32_t>(m_position >> 32) * static_cast<uint32_t>(m_format.GetBlockAlign());
    return true;
}

bool CSoundBuffer::SetCurrentPosition(uint32_t offset)
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    if (offset >= GetSize())
        return false;
    // Rounds down to the start of a frame: offset 10 with 4-byte frames puts the cursor at frame 2
    // (byte 8) with no fraction.
    m_position = static_cast<uint64_t>(offset / static_cast<uint32_t>(m_format.GetBlockAlign())) << 32;
    return true;
}

bool CSoundBuffer::SetVolume(int32_t volume)
{
    // Each setter checks its range before taking the lock; a refused value leaves the old one in
    // place.
    if (volume < kSoundVolumeSilent || volume > kSoundVolumeFull)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    m_volume = volume;
    return true;
}

bool CSoundBuffer::SetPan(int32_t pan)
{
    if (pan < kSoundPanLeft || pan > kSoundPanRight)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    m_pan = pan;
    return true;
}

bool CSoundBuffer::SetFrequency(uint32_t frequency)
{
    if (frequency < kSoundMinFrequency || frequency > kSoundMaxFrequency)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    m_frequency = frequency;
    return true;
}

bool CSoundBuffer::Play(bool looping)
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    // A buffer with no frames refuses to play; Mix skips such buffers as well.
    if (m_numFrames == 0)
        return false;
    // The cursor is left alone, so a stopped buffer resumes where Stop left it, and one that ran
    // to its end starts again at 0.
    m_looping = looping;
    m_playing = true;
    return true;
}

bool CSoundBuffer::Stop()
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    // Only the flag changes; the next Mix skips the buffer and its cursor stays where it is.
    m_playing = false;
    return true;
}

bool CSoundBuffer::IsPlaying()
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    return m_playing;
}

int32_t CSoundBuffer::GetVolume()
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    return m_volume;
}

int32_t CSoundBuffer::GetPan()
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    return m_pan;
}

uint32_t CSoundBuffer::GetFrequency()
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    return m_frequency;
}

bool CSoundBuffer::IsLooping()
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    return m_looping;
}

CSoundDevice::CSoundDevice() : m_mixer(std::make_shared<CSoundMixer>())
{
    // Every flag except SOUND_CAPS_CERTIFIED; the hardware fields stay 0.
    m_caps.flags = SOUND_CAPS_PRIMARY_MONO | SOUND_CAPS_PRIMARY_STEREO | SOUND_CAPS_PRIMARY_8BIT |
                   SOUND_CAPS_PRIMARY_16BIT | SOUND_CAPS_CONTINUOUS_RATE | SOUND_CAPS_EMULATED |
                   SOUND_CAPS_SECONDARY_MONO | SOUND_CAPS_SECONDARY_STEREO | SOUND_CAPS_SECONDARY_8BIT |
                   SOUND_CAPS_SECONDARY_16BIT;
}

CSoundDevice::~CSoundDevice() = default;

bool CSoundDevice::SetOutputFormat(const CSoundFormat& format)
{
    if (!format.IsValid())
        return false;
    // The output is asked first, and the rate is stored only when it accepts, so after a refusal
    // the mixer and the output keep the same rate.
    if (!ChangeOutputRate(format.rate))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    m_mixer->m_outputRate = format.rate;
    return true;
}

int32_t CSoundDevice::GetOutputRate() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    return m_mixer->m_outputRate;
}

std::unique_ptr<CSoundBuffer> CSoundDevice::CreateBuffer(const CSoundFormat& format, uint32_t bytes)
{
    if (!format.IsValid())
        return nullptr;
    const uint32_t blockAlign = static_cast<uint32_t>(format.GetBlockAlign());
    // Rounds down to whole frames: 10 bytes of 16-bit stereo (4 bytes a frame) become 8, and 3
    // bytes become 0, which fails.
    const uint32_t whole = bytes - bytes % blockAlign;
    if (whole == 0)
        return nullptr;
    // Silence: zero for signed 16-bit samples, 128 for unsigned 8-bit ones.
    auto frames = std::make_shared<std::vector<uint8_t>>(whole, format.bits == 8 ? uint8_t{128} : uint8_t{0});
    return std::unique_ptr<CSoundBuffer>(new CSoundBuffer(m_mixer, std::move(frames), format));
}

std::unique_ptr<CSoundBuffer> CSoundDevice::DuplicateBuffer(CSoundBuffer& source)
{
    // A buffer made by another device belongs to another mixer and lock, so it is refused.
    if (source.m_mixer != m_mixer)
        return nullptr;
    // The copy shares the same frame vector, so bytes written through either buffer's Lock play in
    // both. It keeps its own cursor and starts stopped.
    std::unique_ptr<CSoundBuffer> copy(new CSoundBuffer(m_mixer, source.m_frames, source.m_format));
    // The source is read through its locking getters. The copy's fields are set directly, because
    // no other code holds the copy yet.
    copy->m_volume = source.GetVolume();
    copy->m_pan = source.GetPan();
    copy->m_frequency = source.GetFrequency();
    return copy;
}

void CSoundDevice::Mix(int16_t* out, uint32_t frames)
{
    // The lock is held for the whole call, so any buffer call from another thread waits until this
    // mix is done.
    std::lock_guard<std::recursive_mutex> lock(m_mixer->m_mutex);
    CSoundMixer& mixer = *m_mixer;
    std::vector<float>& accumulator = mixer.m_accumulator;
    accumulator.resize(kMixChunkFrames * 2);
    // Keeps the step division below from dividing by a rate of zero.
    const uint64_t outputRate = static_cast<uint64_t>(std::max(mixer.m_outputRate, 1));

    while (frames > 0)
    {
        const uint32_t chunk = std::min(frames, kMixChunkFrames);
        std::fill(accumulator.begin(), accumulator.begin() + chunk * 2, 0.0f);
        for (CSoundBuffer* buffer : mixer.m_buffers)
        {
            if (!buffer->m_playing || buffer->m_numFrames == 0)
                continue;
            const float gain = VolumeGain(buffer->m_volume);
            // Pan turns down only the far side: pan 2000 keeps right at the full gain and
            // multiplies left by 0.1, and pan -2000 does the reverse.
            const float left = gain * (buffer->m_pan > 0 ? VolumeGain(-buffer->m_pan) : 1.0f);
            const float right = gain * (buffer->m_pan < 0 ? VolumeGain(buffer->m_pan) : 1.0f);
            // Source frames per output frame in 32.32 fixed point: 44100 on a 44100 output gives
            // exactly 2^32, and 88200 gives 2^33.
            const uint64_t step = (static_cast<uint64_t>(buffer->m_frequency) << 32) / outputRate;
            float* into = accumulator.data();
            // One number per layout, such as 116 for mono 16-bit; 216, and any other value, takes
            // the stereo 16-bit path.
            const int32_t layout = buffer->m_format.channels * 100 + buffer->m_format.bits;
            switch (layout)
            {
            case 108:
                CSoundMixer::MixBuffer<1, 8>(*buffer, into, chunk, left, right, step);
                break;
            case 116:
                CSoundMixer::MixBuffer<1, 16>(*buffer, into, chunk, left, right, step);
                break;
            case 208:
                CSoundMixer::MixBuffer<2, 8>(*buffer, into, chunk, left, right, step);
                break;
            default:
                CSoundMixer::MixBuffer<2, 16>(*buffer, into, chunk, left, right, step);
                break;
            }
        }
        for (uint32_t i = 0; i < chunk * 2; ++i)
        {
            // Rounds to the nearest step and clips sums that overflow: two full-scale sounds
            // adding up to 1.5 give 49152, which is cut to 32767.
            const float scaled = std::nearbyint(accumulator[i] * 32768.0f);
            out[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
        }
        // out moves on by two samples for each frame.
        out += chunk * 2;
        frames -= chunk;
    }
}

namespace
{
SoundDeviceMaker g_soundDeviceMaker = nullptr;
} // namespace

// A maker set by a test comes first; with none set, the SDL device is opened.
std::unique_ptr<CSoundDevice> CreateSoundDevice()
{
    return g_soundDeviceMaker != nullptr ? g_soundDeviceMaker() : OpenSoundDevice();
}

void SetSoundDeviceMaker(SoundDeviceMaker maker)
{
    g_soundDeviceMaker = maker;
}
