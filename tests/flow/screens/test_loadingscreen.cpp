// The loading screen on a recording renderer with the real sprite manager, the built loading
// sheet and string table and a recording font: one frame drawn at once with the picture in
// layer 19, scaled with the screen, and its caption, kept up for two seconds of the injected
// clock, then hidden.
#include "clock.h"
#include "file.h"
#include "gamestringtable.h"
#include "loadingscreen.h"
#include "platformdoubles.h"
#include "recordingfont.h"
#include "recordingrenderer.h"
#include "spritemanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
class LoadingScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetClock(&m_clock);
        m_renderer.m_vars.width = 800;
        m_renderer.m_vars.height = 600;
        ASSERT_TRUE(m_manager.Initialise(&m_renderer));
        g_pRenderer = &m_renderer;
        ASSERT_TRUE(m_strings.Load("data/Orbitfall_Strings.tbl"));
        ASSERT_TRUE(m_strings.SetLanguage(0));
        SetFontInterface(&m_font);
    }
    void TearDown() override
    {
        ReleaseLoadingScreen();
        m_manager.Shutdown();
        SetFontInterface(nullptr);
        g_pRenderer = nullptr;
        SetClock(nullptr);
    }

    size_t Count(const std::string& state) const
    {
        return static_cast<size_t>(std::count(m_renderer.m_states.begin(), m_renderer.m_states.end(), state));
    }

    CManualClock m_clock{5000};
    CRecordingRenderer m_renderer;
    CSpriteManager m_manager;
    CGameStringTable m_strings;
    CRecordingFont m_font;
};
} // namespace

TEST_F(LoadingScreenTest, DrawsThePictureAtOnceAndKeepsItUpForTwoSeconds)
{
    m_manager.SetScroll(300, 200);
    ShowLoadingScreen(true);
    // One frame, drawn now: the picture is the only draw, a 256 x 160 frame centred on
    // (300, 240) of the virtual screen, so 320 x 200 around (375, 300) on 800 x 600.
    EXPECT_EQ(Count("beginscene"), 1u);
    EXPECT_EQ(Count("endscene"), 1u);
    ASSERT_EQ(m_renderer.m_draws.size(), 1u);
    const std::vector<RenderVertex>& quad = m_renderer.m_draws[0].m_vertices;
    ASSERT_EQ(quad.size(), 6u);
    EXPECT_FLOAT_EQ(quad[0].x, 215.0f);
    EXPECT_FLOAT_EQ(quad[0].y, 200.0f);
    EXPECT_FLOAT_EQ(quad[5].x, 535.0f);
    EXPECT_FLOAT_EQ(quad[5].y, 400.0f);
    // Layer 19 is drawn at depth 2, over everything but the front layer.
    EXPECT_FLOAT_EQ(quad[0].z, 2.0f);
    ASSERT_EQ(m_manager.GetLiveSpriteCount(), 1);
    // The caption in font 0, white, its right edge at 415 on the virtual screen.
    ASSERT_EQ(m_font.m_lines.size(), 1u);
    EXPECT_EQ(m_font.m_lines[0], std::to_string(415 - 10 * CRecordingFont::kCharWidth) + ",290,0.000000," +
                                     std::to_string(0xFFFFFFFFu) + ",-1:Loading...");

    // Half a second later it still has a second and a half to go.
    m_clock.Advance(500);
    HideLoadingScreen();
    ASSERT_EQ(m_clock.GetSleeps().size(), 1u);
    EXPECT_EQ(m_clock.GetSleeps()[0], 1500u);
    m_renderer.m_draws.clear();
    m_manager.Render();
    EXPECT_TRUE(m_renderer.m_draws.empty());

    // Shown again later: the same picture, no new sheet; a long load waits no more.
    ShowLoadingScreen(false);
    EXPECT_EQ(m_renderer.m_draws.size(), 1u);
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 1);
    m_clock.Advance(3000);
    m_clock.ClearSleeps();
    HideLoadingScreen();
    EXPECT_TRUE(m_clock.GetSleeps().empty());

    // Released with the front end: its sprite and its sheet's page go.
    const size_t textures = m_renderer.m_textures.size();
    ReleaseLoadingScreen();
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    EXPECT_EQ(m_renderer.m_textures.size(), textures - 1);
}

TEST_F(LoadingScreenTest, AMissingPictureLeavesABlankFrame)
{
    // From a folder without the data, as a broken installation would be.
    std::vector<char> previous(4096, '\0');
    ASSERT_TRUE(GetCurrentDir(static_cast<uint32_t>(previous.size()), previous.data()));
    ASSERT_TRUE(SetCurrentDir("/"));
    ShowLoadingScreen(true);
    ASSERT_TRUE(SetCurrentDir(previous.data()));
    EXPECT_EQ(Count("endscene"), 1u);
    EXPECT_TRUE(m_renderer.m_draws.empty());
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    HideLoadingScreen();
    EXPECT_EQ(m_clock.GetSleeps().size(), 1u);
}
