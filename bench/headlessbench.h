// What the drawing benchmarks share: a windowed renderer started on SDL's offscreen driver, and
// a frame whose GPU work is finished before the clock stops (an offscreen swap does not wait,
// so the rasterising would otherwise be left out of the figure).
#pragma once

#include "glentrypoints.h"
#include "renderercore.h"

#include <cstdlib>

// Starts the renderer in a window with its default settings; false when no GL context can be made.
inline bool StartHeadlessRenderer(CRendererCore& renderer)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    renderer.SetDefaultSettings();
    renderer.m_vars.fullscreen = false;
    return renderer.Initialise("Orbitfall", nullptr);
}

// One frame around draw(), waited for on the GPU.
template <class Draw> void DrawFinishedFrame(CRendererCore& renderer, Draw draw)
{
    renderer.StartFrame();
    renderer.BeginScene();
    draw();
    renderer.EndScene();
    g_pGL->glFinish();
}
