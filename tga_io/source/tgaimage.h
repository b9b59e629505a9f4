// A Targa file as a CImage in the format it was stored in: colour-mapped images keep their
// indices and colour map, 16-bit images their words (read as R5G6B5), 24- and 32-bit images
// become A8R8G8B8. The checks and refusals are LoadTGA's.
#pragma once

#include "image.h"

#include <cstddef>
#include <cstdint>

class CTGAImage : public CImage
{
public:
    // From the disk or the data archives; false leaves the image empty.
    bool Load(const char* path);
    // The path narrowed to 8-bit text first (units of 128 and above become blanks).
    bool Load(const char16_t* path);
    bool LoadFromMemory(const uint8_t* data, size_t size);

    // Writes the image as an uncompressed 32-bit Targa file, converted to A8R8G8B8 where it is
    // held otherwise; false when it cannot be converted or written.
    bool Save(const char* path) const;
    bool Save(const char16_t* path) const;
};
