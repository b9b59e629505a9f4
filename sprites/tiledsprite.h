// Pictures bigger than one frame: a grid of render sprites showing consecutive frames of one
// sheet, tile k (row by row from the top left) showing the first frame + k. Big asteroids,
// backdrop items and front-end pictures are drawn so.
#pragma once

#include <cstdint>
#include <vector>

#include "spritedef.h"
#include "vector2.h"

class CBlock;
class CRenderSprite;

class CTiledSpriteDef
{
public:
    CTiledSpriteDef() = default;
    CTiledSpriteDef(const CTiledSpriteDef&) = delete;
    CTiledSpriteDef& operator=(const CTiledSpriteDef&) = delete;

    // Reads the ints "width" and "height" (tiles across and down), "firstFrame" and
    // "displayLayer" and the "sprite" block (a sprite definition); the tile size is the
    // sheet's frame size. Each is required: a missing one, or a grid of more tiles than there
    // are render sprites, is a fatal data error.
    void Load(const CBlock& block);

    CSpriteDef m_def;
    int32_t m_firstFrame = 0;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;
    int32_t m_displayLayer = 0;
    int32_t m_tileWidth = 0;
    int32_t m_tileHeight = 0;
};

class CTiledSprite
{
public:
    CTiledSprite() = default;
    ~CTiledSprite() { Free(); }
    CTiledSprite(const CTiledSprite&) = delete;
    CTiledSprite& operator=(const CTiledSprite&) = delete;

    // One hidden, white, unscaled render sprite per tile at (0, 0) in the definition's display
    // layer, placed in the virtual 640 x 480 screen (screen-scaled).
    void Create(const CTiledSpriteDef* def);
    // The same in the given layer, in back-buffer pixels. Returns the number of tiles.
    int32_t CreateInLayer(const CTiledSpriteDef* def, int32_t layer);
    // Returns every tile to the pool.
    void Free();

    void SetScreenScaled();
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }

    // Centres the grid on the point, every tile on whole pixels.
    void SetCentre(const CVector2& centre);
    // Puts the first tile's centre at (x, y) and the others beside and below it.
    void SetPosition(int32_t x, int32_t y);

    // A tile that could not be had from the pool is null.
    const std::vector<CRenderSprite*>& GetTiles() const { return m_tiles; }

private:
    const CTiledSpriteDef* m_pDef = nullptr;
    std::vector<CRenderSprite*> m_tiles;
};
