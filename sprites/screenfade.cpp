/*
 * Builds and drives a two-sprite screen fade. Create loads one sheet through the given sprite
 * manager and makes a screen-scaled, visible sprite from it in each of two layers. SetColour and
 * SetCentre then address one sprite by index, and Hide hides both. The destructor deletes
 * whichever sprites exist and releases the sheet, so it also tidies up after a Create that failed
 * halfway.
 */
#include "screenfade.h"

#include <new>

#include "rendersprite.h"

std::unique_ptr<CScreenFade> CScreenFade::Create(CSpriteManager& manager, int32_t topLayer, int32_t lowerLayer)
{
    // A failed allocation or sheet load returns null; the unique_ptr then destroys the partial
    // fade, whose sheet still reads -1 and whose sprites are null.
    std::unique_ptr<CScreenFade> fade(new (std::nothrow) CScreenFade(manager));
    if (!fade || !manager.LoadDefinition(kSheet, true, fade->m_sheet))
        return nullptr;
    const int32_t layers[2] = {topLayer, lowerLayer};
    for (int32_t i = 0; i < 2; ++i)
    {
        // The destructor gives back whatever was made before a failure.
        if (!manager.CreateSprite(layers[i], fade->m_sheet, fade->m_sprites[i]))
            return nullptr;
        CRenderSprite& sprite = *fade->m_sprites[i];
        sprite.m_frame = 0;
        // Colour stays 0 until the owner sets one through SetColour.
        sprite.m_colour = 0;
        sprite.m_scaleX = kScaleX;
        sprite.m_scaleY = kScaleY;
        sprite.SetScreenScaled();
        sprite.SetVisible(true);
    }
    return fade;
}

CScreenFade::~CScreenFade()
{
    for (CRenderSprite*& sprite : m_sprites)
    {
        if (sprite != nullptr)
            m_manager.DeleteSprite(sprite);
        sprite = nullptr;
    }
    if (m_sheet >= 0)
        m_manager.ReleaseDefinition(m_sheet);
}

CRenderSprite* CScreenFade::GetSprite(int32_t sprite) const
{
    // Any index other than the two fade indices gives null, so SetColour and SetCentre ignore it.
    return sprite == FADE_TOP || sprite == FADE_LOWER ? m_sprites[sprite] : nullptr;
}

void CScreenFade::SetColour(int32_t sprite, uint32_t colour)
{
    if (CRenderSprite* pSprite = GetSprite(sprite))
        pSprite->m_colour = colour;
}

void CScreenFade::SetCentre(int32_t sprite, float x, float y)
{
    if (CRenderSprite* pSprite = GetSprite(sprite))
    {
        pSprite->m_x = x;
        pSprite->m_y = y;
    }
}

void CScreenFade::Hide()
{
    for (CRenderSprite* sprite : m_sprites)
    {
        if (sprite != nullptr)
            sprite->SetVisible(false);
    }
}
