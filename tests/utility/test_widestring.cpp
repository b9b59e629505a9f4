// CWideString: building, comparing, narrowing, and its stored form read back from files
// and streams, damaged ones included.
#include "file.h"
#include "filetestutil.h"
#include "textparse.h"
#include "widestring.h"

#include <sstream>
#include <string>

namespace
{

// GetLength counts the terminator, so one unit is dropped: a length of 6 gives five units. A
// string with no buffer gives empty text.
std::u16string Text(const CWideString& s)
{
    return s.GetLength() == 0 ? std::u16string() : std::u16string(s.GetBuffer(), s.GetLength() - 1);
}

} // namespace

TEST(WideString, BuildingAndAppending)
{
    CWideString empty;
    EXPECT_EQ(empty.GetBuffer(), nullptr);
    EXPECT_EQ(empty.GetLength(), 0u);

    CWideString s;
    // Assign returns the new length, terminator included, so "abc" gives 4.
    EXPECT_EQ(s.Assign("abc"), 4u);
    s.Append("de");
    EXPECT_EQ(Text(s), u"abcde");
    EXPECT_EQ(s.GetLength(), 6u);
    s.Append(u"fg");
    EXPECT_EQ(Text(s), u"abcdefg");
    EXPECT_EQ(s.GetLength(), 8u);
    s.Append(CWideString("h"));
    EXPECT_EQ(Text(s), u"abcdefgh");
    s.Append(empty);
    // Appending an empty string changes nothing: the length stays 9, eight units plus the
    // terminator.
    EXPECT_EQ(s.GetLength(), 9u);

    // Assigning from an empty string leaves no buffer.
    s = empty;
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
    // Appending to an empty string copies.
    s.Append(u"xy");
    EXPECT_EQ(s.GetLength(), 3u);
    // An empty text still stores its terminator, so it has length 1 and a buffer, unlike a default
    // string.
    EXPECT_EQ(CWideString("").GetLength(), 1u);

    // Counted assignment takes exactly n units and adds a terminator.
    const char16_t units[] = {u'p', u'q', u'r', u's'};
    EXPECT_EQ(s.Assign(units, 3), 4u);
    EXPECT_EQ(Text(s), u"pqr");
    // Counted assignment from 8-bit text works the same way: two bytes are kept and the length is
    // 3.
    EXPECT_EQ(s.Assign("xyz", 2), 3u);
    EXPECT_EQ(Text(s), u"xy");
    // Bytes widen by sign extension.
    s.Assign("\xE9");
    EXPECT_EQ(s.GetBuffer()[0], 0xFFE9);

    const CWideString joined = CWideString("ab") + CWideString("cd");
    EXPECT_EQ(Text(joined), u"abcd");
    CWideString copy(joined);
    EXPECT_EQ(Text(copy), u"abcd");
}

TEST(WideString, Comparing)
{
    // == ignores case. A string with no buffer equals only another string without one, not an
    // empty text that has a terminator.
    EXPECT_TRUE(CWideString("Speed") == CWideString("sPEED"));
    EXPECT_FALSE(CWideString("Speed") == CWideString("Speeds"));
    EXPECT_TRUE(CWideString() == CWideString());
    EXPECT_FALSE(CWideString() == CWideString(""));

    // Equals compares with 8-bit text and is case-sensitive, and it treats a string with no buffer
    // as equal to "".
    EXPECT_TRUE(CWideString("logo").Equals("logo"));
    EXPECT_FALSE(CWideString("logo").Equals("LOGO"));
    EXPECT_FALSE(CWideString("logo").Equals("log"));
    EXPECT_FALSE(CWideString("log").Equals("logo"));
    EXPECT_TRUE(CWideString().Equals(""));
    EXPECT_FALSE(CWideString().Equals("a"));
    // A byte of 0x80 and above never matches, not even its own widened unit.
    EXPECT_FALSE(CWideString("\xE9").Equals("\xE9"));
}

TEST(WideString, Narrowing)
{
    CWideString s;
    const char16_t units[] = {u'a', 0x00E9, u'b'};
    s.Assign(units, 3);
    char narrow[4] = "zzz";
    // ToAscii narrows as WideToAscii does, turning 0x00E9 into a blank. CopyTo writes every unit
    // and the terminator, so its destination needs GetLength() units, here 4.
    ASSERT_TRUE(s.ToAscii(narrow));
    EXPECT_STREQ(narrow, "a b");
    char16_t wide[4];
    ASSERT_TRUE(s.CopyTo(wide));
    EXPECT_EQ(std::u16string(wide), std::u16string(units, 3));

    // Every unit is written, an inner zero included: a text with an embedded zero keeps
    // what follows it.
    const char16_t withZero[] = {u'x', 0, 0x20AC, u'y'};
    s.Assign(withZero, 4);
    char all[6] = "#####";
    ASSERT_TRUE(s.ToAscii(all));
    // Four units and the terminator write five bytes: x, the inner zero, a blank for 0x20AC, y,
    // and a zero. The sixth byte was already the array's own terminator.
    EXPECT_EQ(std::string(all, 6), std::string("x\0 y\0\0", 6));

    CWideString empty;
    char untouched[2] = "u";
    // A string with no buffer writes nothing and returns false, so the destination keeps its old
    // text.
    EXPECT_FALSE(empty.ToAscii(untouched));
    EXPECT_FALSE(empty.CopyTo(wide));
    EXPECT_STREQ(untouched, "u");
}

TEST_F(CFileTest, WideStringFileForm)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open("", "strings.bin", FILE_WRITE));
        EXPECT_TRUE(CWideString().Write(&file));
        EXPECT_TRUE(CWideString("Hi").Write(&file));
        EXPECT_TRUE(file.Close());
    }
    // The count is a 32-bit little-endian number of units, terminator included, followed by the
    // units as little-endian 16-bit values. A string with no buffer writes only a count of 0.
    const Bytes expected = {0, 0, 0, 0, 3, 0, 0, 0, 'H', 0, 'i', 0, 0, 0};
    EXPECT_EQ(ReadFile("strings.bin"), expected);

    CFile file;
    ASSERT_TRUE(file.Open("", "strings.bin", FILE_READ));
    CWideString s("previous");
    // Reading a count of 0 clears a string that held text and leaves it with no buffer.
    EXPECT_TRUE(s.Read(&file));
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_TRUE(s.Read(&file));
    EXPECT_EQ(Text(s), u"Hi");
    EXPECT_FALSE(s.Read(&file)) << "no count left";
    // A failed read empties the string, so "Hi" from the previous read is gone.
    EXPECT_EQ(s.GetLength(), 0u);
}

TEST_F(CFileTest, WideStringReadIsBoundedByTheFile)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool ok;
        std::u16string text;
    };
    // Builds a stored form by hand: the count, then the given units, which need not agree with the
    // count.
    auto counted = [](uint32_t count, std::initializer_list<uint16_t> units) {
        Bytes out;
        AppendLE32(out, count);
        for (uint16_t unit : units)
            AppendLE16(out, unit);
        return out;
    };
    // A count is refused when its units need more bytes than the file has left, including counts
    // whose size in bytes cannot be stored, and the refused read empties the string. A count that
    // fits but ends in a nonzero unit is accepted, with that last unit replaced by a terminator:
    // 'a', 'b', 'c' reads as "ab".
    const Case cases[] = {
        {"count beyond the bytes left", counted(5, {'a', 'b', 0}), false, u""},
        {"count that cannot be stored", counted(0xFFFFFFFF, {'a', 0}), false, u""},
        {"count of half the address space", counted(0x80000000, {'a', 0}), false, u""},
        {"missing terminator", counted(3, {'a', 'b', 'c'}), true, u"ab"},
        {"short count", Bytes{1, 0}, false, u""},
    };
    for (const Case& c : cases)
    {
        WriteFile("damaged.bin", c.bytes);
        CFile file;
        ASSERT_TRUE(file.Open("", "damaged.bin", FILE_READ));
        CWideString s("previous");
        EXPECT_EQ(s.Read(&file), c.ok) << c.what;
        EXPECT_EQ(Text(s), c.text) << c.what;
        if (c.ok)
        {
            // On success, the stored length is the number of units before the first zero plus one.
            EXPECT_EQ(s.GetLength(), WideStrLen(s.GetBuffer()) + 1u) << c.what;
        }
        EXPECT_TRUE(file.Close());
    }
}

TEST(WideString, StreamForm)
{
    std::stringstream stream;
    // The stream form carries the same count and units as the file form.
    ASSERT_TRUE(CWideString("abc").Write(stream));
    ASSERT_TRUE(CWideString().Write(stream));
    CWideString s;
    ASSERT_TRUE(s.Read(stream));
    EXPECT_EQ(Text(s), u"abc");
    ASSERT_TRUE(s.Read(stream));
    EXPECT_EQ(s.GetLength(), 0u);

    // A count far larger than the stream fails without taking memory for it.
    std::stringstream damaged(std::string("\xFF\xFF\xFF\x7F" "a\0b\0", 8));
    EXPECT_FALSE(s.Read(damaged));
    EXPECT_EQ(s.GetLength(), 0u);
}
