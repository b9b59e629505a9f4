// Which renderer runs: the configured one, tried twice (the second time with default
// settings), then the other one, tried the same way.
#pragma once

#include <cstdint>

class CBlock;
class CConsole;
class CRenderer;

enum : int32_t
{
    RENDERER_DIRECT3D = 0,
    RENDERER_OPENGL = 1,
};

// The renderer a configuration value of r_renderer selects: OpenGL when its first three
// characters are "ogl" in any case; anything else, empty or missing (nullptr) selects Direct3D.
int32_t ChooseRenderer(const char* value);
int32_t ChooseRenderer(const char16_t* value);

// The value written back for r_renderer: "ogl" or "d3d".
const char* GetRendererConfigName(int32_t choice);

// Makes an uninitialised renderer of a kind; nullptr when it cannot be made.
using RendererFactory = CRenderer* (*)(int32_t choice);

// The real renderers. The Direct3D renderer does not exist yet, so asking for it fails
// cleanly and start-up falls back to OpenGL.
CRenderer* MakeRenderer(int32_t choice);

// One try of one kind: make it, defaults, the configuration's settings, Initialise; when
// that fails, Shutdown, defaults only and Initialise again. On success g_pRenderer holds the
// renderer; on failure it is deleted and g_pRenderer is none.
bool TryStartRenderer(int32_t choice, const CBlock* config, const char* title, CConsole* console,
                      RendererFactory factory);

// Tries the chosen kind and then the other; choice ends as the kind that runs.
bool StartRendererWithFallback(int32_t& choice, const CBlock* config, const char* title, CConsole* console,
                               RendererFactory factory = MakeRenderer);
