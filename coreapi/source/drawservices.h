// What the renderer's drawing needs from services built elsewhere, behind narrow hooks:
// the font the diagnostic overlays print with (font 0 of the user interface), the
// processor clock the frame-time bar divides by, and the sprite manager's screen scale
// that the outline shapes multiply by. Each owner installs its hook when it starts.
#pragma once

#include <cstdint>

// Prints one line of overlay text.
class COverlayFont
{
public:
    virtual ~COverlayFont() = default;
    virtual void Print(int32_t x, int32_t y, float depth, uint32_t colour, const char* text) = 0;
};

// nullptr (the default) means no font: the text overlays are skipped.
void SetOverlayFont(COverlayFont* font);
COverlayFont* GetOverlayFont();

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
