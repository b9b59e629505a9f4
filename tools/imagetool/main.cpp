// imagetool: draws the game's procedural images and writes them as Targa files.
//
//   imagetool <drawing> <output.tga>
//
// The drawings are named in drawings.cpp. The file is written beside the target and renamed
// over it, so a build that stops half-way never leaves a cut-off image behind.
#include "drawings.h"
#include "tgaloader.h"

#include <cstdio>
#include <vector>

namespace
{
void PrintUsage()
{
    std::fprintf(stderr, "usage: imagetool <drawing> <output.tga>\ndrawings:");
    for (const CDrawing& drawing : GetDrawings())
        std::fprintf(stderr, " %s", drawing.m_name);
    std::fprintf(stderr, "\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        PrintUsage();
        return 2;
    }
    const CDrawing* drawing = FindDrawing(argv[1]);
    if (drawing == nullptr)
    {
        std::fprintf(stderr, "imagetool: no drawing named %s\n", argv[1]);
        PrintUsage();
        return 2;
    }
    std::vector<uint32_t> pixels;
    if (!RenderDrawing(*drawing, pixels))
    {
        std::fprintf(stderr, "imagetool: drawing %s failed\n", drawing->m_name);
        return 1;
    }
    if (!SaveTGA(argv[2], drawing->m_width, drawing->m_height, pixels.data()))
    {
        std::fprintf(stderr, "imagetool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
