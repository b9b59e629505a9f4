// Runs the built program headless, the way a player starts it, in a temporary folder.
#include "programfixture.h"

#include "blocktree.h"
#include "configfile.h"
#include "damagedfiles.h"
#include "dataerror.h"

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
    // The program runs the real user interface with its default skin, the real ship services
    // (the level's component library), the real effects, whose shipped files need nothing
    // mended, and the game flow's engine.
    const size_t standIns = log.find("Services running as stand-ins: ");
    ASSERT_NE(standIns, std::string::npos) << log;
    const std::string standInLine = log.substr(standIns, log.find('\n', standIns) - standIns);
    EXPECT_EQ(standInLine.find("user interface"), std::string::npos) << standInLine;
    EXPECT_EQ(standInLine.find("ship"), std::string::npos) << standInLine;
    EXPECT_EQ(standInLine.find("effects"), std::string::npos) << standInLine;
    EXPECT_EQ(standInLine.find("game flow"), std::string::npos) << standInLine;
    EXPECT_EQ(log.find(": effect \""), std::string::npos) << log;

    EXPECT_EQ(Run({}, "second.txt"), 0);
    EXPECT_EQ(Read(m_folder / "second.txt"), "");
    EXPECT_EQ(Read(m_folder / "bin" / "console.log"), log) << "the second instance must not touch the log";

    ASSERT_EQ(kill(first, SIGTERM), 0);
    EXPECT_EQ(Wait(first, 30), 0) << Read(m_folder / "first.txt");
}

TEST_F(ProgramTest, PlaysThroughTheAudioEngineOnSdlsDiskDriver)
{
    m_audioDriver = "disk";
    m_diskAudioFile = (m_folder / "played.raw").string();
    const pid_t pid = Start({}, "run.txt");
    const std::string started = "Sound system started - dsound\n" + std::string(75, '-') + "\n";
    ASSERT_TRUE(WaitForLog(started, 30)) << Read(m_folder / "run.txt");
    // Let the output run for a few of its buffers.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(Wait(pid, 30), 0) << Read(m_folder / "run.txt");

    const std::string log = Read(m_folder / "bin" / "console.log");
    for (const char* line : {"\nStarting audio subsystem\n", "\nCCoreAudio - Primary DSound buffer created\n",
                             "\nShutting down DSound audio engine\n", "\nDSound audio engine is shut down\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    EXPECT_EQ(log.find("streaming"), std::string::npos) << "both streams started" << log;
    const size_t standIns = log.find("Services running as stand-ins: ");
    ASSERT_NE(standIns, std::string::npos) << log;
    EXPECT_EQ(log.substr(standIns, log.find('\n', standIns) - standIns).find("audio"), std::string::npos)
        << "the audio engine runs, not its stand-in";
    // The output ran: 16-bit stereo frames. Nothing of the game plays sound at start-up yet,
    // so what it wrote is silence.
    const std::string played = Read(m_folder / "played.raw");
    ASSERT_GT(played.size(), 4096u);
    EXPECT_EQ(played.size() % 4, 0u);
    EXPECT_EQ(played.find_first_not_of('\0'), std::string::npos);
}

TEST_F(ProgramTest, InterruptEndsTheLoopCleanly)
{
    const pid_t pid = Start({"-u"}, "run.txt");
    ASSERT_TRUE(WaitForLog("Services running as stand-ins:", 30));
    ASSERT_EQ(kill(pid, SIGINT), 0);
    EXPECT_EQ(Wait(pid, 30), 0) << Read(m_folder / "run.txt");
}

TEST_F(ProgramTest, WithoutADisplayStartupFailsSayingSo)
{
    // It once fell back on the offscreen driver and played unseen, ending with exit code 0.
    m_noDisplay = true;
    EXPECT_EQ(Run({}), 1);
    const std::string err = Read(m_folder / "stderr.txt");
    EXPECT_NE(err.find("Orbitfall Initialisation Failure: Error during startup - Renderer failed to initialise\n"
                       "No display could be reached"),
              std::string::npos)
        << err;
    EXPECT_NE(Read(m_folder / "bin" / "console.log").find("No display could be reached"), std::string::npos);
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

TEST_F(ProgramTest, SettingsSurviveARunUnchanged)
{
    // Audio and input keys, which their engines read and write back, the Direct3D renderer's
    // key, a key added by hand and the language, which nothing running writes: all come back
    // from exit as they went in.
    const fs::path user = m_folder / "home" / "Orbitfall";
    fs::create_directories(user);
    std::ofstream(user / "Orbitfall.cfg")
        << "{\n\tr_renderer\togl\n\tr_forcewindowed\ttrue\n\ta_disableAudio\ttrue\n\ta_masterfxvolume\t2\n"
           "\ta_mastermusicvolume\t0\n\ti_fudgezrelative\ttrue\n\tr_forcesinglestage\tfalse\n\tg_language\t0\n"
           "\tmy_note\tkept // by hand\n}\n";
    // A full start, then the refusal of the unfinished installation ends the run through
    // the normal shutdown, which writes the configuration.
    std::ofstream(m_folder / "bin" / "setup.bat").put('x');
    EXPECT_EQ(Run({}), 1) << Read(m_folder / "stderr.txt");

    std::unique_ptr<CBlock> written = LoadConfig((user / "Orbitfall.cfg").string());
    ASSERT_NE(written, nullptr);
    const struct
    {
        const char* name;
        const char16_t* value;
    } kKept[] = {
        {"r_renderer", u"ogl"},        {"r_forcewindowed", u"true"}, {"a_disableAudio", u"true"},
        {"a_masterfxvolume", u"2"},    {"a_mastermusicvolume", u"0"}, {"i_fudgezrelative", u"true"},
        {"r_forcesinglestage", u"false"}, {"g_language", u"0"}, {"my_note", u"kept // by hand"},
    };
    for (const auto& k : kKept)
    {
        const CBlockValue* value = nullptr;
        ASSERT_TRUE(written->FindValue(k.name, value)) << k.name;
        EXPECT_EQ(std::u16string(value->GetValue()), std::u16string(k.value)) << k.name;
    }
}

TEST_F(ProgramTest, UnusableStringTableEndsTheRunNamingTheFile)
{
    const fs::path table = m_folder / "bin" / "data" / "Orbitfall_Strings.tbl";
    const std::string good = Read(table);
    ASSERT_GT(good.size(), 64u);
    const struct
    {
        const char* what;
        std::string contents; // empty: no file at all
        const char* why;
    } kCases[] = {
        {"missing", "", "missing"},
        {"truncated", good.substr(0, good.size() / 2), "cannot be read as a string table"},
        {"foreign", "{\n\tnot a string table\t1\n}\n", "cannot be read as a string table"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.what);
        std::ofstream(m_folder / "bin" / "console.log") << "---- Console log ----\nan earlier good run\n";
        fs::remove(table);
        if (!c.contents.empty())
            std::ofstream(table, std::ios::binary) << c.contents;
        EXPECT_EQ(Run({}), kDataErrorExitCode);
        const std::string line = std::string("data/Orbitfall_Strings.tbl: ") + c.why + "\n";
        const std::string err = Read(m_folder / "stderr.txt");
        EXPECT_NE(err.find(line), std::string::npos) << err;
        const std::string log = Read(m_folder / "bin" / "console.log");
        EXPECT_EQ(log.find("an earlier good run"), std::string::npos) << log;
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

TEST_F(ProgramTest, ALogThatCannotBeAFileIsSaidOnceAndTheGamePlaysOn)
{
    // Something else than a file where the log goes beside the program: a pipe nobody reads once
    // held the start for good, deaf to SIGTERM. The game says so once on stderr and runs without
    // its log: its sound plays, SIGTERM ends it cleanly and the configuration is written at exit.
    m_audioDriver = "disk";
    for (const SpecialFile kind : kSpecialFiles)
    {
        SCOPED_TRACE(SpecialFileWords(kind));
        const fs::path played = m_folder / "played.raw";
        fs::remove(played);
        fs::remove_all(m_dataHome);
        fs::create_directories(m_dataHome);
        m_diskAudioFile = played.string();
        ASSERT_TRUE(MakeSpecialFile(m_folder / "bin" / "console.log", kind));
        const pid_t pid = Start({}, "run.txt");
        bool running = false;
        for (int i = 0; i < 30 * 20 && !running; ++i)
        {
            std::error_code error;
            running = fs::file_size(played, error) > 4096 && !error;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGTERM);
        EXPECT_TRUE(running);
        EXPECT_EQ(Wait(pid, 30), 0);
        const std::string err = Read(m_folder / "run.txt");
        const std::string said =
            std::string("console.log: ") + SpecialFileWords(kind) + ", not a file; this run keeps no log\n";
        const size_t at = err.find(said);
        EXPECT_NE(at, std::string::npos) << err;
        EXPECT_EQ(err.find(said, at + 1), std::string::npos) << "said once" << err;
        EXPECT_TRUE(fs::exists(m_dataHome / "Orbitfall" / "Orbitfall.cfg"));
    }
}
