// The game window: one window at a time, its OpenGL context, the pixel-format attributes,
// display modes and the event pump that turns the system's events into the window messages the
// renderer's window procedure handles and the input events the input layer reads. What the
// window is made of stays inside the platform layer (sdlwindow.h).
#pragma once

#include <cstdint>

struct SDL_Window;

// What a window message reports.
enum class WindowMessageType
{
    KeyDown,     // key = set-1 scan code, repeat = auto-repeated press
    Character,   // key = typed character code (Latin-1, or 8, 9, 13, 27)
    MouseMove,   // x, y = client position
    ButtonDown,  // button, x, y
    ButtonUp,    // button, x, y
    Activate,    // active = gained (true) or lost (false) the focus
    Close,       // the user asked the window to close
};

enum : int32_t
{
    MOUSE_BUTTON_LEFT = 1,
    MOUSE_BUTTON_RIGHT = 2,
};

enum : int32_t
{
    MOUSE_BUTTON_MIDDLE = 3,
};

// One window message, as handed to the window's handler.
struct CWindowMessage
{
    WindowMessageType type = WindowMessageType::KeyDown;
    int32_t key = 0;
    bool repeat = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t button = 0;
    bool active = false;
};

// Receives the messages of one window (the renderer's window procedure).
class CWindowMessageHandler
{
public:
    virtual ~CWindowMessageHandler() = default;
    virtual void OnWindowMessage(const CWindowMessage& message) = 0;
};

// Colour, depth and stencil bits of a pixel format, as asked for or as received.
struct CPixelFormat
{
    int32_t colourBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    bool accelerated = true;
};

// What the input layer hears of each event before the window's handler sees it: keys pressed and
// released by set-1 scan code, the mouse's movement, buttons and wheel.
enum class InputEventType
{
    KeyDown,     // key, repeat
    KeyUp,       // key
    MouseMotion, // dx, dy: the movement since the last motion
    ButtonDown,  // button
    ButtonUp,    // button
    Wheel,       // wheel: notches, away from the user positive
};

struct CInputEvent
{
    InputEventType type = InputEventType::KeyDown;
    int32_t key = 0;
    bool repeat = false;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t button = 0; // MOUSE_BUTTON_LEFT, _RIGHT or _MIDDLE
    int32_t wheel = 0;
};

// The input devices (sdlinput.h) hear of every input event the pump handles; a test can watch
// them in their place. Null gives them back to the devices.
using InputEventObserver = void (*)(const CInputEvent& event, void* user);
void SetInputEventObserver(InputEventObserver observer, void* user);

// Starts and stops the event queue. It exists before anything else starts, so that a signal
// during start-up is not lost.
bool StartEventQueue();
void StopEventQueue();

// Starts and stops the video subsystem; counted, so every start needs one stop. Without a
// driver named in SDL_VIDEODRIVER, a start that finds no display fails rather than running on
// the offscreen driver, where the game would play unseen.
bool StartVideoSubsystem();
// Why the last start of the video subsystem failed; empty when it did not.
const char* GetVideoStartFailure();
void StopVideoSubsystem();

// Loads the system's GL library (starting the video subsystem for it); the entry points
// are then resolved with LoadGLCoreEntryPoints. False leaves nothing loaded.
bool LoadGLLibrary();
void UnloadGLLibrary();
// Shuts the window layer down at the end of the program. Once the GL driver has been loaded,
// the video stays up for the process end to reclaim: Mesa's driver cannot be unloaded without
// losing its global state, and shutting the video down with the driver still loaded drops the
// record of it.
void QuitPlatformForExit();
// Ends the process at once with the exit code, running no destructors and no exit handlers: for
// a fatal error met while the game's objects are half built or being torn down, whose static
// teardown would reach services already gone. A fullscreen window first gives the desktop its
// own display mode back, which the system does not do for a process that simply ends.
[[noreturn]] void EndProcessNow(int exitCode);

// Sets the attributes the next window's context will ask for: 32 or 24 bits ask for
// 8/8/8, 16 (and anything else) for 5/6/5; double buffered, compatibility profile.
void SetPixelFormatAttributes(const CPixelFormat& requested);

// Reads back the pixel format of the current context: 8/8/8 reports 32 colour bits,
// 5/6/5 reports 16. Mesa's software formats count as accelerated unless a test refuses
// them with SetRefuseUnacceleratedFormats(true).
bool ReadCurrentPixelFormat(CPixelFormat& received);
void SetRefuseUnacceleratedFormats(bool refuse);

// Picks the display mode of exactly width x height for the next fullscreen window;
// false (nothing changes) when the display has no such mode.
bool ChangeDisplayMode(int32_t width, int32_t height, int32_t bits);
// Forgets the chosen mode; the desktop mode comes back when the fullscreen window goes.
void RestoreDisplayMode();
// The primary display's size; false (0 x 0) when unknown.
bool GetDesktopSize(int32_t& width, int32_t& height);

// The pointer's show count: visible while it is 0 or more. Returns the new count.
int32_t ShowPointer(bool show);

// The game window with its GL context. RAII: the destructor destroys both.
class CPlatformWindow
{
public:
    CPlatformWindow() = default;
    ~CPlatformWindow();
    CPlatformWindow(const CPlatformWindow&) = delete;
    CPlatformWindow& operator=(const CPlatformWindow&) = delete;

    // Creates a hidden OpenGL window; fullscreen uses the mode ChangeDisplayMode chose.
    bool Create(const char* title, int32_t x, int32_t y, int32_t width, int32_t height, bool fullscreen);
    void Destroy();

    bool CreateGLContext();
    bool MakeGLContextCurrent();
    // Makes no context current and deletes this window's context.
    void ReleaseGLContext();
    bool HasGLContext() const { return m_context != nullptr; }

    // Switches to the mode ChangeDisplayMode chose (true) or back to a window (false);
    // false when the display refuses.
    bool SetFullscreen(bool fullscreen);

    void Show();
    // Raises the window and gives it the keyboard focus.
    void TakeFocus();
    void SwapBuffers();
    // The client area in screen coordinates.
    void GetClientScreenRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
    // Keeps the system pointer inside the client area while set (the user interface's
    // "constrainmouse"); it takes hold whenever the window has the focus.
    void ConfinePointer(bool confine);
    bool IsPointerConfined() const;

    void SetMessageHandler(CWindowMessageHandler* handler) { m_handler = handler; }
    CWindowMessageHandler* GetMessageHandler() const { return m_handler; }
    bool IsCreated() const { return m_window != nullptr; }
    uint32_t GetId() const { return m_id; }

private:
    friend SDL_Window* GetSDLWindow(const CPlatformWindow& window);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    uint32_t m_id = 0;
    CWindowMessageHandler* m_handler = nullptr;
};

// Asks the message loop to end, as closing the program's window does: the pump reports
// quit once it reaches the request.
void PostQuitRequest();

// Handles one waiting event: the input layer hears of it, window events become messages for the
// window's handler; a quit request (also SIGINT and SIGTERM) sets quit. Returns false when no
// event waited.
bool PumpWindowEvent(bool& quit);
