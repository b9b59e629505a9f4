// The game's music: three play lists (the front end's, flight's and the boss nodes'), of which
// the game's situation wants one; a random track of it plays, and when the track ends or the
// wanted list changes the music fades out one level per step, the next track starts silent
// and fades in again. The player's music level is the target of every fade in. Everything
// happens at most once per 250 ms of real time, so each fade step lasts a quarter of a second.
//
// The options own the player; the audio engine's music stream and master level are reached
// through CMusicOutput, so the fades can be followed call by call.
//
// Tracks end on the sound card's clock, not the game's: the picks come from a generator of the
// player's own, so that when a track happens to end does not shift the game's random numbers,
// and a game started from one seed plays out the same whatever the music did.
#pragma once

#include <cstdint>
#include <string>

#include "random.h"

// One play list: up to five tracks, named relative to the data folder.
struct CPlayList
{
    static constexpr int32_t kMaxTracks = 5;

    int32_t m_count = 0;
    std::string m_tracks[kMaxTracks];
    // Kept as the list's record has it; no pick ever looks at it, so every pick is random.
    int32_t m_lastTrack = -1;

    // False once the list is full.
    bool Add(const char* track);
};

enum PlayListId : int32_t
{
    PLAY_LIST_FRONT_END = 0,
    PLAY_LIST_FLIGHT = 1,
    PLAY_LIST_BOSS = 2,
    kNumPlayLists = 3,
};

// The audio engine's music as the play lists drive it: the music level in effect (0 to 9; 0
// pauses the stream), one track at a time, and whether it has ended. The fades and the hold move
// only the level in effect: the level the player chose stays the engine's to keep.
class CMusicOutput
{
public:
    virtual ~CMusicOutput() = default;
    virtual int32_t GetMusicLevel() = 0;
    virtual void SetMusicLevel(int32_t level) = 0;
    // The level the player chose; an output that keeps no choice of its own answers the level
    // in effect.
    virtual int32_t GetPlayerMusicLevel() { return GetMusicLevel(); }
    // False when the track cannot start.
    virtual bool PlayMusic(const char* path) = 0;
    virtual void StopMusic() = 0;
    // True when the stream is idle or has no thread.
    virtual bool IsMusicFinished() = 0;
};

// The running audio engine's music; without an engine the music is silent, never starts and
// counts as finished.
class CEngineMusicOutput final : public CMusicOutput
{
public:
    int32_t GetMusicLevel() override;
    void SetMusicLevel(int32_t level) override;
    int32_t GetPlayerMusicLevel() override;
    bool PlayMusic(const char* path) override;
    void StopMusic() override;
    bool IsMusicFinished() override;
};

class CMusicPlayer
{
public:
    static constexpr uint32_t kUpdatePeriod = 250;
    static constexpr int32_t kMaxLevel = 9;

    enum FadeState : int32_t
    {
        FADE_NONE = 0,
        FADE_IN = 1,
        FADE_OUT = 2,
    };

    // The three lists with their tracks, no track playing, the player's level as the target,
    // and silence held until now + 999999 ms (start-up shortens the hold once the logo plays).
    // Tracks are picked by the given generator, or by the player's own seeded with now.
    CMusicPlayer(CMusicOutput& output, uint32_t now, CRandomSource* picker = nullptr);
    CMusicPlayer(const CMusicPlayer&) = delete;
    CMusicPlayer& operator=(const CMusicPlayer&) = delete;

    // Per frame with the real time and the list the game wants now; works once per 250 ms.
    void Update(uint32_t now, int32_t wantedList);
    // The music stays at level 0 until that real time; 0 lifts the hold.
    void SetSilentUntil(uint32_t realTime) { m_musicSilentUntil = realTime; }
    void SetOutput(CMusicOutput& output) { m_pOutput = &output; }
    CMusicOutput& GetOutput() const { return *m_pOutput; }

    CPlayList m_playLists[kNumPlayLists];
    // The list of the track playing or last played, and the track in it (-1 none).
    int32_t m_currentList = PLAY_LIST_FRONT_END;
    int32_t m_currentTrack = -1;
    // The player's music level: the target of the fades.
    int32_t m_musicLevel = 0;
    int32_t m_fadeState = FADE_NONE;
    uint32_t m_nextMusicUpdate = 0;
    uint32_t m_musicSilentUntil = 0;

private:
    bool IsHeldSilent(uint32_t now) const;
    // A random track of the list, started from its beginning; nothing changes when it cannot
    // start, and the next update tries again.
    void StartTrack(int32_t list);

    CMusicOutput* m_pOutput;
    CClassicRandom m_ownPicker;
    CRandomSource* m_pPicker;
};
