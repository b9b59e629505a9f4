// fonttool: renders one of the game's bitmap fonts and writes one of its files.
//
//   fonttool <font> <output>
//
// An output ending in ".txt" gets the font's glyph definition file, any other its page image
// as a Targa file. The fonts are named in fontatlas.cpp. Files are written beside the target
// and renamed over it, so a build that stops half-way never leaves a cut-off file behind.
#include "fontatlas.h"
#include "file.h"
#include "tgaloader.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
void PrintUsage()
{
    std::fprintf(stderr, "usage: fonttool <font> <output.txt|output.tga>\nfonts:");
    for (const CFontStyle& style : GetFontStyles())
        std::fprintf(stderr, " %s", style.m_name);
    std::fprintf(stderr, "\n");
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        PrintUsage();
        return 2;
    }
    const CFontStyle* style = FindFontStyle(argv[1]);
    if (style == nullptr)
    {
        std::fprintf(stderr, "fonttool: no font named %s\n", argv[1]);
        PrintUsage();
        return 2;
    }
    CFontAtlas atlas;
    if (!BuildFontAtlas(*style, atlas))
    {
        std::fprintf(stderr, "fonttool: font %s failed\n", style->m_name);
        return 1;
    }
    const std::string output = argv[2];
    bool written = false;
    if (EndsWith(output, ".txt"))
    {
        const std::string text = FormatGlyphFile(*style, atlas);
        written = WriteFileReplacing(output.c_str(), text.data(), text.size());
    }
    else
    {
        std::vector<uint8_t> file;
        written = EncodeTGA(atlas.m_pageWidth, atlas.m_pageHeight, atlas.m_pixels.data(), file) &&
                  WriteFileReplacing(output.c_str(), file.data(), file.size());
    }
    if (!written)
    {
        std::fprintf(stderr, "fonttool: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
