// The backdrops headless with the real services: quick action's level shows its star field
// behind the ship (the additive clouds and stars of the level file's STARFIELD block go when
// the backdrop is hidden), and the front end's procedural background glows behind the main menu
// while it is shown.
#include <algorithm>
#include <memory>

#include "missioncontroller.h"
#include "playfixture.h"
#include "worldinterface.h"

namespace
{
using BackdropHeadlessTest = CPlayTest;

int32_t Sum(uint32_t p)
{
    return static_cast<int32_t>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
}
} // namespace

TEST_F(BackdropHeadlessTest, TheLevelsStarsLieBehindTheShip)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    Frames(5);
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> shown = Shot("stars.tga", width, height);
    ASSERT_NE(shown, nullptr);
    GetWorldInterface().ShowBackdrop(false);
    int32_t width2 = 0;
    int32_t height2 = 0;
    const std::unique_ptr<uint32_t[]> hidden = Shot("nostars.tga", width2, height2);
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(width, width2);
    ASSERT_EQ(height, height2);

    // The backdrop only adds light: where the pictures differ, the one with the backdrop is
    // brighter; bright points (stars) appear where the hidden backdrop left the dark.
    int32_t differ = 0;
    int32_t brighter = 0;
    int32_t stars = 0;
    for (int32_t i = 0; i < width * height; ++i)
    {
        const uint32_t a = shown[static_cast<size_t>(i)] & 0xFFFFFF;
        const uint32_t b = hidden[static_cast<size_t>(i)] & 0xFFFFFF;
        if (a == b)
            continue;
        ++differ;
        brighter += Sum(a) >= Sum(b) ? 1 : 0;
        stars += Sum(a) > 360 && Sum(b) < 60 ? 1 : 0;
    }
    EXPECT_GT(differ, 1000);
    EXPECT_GT(brighter, differ * 95 / 100);
    EXPECT_GT(stars, 10);
    // The ship at the view's centre is drawn over it: its middle is the same in both.
    const size_t centre = static_cast<size_t>(height / 2) * static_cast<size_t>(width) + static_cast<size_t>(width / 2);
    EXPECT_EQ(shown[centre] & 0xFFFFFF, hidden[centre] & 0xFFFFFF);
    AppShutdown();
}

TEST_F(BackdropHeadlessTest, TheFrontEndsBackgroundGlowsBehindTheMenu)
{
    ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
    ASSERT_TRUE(ShowMainMenu());
    // The menu's own backdrop scene would cover what lies behind it.
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
    Frames(2);
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> plain = Shot("menu.tga", width, height);
    ASSERT_NE(plain, nullptr);
    GetGame()->ShowFrontEndBackground(true);
    ASSERT_NE(GetGame()->GetFrontEndBackground(), nullptr);
    Frames(3);
    const std::unique_ptr<uint32_t[]> glowing = Shot("glow.tga", width, height);
    ASSERT_NE(glowing, nullptr);
    // Blue light where the menu had only its black: the rings' glow.
    int32_t blue = 0;
    for (int32_t i = 0; i < width * height; ++i)
    {
        const uint32_t before = plain[static_cast<size_t>(i)] & 0xFFFFFF;
        const uint32_t after = glowing[static_cast<size_t>(i)] & 0xFFFFFF;
        const int32_t r = static_cast<int32_t>((after >> 16) & 0xFF);
        const int32_t b = static_cast<int32_t>(after & 0xFF);
        blue += Sum(before) < 30 && b > r + 20 && b > 40 ? 1 : 0;
    }
    EXPECT_GT(blue, width * height / 20);
    GetGame()->ShowFrontEndBackground(false);
    EXPECT_EQ(GetGame()->GetFrontEndBackground(), nullptr);
    AppShutdown();
}
