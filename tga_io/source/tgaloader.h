// Targa images: read types 1, 2, 9 and 10 (colour-mapped or true colour, plain or
// run-length) into top-down 0xAARRGGBB pixels, and write uncompressed 32-bit files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The largest side of an image the game reads: none of its pictures is larger than a screen or
// two, so a header past it is damage.
constexpr int32_t kMaxTargaSide = 4096;
// The largest file such an image can fill: the header, its id and colour map, every pixel in a
// run-length packet of its own, and room for the newer format's footer and extension area.
constexpr uint32_t kMaxTargaFileBytes =
    18u + 255u + 256u * 4u +
    5u * static_cast<uint32_t>(kMaxTargaSide) * static_cast<uint32_t>(kMaxTargaSide) + 64u * 1024u;

// Reads and decodes a Targa file (from the disk or the data archives; '\' separators as the
// data files write them) into top-down 0xAARRGGBB pixels; false hands out nothing, and says
// what is wrong through problem when asked.
bool LoadTGA(const char* path, int32_t& width, int32_t& height, std::unique_ptr<uint32_t[]>& pixels,
             std::string* problem = nullptr);

// Decodes a Targa image held in memory. Every count and size is checked against the bytes
// given, and each side against kMaxTargaSide; on false nothing is handed out.
bool LoadTGAFromMemory(const uint8_t* data, size_t size, int32_t& width, int32_t& height,
                       std::unique_ptr<uint32_t[]>& pixels, std::string* problem = nullptr);

// Encodes width x height 0xAARRGGBB pixels (top row first) as an uncompressed 32-bit
// top-down Targa image.
bool EncodeTGA(int32_t width, int32_t height, const uint32_t* pixels, std::vector<uint8_t>& out);

// Writes width x height 0xAARRGGBB pixels (top row first) as an uncompressed 32-bit Targa
// file, through a temporary file beside it: a failed write keeps the old file, and the
// result says so.
bool SaveTGA(const char* path, int32_t width, int32_t height, const uint32_t* pixels);

// A Targa image as stored: each pixel's colour-map index (8 bits), its word (16 bits) or its
// decoded 0xAARRGGBB value (24 and 32 bits), top row first, with the decoded colour map
// (entries the file does not cover are 0).
struct CTargaImage
{
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_bitsPerPixel = 0;
    uint32_t m_palette[256] = {};
    std::unique_ptr<uint32_t[]> m_values;
};

// The checks and decoding of LoadTGAFromMemory, keeping indices and 16-bit words as stored.
bool ParseTargaImage(const uint8_t* data, size_t size, CTargaImage& out, std::string* problem = nullptr);

// Reads a whole Targa file (disk or archives) of a size an image can have.
bool ReadTargaFile(const char* path, std::unique_ptr<uint8_t[]>& bytes, uint32_t& size);
