// An image held in one of the pixel formats, with its own per-pixel converter between the
// colour formats. The Targa image class builds on it; the texture managers convert with
// ConvertPixels instead.
#pragma once

#include "pixelformat.h"

#include <cstdint>
#include <memory>

// Converts a width x height image between the colour formats A8R8G8B8, A1R5G5B5, R5G6B5 and
// A4R4G4B4 (and from palette indices, read through the 256-entry palette) by way of four
// channels from 0 to 1, each written back truncated. Unlike ConvertPixels, an R5G6B5 source
// reads as alpha 0. False, with nothing handed out, for a pair it cannot convert (into
// indices, alpha only or floats, or from alpha only or floats) or when memory runs out.
bool ConvertImage(int32_t width, int32_t height, const void* pixels, const uint32_t* palette,
                  int32_t sourceFormat, std::unique_ptr<uint8_t[]>& converted, int32_t destinationFormat);

class CImage
{
public:
    CImage() = default;
    virtual ~CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // Allocates the pixels (and for indices a palette of 256 entries, all 0); false for an
    // empty or oversized size, an unknown format or when memory runs out, leaving the image
    // empty.
    bool Create(int32_t width, int32_t height, int32_t format);
    void Free();

    // The pixels, top row first, rows without padding; always true.
    bool GetPixels(uint8_t*& pixels) const;
    // The palette of an image of indices; null for other formats.
    uint32_t* GetPalette() const { return m_palette.get(); }
    int32_t GetFormat() const { return m_format; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

    // Converts the image in place into one of the colour formats (A8R8G8B8 to A4R4G4B4)
    // through ConvertImage; the palette goes. False, leaving the image as it was, for other
    // formats or a conversion that cannot be made.
    bool ConvertTo(int32_t format);

private:
    int32_t m_format = PIXELFORMAT_NONE;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint8_t[]> m_pixels;
    std::unique_ptr<uint32_t[]> m_palette;
};
