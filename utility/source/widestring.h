// CWideString: the game's owned UTF-16 string (texts of the string table, cinematics, the
// user interface and block-file values).
//
// Its length counts the terminating zero: "abc" has length 4, and an empty string has no
// buffer and length 0. In binary files it is stored as that length followed by the units.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

class CFileBase;

class CWideString
{
public:
    CWideString() = default;
    explicit CWideString(const char* text);
    CWideString(const CWideString& other);
    CWideString(CWideString&& other) noexcept;
    virtual ~CWideString() = default;

    CWideString& operator=(const CWideString& other);
    CWideString& operator=(CWideString&& other) noexcept;

    void Clear();
    const char16_t* GetBuffer() const { return m_pBuffer.get(); }
    uint32_t GetLength() const { return m_length; }

    // Each Assign replaces the text and returns the new length (terminator counted).
    // 8-bit bytes are widened by sign extension.
    uint32_t Assign(const char* text);
    uint32_t Assign(const char* text, uint32_t count);
    uint32_t Assign(const char16_t* text);
    // Exactly count units (the source need not be terminated), then a terminator.
    uint32_t Assign(const char16_t* units, uint32_t count);
    uint32_t Assign(const CWideString& other);
    // 8-bit text whose bytes are character codes 0-255, as the fonts draw it: the user
    // interface's 8-bit setters read accented letters this way instead of by sign extension.
    uint32_t AssignLatin1(const char* text);

    void Append(const CWideString& other);
    void Append(const char* text);
    void Append(const char16_t* text);

    // Equal lengths and equal units, letters a-z compared without case.
    bool operator==(const CWideString& other) const;
    bool operator!=(const CWideString& other) const { return !(*this == other); }
    // Case-sensitive comparison with 8-bit text; bytes of 0x80 and above never match.
    bool Equals(const char* text) const;

    // Narrows every unit, an inner zero and the terminator included, into a buffer of
    // GetLength() bytes (units above 127 become blanks).
    bool ToAscii(char* buffer) const;
    // Copy into a buffer of GetLength() units.
    bool CopyTo(char16_t* buffer) const;

    // The stored form: the length as an unsigned 32-bit count, then the units.
    bool Read(CFileBase* file);
    bool Write(CFileBase* file) const;
    bool Read(std::istream& stream);
    bool Write(std::ostream& stream) const;

private:
    // Takes over a buffer of length units whose last unit is the terminator.
    void Take(std::unique_ptr<char16_t[]> buffer, uint32_t length);

    std::unique_ptr<char16_t[]> m_pBuffer;
    uint32_t m_length = 0;
};

CWideString operator+(const CWideString& first, const CWideString& second);
