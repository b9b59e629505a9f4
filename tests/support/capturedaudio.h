#pragma once
// What SDL's "disk" audio driver played, written to a file while a test runs the real audio
// engine, checked against the waves the sound tool wrote: whether a sound at a channel volume is
// in the output sample for sample.
#include <cstdint>
#include <string>
#include <vector>

// Switches the audio driver to "disk" writing into the given file for its lifetime, then back
// to the silent driver the tests use.
class CDiskAudioCapture
{
  public:
    explicit CDiskAudioCapture(std::string path);
    ~CDiskAudioCapture();
    CDiskAudioCapture(const CDiskAudioCapture&) = delete;
    CDiskAudioCapture& operator=(const CDiskAudioCapture&) = delete;

    // The left channel of the 16-bit stereo output captured so far.
    std::vector<int16_t> ReadLeft() const;
    // How many stereo frames the driver has written so far (what it still holds in its file
    // buffer not counted). The driver keeps pace with the clock at best: on a loaded machine it
    // falls behind, so a test that wants a sound whole waits for the output to reach past it.
    size_t FramesWritten() const;
    const std::string& GetPath() const { return m_path; }

  private:
    std::string m_path;
};

// The 16-bit samples of a mono wave file as the sound tool writes it (a 44-byte header); empty
// when it cannot be read.
std::vector<int16_t> ReadWaveSamples(const std::string& path);

// Whether the wave, at a device volume (hundredths of a decibel) and mixed to the output rate
// (22050 Hz as it is, 44100 Hz with every second frame half-way between two samples), stands
// whole in the output. A sound plays at its start volume until the next frame applies its
// channel volume: the first start frames may stand at the start volume instead.
bool OutputHoldsWave(const std::vector<int16_t>& output, const std::vector<int16_t>& wave, int32_t deviceVolume,
                     int32_t outputRate, int32_t startDeviceVolume = 0, size_t startFrames = 0);
