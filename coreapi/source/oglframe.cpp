// The frame as the OpenGL renderer sees it: timing and counters at the start, the 2-D view
// and the clear at the scene start, and at the scene end the diagnostic overlays, a
// requested screenshot of the finished frame, and the swap.
#include "oglrenderer.h"

#include "glentrypoints.h"
#include "renderlog.h"
#include "timestamp.h"

#include <new>

void COGLRenderer::StartFrame()
{
    m_frameStartStamp = ReadTimeStampCounter();
    UpdateTextureFilters();
    m_polyCount = 0;
}

void COGLRenderer::BeginScene()
{
    if (!m_videoStarted)
        return;
    // Inactive in fullscreen the game runs on but draws into nothing.
    if (!m_active && m_vars.fullscreen)
        return;
    Set2DView(0, 0, m_vars.width, m_vars.height);
    EnableDepthWrite();
    g_pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CHECK_GL();
}

void COGLRenderer::EndScene()
{
    if (!m_videoStarted || !m_window)
        return;
    DrawOverlays();
    // A screenshot asked for during the frame reads the finished back buffer here: after
    // the swap its contents are undefined.
    if (!m_pendingScreenshot.empty())
    {
        const std::string path = std::move(m_pendingScreenshot);
        m_pendingScreenshot.clear();
        WriteScreenshot(path.c_str());
    }
    // The frame's GL work goes to the driver now: a swap on the offscreen driver does not
    // flush, and Mesa then keeps every frame's commands, growing without end.
    g_pGL->glFlush();
    m_window->SwapBuffers();
}

bool COGLRenderer::SaveScreenshot(const char* path)
{
    if (!m_hasBGRA)
    {
        RenderPrint("Screenshot dumping requires bgra support, not found");
        return false;
    }
    if (path == nullptr || *path == 0 || !m_videoStarted)
        return false;
    // Written at the end of this frame's scene, before the swap.
    m_pendingScreenshot = path;
    return true;
}

void COGLRenderer::StampScreenshotOverlay(int32_t bufferWidth, int32_t bufferHeight, uint32_t* buffer, int32_t x,
                                          int32_t y, int32_t overlayWidth, int32_t overlayHeight)
{
    m_screenshotOverlay.Stamp(bufferWidth, bufferHeight, buffer, x, y, overlayWidth, overlayHeight);
}

bool COGLRenderer::WriteScreenshot(const char* path)
{
    if (!m_hasBGRA)
    {
        RenderPrint("Screenshot dumping requires bgra support, not found");
        return false;
    }
    const int32_t width = m_vars.width;
    const int32_t height = m_vars.height;
    if (path == nullptr || width <= 0 || height <= 0)
        return false;
    std::unique_ptr<uint32_t[]> buffer(new (std::nothrow) uint32_t[static_cast<size_t>(width) * height]);
    if (!buffer)
        return false;
    CGLEntryPoints& gl = *g_pGL;
    gl.glFlush();
    CHECK_GL();
    gl.glFinish();
    CHECK_GL();
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL delivers the bottom row first; the BGRA bytes read as 0xAARRGGBB words.
    gl.glReadPixels(0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, buffer.get());
    CHECK_GL();
    if (!WriteScreenshotFrame(path, width, height, buffer.get()))
        return false;
    RenderPrint("Screenshot written successfully");
    return true;
}
