#pragma once
// A level's backdrop as its STARFIELD block describes it: decorative sprite items (one of them
// may be the marked picture that shows what kind of node the player is in), big tiled pictures
// and layers of stars that scroll at their own speeds. Read into plain values first, so that
// what the game cannot hold is refused before a single sprite is made.
#include <cstdint>
#include <string>
#include <vector>

#include "vector2.h"

class CBlock;

// A "sprite" item: instances of one sheet, placed at given points or scattered at random.
struct CBackdropSpriteItem
{
    std::string m_sheet;
    // The sheet was "background": the first fixed instance is the marked picture.
    bool m_marked = false;
    int32_t m_numInsts = 0;
    int32_t m_frame = 0;
    int32_t m_displayLayer = 0;
    // The scale, or with random scale its lower and upper bounds.
    CVector2 m_scaleLow = CVector2(1.0f, 1.0f);
    CVector2 m_scaleHigh = CVector2(1.0f, 1.0f);
    bool m_randomScale = false;
    bool m_randomPlacement = false;
    bool m_randomRotation = false;
    bool m_randomFrame = false;
    // Lower and upper bound of the turning rate.
    float m_playRateLow = 0.0f;
    float m_playRateHigh = 0.0f;
    // "pos%i" of each instance placed by hand.
    std::vector<CVector2> m_positions;
};

// A "bigSprite" item: a picture of several frames laid out as tiles, placed at given points.
struct CBackdropBigItem
{
    std::string m_sheet;
    int32_t m_tilesAcross = 0;
    int32_t m_tilesDown = 0;
    int32_t m_firstFrame = 0;
    int32_t m_displayLayer = 0;
    std::vector<CVector2> m_positions;
};

// One "basic" star sprite of a star layer: so many stars of one frame of one sheet.
struct CBackdropStars
{
    std::string m_sheet;
    int32_t m_frame = 0;
    int32_t m_numStars = 0;
};

struct CBackdropStarLayer
{
    float m_scaleMovement = 0.0f;
    std::vector<CBackdropStars> m_stars;
};

class CBackdropDef
{
public:
    // What one backdrop can hold.
    static constexpr int32_t kMaxDefinitions = 10;
    static constexpr int32_t kMaxInstances = 75;
    static constexpr int32_t kMaxTiledSprites = 75;
    // Larger than a field of 2000 stars, which leaves a 4096-unit level mostly dark.
    static constexpr int32_t kMaxStars = 4000;
    // Items and star layers a block may list; the sprite layers they use must fit the manager's.
    static constexpr int32_t kMaxItems = 64;
    static constexpr int32_t kMaxStarLayers = 16;
    static constexpr int32_t kMaxStarSprites = 64;
    // The sheet the word "background" stands for.
    static constexpr const char* kMarkedSheet = "data\\sprites\\bgelements\\backdrops.spr";

    // Reads a STARFIELD block. False, with the problem naming the key, for counts below 0 or
    // past what a backdrop holds, a sprite layer outside the manager's, and a "pos%i" or
    // numbered block that the counts promise but the block lacks. Items of an unknown type are
    // skipped. Missing keys keep their defaults.
    bool Parse(const CBlock& block, std::string& problem);

    // The highest sprite layer the items use (0 without items); the star layers follow it.
    int32_t GetMaxItemLayer() const { return m_maxLayer; }
    int32_t GetTotalStars() const;

    float m_viewScale = 1.0f;
    std::vector<CBackdropSpriteItem> m_sprites;
    std::vector<CBackdropBigItem> m_bigSprites;
    std::vector<CBackdropStarLayer> m_starLayers;

private:
    int32_t m_maxLayer = 0;
};
