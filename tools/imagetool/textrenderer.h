// Text for the drawings, rendered from a TrueType font through FreeType into a coverage
// mask, so lettering is painted and blended like any other shape.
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
    // Adds the text's glyphs to the mask with the pen starting at (x, baseline).
    bool Draw(CCoverageMask& mask, int32_t x, int32_t baseline, const std::string& text);

private:
    // Calls the visitor with each rendered glyph bitmap and its top-left position.
    template <typename Visitor> bool ForEachGlyph(const std::string& text, Visitor&& visit);

    struct CFreeType;
    std::unique_ptr<CFreeType> m_freeType;
};

// The bold face the game's lettering uses.
extern const char* const kDefaultFontPath;
