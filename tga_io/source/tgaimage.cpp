/*
 * Implements CTGAImage over the Targa parser and writer. Loading parses the file into stored
 * values and copies them into the CImage buffer in the matching format, palette included for
 * indexed files. Saving converts the buffer to A8R8G8B8 and hands it to SaveTGA. The char16_t
 * overloads narrow the path and call the 8-bit ones.
 */
#include "tgaimage.h"

#include "textparse.h"
#include "tgaloader.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A null path gives an empty string; each unit goes through NarrowUnit.
std::string Narrow(const char16_t* path)
{
    std::string narrow;
    for (; path != nullptr && *path != 0; ++path)
        narrow += NarrowUnit(*path);
    return narrow;
}
} // namespace

bool CTGAImage::Load(const char* path)
{
    // Freed first, so a failed read or parse leaves the image empty.
    Free();
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    return ReadTargaFile(path, bytes, size) && LoadFromMemory(bytes.get(), size);
}

bool CTGAImage::Load(const char16_t* path)
{
    return path != nullptr && Load(Narrow(path).c_str());
}

bool CTGAImage::LoadFromMemory(const uint8_t* data, size_t size)
{
    Free();
    CTargaImage stored;
    if (!ParseTargaImage(data, size, stored))
        return false;
    // 8-bit files hold palette indices, 16-bit files raw words, and 24- and 32-bit files values
    // already decoded to 0xAARRGGBB.
    const int32_t format = stored.m_bitsPerPixel == 8    ? PIXELFORMAT_P8
                           : stored.m_bitsPerPixel == 16 ? PIXELFORMAT_R5G6B5
                                                         : PIXELFORMAT_A8R8G8B8;
    if (!Create(stored.m_width, stored.m_height, format))
        return false;
    uint8_t* pixels = nullptr;
    GetPixels(pixels);
    const size_t count = static_cast<size_t>(stored.m_width) * static_cast<size_t>(stored.m_height);
    const int32_t bytes = GetBytesPerPixel(format);
    for (size_t i = 0; i < count; ++i)
    {
        // The index, the word or the pixel, in the formats' little-endian byte order.
        const uint32_t value = stored.m_values[i];
        // The low byte goes first: 0x11223344 as A8R8G8B8 is written 44 33 22 11, and an index
        // keeps only its low byte.
        for (int32_t b = 0; b < bytes; ++b)
            pixels[i * static_cast<size_t>(bytes) + static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * b));
    }
    if (format == PIXELFORMAT_P8)
        std::memcpy(GetPalette(), stored.m_palette, sizeof stored.m_palette);
    return true;
}

bool CTGAImage::Save(const char* path) const
{
    uint8_t* pixels = nullptr;
    GetPixels(pixels);
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The renderer's conversions where they exist (they keep 16-bit colour images opaque);
    // the image converter for the rest.
    if (CanConvertPixels(GetFormat(), PIXELFORMAT_A8R8G8B8))
    {
        // The source pitch takes rows as packed tightly, width times the bytes per pixel.
        if (!ConvertPixels(width, height, GetFormat(), pixels, width * GetBytesPerPixel(GetFormat()), GetPalette(),
                           PIXELFORMAT_A8R8G8B8, argb.data(), width * 4))
            return false;
    }
    else
    {
        // A8 and FLOAT4 have no ConvertPixels route to A8R8G8B8 and come here; width times height
        // 32-bit values are copied out of the result.
        std::unique_ptr<uint8_t[]> converted;
        if (!ConvertImage(width, height, pixels, GetPalette(), GetFormat(), converted, PIXELFORMAT_A8R8G8B8))
            return false;
        std::memcpy(argb.data(), converted.get(), argb.size() * 4);
    }
    return SaveTGA(path, width, height, argb.data());
}

bool CTGAImage::Save(const char16_t* path) const
{
    return path != nullptr && Save(Narrow(path).c_str());
}
