/*
 * Formats file-layer messages into a 1024-byte line for the process-wide sink, or for the debugger
 * output with a line end added.
 */
#include "filelog.h"

#include "debugoutput.h"

#include <cstdarg>
#include <cstdio>

namespace
{
FileLogSink s_sink = nullptr;
} // namespace

void LogFileMessage(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line) - 1, format, args);
    va_end(args);
    // Text ends by index 1021, so the line end and terminator added below fit at 1022 and 1023.
    line[sizeof(line) - 2] = '\0';
    if (s_sink != nullptr)
    {
        s_sink(line);
        return;
    }
    size_t length = 0;
    while (line[length] != '\0')
        ++length;
    line[length] = '\n';
    line[length + 1] = '\0';
    OutputDebugText(line);
}

void SetFileLogSink(FileLogSink sink)
{
    s_sink = sink;
}
