// The block tree: finding children, typed getters over stored text, adders and setters,
// and typed values that survive a trip through a block file.
#include "blockfile.h"
#include "blocktree.h"
#include "filetestutil.h"
#include "matrix3.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector2.h"
#include "vector3.h"
#include "vector4.h"
#include "widestring.h"

#include <climits>
#include <cstring>

namespace
{

// Each byte is widened as an unsigned char, so a byte above 0x7F keeps its value as one UTF-16
// unit instead of going negative. No multi-byte decoding is done, so only plain ASCII keys and
// values come through unchanged.
std::u16string Widen(const char* text)
{
    std::u16string out;
    for (; *text != '\0'; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

// A value line with the given name and raw value text, as the parser would store it.
CBlockValue* MakeValue(const char* name, const char* value)
{
    CBlockValue* line = new CBlockValue();
    line->SetName(name);
    // SetValue is given the code-unit count of the widened text. An empty value therefore passes
    // length 0 rather than relying on a terminator.
    const std::u16string text = Widen(value);
    line->SetValue(text.c_str(), static_cast<int32_t>(text.size()));
    return line;
}

CBlock* MakeBlock(const char* name)
{
    CBlock* block = new CBlock();
    block->SetName(name);
    return block;
}

std::u16string ValueText(CBlock& block, const char* name)
{
    CBlockValue* value = nullptr;
    return block.FindValue(name, value) ? std::u16string(value->GetValue()) : u"<none>";
}

} // namespace

// Getters accept both narrow and UTF-16 keys, and both compare names without regard to case.
TEST(BlockTree, NamesMatchWithoutCaseInBothKeyForms)
{
    CBlock block;
    block.AddChild(MakeValue("Speed", "12"));
    for (const char* key : {"speed", "SPEED", "Speed"})
    {
        int32_t value = 0;
        EXPECT_TRUE(block.GetInt(key, value)) << key;
        EXPECT_EQ(value, 12);
        value = 0;
        EXPECT_TRUE(block.GetInt(Widen(key).c_str(), value)) << key;
        EXPECT_EQ(value, 12);
    }
    int32_t untouched = 5;
    // A key that only starts with a stored name does not match, and the failed get leaves its
    // output (5) as it was.
    EXPECT_FALSE(block.GetInt("speeds", untouched));
    EXPECT_EQ(untouched, 5);
}

TEST(BlockTree, FirstMatchDecidesAndBlocksAreCountedByTheParserOnly)
{
    CBlock block;
    block.AddChild(MakeBlock("x"));
    block.AddChild(MakeValue("x", "1.5"));
    float value = 9.0f;
    // GetFloat goes by the first child named x, which is a block, so it fails and keeps 9.
    // FindValue looks past that block to the value line holding "1.5", while FindNode and
    // FindBlock return the block.
    EXPECT_FALSE(block.GetFloat("x", value));
    EXPECT_EQ(value, 9.0f);
    CBlockValue* line = nullptr;
    ASSERT_TRUE(block.FindValue("x", line));
    EXPECT_EQ(std::u16string(line->GetValue()), u"1.5");
    CBlock* child = nullptr;
    EXPECT_TRUE(block.FindBlock("X", child));
    CBlockNode* node = nullptr;
    ASSERT_TRUE(block.FindNode("x", node));
    EXPECT_EQ(node->GetType(), BLOCK_NODE_BLOCK);

    // A tree built in code counts no blocks, so GetBlock finds none; GetChild does.
    EXPECT_EQ(block.GetNumBlocks(), 0);
    // GetBlock indexes only counted blocks, so index 0 fails even though child 0 is a block.
    // GetChild indexes every child: 0 succeeds, and 2 is past the two children.
    EXPECT_FALSE(block.GetBlock(0, child));
    ASSERT_TRUE(block.GetChild(0, node));
    EXPECT_FALSE(block.GetChild(2, node));
    EXPECT_EQ(block.GetNumChildren(), 2);

    // A const block is read the same way.
    const CBlock& readOnly = block;
    const CBlockValue* constLine = nullptr;
    EXPECT_TRUE(readOnly.FindValue("X", constLine));
    // The const overloads return the very node the non-const FindValue returned, not a copy.
    EXPECT_EQ(constLine, line);
    const CBlockNode* constNode = nullptr;
    EXPECT_TRUE(readOnly.FindNode("x", constNode));
    EXPECT_EQ(constNode->GetType(), BLOCK_NODE_BLOCK);
    EXPECT_FALSE(readOnly.GetFloat("x", value));
}

TEST(BlockTree, GettersReadTheStoredText)
{
    CBlock block;
    // Text after "//" is not part of the value. "5 // metres" reads as 5, and "abc   // comment"
    // has length 3, so the spaces before the comment are dropped too.
    block.AddChild(MakeValue("speed", "5 // metres"));
    block.AddChild(MakeValue("word", "abc   // comment"));
    block.AddChild(MakeValue("empty", ""));
    block.AddChild(MakeValue("flag", "TrueLy"));
    block.AddChild(MakeValue("bad", "on"));
    block.AddChild(MakeValue("nodigit", "x"));
    block.AddChild(MakeValue("position", "1.5, -2"));
    block.AddChild(MakeValue("colour", "0.25,0.5 , 1"));
    block.AddChild(MakeValue("broken", "1, 2"));

    float speed = 0;
    EXPECT_TRUE(block.GetFloat("speed", speed));
    EXPECT_EQ(speed, 5.0f);
    EXPECT_EQ(block.GetValueLength("word"), 3);
    // An empty value reports length 1 while a missing name reports 0, so only 0 means the name is
    // absent.
    EXPECT_EQ(block.GetValueLength("empty"), 1);
    EXPECT_EQ(block.GetValueLength("missing"), 0);

    CWideString text;
    ASSERT_TRUE(block.GetString("empty", text));
    EXPECT_EQ(text.GetLength(), 2u);
    EXPECT_EQ(text.GetBuffer()[0], 0);
    ASSERT_TRUE(block.GetString("word", text));
    EXPECT_TRUE(text.Equals("abc"));

    char narrow[8] = "unset";
    // Size 4 holds "abc" plus its terminator exactly. In the check below, size 3 is one short, so
    // the call fails and the buffer is left untouched.
    EXPECT_TRUE(block.GetString("word", narrow, 4));
    EXPECT_STREQ(narrow, "abc");
    // A buffer without room for the text is refused, not overrun.
    char small[3] = "xy";
    EXPECT_FALSE(block.GetString("word", small, sizeof(small)));
    EXPECT_STREQ(small, "xy");

    bool flag = false;
    // "TrueLy" is accepted as true but "on" is refused, and the refused get keeps the true left by
    // the line before.
    EXPECT_TRUE(block.GetBool("flag", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(block.GetBool("bad", flag));
    EXPECT_TRUE(flag);

    int32_t number = 7;
    // The integer and float getters differ on text with no digit: GetInt fails yet writes 0, while
    // GetFloat succeeds with 0.
    EXPECT_FALSE(block.GetInt("nodigit", number));
    EXPECT_EQ(number, 0) << "the integer getters write 0 without a digit";
    float noDigits = 3.0f;
    EXPECT_TRUE(block.GetFloat("nodigit", noDigits));
    EXPECT_EQ(noDigits, 0.0f);

    CVector2 position;
    // Components are split on commas, with spaces around them optional, as in "0.25,0.5 , 1". "1,
    // 2" has only two parts, so GetVector3 refuses it and keeps 9.
    ASSERT_TRUE(block.GetVector2("position", position));
    EXPECT_EQ(position.x, 1.5f);
    EXPECT_EQ(position.y, -2.0f);
    CVector3 colour(9, 9, 9);
    ASSERT_TRUE(block.GetVector3("colour", colour));
    EXPECT_EQ(colour.x, 0.25f);
    EXPECT_EQ(colour.z, 1.0f);
    CVector3 kept(9, 9, 9);
    EXPECT_FALSE(block.GetVector3("broken", kept));
    EXPECT_EQ(kept.x, 9.0f) << "a failed get leaves its output alone";
}

TEST(BlockTree, SettersReplaceInPlaceOrAppend)
{
    CBlock block;
    block.AddChild(MakeValue("a", "1"));
    block.AddChild(MakeValue("speed", "old"));
    block.AddChild(MakeBlock("shape"));
    block.AddChild(MakeValue("z", "2"));

    // The name matches without case, and the existing line at index 1 is rewritten where it
    // stands: it keeps its stored name "speed" and gets six-decimal text.
    EXPECT_TRUE(block.SetFloat("SPEED", 2.5f));
    CBlockNode* node = nullptr;
    ASSERT_TRUE(block.GetChild(1, node));
    EXPECT_EQ(std::u16string(node->GetName()), u"speed");
    EXPECT_EQ(std::u16string(static_cast<CBlockValue*>(node)->GetValue()), u"2.500000");

    // The only child named shape is a block. SetInt removes it and appends a value line: the count
    // stays 4, index 3 (after a, speed and z) now holds the value, and FindBlock("shape") fails.
    EXPECT_TRUE(block.SetInt("shape", -4));
    EXPECT_EQ(block.GetNumChildren(), 4);
    ASSERT_TRUE(block.GetChild(3, node));
    EXPECT_EQ(node->GetType(), BLOCK_NODE_VALUE);
    EXPECT_EQ(std::u16string(node->GetName()), u"shape");
    CBlock* shape = nullptr;
    EXPECT_FALSE(block.FindBlock("shape", shape));

    // An unknown name is appended as a new line, so the count goes from 4 to 5.
    EXPECT_TRUE(block.SetString("new", "text"));
    EXPECT_EQ(block.GetNumChildren(), 5);
    EXPECT_EQ(ValueText(block, "new"), u"text");

    // Adding twice gives two lines.
    EXPECT_TRUE(block.AddInt("dup", 1));
    EXPECT_TRUE(block.AddInt("dup", 2));
    EXPECT_EQ(block.GetNumChildren(), 7);
    // RemoveNode matches without case and deletes only the first "dup" line, so the second one,
    // with value 2, remains.
    EXPECT_TRUE(block.RemoveNode("DUP"));
    EXPECT_EQ(ValueText(block, "dup"), u"2");
    EXPECT_FALSE(block.RemoveNode("nothing"));
}

TEST(BlockTree, ValueFormats)
{
    CMatrix3 m3;
    for (int i = 0; i < 9; ++i)
        m3.m[i] = static_cast<float>(i);
    CQuaternion q;
    q.x = 0.5f;
    q.y = 0;
    q.z = 0;
    q.w = 1;
    struct Case
    {
        const char* name;
        std::u16string expected;
    };
    CBlock block;
    // Bools are written as true and false. Numbers use six decimals, and multi-part values are
    // joined with ", " in component order, the quaternion as x, y, z, w.
    block.AddBool("yes", true);
    block.AddBool("no", false);
    block.AddInt("int", INT_MIN);
    block.AddUInt("uint", 4000000000u);
    block.AddFloat("float", -0.125f);
    block.AddString("string", "a\tb");
    block.AddVector2("v2", CVector2(1, 2));
    block.AddVector4("v4", CVector4(1, 2, 3, 4));
    block.AddMatrix3("m3", m3);
    block.AddQuaternion("q", q);
    const Case cases[] = {
        {"yes", u"true"},
        {"no", u"false"},
        {"int", u"-2147483648"},
        // Unsigned values above the largest int are written unsigned, so they read back.
        {"uint", u"4000000000"},
        {"float", u"-0.125000"},
        {"string", u"a\tb"},
        {"v2", u"1.000000, 2.000000"},
        {"v4", u"1.000000, 2.000000, 3.000000, 4.000000"},
        {"m3", u"0.000000, 1.000000, 2.000000, 3.000000, 4.000000, 5.000000, 6.000000, 7.000000, 8.000000"},
        {"q", u"0.500000, 0.000000, 0.000000, 1.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueText(block, c.name), c.expected) << c.name;

    uint32_t big = 0;
    EXPECT_TRUE(block.GetUInt("uint", big));
    EXPECT_EQ(big, 4000000000u);
    // The largest unsigned value also survives a set and get without passing through a signed
    // type.
    EXPECT_TRUE(block.SetUInt("uint", 0xFFFFFFFFu));
    EXPECT_TRUE(block.GetUInt("uint", big));
    EXPECT_EQ(big, 0xFFFFFFFFu);

    // A value that would not fit its 256 units is not written at all.
    CMatrix4 huge;
    // With %f, 3e38 prints as 39 digits plus ".000000", 46 units. Sixteen of those are 736 units
    // before separators, far past the 256-unit limit.
    for (float& f : huge.m)
        f = 3e38f;
    EXPECT_FALSE(block.AddMatrix4("huge", huge));
    EXPECT_EQ(ValueText(block, "huge"), u"<none>");
}

TEST(BlockTree, NamesAreCutToTheirLimitAndNarrowedSafely)
{
    const std::string longName(40, 'n');
    CBlockValue line;
    // A 40-unit name is cut to 32 units when it is stored.
    line.SetName(longName.c_str());
    EXPECT_EQ(std::u16string(line.GetName()).size(), 32u);

    // A 32-unit name narrows to 32 characters and a terminator.
    char narrow[CBlockNode::kNameAsciiSize + 1];
    // The buffer is pre-filled with 'X', so strlen stops at 32 only if GetNameAscii writes the
    // terminator itself.
    std::memset(narrow, 'X', sizeof(narrow));
    line.GetNameAscii(narrow);
    EXPECT_EQ(std::strlen(narrow), 32u);

    CBlockValue accented;
    // A unit outside ASCII comes back as a space in the narrowed name.
    accented.SetName("caf\xE9");
    accented.GetNameAscii(narrow);
    EXPECT_STREQ(narrow, "caf ");

    // Lookups compare the first 32 units only.
    CBlock block;
    block.AddChild(MakeValue(longName.c_str(), "1"));
    int32_t value = 0;
    // The stored name was cut to 32 units, and the lookup key is compared over those 32 only, so a
    // longer key still matches.
    EXPECT_TRUE(block.GetInt((longName + "extra").c_str(), value));
    EXPECT_EQ(value, 1);

    // A 256-unit value stays whole.
    const std::string longValue(300, 'v');
    // A 300-character string is accepted but stored as its first 256 units, whereas the oversized
    // matrix above was refused outright.
    EXPECT_TRUE(block.AddString("long", longValue.c_str()));
    EXPECT_EQ(ValueText(block, "long").size(), 256u);
}

TEST(BlockTree, CloneCopiesDeeplyWithoutCounts)
{
    CBlock root;
    root.SetName("root");
    CBlock* inner = MakeBlock("inner");
    inner->AddInt("n", 3);
    root.AddChild(inner);
    root.AddFloat("f", 1.0f);
    // CountParsedBlock is called on the original, yet the clone reports 0 blocks: Clone carries
    // the children but not that count.
    root.CountParsedBlock();

    std::unique_ptr<CBlockNode> copy = root.Clone();
    ASSERT_TRUE(copy);
    // Clone returns the base node type, so the type is checked before the static_cast to CBlock.
    ASSERT_EQ(copy->GetType(), BLOCK_NODE_BLOCK);
    CBlock& clone = static_cast<CBlock&>(*copy);
    EXPECT_EQ(std::u16string(clone.GetName()), u"root");
    EXPECT_EQ(clone.GetNumChildren(), 2);
    EXPECT_EQ(clone.GetNumBlocks(), 0);
    CBlock* innerCopy = nullptr;
    ASSERT_TRUE(clone.FindBlock("inner", innerCopy));
    // A different pointer shows the inner block was copied, not shared with the original.
    EXPECT_NE(innerCopy, inner);
    int32_t n = 0;
    EXPECT_TRUE(innerCopy->GetInt("n", n));
    EXPECT_EQ(n, 3);
}

TEST(BlockTree, ConfigWriterAddsLines)
{
    CBlock config;
    CConfigWriter writer;
    const bool fullscreen = true;
    const int32_t width = 800;
    // The writer takes the target block and a pointer to the value, and produces the same text as
    // AddBool and AddInt.
    EXPECT_TRUE(writer.WriteBool(&config, "r_fullscreen", &fullscreen));
    EXPECT_TRUE(writer.WriteInt(&config, "r_backBufferWidth", &width));
    EXPECT_EQ(ValueText(config, "r_fullscreen"), u"true");
    EXPECT_EQ(ValueText(config, "r_backBufferWidth"), u"800");
}

TEST_F(CFileTest, TypedValuesRoundTripThroughAFile)
{
    CMatrix3 m3;
    CMatrix4 m4;
    for (int i = 0; i < 9; ++i)
        m3.m[i] = 0.5f * static_cast<float>(i) - 1.0f;
    for (int i = 0; i < 16; ++i)
        m4.m[i] = static_cast<float>(i * i) / 8.0f;
    CQuaternion q;
    q.x = 0.125f;
    q.y = -0.25f;
    q.z = 0.5f;
    q.w = 0.75f;

    CBlock written;
    written.SetName("Values");
    written.AddBool("bool", true);
    written.AddInt("int", -42);
    written.AddUInt("uint", 3000000000u);
    written.AddFloat("float", 1234.5f);
    written.AddString("string", "hello there");
    written.AddString("empty", "");
    written.AddVector2("v2", CVector2(-1.5f, 2.25f));
    // 0.1, 0.2 and 0.3 are not exact in binary, which is why v3 is checked only with a tolerance.
    written.AddVector3("v3", CVector3(0.1f, 0.2f, 0.3f));
    written.AddVector4("v4", CVector4(4, 3, 2, 1));
    written.AddMatrix3("m3", m3);
    written.AddMatrix4("m4", m4);
    written.AddQuaternion("q", q);
    ASSERT_TRUE(SaveBlock("values.txt", &written, true));

    CBlock* read = nullptr;
    // LoadBlockFile allocates the block it returns. FreeBlock below releases it and resets the
    // pointer to null.
    ASSERT_TRUE(LoadBlockFile("values.txt", read, kBlockFileMaxNestLevel));
    ASSERT_NE(read, nullptr);
    bool b = false;
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    EXPECT_TRUE(read->GetBool("bool", b) && b);
    EXPECT_TRUE(read->GetInt("int", i));
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(read->GetUInt("uint", u));
    EXPECT_EQ(u, 3000000000u);
    EXPECT_TRUE(read->GetFloat("float", f));
    EXPECT_EQ(f, 1234.5f);
    char text[64];
    EXPECT_TRUE(read->GetString("string", text, sizeof(text)));
    EXPECT_STREQ(text, "hello there");
    EXPECT_TRUE(read->GetString("empty", text, sizeof(text)));
    EXPECT_STREQ(text, "");
    CWideString wide;
    EXPECT_TRUE(read->GetString("empty", wide));
    // An empty string read back from a file gives the same length-2 wide string as one built in
    // code.
    EXPECT_EQ(wide.GetLength(), 2u);

    CVector2 v2;
    CVector3 v3;
    CVector4 v4;
    CMatrix3 r3;
    CMatrix4 r4;
    CQuaternion rq;
    ASSERT_TRUE(read->GetVector2("v2", v2));
    EXPECT_EQ(v2.x, -1.5f);
    EXPECT_EQ(v2.y, 2.25f);
    ASSERT_TRUE(read->GetVector3("v3", v3));
    EXPECT_NEAR(v3.y, 0.2f, 1e-6f);
    ASSERT_TRUE(read->GetVector4("v4", v4));
    EXPECT_EQ(v4.w, 1.0f);
    ASSERT_TRUE(read->GetMatrix3("m3", r3));
    ASSERT_TRUE(read->GetMatrix4("m4", r4));
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(r3.m[k], m3.m[k]) << k;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(r4.m[k], m4.m[k]) << k;
    ASSERT_TRUE(read->GetQuaternion("q", rq));
    EXPECT_EQ(rq.x, 0.125f);
    EXPECT_EQ(rq.w, 0.75f);
    // The twelve Add calls above give twelve value lines, and nothing is lost or added in the
    // file.
    EXPECT_EQ(read->GetNumValues(), 12);
    FreeBlock(read);
    EXPECT_EQ(read, nullptr);
}
