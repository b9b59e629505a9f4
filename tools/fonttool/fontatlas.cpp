#include "fontatlas.h"

#include "coveragemask.h"
#include "textrenderer.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Sizes for the 640 x 480 screen: the console's lines are 15 pixels apart, so the system font's
// line stays below that; fonts 0 to 3 run from small print to titles.
const std::vector<CFontStyle> s_styles = {
    {"system_font", kSansMono, 11}, {"uifont0", kSans, 11},     {"uifont1", kSans, 13},
    {"uifont2", kSansBold, 16},     {"uifont3", kSansBold, 24},
};

// Transparent pixels between glyphs (and at the page's edges), so that a magnified glyph's
// filtered edge never reaches its neighbour.
constexpr int32_t kPadding = 2;
constexpr int32_t kMaxPageSide = 512;

// A glyph as FreeType gives it, before it is placed.
struct CRendered
{
    int32_t m_code = 0;
    CTextBounds m_ink;
    bool m_hasInk = false;
    int32_t m_advance = 0;
};

int32_t NextPowerOfTwo(int32_t value)
{
    int32_t power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// Places the glyphs in rows on a page of the given width; the height the rows need.
int32_t PlaceRows(int32_t pageWidth, int32_t lineHeight, std::vector<CAtlasGlyph>& glyphs)
{
    int32_t x = kPadding;
    int32_t y = kPadding;
    for (CAtlasGlyph& glyph : glyphs)
    {
        if (x + glyph.m_width + kPadding > pageWidth)
        {
            x = kPadding;
            y += lineHeight + kPadding;
        }
        glyph.m_left = x;
        glyph.m_top = y;
        x += glyph.m_width + kPadding;
    }
    return y + lineHeight + kPadding;
}
} // namespace

const std::vector<CFontStyle>& GetFontStyles()
{
    return s_styles;
}

const CFontStyle* FindFontStyle(const char* name)
{
    for (const CFontStyle& style : s_styles)
        if (strcasecmp(style.m_name, name) == 0)
            return &style;
    return nullptr;
}

std::vector<int32_t> GetFontCodes()
{
    std::vector<int32_t> codes;
    for (int32_t code = 32; code <= 126; ++code)
        codes.push_back(code);
    for (int32_t code = 160; code <= 255; ++code)
        codes.push_back(code);
    return codes;
}

bool BuildFontAtlas(const CFontStyle& style, CFontAtlas& atlas)
{
    CTextRenderer text;
    if (!text.Load(style.m_facePath) || !text.SetPixelHeight(style.m_pixelHeight))
        return false;
    int32_t ascent = 0;
    int32_t descent = 0;
    if (!text.GetLineMetrics(ascent, descent))
        return false;

    // The line box holds the face's own ascent and descent and every glyph's ink.
    std::vector<CRendered> rendered;
    int32_t lineTop = -ascent;
    int32_t lineBottom = descent;
    for (const int32_t code : GetFontCodes())
    {
        CRendered glyph;
        glyph.m_code = code;
        const std::string character(1, static_cast<char>(code));
        if (!text.Measure(character, glyph.m_ink) || !text.Advance(character, glyph.m_advance))
            return false;
        glyph.m_hasInk = glyph.m_ink.m_right > glyph.m_ink.m_left;
        if (glyph.m_hasInk)
        {
            lineTop = std::min(lineTop, glyph.m_ink.m_top);
            lineBottom = std::max(lineBottom, glyph.m_ink.m_bottom);
        }
        rendered.push_back(glyph);
    }
    const int32_t lineHeight = lineBottom - lineTop;

    // A glyph's rectangle begins at the pen: ink left of the pen (a descender's hook) is moved
    // right onto it.
    std::vector<CAtlasGlyph> glyphs;
    for (const CRendered& source : rendered)
    {
        CAtlasGlyph glyph;
        glyph.m_code = source.m_code;
        glyph.m_height = lineHeight;
        glyph.m_advance = source.m_advance;
        glyph.m_width = source.m_hasInk ? source.m_ink.m_right + std::max(0, -source.m_ink.m_left) : 0;
        glyphs.push_back(glyph);
    }

    // The narrowest page of 128, 256 or 512 pixels that holds every row without being taller than
    // it is wide.
    int32_t pageWidth = 128;
    int32_t pageHeight = 0;
    for (;; pageWidth *= 2)
    {
        if (pageWidth > kMaxPageSide)
        {
            std::fprintf(stderr, "fonttool: %s does not fit a %d x %d page\n", style.m_name, kMaxPageSide,
                         kMaxPageSide);
            return false;
        }
        pageHeight = NextPowerOfTwo(PlaceRows(pageWidth, lineHeight, glyphs));
        if (pageHeight <= pageWidth)
            break;
    }

    CCoverageMask mask(pageWidth, pageHeight);
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const CRendered& source = rendered[i];
        if (!source.m_hasInk)
            continue;
        const int32_t penX = glyphs[i].m_left + std::max(0, -source.m_ink.m_left);
        const int32_t baseline = glyphs[i].m_top - lineTop;
        if (!text.Draw(mask, penX, baseline, std::string(1, static_cast<char>(source.m_code))))
            return false;
    }

    atlas.m_pageWidth = pageWidth;
    atlas.m_pageHeight = pageHeight;
    atlas.m_pixels.assign(static_cast<size_t>(pageWidth) * static_cast<size_t>(pageHeight), 0);
    for (int32_t y = 0; y < pageHeight; ++y)
        for (int32_t x = 0; x < pageWidth; ++x)
        {
            // White everywhere, so that filtering between a glyph's edge and the empty page around
            // it fades the alpha and never darkens the colour.
            const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(mask.At(x, y), 0.0f, 1.0f) * 255.0f));
            atlas.m_pixels[static_cast<size_t>(y) * static_cast<size_t>(pageWidth) + static_cast<size_t>(x)] =
                (alpha << 24) | 0xFFFFFFu;
        }
    atlas.m_glyphs = std::move(glyphs);
    atlas.m_lineHeight = lineHeight;
    atlas.m_baseline = -lineTop;
    return true;
}

std::string FormatGlyphFile(const CFontStyle& style, const CFontAtlas& atlas)
{
    const char* face = std::strrchr(style.m_facePath, '/');
    std::string text = "// " + std::string(style.m_name) + ": " + (face != nullptr ? face + 1 : style.m_facePath) +
                       " at " + std::to_string(style.m_pixelHeight) + " pixels, made by fonttool\n" +
                       "// code page left top width height advance\n" + std::to_string(atlas.m_glyphs.size()) + "\n";
    for (const CAtlasGlyph& glyph : atlas.m_glyphs)
    {
        char line[96];
        std::snprintf(line, sizeof line, "%d 0 %d %d %d %d %d\n", glyph.m_code, glyph.m_left, glyph.m_top,
                      glyph.m_width, glyph.m_height, glyph.m_advance);
        text += line;
    }
    return text;
}
