#pragma once
// The skinned message box that types its text out: shown by a screen or the mission controller,
// it plays the skin's alert sound, starts the page's spoken line, takes the focus and reveals its
// text one character per drawn frame, typing the pilot's name where the text says "[p_name]" and
// skipping any other bracketed tag. The first click or select reveals the rest of the page; the
// next closes the box, stops the voice, reports the dismissal and hands the focus back.
#include <vector>

#include "stringtable.h"
#include "uicontrol.h"
#include "widestring.h"

class CFont;

// One page as the layout reader gathers it: lines given one by one (handle -1), or a string
// handle whose text the box wraps itself.
struct CUIAlertPage
{
    std::vector<CWideString> m_lines;
    StringHandle m_handle = static_cast<StringHandle>(-1);
};

class CUIAlertBox final : public CUIControl
{
public:
    explicit CUIAlertBox(UIHandle handle);

    bool Create(const CUIRect& rect, int32_t fontId, int32_t speechBubbleId, int32_t speechBubbleX,
                int32_t speechBubbleY, std::vector<CUIAlertPage> pages);
    // The lines of the text wrapped to the box's inner width in its font.
    std::vector<CWideString> WrapPage(const char16_t* text) const;
    // Starts the first page over, takes the focus and marks the manager's alert box as showing.
    void Show();
    void SetUserData(void* userData) { m_userData = userData; }

    void Close() override {}
    bool OnMouseDown(const CUIPoint&) override { return false; }
    bool OnClick(const CUIPoint& point) override;
    bool Draw(float depth) override;
    bool OnChar(int32_t) override { return false; }
    // Select, back and the second select each take the page step; every action is used.
    bool OnAction(int32_t action) override;
    bool TakeFocus() override
    {
        m_focused = true;
        return true;
    }
    bool OnHover() override { return m_visible && m_enabled; }
    void KillFocus() override {}
    bool HitTest(const CUIPoint& point) override;
    void OnFocusGained() override {}
    UIControlType GetType() const override { return UI_CONTROL_ALERT_BOX; }

    const std::vector<std::vector<CWideString>>& GetPages() const { return m_pages; }
    const std::vector<StringHandle>& GetPageIds() const { return m_pageIds; }
    // The spoken-line file of each page in the string table, or null.
    const std::vector<const CWideString*>& GetSpeechFiles() const { return m_speechFiles; }
    const CUIRect& GetRect() const { return m_rect; }
    int32_t GetFontId() const { return m_fontId; }
    int32_t GetSpeechBubbleId() const { return m_speechBubbleId; }
    int32_t GetSpeechBubbleX() const { return m_speechBubbleX; }
    int32_t GetSpeechBubbleY() const { return m_speechBubbleY; }
    void* GetUserData() const { return m_userData; }
    uint32_t GetLinesPerBox() const { return m_linesPerBox; }
    uint32_t GetLineIndex() const { return m_lineIndex; }
    uint32_t GetCharCount() const { return m_charCount; }
    bool IsPageComplete() const { return m_pageComplete; }
    UIHandle GetPreviousFocus() const { return m_previousFocus; }

private:
    // The page shown, or null for a box without pages.
    const std::vector<CWideString>* CurrentPage() const;
    // One character (or one letter of the pilot's name) more, at the start of each Draw.
    void RevealStep();
    // Reveals the rest of the page, or dismisses the box when it is all shown.
    void PageStep();
    bool DrawFrame(float depth) const;
    void DrawContinueMarker(float depth) const;

    CUIRect m_rect;
    std::vector<std::vector<CWideString>> m_pages;
    std::vector<const CWideString*> m_speechFiles;
    std::vector<StringHandle> m_pageIds;
    int32_t m_fontId = 0;
    // Layout settings for the speaker's picture, kept and not drawn.
    int32_t m_speechBubbleId = 0;
    int32_t m_speechBubbleX = 0;
    int32_t m_speechBubbleY = 0;
    void* m_userData = nullptr;
    uint32_t m_pageIndex = 0;
    uint32_t m_lineIndex = 0;
    bool m_pageComplete = false;
    bool m_typingName = false;
    uint32_t m_charCount = 0;
    uint32_t m_nameTyped = 0;
    uint32_t m_linesPerBox = 0;
    // By handle: the control may be closed while the box shows.
    UIHandle m_previousFocus = kNoHandle;
};
