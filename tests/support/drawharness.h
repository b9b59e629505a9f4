// Helpers for drawing tests: an OpenGL renderer started headless in a window of a chosen
// size, pixel read-back from its back buffer, Targa fixtures written from pixels, and a
// temporary folder that removes itself.
#pragma once

#include "oglrenderer.h"
#include "tempfolder.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes top-down 0xAARRGGBB pixels as a Targa file (creating missing folders).
bool WriteTargaFixture(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Whether two 0xRRGGBB colours differ by at most the tolerance in each channel: blending and
// filtering may round either way.
bool IsNearColour(uint32_t actual, uint32_t expected, int tolerance = 2);

// Starts a windowed renderer of width 800 or 640; Shutdown on destruction.
class CHeadlessRenderer
{
public:
    explicit CHeadlessRenderer(int32_t width = 800);
    ~CHeadlessRenderer();
    bool IsStarted() const { return m_started; }
    COGLRenderer& Get() { return m_renderer; }

    // The back-buffer pixel at (x, y), y from the top, as 0xRRGGBB.
    uint32_t ReadPixel(int32_t x, int32_t y);
    // The whole back buffer, top row first, as 0xRRGGBB values.
    std::vector<uint32_t> ReadFrame();

private:
    COGLRenderer m_renderer;
    bool m_started = false;
};
