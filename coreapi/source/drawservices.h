// What the renderer's drawing needs from services built elsewhere, behind narrow hooks:
// the processor clock the frame-time bar divides by, and the sprite manager's screen scale
// that the outline shapes multiply by. Each owner installs its hook when it starts. The
// overlays' texts draw with the user interface's font 0 (fontinterface.h).
#pragma once

#include <cstdint>

// Time-stamp cycles per microsecond measured at start-up; 0 while unknown. By default the
// system information's measurement; tests put a fixed clock in its place.
using ProcessorClockQuery = uint32_t (*)();
void SetProcessorClockQuery(ProcessorClockQuery query);
uint32_t GetProcessorClockMHz();

// Horizontal and vertical factors from the virtual 640 x 480 screen to the back buffer.
using ScreenScaleQuery = void (*)(float& x, float& y);
// nullptr (the default) derives the scale from the back-buffer size, as the sprite
// manager does.
void SetScreenScaleQuery(ScreenScaleQuery query);
void GetScreenScale(int32_t backBufferWidth, int32_t backBufferHeight, float& x, float& y);
