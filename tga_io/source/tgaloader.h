// Targa images: read types 1, 2, 9 and 10 (colour-mapped or true colour, plain or
// run-length) into top-down 0xAARRGGBB pixels, and write uncompressed 32-bit files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Reads and decodes a Targa file (from the disk or the data archives; '\' separators as the
// data files write them) into top-down 0xAARRGGBB pixels; false hands out nothing.
bool LoadTGA(const char* path, int32_t& width, int32_t& height, std::unique_ptr<uint32_t[]>& pixels);

// Decodes a Targa image held in memory. Every count and size is checked against the bytes
// given; on false nothing is handed out.
bool LoadTGAFromMemory(const uint8_t* data, size_t size, int32_t& width, int32_t& height,
                       std::unique_ptr<uint32_t[]>& pixels);

// Encodes width x height 0xAARRGGBB pixels (top row first) as an uncompressed 32-bit
// top-down Targa image.
bool EncodeTGA(int32_t width, int32_t height, const uint32_t* pixels, std::vector<uint8_t>& out);
