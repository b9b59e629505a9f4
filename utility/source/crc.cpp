#include "crc.h"

// The initialiser is a constant expression, so the table is filled before any dynamic
// initialiser runs and no other translation unit can see it half-built.
const CRC32Table g_crc32Table = BuildCRC32Table();

uint32_t CalcCRC32(const void* data, int32_t length)
{
    // A negative length would otherwise run far past the buffer; it means no bytes.
    if (length <= 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (int32_t i = 0; i < length; ++i)
        crc = (crc >> 8) ^ g_crc32Table[(crc ^ bytes[i]) & 0xFFu];
    return ~crc;
}

uint8_t CalcCRC8(const void* data, int32_t length)
{
    const uint32_t crc = CalcCRC32(data, length);
    return static_cast<uint8_t>((crc ^ (crc >> 8) ^ (crc >> 16) ^ (crc >> 24)) & 0xFFu);
}
