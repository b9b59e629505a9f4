// The game's bitmap fonts as the content build renders them: each a DejaVu face at one pixel size,
// its characters 32-126 and 160-255 laid out on one texture page of white pixels whose alpha is the
// glyph's coverage, and the glyph definition file that says where each character lies.
//
// Every glyph's rectangle is one line high (the face's ascent and descent, widened to hold the
// tallest accent and the deepest descender), so glyphs drawn at a common y share their baseline,
// and a character's height is the font's line height. A rectangle starts at the pen and runs to
// the right edge of the ink.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CFontStyle
{
    const char* m_name;     // the font's name in the skin and its files' names
    const char* m_facePath; // the TrueType file
    int32_t m_pixelHeight;  // em height in pixels
};

// The system font and UI fonts 0 to 3.
const std::vector<CFontStyle>& GetFontStyles();
// Names compare without case, as the game's file names do; nullptr when unknown.
const CFontStyle* FindFontStyle(const char* name);

// One character's rectangle on the page and its pen advance, in pixels.
struct CAtlasGlyph
{
    int32_t m_code = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_advance = 0;
};

struct CFontAtlas
{
    int32_t m_pageWidth = 0;
    int32_t m_pageHeight = 0;
    // Top row first, 0xAARRGGBB: white, with the coverage as alpha.
    std::vector<uint32_t> m_pixels;
    std::vector<CAtlasGlyph> m_glyphs; // ascending by code
    int32_t m_lineHeight = 0;
    int32_t m_baseline = 0; // from a glyph rectangle's top
};

// The codes every font holds.
std::vector<int32_t> GetFontCodes();

// Renders and lays out the font on one page no larger than 512 x 512; false with a message on
// stderr when the face cannot be read or the glyphs do not fit.
bool BuildFontAtlas(const CFontStyle& style, CFontAtlas& atlas);

// The glyph definition file of the atlas: a comment, the glyph count, then one line per glyph of
// code, page (0), left, top, width, height and advance.
std::string FormatGlyphFile(const CFontStyle& style, const CFontAtlas& atlas);
