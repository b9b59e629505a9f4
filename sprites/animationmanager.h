// The cinematic player: loads compiled cinematics into 128 slots (a slot number is the
// cinematic's handle, and a file loaded once stays loaded), binds them to their sheets and
// samples, and keeps the list of those playing, which it steps once per application frame and
// whose texts it draws once per drawn frame. The mission controller owns the one player.
//
// Every operation on a slot of 128 or more, or on an empty slot, does nothing and returns
// false (or 0 for the frame queries).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CAnimation;

class CAnimationManager
{
public:
    static constexpr uint32_t kNumSlots = 128;

    CAnimationManager();
    // Unbinds every cinematic before it goes, so that no sound channel keeps a callback into
    // it and no render sprite is left drawing it.
    ~CAnimationManager();
    CAnimationManager(const CAnimationManager&) = delete;
    CAnimationManager& operator=(const CAnimationManager&) = delete;

    // The slot of the cinematic loaded from exactly this path (letter case counts), or -1.
    int32_t FindAnimation(const char* name) const;
    // The slot already holding the path, else the first free one read from the file. A file
    // that cannot be opened or read leaves no trace: the slot stays free.
    bool LoadAnimation(const char* path, uint32_t& slot);
    bool BindAnimation(uint32_t slot);
    // Also takes the cinematic off the play list.
    bool UnbindAnimation(uint32_t slot);

    // Puts the cinematic on the play list (once, however often it is played) and plays it from
    // the start or over a range; the silent forms leave its sounds alone.
    bool Play(uint32_t slot, bool loop);
    bool PlayRange(uint32_t slot, uint32_t start, uint32_t end, bool loop);
    bool PlaySilent(uint32_t slot, bool loop);
    bool PlayRangeSilent(uint32_t slot, uint32_t start, uint32_t end, bool loop);
    // Takes a playing cinematic off the play list and stops the spoken line; its sound
    // channels play on until it is unbound. Nothing for one that does not play.
    void Stop(uint32_t slot);

    // Steps every playing cinematic, the newest first.
    void UpdateAll();
    void DrawTexts() const;
    void Seek(uint32_t slot, uint32_t frame);
    uint32_t GetCurrentFrame(uint32_t slot) const;
    uint32_t GetFrameCount(uint32_t slot) const;
    void CentreTexts(uint32_t slot);

    // The cinematic of a slot, or null.
    CAnimation* GetAnimation(uint32_t slot) const;
    // How many cinematics play now.
    size_t GetPlayingCount() const { return m_playing.size(); }

private:
    bool Start(uint32_t slot, bool silent, bool range, uint32_t start, uint32_t end, bool loop);
    void RemoveFromPlayList(const CAnimation* animation);

    std::unique_ptr<CAnimation> m_slots[kNumSlots];
    // Newest first; not owned.
    std::vector<CAnimation*> m_playing;
};
