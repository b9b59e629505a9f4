// The options screen: the video and sound choices of the player's options. Screen size, window
// or full screen, texture quality, colour depth and the sound output wait for Apply (or Cancel);
// the three volumes act at once. It leads to the controls screen.
#pragma once

#include <cstdint>

#include "screen.h"

class COptions;

class COptionsScreen final : public CScreen
{
public:
    // Controls of "data/frontend/options.txt".
    enum : int32_t
    {
        OPTIONS_BACK = 14001,
        OPTIONS_FULLSCREEN = 14002,
        OPTIONS_TEXTURES = 14003,
        OPTIONS_COLOUR = 14004,
        OPTIONS_SOUND = 14005,
        OPTIONS_EFFECTS_VOLUME = 14006,
        OPTIONS_MUSIC_VOLUME = 14007,
        OPTIONS_CONTROLS = 14008,
        OPTIONS_APPLY = 14009,
        OPTIONS_CANCEL = 14010,
        OPTIONS_SCREEN_SIZE = 14011,
        OPTIONS_VOICE_VOLUME = 14101,
    };
    static constexpr const char* kLayout = "data/frontend/options.txt";

    explicit COptionsScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override {}

    // The working copy shown in the controls, and the controls read back into it.
    void ShowSettings();
    void StoreSettings();

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    COptions& Options();
    void OnActivate(int32_t controlId);
    void OnLeftRight(int32_t controlId);
    void EnableApply(bool enable);
};
