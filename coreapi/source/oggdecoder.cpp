#include "oggdecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "file.h"

namespace
{
// The decoder reads through the file object: plain forward reads, no seeking (the decoder then
// treats the stream as not seekable and never asks for its length).
size_t OggReadCallback(void* destination, size_t size, size_t count, void* file)
{
    const size_t wanted = size * count;
    if (wanted == 0 || wanted > UINT32_MAX)
        return 0;
    uint32_t read = 0;
    if (!static_cast<CFileBase*>(file)->Read(destination, static_cast<uint32_t>(wanted), &read))
        return 0;
    return read;
}

int OggSeekCallback(void*, ogg_int64_t, int)
{
    return -1;
}

int OggCloseCallback(void* file)
{
    CFileBase* owned = static_cast<CFileBase*>(file);
    owned->Close();
    delete owned;
    return 0;
}

long OggTellCallback(void*)
{
    return 0;
}

int16_t SampleAt(const uint8_t* frame, int32_t channel)
{
    const uint8_t* at = frame + channel * 2;
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

uint8_t* PutSample(uint8_t* out, int32_t value, bool eightBit)
{
    if (eightBit)
    {
        *out++ = static_cast<uint8_t>((value >> 8) + 128);
        return out;
    }
    const uint16_t bits = static_cast<uint16_t>(static_cast<int16_t>(value));
    *out++ = static_cast<uint8_t>(bits & 0xFF);
    *out++ = static_cast<uint8_t>(bits >> 8);
    return out;
}
} // namespace

COggDecoder::COggDecoder() : m_file(std::make_unique<OggVorbis_File>()) {}

COggDecoder::~COggDecoder()
{
    Close();
}

bool COggDecoder::Open(std::unique_ptr<CFileBase> file)
{
    Close();
    if (!file)
        return false;
    const ov_callbacks callbacks = {OggReadCallback, OggSeekCallback, OggCloseCallback, OggTellCallback};
    CFileBase* raw = file.get();
    if (ov_open_callbacks(raw, m_file.get(), nullptr, 0, callbacks) != 0)
    {
        // A failed open leaves the file to its caller: it is closed and deleted here.
        file->Close();
        return false;
    }
    // The decoder's close callback deletes the file from now on.
    file.release();
    m_open = true;
    vorbis_info* info = ov_info(m_file.get(), -1);
    m_rate = info != nullptr ? static_cast<int32_t>(info->rate) : 0;
    m_channels = info != nullptr ? info->channels : 0;
    m_section = 0;
    if (m_channels <= 0)
    {
        Close();
        return false;
    }
    return true;
}

void COggDecoder::Close()
{
    if (!m_open)
        return;
    ov_clear(m_file.get());
    m_open = false;
    m_rate = 0;
    m_channels = 0;
}

int32_t COggDecoder::Read(uint8_t* out, int32_t capacity, int32_t outChannels, bool eightBit)
{
    if (!m_open || (outChannels != 1 && outChannels != 2))
        return -1;
    const int32_t outFrameBytes = outChannels * (eightBit ? 1 : 2);
    const int32_t maxFrames = std::min(capacity, kMaxReadBytes) / outFrameBytes;
    if (maxFrames <= 0)
        return -1;
    // The decoder hands out whole frames of the current link, whose channel count may differ
    // from the last one's: asking for two bytes per frame never yields more frames than fit.
    // The request is also held to the buffer here: eight-bit mono output fits twice as many
    // frames as this buffer holds at sixteen bits, and the decoder writes all it is allowed.
    char raw[kMaxReadBytes];
    const int32_t request = std::min(maxFrames * 2, static_cast<int32_t>(sizeof raw));
    int section = m_section;
    const long got = ov_read(m_file.get(), raw, request, 0, 2, 1, &section);
    if (got <= 0)
        return got == 0 ? 0 : -1;
    m_section = section;
    vorbis_info* info = ov_info(m_file.get(), -1);
    if (info == nullptr || info->channels <= 0)
        return -1;
    m_channels = info->channels;
    const int32_t inFrameBytes = m_channels * 2;
    const int32_t frames = static_cast<int32_t>(got) / inFrameBytes;
    uint8_t* at = out;
    for (int32_t i = 0; i < frames; ++i)
    {
        const uint8_t* frame = reinterpret_cast<const uint8_t*>(raw) + static_cast<size_t>(i) * inFrameBytes;
        const int32_t left = SampleAt(frame, 0);
        const int32_t right = m_channels > 1 ? SampleAt(frame, 1) : left;
        if (outChannels == 2)
        {
            at = PutSample(at, left, eightBit);
            at = PutSample(at, right, eightBit);
        }
        else
        {
            // Floor of the mean, so the mono sample stays within 16 bits.
            at = PutSample(at, (left + right) >> 1, eightBit);
        }
    }
    return static_cast<int32_t>(at - out);
}
