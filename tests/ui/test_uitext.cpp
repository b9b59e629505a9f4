// The word wrapper and the text box: the wrapping table (the pilot-name tag measured as eight
// 'W's, words too wide for any line, boxes narrower than their borders, lines bounded by the
// buffer), the box's texts from its own text, 8-bit text and the string table, and its drawing.
#include "uicontrolfixture.h"

#include <string>

#include "deadline.h"
#include "font.h"
#include "stringtable.h"
#include "uibutton.h"
#include "uitextbox.h"
#include "uitextwrap.h"

namespace
{
// Every glyph of the test fonts advances 7 pixels.
constexpr int32_t kAdvance = 7;

std::vector<std::u16string> Texts(const std::vector<CWideString>& lines)
{
    std::vector<std::u16string> texts;
    for (const CWideString& line : lines)
        texts.emplace_back(line.GetBuffer() != nullptr ? line.GetBuffer() : u"");
    return texts;
}

class UITextTest : public CUIControlTest
{
protected:
    CUITextBox* AddTextBox(const CUIRect& rect, bool bordered, const char16_t* text, UIHandle window = kNoHandle)
    {
        UIHandle handle = kNoHandle;
        EXPECT_TRUE(m_ui->AddTextBox(rect, bordered, false, false, true, 0, text, kNoStringHandle, 1, false, false,
                                     handle));
        auto* box = static_cast<CUITextBox*>(m_ui->GetControl(handle));
        if (window != kNoHandle)
            static_cast<CUIWindow*>(m_ui->GetControl(window))->AddChild(box);
        return box;
    }
};
} // namespace

TEST_F(UITextTest, MeasureWordCountsTheWordAndReservesRoomForTheName)
{
    const struct
    {
        const char16_t* m_text;
        uint32_t m_count;
        int32_t m_width;
    } kCases[] = {
        {u"abc def", 3, 3 * kAdvance},
        // CR, LF and tab belong to an ordinary word.
        {u"ab\tc\nd e", 6, 6 * kAdvance},
        {u" abc", 0, 0},
        // The tag is eight 'W's whatever the name, plus what follows it up to a blank, tab or line end.
        {u"[p_name]", 8, 8 * kAdvance},
        {u"[P_Name]'s ship", 10, 8 * kAdvance + 2 * kAdvance},
        {u"[p_name]x\ty", 9, 8 * kAdvance + kAdvance},
        {u"[p_nam]", 7, 7 * kAdvance},
    };
    const CFont& font = *m_ui->GetFont(1);
    for (const auto& c : kCases)
    {
        uint32_t count = 99;
        EXPECT_EQ(MeasureWord(font, c.m_text, count), c.m_width) << std::string(c.m_text, c.m_text + 3);
        EXPECT_EQ(count, c.m_count);
    }
}

// Lines at 7 pixels a character, 10 pixels kept free at the right of each.
TEST_F(UITextTest, TheWrappingTable)
{
    // A line that took nothing (a word wider than the line, a width of 0 or less) would hand the
    // wrapper the same start back for ever.
    const CDeadline deadline("wrapping words too wide for their lines");
    const struct
    {
        const char16_t* m_text;
        int32_t m_max;
        std::vector<std::u16string> m_lines;
    } kCases[] = {
        {u"ab cd", 100, {u"ab cd "}},
        {u"", 100, {u""}},
        // 35 pixels used by "aaaa "; "bbbb" needs 28 + 10 more.
        {u"aaaa bbbb", 72, {u"aaaa ", u"bbbb "}},
        {u"aaaa bbbb", 73, {u"aaaa bbbb "}},
        // The name reserves 56 pixels: with the blank and "is" it passes 80.
        {u"[p_name] is here", 80, {u"[p_name] ", u"is here "}},
        {u"[p_name]'s ship", 80, {u"[p_name]'s ", u"ship "}},
        // A line feed stays inside its word; runs of blanks survive.
        {u"a\nb c", 100, {u"a\nb c "}},
        {u"a  b", 100, {u"a  b "}},
        // A word too wide for any line stands alone on its own.
        {u"abcdefghijklmnop xy", 50, {u"abcdefghijklmnop ", u"xy "}},
        {u"xy abcdefghijklmnop z", 50, {u"xy ", u"abcdefghijklmnop ", u"z "}},
        // A box narrower than its borders: each word alone, never a line of everything.
        {u"ab cd ef", -8, {u"ab ", u"cd ", u"ef "}},
        {u"ab cd", 0, {u"ab ", u"cd "}},
    };
    for (const auto& c : kCases)
    {
        std::vector<CWideString> lines;
        WrapTextLines(c.m_text, 1, c.m_max, lines);
        EXPECT_EQ(Texts(lines), c.m_lines) << std::string(c.m_text, c.m_text + std::char_traits<char16_t>::length(c.m_text))
                                           << " at " << c.m_max;
    }
}

// However long the words and however wide the line, no line passes 511 units and no text is lost.
TEST_F(UITextTest, EveryLineFitsTheBufferAndTheTextGoesOn)
{
    const CDeadline deadline("wrapping words too long for the buffer or too wide for their lines");
    const std::u16string longWord(1200, u'x');
    std::u16string manyWords;
    for (int32_t i = 0; i < 600; ++i)
        manyWords += u"ab ";
    for (const std::u16string& text : {longWord, manyWords})
        for (const int32_t max : {1 << 30, 40, -100})
        {
            std::vector<CWideString> lines;
            WrapTextLines(text.c_str(), 1, max, lines);
            size_t letters = 0;
            for (const CWideString& line : lines)
            {
                EXPECT_LE(line.GetLength(), kWrapLineUnits);
                for (const char16_t* p = line.GetBuffer(); p != nullptr && *p != 0; ++p)
                    letters += *p != u' ' ? 1 : 0;
            }
            EXPECT_EQ(letters, text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), u' ')));
        }
}

// A font id the skin did not load wraps and draws with the system font.
TEST_F(UITextTest, AFontThatDidNotLoadFallsBackToTheSystemFont)
{
    m_ui->GetFont(3)->Free();
    ASSERT_EQ(&m_ui->GetControlFont(3), &m_ui->GetSystemFont());
    std::vector<CWideString> lines;
    WrapTextLines(u"aaaa bbbb", 3, 72, lines);
    EXPECT_EQ(Texts(lines), (std::vector<std::u16string>{u"aaaa ", u"bbbb "}));
}

TEST_F(UITextTest, TextBoxTakesItsTextFromEachSource)
{
    // Bordered, it wraps to the width less the window border (4 each side): 72 pixels here.
    CUITextBox* box = AddTextBox(CUIRect{0, 0, 80, 40}, true, u"aaaa bbbb");
    EXPECT_EQ(Texts(box->GetLines()), (std::vector<std::u16string>{u"aaaa ", u"bbbb "}));
    box->SetTextW(u"cc");
    EXPECT_EQ(Texts(box->GetLines()), std::vector<std::u16string>{u"cc "});
    // 8-bit text widens byte by byte, each byte its own code as the fonts draw it.
    box->SetText("d\xE9");
    EXPECT_EQ(Texts(box->GetLines()), std::vector<std::u16string>{u"d\u00E9 "});
    box->SetTextW(u"");
    EXPECT_EQ(Texts(box->GetLines()), std::vector<std::u16string>{u""});

    const StringHandle easy = TextHandle("UI_EASY");
    box->SetTextId(easy);
    EXPECT_EQ(box->GetTextId(), easy);
    EXPECT_EQ(Texts(box->GetLines()), std::vector<std::u16string>{u"Easy "});
    // A handle without text leaves the box empty; created from one, it holds one empty line.
    box->SetTextId(0x12345678u);
    EXPECT_TRUE(box->GetLines().empty());
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddTextBox(CUIRect{0, 0, 80, 40}, false, false, false, true, 0, u"ignored", 0x12345678u, 1, false,
                                 false, handle));
    EXPECT_EQ(Texts(static_cast<CUITextBox*>(m_ui->GetControl(handle))->GetLines()), std::vector<std::u16string>{u""});
    ASSERT_TRUE(m_ui->AddTextBox(CUIRect{0, 0, 80, 40}, false, false, false, true, 0, u"ignored", easy, 1, false,
                                 false, handle));
    EXPECT_EQ(Texts(static_cast<CUITextBox*>(m_ui->GetControl(handle))->GetLines()),
              std::vector<std::u16string>{u"Easy "});
}

// Bordered: the frame in the skin, the text inside the button border (3 by 2) one line per glyph
// height plus the font's vertical fix-up (8 + 3), cut at the text area's bottom; the tag is drawn
// as its eight characters. "singleword" draws the frame alone.
TEST_F(UITextTest, TextBoxDrawsItsLinesInsideTheButtonBorder)
{
    const UIHandle window = AddShownWindow(2, CUIRect{100, 50, 300, 200}, false);
    CUITextBox* box = AddTextBox(CUIRect{10, 20, 80, 25}, true, u"aaaa [p_name] cc dd ee", window);
    EXPECT_EQ(Texts(box->GetLines()), (std::vector<std::u16string>{u"aaaa ", u"[p_name] ", u"cc dd ee "}));
    CUIRect client;
    static_cast<CUIWindow*>(m_ui->GetControl(window))->GetClientRect(client);
    m_renderer.m_batches.clear();
    ASSERT_TRUE(box->Draw(0.5f));
    ASSERT_GE(m_renderer.m_batches.size(), 2u);
    EXPECT_EQ(m_renderer.m_batches[0].m_texture, *m_ui->GetSkinTexture());
    // The frame: four corners, four edges and the centre.
    EXPECT_EQ(m_renderer.m_batches[0].m_vertices.size(), 9u * 6);
    std::vector<RenderVertex> glyphs;
    for (size_t i = 1; i < m_renderer.m_batches.size(); ++i)
        glyphs.insert(glyphs.end(), m_renderer.m_batches[i].m_vertices.begin(), m_renderer.m_batches[i].m_vertices.end());
    // "aaaa " and "[p_name] " fit the 21-pixel text area; the third line starts below it.
    EXPECT_EQ(glyphs.size(), (5u + 9u) * 6);
    EXPECT_FLOAT_EQ(glyphs.front().x, static_cast<float>(client.x + 10 + 3));
    EXPECT_FLOAT_EQ(glyphs.front().y, static_cast<float>(client.y + 20 + 2));
    EXPECT_FLOAT_EQ(glyphs[5 * 6].y, static_cast<float>(client.y + 20 + 2 + 11));

    UIHandle handle = kNoHandle;
    ASSERT_TRUE(m_ui->AddTextBox(CUIRect{10, 20, 80, 27}, true, false, true, true, 0, u"words", kNoStringHandle, 1,
                                 false, false, handle));
    m_renderer.m_batches.clear();
    ASSERT_TRUE(m_ui->GetControl(handle)->Draw(0.5f));
    ASSERT_EQ(m_renderer.m_batches.size(), 1u);
    EXPECT_EQ(m_renderer.m_batches[0].m_texture, *m_ui->GetSkinTexture());
}

// The box never answers the mouse; hiding it does not move the focus.
TEST_F(UITextTest, TextBoxIgnoresTheMouseAndKeepsTheFocusWhenHidden)
{
    const UIHandle window = AddShownWindow(2, CUIRect{0, 0, 300, 200}, false);
    CUITextBox* box = AddTextBox(CUIRect{0, 0, 80, 40}, false, u"text", window);
    EXPECT_FALSE(box->HitTest(CUIPoint{5, 5}));
    ASSERT_TRUE(m_ui->SetFocus(box->GetHandle()));
    box->SetVisible(false);
    EXPECT_TRUE(box->IsFocused());
    EXPECT_EQ(m_ui->GetFocusedHandle(), box->GetHandle());
    EXPECT_FALSE(box->TakeFocus());
}
