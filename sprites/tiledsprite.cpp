/*
 * Loads tiled-sprite definitions, with every field required and range-checked, and builds grids of
 * render sprites from the sprite manager's pool, laid out row by row. CreateInLayer frees any
 * earlier tiles first, so it can be called again. Tiles the pool cannot supply stay null, and the
 * layout and visibility calls skip them. The tile size is the sheet's frame size, read at load
 * time only when a sprite manager exists; otherwise it keeps its previous value.
 */
#include "tiledsprite.h"

#include <cmath>
#include <cstdint>

#include "blocktree.h"
#include "datablocks.h"
#include "rendersprite.h"
#include "spritemanager.h"

namespace
{
// A missing key ends with a data error instead of returning a default.
int32_t RequireInt(const CBlock& block, const char* key)
{
    int32_t value = 0;
    if (!block.GetInt(key, value))
        EndWithSpriteDataError("tiled sprite: no \"%s\"", key);
    return value;
}
} // namespace

void CTiledSpriteDef::Load(const CBlock& block)
{
    m_tilesAcross = RequireInt(block, "width");
    m_tilesDown = RequireInt(block, "height");
    m_firstFrame = RequireInt(block, "firstFrame");
    m_displayLayer = RequireInt(block, "displayLayer");
    // Every tile is a render sprite of the pool.
    const int64_t tiles = static_cast<int64_t>(m_tilesAcross) * m_tilesDown;
    if (m_tilesAcross < 0 || m_tilesDown < 0 || tiles > CSpriteManager::kNumRenderSprites)
        EndWithSpriteDataError("tiled sprite: a grid of %d x %d tiles", static_cast<int>(m_tilesAcross),
                               static_cast<int>(m_tilesDown));
    // The tiles take the frames from firstFrame on; a start that runs them past the int range
    // (or before frame 0) names no frame of any sheet.
    if (m_firstFrame < 0 || m_firstFrame > INT32_MAX - tiles)
        EndWithSpriteDataError("tiled sprite: first frame %d", static_cast<int>(m_firstFrame));
    m_def.Load(RequireBlock(block, "sprite"), true);
    if (g_pSpriteManager != nullptr)
        g_pSpriteManager->GetFrameSize(m_def.GetSheet(), m_tileWidth, m_tileHeight);
}

void CTiledSprite::Create(const CTiledSpriteDef* def)
{
    if (def == nullptr)
        return;
    // Create places the tiles in the definition's own layer and then always applies screen
    // scaling.
    CreateInLayer(def, def->m_displayLayer);
    SetScreenScaled();
}

int32_t CTiledSprite::CreateInLayer(const CTiledSpriteDef* def, int32_t layer)
{
    Free();
    m_pDef = def;
    // Free has already run, so an absent or empty grid leaves no tiles and returns 0, while m_pDef
    // still records the definition.
    if (def == nullptr || def->m_tilesAcross <= 0 || def->m_tilesDown <= 0)
        return 0;
    const int32_t count = def->m_tilesAcross * def->m_tilesDown;
    m_tiles.assign(static_cast<size_t>(count), nullptr);
    for (int32_t k = 0; k < count; ++k)
    {
        CRenderSprite* tile = nullptr;
        // A failed allocation leaves slot k null instead of shifting later tiles. Index k
        // therefore always matches frame firstFrame + k and its grid cell.
        if (g_pSpriteManager == nullptr || !g_pSpriteManager->CreateSprite(layer, def->m_def.GetSheet(), tile))
            continue;
        tile->m_x = 0.0f;
        tile->m_y = 0.0f;
        tile->m_frame = def->m_firstFrame + k;
        tile->m_colour = 0xFFFFFFFFu;
        tile->m_scaleX = 1.0f;
        tile->m_scaleY = 1.0f;
        m_tiles[static_cast<size_t>(k)] = tile;
    }
    return count;
}

void CTiledSprite::Free()
{
    for (CRenderSprite* tile : m_tiles)
        if (tile != nullptr && g_pSpriteManager != nullptr)
            g_pSpriteManager->DeleteSprite(tile);
    m_tiles.clear();
}

void CTiledSprite::SetScreenScaled()
{
    for (CRenderSprite* tile : m_tiles)
        if (tile != nullptr)
            tile->SetScreenScaled();
}

void CTiledSprite::SetVisible(bool visible)
{
    for (CRenderSprite* tile : m_tiles)
        if (tile != nullptr)
            tile->SetVisible(visible);
}

void CTiledSprite::SetCentre(const CVector2& centre)
{
    if (m_pDef == nullptr || m_tiles.empty())
        return;
    const float width = static_cast<float>(m_pDef->m_tileWidth);
    const float height = static_cast<float>(m_pDef->m_tileHeight);
    // left is the centre of the first column. For example, 3 tiles 32 wide centred at x 100 give
    // 100 - 48 + 16 = 68, then 100 and 132.
    const float left = centre.x - static_cast<float>(m_pDef->m_tilesAcross) * width * 0.5f + width * 0.5f;
    const float top = centre.y - static_cast<float>(m_pDef->m_tilesDown) * height * 0.5f + height * 0.5f;
    size_t k = 0;
    for (int32_t row = 0; row < m_pDef->m_tilesDown; ++row)
        for (int32_t column = 0; column < m_pDef->m_tilesAcross; ++column, ++k)
            if (CRenderSprite* tile = m_tiles[k])
            {
                // Flooring keeps every tile on whole pixels, so neighbouring tiles meet without
                // seams.
                tile->m_x = std::floor(left + static_cast<float>(column) * width);
                tile->m_y = std::floor(top + static_cast<float>(row) * height);
            }
}

void CTiledSprite::SetPosition(int32_t x, int32_t y)
{
    if (m_pDef == nullptr || m_tiles.empty())
        return;
    size_t k = 0;
    for (int32_t row = 0; row < m_pDef->m_tilesDown; ++row)
        for (int32_t column = 0; column < m_pDef->m_tilesAcross; ++column, ++k)
            if (CRenderSprite* tile = m_tiles[k])
            {
                // Unlike SetCentre, nothing is halved: (x, y) goes to the first tile and the
                // others step by the tile size. For example, x 10 with 32-wide tiles gives 10, 42
                // and 74.
                tile->m_x = static_cast<float>(x + column * m_pDef->m_tileWidth);
                tile->m_y = static_cast<float>(y + row * m_pDef->m_tileHeight);
            }
}
