#include "dataerror.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console.h"

void FatalDataError(const char* fileName, const char* key)
{
    const std::string line = std::string("Data error in ") + (fileName != nullptr ? fileName : "") + ": " +
                             (key != nullptr ? key : "");
    // The console writes each line through to "console.log" before it returns.
    if (g_pConsole != nullptr)
        g_pConsole->PrintText(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(nullptr);
    // Ends at once: no shutdown runs over data that is known to be broken.
    std::_Exit(kExitCodeDataError);
}
