// The glyph tables of a bitmap font and the reader of its glyph definition file ("data/gui/" +
// name + ".txt"): decimal tokens, a glyph count, then seven numbers per glyph giving its code, its
// page, its pixel rectangle on the page and its advance. The reader is free of the renderer, so
// the tests and the fuzz target feed it text and page sizes directly.
#pragma once

#include "renderer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One character of a font.
struct CFontGlyph
{
    int32_t m_code = 0; // UTF-16 unit
    int32_t m_page = 0; // index of its texture page
    // Texture coordinates of the glyph's rectangle on its page.
    float m_uLeft = 0.0f;
    float m_vTop = 0.0f;
    float m_uRight = 0.0f;
    float m_vBottom = 0.0f;
    // Quad size and pen movement, in font pixels (virtual-screen pixels).
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_advance = 0;
};

// A run of consecutive codes: the glyph of code c is m_glyphs[c - m_first].
struct CFontSpan
{
    uint16_t m_first = 0;
    std::vector<CFontGlyph> m_glyphs;

    bool Holds(uint32_t code) const { return code >= m_first && code - m_first < m_glyphs.size(); }
};

// One texture page. Both reciprocals are kept: the texel inset of scaled text needs them.
struct CFontPage
{
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    TextureHandle m_texture = -1;
    float m_invWidth = 0.0f;
    float m_invHeight = 0.0f;
};

// Reads a zero-terminated glyph definition file against the font's loaded pages into spans
// ascending by first code. False, with the spans left empty, for a token without digits, a
// number that does not fit 32 bits, fewer definitions than the count announces, a code outside
// UTF-16, a page past the loaded pages, a negative size, a code defined twice, and a font
// without the space (code 32), which every unknown code draws as. A count past the 65536 codes of
// UTF-16 is refused before any definition is read, naming the count in problem when asked.
bool ReadGlyphFile(const char* text, const std::vector<CFontPage>& pages, std::vector<CFontSpan>& spans,
                   std::string* problem = nullptr);

// The most glyphs a font can define: one for each UTF-16 code.
constexpr int64_t kMaxFontGlyphs = 0x10000;
