/*
 * Scans and parses zero-terminated 8-bit and UTF-16 text through one set of templates over the
 * unit type, with each public function forwarding to its template instance. Units are classified
 * through UnitValue, so bytes from 0x80 up count as high values rather than negative ones. Value
 * parsers sit on top: integers and floats are parsed by hand, and comma lists find each comma and
 * skip whitespace before the next component. UTF-16 lists and booleans are read from a narrowed
 * 8-bit copy. The string routines at the end copy and compare UTF-16 units with the same unit
 * rules.
 */
#include "textparse.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <type_traits>

namespace
{
// Units are compared by value: 8-bit text as bytes, UTF-16 text as unsigned 16-bit numbers.
template <class Unit>
constexpr unsigned UnitValue(Unit u)
{
    // Converting through the unsigned type of the same width first means a char holding 0xE9 gives
    // 233 instead of a huge wrapped value, so it never matches a low code and FoldCase leaves it
    // alone.
    return static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(u));
}

// Blank, tab, LF and CR in one bit test: the scanners call this for every unit of every file.
constexpr bool IsWhitespace(unsigned u)
{
    // All four codes are below 64, so one 64-bit mask holds them; the u <= ' ' test runs first so
    // the shift count stays at most 32. For example, u = 9 shifts the tab bit down to bit 0.
    constexpr uint64_t mask = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\r');
    return u <= ' ' && ((mask >> u) & 1u) != 0;
}

constexpr bool IsBlankOrTab(unsigned u) { return u == ' ' || u == '\t'; }
// Blank, tab, LF or terminator: where a token ends (a CR does not end it).
constexpr bool EndsToken(unsigned u) { return u == ' ' || u == '\t' || u == '\n' || u == 0; }
// Blank, tab, CR, LF or terminator: where a token's counted length ends.
constexpr bool EndsTokenLength(unsigned u) { return EndsToken(u) || u == '\r'; }
// CR, LF and the terminator all end a line here, so a CR LF pair ends at its CR.
constexpr bool EndsLine(unsigned u) { return u == '\n' || u == '\r' || u == 0; }

// Digit value 0-9, or 10 and above for anything else.
constexpr unsigned DigitOf(unsigned u) { return u - '0'; }

// Only a-z move; units such as 0xE9 are compared unchanged.
constexpr unsigned FoldCase(unsigned u) { return (u >= 'a' && u <= 'z') ? u - ('a' - 'A') : u; }

template <class Unit>
bool StartsComment(const Unit* p)
{
    // p[1] is read only when p[0] is '/', so a '/' just before the terminator reads that
    // terminator and nothing past it.
    return UnitValue(p[0]) == '/' && UnitValue(p[1]) == '/';
}

template <class Unit>
const Unit* FindLineEndT(const Unit* p)
{
    // Only LF ends the search; a CR stays inside the line, unlike EndsLine used by GetLineLengthT.
    while (UnitValue(*p) != '\n' && UnitValue(*p) != 0)
        ++p;
    return p;
}

template <class Unit>
const Unit* FindCharT(const Unit* p, Unit c)
{
    while (*p != c && UnitValue(*p) != 0)
        ++p;
    return p;
}

template <class Unit>
const Unit* FindTokenEndT(const Unit* p)
{
    while (!EndsToken(UnitValue(*p)))
        ++p;
    return p;
}

template <class Unit>
int32_t GetTokenLengthT(const Unit* text)
{
    const Unit* p = text;
    while (!EndsTokenLength(UnitValue(*p)))
        ++p;
    return static_cast<int32_t>(p - text);
}

template <class Unit>
int32_t GetLineLengthT(const Unit* text)
{
    const Unit* p = text;
    while (!EndsLine(UnitValue(*p)))
        ++p;
    return static_cast<int32_t>(p - text);
}

template <class Unit, class SkipLineFunc>
const Unit* SkipWhitespaceT(const Unit* p, SkipLineFunc skipLine)
{
    for (;;)
    {
        while (IsWhitespace(UnitValue(*p)))
            ++p;
        if (!StartsComment(p))
            return p;
        // The loop runs again after each comment, so consecutive blank and comment lines all go in
        // one call; skipLine decides how the line end is stepped over.
        p = skipLine(p);
    }
}

template <class Unit>
const Unit* SkipBlanksT(const Unit* p)
{
    for (;;)
    {
        while (IsBlankOrTab(UnitValue(*p)))
            ++p;
        if (!StartsComment(p))
            return p;
        // The comment is skipped only up to its LF, which is not a blank, so the result stops on
        // that LF and never enters the next line.
        p = FindLineEndT(p);
    }
}

// Decimal digits into an unsigned 32-bit value, wrapping on overflow. Returns the number of
// digits read.
template <class Unit>
int32_t ReadDigits(const Unit*& p, uint32_t& value)
{
    int32_t digits = 0;
    // DigitOf wraps for units below '0': '/' gives 47 - 48 = 4294967295. The single d < 10 test
    // therefore rejects those as well as everything above '9'.
    for (unsigned d = DigitOf(UnitValue(*p)); d < 10; d = DigitOf(UnitValue(*p)))
    {
        // Accumulates modulo 2^32, so "4294967296" ends at 0 with 10 digits read.
        value = value * 10u + d;
        ++digits;
        ++p;
    }
    return digits;
}

template <class Unit>
bool ParseIntT(int32_t& out, const Unit* p)
{
    bool negative = false;
    if (UnitValue(*p) == '-')
    {
        negative = true;
        ++p;
    }
    else if (UnitValue(*p) == '+')
    {
        ++p;
    }
    uint32_t value = 0;
    const bool anyDigit = ReadDigits(p, value) > 0;
    // Negation happens in unsigned arithmetic: "-2147483648" reads 2147483648, 0 - 2147483648 is
    // again 2147483648, and the cast gives INT32_MIN on two's-complement targets.
    if (negative)
        value = 0u - value;
    out = static_cast<int32_t>(value);
    // A lone "-" or "+" writes 0 and returns false; the sign is consumed either way.
    return anyDigit;
}

template <class Unit>
bool ParseUIntT(uint32_t& out, const Unit* p)
{
    uint32_t value = 0;
    // No sign is accepted, so "+5" and "-5" read no digit, write 0 and return false.
    const bool anyDigit = ReadDigits(p, value) > 0;
    out = value;
    return anyDigit;
}

// Rounds a double to float; values beyond the float range become infinities explicitly, as
// an out-of-range conversion is not defined by the language.
float NarrowToFloat(double value)
{
    // NaN fails both comparisons and goes through the plain cast.
    if (value > static_cast<double>(FLT_MAX))
        return HUGE_VALF;
    if (value < -static_cast<double>(FLT_MAX))
        return -HUGE_VALF;
    return static_cast<float>(value);
}

// The game's own float reader. Its rounding steps are fixed (float integer part, double
// fraction terms, one final rounding) because stored values must read back bit for bit as
// they always have.
template <class Unit>
bool ParseFloatT(float& out, const Unit* p, bool failOnEmptyExponent)
{
    bool negative = false;
    if (UnitValue(*p) == '-')
    {
        negative = true;
        ++p;
    }
    else if (UnitValue(*p) == '+')
    {
        ++p;
    }

    float whole = 0.0f;
    // The integer part is built in float, so long numbers round at each step: "16777217" gives
    // 16777216.
    for (unsigned d = DigitOf(UnitValue(*p)); d < 10; d = DigitOf(UnitValue(*p)))
    {
        whole = whole * 10.0f;
        whole = whole + static_cast<float>(d);
        ++p;
    }

    float fraction = 0.0f;
    float multiplier = 1.0f;
    if (UnitValue(*p) == '.')
    {
        ++p;
        // scale is itself a float shrunk by 0.1f per digit, so each digit's weight carries float
        // rounding before it is widened for the term.
        float scale = 0.1f;
        for (unsigned d = DigitOf(UnitValue(*p)); d < 10; d = DigitOf(UnitValue(*p)))
        {
            // Separate statements keep the compiler from fusing the multiply and add.
            const double term = static_cast<double>(d) * static_cast<double>(scale);
            fraction = static_cast<float>(static_cast<double>(fraction) + term);
            scale = scale * 0.1f;
            ++p;
        }
        // The exponent is looked for only after a '.', so "3e2" reads as 3 while "3.e2" reads as
        // 300.
        if (UnitValue(*p) == 'e' || UnitValue(*p) == 'E')
        {
            int32_t exponent = 0;
            // p is not moved past the exponent. An exponent without digits, as in "1.5e", fails
            // only under failOnEmptyExponent; otherwise ParseIntT has written 0 and the multiplier
            // becomes 1.
            if (!ParseIntT(exponent, p + 1) && failOnEmptyExponent)
                return false;
            multiplier = NarrowToFloat(std::pow(10.0, static_cast<double>(exponent)));
        }
    }

    // Traced for "-12.5e2": whole 12, fraction 0.5 and multiplier 100 give 12.5 * 100 = 1250, and
    // the sign makes it -1250.
    const double sum = static_cast<double>(whole) + static_cast<double>(fraction);
    const float value = NarrowToFloat(sum * static_cast<double>(multiplier));
    out = negative ? -value : value;
    return true;
}

template <class Unit>
bool StartsWithWordNoCase(const Unit* text, const char* word)
{
    // Only the word's length is compared, so any text starting with the word matches: "Yesterday"
    // reads as true and "nothing" as false. The text's terminator mismatches a letter, which ends
    // the loop.
    for (; *word != 0; ++word, ++text)
    {
        if (FoldCase(UnitValue(*text)) != FoldCase(static_cast<unsigned char>(*word)))
            return false;
    }
    return true;
}

template <class Unit>
int32_t GetTrimmedLengthT(const Unit* text)
{
    // Find the first "//"; the candidate end is the unit before it, else the terminator.
    ptrdiff_t end = 0;
    while (UnitValue(text[end]) != 0 && !StartsComment(text + end))
        ++end;
    if (UnitValue(text[end]) != 0)
        --end;
    // Index 0 is never examined, so the first unit always counts. Traced for "ab  // c": end stops
    // on '/' at 4 and steps back to 3, blanks at 3 and 2 are passed, and 'b' at 1 gives 2. For
    // "//c", end steps back to -1 and the result is 0.
    while (end > 0)
    {
        const unsigned u = UnitValue(text[end]);
        // u != 0 covers the case where no comment was found and end starts on the terminator.
        if (!IsBlankOrTab(u) && u != 0)
            break;
        --end;
    }
    return static_cast<int32_t>(end + 1);
}

template <class Unit>
bool ParseStringT(Unit* out, const Unit* text)
{
    const int32_t length = GetTrimmedLengthT(text);
    // Copies exactly the trimmed units, so the trailing comment and blanks never reach out.
    for (int32_t i = 0; i < length; ++i)
        out[i] = text[i];
    out[length] = 0;
    return true;
}

// Reads one component with the C library's "%f" rules (leading whitespace skipped, an
// exponent also without a '.'); fails when no number stands there.
bool ScanFloat(float& out, const char* text)
{
    char* end = nullptr;
    // strtof skips leading whitespace, follows the current C locale and also accepts forms such as
    // "1e5", "inf" and hexadecimal floats; an unmoved end pointer means no number was there.
    const float value = std::strtof(text, &end);
    if (end == text)
        return false;
    out = value;
    return true;
}

using FloatReader = bool (*)(float&, const char*);

bool ReadOwnFloat(float& out, const char* text) { return ParseFloatT(out, text, true); }

bool ParseFloatList(float* out, int32_t count, const char* text, FloatReader read)
{
    const char* p = text;
    // Each later component starts after the next comma found from where the previous one began,
    // with whitespace and "//" comments after the comma skipped. The first component is read
    // exactly where the text starts. For "1, 2,3" the reads begin at "1", "2" and "3".
    for (int32_t i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            p = FindCharT(p, ',');
            // A missing comma fails the list, with the earlier components already written.
            if (*p == 0)
                return false;
            p = SkipWhitespace(p + 1);
        }
        if (!read(out[i], p))
            return false;
    }
    return true;
}

// Every value fits in 511 units, so the UTF-16 lists read a narrowed copy of that much.
constexpr int32_t kNarrowListUnits = 511;

bool ParseFloatList(float* out, int32_t count, const char16_t* text, FloatReader read)
{
    char narrow[kNarrowListUnits + 1];
    // WideToAscii adds no terminator when all 511 units are copied, so the last slot is set by
    // hand. Longer text is cut there, and units from 128 up become blanks before parsing.
    WideToAscii(text, narrow, kNarrowListUnits);
    narrow[kNarrowListUnits] = 0;
    return ParseFloatList(out, count, narrow, read);
}

template <class Unit, class Fold>
int32_t CompareUnits(const Unit* a, const Unit* b, int32_t n, Fold fold)
{
    for (int32_t i = 0; i < n; ++i)
    {
        const unsigned ua = fold(UnitValue(a[i]));
        const unsigned ub = fold(UnitValue(b[i]));
        // Folded values compare as unsigned, so bytes from 0x80 up sort after every ASCII letter.
        // "abc" against "ABD" folds to C against D and gives -1.
        if (ua != ub)
            return ua < ub ? -1 : 1;
        // After the equality test, ua == 0 means both strings ended together.
        if (ua == 0)
            return 0;
    }
    return 0;
}

constexpr unsigned KeepCase(unsigned u) { return u; }
// The limit is never reached in practice, so the terminator test is what ends these comparisons.
constexpr int32_t kNoLimit = INT32_MAX;
} // namespace

// ---- 8-bit scanners ------------------------------------------------------------------------

const char* SkipLine(const char* text)
{
    const char* p = FindLineEndT(text);
    // Only LF is stepped over: "a\r\nb" gives "b", but a lone CR is no line end here, and at the
    // terminator the result stays on it.
    return *p == '\n' ? p + 1 : p;
}

const char* SkipWhitespace(const char* text)
{
    return SkipWhitespaceT(text, [](const char* p) { return SkipLine(p); });
}

const char* SkipBlanks(const char* text) { return SkipBlanksT(text); }
const char* FindTokenEnd(const char* text) { return FindTokenEndT(text); }
const char* FindLineEnd(const char* text) { return FindLineEndT(text); }
const char* FindChar(const char* text, char c) { return FindCharT(text, c); }
int32_t GetTokenLength(const char* text) { return GetTokenLengthT(text); }
int32_t GetLineLength(const char* text) { return GetLineLengthT(text); }

// ---- UTF-16 scanners -----------------------------------------------------------------------

const char16_t* SkipLineW(const char16_t* text)
{
    const char16_t* p = text;
    while (!EndsLine(*p))
        ++p;
    // Every CR and LF after the line is consumed, so "a\r\n\r\nb" lands on "b", while NextLineW
    // lands on the second "\r\n".
    while (*p == u'\n' || *p == u'\r')
        ++p;
    return p;
}

const char16_t* NextLineW(const char16_t* text)
{
    const char16_t* p = text;
    while (!EndsLine(*p))
        ++p;
    // CR LF counts as one line end but LF CR does not, so "\n\r" steps past the LF only.
    if (*p == u'\r')
    {
        ++p;
        if (*p == u'\n')
            ++p;
    }
    else if (*p == u'\n')
    {
        ++p;
    }
    return p;
}

const char16_t* SkipWhitespaceW(const char16_t* text)
{
    return SkipWhitespaceT(text, [](const char16_t* p) { return SkipLineW(p); });
}

const char16_t* SkipBlanksW(const char16_t* text) { return SkipBlanksT(text); }
const char16_t* FindTokenEndW(const char16_t* text) { return FindTokenEndT(text); }
const char16_t* FindLineEndW(const char16_t* text) { return FindLineEndT(text); }
const char16_t* FindCharW(const char16_t* text, char16_t unit) { return FindCharT(text, unit); }
int32_t GetTokenLengthW(const char16_t* text) { return GetTokenLengthT(text); }
int32_t GetLineLengthW(const char16_t* text) { return GetLineLengthT(text); }

int32_t WideStrLen(const char16_t* text)
{
    const char16_t* p = text;
    while (*p != 0)
        ++p;
    return static_cast<int32_t>(p - text);
}

// ---- Conversions ---------------------------------------------------------------------------

void AnsiToWide(const char* source, char16_t* destination, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
    {
        const char16_t unit = WidenChar(source[i]);
        destination[i] = unit;
        if (unit == 0)
            return;
    }
}

void WideToAscii(const char16_t* source, char* destination, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
    {
        const char16_t unit = source[i];
        destination[i] = NarrowUnit(unit);
        if (unit == 0)
            return;
    }
}

// ---- Value parsers -------------------------------------------------------------------------

bool ParseBool(bool& out, const char* text)
{
    if (StartsWithWordNoCase(text, "true"))
        out = true;
    else if (StartsWithWordNoCase(text, "false"))
        out = false;
    else if (StartsWithWordNoCase(text, "yes"))
        out = true;
    else if (StartsWithWordNoCase(text, "no"))
        out = false;
    else
        return false;
    return true;
}

bool ParseBool(bool& out, const char16_t* text)
{
    // Five units hold "false", the longest word ParseBool tests, so a narrowed copy of five plus a
    // terminator covers every match.
    char narrow[6];
    WideToAscii(text, narrow, 5);
    narrow[5] = 0;
    return ParseBool(out, narrow);
}

bool ParseFloat(float& out, const char* text) { return ParseFloatT(out, text, true); }
bool ParseFloat(float& out, const char16_t* text) { return ParseFloatT(out, text, false); }
bool ParseInt(int32_t& out, const char* text) { return ParseIntT(out, text); }
bool ParseInt(int32_t& out, const char16_t* text) { return ParseIntT(out, text); }
bool ParseUInt(uint32_t& out, const char* text) { return ParseUIntT(out, text); }
bool ParseUInt(uint32_t& out, const char16_t* text) { return ParseUIntT(out, text); }

int32_t GetTrimmedLength(const char* text) { return GetTrimmedLengthT(text); }
int32_t GetTrimmedLength(const char16_t* text) { return GetTrimmedLengthT(text); }

bool ParseString(char* out, const char* text) { return ParseStringT(out, text); }
bool ParseString(char16_t* out, const char16_t* text) { return ParseStringT(out, text); }

bool ParseString(char* out, const char16_t* text)
{
    // Narrows exactly the trimmed count, so each output byte corresponds to one input unit.
    const int32_t length = GetTrimmedLengthT(text);
    WideToAscii(text, out, length);
    out[length] = 0;
    return true;
}

bool ParseVector2(float* out, const char* text) { return ParseFloatList(out, 2, text, ReadOwnFloat); }
bool ParseVector3(float* out, const char* text) { return ParseFloatList(out, 3, text, ReadOwnFloat); }
bool ParseVector4(float* out, const char* text) { return ParseFloatList(out, 4, text, ReadOwnFloat); }
bool ParseMatrix3(float* out, const char* text) { return ParseFloatList(out, 9, text, ReadOwnFloat); }
bool ParseMatrix4(float* out, const char* text) { return ParseFloatList(out, 16, text, ReadOwnFloat); }
bool ParseQuaternion(float* out, const char* text) { return ParseFloatList(out, 4, text, ReadOwnFloat); }

// Only the UTF-16 two-component list reads with the game's own parser; the longer UTF-16
// lists have always been read with the C library's rules, and stored data relies on both.
bool ParseVector2(float* out, const char16_t* text) { return ParseFloatList(out, 2, text, ReadOwnFloat); }
// ScanFloat fails a component with no number, such as "x", where ReadOwnFloat reads it as 0 and
// succeeds.
bool ParseVector3(float* out, const char16_t* text) { return ParseFloatList(out, 3, text, ScanFloat); }
bool ParseVector4(float* out, const char16_t* text) { return ParseFloatList(out, 4, text, ScanFloat); }
bool ParseMatrix3(float* out, const char16_t* text) { return ParseFloatList(out, 9, text, ScanFloat); }
bool ParseMatrix4(float* out, const char16_t* text) { return ParseFloatList(out, 16, text, ScanFloat); }
bool ParseQuaternion(float* out, const char16_t* text) { return ParseFloatList(out, 4, text, ScanFloat); }

// ---- UTF-16 string routines ----------------------------------------------------------------

char16_t* WideStrCopy(char16_t* destination, const char16_t* source)
{
    // The assignment happens before the test, so the terminator is copied and destination is left
    // on it.
    while ((*destination = *source) != 0)
    {
        ++destination;
        ++source;
    }
    return destination;
}

char16_t* WideStrNCopy(char16_t* destination, const char16_t* source, int32_t n)
{
    // Stops at n units or the source terminator, whichever comes first, and writes a terminator in
    // both cases; an n of 0 or less writes only the terminator.
    for (int32_t i = 0; i < n && *source != 0; ++i)
        *destination++ = *source++;
    *destination = 0;
    return destination;
}

char16_t* WideStrCat(char16_t* destination, const char16_t* source)
{
    // The destination must already be terminated; copying starts on its terminator and overwrites
    // it.
    return WideStrCopy(destination + WideStrLen(destination), source);
}

int32_t WideStrCmp(const char16_t* a, const char16_t* b) { return CompareUnits(a, b, kNoLimit, KeepCase); }
int32_t WideStrICmp(const char16_t* a, const char16_t* b) { return CompareUnits(a, b, kNoLimit, FoldCase); }
int32_t WideStrNICmp(const char16_t* a, const char16_t* b, int32_t n) { return CompareUnits(a, b, n, FoldCase); }
int32_t StrICmp(const char* a, const char* b) { return CompareUnits(a, b, kNoLimit, FoldCase); }
int32_t StrNICmp(const char* a, const char* b, int32_t n) { return CompareUnits(a, b, n, FoldCase); }

int32_t WideStrNCmp(const char16_t* a, const char16_t* b, int32_t n)
{
    // The loop ends once either string reaches its terminator and then reports equal, so with n =
    // 5, "abc" against "abcde" gives 0.
    for (int32_t i = 0; i < n && a[i] != 0 && b[i] != 0; ++i)
    {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

void WideStrSwapBytes(char16_t* text)
{
    // The terminator test runs before each swap, and 0 swaps to 0, so the terminator stays in
    // place; 0x0041 becomes 0x4100.
    for (; *text != 0; ++text)
        *text = static_cast<char16_t>((*text >> 8) | ((*text & 0xFFu) << 8));
}
