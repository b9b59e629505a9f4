#pragma once
// A one-line hint framed as a box or a speech bubble, shown when the focus reaches the control
// that names it. Once its text has been seen in full it stays 5 seconds, then fades out over 2.5
// seconds and hides itself; a text wider than the box first waits 2.5 seconds, then scrolls 2
// pixels per drawn frame until its end is in view (standing still while an alert box shows). Its
// timers run on the UI clock and only while it is drawn.
#include "stringtable.h"
#include "uicontrol.h"
#include "widestring.h"

class CUITooltip final : public CUIControl
{
public:
    static constexpr int32_t kDisplayMs = 5000;
    static constexpr int32_t kFadeMs = 2500;
    static constexpr int32_t kScrollPauseMs = 2500;
    static constexpr int32_t kScrollStep = 2;

    explicit CUITooltip(UIHandle handle);

    // A text handle of -1 keeps a copy of the text; otherwise the string table's text is shown.
    // The width of the text shown is measured here, once.
    bool Create(const CUIRect& rect, bool bordered, int32_t fontId, bool speechBubble, const char16_t* text,
                StringHandle textId);
    // Starts the timers over and shows it; a tooltip already showing goes on as it was.
    void Show();
    void Hide() { m_visible = false; }

    void Close() override {}
    bool OnMouseDown(const CUIPoint&) override { return false; }
    bool OnClick(const CUIPoint&) override { return false; }
    bool Draw(float depth) override;
    bool OnChar(int32_t) override { return false; }
    bool OnAction(int32_t) override { return false; }
    bool TakeFocus() override { return false; }
    bool OnHover() override { return false; }
    void KillFocus() override {}
    bool HitTest(const CUIPoint&) override { return false; }
    void OnFocusGained() override {}
    UIControlType GetType() const override { return UI_CONTROL_TOOLTIP; }

    // The text shown: the string table's when set, else the own.
    const CWideString& GetShownText() const { return m_tableText != nullptr ? *m_tableText : m_text; }
    // The colour frame and text are drawn in: opaque until the fade, then fading out.
    uint32_t GetColour() const;
    const CUIRect& GetRect() const { return m_rect; }
    StringHandle GetTextId() const { return m_textId; }
    int32_t GetFontId() const { return m_fontId; }
    int32_t GetTextWidth() const { return m_textWidth; }
    int32_t GetScrollOffset() const { return m_scrollOffset; }
    int32_t GetDisplayLeft() const { return m_displayLeft; }
    int32_t GetFadeLeft() const { return m_fadeLeft; }
    bool IsBordered() const { return m_bordered; }
    bool IsSpeechBubble() const { return m_speechBubble; }

private:
    // The frame in the tooltip pieces; false when the renderer refused it.
    bool DrawFrame(float depth, uint32_t colour) const;
    // Moves the scroll on by one drawn frame (waiting first, frozen while an alert box shows).
    void Scroll();

    CUIRect m_rect;
    CWideString m_text;
    const CWideString* m_tableText = nullptr;
    StringHandle m_textId = static_cast<StringHandle>(-1);
    int32_t m_fontId = 0;
    int32_t m_displayLeft = 0;
    int32_t m_fadeLeft = 0;
    uint32_t m_lastUpdate = 0;
    int32_t m_textWidth = 0;
    int32_t m_scrollOffset = 0;
    int32_t m_scrollPause = 0;
    bool m_speechBubble = false;
    bool m_scrollDone = false;
    bool m_bordered = false;
};
