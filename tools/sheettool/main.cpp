// sheettool: packs Targa frames into a sprite sheet.
//
//   sheettool [-blend <0-4>] [-storage raw|jp2|j2k] [-page <side>] <output.spr> <frame.tga>...
//
// Every frame must have the size of the first. The frames are laid out on power-of-two pages
// (1024 pixels on a side at most unless -page says otherwise); raw pages keep the pixels as
// they are, jp2 and j2k pages are lossless JPEG-2000 (a JP2 file or a bare code stream).
// Blend modes: 0 opaque, 1 additive, 2 alpha blend (the default), 3 alpha test, 4 alpha
// blend with hi-quality textures. The file is written beside the target and renamed over it.
#include "file.h"
#include "spritesheetwriter.h"
#include "tgaloader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void PrintUsage()
{
    std::fprintf(stderr, "usage: sheettool [-blend <0-4>] [-storage raw|jp2|j2k] [-page <side>] <output.spr> "
                         "<frame.tga>...\n");
}

bool ParseNumber(const char* text, int32_t low, int32_t high, int32_t& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != 0 || parsed < low || parsed > high)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}
} // namespace

namespace
{
// 0xAARRGGBB with its colour scaled by its alpha, as the pixel shows over black; alpha 255.
uint32_t PremultipliedOverBlack(uint32_t pixel)
{
    const uint32_t alpha = pixel >> 24;
    const auto scale = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
    return 0xFF000000u | scale((pixel >> 16) & 0xFF) << 16 | scale((pixel >> 8) & 0xFF) << 8 | scale(pixel & 0xFF);
}
} // namespace

int main(int argc, char** argv)
{
    int32_t blendMode = 2;
    int32_t pageSide = 1024;
    SheetPageStorage storage = SHEETPAGE_RAW;
    int index = 1;
    for (; index + 1 < argc && argv[index][0] == '-'; index += 2)
    {
        const std::string option = argv[index];
        const char* value = argv[index + 1];
        if (option == "-blend" && ParseNumber(value, 0, 4, blendMode))
            continue;
        if (option == "-page" && ParseNumber(value, 1, 2048, pageSide))
            continue;
        if (option == "-storage" && (std::strcmp(value, "raw") == 0 || std::strcmp(value, "jp2") == 0 ||
                                     std::strcmp(value, "j2k") == 0))
        {
            storage = value[0] == 'r' ? SHEETPAGE_RAW : value[1] == 'p' ? SHEETPAGE_JP2 : SHEETPAGE_CODESTREAM;
            continue;
        }
        std::fprintf(stderr, "sheettool: bad option %s %s\n", option.c_str(), value);
        PrintUsage();
        return 2;
    }
    if (argc - index < 2)
    {
        PrintUsage();
        return 2;
    }
    const char* output = argv[index++];

    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    std::vector<std::vector<uint32_t>> frames;
    for (; index < argc; ++index)
    {
        int32_t width = 0;
        int32_t height = 0;
        std::unique_ptr<uint32_t[]> pixels;
        if (!LoadTGA(argv[index], width, height, pixels))
        {
            std::fprintf(stderr, "sheettool: cannot read %s\n", argv[index]);
            return 1;
        }
        if (frames.empty())
        {
            frameWidth = width;
            frameHeight = height;
        }
        frames.emplace_back(pixels.get(), pixels.get() + static_cast<size_t>(width) * static_cast<size_t>(height));
        if (width != frameWidth || height != frameHeight)
        {
            std::fprintf(stderr, "sheettool: %s is %d x %d, the first frame %d x %d\n", argv[index], width, height,
                         frameWidth, frameHeight);
            return 1;
        }
    }

    // Opaque and additive pages keep no alpha: each pixel is stored as it shows over black, so
    // a drawing's soft edge stays soft instead of turning into a hard rim of full colour.
    if (blendMode == 0 || blendMode == 1)
        for (std::vector<uint32_t>& frame : frames)
            for (uint32_t& pixel : frame)
                pixel = PremultipliedOverBlack(pixel);

    CSpriteSheetSource sheet;
    sheet.m_blendMode = static_cast<uint32_t>(blendMode);
    std::string error;
    if (!PackSpriteSheet(frameWidth, frameHeight, frames, pageSide, storage, sheet, error))
    {
        std::fprintf(stderr, "sheettool: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!EncodeSpriteSheet(sheet, bytes))
    {
        std::fprintf(stderr, "sheettool: the pages could not be encoded\n");
        return 1;
    }
    if (!WriteFileReplacing(output, bytes.data(), bytes.size()))
    {
        std::fprintf(stderr, "sheettool: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
