/*
 * Reads a STARFIELD block into plain values. Each numbered background block that is a sprite or
 * bigSprite item is read, with its counts and sprite layer bounded, and items of other types are
 * skipped. Totals over all items are then checked, and the star layers are read to sit above the
 * items' highest layer. The helpers in the anonymous namespace each read one item or one list of
 * positions and report the first problem as text, which Parse prefixes with the item's or layer's
 * name. Any failed read makes Parse return false at once.
 */
#include "backdropdef.h"

#include <cstdio>

#include "blockcounts.h"
#include "blocktree.h"
#include "dataerror.h"
#include "spritesheet.h"
#include "textparse.h"

namespace
{
// Size of the buffers that sheet names are read into, terminator included.
constexpr uint32_t kPathLength = 260;

bool ReadLayer(const CBlock& block, const char* key, int32_t& layer, std::string& problem)
{
    // The layer is not reset first, so a missing key keeps the item's value (0 by default); the
    // valid range runs from 0 to kNumSpriteLayers minus one.
    block.GetInt(key, layer);
    if (layer < 0 || layer >= kNumSpriteLayers)
    {
        problem = std::string("\"") + key + "\" " + std::to_string(layer) + " is no sprite layer";
        return false;
    }
    return true;
}

bool ReadPositions(const CBlock& block, int32_t count, std::vector<CVector2>& positions, std::string& problem)
{
    positions.clear();
    // Every key from pos0 to pos(count-1) must be present, and the first missing one names the
    // problem: a count of 3 without "pos2" gives: no "pos2".
    for (int32_t i = 0; i < count; ++i)
    {
        const std::string key = NumberedKey("pos", i);
        CVector2 position;
        if (!block.GetVector2(key.c_str(), position))
        {
            problem = "no \"" + key + "\"";
            return false;
        }
        positions.push_back(position);
    }
    return true;
}

bool ReadSpriteItem(const CBlock& block, CBackdropSpriteItem& item, std::string& problem)
{
    char sheet[kPathLength] = {};
    block.GetString("spriteFile", sheet, kPathLength);
    // The comparison ignores case, so "Background" marks the picture too, and a marked item takes
    // the fixed marked sheet instead of the name read.
    item.m_marked = StrICmp(sheet, "background") == 0;
    item.m_sheet = item.m_marked ? CBackdropDef::kMarkedSheet
                                 : (sheet[0] != 0 && AcceptDataFileName(sheet) ? sheet : "");
    if (!ReadBoundedCount(block, "numInsts", CBackdropDef::kMaxInstances, item.m_numInsts, problem) ||
        !ReadLayer(block, "displayLayer", item.m_displayLayer, problem))
        return false;
    block.GetInt("frame", item.m_frame);
    // A negative frame is clamped to 0 instead of refused.
    if (item.m_frame < 0)
        item.m_frame = 0;
    block.GetBool("randomScale", item.m_randomScale);
    block.GetBool("randomPlacement", item.m_randomPlacement);
    block.GetBool("randomRotation", item.m_randomRotation);
    block.GetBool("randomFrame", item.m_randomFrame);
    CVector2 scale(1.0f, 1.0f);
    block.GetVector2("scale", scale);
    // With random scale the two values are the lower and upper bound of both axes.
    item.m_scaleLow = item.m_randomScale ? CVector2(scale.x, scale.x) : scale;
    item.m_scaleHigh = item.m_randomScale ? CVector2(scale.y, scale.y) : scale;
    CVector2 rate;
    block.GetVector2("playRate", rate);
    // The x value is the low bound of the turning rate and the y value is the high bound.
    item.m_playRateLow = rate.x;
    item.m_playRateHigh = rate.y;
    // Randomly placed instances need no positions; otherwise exactly numInsts positions must be
    // listed.
    return item.m_randomPlacement || ReadPositions(block, item.m_numInsts, item.m_positions, problem);
}

bool ReadBigItem(const CBlock& block, CBackdropBigItem& item, std::string& problem)
{
    int32_t count = 0;
    // The instance count only sets how many positions are read, and the item keeps just those
    // positions.
    if (!ReadBoundedCount(block, "numInsts", CBackdropDef::kMaxTiledSprites, count, problem) ||
        !ReadLayer(block, "displayLayer", item.m_displayLayer, problem))
        return false;
    block.GetInt("width", item.m_tilesAcross);
    block.GetInt("height", item.m_tilesDown);
    block.GetInt("firstFrame", item.m_firstFrame);
    // A picture is at most a screenful of tiles; its frames count up from a frame of the sheet.
    constexpr int32_t kMaxTiles = 64;
    // Refuses, for example, 0 x 5 tiles or a first frame of -1 or above 65535, and the problem
    // quotes all three values.
    if (item.m_tilesAcross < 1 || item.m_tilesDown < 1 || item.m_tilesAcross > kMaxTiles ||
        item.m_tilesDown > kMaxTiles || item.m_firstFrame < 0 || item.m_firstFrame > 0xFFFF)
    {
        problem = "a tiled picture of " + std::to_string(item.m_tilesAcross) + " x " +
                  std::to_string(item.m_tilesDown) + " tiles from frame " + std::to_string(item.m_firstFrame);
        return false;
    }
    const CBlock* sprite = nullptr;
    char sheet[kPathLength] = {};
    // The sheet comes from a nested sprite block, and a missing block or a block without
    // spriteFile refuses the item.
    if (!block.FindBlock("sprite", sprite) || !sprite->GetString("spriteFile", sheet, kPathLength))
    {
        problem = "no \"sprite\" block with a \"spriteFile\"";
        return false;
    }
    // A rejected name becomes empty while the item is still read.
    item.m_sheet = AcceptDataFileName(sheet) ? sheet : "";
    return ReadPositions(block, count, item.m_positions, problem);
}
} // namespace

bool CBackdropDef::Parse(const CBlock& block, std::string& problem)
{
    *this = CBackdropDef();
    int32_t items = 0;
    if (!ReadBoundedCount(block, "numBackgroundItems", kMaxItems, items, problem))
        return false;
    block.GetFloat("backgroundViewScale", m_viewScale);
    int32_t instances = 0;
    int32_t tiledSprites = 0;
    for (int32_t i = 0; i < items; ++i)
    {
        const std::string name = NumberedKey("background", i);
        const CBlock* item = nullptr;
        if (!block.FindBlock(name.c_str(), item))
        {
            problem = "no \"" + name + "\" block";
            return false;
        }
        char type[32] = {};
        item->GetString("type", type, sizeof type);
        // Starts true, so an item whose type is neither sprite nor bigSprite passes the check
        // below and is skipped.
        bool read = true;
        if (StrICmp(type, "sprite") == 0)
        {
            CBackdropSpriteItem sprite;
            read = ReadSpriteItem(*item, sprite, problem);
            // Instance counts are summed item by item, and the sum is checked only after all
            // items, because each item can stay within its own bound while the sum does not.
            instances += sprite.m_numInsts;
            if (read)
            {
                if (sprite.m_displayLayer > m_maxLayer)
                    m_maxLayer = sprite.m_displayLayer;
                m_sprites.push_back(std::move(sprite));
            }
        }
        else if (StrICmp(type, "bigSprite") == 0)
        {
            CBackdropBigItem big;
            read = ReadBigItem(*item, big, problem);
            tiledSprites += static_cast<int32_t>(big.m_positions.size());
            if (read)
            {
                if (big.m_displayLayer > m_maxLayer)
                    m_maxLayer = big.m_displayLayer;
                m_bigSprites.push_back(std::move(big));
            }
        }
        if (!read)
        {
            // For example: background2: "numInsts" 80 is not 0 to 75.
            problem = name + ": " + problem;
            return false;
        }
    }
    // Per-item bounds do not bound the totals: two sprite items of 40 instances each pass singly
    // but sum to 80, which is more than 75.
    if (static_cast<int32_t>(m_sprites.size()) > kMaxDefinitions ||
        static_cast<int32_t>(m_bigSprites.size()) > kMaxDefinitions)
    {
        problem = "more than " + std::to_string(kMaxDefinitions) + " sprite or bigSprite items";
        return false;
    }
    if (instances > kMaxInstances || tiledSprites > kMaxTiledSprites)
    {
        problem = "more than " + std::to_string(kMaxInstances) + " sprite instances or tiled pictures";
        return false;
    }

    int32_t layers = 0;
    if (!ReadBoundedCount(block, "numLayers", kMaxStarLayers, layers, problem))
        return false;
    // The star layers sit above the items' layers, each in its own sprite layer.
    if (m_maxLayer + 1 + layers > kNumSpriteLayers)
    {
        // Items reaching layer 3 with four star layers need layers 4 to 7, so they fail when
        // kNumSpriteLayers is below 8.
        problem = "\"numLayers\" " + std::to_string(layers) + ": the star layers run past sprite layer " +
                  std::to_string(kNumSpriteLayers - 1);
        return false;
    }
    int32_t stars = 0;
    for (int32_t i = 0; i < layers; ++i)
    {
        const std::string name = NumberedKey("layer", i);
        const CBlock* layer = nullptr;
        if (!block.FindBlock(name.c_str(), layer))
        {
            problem = "no \"" + name + "\" block";
            return false;
        }
        CBackdropStarLayer starLayer;
        layer->GetFloat("scaleMovement", starLayer.m_scaleMovement);
        int32_t sprites = 0;
        if (!ReadBoundedCount(*layer, "numSprites", kMaxStarSprites, sprites, problem))
        {
            problem = name + ": " + problem;
            return false;
        }
        for (int32_t s = 0; s < sprites; ++s)
        {
            const std::string spriteName = NumberedKey("sprite", s);
            const CBlock* sprite = nullptr;
            if (!layer->FindBlock(spriteName.c_str(), sprite))
            {
                problem = name + ": no \"" + spriteName + "\" block";
                return false;
            }
            char type[32] = {};
            sprite->GetString("type", type, sizeof type);
            // Only basic star sprites are kept; sprites of other types are skipped but still count
            // against numSprites.
            if (StrICmp(type, "basic") != 0)
                continue;
            CBackdropStars basic;
            char sheet[kPathLength] = {};
            sprite->GetString("name", sheet, kPathLength);
            basic.m_sheet = sheet[0] != 0 && AcceptDataFileName(sheet) ? sheet : "";
            sprite->GetInt("frame", basic.m_frame);
            if (basic.m_frame < 0)
                basic.m_frame = 0;
            if (!ReadBoundedCount(*sprite, "numStars", kMaxStars, basic.m_numStars, problem))
            {
                problem = name + " " + spriteName + ": " + problem;
                return false;
            }
            stars += basic.m_numStars;
            // The total over every layer is checked as each sprite is added, so a later layer can
            // be refused after earlier ones fit.
            if (stars > kMaxStars)
            {
                problem = "more than " + std::to_string(kMaxStars) + " stars";
                return false;
            }
            starLayer.m_stars.push_back(std::move(basic));
        }
        // A layer is kept even when none of its sprites are basic.
        m_starLayers.push_back(std::move(starLayer));
    }
    return true;
}

int32_t CBackdropDef::GetTotalStars() const
{
    int32_t total = 0;
    for (const CBackdropStarLayer& layer : m_starLayers)
        for (const CBackdropStars& stars : layer.m_stars)
            total += stars.m_numStars;
    return total;
}
