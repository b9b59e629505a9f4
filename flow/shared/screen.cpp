/*
 * Behaviour shared by every front-end page: layouts load through the host's window list with the
 * page as user data, so the UI events they raise reach that page unless its input guard is
 * running. Controls are found by id through the UI manager. One popup at a time is opened over the
 * page, and a layout that lacks a required control ends the run as a data error.
 */
#include "screen.h"

#include <string>

#include "blockfile.h"
#include "clock.h"
#include "dataerror.h"
#include "file.h"
#include "game.h"
#include "pagehost.h"
#include "renderer.h"
#include "runningservices.h"
#include "screenwindows.h"
#include "uicontrol.h"
#include "uimanager.h"

int32_t ScreenIndex(int32_t id)
{
    // Integer division drops the control's own offset: 12005 and 12000 both give slot 12.
    return id / 1000;
}

void ForgetPendingInput()
{
    if (g_pRenderer != nullptr)
        g_pRenderer->m_keyQueue.Clear();
    if (CGame* game = GetGame())
        game->GetControls()->Resync();
}

void HideMouseCursor()
{
    // The loop treats the call's return as the remaining show count and keeps lowering it until it
    // reaches zero.
    if (CShellUIManager* ui = GetUIManager())
        while (ui->ShowMouseCursor(false) > 0)
        {
        }
}

CScreen::~CScreen()
{
    // The focus is cleared before the windows close, so it is not left on one of their controls.
    if (g_pUIManager != nullptr)
        g_pUIManager->SetFocus(kNoHandle);
    CloseWindow(m_popup);
    CloseWindow(m_rootWindow);
}

void CScreen::Deactivate()
{
    // The root window is only hidden, not closed, so Activate can show it again without reloading.
    if (CUIControl* root = g_pUIManager != nullptr ? g_pUIManager->GetControl(m_rootWindow) : nullptr)
        root->SetVisible(false);
}

void CScreen::EventCallback(void* userData, int32_t controlId, int32_t event, int32_t param)
{
    auto* screen = static_cast<CScreen*>(userData);
    if (screen != nullptr && !screen->IsInputGuarded())
        screen->OnEvent(controlId, event, param);
}

void CScreen::StartInputGuard()
{
    m_inputGuardTime = GetClock().GetMilliseconds() + kInputGuardMs;
}

bool CScreen::IsInputGuarded() const
{
    // The signed difference keeps working across a wrap of the clock: with the guard at 1250, 1100
    // gives -150 and is guarded, while 1300 gives 50 and is not. The initial guard of 0 guards
    // nothing.
    return static_cast<int32_t>(GetClock().GetMilliseconds() - m_inputGuardTime) < 0;
}

void CScreen::LoadLayout(const char* path)
{
    m_frontEnd.GetScreenWindows().LoadLayout(path, this);
}

void CScreen::InstallEvents()
{
    if (g_pUIManager != nullptr)
        g_pUIManager->SetEventCallback(&CScreen::EventCallback);
}

UIHandle CScreen::FindControl(int32_t controlId)
{
    UIHandle handle = kNoHandle;
    if (g_pUIManager == nullptr || !g_pUIManager->FindHandle(controlId, handle))
        return kNoHandle;
    return handle;
}

CUIControl* CScreen::GetControl(int32_t controlId)
{
    const UIHandle handle = FindControl(controlId);
    // A handle other than kNoHandle means the UI manager was found, so it is not null here.
    return handle == kNoHandle ? nullptr : g_pUIManager->GetControl(handle);
}

void CScreen::ShowControl(int32_t controlId, bool show)
{
    if (CUIControl* control = GetControl(controlId))
        control->SetVisible(show);
}

void CScreen::EnableControl(int32_t controlId, bool enable)
{
    if (CUIControl* control = GetControl(controlId))
        control->SetEnabled(enable);
}

void CScreen::Focus(int32_t controlId)
{
    const UIHandle handle = FindControl(controlId);
    if (handle != kNoHandle)
        g_pUIManager->SetFocus(handle);
}

void CScreen::LoadRequiredLayout(const char* path, std::initializer_list<int32_t> controlIds)
{
    LoadLayout(path);
    RequireControls(path, controlIds);
}

void CScreen::RequireControls(const char* path, std::initializer_list<int32_t> controlIds)
{
    // Without a user interface nothing is shown at all, and nothing can be missing from it.
    if (g_pUIManager == nullptr)
        return;
    for (const int32_t controlId : controlIds)
    {
        if (FindControl(controlId) != kNoHandle)
            continue;
        // When the file itself is unusable, that description is reported instead of the missing
        // id.
        const std::string unusable = DescribeUnusableFile(path, kMaxBlockFileBytes);
        const std::string problem = !unusable.empty() ? unusable
                                                      : "gives no control " + std::to_string(controlId) +
                                                            ", which the game cannot be used without";
        const CDataFileScope scope(path);
        EndWithDataError(problem.c_str());
    }
}

void CScreen::OpenPopup(const char* layout, int32_t focus)
{
    // The previous popup is closed first, so the lowest control 100 found afterwards is the one
    // just loaded.
    ClosePopup();
    LoadLayout(layout);
    ShowPopup(focus);
}

void CScreen::OpenRequiredPopup(const char* layout, int32_t focus, std::initializer_list<int32_t> controlIds)
{
    ClosePopup();
    LoadLayout(layout);
    RequireControls(layout, {kPopupWindowId});
    RequireControls(layout, controlIds);
    ShowPopup(focus);
}

void CScreen::ShowPopup(int32_t focus)
{
    // When the layout gave no window, this stays kNoHandle and nothing is shown.
    m_popup = FindControl(kPopupWindowId);
    ShowControl(kPopupWindowId, true);
    if (focus != 0)
        Focus(focus);
}

void CScreen::ClosePopup()
{
    CloseWindow(m_popup);
}

void CScreen::CloseWindow(UIHandle& window)
{
    if (window == kNoHandle)
        return;
    if (CUIControl* control = g_pUIManager != nullptr ? g_pUIManager->GetControl(window) : nullptr)
        control->SetVisible(false);
    m_frontEnd.GetScreenWindows().Close(window);
}
