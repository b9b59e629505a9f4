#include "fatalerror.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console.h"
#include "notifier.h"

void FatalDataError(const char* file, const char* what, const char* boxTitle, const char* boxText)
{
    const std::string line =
        std::string("Fatal data error: ") + (file != nullptr ? file : "") + ": " + (what != nullptr ? what : "");
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(line.c_str());
    else
        CConsole::AppendLogLine(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    GetNotifier().ShowMessageBox(boxTitle, boxText);
    // Nothing half-started is torn down: the services may be in any state here, and the log
    // already holds every line, since each is written and closed at once.
    std::_Exit(1);
}
