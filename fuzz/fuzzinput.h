// What the fuzz targets share: a debug-output sink that drops the readers' reports of damaged
// input (the fuzzer makes them by the million), and the input written to a file for the readers
// that take a path.
#pragma once

#include "debugoutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CQuietOutput final : public CDebugOutputSink
{
public:
    void Write(const char*) override {}
};

inline bool WriteFuzzInput(const char* path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}
