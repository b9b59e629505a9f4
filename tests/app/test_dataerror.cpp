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
