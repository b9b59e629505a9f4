// The windows the front end's screens, their popups and the mission controller's chat windows
// loaded from layout files. Entering play closes them all, and only them: the console's window
// and anything else the shell made stay as they are. Each window is remembered as a reference
// (handle and control), so a slot that was emptied and taken by someone else's control is never
// mistaken for one of ours.
#pragma once

#include <vector>

#include "uicontrol.h"
#include "uitypes.h"

class CScreenWindows
{
public:
    // Loads the layout with the user data and remembers the top-level windows it made; false
    // when there is no user interface to load it into or the file cannot be read.
    bool LoadLayout(const char* path, void* userData);
    // Closes one of the windows (with its controls) and forgets it; the handle becomes kNoHandle.
    void Close(UIHandle& handle);
    // Closes every window still open.
    void CloseAll();
    // How many of the windows are still open.
    int32_t CountOpen() const;

private:
    std::vector<CUIControlRef> m_windows;
};
