// The program runs its own world: the zones file read at start-up, the world no longer one of the
// services standing in, and a zones file it cannot use ends the run naming the file and the key.
#include "programfixture.h"

#include "dataerror.h"

using WorldProgramTest = CProgramFixture;

TEST_F(WorldProgramTest, StartsWithItsZonesAndRefusesAZonesFileItCannotUse)
{
    const pid_t pid = Start({}, "run.txt");
    ASSERT_TRUE(WaitForLog("Services running as stand-ins:", 60)) << Read(m_folder / "run.txt");
    const std::string log = Read(m_folder / "bin" / "console.log");
    const size_t standIns = log.find("Services running as stand-ins: ");
    const std::string line = log.substr(standIns, log.find('\n', standIns) - standIns);
    EXPECT_EQ(line.find("world"), std::string::npos) << line;
    // Every resource of the shipped zones has its definition.
    EXPECT_EQ(log.find("never spawned"), std::string::npos) << log;
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(Wait(pid, 60), 0) << Read(m_folder / "run.txt");

    const fs::path zones = m_folder / "bin" / "data" / "game1.txt";
    const std::string shipped = Read(zones);
    const struct
    {
        const char* what;
        std::string contents; // empty: no file at all
        const char* line;
    } kCases[] = {
        {"missing", "", "data\\game1.txt: the zones file is missing or cannot be read\n"},
        {"a wait drawn modulo 0",
         [&shipped]
         {
             std::string text = shipped;
             const size_t at = text.find("spawnDelayMaxS\t");
             return text.replace(at, text.find('\n', at) - at, "spawnDelayMaxS\t0");
         }(),
         "data\\game1.txt: zone0 attckGroup0: \"spawnDelayMaxS\" of 0 or less\n"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        fs::remove(zones);
        if (!c.contents.empty())
            std::ofstream(zones, std::ios::binary) << c.contents;
        EXPECT_EQ(Run({}), kDataErrorExitCode);
        const std::string err = Read(m_folder / "stderr.txt");
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
        EXPECT_NE(Read(m_folder / "bin" / "console.log").find(c.line), std::string::npos);
    }
}
