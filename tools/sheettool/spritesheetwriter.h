// Writes sprite sheets (".spr", version 5) for the content build and the tests: equally sized
// frames laid out on texture pages, each page stored as raw pixels or as a lossless JPEG-2000
// image. The game only ever reads these files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a page is stored.
enum SheetPageStorage : int32_t
{
    SHEETPAGE_RAW = 0,
    SHEETPAGE_JP2 = 1,        // JPEG-2000 in a JP2 file
    SHEETPAGE_CODESTREAM = 2, // JPEG-2000 as a bare code stream
};

// One page: top-down 0xAARRGGBB pixels.
struct CSheetPage
{
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint32_t> m_pixels;
    SheetPageStorage m_storage = SHEETPAGE_RAW;
};

// Where a frame lies: its page and its top and left edges (0 to 1 over the page).
struct CSheetFramePlace
{
    uint32_t m_page = 0;
    float m_top = 0.0f;
    float m_left = 0.0f;
};

struct CSpriteSheetSource
{
    uint32_t m_blendMode = 2;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    std::vector<CSheetPage> m_pages;
    std::vector<CSheetFramePlace> m_frames;
};

// The file's bytes. Pages of blend modes 0 and 1 are written without alpha (raw pixels of
// three bytes, JPEG-2000 images of three components), the others with it. False when a
// page cannot be encoded or its pixels do not match its size.
bool EncodeSpriteSheet(const CSpriteSheetSource& sheet, std::vector<uint8_t>& out);

// Lays equally sized frames (each frameWidth x frameHeight, top-down 0xAARRGGBB) out left to
// right and top to bottom on pages of power-of-two sides no larger than maxPageSide, as few
// pages as it takes. False with a reason when a frame does not fit a page or has the wrong size.
bool PackSpriteSheet(int32_t frameWidth, int32_t frameHeight, const std::vector<std::vector<uint32_t>>& frames,
                     int32_t maxPageSide, SheetPageStorage storage, CSpriteSheetSource& sheet, std::string& error);
