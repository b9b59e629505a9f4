// What the three kinds of cinematic item share: a frame count, the frame being played and the
// range [start, end) it plays, with or without a loop. The kinds differ only in what applying
// the keys in force does (move a render sprite, place a text, drive a sound channel) and in
// what starting to play resets.
#pragma once

#include <cstdint>

class CAnimItem
{
public:
    virtual ~CAnimItem() = default;

    // From frame 0 over the item's own frame count.
    void Play(bool loop);
    // Plays [start, end): the keys are applied frame by frame (without sound or speech) until
    // the item stands at start.
    void PlayRange(uint32_t start, uint32_t end, bool loop);
    // Moves to a frame, replaying every key from frame 0 when the frame lies behind; the range
    // and the loop stay.
    void Seek(uint32_t frame);
    // Applies the keys in force (with sound and speech) and moves one frame on. At the range's
    // end the keys hold, or with a loop the range starts again.
    void Step();
    // Applies the keys in force without sound or speech and moves one frame on.
    void ApplyAndAdvance();

    uint32_t GetFrameCount() const { return m_frameCount; }
    uint32_t GetCurrentFrame() const { return m_currentFrame; }
    void SetFrameCount(uint32_t count) { m_frameCount = count; }

protected:
    // Called by Play and PlayRange before the range starts.
    virtual void OnPlay() {}
    // stepping: a step of the playing item (sound and speech), else a seek.
    virtual void ApplyKeys(bool stepping) = 0;
    virtual void RewindTracks() = 0;
    virtual void AdvanceTracks(uint32_t frame) = 0;
    // The first frame after the given one at which a track's next key starts; the largest
    // frame when no key is to come.
    virtual uint32_t GetNextKeyFrame(uint32_t after) const = 0;

    uint32_t m_frameCount = 0;

private:
    void Restart(uint32_t start, uint32_t end, bool loop);
    void SeekForward(uint32_t frame);

    uint32_t m_currentFrame = 0;
    uint32_t m_startFrame = 0;
    uint32_t m_endFrame = 0;
    bool m_loop = false;
};
