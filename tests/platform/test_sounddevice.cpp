// The sound layer's mixer, stepped by hand: what it renders for a buffer's volume, pan and
// frequency, duplicates that share frames, loops, the wrapping lock, and the device maker.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "scopedenv.h"
#include "sounddevice.h"

namespace
{
CSoundFormat Format(int32_t channels, int32_t rate, int32_t bits)
{
    CSoundFormat format;
    format.channels = channels;
    format.rate = rate;
    format.bits = bits;
    return format;
}

// A mono 16-bit buffer holding the given samples.
std::unique_ptr<CSoundBuffer> MonoBuffer(CSoundDevice& device, const std::vector<int16_t>& samples,
                                         int32_t rate = 44100)
{
    std::unique_ptr<CSoundBuffer> buffer =
        device.CreateBuffer(Format(1, rate, 16), static_cast<uint32_t>(samples.size() * 2));
    EXPECT_NE(buffer, nullptr);
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    // One lock from offset 0 over the whole size never wraps, so every byte is in part1.
    EXPECT_TRUE(buffer->Lock(0, buffer->GetSize(), part1, size1, part2, size2));
    for (size_t i = 0; i < samples.size(); ++i)
    {
        // Each sample is stored little-endian, low byte first, as a 16-bit buffer expects.
        const uint16_t bits = static_cast<uint16_t>(samples[i]);
        part1[i * 2] = static_cast<uint8_t>(bits & 0xFF);
        part1[i * 2 + 1] = static_cast<uint8_t>(bits >> 8);
    }
    EXPECT_TRUE(buffer->Unlock());
    return buffer;
}

std::vector<int16_t> Render(CSoundDevice& device, uint32_t frames)
{
    // The output is interleaved stereo, two values per frame; it is pre-filled with 12345 so a
    // sample the mixer failed to write would show up.
    std::vector<int16_t> out(frames * 2, 12345);
    device.Mix(out.data(), frames);
    return out;
}

TEST(SoundDeviceTest, RendersABufferAtItsVolumeAndPan)
{
    // Volume and pan are in hundredths of a decibel, so the gain is 10^(value/2000). A positive
    // pan lowers the left side and a negative one the right: for -600 and -1000 the right gets
    // 10^(-1600/2000) ≈ 0.158.
    const struct
    {
        int32_t volume;
        int32_t pan;
        double left;
        double right;
    } kCases[] = {
        {0, 0, 1.0, 1.0},
        {-600, 0, 0.501187, 0.501187},         // 10^(-600/2000)
        {-2000, 0, 0.1, 0.1},                  // 20 dB down
        {-10000, 0, 0.0, 0.0},                 // silent
        {0, 1000, 0.316228, 1.0},              // panned right: the left side turns down
        {0, -3000, 1.0, 0.0316228},            // panned left
        {-600, -1000, 0.501187, 0.158489},     // both
        {0, 10000, 0.0, 1.0},                  // hard right
    };
    for (const auto& c : kCases)
    {
        CSoundDevice device;
        std::unique_ptr<CSoundBuffer> buffer = MonoBuffer(device, std::vector<int16_t>(64, 20000));
        ASSERT_TRUE(buffer->SetVolume(c.volume));
        ASSERT_TRUE(buffer->SetPan(c.pan));
        ASSERT_TRUE(buffer->Play(false));
        // The buffer holds 64 frames and only 32 are rendered, so the sound is still playing for
        // every output frame checked.
        const std::vector<int16_t> out = Render(device, 32);
        for (uint32_t i = 0; i < 32; ++i)
        {
            EXPECT_NEAR(out[i * 2], 20000.0 * c.left, 1.0) << c.volume << " " << c.pan;
            EXPECT_NEAR(out[i * 2 + 1], 20000.0 * c.right, 1.0) << c.volume << " " << c.pan;
        }
    }
}

TEST(SoundDeviceTest, RefusesValuesOutsideTheirRanges)
{
    CSoundDevice device;
    std::unique_ptr<CSoundBuffer> buffer = MonoBuffer(device, std::vector<int16_t>(8, 1));
    // Volume runs from -10000 to 0, pan from -10000 to 10000, and frequency from 100 to 200000;
    // each value outside is refused.
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    EXPECT_FALSE(buffer->SetPan(10001));
    EXPECT_FALSE(buffer->SetFrequency(99));
    EXPECT_FALSE(buffer->SetFrequency(200001));
    // Refused values leave the earlier ones in place, and the frequency starts at the format's
    // rate.
    EXPECT_EQ(buffer->GetVolume(), 0);
    EXPECT_EQ(buffer->GetFrequency(), 44100u);
    // Only one or two channels and 8 or 16 bits are accepted; three bytes are less than one stereo
    // 16-bit frame of four bytes.
    EXPECT_EQ(device.CreateBuffer(Format(3, 44100, 16), 64), nullptr);
    EXPECT_EQ(device.CreateBuffer(Format(1, 44100, 24), 64), nullptr);
    EXPECT_EQ(device.CreateBuffer(Format(2, 44100, 16), 3), nullptr) << "less than one frame";
    // A zero output rate is refused and the rate stays at its 44100 default.
    EXPECT_FALSE(device.SetOutputFormat(Format(2, 0, 16)));
    EXPECT_EQ(device.GetOutputRate(), 44100);
}

TEST(SoundDeviceTest, PlaysAtTheBuffersFrequency)
{
    std::vector<int16_t> ramp(200);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 100);

    // Twice the output rate: every second frame.
    {
        CSoundDevice device;
        std::unique_ptr<CSoundBuffer> buffer = MonoBuffer(device, ramp);
        // 88200 / 44100 gives a step of two source frames per output frame.
        ASSERT_TRUE(buffer->SetFrequency(88200));
        ASSERT_TRUE(buffer->Play(false));
        const std::vector<int16_t> out = Render(device, 50);
        for (uint32_t i = 0; i < 50; ++i)
            EXPECT_EQ(out[i * 2], ramp[i * 2]) << i;
        uint32_t cursor = 0;
        ASSERT_TRUE(buffer->GetCurrentPosition(cursor));
        // 50 output frames at a step of two consume 100 mono 16-bit frames, so the cursor sits at
        // 100 × 2 = 200 bytes.
        EXPECT_EQ(cursor, 100u * 2);
    }
    // Half the output rate: each frame, then the point half-way to the next.
    {
        CSoundDevice device;
        std::unique_ptr<CSoundBuffer> buffer = MonoBuffer(device, ramp, 22050);
        ASSERT_TRUE(buffer->Play(false));
        const std::vector<int16_t> out = Render(device, 100);
        for (uint32_t i = 0; i < 100; ++i)
            EXPECT_EQ(out[i * 2], (i / 2) * 100 + (i % 2) * 50) << i;
    }
    // A 22050 Hz output halves the step of a 44100 Hz buffer the same way.
    {
        CSoundDevice device;
        // The step is the buffer's rate over the output rate, so 44100 / 22050 again skips every
        // second frame.
        ASSERT_TRUE(device.SetOutputFormat(Format(2, 22050, 16)));
        std::unique_ptr<CSoundBuffer> buffer = MonoBuffer(device, ramp);
        ASSERT_TRUE(buffer->Play(false));
        const std::vector<int16_t> out = Render(device, 50);
        for (uint32_t i = 0; i < 50; ++i)
            EXPECT_EQ(out[i * 2], ramp[i * 2]) << i;
    }
}

TEST(SoundDeviceTest, ASoundEndsOnceUnlessItLoops)
{
    CSoundDevice device;
    std::unique_ptr<CSoundBuffer> once = MonoBuffer(device, {1000, 2000, 3000});
    std::unique_ptr<CSoundBuffer> looped = MonoBuffer(device, {10, 20});
    ASSERT_TRUE(once->Play(false));
    ASSERT_TRUE(looped->Play(true));
    const std::vector<int16_t> out = Render(device, 6);
    // Both sounds are summed while they play: 1000+10, 2000+20, 3000+10. After the once-only sound
    // ends, the loop goes on alone with 20, 10, 20.
    const int16_t expected[] = {1010, 2020, 3010, 20, 10, 20};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out[i * 2], expected[i]) << i;
    EXPECT_FALSE(once->IsPlaying()) << "stopped the moment its last frame played";
    EXPECT_TRUE(looped->IsPlaying());
    ASSERT_TRUE(looped->Stop());
    const std::vector<int16_t> quiet = Render(device, 4);
    // With nothing playing, the mixer writes zeros over the whole pre-filled output.
    for (int16_t sample : quiet)
        EXPECT_EQ(sample, 0);
}

TEST(SoundDeviceTest, DuplicatesShareFramesAndKeepTheirOwnCursor)
{
    CSoundDevice device;
    std::unique_ptr<CSoundBuffer> original = MonoBuffer(device, {100, 200, 300, 400, 500, 600});
    ASSERT_TRUE(original->SetVolume(-2000));
    std::unique_ptr<CSoundBuffer> first = device.DuplicateBuffer(*original);
    ASSERT_NE(first, nullptr);
    // The duplicate copies the source's volume when it is made, and changing it afterwards affects
    // only the duplicate.
    EXPECT_EQ(first->GetVolume(), -2000) << "a duplicate starts with the source's settings";
    ASSERT_TRUE(first->SetVolume(0));
    ASSERT_TRUE(first->Play(false));
    Render(device, 3);

    // A second copy starts at the beginning while the first is half-way; both read the same
    // frames, which stay alive when the original is released.
    std::unique_ptr<CSoundBuffer> second = device.DuplicateBuffer(*original);
    ASSERT_TRUE(second->SetVolume(0));
    ASSERT_TRUE(second->SetPan(10000));
    // The frames outlive the original because the duplicates still use them.
    original.reset();
    ASSERT_TRUE(second->Play(false));
    const std::vector<int16_t> out = Render(device, 3);
    // The second copy is panned hard right, so the left side (out[0]) holds only the first copy's
    // fourth frame, 400. The right side (out[1]) adds the second copy's first frame, 100.
    EXPECT_EQ(out[0], 400);
    EXPECT_EQ(out[1], 400 + 100);
    EXPECT_EQ(out[4], 600);
    EXPECT_EQ(out[5], 600 + 300);

    // Writing through one copy changes what the other plays.
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    ASSERT_TRUE(first->Lock(0, 2, part1, size1, part2, size2));
    part1[0] = 0x39;
    part1[1] = 0x30; // 12345
    ASSERT_TRUE(first->Unlock());
    // By now the first copy has played all six frames and stopped, so only the rewound second copy
    // sounds.
    ASSERT_TRUE(second->SetCurrentPosition(0));
    ASSERT_TRUE(second->Play(false));
    // Index 1 is the right channel, where the hard-right second copy plays its rewritten first
    // frame at full volume.
    EXPECT_EQ(Render(device, 1)[1], 12345);
}

TEST(SoundDeviceTest, ALockThatRunsPastTheEndWrapsToTheStart)
{
    CSoundDevice device;
    std::unique_ptr<CSoundBuffer> ring = device.CreateBuffer(Format(2, 44100, 16), 16384);
    ASSERT_NE(ring, nullptr);
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    ASSERT_TRUE(ring->Lock(16000, 1000, part1, size1, part2, size2));
    // 16384 − 16000 = 384 bytes fit before the end; the other 616 of the 1000 come from the start.
    EXPECT_EQ(size1, 384u);
    EXPECT_EQ(size2, 616u);
    ASSERT_NE(part2, nullptr);
    EXPECT_EQ(part2 + 16000, part1) << "the second part is the start of the same frames";
    EXPECT_FALSE(ring->Lock(0, 4, part1, size1, part2, size2)) << "one lock at a time";
    ASSERT_TRUE(ring->Unlock());
    EXPECT_FALSE(ring->Unlock());
    // The start offset must lie inside the buffer and the size may not exceed it.
    EXPECT_FALSE(ring->Lock(16384, 4, part1, size1, part2, size2));
    EXPECT_FALSE(ring->Lock(0, 16385, part1, size1, part2, size2));

    // The play cursor moves in whole frames and wraps while looping.
    ASSERT_TRUE(ring->SetCurrentPosition(16383));
    uint32_t cursor = 0;
    ASSERT_TRUE(ring->GetCurrentPosition(cursor));
    // 16383 is rounded down to the frame boundary below it, 16380, since a stereo 16-bit frame is
    // four bytes.
    EXPECT_EQ(cursor, 16380u);
    ASSERT_TRUE(ring->Play(true));
    Render(device, 3);
    ASSERT_TRUE(ring->GetCurrentPosition(cursor));
    // Three frames from 16380: the first reaches the end and wraps to 0, then 4, then 8.
    EXPECT_EQ(cursor, 8u);
}

TEST(SoundDeviceTest, EightBitFramesAreCentredOn128)
{
    CSoundDevice device;
    std::unique_ptr<CSoundBuffer> buffer = device.CreateBuffer(Format(2, 44100, 8), 4);
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(buffer->Play(false));
    // A new 8-bit buffer is filled with the centre value 128, which mixes to 0.
    EXPECT_EQ(Render(device, 1)[0], 0) << "a new 8-bit buffer is silent";
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    ASSERT_TRUE(buffer->Lock(0, 4, part1, size1, part2, size2));
    part1[0] = 0;
    part1[1] = 255;
    ASSERT_TRUE(buffer->Unlock());
    ASSERT_TRUE(buffer->SetCurrentPosition(0));
    ASSERT_TRUE(buffer->Play(false));
    const std::vector<int16_t> out = Render(device, 1);
    // 8-bit samples become (byte − 128) × 256: 0 gives −32768 and 255 gives 127 × 256 = 32512.
    EXPECT_EQ(out[0], -32768);
    EXPECT_EQ(out[1], 127 * 256);
}

std::unique_ptr<CSoundDevice> NoDevice()
{
    // Stands for a platform where no device can be opened.
    return nullptr;
}

std::unique_ptr<CSoundDevice> ManualDevice()
{
    // Gives a device that is only stepped by Mix and has no real output.
    return std::make_unique<CSoundDevice>();
}

TEST(SoundDeviceTest, TheMakerInUseCanBeReplaced)
{
    SetSoundDeviceMaker(NoDevice);
    EXPECT_EQ(CreateSoundDevice(), nullptr);
    SetSoundDeviceMaker(ManualDevice);
    EXPECT_NE(CreateSoundDevice(), nullptr);
    // nullptr puts back the default maker, which opens an SDL device.
    SetSoundDeviceMaker(nullptr);
    // SDL's dummy driver plays nowhere but opens like a real output.
    CScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<CSoundDevice> sdl = CreateSoundDevice();
    ASSERT_NE(sdl, nullptr);
    // The SDL device accepts a new output format and reports its rate.
    EXPECT_TRUE(sdl->SetOutputFormat(Format(2, 22050, 16)));
    EXPECT_EQ(sdl->GetOutputRate(), 22050);
}
} // namespace
