// Projections and the few pipeline states the 2-D drawing needs. States apply at once;
// cached flags skip the GL calls when a state is already set, since the batch and the
// sprite pass set the same states many times per frame.
#include "oglrenderer.h"

#include "glentrypoints.h"

namespace
{
bool MapBlendFactor(BlendFactor factor, GLenum& out)
{
    switch (factor)
    {
    case BLEND_ZERO: out = GL_ZERO; return true;
    case BLEND_ONE: out = GL_ONE; return true;
    case BLEND_SRC_ALPHA: out = GL_SRC_ALPHA; return true;
    case BLEND_INV_SRC_ALPHA: out = GL_ONE_MINUS_SRC_ALPHA; return true;
    }
    return false;
}

bool MapAlphaFunc(AlphaTestFunc func, GLenum& out)
{
    switch (func)
    {
    case ALPHATEST_EQUAL: out = GL_EQUAL; return true;
    case ALPHATEST_LESS: out = GL_LESS; return true;
    case ALPHATEST_LESS_EQUAL: out = GL_LEQUAL; return true;
    case ALPHATEST_GREATER: out = GL_GREATER; return true;
    case ALPHATEST_GREATER_EQUAL: out = GL_GEQUAL; return true;
    }
    return false;
}
} // namespace


void COGLRenderer::SetFrustum(float x0, float x1, float y0, float y1, float zNear, float zFar)
{
    // Eye space looks along +z (w = z), x0 at the left, y0 at the top of the viewport.
    GLfloat m[16] = {};
    m[0] = 2.0f * zNear / (x1 - x0);
    m[5] = 2.0f * zNear / (y0 - y1);
    m[8] = -(x1 + x0) / (x1 - x0);
    m[9] = -(y0 + y1) / (y0 - y1);
    m[10] = (zFar + zNear) / (zFar - zNear);
    m[11] = 1.0f;
    m[14] = -(2.0f * zFar * zNear) / (zFar - zNear);
    g_pGL->glMatrixMode(GL_PROJECTION);
    CHECK_GL();
    g_pGL->glLoadMatrixf(m);
    CHECK_GL();
}

void COGLRenderer::SetFullViewport()
{
    g_pGL->glViewport(0, 0, m_vars.width, m_vars.height);
    CHECK_GL();
}

void COGLRenderer::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Callers count y from the top; GL counts from the bottom.
    g_pGL->glViewport(x, m_vars.height - y - height, width, height);
    CHECK_GL();
}

void COGLRenderer::SetPerspective(int32_t width, int32_t height)
{
    if (height == 0)
        height = 1;
    g_pGL->glMatrixMode(GL_PROJECTION);
    CHECK_GL();
    g_pGL->glLoadIdentity();
    CHECK_GL();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    SetFrustum(-1.0f, 1.0f, 1.0f / aspect, -1.0f / aspect, 1.0f, 25.0f);
    g_pGL->glMatrixMode(GL_MODELVIEW);
    CHECK_GL();
    g_pGL->glLoadIdentity();
    CHECK_GL();
}

void COGLRenderer::SetOrtho(int32_t x0, int32_t y0, int32_t x1, int32_t y1, float zNear, float zFar)
{
    g_pGL->glMatrixMode(GL_PROJECTION);
    CHECK_GL();
    g_pGL->glLoadIdentity();
    CHECK_GL();
    g_pGL->glOrtho(x0, x1, y1, y0, zNear, zFar);
    CHECK_GL();
    g_pGL->glMatrixMode(GL_MODELVIEW);
    CHECK_GL();
    g_pGL->glLoadIdentity();
    CHECK_GL();
}

void COGLRenderer::Set2DView(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // One unit per pixel with y growing downward; vertex z 0 is near and 25 far.
    SetOrtho(x0, y0, x1, y1, 0.0f, -25.0f);
}

void COGLRenderer::EnableTexturing()
{
    if (m_texturing)
        return;
    g_pGL->glEnable(GL_TEXTURE_2D);
    CHECK_GL();
    m_texturing = true;
}

void COGLRenderer::DisableTexturing()
{
    if (!m_texturing)
        return;
    g_pGL->glDisable(GL_TEXTURE_2D);
    CHECK_GL();
    m_texturing = false;
}

void COGLRenderer::SetTextureModulate()
{
    if (!(m_modulate && !m_alphaMask))
    {
        g_pGL->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        CHECK_GL();
    }
    m_modulate = true;
    m_alphaMask = false;
}

void COGLRenderer::SetTextureDecal()
{
    if (m_modulate || m_alphaMask)
    {
        g_pGL->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
        CHECK_GL();
    }
    m_modulate = false;
    m_alphaMask = false;
}

void COGLRenderer::SetTextureAlphaMask()
{
    if (!m_alphaMask)
    {
        // Colour from the vertex, alpha from the texture (flashing sprites).
        CGLEntryPoints& gl = *g_pGL;
        if (m_hasCombine)
        {
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PRIMARY_COLOR_ARB);
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA_ARB, GL_TEXTURE);
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_REPLACE);
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_REPLACE);
        }
        else
            gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    m_modulate = false;
    m_alphaMask = true;
}

void COGLRenderer::EnableBlending(BlendFactor source, BlendFactor destination)
{
    // Codes outside the table leave the blend function as it was.
    GLenum glSource = GL_ONE;
    GLenum glDestination = GL_ZERO;
    const bool known = MapBlendFactor(source, glSource) && MapBlendFactor(destination, glDestination);
    g_pGL->glEnable(GL_BLEND);
    CHECK_GL();
    if (known)
    {
        g_pGL->glBlendFunc(glSource, glDestination);
        CHECK_GL();
    }
    m_blending = true;
}

void COGLRenderer::DisableBlending()
{
    if (!m_blending)
        return;
    g_pGL->glDisable(GL_BLEND);
    CHECK_GL();
    m_blending = false;
}

void COGLRenderer::EnableAlphaTest(AlphaTestFunc func, float reference)
{
    g_pGL->glEnable(GL_ALPHA_TEST);
    CHECK_GL();
    GLenum glFunc = GL_ALWAYS;
    if (MapAlphaFunc(func, glFunc))
    {
        g_pGL->glAlphaFunc(glFunc, reference);
        CHECK_GL();
    }
    m_alphaTest = true;
}

void COGLRenderer::DisableAlphaTest()
{
    if (!m_alphaTest)
        return;
    g_pGL->glDisable(GL_ALPHA_TEST);
    CHECK_GL();
    m_alphaTest = false;
}

void COGLRenderer::EnableDepthTest()
{
    g_pGL->glEnable(GL_DEPTH_TEST);
    g_pGL->glDepthFunc(GL_LEQUAL);
}

void COGLRenderer::DisableDepthTest()
{
    g_pGL->glDisable(GL_DEPTH_TEST);
}

void COGLRenderer::EnableDepthWrite()
{
    g_pGL->glDepthMask(GL_TRUE);
}

void COGLRenderer::DisableDepthWrite()
{
    g_pGL->glDepthMask(GL_FALSE);
}
