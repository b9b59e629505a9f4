#include "effectlog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "console.h"
#include "dataerror.h"

void LogEffectProblem(const char* effect, const char* format, ...)
{
    if (g_pConsole == nullptr)
        return;
    char problem[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(problem, sizeof(problem), format, args);
    va_end(args);
    // The names come from the data, so the line is printed as it stands, never as a format.
    const std::string line = std::string(GetCurrentDataFile()) + ": effect \"" + (effect != nullptr ? effect : "") +
                             "\": " + problem;
    g_pConsole->PrintText(line.c_str());
}
