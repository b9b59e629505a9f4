// A fatal data error ends the program with its own exit code, naming the file and the key in
// the console log and on stderr.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "console.h"
#include "dataerror.h"
#include "tempfolder.h"

namespace
{
TEST(DataError, EndsTheProgramNamingTheFileAndKey)
{
    CTempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The program's console writes its log into the working folder. The child of the death
    // test is forked, so it writes into this test's folder.
    EXPECT_EXIT(
        {
            if (chdir(folder.Path().c_str()) != 0)
                std::_Exit(99);
            CConsole console;
            console.OpenLog();
            g_pConsole = &console;
            FatalDataError("data/parts.txt", "drive thrust");
        },
        ::testing::ExitedWithCode(kExitCodeDataError), "Data error in data/parts.txt: drive thrust");
    std::ifstream log(folder.File("console.log"));
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Data error in data/parts.txt: drive thrust\n"), std::string::npos) << text;

    // Without a console the line still reaches stderr; a missing text prints as empty.
    EXPECT_EXIT(FatalDataError(nullptr, "key"), ::testing::ExitedWithCode(kExitCodeDataError), "Data error in : key");
}
} // namespace
