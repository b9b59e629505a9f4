// imagetool: draws the game's procedural images and writes them as Targa files.
//
//   imagetool <drawing> <output.tga>
//
// The drawings are named in drawings.cpp. The file is written beside the target and renamed
// over it, so a build that stops half-way never leaves a cut-off image behind.
#include "drawings.h"
#include "tgaloader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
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

bool WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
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
    std::vector<uint8_t> file;
    if (!EncodeTGA(drawing->m_width, drawing->m_height, pixels.data(), file) ||
        !WriteReplacing(argv[2], file))
    {
        std::fprintf(stderr, "imagetool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
