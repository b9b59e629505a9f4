#pragma once
// The two file formats the game's sounds are stored in: RIFF WAVE with PCM frames for the
// sound effects, and ogg Vorbis for music and speech.
#include <cstdint>
#include <vector>

// A PCM wave file of interleaved 16-bit frames.
std::vector<uint8_t> MakeWaveFile(const std::vector<int16_t>& frames, int32_t channels, int32_t rate);

// Encodes interleaved 16-bit frames as ogg Vorbis at a quality of -0.1 (smallest) to 1 (best).
// False when the encoder refuses the layout.
bool EncodeOgg(const std::vector<int16_t>& frames, int32_t channels, int32_t rate, float quality,
               std::vector<uint8_t>& out);
