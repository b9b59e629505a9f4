// Shapes that build their own geometry: the trail (a textured band along a polyline whose
// colour and alpha fade from end to end) and the one-pixel outlines of a circle and a
// rotated rectangle in the virtual 640 x 480 screen.
#include "oglrenderer.h"

#include "debugoutput.h"
#include "drawservices.h"
#include "glentrypoints.h"
#include "mathutil.h"
#include "trailparams.h"
#include "vector2.h"
#include "vector3.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
const char* const kSource = "oglrenderer";

// Most segments the simple form draws: its strip of 2n triangles must stay within 340.
constexpr uint32_t kMaxSimpleSegments = 170;

// A colour component cut to an integer byte; out-of-range inputs are held to 0..255.
uint32_t CutComponent(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<uint32_t>(value);
}

// Bytes in memory order red, green, blue, alpha: what OpenGL reads from a RenderVertex.
uint32_t PackColour(const CVector3& colour, float alpha)
{
    return CutComponent(colour.x) | (CutComponent(colour.y) << 8) | (CutComponent(colour.z) << 16) |
           (CutComponent(alpha) << 24);
}

// Offset and colour of every point of a trail.
struct CTrailPoint
{
    CVector2 offset;
    uint32_t colour = 0;
};

CVector2 SegmentNormal(const CVector2* points, uint32_t i)
{
    const CVector2 d = points[i + 1] - points[i];
    CVector2 normal(d.y, -d.x);
    normal.Normalise();
    return normal;
}

// Offsets are the segment normals at the ends and the bisector at inner points, each of
// length half the width: sharp bends narrow the band.
std::vector<CTrailPoint> BuildTrailPoints(const TrailParams& p)
{
    const uint32_t n = p.segmentCount;
    std::vector<CTrailPoint> result(static_cast<size_t>(n) + 1);
    const float half = p.width * 0.5f;

    const uint32_t steps = p.fadeIn ? n - 1 : n;
    const CVector3 start = p.startColour != nullptr ? *p.startColour : CVector3(0.0f, 0.0f, 0.0f);
    const CVector3 end = p.endColour != nullptr ? *p.endColour : CVector3(0.0f, 0.0f, 0.0f);
    // With one faded-in segment there is nothing to step over.
    const float divisor = steps != 0 ? static_cast<float>(steps) : 1.0f;
    const CVector3 colourStep = steps != 0 ? (end - start) * (1.0f / divisor) : CVector3(0.0f, 0.0f, 0.0f);
    const float alphaStep = steps != 0 ? (p.endAlpha - p.startAlpha) / divisor : 0.0f;
    CVector3 colour = start;
    float alpha = p.startAlpha;

    CVector2 previousNormal;
    for (uint32_t i = 0; i <= n; ++i)
    {
        CVector2 offset;
        if (i == 0)
            offset = SegmentNormal(p.points, 0);
        else if (i == n)
            offset = previousNormal;
        else
        {
            offset = SegmentNormal(p.points, i) + previousNormal;
            offset.Normalise();
        }
        if (i < n)
            previousNormal = SegmentNormal(p.points, i);
        result[i].offset = offset * half;

        if (i == 0 && p.fadeIn)
            result[i].colour = 0;
        else
        {
            result[i].colour = PackColour(colour, alpha);
            if (i != n)
            {
                colour += colourStep;
                alpha += alphaStep;
            }
        }
    }
    return result;
}

void SetTrailVertex(RenderVertex& vertex, const CVector2& position, uint32_t colour, float u, float v)
{
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = 0.0f;
    vertex.rhw = 1.0f;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
}
} // namespace

#define CHECK_GL() CheckGLError(g_pGL->glGetError(), kSource, __LINE__)

void COGLRenderer::DrawTrail(const TrailParams& p)
{
    if (p.texture == -1 || p.segmentCount == 0 || p.points == nullptr)
        return;
    if (p.tiled)
        DrawTrailTiled(p);
    else
        DrawTrailSimple(p);
}

void COGLRenderer::DrawTrailSimple(const TrailParams& p)
{
    const uint32_t n = p.segmentCount;
    if (n > kMaxSimpleSegments)
    {
        OutputDebugText("Exceeded max generic triangle batch!\n");
        return;
    }
    const std::vector<CTrailPoint> points = BuildTrailPoints(p);
    const CVector2 view = p.viewTopLeft != nullptr ? *p.viewTopLeft : CVector2(0.0f, 0.0f);

    BeginBatch(&p.texture, p.alphaBlend, p.alphaTest, p.additive);
    RenderVertex* vertices = nullptr;
    if (!ReserveBatchVertices(2 * n + 2, vertices))
        return;
    const float vStep = 1.0f / static_cast<float>(n);
    float v = p.v;
    for (uint32_t i = 0; i <= n; ++i)
    {
        const CVector2& at = p.points[i];
        SetTrailVertex(vertices[2 * i], at - points[i].offset - view, points[i].colour, p.u, v);
        SetTrailVertex(vertices[2 * i + 1], at + points[i].offset - view, points[i].colour, p.u + 1.0f, v);
        v += vStep;
    }
    FlushBatch(true);
}

void COGLRenderer::DrawTrailTiled(const TrailParams& p)
{
    if (p.alphaBlend)
        EnableBlending(BLEND_SRC_ALPHA, BLEND_INV_SRC_ALPHA);
    else if (p.additive)
        EnableBlending(BLEND_ONE, BLEND_ONE);
    else
        DisableBlending();
    if (p.alphaTest)
        EnableAlphaTest(ALPHATEST_GREATER, 0.1f);
    else
        DisableAlphaTest();
    EnableTexturing();
    SetTextureModulate();
    SetTexture(p.texture, true);

    const std::vector<CTrailPoint> points = BuildTrailPoints(p);
    const CVector2 view = p.viewTopLeft != nullptr ? *p.viewTopLeft : CVector2(0.0f, 0.0f);

    // Each segment is its own quad of four vertices and six indices. The batch store holds
    // 255 segments, so a longer trail is drawn in pieces of at most that many.
    const uint32_t perChunk = std::min<uint32_t>(kBatchVertices / 4, kScratchIndices / 6);
    CGLEntryPoints& gl = *g_pGL;
    const bool lockArrays = UseCompiledArrays();
    for (uint32_t first = 0; first < p.segmentCount; first += perChunk)
    {
        const uint32_t count = std::min(perChunk, p.segmentCount - first);
        for (uint32_t s = 0; s < count; ++s)
        {
            const uint32_t i = first + s;
            RenderVertex* quad = &m_batchStore[4 * s];
            SetTrailVertex(quad[0], p.points[i] - points[i].offset - view, points[i].colour, p.u, p.v);
            SetTrailVertex(quad[1], p.points[i] + points[i].offset - view, points[i].colour, p.u + 1.0f, p.v);
            SetTrailVertex(quad[2], p.points[i + 1] - points[i + 1].offset - view, points[i + 1].colour, p.u,
                           p.v + 1.0f);
            SetTrailVertex(quad[3], p.points[i + 1] + points[i + 1].offset - view, points[i + 1].colour,
                           p.u + 1.0f, p.v + 1.0f);
            const uint16_t k = static_cast<uint16_t>(4 * s);
            uint16_t* index = &m_scratchIndexBuffer[6 * s];
            index[0] = k;
            index[1] = static_cast<uint16_t>(k + 1);
            index[2] = static_cast<uint16_t>(k + 2);
            index[3] = static_cast<uint16_t>(k + 2);
            index[4] = static_cast<uint16_t>(k + 1);
            index[5] = static_cast<uint16_t>(k + 3);
        }

        const RenderVertex* store = m_batchStore.data();
        gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glEnableClientState(GL_VERTEX_ARRAY);
        gl.glEnableClientState(GL_COLOR_ARRAY);
        gl.glVertexPointer(4, GL_FLOAT, sizeof(RenderVertex), &store->x);
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(RenderVertex), &store->u);
        gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RenderVertex), &store->colour);
        if (lockArrays)
            gl.glLockArraysEXT(0, static_cast<GLsizei>(4 * count));
        gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * count), GL_UNSIGNED_SHORT,
                          m_scratchIndexBuffer.data());
        CHECK_GL();
        if (lockArrays)
            gl.glUnlockArraysEXT();
        gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glDisableClientState(GL_VERTEX_ARRAY);
        gl.glDisableClientState(GL_COLOR_ARRAY);
    }
}

void COGLRenderer::DrawCircle(float x, float y, float radius, const CVector3& colour)
{
    DisableAlphaTest();
    DisableBlending();
    DisableTexturing();
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    GetScreenScale(m_vars.width, m_vars.height, scaleX, scaleY);

    CGLEntryPoints& gl = *g_pGL;
    gl.glBegin(GL_LINE_LOOP);
    gl.glColor3f(colour.x, colour.y, colour.z);
    // The first point lies straight below the centre; the points run counter-clockwise.
    float angle = 0.0f;
    for (int i = 0; i < 16; ++i)
    {
        float s = 0.0f;
        float c = 0.0f;
        SinCos(angle * 3.1415927f / 180.0f, s, c);
        gl.glVertex3f((s * radius + x) * scaleX, (c * radius + y) * scaleY, 0.0f);
        angle += 22.5f;
    }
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
    GetScreenScale(m_vars.width, m_vars.height, scaleX, scaleY);

    float s = 0.0f;
    float c = 0.0f;
    SinCos(angle, s, c);
    const CVector2 right(c * halfWidth, s * halfWidth);
    const CVector2 up(-s * halfHeight, c * halfHeight);
    const CVector2 corners[4] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};

    // GL refuses error queries between glBegin and glEnd (the query itself is an error), so
    // the outline is checked once it is complete.
    CGLEntryPoints& gl = *g_pGL;
    gl.glBegin(GL_LINE_LOOP);
    gl.glColor3f(colour.x, colour.y, colour.z);
    for (const CVector2& corner : corners)
        gl.glVertex3f(corner.x * scaleX, corner.y * scaleY, 0.0f);
    gl.glEnd();
    CHECK_GL();
}
