/*
 * Gives every control its shared behaviour. Navigation chains skip disabled controls, and hiding
 * or disabling a control moves the focus off it. Tooltips are handed from one control to the next,
 * and handle-checked references let a walk survive controls that get deleted along the way.
 * GetNavTarget resolves ids through the manager's handle table, and FindNavMove picks the id for
 * an action and starts the chain at that neighbour. The virtual defaults answer false.
 */
#include "uicontrol.h"

#include "uimanager.h"
#include "uitooltip.h"
#include "uiwindow.h"

namespace
{
// The control a tooltip id names, or null: an id of -1 or one that names no control counts as
// no tooltip.
CUIControl* FindTooltip(int32_t tooltipControlId)
{
    UIHandle handle = kNoHandle;
    // Both an id of -1 and an id the manager cannot resolve give null.
    if (tooltipControlId == -1 || g_pUIManager == nullptr || !g_pUIManager->FindHandle(tooltipControlId, handle))
        return nullptr;
    return g_pUIManager->GetControl(handle);
}

// Only tooltip controls are shown and hidden as tooltips; an id naming any other kind of
// control is left alone.
void ShowTooltip(CUIControl* tooltip)
{
    // The static_cast happens only after the type check.
    if (tooltip != nullptr && tooltip->GetType() == UI_CONTROL_TOOLTIP)
        static_cast<CUITooltip*>(tooltip)->Show();
}

void HideTooltip(CUIControl* tooltip)
{
    if (tooltip != nullptr && tooltip->GetType() == UI_CONTROL_TOOLTIP)
        static_cast<CUITooltip*>(tooltip)->Hide();
}
} // namespace

CUIControl::CUIControl(UIHandle handle) : m_handle(handle) {}

UIHandle CUIControl::GetNavTarget(NavId direction) const
{
    // Without a manager no id can be resolved, so the control alone decides.
    if (g_pUIManager == nullptr)
        return m_enabled ? m_handle : kNoHandle;
    // Followed as a loop with a record of the controls passed: ids that lead round a ring of
    // disabled controls would otherwise be followed for ever.
    std::vector<bool> visited(CUIManager::kNumHandles, false);
    const CUIControl* control = this;
    for (;;)
    {
        if (control->m_enabled)
            return control->m_handle;
        // Only handles inside the manager's table are recorded, one slot each in the visited list.
        if (control->m_handle >= 0 && control->m_handle < CUIManager::kNumHandles)
        {
            if (visited[static_cast<size_t>(control->m_handle)])
                return kNoHandle;
            visited[static_cast<size_t>(control->m_handle)] = true;
        }
        UIHandle next = kNoHandle;
        // The member pointer reads the same direction on every control passed. With A disabled
        // (down id 5), B disabled (down id 6) and C enabled, C is returned; if C's id led back to
        // A instead, A would be found visited and the result is kNoHandle.
        const int32_t id = control->*direction;
        if (id == -1 || !g_pUIManager->FindHandle(id, next))
            return kNoHandle;
        control = g_pUIManager->GetControl(next);
        if (control == nullptr)
            return kNoHandle;
    }
}

UIHandle CUIControl::FindNavMove(int32_t action) const
{
    NavId direction = nullptr;
    switch (action)
    {
    case UI_ACTION_UP: direction = &CUIControl::m_upControlId; break;
    case UI_ACTION_DOWN: direction = &CUIControl::m_downControlId; break;
    case UI_ACTION_LEFT: direction = &CUIControl::m_leftControlId; break;
    case UI_ACTION_RIGHT: direction = &CUIControl::m_rightControlId; break;
    default: return kNoHandle;
    }
    UIHandle next = kNoHandle;
    // The chain starts at the neighbour, not at this control, so the focused control never becomes
    // its own target.
    if (g_pUIManager == nullptr || this->*direction == -1 || !g_pUIManager->FindHandle(this->*direction, next))
        return kNoHandle;
    const CUIControl* control = g_pUIManager->GetControl(next);
    return control != nullptr ? control->GetNavTarget(direction) : kNoHandle;
}

CUIControl::~CUIControl() = default;

bool CUIControl::OnMouseUp(const CUIPoint&)
{
    return false;
}

bool CUIControl::OnBeginDrag(const CUIPoint&, CUIWindow*&)
{
    return false;
}

bool CUIControl::OnEndDrag(const CUIPoint&)
{
    return false;
}

bool CUIControl::DrawDragOutline()
{
    return false;
}

bool CUIControl::Move(const CUIPoint&)
{
    return false;
}

bool CUIControl::Reserved()
{
    return false;
}

void CUIControl::RemoveChild(CUIControl*) {}

void CUIControl::SetVisible(bool visible)
{
    m_visible = visible;
    // Showing needs nothing more; a focused control that is hidden gives up the focus and returns
    // without walking any children.
    if (visible || g_pUIManager == nullptr)
        return;
    if (m_focused)
    {
        g_pUIManager->SetFocus(kNoHandle);
        return;
    }
    if (GetType() != UI_CONTROL_WINDOW)
        return;
    // Moving the focus can run a screen's code, which may add or close controls.
    for (const CUIControlRef& ref : RefsOf(static_cast<CUIWindow*>(this)->GetChildren()))
    {
        // Skips children deleted by screen code that ran while an earlier child lost the focus.
        if (!ref.IsLive())
            continue;
        CUIControl* child = ref.m_control;
        if (child->IsFocused())
        {
            // The child drops its own focus state before the manager clears the focus.
            child->KillFocus();
            g_pUIManager->SetFocus(kNoHandle);
        }
        HideTooltip(FindTooltip(child->GetTooltipControlId()));
    }
}

void CUIControl::SetEnabled(bool enabled)
{
    // The focus moves away while the control is still enabled.
    if (!enabled && m_focused && g_pUIManager != nullptr)
        g_pUIManager->SetFocus(kNoHandle);
    m_enabled = enabled;
}

void CUIControl::PassTooltip(int32_t fromTooltipControlId, UIHandle target)
{
    if (g_pUIManager == nullptr)
        return;
    const CUIControl* targetControl = g_pUIManager->GetControl(target);
    CUIControl* next = targetControl != nullptr ? FindTooltip(targetControl->GetTooltipControlId()) : nullptr;
    CUIControl* own = FindTooltip(fromTooltipControlId);
    // A tooltip both controls share stays up: two buttons naming tooltip id 40 find own equal to
    // next, so the tooltip is not hidden and is shown again.
    if (own != nullptr && own != next)
        HideTooltip(own);
    ShowTooltip(next);
}

bool CUIControlRef::IsLive() const
{
    // A control deleted since the walk began fails the check, even when its slot now holds another
    // control.
    return g_pUIManager != nullptr && g_pUIManager->GetControl(m_handle) == m_control;
}

std::vector<CUIControlRef> RefsOf(const std::vector<CUIControl*>& controls)
{
    std::vector<CUIControlRef> refs;
    refs.reserve(controls.size());
    for (CUIControl* control : controls)
        refs.push_back(CUIControlRef{control, control->GetHandle()});
    return refs;
}
