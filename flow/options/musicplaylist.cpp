#include "musicplaylist.h"

#include "coreaudio.h"

namespace
{
// At start-up the music waits this long, until start-up shortens the hold to the logo's time.
constexpr uint32_t kInitialHold = 999999;
// Tracks are named relative to the data folder.
constexpr const char* kDataFolder = "data/";
} // namespace

bool CPlayList::Add(const char* track)
{
    if (m_count >= kMaxTracks || track == nullptr)
        return false;
    m_tracks[m_count++] = track;
    return true;
}

int32_t CEngineMusicOutput::GetMusicLevel()
{
    int32_t level = 0;
    if (g_pAudio != nullptr)
        g_pAudio->GetMusicVolume(level);
    return level;
}

void CEngineMusicOutput::SetMusicLevel(int32_t level)
{
    if (g_pAudio != nullptr)
        g_pAudio->SetMusicLevelForNow(level);
}

int32_t CEngineMusicOutput::GetPlayerMusicLevel()
{
    return g_pAudio != nullptr ? g_pAudio->GetPlayerMusicLevel() : 0;
}

bool CEngineMusicOutput::PlayMusic(const char* path)
{
    return g_pAudio != nullptr && g_pAudio->PlayMusic(path);
}

void CEngineMusicOutput::StopMusic()
{
    if (g_pAudio != nullptr)
        g_pAudio->StopMusic();
}

bool CEngineMusicOutput::IsMusicFinished()
{
    return g_pAudio == nullptr || g_pAudio->IsMusicFinished();
}

CMusicPlayer::CMusicPlayer(CMusicOutput& output, uint32_t now, CRandomSource* picker)
    : m_musicSilentUntil(now + kInitialHold), m_pOutput(&output), m_pPicker(picker != nullptr ? picker : &m_ownPicker)
{
    m_ownPicker.Seed(now);
    m_playLists[PLAY_LIST_FRONT_END].Add("music/credits.ogg");
    for (const char* track :
         {"music/game1.ogg", "music/game2.ogg", "music/game3.ogg", "music/game4.ogg", "music/game5.ogg"})
        m_playLists[PLAY_LIST_FLIGHT].Add(track);
    m_playLists[PLAY_LIST_BOSS].Add("music/boss.ogg");
    m_musicLevel = output.GetPlayerMusicLevel();
}

bool CMusicPlayer::IsHeldSilent(uint32_t now) const
{
    // The clock wraps: times compare by their difference.
    return m_musicSilentUntil != 0 && static_cast<int32_t>(now - m_musicSilentUntil) < 0;
}

void CMusicPlayer::StartTrack(int32_t list)
{
    const CPlayList& playList = m_playLists[list];
    if (playList.m_count <= 0)
        return;
    const int32_t track = m_pPicker->Next() % playList.m_count;
    m_pOutput->StopMusic();
    const std::string path = kDataFolder + playList.m_tracks[track];
    if (!m_pOutput->PlayMusic(path.c_str()))
        return;
    m_currentTrack = track;
    m_currentList = list;
    m_fadeState = FADE_IN;
}

void CMusicPlayer::Update(uint32_t now, int32_t wantedList)
{
    if (static_cast<int32_t>(now - m_nextMusicUpdate) < 0)
        return;
    m_nextMusicUpdate = now + kUpdatePeriod;
    if (wantedList < 0 || wantedList >= kNumPlayLists)
        return;

    // One level step per update. A fade out always goes first; otherwise the music climbs back
    // to the player's level whenever it lies below it, so that music someone else turned down
    // (the intro's fade, a video restart) comes back by itself.
    const int32_t level = m_pOutput->GetMusicLevel();
    if (IsHeldSilent(now))
        m_pOutput->SetMusicLevel(0);
    else if (m_fadeState == FADE_OUT && level > 0)
        m_pOutput->SetMusicLevel(level - 1);
    else if (m_fadeState != FADE_OUT && level < m_musicLevel)
        m_pOutput->SetMusicLevel(level + 1);
    else if (level == m_musicLevel)
        m_fadeState = FADE_NONE;

    // A change of list fades the track out and stops it once silent; a track that ended fades
    // out too and is followed by the next one.
    bool restart = false;
    if (m_currentList != wantedList)
    {
        m_fadeState = FADE_OUT;
        if (level == 0)
        {
            m_pOutput->StopMusic();
            if (m_pOutput->IsMusicFinished())
                m_currentTrack = -1;
        }
    }
    else if (m_currentTrack != -1 && m_pOutput->IsMusicFinished())
    {
        m_fadeState = FADE_OUT;
        restart = true;
    }

    if (m_currentTrack == -1 || (restart && level == 0))
        StartTrack(wantedList);
}
