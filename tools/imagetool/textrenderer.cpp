/*
 * Turns 8-bit text into glyph images through FreeType, whose library and face live together in a
 * CFreeType owned by the renderer. Load must succeed and SetPixelHeight must be called before any
 * text call; a failed Load leaves no state, so the later calls return false. Measure, Advance and
 * Draw all go through ForEachGlyph, which walks the bytes, adds kerning, renders each glyph and
 * reports its bitmap with a top-left offset from the pen's start on the baseline. Measure joins
 * the inked boxes, Advance rounds the pen's end position, and Draw adds the coverage to a mask.
 */
#include "textrenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>

const char* const kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct CTextRenderer::CFreeType
{
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;

    // The face is freed before the library it was opened from.
    ~CFreeType()
    {
        if (m_face != nullptr)
            FT_Done_Face(m_face);
        if (m_library != nullptr)
            FT_Done_FreeType(m_library);
    }
};

CTextRenderer::CTextRenderer() = default;
CTextRenderer::~CTextRenderer() = default;

bool CTextRenderer::Load(const char* fontPath)
{
    m_freeType = std::make_unique<CFreeType>();
    if (FT_Init_FreeType(&m_freeType->m_library) != 0)
    {
        std::fprintf(stderr, "imagetool: FreeType could not be started\n");
        m_freeType.reset();
        return false;
    }
    if (FT_New_Face(m_freeType->m_library, fontPath, 0, &m_freeType->m_face) != 0)
    {
        std::fprintf(stderr,
                     "imagetool: cannot open the font %s (it comes with the fonts-dejavu-core package)\n",
                     fontPath);
        m_freeType.reset();
        return false;
    }
    return true;
}

bool CTextRenderer::SetPixelHeight(int32_t pixelHeight)
{
    // A width of 0 asks FreeType to take the width from the height.
    if (!m_freeType || pixelHeight < 1 ||
        FT_Set_Pixel_Sizes(m_freeType->m_face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
    {
        std::fprintf(stderr, "imagetool: the font has no size %d\n", pixelHeight);
        return false;
    }
    return true;
}

template <typename Visitor> bool CTextRenderer::ForEachGlyph(const std::string& text, Visitor&& visit, long* endPen)
{
    if (!m_freeType)
        return false;
    FT_Face face = m_freeType->m_face;
    const bool kerning = FT_HAS_KERNING(face);
    FT_UInt previous = 0;
    FT_Pos pen = 0; // 26.6 fixed point, kept fractional so spacing does not drift
    for (const char c : text)
    {
        // The cast keeps codes 128-255 from turning negative; index 0 is a missing glyph, which is
        // still drawn but gets no kerning.
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<unsigned char>(c));
        if (kerning && previous != 0 && index != 0)
        {
            FT_Vector delta{};
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                pen += delta.x;
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        {
            std::fprintf(stderr, "imagetool: cannot render the character '%c'\n", c);
            return false;
        }
        const FT_GlyphSlot glyph = face->glyph;
        // The 26.6 pen is rounded to the nearest pixel: a pen of 416 (6.5 px) gives (416 + 32) >>
        // 6 = 7. bitmap_top counts upwards, so it is negated for y-down positions.
        const int32_t left = static_cast<int32_t>((pen + 32) >> 6) + glyph->bitmap_left;
        visit(glyph->bitmap, left, -glyph->bitmap_top);
        pen += glyph->advance.x;
        previous = index;
    }
    if (endPen != nullptr)
        *endPen = static_cast<long>(pen);
    return true;
}

bool CTextRenderer::Advance(const std::string& text, int32_t& advance)
{
    long pen = 0;
    if (!ForEachGlyph(text, [](const FT_Bitmap&, int32_t, int32_t) {}, &pen))
        return false;
    // The same rounding as a glyph's left edge: an end pen of 1000 (15.625 px) gives 16.
    advance = static_cast<int32_t>((pen + 32) >> 6);
    return true;
}

bool CTextRenderer::GetLineMetrics(int32_t& ascent, int32_t& descent)
{
    if (!m_freeType)
        return false;
    // Rounded outwards, so the line holds the whole of both.
    const FT_Size_Metrics& metrics = m_freeType->m_face->size->metrics;
    // Adding 63 before the shift rounds up: an ascender of 600 (9.375 px) gives 10.
    ascent = static_cast<int32_t>((metrics.ascender + 63) >> 6);
    descent = static_cast<int32_t>((-metrics.descender + 63) >> 6);
    return true;
}

bool CTextRenderer::Measure(const std::string& text, CTextBounds& bounds)
{
    // The box starts inverted so the first inked glyph sets it; blank glyphs such as spaces are
    // skipped, and text with no ink keeps left above right and yields an all-zero box.
    CTextBounds ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    const bool ok =
        ForEachGlyph(text,
                     [&ink](const FT_Bitmap& bitmap, int32_t left, int32_t top)
                     {
                         if (bitmap.width == 0 || bitmap.rows == 0)
                             return;
                         ink.m_left = std::min(ink.m_left, left);
                         ink.m_top = std::min(ink.m_top, top);
                         ink.m_right = std::max(ink.m_right, left + static_cast<int32_t>(bitmap.width));
                         ink.m_bottom = std::max(ink.m_bottom, top + static_cast<int32_t>(bitmap.rows));
                     });
    if (!ok)
        return false;
    bounds = ink.m_left <= ink.m_right ? ink : CTextBounds{};
    return true;
}

bool CTextRenderer::Draw(CCoverageMask& mask, int32_t x, int32_t baseline, const std::string& text)
{
    return ForEachGlyph(text,
                        [&](const FT_Bitmap& bitmap, int32_t left, int32_t top)
                        {
                            for (unsigned row = 0; row < bitmap.rows; ++row)
                            {
                                const unsigned char* line =
                                    bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                                for (unsigned column = 0; column < bitmap.width; ++column)
                                    mask.AddCoverage(x + left + static_cast<int32_t>(column),
                                                     baseline + top + static_cast<int32_t>(row),
                                                     static_cast<float>(line[column]) / 255.0f);
                            }
                        });
}
