#include "screenwindows.h"

#include <algorithm>

#include "uimanager.h"

namespace
{
// Which slots hold a control now.
std::vector<bool> TakenSlots(const CUIManager& ui)
{
    std::vector<bool> taken(CUIManager::kNumHandles, false);
    for (UIHandle handle = 0; handle < CUIManager::kNumHandles; ++handle)
        taken[static_cast<size_t>(handle)] = ui.GetControl(handle) != nullptr;
    return taken;
}
} // namespace

bool CScreenWindows::LoadLayout(const char* path, void* userData)
{
    CUIManager* ui = g_pUIManager;
    if (ui == nullptr)
        return false;
    const std::vector<bool> before = TakenSlots(*ui);
    const bool loaded = ui->LoadLayout(path, userData);
    // The layout's top-level windows are the new controls that no window holds.
    for (UIHandle handle = 0; handle < CUIManager::kNumHandles; ++handle)
    {
        CUIControl* control = ui->GetControl(handle);
        if (control != nullptr && !before[static_cast<size_t>(handle)] && control->GetParent() == nullptr &&
            control->GetType() == UI_CONTROL_WINDOW)
            m_windows.push_back(CUIControlRef{control, handle});
    }
    return loaded;
}

void CScreenWindows::Close(UIHandle& handle)
{
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                    [handle](const CUIControlRef& ref) { return ref.m_handle == handle; });
    if (found != m_windows.end())
    {
        const CUIControlRef window = *found;
        m_windows.erase(found);
        if (window.IsLive())
            g_pUIManager->CloseControl(window.m_handle);
    }
    handle = kNoHandle;
}

void CScreenWindows::CloseAll()
{
    // Closing a window runs its screen's code, which may close others of the list: each is
    // taken off before it closes.
    while (!m_windows.empty())
    {
        const CUIControlRef window = m_windows.back();
        m_windows.pop_back();
        if (window.IsLive())
            g_pUIManager->CloseControl(window.m_handle);
    }
}

int32_t CScreenWindows::CountOpen() const
{
    return static_cast<int32_t>(
        std::count_if(m_windows.begin(), m_windows.end(), [](const CUIControlRef& ref) { return ref.IsLive(); }));
}
