// The game's own UTF-16 printf: each conversion against the arguments passed, what a format from
// data cannot make it do, and the cut at the buffer's end.
#include "textformat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Each byte becomes one unit, enough for the ASCII expectations used here.
std::u16string Wide(const std::string& narrow)
{
    return std::u16string(narrow.begin(), narrow.end());
}

// Formats into a 64-unit buffer and returns its text up to the first zero unit. matched takes
// FormatTextW's result, which reports whether every conversion had a fitting argument.
template <class... Args> std::u16string Format(bool& matched, const char16_t* format, const Args&... args)
{
    char16_t out[64];
    matched = FormatTextW(out, sizeof out / sizeof out[0], format, args...);
    return out;
}
} // namespace

TEST(TextFormat, ConversionsTakeTheArgumentsPassed)
{
    bool matched = false;
    struct Case
    {
        std::u16string result;
        const char* expected;
    };
    const Case cases[] = {
        {Format(matched, u"%d gems, %i crew", 12, -3), "12 gems, -3 crew"},
        {Format(matched, u"%u/%x/%X", 7u, 255, 0xABCu), "7/ff/ABC"},
        {Format(matched, u"%u", -1), "4294967295"},
        {Format(matched, u"[%5d][%-4d][%03d]", 42, 7, 5), "[   42][7   ][005]"},
        {Format(matched, u"%f|%.2f|%6.1f", 3.0, 2.345f, -1.25), "3.000000|2.35|  -1.2"},
        {Format(matched, u"%s and %S", "narrow", u"wide"), "narrow and wide"},
        {Format(matched, u"%S and %s", "narrow", u"wide"), "narrow and wide"},
        {Format(matched, u"[%6s][%-6s][%.3s]", "ab", "cd", "efghij"), "[    ab][cd    ][efg]"},
        {Format(matched, u"%c%c%c", 'o', u'k', 33), "ok!"},
        {Format(matched, u"100%% of %ld", 5L), "100% of 5"},
        {Format(matched, u"%s", static_cast<const char*>(nullptr)), "(null)"},
    };
    // Each case ran when the array was built, so only the texts remain to compare.
    for (const Case& c : cases)
        EXPECT_EQ(c.result, Wide(c.expected));
    // Each Format call overwrites matched, so this checks only the last case, the null string.
    EXPECT_TRUE(matched);
    // Bytes of 8-bit text are codes 0-255.
    EXPECT_EQ(Format(matched, u"%s", "caf\xE9"), u"caf\u00e9");
}

TEST(TextFormat, AConversionWithoutAFittingArgumentWritesNothing)
{
    struct Case
    {
        std::u16string result;
        bool matched;
        const char* expected;
    };
    // A separate flag per case, since every call overwrites its flag.
    bool a = true, b = true, c = true, d = true, e = true, f = true;
    const Case cases[] = {
        {Format(a, u"%d items"), a, " items"},
        {Format(b, u"%s here", 5), b, " here"},
        {Format(c, u"%d and %f", 1.5, 2), c, " and "},
        {Format(d, u"%f", 3), d, ""},
        {Format(e, u"cut %"), e, "cut "},
        {Format(f, u"%9999d!", 1), f, ""},
    };
    for (const Case& test : cases)
    {
        // Each case has a conversion without a fitting argument, so every flag must be false.
        EXPECT_FALSE(test.matched) << std::string(test.expected);
        EXPECT_EQ(test.result, Wide(test.expected));
    }
}

TEST(TextFormat, OutputIsCutAndTerminatedAtTheBuffersEnd)
{
    char16_t out[8];
    // Eight units hold seven characters plus the terminator, so "12345" is cut away, yet the call
    // still returns true because the arguments fit.
    EXPECT_TRUE(FormatTextW(out, 8, u"%s-%d", "abcdef", 12345));
    EXPECT_EQ(std::u16string(out), u"abcdef-");
    char16_t one[1] = {u'x'};
    // A capacity of 1 leaves room only for the terminator, which replaces the 'x'.
    FormatTextW(one, 1, u"abc");
    EXPECT_EQ(one[0], 0);
    // A capacity of 0 writes nothing at all.
    EXPECT_TRUE(FormatTextW(one, 0, u"abc"));
}
