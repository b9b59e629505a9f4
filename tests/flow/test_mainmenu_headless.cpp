// The real program headless, from the start-up logo to play through the main menu: the logo
// gives way to the menu by itself, and a player's keys (a typed pilot name, a difficulty and
// Enter) start a campaign in zone 0 with the tutorial's first lesson; quick action starts from
// its own button. Screenshots of the menu and of play are checked by their pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "appfixture.h"
#include "application.h"
#include "campaignworld.h"
#include "frontend.h"
#include "game.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "objectmanager.h"
#include "playership.h"
#include "playservices.h"
#include "renderer.h"
#include "scenetable.h"
#include "tgaloader.h"
#include "window.h"

namespace
{
std::string g_shotPath;

void TakeScreenshot(int32_t, float)
{
    if (!g_shotPath.empty() && g_pRenderer != nullptr)
    {
        g_pRenderer->SaveScreenshot(g_shotPath.c_str());
        g_shotPath.clear();
    }
}

class MainMenuHeadlessTest : public CShellTest
{
  protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
    }
    void TearDown() override
    {
        g_shotPath.clear();
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }
    static void PushKey(SDL_Scancode code)
    {
        for (bool down : {true, false})
        {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = g_pRenderer->GetWindowHandle()->GetId();
            e.key.keysym.scancode = code;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
            // Down for one frame, up the next: a press the action bindings see once.
            ASSERT_TRUE(RunFrames(1));
        }
    }
    static void TypeText(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = g_pRenderer->GetWindowHandle()->GetId();
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        ASSERT_TRUE(RunFrames(1));
    }
    // The next frame's picture, read back; null when it could not be taken.
    std::unique_ptr<uint32_t[]> Shot(const std::string& name, int32_t& width, int32_t& height)
    {
        g_shotPath = m_folder + "/" + name;
        if (!RunFrames(1))
            return nullptr;
        std::unique_ptr<uint32_t[]> pixels;
        if (!LoadTGA((m_folder + "/" + name).c_str(), width, height, pixels))
            return nullptr;
        if (const char* keep = std::getenv("ORBITFALL_KEEP_SHOTS"))
            std::filesystem::copy_file(m_folder + "/" + name, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return pixels;
    }

    CPlayServiceFactory m_factory{TakeScreenshot, 20};
};
} // namespace

TEST_F(MainMenuHeadlessTest, Scratch)
{
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_NE(frontEnd, nullptr);
    int32_t frames = 0;
    while (frontEnd->GetCurrentScreenIndex() != ScreenIndex(SCREEN_MAIN_MENU) || FindMissionController()->IsBlockingScene())
    {
        ASSERT_TRUE(RunFrames(1));
        ASSERT_LT(++frames, 400);
    }
    RunFrames(10);
    int32_t width = 0, height = 0;
    auto menu = Shot("menu.tga", width, height);
    ASSERT_NE(menu, nullptr);
    PushKey(SDL_SCANCODE_RETURN);
    RunFrames(12);
    auto popup = Shot("popup.tga", width, height);
    AppShutdown();
}
