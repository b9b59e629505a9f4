// Reading Targa images by path and writing whole files safely, for the texture table and
// the screenshots. Paths may use '\' as the data files do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Reads and decodes a Targa file into top-down 0xAARRGGBB pixels; false hands out nothing.
bool LoadTargaFile(const char* path, int32_t& width, int32_t& height, std::unique_ptr<uint32_t[]>& pixels);

// Writes the bytes to a temporary file beside the target and renames it over the target;
// on any failure the temporary file is removed and an existing target stays as it was.
bool WriteFileReplacing(const char* path, const void* data, size_t size);
