#include "renderlog.h"

#include "console.h"

#include <cstdarg>
#include <cstdio>

namespace
{
CRenderLogSink* s_sink = nullptr;
} // namespace

void RenderPrint(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // The line is already formatted: the console takes it as text, never as a format.
    if (g_pConsole != nullptr)
        g_pConsole->Print("%s", line);
    if (s_sink != nullptr)
        s_sink->Line(line);
}

void SetRenderLogSink(CRenderLogSink* sink)
{
    s_sink = sink;
}
