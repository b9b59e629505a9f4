// skintool: makes the user interface's default skin.
//
//   skintool <texture.tga> <skin file>
//
// Both files are written beside their targets and renamed over them, so a build that stops
// half-way never leaves a cut-off file behind.
#include "file.h"
#include "skinlayout.h"
#include "tgaloader.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: skintool <texture.tga> <skin file>\n");
        return 2;
    }
    const CSkinLayout& layout = GetDefaultSkinLayout();
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> texture;
    if (!DrawSkinTexture(pixels) || !EncodeTGA(layout.m_width, layout.m_height, pixels.data(), texture) ||
        !WriteFileReplacing(argv[1], texture.data(), texture.size()))
    {
        std::fprintf(stderr, "skintool: cannot write %s\n", argv[1]);
        return 1;
    }
    const std::string text = WriteSkinText(layout);
    if (!WriteFileReplacing(argv[2], text.data(), text.size()))
    {
        std::fprintf(stderr, "skintool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
