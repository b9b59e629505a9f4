// The program run as a player runs it, with the data files it reads at start-up and level load
// damaged one way or another: each missing, empty and garbage copy ends with the data error's
// exit code and a line naming the file, or the program plays on with a console line naming the
// file (the fallbacks the README lists). None ends with a signal, a hang or a silent blank
// screen. (The string table has its own test in test_program.cpp.)
#include "programfixture.h"

#include "dataerror.h"

#include <cctype>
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

// Files the game cannot go on without: each ends the run as a data error naming it.
const char* const kFatalFiles[] = {
    "data/gui/defaultSkin.skin", "data/gui/defaultSkin.tga",       "data/gui/system_font.txt",
    "data/gui/system_font000.tga", "data/init1.txt",               "data/components.txt",
    "data/playerShips.txt",        "data/sprites/asteroids/rocksmalla.spr",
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

class ProgramDataTest : public CProgramFixture
{
protected:
    void Damage(const std::string& file, ::Damage damage)
    {
        const fs::path path = m_folder / "bin" / file;
        fs::remove(path);
        if (damage == ::Damage::Empty)
            std::ofstream(path, std::ios::binary).flush();
        else if (damage == ::Damage::Garbage)
            std::ofstream(path, std::ios::binary) << "garbage \x01\x02\x03 where data should be\n";
    }

    // A console or stderr line that names the file and says what is wrong with it.
    static bool NamesTheFile(const std::string& text, const std::string& file)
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
};

class FatalDataFile : public ProgramDataTest, public ::testing::WithParamInterface<std::tuple<const char*, Damage>>
{
};

class FallbackDataFiles : public ProgramDataTest, public ::testing::WithParamInterface<std::tuple<size_t, Damage>>
{
};
} // namespace

TEST_P(FatalDataFile, EndsTheRunWithOneLineNamingIt)
{
    const std::string file = std::get<0>(GetParam());
    Damage(file, std::get<1>(GetParam()));
    // Without the logo, which would only delay the level (it is logged and skipped).
    fs::remove(m_folder / "bin" / "data" / "animations" / "logo" / "logo.cas");
    EXPECT_EQ(Run({}), kDataErrorExitCode) << Read(m_folder / "stderr.txt");
    const std::string err = Read(m_folder / "stderr.txt");
    EXPECT_TRUE(NamesTheFile(err, file)) << err;
    EXPECT_TRUE(NamesTheFile(Read(m_folder / "bin" / "console.log"), file));
    EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
}

TEST_P(FallbackDataFiles, PlayOnAndSayWhichFileIsWrong)
{
    const std::vector<const char*>& files = kFallbackGroups[std::get<0>(GetParam())];
    const ::Damage damage = std::get<1>(GetParam());
    for (const char* file : files)
        Damage(file, damage);
    const pid_t pid = Start({}, "run.txt");
    // The level starts and the ship flies: no hang, no blank screen waiting for a key.
    const bool playing = WaitForLog("Quick start: level 1", 90);
    const std::string log = Read(m_folder / "bin" / "console.log");
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(Wait(pid, 30), 0) << Read(m_folder / "run.txt");
    ASSERT_TRUE(playing) << log;
    const std::string said = Read(m_folder / "run.txt") + log;
    for (const char* file : files)
    {
        if (damage == ::Damage::Missing && QuietWhenMissing(file))
            continue;
        EXPECT_TRUE(NamesTheFile(said, file)) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Damaged, FatalDataFile,
                         ::testing::Combine(::testing::ValuesIn(kFatalFiles),
                                            ::testing::Values(Damage::Missing, Damage::Empty, Damage::Garbage)),
                         [](const ::testing::TestParamInfo<FatalDataFile::ParamType>& info) {
                             std::string name = BaseName(std::get<0>(info.param));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + "_" + DamageName(std::get<1>(info.param));
                         });

INSTANTIATE_TEST_SUITE_P(Damaged, FallbackDataFiles,
                         ::testing::Combine(::testing::Values(size_t{0}, size_t{1}),
                                            ::testing::Values(Damage::Missing, Damage::Empty, Damage::Garbage)),
                         [](const ::testing::TestParamInfo<FallbackDataFiles::ParamType>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "Group" : "ListsAndLogo") + "_" +
                                    DamageName(std::get<1>(info.param));
                         });
