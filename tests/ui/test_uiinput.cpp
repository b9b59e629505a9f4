// The UI manager's input: typed characters and the repeating actions for the focused control, and
// the mouse walks over the window layers, with the injected clock and queued events.
#include "uitestdoubles.h"

#include "gamecontrols.h"

#include <algorithm>

namespace
{
class UIInputTest : public CUITest
{
protected:
    void SetUp() override
    {
        CUITest::SetUp();
        CUIRect rect;
        rect.Set(100, 100, 200, 150);
        m_window = AddShownWindow(2, rect);
        m_button = AddLoggingControl("button", m_window);
        // The button covers the client area's top left: (104, 105) to (164, 135).
        m_button->m_rect.Set(0, 0, 60, 30);
        m_controls = m_pGame->GetControls();
    }

    // The frames (ms after the first) in which the focused button was handed the action.
    std::vector<uint32_t> HoldAction(int32_t action, uint32_t forMs)
    {
        std::vector<uint32_t> fired;
        for (uint32_t at = 0; at < forMs; at += 40)
        {
            m_log.clear();
            m_controls->MarkDown(action);
            Frame();
            for (const std::string& entry : m_log)
                if (entry.rfind("button:action:", 0) == 0)
                    fired.push_back(at);
        }
        m_controls->GetAction(action)->Clear();
        return fired;
    }

    // Presses and releases the left button, in back-buffer pixels.
    void Click(int32_t pressX, int32_t pressY, int32_t releaseX, int32_t releaseY)
    {
        QueueMouse(pressX, pressY, MOUSEEVENT_LEFT | MOUSEEVENT_PRESSED);
        QueueMouse(releaseX, releaseY, MOUSEEVENT_LEFT | MOUSEEVENT_RELEASED);
    }

    size_t Count(const std::string& entry) const { return static_cast<size_t>(std::count(m_log.begin(), m_log.end(), entry)); }

    UIHandle m_window = kNoHandle;
    CLoggingControl* m_button = nullptr;
    CGameControls* m_controls = nullptr;
};
} // namespace

// An action held for a second fires at once and then each time more than 350 ms have passed:
// at 25 frames a second, the frames at 0, 360 and 720 ms.
TEST_F(UIInputTest, AHeldActionRepeatsEvery350Milliseconds)
{
    ASSERT_TRUE(m_ui->SetFocus(m_button->GetHandle()));
    Frame();
    for (const int32_t action : {4, 5, 6, 7, 0, 8, 1})
    {
        EXPECT_EQ(HoldAction(action, 1000), (std::vector<uint32_t>{0, 360, 720})) << action;
        Frame();
    }
    // Both select actions hand out select (0), and each action its own code.
    m_log.clear();
    for (const int32_t action : {0, 8, 1, 7})
        m_controls->MarkDown(action);
    Frame();
    EXPECT_EQ(m_log, (std::vector<std::string>{"button:action:7", "button:action:0", "button:action:1"}));
}

// An edit box that moved the focus by a typed arrow restarts the action's repeat, so the same
// press does not fire again at once.
TEST_F(UIInputTest, ARestartedRepeatWaitsItsFullTime)
{
    ASSERT_TRUE(m_ui->SetFocus(m_button->GetHandle()));
    Frame();
    std::vector<uint32_t> fired;
    for (uint32_t at = 0; at < 800; at += 40)
    {
        m_log.clear();
        m_controls->MarkDown(4);
        Frame();
        if (Count("button:action:4") == 1)
            fired.push_back(at);
        // As an edit box does while the frame hands it its typed characters.
        if (at == 200)
            m_ui->RestartActionRepeat(UI_ACTION_UP);
    }
    EXPECT_EQ(fired, (std::vector<uint32_t>{0, 560}));
}

// The focus leaving an edit box gives the game its keys back.
TEST_F(UIInputTest, FocusLeavingAnEditBoxEnablesTheKeys)
{
    CLoggingControl* edit = AddLoggingControl("edit", m_window, UI_CONTROL_EDIT_BOX);
    ASSERT_TRUE(m_ui->SetFocus(edit->GetHandle()));
    m_controls->DisableKeys();
    ASSERT_TRUE(m_ui->SetFocus(m_window));
    EXPECT_TRUE(m_controls->AreKeysEnabled());
}

TEST_F(UIInputTest, TheRightButtonRepeatsBack)
{
    ASSERT_TRUE(m_ui->SetFocus(m_button->GetHandle()));
    // The mouse is read after the keys: the button counts from the frame after its event.
    QueueMouse(0, 0, MOUSEEVENT_RIGHT | MOUSEEVENT_PRESSED);
    Frame();
    std::vector<uint32_t> fired;
    for (uint32_t at = 0; at < 800; at += 40)
    {
        m_log.clear();
        Frame();
        if (Count("button:action:1") == 1)
            fired.push_back(at);
    }
    EXPECT_EQ(fired, (std::vector<uint32_t>{0, 360, 720}));
    QueueMouse(0, 0, MOUSEEVENT_RIGHT | MOUSEEVENT_RELEASED);
    Frame();
    m_log.clear();
    Frame(400);
    EXPECT_EQ(Count("button:action:1"), 0u);
}

// While nothing has the focus nothing fires and the repeat times are left as they were: focus
// coming back 240 ms into a hold waits for the 360 ms mark.
TEST_F(UIInputTest, WithoutAFocusedControlTheRepeatStandsStill)
{
    m_ui->DeleteControl(m_ui->GetControl(m_window));
    UIHandle handle = kNoHandle;
    CLoggingControl* button = m_ui->MakeControl<CLoggingControl>(handle, m_log, "button");
    ASSERT_TRUE(m_ui->SetFocus(handle));
    std::vector<uint32_t> fired;
    for (uint32_t at = 0; at < 600; at += 40)
    {
        if (at == 40)
            button->SetVisible(false); // no window to take the focus
        if (at == 240)
        {
            button->SetVisible(true);
            ASSERT_TRUE(m_ui->SetFocus(handle));
        }
        m_log.clear();
        m_controls->MarkDown(4);
        Frame(at == 0 ? 0 : 40);
        if (Count("button:action:4") == 1)
            fired.push_back(at);
    }
    EXPECT_EQ(fired, (std::vector<uint32_t>{0, 360}));
}

TEST_F(UIInputTest, TypedCharactersGoToTheFocusedControlOrNowhere)
{
    m_renderer.m_keyQueue.Push('x');
    Frame();
    EXPECT_TRUE(m_log.empty());
    ASSERT_TRUE(m_ui->SetFocus(m_button->GetHandle()));
    m_log.clear();
    for (const int32_t character : {int32_t{'a'}, int32_t{233}, int32_t{TYPEDKEY_UP}})
        m_renderer.m_keyQueue.Push(character);
    Frame();
    EXPECT_EQ(m_log, (std::vector<std::string>{"button:char:97", "button:char:233",
                                                "button:char:" + std::to_string(TYPEDKEY_UP)}));
    EXPECT_TRUE(m_renderer.m_keyQueue.IsEmpty());
}

// A click needs the release within a squared distance below 4 of the press, and more than 250 ms
// since the last click attempt; an attempt turned down does not count as one.
TEST_F(UIInputTest, AClickNeedsAShortMoveAndAGapSinceTheLastAttempt)
{
    const struct
    {
        int32_t dx, dy;
        uint32_t waitMs;
        bool clicks;
    } kCases[] = {
        {1, 1, 300, true},   // squared distance 2
        {2, 0, 100, false},  // squared distance 4
        {0, 0, 100, false},  // 200 ms after the last click
        {0, 0, 51, true},    // 251 ms after it: the refused attempts did not count
        {-1, 0, 250, false}, // exactly 250 ms
        {0, -1, 1, true},
    };
    for (const auto& c : kCases)
    {
        m_clock.Advance(c.waitMs);
        m_log.clear();
        Click(110, 110, 110 + c.dx, 110 + c.dy);
        Frame(0);
        EXPECT_EQ(Count("button:click:" + std::to_string(110 + c.dx) + "," + std::to_string(110 + c.dy)),
                  c.clicks ? 1u : 0u)
            << c.dx << "," << c.dy << " after " << c.waitMs;
    }
    EXPECT_FALSE(m_ui->IsLeftMouseHeld());
    QueueMouse(110, 110, MOUSEEVENT_LEFT | MOUSEEVENT_PRESSED);
    Frame();
    EXPECT_TRUE(m_ui->IsLeftMouseHeld());
}

// Moves of 2 virtual pixels or less on both axes reach no window; 3 pixels do, and the window
// focuses the child under the pointer.
TEST_F(UIInputTest, OnlyMovesOfMoreThanTwoPixelsHover)
{
    QueueMouse(120, 120, MOUSEEVENT_MOVE);
    Frame();
    EXPECT_EQ(m_ui->GetFocusedHandle(), m_button->GetHandle());
    ASSERT_TRUE(m_ui->SetFocus(m_window));
    QueueMouse(122, 122, MOUSEEVENT_MOVE);
    Frame();
    EXPECT_EQ(m_ui->GetFocusedHandle(), m_window);
    QueueMouse(125, 122, MOUSEEVENT_MOVE);
    Frame();
    EXPECT_EQ(m_ui->GetFocusedHandle(), m_button->GetHandle());
    int32_t x = 0;
    int32_t y = 0;
    m_ui->GetMousePosition(x, y);
    EXPECT_EQ(x, 125);
    EXPECT_EQ(y, 122);
}

TEST_F(UIInputTest, HoveringOverlappingChildrenFocusesTheFirstAdded)
{
    CLoggingControl* second = AddLoggingControl("second", m_window);
    second->m_rect = m_button->m_rect;
    QueueMouse(120, 120, MOUSEEVENT_MOVE);
    Frame();
    EXPECT_EQ(m_ui->GetFocusedHandle(), m_button->GetHandle());
}

// A visible, enabled window in layer 3 takes every press and click from the layers below, also
// where the pointer lies outside it; hidden, it lets them through.
TEST_F(UIInputTest, AVisibleWindowInTheTopLayerBlocksTheLayersBelow)
{
    CUIRect rect;
    rect.Set(0, 0, 50, 50);
    const UIHandle top = AddShownWindow(3, rect);
    Click(110, 110, 110, 110);
    Frame(300);
    EXPECT_EQ(Count("button:click:110,110"), 0u);
    m_ui->GetControl(top)->SetVisible(false);
    Click(110, 110, 110, 110);
    Frame(300);
    EXPECT_EQ(Count("button:click:110,110"), 1u);
    // A disabled or dummy window lets them through as well.
    m_ui->GetControl(top)->SetVisible(true);
    m_ui->GetControl(top)->SetEnabled(false);
    Click(110, 110, 110, 110);
    Frame(300);
    EXPECT_EQ(Count("button:click:110,110"), 2u);
    m_ui->GetControl(top)->SetEnabled(true);
    static_cast<CUIWindow*>(m_ui->GetControl(top))->SetDummy(true);
    Click(110, 110, 110, 110);
    Frame(300);
    EXPECT_EQ(Count("button:click:110,110"), 3u);
}

// A click on a window behind the front one (which lets it through) brings it forward before its
// click arrives.
TEST_F(UIInputTest, ClickingABackWindowBringsItForward)
{
    CUIRect rect;
    rect.Set(400, 300, 100, 100);
    const UIHandle front = AddShownWindow(2, rect);
    m_ui->GetControl(front)->SetEnabled(false);
    ASSERT_EQ(m_ui->GetLayer(2).front()->GetHandle(), front);
    UIHandle frontAtClick = kNoHandle;
    m_button->m_onClick = [&] { frontAtClick = m_ui->GetLayer(2).front()->GetHandle(); };
    Click(110, 110, 110, 110);
    Frame(300);
    EXPECT_EQ(frontAtClick, m_window);
    EXPECT_EQ(m_ui->GetLayer(2).back()->GetHandle(), front);
}

// A screen that closes the window from a click on its button (the usual way out of a screen)
// leaves nothing behind that the walk still touches.
TEST_F(UIInputTest, AClickThatClosesItsWindowEndsTheWalk)
{
    CLoggingControl* other = AddLoggingControl("other", m_window);
    other->m_rect = m_button->m_rect;
    m_button->m_onClick = [&] { m_ui->CloseControl(m_window); };
    Click(110, 110, 110, 110);
    Frame(300);
    EXPECT_EQ(m_ui->GetControl(m_window), nullptr);
    EXPECT_TRUE(m_ui->GetLayer(2).empty());
    EXPECT_EQ(Count("other:click:110,110"), 0u);
    EXPECT_EQ(Count("other:deleted"), 1u);
}

// A dummy front window is offered the press but does not end the walk with it.
TEST_F(UIInputTest, ADummyFrontWindowLetsThePressGoOn)
{
    CUIRect rect;
    rect.Set(100, 100, 200, 150);
    const UIHandle dummy = AddShownWindow(2, rect);
    static_cast<CUIWindow*>(m_ui->GetControl(dummy))->SetDummy(true);
    CLoggingControl* cover = AddLoggingControl("cover", dummy);
    cover->m_takesPress = true;
    m_button->m_takesPress = true;
    QueueMouse(110, 110, MOUSEEVENT_LEFT | MOUSEEVENT_PRESSED);
    Frame();
    EXPECT_EQ(Count("cover:down:110,110"), 1u);
    EXPECT_EQ(Count("button:down:110,110"), 1u);
}

// Positions come in back-buffer pixels: they are held inside the back buffer and divided by the
// screen scale.
TEST_F(UIInputTest, MousePositionsAreClampedAndScaledToTheVirtualScreen)
{
    m_renderer.m_vars.width = 800;
    m_renderer.m_vars.height = 600;
    g_uiScaleX = g_uiScaleY = 1.25f;
    const struct
    {
        int32_t x, y, expectX, expectY;
    } kCases[] = {{1000, -5, 639, 0}, {125, 126, 100, 101}, {2, 3, 2, 2}};
    for (const auto& c : kCases)
    {
        QueueMouse(c.x, c.y, MOUSEEVENT_MOVE);
        Frame();
        int32_t x = 0;
        int32_t y = 0;
        m_ui->GetMousePosition(x, y);
        EXPECT_EQ(x, c.expectX) << c.x;
        EXPECT_EQ(y, c.expectY) << c.y;
    }
}
