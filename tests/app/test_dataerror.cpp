// Fatal data errors: one line naming the file and the problem, in the console's log and on
// stderr, and the data-error exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console.h"
#include "dataerror.h"
#include "tempfolder.h"

TEST(DataError, TheInnermostScopeNamesTheFile)
{
    EXPECT_STREQ("(data file not named)", GetCurrentDataFile());
    {
        CDataFileScope level("data/levels/level1.txt");
        {
            CDataFileScope enemy("data/enemies/drone.txt");
            EXPECT_STREQ("data/enemies/drone.txt", GetCurrentDataFile());
        }
        EXPECT_STREQ("data/levels/level1.txt", GetCurrentDataFile());
    }
    EXPECT_STREQ("(data file not named)", GetCurrentDataFile());
}

TEST(DataErrorDeathTest, EndsTheProgramWithOneLineOnStderrAndInTheLogAndNothingElse)
{
    // The console writes its log into the working folder: use a folder of the test's own.
    CTempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    // Nothing runs on the way out: the static teardown of a half-loaded level once reached
    // services already gone and crashed, so an exit handler here must never be heard.
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("static teardown ran\n", stderr); });
            CConsole console;
            g_pConsole = &console;
            CDataFileScope file("data/enemies/drone.txt");
            EndWithDataError("no \"radius\" in %s");
        },
        ::testing::ExitedWithCode(kDataErrorExitCode), "^data/enemies/drone\\.txt: no \"radius\" in %s\n$");
    std::filesystem::current_path(previous);

    std::ifstream log(folder.File(kConsoleLogName));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ("data/enemies/drone.txt: no \"radius\" in %s\n", text.str());
}

// The one rule for a file a data file names: inside the game's data, whichever separator the
// data was written with, or refused with the name in the problem.
TEST(DataError, FileNamesOutsideTheGamesDataAreRefused)
{
    const struct
    {
        const char* m_name;
        bool m_followed;
    } cases[] = {
        {"data\\effects\\warps.txt", true},
        {"data/gui/system_font", true},
        {"./data/x.spr", true},
        {"data/..more/x.spr", true},
        {"/etc/passwd", false},
        {"\\etc\\passwd", false},
        {"//server/share/x.wav", false},
        {"C:\\game\\data\\x.wav", false},
        {"c:x.wav", false},
        {"data/x.wav:stream", false},
        {"../outside.txt", false},
        {"data\\..\\..\\outside.txt", false},
        {"data/sub/..", false},
        {"..", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        const std::string problem = DescribeForeignFileName(c.m_name);
        EXPECT_EQ(c.m_followed, problem.empty()) << c.m_name << ": " << problem;
        if (!c.m_followed && c.m_name[0] != '\0')
            EXPECT_NE(problem.find(std::string("\"") + c.m_name + "\""), std::string::npos) << problem;
    }
}

// A reader that plays on without the file is told no, and the console hears it once, naming the
// data file being read.
TEST(DataError, ARefusedNameIsSaidOnceNamingTheDataFileThatHoldsIt)
{
    CTempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    {
        CConsole console;
        g_pConsole = &console;
        ForgetReportedDataFileNames();
        {
            CDataFileScope file("data/gui/defaultSkin.skin");
            EXPECT_TRUE(AcceptDataFileName("data\\sfx\\ui\\select.wav"));
            EXPECT_FALSE(AcceptDataFileName("/etc/passwd.once"));
            EXPECT_FALSE(AcceptDataFileName("/etc/passwd.once"));
        }
        ASSERT_EQ(1, console.GetNumLines());
        EXPECT_STREQ(
            "data/gui/defaultSkin.skin: names \"/etc/passwd.once\", outside the game's data (only relative "
            "paths without \"..\" or a drive are followed); it is not read",
            console.GetLine(0));
        g_pConsole = nullptr;
    }
    std::filesystem::current_path(previous);
}
