// A bounded little-endian cursor over a file's bytes held in memory, for the readers of binary
// content (sprite sheets, cinematics). Every read checks what is left, so a reader can test each
// count from the file against Remaining() before it allocates anything for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "widestring.h"

class CByteReader
{
public:
    CByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(data != nullptr ? size : 0) {}

    size_t Remaining() const { return m_size - m_position; }
    size_t GetPosition() const { return m_position; }

    bool Take(size_t count, const uint8_t*& out)
    {
        if (count > Remaining())
            return false;
        out = m_data + m_position;
        m_position += count;
        return true;
    }
    bool ReadByte(uint8_t& value)
    {
        const uint8_t* p = nullptr;
        if (!Take(1, p))
            return false;
        value = p[0];
        return true;
    }
    bool ReadUInt(uint32_t& value)
    {
        const uint8_t* p = nullptr;
        if (!Take(4, p))
            return false;
        value = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        return true;
    }
    bool ReadInt(int32_t& value)
    {
        uint32_t bits = 0;
        if (!ReadUInt(bits))
            return false;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool ReadFloat(float& value)
    {
        uint32_t bits = 0;
        if (!ReadUInt(bits))
            return false;
        static_assert(sizeof(float) == sizeof(uint32_t), "32-bit floats");
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // A text in CWideString's stored form: its unit count (terminator included, 0 for empty),
    // then the units. The stored last unit is replaced by a terminator, as CWideString::Read does.
    bool ReadWideString(CWideString& out)
    {
        uint32_t count = 0;
        if (!ReadUInt(count) || count > Remaining() / 2)
            return false;
        out.Clear();
        if (count == 0)
            return true;
        std::unique_ptr<char16_t[]> units(new (std::nothrow) char16_t[count]);
        const uint8_t* p = nullptr;
        if (!units || !Take(static_cast<size_t>(count) * 2, p))
            return false;
        for (uint32_t i = 0; i + 1 < count; ++i)
            units[i] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
        out.Assign(units.get(), count - 1);
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};
