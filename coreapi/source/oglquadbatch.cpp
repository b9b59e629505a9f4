// Drawing the batch store (one texture bind and one state set-up per batch, up to 1,020
// vertices in one GL draw), and the untextured filled rectangles.
#include "oglrenderer.h"

#include "glentrypoints.h"

#include <cassert>
#include <cstddef>

void COGLRenderer::DrawBatchStore(bool strip, uint32_t count)
{
    CGLEntryPoints& gl = *g_pGL;
    const GLenum mode = strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    const RenderVertex* store = m_batchStore.data();
    // Immediate mode sends each vertex by its own calls and sets up no client arrays.
    if (m_vars.ultraSafeRenderMethod)
    {
        gl.glBegin(mode);
        for (uint32_t i = 0; i < count; ++i)
        {
            const RenderVertex& v = store[i];
            // The colour's bytes are taken in memory order as red, green, blue and alpha, the same
            // order glColorPointer reads below, so both paths agree.
            const auto* c = reinterpret_cast<const GLubyte*>(&v.colour);
            gl.glTexCoord2f(v.u, v.v);
            gl.glColor4ub(c[0], c[1], c[2], c[3]);
            gl.glVertex3f(v.x, v.y, v.z);
        }
        gl.glEnd();
        return;
    }
    gl.glVertexPointer(4, GL_FLOAT, sizeof(RenderVertex), &store->x);
    CHECK_GL();
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(RenderVertex), &store->u);
    CHECK_GL();
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RenderVertex), &store->colour);
    CHECK_GL();
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    CHECK_GL();
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    CHECK_GL();
    gl.glEnableClientState(GL_COLOR_ARRAY);
    CHECK_GL();
    // The lock must come after the pointers are set and end before the client states are disabled;
    // it covers vertices 0 to count - 1.
    const bool lockArrays = UseCompiledArrays();
    if (lockArrays)
    {
        gl.glLockArraysEXT(0, static_cast<GLsizei>(count));
        CHECK_GL();
    }
    // The arrays stay in use, but each element is issued by its own glArrayElement inside glBegin
    // and glEnd instead of one glDrawArrays.
    if (m_vars.safeRenderMethod)
    {
        gl.glBegin(mode);
        for (uint32_t i = 0; i < count; ++i)
            gl.glArrayElement(static_cast<GLint>(i));
        gl.glEnd();
        CHECK_GL();
    }
    else
    {
        gl.glDrawArrays(mode, 0, static_cast<GLsizei>(count));
        CHECK_GL();
    }
    if (lockArrays)
    {
        gl.glUnlockArraysEXT();
        CHECK_GL();
    }
    // Disabling the arrays keeps later draws from reading client arrays that still point into the
    // batch store.
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    CHECK_GL();
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    CHECK_GL();
    gl.glDisableClientState(GL_COLOR_ARRAY);
    CHECK_GL();
}

void COGLRenderer::DrawRectCorners(int32_t x, int32_t y, uint32_t width, uint32_t height, bool alphaBlend,
                                   bool packed, uint32_t colour, float red, float green, float blue, float alpha)
{
    const CRectCorners rect = PrepareFilledRect(x, y, width, height, alphaBlend);

    CGLEntryPoints& gl = *g_pGL;
    CHECK_GL();
    // The counter catches a rectangle started inside another one's glBegin and glEnd.
    assert(m_rectNesting == 0 && "counter == 0");
    ++m_rectNesting;
    gl.glBegin(GL_TRIANGLE_STRIP);
    // The packed colour is 0xAARRGGBB: 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128.
    if (packed)
        gl.glColor4ub(static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 8),
                      static_cast<GLubyte>(colour), static_cast<GLubyte>(colour >> 24));
    else
        gl.glColor4f(red, green, blue, alpha);
    // Top-left, top-right, bottom-left and bottom-right make a strip of two triangles covering the
    // rectangle.
    gl.glVertex3f(rect.left, rect.top, 0.0f);
    gl.glVertex3f(rect.right, rect.top, 0.0f);
    gl.glVertex3f(rect.left, rect.bottom, 0.0f);
    gl.glVertex3f(rect.right, rect.bottom, 0.0f);
    gl.glEnd();
    --m_rectNesting;
    CHECK_GL();
}

void COGLRenderer::DrawRect(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t colour, bool alphaBlend)
{
    // The packed path ignores the float colour, so zeros are passed for it.
    DrawRectCorners(x, y, width, height, alphaBlend, true, colour, 0.0f, 0.0f, 0.0f, 0.0f);
}

void COGLRenderer::DrawRectRGBA(int32_t x, int32_t y, uint32_t width, uint32_t height, float red, float green,
                                float blue, float alpha, bool alphaBlend)
{
    DrawRectCorners(x, y, width, height, alphaBlend, false, 0, red, green, blue, alpha);
}
