/*
 * Formats UTF-16 text from a format and a list of typed arguments into a fixed buffer.
 * FormatTextWArgs walks the format and copies plain units through COutput. For each conversion,
 * ReadSpec parses the flags, width and precision into a CSpec, and PutConversion checks the next
 * argument's kind against the letter before writing it. Numbers go through snprintf with a format
 * rebuilt by NumberFormat and are widened byte by byte, while texts are copied and padded by
 * PutText. A mismatch only clears the result, and the rest of the format is still written.
 */
#include "textformat.h"

#include <cstdio>
#include <string>
#include <type_traits>

namespace
{
// Appends to a buffer of fixed capacity, dropping what does not fit before the terminator.
class COutput
{
public:
    COutput(char16_t* out, size_t capacity) : m_out(out), m_capacity(capacity) {}
    void Put(char16_t unit)
    {
        // One slot is kept for the terminator: with capacity 4, units land at 0 to 2 and later
        // ones are dropped, and capacity 0 or 1 stores none.
        if (m_used + 1 < m_capacity)
            m_out[m_used++] = unit;
    }
    void Pad(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Put(u' ');
    }
    void Terminate()
    {
        // m_used never passes capacity - 1, so the terminator always fits; capacity 0 has no slot
        // at all.
        if (m_capacity != 0)
            m_out[m_used] = 0;
    }

private:
    char16_t* m_out;
    size_t m_capacity;
    size_t m_used = 0;
};

// The parts of a conversion between the percent sign and its letter.
struct CSpec
{
    std::string m_flags;
    // -1 means no width or precision was given; 0 is a real value, as in "%.0f".
    int32_t m_width = -1;
    int32_t m_precision = -1;
    bool m_leftAlign = false;
};

bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}

// Up to three digits: a longer width or precision is no format this game writes.
bool ReadCount(const char16_t*& p, int32_t& out)
{
    out = 0;
    int32_t digits = 0;
    for (; IsDigit(*p); ++p)
    {
        // "%1000d" fails at its fourth digit; the limit also keeps out far from overflowing.
        if (++digits > 3)
            return false;
        out = out * 10 + (*p - u'0');
    }
    return true;
}

bool ReadSpec(const char16_t*& p, CSpec& spec)
{
    // Only these five flag characters are taken, so they can be copied as bytes into the narrow
    // format.
    for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'0' || *p == u'#'; ++p)
    {
        spec.m_flags.push_back(static_cast<char>(*p));
        spec.m_leftAlign = spec.m_leftAlign || *p == u'-';
    }
    if (IsDigit(*p) && !ReadCount(p, spec.m_width))
        return false;
    // A dot with no digits, as in "%.f", reads as precision 0.
    if (*p == u'.')
    {
        ++p;
        if (!ReadCount(p, spec.m_precision))
            return false;
    }
    // Length modifiers change nothing: every argument carries its own size.
    while (*p == u'h' || *p == u'l' || *p == u'L')
        ++p;
    return true;
}

// The narrow printf format of one numeric conversion, built only from checked parts.
std::string NumberFormat(const CSpec& spec, const char* length, char conversion)
{
    std::string format = "%" + spec.m_flags;
    if (spec.m_width >= 0)
        format += std::to_string(spec.m_width);
    if (spec.m_precision >= 0)
        format += "." + std::to_string(spec.m_precision);
    // For example, flags "-", width 5 and precision 2 with "ll" and 'd' give "%-5.2lld".
    return format + length + conversion;
}

void PutNarrow(COutput& output, const char* text)
{
    for (; *text != 0; ++text)
        output.Put(static_cast<unsigned char>(*text));
}

template <class Unit> void PutText(COutput& output, const CSpec& spec, const Unit* text)
{
    size_t length = 0;
    // "%.3s" of "hello" takes three units; a precision beyond the text stops at its terminator.
    while (text[length] != 0 && (spec.m_precision < 0 || length < static_cast<size_t>(spec.m_precision)))
        ++length;
    // Width 6 on a three-unit text gives three blanks, written before the text unless '-' was
    // given.
    const size_t padding = spec.m_width > 0 && static_cast<size_t>(spec.m_width) > length
                               ? static_cast<size_t>(spec.m_width) - length
                               : 0;
    if (!spec.m_leftAlign)
        output.Pad(padding);
    for (size_t i = 0; i < length; ++i)
        output.Put(static_cast<char16_t>(static_cast<std::make_unsigned_t<Unit>>(text[i])));
    if (spec.m_leftAlign)
        output.Pad(padding);
}

// Writes one conversion; false when the argument does not fit it.
bool PutConversion(COutput& output, const CSpec& spec, char16_t conversion, const CFormatArg* arg)
{
    if (arg == nullptr)
        return false;
    // %d and %i take unsigned arguments too, printed with 'u' so values above the signed range are
    // not shown negative.
    const bool integer = arg->m_kind == CFormatArg::FORMATARG_SIGNED || arg->m_kind == CFormatArg::FORMATARG_UNSIGNED;
    char number[512];
    switch (conversion)
    {
    case u'd':
    case u'i':
        if (!integer)
            return false;
        if (arg->m_kind == CFormatArg::FORMATARG_SIGNED)
            std::snprintf(number, sizeof number, NumberFormat(spec, "ll", 'd').c_str(),
                          static_cast<long long>(arg->m_signed));
        else
            std::snprintf(number, sizeof number, NumberFormat(spec, "ll", 'u').c_str(),
                          static_cast<unsigned long long>(arg->m_unsigned));
        PutNarrow(output, number);
        return true;
    case u'u':
    case u'x':
    case u'X':
    {
        if (!integer)
            return false;
        // A negative number shows as its 32-bit pattern, as the game's 32-bit values always did.
        const unsigned long long value = arg->m_kind == CFormatArg::FORMATARG_UNSIGNED ? arg->m_unsigned
                                         : arg->m_signed < 0 ? static_cast<uint32_t>(arg->m_signed)
                                                             : static_cast<unsigned long long>(arg->m_signed);
        // A signed -1 under %u becomes 4294967295.
        std::snprintf(number, sizeof number, NumberFormat(spec, "ll", static_cast<char>(conversion)).c_str(), value);
        PutNarrow(output, number);
        return true;
    }
    case u'f':
    case u'e':
    case u'g':
        if (arg->m_kind != CFormatArg::FORMATARG_REAL)
            return false;
        std::snprintf(number, sizeof number, NumberFormat(spec, "", static_cast<char>(conversion)).c_str(),
                      arg->m_real);
        PutNarrow(output, number);
        return true;
    case u'c':
        if (arg->m_kind != CFormatArg::FORMATARG_CHARACTER && !integer)
            return false;
        // The value is cut to 16 bits, so 0x1F600 writes 0xF600.
        output.Put(static_cast<char16_t>(arg->m_kind == CFormatArg::FORMATARG_SIGNED ? static_cast<uint64_t>(arg->m_signed)
                                                                                     : arg->m_unsigned));
        return true;
    case u's':
    case u'S':
        // A null text pointer writes "(null)", padded and cut like any other text.
        if (arg->m_kind == CFormatArg::FORMATARG_TEXT)
            PutText(output, spec, arg->m_text != nullptr ? arg->m_text : "(null)");
        else if (arg->m_kind == CFormatArg::FORMATARG_WIDETEXT)
            PutText(output, spec, arg->m_wideText != nullptr ? arg->m_wideText : u"(null)");
        else
            return false;
        return true;
    default:
        return false;
    }
}
} // namespace

bool FormatTextWArgs(char16_t* out, size_t capacity, const char16_t* format, const CFormatArg* args, size_t count)
{
    if (out == nullptr)
        return false;
    COutput output(out, capacity);
    // A null format gives false but still leaves an empty, terminated output.
    bool matched = format != nullptr;
    size_t next = 0;
    for (const char16_t* p = format; p != nullptr && *p != 0; ++p)
    {
        if (*p != u'%')
        {
            output.Put(*p);
            continue;
        }
        // A lone '%' at the end leaves p on the terminator, which ReadSpec accepts and the check
        // below rejects.
        ++p;
        if (*p == u'%')
        {
            output.Put(u'%');
            continue;
        }
        CSpec spec;
        if (!ReadSpec(p, spec) || *p == 0)
        {
            // The format ends inside the conversion, or its width cannot be right: nothing more
            // of it is read.
            matched = false;
            break;
        }
        // Each conversion uses up the next argument even when its letter is unknown or the type
        // does not fit, so later conversions keep their places.
        const CFormatArg* arg = next < count ? &args[next++] : nullptr;
        // PutConversion runs before matched is tested, so output continues after an earlier
        // mismatch.
        matched = PutConversion(output, spec, *p, arg) && matched;
    }
    output.Terminate();
    return matched;
}
