// The music of a played level, heard: with the real audio engine on SDL's disk driver, the quick
// start's level plays a track of the flight play list once start-up lets the music go, fading in
// to the player's music level, and the track's own samples are in what the driver wrote. And the
// levels the player chose are what the configuration keeps at exit, whatever the music was doing
// as the game ended: silent under the logo, fading in, restarted, or silent for a video restart.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "blocktree.h"
#include "configfile.h"
#include "console.h"
#include "coreaudio.h"
#include "file.h"
#include "frontend.h"
#include "inputscript.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "oggdecoder.h"
#include "optionsscreen.h"
#include "playfixture.h"
#include "renderer.h"
#include "scenetable.h"
#include "sounddevice.h"
#include "userfiles.h"

namespace
{
// Frames of an ogg file's left channel from the given one on, decoded as the music stream
// decodes them.
std::vector<int16_t> DecodeLeft(const std::string& path, size_t first, size_t frames)
{
    std::unique_ptr<CFile> file = CreateFileObject();
    COggDecoder decoder;
    if (!file->OpenPath(path.c_str(), FILE_READ) || !decoder.Open(std::move(file)))
        return {};
    std::vector<int16_t> left;
    uint8_t buffer[COggDecoder::kMaxReadBytes];
    size_t frame = 0;
    while (left.size() < frames)
    {
        const int32_t bytes = decoder.Read(buffer, sizeof(buffer), 2, false);
        if (bytes <= 0)
            break;
        for (int32_t i = 0; i + 3 < bytes && left.size() < frames; i += 4, ++frame)
            if (frame >= first)
                left.push_back(static_cast<int16_t>(buffer[i] | (buffer[i + 1] << 8)));
    }
    return left;
}

// How well the wave, at the output's rate (every frame repeated when the output runs at twice
// the wave's), matches the output anywhere in it: the best correlation of the two, with the gain
// that takes the wave to the output there. Offsets are tried on the wave's first frames first.
double BestCorrelation(const std::vector<int16_t>& output, const std::vector<int16_t>& wave, size_t repeat,
                       double& gain)
{
    std::vector<double> expected;
    for (int16_t sample : wave)
        expected.insert(expected.end(), repeat, static_cast<double>(sample));
    const size_t probe = std::min<size_t>(64, expected.size());
    double best = 0.0;
    for (size_t start = 0; start + expected.size() <= output.size(); ++start)
    {
        const auto correlate = [&](size_t count, double& fit) {
            double xy = 0.0;
            double xx = 0.0;
            double yy = 0.0;
            for (size_t i = 0; i < count; ++i)
            {
                const double y = output[start + i];
                xy += expected[i] * y;
                xx += expected[i] * expected[i];
                yy += y * y;
            }
            fit = xx > 0.0 ? xy / xx : 0.0;
            return xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
        };
        double fit = 0.0;
        if (correlate(probe, fit) < 0.9)
            continue;
        const double whole = correlate(expected.size(), fit);
        if (whole > best)
        {
            best = whole;
            gain = fit;
        }
    }
    return best;
}

using MusicHeadlessTest = CPlaySoundTest;

// The three master levels as a configuration holds them.
struct CSavedLevels
{
    int32_t m_fx = -1;
    int32_t m_music = -1;
    int32_t m_voice = -1;
};

CSavedLevels ReadLevels(const CBlock& config)
{
    CSavedLevels levels;
    config.GetInt("a_masterfxvolume", levels.m_fx);
    config.GetInt("a_mastermusicvolume", levels.m_music);
    config.GetInt("a_mastervoicevolume", levels.m_voice);
    return levels;
}

// What the configuration file holds now.
CSavedLevels ReadSavedLevels()
{
    std::string path;
    if (!GetConfigPath(path))
        return {};
    std::unique_ptr<CBlock> config = LoadConfig(path);
    return config != nullptr ? ReadLevels(*config) : CSavedLevels();
}

bool LogoPlays()
{
    CMissionController* missions = FindMissionController();
    return missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_LOGO;
}

int32_t MusicInEffect()
{
    int32_t level = -1;
    if (g_pAudio != nullptr)
        g_pAudio->GetMusicVolume(level);
    return level;
}

// What the audio engine would write into the configuration at this moment, taken while the video
// restarts (from a texture restart callback), with the music level in effect then.
struct CRestartSnapshot
{
    bool m_taken = false;
    int32_t m_musicInEffect = -1;
    CSavedLevels m_levels;

    static void Take(void* user)
    {
        auto* snapshot = static_cast<CRestartSnapshot*>(user);
        if (snapshot->m_taken || g_pAudio == nullptr)
            return;
        CBlock config;
        g_pAudio->SaveSettings(config);
        snapshot->m_levels = ReadLevels(config);
        snapshot->m_musicInEffect = MusicInEffect();
        snapshot->m_taken = true;
    }
};
} // namespace

TEST_F(MusicHeadlessTest, APlayedLevelIsHeardPlayingATrackOfTheFlightList)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_NE(g_pAudio, nullptr);
    auto* frontEnd = dynamic_cast<CFrontEnd*>(GetGame()->GetFrontEnd());
    ASSERT_NE(frontEnd, nullptr);
    // The output is compared with the track alone: quick action's station, whose hum loops,
    // goes first.
    GetGame()->GetObjectManager()->QueueDelete(*GetGame()->GetStationId());
    // A skipped logo lets the music go at once, as start-up's hold would after its time; the
    // track of the flight list fades in over a second and a half.
    frontEnd->SetMusicHoldOff(0);
    // Two and a half seconds of frames bring the fade up on an idle machine; a loaded one may
    // take longer over each step, so the frames go on (up to half a minute) until it is up.
    const CMusicPlayer& music = frontEnd->GetPlayerOptions().GetMusic();
    int32_t level = 0;
    RealFrames(60);
    for (int32_t frame = 0; frame < 750; ++frame)
    {
        g_pAudio->GetMusicVolume(level);
        if (music.m_currentList == PLAY_LIST_FLIGHT && music.m_currentTrack >= 0 && level == music.m_musicLevel)
            break;
        RealFrames(1);
    }
    ASSERT_EQ(PLAY_LIST_FLIGHT, music.m_currentList);
    ASSERT_GE(music.m_currentTrack, 0);
    const std::string track = "data/" + music.m_playLists[PLAY_LIST_FLIGHT].m_tracks[music.m_currentTrack];
    g_pAudio->GetMusicVolume(level);
    EXPECT_EQ(music.m_musicLevel, level) << "played at the player's level";
    const int32_t outputRate = g_pAudio->GetDevice()->GetOutputRate();
    AppShutdown();

    // Pieces of the track's first second and a half, each a twentieth of a second long: the
    // track climbs one level of the fade each quarter second of the game's clock, and on a
    // loaded machine the stream may stall a moment, so the test asks only that one piece of the
    // track be found in the output whole, at one level of the fade, whatever the machine's
    // speed made of the fade's timing.
    constexpr size_t kPiece = 22050 / 20;
    constexpr size_t kPieces = 30;
    const std::vector<int16_t> opening = DecodeLeft(track, 0, kPiece * kPieces);
    ASSERT_EQ(kPiece * kPieces, opening.size()) << track;
    const std::vector<int16_t> output = m_pCapture->ReadLeft();
    // At a level of the fade: from 0 (which only pauses the stream a moment later) up to the
    // player's.
    const auto levelGain = [](int32_t musicLevel) {
        return std::pow(10.0, CCoreAudio::StreamVolumeToDevice(CCoreAudio::MusicGainOfLevel(musicLevel)) / 2000.0);
    };
    double correlation = 0.0;
    double gain = 0.0;
    for (size_t piece = 0; piece < kPieces; ++piece)
    {
        const std::vector<int16_t> wave(opening.begin() + static_cast<std::ptrdiff_t>(piece * kPiece),
                                        opening.begin() + static_cast<std::ptrdiff_t>((piece + 1) * kPiece));
        correlation = BestCorrelation(output, wave, outputRate == 44100 ? 2 : 1, gain);
        if (correlation > 0.99 && gain > levelGain(0) * 0.98 && gain < levelGain(level) * 1.02)
            break;
    }
    EXPECT_GT(correlation, 0.99) << track << " is in the output";
    EXPECT_GT(gain, levelGain(0) * 0.98);
    EXPECT_LT(gain, levelGain(level) * 1.02);
}

TEST_F(MusicHeadlessTest, TheConfigurationKeepsThePlayersLevelsWhateverTheMusicWasDoingAtExit)
{
    // A player's configuration from an earlier run, with levels of their own.
    CreateUserFolders();
    std::string path;
    ASSERT_TRUE(GetConfigPath(path));
    {
        std::unique_ptr<CBlock> config = BuildDefaultConfig();
        ASSERT_NE(config, nullptr);
        config->SetInt("a_masterfxvolume", 4);
        config->SetInt("a_mastermusicvolume", 7);
        config->SetInt("a_mastervoicevolume", 3);
        ASSERT_TRUE(SaveConfig(path, *config));
    }
    const auto expectSaved = [](const CSavedLevels& levels, int32_t music, const char* when) {
        EXPECT_EQ(levels.m_fx, 4) << when;
        EXPECT_EQ(levels.m_music, music) << when;
        EXPECT_EQ(levels.m_voice, 3) << when;
    };
    CInputScript input;

    // Quit three seconds in, while the logo holds the music silent.
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(g_pAudio, nullptr);
    ASSERT_TRUE(CInputScript::WaitMs(3000));
    ASSERT_TRUE(LogoPlays());
    ASSERT_EQ(MusicInEffect(), 0) << "the logo's silence";
    AppShutdown();
    expectSaved(ReadSavedLevels(), 7, "quit under the logo");

    // The logo skipped as a player skips it, which lets the music go: quit half-way up its fade
    // in, just after the console's "/audiorestart".
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(CInputScript::WaitMs(600));
    ASSERT_TRUE(input.TapKey(SDL_SCANCODE_SPACE));
    ASSERT_FALSE(LogoPlays()) << "the logo skipped";
    ASSERT_LT(FramesUntil([] { return MusicInEffect() >= 3; }, 200), 200) << "the music fades in";
    g_pConsole->RunLine("/audiorestart");
    ASSERT_TRUE(CInputScript::Frames(1));
    const int32_t midFade = MusicInEffect();
    ASSERT_GT(midFade, 0);
    ASSERT_LT(midFade, 7) << "still fading in";
    AppShutdown();
    expectSaved(ReadSavedLevels(), 7, "quit mid-fade");

    // On the options screen the player turns the music down to 5 and asks for other textures:
    // the video restarts with the music silent for the moment. Quit just after.
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(CInputScript::WaitMs(600));
    ASSERT_TRUE(input.TapKey(SDL_SCANCODE_SPACE));
    ASSERT_TRUE(RunFramesUntil([] { return !LogoPlays(); }, 50)) << "the logo skipped";
    PressMenuControl(CMainMenuScreen::MENU_OPTIONS);
    ASSERT_TRUE(CInputScript::WaitMs(300));
    ASSERT_EQ(FindFrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_OPTIONS));
    for (int32_t step = 0; step < 2; ++step)
        ASSERT_TRUE(input.ClickControlSide(COptionsScreen::OPTIONS_MUSIC_VOLUME, false));
    ASSERT_EQ(FindFrontEnd()->GetPlayerOptions().GetMusic().m_musicLevel, 5);
    ASSERT_TRUE(input.ClickControlSide(COptionsScreen::OPTIONS_TEXTURES, false));
    ASSERT_TRUE(FindFrontEnd()->GetPlayerOptions().m_videoDirty);
    CRestartSnapshot snapshot;
    ASSERT_TRUE(g_pRenderer->AddTextureRestartCallback(&CRestartSnapshot::Take, &snapshot));
    ASSERT_TRUE(input.ClickControl(COptionsScreen::OPTIONS_APPLY));
    g_pRenderer->RemoveTextureRestartCallback(&CRestartSnapshot::Take);
    ASSERT_TRUE(snapshot.m_taken) << "the video restarted";
    EXPECT_FALSE(FindFrontEnd()->GetPlayerOptions().m_videoDirty);
    EXPECT_EQ(snapshot.m_musicInEffect, 0) << "silent during the restart";
    expectSaved(snapshot.m_levels, 5, "during the video restart");
    AppShutdown();
    expectSaved(ReadSavedLevels(), 5, "quit just after the video restart");
}
