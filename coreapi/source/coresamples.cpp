// The sample table of the audio engine and its wave-file reader.
#include "coreaudio.h"

#include <cstring>

#include "console.h"
#include "file.h"
#include "sounddevice.h"

namespace
{
uint16_t ReadU16(const uint8_t* at)
{
    // Little-endian: bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t ReadU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Both sides are lower-cased, so "riff" and "RIFF" match. Exactly four bytes are compared, and the
// id needs no terminator.
bool SameIdIgnoringCase(const uint8_t* at, const char* id)
{
    for (int i = 0; i < 4; ++i)
    {
        if (ToLowerAscii(static_cast<char>(at[i])) != ToLowerAscii(id[i]))
            return false;
    }
    return true;
}

// A stored name as the table compares it: narrowed to 8-bit text the way the game narrows wide
// text, every byte above 127 becoming a blank, then compared without case.
bool NameMatches(const std::string& stored, const char* requested)
{
    // A length mismatch ends the test early. Example: "BOOM.WAV" matches "boom.wav", but "boom.wav
    // " does not.
    const size_t length = std::strlen(requested);
    if (stored.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(stored[i]);
        const char narrowed = byte > 127 ? ' ' : static_cast<char>(byte);
        if (ToLowerAscii(narrowed) != ToLowerAscii(requested[i]))
            return false;
    }
    return true;
}

int16_t ReadS16(const uint8_t* at)
{
    return static_cast<int16_t>(ReadU16(at));
}

// Negative values keep their two's-complement bits: -2 is written as 0xFE then 0xFF.
void WriteS16(uint8_t* at, int32_t value)
{
    const uint16_t bits = static_cast<uint16_t>(static_cast<int16_t>(value));
    at[0] = static_cast<uint8_t>(bits & 0xFF);
    at[1] = static_cast<uint8_t>(bits >> 8);
}
} // namespace

bool CCoreAudio::LoadSample(const char* fileName, int32_t& outSample)
{
    // Disabled or unstarted audio still reports success, with sample -1, so callers go on without
    // sound.
    if (m_audioDisabled || !m_started)
    {
        outSample = -1;
        return true;
    }
    if (fileName == nullptr)
        return false;
    // A name already in the table gets another reference to the same slot instead of a second copy
    // of the file.
    for (int32_t i = 0; i < kNumSampleSlots; ++i)
    {
        CSoundSample& sample = m_samples[static_cast<size_t>(i)];
        if (!sample.m_name.empty() && NameMatches(sample.m_name, fileName))
        {
            ++sample.m_references;
            outSample = i;
            return true;
        }
    }
    return AllocateSample(fileName, outSample);
}

bool CCoreAudio::AllocateSample(const char* fileName, int32_t& outIndex)
{
    // Every slot being named gives -1, and the load fails with no report.
    const int32_t slot = FindFreeSampleSlot();
    if (slot == -1)
        return false;
    if (!LoadWaveFile(fileName, slot))
    {
        std::string lowered;
        // Backslashes become slashes and case is dropped, so "Sounds\Boom.WAV" and
        // "sounds/boom.wav" produce one report between them.
        for (const char* c = fileName; *c != 0; ++c)
            lowered += *c == '\\' ? '/' : ToLowerAscii(*c);
        if (m_reportedSounds.insert(lowered).second && g_pConsole != nullptr)
            g_pConsole->Print("Sound \"%s\" cannot be loaded as a wave file: it is not heard", fileName);
        return false;
    }
    CSoundSample& sample = m_samples[static_cast<size_t>(slot)];
    sample.m_name = fileName;
    sample.m_references = 1;
    outIndex = slot;
    return true;
}

int32_t CCoreAudio::FindFreeSampleSlot() const
{
    // A named slot without a buffer is one whose file did not load again after a restart: its
    // holders still own the number, so only slots without a name are free.
    for (int32_t i = 0; i < kNumSampleSlots; ++i)
    {
        const CSoundSample& sample = m_samples[static_cast<size_t>(i)];
        if (!sample.m_buffer && sample.m_name.empty())
            return i;
    }
    return -1;
}

void CCoreAudio::ReleaseSample(int32_t index)
{
    // Out-of-range indices, including the -1 that LoadSample gives when audio is off, and slots
    // already at zero are ignored, so an extra release cannot go negative.
    if (index < 0 || index >= kNumSampleSlots)
        return;
    CSoundSample& sample = m_samples[static_cast<size_t>(index)];
    if (sample.m_references <= 0)
        return;
    if (--sample.m_references > 0)
        return;
    // Channels playing the sample keep their duplicates, which share the frames.
    sample.m_buffer.reset();
    sample.m_name.clear();
    sample.m_rate = 0;
}

void CCoreAudio::RebuildSamples()
{
    // Each named slot is loaded back into its own index, so holders keep their numbers. A file
    // that fails keeps its name and references, and its slot stays reserved.
    for (int32_t i = 0; i < kNumSampleSlots; ++i)
    {
        if (!m_samples[static_cast<size_t>(i)].m_name.empty())
            LoadWaveFile(m_samples[static_cast<size_t>(i)].m_name.c_str(), i);
    }
}

bool CCoreAudio::ReadSoundFile(const char* fileName, std::unique_ptr<uint8_t[]>& bytes, size_t& size)
{
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->Open("", fileName, FILE_READ))
        return false;
    const uint32_t length = file->GetSize();
    // An empty file is refused here, before any allocation of zero bytes.
    if (length == 0)
        return false;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[length]);
    uint32_t read = 0;
    if (!data || !file->Read(data.get(), length, &read) || read != length)
        return false;
    file->Close();
    bytes = std::move(data);
    size = length;
    return true;
}

// Example: after the 12-byte header, a "fmt " chunk of size 16 at offset 12 has its body at 20,
// and the next header is read at 36. A later chunk of the same kind replaces what the earlier one
// set.
bool CCoreAudio::FindWaveChunks(const uint8_t* bytes, size_t size, CWaveChunks& chunks)
{
    chunks = CWaveChunks();
    if (bytes == nullptr || size < 12 || !SameIdIgnoringCase(bytes, "RIFF") || !SameIdIgnoringCase(bytes + 8, "WAVE"))
        return false;
    // Sizes are added in 64 bits, so a chunk size near 4 GiB cannot wrap the scan back.
    uint64_t at = 12;
    while (at + 8 < size)
    {
        const uint8_t* header = bytes + at;
        const uint64_t chunkSize = ReadU32(header + 4);
        const uint64_t body = at + 8;
        // What the chunk holds of the file; a size running past the end is cut to the end.
        const uint64_t available = std::min<uint64_t>(chunkSize, size - body);
        if (SameIdIgnoringCase(header, "fmt "))
        {
            // A format chunk too short for its fields is refused rather than read past.
            if (available < 16)
                return false;
            const uint8_t* format = bytes + body;
            chunks.m_formatTag = ReadU16(format);
            chunks.m_channels = ReadU16(format + 2);
            // Rates above INT32_MAX are held at INT32_MAX rather than turning negative.
            chunks.m_rate = static_cast<int32_t>(std::min<uint32_t>(ReadU32(format + 4), INT32_MAX));
            chunks.m_bits = ReadU16(format + 14);
            chunks.m_hasFormat = true;
        }
        else if (SameIdIgnoringCase(header, "data"))
        {
            chunks.m_dataOffset = static_cast<size_t>(body);
            chunks.m_dataSize = static_cast<size_t>(available);
            chunks.m_hasData = true;
        }
        at = body + chunkSize;
    }
    return chunks.m_hasFormat && chunks.m_hasData;
}

bool CCoreAudio::CheckWaveChunks(const CWaveChunks& chunks)
{
    // Only format tag 1, uncompressed PCM, is accepted; compressed wave files fail here.
    if (!chunks.m_hasFormat || !chunks.m_hasData || chunks.m_formatTag != 1)
        return false;
    CSoundFormat format;
    format.channels = chunks.m_channels;
    format.bits = chunks.m_bits;
    format.rate = chunks.m_rate;
    // Whole frames only: a partial last frame is cut off when the frames are copied.
    return format.IsValid() && chunks.m_dataSize >= static_cast<size_t>(format.GetBlockAlign());
}

// Averages each pair of 8-bit values: 200 and 100 give 150. An odd trailing byte is dropped.
size_t CCoreAudio::StereoToMono8(const uint8_t* in, size_t bytes, uint8_t* out)
{
    const size_t frames = bytes / 2;
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<uint8_t>((in[i * 2] + in[i * 2 + 1]) / 2);
    return frames;
}

// Each 4-byte frame becomes one 16-bit value: 1000 and -3000 give -1000. The return is in bytes,
// so 8 input bytes give 4.
size_t CCoreAudio::StereoToMono16(const uint8_t* in, size_t bytes, uint8_t* out)
{
    const size_t frames = bytes / 4;
    for (size_t i = 0; i < frames; ++i)
        WriteS16(out + i * 2, (ReadS16(in + i * 4) + ReadS16(in + i * 4 + 2)) >> 1);
    return frames * 2;
}

// Keeps the high byte and shifts signed to unsigned: -32768 becomes 0 and 32767 becomes 255.
size_t CCoreAudio::Convert16To8(const uint8_t* in, size_t bytes, uint8_t* out)
{
    const size_t samples = bytes / 2;
    for (size_t i = 0; i < samples; ++i)
        out[i] = static_cast<uint8_t>((ReadS16(in + i * 2) >> 8) + 128);
    return samples;
}

size_t CCoreAudio::ConvertSampleData(const uint8_t* in, size_t bytes, const CWaveChunks& chunks,
                                     const CSoundFormat& format, uint8_t* out)
{
    // The output has either the file's channel count or one channel, and either its bit depth or 8
    // bits; matching formats are copied as they are.
    if (format.channels == chunks.m_channels && format.bits == chunks.m_bits)
    {
        std::memcpy(out, in, bytes);
        return bytes;
    }
    const uint8_t* frames = in;
    size_t size = bytes;
    std::unique_ptr<uint8_t[]> mono;
    if (format.channels != chunks.m_channels)
    {
        // Straight into the buffer when no bit conversion follows.
        const bool last = format.bits == chunks.m_bits;
        uint8_t* target = out;
        if (!last)
        {
            // Half the input holds the mono 16-bit result that Convert16To8 then reads.
            mono.reset(new (std::nothrow) uint8_t[bytes / 2]);
            if (!mono)
                return 0;
            target = mono.get();
        }
        // Example: 8 bytes of stereo 16-bit become 4 bytes of mono here, then 2 bytes of 8-bit
        // output.
        size = chunks.m_bits == 8 ? StereoToMono8(frames, size, target) : StereoToMono16(frames, size, target);
        if (last)
            return size;
        frames = mono.get();
    }
    return Convert16To8(frames, size, out);
}

bool CCoreAudio::CreateSampleBuffer(CSoundSample& sample, const CSoundFormat& format, size_t bytes)
{
    // The device buffer takes a 32-bit size, so larger sample data is refused rather than cut
    // short.
    if (bytes == 0 || bytes > UINT32_MAX)
        return false;
    sample.m_buffer = m_device->CreateBuffer(format, static_cast<uint32_t>(bytes));
    return sample.m_buffer != nullptr;
}

bool CCoreAudio::LoadWaveFile(const char* fileName, int32_t slot)
{
    if (!m_device)
        return false;
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    if (!ReadSoundFile(fileName, bytes, size))
        return false;
    CWaveChunks chunks;
    if (!FindWaveChunks(bytes.get(), size, chunks) || !CheckWaveChunks(chunks))
        return false;

    CSoundFormat format;
    format.channels = m_stereoOutput ? chunks.m_channels : 1;
    format.bits = m_8BitOutput ? 8 : chunks.m_bits;
    format.rate = chunks.m_rate;
    // Example: stereo 16-bit gives 4 bytes per frame, so 10 data bytes give 2 frames and 8 input
    // bytes; a partial last frame is dropped.
    const size_t inBlock = static_cast<size_t>(chunks.m_channels * chunks.m_bits / 8);
    const size_t frames = chunks.m_dataSize / inBlock;
    const size_t inBytes = frames * inBlock;
    const size_t outBytes = frames * static_cast<size_t>(format.GetBlockAlign());

    CSoundSample& sample = m_samples[static_cast<size_t>(slot)];
    if (!CreateSampleBuffer(sample, format, outBytes))
        return false;
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    // The whole buffer is locked from offset 0, and all the data is written through part1.
    if (!sample.m_buffer->Lock(0, static_cast<uint32_t>(outBytes), part1, size1, part2, size2))
    {
        sample.m_buffer.reset();
        return false;
    }
    const size_t written = ConvertSampleData(bytes.get() + chunks.m_dataOffset, inBytes, chunks, format, part1);
    sample.m_buffer->Unlock();
    // A conversion that wrote a different byte count, such as a failed allocation of the mono
    // buffer returning 0, leaves the slot with no buffer.
    if (written != outBytes)
    {
        sample.m_buffer.reset();
        return false;
    }
    sample.m_rate = chunks.m_rate;
    return true;
}
