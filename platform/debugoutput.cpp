#include "debugoutput.h"

#include <cstdio>
#include <mutex>

namespace
{
// One lock covers both the sink pointer and the write, so a sink can be swapped while
// another thread is writing without either seeing a half-done change.
std::mutex g_outputMutex;
CDebugOutputSink* g_pSink = nullptr;
} // namespace

void OutputDebugText(const char* text)
{
    if (text == nullptr)
        return;
    std::lock_guard<std::mutex> lock(g_outputMutex);
    if (g_pSink != nullptr)
    {
        g_pSink->Write(text);
        return;
    }
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void SetDebugOutputSink(CDebugOutputSink* sink)
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    g_pSink = sink;
}
