#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appfixture.h"
#include "blocktree.h"
#include "configfile.h"
#include "userfiles.h"

#include <sys/stat.h>

namespace
{
using ConfigTest = CShellTest;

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
    std::vector<std::string> lines;
    for (int32_t i = 0; i < block.GetNumChildren(); ++i)
    {
        CBlockNode* node = nullptr;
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
    std::unique_ptr<CBlock> config = BuildShutdownConfig(1, true, nullptr, nullptr, nullptr);
    const std::string path = m_folder + "/Orbitfall.cfg";
    ASSERT_TRUE(SaveConfig(path, *config));
    EXPECT_TRUE(ReadFile(path + ".tmp").empty());
    std::unique_ptr<CBlock> read = LoadConfig(path);
    EXPECT_EQ(Lines(*read), (std::vector<std::string>{"r_renderer=ogl", "i_forcedi5=true"}));
}

TEST_F(ConfigTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    const std::string path = m_folder + "/Orbitfall.cfg";
    std::unique_ptr<CBlock> old = BuildShutdownConfig(0, false, nullptr, nullptr, nullptr);
    ASSERT_TRUE(SaveConfig(path, *old));
    // Something that is no file stands where the temporary file would go.
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0700), 0);
    std::unique_ptr<CBlock> config = BuildShutdownConfig(1, true, nullptr, nullptr, nullptr);
    EXPECT_FALSE(SaveConfig(path, *config));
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
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    MakeConfigWritable();
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}
