/*
 * Holds an owned UTF-16 text whose length counts the terminating zero, and reads and writes it in
 * a counted binary form. Each Assign and Append builds a new buffer through AllocateUnits and
 * hands it to Take, which installs it or empties the string when allocation failed. Read and Write
 * use the same form for a CFileBase and for standard streams: a 32-bit count, then each unit low
 * byte first. Both readers force the last unit to zero and refuse counts they cannot back with
 * real bytes.
 */
#include "widestring.h"

#include "file.h"
#include "textparse.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <vector>

namespace
{

// Returns null for a count of 0, a count above UINT32_MAX, or a failed allocation, and callers
// treat null as failure. The count is 64-bit so that a length plus one cannot wrap: 0xFFFFFFFF + 1
// arrives as 0x100000000 and is refused instead of becoming 0.
std::unique_ptr<char16_t[]> AllocateUnits(uint64_t count)
{
    if (count == 0 || count > UINT32_MAX)
        return nullptr;
    return std::unique_ptr<char16_t[]>(new (std::nothrow) char16_t[count]);
}

// Units per block when reading a string from a stream whose length is unknown, so that a
// damaged count cannot ask for more memory than the stream actually holds.
constexpr uint32_t kStreamChunkUnits = 16384;

} // namespace

// Goes through Assign, so a null pointer gives an empty string with no buffer and length 0.
CWideString::CWideString(const char* text)
{
    Assign(text);
}

CWideString::CWideString(const CWideString& other)
{
    Assign(other);
}

// The moved-from string is left with a null buffer and length 0, the same state as an empty
// string.
CWideString::CWideString(CWideString&& other) noexcept
    : m_pBuffer(std::move(other.m_pBuffer)), m_length(other.m_length)
{
    other.m_length = 0;
}

CWideString& CWideString::operator=(const CWideString& other)
{
    Assign(other);
    return *this;
}

CWideString& CWideString::operator=(CWideString&& other) noexcept
{
    // Without this guard, the last step would zero this string's own length while it still held
    // its buffer.
    if (this != &other)
    {
        m_pBuffer = std::move(other.m_pBuffer);
        m_length = other.m_length;
        other.m_length = 0;
    }
    return *this;
}

void CWideString::Clear()
{
    m_pBuffer.reset();
    m_length = 0;
}

// A null buffer, as a failed allocation gives, leaves the string empty rather than holding a
// length with no units behind it.
void CWideString::Take(std::unique_ptr<char16_t[]> buffer, uint32_t length)
{
    if (!buffer)
    {
        Clear();
        return;
    }
    m_pBuffer = std::move(buffer);
    m_length = length;
}

uint32_t CWideString::Assign(const char* text)
{
    if (text == nullptr)
    {
        Clear();
        return 0;
    }
    const size_t count = std::strlen(text);
    // Keeping the count below UINT32_MAX lets count + 1 fit the 32-bit length: "abc" gives count 3
    // and length 4.
    if (count >= UINT32_MAX)
    {
        Clear();
        return 0;
    }
    return Assign(text, static_cast<uint32_t>(count));
}

uint32_t CWideString::Assign(const char* text, uint32_t count)
{
    // Clearing first means every failure below leaves the string empty.
    Clear();
    if (text == nullptr)
        return 0;
    std::unique_ptr<char16_t[]> buffer = AllocateUnits(static_cast<uint64_t>(count) + 1);
    if (!buffer)
        return 0;
    for (uint32_t i = 0; i < count; ++i)
        buffer[i] = WidenChar(text[i]);
    buffer[count] = 0;
    Take(std::move(buffer), count + 1);
    return m_length;
}

uint32_t CWideString::AssignLatin1(const char* text)
{
    Clear();
    if (text == nullptr)
        return 0;
    const size_t count = std::strlen(text);
    if (count >= UINT32_MAX)
        return 0;
    std::unique_ptr<char16_t[]> buffer = AllocateUnits(static_cast<uint64_t>(count) + 1);
    if (!buffer)
        return 0;
    for (size_t i = 0; i < count; ++i)
        buffer[i] = static_cast<unsigned char>(text[i]);
    buffer[count] = 0;
    Take(std::move(buffer), static_cast<uint32_t>(count) + 1);
    return m_length;
}

uint32_t CWideString::Assign(const char16_t* text)
{
    if (text == nullptr)
    {
        Clear();
        return 0;
    }
    // WideStrLen counts the units before the terminator, and the counted Assign adds one back.
    return Assign(text, static_cast<uint32_t>(WideStrLen(text)));
}

uint32_t CWideString::Assign(const char16_t* units, uint32_t count)
{
    if (units == nullptr)
    {
        Clear();
        return 0;
    }
    std::unique_ptr<char16_t[]> buffer = AllocateUnits(static_cast<uint64_t>(count) + 1);
    if (!buffer)
    {
        Clear();
        return 0;
    }
    // Copied before the old buffer goes, since the source may lie inside it.
    std::memcpy(buffer.get(), units, static_cast<size_t>(count) * sizeof(char16_t));
    buffer[count] = 0;
    Take(std::move(buffer), count + 1);
    return m_length;
}

uint32_t CWideString::Assign(const CWideString& other)
{
    // Self-assignment returns at once. Otherwise every unit is copied as it stands, the terminator
    // and any inner zero included.
    if (this == &other)
        return m_length;
    if (other.m_length == 0)
    {
        Clear();
        return 0;
    }
    std::unique_ptr<char16_t[]> buffer = AllocateUnits(other.m_length);
    if (!buffer)
    {
        Clear();
        return 0;
    }
    std::memcpy(buffer.get(), other.m_pBuffer.get(), static_cast<size_t>(other.m_length) * sizeof(char16_t));
    Take(std::move(buffer), other.m_length);
    return m_length;
}

void CWideString::Append(const CWideString& other)
{
    if (other.m_length == 0)
        return;
    if (m_length == 0)
    {
        Assign(other);
        return;
    }
    // This allocates one unit more than the joined text needs: lengths 3 and 3 ("ab", "cd") give 6
    // for the five units of "abcd". Assign then measures up to the first zero and copies into an
    // exactly sized buffer, so an inner zero in either string ends the result. On a failed
    // allocation the string stays unchanged.
    std::unique_ptr<char16_t[]> joined = AllocateUnits(static_cast<uint64_t>(m_length) + other.m_length);
    if (!joined)
        return;
    WideStrCopy(joined.get(), m_pBuffer.get());
    WideStrCat(joined.get(), other.m_pBuffer.get());
    Assign(joined.get());
}

void CWideString::Append(const char* text)
{
    if (text == nullptr)
        return;
    if (m_length == 0)
    {
        Assign(text);
        return;
    }
    const size_t count = std::strlen(text);
    std::unique_ptr<char16_t[]> buffer = AllocateUnits(static_cast<uint64_t>(m_length) + count);
    if (!buffer)
        return;
    // The old units are copied without their terminator, and the new text follows. A length of 4
    // ("abc") plus "de" gives length 6. Because this copies by length, an inner zero survives.
    std::memcpy(buffer.get(), m_pBuffer.get(), static_cast<size_t>(m_length - 1) * sizeof(char16_t));
    for (size_t i = 0; i < count; ++i)
        buffer[m_length - 1 + i] = WidenChar(text[i]);
    buffer[m_length - 1 + count] = 0;
    Take(std::move(buffer), static_cast<uint32_t>(m_length + count));
}

void CWideString::Append(const char16_t* text)
{
    if (text == nullptr)
        return;
    if (m_length == 0)
    {
        Assign(text);
        return;
    }
    const size_t count = WideStrLen(text);
    std::unique_ptr<char16_t[]> buffer = AllocateUnits(static_cast<uint64_t>(m_length) + count);
    if (!buffer)
        return;
    // The same layout as the 8-bit Append, with the units copied rather than widened.
    std::memcpy(buffer.get(), m_pBuffer.get(), static_cast<size_t>(m_length - 1) * sizeof(char16_t));
    std::memcpy(buffer.get() + m_length - 1, text, count * sizeof(char16_t));
    buffer[m_length - 1 + count] = 0;
    Take(std::move(buffer), static_cast<uint32_t>(m_length + count));
}

bool CWideString::operator==(const CWideString& other) const
{
    // The lengths must match before WideStrNICmp compares m_length units. Two empty strings are
    // equal.
    if (m_length != other.m_length)
        return false;
    if (m_length == 0)
        return true;
    return WideStrNICmp(m_pBuffer.get(), other.m_pBuffer.get(), static_cast<int32_t>(m_length)) == 0;
}

bool CWideString::Equals(const char* text) const
{
    if (text == nullptr)
        return false;
    if (m_length == 0)
        return *text == '\0';
    uint32_t i = 0;
    for (; i < m_length && m_pBuffer[i] != 0 && text[i] != '\0'; ++i)
    {
        // A byte of 0x80 or above becomes negative here and can never equal an unsigned unit.
        const int byte = static_cast<signed char>(text[i]);
        if (byte != static_cast<int>(m_pBuffer[i]))
            return false;
    }
    const bool unitsEnded = i >= m_length || m_pBuffer[i] == 0;
    // Both texts must end at the same place: "ab" against "abc" fails because text[2] is still
    // 'c'. A zero unit counts as the end, so an inner zero ends the comparison.
    return unitsEnded && text[i] == '\0';
}

bool CWideString::ToAscii(char* buffer) const
{
    if (m_length == 0 || buffer == nullptr)
        return false;
    // All m_length units, terminator included: a stored text may hold a zero before its end,
    // and what follows it is written too.
    for (uint32_t i = 0; i < m_length; ++i)
        buffer[i] = NarrowUnit(m_pBuffer[i]);
    return true;
}

bool CWideString::CopyTo(char16_t* buffer) const
{
    if (m_length == 0 || buffer == nullptr)
        return false;
    // Passes the length less the terminator as the count.
    WideStrNCopy(buffer, m_pBuffer.get(), static_cast<int32_t>(m_length - 1));
    return true;
}

bool CWideString::Read(CFileBase* file)
{
    // Every failure returns false with the string already empty. A stored count of 0 reads as an
    // empty string.
    Clear();
    uint32_t count = 0;
    if (file == nullptr || !file->ReadUInt(count))
        return false;
    if (count == 0)
        return true;
    // The count comes from the file: it must not ask for more units than the file still holds.
    const uint32_t size = file->GetSize();
    const uint32_t position = file->GetPosition();
    // A position past the end counts as nothing remaining. With size 100 and position 90, 10 bytes
    // remain, so a count of 6 (12 bytes) is refused. The product is 64-bit, so a huge count cannot
    // wrap into passing.
    const uint64_t remaining = size > position ? size - position : 0;
    if (static_cast<uint64_t>(count) * 2 > remaining)
        return false;
    std::unique_ptr<char16_t[]> buffer = AllocateUnits(count);
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(count) * 2]);
    if (!buffer || !bytes)
        return false;
    uint32_t got = 0;
    // A short read fails just as a failed call does.
    if (!file->Read(bytes.get(), count * 2, &got) || got != count * 2)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        buffer[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    // A damaged string may lack its terminator; it is forced so no scan runs past the end.
    buffer[count - 1] = 0;
    Take(std::move(buffer), count);
    return true;
}

bool CWideString::Write(CFileBase* file) const
{
    // The length written includes the terminator. "abc" writes a count of 4 and then 8 bytes, and
    // an empty string writes only a count of 0.
    if (file == nullptr || !file->WriteUInt(m_length))
        return false;
    if (m_length == 0)
        return true;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[static_cast<size_t>(m_length) * 2]);
    if (!bytes)
        return false;
    for (uint32_t i = 0; i < m_length; ++i)
    {
        bytes[2 * i] = static_cast<uint8_t>(m_pBuffer[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(m_pBuffer[i] >> 8);
    }
    uint32_t written = 0;
    return file->Write(bytes.get(), m_length * 2, &written) && written == m_length * 2;
}

bool CWideString::Read(std::istream& stream)
{
    Clear();
    uint8_t countBytes[4];
    if (!stream.read(reinterpret_cast<char*>(countBytes), 4))
        return false;
    // The stream count is assembled low byte first, matching Write(std::ostream&).
    const uint32_t count = static_cast<uint32_t>(countBytes[0]) | (static_cast<uint32_t>(countBytes[1]) << 8) |
                           (static_cast<uint32_t>(countBytes[2]) << 16) | (static_cast<uint32_t>(countBytes[3]) << 24);
    if (count == 0)
        return true;
    // Read in blocks so memory grows only with the bytes that really arrive.
    std::vector<char16_t> units;
    std::vector<uint8_t> block;
    // A count of 40000 is read in blocks of 16384, 16384 and 7232 units. A stream that ends early
    // fails after at most one block of buffer beyond the bytes that existed.
    while (units.size() < count)
    {
        const uint32_t want = std::min<uint32_t>(kStreamChunkUnits, count - static_cast<uint32_t>(units.size()));
        block.resize(static_cast<size_t>(want) * 2);
        if (!stream.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size())))
            return false;
        for (uint32_t i = 0; i < want; ++i)
            units.push_back(static_cast<char16_t>(block[2 * i] | (block[2 * i + 1] << 8)));
    }
    // count is above 0 here, so units holds at least one unit to overwrite.
    units.back() = 0;
    std::unique_ptr<char16_t[]> buffer = AllocateUnits(count);
    if (!buffer)
        return false;
    std::memcpy(buffer.get(), units.data(), units.size() * sizeof(char16_t));
    Take(std::move(buffer), count);
    return true;
}

bool CWideString::Write(std::ostream& stream) const
{
    uint8_t countBytes[4];
    for (int i = 0; i < 4; ++i)
        countBytes[i] = static_cast<uint8_t>(m_length >> (8 * i));
    if (!stream.write(reinterpret_cast<const char*>(countBytes), 4))
        return false;
    for (uint32_t i = 0; i < m_length; ++i)
    {
        // Each unit is written low byte first, as Read(std::istream&) expects.
        const char unit[2] = {static_cast<char>(m_pBuffer[i] & 0xFF), static_cast<char>(m_pBuffer[i] >> 8)};
        if (!stream.write(unit, 2))
            return false;
    }
    return true;
}

CWideString operator+(const CWideString& first, const CWideString& second)
{
    // An empty first string just yields a copy of the second.
    CWideString result(first);
    result.Append(second);
    return result;
}
