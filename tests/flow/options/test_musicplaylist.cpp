// The music's play lists, followed call by call on a recording music output: the hold at
// start-up, a random track of the wanted list fading in one level per quarter second, a change of
// list fading out before the next list's track starts, a track that ends followed by another, and
// music someone else turned down coming back by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "musicplaylist.h"
#include "random.h"

namespace
{
// The music engine's level, track and end as the player drives them, with every call recorded.
class CRecordingMusic final : public CMusicOutput
{
public:
    int32_t GetMusicLevel() override { return m_level; }
    void SetMusicLevel(int32_t level) override
    {
        m_level = level;
        m_calls.push_back("level " + std::to_string(level));
    }
    bool PlayMusic(const char* path) override
    {
        m_calls.push_back(std::string("play ") + path);
        if (m_refuse)
            return false;
        m_playing = path;
        m_finished = false;
        return true;
    }
    void StopMusic() override
    {
        m_calls.push_back("stop");
        m_playing.clear();
        m_finished = true;
    }
    bool IsMusicFinished() override { return m_finished; }

    int32_t m_level = 6;
    std::string m_playing;
    bool m_finished = true;
    bool m_refuse = false;
    std::vector<std::string> m_calls;
};

// Always the same "random" number, so the track a list gives is known; counts its draws.
class CFixedRandom final : public CRandomSource
{
public:
    void Seed(uint32_t) override {}
    int32_t Next() override
    {
        ++m_draws;
        return m_value;
    }
    int32_t m_value = 0;
    int32_t m_draws = 0;
};

class MusicPlayListTest : public ::testing::Test
{
protected:
    // One update per quarter second from the time given, all wanting the list.
    void Run(CMusicPlayer& player, uint32_t& now, int32_t updates, int32_t list)
    {
        for (int32_t i = 0; i < updates; ++i)
        {
            player.Update(now, list);
            now += CMusicPlayer::kUpdatePeriod;
        }
    }

    CRecordingMusic m_music;
    CFixedRandom m_random;
};
} // namespace

TEST_F(MusicPlayListTest, TheListsHoldTheGamesTracks)
{
    CMusicPlayer player(m_music, 0, &m_random);
    EXPECT_EQ(1, player.m_playLists[PLAY_LIST_FRONT_END].m_count);
    EXPECT_EQ("music/credits.ogg", player.m_playLists[PLAY_LIST_FRONT_END].m_tracks[0]);
    ASSERT_EQ(5, player.m_playLists[PLAY_LIST_FLIGHT].m_count);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ("music/game" + std::to_string(i + 1) + ".ogg", player.m_playLists[PLAY_LIST_FLIGHT].m_tracks[i]);
    EXPECT_EQ("music/boss.ogg", player.m_playLists[PLAY_LIST_BOSS].m_tracks[0]);
    EXPECT_EQ(6, player.m_musicLevel) << "the target is the engine's level when the player is made";
    EXPECT_EQ(-1, player.m_currentTrack);
}

TEST_F(MusicPlayListTest, HeldSilentThenFadingInOneLevelPerQuarterSecond)
{
    CMusicPlayer player(m_music, 1000, &m_random);
    // Start-up lets the music go after the logo's time.
    player.SetSilentUntil(3000);
    uint32_t now = 1000;
    player.Update(now, PLAY_LIST_FRONT_END);
    // The track starts at once, silent.
    EXPECT_EQ(0, m_music.m_level);
    EXPECT_EQ("data/music/credits.ogg", m_music.m_playing);
    EXPECT_EQ(CMusicPlayer::FADE_IN, player.m_fadeState);
    // Nothing happens between the quarter seconds.
    m_music.m_calls.clear();
    player.Update(now + 100, PLAY_LIST_FRONT_END);
    player.Update(now + 249, PLAY_LIST_FRONT_END);
    EXPECT_TRUE(m_music.m_calls.empty());
    now += CMusicPlayer::kUpdatePeriod;
    // Held at 0 until 3000 ms, then up one level each quarter second to the player's level.
    Run(player, now, 7, PLAY_LIST_FRONT_END);
    EXPECT_EQ(0, m_music.m_level) << "still held at " << now;
    std::vector<int32_t> levels;
    for (int32_t i = 0; i < 8; ++i)
    {
        Run(player, now, 1, PLAY_LIST_FRONT_END);
        levels.push_back(m_music.m_level);
    }
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6, 6, 6}), levels);
    EXPECT_EQ(CMusicPlayer::FADE_NONE, player.m_fadeState);
}

TEST_F(MusicPlayListTest, EnteringABossNodeFadesTheCreditsOutAndTheBossTrackIn)
{
    CMusicPlayer player(m_music, 0, &m_random);
    player.SetSilentUntil(0);
    uint32_t now = 0;
    Run(player, now, 8, PLAY_LIST_FRONT_END);
    ASSERT_EQ("data/music/credits.ogg", m_music.m_playing);
    ASSERT_EQ(6, m_music.m_level);

    m_music.m_calls.clear();
    Run(player, now, 9, PLAY_LIST_BOSS);
    // The change is seen, then the level goes down one step each quarter second; at 0 the
    // credits stop and the boss track starts, fading in from the next step.
    const std::vector<std::string> expected = {"level 5", "level 4",  "level 3", "level 2",
                                               "level 1", "level 0",  "stop",    "stop",
                                               "play data/music/boss.ogg", "level 1"};
    EXPECT_EQ(expected, m_music.m_calls);
    EXPECT_EQ(PLAY_LIST_BOSS, player.m_currentList);
    Run(player, now, 8, PLAY_LIST_BOSS);
    EXPECT_EQ(6, m_music.m_level);
}

TEST_F(MusicPlayListTest, AnEndedTrackFadesOutAndAnotherOfTheListFollows)
{
    CMusicPlayer player(m_music, 0, &m_random);
    player.SetSilentUntil(0);
    m_random.m_value = 2;
    uint32_t now = 0;
    Run(player, now, 8, PLAY_LIST_FLIGHT);
    ASSERT_EQ("data/music/game3.ogg", m_music.m_playing);
    ASSERT_EQ(6, m_music.m_level);
    // The track ends by itself; the next pick is game5.
    m_music.m_finished = true;
    m_random.m_value = 9; // 9 % 5 = 4
    Run(player, now, 7, PLAY_LIST_FLIGHT);
    EXPECT_EQ(0, m_music.m_level);
    EXPECT_EQ("data/music/game3.ogg", m_music.m_playing) << "the old track plays on until it is silent";
    Run(player, now, 1, PLAY_LIST_FLIGHT);
    EXPECT_EQ("data/music/game5.ogg", m_music.m_playing);
    EXPECT_EQ(CMusicPlayer::FADE_IN, player.m_fadeState);
}

TEST_F(MusicPlayListTest, MusicTurnedDownElsewhereComesBackUnlessAFadeOutIsDue)
{
    CMusicPlayer player(m_music, 0, &m_random);
    player.SetSilentUntil(0);
    uint32_t now = 0;
    Run(player, now, 8, PLAY_LIST_FRONT_END);
    ASSERT_EQ(CMusicPlayer::FADE_NONE, player.m_fadeState);
    // The intro's fade turns the music down to nothing while the same list plays on.
    m_music.m_level = 0;
    Run(player, now, 3, PLAY_LIST_FRONT_END);
    EXPECT_EQ(3, m_music.m_level) << "the front end is not left silent";
    EXPECT_EQ("data/music/credits.ogg", m_music.m_playing);

    // A track that cannot start is tried again at the next update, and nothing else changes.
    CMusicPlayer refused(m_music, 0, &m_random);
    refused.SetSilentUntil(0);
    m_music.m_refuse = true;
    m_music.m_calls.clear();
    refused.Update(0, PLAY_LIST_FLIGHT);
    refused.Update(CMusicPlayer::kUpdatePeriod, PLAY_LIST_FLIGHT);
    EXPECT_EQ(-1, refused.m_currentTrack);
    EXPECT_EQ(2, std::count(m_music.m_calls.begin(), m_music.m_calls.end(), "play data/music/game1.ogg"));
}

// A track ends when the sound card has played it, at no fixed frame of the game: its pick must
// not draw on the game's generator, or a game started from one seed would play out differently
// with each run of the music. The player's own picks still vary from track to track.
TEST_F(MusicPlayListTest, TrackPicksLeaveTheGamesRandomNumbersAlone)
{
    CFixedRandom game;
    SetRandomSource(&game);
    CMusicPlayer player(m_music, 0);
    player.SetSilentUntil(0);
    uint32_t now = 0;
    std::vector<std::string> played;
    for (int32_t track = 0; track < 12; ++track)
    {
        Run(player, now, 8, PLAY_LIST_FLIGHT);
        played.push_back(m_music.m_playing);
        m_music.m_finished = true;
    }
    SetRandomSource(nullptr);
    EXPECT_EQ(0, game.m_draws);
    std::sort(played.begin(), played.end());
    played.erase(std::unique(played.begin(), played.end()), played.end());
    EXPECT_GT(played.size(), 1u) << "every track the same";
    EXPECT_EQ(played.end(), std::find(played.begin(), played.end(), std::string())) << "a track failed to start";
}
