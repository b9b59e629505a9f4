#pragma once
// The base of every element of the skinned user interface: windows and the controls inside them.
// It holds what they share (handle, control id, the four navigation ids, the tooltip id, the
// visible, enabled and focused flags and the window that holds the control) and fixes the
// operations, in this order, through which the UI manager and the windows route mouse and keys,
// focus and drawing to each class.
#include "uitypes.h"

#include <vector>

class CUIManager;

class CUIControl
{
public:
    explicit CUIControl(UIHandle handle);
    // The manager deletes controls (DeleteControl) and moves the focus off one before it goes,
    // so a destructor never calls back into the manager with a half-destroyed control.
    virtual ~CUIControl();
    CUIControl(const CUIControl&) = delete;
    CUIControl& operator=(const CUIControl&) = delete;

    // A window runs its close callback, closes its children and deletes itself; pictures release
    // their texture; the others do nothing.
    virtual void Close() = 0;
    // The left button went down over a window; windows pass it to their children.
    virtual bool OnMouseDown(const CUIPoint& point) = 0;
    // A click; true when the control used it.
    virtual bool OnClick(const CUIPoint& point) = 0;
    // Nothing outside a window calls the next six and no window is draggable, so they are never
    // reached; they answer false unless a class says otherwise.
    virtual bool OnMouseUp(const CUIPoint& point);
    virtual bool OnBeginDrag(const CUIPoint& point, CUIWindow*& window);
    virtual bool OnEndDrag(const CUIPoint& point);
    // Draws at the UI layer's depth; false when the renderer refused a batch or a child failed.
    virtual bool Draw(float depth) = 0;
    virtual bool DrawDragOutline();
    virtual bool Move(const CUIPoint& point);
    virtual bool Reserved();
    // A typed character or an action code for the focused control; true when used.
    virtual bool OnChar(int32_t character) = 0;
    virtual bool OnAction(int32_t action) = 0;
    // The manager offers the focus; accepting sets the focused flag.
    virtual bool TakeFocus() = 0;
    // The mouse is over the control inside its window; true makes the window focus it.
    virtual bool OnHover() = 0;
    virtual void KillFocus() = 0;
    // Whether the point lies on the (visible) control.
    virtual bool HitTest(const CUIPoint& point) = 0;
    // Re-reads texts from the string table.
    virtual void ReloadText() {}
    // Runs after the focus moved here.
    virtual void OnFocusGained() = 0;
    virtual UIControlType GetType() const = 0;
    // A window unlinks the child; other controls have none.
    virtual void RemoveChild(CUIControl* child);
    // Hiding a focused control moves the focus on; hiding a window takes the focus from its
    // children and hides their tooltips.
    virtual void SetVisible(bool visible);
    // Disabling a focused control moves the focus on first.
    virtual void SetEnabled(bool enabled);

    // Hands the focus-following tooltip on to the control about to take the focus (kNoHandle:
    // to none): the old tooltip hides unless both share it, the new one shows.
    void TransferTooltip(UIHandle target) { PassTooltip(m_tooltipControlId, target); }
    // The same from a tooltip id (-1 for a control without one).
    static void PassTooltip(int32_t fromTooltipControlId, UIHandle target);

    // The control that takes the focus when navigation in a direction reaches this one: itself
    // when enabled, else the target of the control its id for that direction names, so that a
    // chain of disabled controls is skipped. A chain that ends, or that comes back to a control
    // already passed, has none (kNoHandle).
    UIHandle GetNavTargetUp() const { return GetNavTarget(&CUIControl::m_upControlId); }
    UIHandle GetNavTargetDown() const { return GetNavTarget(&CUIControl::m_downControlId); }
    UIHandle GetNavTargetLeft() const { return GetNavTarget(&CUIControl::m_leftControlId); }
    UIHandle GetNavTargetRight() const { return GetNavTarget(&CUIControl::m_rightControlId); }
    // The navigation target for an action code (4 up, 5 down, 6 left, 7 right) along the id this
    // control holds for it, as a focused control moves the focus on: kNoHandle when the id names
    // no control or the chain has no target.
    UIHandle FindNavMove(int32_t action) const;

    UIHandle GetHandle() const { return m_handle; }
    CUIWindow* GetParent() const { return m_parent; }
    int32_t GetControlId() const { return m_controlId; }
    void SetControlId(int32_t id) { m_controlId = id; }
    int32_t GetTooltipControlId() const { return m_tooltipControlId; }
    void SetTooltipControlId(int32_t id) { m_tooltipControlId = id; }
    int32_t GetUpControlId() const { return m_upControlId; }
    int32_t GetDownControlId() const { return m_downControlId; }
    int32_t GetLeftControlId() const { return m_leftControlId; }
    int32_t GetRightControlId() const { return m_rightControlId; }
    void SetUpControlId(int32_t id) { m_upControlId = id; }
    void SetDownControlId(int32_t id) { m_downControlId = id; }
    void SetLeftControlId(int32_t id) { m_leftControlId = id; }
    void SetRightControlId(int32_t id) { m_rightControlId = id; }
    bool IsVisible() const { return m_visible; }
    bool IsEnabled() const { return m_enabled; }
    bool IsFocused() const { return m_focused; }

protected:
    using NavId = int32_t CUIControl::*;
    UIHandle GetNavTarget(NavId direction) const;

    int32_t m_upControlId = -1;
    int32_t m_downControlId = -1;
    int32_t m_leftControlId = -1;
    int32_t m_rightControlId = -1;
    const UIHandle m_handle;
    CUIWindow* m_parent = nullptr;
    int32_t m_controlId = -1;
    int32_t m_tooltipControlId = -1;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_focused = false;

private:
    // The manager clears focus flags and places windows in layers; a window adopts its children.
    friend class CUIManager;
    friend class CUIWindow;
};

// A control as it was when a walk over several controls began. Code run from one of them (a
// screen's event handler) may delete others, so each is asked for by its handle before it is
// touched, never through a pointer that may have gone.
struct CUIControlRef
{
    CUIControl* m_control = nullptr;
    UIHandle m_handle = kNoHandle;

    // Whether the control is still the one in its slot.
    bool IsLive() const;
};

// The controls as they stand now, for walking while they may change.
std::vector<CUIControlRef> RefsOf(const std::vector<CUIControl*>& controls);
