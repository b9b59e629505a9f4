/*
 * Reads what SDL's disk audio driver wrote and the sound tool's wave files as 16-bit little-endian
 * samples, and searches captured output for a wave mixed at a given volume and rate.
 * CDiskAudioCapture sets the driver's environment variables when built and resets them when
 * destroyed, so the audio engine has to start during its lifetime to write into the file.
 * OutputHoldsWave builds the expected samples with Mixed and slides them along the output.
 */
#include "capturedaudio.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>


namespace
{
std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty stream, so an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int16_t Sample(const std::string& bytes, size_t at)
{
    // The low byte comes first, and each byte goes through uint8_t so a negative char does not
    // sign-extend: bytes 0x34, 0x12 give 0x1234.
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}
} // namespace

CDiskAudioCapture::CDiskAudioCapture(std::string path) : m_path(std::move(path))
{
    // Overwrites any earlier values; the driver reads them when audio starts.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
}

CDiskAudioCapture::~CDiskAudioCapture()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
}

std::vector<int16_t> CDiskAudioCapture::ReadLeft() const
{
    const std::string played = ReadBytes(m_path);
    std::vector<int16_t> left;
    // Each stereo frame is 4 bytes, left sample first; a trailing partial frame is skipped.
    for (size_t i = 0; i + 3 < played.size(); i += 4)
        left.push_back(Sample(played, i));
    return left;
}

size_t CDiskAudioCapture::FramesWritten() const
{
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(m_path, error);
    // A missing file counts as no frames written.
    return error ? 0 : static_cast<size_t>(bytes / 4);
}

std::vector<int16_t> ReadWaveSamples(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    std::vector<int16_t> samples;
    // Samples start after the 44-byte header; a trailing odd byte is ignored.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        samples.push_back(Sample(bytes, i));
    return samples;
}

namespace
{
// The wave's samples as the mixer puts them out at a device volume.
std::vector<int16_t> Mixed(const std::vector<int16_t>& wave, int32_t deviceVolume, int32_t outputRate)
{
    // The volume is in hundredths of a decibel, so the gain is 10^(v/2000): -600 gives about 0.50.
    const float gain = static_cast<float>(std::pow(10.0, deviceVolume / 2000.0));
    std::vector<int16_t> mixed;
    // Each step needs the next sample, so the wave's last sample is never put out.
    for (size_t i = 0; i + 1 < wave.size(); ++i)
    {
        const float a = static_cast<float>(wave[i]) / 32768.0f;
        const float b = static_cast<float>(wave[i + 1]) / 32768.0f;
        mixed.push_back(static_cast<int16_t>(std::nearbyint(a * gain * 32768.0f)));
        // At 44100 Hz each sample is followed by the midpoint to the next: a = 0.5 and b = 0.25
        // add 0.375.
        if (outputRate == 44100)
            mixed.push_back(static_cast<int16_t>(std::nearbyint((a + (b - a) * 0.5f) * gain * 32768.0f)));
    }
    return mixed;
}
} // namespace

bool OutputHoldsWave(const std::vector<int16_t>& output, const std::vector<int16_t>& wave, int32_t deviceVolume,
                     int32_t outputRate, int32_t startDeviceVolume, size_t startFrames)
{
    const std::vector<int16_t> expected = Mixed(wave, deviceVolume, outputRate);
    const std::vector<int16_t> starting = Mixed(wave, startDeviceVolume, outputRate);
    // A wave of fewer than two samples mixes to nothing and never matches.
    if (expected.empty())
        return false;
    // Allows one step of difference for rounding between the mixer and this model.
    const auto near = [](int16_t a, int16_t b) { return std::abs(a - b) <= 1; };
    // Find where the sound starts in the output and compare it whole.
    for (size_t start = 0; start + expected.size() <= output.size(); ++start)
    {
        bool same = true;
        for (size_t i = 0; i < expected.size() && same; ++i)
            same = near(output[start + i], expected[i]) || (i < startFrames && near(output[start + i], starting[i]));
        if (same)
            return true;
    }
    return false;
}
