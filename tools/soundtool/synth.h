#pragma once
// A small synthesiser for the game's sounds: enveloped tones with a frequency sweep and
// filtered noise bursts, added into a track of float samples that is then turned into 16-bit
// frames. Everything is computed from fixed numbers and the game's own random generator, so
// the same build makes the same files.
#include <cstdint>
#include <vector>

enum class Waveform
{
    Sine,
    Square,
    Triangle,
    Saw,
};

// Rises linearly over attack seconds, holds, and falls linearly over the last release seconds.
struct CEnvelope
{
    float attack = 0.005f;
    float release = 0.02f;
};

// One channel of samples in [-1, 1] at a fixed rate.
class CTrack
{
public:
    CTrack(int32_t rate, float seconds);

    int32_t GetRate() const { return m_rate; }
    const std::vector<float>& GetSamples() const { return m_samples; }

    // A tone from start for duration seconds whose frequency slides linearly from one value
    // to another.
    void AddTone(float start, float duration, float fromHz, float toHz, Waveform wave, float amplitude,
                 const CEnvelope& envelope);
    // White noise through a one-pole low-pass filter (smoothing 0: none, towards 1: duller).
    void AddNoise(float start, float duration, float amplitude, float smoothing, const CEnvelope& envelope,
                  uint32_t seed);
    // A voiced sound: harmonics of a gliding pitch, weighted around two formant frequencies,
    // which the ear takes for a vowel.
    void AddVowel(float start, float duration, float fromPitch, float toPitch, float formant1, float formant2,
                  float amplitude, const CEnvelope& envelope);

private:
    float EnvelopeAt(float t, float duration, const CEnvelope& envelope) const;
    int32_t m_rate;
    std::vector<float> m_samples;
};

// Interleaves one or two tracks of equal length into 16-bit frames, clipping at full scale.
std::vector<int16_t> ToFrames(const CTrack& left);
std::vector<int16_t> ToFrames(const CTrack& left, const CTrack& right);
