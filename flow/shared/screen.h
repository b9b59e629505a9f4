// A front-end page of the game: the main menu, the zone map, the hub, the station pages, save and
// load, options, the hall of fame, the dead screen and the station menu shown during play. Each
// owns one top-level window loaded from its layout file, installs its own event handling while it
// is current, and gets one update a frame from the game-flow controller, which keeps one screen of
// each kind in a table indexed by the screen's id / 1000.
//
// A screen's own control ids are its id + 0 to 999 (the root window carries the id itself);
// popups loaded on top of it use 100 to 113. For 250 ms of real time after a screen activates it
// ignores every event, so that the press that brought it up does nothing on it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "uitypes.h"

class CPageHost;
class CUIControl;

enum ScreenId : int32_t
{
    SCREEN_IN_GAME = 1000, // the station menu during play
    SCREEN_MAIN_MENU = 2000,
    SCREEN_DEAD = 3000,
    SCREEN_ZONE_MAP = 4000,
    SCREEN_HUB = 5000,
    SCREEN_SHIP_SELECT = 6000,
    SCREEN_SHIP_CONSTRUCT = 7000,
    SCREEN_SAVE = 8000,
    SCREEN_LOAD = 9000,
    SCREEN_RESEARCH = 10000,
    SCREEN_STORES = 11000,
    SCREEN_STATION = 12000,
    SCREEN_GRAV_DRIVE = 13000, // the record card
    SCREEN_OPTIONS = 14000,
    SCREEN_CONTROLS = 15000,
    SCREEN_HALL_OF_FAME = 16000,
};

// Slots of the front end's screen table: index 0 (play) holds none.
constexpr int32_t kScreenTableSize = 17;

// The table index of a screen: its id / 1000.
int32_t ScreenIndex(int32_t id);

// What a key or button still held must not do on what comes next: type into it (the typed keys
// are emptied) or fire an action (the action bindings resync).
void ForgetPendingInput();
// Takes the mouse cursor away fully (its show count down to 0).
void HideMouseCursor();

class CScreen
{
public:
    // Events that come sooner than this after the screen activated are dropped.
    static constexpr uint32_t kInputGuardMs = 250;
    // Every popup's window carries this id.
    static constexpr int32_t kPopupWindowId = 100;

    explicit CScreen(CPageHost& frontEnd) : m_frontEnd(frontEnd) {}
    // Takes the focus away and closes the root window with its controls.
    virtual ~CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Per frame while the screen is current.
    virtual void Update() = 0;
    // Loads the layout files and hides the root window; the base loads nothing.
    virtual void Load() {}
    // Shows the root window, takes the events, focuses a control and starts the input guard.
    virtual void Activate() = 0;
    // Hides the root window.
    virtual void Deactivate();
    // True while one of the screen's own popups is open (Escape then leaves it alone).
    virtual bool IsBusy() const { return false; }
    // True while the screen reads raw keys itself (a key capture), Escape among them: the front
    // end's Escape then leaves the screen alone.
    virtual bool IsCapturingKeys() const { return false; }
    virtual void Refresh() {}

    // The event handling of whichever screen is current: the user data is the screen its layouts
    // were loaded for. Events within the input guard go nowhere.
    static void EventCallback(void* userData, int32_t controlId, int32_t event, int32_t param);

    UIHandle GetRootWindow() const { return m_rootWindow; }
    UIHandle GetPopup() const { return m_popup; }
    // Events are dropped until this real time (milliseconds).
    void SetInputGuard(uint32_t realTime) { m_inputGuardTime = realTime; }
    uint32_t GetInputGuard() const { return m_inputGuardTime; }
    // The guard starts now and runs its 250 ms.
    void StartInputGuard();
    bool IsInputGuarded() const;

protected:
    // A control event that passed the guard.
    virtual void OnEvent(int32_t controlId, int32_t event, int32_t param) = 0;

    // Loads a layout with this screen as the user data; its windows are the front end's to close
    // when play begins. A layout that cannot be read gives no controls: the screen does without.
    void LoadLayout(const char* path);
    // Loads a layout the game cannot be used without, whose screen would leave the player with
    // nothing that leads on: when the file does not give each of the controls (its window first),
    // the run ends as a data error naming the file.
    void LoadRequiredLayout(const char* path, std::initializer_list<int32_t> controlIds);
    // Makes the screen's events come here.
    void InstallEvents();
    // The lowest handle of a control with the id, or kNoHandle.
    static UIHandle FindControl(int32_t controlId);
    static CUIControl* GetControl(int32_t controlId);
    static void ShowControl(int32_t controlId, bool show);
    static void EnableControl(int32_t controlId, bool enable);
    static void Focus(int32_t controlId);
    // Opens one of the screen's popups from its layout (its window is control 100), closing the
    // one open before; focuses the control unless it is 0. A screen has one popup at a time.
    void OpenPopup(const char* layout, int32_t focus);
    // The same for a popup the game cannot be used without: its window and each of the controls
    // must come from the layout, else the run ends as a data error naming the file.
    void OpenRequiredPopup(const char* layout, int32_t focus, std::initializer_list<int32_t> controlIds);
    // Closes the open popup, if any.
    void ClosePopup();
    // Hides and closes one of the screen's windows (kNoHandle afterwards).
    void CloseWindow(UIHandle& window);

    // The front end that made the screen, as its host.
    CPageHost& m_frontEnd;
    // Our UI handle of the root window; kNoHandle until loaded.
    UIHandle m_rootWindow = kNoHandle;
    // The open popup's window, or kNoHandle.
    UIHandle m_popup = kNoHandle;
    uint32_t m_inputGuardTime = 0;

private:
    // Ends the run as a data error naming the layout when a control is not there.
    static void RequireControls(const char* path, std::initializer_list<int32_t> controlIds);
    // Shows the popup just loaded and focuses the control unless it is 0.
    void ShowPopup(int32_t focus);
};
