// Feeds arbitrary bytes to the ".cas" reader: it must refuse or read without reading out of
// bounds or allocating more than the bytes can describe, and every cinematic it accepts must
// have tracks the player can step (at least one key, the first at frame 0, frames rising), so
// playing, seeking and stepping it unbound stays in bounds too.
#include "animation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
template <class Key> void CheckTrack(const CCasTrack<Key>& track)
{
    const auto& keys = track.GetKeys();
    if (keys.empty() || keys.front().m_frame != 0)
        std::abort();
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].m_frame <= keys[i - 1].m_frame)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CAnimation animation;
    if (!animation.ReadCasFromMemory(data, size))
        return 0;
    for (const auto& sprite : animation.GetSprites())
    {
        CheckTrack(sprite->GetPositions());
        CheckTrack(sprite->GetAngles());
        CheckTrack(sprite->GetScales());
        CheckTrack(sprite->GetColours());
        CheckTrack(sprite->GetFrames());
        CheckTrack(sprite->GetVisibility());
    }
    for (const auto& text : animation.GetTexts())
    {
        CheckTrack(text->GetPositions());
        CheckTrack(text->GetColours());
    }
    for (const auto& sound : animation.GetSounds())
    {
        CheckTrack(sound->GetPans());
        CheckTrack(sound->GetVolumes());
        CheckTrack(sound->GetSwitches());
    }
    // A few steps of play, a far seek and a range, as the mission controller drives them.
    animation.Play(true);
    for (int i = 0; i < 8; ++i)
        animation.Step();
    animation.Seek(animation.GetFrameCount());
    animation.PlayRange(3, 3, false);
    animation.Step();
    return 0;
}
