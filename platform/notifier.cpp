#include "notifier.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace
{
CSystemNotifier g_systemNotifier;
std::atomic<CNotifier*> g_pNotifier{&g_systemNotifier};

// SDL can put up its own box only on a windowing system; offscreen, dummy and the like have none.
bool DriverCanShowBox(const char* driver, size_t length)
{
    return (length == 3 && strncasecmp(driver, "x11", 3) == 0) ||
           (length == 7 && strncasecmp(driver, "wayland", 7) == 0);
}

void WriteToStderr(const char* title, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", title, text);
    std::fflush(stderr);
}
} // namespace

bool CanShowSystemMessageBox()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver != nullptr && DriverCanShowBox(driver, SDL_strlen(driver));
    }
    // Before video starts, SDL would still try a box on a reachable display even when the
    // run asked for a headless driver; follow the driver the run asked for instead (its first
    // choice when it names several).
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if (wanted != nullptr && wanted[0] != '\0')
    {
        size_t length = 0;
        while (wanted[length] != '\0' && wanted[length] != ',')
            ++length;
        return DriverCanShowBox(wanted, length);
    }
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    return (display != nullptr && display[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

void CSystemNotifier::ShowMessageBox(const char* title, const char* text)
{
    title = title != nullptr ? title : "";
    text = text != nullptr ? text : "";
    // Nearly every box the game shows reports a failure, so the error style fits.
    if (CanShowSystemMessageBox() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0)
        return;
    WriteToStderr(title, text);
}

CNotifier& GetNotifier()
{
    return *g_pNotifier.load();
}

void SetNotifier(CNotifier* notifier)
{
    g_pNotifier.store(notifier != nullptr ? notifier : &g_systemNotifier);
}
