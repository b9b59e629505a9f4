#pragma once
// A passive line of text inside a window, its own or the string table's: it takes no focus and
// answers no mouse. Screens change the text at run time, and may centre it on the screen.
#include "stringtable.h"
#include "uicontrol.h"
#include "widestring.h"

class CUIStaticText final : public CUIControl
{
public:
    explicit CUIStaticText(UIHandle handle);

    // A text handle of -1 keeps a copy of the text; otherwise the string table's text is drawn.
    bool Create(const CUIPoint& position, int32_t fontId, const char16_t* text, StringHandle textId);
    // The own text; the handle is forgotten.
    void SetText(const char* text);
    void SetTextW(const char16_t* text);
    // The string table's text of the handle (kept as it was when the handle has none); the own
    // text is drawn while the table's is empty.
    void SetTextId(StringHandle textId);
    void SetCentredOnScreen(bool centred) { m_centredOnScreen = centred; }
    // Screens place a result where their scene leaves room for it.
    void SetPosition(const CUIPoint& position) { m_position = position; }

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
    UIControlType GetType() const override { return UI_CONTROL_STATIC_TEXT; }

    const CUIPoint& GetPosition() const { return m_position; }
    int32_t GetFontId() const { return m_fontId; }
    StringHandle GetTextId() const { return m_textId; }
    // The text drawn: the string table's when set and not empty, else the own.
    const CWideString& GetDrawnText() const;

private:
    CUIPoint m_position;
    CWideString m_text;
    const CWideString* m_tableText = nullptr;
    StringHandle m_textId = static_cast<StringHandle>(-1);
    int32_t m_fontId = 1;
    bool m_centredOnScreen = false;
};
