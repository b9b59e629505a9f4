// Drives the front end of a game that a test started with AppStartup, the way a player does:
// the logo skipped, the main menu shown, its buttons pressed (each press raises the button's
// activation on the menu's events, past the menu's guard against early presses), and quick
// action or a new campaign started and flown once the ship has warped in (the tutorial's start,
// which needs a key pressed, is in storystart.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CMainMenuScreen;

// The main menu of the running front end, or null.
CMainMenuScreen* FindMainMenu();
// The control's activation, as its button raises it.
void PressMenuControl(int32_t controlId);
// Runs whole program frames (window events pumped first); false when the program ended.
bool RunFrames(int32_t count);
// Skips the logo and runs a frame: the main menu is current.
bool ShowMainMenu();
// Frames until the ship is in play, active and done with its warp (at most 400); before each, the
// step (when given) plays a player's part in it. False when the ship never flew.
bool RunUntilShipFlies(const std::function<void()>& beforeFrame);
// From the main menu: quick action started, and frames run until the ship is in play, active and
// done with its warp (at most 400 frames).
bool StartQuickActionFromMenu();
// From the main menu: a survival run, timed or plain, started and flown as quick action is.
bool StartSurvivalFromMenu(bool timed);
// From the main menu: a new campaign without the tutorial (when the records say the tutorial was
// taken), its intro skipped, and frames run until the front end stands at the hub's place (at
// most 20 frames for each).
bool StartCampaignWithoutTutorialFromMenu();
// The records say the tutorial was taken, written by the game's own records code as the tutorial's
// end writes them, so that New campaign starts the story at the hub. Call it once the user
// folders exist and before the program starts; false when the records could not be saved.
bool RecordTutorialTaken();

// The next frame's picture written to the path (and, when ORBITFALL_KEEP_SHOTS names a folder,
// copied there) and read back; null when it could not be taken.
std::unique_ptr<uint32_t[]> ShootFrame(const std::string& path, int32_t& width, int32_t& height);
// A copy of a picture in the folder ORBITFALL_KEEP_SHOTS names, when it names one (over an older copy).
void KeepShotCopy(const std::string& path);
// Pixels of a box of a picture that pass a test of their red, green and blue.
int32_t CountPixels(const uint32_t* pixels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    const std::function<bool(int r, int g, int b)>& test);
// The front end's colour tests: a panel's blue, and light text or frames.
inline bool IsPanelBlue(int r, int, int b)
{
    return b > 0x40 && b > r + 0x20;
}
inline bool IsLight(int r, int g, int b)
{
    return r > 0x90 && g > 0x90 && b > 0x90;
}
// Frames until the condition holds; false when it has not after the given number.
bool RunFramesUntil(const std::function<bool()>& condition, int32_t frames);
