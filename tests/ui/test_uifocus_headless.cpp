// The keyboard focus as a player sees it: three buttons of the built default skin drawn by the
// OpenGL renderer headless at 640 x 480, one plain, one focused and one disabled, read back
// from the back buffer at every step of the highlight's pulse. The focused button must stand out
// in every frame: brighter than the plain one even at the dimmest point of the pulse, and never
// the grey of the disabled one.
#include "drawharness.h"
#include "uibutton.h"
#include "uimanager.h"
#include "uiwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kWindowX = 100;
constexpr int32_t kWindowY = 100;
constexpr int32_t kButtonX = 20;
constexpr int32_t kButtonW = 160;
constexpr int32_t kButtonH = 28;
// The buttons' tops in the window's client area: plain, focused, disabled.
constexpr int32_t kButtonTops[3] = {10, 60, 110};
// The pulse steps by 10 from 255 down to 128 and back: 26 steps a cycle.
constexpr int32_t kPulseSteps = 26;

class UIFocusHeadless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_headless.IsStarted());
        g_pRenderer = &m_headless.Get();
        g_screenScaleX = g_screenScaleY = g_uiScaleX = g_uiScaleY = 1.0f;
        m_ui = std::make_unique<CUIManager>();
        ASSERT_TRUE(m_ui->SetSkin("defaultSkin")) << "the skin the skin tool made";
        UIHandle window = kNoHandle;
        ASSERT_TRUE(m_ui->AddWindow(CUIRect{kWindowX, kWindowY, 240, 180}, true, false, false, false, false,
                                    true, nullptr, 0, window, nullptr, nullptr, nullptr));
        ASSERT_TRUE(m_ui->SetWindowLayer(window, 0));
        auto* frame = static_cast<CUIWindow*>(m_ui->GetControl(window));
        frame->SetVisible(true);
        for (int32_t i = 0; i < 3; ++i)
        {
            const CUIRect rect{kButtonX, kButtonTops[i], kButtonW, kButtonH};
            ASSERT_TRUE(m_ui->AddButton(rect, u"Launch", -1, true, false, true, false, 1, nullptr, nullptr, nullptr,
                                        m_buttons[i]));
            CUIControl* button = m_ui->GetControl(m_buttons[i]);
            ASSERT_TRUE(frame->AddChild(button));
            button->SetVisible(true);
        }
        m_ui->GetControl(m_buttons[2])->SetEnabled(false);
        ASSERT_TRUE(m_ui->SetFocus(m_buttons[1]));
        ASSERT_TRUE(m_ui->GetControl(m_buttons[1])->IsFocused());
    }
    void TearDown() override
    {
        if (m_ui)
        {
            m_ui->Shutdown();
            m_ui.reset();
        }
        g_pRenderer = nullptr;
    }

    // One frame of the window's layer, read back; the highlight it drew with.
    void DrawFrame(uint32_t& highlight)
    {
        CRenderer& renderer = m_headless.Get();
        renderer.StartFrame();
        renderer.BeginScene();
        m_ui->DrawLayer(0, 0.0f);
        highlight = m_ui->GetHighlightColour();
        m_frame = m_headless.ReadFrame();
        renderer.EndScene();
    }

    // The light of a button on the screen: its channels summed over its rectangle.
    int64_t Light(int32_t button) const
    {
        int64_t sum = 0;
        const int32_t left = kWindowX + 4 + kButtonX;
        const int32_t top = kWindowY + 4 + kButtonTops[button];
        for (int32_t y = top; y < top + kButtonH; ++y)
            for (int32_t x = left; x < left + kButtonW; ++x)
            {
                const uint32_t p = m_frame[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)];
                sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
            }
        return sum;
    }

    CHeadlessRenderer m_headless{640};
    std::unique_ptr<CUIManager> m_ui;
    UIHandle m_buttons[3] = {kNoHandle, kNoHandle, kNoHandle};
    std::vector<uint32_t> m_frame;
};
} // namespace

TEST_F(UIFocusHeadless, TheFocusedButtonOutshinesThePlainOneInEveryFrameOfItsPulse)
{
    int64_t dimmest = -1;
    int64_t brightest = -1;
    bool sawDarkEnd = false;
    for (int32_t step = 0; step < kPulseSteps; ++step)
    {
        SCOPED_TRACE(step);
        uint32_t highlight = 0;
        DrawFrame(highlight);
        ASSERT_EQ(m_frame.size(), 640u * 480u);
        sawDarkEnd = sawDarkEnd || highlight == 0xFF808080u;
        const int64_t plain = Light(0);
        const int64_t focused = Light(1);
        const int64_t disabled = Light(2);
        ASSERT_GT(plain, 0) << "nothing drawn";
        // Brighter than the plain button by a clear margin, and far from the disabled grey.
        EXPECT_GT(focused, plain + plain / 4) << "highlight " << std::hex << highlight;
        EXPECT_GT(focused, disabled + disabled / 2) << "highlight " << std::hex << highlight;
        EXPECT_LT(disabled, plain);
        dimmest = dimmest < 0 ? focused : std::min(dimmest, focused);
        brightest = std::max(brightest, focused);
    }
    EXPECT_TRUE(sawDarkEnd) << "a whole cycle passes the pulse's dark end";
    // It still pulses.
    EXPECT_GT(brightest, dimmest + dimmest / 10);
}
