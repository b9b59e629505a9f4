// The program with the data files it reads at start-up and level load damaged one way or
// another: each missing, empty and garbage copy ends with the data error's exit code and a line
// naming the file, or the program plays on with a console line naming the file (the fallbacks
// the README lists). None ends with a signal, a hang or a silent blank screen. The files read at
// start-up are damaged under the built program run as a player runs it; those a level reads are
// read only once play begins, so the game runs in the test's own process (a child of it for the
// fatal ones), driven through its main menu into quick action as a player would. (The string
// table has its own test in test_program.cpp.)
#include "programfixture.h"

#include "appfixture.h"
#include "application.h"
#include "dataerror.h"
#include "menuflow.h"
#include "playservices.h"
#include "storystart.h"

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
};

const char* DamageName(Damage damage)
{
    return damage == Damage::Missing ? "Missing" : damage == Damage::Empty ? "Empty" : "Garbage";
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
class LevelDataTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
    }
    void TearDown() override
    {
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }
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

    // With the real audio engine (on SDL's dummy output): it is the one that reads the sounds.
    CPlayServiceFactory m_factory{nullptr, 0, true};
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
