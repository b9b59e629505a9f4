// The UI manager's handle table, window layers, focus, cursor count and shutdown.
#include "uitestdoubles.h"

#include <algorithm>

namespace
{
class UIManagerTest : public CUITest
{
protected:
    static void CountClose(CUIWindow*, void* userData) { ++*static_cast<int*>(userData); }

    UIHandle AddCountingWindow(int* closes)
    {
        CUIRect rect;
        rect.Set(10, 10, 100, 100);
        UIHandle handle = kNoHandle;
        EXPECT_TRUE(m_ui->AddWindow(rect, true, false, false, false, false, false, nullptr, 0, handle, closes,
                                    CountClose, nullptr));
        return handle;
    }

    CUIWindow* Window(UIHandle handle) { return static_cast<CUIWindow*>(m_ui->GetControl(handle)); }

    std::vector<UIHandle> LayerHandles(int32_t layer) const
    {
        std::vector<UIHandle> handles;
        for (const CUIWindow* window : m_ui->GetLayer(layer))
            handles.push_back(window->GetHandle());
        return handles;
    }
};
} // namespace

TEST_F(UIManagerTest, HandlesAreTakenLowestFirstAndLookedUpByControlId)
{
    CUIRect rect;
    rect.Set(0, 0, 50, 50);
    const UIHandle a = AddShownWindow(2, rect);
    const UIHandle b = AddShownWindow(2, rect);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    m_ui->CloseControl(a);
    EXPECT_EQ(m_ui->GetControl(a), nullptr);
    EXPECT_EQ(m_ui->FindFreeHandle(), 0);

    // Two controls with one id: the lower handle answers; an unknown id leaves the handle alone.
    m_ui->GetControl(b)->SetControlId(7);
    const UIHandle c = AddShownWindow(2, rect);
    m_ui->GetControl(c)->SetControlId(7);
    UIHandle found = 99;
    EXPECT_TRUE(m_ui->FindHandle(7, found));
    EXPECT_EQ(found, std::min(b, c));
    found = 99;
    EXPECT_FALSE(m_ui->FindHandle(8, found));
    EXPECT_EQ(found, 99);

    for (const UIHandle outside : {-2, 1024, 5000})
    {
        EXPECT_EQ(m_ui->GetControl(outside), nullptr);
        m_ui->CloseControl(outside);
        m_ui->BringToFront(outside);
        EXPECT_FALSE(m_ui->SetWindowLayer(outside, 1));
        EXPECT_FALSE(m_ui->RemoveWindowFromLayer(outside));
        EXPECT_FALSE(m_ui->SetFocus(outside));
    }
    EXPECT_EQ(m_ui->GetFont(4), nullptr);
    EXPECT_EQ(m_ui->GetFont(-1), nullptr);
}

TEST_F(UIManagerTest, AFullTableCreatesNothing)
{
    CUIRect rect;
    UIHandle handle = kNoHandle;
    for (int32_t i = 0; i < CUIManager::kNumHandles; ++i)
        ASSERT_TRUE(m_ui->AddWindow(rect, false, false, false, false, false, false, nullptr, 0, handle, nullptr,
                                    nullptr, nullptr));
    handle = 5;
    EXPECT_FALSE(m_ui->AddWindow(rect, false, false, false, false, false, false, nullptr, 0, handle, nullptr, nullptr,
                                 nullptr));
    EXPECT_EQ(handle, kNoHandle);
    m_ui->DestroyAllControls();
    EXPECT_EQ(m_ui->FindFreeHandle(), 0);
}

// A window put into a layer it is already in, or into another layer, sits in one list only, and
// shutdown closes it once.
TEST_F(UIManagerTest, SetWindowLayerNeverListsAWindowTwice)
{
    int closes = 0;
    const UIHandle handle = AddCountingWindow(&closes);
    const UIHandle other = AddShownWindow(2, CUIRect());
    ASSERT_TRUE(m_ui->SetWindowLayer(handle, 2));
    ASSERT_TRUE(m_ui->SetWindowLayer(handle, 2));
    EXPECT_EQ(LayerHandles(2), (std::vector<UIHandle>{handle, other}));
    ASSERT_TRUE(m_ui->SetWindowLayer(handle, 0));
    EXPECT_EQ(LayerHandles(2), (std::vector<UIHandle>{other}));
    EXPECT_EQ(LayerHandles(0), (std::vector<UIHandle>{handle}));
    EXPECT_EQ(Window(handle)->GetLayer(), 0);

    m_ui->Shutdown();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(m_ui->GetControl(handle), nullptr);
    EXPECT_EQ(m_ui->GetControl(other), nullptr);
}

// A window inside a window that is given a layer leaves its parent, so that neither closes it twice.
TEST_F(UIManagerTest, AChildWindowGivenALayerLeavesItsParent)
{
    int closes = 0;
    const UIHandle parent = AddShownWindow(2, CUIRect());
    const UIHandle child = AddCountingWindow(&closes);
    Window(parent)->AddChild(Window(child));
    ASSERT_TRUE(m_ui->SetWindowLayer(child, 1));
    EXPECT_TRUE(Window(parent)->GetChildren().empty());
    EXPECT_EQ(Window(child)->GetParent(), nullptr);
    m_ui->Shutdown();
    EXPECT_EQ(closes, 1);
}

TEST_F(UIManagerTest, LayerRemovalKeepsOrForgetsTheLayerNumber)
{
    const UIHandle handle = AddShownWindow(1, CUIRect());
    EXPECT_TRUE(m_ui->RemoveWindowFromLayer(handle));
    EXPECT_EQ(Window(handle)->GetLayer(), 1);
    EXPECT_FALSE(m_ui->RemoveWindowFromLayer(handle));
    EXPECT_EQ(Window(handle)->GetLayer(), -1);
    // A window with a parent is not a layer's to remove.
    const UIHandle parent = AddShownWindow(1, CUIRect());
    Window(parent)->AddChild(Window(handle));
    EXPECT_FALSE(m_ui->RemoveWindowFromLayer(handle));
    // Nor is anything but a window.
    CLoggingControl* button = AddLoggingControl("button");
    EXPECT_FALSE(m_ui->SetWindowLayer(button->GetHandle(), 1));
}

TEST_F(UIManagerTest, WindowsMoveToTheFrontAndBackOfTheirLayer)
{
    const UIHandle a = AddShownWindow(2, CUIRect());
    const UIHandle b = AddShownWindow(2, CUIRect());
    const UIHandle c = AddShownWindow(2, CUIRect());
    EXPECT_EQ(LayerHandles(2), (std::vector<UIHandle>{c, b, a}));
    m_ui->BringToFront(a);
    EXPECT_EQ(LayerHandles(2), (std::vector<UIHandle>{a, c, b}));
    m_ui->SendToBack(c);
    EXPECT_EQ(LayerHandles(2), (std::vector<UIHandle>{a, b, c}));
}

TEST_F(UIManagerTest, ShutdownClosesEveryWindowOfEveryLayerAndReleasesTheSkin)
{
    int closes = 0;
    for (const int32_t layer : {2, 2, 2, 0})
        ASSERT_TRUE(m_ui->SetWindowLayer(AddCountingWindow(&closes), layer));
    const TextureHandle skin = *m_ui->GetSkinTexture();
    m_ui->Shutdown();
    EXPECT_EQ(closes, 4);
    EXPECT_EQ(m_ui->FindFreeHandle(), 0);
    EXPECT_NE(std::find(m_renderer.m_released.begin(), m_renderer.m_released.end(), skin), m_renderer.m_released.end());
    EXPECT_EQ(*m_ui->GetSkinTexture(), -1);
}

TEST_F(UIManagerTest, DestroyAllControlsDeletesControlsBeforeWindows)
{
    const UIHandle window = AddShownWindow(2, CUIRect());
    CLoggingControl* first = AddLoggingControl("first", window);
    // A window within a window, whose parent goes first: it must not keep a pointer to it.
    UIHandle inner = kNoHandle;
    ASSERT_TRUE(m_ui->AddWindow(CUIRect(), false, false, false, false, false, false, nullptr, 0, inner, nullptr,
                                nullptr, nullptr));
    Window(window)->AddChild(Window(inner));
    AddLoggingControl("second");
    ASSERT_NE(first, nullptr);
    m_ui->DestroyAllControls();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first:deleted", "second:deleted"}));
    EXPECT_EQ(m_ui->FindFreeHandle(), 0);
    EXPECT_TRUE(m_ui->GetLayer(2).empty());
}

TEST_F(UIManagerTest, TheCursorCountNeverGoesBelowZero)
{
    EXPECT_EQ(m_ui->GetCursorShowCount(), 1);
    EXPECT_EQ(m_ui->ShowMouseCursor(false), 0);
    EXPECT_EQ(m_ui->ShowMouseCursor(false), 0);
    EXPECT_EQ(m_ui->ShowMouseCursor(true), 1);
}

TEST_F(UIManagerTest, SetFocusOffersTheLayersFromTwoDown)
{
    // Nothing to focus: none focused, and still true.
    EXPECT_TRUE(m_ui->SetFocus(kNoHandle));
    EXPECT_EQ(m_ui->GetFocusedHandle(), kNoHandle);
    EXPECT_EQ(m_ui->GetFocusedControlId(), -1);

    const UIHandle low = AddShownWindow(0, CUIRect());
    const UIHandle top = AddShownWindow(3, CUIRect());
    const UIHandle middle = AddShownWindow(1, CUIRect());
    m_ui->GetControl(middle)->SetControlId(12);
    EXPECT_TRUE(m_ui->SetFocus(kNoHandle));
    // Layer 3 is never offered the focus; layer 1 comes before layer 0.
    EXPECT_EQ(m_ui->GetFocusedHandle(), middle);
    EXPECT_EQ(m_ui->GetFocusedControlId(), 12);
    EXPECT_TRUE(m_ui->GetControl(middle)->IsFocused());

    EXPECT_TRUE(m_ui->SetFocus(low));
    EXPECT_EQ(m_ui->GetFocusedHandle(), low);
    EXPECT_FALSE(m_ui->GetControl(middle)->IsFocused());

    // An empty slot answers false once every flag is cleared; the focused control stays.
    EXPECT_FALSE(m_ui->SetFocus(900));
    EXPECT_FALSE(m_ui->GetControl(low)->IsFocused());
    EXPECT_EQ(m_ui->GetFocusedHandle(), low);
    (void)top;
}

TEST_F(UIManagerTest, AFocusedControlGainsTheFocusEventAndRefusalsKeepTheOldOne)
{
    const UIHandle window = AddShownWindow(2, CUIRect());
    CLoggingControl* button = AddLoggingControl("button", window);
    CUITooltip* label = AddTooltip(window, -1);
    EXPECT_TRUE(m_ui->SetFocus(button->GetHandle()));
    EXPECT_EQ(m_log, (std::vector<std::string>{"button:focusgained"}));
    EXPECT_TRUE(button->IsFocused());
    // A control that refuses leaves the focused control as it was, its flag cleared.
    EXPECT_TRUE(m_ui->SetFocus(label->GetHandle()));
    EXPECT_EQ(m_ui->GetFocusedHandle(), button->GetHandle());
    EXPECT_FALSE(button->IsFocused());
    // Deleting it then leaves nothing focused rather than a dangling control.
    m_ui->DeleteControl(button);
    EXPECT_EQ(m_ui->GetFocusedHandle(), kNoHandle);
}

// Hiding, disabling or deleting the focused control moves the focus to the first window of layers
// 2, 1, 0 that takes it.
TEST_F(UIManagerTest, LosingTheFocusedControlMovesTheFocusByLayer)
{
    const UIHandle window = AddShownWindow(1, CUIRect());
    const UIHandle back = AddShownWindow(0, CUIRect());
    const struct
    {
        const char* name;
        void (*lose)(CUIManager& ui, CUIControl* control);
    } kCases[] = {
        {"hidden", [](CUIManager&, CUIControl* control) { control->SetVisible(false); }},
        {"disabled", [](CUIManager&, CUIControl* control) { control->SetEnabled(false); }},
        {"deleted", [](CUIManager& ui, CUIControl* control) { ui.DeleteControl(control); }},
    };
    for (const auto& c : kCases)
    {
        // With the layer-1 window shown it takes the focus; hidden, the focus falls to layer 0.
        for (const bool windowShown : {true, false})
        {
            m_ui->GetControl(window)->SetVisible(windowShown);
            CLoggingControl* button = AddLoggingControl("button", window);
            const UIHandle handle = button->GetHandle();
            ASSERT_TRUE(m_ui->SetFocus(handle));
            ASSERT_TRUE(button->IsFocused());
            c.lose(*m_ui, button);
            EXPECT_EQ(m_ui->GetFocusedHandle(), windowShown ? window : back) << c.name;
            if (m_ui->GetControl(handle) == button)
            {
                EXPECT_FALSE(button->IsFocused()) << c.name;
                m_ui->DeleteControl(button);
            }
        }
        m_ui->GetControl(window)->SetVisible(true);
    }
    // Disabling a control that is not focused changes only its flag.
    CLoggingControl* idle = AddLoggingControl("idle", window);
    m_ui->SetFocus(back);
    idle->SetEnabled(false);
    EXPECT_FALSE(idle->IsEnabled());
    EXPECT_EQ(m_ui->GetFocusedHandle(), back);
}

// Hiding a window takes the focus from its focused child and hides the tooltip the child names;
// hiding a focused window only moves the focus.
TEST_F(UIManagerTest, HidingAWindowTakesTheFocusFromItsChildrenAndHidesTheirTooltips)
{
    const UIHandle window = AddShownWindow(2, CUIRect());
    const UIHandle other = AddShownWindow(1, CUIRect());
    CLoggingControl* button = AddLoggingControl("button", window);
    CUITooltip* tooltip = AddTooltip(other, 40);
    button->SetTooltipControlId(40);
    ASSERT_TRUE(m_ui->SetFocus(button->GetHandle()));
    EXPECT_TRUE(tooltip->IsVisible());
    m_log.clear();
    m_ui->GetControl(window)->SetVisible(false);
    EXPECT_FALSE(button->IsFocused());
    EXPECT_EQ(m_log, (std::vector<std::string>{"button:killfocus"}));
    EXPECT_EQ(m_ui->GetFocusedHandle(), other);
    EXPECT_FALSE(tooltip->IsVisible());

    // A focused window hides without touching its children's tooltips.
    tooltip->Show();
    m_ui->GetControl(window)->SetVisible(true);
    ASSERT_TRUE(m_ui->SetFocus(window));
    m_ui->GetControl(window)->SetVisible(false);
    EXPECT_TRUE(tooltip->IsVisible());
    EXPECT_EQ(m_ui->GetFocusedHandle(), other);
}

// The tooltip follows the focus: it hides when the focus leaves for a control with another tooltip
// or none, stays when both share it, and shows for a control focused when nothing was.
TEST_F(UIManagerTest, TheTooltipFollowsTheFocus)
{
    const UIHandle window = AddShownWindow(2, CUIRect());
    CUITooltip* tipT = AddTooltip(window, 50);
    CUITooltip* tipU = AddTooltip(window, 51);
    CLoggingControl* withT = AddLoggingControl("withT", window);
    CLoggingControl* alsoT = AddLoggingControl("alsoT", window);
    CLoggingControl* withU = AddLoggingControl("withU", window);
    CLoggingControl* without = AddLoggingControl("without", window);
    withT->SetTooltipControlId(50);
    alsoT->SetTooltipControlId(50);
    withU->SetTooltipControlId(51);
    without->SetTooltipControlId(77); // names no control: no tooltip

    ASSERT_TRUE(m_ui->SetFocus(withT->GetHandle()));
    EXPECT_TRUE(tipT->IsVisible());
    ASSERT_TRUE(m_ui->SetFocus(alsoT->GetHandle()));
    EXPECT_TRUE(tipT->IsVisible());
    ASSERT_TRUE(m_ui->SetFocus(withU->GetHandle()));
    EXPECT_FALSE(tipT->IsVisible());
    EXPECT_TRUE(tipU->IsVisible());
    ASSERT_TRUE(m_ui->SetFocus(without->GetHandle()));
    EXPECT_FALSE(tipU->IsVisible());
    withU->TransferTooltip(withT->GetHandle());
    EXPECT_TRUE(tipT->IsVisible());
    withT->TransferTooltip(kNoHandle);
    EXPECT_FALSE(tipT->IsVisible());
}

TEST_F(UIManagerTest, TheEventCallbackIsInstalledAndHandedBack)
{
    EXPECT_EQ(m_ui->GetEventCallback(), nullptr);
    static std::vector<int32_t> s_events;
    const UIEventCallback callback = [](void*, int32_t id, int32_t event, int32_t param) {
        s_events = {id, event, param};
    };
    m_ui->SetEventCallback(callback);
    EXPECT_EQ(m_ui->GetEventCallback(), callback);
    m_ui->RaiseEvent(nullptr, 3, UI_EVENT_ACTIVATE, 0);
    EXPECT_EQ(s_events, (std::vector<int32_t>{3, UI_EVENT_ACTIVATE, 0}));
}

// The console's window: 640 by 240 at the top left, captioned, hidden, in layer 3; typed characters
// reach the console while it is open.
TEST_F(UIManagerTest, TheConsoleWindowTakesTypedCharactersWhileOpen)
{
    ASSERT_TRUE(m_console.CreateWindow(*m_ui));
    const UIHandle handle = m_console.GetWindowHandle();
    CUIWindow* window = Window(handle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetRect().w, 640);
    EXPECT_EQ(window->GetRect().h, 240);
    EXPECT_STREQ(window->GetCaption(), "Console");
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(LayerHandles(3), (std::vector<UIHandle>{handle}));

    // The screens' event callback reads its user data as a screen: what the console takes is
    // never handed to it.
    static int32_t s_heard = 0;
    s_heard = 0;
    m_ui->SetEventCallback([](void*, int32_t, int32_t, int32_t) { ++s_heard; });
    m_console.Toggle(*m_ui);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(m_ui->GetFocusedHandle(), handle);
    for (const int32_t character : {int32_t{'a'}, int32_t{'b'}, int32_t{TYPEDKEY_LEFT}})
        m_renderer.m_keyQueue.Push(character);
    Frame();
    EXPECT_STREQ(m_console.GetInputLine(), "ab");
    EXPECT_EQ(s_heard, 0);

    m_console.DestroyWindow(*m_ui);
    EXPECT_EQ(m_ui->GetControl(handle), nullptr);
    EXPECT_TRUE(m_ui->GetLayer(3).empty());
}
