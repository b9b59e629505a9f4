#pragma once
// A passive block of text word-wrapped to its width, optionally inside the skin's button frame:
// layouts give its text and screens replace it at run time. It takes the focus only when asked,
// never answers the mouse and raises no events.
#include <vector>

#include "stringtable.h"
#include "uicontrol.h"
#include "widestring.h"

class CUITextBox final : public CUIControl
{
public:
    explicit CUITextBox(UIHandle handle);

    // A text handle of -1 wraps the text given; otherwise the string table's text of the handle
    // (an empty text when it has none). The handle itself is not kept.
    bool Create(const CUIRect& rect, bool bordered, bool singleChar, bool singleWord, bool scroll, int32_t scrollDelay,
                int32_t fontId, bool alphaTest, bool alphaBlend, const char16_t* text, StringHandle textId);
    // Each replaces every line with the wrapped lines of the new text.
    void SetTextW(const char16_t* text);
    // 8-bit text, widened byte by byte as the game widens text.
    void SetText(const char* text);
    // The string table's text of the handle; no lines when the table has none.
    void SetTextId(StringHandle textId);

    void Close() override {}
    bool OnMouseDown(const CUIPoint&) override { return false; }
    bool OnClick(const CUIPoint&) override { return false; }
    bool Draw(float depth) override;
    bool OnChar(int32_t) override { return false; }
    bool OnAction(int32_t) override { return false; }
    bool TakeFocus() override;
    bool OnHover() override { return m_visible && m_enabled; }
    void KillFocus() override;
    bool HitTest(const CUIPoint&) override { return false; }
    void OnFocusGained() override {}
    UIControlType GetType() const override { return UI_CONTROL_TEXT_BOX; }
    // Hiding keeps the focus where it is: the box is never a place the focus is meant to be.
    void SetVisible(bool visible) override { m_visible = visible; }

    const std::vector<CWideString>& GetLines() const { return m_lines; }
    const CUIRect& GetRect() const { return m_rect; }
    StringHandle GetTextId() const { return m_textId; }
    int32_t GetFontId() const { return m_fontId; }
    bool IsBordered() const { return m_bordered; }
    bool IsSingleChar() const { return m_singleChar; }
    bool IsSingleWord() const { return m_singleWord; }
    bool IsScroll() const { return m_scroll; }
    int32_t GetScrollDelay() const { return m_scrollDelay; }

private:
    // Appends the wrapped lines of the text.
    void WrapText(const char16_t* text);

    std::vector<CWideString> m_lines;
    StringHandle m_textId = static_cast<StringHandle>(-1);
    bool m_bordered = false;
    // "singlechar" and "singleword" keep the frame and draw no text; "scroll" and its delay are
    // kept as the layout gives them and change nothing.
    bool m_singleChar = false;
    bool m_singleWord = false;
    bool m_scroll = false;
    int32_t m_scrollDelay = 0;
    CUIRect m_rect;
    int32_t m_fontId = 1;
    bool m_alphaTest = false;
    bool m_alphaBlend = false;
};
