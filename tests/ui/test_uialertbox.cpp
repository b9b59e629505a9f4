// Alert boxes: the reveal of one character per drawn frame with the pilot's name typed for
// "[p_name]" and other tags skipped, the page step of clicks and actions, the dismissal's event,
// sounds, voice and focus, the pages the box is made from, and the guards on its line count.
#include "uicontrolfixture.h"

#include <fstream>
#include <set>

#include "stringtable.h"
#include "uialertbox.h"
#include "uibutton.h"

namespace
{
std::vector<CWideString> Lines(std::initializer_list<const char16_t*> texts)
{
    std::vector<CWideString> lines;
    for (const char16_t* text : texts)
        lines.emplace_back().Assign(text);
    return lines;
}

class UIAlertBoxTest : public CUIControlTest
{
protected:
    void SetUp() override
    {
        CUIControlTest::SetUp();
        m_pilotName = u"Orbitar";
    }
    // A box of 300 x 80 at (100, 100) in font 1 (8 high, 3 more between lines): 68 pixels inside
    // its borders hold six lines, so five completed lines stay in view.
    CUIAlertBox* AddAlertBox(std::vector<CUIAlertPage> pages, const CUIRect& rect = CUIRect{100, 100, 300, 80},
                             int32_t fontId = 1)
    {
        UIHandle handle = kNoHandle;
        EXPECT_TRUE(m_ui->AddAlertBox(rect, fontId, std::move(pages), 3, 4, 5, handle));
        auto* box = static_cast<CUIAlertBox*>(m_ui->GetControl(handle));
        if (box != nullptr)
        {
            box->SetControlId(90);
            box->SetUserData(reinterpret_cast<void*>(7));
        }
        return box;
    }
    CUIAlertBox* AddLinesBox(std::initializer_list<const char16_t*> lines)
    {
        std::vector<CUIAlertPage> pages(1);
        pages[0].m_lines = Lines(lines);
        return AddAlertBox(std::move(pages));
    }
    // The glyphs drawn by one Draw of the box (its frame and continue marker left out), each as the
    // left edge and top of its quad.
    std::vector<std::pair<float, float>> DrawGlyphs(CUIAlertBox* box)
    {
        m_renderer.m_batches.clear();
        EXPECT_TRUE(box->Draw(0.5f));
        std::vector<std::pair<float, float>> glyphs;
        for (const CRecordedBatch& batch : m_renderer.m_batches)
        {
            if (batch.m_texture == *m_ui->GetSkinTexture())
                continue;
            for (size_t v = 0; v + 6 <= batch.m_vertices.size(); v += 6)
                glyphs.emplace_back(batch.m_vertices[v].x, batch.m_vertices[v].y);
        }
        return glyphs;
    }
    bool MarkerDrawn() const
    {
        for (const CRecordedBatch& batch : m_renderer.m_batches)
            if (batch.m_texture == *m_ui->GetSkinTexture() && batch.m_vertices.size() == 6)
                return true;
        return false;
    }
    // A string of the fixture's table with its spoken line.
    StringHandle AddString(const char16_t* id, const char16_t* text, const char16_t* speech)
    {
        StringHandle handle = kNoStringHandle;
        CWideString wide;
        wide.Assign(id);
        EXPECT_TRUE(m_strings.AddStringId(wide, handle));
        CWideString wideText;
        wideText.Assign(text);
        CWideString wideSpeech;
        wideSpeech.Assign(speech);
        m_strings.SetStringAndSpeech(handle, wideText, wideSpeech);
        return handle;
    }
};
} // namespace

// "Hello [p_name]." with a pilot name of seven letters: six frames for "Hello ", nine for the tag
// (seven letters plus two), one for the full stop and one for the end of the line: 17 in all.
TEST_F(UIAlertBoxTest, HelloPilotNameRevealsInSeventeenFrames)
{
    CUIAlertBox* box = AddLinesBox({u"Hello [p_name]."});
    box->Show();
    const size_t kGlyphsAfter[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 13, 14, 14};
    for (size_t frame = 0; frame < 17; ++frame)
    {
        EXPECT_FALSE(box->IsPageComplete()) << frame;
        const auto glyphs = DrawGlyphs(box);
        EXPECT_EQ(glyphs.size(), kGlyphsAfter[frame]) << "frame " << frame + 1;
    }
    EXPECT_TRUE(box->IsPageComplete());
    EXPECT_TRUE(MarkerDrawn());
    // The completed line: the name in full at the tag, the full stop after it, no tag drawn.
    const auto glyphs = DrawGlyphs(box);
    ASSERT_EQ(glyphs.size(), 14u);
    EXPECT_FLOAT_EQ(glyphs.front().first, 100.0f + 8);
    EXPECT_FLOAT_EQ(glyphs.front().second, 100.0f + 7);
    EXPECT_FLOAT_EQ(glyphs.back().first, 100.0f + 8 + 13 * 7);
}

// Another bracketed tag is never drawn and costs no frame of its own; a "[" without "]" ends the
// line there; a page without lines is complete at once.
TEST_F(UIAlertBoxTest, OtherTagsAreSkippedAndBrokenOnesEndTheLine)
{
    CUIAlertBox* box = AddLinesBox({u"[b]Hi", u"ab[cd"});
    box->Show();
    EXPECT_EQ(DrawGlyphs(box).size(), 1u);
    EXPECT_EQ(DrawGlyphs(box).size(), 2u);
    DrawGlyphs(box);
    EXPECT_EQ(box->GetLineIndex(), 1u);
    // "ab", then the broken tag finishes the line.
    DrawGlyphs(box);
    DrawGlyphs(box);
    EXPECT_FALSE(box->IsPageComplete());
    DrawGlyphs(box);
    EXPECT_TRUE(box->IsPageComplete());
    EXPECT_EQ(DrawGlyphs(box).size(), 4u);

    std::vector<CUIAlertPage> empty(1);
    CUIAlertBox* blank = AddAlertBox(std::move(empty));
    blank->Show();
    EXPECT_TRUE(blank->IsPageComplete());
    EXPECT_TRUE(DrawGlyphs(blank).empty());
    EXPECT_TRUE(MarkerDrawn());
}

// Show plays the alert sound, takes the focus and raises the manager's flag; the first select
// reveals the page (the last five lines in view), the second dismisses: the flag drops, the voice
// stops, the select sound plays, the event goes out and the focus returns to the button, which
// reports gaining it. Back acts as select; other actions are taken and ignored.
TEST_F(UIAlertBoxTest, SelectRevealsThenDismissesAndHandsTheFocusBack)
{
    const UIHandle window = AddShownWindow(2, CUIRect{0, 0, 640, 480});
    UIHandle buttonHandle = kNoHandle;
    ASSERT_TRUE(m_ui->AddButton(CUIRect{10, 10, 100, 20}, u"OK", kNoStringHandle, true, false, true, false, 0, nullptr,
                                nullptr, reinterpret_cast<void*>(7), buttonHandle));
    auto* button = static_cast<CUIButton*>(m_ui->GetControl(buttonHandle));
    button->SetControlId(20);
    static_cast<CUIWindow*>(m_ui->GetControl(window))->AddChild(button);
    ASSERT_TRUE(m_ui->SetFocus(buttonHandle));
    TakeEvents();
    TakePlays();

    CUIAlertBox* box = AddLinesBox({u"l0", u"l1", u"l2", u"l3", u"l4", u"l5", u"l6", u"l7"});
    static_cast<CUIWindow*>(m_ui->GetControl(window))->AddChild(box);
    EXPECT_EQ(box->GetLinesPerBox(), 5u);
    box->Show();
    EXPECT_TRUE(m_ui->IsAlertBoxShowing());
    EXPECT_EQ(m_ui->GetFocusedHandle(), box->GetHandle());
    EXPECT_EQ(box->GetPreviousFocus(), buttonHandle);
    EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_ALERT)});
    DrawGlyphs(box);

    EXPECT_TRUE(box->OnAction(UI_ACTION_UP));
    EXPECT_FALSE(box->IsPageComplete());
    EXPECT_TRUE(box->OnAction(UI_ACTION_BACK));
    EXPECT_TRUE(box->IsPageComplete());
    EXPECT_TRUE(TakeEvents().empty());
    const auto glyphs = DrawGlyphs(box);
    std::set<float> rows;
    for (const auto& glyph : glyphs)
        rows.insert(glyph.second);
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_FLOAT_EQ(*rows.begin(), 100.0f + 7);
    EXPECT_TRUE(MarkerDrawn());

    m_audio.m_voices.clear();
    EXPECT_TRUE(box->OnAction(UI_ACTION_SELECT));
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(m_ui->IsAlertBoxShowing());
    // The spoken line is ended, not cut: what the stream has written plays out.
    EXPECT_EQ(m_audio.m_voices, std::vector<std::string>{"end"});
    EXPECT_EQ(TakePlays(), std::vector<int32_t>{Sound(UI_SOUND_SELECT)});
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"7:90:1:0", "7:20:5:0"}));
    EXPECT_EQ(m_ui->GetFocusedHandle(), buttonHandle);

    // Clicks take the same steps; a hidden box ignores them.
    box->Show();
    EXPECT_TRUE(box->OnClick(CUIPoint{150, 120}));
    EXPECT_TRUE(box->OnClick(CUIPoint{150, 120}));
    EXPECT_FALSE(box->IsVisible());
    EXPECT_FALSE(box->OnClick(CUIPoint{150, 120}));
    EXPECT_FALSE(box->HitTest(CUIPoint{150, 120}));
    box->Show();
    EXPECT_TRUE(box->HitTest(CUIPoint{150, 120}));
    EXPECT_FALSE(box->HitTest(CUIPoint{99, 120}));
}

// The control that had the focus is kept by its handle: closed while the box shows, the focus
// after dismissal is the manager's default, not a control that is gone.
TEST_F(UIAlertBoxTest, AFocusedControlClosedWhileTheBoxShowsLeavesTheDefaultFocus)
{
    const UIHandle window = AddShownWindow(2, CUIRect{0, 0, 640, 480});
    CLoggingControl* button = AddLoggingControl("button", window);
    ASSERT_TRUE(m_ui->SetFocus(button->GetHandle()));
    CUIAlertBox* box = AddLinesBox({u"Gone"});
    box->Show();
    m_ui->DeleteControl(button);
    box->OnAction(UI_ACTION_SELECT);
    box->OnAction(UI_ACTION_SELECT);
    EXPECT_EQ(m_ui->GetFocusedHandle(), window);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"7:90:1:0"});
}

// Pages from the string table are wrapped to the inner width (300 - 2 x 8) and start their
// spoken line at the first frame; a handle without text gives one empty line and no voice.
TEST_F(UIAlertBoxTest, TablePagesWrapAndSpeak)
{
    const StringHandle greeting =
        AddString(u"greeting", u"Welcome aboard [p_name], the station is yours to command now", u"data/speech/hi.ogg");
    std::vector<CUIAlertPage> pages(3);
    pages[0].m_handle = greeting;
    pages[1].m_handle = 0x12345678u;
    pages[2].m_lines = Lines({u"own"});
    CUIAlertBox* box = AddAlertBox(std::move(pages));
    ASSERT_EQ(box->GetPages().size(), 3u);
    EXPECT_EQ(box->GetPages()[0].size(), 2u);
    EXPECT_EQ(box->GetPageIds(), (std::vector<StringHandle>{greeting, 0x12345678u, kNoStringHandle}));
    ASSERT_EQ(box->GetPages()[1].size(), 1u);
    EXPECT_EQ(box->GetPages()[1][0].GetLength(), 1u);
    EXPECT_EQ(box->GetSpeechFiles()[1], nullptr);
    EXPECT_EQ(box->GetSpeechFiles()[2], nullptr);
    box->Show();
    DrawGlyphs(box);
    DrawGlyphs(box);
    EXPECT_EQ(m_audio.m_voices, std::vector<std::string>{"data/speech/hi.ogg"});
}

// A font without a 'W' (whose height measures 0), or a box lower than its borders, keeps no completed lines
// in view instead of dividing by 0 or wrapping to a huge count; the box still reveals its text.
TEST_F(UIAlertBoxTest, LinesPerBoxIsGuarded)
{
    m_renderer.AddTexture("data/gui/flat000.tga", 128, 64);
    std::ofstream("data/gui/flat.txt", std::ios::binary) << "2\n32 0 0 0 6 8 7\n97 0 8 0 6 8 7\n";
    ASSERT_TRUE(m_ui->GetFont(2)->Load("flat", 0, 0, 0));
    ASSERT_EQ(m_ui->GetFont(2)->GetCharHeight(u'W'), 0);
    std::vector<CUIAlertPage> pages(1);
    pages[0].m_lines = Lines({u"a", u"a"});
    CUIAlertBox* flat = AddAlertBox(std::move(pages), CUIRect{100, 100, 300, 80}, 2);
    EXPECT_EQ(flat->GetLinesPerBox(), 0u);
    std::vector<CUIAlertPage> low(1);
    low[0].m_lines = Lines({u"a"});
    CUIAlertBox* thin = AddAlertBox(std::move(low), CUIRect{100, 100, 300, 10});
    EXPECT_EQ(thin->GetLinesPerBox(), 0u);
    thin->Show();
    EXPECT_EQ(DrawGlyphs(thin).size(), 1u);

    // A font id that did not load measures and draws with the system font (8 high, no fix-up).
    std::vector<CUIAlertPage> other(1);
    other[0].m_lines = Lines({u"abc"});
    CUIAlertBox* fallback = AddAlertBox(std::move(other), CUIRect{100, 100, 300, 80}, 6);
    EXPECT_EQ(fallback->GetLinesPerBox(), 68u / 8 - 1);
    fallback->Show();
    fallback->OnAction(UI_ACTION_SELECT);
    EXPECT_EQ(DrawGlyphs(fallback).size(), 3u);
}

// An alert box stands on the screen, not inside its window, so a layout may put it beside the
// window (a chat's box beside its portrait once stood at the screen's corner). A click on the box
// reaches it through its window wherever it stands, as the select key does: the first shows the
// rest of the page, the second dismisses it. A click beside both reaches neither.
TEST_F(UIAlertBoxTest, AClickOnABoxBesideItsWindowReachesIt)
{
    UIHandle windowHandle = kNoHandle;
    ASSERT_TRUE(m_ui->AddWindow(CUIRect{300, 300, 200, 100}, true, false, true, false, false, false, nullptr, 0,
                                windowHandle, nullptr, nullptr, nullptr));
    m_ui->SetWindowLayer(windowHandle, 3);
    auto* window = static_cast<CUIWindow*>(m_ui->GetControl(windowHandle));
    ASSERT_NE(window, nullptr);
    CUIAlertBox* box = AddLinesBox({u"A line."});
    ASSERT_NE(box, nullptr);
    window->AddChild(box);
    window->SetVisible(true);
    box->Show();
    TakeEvents();
    const auto click = [this](int32_t x, int32_t y) {
        QueueMouse(x, y, MOUSEEVENT_LEFT | MOUSEEVENT_PRESSED);
        QueueMouse(x, y, MOUSEEVENT_LEFT | MOUSEEVENT_RELEASED);
        Frame(300);
    };
    click(50, 50);
    EXPECT_FALSE(box->IsPageComplete());
    click(250, 140);
    EXPECT_TRUE(box->IsPageComplete());
    EXPECT_TRUE(box->IsVisible());
    click(250, 140);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"7:90:1:0"}));
}
