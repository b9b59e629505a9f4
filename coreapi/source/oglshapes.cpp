// The OpenGL drawing of the shapes whose geometry the shared core builds: the tiled trail's
// indexed quads, and the one-pixel outlines of a circle and a rotated rectangle.
#include "oglrenderer.h"

#include "debugoutput.h"
#include "glentrypoints.h"
#include "shapegeometry.h"
#include "vector3.h"

namespace
{
// Most segments the simple form draws: its strip of 2n triangles must stay within 340.
constexpr uint32_t kMaxSimpleSegments = 170;
} // namespace


bool COGLRenderer::AcceptsTrailStrip(uint32_t segments)
{
    if (segments > kMaxSimpleSegments)
    {
        OutputDebugText("Exceeded max generic triangle batch!\n");
        return false;
    }
    return segments != 0;
}

void COGLRenderer::DrawBatchStoreIndexed(uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    // The safe drawing modes do not change this path, and the polygon counter is not raised.
    CGLEntryPoints& gl = *g_pGL;
    const RenderVertex* store = m_batchStore.data();
    const bool lockArrays = UseCompiledArrays();
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glVertexPointer(4, GL_FLOAT, sizeof(RenderVertex), &store->x);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof(RenderVertex), &store->u);
    gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RenderVertex), &store->colour);
    if (lockArrays)
        gl.glLockArraysEXT(0, static_cast<GLsizei>(vertexCount));
    gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    CHECK_GL();
    if (lockArrays)
        gl.glUnlockArraysEXT();
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
}

void COGLRenderer::DrawCircle(float x, float y, float radius, const CVector3& colour)
{
    DisableAlphaTest();
    DisableBlending();
    DisableTexturing();
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    GetShapeScale(scaleX, scaleY);

    CGLEntryPoints& gl = *g_pGL;
    gl.glBegin(GL_LINE_LOOP);
    gl.glColor3f(colour.x, colour.y, colour.z);
    for (const CVector2& point : CircleOutline(x, y, radius, scaleX, scaleY))
        gl.glVertex3f(point.x, point.y, 0.0f);
    gl.glEnd();
}

void COGLRenderer::DrawRotatedRect(const CVector2& centre, float angle, float halfWidth, float halfHeight,
                                   const CVector3& colour)
{
    DisableAlphaTest();
    DisableBlending();
    DisableTexturing();
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    GetShapeScale(scaleX, scaleY);

    // GL refuses error queries between glBegin and glEnd (the query itself is an error), so
    // the outline is checked once it is complete.
    CGLEntryPoints& gl = *g_pGL;
    gl.glBegin(GL_LINE_LOOP);
    gl.glColor3f(colour.x, colour.y, colour.z);
    for (const CVector2& corner : RotatedRectCorners(centre, angle, halfWidth, halfHeight, scaleX, scaleY))
        gl.glVertex3f(corner.x, corner.y, 0.0f);
    gl.glEnd();
    CHECK_GL();
}
