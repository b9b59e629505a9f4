/*
 * Tests of the configuration file and the user folder: the default block of a first run, loading
 * that falls back to those defaults, saving that leaves no temporary file behind and keeps the old
 * file when writing fails, matching of renderer names, making a read-only file writable, merging
 * settings that no running service wrote, and screenshot paths longer than 260 characters. Every
 * file is made inside the fixture's folder, m_folder. Blocks are compared by flattening them into
 * "name=value" strings, so a test checks both the values and their order in one vector comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appfixture.h"
#include "blocktree.h"
#include "configfile.h"
#include "safewrite.h"
#include "userfiles.h"

#include <sys/stat.h>

namespace
{
using ConfigTest = CShellTest;

// Keeps only the low byte of each UTF-16 unit, stopping at the first zero unit. That is enough for
// the ASCII names and values these tests use. The text must not be null.
std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// The block's lines as "name=value", in order.
std::vector<std::string> Lines(CBlock& block)
{
    // One entry per child, so a nested block still holds its place in the order.
    std::vector<std::string> lines;
    for (int32_t i = 0; i < block.GetNumChildren(); ++i)
    {
        CBlockNode* node = nullptr;
        // A node of type 0 is read as a name and value. Any other type, or a child that cannot be
        // fetched, becomes "<block>", which also makes the cast below apply only to type-0 nodes.
        if (!block.GetChild(i, node) || node->GetType() != 0)
        {
            lines.push_back("<block>");
            continue;
        }
        lines.push_back(Narrow(node->GetName()) + "=" + Narrow(static_cast<CBlockValue*>(node)->GetValue()));
    }
    return lines;
}
} // namespace

TEST_F(ConfigTest, DefaultsOfAFirstRunInTheirOrder)
{
    std::unique_ptr<CBlock> config = BuildDefaultConfig();
    ASSERT_NE(config, nullptr);
    // The comparison is of a vector, so a default in the wrong position fails just as a wrong
    // value does.
    EXPECT_EQ(Lines(*config), (std::vector<std::string>{
                                  "r_renderer=d3d",
                                  "r_runOnce=false",
                                  "r_fullscreen=true",
                                  "r_backBufferWidth=800",
                                  "r_colorBits=32",
                                  "r_depthBits=24",
                                  "r_hiQualityTextures=true",
                                  "r_disableCVA=false",
                                  "r_ultraSafeRenderMethod=false",
                                  "r_safeRenderMethod=false",
                                  "r_forcewindowed=false",
                                  "r_forcesinglestage=true",
                                  "a_disableAudio=false",
                                  "a_force8bitSamples=false",
                                  "a_outputFrequencyId=1",
                                  "a_maxSimultaneousSamples=32",
                                  "a_masterfxvolume=6",
                                  "a_mastermusicvolume=6",
                                  "a_mastervoicevolume=8",
                                  "i_forcedi5=false",
                                  "i_fudgezrelative=false",
                              }));
}

TEST_F(ConfigTest, MissingOrUnreadableFileGivesTheDefaults)
{
    // Three cases on the same path. With nullptr no file is written, so on the first pass the file
    // is missing. The empty string leaves an empty file, and "\x01" leaves a single byte the
    // reader cannot parse.
    for (const char* content : {static_cast<const char*>(nullptr), "", "\x01"})
    {
        const std::string path = m_folder + "/Orbitfall.cfg";
        if (content != nullptr)
        {
            FILE* file = fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            fputs(content, file);
            fclose(file);
        }
        std::unique_ptr<CBlock> config = LoadConfig(path);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(Lines(*config), Lines(*BuildDefaultConfig()));
    }
}

TEST_F(ConfigTest, SavedFileReadsBackAndLeavesNoTemporaryFile)
{
    // With 1 and true the block reads back as r_renderer=ogl and i_forcedi5=true. The save below
    // writes through a temporary that must be gone afterwards.
    std::unique_ptr<CBlock> config = BuildShutdownConfig(1, true, nullptr, nullptr, nullptr);
    const std::string path = m_folder + "/Orbitfall.cfg";
    ASSERT_TRUE(SaveConfig(path, *config));
    EXPECT_TRUE(TemporariesBeside(path).empty());
    std::unique_ptr<CBlock> read = LoadConfig(path);
    EXPECT_EQ(Lines(*read), (std::vector<std::string>{"r_renderer=ogl", "i_forcedi5=true"}));
}

TEST_F(ConfigTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    const std::string path = m_folder + "/Orbitfall.cfg";
    // With 0 and false the old file holds r_renderer=d3d and i_forcedi5=false, which are the
    // values expected to survive.
    std::unique_ptr<CBlock> old = BuildShutdownConfig(0, false, nullptr, nullptr, nullptr);
    ASSERT_TRUE(SaveConfig(path, *old));
    // The disk fills up while the new file is written.
    std::unique_ptr<CBlock> config = BuildShutdownConfig(1, true, nullptr, nullptr, nullptr);
    {
        // The limit lasts only until the end of this scope. Eight bytes are too few for the new
        // file, and the limit is lifted before the old file is read back.
        CFileSizeLimit limit(8);
        EXPECT_FALSE(SaveConfig(path, *config));
    }
    EXPECT_TRUE(TemporariesBeside(path).empty());
    EXPECT_EQ(Lines(*LoadConfig(path)), (std::vector<std::string>{"r_renderer=d3d", "i_forcedi5=false"}));
}

TEST_F(ConfigTest, RendererNameSelectsOpenGLByItsFirstThreeLetters)
{
    const struct
    {
        const char16_t* value;
        bool openGL;
    } kCases[] = {
        {u"ogl", true}, {u"OGL", true}, {u"oglx", true}, {u"oGl", true}, {u"OpenGL", false}, {u"opengl", false},
        {u"gl", false}, {u"og", false}, {u"", false},    {u"d3d", false}, {nullptr, false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(IsOpenGLRendererName(c.value), c.openGL) << static_cast<int>(&c - kCases);
}

TEST_F(ConfigTest, ReadOnlyFileInTheUserFolderIsMadeWritableBeforeStartUp)
{
    // The folders as the entry function makes them: the user folder is "Orbitfall" on disk.
    CreateUserFolders();
    const std::string path = m_folder + "/Orbitfall/Orbitfall.cfg";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fclose(file);
    // Mode 0444 clears every write bit, so the file starts read-only for its owner.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    MakeConfigWritable();
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Only the owner's write bit is checked.
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

TEST_F(ConfigTest, SettingsNoRunningServiceWroteAreKeptFromTheFileRead)
{
    // What the file held: keys of services that wrote nothing this run, a key added by hand
    // (its comment and spacing kept), a nested block, and keys the running services own.
    const std::string path = m_folder + "/Orbitfall.cfg";
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // Tab-separated names and values inside braces. It includes a key given twice
    // (a_masterfxvolume), a value with leading and inner spaces, and a nested block "pad".
    fputs("{\n\tr_renderer\td3d\n\tr_fullscreen\ttrue\n\ta_masterfxvolume\t2\n\ti_fudgezrelative\ttrue\n"
          "\tg_language\t3\n\tmy_note\t  hand  written // mine\n\ti_forcedi5\ttrue\n"
          "\ta_masterfxvolume\t9\n\tpad\n\t{\n\t\tdeadZone\t4\n\t}\n}\n",
          file);
    fclose(file);
    std::unique_ptr<CBlock> read = LoadConfig(path);
    ASSERT_NE(read, nullptr);

    // This run's renderer wrote r_fullscreen; the shell wrote r_renderer and i_forcedi5.
    std::unique_ptr<CBlock> written = BuildShutdownConfig(1, false, nullptr, nullptr, nullptr);
    written->AddBool("r_fullscreen", false);
    // The keys the written block already has (r_renderer, r_fullscreen, i_forcedi5) are dropped
    // from what was read. Everything else is appended after them in file order, both copies of
    // a_masterfxvolume included. The value of my_note loses its leading spaces but keeps its inner
    // spacing and its "// mine".
    KeepUnownedSettings(*written, *read);
    EXPECT_EQ(Lines(*written), (std::vector<std::string>{
                                   "r_renderer=ogl",
                                   "i_forcedi5=false",
                                   "r_fullscreen=false",
                                   "a_masterfxvolume=2",
                                   "i_fudgezrelative=true",
                                   "g_language=3",
                                   "my_note=hand  written // mine",
                                   "a_masterfxvolume=9",
                                   "<block>",
                               }));
    // The nested block is carried over whole, children included.
    const CBlock* pad = nullptr;
    ASSERT_TRUE(written->FindBlock("pad", pad));
    int32_t deadZone = 0;
    EXPECT_TRUE(pad->GetInt("deadZone", deadZone));
    EXPECT_EQ(deadZone, 4);

    // Through the file and back, unchanged.
    ASSERT_TRUE(SaveConfig(path, *written));
    std::unique_ptr<CBlock> again = LoadConfig(path);
    EXPECT_EQ(Lines(*again), Lines(*written));
}

TEST_F(ConfigTest, ScreenshotNamesAreWholeInALongDocumentsFolder)
{
    // A documents folder of about 240 characters: with the user folder and the file name the
    // path runs past 260 characters, and must not be cut.
    std::string documents = m_folder;
    // Each step adds 19 characters until the folder is at least 240 long.
    while (documents.size() < 240)
        documents += "/a_long_folder_name";
    // The user folder is created under this variable, so the screenshot path grows past 260
    // characters.
    ASSERT_EQ(setenv("XDG_DATA_HOME", documents.c_str(), 1), 0);
    CreateUserFolders();
    // A file is created on each pass, so each call must pick the next free number: 00000, 00001,
    // then 00002.
    for (uint32_t n = 0; n < 3; ++n)
    {
        std::string path;
        ASSERT_TRUE(FindFreeScreenshotPath(path));
        char expected[32];
        snprintf(expected, sizeof expected, "/Orbitfall_%05u.tga", n);
        ASSERT_GT(path.size(), 260u);
        // The name must be intact at the end of the long path, not cut short.
        ASSERT_EQ(path.substr(path.size() - std::strlen(expected)), expected) << path;
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        fclose(file);
    }
}
