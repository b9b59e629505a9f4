// Runs the built program headless, the way a player starts it, in a temporary folder.
#include "programfixture.h"

#include <csignal>
#include <fstream>

namespace
{
class ProgramTest : public CProgramFixture
{
};
} // namespace

TEST_F(ProgramTest, VersionShowsTheBoxAndMakesNothing)
{
    for (const char* flag : {"-v", "-V"})
    {
        EXPECT_EQ(Run({flag}), 0) << flag;
        const std::string err = Read(m_folder / "stderr.txt");
        EXPECT_NE(err.find("Orbitfall Version"), std::string::npos) << err;
        EXPECT_NE(err.find("V1.5c"), std::string::npos) << err;
        EXPECT_TRUE(fs::is_empty(m_folder / "home"));
        EXPECT_FALSE(fs::exists(m_folder / "bin" / "console.log"));
    }
}

TEST_F(ProgramTest, RunsUntilTerminatedAndASecondInstanceEndsSilently)
{
    const pid_t first = Start({"-c"}, "first.txt");
    ASSERT_TRUE(WaitForLog("Services running as stand-ins:", 30)) << Read(m_folder / "first.txt");
    // The user folders exist, the log starts with its header.
    const fs::path user = m_folder / "home" / "Orbitfall";
    EXPECT_TRUE(fs::is_directory(user / "screengrabs"));
    EXPECT_TRUE(fs::is_directory(user / "data" / "saves"));
    const std::string log = Read(m_folder / "bin" / "console.log");
    EXPECT_EQ(log.rfind("---- Console log ----\nApp build date/time = ", 0), 0u) << log;
    EXPECT_NE(log.find("\nV1.5c\n"), std::string::npos);

    EXPECT_EQ(Run({}, "second.txt"), 0);
    EXPECT_EQ(Read(m_folder / "second.txt"), "");
    EXPECT_EQ(Read(m_folder / "bin" / "console.log"), log) << "the second instance must not touch the log";

    ASSERT_EQ(kill(first, SIGTERM), 0);
    EXPECT_EQ(Wait(first, 30), 0) << Read(m_folder / "first.txt");
}

TEST_F(ProgramTest, InterruptEndsTheLoopCleanly)
{
    const pid_t pid = Start({"-u"}, "run.txt");
    ASSERT_TRUE(WaitForLog("Services running as stand-ins:", 30));
    ASSERT_EQ(kill(pid, SIGINT), 0);
    EXPECT_EQ(Wait(pid, 30), 0) << Read(m_folder / "run.txt");
}

TEST_F(ProgramTest, UnfinishedInstallationIsRefusedAfterAFullStart)
{
    const struct
    {
        std::vector<const char*> files;
        const char* error;
    } kCases[] = {
        {{"setup.bat"}, "Error during startup - code 0x80000013"},
        {{"regsetup.exe"}, "Error during startup - code 0x80000014"},
        {{"REGSETUP.EXE", "Setup.bat"}, "Error during startup - code 0x80000013"},
    };
    for (const auto& c : kCases)
    {
        for (const char* file : c.files)
            std::ofstream(m_folder / "bin" / file).put('x');
        EXPECT_EQ(Run({}), 1) << c.error;
        const std::string err = Read(m_folder / "stderr.txt");
        EXPECT_NE(err.find("Orbitfall Initialisation Failure"), std::string::npos) << err;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // Started completely before the refusal.
        EXPECT_NE(Read(m_folder / "bin" / "console.log").find("Multimedia :"), std::string::npos);
        for (const char* file : c.files)
            fs::remove(m_folder / "bin" / file);
    }
}
