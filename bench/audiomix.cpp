// The cost of the sound layer's mix: one output buffer of 1024 stereo frames (about 23 ms at
// 44100 Hz, what SDL asks for at a time) with many sound effects playing at once, at their
// own rate (22050 Hz, read with interpolation) and with volume and pan. The reference mixes the
// same sounds the simplest fast way: same rate, one gain each, integer sums.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "sounddevice.h"

namespace
{
constexpr uint32_t kFrames = 1024;
constexpr uint32_t kSoundFrames = 22050;

std::vector<int16_t> SoundSamples(int32_t seed)
{
    std::vector<int16_t> samples(kSoundFrames);
    for (uint32_t i = 0; i < kSoundFrames; ++i)
        samples[i] = static_cast<int16_t>(((i * 37 + static_cast<uint32_t>(seed) * 101) % 2000) * 8 - 8000);
    return samples;
}

void BM_MixChannels(benchmark::State& state)
{
    const int32_t channels = static_cast<int32_t>(state.range(0));
    CSoundDevice device;
    CSoundFormat format;
    format.channels = 1;
    format.rate = 22050;
    format.bits = 16;
    std::vector<std::unique_ptr<CSoundBuffer>> buffers;
    for (int32_t c = 0; c < channels; ++c)
    {
        std::unique_ptr<CSoundBuffer> buffer = device.CreateBuffer(format, kSoundFrames * 2);
        const std::vector<int16_t> samples = SoundSamples(c);
        uint8_t* part1 = nullptr;
        uint8_t* part2 = nullptr;
        uint32_t size1 = 0;
        uint32_t size2 = 0;
        buffer->Lock(0, buffer->GetSize(), part1, size1, part2, size2);
        std::copy(samples.begin(), samples.end(), reinterpret_cast<int16_t*>(part1));
        buffer->Unlock();
        buffer->SetVolume(-1500 - c * 10);
        buffer->SetPan((c % 5 - 2) * 1000);
        buffer->Play(true);
        buffers.push_back(std::move(buffer));
    }
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state)
    {
        device.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixChannels)->Arg(8)->Arg(32)->Arg(64);

void BM_MixChannelsReference(benchmark::State& state)
{
    const int32_t channels = static_cast<int32_t>(state.range(0));
    std::vector<std::vector<int16_t>> sounds;
    std::vector<int32_t> gains;
    for (int32_t c = 0; c < channels; ++c)
    {
        sounds.push_back(SoundSamples(c));
        gains.push_back(5800 - c * 10); // gains in 1/32768
    }
    std::vector<int32_t> sum(kFrames);
    std::vector<int16_t> out(kFrames * 2);
    uint32_t position = 0;
    for (auto _ : state)
    {
        std::fill(sum.begin(), sum.end(), 0);
        for (int32_t c = 0; c < channels; ++c)
        {
            const int16_t* sound = sounds[static_cast<size_t>(c)].data();
            const int32_t gain = gains[static_cast<size_t>(c)];
            for (uint32_t i = 0; i < kFrames; ++i)
                sum[i] += sound[(position + i) % kSoundFrames] * gain >> 15;
        }
        for (uint32_t i = 0; i < kFrames; ++i)
        {
            const int16_t value = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
            out[i * 2] = value;
            out[i * 2 + 1] = value;
        }
        position = (position + kFrames) % kSoundFrames;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixChannelsReference)->Arg(8)->Arg(32)->Arg(64);
} // namespace
