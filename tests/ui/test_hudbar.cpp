// The heads-up display's bar: its value kept within the maximum, its place at the screen's
// corner, the icon that blinks past an alarm level, the plain bar's blinking fill, and the two
// rectangles it draws, held back while a chat window waits or the game flow has bars off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "blocktext.h"
#include "hudbar.h"
#include "missionstate.h"
#include "nullrenderer.h"
#include "spritemanager.h"
#include "standins.h"
#include "testgamecontext.h"

namespace
{
// The rectangles drawn, with their colours.
class CRectRenderer final : public CNullRenderer
{
public:
    struct CRect
    {
        int32_t x, y;
        uint32_t width, height;
        float red, green, blue, alpha;
        bool blend;
    };
    void DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float green, float blue,
                      float alpha, bool alphaBlend) override
    {
        m_rects.push_back(CRect{x, y, width, height, red, green, blue, alpha, alphaBlend});
    }
    std::vector<CRect> m_rects;
};

// A heads-up display whose visibility the test sets.
class CVisibleHud final : public CStandInHud
{
public:
    bool IsVisible() override { return m_visible; }
    bool m_visible = true;
};

const char* const kBarBlock = "HEALTH_BAR\n"
                              "{\n"
                              "\ticon\n"
                              "\t{\n"
                              "\t\tspriteFile\tdummy\n"
                              "\t\twidth\t16\n"
                              "\t\theight\t12\n"
                              "\t\tstartFrame\t2\n"
                              "\t}\n"
                              "\tbarWidth\t8\n"
                              "\tbarHeight\t40\n"
                              "\toffset\t-30, -20\n"
                              "\tflashOnLessThan\t0.25\n"
                              "}\n";

class HudBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousRenderer = g_pRenderer;
        g_pRenderer = &m_renderer;
        m_context.m_pHud = &m_hud;
        m_context.m_pFrontEnd = &m_flow;
        m_context.m_camera = CVector2(100.7f, 50.2f);
        SetMissionState(&m_mission);
    }
    void TearDown() override
    {
        SetMissionState(nullptr);
        g_pRenderer = m_previousRenderer;
    }
    // A loaded bar, shown.
    std::unique_ptr<CHudBar> LoadedBar()
    {
        auto bar = std::make_unique<CHudBar>();
        std::unique_ptr<CBlock> block = ParseBlockText(kBarBlock);
        if (block != nullptr)
            bar->Load(*block);
        bar->Show();
        return bar;
    }

    CTestGameContext m_context;
    CVisibleHud m_hud;
    CStandInGameFlow m_flow;
    CRectRenderer m_renderer;
    CRenderer* m_previousRenderer = nullptr;
    CMissionState m_mission;
};
} // namespace

TEST_F(HudBarTest, ValueStaysWithinTheMaximum)
{
    const struct
    {
        float maximum, value, kept;
    } kCases[] = {{100.0f, 150.0f, 100.0f}, {100.0f, -5.0f, 0.0f}, {100.0f, 42.0f, 42.0f}};
    for (const auto& c : kCases)
    {
        CHudBar bar;
        bar.SetValue(c.maximum, c.value);
        EXPECT_EQ(bar.GetMaximum(), c.maximum);
        EXPECT_EQ(bar.GetValue(), c.kept);
    }
}

// A bar shows only while the game's heads-up display does.
TEST_F(HudBarTest, ShowsOnlyWhileTheDisplayIsVisible)
{
    m_hud.m_visible = false;
    std::unique_ptr<CHudBar> bar = LoadedBar();
    EXPECT_FALSE(bar->IsShown());
    m_hud.m_visible = true;
    bar->Show();
    EXPECT_TRUE(bar->IsShown());
    bar->Hide();
    EXPECT_FALSE(bar->IsShown());
}

// The bar's foot follows the screen's bottom-right corner (the floored view plus the back
// buffer), plus its offset, above its icon; a half-full bar fills its lower half.
TEST_F(HudBarTest, PlacedAtTheCornerAndFilledFromTheFoot)
{
    std::unique_ptr<CHudBar> bar = LoadedBar();
    bar->SetValue(100.0f, 50.0f);
    bar->Update();
    // (100 + 640 - 30, 50 + 480 - 20 - 12 for the icon)
    EXPECT_EQ(bar->GetPosition(), CVector2(710.0f, 498.0f));
    bar->Draw(100, 50, false);
    ASSERT_EQ(m_renderer.m_rects.size(), 2u);
    const CRectRenderer::CRect& background = m_renderer.m_rects[0];
    const CRectRenderer::CRect& fill = m_renderer.m_rects[1];
    // Centred on the foot and standing on it: x 710 - 100 - 4, y 498 - 50 - 40.
    EXPECT_EQ(background.x, 606);
    EXPECT_EQ(background.y, 408);
    EXPECT_EQ(background.width, 8u);
    EXPECT_EQ(background.height, 40u);
    EXPECT_FLOAT_EQ(background.red, 0.37f);
    EXPECT_FALSE(background.blend);
    EXPECT_EQ(fill.x, 606);
    EXPECT_EQ(fill.y, 428);
    EXPECT_EQ(fill.height, 20u);
    EXPECT_FLOAT_EQ(fill.green, 0.62f);
}

// Past its alarm level the bar is flashing and its icon toggles every 250 ms of game time;
// back within it the icon stays shown.
TEST_F(HudBarTest, IconBlinksPastTheAlarmLevel)
{
    std::unique_ptr<CHudBar> bar = LoadedBar();
    ASSERT_TRUE(bar->HasIcon());
    bar->SetValue(100.0f, 20.0f);
    std::vector<bool> seen;
    for (uint32_t time = 0; time <= 1040; time += 40)
    {
        m_context.m_gameTime = time;
        bar->Update();
        EXPECT_TRUE(bar->IsFlashing());
        seen.push_back(bar->IsIconVisible());
    }
    int32_t toggles = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        toggles += seen[i] != seen[i - 1] ? 1 : 0;
    // 1040 ms: a toggle at the first frame past every 250 ms since the last.
    EXPECT_EQ(toggles, 3);

    bar->SetValue(100.0f, 30.0f);
    bar->Update();
    EXPECT_FALSE(bar->IsFlashing());
    EXPECT_TRUE(bar->IsIconVisible());
}

// A plain bar: green on near black at the view's top-left corner; its fill blinks.
TEST_F(HudBarTest, PlainBarBlinksItsFill)
{
    CHudBar bar;
    bar.InitPlain();
    EXPECT_FALSE(bar.HasIcon());
    bar.SetValue(1.0f, 1.0f);
    CVector2 point(20.0f, 60.0f);
    bar.SetPosition(point);
    std::vector<size_t> drawn;
    for (uint32_t time = 0; time <= 600; time += 40)
    {
        m_context.m_gameTime = time;
        bar.UpdateBlink();
        const size_t before = m_renderer.m_rects.size();
        bar.Draw(0, 0, false);
        drawn.push_back(m_renderer.m_rects.size() - before);
    }
    // Only the fill (the background stays off until the bar is shown), in some frames and not
    // in others.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), 1u), 0);
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0u), 0);
    ASSERT_FALSE(m_renderer.m_rects.empty());
    const CRectRenderer::CRect& fill = m_renderer.m_rects.back();
    EXPECT_EQ(fill.x, 18);
    EXPECT_EQ(fill.y, 10);
    EXPECT_EQ(fill.width, 5u);
    EXPECT_EQ(fill.height, 50u);
    EXPECT_EQ(fill.green, 1.0f);
    EXPECT_EQ(fill.red, 0.0f);
}

// Nothing moves or draws while a chat window waits or the game flow has bars off; the front
// end's bars are drawn scaled to the screen.
TEST_F(HudBarTest, HeldBackByChatWindowsAndTheFlowsSwitchAndScaledForTheFrontEnd)
{
    std::unique_ptr<CHudBar> bar = LoadedBar();
    bar->SetValue(100.0f, 100.0f);
    m_mission.m_chatWindowDone = false;
    bar->Update();
    bar->Draw(100, 50, false);
    EXPECT_EQ(bar->GetPosition(), CVector2());
    EXPECT_TRUE(m_renderer.m_rects.empty());

    m_mission.m_chatWindowDone = true;
    m_flow.GetFlags().m_barsEnabled = false;
    bar->Update();
    bar->Draw(100, 50, false);
    EXPECT_TRUE(m_renderer.m_rects.empty());

    m_flow.GetFlags().m_barsEnabled = true;
    const float oldX = g_screenScaleX;
    const float oldY = g_screenScaleY;
    g_screenScaleX = 1.25f;
    g_screenScaleY = 1.25f;
    CVector2 point(100.0f, 100.0f);
    bar->SetPosition(point);
    bar->Draw(0, 0, true);
    g_screenScaleX = oldX;
    g_screenScaleY = oldY;
    ASSERT_EQ(m_renderer.m_rects.size(), 2u);
    // Foot (100, 88) after the icon: x 96 and y 48 scaled by 1.25; 8 x 40 scaled to 10 x 50.
    EXPECT_EQ(m_renderer.m_rects[0].x, 120);
    EXPECT_EQ(m_renderer.m_rects[0].y, 60);
    EXPECT_EQ(m_renderer.m_rects[0].width, 10u);
    EXPECT_EQ(m_renderer.m_rects[0].height, 50u);
}
