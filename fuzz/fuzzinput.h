// What the fuzz targets share: a debug-output sink that drops the readers' reports of damaged
// input (the fuzzer makes them by the million), the input written to a file for the readers
// that take a path, and the bytes of a file a target wrote, to compare two writes.
#pragma once

#include "debugoutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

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

inline std::vector<uint8_t> ReadFuzzOutput(const char* path)
{
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path, "rb"))
    {
        int c = 0;
        while ((c = std::fgetc(file)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
    }
    return bytes;
}
