// The edit box: the editing table driven through the typed-key queue (printable ASCII only, the
// queue's own codes for the arrows and Delete, so that '%' and '(' can be typed), cancelling and
// accepting with the focus moves and the game's keys, the arrow keys leaving the box, the field's
// 256-character clamp, the box's size, frame and caret, and the layout reader's keys.
#include "uicontrolfixture.h"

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
