#pragma once
// What the button and the image button share: a rectangle in the window's client area, the user
// data their events carry, the pressed look that a click gives, and the same answers to the
// focus, the mouse and the actions (select and back report to the screen with a sound; the four
// navigation actions move the focus along the navigation ids).
#include "uicontrol.h"

class CUIPushButton : public CUIControl
{
public:
    // A non-sticky press is drawn for this long on the UI clock.
    static constexpr uint32_t kPressedMs = 350;

    void SetUserData(void* userData) { m_userData = userData; }
    void* GetUserData() const { return m_userData; }
    const CUIRect& GetRect() const { return m_rect; }
    bool IsPressed() const { return m_pressed; }

    bool OnMouseDown(const CUIPoint&) override { return false; }
    bool OnChar(int32_t) override { return true; }
    bool OnAction(int32_t action) override;
    bool TakeFocus() override;
    bool OnHover() override;
    void KillFocus() override { m_focused = false; }
    bool HitTest(const CUIPoint& point) override;

protected:
    explicit CUIPushButton(UIHandle handle) : CUIControl(handle) {}

    // The samples the select and back actions play.
    virtual int32_t GetSelectActionSound() const = 0;
    virtual int32_t GetBackActionSound() const = 0;

    // A click: the focus comes here (its event too, even when it was here), the press toggles
    // (sticky) or starts, the sound plays and the screen hears of it. False, doing nothing, when
    // the button is hidden, disabled or in no window.
    bool Press(bool sticky, int32_t sound);
    // Drawing lets a non-sticky press end once it has been shown long enough.
    void UpdatePressed(bool sticky);
    // The colour of the frame, caption and picture in the button's state: grey when disabled,
    // full when focused (under its glow), else a shade below full.
    uint32_t GetColour() const;

    CUIRect m_rect;
    void* m_userData = nullptr;
    uint32_t m_pressTime = 0;
    bool m_pressed = false;

private:
    // The focus moves to the target along the id (with the navigate sound); the action is
    // reported in every case.
    void MoveFocus(int32_t action);
};
