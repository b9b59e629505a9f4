/*
 * Holds a whole file as a byte vector plus a read/write position, behind the same interface as
 * disk files. Plain Read and Write move the position by what they transfer. Every typed read goes
 * through ReadExact, which either takes all the bytes it needs or fails without moving. Numbers
 * are stored little-endian, floats by their bit pattern, and strings as a 4-byte length that
 * counts the terminator, followed by the bytes.
 */
#include "memoryfile.h"

#include <algorithm>
#include <cstring>

#include "widestring.h"

CMemoryFile::CMemoryFile(const uint8_t* data, size_t size)
{
    if (data != nullptr)
        m_bytes.assign(data, data + size);
}

bool CMemoryFile::Write(const void* buffer, uint32_t count, uint32_t* written)
{
    if (buffer == nullptr && count != 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Writes land at the position, over what is there and then past the end.
    const size_t overlap = std::min<size_t>(count, m_bytes.size() - m_position);
    std::copy(bytes, bytes + overlap, m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position));
    m_bytes.insert(m_bytes.end(), bytes + overlap, bytes + count);
    m_position += count;
    if (written != nullptr)
        *written = count;
    return true;
}

bool CMemoryFile::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (buffer == nullptr && count != 0)
        return false;
    // A short read is still a success: with 3 bytes left, asking for 8 copies 3, reports 3 and
    // leaves the position at the end.
    const size_t done = std::min<size_t>(count, m_bytes.size() - m_position);
    if (done > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, done);
    m_position += done;
    if (read != nullptr)
        *read = static_cast<uint32_t>(done);
    return true;
}

bool CMemoryFile::ReadExact(void* buffer, size_t count)
{
    // All or nothing, unlike Read: when too few bytes remain, nothing is copied and the position
    // stays put.
    if (count > m_bytes.size() - m_position)
        return false;
    if (count > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    return true;
}

void CMemoryFile::GetFileTime(uint32_t& high, uint32_t& low)
{
    // No time is kept for memory data, so every field reads as zero.
    high = 0;
    low = 0;
}

void CMemoryFile::GetFileDate(CWideString& month, uint16_t& day, uint16_t& hour, uint16_t& minute, uint16_t& second)
{
    month = CWideString();
    day = hour = minute = second = 0;
}

void CMemoryFile::Seek(int32_t distance)
{
    // Widened to 64 bits so that a negative distance cannot wrap; for example, position 2 with
    // distance -5 clamps to 0.
    const int64_t target = static_cast<int64_t>(m_position) + distance;
    m_position = static_cast<size_t>(std::clamp<int64_t>(target, 0, static_cast<int64_t>(m_bytes.size())));
}

bool CMemoryFile::ReadVector2(float& x, float& y)
{
    return ReadFloat(x) && ReadFloat(y);
}

bool CMemoryFile::ReadVector3(float& x, float& y, float& z)
{
    return ReadFloat(x) && ReadFloat(y) && ReadFloat(z);
}

bool CMemoryFile::ReadChar(int8_t& value)
{
    uint8_t byte = 0;
    if (!ReadExact(&byte, 1))
        return false;
    value = static_cast<int8_t>(byte);
    return true;
}

bool CMemoryFile::ReadByte(uint8_t& value)
{
    return ReadExact(&value, 1);
}

bool CMemoryFile::ReadInt(int32_t& value)
{
    uint32_t bits = 0;
    if (!ReadUInt(bits))
        return false;
    value = static_cast<int32_t>(bits);
    return true;
}

bool CMemoryFile::ReadUInt(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadExact(bytes, 4))
        return false;
    // Byte 0 is the lowest: the bytes 01 02 03 04 give 0x04030201, the order WriteUInt produces.
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

bool CMemoryFile::ReadFloat(float& value)
{
    uint32_t bits = 0;
    if (!ReadUInt(bits))
        return false;
    // Copies the bits rather than converting, so a float survives a write and read unchanged.
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool CMemoryFile::ReadShort(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadExact(bytes, 2))
        return false;
    value = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
}

bool CMemoryFile::ReadString(char* buffer, uint32_t capacity, uint32_t* length)
{
    uint32_t count = 0;
    // The stored length includes the terminator, so 0 is refused. If the length is read but
    // refused, the position has already moved past those 4 bytes.
    if (buffer == nullptr || !ReadUInt(count) || count == 0 || count > capacity || !ReadExact(buffer, count))
        return false;
    // A damaged text must still end inside the buffer.
    buffer[count - 1] = '\0';
    if (length != nullptr)
        *length = count;
    return true;
}

bool CMemoryFile::WriteVector2(float x, float y)
{
    return WriteFloat(x) && WriteFloat(y);
}

bool CMemoryFile::WriteVector3(float x, float y, float z)
{
    return WriteFloat(x) && WriteFloat(y) && WriteFloat(z);
}

bool CMemoryFile::WriteByte(uint8_t value)
{
    return Write(&value, 1);
}

bool CMemoryFile::WriteInt(int32_t value)
{
    return WriteUInt(static_cast<uint32_t>(value));
}

bool CMemoryFile::WriteUInt(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Write(bytes, 4);
}

bool CMemoryFile::WriteFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteUInt(bits);
}

bool CMemoryFile::WriteShort(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return Write(bytes, 2);
}

bool CMemoryFile::WriteString(const char* text)
{
    if (text == nullptr)
        return false;
    // Counting the terminator makes the stored length match what ReadString expects: "ab" is
    // written as length 3, then 'a', 'b', '\0'.
    const size_t length = std::strlen(text) + 1;
    return WriteUInt(static_cast<uint32_t>(length)) && Write(text, static_cast<uint32_t>(length));
}
