// One sprite sheet (a ".spr" file): equally sized frames cut from one or more texture pages,
// with one blend mode for the whole sheet. A sheet is a slot of the sprite manager's table;
// its pages stay in memory in their final 32-bit form for as long as it lives, because their
// textures are made again from them after every video restart.
#pragma once

#include "ptrlist.h"
#include "renderer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kNumSpriteLayers = 21;

// How a sheet is drawn; one per sheet, read from its file.
enum SpriteBlendMode : uint32_t
{
    SPRITEBLEND_OPAQUE = 0,     // no blending, no alpha test; pages carry no alpha
    SPRITEBLEND_ADDITIVE = 1,   // source one, destination one; pages carry no alpha
    SPRITEBLEND_ALPHA = 2,      // alpha blend
    SPRITEBLEND_ALPHA_TEST = 3, // alpha test at 0.9, no blending
    SPRITEBLEND_QUALITY = 4,    // alpha blend with hi-quality textures, else as alpha test
    SPRITEBLEND_NONE = 0x7FFFFFFF,
};

// Compression levels of a page.
enum : uint32_t
{
    SPRITEPAGE_RAW = 0,
    SPRITEPAGE_JPEG2000 = 1,
};

// The file's own limit. No sheet the game draws comes near it; it keeps a damaged or hostile
// file from asking for more memory than a texture could ever use. A raw page is bounded by the
// bytes the file holds; a JPEG-2000 page by the largest image the decoder takes
// (kMaxJpeg2000Side), since its stream says nothing of what decoding it costs.
constexpr uint32_t kMaxSpriteSheetFileBytes = 256u * 1024 * 1024;
// Each page becomes a texture, and the renderer has 512 in all; a sprite counts its frames in 16
// bits, 0xFFFF meaning no sheet. A count past either is damage, refused before anything is made.
constexpr uint32_t kMaxSpriteSheetPages = 512;
constexpr uint32_t kMaxSpriteSheetFrames = 0xFFFF;

// One texture page: width x height 0xAARRGGBB pixels, top row first.
class CSpritePage
{
public:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};

// One frame: its page and its texture edges (u across, v down, 0 to 1).
struct CSpriteFrame
{
    uint32_t m_page = 0;
    float m_left = 0.0f;
    float m_top = 0.0f;
    float m_right = 0.0f;
    float m_bottom = 0.0f;
};

class CSpriteSheet
{
public:
    CSpriteSheet() = default;
    CSpriteSheet(const CSpriteSheet&) = delete;
    CSpriteSheet& operator=(const CSpriteSheet&) = delete;

    // Reads a ".spr" file (from the disk, else the data archives) into the slot. On false the
    // slot's file fields are left as they were: nothing of a refused file stays behind.
    bool ReadSpr(const char* path);
    // The same from bytes in memory.
    bool ReadSprFromMemory(const uint8_t* data, size_t size);
    // Frees pages, frames, textures' handle array and name; the slot is free again.
    void Clear();

    // A slot is in use exactly while its frame width is not 0.
    bool IsInUse() const { return m_frameWidth != 0; }
    uint32_t GetFrameCount() const { return static_cast<uint32_t>(m_frames.size()); }
    // The average colour (0xAARRGGBB) of the pixels a frame covers; 0 for a frame that covers
    // none or does not exist.
    uint32_t GetFrameAverageColour(uint32_t frame) const;
    // The texture of a frame's page; -1 when the frame does not exist or has no texture.
    TextureHandle GetFrameTexture(int32_t frame) const;

    // File fields.
    std::string m_name;
    bool m_linearFilter = false;
    uint32_t m_blendMode = SPRITEBLEND_NONE;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    std::vector<CSpritePage> m_pages;
    std::vector<CSpriteFrame> m_frames;

    // One texture per page while they exist; a page whose texture could not be made again
    // after a video restart keeps -1, and the sheet is not drawn until it has all of them.
    std::vector<TextureHandle> m_textures;
    bool m_texturesMissing = false;

    // The sheet's render sprites, shown and hidden, per layer, and this sheet's node in each
    // layer's sheet list (none while it is not in that list).
    CPtrList m_shown[kNumSpriteLayers];
    CPtrList m_hidden[kNumSpriteLayers];
    CPtrListNode* m_layerNodes[kNumSpriteLayers] = {};
    int32_t m_refCount = 0;
};
