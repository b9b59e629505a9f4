// The program with the data files it reads at start-up and level load damaged one way or
// another: each missing, empty and garbage copy ends with the data error's exit code and a line
// naming the file, or the program plays on with a console line naming the file (the fallbacks
// the README lists). None ends with a signal, a hang or a silent blank screen. The files read at
// start-up are damaged under the built program run as a player runs it; those a level reads are
// read only once play begins, so the game runs in the test's own process (a child of it for the
// fatal ones), driven through its main menu into quick action as a player would. (The string
// table has its own test in test_program.cpp.) Further tables below: files without which the
// player would be left with nothing that leads on (a screen without buttons, a game without a
// ship) end the run the same way, damaged start-up files the game plays on without are named in
// console.log as they are on disk, and a start-up error's message box goes with the program.
#include "programfixture.h"

#include "appfixture.h"
#include "application.h"
#include "damagedfiles.h"
#include "dataerror.h"
#include "menuflow.h"
#include "playservices.h"
#include "privatedisplay.h"
#include "storystart.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <sstream>

namespace
{
enum class Damage
{
    Missing,
    Empty,
    Garbage,
    CutShort, // the first half of the file only, as a copy or a download broken off
};

const char* DamageName(Damage damage)
{
    switch (damage)
    {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Garbage: return "Garbage";
    case Damage::CutShort: return "CutShort";
    }
    return "";
}

// Files the game cannot go on without: each ends the run as a data error naming it. Start-up
// reads the first, the level the others. The ship designs a level reads are the game's kind's:
// quick action flies those of its own file, a campaign those the level file names.
const char* const kFatalStartupFiles[] = {
    "data/gui/defaultSkin.skin",
    "data/gui/defaultSkin.tga",
    "data/gui/system_font.txt",
    "data/gui/system_font000.tga",
};
const char* const kFatalLevelFiles[] = {
    "data/init1.txt",
    "data/components.txt",
    "data/quickShip.txt",
    "data/sprites/asteroids/rocksmalla.spr",
};
const char* const kFatalCampaignFiles[] = {
    "data/playerShips.txt",
};

// Files the game plays on without, each saying so in the console; damaged together, since none
// keeps the game from reading another. The second group holds files that, damaged, would keep
// the game from reading some of the first: the logo's cinematic and the effect list.
const std::vector<std::vector<const char*>> kFallbackGroups = {
    {"data/frontend/loading.spr", "data/frontend/quotes/quotes.spr", "data/gui/uifont1.txt",
     "data/gui/uifont2000.tga", "data/effects/explosions.txt", "data/effects/particles/spark.spr",
     "data/sfx/effects/heal.wav", "data/sfx/ui/select.wav", "data/effects/beams/beam.tga",
     "data/targas/ShotAd.tga", "data/ships/hull1.spr", "data/animations/logo/moon.spr", "Orbitfall.000"},
    {"data/animations/logo/logo.cas", "data/effect.txt"},
};

// Files whose absence is the plain case (no archive, no badge): missing, they say nothing.
bool QuietWhenMissing(const std::string& file)
{
    return file == "Orbitfall.000" || file == "data/targas/ShotAd.tga";
}

std::string BaseName(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// Damages a data file below the folder holding data/.
void DamageFile(const fs::path& base, const std::string& file, Damage damage)
{
    const fs::path path = base / file;
    if (damage == Damage::CutShort)
    {
        // A file too small to cut would leave the row passing on a file it never damaged.
        EXPECT_TRUE(::CutShort(path)) << path;
        return;
    }
    fs::remove(path);
    if (damage == Damage::Empty)
        std::ofstream(path, std::ios::binary).flush();
    else if (damage == Damage::Garbage)
        std::ofstream(path, std::ios::binary) << "garbage \x01\x02\x03 where data should be\n";
}

// A console or stderr line that names the file and says what is wrong with it.
bool NamesTheFile(const std::string& text, const std::string& file)
{
    std::istringstream lines(text);
    std::string line;
    const std::string name = BaseName(file);
    while (std::getline(lines, line))
        if (line.find(name) != std::string::npos &&
            (line.find("missing") != std::string::npos || line.find("empty") != std::string::npos ||
             line.find("cannot") != std::string::npos || line.find("no ") != std::string::npos ||
             line.find("does not") != std::string::npos))
            return true;
    return false;
}

class ProgramDataTest : public CProgramFixture
{
protected:
    void Damage(const std::string& file, ::Damage damage) { DamageFile(m_folder / "bin", file, damage); }
};

// The game in this process with the services the program wires, in a working folder of its own
// holding a copy of the built data; its console log is written there.
class LevelDataTest : public CShellTestWithFactory<CPlayServiceFactory>
{
protected:
    // With the real audio engine (on SDL's dummy output): it is the one that reads the sounds.
    LevelDataTest() : CShellTestWithFactory(nullptr, 0, true) {}
    void Damage(const std::string& file, ::Damage damage) { DamageFile(m_folder, file, damage); }
    // Starts the game, skips the logo and starts quick action, or a new campaign, from the main
    // menu: true once the level runs with the ship in play.
    static bool StartPlaying() { return AppStartup() && ShowMainMenu() && StartQuickActionFromMenu(); }
    static bool StartCampaign() { return AppStartup() && ShowMainMenu() && StartCampaignFromMenu(); }

    // The damaged file ends the process once play begins as the start makes it: the game runs in
    // a child of the test, whose exit code and stderr are the program's.
    void ExpectDataErrorOncePlayBegins(const std::string& file, bool (*start)())
    {
        const std::string named = std::regex_replace(BaseName(file), std::regex(R"([.])"), R"(\.)");
        EXPECT_EXIT(
            {
                if (start())
                    std::fprintf(stderr, "play started\n");
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(kDataErrorExitCode), named);
        EXPECT_TRUE(NamesTheFile(ReadFile(m_folder + "/console.log"), file));
    }
};

class FatalDataFile : public ProgramDataTest, public ::testing::WithParamInterface<std::tuple<const char*, Damage>>
{
};

class FatalLevelFile : public LevelDataTest, public ::testing::WithParamInterface<std::tuple<const char*, Damage>>
{
};

class FatalCampaignFile : public LevelDataTest, public ::testing::WithParamInterface<std::tuple<const char*, Damage>>
{
};

class FallbackDataFiles : public LevelDataTest, public ::testing::WithParamInterface<std::tuple<size_t, Damage>>
{
};

// Names a case by its file and damage.
template <class Info> std::string FileCaseName(const Info& info)
{
    std::string name = BaseName(std::get<0>(info.param));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name + "_" + DamageName(std::get<1>(info.param));
}
} // namespace

TEST_P(FatalDataFile, EndsTheRunWithOneLineNamingIt)
{
    const std::string file = std::get<0>(GetParam());
    Damage(file, std::get<1>(GetParam()));
    EXPECT_EQ(Run({}), kDataErrorExitCode) << Read(m_folder / "stderr.txt");
    const std::string err = Read(m_folder / "stderr.txt");
    EXPECT_TRUE(NamesTheFile(err, file)) << err;
    EXPECT_TRUE(NamesTheFile(Read(m_folder / "bin" / "console.log"), file));
    EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
}

TEST_P(FatalLevelFile, EndsTheRunWithOneLineNamingItOncePlayBegins)
{
    const std::string file = std::get<0>(GetParam());
    Damage(file, std::get<1>(GetParam()));
    ExpectDataErrorOncePlayBegins(file, &LevelDataTest::StartPlaying);
}

TEST_P(FatalCampaignFile, EndsTheRunWithOneLineNamingItOnceTheCampaignBegins)
{
    const std::string file = std::get<0>(GetParam());
    Damage(file, std::get<1>(GetParam()));
    ExpectDataErrorOncePlayBegins(file, &LevelDataTest::StartCampaign);
}

TEST_P(FallbackDataFiles, PlayOnAndSayWhichFileIsWrong)
{
    const std::vector<const char*>& files = kFallbackGroups[std::get<0>(GetParam())];
    const ::Damage damage = std::get<1>(GetParam());
    for (const char* file : files)
        Damage(file, damage);
    // What the game writes to stderr goes to a file beside its log while it runs.
    const std::string errPath = m_folder + "/stderr.txt";
    std::fflush(stderr);
    const int savedErr = dup(2);
    ASSERT_NE(savedErr, -1);
    if (std::FILE* err = std::fopen(errPath.c_str(), "wb"))
    {
        dup2(fileno(err), 2);
        std::fclose(err);
    }
    // The level starts and the ship flies: no hang, no blank screen waiting for a key.
    const bool started = AppStartup();
    const bool playing = started && ShowMainMenu() && StartQuickActionFromMenu();
    if (started)
        AppShutdown();
    std::fflush(stderr);
    dup2(savedErr, 2);
    close(savedErr);
    const std::string log = ReadFile(m_folder + "/console.log");
    ASSERT_TRUE(playing) << log << ReadFile(errPath);
    const std::string said = ReadFile(errPath) + log;
    for (const char* file : files)
    {
        if (damage == ::Damage::Missing && QuietWhenMissing(file))
            continue;
        EXPECT_TRUE(NamesTheFile(said, file)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Damaged, FatalDataFile,
                         ::testing::Combine(::testing::ValuesIn(kFatalStartupFiles),
                                            ::testing::Values(Damage::Missing, Damage::Empty, Damage::Garbage)),
                         [](const ::testing::TestParamInfo<FatalDataFile::ParamType>& info) {
                             return FileCaseName(info);
                         });

INSTANTIATE_TEST_SUITE_P(Damaged, FatalLevelFile,
                         ::testing::Combine(::testing::ValuesIn(kFatalLevelFiles),
                                            ::testing::Values(Damage::Missing, Damage::Empty, Damage::Garbage)),
                         [](const ::testing::TestParamInfo<FatalLevelFile::ParamType>& info) {
                             return FileCaseName(info);
                         });

INSTANTIATE_TEST_SUITE_P(Damaged, FatalCampaignFile,
                         ::testing::Combine(::testing::ValuesIn(kFatalCampaignFiles),
                                            ::testing::Values(Damage::Missing, Damage::Empty, Damage::Garbage)),
                         [](const ::testing::TestParamInfo<FatalCampaignFile::ParamType>& info) {
                             return FileCaseName(info);
                         });

INSTANTIATE_TEST_SUITE_P(Damaged, FallbackDataFiles,
                         ::testing::Combine(::testing::Values(size_t{0}, size_t{1}),
                                            ::testing::Values(Damage::Missing, Damage::Empty, Damage::Garbage)),
                         [](const ::testing::TestParamInfo<FallbackDataFiles::ParamType>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "Group" : "ListsAndLogo") + "_" +
                                    DamageName(std::get<1>(info.param));
                         });

// ---- Dead ends a player could not leave, and what the log must say ----
namespace
{
// The ways a player meets the files below, each as a player goes.
bool ReachMainMenu()
{
    return AppStartup() && ShowMainMenu();
}
bool StartQuickAction()
{
    return ReachMainMenu() && StartQuickActionFromMenu();
}
bool StartNewCampaign()
{
    return ReachMainMenu() && StartCampaignFromMenu();
}
bool StartSurvival()
{
    return ReachMainMenu() && StartSurvivalFromMenu(false);
}

// A file without which the player would be left with nothing that leads on (a main menu with no
// buttons, a game with no ship), damaged, and the way the player meets it. (The other layouts the
// game cannot be used without have their table in tests/flow/test_screenlayouts.cpp.)
struct CDeadEndCase
{
    const char* m_file;
    Damage m_damage;
    bool (*m_start)();
};
const CDeadEndCase kDeadEndCases[] = {
    {"data/frontend/main.txt", Damage::Missing, &ReachMainMenu},
    {"data/frontend/main.txt", Damage::CutShort, &ReachMainMenu},
    {"data/frontend/main.txt", Damage::Garbage, &ReachMainMenu},
    // Cut short, each still holds a design or more, but not every one its game flies.
    {"data/quickShip.txt", Damage::CutShort, &StartQuickAction},
    {"data/playerShips.txt", Damage::CutShort, &StartNewCampaign},
    {"data/survivalShips.txt", Damage::CutShort, &StartSurvival},
};

class DeadEndDataFile : public LevelDataTest, public ::testing::WithParamInterface<CDeadEndCase>
{
};

TEST_P(DeadEndDataFile, EndsTheRunWithOneLineNamingIt)
{
    Damage(GetParam().m_file, GetParam().m_damage);
    ExpectDataErrorOncePlayBegins(GetParam().m_file, GetParam().m_start);
}

INSTANTIATE_TEST_SUITE_P(Damaged, DeadEndDataFile, ::testing::ValuesIn(kDeadEndCases),
                         [](const ::testing::TestParamInfo<CDeadEndCase>& info) {
                             std::string name = BaseName(info.param.m_file);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + "_" + DamageName(info.param.m_damage);
                         });

// Files read at start-up that the game plays on without, each damaged, in one start each way:
// the records (the hall of fame starts empty), the configuration and the archive, each said in
// console.log with the user folder's path as it is on disk ("Orbitfall", where the game's paths
// say "orbitfall").
class StartupFilesInTheLog : public LevelDataTest, public ::testing::WithParamInterface<::Damage>
{
};

TEST_P(StartupFilesInTheLog, AreNamedInTheLogAsOnDisk)
{
    const ::Damage damage = GetParam();
    // The user folder as the game's first run makes it, with the records the game wrote and a
    // configuration of a player's.
    const fs::path user = fs::path(m_folder) / "Orbitfall";
    fs::create_directories(user / "data");
    ASSERT_TRUE(RecordTutorialTaken());
    std::ofstream(user / "Orbitfall.cfg", std::ios::binary)
        << "{\n\tr_forcewindowed\ttrue\n\tr_backBufferWidth\t640\n\ta_masterfxvolume\t4\n}\n";
    DamageFile(user, "data/records.bin", damage);
    DamageFile(user, "Orbitfall.cfg", damage);
    // A cut archive is the archive's own reader's business; emptied or overwritten it adds nothing.
    if (damage != ::Damage::CutShort)
        Damage("Orbitfall.000", damage);

    const bool started = ReachMainMenu();
    if (started)
        AppShutdown();
    ASSERT_TRUE(started);
    const std::string log = ReadFile(m_folder + "/console.log");
    std::istringstream lines(log);
    std::string line;
    bool recordsNamed = false;
    bool configNamed = false;
    while (std::getline(lines, line))
    {
        recordsNamed |= line.find((user / "data" / "records.bin").string()) != std::string::npos &&
                        line.find("cannot") != std::string::npos;
        configNamed |= line.find((user / "Orbitfall.cfg").string()) != std::string::npos &&
                       line.find("configuration") != std::string::npos;
    }
    EXPECT_TRUE(recordsNamed) << log;
    EXPECT_TRUE(configNamed) << log;
    // No line, the block-file reader's among them, spells the folder otherwise.
    EXPECT_EQ(log.find(m_folder + "/orbitfall/"), std::string::npos) << log;
    if (damage != ::Damage::CutShort)
        EXPECT_TRUE(NamesTheFile(log, "Orbitfall.000")) << log;
}

INSTANTIATE_TEST_SUITE_P(Damaged, StartupFilesInTheLog, ::testing::Values(::Damage::Garbage, ::Damage::CutShort),
                         [](const ::testing::TestParamInfo<::Damage>& info) { return DamageName(info.param); });

// A key map or hall of fame with something else than a file in its place (a pipe nobody writes to,
// a folder, a link to a device) is not waited on and not taken as missing in silence: the game
// reaches its main menu, and console.log names each as it is on disk, with what stands there.
class SpecialUserFiles : public LevelDataTest, public ::testing::WithParamInterface<SpecialFile>
{
};

TEST_P(SpecialUserFiles, AreNamedInTheLogWithWhatTheyAre)
{
    const fs::path user = fs::path(m_folder) / "Orbitfall";
    fs::create_directories(user / "data");
    const char* const kFiles[] = {"data/keymap.dat", "data/records.bin"};
    for (const char* file : kFiles)
        ASSERT_TRUE(MakeSpecialFile(user / file, GetParam())) << file;
    const bool started = ReachMainMenu();
    if (started)
        AppShutdown();
    ASSERT_TRUE(started);
    const std::string log = ReadFile(m_folder + "/console.log");
    for (const char* file : kFiles)
        EXPECT_NE(log.find((user / file).string() + ": " + SpecialFileWords(GetParam()) + ", not a file; "),
                  std::string::npos)
            << file << "\n"
            << log;
}

INSTANTIATE_TEST_SUITE_P(InTheirPlace, SpecialUserFiles, ::testing::ValuesIn(kSpecialFiles),
                         [](const ::testing::TestParamInfo<SpecialFile>& info)
                         {
                             std::string name = SpecialFileWords(info.param);
                             name = name.substr(name.find(' ') + 1);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The start-up error's message box on a display of the test's own: SIGTERM and SIGINT end the
// program while it shows, as at any other moment, and take the box down with it; killed outright,
// the program takes the box with it too. The string table, damaged, is the first such error.
class StartupErrorBox : public ProgramDataTest, public ::testing::WithParamInterface<int>
{
protected:
    void TearDown() override
    {
        // A box left behind by a failure is the test's own to clear away.
        for (const pid_t pid : m_box)
            if (IsProcessRunning(pid))
                kill(pid, SIGKILL);
        ProgramDataTest::TearDown();
    }
    std::vector<pid_t> m_box;
};

TEST_P(StartupErrorBox, GoesWithTheProgram)
{
    const int quitSignal = GetParam();
    CPrivateDisplay display;
    if (!display.Start())
        GTEST_SKIP() << "no Xvfb to show the box on";
    m_display = display.Name();
    Damage("data/Orbitfall_Strings.tbl", ::Damage::Garbage);
    const pid_t program = Start({}, "stderr.txt");
    ASSERT_GT(program, 0);
    // The box is up a moment after the process that shows it starts.
    for (int i = 0; i < 600 && m_box.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_box = RunningDescendants(program);
    }
    ASSERT_FALSE(m_box.empty()) << Read(m_folder / "stderr.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(750));
    m_box = RunningDescendants(program);
    ASSERT_TRUE(IsProcessRunning(program)) << "the box did not wait: " << Read(m_folder / "stderr.txt");

    kill(program, quitSignal);
    const int ended = Wait(program, 5);
    if (quitSignal == SIGKILL)
    {
        EXPECT_EQ(ended, 128 + SIGKILL);
    }
    else
    {
        // The run ends as the data error it is, naming the file.
        EXPECT_EQ(ended, kDataErrorExitCode);
        EXPECT_TRUE(NamesTheFile(Read(m_folder / "stderr.txt"), "data/Orbitfall_Strings.tbl"))
            << Read(m_folder / "stderr.txt");
    }
    bool boxGone = false;
    for (int i = 0; i < 60 && !boxGone; ++i)
    {
        boxGone = std::none_of(m_box.begin(), m_box.end(), IsProcessRunning);
        if (!boxGone)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(boxGone) << "the box outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Signals, StartupErrorBox, ::testing::Values(SIGTERM, SIGINT, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM  ? "Terminate"
                                                : info.param == SIGINT ? "Interrupt"
                                                                       : "Kill");
                         });
} // namespace
