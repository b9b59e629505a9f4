#include "renderlog.h"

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
    if (s_sink != nullptr)
        s_sink->Line(line);
}

void SetRenderLogSink(CRenderLogSink* sink)
{
    s_sink = sink;
}
