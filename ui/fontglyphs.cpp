#include "fontglyphs.h"

#include "textparse.h"

#include <algorithm>

namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the number a token starts with and moves past the whole token: whatever follows its digits
// up to the token's end is ignored ("65," reads as 65). False for a token without digits and for a
// value beyond the limit, which keeps every count and size inside 32 bits.
bool ReadNumber(const char*& p, bool signAllowed, int64_t limit, int64_t& out)
{
    const char* q = p;
    bool negative = false;
    if (signAllowed && (*q == '+' || *q == '-'))
    {
        negative = *q == '-';
        ++q;
    }
    if (!IsDigit(*q))
        return false;
    int64_t value = 0;
    for (; IsDigit(*q); ++q)
    {
        value = value * 10 + (*q - '0');
        if (value > limit + (negative ? 1 : 0))
            return false;
    }
    out = negative ? -value : value;
    p = SkipWhitespace(FindTokenEnd(q));
    return true;
}

bool ReadInt(const char*& p, int32_t& out)
{
    int64_t value = 0;
    if (!ReadNumber(p, true, INT32_MAX, value))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// One definition: code, page, left, top, width, height, advance.
bool ReadGlyph(const char*& p, const std::vector<CFontPage>& pages, CFontGlyph& glyph)
{
    int32_t left = 0;
    int32_t top = 0;
    if (!ReadInt(p, glyph.m_code) || !ReadInt(p, glyph.m_page) || !ReadInt(p, left) || !ReadInt(p, top) ||
        !ReadInt(p, glyph.m_width) || !ReadInt(p, glyph.m_height) || !ReadInt(p, glyph.m_advance))
        return false;
    if (glyph.m_code < 0 || glyph.m_code > 0xFFFF || glyph.m_width < 0 || glyph.m_height < 0)
        return false;
    // A page past the loaded ones would be read out of the page table when drawn.
    if (glyph.m_page < 0 || static_cast<size_t>(glyph.m_page) >= pages.size())
        return false;
    const CFontPage& page = pages[static_cast<size_t>(glyph.m_page)];
    const auto width = static_cast<float>(page.m_width);
    const auto height = static_cast<float>(page.m_height);
    glyph.m_uLeft = static_cast<float>(left) / width;
    glyph.m_vTop = static_cast<float>(top) / height;
    glyph.m_uRight = static_cast<float>(static_cast<int64_t>(left) + glyph.m_width) / width;
    glyph.m_vBottom = static_cast<float>(static_cast<int64_t>(top) + glyph.m_height) / height;
    return true;
}
} // namespace

bool ReadGlyphFile(const char* text, const std::vector<CFontPage>& pages, std::vector<CFontSpan>& spans,
                   std::string* problem)
{
    spans.clear();
    if (text == nullptr)
        return false;
    for (const CFontPage& page : pages)
        if (page.m_width == 0 || page.m_height == 0)
            return false;

    const char* p = SkipWhitespace(text);
    int64_t numChars = 0;
    if (!ReadNumber(p, false, UINT32_MAX, numChars))
        return false;
    if (numChars > kMaxFontGlyphs)
    {
        if (problem != nullptr)
            *problem = "numChars " + std::to_string(numChars) + " is more than the " +
                       std::to_string(kMaxFontGlyphs) + " character codes";
        return false;
    }
    // Each definition reads at least seven tokens of the text, so a count larger than the text
    // can hold fails when the text runs out, never by what it asks to allocate.
    std::vector<CFontGlyph> glyphs;
    for (int64_t i = 0; i < numChars; ++i)
    {
        CFontGlyph glyph;
        if (!ReadGlyph(p, pages, glyph))
            return false;
        glyphs.push_back(glyph);
    }

    std::sort(glyphs.begin(), glyphs.end(),
              [](const CFontGlyph& a, const CFontGlyph& b) { return a.m_code < b.m_code; });
    bool hasSpace = false;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        // A code defined twice would leave one of its glyphs unreachable behind the other.
        if (i > 0 && glyphs[i].m_code == glyphs[i - 1].m_code)
            return false;
        hasSpace = hasSpace || glyphs[i].m_code == ' ';
    }
    if (!hasSpace)
        return false;

    std::vector<CFontSpan> built;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        if (i == 0 || glyphs[i].m_code != glyphs[i - 1].m_code + 1)
        {
            built.emplace_back();
            built.back().m_first = static_cast<uint16_t>(glyphs[i].m_code);
        }
        built.back().m_glyphs.push_back(glyphs[i]);
    }
    spans = std::move(built);
    return true;
}
