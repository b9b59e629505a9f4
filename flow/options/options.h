// The player's options: a working copy of the video and audio choices that the options screen
// edits and then applies to the renderer and the audio engine (restarting the video or the
// sound), the nine action keys and the joystick with its bindings (kept in "keymap.dat", read
// when the options are made and written when they go), and the music's play lists.
//
// The game-flow controller owns the options; the action bindings and the sound effects read
// their joystick and sound parts as the game core's CGameOptions, which the options are.
// Video and audio settings themselves stay the engines' own, stored by them in the
// configuration file.
#pragma once

#include <cstdint>
#include <memory>

#include "flowinterface.h"
#include "gamecontrols.h"
#include "keymap.h"
#include "musicplaylist.h"

class COptions final : public CGameOptions
{
public:
    // Reads "keymap.dat" (the defaults without one; a damaged file gives the defaults and a
    // console line), binds the keys to the game's actions, takes the engines' settings and the
    // music level, and holds the music back until start-up lets it go.
    COptions();
    // Stops the music and writes "keymap.dat".
    ~COptions();
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;

    // The key map's keys; key codes the file could not hold have already become the defaults.
    void ReadKeys(const CKeyMap& map);
    // The key map's joystick part, kept only when that joystick is attached and has the buttons
    // and axes its bindings use; otherwise the default bindings with no joystick.
    void ReadJoystick(const CKeyMap& map);
    void SetDefaultKeys();
    void SetDefaultJoystick();
    // True when no joystick is chosen or the chosen one has what the bindings use; otherwise the
    // default joystick part and false.
    bool ValidateJoystick();
    // The working copy taken afresh from the renderer, the audio engine, the action bindings
    // and the joysticks.
    void ReadCurrentSettings();
    // Applies the groups the options screen changed: the video restarts with the new choices
    // (back to the old ones when they do not start), the sound is switched off, on or restarted,
    // and the keys are bound. A video or sound that cannot start again even on its old settings
    // ends the program with "Fatal error setting options".
    void ApplyOptions();
    // Per frame: the play list the game's situation wants, and the music's fades.
    void UpdateMusic();
    // The music is held at level 0 until that real time; 0 lets it play.
    void SetMusicSilentUntil(uint32_t realTime) { m_music.SetSilentUntil(realTime); }
    uint32_t GetMusicSilentUntil() const { return m_music.m_musicSilentUntil; }
    // The key map as it will be written.
    CKeyMap GetKeyMap() const;
    CMusicPlayer& GetMusic() { return m_music; }
    // Tests follow the music through an output of their own; the options keep no ownership.
    void SetMusicOutput(CMusicOutput& output) { m_music.SetOutput(output); }

    // The working copy, in the options' order.
    bool m_largeScreen = false;
    bool m_fullscreen = false;
    bool m_hiQualityTextures = false;
    int32_t m_colourBits = 16;
    int32_t m_outputFrequencyId = 0;
    uint32_t m_keys[kNumActions] = {};
    bool m_videoDirty = false;
    bool m_audioDirty = false;
    bool m_keysDirty = false;

private:
    // The nine keys become the bound keys of the game's actions.
    void BindKeys() const;
    void ApplyVideo();
    // False when the sound was switched off: the rest of the apply waits for the next one.
    bool ApplyAudio();

    CEngineMusicOutput m_engineMusic;
    CMusicPlayer m_music;
};

// The message a failed apply ends the program with.
constexpr const char* kFatalOptionsError = "Fatal error setting options";
// The exit code it ends with: a failure, unlike a normal end.
constexpr int kFatalOptionsExitCode = 1;
