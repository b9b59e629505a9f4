// The game's own printf for UTF-16 text. Formats of player-visible texts come from the string
// table, which is data: a C printf would read whatever its conversions ask for off the stack.
// Here every argument travels with its type, and each conversion (%d %i %u %x %X %f %e %g %c %s
// %S %%, with flags, a width and a precision) takes the next argument only when the type fits; a
// conversion without a fitting argument writes nothing. Numbers are formatted narrow in the "C"
// locale and widened. %s and %S both take 8-bit text (bytes as codes 0-255) or UTF-16 text,
// whichever was passed.
#pragma once

#include <cstddef>
#include <cstdint>

// One argument, with its type.
class CFormatArg
{
public:
    enum Kind : uint8_t
    {
        FORMATARG_SIGNED,
        FORMATARG_UNSIGNED,
        FORMATARG_REAL,
        FORMATARG_CHARACTER,
        FORMATARG_TEXT,
        FORMATARG_WIDETEXT,
    };

    CFormatArg(int value) : m_kind(FORMATARG_SIGNED), m_signed(value) {}
    CFormatArg(long value) : m_kind(FORMATARG_SIGNED), m_signed(value) {}
    CFormatArg(long long value) : m_kind(FORMATARG_SIGNED), m_signed(value) {}
    CFormatArg(unsigned value) : m_kind(FORMATARG_UNSIGNED), m_unsigned(value) {}
    CFormatArg(unsigned long value) : m_kind(FORMATARG_UNSIGNED), m_unsigned(value) {}
    CFormatArg(unsigned long long value) : m_kind(FORMATARG_UNSIGNED), m_unsigned(value) {}
    CFormatArg(double value) : m_kind(FORMATARG_REAL), m_real(value) {}
    CFormatArg(char value) : m_kind(FORMATARG_CHARACTER), m_unsigned(static_cast<unsigned char>(value)) {}
    CFormatArg(char16_t value) : m_kind(FORMATARG_CHARACTER), m_unsigned(value) {}
    CFormatArg(const char* value) : m_kind(FORMATARG_TEXT), m_text(value) {}
    CFormatArg(const char16_t* value) : m_kind(FORMATARG_WIDETEXT), m_wideText(value) {}

    Kind m_kind;
    union
    {
        int64_t m_signed;
        uint64_t m_unsigned;
        double m_real;
        const char* m_text;
        const char16_t* m_wideText;
    };
};

// Formats into out, cut to capacity - 1 units and always terminated (capacity 0 writes nothing).
// False when a conversion found no argument of a fitting type or the format ended inside one;
// the rest is still formatted.
bool FormatTextWArgs(char16_t* out, size_t capacity, const char16_t* format, const CFormatArg* args, size_t count);

template <class... Args>
bool FormatTextW(char16_t* out, size_t capacity, const char16_t* format, const Args&... args)
{
    const CFormatArg list[] = {CFormatArg(args)..., CFormatArg(0)};
    return FormatTextWArgs(out, capacity, format, list, sizeof...(Args));
}
