// Runs the audio engine on a device the test mixes by hand, with wave and ogg files written
// into a temporary folder by the sound tool's own writers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "blocktree.h"
#include "coreaudio.h"
#include "deadline.h"
#include "debugoutput.h"
#include "platformdoubles.h"
#include "sounddevice.h"
#include "soundfiles.h"
#include "tempfolder.h"

class CAudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_device = nullptr;
        s_caps = CSoundDevice().GetCaps();
        s_failDevice = false;
        SetSoundDeviceMaker(MakeDevice);
        // The streams' diagnostics are kept for the tests that read them.
        SetDebugOutputSink(&m_debugOutput);
    }
    void TearDown() override
    {
        {
            // The engine's end joins its streams' threads: one asleep and never woken to end
            // would keep the join waiting for ever, as nothing here plays the ring.
            const CDeadline deadline("shutting the audio engine down");
            m_audio.reset();
        }
        SetSoundDeviceMaker(nullptr);
        SetDebugOutputSink(nullptr);
    }

    // An engine with its defaults (and the given channel count) started on a manual device.
    CCoreAudio& StartEngine(int32_t channels = CCoreAudio::kDefaultChannels)
    {
        m_audio = std::make_unique<CCoreAudio>();
        m_audio->SetDefaults();
        CBlock config;
        config.AddInt("a_maxSimultaneousSamples", channels);
        m_audio->LoadSettings(config);
        EXPECT_TRUE(m_audio->Startup());
        EXPECT_TRUE(m_audio->IsStarted());
        return *m_audio;
    }

    // Writes bytes to a file in the temporary folder; the full path.
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string path = m_folder.File(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // A mono wave file of constant samples.
    std::string WriteWave(const std::string& name, int16_t value = 16000, size_t frames = 64, int32_t rate = 22050)
    {
        return WriteFile(name, MakeWaveFile(std::vector<int16_t>(frames, value), 1, rate));
    }

    // Interleaved frames of a sine per channel, at a different pitch for each.
    static std::vector<int16_t> Sines(int32_t channels, int32_t rate, float seconds)
    {
        const size_t frames = static_cast<size_t>(static_cast<float>(rate) * seconds);
        std::vector<int16_t> out(frames * static_cast<size_t>(channels));
        for (size_t i = 0; i < frames; ++i)
        {
            for (int32_t c = 0; c < channels; ++c)
            {
                const double hz = 440.0 * (c + 1) + 37.0;
                out[i * static_cast<size_t>(channels) + c] =
                    static_cast<int16_t>(12000.0 * std::sin(6.283185307 * hz * static_cast<double>(i) / rate));
            }
        }
        return out;
    }

    std::string WriteOgg(const std::string& name, int32_t channels, int32_t rate, float seconds)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(EncodeOgg(Sines(channels, rate, seconds), channels, rate, 0.2f, bytes));
        return WriteFile(name, bytes);
    }

    std::vector<int16_t> Render(uint32_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        s_device->Mix(out.data(), frames);
        return out;
    }

    static std::unique_ptr<CSoundDevice> MakeDevice()
    {
        if (s_failDevice)
            return nullptr;
        auto device = std::make_unique<CSoundDevice>();
        device->SetCaps(s_caps);
        s_device = device.get();
        return device;
    }

    static inline CSoundDevice* s_device = nullptr;
    static inline CSoundCaps s_caps;
    static inline bool s_failDevice = false;
    CRecordingDebugOutput m_debugOutput;
    CTempFolder m_folder;
    std::unique_ptr<CCoreAudio> m_audio;
};
