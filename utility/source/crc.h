// The standard CRC-32 (reflected polynomial 0x04C11DB7, as in ZIP and zlib) and its 8-bit
// fold. The CRC guards saved games; the fold spreads string ids and archive entry names over
// 256 hash buckets, so its values must never change.
#pragma once

#include <array>
#include <cstdint>

using CRC32Table = std::array<uint32_t, 256>;

// Reverses the low `bits` bits of a value (bits = 8 or 32).
constexpr uint32_t ReverseBits(uint32_t value, int bits)
{
    uint32_t result = 0;
    for (int i = 0; i < bits; ++i)
    {
        result = (result << 1) | (value & 1u);
        value >>= 1;
    }
    return result;
}

// Builds the reflected table from the plain polynomial: each index bit-reversed into the top
// byte, eight shift-and-xor steps, then the whole word reversed. Evaluated at compile time,
// so the table is ready before any other static initialiser could ask for a checksum.
constexpr CRC32Table BuildCRC32Table()
{
    CRC32Table table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t v = ReverseBits(i, 8) << 24;
        for (int bit = 0; bit < 8; ++bit)
        {
            const bool carry = (v & 0x80000000u) != 0;
            v <<= 1;
            if (carry)
                v ^= 0x04C11DB7u;
        }
        table[i] = ReverseBits(v, 32);
    }
    return table;
}

// The process-wide table, filled during static initialisation and only read afterwards.
extern const CRC32Table g_crc32Table;

// CRC-32 of `length` bytes; a length of 0 or below gives 0.
uint32_t CalcCRC32(const void* data, int32_t length);
// Exclusive or of the four bytes of CalcCRC32 of the same bytes ("abc" gives 0x92).
uint8_t CalcCRC8(const void* data, int32_t length);
