#include "crc.h"

#include "file.h"

#include <climits>
#include <memory>
#include <new>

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

bool CalcFileCRC32(const char* path, uint32_t& out)
{
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file)
        return false;
    if (!file->Open("", path, FILE_READ))
        return false;
    const uint32_t size = file->GetSize();
    // The checksum takes a signed length, so larger files are refused.
    if (size == 0 || size > static_cast<uint32_t>(INT32_MAX))
    {
        file->Close();
        return false;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
    if (!buffer)
    {
        file->Close();
        return false;
    }
    uint32_t got = 0;
    const bool read = file->Read(buffer.get(), size, &got) && got == size;
    file->Close();
    if (!read)
        return false;
    out = CalcCRC32(buffer.get(), static_cast<int32_t>(size));
    return true;
}
