/*
 * Loads the button's picture as a texture when the button is created and can size the control from
 * that picture. Each frame it can draw the skin's button frame, then the picture in its own batch,
 * then, when the button is focused and has no frame, the picture a second time in the highlight
 * colour. A value of -1 in m_image means no texture is held. ReleaseImage resets it to -1, so the
 * picture is given back once whether Close or the destructor runs first.
 */
#include "uiimagebutton.h"

#include "uibutton.h"
#include "uimanager.h"
#include "uiwindow.h"

CUIImageButton::CUIImageButton(UIHandle handle) : CUIPushButton(handle) {}

CUIImageButton::~CUIImageButton()
{
    ReleaseImage();
}

void CUIImageButton::ReleaseImage()
{
    // Without a renderer the handle is only forgotten, because there is nothing to release it to.
    if (m_image != -1 && g_pRenderer != nullptr)
        g_pRenderer->ReleaseTexture(m_image);
    m_image = -1;
}

bool CUIImageButton::Create(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest,
                            bool alphaBlend, bool bordered, bool stick, void* userData)
{
    if (g_pRenderer == nullptr || imagePath == nullptr)
        return false;
    // Blending wins over the one-bit test here (the static image tests the other way round).
    const TextureKind kind = alphaBlend ? TEXTUREKIND_ALPHA : (alphaTest ? TEXTUREKIND_ONEBIT_ALPHA : TEXTUREKIND_OPAQUE);
    int32_t width = 0;
    int32_t height = 0;
    // LoadTexture writes into m_image. On failure it is set back to -1, so the destructor never
    // releases a handle that was never loaded.
    if (!g_pRenderer->LoadTexture(imagePath, false, 0, 0, kind, true, m_image, &width, &height))
    {
        m_image = -1;
        return false;
    }
    m_uvRect = uvRect;
    m_stick = stick;
    m_rect = rect;
    m_bordered = bordered;
    m_userData = userData;
    m_alphaTest = alphaTest;
    m_alphaBlend = alphaBlend;
    // Without the UI manager the metrics are null, and a bordered button is then sized by its
    // picture alone.
    const CUISkinMetrics* metrics = g_pUIManager != nullptr ? &g_pUIManager->GetMetrics() : nullptr;
    // A 64x32 picture, bordered with a border of 4 by 3, gives a 72x38 button when w and h are 0.
    if (m_rect.w == 0)
        m_rect.w = width + (bordered && metrics != nullptr ? 2 * metrics->buttonBorderWidth : 0);
    if (m_rect.h == 0)
        m_rect.h = height + (bordered && metrics != nullptr ? 2 * metrics->buttonBorderHeight : 0);
    return true;
}

int32_t CUIImageButton::GetSelectActionSound() const
{
    return GetDefaultUISound(UI_SOUND_SELECT);
}

int32_t CUIImageButton::GetBackActionSound() const
{
    return GetDefaultUISound(UI_SOUND_BACKOUT);
}

bool CUIImageButton::OnClick(const CUIPoint&)
{
    // Disabled, it ignores clicks like the button: the screens that grey one out do so to refuse
    // its action. It clicks without a sound.
    return Press(m_stick, -1);
}

bool CUIImageButton::Draw(float depth)
{
    if (!m_visible)
        return true;
    // The pressed state is updated before the picture is checked, so a sticky button keeps its
    // state even when it has no picture to draw.
    UpdatePressed(m_stick);
    if (m_image == -1)
        return false;
    if (g_pUIManager == nullptr || g_pRenderer == nullptr)
        return false;
    const CUIRect screen = GetScreenRect(*this, m_rect);
    const uint32_t colour = GetColour();
    CUIRect picture = screen;
    if (m_bordered)
    {
        if (g_pRenderer->BeginBatch(g_pUIManager->GetSkinTexture(), true, false, false))
        {
            AddButtonFrame(screen, depth, colour, false);
            g_pRenderer->FlushBatch(false);
        }
        // Focused, the frame glows as a button's does.
        if (m_enabled && m_focused)
            DrawFocusGlow(screen, depth, false);
        // A framed box 10 pixels or less in either direction leaves no room inside the border, so
        // only the frame is drawn.
        if (screen.w <= 10 || screen.h <= 10)
            return true;
        const CUISkinMetrics& metrics = g_pUIManager->GetMetrics();
        // The picture is inset by the border on every side. A 72x38 box with a border of 4 by 3
        // gives a 64x32 picture area.
        picture.Set(screen.x + metrics.buttonBorderWidth, screen.y + metrics.buttonBorderHeight,
                    screen.w - 2 * metrics.buttonBorderWidth, screen.h - 2 * metrics.buttonBorderHeight);
    }
    RenderVertex* vertices = nullptr;
    // The picture's batch takes the button's own blending and one-bit test flags, unlike the
    // frame's batch, which is always blended.
    if (g_pRenderer->BeginBatch(&m_image, m_alphaBlend, m_alphaTest, false))
    {
        if (g_pRenderer->ReserveBatchVertices(6, vertices))
            BuildUIQuad(static_cast<float>(picture.x), static_cast<float>(picture.y), depth,
                        static_cast<float>(picture.w), static_cast<float>(picture.h), m_uvRect, colour, vertices);
        g_pRenderer->FlushBatch(false);
    }
    // Focused without a frame, the picture itself glows.
    if (!m_enabled || !m_focused || m_bordered)
        return true;
    // The same quad is drawn again with blending off, the batch's last flag set and the highlight
    // colour.
    if (g_pRenderer->BeginBatch(&m_image, false, m_alphaTest, true))
    {
        if (g_pRenderer->ReserveBatchVertices(6, vertices))
            BuildUIQuad(static_cast<float>(picture.x), static_cast<float>(picture.y), depth,
                        static_cast<float>(picture.w), static_cast<float>(picture.h), m_uvRect,
                        g_pUIManager->GetHighlightColour(), vertices);
        g_pRenderer->FlushBatch(false);
    }
    return true;
}
