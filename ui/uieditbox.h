#pragma once
// The text-entry control of the skinned UI (the pilot name, the save name): a fixed-length field
// of printable 8-bit characters edited in overwrite mode, padded with blanks, letters typed as
// capitals, the caret an underline below the character it stands on. While it has the focus the
// game's keyboard actions are off, so that every key reaches it from the typed-key queue: Enter
// accepts, Escape cancels and restores the text it had when it got the focus, and the up and down
// arrows leave it for its neighbours. Accepting and cancelling can each move the focus on.
#include <cstdint>
#include <string>

#include "uicontrol.h"

class CUIEditBox final : public CUIControl
{
public:
    // The field holds at most this many characters; a longer length is cut to it.
    static constexpr uint32_t kMaxLength = 256;

    explicit CUIEditBox(UIHandle handle);
    // A focused box switches the game's keys back on before the focus moves on.
    ~CUIEditBox() override;

    bool Create(const CUIRect& rect, uint32_t maxLength, int32_t completedFocusControl,
                int32_t cancelledFocusControl, int32_t fontId, bool bordered, bool alphaTest, bool alphaBlend,
                void* userData);
    // The first maxLength characters, the rest of the field blanks; a character that is not
    // printable ASCII becomes a blank. The cursor and the saved text stay.
    void SetText(const char* text);
    // Units of 128 and above become blanks; at most 255 characters are taken.
    void SetTextW(const char16_t* text);
    // The field up to its first zero or its length, trailing blanks included.
    std::string GetText() const;
    uint32_t GetLength() const { return m_maxLength; }
    void SetUserData(void* userData) { m_userData = userData; }

    void Close() override {}
    bool OnMouseDown(const CUIPoint&) override { return false; }
    bool OnClick(const CUIPoint&) override { return false; }
    bool Draw(float depth) override;
    // A typed character or key of the queue: the editing keys, Enter, Escape, the arrow keys (as
    // the queue's own codes) and printable ASCII; everything else is ignored.
    bool OnChar(int32_t character) override;
    bool OnAction(int32_t action) override;
    bool TakeFocus() override;
    bool OnHover() override;
    void KillFocus() override;
    bool HitTest(const CUIPoint& point) override;
    void OnFocusGained() override {}
    UIControlType GetType() const override { return UI_CONTROL_EDIT_BOX; }

    uint32_t GetCursor() const { return m_cursor; }
    int32_t GetCompletedFocusControl() const { return m_completedFocusControl; }
    int32_t GetCancelledFocusControl() const { return m_cancelledFocusControl; }
    int32_t GetFontId() const { return m_fontId; }
    bool IsBordered() const { return m_bordered; }
    void* GetUserData() const { return m_userData; }
    // The box on the screen: its position moved by the window's client origin, its size from the
    // font's 'W' (and the border).
    CUIRect GetScreenBox() const;

private:
    // Removes the character at the position; the field's last position becomes a blank.
    void DeleteAt(uint32_t position);
    // Moves the focus to the control the id names, when one does (its tooltip along); false when
    // none does.
    bool FocusControl(int32_t controlId);
    // A typed up or down arrow: to the first enabled control along the id.
    void LeaveBy(int32_t action);
    void Accept(bool fromKey);
    void Cancel(bool fromKey);

    CUIRect m_rect;
    // One byte more than the field, so that a full field still ends with a zero.
    char m_text[kMaxLength + 1] = {};
    char m_savedText[kMaxLength + 1] = {};
    uint32_t m_maxLength = 0;
    uint32_t m_cursor = 0;
    int32_t m_completedFocusControl = -1;
    int32_t m_cancelledFocusControl = -1;
    int32_t m_fontId = 1;
    bool m_bordered = false;
    bool m_alphaTest = false;
    bool m_alphaBlend = false;
    void* m_userData = nullptr;
};
