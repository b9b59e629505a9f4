// Tooltips: shown and hidden as the focus moves, opaque for 5 seconds once their text has been
// seen, fading out over 2.5 seconds; a text wider than the box waits 2.5 seconds, then scrolls 2
// pixels per drawn frame (standing still while an alert box shows); the frame as a box or a
// speech bubble.
#include "uitestdoubles.h"

#include "uibutton.h"
#include "uitooltip.h"

namespace
{
class UITooltipTest : public CUITest
{
protected:
    // One frame of the UI clock, then the tooltip drawn (as its window would draw it).
    bool Step(CUITooltip* tooltip, uint32_t ms = 40)
    {
        m_clock.Advance(ms);
        m_ui->UpdateTime();
        return tooltip->Draw(0.5f);
    }
    static uint32_t Alpha(const CUITooltip* tooltip) { return tooltip->GetColour() >> 24; }
};

// 29 glyphs at 7 pixels, the last 6 wide: 202 pixels, twice the 100 inside a 108-pixel box.
const char16_t kWideText[] = u"A hint twice as wide as its b";
} // namespace

TEST_F(UITooltipTest, FocusMovesShowAndHideTooltipsAndAFittingTextFadesAfterFiveSeconds)
{
    const UIHandle window = AddShownWindow(2, CUIRect{0, 0, 400, 300});
    CUITooltip* tipT = AddTooltip(window, 50, CUIRect{10, 200, 200, 20});
    CUITooltip* tipU = AddTooltip(window, 51, CUIRect{10, 230, 200, 20});
    CLoggingControl* withT = AddLoggingControl("withT", window);
    CLoggingControl* alsoT = AddLoggingControl("alsoT", window);
    CLoggingControl* withU = AddLoggingControl("withU", window);
    withT->SetTooltipControlId(50);
    alsoT->SetTooltipControlId(50);
    withU->SetTooltipControlId(51);
    ASSERT_TRUE(m_ui->SetFocus(withT->GetHandle()));
    Step(tipT, 1000);
    EXPECT_EQ(tipT->GetDisplayLeft(), 4000);
    // Between two controls that share it, it stays and its timers go on.
    ASSERT_TRUE(m_ui->SetFocus(alsoT->GetHandle()));
    EXPECT_TRUE(tipT->IsVisible());
    EXPECT_EQ(tipT->GetDisplayLeft(), 4000);

    ASSERT_TRUE(m_ui->SetFocus(withU->GetHandle()));
    EXPECT_FALSE(tipT->IsVisible());
    ASSERT_TRUE(tipU->IsVisible());
    EXPECT_EQ(Alpha(tipU), 255u);
    ASSERT_TRUE(tipU->Draw(0.5f));
    for (int32_t i = 0; i < 10; ++i)
        Step(tipU, 500);
    EXPECT_TRUE(tipU->IsVisible());
    EXPECT_EQ(Alpha(tipU), 255u);
    Step(tipU, 500);
    EXPECT_EQ(tipU->GetFadeLeft(), 2000);
    EXPECT_EQ(Alpha(tipU), 2000u * 255 / 2500);
    for (int32_t i = 0; i < 3; ++i)
        Step(tipU, 500);
    EXPECT_TRUE(tipU->IsVisible());
    Step(tipU, 500);
    EXPECT_FALSE(tipU->IsVisible());

    // Focus moving on to a control without one hides the tooltip at once.
    ASSERT_TRUE(m_ui->SetFocus(withT->GetHandle()));
    ASSERT_TRUE(tipT->IsVisible());
    CLoggingControl* without = AddLoggingControl("without", window);
    ASSERT_TRUE(m_ui->SetFocus(without->GetHandle()));
    EXPECT_FALSE(tipT->IsVisible());
}

TEST_F(UITooltipTest, AWideTextWaitsScrollsToItsEndThenStaysAndFades)
{
    CUITooltip* tip = AddTooltip(kNoHandle, 60, CUIRect{20, 40, 108, 20}, kWideText);
    ASSERT_EQ(tip->GetTextWidth(), 202);
    tip->Show();
    int32_t frame = 0;
    const auto runTo = [&](int32_t last) {
        while (frame < last)
        {
            ASSERT_TRUE(Step(tip));
            ++frame;
        }
    };
    // 2.5 seconds of 40-millisecond frames: the pause runs out at frame 63.
    runTo(63);
    EXPECT_EQ(tip->GetScrollOffset(), 0);
    runTo(64);
    EXPECT_EQ(tip->GetScrollOffset(), 2);
    // The end is in view once 100 + offset passes 202: at 104, after 52 steps.
    runTo(115);
    EXPECT_EQ(tip->GetScrollOffset(), 104);
    EXPECT_EQ(tip->GetDisplayLeft(), 5000);
    runTo(116);
    EXPECT_EQ(tip->GetDisplayLeft(), 4960);
    runTo(240);
    EXPECT_EQ(tip->GetScrollOffset(), 104);
    EXPECT_EQ(tip->GetDisplayLeft(), 0);
    EXPECT_EQ(Alpha(tip), 255u);
    runTo(302);
    EXPECT_TRUE(tip->IsVisible());
    runTo(303);
    EXPECT_FALSE(tip->IsVisible());

    // The text is drawn from the box's inner left less the offset, cut to the inner width.
    tip->Show();
    for (int32_t i = 0; i < 70; ++i)
        Step(tip);
    m_renderer.m_batches.clear();
    const int32_t offset = tip->GetScrollOffset();
    ASSERT_GT(offset, 0);
    Step(tip, 0);
    ASSERT_GE(m_renderer.m_batches.size(), 2u);
    EXPECT_FLOAT_EQ(m_renderer.m_batches[1].m_vertices.front().x, static_cast<float>(20 + 4));
    EXPECT_EQ(tip->GetScrollOffset(), offset + 2);
}

TEST_F(UITooltipTest, WhileAnAlertBoxShowsScrollingStopsButAFittingTextStillFades)
{
    CUITooltip* wide = AddTooltip(kNoHandle, 60, CUIRect{20, 40, 108, 20}, kWideText);
    CUITooltip* fitting = AddTooltip(kNoHandle, 61, CUIRect{20, 80, 108, 20}, u"Fits");
    m_ui->SetAlertBoxShowing(true);
    wide->Show();
    fitting->Show();
    for (int32_t i = 0; i < 188; ++i)
    {
        Step(wide);
        Step(fitting, 0);
    }
    EXPECT_EQ(wide->GetScrollOffset(), 0);
    EXPECT_TRUE(wide->IsVisible());
    EXPECT_FALSE(fitting->IsVisible());
    m_ui->SetAlertBoxShowing(false);
    for (int32_t i = 0; i < 64; ++i)
        Step(wide);
    EXPECT_GT(wide->GetScrollOffset(), 0);
}

// The frame: background, corners and edges in the tooltip pieces; the bottom-right corner as the
// speech bubble's tail at the bubble size (16 by 14) when asked for, else at the border size.
TEST_F(UITooltipTest, TheFrameEndsInTheCornerOrTheSpeechBubble)
{
    for (const bool bubble : {false, true})
    {
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(m_ui->AddTooltip(CUIRect{30, 50, 100, 20}, true, 1, u"Tip", kNoStringHandle, bubble, handle));
        auto* tip = static_cast<CUITooltip*>(m_ui->GetControl(handle));
        tip->Show();
        m_renderer.m_batches.clear();
        ASSERT_TRUE(tip->Draw(0.5f));
        ASSERT_GE(m_renderer.m_batches.size(), 2u);
        const CRecordedBatch& frame = m_renderer.m_batches[0];
        EXPECT_TRUE(frame.m_alphaBlend);
        EXPECT_FALSE(frame.m_alphaTest);
        ASSERT_EQ(frame.m_vertices.size(), 9u * 6);
        const RenderVertex* corner = &frame.m_vertices[8 * 6];
        EXPECT_FLOAT_EQ(corner[0].x, 30.0f + 100 - 4);
        EXPECT_FLOAT_EQ(corner[0].y, 50.0f + 20 - 3);
        EXPECT_FLOAT_EQ(corner[5].x - corner[0].x, bubble ? 16.0f : 4.0f);
        EXPECT_FLOAT_EQ(corner[5].y - corner[0].y, bubble ? 14.0f : 3.0f);
        const CUIUVRect& piece = m_ui->GetUV(UV_TOOLTIP + (bubble ? 4 : 3));
        EXPECT_FLOAT_EQ(corner[0].u, piece.uLeft);
    }
}

// A refused frame draws nothing more and holds the timers (the time counts at the next drawn
// frame); a tooltip without text still hides itself after 7.5 seconds.
TEST_F(UITooltipTest, ARefusedFrameHoldsTheTimersAndAnEmptyTooltipStillHides)
{
    CUITooltip* tip = AddTooltip(kNoHandle, 60, CUIRect{20, 40, 108, 20}, u"");
    EXPECT_EQ(tip->GetTextWidth(), 0);
    tip->Show();
    m_renderer.m_refuseBegin = true;
    EXPECT_FALSE(Step(tip, 1000));
    EXPECT_EQ(tip->GetDisplayLeft(), 5000);
    m_renderer.m_refuseBegin = false;
    m_renderer.m_batches.clear();
    ASSERT_TRUE(Step(tip, 0));
    EXPECT_EQ(m_renderer.m_batches.size(), 1u);
    EXPECT_EQ(tip->GetDisplayLeft(), 4000);
    for (int32_t i = 0; i < 12; ++i)
        Step(tip, 500);
    EXPECT_TRUE(tip->IsVisible());
    Step(tip, 500);
    EXPECT_FALSE(tip->IsVisible());
}
