#include "sounds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "soundfiles.h"
#include "synth.h"

namespace
{
// Sound effects are mono 16-bit at 22050 Hz: small, and played at their own rate.
constexpr int32_t kEffectRate = 22050;

bool Wave(const CTrack& track, std::vector<uint8_t>& file)
{
    file = MakeWaveFile(ToFrames(track), 1, track.GetRate());
    return true;
}

// The ship's damage alarm: two short square beeps, high then low, twice.
bool MakeAlarm(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.62f);
    const CEnvelope beep{0.004f, 0.02f};
    for (int i = 0; i < 2; ++i)
    {
        const float at = static_cast<float>(i) * 0.32f;
        track.AddTone(at, 0.13f, 880.0f, 880.0f, Waveform::Square, 0.22f, beep);
        track.AddTone(at + 0.15f, 0.13f, 660.0f, 660.0f, Waveform::Square, 0.22f, beep);
    }
    return Wave(track, file);
}

// The station's alarm: a siren that rises and falls once, with a second voice an octave up.
bool MakeMajorAlarm(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.0f);
    const CEnvelope siren{0.03f, 0.08f};
    track.AddTone(0.0f, 0.5f, 480.0f, 1060.0f, Waveform::Triangle, 0.45f, CEnvelope{0.03f, 0.0f});
    track.AddTone(0.5f, 0.5f, 1060.0f, 480.0f, Waveform::Triangle, 0.45f, CEnvelope{0.0f, 0.08f});
    track.AddTone(0.0f, 1.0f, 960.0f, 960.0f, Waveform::Sine, 0.08f, siren);
    return Wave(track, file);
}

// The station menu's radio chatter: a loop of short chirps at changing pitches over a faint
// hiss; it starts and ends in silence so the loop has no click.
bool MakeElectrobabble(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.6f);
    static const float kPitches[] = {1400, 2100, 1700, 2600, 1200, 1900, 2300, 1500, 2800, 1600, 2000, 1300};
    const CEnvelope chirp{0.004f, 0.015f};
    float at = 0.05f;
    for (size_t i = 0; i < sizeof kPitches / sizeof kPitches[0]; ++i)
    {
        const float length = i % 3 == 2 ? 0.09f : 0.05f;
        track.AddTone(at, length, kPitches[i], kPitches[i] * 0.85f, Waveform::Sine, 0.3f, chirp);
        at += length + (i % 4 == 3 ? 0.09f : 0.03f);
    }
    track.AddNoise(0.0f, 1.6f, 0.05f, 0.6f, CEnvelope{0.05f, 0.05f}, 7);
    return Wave(track, file);
}

// The gravity beam takes a gem: a bright rising sweep.
bool MakeSuckOk(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.36f);
    track.AddTone(0.0f, 0.35f, 320.0f, 1250.0f, Waveform::Sine, 0.5f, CEnvelope{0.02f, 0.06f});
    track.AddTone(0.0f, 0.35f, 640.0f, 2500.0f, Waveform::Sine, 0.12f, CEnvelope{0.02f, 0.06f});
    return Wave(track, file);
}

// The gravity beam refuses: a falling buzz.
bool MakeNoSuck(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.32f);
    track.AddTone(0.0f, 0.3f, 300.0f, 140.0f, Waveform::Square, 0.2f, CEnvelope{0.005f, 0.05f});
    return Wave(track, file);
}

// The engines' boost: a roar of dull noise over a rising growl.
bool MakeEngineBoost(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.8f);
    track.AddNoise(0.0f, 0.8f, 0.7f, 0.85f, CEnvelope{0.06f, 0.3f}, 11);
    track.AddTone(0.0f, 0.8f, 70.0f, 190.0f, Waveform::Saw, 0.25f, CEnvelope{0.08f, 0.3f});
    return Wave(track, file);
}

// The start-up logo's sounds. The studio's ember: a warm swell over a soft crackle, silent
// again by 1.1 s so the cinematic can let it go at that frame.
bool MakeLogoEmber(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.2f);
    track.AddTone(0.0f, 1.1f, 110.0f, 165.0f, Waveform::Triangle, 0.35f, CEnvelope{0.35f, 0.5f});
    track.AddTone(0.0f, 1.1f, 220.0f, 330.0f, Waveform::Sine, 0.15f, CEnvelope{0.4f, 0.5f});
    track.AddNoise(0.05f, 1.0f, 0.12f, 0.5f, CEnvelope{0.3f, 0.4f}, 23);
    return Wave(track, file);
}

// The game's title: a rising chime of three bell notes that rings out by 1.85 s.
bool MakeLogoChime(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.95f);
    static const float kNotes[] = {523.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 3; ++i)
    {
        const float at = static_cast<float>(i) * 0.16f;
        const float length = 1.85f - at;
        track.AddTone(at, length, kNotes[i], kNotes[i], Waveform::Sine, 0.28f,
                      CEnvelope{0.005f, length - 0.05f});
        track.AddTone(at, length * 0.6f, kNotes[i] * 2.0f, kNotes[i] * 2.0f, Waveform::Sine, 0.06f,
                      CEnvelope{0.005f, length * 0.6f - 0.05f});
    }
    return Wave(track, file);
}

// The user interface's default sounds: short, soft blips that sit under the game's own sounds.
// Selecting: two quick notes, the second a fifth higher.
bool MakeUISelect(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.14f);
    track.AddTone(0.0f, 0.06f, 660.0f, 660.0f, Waveform::Sine, 0.4f, CEnvelope{0.004f, 0.02f});
    track.AddTone(0.06f, 0.08f, 990.0f, 990.0f, Waveform::Sine, 0.4f, CEnvelope{0.004f, 0.04f});
    return Wave(track, file);
}

// Backing out: a short falling slide.
bool MakeUIBackout(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.15f);
    track.AddTone(0.0f, 0.14f, 720.0f, 380.0f, Waveform::Triangle, 0.45f, CEnvelope{0.004f, 0.05f});
    return Wave(track, file);
}

// Stepping a value up or down: a dry tick.
bool MakeUIIncDec(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.05f);
    track.AddTone(0.0f, 0.04f, 1300.0f, 1200.0f, Waveform::Square, 0.2f, CEnvelope{0.002f, 0.025f});
    return Wave(track, file);
}

// Moving between controls: one soft high blip.
bool MakeUINavigate(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.06f);
    track.AddTone(0.0f, 0.05f, 1040.0f, 1040.0f, Waveform::Sine, 0.35f, CEnvelope{0.003f, 0.03f});
    return Wave(track, file);
}

// A message box opening: a two-note chime that rings out.
bool MakeUIAlert(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.45f);
    track.AddTone(0.0f, 0.45f, 784.0f, 784.0f, Waveform::Sine, 0.3f, CEnvelope{0.005f, 0.35f});
    track.AddTone(0.09f, 0.36f, 1175.0f, 1175.0f, Waveform::Sine, 0.3f, CEnvelope{0.005f, 0.3f});
    return Wave(track, file);
}

// The first in-game track: eight seconds of a bass line, an arpeggio that wanders between the
// speakers and ticking hats, at 120 beats a minute, made to loop.
bool MakeGame1(std::vector<uint8_t>& file)
{
    constexpr int32_t kRate = 22050;
    constexpr float kSeconds = 8.0f;
    constexpr float kBeat = 0.5f;
    CTrack left(kRate, kSeconds);
    CTrack right(kRate, kSeconds);
    // A minor, F, C, G: one chord per bar of four beats.
    static const float kRoots[] = {110.0f, 87.31f, 130.81f, 98.0f};
    static const float kChords[][3] = {{220.0f, 261.63f, 329.63f},
                                       {174.61f, 220.0f, 261.63f},
                                       {261.63f, 329.63f, 392.0f},
                                       {196.0f, 246.94f, 293.66f}};
    for (int bar = 0; bar < 4; ++bar)
    {
        for (int beat = 0; beat < 4; ++beat)
        {
            const float at = (static_cast<float>(bar) * 4.0f + static_cast<float>(beat)) * kBeat;
            const CEnvelope pluck{0.01f, 0.25f};
            left.AddTone(at, kBeat * 0.9f, kRoots[bar], kRoots[bar], Waveform::Triangle, 0.32f, pluck);
            right.AddTone(at, kBeat * 0.9f, kRoots[bar], kRoots[bar], Waveform::Triangle, 0.32f, pluck);
            for (int step = 0; step < 2; ++step)
            {
                const float noteAt = at + static_cast<float>(step) * kBeat * 0.5f;
                const float hz = kChords[bar][(beat * 2 + step) % 3] * 2.0f;
                // The arpeggio moves from one side to the other within each bar.
                const float side = static_cast<float>(beat * 2 + step) / 7.0f;
                const CEnvelope note{0.005f, 0.15f};
                left.AddTone(noteAt, kBeat * 0.45f, hz, hz, Waveform::Square, 0.07f * (1.0f - side), note);
                right.AddTone(noteAt, kBeat * 0.45f, hz, hz, Waveform::Square, 0.07f * side, note);
            }
            const uint32_t seed = static_cast<uint32_t>(bar * 4 + beat + 1);
            left.AddNoise(at + kBeat * 0.5f, 0.05f, 0.12f, 0.1f, CEnvelope{0.001f, 0.04f}, seed);
            right.AddNoise(at + kBeat * 0.5f, 0.05f, 0.12f, 0.1f, CEnvelope{0.001f, 0.04f}, seed + 100);
        }
    }
    return EncodeOgg(ToFrames(left, right), 2, kRate, 0.0f, file);
}

// The other tracks of the play lists share one form: four bars of four beats over a chord
// progression, a bass on every beat, an arpeggio that wanders between the speakers and, when the
// style has them, ticking hats on the off-beats. Each style picks its tempo, its chords and its
// voices, so every track sounds like itself while all of them loop cleanly.
struct CLoopStyle
{
    float m_beatsPerMinute;
    float m_roots[4];     // the bass note of each bar
    float m_chords[4][3]; // the arpeggio's notes of each bar
    Waveform m_bass;
    Waveform m_arpeggio;
    int m_stepsPerBeat;   // arpeggio notes per beat
    float m_arpeggioLevel;
    bool m_hats;
    float m_pad;          // level of a sustained chord under everything, 0 for none
};

bool MakeLoop(const CLoopStyle& style, std::vector<uint8_t>& file)
{
    constexpr int32_t kRate = 22050;
    const float beat = 60.0f / style.m_beatsPerMinute;
    const float seconds = 16.0f * beat;
    CTrack left(kRate, seconds);
    CTrack right(kRate, seconds);
    for (int bar = 0; bar < 4; ++bar)
    {
        if (style.m_pad > 0.0f)
        {
            for (int note = 0; note < 3; ++note)
            {
                const float hz = style.m_chords[bar][note];
                const float at = static_cast<float>(bar) * 4.0f * beat;
                const CEnvelope swell{beat, beat};
                left.AddTone(at, 4.0f * beat, hz, hz, Waveform::Sine, style.m_pad, swell);
                right.AddTone(at, 4.0f * beat, hz * 1.003f, hz * 1.003f, Waveform::Sine, style.m_pad, swell);
            }
        }
        for (int step = 0; step < 4; ++step)
        {
            const float at = (static_cast<float>(bar) * 4.0f + static_cast<float>(step)) * beat;
            const float root = style.m_roots[bar];
            const CEnvelope pluck{0.01f, beat * 0.5f};
            left.AddTone(at, beat * 0.9f, root, root, style.m_bass, 0.3f, pluck);
            right.AddTone(at, beat * 0.9f, root, root, style.m_bass, 0.3f, pluck);
            for (int sub = 0; sub < style.m_stepsPerBeat; ++sub)
            {
                const float length = beat / static_cast<float>(style.m_stepsPerBeat);
                const float noteAt = at + static_cast<float>(sub) * length;
                const int index = step * style.m_stepsPerBeat + sub;
                const float hz = style.m_chords[bar][index % 3] * 2.0f;
                const float side = static_cast<float>(index) / static_cast<float>(4 * style.m_stepsPerBeat - 1);
                const CEnvelope note{0.005f, length * 0.4f};
                left.AddTone(noteAt, length * 0.9f, hz, hz, style.m_arpeggio, style.m_arpeggioLevel * (1.0f - side), note);
                right.AddTone(noteAt, length * 0.9f, hz, hz, style.m_arpeggio, style.m_arpeggioLevel * side, note);
            }
            if (style.m_hats)
            {
                const uint32_t seed = static_cast<uint32_t>(bar * 4 + step + 1);
                left.AddNoise(at + beat * 0.5f, 0.05f, 0.12f, 0.1f, CEnvelope{0.001f, 0.04f}, seed);
                right.AddNoise(at + beat * 0.5f, 0.05f, 0.12f, 0.1f, CEnvelope{0.001f, 0.04f}, seed + 100);
            }
        }
    }
    return EncodeOgg(ToFrames(left, right), 2, kRate, 0.0f, file);
}

// D minor to B flat, F and C, at a relaxed 100 beats: square arpeggio over a soft pad.
bool MakeGame2(std::vector<uint8_t>& file)
{
    return MakeLoop({100.0f, {73.42f, 58.27f, 87.31f, 65.41f},
                     {{146.83f, 174.61f, 220.0f}, {116.54f, 146.83f, 174.61f}, {174.61f, 220.0f, 261.63f},
                      {130.81f, 164.81f, 196.0f}},
                     Waveform::Triangle, Waveform::Square, 2, 0.06f, false, 0.05f},
                    file);
}

// E minor, C, G and D at a driving 132 beats: fast triangle arpeggio, hats.
bool MakeGame3(std::vector<uint8_t>& file)
{
    return MakeLoop({132.0f, {82.41f, 65.41f, 98.0f, 73.42f},
                     {{164.81f, 196.0f, 246.94f}, {130.81f, 164.81f, 196.0f}, {196.0f, 246.94f, 293.66f},
                      {146.83f, 185.0f, 220.0f}},
                     Waveform::Saw, Waveform::Triangle, 4, 0.09f, true, 0.0f},
                    file);
}

// C minor to A flat, E flat and G at a slow 90 beats: a dark pad with a sparse sine arpeggio.
bool MakeGame4(std::vector<uint8_t>& file)
{
    return MakeLoop({90.0f, {65.41f, 51.91f, 77.78f, 98.0f},
                     {{130.81f, 155.56f, 196.0f}, {103.83f, 130.81f, 155.56f}, {155.56f, 196.0f, 233.08f},
                      {98.0f, 123.47f, 146.83f}},
                     Waveform::Sine, Waveform::Sine, 1, 0.1f, false, 0.07f},
                    file);
}

// G, F, C and G at a bright 140 beats: square arpeggio in triplets of notes, hats.
bool MakeGame5(std::vector<uint8_t>& file)
{
    return MakeLoop({140.0f, {98.0f, 87.31f, 65.41f, 98.0f},
                     {{196.0f, 246.94f, 293.66f}, {174.61f, 220.0f, 261.63f}, {130.81f, 164.81f, 196.0f},
                      {196.0f, 246.94f, 293.66f}},
                     Waveform::Triangle, Waveform::Square, 3, 0.06f, true, 0.0f},
                    file);
}

// The front end's calm theme: C, A minor, F and G at 80 beats, a warm pad and a gentle
// sine arpeggio.
bool MakeCredits(std::vector<uint8_t>& file)
{
    return MakeLoop({80.0f, {65.41f, 55.0f, 87.31f, 98.0f},
                     {{261.63f, 329.63f, 392.0f}, {220.0f, 261.63f, 329.63f}, {174.61f, 220.0f, 261.63f},
                      {196.0f, 246.94f, 293.66f}},
                     Waveform::Sine, Waveform::Sine, 2, 0.08f, false, 0.06f},
                    file);
}

// A boss node: a low riff between A and its tritone at 150 beats, harsh saw arpeggio, hats.
bool MakeBoss(std::vector<uint8_t>& file)
{
    return MakeLoop({150.0f, {55.0f, 77.78f, 55.0f, 73.42f},
                     {{110.0f, 130.81f, 155.56f}, {155.56f, 185.0f, 220.0f}, {110.0f, 130.81f, 164.81f},
                      {146.83f, 174.61f, 207.65f}},
                     Waveform::Saw, Waveform::Saw, 4, 0.05f, true, 0.0f},
                    file);
}

// The effects' sounds. A small explosion: a dull noise burst over a falling thump.
bool MakeExplosion(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.7f);
    track.AddNoise(0.0f, 0.7f, 0.6f, 0.85f, CEnvelope{0.002f, 0.55f}, 21);
    track.AddTone(0.0f, 0.4f, 120.0f, 40.0f, Waveform::Sine, 0.5f, CEnvelope{0.002f, 0.3f});
    return Wave(track, file);
}

// A big explosion: a longer, deeper roar in two waves.
bool MakeBigExplosion(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.8f);
    track.AddNoise(0.0f, 1.8f, 0.6f, 0.92f, CEnvelope{0.005f, 1.3f}, 22);
    track.AddNoise(0.35f, 1.0f, 0.35f, 0.8f, CEnvelope{0.01f, 0.8f}, 23);
    track.AddTone(0.0f, 1.0f, 90.0f, 25.0f, Waveform::Sine, 0.55f, CEnvelope{0.003f, 0.8f});
    return Wave(track, file);
}

// Sparks: a few short bright crackles.
bool MakeSparks(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.3f);
    for (int i = 0; i < 4; ++i)
        track.AddNoise(static_cast<float>(i) * 0.06f, 0.03f, 0.4f, 0.05f, CEnvelope{0.001f, 0.02f},
                       static_cast<uint32_t>(30 + i));
    return Wave(track, file);
}

// A warp: a tone sweeping up through a shimmer of noise.
bool MakeWarp(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.0f);
    track.AddTone(0.0f, 1.0f, 180.0f, 1400.0f, Waveform::Triangle, 0.35f, CEnvelope{0.05f, 0.25f});
    track.AddTone(0.0f, 1.0f, 270.0f, 2100.0f, Waveform::Sine, 0.15f, CEnvelope{0.05f, 0.25f});
    track.AddNoise(0.0f, 1.0f, 0.08f, 0.5f, CEnvelope{0.2f, 0.3f}, 41);
    return Wave(track, file);
}

// Healing: a soft rising chime of three notes.
bool MakeHeal(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.6f);
    const float notes[] = {660.0f, 880.0f, 1320.0f};
    for (int i = 0; i < 3; ++i)
        track.AddTone(static_cast<float>(i) * 0.12f, 0.3f, notes[i], notes[i], Waveform::Sine, 0.25f,
                      CEnvelope{0.01f, 0.2f});
    return Wave(track, file);
}

// The cinematics' opening and closing swell: a slow major chord rising out of silence and
// dying away, with a soft airy hiss under it.
bool MakeSceneSwell(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 3.5f);
    const CEnvelope slow{1.2f, 1.4f};
    for (float note : {220.0f, 277.2f, 329.6f, 440.0f})
        track.AddTone(0.0f, 3.5f, note, note * 1.003f, Waveform::Sine, 0.13f, slow);
    track.AddNoise(0.0f, 3.5f, 0.03f, 0.85f, slow, 51);
    return Wave(track, file);
}

// The endings' lament: three falling minor notes over a low hum.
bool MakeSceneLament(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 3.0f);
    const float notes[] = {392.0f, 349.2f, 311.1f};
    for (int i = 0; i < 3; ++i)
        track.AddTone(static_cast<float>(i) * 0.7f, 1.1f, notes[i], notes[i] * 0.98f, Waveform::Triangle, 0.2f,
                      CEnvelope{0.08f, 0.6f});
    track.AddTone(0.0f, 3.0f, 98.0f, 92.0f, Waveform::Sine, 0.25f, CEnvelope{0.4f, 1.2f});
    return Wave(track, file);
}

// The home station's hum: a low drone of whole cycles over its two seconds, so that it loops
// without a click, with a slow beat between two close voices.
bool MakeStationAmbient(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 2.0f);
    const CEnvelope steady{0.0f, 0.0f};
    track.AddTone(0.0f, 2.0f, 55.0f, 55.0f, Waveform::Sine, 0.3f, steady);
    track.AddTone(0.0f, 2.0f, 110.0f, 110.0f, Waveform::Triangle, 0.12f, steady);
    track.AddTone(0.0f, 2.0f, 111.0f, 111.0f, Waveform::Sine, 0.1f, steady);
    track.AddTone(0.0f, 2.0f, 330.0f, 330.0f, Waveform::Sine, 0.03f, steady);
    return Wave(track, file);
}

// The hangar tunnel as the ship is taken in: a rush of air that swells and falls away over a
// sinking tone.
bool MakeStationTunnel(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.3f);
    track.AddNoise(0.0f, 1.25f, 0.45f, 0.75f, CEnvelope{0.35f, 0.6f}, 53);
    track.AddTone(0.0f, 1.25f, 220.0f, 70.0f, Waveform::Triangle, 0.2f, CEnvelope{0.2f, 0.5f});
    return Wave(track, file);
}

// A hangar door sliding: a rising servo whir that ends in a dull clunk.
bool MakePortDoor(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.7f);
    track.AddTone(0.0f, 0.5f, 140.0f, 230.0f, Waveform::Square, 0.08f, CEnvelope{0.03f, 0.05f});
    track.AddNoise(0.0f, 0.5f, 0.08f, 0.6f, CEnvelope{0.05f, 0.05f}, 61);
    track.AddTone(0.5f, 0.18f, 70.0f, 45.0f, Waveform::Sine, 0.5f, CEnvelope{0.002f, 0.15f});
    return Wave(track, file);
}

// The port's tractor carrying the ship: a soft warbling hum.
bool MakePortTractor(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.0f);
    track.AddTone(0.0f, 1.0f, 300.0f, 360.0f, Waveform::Sine, 0.2f, CEnvelope{0.1f, 0.3f});
    track.AddTone(0.0f, 1.0f, 450.0f, 540.0f, Waveform::Sine, 0.08f, CEnvelope{0.1f, 0.3f});
    return Wave(track, file);
}
// The aliens' gun: a short warbling zap falling fast, unlike the player's clean tones.
bool MakeAlienShot(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.22f);
    track.AddTone(0.0f, 0.2f, 1500.0f, 300.0f, Waveform::Square, 0.16f, CEnvelope{0.002f, 0.12f});
    track.AddTone(0.0f, 0.2f, 1560.0f, 320.0f, Waveform::Triangle, 0.14f, CEnvelope{0.002f, 0.12f});
    return Wave(track, file);
}

// A drone blowing itself up: a sharp crack over a short low thump.
bool MakeDroneBlast(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.7f);
    track.AddNoise(0.0f, 0.6f, 0.5f, 0.35f, CEnvelope{0.001f, 0.45f}, 71);
    track.AddTone(0.0f, 0.5f, 120.0f, 40.0f, Waveform::Sine, 0.5f, CEnvelope{0.002f, 0.35f});
    return Wave(track, file);
}

// The megabomb: a long rumbling roar with a rising whine before it, so it is heard coming.
bool MakeMegabombBlast(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.8f);
    track.AddTone(0.0f, 0.25f, 400.0f, 1800.0f, Waveform::Triangle, 0.2f, CEnvelope{0.02f, 0.02f});
    track.AddNoise(0.25f, 1.5f, 0.6f, 0.25f, CEnvelope{0.002f, 1.2f}, 73);
    track.AddTone(0.25f, 1.4f, 70.0f, 25.0f, Waveform::Sine, 0.6f, CEnvelope{0.002f, 1.0f});
    return Wave(track, file);
}

// An alien hatch: a wet, warbling slide up through a slow vibrato, ending in a soft thud; the
// aliens' doors sound nothing like the station's servos.
bool MakeAlienHatch(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 0.6f);
    track.AddTone(0.0f, 0.45f, 90.0f, 260.0f, Waveform::Triangle, 0.22f, CEnvelope{0.05f, 0.1f});
    track.AddTone(0.0f, 0.45f, 97.0f, 275.0f, Waveform::Sine, 0.18f, CEnvelope{0.05f, 0.1f});
    track.AddTone(0.45f, 0.14f, 60.0f, 40.0f, Waveform::Sine, 0.4f, CEnvelope{0.002f, 0.1f});
    return Wave(track, file);
}

// The crusher drawing things in: a deep hum that slowly climbs, with a hiss of rushing space.
bool MakeCrusherPull(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 2.0f);
    track.AddTone(0.0f, 2.0f, 45.0f, 110.0f, Waveform::Square, 0.12f, CEnvelope{0.3f, 0.4f});
    track.AddTone(0.0f, 2.0f, 90.0f, 220.0f, Waveform::Sine, 0.2f, CEnvelope{0.3f, 0.4f});
    track.AddNoise(0.0f, 2.0f, 0.15f, 0.5f, CEnvelope{0.5f, 0.5f}, 79);
    return Wave(track, file);
}

// The tron boss's warning before its cannons fire: three rising square-wave whoops.
bool MakeTronWarning(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.5f);
    for (int i = 0; i < 3; ++i)
        track.AddTone(static_cast<float>(i) * 0.45f, 0.4f, 300.0f, 900.0f, Waveform::Square, 0.16f,
                      CEnvelope{0.02f, 0.08f});
    return Wave(track, file);
}

// The disc boss's guns, looped as it fights: a low chattering buzz that starts and ends quiet,
// so the loop joins without a click.
bool MakeDiscGun(std::vector<uint8_t>& file)
{
    CTrack track(kEffectRate, 1.0f);
    for (int i = 0; i < 8; ++i)
        track.AddTone(static_cast<float>(i) * 0.125f, 0.08f, 180.0f, 120.0f, Waveform::Triangle, 0.2f,
                      CEnvelope{0.005f, 0.05f});
    return Wave(track, file);
}
} // namespace

const std::vector<CSoundDesign>& GetSoundDesigns()
{
    static const std::vector<CSoundDesign> kDesigns = {
        {"alarm", MakeAlarm},
        {"majorAlarm", MakeMajorAlarm},
        {"electrobabble", MakeElectrobabble},
        {"suckOk", MakeSuckOk},
        {"nosuck", MakeNoSuck},
        {"engineBoost", MakeEngineBoost},
        {"logoEmber", MakeLogoEmber},
        {"logoChime", MakeLogoChime},
        {"uiSelect", MakeUISelect},
        {"uiBackout", MakeUIBackout},
        {"uiIncDec", MakeUIIncDec},
        {"uiNavigate", MakeUINavigate},
        {"uiAlert", MakeUIAlert},
        {"game1", MakeGame1},
        {"game2", MakeGame2},
        {"game3", MakeGame3},
        {"game4", MakeGame4},
        {"game5", MakeGame5},
        {"credits", MakeCredits},
        {"boss", MakeBoss},
        {"explosion", MakeExplosion},
        {"bigExplosion", MakeBigExplosion},
        {"sparks", MakeSparks},
        {"warp", MakeWarp},
        {"heal", MakeHeal},
        {"sceneSwell", MakeSceneSwell},
        {"sceneLament", MakeSceneLament},
        {"stationAmbient", MakeStationAmbient},
        {"stationTunnel", MakeStationTunnel},
        {"portDoor", MakePortDoor},
        {"portTractor", MakePortTractor},
        {"alienShot", MakeAlienShot},
        {"droneBlast", MakeDroneBlast},
        {"megabombBlast", MakeMegabombBlast},
        {"alienHatch", MakeAlienHatch},
        {"crusherPull", MakeCrusherPull},
        {"tronWarning", MakeTronWarning},
        {"discGun", MakeDiscGun},
    };
    return kDesigns;
}

namespace
{
// The four voices of the chats: the pilot, the station's commander, the engineer and the alien
// envoy, told apart by pitch, by the colour of their vowels and, for the envoy, a warble.
struct CVoice
{
    const char* m_name;
    float m_pitch;
    float m_formantScale;
    float m_warble;
};
const CVoice kVoices[] = {
    {"pilot", 160.0f, 1.0f, 0.0f},
    {"commander", 112.0f, 0.88f, 0.0f},
    {"engineer", 205.0f, 1.12f, 0.0f},
    {"alien", 290.0f, 1.4f, 0.35f},
};
// Formant pairs of five vowels.
const float kVowels[][2] = {{730.0f, 1090.0f}, {530.0f, 1840.0f}, {270.0f, 2290.0f}, {570.0f, 840.0f},
                            {300.0f, 870.0f}};

// A small generator of its own, so each line's syllables follow from its seed alone.
uint32_t NextSeed(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}
float Between(uint32_t& state, float low, float high)
{
    return low + (high - low) * static_cast<float>(NextSeed(state) % 1000u) / 999.0f;
}
} // namespace

bool MakeSpokenLine(const char* name, std::vector<uint8_t>& file)
{
    // "line_<voice>_<syllables>_<seed>"
    char voiceName[32] = {};
    int syllables = 0;
    unsigned seed = 0;
    if (name == nullptr || std::sscanf(name, "line_%31[a-z]_%d_%u", voiceName, &syllables, &seed) != 3 ||
        syllables < 1 || syllables > 64)
        return false;
    const CVoice* voice = nullptr;
    for (const CVoice& candidate : kVoices)
        if (std::strcmp(candidate.m_name, voiceName) == 0)
            voice = &candidate;
    if (voice == nullptr)
        return false;
    constexpr int32_t kRate = 22050;
    uint32_t state = seed * 2654435761u + 1u;
    // Lay the syllables out first, with a short pause between words, to know the length.
    struct CSyllable
    {
        float m_start, m_length, m_pitchFrom, m_pitchTo, m_f1, m_f2;
    };
    std::vector<CSyllable> line;
    float at = 0.06f;
    for (int i = 0; i < syllables; ++i)
    {
        const float* vowel = kVowels[NextSeed(state) % 5u];
        const float length = Between(state, 0.12f, 0.22f);
        // The line's pitch drifts down towards its end, as a sentence does.
        const float fall = 1.0f - 0.15f * static_cast<float>(i) / static_cast<float>(syllables);
        const float pitch = voice->m_pitch * fall * Between(state, 0.92f, 1.1f);
        const float glide = voice->m_warble > 0.0f ? Between(state, 1.0f - voice->m_warble, 1.0f + voice->m_warble)
                                                   : Between(state, 0.95f, 1.03f);
        line.push_back({at, length, pitch, pitch * glide, vowel[0] * voice->m_formantScale,
                        vowel[1] * voice->m_formantScale});
        at += length + (NextSeed(state) % 3u == 0u ? 0.09f : 0.02f);
    }
    CTrack track(kRate, at + 0.12f);
    for (size_t i = 0; i < line.size(); ++i)
    {
        const CSyllable& syllable = line[i];
        track.AddVowel(syllable.m_start, syllable.m_length, syllable.m_pitchFrom, syllable.m_pitchTo, syllable.m_f1,
                       syllable.m_f2, 0.35f, CEnvelope{0.025f, 0.05f});
        // A breath of consonant before the syllable.
        track.AddNoise(std::max(0.0f, syllable.m_start - 0.03f), 0.035f, 0.08f, 0.2f, CEnvelope{0.005f, 0.01f},
                       static_cast<uint32_t>(seed * 64u + i));
    }
    return EncodeOgg(ToFrames(track), 1, kRate, 0.0f, file);
}

const CSoundDesign* FindSoundDesign(const char* name)
{
    for (const CSoundDesign& design : GetSoundDesigns())
    {
        if (std::strcmp(design.m_name, name) == 0)
            return &design;
    }
    return nullptr;
}
