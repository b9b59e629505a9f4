#pragma once
// The block-file fuzz targets' input: the first byte picks the encoding of the rest, so one
// corpus reaches the 8-bit, UTF-16 and scrambled readers alike.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "blockfile.h"

// The bytes of a block file: the rest as given (first byte % 3 == 0), after the UTF-16 mark
// (1), or after the scrambled mark with every following unit scrambled as a writer would (2).
inline std::vector<uint8_t> MakeBlockFileBytes(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    if (size == 0)
        return bytes;
    const uint8_t selector = data[0] % 3;
    if (selector == 1)
    {
        bytes = {0xFF, 0xFE};
        bytes.insert(bytes.end(), data + 1, data + size);
    }
    else if (selector == 2)
    {
        bytes = {0xAA, 0xFF};
        uint16_t key = kScrambleStartKey;
        for (size_t i = 1; i + 1 < size; i += 2)
        {
            const uint16_t unit = static_cast<uint16_t>((data[i] | (data[i + 1] << 8)) ^ key++);
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
    }
    else
    {
        bytes.assign(data + 1, data + size);
    }
    return bytes;
}
