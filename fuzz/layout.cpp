// Runs the layout reader over arbitrary layout files: every window and control it makes from the
// file's blocks and keys, then the navigation search from each control in the four directions
// (ids in a file may lead round rings), then every typed code and action at each edit box and list
// button (whose field lengths and options come from the file), then each alert box (its pages
// wrapped or given line by line in the file) shown and stepped through, then the controls are
// destroyed.
#include "fuzzinput.h"
#include "uialertbox.h"
#include "uimanager.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

namespace
{
const char* const kInput = "fuzz_layout_work/input.txt";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    static bool ready = false;
    if (!ready)
    {
        mkdir("fuzz_layout_work", 0777);
        SetDebugOutputSink(&quiet);
        ready = true;
    }
    if (!WriteFuzzInput(kInput, data, size))
        return 0;
    // The manager makes itself g_pUIManager while it lives, as the controls reach it there.
    CUIManager ui;
    ui.LoadLayout(kInput, nullptr);
    for (UIHandle handle = 0; handle < CUIManager::kNumHandles; ++handle)
    {
        const CUIControl* control = ui.GetControl(handle);
        if (control == nullptr)
            continue;
        control->GetNavTargetUp();
        control->GetNavTargetDown();
        for (int32_t action = UI_ACTION_UP; action <= UI_ACTION_RIGHT; ++action)
            control->FindNavMove(action);
    }
    for (UIHandle handle = 0; handle < CUIManager::kNumHandles; ++handle)
    {
        CUIControl* control = ui.GetControl(handle);
        if (control == nullptr ||
            (control->GetType() != UI_CONTROL_EDIT_BOX && control->GetType() != UI_CONTROL_LIST_BUTTON))
            continue;
        // A code or action may move the focus, but destroys nothing: the control stays in its slot.
        ui.SetFocus(handle);
        for (int32_t code = 0; code < 0x200 && ui.GetControl(handle) == control; ++code)
            control->OnChar(code);
        for (int32_t action = 0; action <= UI_ACTION_SELECT2 && ui.GetControl(handle) == control; ++action)
            control->OnAction(action);
    }
    for (UIHandle handle = 0; handle < CUIManager::kNumHandles; ++handle)
    {
        CUIControl* control = ui.GetControl(handle);
        if (control == nullptr || control->GetType() != UI_CONTROL_ALERT_BOX)
            continue;
        auto* alert = static_cast<CUIAlertBox*>(control);
        alert->Show();
        alert->OnAction(UI_ACTION_SELECT);
        alert->OnAction(UI_ACTION_BACK);
    }
    ui.DestroyAllControls();
    return 0;
}
