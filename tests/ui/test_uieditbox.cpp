// The edit box: the editing table driven through the typed-key queue (printable ASCII only, the
// queue's own codes for the arrows and Delete, so that '%' and '(' can be typed), cancelling and
// accepting with the focus moves and the game's keys, the arrow keys leaving the box, the field's
// 256-character clamp, the box's size, frame and caret, and the layout reader's keys.
#include "uicontrolfixture.h"

#include <functional>

#include "gamecontrols.h"
#include "uibutton.h"
#include "uieditbox.h"

namespace
{
class UIEditBoxTest : public CUIControlTest
{
protected:
    // A shown window at (100, 40) without a frame holding an edit box of the length (control id
    // 70, user data 7, the focus controls given) at (10, 20) and two buttons, ids 80 and 81.
    CUIEditBox* AddBox(uint32_t maxLength, bool bordered = false, int32_t completed = -1, int32_t cancelled = -1)
    {
        m_window = AddShownWindow(2, CUIRect{100, 40, 400, 200}, false);
        CUIWindow* window = static_cast<CUIWindow*>(m_ui->GetControl(m_window));
        window->SetVisible(true);
        UIHandle handle = kNoHandle;
        EXPECT_TRUE(m_ui->AddEditBox(CUIRect{10, 20, 0, 0}, bordered, false, false, maxLength, completed, cancelled, 1,
                                     reinterpret_cast<void*>(7), handle));
        CUIEditBox* box = static_cast<CUIEditBox*>(m_ui->GetControl(handle));
        window->AddChild(box);
        box->SetControlId(70);
        for (int32_t i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(m_ui->AddButton(CUIRect{10, 60 + 30 * i, 100, 20}, u"b", kNoStringHandle, true, false, true,
                                        false, 0, nullptr, nullptr, nullptr, m_buttons[i]));
            window->AddChild(m_ui->GetControl(m_buttons[i]));
            m_ui->GetControl(m_buttons[i])->SetControlId(80 + i);
        }
        return box;
    }
    // Characters and keys as the window puts them into the queue, handed out by one UI frame.
    void Type(const std::vector<int32_t>& codes)
    {
        for (int32_t code : codes)
            g_pRenderer->m_keyQueue.Push(code);
        Frame();
    }
    CGameControls& Controls() { return *GetGame()->GetControls(); }

    UIHandle m_window = kNoHandle;
    UIHandle m_buttons[2] = {kNoHandle, kNoHandle};
};
} // namespace

TEST_F(UIEditBoxTest, EditingFollowsTheTable)
{
    CUIEditBox* box = AddBox(8);
    box->SetText("ACE");
    EXPECT_EQ(box->GetText(), "ACE     ");
    m_ui->SetFocus(box->GetHandle());
    TakePlays();
    const int32_t incDec = Sound(UI_SOUND_INCDEC);
    const struct
    {
        int32_t m_code;
        const char* m_text;
        uint32_t m_cursor;
        bool m_sound;
    } kSteps[] = {
        {'k', "KCE     ", 1, true},               // overwrites, as a capital
        {8, "CE      ", 0, true},                 // Backspace; the last position becomes a blank
        {8, "CE      ", 0, false},                // nothing before the cursor
        {TYPEDKEY_LEFT, "CE      ", 0, false},    // already at the start
        {TYPEDKEY_RIGHT, "CE      ", 1, true},
        {TYPEDKEY_DELETE, "C       ", 1, true},   // the character at the cursor
        {'%', "C%      ", 2, true},               // no longer read as an arrow key
        {'(', "C%(     ", 3, true},
        {'&', "C%(&    ", 4, true},
        {'\'', "C%(&'   ", 5, true},
        {7, "C%(&'   ", 5, false},                // control characters never reach the field
        {9, "C%(&'   ", 5, false},
        {127, "C%(&'   ", 5, false},
        {233, "C%(&'   ", 5, false},              // nor codes past ASCII
        {0x200, "C%(&'   ", 5, false},
        {TYPEDKEY_LEFT, "C%(&'   ", 4, true},
        {'z', "C%(&Z   ", 5, true},
        {'1', "C%(&Z1  ", 6, true},
        {'-', "C%(&Z1- ", 7, true},
        {' ', "C%(&Z1- ", 8, true},
        {'x', "C%(&Z1- ", 8, true},               // full: nothing changes, the sound still plays
        {TYPEDKEY_RIGHT, "C%(&Z1- ", 8, false},   // past the last position
        {TYPEDKEY_DELETE, "C%(&Z1- ", 8, false},
        {8, "C%(&Z1- ", 7, true},                // the blank typed last
        {8, "C%(&Z1  ", 6, true},
    };
    for (const auto& step : kSteps)
    {
        const std::string name = "code " + std::to_string(step.m_code) + " to " + step.m_text;
        Type({step.m_code});
        EXPECT_EQ(box->GetText(), step.m_text) << name;
        EXPECT_EQ(box->GetCursor(), step.m_cursor) << name;
        EXPECT_EQ(TakePlays(), step.m_sound ? std::vector<int32_t>{incDec} : std::vector<int32_t>{}) << name;
    }
    // Typing never raises an event.
    EXPECT_TRUE(TakeEvents().empty());

    // The cursor is moved past the end of a field typed into from empty: the gap becomes blanks
    // rather than cutting off what is typed after it.
    CUIEditBox* fresh = AddBox(6);
    m_ui->SetFocus(fresh->GetHandle());
    Type({'a', TYPEDKEY_RIGHT, TYPEDKEY_RIGHT, 'b'});
    EXPECT_EQ(fresh->GetText(), "A  B");
    // Backspace over the last letter leaves the earlier text and blanks.
    Type({8});
    EXPECT_EQ(fresh->GetText(), "A  ");
}

TEST_F(UIEditBoxTest, EscapeRestoresAndEnterAccepts)
{
    CUIEditBox* box = AddBox(8);
    box->SetText("ACE");
    ASSERT_TRUE(Controls().AreKeysEnabled());
    m_ui->SetFocus(box->GetHandle());
    // While it has the focus every key comes to it as a character.
    EXPECT_FALSE(Controls().AreKeysEnabled());
    Type({'x', 'y'});
    TakePlays();
    // Escape without a cancelled focus control: the text as it was at the focus, the cancel
    // event, the keys back on, the focus kept and no sound.
    Type({27});
    EXPECT_EQ(box->GetText(), "ACE     ");
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"7:70:3:0"});
    EXPECT_TRUE(TakePlays().empty());
    EXPECT_TRUE(Controls().AreKeysEnabled());
    EXPECT_TRUE(box->IsFocused());

    // Enter with a completed focus control: the button takes the focus (its event first), the
    // select sound, then the box's event; the select action reads as taken.
    m_ui->CloseControl(m_window);
    box = AddBox(8, false, 80, 81);
    box->SetText("ACE");
    m_ui->SetFocus(box->GetHandle());
    TakeEvents();
    TakePlays();
    Type({'q', 13});
    EXPECT_EQ(box->GetText(), "QCE     ");
    EXPECT_TRUE(m_ui->GetControl(m_buttons[0])->IsFocused());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"0:80:5:0", "7:70:1:0"}));
    EXPECT_EQ(TakePlays(), (std::vector<int32_t>{Sound(UI_SOUND_INCDEC), Sound(UI_SOUND_SELECT)}));
    EXPECT_TRUE(Controls().GetAction(0)->IsDown());
    EXPECT_TRUE(Controls().AreKeysEnabled());

    // Escape moves the focus to the cancelled focus control, with the back-out sound.
    m_ui->SetFocus(box->GetHandle());
    TakeEvents();
    Type({'w', 27});
    EXPECT_EQ(box->GetText(), "QCE     ");
    EXPECT_TRUE(m_ui->GetControl(m_buttons[1])->IsFocused());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"0:81:5:0", "7:70:3:0"}));
    EXPECT_EQ(TakePlays(), (std::vector<int32_t>{Sound(UI_SOUND_INCDEC), Sound(UI_SOUND_BACKOUT)}));

    // The select and back actions (from a pad) do the same; left and right move the cursor with
    // the sound even when it cannot move; action 8 does nothing.
    m_ui->SetFocus(box->GetHandle());
    TakeEvents();
    Controls().ResetAll();
    EXPECT_TRUE(box->OnAction(UI_ACTION_SELECT2));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(box->OnAction(UI_ACTION_SELECT));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"0:80:5:0", "7:70:1:0"}));
    EXPECT_FALSE(Controls().GetAction(0)->IsDown());
    m_ui->SetFocus(box->GetHandle());
    Type({'z'});
    TakeEvents();
    TakePlays();
    EXPECT_TRUE(box->OnAction(UI_ACTION_BACK));
    EXPECT_EQ(box->GetText(), "QCE     ");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"0:81:5:0", "7:70:3:0"}));
    EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_BACKOUT)});
    const uint32_t cursor = box->GetCursor();
    EXPECT_TRUE(box->OnAction(UI_ACTION_RIGHT));
    EXPECT_TRUE(box->OnAction(UI_ACTION_LEFT));
    EXPECT_EQ(box->GetCursor(), cursor);
    EXPECT_EQ(TakePlays(), (std::vector<int32_t>{Sound(UI_SOUND_INCDEC), Sound(UI_SOUND_INCDEC)}));
}

TEST_F(UIEditBoxTest, ArrowKeysLeaveForTheNeighbours)
{
    CUIEditBox* box = AddBox(8);
    m_ui->SetFocus(box->GetHandle());
    TakePlays();
    TakeEvents();
    // No up id: the up arrow does nothing at all.
    Type({TYPEDKEY_UP});
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(TakePlays().empty());
    EXPECT_TRUE(box->IsFocused());

    // An up id naming only a disabled button: the navigate sound and the event, the focus kept.
    m_ui->GetControl(m_buttons[0])->SetEnabled(false);
    box->SetUpControlId(80);
    Type({TYPEDKEY_UP});
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"7:70:1:0"});
    EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_NAVIGATE)});
    EXPECT_TRUE(box->IsFocused());
    EXPECT_FALSE(Controls().AreKeysEnabled());

    // Down to an enabled button: the focus moves, the keys come back and the down action reads as
    // already down, so that the same press does not move on again.
    box->SetDownControlId(81);
    Type({TYPEDKEY_DOWN});
    EXPECT_TRUE(m_ui->GetControl(m_buttons[1])->IsFocused());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"0:81:5:0", "7:70:1:0"}));
    EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_NAVIGATE)});
    EXPECT_TRUE(Controls().AreKeysEnabled());
    EXPECT_TRUE(Controls().GetAction(5)->IsDown());
    // The arrows are the queue's own codes: typed at a button they stay keys, not characters.
    EXPECT_TRUE(box->GetText().empty());

    // A box that goes while it has the focus gives the game its keys back.
    m_ui->SetFocus(box->GetHandle());
    EXPECT_FALSE(Controls().AreKeysEnabled());
    m_ui->CloseControl(m_window);
    EXPECT_TRUE(Controls().AreKeysEnabled());
    EXPECT_EQ(m_ui->GetFocusedHandle(), kNoHandle);
}

// However the box loses the focus, play's keys come back on: accepted or cancelled towards a
// button, its window closed, the box deleted, hidden or disabled, or the focus cleared by a
// screen. The box that goes is never reached while it is being destroyed (the manager moves the
// focus off it first; a call into a half-destroyed box would abort on its pure virtuals).
TEST_F(UIEditBoxTest, EveryWayOffTheBoxGivesTheKeysBack)
{
    const struct
    {
        const char* m_name;
        std::function<void(CUIEditBox*)> m_leave;
        // The box is still there afterwards.
        bool m_boxStays;
    } kCases[] = {
        {"completed", [this](CUIEditBox*) { Type({13}); }, true},
        {"cancelled", [this](CUIEditBox*) { Type({27}); }, true},
        {"window closed", [this](CUIEditBox*) { m_ui->CloseControl(m_window); }, false},
        {"control deleted", [this](CUIEditBox* box) { m_ui->DeleteControl(box); }, false},
        {"focus cleared", [this](CUIEditBox*) { m_ui->SetFocus(kNoHandle); }, true},
        {"hidden", [](CUIEditBox* box) { box->SetVisible(false); }, true},
        {"disabled", [](CUIEditBox* box) { box->SetEnabled(false); }, true},
        {"window hidden", [this](CUIEditBox*) { m_ui->GetControl(m_window)->SetVisible(false); }, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_name);
        CUIEditBox* box = AddBox(8, false, 80, 81);
        const UIHandle handle = box->GetHandle();
        ASSERT_TRUE(m_ui->SetFocus(handle));
        ASSERT_FALSE(Controls().AreKeysEnabled());
        c.m_leave(box);
        EXPECT_TRUE(Controls().AreKeysEnabled());
        EXPECT_NE(m_ui->GetFocusedHandle(), handle);
        EXPECT_EQ(m_ui->GetControl(handle) == box, c.m_boxStays);
        if (c.m_boxStays)
            EXPECT_FALSE(box->IsFocused());
        // The keys stay on through the frames that follow.
        Frame();
        EXPECT_TRUE(Controls().AreKeysEnabled());
        if (m_ui->GetControl(m_window) != nullptr)
            m_ui->CloseControl(m_window);
        TakeEvents();
        TakePlays();
    }
}

TEST_F(UIEditBoxTest, LengthIsClampedToTheField)
{
    // A layout asking for 1000 characters gets the 256 the field holds; typing past it is safe.
    WriteLayout("data/frontend/name.txt", R"(window
{
    x 0
    y 0
    w 640
    h 100
    editbox
    {
        x 0
        y 0
        w 10
        h 10
        maxstringlength 1000
        controlid 1
    }
    editbox
    {
        x 0
        y 20
        w 10
        h 10
        bordered true
        completedfocuscontrol 3
        cancelledfocuscontrol 4
        fontid 2
        upcontrolid 5
        tooltipcontrolid 6
        controlid 2
    }
    editbox
    {
        x 0
        y 20
        h 10
        controlid 7
    }
}
)");
    ASSERT_TRUE(m_ui->LoadLayout("data/frontend/name.txt", reinterpret_cast<void*>(9)));
    CUIEditBox* wide = Find<CUIEditBox>(1);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetLength(), 256u);
    wide->SetText(std::string(400, 'a').c_str());
    EXPECT_EQ(wide->GetText(), std::string(256, 'a'));
    static_cast<CUIWindow*>(m_ui->GetControl(0))->SetVisible(true);
    m_ui->SetFocus(wide->GetHandle());
    // In frames of 100, as the queue holds fewer than 128.
    for (int32_t frame = 0; frame < 3; ++frame)
        Type(std::vector<int32_t>(100, 'b'));
    EXPECT_EQ(wide->GetText(), std::string(256, 'B'));
    EXPECT_EQ(wide->GetCursor(), 256u);
    // The defaults: no frame, no focus controls, font 1; the user data of the layout.
    EXPECT_FALSE(wide->IsBordered());
    EXPECT_EQ(wide->GetCompletedFocusControl(), -1);
    EXPECT_EQ(wide->GetCancelledFocusControl(), -1);
    EXPECT_EQ(wide->GetFontId(), 1);
    EXPECT_EQ(wide->GetUserData(), reinterpret_cast<void*>(9));
    EXPECT_TRUE(wide->IsVisible());

    CUIEditBox* keyed = Find<CUIEditBox>(2);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->GetLength(), 256u);
    EXPECT_TRUE(keyed->IsBordered());
    EXPECT_EQ(keyed->GetCompletedFocusControl(), 3);
    EXPECT_EQ(keyed->GetCancelledFocusControl(), 4);
    EXPECT_EQ(keyed->GetFontId(), 2);
    EXPECT_EQ(keyed->GetUpControlId(), 5);
    EXPECT_EQ(keyed->GetTooltipControlId(), 6);
    UIHandle none = kNoHandle;
    EXPECT_FALSE(m_ui->FindHandle(7, none));
}

TEST_F(UIEditBoxTest, SizeFrameAndCaret)
{
    // The test font's 'W' advances 7 and is 8 high: 8 characters make 56 x 8, and the frame adds
    // 3 and 2 on each side.
    CUIEditBox* box = AddBox(8);
    CUIRect client;
    static_cast<CUIWindow*>(m_ui->GetControl(m_window))->GetClientRect(client);
    const CUIRect plain = box->GetScreenBox();
    EXPECT_EQ(plain.x, client.x + 10);
    EXPECT_EQ(plain.w, 56);
    EXPECT_EQ(plain.h, 8);
    EXPECT_TRUE(box->HitTest(CUIPoint{plain.x + 55, plain.y + 7}));
    EXPECT_FALSE(box->HitTest(CUIPoint{plain.x + 56, plain.y}));
    m_ui->CloseControl(m_window);

    box = AddBox(8, true);
    EXPECT_EQ(box->GetScreenBox().w, 56 + 6);
    EXPECT_EQ(box->GetScreenBox().h, 8 + 4);
    box->SetText("AB");
    m_renderer.m_batches.clear();
    m_renderer.m_calls.clear();
    EXPECT_TRUE(box->Draw(0.5f));
    // Nine frame pieces, then the eight characters; no caret without the focus.
    ASSERT_EQ(m_renderer.m_batches.size(), 2u);
    EXPECT_EQ(m_renderer.m_batches[0].m_vertices.size(), 54u);
    EXPECT_EQ(m_renderer.m_batches[1].m_vertices.size(), 8u * 6u);
    EXPECT_TRUE(m_renderer.m_calls.empty());

    // Focused, the caret stands under the character at the cursor, inside the frame.
    m_ui->SetFocus(box->GetHandle());
    Type({TYPEDKEY_RIGHT, TYPEDKEY_RIGHT});
    m_renderer.m_calls.clear();
    box->Draw(0.5f);
    const CUIRect framed = box->GetScreenBox();
    EXPECT_EQ(m_renderer.m_calls, std::vector<std::string>{"fill " + std::to_string(framed.x + 3 + 14) + " " +
                                                           std::to_string(framed.y + 2 + 8) + " 7 2"});
    // Disabled: grey text and no caret.
    box->SetEnabled(false);
    m_renderer.m_calls.clear();
    box->Draw(0.5f);
    EXPECT_TRUE(m_renderer.m_calls.empty());
}
