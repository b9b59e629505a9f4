// The station warp's screen fade as the sprite layer makes it: two sprites of one black sheet,
// stretched over the whole virtual screen, whose colours' alpha the warp ramps.
#pragma once

#include "appservices.h"
#include "spritemanager.h"

class CRenderSprite;

class CScreenFade final : public CShellScreenFade
{
public:
    static constexpr const char* kSheet = "data\\sprites\\particles\\blacksquare.spr";
    // Enough to cover the virtual screen and more with a 16-pixel frame, at any camera offset
    // within a frame's move.
    static constexpr float kScaleX = 100.0f;
    static constexpr float kScaleY = 80.0f;

    // Loads the sheet and makes both sprites; null when either cannot be made.
    static std::unique_ptr<CScreenFade> Create(CSpriteManager& manager, int32_t topLayer, int32_t lowerLayer);
    ~CScreenFade() override;
    CScreenFade(const CScreenFade&) = delete;
    CScreenFade& operator=(const CScreenFade&) = delete;

    void SetColour(int32_t sprite, uint32_t colour) override;
    void SetCentre(int32_t sprite, float x, float y) override;
    void Hide() override;

    CRenderSprite* GetSprite(int32_t sprite) const;

private:
    explicit CScreenFade(CSpriteManager& manager) : m_manager(manager) {}

    CSpriteManager& m_manager;
    SpriteSheetHandle m_sheet = -1;
    CRenderSprite* m_sprites[2] = {nullptr, nullptr};
};
