#pragma once
// The user interface's bitmap fonts as the code below the user interface draws with them: the
// renderer's diagnostic overlays, the console and the cinematic texts. The user interface owns the
// system font and fonts 0 to 3 and hands them out here; until it runs, a stand-in hands out a
// system font that draws nothing and no numbered font.
#include <cstdint>

// One font. Positions are on the 640 by 480 virtual screen, colours 0xAARRGGBB.
class CTextFont
{
public:
    virtual ~CTextFont() = default;

    // 8-bit text; each byte is a signed 8-bit value widened to a code. maxChars -1 draws it all.
    virtual void DrawString(int32_t x, int32_t y, float depth, const char* text, uint32_t colour,
                            int32_t maxChars) = 0;
    virtual void DrawStringW(int32_t x, int32_t y, float depth, const char16_t* text, uint32_t colour,
                             int32_t maxChars) = 0;
    // The glyph's height in font pixels; 0 for a code the font lacks.
    virtual int32_t GetCharHeight(char16_t code) = 0;
    // The text's width in font pixels; returns where the text ends.
    virtual const char16_t* GetStringWidthW(const char16_t* text, int32_t& width) = 0;

    // Formats into at most 511 characters and draws the result as it stands. The format must be the
    // program's own text; a text from data is drawn with DrawString, which never reads it as one.
    void Printf(int32_t x, int32_t y, float depth, uint32_t colour, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
};

class CFontInterface
{
public:
    virtual ~CFontInterface() = default;
    // Always there; it may have nothing loaded, and then it draws nothing.
    virtual CTextFont& GetSystemFont() = 0;
    // The loaded font of slot 0 to 3; null for an empty slot or any other index.
    virtual CTextFont* GetFont(int32_t index) = 0;
};

// The fonts in use: the ones set here, else the running user interface's, else the stand-in's.
CFontInterface& GetFontInterface();
// nullptr goes back to the running user interface. The caller keeps ownership.
void SetFontInterface(CFontInterface* fonts);
