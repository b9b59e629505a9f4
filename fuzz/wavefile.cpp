// Feeds arbitrary bytes to the wave reader: it must refuse them or find format and frames that
// lie wholly inside the bytes, and the converters must stay inside what they are given.
#include "coreaudio.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCoreAudio::CWaveChunks chunks;
    if (!CCoreAudio::FindWaveChunks(data, size, chunks) || !CCoreAudio::CheckWaveChunks(chunks))
        return 0;
    if (chunks.m_dataOffset > size || chunks.m_dataSize > size - chunks.m_dataOffset)
        __builtin_trap();
    const uint8_t* frames = data + chunks.m_dataOffset;
    const size_t block = static_cast<size_t>(chunks.m_channels * chunks.m_bits / 8);
    const size_t bytes = chunks.m_dataSize / block * block;
    std::vector<uint8_t> out(bytes);
    if (chunks.m_channels == 2)
    {
        if (chunks.m_bits == 8)
            CCoreAudio::StereoToMono8(frames, bytes, out.data());
        else
            CCoreAudio::StereoToMono16(frames, bytes, out.data());
    }
    if (chunks.m_bits == 16)
        CCoreAudio::Convert16To8(frames, bytes, out.data());
    return 0;
}
