// The list button: the step table (wrapping or not, an empty list), its arrows drawn transparent
// where there is nowhere to go, clicks on the arrows (edges included) and between them, the focus
// moves and blocked reports of up and down, number ranges, and the options the layout reader gives
// it.
#include "uicontrolfixture.h"

#include "deadline.h"
#include "uibutton.h"
#include "uilistbutton.h"

namespace
{
class UIListButtonTest : public CUIControlTest
{
protected:
    // A list button of the texts, 200 x 20 at (10, 20) in a shown window at (100, 40) without a
    // frame, with user data 7 and control id 50.
    CUIListButton* AddList(const std::vector<const char*>& texts, bool wrapAround, bool bordered = false)
    {
        m_window = AddShownWindow(2, CUIRect{100, 40, 300, 100}, false);
        static_cast<CUIWindow*>(m_ui->GetControl(m_window))->SetVisible(true);
        std::vector<CWideString> options;
        for (const char* text : texts)
            options.emplace_back(text);
        UIHandle handle = kNoHandle;
        EXPECT_TRUE(m_ui->AddListButton(CUIRect{10, 20, 200, 20}, std::move(options), {}, false, 0, 0, bordered,
                                        true, wrapAround, false, true, 1, reinterpret_cast<void*>(7), handle));
        CUIListButton* list = static_cast<CUIListButton*>(m_ui->GetControl(handle));
        static_cast<CUIWindow*>(m_ui->GetControl(m_window))->AddChild(list);
        list->SetControlId(50);
        return list;
    }
    CUIPoint Client(int32_t x, int32_t y) const
    {
        CUIRect client;
        static_cast<CUIWindow*>(m_ui->GetControl(m_window))->GetClientRect(client);
        return CUIPoint{client.x + x, client.y + y};
    }
    std::u16string Selected(const CUIListButton& list) const
    {
        return list.GetOptionCount() == 0 ? u"" : std::u16string(list.GetOption(list.GetSelection()).GetBuffer());
    }

    UIHandle m_window = kNoHandle;
};
} // namespace

TEST_F(UIListButtonTest, StepsFollowTheTable)
{
    const struct
    {
        int32_t m_count;
        bool m_wrap;
        uint32_t m_start;
        int32_t m_action;
        uint32_t m_selection;
        bool m_sound;
    } kSteps[] = {
        {3, true, 0, UI_ACTION_LEFT, 2, true},    {3, true, 2, UI_ACTION_RIGHT, 0, true},
        {3, true, 1, UI_ACTION_LEFT, 0, true},    {3, true, 1, UI_ACTION_RIGHT, 2, true},
        {3, false, 2, UI_ACTION_RIGHT, 2, false}, {3, false, 0, UI_ACTION_LEFT, 0, false},
        {3, false, 1, UI_ACTION_RIGHT, 2, true},  {3, false, 1, UI_ACTION_LEFT, 0, true},
        {1, true, 0, UI_ACTION_RIGHT, 0, true},   {0, true, 0, UI_ACTION_LEFT, 0, false},
        {0, true, 0, UI_ACTION_RIGHT, 0, false},  {0, false, 0, UI_ACTION_RIGHT, 0, false},
    };
    for (const auto& step : kSteps)
    {
        const std::vector<const char*> all = {"Easy", "Normal", "Hard"};
        CUIListButton* list =
            AddList(std::vector<const char*>(all.begin(), all.begin() + step.m_count), step.m_wrap);
        list->SetSelection(step.m_start);
        TakePlays();
        TakeEvents();
        const std::string name = std::to_string(step.m_count) + (step.m_wrap ? " wrap " : " ") +
                                 std::to_string(step.m_start) + " action " + std::to_string(step.m_action);
        EXPECT_TRUE(list->OnAction(step.m_action)) << name;
        EXPECT_EQ(list->GetSelection(), step.m_selection) << name;
        EXPECT_EQ(TakePlays(), step.m_sound ? std::vector<int32_t>{Sound(UI_SOUND_INCDEC)} : std::vector<int32_t>{})
            << name;
        // The step is reported in every case.
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{"7:50:0:" + std::to_string(step.m_action)}) << name;
        m_ui->CloseControl(m_window);
    }
}

TEST_F(UIListButtonTest, SelectionSelectBackAndRefill)
{
    CUIListButton* list = AddList({"Easy", "Normal", "Hard"}, true);
    list->SetSelection(1);
    list->SetSelection(3);
    EXPECT_EQ(list->GetSelection(), 1u);
    TakePlays();
    EXPECT_TRUE(list->OnAction(UI_ACTION_SELECT2));
    EXPECT_TRUE(list->OnAction(UI_ACTION_BACK));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"7:50:1:0", "7:50:0:1"}));
    EXPECT_EQ(TakePlays(), (std::vector<int32_t>{Sound(UI_SOUND_SELECT), Sound(UI_SOUND_BACKOUT)}));
    EXPECT_EQ(list->GetSelection(), 1u);

    // Screens refill it: a handle of the table shows the table's text, one without text nothing.
    list->ClearOptions();
    EXPECT_EQ(list->GetSelection(), 0u);
    list->AddOptionId(TextHandle("UI_HARD"));
    list->AddOptionId(0x12345678u);
    list->AddOption("Plain");
    ASSERT_EQ(list->GetOptionCount(), 3u);
    EXPECT_EQ(Selected(*list), u"Hard");
    EXPECT_EQ(list->GetOptionId(0), TextHandle("UI_HARD"));
    EXPECT_EQ(list->GetOption(1).GetLength(), 0u);
    EXPECT_EQ(list->GetOptionId(2), kNoStringHandle);
}

TEST_F(UIListButtonTest, ArrowsWithNowhereToGoAreTransparent)
{
    // Unbordered: one batch of the two arrows, left first, then the option's text.
    const struct
    {
        int32_t m_count;
        bool m_wrap;
        uint32_t m_selection;
        bool m_leftShown;
        bool m_rightShown;
    } kCases[] = {
        {3, false, 0, false, true}, {3, false, 2, true, false}, {3, false, 1, true, true},
        {3, true, 0, true, true},   {3, true, 2, true, true},   {0, false, 0, false, true},
    };
    for (const auto& c : kCases)
    {
        const std::vector<const char*> all = {"Easy", "Normal", "Hard"};
        CUIListButton* list = AddList(std::vector<const char*>(all.begin(), all.begin() + c.m_count), c.m_wrap);
        list->SetSelection(c.m_selection);
        m_renderer.m_batches.clear();
        EXPECT_TRUE(list->Draw(0.5f));
        ASSERT_FALSE(m_renderer.m_batches.empty());
        const std::vector<RenderVertex>& arrows = m_renderer.m_batches[0].m_vertices;
        ASSERT_EQ(arrows.size(), 12u);
        const std::string name = std::to_string(c.m_count) + " " + std::to_string(c.m_selection);
        EXPECT_EQ(arrows[0].colour != 0, c.m_leftShown) << name;
        EXPECT_EQ(arrows[6].colour != 0, c.m_rightShown) << name;
        // The text batch follows only when there is an option to show.
        EXPECT_EQ(m_renderer.m_batches.size() > 1, c.m_count > 0) << name;
        m_ui->CloseControl(m_window);
    }
    // Bordered: the frame with its centre (9 pieces for 200 x 20) and the two arrows in one batch.
    CUIListButton* list = AddList({"Easy"}, true, true);
    m_renderer.m_batches.clear();
    list->Draw(0.5f);
    ASSERT_FALSE(m_renderer.m_batches.empty());
    EXPECT_EQ(m_renderer.m_batches[0].m_vertices.size(), (9u + 2u) * 6u);
}

TEST_F(UIListButtonTest, ClicksStepOnTheArrowsAndChooseBetweenThem)
{
    CUIListButton* list = AddList({"Easy", "Normal", "Hard"}, true);
    TakePlays();
    // Arrows 12 wide: the left one from x 10 to 22, the right one from 198 to 210, y 20 to 40,
    // both ends included.
    const struct
    {
        int32_t m_x;
        int32_t m_y;
        bool m_taken;
        uint32_t m_selection;
        const char* m_event;
    } kClicks[] = {
        {22, 30, true, 2, "7:50:0:6"},  {10, 20, true, 1, "7:50:0:6"},  {198, 40, true, 2, "7:50:0:7"},
        {210, 30, true, 0, "7:50:0:7"}, {23, 30, true, 0, "7:50:1:0"},  {197, 20, true, 0, "7:50:1:0"},
        {100, 41, false, 0, nullptr},   {9, 30, false, 0, nullptr},     {211, 30, false, 0, nullptr},
    };
    for (const auto& click : kClicks)
    {
        const std::string name = std::to_string(click.m_x) + "," + std::to_string(click.m_y);
        EXPECT_EQ(list->OnClick(Client(click.m_x, click.m_y)), click.m_taken) << name;
        EXPECT_EQ(list->GetSelection(), click.m_selection) << name;
        EXPECT_EQ(TakeEvents(), click.m_event != nullptr ? std::vector<std::string>{click.m_event}
                                                         : std::vector<std::string>{})
            << name;
    }
    // The focus does not move to it; a disabled list ignores clicks.
    EXPECT_FALSE(list->IsFocused());
    // HitTest takes all four edges.
    EXPECT_TRUE(list->HitTest(Client(210, 40)));
    EXPECT_FALSE(list->HitTest(Client(211, 40)));
    list->SetEnabled(false);
    EXPECT_FALSE(list->OnClick(Client(22, 30)));
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(UIListButtonTest, UpAndDownMoveTheFocusOrReportTheyAreBlocked)
{
    // Ids that lead round a ring of disabled controls would be followed for ever.
    const CDeadline deadline("moving the focus past disabled controls");
    CUIListButton* list = AddList({"Easy"}, true);
    UIHandle handles[2] = {kNoHandle, kNoHandle};
    for (int32_t i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(m_ui->AddButton(CUIRect{10, 50 + 25 * i, 100, 20}, u"b", kNoStringHandle, true, false, true,
                                    false, 0, nullptr, nullptr, nullptr, handles[i]));
        static_cast<CUIWindow*>(m_ui->GetControl(m_window))->AddChild(m_ui->GetControl(handles[i]));
        m_ui->GetControl(handles[i])->SetControlId(60 + i);
    }
    // 60 is disabled with nothing beyond it; 61 is enabled.
    m_ui->GetControl(handles[0])->SetEnabled(false);
    list->SetUpControlId(60);
    list->SetDownControlId(61);
    m_ui->SetFocus(list->GetHandle());
    TakePlays();
    TakeEvents();

    EXPECT_TRUE(list->OnAction(UI_ACTION_UP));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"7:50:6:60", "7:50:0:4"}));
    EXPECT_TRUE(TakePlays().empty());
    EXPECT_TRUE(list->IsFocused());

    // A ring of disabled controls is blocked too, and the search ends.
    m_ui->GetControl(handles[0])->SetUpControlId(60);
    EXPECT_TRUE(list->OnAction(UI_ACTION_UP));
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"7:50:6:60", "7:50:0:4"}));

    // An id naming no control reports the action only.
    list->SetUpControlId(99);
    EXPECT_TRUE(list->OnAction(UI_ACTION_UP));
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"7:50:0:4"});

    // Down reaches the enabled button: its focus event, then the list's report.
    EXPECT_TRUE(list->OnAction(UI_ACTION_DOWN));
    EXPECT_TRUE(m_ui->GetControl(handles[1])->IsFocused());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"0:61:5:0", "7:50:0:5"}));
    EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_NAVIGATE)});
}

TEST_F(UIListButtonTest, LayoutGivesOptionsRangesAndDefaults)
{
    WriteLayout("data/frontend/lists.txt", R"(window
{
    x 0
    y 0
    w 300
    h 300
    listbutton
    {
        x 0
        y 0
        w 100
        h 20
        option0 Low
        option1 High 
        option3 Lost
        controlid 1
        upcontrolid 2
    }
    listbutton
    {
        x 0
        y 30
        w 100
        h 20
        numberrangelow 1
        numberrangehigh 5
        fontId -1
        wrapAround false
        centered false
        bordered false
        controlid 2
    }
    listbutton
    {
        x 0
        y 60
        w 100
        h 20
        numberrangelow 1
        option0 Only
        optionidstring1 UI_EASY
        optionidstring2 NO_SUCH_ID
        optionid3 )" + std::to_string(TextHandle("UI_HARD")) +
                                                  R"(
        controlid 3
    }
    listbutton
    {
        x 0
        y 90
        w 100
        h 20
        numberrangelow -2147483648
        numberrangehigh 2147483647
        controlid 4
    }
    listbutton
    {
        x 0
        y 120
        w 100
        controlid 5
    }
}
)");
    ASSERT_TRUE(m_ui->LoadLayout("data/frontend/lists.txt", reinterpret_cast<void*>(9)));

    // Options up to the first missing number, as stored (the trailing blank kept); defaults.
    CUIListButton* plain = Find<CUIListButton>(1);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->GetOptionCount(), 2u);
    EXPECT_EQ(std::u16string(plain->GetOption(0).GetBuffer()), u"Low");
    EXPECT_EQ(std::u16string(plain->GetOption(1).GetBuffer()), u"High ");
    EXPECT_EQ(plain->GetFontId(), 1);
    EXPECT_TRUE(plain->IsCentered());
    EXPECT_TRUE(plain->IsBordered());
    EXPECT_TRUE(plain->IsWrapAround());
    EXPECT_TRUE(plain->IsVisible());
    EXPECT_EQ(plain->GetUpControlId(), 2);
    EXPECT_EQ(plain->GetUserData(), reinterpret_cast<void*>(9));

    CUIListButton* range = Find<CUIListButton>(2);
    ASSERT_NE(range, nullptr);
    ASSERT_EQ(range->GetOptionCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::u16string(range->GetOption(i).GetBuffer()), std::u16string(1, char16_t(u'1' + i)));
    EXPECT_EQ(range->GetSelection(), 0u);
    EXPECT_EQ(range->GetFontId(), 1);
    EXPECT_FALSE(range->IsWrapAround());
    EXPECT_FALSE(range->IsCentered());
    EXPECT_FALSE(range->IsBordered());

    // Only one end of a range: the texts, by the first form of each number.
    CUIListButton* texts = Find<CUIListButton>(3);
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->GetOptionCount(), 4u);
    EXPECT_EQ(std::u16string(texts->GetOption(0).GetBuffer()), u"Only");
    EXPECT_EQ(std::u16string(texts->GetOption(1).GetBuffer()), u"Easy");
    EXPECT_EQ(texts->GetOptionId(1), TextHandle("UI_EASY"));
    EXPECT_EQ(texts->GetOption(2).GetLength(), 0u);
    EXPECT_EQ(texts->GetOptionId(2), kNoStringHandle);
    EXPECT_EQ(std::u16string(texts->GetOption(3).GetBuffer()), u"Hard");
    EXPECT_EQ(texts->GetOptionId(3), kNoStringHandle);

    // A range of four billion numbers is refused rather than allocated; a list without its
    // height is left out.
    UIHandle none = kNoHandle;
    EXPECT_FALSE(m_ui->FindHandle(4, none));
    EXPECT_FALSE(m_ui->FindHandle(5, none));
    EXPECT_TRUE(ConsoleHas("Layout data/frontend/lists.txt: \"listbutton\" without \"h\", left out"));
}
