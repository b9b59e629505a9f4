/*
 * Two optional function-pointer hooks can override the processor clock and the screen scale.
 * Without a hook, the scale is the back buffer size over 640 by 480, so 1280 by 960 gives 2 on
 * each axis.
 */
#include "drawservices.h"

#include "sysinfo.h"

namespace
{
ProcessorClockQuery s_clockQuery = nullptr;
ScreenScaleQuery s_scaleQuery = nullptr;
} // namespace

void SetProcessorClockQuery(ProcessorClockQuery query)
{
    s_clockQuery = query;
}

uint32_t GetProcessorClockMHz()
{
    return s_clockQuery != nullptr ? s_clockQuery() : GetCPUClockMHz();
}

void SetScreenScaleQuery(ScreenScaleQuery query)
{
    s_scaleQuery = query;
}

void GetScreenScale(int32_t backBufferWidth, int32_t backBufferHeight, float& x, float& y)
{
    if (s_scaleQuery != nullptr)
    {
        s_scaleQuery(x, y);
        return;
    }
    x = static_cast<float>(backBufferWidth) / 640.0f;
    y = static_cast<float>(backBufferHeight) / 480.0f;
}
