// What the block-file fuzz targets share: a work folder of their own below the working folder
// (so that an include line can reach the input), made once with the readers' reports quieted, and
// each input written into it as a block file in the encoding its first byte picks (blockbytes.h).
#pragma once

#include "blockbytes.h"
#include "fuzzinput.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Makes the folder and quiets the debug output; a target calls it once, before its first input,
// and keeps the answer (always true) as its static "ready" mark.
inline bool PrepareBlockFuzzFolder(const char* folder)
{
    static CQuietOutput quiet;
    mkdir(folder, 0777);
    SetDebugOutputSink(&quiet);
    return true;
}

// The fuzzer's bytes written to the path as a block file; false for no input or a failed write.
inline bool WriteBlockFuzzInput(const char* path, const uint8_t* data, size_t size)
{
    if (size == 0)
        return false;
    const std::vector<uint8_t> bytes = MakeBlockFileBytes(data, size);
    return WriteFuzzInput(path, bytes.data(), bytes.size());
}
