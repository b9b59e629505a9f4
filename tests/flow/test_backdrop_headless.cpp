// The backdrops headless with the real services: quick action's level shows its star field
// behind the ship (the additive clouds and stars of the level file's STARFIELD block go when
// the backdrop is hidden) and its clock stays legible with the brightest star behind it, and the
// front end's procedural background glows behind the main menu while it is shown.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "fontinterface.h"
#include "missioncontroller.h"
#include "playfixture.h"
#include "survivalmode.h"
#include "worldengine.h"

namespace
{
int32_t Sum(uint32_t p)
{
    return static_cast<int32_t>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
}

class BackdropHeadlessTest : public CPlayTest
{
protected:
    void CheckTheClockReadsOverABrightStar();
};

// Quick action's clock with one of the level's bright stars, grown three times, right behind its
// text: every letter keeps a dark edge against the star's glare, so the time can still be read.
// Three pictures of finished frames: the clock over no backdrop (where its letters are), the star
// alone (the clock held back for a frame: where the glare is) and the two together.
void BackdropHeadlessTest::CheckTheClockReadsOverABrightStar()
{
    auto* world = dynamic_cast<CWorldEngine*>(&GetWorldInterface());
    ASSERT_NE(world, nullptr);
    CTextFont* font = GetFontInterface().GetFont(0);
    ASSERT_NE(font, nullptr);
    // The clock's line in back-buffer pixels (the virtual screen is 640 x 480).
    const std::u16string line = FormatRunClock(0);
    int32_t textWidth = 0;
    font->GetStringWidthW(line.c_str(), textWidth);
    const float scale = static_cast<float>(g_pRenderer->m_vars.width) / 640.0f;
    const int32_t left = static_cast<int32_t>(250.0f * scale) - 4;
    const int32_t top = static_cast<int32_t>(440.0f * scale) - 4;
    const int32_t right = static_cast<int32_t>((250.0f + static_cast<float>(textWidth)) * scale) + 4;
    const float lineHeight = static_cast<float>(font->GetCharHeight(u'0'));
    const int32_t bottom = static_cast<int32_t>((440.0f + lineHeight) * scale) + 6;
    // The star layer that scrolls with the view, its last star placed behind the clock's middle.
    CRenderSprite* star = world->GetBackdrop().GetStars().back();
    star->m_scaleX = star->m_scaleY = 3.0f;
    const auto placeStar = [star, left, right, top, bottom] {
        const CVector2 view = GetGame()->GetCamera()->GetView();
        star->m_x = std::floor(view.x) + static_cast<float>(left + right) * 0.5f;
        star->m_y = std::floor(view.y) + static_cast<float>(top + bottom) * 0.5f;
    };
    int32_t width = 0;
    int32_t height = 0;
    GetWorldInterface().ShowBackdrop(false);
    const std::unique_ptr<uint32_t[]> letters = FullShot("clock.tga", width, height);
    ASSERT_NE(letters, nullptr);
    GetWorldInterface().ShowBackdrop(true);
    placeStar();
    GetGame()->GetPlayState().m_quickAction = false;
    const std::unique_ptr<uint32_t[]> glare = FullShot("star.tga", width, height);
    GetGame()->GetPlayState().m_quickAction = true;
    ASSERT_NE(glare, nullptr);
    placeStar();
    const std::unique_ptr<uint32_t[]> both = FullShot("clockstar.tga", width, height);
    ASSERT_NE(both, nullptr);

    const auto at = [width](const std::unique_ptr<uint32_t[]>& shot, int32_t x, int32_t y) {
        return Sum(shot[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
    };
    // Where the star glares behind the line: the letters' pixels must stay bright, and the pixels
    // right beside a letter that no letter inks must be dark, or the letters melt into the glare.
    const auto lit = [&](int32_t x, int32_t y) { return at(glare, x, y) > 550; };
    const auto letter = [&](int32_t x, int32_t y) { return at(letters, x, y) > 300; };
    int32_t edge = 0;
    int32_t darkEdge = 0;
    int32_t litLetters = 0;
    int32_t brightLetters = 0;
    for (int32_t y = top + 1; y < bottom - 1; ++y)
        for (int32_t x = left + 1; x < right - 1; ++x)
        {
            if (!lit(x, y))
                continue;
            if (letter(x, y))
            {
                // The letters' full strokes, not their soft edges.
                if (at(letters, x, y) > 450)
                {
                    ++litLetters;
                    brightLetters += at(both, x, y) > 450 ? 1 : 0;
                }
                continue;
            }
            bool besideLetter = false;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    besideLetter = besideLetter || letter(x + dx, y + dy);
            if (!besideLetter || at(letters, x, y) > 100)
                continue;
            ++edge;
            darkEdge += at(both, x, y) < 300 ? 1 : 0;
        }
    ASSERT_GT(edge, 20) << "the star does not glare behind the clock";
    ASSERT_GT(litLetters, 10);
    EXPECT_GT(darkEdge, edge * 9 / 10) << "the letters' edges are lost in the star's glare";
    EXPECT_EQ(brightLetters, litLetters) << "the letters themselves stay bright";
}
} // namespace

TEST_F(BackdropHeadlessTest, TheLevelsStarsLieBehindTheShipAndItsClock)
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
    // The same level's brightest star behind the clock at the bottom of the screen.
    ASSERT_NO_FATAL_FAILURE(CheckTheClockReadsOverABrightStar());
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

