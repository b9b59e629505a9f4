#include "notifier.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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

// How a box process ended.
enum class BoxEnd
{
    Closed,    // the player closed the box
    NotShown,  // no box could be put up
    QuitSignal // SIGINT or SIGTERM came while it showed: the box was taken down
};

// The box process's exit code when SDL could not put up a box.
constexpr int kBoxNotShown = 3;
// How often the wait looks at the box and at the signals.
constexpr long kBoxPollNanoseconds = 10 * 1000 * 1000;

// The quit signal that came while a box showed; 0 while none has.
volatile std::sig_atomic_t g_boxQuitSignal = 0;
// In the box process: its own id, which the processes it starts check against their parent's.
pid_t g_boxProcess = 0;

extern "C" void NoteBoxQuitSignal(int number)
{
    g_boxQuitSignal = number;
}

// In a process the box process starts (SDL may put its box up in one, or run a dialog helper):
// it goes when the box process goes, so no box outlives the game.
extern "C" void DieWithBoxProcess()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != g_boxProcess)
        _exit(kBoxNotShown);
}

// The box process: it shows the box and ends when the box is closed. It dies with the game
// (PR_SET_PDEATHSIG), even when the game is killed outright, and heads a process group of its
// own, so the game can take it down with whatever SDL started for the box.
[[noreturn]] void RunBoxProcess(pid_t game, const char* title, const char* text)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != game)
        _exit(kBoxNotShown);
    setpgid(0, 0);
    g_boxProcess = getpid();
    pthread_atfork(nullptr, nullptr, &DieWithBoxProcess);
    // Nearly every box the game shows reports a failure, so the error style fits.
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
    // No exit handlers or static teardown: they belong to the game's process.
    _exit(shown == 0 ? 0 : kBoxNotShown);
}

// Takes the box process and everything in its group down and reaps it.
void TakeBoxDown(pid_t box)
{
    kill(-box, SIGKILL);
    kill(box, SIGKILL);
    while (waitpid(box, nullptr, 0) == -1 && errno == EINTR)
    {
    }
}

// Waits for the box process to end, looking at the signals every few milliseconds.
BoxEnd WaitForBox(pid_t box)
{
    for (;;)
    {
        int status = 0;
        const pid_t ended = waitpid(box, &status, WNOHANG);
        if (ended == box)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? BoxEnd::Closed : BoxEnd::NotShown;
        if (ended == -1 && errno != EINTR)
            return BoxEnd::NotShown;
        if (g_boxQuitSignal != 0)
        {
            TakeBoxDown(box);
            return BoxEnd::QuitSignal;
        }
        const timespec interval = {0, kBoxPollNanoseconds};
        nanosleep(&interval, nullptr);
    }
}

// A quit asked for before the box came: the player is not kept waiting by a box.
bool IsQuitPending()
{
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// Shows the box in a process of its own and waits for it with SIGINT and SIGTERM watched: either
// ends the wait at once and takes the box down (the box itself would ignore them, and the wait
// inside SDL would go on until the box was closed). The signal is then raised again under the
// handling it had, so the program ends as it does for that signal at any other moment.
BoxEnd ShowBoxInOwnProcess(const char* title, const char* text)
{
    struct sigaction watch = {};
    watch.sa_handler = &NoteBoxQuitSignal;
    sigemptyset(&watch.sa_mask);
    struct sigaction oldInterrupt = {};
    struct sigaction oldTerminate = {};
    g_boxQuitSignal = 0;
    // Watched before the box process exists, so no signal falls between the two.
    sigaction(SIGINT, &watch, &oldInterrupt);
    sigaction(SIGTERM, &watch, &oldTerminate);
    const pid_t game = getpid();
    std::fflush(nullptr);
    const pid_t box = fork();
    if (box == 0)
        RunBoxProcess(game, title, text);
    BoxEnd end = BoxEnd::NotShown;
    if (box > 0)
    {
        setpgid(box, box);
        end = WaitForBox(box);
    }
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGTERM, &oldTerminate, nullptr);
    const int quitSignal = g_boxQuitSignal;
    g_boxQuitSignal = 0;
    if (quitSignal != 0)
    {
        // The text the box showed is not lost with it.
        WriteToStderr(title, text);
        raise(quitSignal);
        return BoxEnd::QuitSignal;
    }
    return end;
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
    if (CanShowSystemMessageBox() && !IsQuitPending() && ShowBoxInOwnProcess(title, text) != BoxEnd::NotShown)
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
