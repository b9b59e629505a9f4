/*
 * Records a frame's triangle draws while still passing every GL call through. The CFrameCapture
 * constructor copies the live GL entry table, swaps in wrappers for texture binding, blend state,
 * enable/disable, the three client array pointers and the two draw calls, and installs the copy.
 * Each wrapper updates the one global CCaptureState and then calls the table that was live before.
 * A draw call becomes a list of triangle indices, each vertex is read from the client arrays as
 * they stand at that moment, and the result is stored with the current texture and blend state.
 * The destructor puts the earlier table back and frees the state. DrawCapturedPlain later replays
 * the stored draws.
 */
#include "framecapture.h"

#include <cstring>
#include <utility>

namespace
{
// What the GL state holds while a capture runs.
struct CCaptureState
{
    // The table that was live when the capture began. Every wrapper forwards to it, and the
    // destructor reinstalls it.
    CGLEntryPoints* m_previous = nullptr;
    // The table installed while capturing: a full copy of the previous one with nine entries
    // swapped for wrappers.
    CGLEntryPoints m_table;
    GLuint m_texture = 0;
    bool m_textured = false;
    bool m_blend = false;
    // GL's initial blend factors. The constructor overwrites them with the live values.
    GLenum m_source = GL_ONE;
    GLenum m_destination = GL_ZERO;
    // The arguments of the last pointer call for one client array. The pointer is client memory,
    // read only when a draw is recorded.
    struct CArray
    {
        GLint size = 0;
        GLenum type = 0;
        GLsizei stride = 0;
        const uint8_t* pointer = nullptr;
    } m_vertex, m_colour, m_uv;
    std::vector<CCapturedDraw> m_draws;
};

// The single capture the wrappers write to. It is null when no CFrameCapture exists.
CCaptureState* g_pCapture = nullptr;

const uint8_t* ElementOf(const CCaptureState::CArray& array, size_t index, size_t natural)
{
    // A stride of 0 means tightly packed, as in GL. With two float UVs and stride 0, element 3
    // starts at byte 24.
    const size_t stride = array.stride != 0 ? static_cast<size_t>(array.stride) : natural;
    return array.pointer + stride * index;
}

// One vertex as GL reads it from the client arrays.
CCapturedVertex ReadVertex(size_t index)
{
    const CCaptureState& s = *g_pCapture;
    CCapturedVertex vertex;
    // Only float positions are read; other types leave the default (0, 0, 0, 1). A size of 2
    // copies x and y and keeps z = 0 and w = 1.
    if (s.m_vertex.pointer != nullptr && s.m_vertex.type == GL_FLOAT)
    {
        float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        const size_t count = static_cast<size_t>(s.m_vertex.size < 4 ? s.m_vertex.size : 4);
        std::memcpy(position, ElementOf(s.m_vertex, index, count * sizeof(float)), count * sizeof(float));
        vertex.x = position[0];
        vertex.y = position[1];
        vertex.z = position[2];
        vertex.w = position[3];
    }
    // Colours are taken only as four unsigned bytes; any other format keeps the default opaque
    // white.
    if (s.m_colour.pointer != nullptr && s.m_colour.type == GL_UNSIGNED_BYTE && s.m_colour.size == 4)
        std::memcpy(vertex.rgba, ElementOf(s.m_colour, index, 4), 4);
    if (s.m_uv.pointer != nullptr && s.m_uv.type == GL_FLOAT && s.m_uv.size == 2)
    {
        float uv[2] = {};
        std::memcpy(uv, ElementOf(s.m_uv, index, sizeof uv), sizeof uv);
        vertex.u = uv[0];
        vertex.v = uv[1];
    }
    return vertex;
}

// Writes down one draw's triangles with the state they were drawn in. Draws stay as the game
// made them: the software rasteriser fills many small draws faster than one joined one, so
// joining them would measure the rasteriser, not the game.
void AddTriangles(const std::vector<size_t>& indices)
{
    CCaptureState& s = *g_pCapture;
    // Empty index lists (lines, or fewer than three strip vertices) record nothing.
    if (indices.empty())
        return;
    CCapturedDraw draw;
    draw.texture = s.m_texture;
    draw.textured = s.m_textured;
    draw.blend = s.m_blend;
    draw.source = s.m_source;
    draw.destination = s.m_destination;
    for (size_t index : indices)
        draw.vertices.push_back(ReadVertex(index));
    s.m_draws.push_back(std::move(draw));
}

// Triangle lists as they are, strips as the triangles they make; lines are left out.
std::vector<size_t> TriangleIndices(GLenum mode, const std::vector<size_t>& order)
{
    if (mode == GL_TRIANGLES)
        return std::vector<size_t>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(order.size() / 3 * 3));
    std::vector<size_t> triangles;
    if (mode == GL_TRIANGLE_STRIP)
        for (size_t i = 2; i < order.size(); ++i)
        {
            // Odd triangles swap their first two vertices so the winding stays the same. The strip
            // 0,1,2,3 gives (0,1,2) and then (2,1,3).
            const bool even = (i % 2) == 0;
            triangles.push_back(order[even ? i - 2 : i - 1]);
            triangles.push_back(order[even ? i - 1 : i - 2]);
            triangles.push_back(order[i]);
        }
    return triangles;
}

void CaptureBindTexture(GLenum target, GLuint texture)
{
    // Only the 2D target changes the recorded texture; other targets are forwarded untouched.
    if (target == GL_TEXTURE_2D)
        g_pCapture->m_texture = texture;
    g_pCapture->m_previous->glBindTexture(target, texture);
}

void CaptureBlendFunc(GLenum source, GLenum destination)
{
    g_pCapture->m_source = source;
    g_pCapture->m_destination = destination;
    g_pCapture->m_previous->glBlendFunc(source, destination);
}

void CaptureEnable(GLenum cap)
{
    if (cap == GL_BLEND)
        g_pCapture->m_blend = true;
    if (cap == GL_TEXTURE_2D)
        g_pCapture->m_textured = true;
    g_pCapture->m_previous->glEnable(cap);
}

void CaptureDisable(GLenum cap)
{
    if (cap == GL_BLEND)
        g_pCapture->m_blend = false;
    if (cap == GL_TEXTURE_2D)
        g_pCapture->m_textured = false;
    g_pCapture->m_previous->glDisable(cap);
}

void CaptureVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    g_pCapture->m_vertex = {size, type, stride, static_cast<const uint8_t*>(pointer)};
    g_pCapture->m_previous->glVertexPointer(size, type, stride, pointer);
}

void CaptureColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    g_pCapture->m_colour = {size, type, stride, static_cast<const uint8_t*>(pointer)};
    g_pCapture->m_previous->glColorPointer(size, type, stride, pointer);
}

void CaptureTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
    g_pCapture->m_uv = {size, type, stride, static_cast<const uint8_t*>(pointer)};
    g_pCapture->m_previous->glTexCoordPointer(size, type, stride, pointer);
}

void CaptureDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    std::vector<size_t> order;
    // The draw covers vertices first to first + count - 1. They are read before GL is called,
    // while the pointers still hold.
    for (GLsizei i = 0; i < count; ++i)
        order.push_back(static_cast<size_t>(first + i));
    AddTriangles(TriangleIndices(mode, order));
    g_pCapture->m_previous->glDrawArrays(mode, first, count);
}

void CaptureDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
    std::vector<size_t> order;
    for (GLsizei i = 0; i < count; ++i)
    {
        // Any index type other than unsigned int or unsigned short is read as bytes.
        if (type == GL_UNSIGNED_INT)
            order.push_back(static_cast<const GLuint*>(indices)[i]);
        else if (type == GL_UNSIGNED_SHORT)
            order.push_back(static_cast<const GLushort*>(indices)[i]);
        else
            order.push_back(static_cast<const GLubyte*>(indices)[i]);
    }
    AddTriangles(TriangleIndices(mode, order));
    g_pCapture->m_previous->glDrawElements(mode, count, type, indices);
}
} // namespace

CFrameCapture::CFrameCapture()
{
    g_pCapture = new CCaptureState;
    g_pCapture->m_previous = g_pGL;
    // Copying the whole table lets every call without a wrapper go straight to the previous
    // functions.
    g_pCapture->m_table = *g_pGL;
    CGLEntryPoints& table = g_pCapture->m_table;
    table.glBindTexture = CaptureBindTexture;
    table.glBlendFunc = CaptureBlendFunc;
    table.glEnable = CaptureEnable;
    table.glDisable = CaptureDisable;
    table.glVertexPointer = CaptureVertexPointer;
    table.glColorPointer = CaptureColorPointer;
    table.glTexCoordPointer = CaptureTexCoordPointer;
    table.glDrawArrays = CaptureDrawArrays;
    table.glDrawElements = CaptureDrawElements;
    // GL keeps its state across frames; the capture starts from what it is now.
    GLint texture = 0;
    g_pGL->glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    g_pCapture->m_texture = static_cast<GLuint>(texture);
    GLboolean on = GL_FALSE;
    g_pGL->glGetBooleanv(GL_BLEND, &on);
    g_pCapture->m_blend = on != GL_FALSE;
    g_pGL->glGetBooleanv(GL_TEXTURE_2D, &on);
    g_pCapture->m_textured = on != GL_FALSE;
    GLint factor = 0;
    g_pGL->glGetIntegerv(GL_BLEND_SRC, &factor);
    g_pCapture->m_source = static_cast<GLenum>(factor);
    g_pGL->glGetIntegerv(GL_BLEND_DST, &factor);
    g_pCapture->m_destination = static_cast<GLenum>(factor);
    // This is installed only after the queries above, so those queries go through the previous
    // table.
    SetGLEntryPoints(&table);
}

CFrameCapture::~CFrameCapture()
{
    // When the previous table is the loaded one, null is passed instead of its address. Otherwise
    // the table that was in front of this one is restored.
    SetGLEntryPoints(g_pCapture->m_previous == &GetLoadedGLEntryPoints() ? nullptr : g_pCapture->m_previous);
    delete g_pCapture;
    g_pCapture = nullptr;
}

const std::vector<CCapturedDraw>& CFrameCapture::GetDraws() const
{
    // Reads the global state, so it reflects the capture that is installed now.
    return g_pCapture->m_draws;
}

size_t CFrameCapture::GetVertexCount() const
{
    // Sums the vertices of every recorded draw; three per triangle, since strips were expanded.
    size_t count = 0;
    for (const CCapturedDraw& draw : g_pCapture->m_draws)
        count += draw.vertices.size();
    return count;
}

void DrawCapturedPlain(const std::vector<CCapturedDraw>& draws)
{
    CGLEntryPoints& gl = *g_pGL;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // Top-left origin with y pointing down, 800 by 600, matching screen coordinates.
    gl.glOrtho(0.0, 800.0, 600.0, 0.0, 0.0, -25.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_ALPHA_TEST);
    gl.glDisable(GL_CULL_FACE);
    // With modulate, each vertex colour tints its texel, as white vertices leave the texture
    // unchanged.
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (const CCapturedDraw& draw : draws)
    {
        // An empty draw would make a zero-count array call, so it is skipped.
        if (draw.vertices.empty())
            continue;
        if (draw.textured)
        {
            gl.glEnable(GL_TEXTURE_2D);
            gl.glBindTexture(GL_TEXTURE_2D, draw.texture);
        }
        else
        {
            gl.glDisable(GL_TEXTURE_2D);
        }
        if (draw.blend)
        {
            gl.glEnable(GL_BLEND);
            gl.glBlendFunc(draw.source, draw.destination);
        }
        else
        {
            gl.glDisable(GL_BLEND);
        }
        const CCapturedVertex* v = draw.vertices.data();
        // The stride is the whole struct, so all four position floats, the bytes and the UV are
        // read from one interleaved array.
        gl.glVertexPointer(4, GL_FLOAT, sizeof(CCapturedVertex), &v->x);
        gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(CCapturedVertex), v->rgba);
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(CCapturedVertex), &v->u);
        gl.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(draw.vertices.size()));
    }
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
