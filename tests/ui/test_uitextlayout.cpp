// The layout reader's text boxes, tooltips and alert boxes: their keys and defaults, the joined
// "string%d" texts, the pages of an alert box with line numbers running on across pages, and the
// blocks it leaves out.
#include "uicontrolfixture.h"

#include "uialertbox.h"
#include "uibutton.h"
#include "uitextbox.h"
#include "uitooltip.h"

namespace
{
// "string0" ends in a blank that the reader keeps.
const std::string kLayout = "window\n{\n    x 10\n    y 20\n    w 400\n    h 300\n    controlid 10\n"
                            "    textbox\n    {\n        x 5\n        y 5\n        w 200\n        h 40\n"
                            "        string0 Hello \n        string1 world\n        string3 lost\n"
                            "        controlid 11\n        tooltipcontrolid 12\n    }\n"
                            R"(    textbox
    {
        x 5
        y 50
        w 100
        h 20
        captionidstring unknown_id
        string0 Fallback
        bordered false
        singleword true
        singlechar true
        scroll false
        scrolldelay 250
        alphatest true
        fontid -1
        controlid 13
    }
    tooltip
    {
        x 300
        y 400
        w 120
        h 20
        caption Press to launch
        speechbubble true
        controlid 12
    }
    tooltip
    {
        x 300
        y 430
        w 120
        h 20
        captionid 4660
        bordered false
        fontId 2
        controlid 17
    }
    alertbox
    {
        x 100
        y 100
        w 300
        h 80
        speechbubbleid 2
        speechbubblex 3
        speechbubbley 4
        controlid 14
        page0
        {
            line0 First
            line1 Second
        }
        page1
        {
            line2 Third
        }
        page2
        {
            line0 again
        }
        page4
        {
            line3 never
        }
    }
    alertbox
    {
        x 100
        y 100
        w 300
        h 80
        speechbubbleid 2
        speechbubblex 3
        speechbubbley 4
        controlid 15
        page1
        {
            line0 no first page
        }
    }
    alertbox
    {
        x 100
        y 100
        w 300
        h 80
        speechbubblex 3
        speechbubbley 4
        controlid 16
        page0
        {
            line0 no picture
        }
    }
}
)";

// Returns an empty string when the buffer is null, so checks against u"" never read through a null
// pointer.
std::u16string Text(const CWideString& text) { return text.GetBuffer() != nullptr ? text.GetBuffer() : u""; }

using UITextLayoutTest = CUIControlTest;
} // namespace

TEST_F(UITextLayoutTest, TextBoxesTooltipsAndAlertBoxesLoadWithTheirKeysAndDefaults)
{
    WriteLayout("data/frontend/texts.txt", kLayout);
    // The user data pointer given here is handed to the loaded controls; alert box 14 later
    // reports this same 7.
    ASSERT_TRUE(m_ui->LoadLayout("data/frontend/texts.txt", reinterpret_cast<void*>(7)));

    // Box 11 sets none of bordered, scroll, singleword, singlechar or fontid, so each check below
    // sees the reader's default: bordered and scrolling on, single word and single char off, font
    // 1.
    CUITextBox* joined = Find<CUITextBox>(11);
    ASSERT_NE(joined, nullptr);
    EXPECT_TRUE(joined->IsVisible());
    EXPECT_TRUE(joined->IsBordered());
    EXPECT_TRUE(joined->IsScroll());
    EXPECT_FALSE(joined->IsSingleChar());
    EXPECT_FALSE(joined->IsSingleWord());
    EXPECT_EQ(joined->GetFontId(), 1);
    EXPECT_EQ(joined->GetTooltipControlId(), 12);
    ASSERT_EQ(joined->GetLines().size(), 1u);
    // The "string%d" keys join in order until the first missing number: "Hello " plus "world"
    // gives "Hello world" and one closing blank, while string3 is dropped because there is no
    // string2.
    EXPECT_EQ(Text(joined->GetLines()[0]), u"Hello world ");

    // Its captionidstring names no known text, so the box falls back to string0. A fontid of -1
    // still ends up as font 1.
    CUITextBox* plain = Find<CUITextBox>(13);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsBordered());
    EXPECT_TRUE(plain->IsSingleWord());
    EXPECT_TRUE(plain->IsSingleChar());
    EXPECT_FALSE(plain->IsScroll());
    EXPECT_EQ(plain->GetScrollDelay(), 250);
    EXPECT_EQ(plain->GetFontId(), 1);
    ASSERT_EQ(plain->GetLines().size(), 1u);
    EXPECT_EQ(Text(plain->GetLines()[0]), u"Fallback ");

    // The tooltip starts hidden and keeps the layout's own 300, 400 rather than being moved by its
    // window's 10, 20.
    CUITooltip* tip = Find<CUITooltip>(12);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsVisible());
    EXPECT_TRUE(tip->IsBordered());
    EXPECT_TRUE(tip->IsSpeechBubble());
    EXPECT_EQ(tip->GetFontId(), 1);
    EXPECT_EQ(Text(tip->GetShownText()), u"Press to launch");
    EXPECT_EQ(tip->GetRect().x, 300);
    EXPECT_EQ(tip->GetRect().y, 400);
    // This tooltip takes its text from the numeric captionid 4660. Its font comes from the key
    // spelled "fontId", which gives 2 instead of the default 1.
    CUITooltip* byHandle = Find<CUITooltip>(17);
    ASSERT_NE(byHandle, nullptr);
    EXPECT_EQ(byHandle->GetTextId(), 4660u);
    EXPECT_FALSE(byHandle->IsBordered());
    EXPECT_FALSE(byHandle->IsSpeechBubble());
    EXPECT_EQ(byHandle->GetFontId(), 2);

    CUIAlertBox* alert = Find<CUIAlertBox>(14);
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->IsVisible());
    EXPECT_EQ(alert->GetUserData(), reinterpret_cast<void*>(7));
    EXPECT_EQ(alert->GetFontId(), 1);
    EXPECT_EQ(alert->GetSpeechBubbleId(), 2);
    EXPECT_EQ(alert->GetSpeechBubbleX(), 3);
    EXPECT_EQ(alert->GetSpeechBubbleY(), 4);
    // Page 2 holds line 0 again: an empty page; the pages end before the missing page 3.
    const auto& pages = alert->GetPages();
    // Only pages 0 to 2 are read. Page 4 and its line are lost because page 3 is missing.
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages[0].size(), 2u);
    EXPECT_EQ(Text(pages[0][0]), u"First");
    EXPECT_EQ(Text(pages[0][1]), u"Second");
    ASSERT_EQ(pages[1].size(), 1u);
    EXPECT_EQ(Text(pages[1][0]), u"Third");
    EXPECT_TRUE(pages[2].empty());
    // No page names a textid or textidstring, so there is one kNoStringHandle for each of the
    // three pages.
    EXPECT_EQ(alert->GetPageIds(), (std::vector<StringHandle>(3, kNoStringHandle)));

    // Without page 0, or without its picture's id, an alert box is left out.
    EXPECT_EQ(Find<CUIAlertBox>(15), nullptr);
    // Box 15 has no page0 and box 16 has no speechbubbleid. Only box 16's reason is checked on the
    // console below.
    EXPECT_EQ(Find<CUIAlertBox>(16), nullptr);
    EXPECT_TRUE(ConsoleHas("Layout data/frontend/texts.txt: \"alertbox\" without \"speechbubbleid\", left out"));
}

// Texts by string id and by handle: an alert box's pages from the table (wrapped by the box), a
// page naming an unknown id empty; a text box and a tooltip showing the table's texts.
TEST_F(UITextLayoutTest, TextsComeFromTheStringTableByIdOrHandle)
{
    // The handle's number is written into page 1 as a plain textid, so that page reads the table
    // by handle rather than by name.
    const StringHandle hard = TextHandle("UI_HARD");
    WriteLayout("data/frontend/table.txt",
                "window\n{\n x 0\n y 0\n w 400\n h 300\n"
                " textbox\n {\n  x 0\n  y 0\n  w 200\n  h 40\n  captionidstring UI_EASY\n  string0 own\n"
                "  controlid 21\n }\n"
                " tooltip\n {\n  x 0\n  y 0\n  w 200\n  h 20\n  captionidstring UI_HARD\n  caption own\n"
                "  controlid 22\n }\n"
                " alertbox\n {\n  x 0\n  y 0\n  w 300\n  h 80\n  speechbubbleid 0\n  speechbubblex 0\n"
                "  speechbubbley 0\n  controlid 23\n"
                "  page0\n  {\n   textidstring UI_EASY\n   line0 own\n  }\n"
                "  page1\n  {\n   textid " +
                    std::to_string(hard) +
                    "\n  }\n"
                    "  page2\n  {\n   textidstring NO_SUCH_TEXT\n  }\n }\n}\n");
    // A null user data pointer is allowed when loading a layout.
    ASSERT_TRUE(m_ui->LoadLayout("data/frontend/table.txt", nullptr));
    CUITextBox* box = Find<CUITextBox>(21);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetLines().size(), 1u);
    // The table text for UI_EASY wins over the box's own string0 "own", and it still gains the
    // closing blank a text box adds.
    EXPECT_EQ(Text(box->GetLines()[0]), u"Easy ");
    CUITooltip* tip = Find<CUITooltip>(22);
    ASSERT_NE(tip, nullptr);
    // The tooltip's captionidstring is stored as a handle and wins over its caption. Its shown
    // text "Hard" has no closing blank, unlike the text box's text.
    EXPECT_EQ(tip->GetTextId(), hard);
    EXPECT_EQ(Text(tip->GetShownText()), u"Hard");
    CUIAlertBox* alert = Find<CUIAlertBox>(23);
    ASSERT_NE(alert, nullptr);
    // The unknown NO_SUCH_TEXT leaves page 2 with kNoStringHandle, while the other pages keep the
    // handles they resolved.
    EXPECT_EQ(alert->GetPageIds(), (std::vector<StringHandle>{TextHandle("UI_EASY"), hard, kNoStringHandle}));
    const auto& pages = alert->GetPages();
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(pages[0].size(), 1u);
    // On page 0 the textidstring replaces the page's own line0 "own".
    EXPECT_EQ(Text(pages[0][0]), u"Easy ");
    ASSERT_EQ(pages[1].size(), 1u);
    EXPECT_EQ(Text(pages[1][0]), u"Hard ");
    ASSERT_EQ(pages[2].size(), 1u);
    // An unknown id gives the page one empty line rather than no lines, unlike the repeated line
    // number in the first test.
    EXPECT_EQ(Text(pages[2][0]), u"");
}
