// The program with its data damaged the way a hostile or careless hand damages it: counts past
// anything a file can mean, file names that lead out of the game's data (absolute, through "..",
// to a drive), files cut short or grown large, pictures that claim to be huge. Each row names the
// file that must be named: in the data error's line (exit 2) for what the game cannot go on
// without, or in a console line for what it plays on without. No run hangs, every run ends
// promptly on SIGTERM, and none changes a file of the player's.
//
// The files read at start-up are damaged under the built program, run as a player runs it; rows
// the game plays on through share one run. The enemy file a level reads is read only once play
// begins, so that row runs the game in the test's own process (a child of it, which the data error
// ends), driven through its main menu into quick action as a player would.
#include "programfixture.h"

#include "appfixture.h"
#include "application.h"
#include "damagedfiles.h"
#include "dataerror.h"
#include "game.h"
#include "gameobject.h"
#include "menuflow.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playservices.h"

#include <csignal>
#include <functional>
#include <sstream>

namespace
{
// One damaged file: the file (below the folder holding data/), what is done to it, and what the
// line naming it says.
struct CHostileRow
{
    const char* m_file;
    std::function<bool(const fs::path&)> m_damage;
    const char* m_said;
};

std::function<bool(const fs::path&)> Value(const char* key, const char* value)
{
    return [key, value](const fs::path& file) { return SetBlockValue(file, key, value); };
}

std::function<bool(const fs::path&)> Garbage()
{
    return [](const fs::path& file)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "garbage \x01\x02\x03 where a picture should be\n";
        return true;
    };
}

// A glyph file's count (its first line of digits alone) made 2147483647.
bool HugeGlyphCount(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string glyphs = text.str();
    for (size_t line = 0; line < glyphs.size(); line = glyphs.find('\n', line) + 1)
    {
        const size_t end = glyphs.find_first_of("\r\n", line);
        if (end == std::string::npos || end == line || glyphs.find_first_not_of("0123456789", line) != end)
        {
            if (glyphs.find('\n', line) == std::string::npos)
                break;
            continue;
        }
        glyphs.replace(line, end - line, kHugeCount);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << glyphs;
        return true;
    }
    return false;
}

// Damage the game plays on through, all in one run: each file is named, with what is wrong.
const CHostileRow kPlayOnRows[] = {
    {"data/effect.txt", Value("effect1", kOutsideAbsolute), "names \"/etc/passwd\", outside the game's data"},
    {"data/effect.txt", Value("effect2", kOutsideParent), "outside the game's data"},
    {"data/effect.txt", Value("effect8", "data\\effects\\nothere.txt"), ""},
    {"data/effects/warps.txt", [](const fs::path& file) { return CutShort(file, 0.3); }, "do not parse"},
    {"data/effects/explosions.txt", Value("spriteFile", kOutsideParent), "outside the game's data"},
    {"data/effects/beams.txt", Value("textureFile", kOutsideAbsolute), "names \"/etc/passwd\", outside"},
    {"data/effects/ship.txt", Value("sfxName", kOutsideDrive), "names \"C:\\Windows\\win.ini\", outside"},
    {"data/chat/ingame53.txt", Value("0", kOutsideAbsolute), "picture 0 names \"/etc/passwd\", outside"},
    {"data/gui/defaultSkin.skin", Value("default_select", kOutsideParent), "outside the game's data"},
    {"data/gui/defaultSkin.skin", Value("font1", kOutsideDrive), "names \"C:\\Windows\\win.ini\", outside"},
    {"data/game1.txt", Value("iniFile", kOutsideAbsolute), "names \"/etc/passwd\", outside the game's data"},
    {"data/game1.txt", Value("spriteFile", kOutsideParent), "names \"..\\..\\..\\"},
    {"data/targas/smallwhite.tga", Garbage(), "cannot be read as a Targa image"},
    {"data/gui/uifont2.txt", HugeGlyphCount, "numChars 2147483647 is more than the 65536 character codes"},
    {"data/effects/station.txt", [](const fs::path& file) { return GrowTo(file, 50u << 20); }, "larger than"},
};

// Damage the game plays on through in a run of its own: a count past anything the effect list can
// mean refuses the whole list before any entry of it is read, so beside it the entries damaged in
// the run above would go unread.
const CHostileRow kPlayOnOwnRunRows[] = {
    {"data/effect.txt", Value("numEffects", kHugeCount), "numEffects 2147483647 is outside 0 to 232"},
};

// Damage that ends the run as a data error naming the file (and the count past its limit).
const CHostileRow kFatalRows[] = {
    {"data/gui/defaultSkin.skin", Value("systemfont", kOutsideParent), "systemfont names"},
    {"data/gui/system_font.txt", HugeGlyphCount,
     "numChars 2147483647 is more than the 65536 character codes"},
    {"data/gui/system_font000.tga", [](const fs::path& file) { return WriteHugeTarga(file, 8192, 8192); },
     "the image is 8192 x 8192 pixels, more than 4096 on a side"},
};

// The fatal rows' names, in the table's order.
std::string FatalRowName(size_t row)
{
    const char* const kNames[] = {"SkinSystemFontOutside", "GlyphCountHuge", "FontPageHuge"};
    static_assert(std::size(kNames) == std::size(kFatalRows), "every fatal row is named");
    return kNames[row];
}

// A console or stderr line that names the file and says what the row says.
bool SaysOfFile(const std::string& text, const std::string& file, const std::string& said)
{
    const std::string name = file.substr(file.find_last_of('/') + 1);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.find(name) != std::string::npos && line.find(said) != std::string::npos)
            return true;
    return false;
}

// Files of the player's a run must leave as they are: a saved game and the hall of fame, as bytes
// the game would refuse to read as either.
void SeedPlayerFiles(const fs::path& userFolder)
{
    fs::create_directories(userFolder / "data" / "saves");
    std::ofstream(userFolder / "data" / "saves" / "save0zone.bin", std::ios::binary)
        << "a player's saved game";
    std::ofstream(userFolder / "data" / "saves" / "save0ships.txt", std::ios::binary) << "a player's ships";
    std::ofstream(userFolder / "data" / "records.bin", std::ios::binary) << "a player's records";
}

class HostileDataTest : public CProgramFixture
{
  protected:
    void SetUp() override
    {
        CProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_userFolder = m_dataHome / "Orbitfall";
        SeedPlayerFiles(m_userFolder);
    }

    void Damage(const CHostileRow& row)
    {
        EXPECT_TRUE(row.m_damage(m_folder / "bin" / row.m_file)) << row.m_file << " was not damaged";
    }

    // Starts the program, waits until the log says the text, then sends SIGTERM: the program must
    // end within the seconds given. Its exit code, or -1 when it had to be killed.
    int RunUntilTerminated(const std::string& text, int seconds)
    {
        const pid_t pid = Start({}, "stderr.txt");
        const bool reached = WaitForLog(text, 90);
        EXPECT_TRUE(reached) << Read(m_folder / "bin" / "console.log");
        kill(pid, SIGTERM);
        return Wait(pid, seconds);
    }

    // Damages the rows' files and runs the game on them until SIGTERM, sent while the damaged
    // files are read: the game ends within seconds, as a quit does, having named every file with
    // what is wrong, and changes no file of the player's. What the console and stderr said.
    template <size_t N> std::string PlayOnThrough(const CHostileRow (&rows)[N])
    {
        for (const CHostileRow& row : rows)
            Damage(row);
        const auto before = SnapshotFolder(m_userFolder / "data");
        EXPECT_EQ(RunUntilTerminated("data\\effect.txt", 20), 0) << Read(m_folder / "stderr.txt");
        // The key map is written at every end of the game, as the player left it; nothing else is.
        auto after = SnapshotFolder(m_userFolder / "data");
        after.erase("keymap.dat");
        const std::string said = Read(m_folder / "bin" / "console.log") + Read(m_folder / "stderr.txt");
        for (const CHostileRow& row : rows)
            EXPECT_TRUE(SaysOfFile(said, row.m_file, row.m_said)) << row.m_file << ": " << row.m_said;
        EXPECT_EQ(after, before);
        return said;
    }

    fs::path m_userFolder;
};

class FatalHostileFile : public HostileDataTest, public ::testing::WithParamInterface<size_t>
{
};
} // namespace

// In each run the game plays on through, SIGTERM comes while the damaged files are read (a count
// of 2147483647 once kept the game reading its effect list for good, deaf to it): the game ends
// within seconds, as a quit does. The rest of start-up, a few seconds under the sanitizers on a
// busy machine, runs first, since the quit is heard once the message loop runs, so every file of
// its table is read.
TEST_F(HostileDataTest, TheGamePlaysOnNamingEachDamagedFileEndsOnSigtermAndChangesNoFileOfThePlayers)
{
    const std::string said = PlayOnThrough(kPlayOnRows);
    // The missing file an entry names is named too.
    EXPECT_TRUE(SaysOfFile(said, "nothere.txt", "missing"));
}

TEST_F(HostileDataTest, TheGamePlaysOnNamingADamagedFileThatNeedsARunOfItsOwnAndEndsOnSigterm)
{
    PlayOnThrough(kPlayOnOwnRunRows);
}

TEST_P(FatalHostileFile, EndsTheRunWithOneLineNamingItAndChangesNoFileOfThePlayers)
{
    const CHostileRow& row = kFatalRows[GetParam()];
    Damage(row);
    const auto before = SnapshotFolder(m_dataHome);
    EXPECT_EQ(Run({}), kDataErrorExitCode) << Read(m_folder / "stderr.txt");
    const std::string err = Read(m_folder / "stderr.txt");
    EXPECT_TRUE(SaysOfFile(err, row.m_file, "")) << err;
    const std::string log = Read(m_folder / "bin" / "console.log");
    EXPECT_TRUE(SaysOfFile(log, row.m_file, row.m_said)) << log;
    EXPECT_EQ(SnapshotFolder(m_dataHome), before);
}

INSTANTIATE_TEST_SUITE_P(Damaged, FatalHostileFile, ::testing::Range(size_t{0}, std::size(kFatalRows)),
                         [](const ::testing::TestParamInfo<size_t>& info)
                         { return FatalRowName(info.param); });

namespace
{
// The game in this process with the services the program wires, in a working folder of its own
// holding a copy of the built data.
class HostileLevelTest : public CShellTestWithFactory<CPlayServiceFactory>
{
};
} // namespace

// An enemy's definition is read when the enemy comes into play, long after its file: a data error
// then still names that file, not "(data file not named)".
TEST_F(HostileLevelTest, AnEnemyFileWithoutItsRootCircleIsNamedWhenTheEnemyComesIntoPlay)
{
    const std::string file = "data/enemies/miningBarge.txt";
    ASSERT_TRUE(ReplaceInBlockFile(m_folder + "/" + file, "rootCircle", "circle"));
    SeedPlayerFiles(m_folder + "/Orbitfall");
    const auto before = SnapshotFolder(m_folder + "/Orbitfall");
    // The barge comes with the first of the zone's groups to reach quick action's node.
    const auto bargeCame = []
    {
        CObjectManager* objects = GetGame() != nullptr ? GetGame()->GetObjectManager() : nullptr;
        bool wrapped = false;
        for (CGameObject* object = objects != nullptr ? objects->GetFirstObject(nullptr) : nullptr;
             object != nullptr && !wrapped; object = objects->GetNextObject(wrapped))
            if (object->GetKind() == OBJECT_KIND_ENEMY_MOTHERSHIP)
                return true;
        return false;
    };
    EXPECT_EXIT(
        {
            if (AppStartup() && ShowMainMenu() && StartQuickActionFromMenu() &&
                RunFramesUntil(bargeCame, 25 * 60))
                std::fprintf(stderr, "the barge came\n");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(kDataErrorExitCode),
        "data\\\\enemies\\\\miningBarge\\.txt: collision shapes without a \"rootCircle\"");
    EXPECT_EQ(SnapshotFolder(m_folder + "/Orbitfall"), before);
}
