/*
 * A passive image control that draws one texture as a single quad. Create loads the picture and
 * fixes the rectangle, UVs and alpha flags. SetImage swaps the texture, and Draw scales the screen
 * rectangle through BuildUIQuad into a six-vertex batch. ReleaseImage gives the texture reference
 * back to the renderer, from Close or from the destructor.
 */
#include "uistaticimage.h"

#include "uibutton.h"

namespace
{
// One-bit alpha wins over blending here (the image button tests the other way round).
TextureKind KindOf(bool alphaTest, bool alphaBlend)
{
    // With both flags set, the texture is loaded as one-bit alpha.
    return alphaTest ? TEXTUREKIND_ONEBIT_ALPHA : (alphaBlend ? TEXTUREKIND_ALPHA : TEXTUREKIND_OPAQUE);
}
} // namespace

CUIStaticImage::CUIStaticImage(UIHandle handle) : CUIControl(handle) {}

CUIStaticImage::~CUIStaticImage()
{
    ReleaseImage();
}

void CUIStaticImage::ReleaseImage()
{
    if (m_image != -1 && g_pRenderer != nullptr)
        g_pRenderer->ReleaseTexture(m_image);
    m_image = -1;
}

bool CUIStaticImage::Create(const CUIRect& rect, const char* imagePath, const CUIUVRect& uvRect, bool alphaTest,
                            bool alphaBlend)
{
    if (g_pRenderer == nullptr || imagePath == nullptr)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    if (!g_pRenderer->LoadTexture(imagePath, false, 0, 0, KindOf(alphaTest, alphaBlend), true, m_image, &width,
                                  &height))
    {
        // The handle is reset because the failed load may have written it.
        m_image = -1;
        return false;
    }
    m_alphaTest = alphaTest;
    m_alphaBlend = alphaBlend;
    m_uvRect = uvRect;
    m_rect = rect;
    // A rectangle of width 0 with a 128x64 picture becomes 128 wide.
    if (m_rect.w == 0)
        m_rect.w = width;
    if (m_rect.h == 0)
        m_rect.h = height;
    return true;
}

bool CUIStaticImage::SetImage(const char* imagePath, bool alphaTest, bool alphaBlend)
{
    TextureHandle image = -1;
    const bool loaded = g_pRenderer != nullptr && imagePath != nullptr &&
                        g_pRenderer->LoadTexture(imagePath, false, 0, 0, KindOf(alphaTest, alphaBlend), true, image,
                                                 nullptr, nullptr);
    // The old picture's reference is given back on failure too, or it would never be.
    ReleaseImage();
    // The new handle is stored only after the release, so it is never given back by mistake.
    m_image = loaded ? image : -1;
    return loaded;
}

bool CUIStaticImage::Draw(float depth)
{
    // Drawing nothing still reports true.
    if (!m_visible || m_image == -1 || g_pRenderer == nullptr)
        return true;
    const CUIRect screen = GetScreenRect(*this, m_rect);
    RenderVertex* vertices = nullptr;
    // If the batch does not start, nothing is drawn or flushed. Once it has started, it is flushed
    // even when reserving vertices failed.
    if (g_pRenderer->BeginBatch(&m_image, m_alphaBlend, m_alphaTest, false))
    {
        if (g_pRenderer->ReserveBatchVertices(6, vertices))
            BuildUIQuad(static_cast<float>(screen.x), static_cast<float>(screen.y), depth,
                        static_cast<float>(screen.w), static_cast<float>(screen.h), m_uvRect, m_colour, vertices);
        g_pRenderer->FlushBatch(false);
    }
    return true;
}
