#pragma once
// The option selector of the skinned UI: one line showing the selected option between a left and
// a right arrow. Left and right (actions or a click on an arrow) step through the options, wrapping
// round when asked; select, or a click between the arrows, reports the choice. The options are the
// layout's texts or string-table entries, or the whole numbers of a range, and screens refill them
// at run time. Up and down move the focus like a button's and report when there is nowhere to go.
#include <cstdint>
#include <vector>

#include "stringtable.h"
#include "uicontrol.h"
#include "widestring.h"

class CUIListButton final : public CUIControl
{
public:
    // A number range longer than this is refused: a layout's range must not ask for millions of
    // option texts.
    static constexpr int64_t kMaxRangeOptions = 4096;

    explicit CUIListButton(UIHandle handle);

    // A number range makes the options low to high (inclusive) as decimal texts, and the texts and
    // handles given are not used; otherwise the texts become the options with the handles they came
    // from. False for a range longer than kMaxRangeOptions.
    bool Create(const CUIRect& rect, std::vector<CWideString> options, std::vector<StringHandle> optionIds,
                bool isNumberRange, int32_t low, int32_t high, bool bordered, bool centered, bool wrapAround,
                bool alphaTest, bool alphaBlend, int32_t fontId, void* userData);
    void ClearOptions();
    void AddOption(const char* text);
    void AddOptionString(const CWideString& text);
    // A copy of the string table's text of the handle (empty when it has none), with the handle.
    void AddOptionId(StringHandle handle);
    // An index past the options leaves the selection as it was.
    void SetSelection(uint32_t index);
    uint32_t GetSelection() const { return m_selection; }
    void SetUserData(void* userData) { m_userData = userData; }

    void Close() override {}
    bool OnMouseDown(const CUIPoint&) override { return false; }
    // Steps on an arrow, reports the choice between them; the focus does not move.
    bool OnClick(const CUIPoint& point) override;
    bool Draw(float depth) override;
    bool OnChar(int32_t) override { return false; }
    bool OnAction(int32_t action) override;
    bool TakeFocus() override;
    bool OnHover() override;
    void KillFocus() override;
    // The rectangle with all four edges; visibility is tested by OnClick and OnHover.
    bool HitTest(const CUIPoint& point) override;
    void OnFocusGained() override {}
    UIControlType GetType() const override { return UI_CONTROL_LIST_BUTTON; }

    size_t GetOptionCount() const { return m_options.size(); }
    const CWideString& GetOption(size_t index) const { return m_options[index]; }
    // The handle the option came from; -1 for a plain text or a number.
    StringHandle GetOptionId(size_t index) const;
    const CUIRect& GetRect() const { return m_rect; }
    int32_t GetFontId() const { return m_fontId; }
    bool IsBordered() const { return m_bordered; }
    bool IsCentered() const { return m_centered; }
    bool IsWrapAround() const { return m_wrapAround; }
    void* GetUserData() const { return m_userData; }

private:
    // An arrow's rectangle on the screen, both ends of each range inside it.
    struct CArrow
    {
        int32_t left, top, right, bottom;
        bool Contains(const CUIPoint& point) const
        {
            return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
        }
    };
    void GetArrows(const CUIRect& screen, CArrow& leftArrow, CArrow& rightArrow) const;
    void StepLeft();
    void StepRight();
    // Up or down: the focus moves to the first enabled control along the id, or the list reports
    // that it is blocked; the action is reported in every case.
    void MoveFocus(int32_t action);

    std::vector<CWideString> m_options;
    bool m_bordered = false;
    bool m_centered = false;
    bool m_wrapAround = false;
    bool m_alphaTest = false;
    bool m_alphaBlend = true;
    CUIRect m_rect;
    int32_t m_fontId = 1;
    void* m_userData = nullptr;
    uint32_t m_selection = 0;
    std::vector<StringHandle> m_optionIds;
};
