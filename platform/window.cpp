/*
 * Runs the SDL side of the platform layer. It starts and counts the event and video subsystems,
 * loads the GL driver once and keeps it, and remembers a fullscreen display mode. It also tracks
 * the game windows, each registered in s_windows while it exists. PumpWindowEvent takes one SDL
 * event at a time, hands its input view to the observer or the input devices, finds the window the
 * event belongs to and passes window messages to that window's handler. Video start failures are
 * kept as text for GetVideoStartFailure.
 */
#include "window.h"

#include "glentrypoints.h"
#include "scancodes.h"
#include "sdlinput.h"
#include "sdlwindow.h"
#include "utf8.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Starts minus stops; StopVideoSubsystem only lowers this count and never quits SDL's video.
int s_videoStarts = 0;
// Pairs LoadGLLibrary with UnloadGLLibrary, while s_glLibraryKept records the process-long
// SDL_GL_LoadLibrary, which is never undone.
bool s_glLibraryLoaded = false;
bool s_glLibraryKept = false;  // loaded once, kept for the process (see StopVideoSubsystem)
// Set by SetRefuseUnacceleratedFormats and read back only as ReadCurrentPixelFormat's accelerated
// field.
bool s_refuseUnaccelerated = false;
// The mode ChangeDisplayMode picked; it takes effect only when a window enters fullscreen.
bool s_haveFullscreenMode = false;
SDL_DisplayMode s_fullscreenMode = {};
// A nested show/hide count that starts at 0; the pointer shows while the count is 0 or more. One
// hide and then one show make it visible again, while two hides need two shows.
int32_t s_pointerCount = 0;
// When set, input events go to it instead of to the input devices.
InputEventObserver s_observer = nullptr;
void* s_observerUser = nullptr;
// Raw pointers to created windows: Create adds each one and Destroy removes it, and the destructor
// calls Destroy.
std::vector<CPlatformWindow*> s_windows;
std::string s_videoFailure;

CPlatformWindow* FindWindow(uint32_t windowId)
{
    for (CPlatformWindow* window : s_windows)
        if (window->GetId() == windowId)
            return window;
    return nullptr;
}

// A null handler drops the message, so events for a window without a handler go nowhere.
void Send(CWindowMessageHandler* handler, const CWindowMessage& message)
{
    if (handler != nullptr)
        handler->OnWindowMessage(message);
}

// The typed-character code a key down makes by itself (keys that give no text input).
int32_t ControlCharacterOf(SDL_Scancode scancode)
{
    // ASCII control codes, which text-input events never deliver, so the key-down path sends them
    // as characters itself.
    switch (scancode)
    {
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    default: return 0;
    }
}

// Sends every code point of UTF-8 text that fits in Latin-1 as a typed character.
void SendText(CWindowMessageHandler* handler, const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // DecodeUtf8 consumes at least the lead byte and stops at the terminator, so each pass moves
    // on and the loop ends; a malformed sequence is skipped.
    while (*p != 0)
    {
        uint32_t code = 0;
        // Keeps Latin-1 from 32 up: control codes below 32 and DEL (127) are dropped, 128 to 159
        // pass, 0xE9 is sent as 233, and anything above 255 is lost.
        if (DecodeUtf8(p, code) && code >= 32 && code <= 255 && code != 127)
        {
            CWindowMessage message;
            message.type = WindowMessageType::Character;
            message.key = static_cast<int32_t>(code);
            Send(handler, message);
        }
    }
}

} // namespace

bool StartEventQueue()
{
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

void StopEventQueue()
{
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool StartVideoSubsystem()
{
    // Only the first start initialises SDL's video; later starts just count. The failure text is
    // cleared only when a real start is tried.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        s_videoFailure.clear();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            s_videoFailure = std::string("The video system did not start: ") + SDL_GetError();
            return false;
        }
        // SDL falls back on a driver that draws nowhere when no display answers. Only a run
        // that asks for one by name (the tests, a headless measurement) may have it.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool drawsNowhere =
            driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        // A driver named in SDL_VIDEODRIVER is accepted even if it draws nowhere. Without the
        // variable, such a fallback is shut down again and reported as a failure.
        if (drawsNowhere && std::getenv("SDL_VIDEODRIVER") == nullptr)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            s_videoFailure = "No display could be reached: neither DISPLAY nor WAYLAND_DISPLAY names one that "
                             "answers (to run without a display, set SDL_VIDEODRIVER=offscreen)";
            return false;
        }
    }
    // The game decides itself what closing its window means.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Counted even when SDL's video was already running; each start is matched by one
    // StopVideoSubsystem.
    ++s_videoStarts;
    return true;
}

const char* GetVideoStartFailure()
{
    return s_videoFailure.c_str();
}

void StopVideoSubsystem()
{
    // The video subsystem and the GL driver stay loaded until the process ends: Mesa's
    // driver does not free its global state when it is unloaded, so unloading it at every
    // renderer restart would only lose that memory.
    if (s_videoStarts > 0)
        --s_videoStarts;
}

namespace
{
// Loads the GL driver once for the process: an OpenGL window made without it would load and
// unload it with every window, and Mesa's driver loses memory each time it goes.
bool KeepGLDriverLoaded()
{
    // SDL_GL_LoadLibrary is skipped once it has succeeded; a failure leaves the flag clear, so the
    // next call tries again.
    if (!s_glLibraryKept && SDL_GL_LoadLibrary(nullptr) != 0)
        return false;
    s_glLibraryKept = true;
    return true;
}
} // namespace

bool LoadGLLibrary()
{
    if (s_glLibraryLoaded)
        return true;
    // Video must be up before the driver can load. When the driver fails, the start just taken is
    // given back.
    if (!StartVideoSubsystem())
        return false;
    if (!KeepGLDriverLoaded())
    {
        StopVideoSubsystem();
        return false;
    }
    s_glLibraryLoaded = true;
    return true;
}

void UnloadGLLibrary()
{
    if (!s_glLibraryLoaded)
        return;
    // The GL entry points are cleared before the video start is given back; the driver itself
    // stays loaded.
    ClearGLEntryPoints();
    StopVideoSubsystem();
    s_glLibraryLoaded = false;
}

void QuitPlatformForExit()
{
    // While the GL driver is kept, SDL_Quit is skipped so the driver stays loaded until the
    // process ends; otherwise SDL is shut down fully.
    if (!s_glLibraryKept)
        SDL_Quit();
}

void EndProcessNow(int exitCode)
{
    // Takes every window out of fullscreen first, because _Exit runs no destructors and no atexit
    // handlers.
    for (CPlatformWindow* window : s_windows)
    {
        SDL_Window* sdlWindow = GetSDLWindow(*window);
        if (sdlWindow != nullptr && (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN) != 0)
            SDL_SetWindowFullscreen(sdlWindow, 0);
    }
    // The standard streams are flushed by hand, since _Exit need not flush them.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void SetPixelFormatAttributes(const CPixelFormat& requested)
{
    // 24 and 32 both ask for 8 bits per colour; any other depth asks for 5-6-5. Alpha is never
    // requested.
    const bool trueColour = requested.colourBits == 32 || requested.colourBits == 24;
    // Reset first so that attributes from an earlier request do not carry into this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, trueColour ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, trueColour ? 8 : 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, trueColour ? 8 : 5);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, requested.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, requested.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool ReadCurrentPixelFormat(CPixelFormat& received)
{
    // The attributes describe the current context, so without one there is nothing to read.
    if (SDL_GL_GetCurrentContext() == nullptr)
        return false;
    int red = 0, green = 0, blue = 0, depth = 0, stencil = 0;
    // A size SDL cannot report stays 0. Examples: 8-8-8 and 10-10-10 give 32, 5-6-5 sums to 16,
    // and 6-6-6 gives 18.
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    // True colour is 32 bits to the game (with or without an alpha plane), so it is kept
    // across restarts instead of being sanitised down to 16.
    if (red >= 8 && green >= 8 && blue >= 8)
        received.colourBits = 32;
    else
        received.colourBits = red + green + blue <= 16 ? 16 : red + green + blue;
    received.depthBits = depth;
    received.stencilBits = stencil;
    // Not asked of the driver: it is reported as the opposite of the refuse setting.
    received.accelerated = !s_refuseUnaccelerated;
    return true;
}

void SetRefuseUnacceleratedFormats(bool refuse)
{
    s_refuseUnaccelerated = refuse;
}

bool ChangeDisplayMode(int32_t width, int32_t height, int32_t bits)
{
    // Only display 0 is searched, and the first mode SDL lists with the exact size and enough
    // depth wins.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0)
            continue;
        // 32 is met by 24-bit modes, since an 8-8-8 mode without alpha reports 24 bits per pixel,
        // and bits of 0 or less accept any depth. The mode is only remembered here, not applied.
        if (mode.w == width && mode.h == height &&
            (bits <= 0 || static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format)) >= (bits == 32 ? 24 : bits)))
        {
            s_fullscreenMode = mode;
            s_haveFullscreenMode = true;
            return true;
        }
    }
    return false;
}

void RestoreDisplayMode()
{
    // Forgetting the mode is enough: a later fullscreen request through SetFullscreen fails until
    // ChangeDisplayMode picks a mode again.
    s_haveFullscreenMode = false;
}

bool GetDesktopSize(int32_t& width, int32_t& height)
{
    SDL_DisplayMode mode;
    // On failure both sizes are set to zero, so the caller never reads stale values.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
    {
        width = 0;
        height = 0;
        return false;
    }
    width = mode.w;
    height = mode.h;
    return true;
}

int32_t ShowPointer(bool show)
{
    // The count moves even while video is down; it is applied to SDL's cursor only while video
    // runs, and the new count is returned.
    s_pointerCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(s_pointerCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return s_pointerCount;
}

SDL_Window* GetSDLWindow(const CPlatformWindow& window)
{
    return window.m_window;
}

CPlatformWindow::~CPlatformWindow()
{
    Destroy();
}

bool CPlatformWindow::Create(const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                             bool fullscreen)
{
    // Calling Create on a live window replaces it: the old window and its context go first.
    Destroy();
    // The driver must be kept loaded before an OpenGL window exists, or SDL would load and unload
    // it along with the window.
    if (!KeepGLDriverLoaded())
        return false;
    // Made hidden; Show reveals it once the caller is ready.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    m_window = SDL_CreateWindow(title != nullptr ? title : "", x, y, width, height, flags);
    if (m_window == nullptr)
        return false;
    // A fullscreen window takes the remembered mode; if that fails, the window is removed again
    // and Create fails.
    if (fullscreen && s_haveFullscreenMode && SDL_SetWindowDisplayMode(m_window, &s_fullscreenMode) != 0)
    {
        Destroy();
        return false;
    }
    // The id lets PumpWindowEvent route SDL events to this window. Registering only after every
    // step has succeeded keeps failed windows out of the list.
    m_id = SDL_GetWindowID(m_window);
    s_windows.push_back(this);
    // A new game window is the one the player works in (the renderer counts it active too).
    NoteInputFocus(true);
    return true;
}

void CPlatformWindow::Destroy()
{
    // The context is deleted before the window it was made for.
    ReleaseGLContext();
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    // Removes at most one entry; a window that was never registered leaves the list unchanged.
    for (auto it = s_windows.begin(); it != s_windows.end(); ++it)
    {
        if (*it == this)
        {
            s_windows.erase(it);
            break;
        }
    }
    m_id = 0;
}

bool CPlatformWindow::CreateGLContext()
{
    if (m_window == nullptr)
        return false;
    // A second call reuses the context already made.
    if (m_context == nullptr)
        m_context = SDL_GL_CreateContext(m_window);
    return m_context != nullptr;
}

bool CPlatformWindow::MakeGLContextCurrent()
{
    return m_window != nullptr && m_context != nullptr && SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

void CPlatformWindow::ReleaseGLContext()
{
    if (m_context == nullptr)
        return;
    // Unbinds the context first when it is current, so the thread is not left holding a deleted
    // context.
    if (SDL_GL_GetCurrentContext() == m_context)
        SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
}

bool CPlatformWindow::SetFullscreen(bool fullscreen)
{
    if (m_window == nullptr)
        return false;
    // Entering fullscreen needs a mode from ChangeDisplayMode and applies it first; leaving
    // fullscreen needs neither.
    if (fullscreen && (!s_haveFullscreenMode || SDL_SetWindowDisplayMode(m_window, &s_fullscreenMode) != 0))
        return false;
    return SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0) == 0;
}

void CPlatformWindow::Show()
{
    if (m_window != nullptr)
        SDL_ShowWindow(m_window);
}

void CPlatformWindow::TakeFocus()
{
    if (m_window == nullptr)
        return;
    SDL_RaiseWindow(m_window);
    SDL_SetWindowInputFocus(m_window);
}

void CPlatformWindow::SwapBuffers()
{
    if (m_window != nullptr)
        SDL_GL_SwapWindow(m_window);
}

void CPlatformWindow::GetClientScreenRect(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const
{
    int x = 0, y = 0, w = 0, h = 0;
    // Without a window the rectangle is all zeros. Otherwise right and bottom lie one past the
    // last pixel: x 100 with width 640 gives right 740.
    if (m_window != nullptr)
    {
        SDL_GetWindowPosition(m_window, &x, &y);
        SDL_GetWindowSize(m_window, &w, &h);
    }
    left = x;
    top = y;
    right = x + w;
    bottom = y + h;
}

void CPlatformWindow::ConfinePointer(bool confine)
{
    if (m_window != nullptr)
        SDL_SetWindowGrab(m_window, confine ? SDL_TRUE : SDL_FALSE);
}

bool CPlatformWindow::IsPointerConfined() const
{
    // The request, which holds while the window has no focus to grab the pointer with.
    return m_window != nullptr && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_GRABBED) != 0;
}

void TranslateWindowEvent(const SDL_Event& event, CWindowMessageHandler* handler, bool& quit)
{
    CWindowMessage message;
    switch (event.type)
    {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_KEYDOWN:
    {
        // A scancode with no game code sends no KeyDown but may still send its control character.
        // Key-up events send no window message at all.
        const SDL_Scancode scancode = event.key.keysym.scancode;
        message.type = WindowMessageType::KeyDown;
        message.key = ScanCodeFromSDL(scancode);
        message.repeat = event.key.repeat != 0;
        if (message.key != 0)
            Send(handler, message);
        const int32_t character = ControlCharacterOf(scancode);
        if (character != 0)
        {
            CWindowMessage typed;
            typed.type = WindowMessageType::Character;
            typed.key = character;
            typed.repeat = message.repeat;
            Send(handler, typed);
        }
        break;
    }
    case SDL_TEXTINPUT:
        SendText(handler, event.text.text);
        break;
    case SDL_MOUSEMOTION:
        message.type = WindowMessageType::MouseMove;
        message.x = event.motion.x;
        message.y = event.motion.y;
        Send(handler, message);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Only the left and right buttons reach the window handler; the middle button is heard by
        // the input layer alone.
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
            break;
        message.type = event.type == SDL_MOUSEBUTTONDOWN ? WindowMessageType::ButtonDown : WindowMessageType::ButtonUp;
        message.button = event.button.button == SDL_BUTTON_LEFT ? MOUSE_BUTTON_LEFT : MOUSE_BUTTON_RIGHT;
        message.x = event.button.x;
        message.y = event.button.y;
        Send(handler, message);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            message.type = WindowMessageType::Activate;
            message.active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            Send(handler, message);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            message.type = WindowMessageType::Close;
            Send(handler, message);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void PostQuitRequest()
{
    // Before either subsystem has started there is no queue to push into, so the request is
    // dropped.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

bool TranslateInputEvent(const SDL_Event& event, CInputEvent& out)
{
    // Reset so that fields a case leaves untouched read as zero.
    out = CInputEvent();
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
        out.key = ScanCodeFromSDL(event.key.keysym.scancode);
        out.repeat = event.key.repeat != 0;
        return out.key != 0;
    case SDL_MOUSEMOTION:
        out.type = InputEventType::MouseMotion;
        out.dx = event.motion.xrel;
        out.dy = event.motion.yrel;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::ButtonDown : InputEventType::ButtonUp;
        switch (event.button.button)
        {
        case SDL_BUTTON_LEFT: out.button = MOUSE_BUTTON_LEFT; return true;
        case SDL_BUTTON_RIGHT: out.button = MOUSE_BUTTON_RIGHT; return true;
        case SDL_BUTTON_MIDDLE: out.button = MOUSE_BUTTON_MIDDLE; return true;
        default: return false;
        }
    case SDL_MOUSEWHEEL:
        out.type = InputEventType::Wheel;
        // A flipped wheel reports reversed values, so its sign is turned back. A purely horizontal
        // scroll gives 0 and is not reported.
        out.wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        return out.wheel != 0;
    default:
        return false;
    }
}

bool PumpWindowEvent(bool& quit)
{
    // Returns false both when no event is waiting and when SDL has not started, so a caller loops
    // until it gets false.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0)
        return false;
    // The input devices keep their own key array and mouse sums (or a test watches in their place).
    CInputEvent input;
    // Every event goes to the input side first, whichever window it belongs to, even a window that
    // is gone.
    if (TranslateInputEvent(event, input))
    {
        if (s_observer != nullptr)
            s_observer(input, s_observerUser);
        else
            NoteInputEvent(input);
    }
    // Only these event types carry a window id here; others, quit and wheel events among them,
    // keep 0.
    uint32_t windowId = 0;
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: windowId = event.key.windowID; break;
    case SDL_TEXTINPUT: windowId = event.text.windowID; break;
    case SDL_MOUSEMOTION: windowId = event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: windowId = event.button.windowID; break;
    case SDL_WINDOWEVENT: windowId = event.window.windowID; break;
    default: break;
    }
    // Events without a window (pushed by tests, or sent before the window existed) go to
    // the game window, of which there is at most one. Events of a window that is gone are
    // dropped: a video restart destroys the window, and its late focus-lost message must not
    // deactivate the new one (which would restart the video again).
    CPlatformWindow* window = FindWindow(windowId);
    if (windowId == 0 && window == nullptr && !s_windows.empty())
        window = s_windows.front();
    CWindowMessageHandler* handler = window != nullptr ? window->GetMessageHandler() : nullptr;
    // The devices follow the focus of a live game window only.
    if (window != nullptr && event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        NoteInputFocus(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    // Runs even with no handler, so a quit event still sets quit.
    TranslateWindowEvent(event, handler, quit);
    return true;
}

void SetInputEventObserver(InputEventObserver observer, void* user)
{
    // A null observer sends input back to the input devices.
    s_observer = observer;
    s_observerUser = user;
}
