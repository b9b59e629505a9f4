/*
 * Implements the shared push-button behaviour, with the two action sounds left to subclasses.
 * OnAction turns select and back into manager events with a sound, and sends the four navigation
 * actions through MoveFocus. A click goes through Press, which takes the focus, sets the pressed
 * state and time, plays the sound and raises the activation last. Drawing code calls UpdatePressed
 * to clear a timed press and GetColour to pick the state colour.
 */
#include "uipushbutton.h"

#include "uibutton.h"
#include "uimanager.h"

bool CUIPushButton::OnAction(int32_t action)
{
    // With no manager there is nowhere to raise events, so every action is swallowed and still
    // returns true.
    if (g_pUIManager == nullptr)
        return true;
    switch (action)
    {
    case UI_ACTION_SELECT:
    case UI_ACTION_SELECT2:
        PlayUISound(GetSelectActionSound());
        // Both select actions raise the same activation with a 0 parameter. Back is reported as
        // input carrying its action code, not as an activation.
        g_pUIManager->RaiseEvent(m_userData, m_controlId, UI_EVENT_ACTIVATE, 0);
        break;
    case UI_ACTION_BACK:
        PlayUISound(GetBackActionSound());
        g_pUIManager->RaiseEvent(m_userData, m_controlId, UI_EVENT_INPUT, UI_ACTION_BACK);
        break;
    case UI_ACTION_UP:
    case UI_ACTION_DOWN:
    case UI_ACTION_LEFT:
    case UI_ACTION_RIGHT:
        MoveFocus(action);
        break;
    default:
        break;
    }
    // Every action returns true, including ones no case handles and navigation that found no
    // target.
    return true;
}

void CUIPushButton::MoveFocus(int32_t action)
{
    // Taken first: the focus event may reach a screen's handler that deletes this button.
    void* const userData = m_userData;
    const int32_t controlId = m_controlId;
    const UIHandle target = FindNavMove(action);
    if (target != kNoHandle)
    {
        TransferTooltip(target);
        g_pUIManager->SetFocus(target);
        PlayUISound(GetDefaultUISound(UI_SOUND_NAVIGATE));
    }
    // The copies taken above are used here, so the event is still raised after a focus change that
    // deleted this button. The action is reported even when no navigation target exists.
    g_pUIManager->RaiseEvent(userData, controlId, UI_EVENT_INPUT, action);
}

bool CUIPushButton::TakeFocus()
{
    // A refusal leaves m_focused as it was.
    if (!m_visible || !m_enabled)
        return false;
    m_focused = true;
    return true;
}

bool CUIPushButton::OnHover()
{
    return HoverWithNavigateSound(*this);
}

bool CUIPushButton::HitTest(const CUIPoint& point)
{
    // A hidden button is never hit. The rectangle is taken to screen coordinates before the test.
    return m_visible && GetScreenRect(*this, m_rect).Contains(point);
}

bool CUIPushButton::Press(bool sticky, int32_t sound)
{
    if (!m_visible || !m_enabled || m_parent == nullptr || g_pUIManager == nullptr)
        return false;
    g_pUIManager->SetFocus(m_handle);
    // A sticky press flips the state on each click (pressed becomes unpressed). A non-sticky press
    // is always set and restarts its timer.
    m_pressed = sticky ? !m_pressed : true;
    m_pressTime = g_pUIManager->GetFrameTime();
    PlayUISound(sound);
    // Last: the screen's handler may delete this button.
    g_pUIManager->RaiseEvent(m_userData, m_controlId, UI_EVENT_ACTIVATE, 0);
    return true;
}

void CUIPushButton::UpdatePressed(bool sticky)
{
    // The comparison is strict. Pressed at 1000 with kPressedMs 350, the button still shows
    // pressed at 1350 and clears from 1351.
    if (!sticky && m_pressed && g_pUIManager != nullptr && g_pUIManager->GetFrameTime() - m_pressTime > kPressedMs)
        m_pressed = false;
}

uint32_t CUIPushButton::GetColour() const
{
    // The disabled check comes before focus, so a disabled button is grey even while it is
    // focused.
    if (!m_enabled)
        return 0xFF808080u;
    // Focused, pressed or not, it is drawn in full and its frame glows with the pulse.
    return m_focused ? kFocusedColour : 0xFFF0F0F0u;
}
