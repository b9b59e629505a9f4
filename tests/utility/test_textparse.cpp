/*
 * Checks the text scanners, character converters and value parsers of textparse.h, each in its
 * 8-bit and UTF-16 form where both exist. Most tests are tables of ASCII texts with expected
 * results. Widen makes the UTF-16 twin of each text so one table drives both forms. CheckScanner,
 * used through SCAN_BOTH and COUNT_BOTH, turns a returned pointer into an index or passes a count
 * through. Parsers are handed a target seeded with a sentinel, so a test can tell whether a call
 * wrote it. The UTF-16 string routines close the file.
 */
#include "textparse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// The UTF-16 twin of an ASCII test text (bytes above 0x7F are not used through this).
std::u16string Widen(const char* text)
{
    // Copies up to but not including the source terminator, and std::u16string supplies its own,
    // so c_str() ends in a zero unit. Casting through unsigned char keeps each byte at 0 to 255
    // instead of sign-extending it as AnsiToWide does.
    std::u16string wide;
    for (; *text != 0; ++text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return wide;
}

// ---- Scanners ------------------------------------------------------------------------------

struct ScanCase
{
    const char* text;
    ptrdiff_t expected; // index of the returned position, or the returned length
};

// Every case goes through both forms: scan8 gets the narrow text and scan16 the widened copy, and
// both must give the same expected value. The scanner's name and the text go into the failure
// message so the failing row can be found.
template <class Func8, class Func16>
void CheckScanner(const char* name, const ScanCase* cases, size_t count, Func8 scan8, Func16 scan16)
{
    for (size_t i = 0; i < count; ++i)
    {
        const ScanCase& c = cases[i];
        const std::u16string wide = Widen(c.text);
        EXPECT_EQ(scan8(c.text), c.expected) << name << " 8-bit: \"" << c.text << "\"";
        EXPECT_EQ(scan16(wide.c_str()), c.expected) << name << " UTF-16: \"" << c.text << "\"";
    }
}

// For scanners that return a pointer into their input: each lambda subtracts the start, so
// expected is the index where the scan stopped. #fn8 names the case in failures, even when fn8 is
// itself a lambda.
#define SCAN_BOTH(cases, fn8, fn16)                                                                                    \
    CheckScanner(#fn8, cases, std::size(cases), [](const char* t) { return static_cast<ptrdiff_t>(fn8(t) - t); },     \
                 [](const char16_t* t) { return static_cast<ptrdiff_t>(fn16(t) - t); })
// For scanners that return a count, passed through unchanged. When the same name is given for both
// forms, each lambda's parameter type picks the 8-bit or UTF-16 overload.
#define COUNT_BOTH(cases, fn8, fn16)                                                                                   \
    CheckScanner(#fn8, cases, std::size(cases), [](const char* t) { return static_cast<ptrdiff_t>(fn8(t)); },         \
                 [](const char16_t* t) { return static_cast<ptrdiff_t>(fn16(t)); })

TEST(TextScan, SkipWhitespacePassesBlanksLineEndsAndComments)
{
    // A "//" comment is passed up to its line end: in "// note\n  x" the comment fills 0 to 6, the
    // line feed is 7 and two blanks put x at 10. A '/' not followed by a second '/' is ordinary
    // text, so "/x" stops at 0 and "  / /" at 2. A comment with no line end runs to the
    // terminator.
    const ScanCase cases[] = {
        {"", 0},
        {"x", 0},
        {" \t\r\n x", 5},
        {"// note\n  x", 10},
        {"  // one\n// two\r\nx", 17},
        {"// only a comment", 17},
        {"/x", 0},
        {"  / /", 2},
    };
    SCAN_BOTH(cases, SkipWhitespace, SkipWhitespaceW);
}

TEST(TextScan, SkipBlanksStopsAtTheLineEnd)
{
    // Unlike SkipWhitespace, neither a line feed nor a carriage return is passed: "  \nx" stops at
    // 2 and "\rx" at 0. A comment is still passed, up to the line feed, so "  // note\nx" stops at
    // 9, on the line feed itself.
    const ScanCase cases[] = {
        {" \tx", 2},
        {"  \nx", 2},
        {"\rx", 0},
        {"  // note\nx", 9},
        {"// note", 7},
    };
    SCAN_BOTH(cases, SkipBlanks, SkipBlanksW);
}

TEST(TextScan, TokenEndIgnoresCarriageReturn)
{
    // A blank, tab or line feed ends a token, but a carriage return does not: in "ab\r\ncd" the
    // end is 3, the line feed. GetTokenLength gives 2 for the same text, so it leaves the carriage
    // return out, and it gives 0 when the text starts with a blank.
    const ScanCase ends[] = {{"ab cd", 2}, {"ab\tcd", 2}, {"ab\ncd", 2}, {"ab\r\ncd", 3}, {"abc", 3}, {"", 0}};
    SCAN_BOTH(ends, FindTokenEnd, FindTokenEndW);
    const ScanCase lengths[] = {{"ab cd", 2}, {"ab\r\ncd", 2}, {"abc", 3}, {" a", 0}, {"", 0}};
    COUNT_BOTH(lengths, GetTokenLength, GetTokenLengthW);
}

TEST(TextScan, LineEndsAndLengths)
{
    // FindLineEnd stops on the line feed and leaves a carriage return before it inside the line,
    // at index 3 in "ab\r\ncd". GetLineLength leaves it out and gives 2, and a lone "\r" is a line
    // of length 0. Blanks are part of a line, so "a b" gives 3.
    const ScanCase lineEnds[] = {{"ab\r\ncd", 3}, {"ab\ncd", 2}, {"abc", 3}, {"", 0}};
    SCAN_BOTH(lineEnds, FindLineEnd, FindLineEndW);
    const ScanCase lineLengths[] = {{"ab\r\ncd", 2}, {"ab\ncd", 2}, {"a b", 3}, {"\r", 0}, {"", 0}};
    COUNT_BOTH(lineLengths, GetLineLength, GetLineLengthW);
}

TEST(TextScan, FindCharStopsAtTheTerminator)
{
    // With no comma, the result is the position of the terminator: "12" gives 2, and "" gives 0.
    const ScanCase cases[] = {{"1, 2", 1}, {",", 0}, {"12", 2}, {"", 0}};
    SCAN_BOTH(cases, [](const char* t) { return FindChar(t, ','); }, [](const char16_t* t) { return FindCharW(t, u','); });
}

TEST(TextScan, SkipLineGoesPastOneLineFeed)
{
    // SkipLine goes past exactly one line feed. "ab\n\ncd" stops at 3, on the second line feed.
    // "ab\r\ncd" stops at 4, because the carriage return is just another byte of the line. It has
    // no UTF-16 twin here, so it is checked alone.
    const ScanCase cases[] = {{"ab\ncd", 3}, {"ab\r\ncd", 4}, {"ab\n\ncd", 3}, {"ab", 2}, {"", 0}};
    for (const ScanCase& c : cases)
        EXPECT_EQ(SkipLine(c.text) - c.text, c.expected) << c.text;
}

TEST(TextScan, SkipLineWPassesEmptyLines)
{
    // SkipLineW treats both carriage return and line feed as line ends and then passes every
    // further line end. The three CRLF pairs after "ab" put it at 8, on x, and "ab\n\n\rcd" stops
    // at 5, on c.
    const ScanCase cases[] = {
        {"ab\r\n\r\n\r\nxy", 8},
        {"ab\ncd", 3},
        {"ab\rcd", 3},
        {"ab\n\n\rcd", 5},
        {"ab", 2},
        {"\r\n", 2},
        {"", 0},
    };
    for (const ScanCase& c : cases)
    {
        const std::u16string wide = Widen(c.text);
        EXPECT_EQ(SkipLineW(wide.c_str()) - wide.c_str(), c.expected) << c.text;
    }
    // From inside a line.
    const std::u16string wide = u"key value\r\n\r\n\r\nnext";
    // Starting at index 4, the start of "value", the rest of the line and all three CRLF pairs are
    // passed, landing at 15 on "next".
    EXPECT_EQ(SkipLineW(wide.c_str() + 4), wide.c_str() + 15);
}

TEST(TextScan, NextLineWPassesExactlyOneLineEnd)
{
    // NextLineW passes a single line end. A CRLF pair counts as one, so "ab\r\n\r\nxy" gives 4.
    // Two line feeds, two carriage returns, or a line feed followed by a carriage return count as
    // two, so each of those stops at 3.
    const ScanCase cases[] = {
        {"ab\r\n\r\nxy", 4},
        {"ab\nxy", 3},
        {"ab\rxy", 3},
        {"ab\n\nxy", 3},
        {"ab\r\rxy", 3},
        {"ab\n\rxy", 3},
        {"ab", 2},
        {"", 0},
    };
    for (const ScanCase& c : cases)
    {
        const std::u16string wide = Widen(c.text);
        EXPECT_EQ(NextLineW(wide.c_str()) - wide.c_str(), c.expected) << c.text;
    }
}

TEST(TextScan, WideStrLenCountsUnitsBeforeTheTerminator)
{
    EXPECT_EQ(WideStrLen(u""), 0);
    EXPECT_EQ(WideStrLen(u"abc"), 3);
    // Counts code units, and a unit with high bits set, such as 0xFFFF, counts as one.
    EXPECT_EQ(WideStrLen(u"\xFFFF\x0100"), 2);
}

// ---- Conversions ---------------------------------------------------------------------------

TEST(TextConvert, AnsiToWideSignExtendsEachByte)
{
    // Each char is sign-extended, so 0xE9 and 0x80 become 0xFFE9 and 0xFF80 while 0x7F stays
    // 0x007F. The array holds four bytes and a terminator, and a count of 5 copies that terminator
    // into destination[4].
    const char source[] = "a\xE9\x7F\x80";
    char16_t destination[5];
    AnsiToWide(source, destination, 5);
    EXPECT_EQ(destination[0], u'a');
    EXPECT_EQ(destination[1], 0xFFE9);
    EXPECT_EQ(destination[2], 0x007F);
    EXPECT_EQ(destination[3], 0xFF80);
    EXPECT_EQ(destination[4], 0);
}

TEST(TextConvert, AnsiToWideStopsAfterTheZeroAndAddsNoTerminatorOfItsOwn)
{
    const char source[] = "ab\0cd";
    char16_t destination[6] = {9, 9, 9, 9, 9, 9};
    // Copying stops after the zero at index 2, so destination[3] keeps its 9 although the count of
    // 5 would allow more.
    AnsiToWide(source, destination, 5);
    EXPECT_EQ(destination[2], 0);
    EXPECT_EQ(destination[3], 9);

    char16_t shortDestination[3] = {9, 9, 9};
    // With a count of 2, only 'a' and 'b' are written and no terminator is added, so
    // shortDestination[2] keeps its 9. A full buffer must be terminated by the caller.
    AnsiToWide("abc", shortDestination, 2);
    EXPECT_EQ(shortDestination[1], u'b');
    EXPECT_EQ(shortDestination[2], 9);
}

TEST(TextConvert, WideToAsciiTurnsUnitsAbove127IntoBlanks)
{
    const char16_t source[] = {u'a', 0xFFE9, 0x00E9, 0x007F, 0x0080, 0};
    char destination[6];
    // Every unit above 127 becomes a blank, whether it is 0xFFE9, 0x00E9 or 0x0080, while 0x7F
    // passes through. The terminator at index 5 is copied into the sixth byte.
    WideToAscii(source, destination, 6);
    EXPECT_STREQ(destination, "a  \x7F ");

    char shortDestination[3] = {9, 9, 9};
    // The same count rule as AnsiToWide: two units are written and the byte after them is not
    // touched.
    WideToAscii(u"abc", shortDestination, 2);
    EXPECT_EQ(shortDestination[1], 'b');
    EXPECT_EQ(shortDestination[2], 9);
}

// ---- ParseBool -----------------------------------------------------------------------------

struct BoolCase
{
    const char* text;
    // ok is the expected return value, and value is what the target should hold when ok is true.
    bool ok;
    bool value;
};

TEST(TextParseBool, WordsAtTheStartInAnyCase)
{
    // Only the start of the text is matched, in any case, against "true", "false", "yes" and "no".
    // So "trueish" reads true, and "nothing" reads false because it begins with "no". Digits,
    // "on", a leading blank, a lone "y" and the prefix "tru" are refused.
    const BoolCase cases[] = {
        {"true", true, true},     {"TRUE", true, true},   {"tRuE", true, true},  {"trueish", true, true},
        {"false", true, false},   {"FALSE", true, false}, {"yes", true, true},   {"Yes please", true, true},
        {"no", true, false},      {"NO", true, false},    {"nothing", true, false}, {"1", false, false},
        {"on", false, false},     {"", false, false},     {"tru", false, false}, {" true", false, false},
        {"y", false, false},
    };
    for (const BoolCase& c : cases)
    {
        const std::u16string wide = Widen(c.text);
        // Each case runs from both starting values. When ok is false, the target must still hold
        // initial, so a refused text writes nothing.
        for (const bool initial : {false, true})
        {
            bool value8 = initial;
            bool value16 = initial;
            EXPECT_EQ(ParseBool(value8, c.text), c.ok) << c.text;
            EXPECT_EQ(ParseBool(value16, wide.c_str()), c.ok) << c.text;
            const bool expected = c.ok ? c.value : initial;
            EXPECT_EQ(value8, expected) << c.text;
            EXPECT_EQ(value16, expected) << c.text;
        }
    }
}

TEST(TextParseBool, WideFormNarrowsFirst)
{
    bool value = false;
    // A unit above 127 after a complete word makes no difference, because only the start is
    // matched.
    EXPECT_TRUE(ParseBool(value, u"TRUE\x00E9"));
    EXPECT_TRUE(value);
    // 0x014F is not taken as an 'o', so the UTF-16 form does not keep only the low byte of each
    // unit.
    EXPECT_FALSE(ParseBool(value, u"n\x014F"));
    EXPECT_FALSE(ParseBool(value, u"\xFF54rue")); // 0xFF54 is not a 't'
}

// ---- ParseFloat ----------------------------------------------------------------------------

struct FloatCase
{
    const char* text;
    // ok8 is the 8-bit form's result. Where it is false, value8 is kUntouched, because a failed
    // 8-bit parse leaves the target as it was.
    bool ok8;
    float value8;
    float value16; // the UTF-16 form always succeeds
};

// No case parses to this value, so a target still holding it was not written.
constexpr float kUntouched = 777.0f;

TEST(TextParseFloat, Cases)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The 8-bit reader takes an optional sign, digits, an optional '.' and fraction, and an
    // exponent only after a '.'. So "2e2" stops at the 'e' and gives 2. Text with no digits,
    // including "" and a leading blank, gives 0 and succeeds. An exponent after a '.' must have
    // digits: "1.5e" fails in 8 bits, while the UTF-16 form stops before the 'e' and keeps 1.5.
    // Results beyond the float range become infinity, and results too small become 0.
    const FloatCase cases[] = {
        {"-2.5", true, -2.5f, -2.5f},
        {"+.5", true, 0.5f, 0.5f},
        {"3.", true, 3.0f, 3.0f},
        {"2.5e2", true, 250.0f, 250.0f},
        {"1.5E+2", true, 150.0f, 150.0f},
        {"2.e-1", true, 0.2f, 0.2f},
        {"2e2", true, 2.0f, 2.0f},
        {"12abc", true, 12.0f, 12.0f},
        {"abc", true, 0.0f, 0.0f},
        {"", true, 0.0f, 0.0f},
        {" 1.5", true, 0.0f, 0.0f},
        {"1.5e", false, kUntouched, 1.5f},
        {"1.5e-", false, kUntouched, 1.5f},
        {"-1.5ex", false, kUntouched, -1.5f},
        {"1.0e40", true, inf, inf},
        {"-1.0e40", true, -inf, -inf},
        {"1.0e-50", true, 0.0f, 0.0f},
        {"1.0e4294967295", true, 0.1f, 0.1f}, // the exponent wraps to -1
        {"999999999999999999999999999999999999999999", true, inf, inf},
    };
    for (const FloatCase& c : cases)
    {
        const std::u16string wide = Widen(c.text);
        float value8 = kUntouched;
        float value16 = kUntouched;
        EXPECT_EQ(ParseFloat(value8, c.text), c.ok8) << c.text;
        EXPECT_TRUE(ParseFloat(value16, wide.c_str())) << c.text;
        EXPECT_FLOAT_EQ(value8, c.value8) << c.text;
        EXPECT_FLOAT_EQ(value16, c.value16) << c.text;
    }
}

TEST(TextParseFloat, ShortDecimalsReadAsTheNearestFloat)
{
    const char* texts[] = {"0.1", "0.25", "0.5", "1.75", "100.5", "-3.125", "0.001", "640.0"};
    for (const char* text : texts)
    {
        float value = 0.0f;
        ASSERT_TRUE(ParseFloat(value, text));
        // Compared for exact equality with std::strtof, so each of these short decimals must round
        // to the same float the C library gives.
        EXPECT_EQ(value, std::strtof(text, nullptr)) << text;
    }
}

// ---- ParseInt and ParseUInt ----------------------------------------------------------------

struct IntCase
{
    const char* text;
    bool ok;
    int32_t value;
};

TEST(TextParseInt, CasesWrapAt32Bits)
{
    // Overflow is not detected. Digits accumulate in 32 bits and the result is read as int32_t, so
    // 2147483648 becomes INT32_MIN and 4294967297 becomes 1. A failed parse still writes 0 over
    // the 99 the targets start with. A lone sign or a leading blank fails.
    const IntCase cases[] = {
        {"-12abc", true, -12},
        {"abc", false, 0},
        {"+7", true, 7},
        {"0", true, 0},
        {"-", false, 0},
        {"", false, 0},
        {" 5", false, 0},
        {"2147483647", true, INT32_MAX},
        {"2147483648", true, INT32_MIN},
        {"-2147483648", true, INT32_MIN},
        {"4294967297", true, 1},
        {"99999999999999999999", true, 1661992959},
    };
    for (const IntCase& c : cases)
    {
        const std::u16string wide = Widen(c.text);
        int32_t value8 = 99;
        int32_t value16 = 99;
        EXPECT_EQ(ParseInt(value8, c.text), c.ok) << c.text;
        EXPECT_EQ(ParseInt(value16, wide.c_str()), c.ok) << c.text;
        EXPECT_EQ(value8, c.value) << c.text;
        EXPECT_EQ(value16, c.value) << c.text;
    }
}

struct UIntCase
{
    const char* text;
    bool ok;
    uint32_t value;
};

TEST(TextParseUInt, DigitsOnlyWrappingAt32Bits)
{
    // Only a digit may come first, so either sign fails. As with ParseInt, a failed parse writes
    // 0, parsing stops at the first non-digit as in "42x", and values past UINT32_MAX wrap, so
    // 4294967296 gives 0.
    const UIntCase cases[] = {
        {"-5", false, 0},          {"+5", false, 0},          {" 5", false, 0},      {"42x", true, 42},
        {"4294967295", true, UINT32_MAX}, {"4294967296", true, 0}, {"4294967297", true, 1}, {"", false, 0},
    };
    for (const UIntCase& c : cases)
    {
        const std::u16string wide = Widen(c.text);
        uint32_t value8 = 99;
        uint32_t value16 = 99;
        EXPECT_EQ(ParseUInt(value8, c.text), c.ok) << c.text;
        EXPECT_EQ(ParseUInt(value16, wide.c_str()), c.ok) << c.text;
        EXPECT_EQ(value8, c.value) << c.text;
        EXPECT_EQ(value16, c.value) << c.text;
    }
}

// ---- Trimmed values ------------------------------------------------------------------------

TEST(TextTrim, GetTrimmedLength)
{
    // The length before a "//" comment, with trailing blanks and tabs dropped and leading blanks
    // kept: "  value  // c" gives 7. A value that trims to nothing counts 1, as "" and "  " show,
    // but a text that is only a comment gives 0. A '/' that is not doubled stays part of the
    // value, as in the 18-unit path and "ab/ c".
    const ScanCase cases[] = {
        {"ab   // comment", 2},
        {"data/maps/zone.txt", 18},
        {"", 1},
        {"// all comment", 0},
        {"a\t \t", 1},
        {"  ", 1},
        {"x //", 1},
        {"ab/ c", 5},
        {"a///b", 1},
        {"  value  // c", 7},
    };
    COUNT_BOTH(cases, GetTrimmedLength, GetTrimmedLength);
}

TEST(TextTrim, ParseStringCopiesTheTrimmedValue)
{
    char narrow[32];
    // Only the trimmed value is copied, then terminated, and a value that is only a comment gives
    // an empty string.
    EXPECT_TRUE(ParseString(narrow, "name  // c"));
    EXPECT_STREQ(narrow, "name");
    EXPECT_TRUE(ParseString(narrow, "// c"));
    EXPECT_STREQ(narrow, "");

    char16_t wide[32];
    EXPECT_TRUE(ParseString(wide, u"caf\x00E9\t// c"));
    EXPECT_EQ(std::u16string(wide), u"caf\x00E9");

    // A UTF-16 source into a char buffer narrows as WideToAscii does: 0x00E9 becomes a blank,
    // giving "caf ".
    EXPECT_TRUE(ParseString(narrow, u"caf\x00E9\t// c"));
    EXPECT_STREQ(narrow, "caf ");

    // An empty value counts its terminator, so two zeros are written.
    char16_t empty[2] = {9, 9};
    EXPECT_TRUE(ParseString(empty, u""));
    EXPECT_EQ(empty[0], 0);
    EXPECT_EQ(empty[1], 0);
}

// ---- Float lists ---------------------------------------------------------------------------

using ListParser8 = bool (*)(float*, const char*);
using ListParser16 = bool (*)(float*, const char16_t*);

// One float-list parser in both forms, with the number of floats it writes. Naming ParseVector2
// where a typed function pointer is expected selects the matching overload.
struct ListForm
{
    const char* name;
    int count;
    ListParser8 parse8;
    ListParser16 parse16;
};

const ListForm kListForms[] = {
    {"Vector2", 2, ParseVector2, ParseVector2},     {"Vector3", 3, ParseVector3, ParseVector3},
    {"Vector4", 4, ParseVector4, ParseVector4},     {"Matrix3", 9, ParseMatrix3, ParseMatrix3},
    {"Matrix4", 16, ParseMatrix4, ParseMatrix4},    {"Quaternion", 4, ParseQuaternion, ParseQuaternion},
};

TEST(TextFloatList, EveryFormReadsItsComponentsInOrder)
{
    for (const ListForm& form : kListForms)
    {
        std::string text;
        // Builds "0.5, 1.5,\t2.5, ..." with the separator alternating between comma-blank and
        // comma-tab, so both kinds of whitespace after a comma are tried. Component i is i + 0.5,
        // which a float holds exactly.
        for (int i = 0; i < form.count; ++i)
            text += (i == 0 ? "" : (i % 2 != 0 ? ", " : ",\t")) + std::to_string(i) + ".5";
        const std::u16string wide = Widen(text.c_str());

        // Sized for the largest form, Matrix4, with 16 floats.
        float out8[16] = {};
        float out16[16] = {};
        EXPECT_TRUE(form.parse8(out8, text.c_str())) << form.name;
        EXPECT_TRUE(form.parse16(out16, wide.c_str())) << form.name;
        for (int i = 0; i < form.count; ++i)
        {
            EXPECT_EQ(out8[i], i + 0.5f) << form.name << " " << i;
            EXPECT_EQ(out16[i], i + 0.5f) << form.name << " " << i;
        }
    }
}

TEST(TextFloatList, MissingCommaFailsAfterWritingTheEarlierComponents)
{
    float out[3] = {kUntouched, kUntouched, kUntouched};
    // Components are stored as they are read. When the comma after 2.5 is missing, the call fails
    // with the first two already written and the third untouched.
    EXPECT_FALSE(ParseVector3(out, "1.5, 2.5 3.5"));
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[1], 2.5f);
    EXPECT_EQ(out[2], kUntouched);

    float wide[3] = {kUntouched, kUntouched, kUntouched};
    EXPECT_FALSE(ParseVector3(wide, u"1.5, 2.5 3.5"));
    EXPECT_EQ(wide[1], 2.5f);
    EXPECT_EQ(wide[2], kUntouched);
}

TEST(TextFloatList, CommentsBetweenComponentsAreSkipped)
{
    float out[2] = {};
    // After a comma, blanks and a "//" comment up to its line end are passed before the next
    // number.
    EXPECT_TRUE(ParseVector2(out, "1,// first\n  2"));
    EXPECT_EQ(out[1], 2.0f);
}

TEST(TextFloatList, LongerWideListsReadWithLibraryRules)
{
    // The game's own reader takes no exponent without a '.', and reads no digits as 0.
    float own[3] = {};
    EXPECT_TRUE(ParseVector3(own, "1e2, x, 3"));
    EXPECT_EQ(own[0], 1.0f);
    EXPECT_EQ(own[1], 0.0f);

    float scanned[3] = {};
    // The three-component UTF-16 form reads with the C library's rules: 1e2 gives 100, and a
    // component with no number fails the whole call.
    EXPECT_TRUE(ParseVector3(scanned, u"1e2, 2, 3"));
    EXPECT_EQ(scanned[0], 100.0f);
    EXPECT_FALSE(ParseVector3(scanned, u"1, x, 3"));

    float pair[2] = {};
    // The two-component UTF-16 form still uses the game's own reader, so 1e2 gives 1 here. Which
    // reader applies depends on the form, not only on the character width.
    EXPECT_TRUE(ParseVector2(pair, u"1e2, 2"));
    EXPECT_EQ(pair[0], 1.0f);
}

// ---- UTF-16 string routines ----------------------------------------------------------------

struct CompareCase
{
    const char16_t* a;
    const char16_t* b;
    // n is the unit limit for the two N forms.
    int32_t n;
    // Expected results, in order, for WideStrCmp, WideStrICmp, WideStrNICmp and WideStrNCmp.
    int32_t cmp, icmp, nicmp, ncmp;
};

TEST(TextWideString, Comparisons)
{
    // Results are -1, 0 or 1, not differences of units. Units compare unsigned, so 0xFFFF is above
    // 'a'. Case folding covers ASCII letters only: 0x00E9 and 0x00C9 stay unequal, and '[' stays
    // below '{' although the two are 32 apart. WideStrNCmp returns 0 once the first text ends
    // within n units, where WideStrNICmp returns -1. With n of 0, both N forms return 0.
    const CompareCase cases[] = {
        {u"abc", u"abc", 3, 0, 0, 0, 0},
        {u"abc", u"abd", 3, -1, -1, -1, -1},
        {u"abd", u"abc", 3, 1, 1, 1, 1},
        {u"ab", u"abc", 3, -1, -1, -1, 0},
        {u"Speed", u"SPEED", 5, 1, 0, 0, 1},
        {u"speedX", u"SPEEDY", 5, 1, -1, 0, 1},
        {u"eve", u"event", 5, -1, -1, -1, 0},
        {u"", u"event", 5, -1, -1, -1, 0},
        {u"eventA", u"eventB", 5, -1, -1, 0, 0},
        {u"eventA", u"eventB", 6, -1, -1, -1, -1},
        {u"\xFFFF", u"a", 1, 1, 1, 1, 1},
        {u"\x00E9", u"\x00C9", 1, 1, 1, 1, 1},
        {u"[", u"{", 1, -1, -1, -1, -1},
        {u"abc", u"xyz", 0, -1, -1, 0, 0},
    };
    for (const CompareCase& c : cases)
    {
        const std::u16string a(c.a);
        EXPECT_EQ(WideStrCmp(c.a, c.b), c.cmp) << a.size();
        EXPECT_EQ(WideStrICmp(c.a, c.b), c.icmp) << a.size();
        EXPECT_EQ(WideStrNICmp(c.a, c.b, c.n), c.nicmp) << a.size();
        EXPECT_EQ(WideStrNCmp(c.a, c.b, c.n), c.ncmp) << a.size();
    }
}

TEST(TextWideString, CopyAndConcatenate)
{
    char16_t buffer[16];
    // Both copy and concatenate return a pointer to the terminator they wrote, so the end of the
    // joined text is known without a scan: buffer + 5 after "de".
    char16_t* end = WideStrCopy(buffer, u"abc");
    EXPECT_EQ(end, buffer + 3);
    EXPECT_EQ(std::u16string(buffer), u"abc");

    end = WideStrCat(buffer, u"de");
    EXPECT_EQ(end, buffer + 5);
    EXPECT_EQ(std::u16string(buffer), u"abcde");

    char16_t limited[4] = {9, 9, 9, 9};
    // Three units are copied and a terminator is still written into limited[3], so the destination
    // needs n + 1 units. With a shorter source, copying stops at the source's terminator. With n
    // of 0, only the terminator is written.
    end = WideStrNCopy(limited, u"abcdef", 3);
    EXPECT_EQ(end, limited + 3);
    EXPECT_EQ(std::u16string(limited), u"abc");

    end = WideStrNCopy(buffer, u"ab", 10);
    EXPECT_EQ(end, buffer + 2);
    EXPECT_EQ(std::u16string(buffer), u"ab");

    end = WideStrNCopy(buffer, u"ab", 0);
    EXPECT_EQ(end, buffer);
    EXPECT_EQ(buffer[0], 0);
}

TEST(TextWideString, SwapBytesUpToTheTerminator)
{
    char16_t text[] = {0x0102, 0x4100, 0, 0x1234};
    // Each unit's two bytes are swapped until a zero unit is reached, so 0x1234 after the
    // terminator keeps its byte order.
    WideStrSwapBytes(text);
    EXPECT_EQ(text[0], 0x0201);
    EXPECT_EQ(text[1], 0x0041);
    EXPECT_EQ(text[3], 0x1234);
}
} // namespace
