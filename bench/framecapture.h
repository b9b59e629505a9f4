// The quads of one frame, taken while the game draws it through GL as usual, so that a benchmark
// can draw the very same quads again with a plain loop: each draw's vertices (as the renderer
// handed them to GL), its texture and its blending. The plain loop is the reference a frame of
// the game is measured against: what drawing costs without the game's own work around it.
#pragma once

#include "glentrypoints.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct CCapturedVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    uint8_t rgba[4] = {255, 255, 255, 255};
    float u = 0.0f;
    float v = 0.0f;
};

// One draw's triangles with the texture and blend state it was made under.
struct CCapturedDraw
{
    GLuint texture = 0;
    bool textured = false;
    bool blend = false;
    GLenum source = GL_ONE;
    GLenum destination = GL_ZERO;
    std::vector<CCapturedVertex> vertices;
};

// Installs itself in front of the loaded GL table while it lives: every call still reaches GL,
// and the triangle draws are written down. One at a time.
class CFrameCapture
{
public:
    CFrameCapture();
    ~CFrameCapture();
    CFrameCapture(const CFrameCapture&) = delete;
    CFrameCapture& operator=(const CFrameCapture&) = delete;

    // The draws so far, in order.
    const std::vector<CCapturedDraw>& GetDraws() const;
    size_t GetVertexCount() const;
};

// Draws the captured triangles with one array draw each, in an 800 x 600 projection, as a plain
// program would: no batching, no sprites, no game.
void DrawCapturedPlain(const std::vector<CCapturedDraw>& draws);
