/*
 * Keeps a render callback for a window whose client area shows a 3-D view. Draw paints the base
 * window first, then fills the client area with black, points the viewport and perspective at it
 * and runs the callback. It then restores the full-screen viewport and 2-D view for the drawing
 * that follows.
 */
#include "ui3dwindow.h"

#include "mathutil.h"
#include "renderer.h"
#include "spritemanager.h"

CUI3DWindow::CUI3DWindow(UIHandle handle) : CUIWindow(handle) {}

bool CUI3DWindow::Create(const CUIRect& rect, bool bordered, bool hasCaption, bool clearArea, bool closeBox,
                         const char* caption, void* userData, UIWindowCloseCallback onClose,
                         UI3DRenderCallback renderCallback)
{
    m_renderCallback = renderCallback;
    return CUIWindow::Create(rect, bordered, hasCaption, clearArea, closeBox, caption, false, false, 0, userData,
                             onClose, nullptr);
}

bool CUI3DWindow::Draw(float depth)
{
    // An invisible window reports success without drawing, while a failed base draw stops before
    // the 3-D part.
    if (!IsVisible())
        return true;
    if (!CUIWindow::Draw(depth))
        return false;
    if (g_pRenderer == nullptr)
        return false;
    CRenderer& renderer = *g_pRenderer;
    CUIRect client;
    GetClientRect(client);
    // The client area is on the virtual screen; the fill and the viewport are in back-buffer
    // pixels.
    const int32_t x = FloatToInt(static_cast<float>(client.x) * g_uiScaleX);
    const int32_t y = FloatToInt(static_cast<float>(client.y) * g_uiScaleY);
    const int32_t right = FloatToInt(static_cast<float>(client.x + client.w) * g_uiScaleX);
    const int32_t bottom = FloatToInt(static_cast<float>(client.y + client.h) * g_uiScaleY);
    // Both edges are scaled before subtracting, so adjacent areas meet without gaps. An area whose
    // edges cross after scaling gets size 0.
    const int32_t w = right > x ? right - x : 0;
    const int32_t h = bottom > y ? bottom - y : 0;
    renderer.DisableTexturing();
    renderer.DrawRectRGBA(x, y, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0.0f, 0.0f, 0.0f, 1.0f, false);
    renderer.SetViewport(x, y, w, h);
    renderer.SetPerspective(w, h);
    if (m_renderCallback != nullptr)
        m_renderCallback(this, GetUserData());
    // Without this reset, later 2-D drawing would stay clipped to the client area under the
    // callback's projection.
    renderer.SetFullViewport();
    renderer.Set2DView(0, 0, renderer.m_vars.width, renderer.m_vars.height);
    return true;
}
