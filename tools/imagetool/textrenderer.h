// Text for the drawings and the game's bitmap fonts, rendered from a TrueType font through
// FreeType into a coverage mask, so lettering is painted and blended like any other shape.
// Text is 8-bit: each byte is a code 0-255 (Latin-1).
#pragma once

#include "coveragemask.h"

#include <cstdint>
#include <memory>
#include <string>

// The ink of a text: its bounds relative to the pen's start on the baseline (y down).
struct CTextBounds
{
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
};

class CTextRenderer
{
public:
    CTextRenderer();
    ~CTextRenderer();
    CTextRenderer(const CTextRenderer&) = delete;
    CTextRenderer& operator=(const CTextRenderer&) = delete;

    // Opens the font; false with a message on stderr.
    bool Load(const char* fontPath);
    // The size of the lettering that follows, as the em height in pixels.
    bool SetPixelHeight(int32_t pixelHeight);
    // Where the text would leave ink; false when a glyph cannot be rendered.
    bool Measure(const std::string& text, CTextBounds& bounds);
    // How far the pen moves over the text, in whole pixels.
    bool Advance(const std::string& text, int32_t& advance);
    // The face's ascent above and descent below the baseline at the current size, in whole
    // pixels (both positive).
    bool GetLineMetrics(int32_t& ascent, int32_t& descent);
    // Adds the text's glyphs to the mask with the pen starting at (x, baseline).
    bool Draw(CCoverageMask& mask, int32_t x, int32_t baseline, const std::string& text);

private:
    // Calls the visitor with each rendered glyph bitmap and its top-left position; the pen's
    // end position (26.6 fixed point) goes to endPen when given.
    template <typename Visitor> bool ForEachGlyph(const std::string& text, Visitor&& visit, long* endPen = nullptr);

    struct CFreeType;
    std::unique_ptr<CFreeType> m_freeType;
};

// The bold face the game's lettering uses.
extern const char* const kDefaultFontPath;
