#include "font.h"

#include "console.h"
#include "file.h"
#include "renderer.h"
#include "spritemanager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace
{
constexpr const char* kFontFolder = "data/gui/";
// Page numbers have three digits in their file names.
constexpr uint32_t kMaxPages = 1000;
// Far above any real glyph file (every UTF-16 code with its seven numbers fits in 3 MB).
constexpr uint32_t kMaxGlyphFileBytes = 8u * 1024 * 1024;

bool IsLetter(uint32_t code)
{
    return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}

bool IsDigit(uint32_t code)
{
    return code >= '0' && code <= '9';
}

// Bytes of 8-bit text are codes 0-255: widened without their sign, so that accented letters reach
// their glyphs.
char16_t CodeOf(char unit)
{
    return static_cast<unsigned char>(unit);
}

char16_t CodeOf(char16_t unit)
{
    return unit;
}

// a + (b - a) * part / whole, or a where the edge has no length left (a cut under the half-pixel
// offset can leave none).
float Interpolate(float a, float b, float part, float whole)
{
    return whole > 0.0f ? a + (b - a) * part / whole : a;
}

// OpenGL reads a vertex colour's bytes in memory order as red, green, blue, alpha.
uint32_t SwapRedBlue(uint32_t colour)
{
    return (colour & 0xFF00FF00u) | ((colour >> 16) & 0xFFu) | ((colour & 0xFFu) << 16);
}
} // namespace

// The state of one line: the renderer, the pen in back-buffer pixels, the colour in the renderer's
// byte order, and the page being batched with its texel inset.
struct CFont::CPen
{
    CRenderer& m_renderer;
    float m_x;
    float m_y;
    uint32_t m_colour;
    int32_t m_page = -1;
    float m_du = 0.0f;
    float m_dv = 0.0f;
};

CFont::~CFont()
{
    Free();
}

bool CFont::Load(const char* name, int32_t numberSpaceFixup, int32_t verticalSpaceFixup, int32_t defaultVerticalFudge)
{
    Free();
    m_problemFile.clear();
    m_problem.clear();
    m_numberSpaceFixup = numberSpaceFixup;
    m_verticalSpaceFixup = verticalSpaceFixup;
    m_defaultVerticalFudge = defaultVerticalFudge;
    if (name == nullptr || g_pRenderer == nullptr)
        return false;
    const std::string base = kFontFolder + std::string(name);
    if (!LoadPages(base))
        return Fail(base + "000.tga", "cannot be read as a Targa image", UINT32_MAX);

    const std::string glyphPath = base + ".txt";
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    if (!ReadWholeFileLimited(glyphPath.c_str(), kMaxGlyphFileBytes, bytes, size))
    {
        // Only a file that is not there is reported; an empty or oversized one fails quietly.
        if (!FileExistsPath(glyphPath.c_str()) && g_pConsole != nullptr)
            g_pConsole->Print("Failed to open texture definition file");
        Free();
        return Fail(glyphPath, "cannot be read", kMaxGlyphFileBytes);
    }
    // The reader takes terminated text.
    const std::string text(reinterpret_cast<const char*>(bytes.get()), size);
    bytes.reset();
    std::string problem;
    if (!ReadGlyphFile(text.c_str(), m_pages, m_charDefSpans, &problem))
    {
        Free();
        return Fail(glyphPath, problem.empty() ? "cannot be read as a glyph file" : problem.c_str(),
                    kMaxGlyphFileBytes);
    }
    m_name = name;
    return true;
}

bool CFont::Fail(const std::string& file, const char* whenReadable, uint32_t maxBytes)
{
    const std::string unusable = DescribeUnusableFile(file.c_str(), maxBytes);
    m_problemFile = file;
    m_problem = unusable.empty() ? whenReadable : unusable;
    return false;
}

bool CFont::LoadPages(const std::string& base)
{
    const auto loadPage = [this](const std::string& path)
    {
        CFontPage page;
        int32_t width = 0;
        int32_t height = 0;
        if (!g_pRenderer->LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_ALPHA, true, page.m_texture, &width,
                                      &height))
            return false;
        if (width <= 0 || height <= 0)
        {
            g_pRenderer->ReleaseTexture(page.m_texture);
            return false;
        }
        page.m_width = static_cast<uint32_t>(width);
        page.m_height = static_cast<uint32_t>(height);
        page.m_invWidth = 1.0f / static_cast<float>(width);
        page.m_invHeight = 1.0f / static_cast<float>(height);
        m_pages.push_back(page);
        return true;
    };
    for (uint32_t n = 0; n < kMaxPages; ++n)
    {
        char number[4];
        std::snprintf(number, sizeof number, "%03u", n);
        if (!loadPage(base + number + ".tga"))
            break;
    }
    return !m_pages.empty() || loadPage(base + ".tga");
}

void CFont::Free()
{
    if (g_pRenderer != nullptr)
        for (const CFontPage& page : m_pages)
            g_pRenderer->ReleaseTexture(page.m_texture);
    m_pages.clear();
    m_charDefSpans.clear();
    m_name.clear();
}

const CFontGlyph* CFont::FindGlyph(uint32_t code) const
{
    for (const CFontSpan& span : m_charDefSpans)
        if (span.Holds(code))
            return &span.m_glyphs[code - span.m_first];
    return nullptr;
}

const CFontGlyph* CFont::GetGlyph(char16_t code) const
{
    if (code == u'\n' || code == u'\r')
        code = u' ';
    const CFontGlyph* glyph = FindGlyph(code);
    return glyph != nullptr ? glyph : FindGlyph(u' ');
}

int32_t CFont::GetCharAdvance(char16_t code) const
{
    const CFontGlyph* glyph = FindGlyph(code);
    return glyph != nullptr ? glyph->m_advance : 0;
}

int32_t CFont::GetCharWidth(char16_t code) const
{
    const CFontGlyph* glyph = FindGlyph(code);
    return glyph != nullptr ? glyph->m_width : 0;
}

int32_t CFont::GetCharHeight(char16_t code)
{
    const CFontGlyph* glyph = FindGlyph(code);
    return glyph != nullptr ? glyph->m_height : 0;
}

template <class Measure>
const char16_t* CFont::MeasureW(const char16_t* text, int32_t& width, Measure lastChar) const
{
    width = 0;
    if (text == nullptr)
        return nullptr;
    const char16_t* p = text;
    for (; *p != 0; ++p)
    {
        width += p[1] == 0 ? lastChar(*p) : GetCharAdvance(*p);
        if (IsLetter(p[0]) && IsDigit(p[1]))
            width += m_numberSpaceFixup;
    }
    return p;
}

const char16_t* CFont::GetStringWidthW(const char16_t* text, int32_t& width)
{
    return MeasureW(text, width, [this](char16_t code) { return GetCharAdvance(code); });
}

const char16_t* CFont::GetStringExtentW(const char16_t* text, int32_t& width) const
{
    return MeasureW(text, width, [this](char16_t code) { return GetCharWidth(code); });
}

bool CFont::BindPage(CPen& pen, const CFontGlyph& glyph) const
{
    if (glyph.m_page == pen.m_page)
        return true;
    if (pen.m_page != -1)
        pen.m_renderer.FlushBatch(false);
    const CFontPage& page = m_pages[static_cast<size_t>(glyph.m_page)];
    if (!pen.m_renderer.BeginBatch(&page.m_texture, true, true, false))
        return false;
    pen.m_page = glyph.m_page;
    // A magnified glyph samples half a texel into its neighbours unless its rectangle is pulled in.
    pen.m_du = std::max(0.0f, (g_screenScaleX - 1.0f) * page.m_invWidth);
    pen.m_dv = std::max(0.0f, (g_screenScaleY - 1.0f) * page.m_invHeight);
    return true;
}

template <class Unit>
void CFont::DrawLine(int32_t x, int32_t y, float depth, const Unit* text, uint32_t colour, uint32_t maxChars)
{
    if (!IsLoaded() || text == nullptr || maxChars == 0 || g_pRenderer == nullptr)
        return;
    CRenderer& renderer = *g_pRenderer;
    CPen pen{renderer,
             static_cast<float>(x) * g_screenScaleX,
             static_cast<float>(y) * g_screenScaleY + static_cast<float>(m_defaultVerticalFudge) * g_screenScaleY,
             renderer.m_halfPixel ? colour : SwapRedBlue(colour)};
    // The batch starts on the first character's page, so a line that cannot bind it draws nothing.
    if (!BindPage(pen, *GetGlyph(CodeOf(text[0]))))
        return;
    for (uint32_t i = 0; text[i] != 0 && i != maxChars; ++i)
    {
        const CFontGlyph& glyph = *GetGlyph(CodeOf(text[i]));
        if (!BindPage(pen, glyph))
            return;
        RenderVertex* vertices = nullptr;
        if (renderer.ReserveBatchVertices(6, vertices))
            EmitGlyphQuad(pen, depth, glyph, vertices);
        pen.m_x += static_cast<float>(glyph.m_advance) * g_screenScaleX;
        if (m_numberSpaceFixup != 0 && i < maxChars - 1 && IsLetter(CodeOf(text[i])) && IsDigit(CodeOf(text[i + 1])))
            pen.m_x += static_cast<float>(m_numberSpaceFixup) * g_screenScaleX;
    }
    renderer.FlushBatch(false);
}

void CFont::DrawString(int32_t x, int32_t y, float depth, const char* text, uint32_t colour, int32_t maxChars)
{
    DrawLine(x, y, depth, text, colour, static_cast<uint32_t>(maxChars));
}

void CFont::DrawStringW(int32_t x, int32_t y, float depth, const char16_t* text, uint32_t colour, int32_t maxChars)
{
    DrawLine(x, y, depth, text, colour, static_cast<uint32_t>(maxChars));
}

namespace
{
// Writes a quad's six vertices as two triangles: top-left, top-right, bottom-left, then
// bottom-left, top-right, bottom-right.
void WriteQuad(RenderVertex* v, float x0, float y0, float x1, float y1, float depth, uint32_t colour, float u0,
               float v0, float u1, float v1)
{
    v[0] = RenderVertex{x0, y0, depth, 1.0f, colour, u0, v0};
    v[1] = RenderVertex{x1, y0, depth, 1.0f, colour, u1, v0};
    v[2] = RenderVertex{x0, y1, depth, 1.0f, colour, u0, v1};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = RenderVertex{x1, y1, depth, 1.0f, colour, u1, v1};
}
} // namespace

void CFont::EmitGlyphQuad(const CPen& pen, float depth, const CFontGlyph& glyph, RenderVertex* vertices) const
{
    float x0 = pen.m_x;
    float y0 = pen.m_y;
    float x1 = pen.m_x + static_cast<float>(glyph.m_width) * g_screenScaleX;
    float y1 = pen.m_y + static_cast<float>(glyph.m_height) * g_screenScaleY;
    // Direct3D samples pixel centres half a pixel away from OpenGL's.
    if (pen.m_renderer.m_halfPixel)
    {
        x0 -= 0.5f;
        y0 -= 0.5f;
        x1 -= 0.5f;
        y1 -= 0.5f;
    }
    WriteQuad(vertices, x0, y0, x1, y1, depth, pen.m_colour, glyph.m_uLeft + pen.m_du, glyph.m_vTop + pen.m_dv,
              glyph.m_uRight - pen.m_du, glyph.m_vBottom - pen.m_dv);
}

float CFont::EmitClippedGlyphQuad(const CPen& pen, float depth, const CFontGlyph& glyph, const CClip& clip) const
{
    const float advance = static_cast<float>(glyph.m_advance) * g_screenScaleX;
    const float right = pen.m_x + static_cast<float>(glyph.m_width) * g_screenScaleX;
    const float bottom = pen.m_y + static_cast<float>(glyph.m_height) * g_screenScaleY;
    if (clip.m_right < pen.m_x || clip.m_bottom < pen.m_y || right < clip.m_left || bottom < clip.m_top)
        return advance;

    const float offset = pen.m_renderer.m_halfPixel ? 0.5f : 0.0f;
    float ax = pen.m_x - offset;
    float ay = pen.m_y - offset;
    float bx = right - offset;
    float by = bottom - offset;
    float au = glyph.m_uLeft + pen.m_du;
    float av = glyph.m_vTop + pen.m_dv;
    float bu = glyph.m_uRight - pen.m_du;
    float bv = glyph.m_vBottom - pen.m_dv;
    RenderVertex* vertices = nullptr;
    if (!pen.m_renderer.ReserveBatchVertices(6, vertices))
        return 0.0f;
    // Each cut moves one edge to the clip and its texture coordinate in proportion along the edge
    // as it stands after the cuts before it.
    if (clip.m_top > pen.m_y)
    {
        av = Interpolate(av, bv, clip.m_top - ay, by - ay);
        ay = clip.m_top;
    }
    if (clip.m_left > pen.m_x)
    {
        au = Interpolate(au, bu, clip.m_left - ax, bx - ax);
        ax = clip.m_left;
    }
    if (bottom > clip.m_bottom)
    {
        bv = Interpolate(av, bv, clip.m_bottom - ay, by - ay);
        by = clip.m_bottom;
    }
    if (right > clip.m_right)
    {
        bu = Interpolate(au, bu, clip.m_right - ax, bx - ax);
        bx = clip.m_right;
    }
    WriteQuad(vertices, ax, ay, bx, by, depth, pen.m_colour, au, av, bu, bv);
    return advance;
}

void CFont::DrawStringClippedW(int32_t x, int32_t y, float depth, const char16_t* text, uint32_t colour, int32_t clipX,
                               int32_t clipY, int32_t clipW, int32_t clipH, uint32_t count)
{
    if (!IsLoaded() || text == nullptr || g_pRenderer == nullptr)
        return;
    CRenderer& renderer = *g_pRenderer;
    // The fudge moves clipped text up where plain lines move down; the text box's layout is built
    // around that.
    CPen pen{renderer,
             static_cast<float>(x) * g_screenScaleX,
             static_cast<float>(y) * g_screenScaleY - static_cast<float>(m_defaultVerticalFudge) * g_screenScaleY,
             renderer.m_halfPixel ? colour : SwapRedBlue(colour)};
    const float clipLeft = static_cast<float>(clipX) * g_screenScaleX;
    const float clipTop = static_cast<float>(clipY) * g_screenScaleY;
    const CClip clip{clipLeft, clipTop, clipLeft + static_cast<float>(clipW) * g_screenScaleX,
                     clipTop + static_cast<float>(clipH) * g_screenScaleY};
    // The whole line lies outside the clip when a capital's box does.
    const float lineBottom = pen.m_y + static_cast<float>(GetGlyph(u'A')->m_height) * g_screenScaleY;
    if (lineBottom < clip.m_top || clip.m_bottom < pen.m_y || clip.m_right < pen.m_x || count == 0)
        return;
    if (!BindPage(pen, *GetGlyph(text[0])))
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const CFontGlyph& glyph = *GetGlyph(text[i]);
        if (!BindPage(pen, glyph))
            return;
        pen.m_x += EmitClippedGlyphQuad(pen, depth, glyph, clip);
        if (m_numberSpaceFixup != 0 && i < count - 1 && IsLetter(text[i]) && IsDigit(text[i + 1]))
            pen.m_x += static_cast<float>(m_numberSpaceFixup) * g_screenScaleX;
    }
    renderer.FlushBatch(false);
}
