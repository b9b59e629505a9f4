#pragma once
// Little-endian bytes of the game's binary files (saved games, the records file), built field by
// field so that a test states a file's layout without the code under test, and the bytes of a
// file on disk to compare with them.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class CSaveBytes
{
public:
    CSaveBytes& Byte(uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    CSaveBytes& UInt(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    CSaveBytes& Int(int32_t value) { return UInt(static_cast<uint32_t>(value)); }
    CSaveBytes& Float(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return UInt(bits);
    }
    CSaveBytes& Vec3(float x, float y, float z) { return Float(x).Float(y).Float(z); }
    // A counted string: its length with the zero, the characters, the zero.
    CSaveBytes& Str(const std::string& text)
    {
        UInt(static_cast<uint32_t>(text.size() + 1));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        return *this;
    }
    // A three-letter tag: a counted string of four bytes.
    CSaveBytes& Tag(const char* letters) { return Str(letters); }
    CSaveBytes& Append(const std::vector<uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<uint8_t>& Get() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
