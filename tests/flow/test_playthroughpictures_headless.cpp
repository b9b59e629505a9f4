// The pictures the playthroughs keep, on the real program headless: the whole frame as the player
// sees it, with the game's screenshot badge in a strip of its own below it, so that the badge
// hides nothing a reviewer reads (the objective line starts in the corner the game stamps).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontend.h"
#include "missioncontroller.h"
#include "playthrough.h"
#include "renderercore.h"
#include "scenetable.h"
#include "screenshot.h"
#include "tgaloader.h"

namespace
{
class PlaythroughPicturesTest : public CPlaythroughTest
{
};
} // namespace

TEST_F(PlaythroughPicturesTest, AKeptPictureIsTheWholeFrameWithTheBadgeBelowIt)
{
    ASSERT_TRUE(StartPlaythrough());
    ASSERT_TRUE(PlayUntil(
        [] {
            CMissionController* missions = FindMissionController();
            return missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_LOGO;
        },
        400, "the logo"));
    ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_SPACE));
    ASSERT_TRUE(PlayUntil(
        [] {
            CFrontEnd* frontEnd = FindFrontEnd();
            return frontEnd != nullptr && frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_MAIN_MENU);
        },
        200, "the main menu"));
    ASSERT_TRUE(CInputScript::Frames(20));
    const auto* renderer = dynamic_cast<const CRendererCore*>(g_pRenderer);
    ASSERT_NE(renderer, nullptr);
    const CScreenshotOverlay& badge = renderer->GetScreenshotOverlay();
    ASSERT_TRUE(badge.IsLoaded()) << "the built data has the badge";
    const int32_t frameWidth = renderer->m_vars.width;
    const int32_t frameHeight = renderer->m_vars.height;
    const int32_t badgeWidth = badge.GetWidth();
    const int32_t badgeHeight = badge.GetHeight();

    // The game's own screenshot of the menu (badge in the corner), then the kept picture.
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> shot = FullShot("game.tga", width, height);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(width, frameWidth);
    ASSERT_EQ(height, frameHeight);
    ASSERT_TRUE(KeepScreen("mainmenu"));
    std::unique_ptr<uint32_t[]> kept;
    ASSERT_TRUE(LoadTGA(m_lastShot.c_str(), width, height, kept));
    ASSERT_EQ(width, frameWidth);
    ASSERT_EQ(height, frameHeight + badgeHeight) << "the picture grows by the badge's strip";

    // The frame: the same screen as the game's screenshot outside the badge's corner (the menu
    // moves a little between the two frames), and not the badge inside it.
    const auto at = [width](const std::unique_ptr<uint32_t[]>& pixels, int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFFu;
    };
    int64_t outside = 0;
    int64_t outsideSame = 0;
    int64_t corner = 0;
    int64_t cornerSame = 0;
    for (int32_t y = 0; y < frameHeight; ++y)
        for (int32_t x = 0; x < frameWidth; ++x)
        {
            const bool inCorner = x < badgeWidth && y >= frameHeight - badgeHeight;
            const bool same = at(kept, x, y) == at(shot, x, y);
            (inCorner ? corner : outside) += 1;
            (inCorner ? cornerSame : outsideSame) += same ? 1 : 0;
        }
    EXPECT_GT(outsideSame * 100, outside * 95);
    EXPECT_LT(cornerSame * 100, corner * 50) << "the badge still lies over the frame's corner";

    // The strip: exactly the badge stamped over black at its left, black beside it.
    std::vector<uint32_t> strip(static_cast<size_t>(width) * static_cast<size_t>(badgeHeight), 0xFF000000u);
    badge.Stamp(width, badgeHeight, strip.data(), 0, 0, badgeWidth, badgeHeight);
    int32_t wrong = 0;
    for (int32_t y = 0; y < badgeHeight; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t expected = strip[static_cast<size_t>(badgeHeight - 1 - y) * static_cast<size_t>(width) +
                                            static_cast<size_t>(x)] &
                                      0xFFFFFFu;
            wrong += at(kept, x, frameHeight + y) != expected ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    FinishPlaythrough();
}
