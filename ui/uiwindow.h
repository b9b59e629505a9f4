#pragma once
// The window: the top of every piece of skinned user interface. It draws itself from the skin's
// frame pieces of its style, with an optional caption bar, caption text and close box, holds its
// child controls (whose rectangles are relative to its client area), routes presses, clicks,
// hovering and typed characters to them and draws them after itself. Top-level windows sit in one
// of the UI manager's four layers; a window never moves by its caption.
#include <string>
#include <vector>

#include "uicontrol.h"

class CUIWindow : public CUIControl
{
public:
    explicit CUIWindow(UIHandle handle);
    // Children still attached (a window deleted without being closed) are let go, so none keeps
    // a pointer to it.
    ~CUIWindow() override;

    // Stores the settings and copies the caption (null for none).
    bool Create(const CUIRect& rect, bool bordered, bool hasCaption, bool clearArea, bool closeBox,
                const char* caption, bool alphaTest, bool alphaBlend, int32_t windowFrameIdx, void* userData,
                UIWindowCloseCallback onClose, UIWindowDrawCallback onDraw);
    // Replaces the caption; null leaves none.
    bool SetCaption(const char* caption);
    void SetUserData(void* userData) { m_userData = userData; }
    void SetCharCallback(UIWindowCharCallback onChar) { m_onChar = onChar; }
    // A window whose typed characters are its own callback's alone: the event callback the screens
    // install reads every event's user data as its own kind, and the console's is the console.
    void SetKeepsCharacters(bool keeps) { m_keepsCharacters = keeps; }
    void SetDummy(bool dummy) { m_dummy = dummy; }
    // Appends the control to the children and makes this window its parent.
    bool AddChild(CUIControl* control);
    // Where the children are placed: inside the border and below the caption bar.
    void GetClientRect(CUIRect& rect) const;

    void Close() override;
    bool OnMouseDown(const CUIPoint& point) override;
    bool OnClick(const CUIPoint& point) override;
    bool Draw(float depth) override;
    bool OnChar(int32_t character) override;
    bool OnAction(int32_t action) override;
    bool TakeFocus() override;
    bool OnHover() override;
    void KillFocus() override;
    bool HitTest(const CUIPoint& point) override;
    void OnFocusGained() override;
    UIControlType GetType() const override;
    void RemoveChild(CUIControl* child) override;
    // The mouse moved to the point: the first child under it that wants the hover gets the focus.
    virtual bool OnMouseMove(const CUIPoint& point);

    const CUIRect& GetRect() const { return m_rect; }
    const std::vector<CUIControl*>& GetChildren() const { return m_children; }
    const char* GetCaption() const { return m_hasCaptionText ? m_caption.c_str() : nullptr; }
    void* GetUserData() const { return m_userData; }
    bool IsDummy() const { return m_dummy; }
    int32_t GetFrameIdx() const { return m_windowFrameIdx; }
    // The UI layer that lists the window, -1 for none.
    int32_t GetLayer() const { return m_layer; }

private:
    friend class CUIManager;

    // Where the close box lies; clicks are taken from 3 pixels below the top, the box is drawn
    // from 4.
    CUIRect GetCloseBoxRect(int32_t top) const;

    CUIRect m_rect;
    std::vector<CUIControl*> m_children;
    std::string m_caption;
    bool m_hasCaptionText = false;
    void* m_userData = nullptr;
    UIWindowCloseCallback m_onClose = nullptr;
    UIWindowDrawCallback m_onDraw = nullptr;
    UIWindowCharCallback m_onChar = nullptr;
    bool m_keepsCharacters = false;
    bool m_bordered = false;
    bool m_hasCaption = false;
    bool m_clearArea = false;
    bool m_closeBox = false;
    bool m_alphaTest = false;
    bool m_alphaBlend = false;
    bool m_dummy = false;
    int32_t m_windowFrameIdx = 0;
    int32_t m_layer = -1;
    // Set while Close runs, so that a close callback closing the window again does nothing.
    bool m_closing = false;
};
