/*
 * Keeps each vertex buffer as plain heap memory of RenderVertex records and draws it through
 * OpenGL in one of three ways that the renderer's settings choose. The ultra-safe way sends each
 * vertex with immediate-mode calls. The safe way walks client arrays with glArrayElement.
 * Otherwise one glDrawArrays or glDrawElements call draws everything, optionally inside
 * compiled-array locks. A caller Locks to get a writable pointer, fills it, Unlocks, then calls
 * Draw or DrawIndexed, and each draw adds its triangles to the renderer's polygon tally. The
 * renderer half makes and deletes buffers and fixes, at creation, whether a buffer uses compiled
 * arrays.
 */
#include "oglvertexbuffer.h"

#include "glentrypoints.h"
#include "oglrenderer.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace
{
// Any primitive code other than the strip draws as a plain triangle list.
GLenum PrimitiveMode(int32_t primitive)
{
    return primitive == PRIMITIVE_TRIANGLE_STRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
}

// Gives the triangles for the polygon tally. A strip of 5 gives 3. A list of 7 gives 2, because
// the leftover vertex is ignored. A strip of 0 or 1 gives 0 instead of wrapping the unsigned
// subtraction.
uint32_t TriangleCount(int32_t primitive, uint32_t count)
{
    if (primitive == PRIMITIVE_TRIANGLE_STRIP)
        return count >= 2 ? count - 2 : 0;
    return count / 3;
}
} // namespace


COGLVertexBuffer::COGLVertexBuffer(COGLRenderer& renderer, std::unique_ptr<unsigned char[]> memory, uint32_t size,
                                   int32_t mode)
    : m_renderer(renderer), m_memory(std::move(memory)), m_size(size), m_mode(mode)
{
}

const RenderVertex* COGLVertexBuffer::Vertices() const
{
    return reinterpret_cast<const RenderVertex*>(m_memory.get());
}

// A second Lock before Unlock is refused, and both draw calls refuse while locked, so GL never
// reads memory the caller is still filling. The pointer is the buffer's start, and the caller may
// write at most GetSize bytes from it.
bool COGLVertexBuffer::Lock(RenderVertex*& vertices)
{
    if (m_locked)
        return false;
    vertices = reinterpret_cast<RenderVertex*>(m_memory.get());
    m_locked = true;
    return true;
}

// Clears the flag whether or not a Lock came first.
void COGLVertexBuffer::Unlock()
{
    m_locked = false;
}

// The three arrays share one interleaved block, each stepping one whole RenderVertex from its own
// field's offset. Positions pass four floats, so rhw reaches GL as w.
void COGLVertexBuffer::SetArrayPointers() const
{
    const unsigned char* base = m_memory.get();
    g_pGL->glVertexPointer(4, GL_FLOAT, sizeof(RenderVertex), base + offsetof(RenderVertex, x));
    g_pGL->glTexCoordPointer(2, GL_FLOAT, sizeof(RenderVertex), base + offsetof(RenderVertex, u));
    g_pGL->glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RenderVertex), base + offsetof(RenderVertex, colour));
}

bool COGLVertexBuffer::Draw(int32_t primitive, uint32_t vertexCount)
{
    if (m_locked)
        return false;
    // Never read past the memory, whatever count the caller gives.
    if (vertexCount > m_size / sizeof(RenderVertex))
        vertexCount = m_size / sizeof(RenderVertex);
    // The tally uses the clamped count. With 28-byte vertices a 280-byte buffer holds 10, so a
    // request for 12 draws and counts 10, which is 3 triangles as a list.
    m_renderer.AddPolygons(TriangleCount(primitive, vertexCount));
    CGLEntryPoints& gl = *g_pGL;
    const GLenum mode = PrimitiveMode(primitive);
    const RenderVertex* vertices = Vertices();
    if (m_renderer.m_vars.ultraSafeRenderMethod)
    {
        gl.glBegin(mode);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            const RenderVertex& v = vertices[i];
            // The colour's four bytes go in memory order, the order the colour array path also
            // reads with GL_UNSIGNED_BYTE, so both paths show the same colour.
            const auto* c = reinterpret_cast<const GLubyte*>(&v.colour);
            gl.glTexCoord2f(v.u, v.v);
            gl.glColor4ub(c[0], c[1], c[2], c[3]);
            gl.glVertex4f(v.x, v.y, v.z, v.rhw);
        }
        gl.glEnd();
        return true;
    }
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    SetArrayPointers();
    // Arrays are locked only for buffers made in mode 1, and only while both entry points are
    // loaded. The lock covers vertices 0 to vertexCount-1 with the pointers just set, and the
    // unlock follows the draw.
    const bool lockArrays = m_mode == 1 && gl.glLockArraysEXT != nullptr && gl.glUnlockArraysEXT != nullptr;
    if (lockArrays)
        gl.glLockArraysEXT(0, static_cast<GLsizei>(vertexCount));
    // The safe path fetches one array element at a time inside glBegin/glEnd instead of issuing
    // one glDrawArrays call.
    if (m_renderer.m_vars.safeRenderMethod)
    {
        gl.glBegin(mode);
        for (uint32_t i = 0; i < vertexCount; ++i)
            gl.glArrayElement(static_cast<GLint>(i));
        gl.glEnd();
    }
    else
        gl.glDrawArrays(mode, 0, static_cast<GLsizei>(vertexCount));
    CHECK_GL();
    if (lockArrays)
        gl.glUnlockArraysEXT();
    // Whichever path drew, the three client states are off again when Draw returns.
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    return true;
}

// Reads element i, not byte i, at the width the size code names.
uint32_t COGLVertexBuffer::ReadIndex(int32_t indexSize, const void* indices, uint32_t i)
{
    switch (indexSize)
    {
    case INDEXSIZE_8: return static_cast<const uint8_t*>(indices)[i];
    case INDEXSIZE_32: return static_cast<const uint32_t*>(indices)[i];
    default: return static_cast<const uint16_t*>(indices)[i];
    }
}

bool COGLVertexBuffer::IndicesFit(uint32_t indexCount, int32_t indexSize, const void* indices) const
{
    // GL reads the vertices the indices name: one past the buffer reads memory it does not
    // own. The count is a GL count too.
    if (indexCount > static_cast<uint32_t>(INT32_MAX))
        return false;
    // Every index is read once before drawing. In a 10-vertex buffer a single index of 10 rejects
    // the whole call, and nothing is drawn or counted.
    const uint32_t vertices = m_size / sizeof(RenderVertex);
    for (uint32_t i = 0; i < indexCount; ++i)
        if (ReadIndex(indexSize, indices, i) >= vertices)
            return false;
    return true;
}

bool COGLVertexBuffer::DrawIndexed(int32_t primitive, uint32_t indexCount, int32_t indexSize, const void* indices)
{
    // A null index array is refused even when the count is zero.
    if (m_locked || indices == nullptr || !IndicesFit(indexCount, indexSize, indices))
        return false;
    // Polygons are counted before the ultra-safe check, so that mode counts them while drawing
    // nothing.
    m_renderer.AddPolygons(TriangleCount(primitive, indexCount));
    // The immediate-mode fallback has no indexed form: nothing is drawn.
    if (m_renderer.m_vars.ultraSafeRenderMethod)
        return false;
    CGLEntryPoints& gl = *g_pGL;
    const GLenum mode = PrimitiveMode(primitive);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    SetArrayPointers();
    if (m_renderer.m_vars.safeRenderMethod)
    {
        gl.glBegin(mode);
        for (uint32_t i = 0; i < indexCount; ++i)
        {
            gl.glArrayElement(static_cast<GLint>(ReadIndex(indexSize, indices, i)));
        }
        gl.glEnd();
    }
    else
    {
        // The GL index type follows the same size codes as ReadIndex, with 16-bit for any other
        // code.
        GLenum type = GL_UNSIGNED_SHORT;
        if (indexSize == INDEXSIZE_8)
            type = GL_UNSIGNED_BYTE;
        else if (indexSize == INDEXSIZE_32)
            type = GL_UNSIGNED_INT;
        gl.glDrawElements(mode, static_cast<GLsizei>(indexCount), type, indices);
    }
    CHECK_GL();
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    // No caller uses the result.
    return false;
}

// Turns the three client states on ahead of a run of draws. The ultra-safe mode uses no arrays and
// skips this, and EndDraw mirrors it.
void COGLVertexBuffer::BeginDraw()
{
    if (m_renderer.m_vars.ultraSafeRenderMethod)
        return;
    g_pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    g_pGL->glEnableClientState(GL_VERTEX_ARRAY);
    g_pGL->glEnableClientState(GL_COLOR_ARRAY);
}

void COGLVertexBuffer::EndDraw()
{
    if (m_renderer.m_vars.ultraSafeRenderMethod)
        return;
    g_pGL->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    g_pGL->glDisableClientState(GL_VERTEX_ARRAY);
    g_pGL->glDisableClientState(GL_COLOR_ARRAY);
}

// The renderer's side: making and releasing buffers, and the restart steps.

bool COGLRenderer::UseCompiledArrays() const
{
    // Compiled arrays need the renderer's own flag, the disableCVA setting off, and both extension
    // entry points loaded.
    return m_useCVA && !m_vars.disableCVA && g_pGL->glLockArraysEXT != nullptr && g_pGL->glUnlockArraysEXT != nullptr;
}

bool COGLRenderer::StartVertexBufferManager()
{
    // Bit 0 makes buffers created from now on compiled-array buffers. A buffer keeps the mode it
    // was made with.
    if (UseCompiledArrays())
        m_vertexBufferFlags |= 1u;
    return true;
}

void COGLRenderer::StopVertexBufferManager()
{
    // The buffers are plain memory that their owners release.
}

void COGLRenderer::ReleaseVertexBuffersForRestart()
{
    // Plain memory survives the restart with its contents.
}

bool COGLRenderer::RestoreVertexBuffers()
{
    // The check runs again after a restart, before the vertex buffer restart callbacks.
    if (UseCompiledArrays())
        m_vertexBufferFlags |= 1u;
    RunVertexBufferRestartCallbacks();
    return true;
}

bool COGLRenderer::CreateVertexBuffer(uint32_t size, CVertexBuffer*& buffer)
{
    // A zero size is refused. Both allocations use nothrow new, so running out of memory returns
    // false instead of throwing, and buffer is left untouched on every failure.
    if (size == 0)
        return false;
    std::unique_ptr<unsigned char[]> memory(new (std::nothrow) unsigned char[size]);
    if (!memory)
        return false;
    // If the object cannot be made, the unique_ptr frees the memory on return. On success the
    // object owns it.
    auto* made = new (std::nothrow) COGLVertexBuffer(*this, std::move(memory), size, (m_vertexBufferFlags & 1u) != 0 ? 1 : 0);
    if (made == nullptr)
        return false;
    buffer = made;
    return true;
}

void COGLRenderer::ReleaseVertexBuffer(CVertexBuffer* buffer)
{
    // Deleting a null buffer does nothing.
    delete buffer;
}
