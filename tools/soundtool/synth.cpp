/*
 * CTrack holds one channel of float samples at a fixed rate, sized once from a length in seconds.
 * AddTone, AddNoise and AddVowel each add a shaped voice into a span of that buffer, so
 * overlapping calls mix, and any part past the end is dropped. EnvelopeAt gives all three their
 * fade in and out. ToFrames then turns one or two tracks into 16-bit samples, clipping any sum
 * that went beyond ±1 only at that last step.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace
{
constexpr double kTwoPi = 6.283185307179586;

float WaveAt(Waveform wave, double phase)
{
    // phase in cycles, [0, 1)
    switch (wave)
    {
    case Waveform::Sine:
        return static_cast<float>(std::sin(phase * kTwoPi));
    case Waveform::Square:
        return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        // Rises from -1 at phase 0 to +1 at 0.5 and falls back, so it joins itself when the phase
        // wraps.
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}
} // namespace

// Negative lengths give an empty buffer; the size truncates, so 0.62 s at 22050 Hz holds 13671
// samples.
CTrack::CTrack(int32_t rate, float seconds)
    : m_rate(rate), m_samples(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate)), 0.0f)
{
}

float CTrack::EnvelopeAt(float t, float duration, const CEnvelope& envelope) const
{
    float level = 1.0f;
    // Attack ramps from 0 to 1 and release falls to 0 over the last release seconds; where they
    // overlap the lower wins. With duration 0.06, attack 0.004 and release 0.02, t = 0.05 leaves
    // 0.01 s, so the level is 0.5.
    if (envelope.attack > 0.0f && t < envelope.attack)
        level = t / envelope.attack;
    const float untilEnd = duration - t;
    if (envelope.release > 0.0f && untilEnd < envelope.release)
        level = std::min(level, std::max(0.0f, untilEnd / envelope.release));
    return level;
}

void CTrack::AddTone(float start, float duration, float fromHz, float toHz, Waveform wave, float amplitude,
                     const CEnvelope& envelope)
{
    const size_t first = static_cast<size_t>(start * static_cast<float>(m_rate));
    const size_t count = static_cast<size_t>(duration * static_cast<float>(m_rate));
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < m_samples.size(); ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(m_rate);
        // Frequency slides linearly over the tone, and the phase accumulates rather than being
        // recomputed from time, so a sweep never jumps.
        const float hz = fromHz + (toHz - fromHz) * (t / duration);
        m_samples[first + i] += WaveAt(wave, phase) * amplitude * EnvelopeAt(t, duration, envelope);
        phase += static_cast<double>(hz) / m_rate;
        // Keeps the phase in [0, 1), the range WaveAt expects.
        phase -= std::floor(phase);
    }
}

void CTrack::AddNoise(float start, float duration, float amplitude, float smoothing, const CEnvelope& envelope,
                      uint32_t seed)
{
    CClassicRandom random;
    random.Seed(seed);
    const size_t first = static_cast<size_t>(start * static_cast<float>(m_rate));
    const size_t count = static_cast<size_t>(duration * static_cast<float>(m_rate));
    float filtered = 0.0f;
    for (size_t i = 0; i < count && first + i < m_samples.size(); ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(m_rate);
        // Maps 0 to -1 and 32767 to +1.
        const float white = static_cast<float>(random.Next()) / 16383.5f - 1.0f;
        // A one-pole low-pass: smoothing 0 leaves white noise, values near 1 make it duller and
        // quieter. The same seed always gives the same noise.
        filtered = filtered * smoothing + white * (1.0f - smoothing);
        m_samples[first + i] += filtered * amplitude * EnvelopeAt(t, duration, envelope);
    }
}

void CTrack::AddVowel(float start, float duration, float fromPitch, float toPitch, float formant1, float formant2,
                      float amplitude, const CEnvelope& envelope)
{
    const size_t first = static_cast<size_t>(start * static_cast<float>(m_rate));
    const size_t count = static_cast<size_t>(duration * static_cast<float>(m_rate));
    double phase = 0.0;
    for (size_t i = 0; i < count && first + i < m_samples.size(); ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(m_rate);
        const float pitch = fromPitch + (toPitch - fromPitch) * (t / duration);
        float sum = 0.0f;
        for (int harmonic = 1; harmonic <= 24; ++harmonic)
        {
            const float hz = pitch * static_cast<float>(harmonic);
            // Stops before half the rate to avoid aliasing: at 22050 Hz the limit is 9922.5 Hz, so
            // a 500 Hz pitch uses 19 harmonics.
            if (hz > static_cast<float>(m_rate) * 0.45f)
                break;
            // Two resonances, each a bell around its formant.
            const float d1 = (hz - formant1) / 120.0f;
            const float d2 = (hz - formant2) / 180.0f;
            // Harmonics near either formant are loud, the 0.02 floor keeps the rest faintly
            // present, and the 1/harmonic fall gives a sawtooth-like base.
            const float weight = std::exp(-d1 * d1) + 0.6f * std::exp(-d2 * d2) + 0.02f;
            sum += weight * static_cast<float>(std::sin(phase * kTwoPi * harmonic)) / static_cast<float>(harmonic);
        }
        m_samples[first + i] += sum * amplitude * EnvelopeAt(t, duration, envelope);
        phase += static_cast<double>(pitch) / m_rate;
        phase -= std::floor(phase);
    }
}

namespace
{
int16_t ToSample(float value)
{
    const float clipped = std::clamp(value, -1.0f, 1.0f);
    // Scales by 32767, so -1 becomes -32767, not -32768.
    return static_cast<int16_t>(std::lrint(clipped * 32767.0f));
}
} // namespace

std::vector<int16_t> ToFrames(const CTrack& left)
{
    std::vector<int16_t> frames;
    frames.reserve(left.GetSamples().size());
    for (float value : left.GetSamples())
        frames.push_back(ToSample(value));
    return frames;
}

std::vector<int16_t> ToFrames(const CTrack& left, const CTrack& right)
{
    // Frames interleave left then right; the longer track's extra samples are dropped.
    const size_t count = std::min(left.GetSamples().size(), right.GetSamples().size());
    std::vector<int16_t> frames;
    frames.reserve(count * 2);
    for (size_t i = 0; i < count; ++i)
    {
        frames.push_back(ToSample(left.GetSamples()[i]));
        frames.push_back(ToSample(right.GetSamples()[i]));
    }
    return frames;
}
