// What a frame must show where bitmap text was drawn at screen scale 1: at that scale every glyph
// pixel samples one texel of its page exactly, so the coverage of each pixel is known from the
// font's page file. Tests lay the texts they drew over a map of the frame and check a screenshot
// against it: text that is there, in the right place and legible, and nothing where none was
// drawn.
#pragma once

#include "font.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTextCoverage
{
public:
    CTextCoverage(int32_t width, int32_t height);

    // Lays the text over the map as a line drawn at (x, y) with the font (white, blended and cut
    // by the alpha test as the renderer draws it); false when the font's page cannot be read.
    bool AddText(const CFont& font, const std::string& text, int32_t x, int32_t y);

    // Text drawn white over a black frame: every pixel outside the skipped bottom-left rectangle
    // (the screenshot's badge) must be the grey of its coverage. Counts the pixels that show text.
    void CompareOnBlack(const uint32_t* frame, int32_t skipWidth, int32_t skipHeight, int32_t& inked) const;

    // Text drawn white (or in a light grey, each channel at least inkMin) over a darker
    // background: inside the rectangle, every fully covered pixel must be that light, and every
    // pixel no glyph touched must be as dark in red as the background is (below darkRed). Counts
    // the pixels checked as ink.
    void CompareOverDark(const uint32_t* frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         uint32_t darkRed, int32_t& inked, uint32_t inkMin = 0xE0) const;

private:
    struct CPage
    {
        int32_t m_width = 0;
        int32_t m_height = 0;
        std::unique_ptr<uint32_t[]> m_pixels;
    };

    const CPage* GetPage(const CFont& font);
    size_t At(int32_t x, int32_t y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_width) + x; }

    int32_t m_width;
    int32_t m_height;
    std::vector<float> m_alpha;
    // Pixels a glyph touched at all, and those whose texel sits right at the alpha test's limit.
    std::vector<bool> m_touched;
    std::vector<bool> m_uncertain;
    std::map<std::string, CPage> m_pages;
};
