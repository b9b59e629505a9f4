// Block files: the three encodings, the grammar and its edge cases, includes, the chunked
// loader, the exact written bytes, scrambling, and the mended faults (include cycles,
// unbounded nesting, paths that leave the working folder, silent syntax errors, failed
// writes).
#include "blockfile.h"
#include "blocktree.h"
#include "filetestutil.h"
#include "memoryfile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>

namespace
{

std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
    {
        if (*text >= 0x20 && *text < 0x7F)
        {
            out += static_cast<char>(*text);
        }
        else
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04X", static_cast<unsigned>(*text));
            out += escaped;
        }
    }
    return out;
}

// A canonical text of a tree: names, values and the parser's counts.
std::string Dump(CBlock* block)
{
    std::string out = Narrow(block->GetName());
    out += "[" + std::to_string(block->GetNumBlocks()) + "," + std::to_string(block->GetNumValues()) + "]{";
    for (int32_t i = 0; i < block->GetNumChildren(); ++i)
    {
        CBlockNode* child = nullptr;
        block->GetChild(i, child);
        if (child->GetType() == BLOCK_NODE_BLOCK)
            out += Dump(static_cast<CBlock*>(child));
        else
            out += Narrow(child->GetName()) + "=" + Narrow(static_cast<CBlockValue*>(child)->GetValue()) + ";";
    }
    return out + "}";
}

std::string DumpList(CLinkedList<CBlock*>& blocks)
{
    std::string out;
    for (int32_t i = 0; i < blocks.GetCount(); ++i)
    {
        CBlock* block = nullptr;
        blocks.GetAt(i, block);
        out += Dump(block);
    }
    return out;
}

// Loads a file and dumps what it held; "<failed>" when the load failed.
std::string LoadAndDump(const char* path, int maxNestLevel = kBlockFileMaxNestLevel)
{
    CLinkedList<CBlock*> blocks;
    if (!LoadBlockFileList(path, blocks, maxNestLevel))
        return "<failed>";
    const std::string dump = DumpList(blocks);
    FreeBlockList(blocks);
    return dump;
}

// The chunked loader's view: every start parsed on its own.
std::string ChunksAndDump(const char* path)
{
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    if (!LoadBlockFileChunks(path, text, starts))
        return "<failed>";
    std::string out;
    for (int32_t i = 0; i < starts.GetCount(); ++i)
    {
        const char16_t* start = nullptr;
        starts.GetAt(i, start);
        CBlock* block = nullptr;
        if (ParseBlock(start, block, "", 0, kBlockFileMaxNestLevel))
            out += Dump(block);
        else
            out += "<bad>";
        FreeBlock(block);
    }
    return out;
}

// Exercises comments, nesting, an unnamed block, both line ends and an include.
const char* const kFixtureText =
    "// A fixture of every kind of line\r\n"
    "/* ships of the test */\r\n"
    "Ship\r\n"
    "{\r\n"
    "\tname\tScout // the small one\r\n"
    "\tspeed 12.5\r\n"
    "\tempty\r\n"
    "\tEngine\r\n"
    "\t{\r\n"
    "\t\tthrust\t3\r\n"
    "\t\t{\n"
    "\t\t\tinner 1\n"
    "\t\t}\n"
    "\t}\r\n"
    "\t#include data/part.txt\r\n"
    "\t#pragma ignored line\r\n"
    "\tlast -1\r\n"
    "}\r\n"
    "\r\n"
    "Station\r\n"
    "{\r\n"
    "\tdocks 4\r\n"
    "}\r\n";

const char* const kFixtureDump = "Ship[2,4]{name=Scout // the small one;speed=12.5;empty=;"
                                 "Engine[1,1]{thrust=3;[0,1]{inner=1;}}Part[0,1]{hull=2;}last=-1;}"
                                 "Station[0,1]{docks=4;}";

} // namespace

using BlockFileTest = CFileTest;

TEST_F(BlockFileTest, ThreeEncodingsLoadTheSameTree)
{
    WriteFile("data/part.txt", "Part\r\n{\r\n\thull 2\r\n}\r\n");
    WriteFile("plain.txt", kFixtureText);
    WriteFile("unicode.txt", MakeUnicodeFile(kFixtureText));
    WriteFile("scrambled.txt", MakeScrambledFile(kFixtureText));
    for (const char* path : {"plain.txt", "unicode.txt", "scrambled.txt"})
    {
        EXPECT_EQ(LoadAndDump(path), kFixtureDump) << path;
        // The chunked loader finds both top-level blocks.
        EXPECT_EQ(ChunksAndDump(path), kFixtureDump) << path;
    }
    CBlock* first = nullptr;
    ASSERT_TRUE(LoadBlockFile("scrambled.txt", first, kBlockFileMaxNestLevel));
    EXPECT_EQ(Dump(first), "Ship[2,4]{name=Scout // the small one;speed=12.5;empty=;"
                           "Engine[1,1]{thrust=3;[0,1]{inner=1;}}Part[0,1]{hull=2;}last=-1;}");
    CBlock* part = nullptr;
    ASSERT_TRUE(first->GetBlock(1, part));
    EXPECT_EQ(Narrow(part->GetName()), "Part");
    FreeBlock(first);
    EXPECT_TRUE(m_log.GetText().empty()) << m_log.GetText();
}

TEST_F(BlockFileTest, SaveBlockWritesTheExactBytes)
{
    CBlock a;
    a.SetName("A");
    a.AddInt("x", 1);
    CBlock* b = new CBlock();
    b->SetName("B");
    b->AddInt("y", 2);
    a.AddChild(b);
    ASSERT_TRUE(SaveBlock("out.txt", &a, true));
    EXPECT_EQ(ReadFile("out.txt"),
              MakeUnicodeFile("A\r\n{\r\n\tx\t1\r\n\tB\r\n\t{\r\n\t\ty\t2\r\n\t}\r\n}\r\n"));
    EXPECT_TRUE(TemporariesBeside("out.txt").empty());

    // Without tabs lines have no indentation; the tab after a name stays.
    ASSERT_TRUE(SaveBlock("flat.txt", &a, false));
    EXPECT_EQ(ReadFile("flat.txt"), MakeUnicodeFile("A\r\n{\r\nx\t1\r\nB\r\n{\r\ny\t2\r\n}\r\n}\r\n"));

    // A block without a name has no name line.
    CBlock unnamed;
    unnamed.AddInt("z", 3);
    ASSERT_TRUE(SaveBlock("unnamed.txt", &unnamed, true));
    EXPECT_EQ(ReadFile("unnamed.txt"), MakeUnicodeFile("{\r\n\tz\t3\r\n}\r\n"));
    EXPECT_EQ(LoadAndDump("unnamed.txt"), "[0,1]{z=3;}");

    // A list is written block after block.
    CLinkedList<CBlock*> list;
    CBlock* first = new CBlock();
    first->SetName("One");
    CBlock* second = new CBlock();
    second->SetName("Two");
    list.AddTail(first);
    list.AddTail(second);
    ASSERT_TRUE(SaveBlockFile("list.txt", list, true));
    EXPECT_EQ(ReadFile("list.txt"), MakeUnicodeFile("One\r\n{\r\n}\r\nTwo\r\n{\r\n}\r\n"));
    EXPECT_EQ(FreeBlockList(list), 2);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(BlockFileTest, ScrambledFilesStartTheirKeyAfresh)
{
    CBlock block;
    block.SetName("SHIP_CONFIG");
    block.AddString("name", "Hauler");
    block.AddInt("slot", 2);
    const std::string plain = "SHIP_CONFIG\r\n{\r\n\tname\tHauler\r\n\tslot\t2\r\n}\r\n";

    g_scrambleBlockFiles = true;
    ASSERT_TRUE(SaveBlock("save0ships.txt", &block, true));
    ASSERT_TRUE(SaveBlock("save1ships.txt", &block, true));
    g_scrambleBlockFiles = false;

    const Bytes first = ReadFile("save0ships.txt");
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], 0xAA);
    EXPECT_EQ(first[1], 0xFF);
    EXPECT_EQ(first, MakeScrambledFile(plain));
    EXPECT_EQ(ReadFile("save1ships.txt"), first);
    EXPECT_EQ(LoadAndDump("save1ships.txt"), "SHIP_CONFIG[0,2]{name=Hauler;slot=2;}");
    EXPECT_EQ(ChunksAndDump("save0ships.txt"), "SHIP_CONFIG[0,2]{name=Hauler;slot=2;}");
}

TEST_F(BlockFileTest, Grammar)
{
    const std::string name32(32, 'n');
    const std::string value256(256, 'v');
    struct Case
    {
        const char* what;
        std::string text;
        std::string dump;
    };
    const Case cases[] = {
        {"name glued to its brace", "A{\r\n}\r\n", ""},
        {"brace on the name line", "A {\r\nx 1\r\n}\r\n", "A[0,1]{x=1;}"},
        {"unnamed block", "{\r\n\tx\t1\r\n}\r\n", "[0,1]{x=1;}"},
        {"comment after a name leaves the value empty", "A\r\n{\r\n\tx   // note\r\n}\r\n", "A[0,1]{x=;}"},
        {"value keeps its comment", "A\r\n{\r\n\tx 5 // note\r\n}\r\n", "A[0,1]{x=5 // note;}"},
        {"comment glued to a name belongs to it", "A\r\n{\r\n\tx// c\r\n}\r\n", "A[0,1]{x//=c;}"},
        {"name of 32 units", "A\r\n{\r\n\t" + name32 + " 1\r\n}\r\n", "A[0,1]{" + name32 + "=1;}"},
        {"name of 33 units", "A\r\n{\r\n\t" + name32 + "n 1\r\n}\r\n", ""},
        {"block name of 33 units", name32 + "n\r\n{\r\n}\r\n", ""},
        {"value of 256 units", "A\r\n{\r\n\tx " + value256 + "\r\n}\r\n", "A[0,1]{x=" + value256 + ";}"},
        {"value of 257 units", "A\r\n{\r\n\tx " + value256 + "v\r\n}\r\n", ""},
        {"value beginning with a brace is a block", "A\r\n{\r\n\tx {\r\n\t}\r\n}\r\n", "A[1,0]{x[0,0]{}}"},
        {"other # lines are ignored", "A\r\n{\r\n\t#define x\r\n\ty 1\r\n}\r\n", "A[0,1]{y=1;}"},
        {"include of a missing file", "A\r\n{\r\n\t#INCLUDE none.txt\r\n}\r\n", "A[0,0]{}"},
        {"top-level value line ends the file", "A\r\n{\r\n}\r\nx 1\r\nB\r\n{\r\n}\r\n", "A[0,0]{}"},
        {"bad block ends the file", "A\r\n{\r\n}\r\nB\r\n{\r\n\t-x\r\n}\r\nC\r\n{\r\n}\r\n", "A[0,0]{}"},
        {"block comment before a name", "/* a\r\n comment */ A\r\n{\r\n}\r\n", "A[0,0]{}"},
        {"block comment sharing its star", "/*/ A\r\n{\r\n}\r\n", "A[0,0]{}"},
        {"two block comments", "/* a */ /* b */ A\r\n{\r\n}\r\n", ""},
        {"block comment before a value line", "A\r\n{\r\n\t/* c */ x 1\r\n}\r\n", ""},
        {"block comment before a nested block", "A\r\n{\r\n\t/* c */ B\r\n\t{\r\n\t}\r\n}\r\n", "A[1,0]{B[0,0]{}}"},
        {"unclosed block", "A\r\n{\r\n\tx 1\r\n", ""},
        {"LF line ends", "A\n{\n\tx\t1\n\tB\n\t{\n\t}\n}\n", "A[1,1]{x=1;B[0,0]{}}"},
        {"other characters belong to names", "a-b.c\r\n{\r\n\tk{ v\r\n}\r\n", "a-b.c[0,1]{k{=v;}"},
        {"name only at the end of the text", "A\r\n{\r\n\tx", ""},
    };
    for (const Case& c : cases)
    {
        WriteFile("grammar.txt", c.text);
        EXPECT_EQ(LoadAndDump("grammar.txt"), c.dump) << c.what;
    }
}

TEST_F(BlockFileTest, IncludedBlocksArriveInPlace)
{
    WriteFile("data/weapons.txt", MakeUnicodeFile("Laser\r\n{\r\n\tdamage 5\r\n}\r\nMissile\r\n{\r\n}\r\n"));
    WriteFile("data/empty.txt", Bytes());
    WriteFile("main.txt", "Ship\r\n{\r\n\tfirst 1\r\n\t#Include data\\Weapons.TXT   // both weapons\r\n"
                          "\t#include data/empty.txt\r\n\tlast 2\r\n}\r\n");
    EXPECT_EQ(LoadAndDump("main.txt"), "Ship[2,2]{first=1;Laser[0,1]{damage=5;}Missile[0,0]{}last=2;}");

    // Included files may come from the archives too.
    WriteFile("Orbitfall.000", MakeArchive({{"data/packed.txt", "Packed\r\n{\r\n}\r\n"}}));
    ASSERT_TRUE(MountDataArchives());
    WriteFile("packed-main.txt", "Ship\r\n{\r\n\t#include data\\packed.txt\r\n}\r\n");
    EXPECT_EQ(LoadAndDump("packed-main.txt"), "Ship[1,0]{Packed[0,0]{}}");
    EXPECT_TRUE(m_log.GetText().empty()) << m_log.GetText();
}

TEST_F(BlockFileTest, IncludeCyclesAreRefused)
{
    WriteFile("self.txt", "Self\r\n{\r\n\t#include self.txt\r\n\tx 1\r\n}\r\n");
    EXPECT_EQ(LoadAndDump("self.txt"), "Self[0,1]{x=1;}");
    EXPECT_NE(m_log.GetText().find("includes itself"), std::string::npos) << m_log.GetText();

    // Through another file, and under another spelling of the same name.
    WriteFile("data/a.txt", "A\r\n{\r\n\t#include data/b.txt\r\n}\r\n");
    WriteFile("data/b.txt", "B\r\n{\r\n\t#include DATA\\.\\A.txt\r\n\t#include data/b.txt\r\n}\r\n");
    EXPECT_EQ(LoadAndDump("data/a.txt"), "A[1,0]{B[0,0]{}}");

    // The same file twice side by side is no cycle.
    WriteFile("twice.txt", "T\r\n{\r\n\t#include data/leaf.txt\r\n\t#include data/leaf.txt\r\n}\r\n");
    WriteFile("data/leaf.txt", "Leaf\r\n{\r\n}\r\n");
    EXPECT_EQ(LoadAndDump("twice.txt"), "T[2,0]{Leaf[0,0]{}Leaf[0,0]{}}");
}

// A broken file is parsed again from each enclosing level, reading its include lines again each
// time: one load brings in at most 256 files, says so once, and the load still ends.
TEST_F(BlockFileTest, OneLoadIncludesAtMostTwoHundredAndFiftySixFiles)
{
    WriteFile("data/leaf.txt", "Leaf\r\n{\r\n}\r\n");
    std::string many = "M\r\n{\r\n";
    for (int i = 0; i < 300; ++i)
        many += "\t#include data/leaf.txt\r\n";
    WriteFile("many.txt", many + "}\r\n");
    std::string expected = "M[256,0]{";
    for (int i = 0; i < 256; ++i)
        expected += "Leaf[0,0]{}";
    EXPECT_EQ(LoadAndDump("many.txt"), expected + "}");
    const std::string log = m_log.GetText();
    const size_t first = log.find("at most 256 files");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("at most 256 files", first + 1), std::string::npos) << "said once";

    // The next load counts afresh.
    EXPECT_EQ(LoadAndDump("data/leaf.txt"), "Leaf[0,0]{}");
    WriteFile("two.txt", "T\r\n{\r\n\t#include data/leaf.txt\r\n\t#include data/leaf.txt\r\n}\r\n");
    EXPECT_EQ(LoadAndDump("two.txt"), "T[2,0]{Leaf[0,0]{}Leaf[0,0]{}}");

    // Unclosed blocks around an include and a missing one: every pass reads them again, up to
    // the limit.
    std::string broken = "B\r\n{\r\n";
    for (int i = 0; i < 40; ++i)
        broken += "a {\r\n";
    WriteFile("broken.txt", broken + "}\r\n}\r\n#include data/leaf.txt\r\n#include data/none.txt\r\n}\r\n");
    CLinkedList<CBlock*> blocks;
    LoadBlockFileList("broken.txt", blocks, kBlockFileMaxNestLevel);
    FreeBlockList(blocks);
}

TEST_F(BlockFileTest, IncludePathsMustStayInsideTheWorkingFolder)
{
    WriteFile("outside.txt", "Secret\r\n{\r\n}\r\n");
    WriteFile("game/data/ok.txt", "Ok\r\n{\r\n}\r\n");
    const std::string absolute = m_folder + "/outside.txt";
    WriteFile(m_documents + "/orbitfall/Orbitfall.cfg",
              "Config\r\n{\r\n\t#include ../outside.txt\r\n\t#include data\\..\\..\\outside.txt\r\n"
              "\t#include " + absolute + "\r\n\t#include \\outside.txt\r\n\t#include data/ok.txt\r\n}\r\n");
    ASSERT_EQ(chdir("game"), 0);
    const std::string config = m_documents + "/orbitfall/Orbitfall.cfg";
    EXPECT_EQ(LoadAndDump(config.c_str()), "Config[1,0]{Ok[0,0]{}}");
    ASSERT_EQ(chdir(".."), 0);
    const std::string log = m_log.GetText();
    EXPECT_NE(log.find("\"../outside.txt\" refused"), std::string::npos) << log;
    EXPECT_NE(log.find(absolute + "\" refused"), std::string::npos) << log;

    // A path longer than a path holds is refused rather than cut.
    const std::string longPath(256, 'p');
    WriteFile("long.txt", "L\r\n{\r\n\t#include " + longPath + "\r\n}\r\n");
    EXPECT_EQ(LoadAndDump("long.txt"), "L[0,0]{}");
    EXPECT_NE(m_log.GetText().find("include path longer than 255"), std::string::npos) << m_log.GetText();
}

TEST_F(BlockFileTest, NestingIsCapped)
{
    // Far deeper than any stack could take if every level recursed.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "{\n";
    WriteFile("deep.txt", deep);
    EXPECT_EQ(LoadAndDump("deep.txt"), "");

    // Levels 0 to the maximum load; one more fails.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "B\r\n{\r\n";
        for (int i = 0; i < levels; ++i)
            text += "}\r\n";
        return text;
    };
    WriteFile("limit.txt", nested(4));
    EXPECT_EQ(LoadAndDump("limit.txt", 3), "B[1,0]{B[1,0]{B[1,0]{B[0,0]{}}}}");
    EXPECT_EQ(LoadAndDump("limit.txt", 2), "");

    // Included blocks count their depth where they arrive.
    WriteFile("data/two.txt", nested(2));
    WriteFile("outer.txt", "O\r\n{\r\n\t#include data/two.txt\r\n}\r\n");
    EXPECT_EQ(LoadAndDump("outer.txt", 2), "O[1,0]{B[1,0]{B[0,0]{}}}");
    EXPECT_EQ(LoadAndDump("outer.txt", 1), "O[0,0]{}");
}

TEST_F(BlockFileTest, FilesLargerThanTheCapAreNotRead)
{
    // One byte over the cap is refused before it is read (a 100 MB level file once cost six
    // times its size in memory).
    std::string text = "B\r\n{\r\n}\r\n";
    text.resize(kMaxBlockFileBytes + 1, ' ');
    WriteFile("over.txt", text);
    CBlock* block = nullptr;
    EXPECT_FALSE(LoadBlockFile("over.txt", block, kBlockFileMaxNestLevel));
    std::unique_ptr<char16_t[]> chunks;
    CLinkedList<const char16_t*> starts;
    EXPECT_FALSE(LoadBlockFileChunks("over.txt", chunks, starts));
}

TEST_F(BlockFileTest, NoFileIsWrittenThatTheCapWouldRefuse)
{
    // Long values up to the cap: a file just within it is written and reads back whole; one line
    // more and the writer keeps that file rather than leave one the next load refuses.
    const auto writtenSize = [](const CBlock& block)
    {
        CMemoryFile file;
        EXPECT_TRUE(block.Write(&file, 0, true));
        return file.GetSize() + 2u; // and the mark
    };
    const std::string value(CBlockValue::kMaxValue, 'v');
    CBlock one;
    one.AddString("k", value.c_str());
    const uint32_t braces = writtenSize(CBlock());
    const uint32_t line = writtenSize(one) - braces;
    CBlock big;
    for (uint32_t i = 0; i < (kMaxBlockFileBytes - braces) / line; ++i)
        big.AddString("k", value.c_str());
    ASSERT_TRUE(SaveBlock("big.txt", &big, true));
    const Bytes saved = ReadFile("big.txt");
    EXPECT_LE(saved.size(), kMaxBlockFileBytes);
    CBlock* read = nullptr;
    ASSERT_TRUE(LoadBlockFile("big.txt", read, kBlockFileMaxNestLevel));
    EXPECT_EQ(read->GetNumChildren(), big.GetNumChildren());
    FreeBlock(read);

    big.AddString("k", value.c_str());
    EXPECT_FALSE(SaveBlock("big.txt", &big, true));
    EXPECT_TRUE(ReadFile("big.txt") == saved);
    EXPECT_TRUE(TemporariesBeside("big.txt").empty());
}

TEST_F(BlockFileTest, UnclosedBlocksDoNotMakeLoadingSlow)
{
    // Every unclosed "name {" line fails as a block and is then read as a value line, with
    // the lines after it tried again from the enclosing level. Retrying each failure from
    // every level doubled the work per line: 40 lines would not load in a lifetime.
    std::string open;
    for (int i = 0; i < 40; ++i)
        open += "a {\n";
    WriteFile("open.txt", open);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadAndDump("open.txt"), "");
    // One closing brace: the innermost line closes, the rest stays unclosed.
    WriteFile("oneclose.txt", open + "}\n");
    EXPECT_EQ(LoadAndDump("oneclose.txt"), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    // Closed in full, the same lines nest as before.
    WriteFile("closed.txt", open + std::string(40, '}'));
    std::string expected;
    for (int i = 0; i < 39; ++i)
        expected += "a[1,0]{";
    expected += "a[0,0]{}" + std::string(39, '}');
    EXPECT_EQ(LoadAndDump("closed.txt"), expected);

    // A block stopped by the nesting limit still loads where it is tried again at a
    // shallower level: the unnamed block is too deep inside B, which fails; A then takes
    // "B {" as a value line and the unnamed block becomes A's child.
    WriteFile("retried.txt", "A {\nB {\n{\n}\n}\n");
    EXPECT_EQ(LoadAndDump("retried.txt", 1), "A[1,1]{B={;[0,0]{}}");
}

TEST_F(BlockFileTest, LongBlocksLoadCopyAndSaveInTimeLinearInTheirLength)
{
    // A configuration grown to a hundred thousand lines: appending each child by walking the
    // list to its end, or visiting the children by index, costs a walk per line and took
    // minutes. Eight times the lines must cost about eight times as much, not sixty-four;
    // a ratio, since the machine's speed sets the times themselves, and measured in this
    // process's processor time, which other work on a loaded machine does not stretch.
    const auto timeLines = [](int lines) {
        std::string text = "{\n";
        for (int i = 0; i < lines; ++i)
            text += "\tsetting_" + std::to_string(i) + "\t" + std::to_string(i) + "\n";
        text += "}\n";
        WriteFile("long.cfg", text);
        const std::string last = "setting_" + std::to_string(lines - 1);
        std::clock_t best = std::numeric_limits<std::clock_t>::max();
        // The better of two runs, so that a moment of load elsewhere counts less.
        for (int run = 0; run < 2; ++run)
        {
            const std::clock_t started = std::clock();
            CBlock* loaded = nullptr;
            EXPECT_TRUE(LoadBlockFile("long.cfg", loaded, kBlockFileMaxNestLevel));
            std::unique_ptr<CBlock> block(loaded);
            if (!block)
                break;
            EXPECT_EQ(block->GetNumChildren(), lines);
            std::unique_ptr<CBlockNode> copy = block->Clone();
            EXPECT_NE(copy, nullptr);
            EXPECT_TRUE(copy != nullptr && SaveBlock("copy.cfg", static_cast<CBlock*>(copy.get()), true));
            int32_t value = 0;
            EXPECT_TRUE(block->GetInt(last.c_str(), value));
            EXPECT_EQ(value, lines - 1);
            EXPECT_TRUE(block->RemoveNode(last.c_str()));
            best = std::min(best, std::clock() - started);
        }
        return static_cast<double>(best) / CLOCKS_PER_SEC;
    };
    const double small = timeLines(3000);
    const double large = timeLines(24000);
    EXPECT_LT(large, 20.0 * small) << "3,000 lines " << small << " s, 24,000 lines " << large << " s";
}

TEST_F(BlockFileTest, SyntaxErrorsAreReported)
{
    WriteFile("broken.txt", MakeUnicodeFile("Good\r\n{\r\n\tx 1\r\n}\r\nBad\r\n{\r\n\tfine 2\r\n\t-oops\r\n}\r\n"
                                            "Later\r\n{\r\n}\r\n"));
    EXPECT_EQ(LoadAndDump("broken.txt"), "Good[0,1]{x=1;}");
    const std::string log = m_log.GetText();
    // "-oops" is unit 36 of the text: after the mark that is byte 2 + 2 * 36.
    EXPECT_NE(log.find("syntax error in broken.txt at line 8 (byte offset 74)"), std::string::npos) << log;
    // The caller learns that the file was not read to its end.
    CLinkedList<CBlock*> blocks;
    bool readToEnd = true;
    EXPECT_TRUE(LoadBlockFileList("broken.txt", blocks, kBlockFileMaxNestLevel, &readToEnd));
    EXPECT_FALSE(readToEnd);
    FreeBlockList(blocks);

    // Whitespace and comments after the last block are no error.
    m_log.Clear();
    WriteFile("tail.txt", "A\r\n{\r\n}\r\n\r\n// the end\r\n  \r\n");
    EXPECT_EQ(LoadAndDump("tail.txt"), "A[0,0]{}");
    EXPECT_TRUE(m_log.GetText().empty()) << m_log.GetText();
    CBlock* block = nullptr;
    ASSERT_TRUE(LoadBlockFile("tail.txt", block, kBlockFileMaxNestLevel, &readToEnd));
    EXPECT_TRUE(readToEnd);
    FreeBlock(block);
}

TEST_F(BlockFileTest, ShortAndOddFiles)
{
    WriteFile("empty.txt", Bytes());
    WriteFile("one.txt", Bytes{'A'});
    WriteFile("odd.txt", [] {
        Bytes bytes = MakeUnicodeFile("A\r\n{\r\n\tx 1\r\n}");
        bytes.push_back('Z');
        return bytes;
    }());
    WriteFile("zero.txt", Bytes{'A', '\r', '\n', '{', '}', 0, 'B', '{', '}'});

    EXPECT_EQ(LoadAndDump("empty.txt"), "");
    CBlock* block = nullptr;
    EXPECT_FALSE(LoadBlockFile("empty.txt", block, kBlockFileMaxNestLevel));
    EXPECT_EQ(ChunksAndDump("empty.txt"), "<failed>");
    EXPECT_EQ(LoadAndDump("one.txt"), "<failed>");
    EXPECT_EQ(ChunksAndDump("one.txt"), "<failed>");
    EXPECT_EQ(LoadAndDump("missing.txt"), "<failed>");
    EXPECT_EQ(LoadAndDump(""), "<failed>");
    EXPECT_FALSE(LoadBlockFile("missing.txt", block, kBlockFileMaxNestLevel));
    EXPECT_EQ(block, nullptr);
    // The lone last byte of a UTF-16 body is dropped.
    EXPECT_EQ(LoadAndDump("odd.txt"), "A[0,1]{x=1;}");
    // A zero byte ends 8-bit text.
    EXPECT_EQ(LoadAndDump("zero.txt"), "A[0,0]{}");
}

TEST_F(BlockFileTest, ChunkStarts)
{
    WriteFile("two.txt", "// header\r\nFirst\r\n{\r\n\ta 1\r\n}\r\nSecond\r\n{\r\n\tb 2\r\n}\r\n");
    EXPECT_EQ(ChunksAndDump("two.txt"), "First[0,1]{a=1;}Second[0,1]{b=2;}");

    // A name and its brace on one line are not seen as a start; the nested block written
    // with its brace on the next line is.
    WriteFile("same-line.txt", "Outer {\r\n\tInner\r\n\t{\r\n\t}\r\n}\r\n");
    EXPECT_EQ(ChunksAndDump("same-line.txt"), "Inner[0,0]{}");

    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    ASSERT_TRUE(LoadBlockFileChunks("two.txt", text, starts));
    ASSERT_EQ(starts.GetCount(), 2);
    const char16_t* second = nullptr;
    starts.GetAt(1, second);
    EXPECT_EQ(std::u16string(second, 6), u"Second");

    // The 8-bit twin narrows a UTF-16 file.
    WriteFile("wide.txt", MakeUnicodeFile("W\r\n{\r\n}\r\nV\r\n{\r\n}\r\n"));
    std::unique_ptr<char[]> narrow;
    CLinkedList<const char*> narrowStarts;
    ASSERT_TRUE(LoadBlockFileChunksA("wide.txt", narrow, narrowStarts));
    ASSERT_EQ(narrowStarts.GetCount(), 2);
    const char* v = nullptr;
    narrowStarts.GetAt(1, v);
    EXPECT_EQ(v[0], 'V');
    EXPECT_STREQ(narrow.get(), "W\r\n{\r\n}\r\nV\r\n{\r\n}\r\n\r");
}

TEST_F(BlockFileTest, SkippingHelpers)
{
    EXPECT_EQ(std::u16string(SkipBlockComment(u"/* x */rest")), u"rest");
    EXPECT_EQ(std::u16string(SkipBlockComment(u"/*/rest")), u"rest");
    EXPECT_EQ(std::u16string(SkipBlockComment(u"/* open")), u"");
    EXPECT_EQ(std::u16string(SkipBlockComment(u"plain")), u"plain");
    EXPECT_STREQ(SkipBlockCommentA("/**/z"), "z");
    // The unit after the closing brace is passed over unseen.
    EXPECT_EQ(std::u16string(SkipBraces(u"{ a { b } }XY")), u"Y");
    EXPECT_EQ(std::u16string(SkipBraces(u"{ never closed")), u"");
    EXPECT_STREQ(SkipBracesA("{}\r\nNext"), "\nNext");
}

TEST_F(BlockFileTest, FailedSaveKeepsTheOldFile)
{
    CBlock config;
    config.SetName("Config");
    for (int i = 0; i < 100; ++i)
        config.AddInt(("key" + std::to_string(i)).c_str(), i);
    ASSERT_TRUE(SaveBlock("Orbitfall.cfg", &config, true));
    const Bytes saved = ReadFile("Orbitfall.cfg");

    config.AddString("extra", "value");
    bool result = true;
    {
        CFileSizeLimit limit(64);
        result = SaveBlock("Orbitfall.cfg", &config, true);
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(ReadFile("Orbitfall.cfg"), saved);
    EXPECT_TRUE(TemporariesBeside("Orbitfall.cfg").empty());

    // A folder that cannot be made fails before anything is written.
    EXPECT_FALSE(SaveBlock("no/such/folder/file.txt", &config, true));
}
