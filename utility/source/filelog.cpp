#include "filelog.h"

#include "debugoutput.h"

#include <cstdarg>
#include <cstdio>

void LogFileMessage(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line) - 1, format, args);
    va_end(args);
    line[sizeof(line) - 2] = '\0';
    size_t length = 0;
    while (line[length] != '\0')
        ++length;
    line[length] = '\n';
    line[length + 1] = '\0';
    OutputDebugText(line);
}
