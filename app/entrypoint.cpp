#include "entrypoint.h"

#include <string>

#include "application.h"
#include "appservices.h"
#include "configfile.h"
#include "diskfile.h"
#include "notifier.h"
#include "paths.h"
#include "textparse.h"
#include "userfiles.h"
#include "window.h"

bool SetWorkingFolderToExecutable()
{
    // The real executable path: the command line's text can be relative, unquoted or a link.
    std::string folder;
    if (!GetExecutablePath(folder))
        return false;
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return false;
    folder.resize(slash == 0 ? 1 : slash);
    return SetWorkingFolder(folder.c_str());
}

CommandLineAction ParseCommandLine(int argc, char** argv)
{
    if (argc < 2)
        return COMMAND_LINE_RUN;
    std::string text;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    if (StrICmp(text.c_str(), "-v") == 0)
        return COMMAND_LINE_VERSION;
    // "-c" and "-u" are accepted; nothing reads them.
    return COMMAND_LINE_RUN;
}

void ShowVersion()
{
    std::string text = "Orbitfall\n";
    text += kOrbitfallVersion;
    GetNotifier().ShowMessageBox("Orbitfall Version", text.c_str());
}

const char* CheckInstallationFolder()
{
    static const struct
    {
        const char* name;
        const char* error;
    } kChecks[] = {
        {"setup.bat", "Error during startup - code 0x80000013"},
        {"regsetup.exe", "Error during startup - code 0x80000014"},
    };
    for (const auto& check : kChecks)
        if (ResolvedPathExists(check.name))
            return check.error;
    return nullptr;
}

void RunMessageLoop()
{
    bool quit = false;
    while (!quit)
    {
        // Every waiting event first (the window layer hands them to the renderer's window
        // procedure); a frame only when none waits.
        if (PumpWindowEvent(quit))
            continue;
        if (!AppFrame())
            break;
    }
}

int OrbitfallMain(int argc, char** argv)
{
    SetWorkingFolderToExecutable();
    if (ParseCommandLine(argc, argv) == COMMAND_LINE_VERSION)
    {
        ShowVersion();
        return 0;
    }

    CreateUserFolders();
    MakeConfigWritable();

    // The event queue exists before anything starts, so a signal during start-up is not lost.
    if (!StartEventQueue())
    {
        GetNotifier().ShowMessageBox(kStartupFailureTitle, "Unspecified error during startup");
        return 1;
    }
    int exitCode = 0;
    if (!AppStartup())
    {
        exitCode = AppStartupFoundOtherInstance() ? 0 : 1;
    }
    else if (const char* error = CheckInstallationFolder())
    {
        AppShutdown();
        GetNotifier().ShowMessageBox(kStartupFailureTitle, error);
        exitCode = 1;
    }
    else
    {
        RunMessageLoop();
        AppShutdown();
    }
    StopEventQueue();
    QuitPlatformForExit();
    return exitCode;
}
