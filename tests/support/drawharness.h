// Helpers for drawing tests: either renderer started headless in a window of a chosen size,
// pixel read-back from its back buffer, quad vertices written as the game's quad builders
// write them for the renderer in use, Targa fixtures written from pixels, and a temporary
// folder that removes itself.
#pragma once

#include "appservices.h"
#include "d3d8renderer.h"
#include "oglrenderer.h"
#include "tempfolder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Writes top-down 0xAARRGGBB pixels as a Targa file (creating missing folders).
bool WriteTargaFixture(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Whether two 0xRRGGBB colours differ by at most the tolerance in each channel: blending and
// filtering may round either way.
bool IsNearColour(uint32_t actual, uint32_t expected, int tolerance = 2);

// Starts a windowed renderer (RENDERER_OPENGL or RENDERER_DIRECT3D) of width 800 or 640;
// Shutdown on destruction.
class CHeadlessRenderer
{
public:
    explicit CHeadlessRenderer(int32_t width = 800, int32_t kind = RENDERER_OPENGL);
    ~CHeadlessRenderer();
    bool IsStarted() const { return m_started; }
    CRendererCore& Renderer() { return *m_renderer; }
    // The renderer of the kind it was started as.
    COGLRenderer& Get() { return static_cast<COGLRenderer&>(*m_renderer); }
    CD3D8Renderer& GetD3D() { return static_cast<CD3D8Renderer&>(*m_renderer); }

    // The back-buffer pixel at (x, y), y from the top, as 0xRRGGBB.
    uint32_t ReadPixel(int32_t x, int32_t y);
    // The whole back buffer, top row first, as 0xRRGGBB values.
    std::vector<uint32_t> ReadFrame();

private:
    std::unique_ptr<CRendererCore> m_renderer;
    bool m_started = false;
};

// A vertex colour 0xAARRGGBB as the renderer reads it: kept under Direct3D (the half-pixel
// flag), red and blue exchanged under OpenGL.
uint32_t VertexColour(const CRenderer& renderer, uint32_t argb);
// What quad builders add to every corner: half a pixel up and left under Direct3D.
float CornerOffset(const CRenderer& renderer);
