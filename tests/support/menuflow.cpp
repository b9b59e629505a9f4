/*
 * Drives the running program for tests. Frames run by draining window events and then calling
 * AppFrame. Main-menu controls are pressed through the screen's event callback. Game modes are
 * started, and the tests wait until the player's ship flies. The next frame's screenshot is taken
 * and read back. Each wait runs at most a fixed number of frames and returns false as soon as a
 * frame ends the program. Pixel counting and the kept-shot copy serve the tests that inspect those
 * pictures.
 */
#include "menuflow.h"

#include <cstdlib>
#include <filesystem>

#include "application.h"
#include "frontend.h"
#include "game.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "objectmanager.h"
#include "records.h"
#include "screenshothook.h"
#include "tgaloader.h"
#include "window.h"

// Null when there is no front end or the main-menu slot holds some other screen type.
CMainMenuScreen* FindMainMenu()
{
    CFrontEnd* frontEnd = FindFrontEnd();
    return frontEnd != nullptr
               ? dynamic_cast<CMainMenuScreen*>(frontEnd->GetScreen(ScreenIndex(SCREEN_MAIN_MENU)))
               : nullptr;
}

void PressMenuControl(int32_t controlId)
{
    CMainMenuScreen* menu = FindMainMenu();
    if (menu == nullptr)
        return;
    // The input guard is cleared so the activation is not dropped for coming too soon; nothing
    // happens when the menu is not found.
    menu->SetInputGuard(0);
    CScreen::EventCallback(menu, controlId, UI_EVENT_ACTIVATE, 0);
}

bool RunFrames(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        bool quit = false;
        // Every queued window event is handled before the frame, so pushed input is seen in that
        // frame.
        while (PumpWindowEvent(quit))
        {
        }
        if (!AppFrame())
            return false;
    }
    return true;
}

bool ShowMainMenu()
{
    // A running scene is stopped, then one frame runs before the current screen is checked.
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
    CFrontEnd* frontEnd = FindFrontEnd();
    return RunFrames(1) && frontEnd != nullptr &&
           frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_MAIN_MENU) && FindMainMenu() != nullptr;
}

bool RunUntilShipFlies(const std::function<void()>& beforeFrame)
{
    CGame* game = GetGame();
    // At most 400 frames, with beforeFrame run before each one.
    for (int32_t frame = 0; frame < 400 && game != nullptr; ++frame)
    {
        if (beforeFrame)
            beforeFrame();
        if (!RunFrames(1))
            return false;
        CObjectManager* objects = game->GetObjectManager();
        CGameObject* ship = FindGameObject(*game->GetPlayerShipId());
        // Flying means flow mode 0, a warp count of zero, and a player ship that exists and is
        // active.
        if (game->GetGameFlowMode() == 0 && objects != nullptr && ship != nullptr && objects->GetWarpCount() == 0 &&
            ship->GetHeader().m_active)
            return true;
    }
    return false;
}

bool StartQuickActionFromMenu()
{
    PressMenuControl(CMainMenuScreen::MENU_QUICK_ACTION);
    // Both presses land before any frame runs.
    PressMenuControl(CMainMenuScreen::QUICK_START);
    return RunUntilShipFlies({});
}

bool StartSurvivalFromMenu(bool timed)
{
    PressMenuControl(CMainMenuScreen::MENU_SURVIVAL);
    PressMenuControl(timed ? CMainMenuScreen::SURVIVAL_TIMED : CMainMenuScreen::SURVIVAL_PLAIN);
    return RunUntilShipFlies({});
}

bool StartCampaignWithoutTutorialFromMenu()
{
    PressMenuControl(CMainMenuScreen::MENU_NEW_GAME);
    PressMenuControl(CMainMenuScreen::NAME_START);
    CMissionController* missions = FindMissionController();
    // Waits up to 20 frames for a blocking scene, stops it, then waits up to 20 more frames for
    // the hub screen.
    if (missions == nullptr || !RunFramesUntil([missions] { return missions->IsBlockingScene(); }, 20))
        return false;
    missions->StopScene();
    CFrontEnd* frontEnd = FindFrontEnd();
    return frontEnd != nullptr &&
           RunFramesUntil([frontEnd] { return frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_HUB); }, 20);
}

std::unique_ptr<uint32_t[]> ShootFrame(const std::string& path, int32_t& width, int32_t& height)
{
    RequestScreenshot(path);
    // The frame that runs is the one that writes the requested file, which is then read back as
    // TGA.
    if (!RunFrames(1))
        return nullptr;
    std::unique_ptr<uint32_t[]> pixels;
    if (!LoadTGA(path.c_str(), width, height, pixels))
        return nullptr;
    // The copy is made only after the file has loaded.
    KeepShotCopy(path);
    return pixels;
}

void KeepShotCopy(const std::string& path)
{
    if (const char* keep = std::getenv("ORBITFALL_KEEP_SHOTS"))
    {
        std::error_code error;
        // The error_code overload means a failed copy is ignored rather than thrown.
        std::filesystem::copy_file(path, std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
}

int32_t CountPixels(const uint32_t* pixels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    const std::function<bool(int r, int g, int b)>& test)
{
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
        {
            // Row-major with width pixels per row, and right and bottom are exclusive; 0x00FF8000
            // tests as r 255, g 128, b 0.
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            count += test(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                          static_cast<int>(p & 0xFF))
                         ? 1
                         : 0;
        }
    return count;
}

bool RunFramesUntil(const std::function<bool()>& condition, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
    {
        // The condition is checked before each frame and once more after the last, so frames = 0
        // only checks it.
        if (condition())
            return true;
        if (!RunFrames(1))
            return false;
    }
    return condition();
}

bool RecordTutorialTaken()
{
    // Existing records are loaded so that only the tutorial flag changes; the result is whether
    // saving succeeded.
    CRecords records;
    records.Load();
    records.SetTutorialPending(false);
    return records.Save();
}
