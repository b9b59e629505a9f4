// The cinematic authoring compiler: the keys each track makes (y stored as 479 - y, repeated
// values dropped, colours reordered, volumes and pans held to their ranges, "#GROUP:"), the
// failures it reports with their place, the lines of text items, the search folders below a
// base folder, the up-to-date test and the command-line tool.
#include "animation.h"
#include "animcompiler.h"
#include "debugoutput.h"
#include "file.h"
#include "notifier.h"
#include "platformdoubles.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Binary mode writes "\r\n" and the zero bytes of the UTF-16 fixture exactly as given, with no
// newline translation.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// Reads every byte of the file; a file that cannot be opened gives an empty string, so comparing
// two outputs or an error file needs no separate open check.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Narrow(const CWideString& text)
{
    std::string narrow;
    // Keeps only the low byte of each UTF-16 unit, which is enough for the ASCII names and lines
    // these tests compare; a null buffer gives an empty string.
    for (const char16_t* p = text.GetBuffer(); p != nullptr && *p != 0; ++p)
        narrow.push_back(static_cast<char>(*p));
    return narrow;
}

// A base folder holding data/test/ with the files items name (the compiler only needs them to
// open) and data/other/ with a second copy of the sheet, and the search folders naming both.
class CasCompilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both sinks are installed before any compile so that debug text and notifications land in
        // the recording members that the tests read.
        SetDebugOutputSink(&m_debug);
        SetNotifier(&m_notifier);
        std::filesystem::create_directories(m_folder.File("data/test"));
        std::filesystem::create_directories(m_folder.File("data/other"));
        for (const char* file :
             {"data/test/sheet.spr", "data/test/beep.wav", "data/other/sheet.spr", "data/other/extra.spr"})
            WriteText(m_folder.File(file), "x");
        // The blank line between two CRLF pairs lets the text-lines test show that a run of line
        // ends counts as one cut in 8-bit files.
        WriteText(m_folder.File("data/test/lines.txt"), "first line\r\n\r\n__LOGO_LINE\r\nlast");
        // The separators are tabs and the names end in a backslash; the remark after the second
        // name must not become part of it.
        WriteText(m_folder.File("folders.txt"),
                  "FOLDERS\n{\n\tone\tdata\\test\\\n\ttwo\tdata\\other\\ // a remark\n}\n");
    }
    void TearDown() override
    {
        // Reset in the opposite order to SetUp, because the recorders are fixture members and are
        // destroyed when the test ends.
        SetNotifier(nullptr);
        SetDebugOutputSink(nullptr);
    }

    // Compiles a text with the fixture's search folders.
    bool Compile(const std::string& text, CAnimation& animation)
    {
        // The folder order matters: sheet.spr is in both folders, and the first test expects the
        // copy in data\test\.
        return CompileAnimationText(m_folder.Path().c_str(), {"data\\test\\", "data\\other\\"}, text.c_str(),
                                    animation, m_error);
    }

    CTempFolder m_folder;
    CRecordingDebugOutput m_debug;
    CRecordingNotifier m_notifier;
    CCompileError m_error;
};

// One value for each track that a sprite item needs besides POS. A sprite compiled from these
// alone, with no POS, fails at 1:1.
const char* const kSpriteTracks =
    "#TRACK:ROT\n[0]\n#TRACK:SCA\n[1, 1]\n#TRACK:COL\n[255, 255, 255, 255]\n#TRACK:FRA\n[0]\n";
} // namespace

TEST_F(CasCompilerTest, EachTrackStoresItsKeysAsTheGameReadsThem)
{
    const std::string text =
        "// positions are authored with y upwards\n"
        "#FILENAME:\"anything\\sheet.tga\"\n"
        "#TRACK:POS the rest of the line is a remark\n"
        "[10, 0, 3][10, 0, 3]\n// a comment between values\n[20, 0, 3]\n"
        "#track:rot\n[7.5][7.5][-2]\n"
        "#TRACK:SCA\n[1, 2][1, 2.0005]\n"
        "#TRACK:COL\n[255, 10, 20, 30][255, 10, 20, 31][255, 10, 20, 31]\n"
        "#TRACK:FRA\n[4][4][0][4294967295]\n"
        "#FILENAME:\"beep.ogg\"\n#LOOPED: true\n"
        "#TRACK:VOL\n[1.5][0.2]\n#TRACK:PAN\n[-3][0.5]\n#TRACK:SET\n[false][true][true][false]\n"
        "#FILENAME:\"lines.txt\"\n#FONT:\"-1\"\n"
        "#TRACK:POS\n[5, 479, 0]\n#TRACK:COL\n[255, 10, 20, 30]\n";
    CAnimation animation;
    // On failure the stream prints the reported place and message, so a broken fixture text shows
    // where the compiler stopped.
    ASSERT_TRUE(Compile(text, animation))
        << m_error.m_line << ":" << m_error.m_column << " " << m_error.m_message;
    ASSERT_EQ(animation.GetSprites().size(), 1u);
    CAnimSprite& sprite = *animation.GetSprites()[0];
    // The first folder that holds the file, with the sheet's own extension.
    EXPECT_EQ(Narrow(sprite.GetName()), "data\\test\\sheet.spr");
    EXPECT_EQ(sprite.GetGroup(), -1);

    const std::vector<CAnimPosKey>& positions = sprite.GetPositions().GetKeys();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].m_frame, 0u);
    EXPECT_FLOAT_EQ(positions[0].m_x, 10.0f);
    // Authored y 0 is stored as 479 - 0 = 479.
    EXPECT_FLOAT_EQ(positions[0].m_y, 479.0f);
    EXPECT_FLOAT_EQ(positions[0].m_z, 3.0f);
    // The repeated [10, 0, 3] at frame 1 is dropped, so the second key belongs to the third value,
    // frame 2.
    EXPECT_EQ(positions[1].m_frame, 2u);
    EXPECT_FLOAT_EQ(positions[1].m_x, 20.0f);
    // Three values, so four frames; the longest track gives the item its frame count.
    EXPECT_EQ(sprite.GetFrameCount(), 5u);

    const std::vector<CAnimAngleKey>& angles = sprite.GetAngles().GetKeys();
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_FLOAT_EQ(angles[0].m_angle, 7.5f);
    EXPECT_FLOAT_EQ(angles[1].m_angle, -2.0f);
    // [7.5][7.5][-2] keeps frames 0 and 2, the same dropping of repeats as POS.
    EXPECT_EQ(angles[1].m_frame, 2u);
    // Closer than a thousandth in every value: the same scale.
    EXPECT_EQ(sprite.GetScales().GetKeys().size(), 1u);

    // Authored alpha, blue, green, red; stored alpha, red, green, blue. A change in the last
    // value alone is a change.
    const std::vector<CAnimColourKey>& colours = sprite.GetColours().GetKeys();
    ASSERT_EQ(colours.size(), 2u);
    // Traced: authored [255, 10, 20, 30] gives 0xFF (255), 0x1E (30), 0x14 (20), 0x0A (10).
    EXPECT_EQ(colours[0].GetColour(), 0xFF1E140Au);
    EXPECT_EQ(colours[1].GetColour(), 0xFF1F140Au);
    // The third colour equals the second, so only frames 0 and 1 get keys.
    EXPECT_EQ(colours[1].m_frame, 1u);

    const std::vector<CAnimUIntKey>& frames = sprite.GetFrames().GetKeys();
    ASSERT_EQ(frames.size(), 3u);
    // [4][4][0][max] keeps 4, 0 and 4294967295; the largest uint32 passes through unchanged.
    EXPECT_EQ(frames[2].m_value, 4294967295u);
    // Without a VIS track the sprite is shown from frame 0.
    ASSERT_EQ(sprite.GetVisibility().GetKeys().size(), 1u);
    EXPECT_EQ(sprite.GetVisibility().GetKeys()[0].m_value, 1u);

    ASSERT_EQ(animation.GetSounds().size(), 1u);
    CAnimSound& sound = *animation.GetSounds()[0];
    EXPECT_EQ(Narrow(sound.GetName()), "data\\test\\beep.wav");
    EXPECT_TRUE(sound.IsLooped());
    // 1.5 is held down to 1.0, the top of the volume range.
    EXPECT_FLOAT_EQ(sound.GetVolumes().GetKeys()[0].m_value, 1.0f);
    // -3 is held up to -1.0, the bottom of the pan range.
    EXPECT_FLOAT_EQ(sound.GetPans().GetKeys()[0].m_value, -1.0f);
    const std::vector<CAnimUIntKey>& switches = sound.GetSwitches().GetKeys();
    // [false][true][true][false] gives 0 and 1, drops the repeated true, and gives 0 again at
    // frame 3.
    ASSERT_EQ(switches.size(), 3u);
    EXPECT_EQ(switches[0].m_value, 0u);
    EXPECT_EQ(switches[1].m_value, 1u);
    EXPECT_EQ(switches[2].m_frame, 3u);
    EXPECT_EQ(sound.GetFrameCount(), 5u);

    ASSERT_EQ(animation.GetTexts().size(), 1u);
    CAnimText& lines = *animation.GetTexts()[0];
    // The font is a quoted number, and a negative value is accepted.
    EXPECT_EQ(lines.GetFont(), -1);
    // A text's colour is stored as written; its y counts from the top.
    EXPECT_EQ(lines.GetColours().GetKeys()[0].GetColour(), 0xFF0A141Eu);
    // Authored y 479 stays 0 here, where a sprite's authored 0 became 479.
    EXPECT_FLOAT_EQ(lines.GetPositions().GetKeys()[0].m_y, 0.0f);
    EXPECT_EQ(animation.GetFrameCount(), 5u);
}

TEST_F(CasCompilerTest, GroupsAreQuotedNumbersAndABadOneIsNoGroup)
{
    struct CCase
    {
        const char* m_directive;
        int32_t m_group;
        const char* m_debug;
    };
    // Empty quotes and a missing directive both give -1 silently; only a non-number gives -1 with
    // a debug line.
    const CCase cases[] = {
        {"#GROUP:\"3\"\n", 3, ""},
        {"#group:\"12\"\n", 12, ""},
        {"#GROUP:\"\"\n", -1, ""},
        {"#GROUP:\"x\"\n", -1, "Bad number found in #GROUP directive\n"},
        {"", -1, ""},
    };
    for (const CCase& c : cases)
    {
        // Cleared for each case so that the debug text compared is only what that case produced.
        m_debug.Clear();
        CAnimation animation;
        const std::string text = std::string("#FILENAME:\"sheet.spr\"\n") + c.m_directive +
                                 "#TRACK:POS\n[0, 0, 1]\n" + kSpriteTracks;
        ASSERT_TRUE(Compile(text, animation)) << c.m_directive << m_error.m_message;
        EXPECT_EQ(animation.GetSprites()[0]->GetGroup(), c.m_group) << c.m_directive;
        EXPECT_EQ(m_debug.GetText(), c.m_debug) << c.m_directive;
    }
    m_debug.Clear();
    CAnimation animation;
    EXPECT_FALSE(
        Compile(std::string("#FILENAME:\"sheet.spr\"\n#GROUP:\"4\n#TRACK:POS\n[0, 0, 1]\n") + kSpriteTracks,
                animation));
    EXPECT_EQ(m_debug.GetText(), "Mismatched quotes in #GROUP directive\n");
    EXPECT_EQ(m_error.m_line, 2);
}

TEST_F(CasCompilerTest, AnItemThatDoesNotCompileFailsTheCompileWithItsPlace)
{
    const std::string good = std::string("#FILENAME:\"sheet.spr\"\n#TRACK:POS\n[0, 0, 1]\n") + kSpriteTracks;
    struct CCase
    {
        const char* m_what;
        std::string m_text;
        int32_t m_line;
        int32_t m_column;
    };
    const CCase cases[] = {
        {"a blank before the quote", "#FILENAME: \"sheet.spr\"\n", 1, 11},
        {"no directive", "\n\n  [1, 2, 3]\n", 3, 3},
        {"a second item with a track sprites lack", good + "#FILENAME:\"sheet.spr\"\n#TRACK:VOL\n[1]\n", 13,
         8},
        {"a value that ends the track before the next item", good + "#TRACK:POS\n[1, 2, 3][1, 2]\n", 13, 10},
        {"a track without values", "#FILENAME:\"sheet.spr\"\n#TRACK:POS\n#TRACK:ROT\n[0]\n", 2, 8},
        {"a track that misses", std::string("#FILENAME:\"sheet.spr\"\n") + kSpriteTracks, 1, 1},
        {"no file of the kind", "#FILENAME:\"sheet.bmp\"\n", 1, 1},
        {"a sound without #LOOPED:", "#FILENAME:\"beep.wav\"\n#TRACK:VOL\n[1]\n", 2, 1},
        {"a sound looped maybe", "#FILENAME:\"beep.wav\"\n#LOOPED: maybe\n", 2, 10},
        {"a text without #FONT:", "#FILENAME:\"lines.txt\"\n#TRACK:POS\n[0, 0, 0]\n", 2, 1},
        {"a text file that is not there", "#FILENAME:\"gone.txt\"\n#FONT:\"0\"\n", 1, 1},
        {"nothing but remarks", "// nothing\n\n", 3, 1},
    };
    for (const CCase& c : cases)
    {
        CAnimation animation;
        EXPECT_FALSE(Compile(c.m_text, animation)) << c.m_what;
        // A missing directive or track is reported at the item's #FILENAME (1:1) or at the start
        // of the next line (2:1); text made only of remarks is reported just past its last line
        // end.
        EXPECT_EQ(m_error.m_line, c.m_line) << c.m_what << ": " << m_error.m_message;
        EXPECT_EQ(m_error.m_column, c.m_column) << c.m_what << ": " << m_error.m_message;
        EXPECT_FALSE(m_error.m_message.empty()) << c.m_what;
    }
    // A sheet that is in no search folder is also shown to the author.
    CAnimation animation;
    EXPECT_FALSE(Compile("#FILENAME:\"art\\nothere.spr\"\n", animation));
    // m_notifier is never cleared, so a count of 1 also shows that none of the failing cases above
    // sent a notification.
    ASSERT_EQ(m_notifier.GetMessages().size(), 1u);
    EXPECT_EQ(m_notifier.GetMessages()[0].m_title, "Error");
    // The name in the message is the one written in the text, not a search-folder path.
    EXPECT_EQ(m_notifier.GetMessages()[0].m_text, "Failed to load sprite - art\\nothere.spr");
}

TEST_F(CasCompilerTest, TextItemsTakeTheLinesOfTheirFile)
{
    // UTF-16 files are cut at every line feed and keep their empty lines; 8-bit files are cut
    // at every run of line ends.
    std::string utf16 = "\xFF\xFE";
    // Builds UTF-16LE after the 0xFF 0xFE byte-order mark: each ASCII byte is followed by a zero
    // byte.
    for (char c : std::string("one\r\n\ntwo\n"))
    {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    WriteText(m_folder.File("data/test/wide.txt"), utf16);
    struct CCase
    {
        const char* m_file;
        std::vector<std::string> m_lines;
    };
    const CCase cases[] = {
        {"lines.txt", {"first line", "__LOGO_LINE", "last"}},
        {"wide.txt", {"one\r", "", "two"}},
    };
    for (const CCase& c : cases)
    {
        CAnimation animation;
        const std::string text = std::string("#FILENAME:\"") + c.m_file +
                                 "\"\n#FONT:\"2\"\n#TRACK:POS\n[0, 0, 0]\n#TRACK:COL\n[255, 255, 255, 255]\n";
        ASSERT_TRUE(Compile(text, animation)) << c.m_file << ": " << m_error.m_message;
        std::vector<std::string> lines;
        for (const CAnimTextLine& line : animation.GetTexts()[0]->GetLines())
            lines.push_back(Narrow(line.m_stored));
        EXPECT_EQ(lines, c.m_lines) << c.m_file;
        EXPECT_EQ(animation.GetTexts()[0]->GetFont(), 2);
    }
}

TEST_F(CasCompilerTest, TheManifestCompilesBelowItsBaseFolderAndWritesAFileTheGameReads)
{
    WriteText(m_folder.File("manifest.txt"),
              std::string("#FILENAME:\"extra.spr\"\n#TRACK:POS\n[320, 240, 5]\n") + kSpriteTracks);
    char before[1024] = {};
    // The current folder is recorded before the manifest compile and compared after it; the
    // compile must leave it as it found it.
    ASSERT_TRUE(GetCurrentDir(sizeof before, before));
    CAnimation animation;
    ASSERT_TRUE(
        CompileAnimationManifest(m_folder.Path().c_str(), "folders.txt", "manifest.txt", animation, m_error))
        << m_error.m_message;
    char after[1024] = {};
    ASSERT_TRUE(GetCurrentDir(sizeof after, after));
    EXPECT_STREQ(before, after);
    // Only the second folder holds it; the remark after the folder is not part of it.
    EXPECT_EQ(Narrow(animation.GetSprites()[0]->GetName()), "data\\other\\extra.spr");

    // What the compiler made is what the game reads and writes back.
    const std::string first = m_folder.File("first.cas");
    const std::string second = m_folder.File("second.cas");
    // Written with stamp 5, read back and written again; equal bytes show that ReadCas and
    // WriteCas keep everything the compiler produced.
    ASSERT_TRUE(animation.WriteCas(first.c_str(), 5));
    CFile file;
    ASSERT_TRUE(file.OpenPath(first.c_str(), FILE_READ));
    CAnimation read;
    ASSERT_TRUE(read.ReadCas(file));
    ASSERT_TRUE(read.WriteCas(second.c_str(), 5));
    EXPECT_EQ(ReadText(first), ReadText(second));

    std::vector<std::string> folders;
    EXPECT_TRUE(ReadSearchFolders(m_folder.File("folders.txt").c_str(), folders));
    // Names come back as written, with backslashes and a trailing separator; the "// a remark"
    // after the second name is dropped.
    EXPECT_EQ(folders, (std::vector<std::string>{"data\\test\\", "data\\other\\"}));
    WriteText(m_folder.File("empty.txt"), "FOLDERS\n{\n}\n");
    // A FOLDERS block with no entries is a failure, and so is compiling a manifest with it.
    EXPECT_FALSE(ReadSearchFolders(m_folder.File("empty.txt").c_str(), folders));
    EXPECT_FALSE(
        CompileAnimationManifest(m_folder.Path().c_str(), "empty.txt", "manifest.txt", animation, m_error));
    // A manifest file that does not exist also fails the compile.
    EXPECT_FALSE(
        CompileAnimationManifest(m_folder.Path().c_str(), "folders.txt", "absent.txt", animation, m_error));
}

TEST_F(CasCompilerTest, ACinematicIsUpToDateWhenItsStampIsNoOlderThanItsSource)
{
    const std::string source = m_folder.File("source.txt");
    WriteText(source, "text");
    const std::string cas = m_folder.File("stamp.cas");
    CAnimation animation;
    animation.AddText(std::make_unique<CAnimText>());
    struct CCase
    {
        uint32_t m_stamp;
        std::string m_source;
        bool m_upToDate;
    };
    // The source was written just now. The stamp counts seconds since 1970 as a signed number.
    const CCase cases[] = {
        {1000000000u, source, false}, // 2001
        {2000000000u, source, true},  // 2033
        {0x90000000u, source, false}, // before 1970, read signed
        {1000000000u, m_folder.File("absent.txt"), true},
    };
    for (const CCase& c : cases)
    {
        // The same file is rewritten for each case, so only the stamp differs between checks.
        ASSERT_TRUE(animation.WriteCas(cas.c_str(), c.m_stamp));
        CFile file;
        ASSERT_TRUE(file.OpenPath(cas.c_str(), FILE_READ));
        EXPECT_EQ(CasIsUpToDate(file, c.m_source.c_str()), c.m_upToDate) << c.m_stamp;
        // The check must return the file to position 0 so that a caller can go on to read the
        // cinematic from its start.
        EXPECT_EQ(file.GetPosition(), 0u);
    }
}

TEST_F(CasCompilerTest, TheToolWritesNothingAndNamesThePlaceWhenAnItemFails)
{
    const std::string tool = std::string(ORBITFALL_BIN_DIR) + "/cascompiler";
    const std::string output = m_folder.File("out.cas");
    const std::string errors = m_folder.File("errors.txt");
    WriteText(m_folder.File("manifest.txt"), std::string("#FILENAME:\"sheet.spr\"\n#TRACK:POS\n[0, 0, 1]\n") +
                                                 kSpriteTracks + "#FILENAME:\"sheet.spr\"\n#TRACK:XYZ\n");
    // Each path is single-quoted for the shell, and stderr goes to the errors file, which is
    // compared in full.
    const std::string command = "'" + tool + "' '" + m_folder.Path() + "' folders.txt manifest.txt '" +
                                output + "' 2> '" + errors + "'";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadText(errors), "manifest.txt:13:8: a sprite item has no track XYZ\n");
    // On failure no output file is created at all, not even an empty one.
    EXPECT_FALSE(std::ifstream(output).good());

    WriteText(m_folder.File("manifest.txt"),
              std::string("#FILENAME:\"sheet.spr\"\n#TRACK:POS\n[0, 0, 1]\n") + kSpriteTracks);
    // With the bad item removed the tool exits with 0, and its output reads back as one sprite.
    EXPECT_EQ(std::system(command.c_str()), 0);
    CAnimation read;
    CFile file;
    ASSERT_TRUE(file.OpenPath(output.c_str(), FILE_READ));
    EXPECT_TRUE(read.ReadCas(file));
    EXPECT_EQ(read.GetSprites().size(), 1u);
}
