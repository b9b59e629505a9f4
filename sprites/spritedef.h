// A sprite definition: what game code holds instead of a sprite sheet. It references one
// sheet of the sprite manager (shared by name) and records the frame size and count the data
// gives for it. Its instances (spriteinstance.h) make the render sprites.
#pragma once

#include <cstdint>

#include "spritemanager.h"

class CBlock;

class CSpriteDef
{
public:
    CSpriteDef() = default;
    // Releases the sheet.
    ~CSpriteDef() { Release(); }
    // Each definition holds its own sheet reference, so copies would release it twice.
    CSpriteDef(const CSpriteDef&) = delete;
    CSpriteDef& operator=(const CSpriteDef&) = delete;

    // Reads "width", "height" and "numFrames" (each only when present) and the text
    // "spriteFile", then loads that sheet. "dummy" gives a definition without a sheet (true);
    // a missing "spriteFile" or a sheet that cannot be loaded gives false and no sheet. The
    // frame size and count stay as the block gives them, even where the sheet differs.
    bool Load(const CBlock& block, bool linearFilter);
    // Loads the sheet ("dummy" or no name for none) and takes the frame count and size from it: 0 x 0 and
    // a count of 0xFFFF without a sheet. A sheet that cannot be loaded leaves the definition as
    // it was (false).
    bool LoadFile(const char* path, bool linearFilter);
    // Drops the sheet reference; harmless when there is none.
    void Release();
    void Free() { Release(); }

    SpriteSheetHandle GetSheet() const { return m_sheet; }
    bool HasSheet() const { return m_sheet != -1; }

    // The frame size in pixels and the frame count; an owner may lower the count after loading.
    int16_t m_width = 0;
    int16_t m_height = 0;
    uint16_t m_frameCount = 0;

private:
    SpriteSheetHandle m_sheet = -1;
};
