// A GL entry-point table that records every call with its arguments instead of drawing,
// so tests can check which GL calls a renderer operation issues. Draw calls also copy the
// vertices (and indices) the client arrays point at, as GL would read them.
#pragma once

#include "glentrypoints.h"
#include "renderer.h"

#include <string>
#include <vector>

struct CRecordedGLCall
{
    std::string name;
    std::vector<double> args;  // pointers record as 0
};

struct CRecordedDraw
{
    std::string call;  // "glDrawArrays" or "glDrawElements"
    GLenum mode = 0;
    std::vector<RenderVertex> vertices;
    std::vector<uint32_t> indices;
};

// Installs itself as the GL table for its lifetime. One at a time.
class CGLRecorder
{
public:
    CGLRecorder();
    ~CGLRecorder();
    CGLRecorder(const CGLRecorder&) = delete;
    CGLRecorder& operator=(const CGLRecorder&) = delete;

    void Clear();
    const std::vector<CRecordedGLCall>& Calls() const { return m_calls; }
    const std::vector<CRecordedDraw>& Draws() const { return m_draws; }
    std::vector<std::string> Names() const;
    int Count(const std::string& name) const;
    // Errors glGetError hands out next, in order (then GL_NO_ERROR).
    void QueueError(GLenum error) { m_errors.push_back(error); }

    CGLEntryPoints m_table;
    std::vector<CRecordedGLCall> m_calls;
    std::vector<CRecordedDraw> m_draws;
    std::vector<GLenum> m_errors;
    GLuint m_nextTexture = 1;
    const void* m_vertexPointer = nullptr;
};
