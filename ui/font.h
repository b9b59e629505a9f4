// The game's one text renderer: a bitmap font of one or more texture pages and a glyph definition
// file, drawn as screen-space quads through the renderer's batch. It draws 8-bit and UTF-16 text,
// formats text printf-style, draws text cut to a rectangle and measures text. The user interface
// owns the system font and fonts 0 to 3 and loads them from the skin; the console, the renderer's
// overlays and the cinematic texts reach them through the font interface.
//
// Positions are on the 640 by 480 virtual screen and scaled by the screen scale when drawn; sizes
// read from a font are in font pixels, which are virtual-screen pixels.
#pragma once

#include "fontglyphs.h"
#include "fontinterface.h"
#include "textformat.h"

#include <cstdint>
#include <string>
#include <vector>

class CFont final : public CTextFont
{
public:
    CFont() = default;
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Loads the pages "data/gui/<name>000.tga", "001", ... up to the first missing one (or the
    // single page "data/gui/<name>.tga" when there is no page 000) and the glyph file
    // "data/gui/<name>.txt". On any failure the font is left empty and false is returned; a missing
    // glyph file prints "Failed to open texture definition file" to the console. The file that
    // failed and what is wrong with it are kept for the caller's report.
    bool Load(const char* name, int32_t numberSpaceFixup, int32_t verticalSpaceFixup, int32_t defaultVerticalFudge);
    // The file and the reason of the last failed Load; empty after a load that succeeded.
    const std::string& GetProblemFile() const { return m_problemFile; }
    const std::string& GetProblem() const { return m_problem; }
    // Releases the page textures and every table; the font is then not loaded.
    void Free();
    bool IsLoaded() const { return !m_pages.empty(); }

    // The glyph a code draws with: CR and LF as the space, an unknown code as the space. Null only
    // for a font that is not loaded.
    const CFontGlyph* GetGlyph(char16_t code) const;
    // Sizes of the code's own glyph; 0 for a code the font does not define (CR, LF and unknown codes
    // included: they draw as the space but measure nothing).
    int32_t GetCharAdvance(char16_t code) const;
    int32_t GetCharWidth(char16_t code) const;
    int32_t GetCharHeight(char16_t code) override;

    // The sum of the advances, with the number fix-up after every letter followed by a digit;
    // returns the position of the terminator.
    const char16_t* GetStringWidthW(const char16_t* text, int32_t& width) override;
    // The same, but the last character counts its glyph's width instead of its advance.
    const char16_t* GetStringExtentW(const char16_t* text, int32_t& width) const;

    // One line of text (never wraps; CR and LF draw as spaces). Bytes of 8-bit text are codes
    // 0-255. maxChars -1 draws up to the terminator.
    void DrawString(int32_t x, int32_t y, float depth, const char* text, uint32_t colour, int32_t maxChars) override;
    void DrawStringW(int32_t x, int32_t y, float depth, const char16_t* text, uint32_t colour,
                     int32_t maxChars) override;
    // Formats with the game's own formatter (each conversion checked against its argument, so a
    // format from the string table is safe) into at most 511 units and draws the result as it
    // stands.
    template <class... Args>
    void PrintfW(int32_t x, int32_t y, float depth, uint32_t colour, const char16_t* format, const Args&... args)
    {
        if (!IsLoaded() || format == nullptr)
            return;
        char16_t text[kPrintfUnits];
        FormatTextW(text, kPrintfUnits, format, args...);
        DrawStringW(x, y, depth, text, colour, -1);
    }
    // Exactly count units of text (terminators included), cut to the clip rectangle; every value in
    // virtual-screen pixels.
    void DrawStringClippedW(int32_t x, int32_t y, float depth, const char16_t* text, uint32_t colour, int32_t clipX,
                            int32_t clipY, int32_t clipW, int32_t clipH, uint32_t count);

    int32_t GetNumberSpaceFixup() const { return m_numberSpaceFixup; }
    // Extra font pixels a multi-line text steps down by, beyond a glyph's height.
    int32_t GetVerticalSpaceFixup() const { return m_verticalSpaceFixup; }
    int32_t GetDefaultVerticalFudge() const { return m_defaultVerticalFudge; }
    const std::string& GetName() const { return m_name; }
    const std::vector<CFontPage>& GetPages() const { return m_pages; }
    const std::vector<CFontSpan>& GetSpans() const { return m_charDefSpans; }

    // The formatted text's buffer, terminator included.
    static constexpr size_t kPrintfUnits = 512;

private:
    // The clip rectangle in back-buffer pixels.
    struct CClip
    {
        float m_left;
        float m_top;
        float m_right;
        float m_bottom;
    };
    // The state of one line being drawn: pen, colour, current page and its texel inset.
    struct CPen;

    // The glyph defined for the code itself, without the space fallback.
    const CFontGlyph* FindGlyph(uint32_t code) const;
    template <class Measure> const char16_t* MeasureW(const char16_t* text, int32_t& width, Measure lastChar) const;
    template <class Unit> void DrawLine(int32_t x, int32_t y, float depth, const Unit* text, uint32_t colour,
                                        uint32_t maxChars);
    // Starts the batch on the glyph's page when it differs from the pen's; false when the renderer
    // refuses it.
    bool BindPage(CPen& pen, const CFontGlyph& glyph) const;
    void EmitGlyphQuad(const CPen& pen, float depth, const CFontGlyph& glyph, RenderVertex* vertices) const;
    float EmitClippedGlyphQuad(const CPen& pen, float depth, const CFontGlyph& glyph, const CClip& clip) const;
    bool LoadPages(const std::string& base);
    // Notes why a file failed the load; false, for the caller to return.
    bool Fail(const std::string& file, const char* whenReadable, uint32_t maxBytes);

    std::vector<CFontSpan> m_charDefSpans;
    std::vector<CFontPage> m_pages;
    std::string m_name;
    std::string m_problemFile;
    std::string m_problem;
    int32_t m_numberSpaceFixup = 0;
    int32_t m_verticalSpaceFixup = 0;
    int32_t m_defaultVerticalFudge = 0;
};
