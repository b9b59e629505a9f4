/*
 * Tests the two reading passes of CLevelDef over level files written to data/initN.txt.
 * ReadLevel(n) reads only the LEVEL block: world width, tree depth and the camera lag, and the
 * names of the component and ships files. ReadContents then reads the other blocks and files, and
 * the test doubles record each step in m_services.m_log. Any refusal leaves a message in
 * GetProblem and the file it concerns in GetProblemFile, and StartLevel turns that into an exit
 * with kDataErrorExitCode. The fixture works inside a temporary folder whose data subfolder holds
 * the files the level blocks name.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file.h"
#include "dataerror.h"
#include "game.h"
#include "gametestdoubles.h"
#include "leveldef.h"
#include "quadtree.h"

namespace
{
// Level files written into a data folder of a temporary working folder.
class LevelDefTest : public ::testing::Test, public CGameFixtureBase
{
protected:
    // The old working folder is kept so TearDown can return to it, and the process id keeps this
    // folder apart from other processes running the same tests.
    void SetUp() override
    {
        char folder[4096];
        ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
        m_oldFolder = folder;
        m_folder = std::filesystem::temp_directory_path() /
                   ("orbitfall_leveldef_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder / "data");
        // From here on, the level's relative names such as data\parts.txt are looked up under this
        // folder.
        ASSERT_EQ(chdir(m_folder.c_str()), 0);
        // The files the level blocks below name: the level reads them only once it has seen
        // that they can be used.
        WriteData("parts.txt", "SHIP_COMPONENT\r\n{\r\n}\r\n");
        for (const char* ships : {"ships.txt", "quickShip.txt", "survivalShips.txt"})
            WriteData(ships, kDesign);
        // The game is set up only after the data files exist, and the log is cleared so each
        // test's expected log holds nothing but its own reads.
        m_pGame->InitGame(&m_sprites);
        m_services.m_log.clear();
    }
    // Leaves the temporary folder before removing it, with every init and data file the test
    // wrote.
    void TearDown() override
    {
        EXPECT_EQ(chdir(m_oldFolder.c_str()), 0);
        std::filesystem::remove_all(m_folder);
    }

    // Level n becomes data/initN.txt, which the problem messages name as data\initN.txt.
    void Write(int level, const std::string& text)
    {
        WriteData("init" + std::to_string(level) + ".txt", text);
    }
    void WriteData(const std::string& name, const std::string& text)
    {
        std::ofstream out(m_folder / "data" / name, std::ios::binary);
        out << text;
    }

    // A ships file with a single SHIP_CONFIG block, enough for the check that a ships file holds a
    // design.
    static constexpr const char* kDesign = "SHIP_CONFIG\r\n{\r\n\tident\tDuo\r\n}\r\n";

    std::string m_oldFolder;
    std::filesystem::path m_folder;
};

// 4096 is the widest world accepted and depth 4 lies inside 0 to 7, as the error cases below show.
// Both file names point at files SetUp wrote, and every line ends in CRLF like the game's data.
const char* const kLevelBlock = "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t4\r\n"
                                "\tplayerShipResFile\tdata\\parts.txt\r\n"
                                "\tplayerShipCfgFile\tdata\\ships.txt\r\n}\r\n";

TEST_F(LevelDefTest, BothPassesReadTheirBlocksWhereverTheyStand)
{
    // Asteroids before the LEVEL block, the starfield after it, another block between, and
    // no viewLag: the camera's lag becomes 0.
    Write(2, "ASTEROID_DEFS\r\n{\r\n\trock\t1\r\n}\r\nOTHER\r\n{\r\n}\r\n" + std::string(kLevelBlock) +
                 "STARFIELD\r\n{\r\n\tstars\t3\r\n}\r\n");
    // A nonzero lag is set first, so reading 0 afterwards proves the first pass wrote the default
    // rather than leaving the old value.
    m_pGame->GetCamera()->SetLag(0.7f);
    CLevelDef level;
    level.ReadLevel(2);
    EXPECT_EQ(level.GetWorldWidth(), 4096);
    EXPECT_EQ(level.GetTreeDepth(), 4);
    // The ASTEROID_DEFS block stands first in the file, yet its mass is still 0: the first pass
    // skips it.
    EXPECT_EQ(level.GetTotalAsteroidMass(), 0);
    EXPECT_FLOAT_EQ(m_pGame->GetCamera()->GetLag(), 0.0f);
    // The first pass reads no data files and builds no component library; both wait for
    // ReadContents.
    EXPECT_TRUE(m_services.m_log.empty());
    EXPECT_EQ(level.GetComponentLibrary(), nullptr);

    level.ReadContents();
    // The parts are checked as soon as they are read, before any design names them.
    const std::vector<std::string> contents = {"asteroids",           "create library",
                                               "components data\\parts.txt", "check components",
                                               "ships data\\ships.txt", "backdrop"};
    // The OTHER block leaves no entry, and the starfield after the LEVEL block is still reached as
    // the backdrop.
    EXPECT_EQ(m_services.m_log, contents);
    EXPECT_NE(level.GetComponentLibrary(), nullptr);
}

TEST_F(LevelDefTest, TheShipDesignFileFollowsTheGame)
{
    Write(3, kLevelBlock);
    // The saved ship design lives in the orbitfall subfolder of the documents folder, not in the
    // game's data folder.
    char documents[4096] = {};
    ASSERT_TRUE(GetMyDocumentsFolder(documents, sizeof documents));
    const std::filesystem::path saved = std::filesystem::path(documents) / "orbitfall" / "save2ships.txt";
    std::filesystem::create_directories(saved.parent_path());
    std::ofstream(saved, std::ios::binary) << kDesign;
    struct Case
    {
        const char* name;
        std::string saved;
        bool quick;
        bool survival;
        std::string expected;
    };
    // A saved file is used only in a plain game. Quick action and survival each take their own
    // data file, and survival wins when both flags are set.
    const Case cases[] = {
        {"new game", "", false, false, "data\\ships.txt"},
        // The user folder's file as it is on disk.
        {"saved game", "save2ships.txt", false, false, saved.string()},
        {"quick game", "save2ships.txt", true, false, "data\\quickShip.txt"},
        {"survival game", "save2ships.txt", false, true, "data\\survivalShips.txt"},
        {"both flags", "", true, true, "data\\survivalShips.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case sets all three inputs and reads with a new CLevelDef, so nothing carries over
        // from the previous case.
        m_pGame->SetPlayerShipFile(c.saved);
        m_pGame->GetPlayState().m_quickAction = c.quick;
        m_pGame->GetPlayState().m_survival = c.survival;
        CLevelDef level;
        level.ReadLevel(3);
        level.ReadContents();
        EXPECT_EQ(level.GetShipConfigFile(), c.expected);
    }
    std::filesystem::remove(saved);
}

// Each kind of game refuses a ships file that leaves it without a design it flies: every game
// starts in slot 1, a campaign's pilot escapes in slot 0, and survival's shop sells slots 2 to 7.
TEST_F(LevelDefTest, AShipsFileWithoutADesignTheGameFliesIsNamedWithTheSlot)
{
    // As the cases read, bit n of the buildable mask makes slot n buildable. 0xFE has bits 1 to 7
    // but not 0, so a campaign fails on slot 0 while survival passes. 0x7E also lacks bit 7, so
    // survival reports slot 7. With 0x00, survival reports slot 1 first.
    Write(5, kLevelBlock);
    struct Case
    {
        const char* name;
        bool quick;
        bool survival;
        uint32_t buildable;
        std::string problem; // empty: the level reads
    };
    const Case cases[] = {
        {"campaign with its pod and first ship", false, false, 0x03, ""},
        {"campaign without the escape pod", false, false, 0xFE, "no SHIP_CONFIG a ship can be built from in storage slot 0"},
        {"campaign without its first ship", false, false, 0x01, "no SHIP_CONFIG a ship can be built from in storage slot 1"},
        {"quick action needs only its ship", true, false, 0x02, ""},
        {"quick action without its ship", true, false, 0x01, "no SHIP_CONFIG a ship can be built from in storage slot 1"},
        {"survival with every level", false, true, 0xFE, ""},
        {"survival without its top level", false, true, 0x7E, "no SHIP_CONFIG a ship can be built from in storage slot 7"},
        {"survival without any design", false, true, 0x00, "no SHIP_CONFIG a ship can be built from in storage slot 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pGame->GetPlayState().m_quickAction = c.quick;
        m_pGame->GetPlayState().m_survival = c.survival;
        m_services.m_buildableDesigns = c.buildable;
        CLevelDef level;
        // The designs are checked only in the second pass, so the first pass succeeds in every
        // case.
        ASSERT_TRUE(level.ReadLevel(5));
        EXPECT_EQ(level.ReadContents(), c.problem.empty());
        EXPECT_EQ(level.GetProblem(), c.problem);
        // A design problem is charged to the ships file the level chose, not to the level file.
        if (!c.problem.empty())
            EXPECT_EQ(level.GetProblemFile(), level.GetShipConfigFile());
    }
    // Returns the play state to a plain campaign after the last case.
    m_pGame->GetPlayState().m_quickAction = false;
    m_pGame->GetPlayState().m_survival = false;
}

TEST_F(LevelDefTest, LongNamesStayWhole)
{
    // A name as long as a value can be (256 characters), and a saved file whose full path
    // runs far past 256 characters.
    const std::string parts = "data\\" + std::string(247, 'p') + ".txt";
    // "data\" is 5 characters and ".txt" 4, so 5 + 247 + 4 = 256.
    ASSERT_EQ(parts.size(), 256u);
    Write(4, "LEVEL\r\n{\r\n\tworldWidth\t1024\r\n\tplayerShipResFile\t" + parts + "\r\n}\r\n");
    // Dropping the 5-character "data\" prefix writes the file under its bare name inside the data
    // folder.
    WriteData(parts.substr(5), "SHIP_COMPONENT\r\n{\r\n}\r\n");
    // A 200-character name, so the full path under the documents folder runs well past 256
    // characters.
    const std::string saved(200, 's');
    char documents[4096] = {};
    ASSERT_TRUE(GetMyDocumentsFolder(documents, sizeof documents));
    const std::filesystem::path savedPath = std::filesystem::path(documents) / "orbitfall" / saved;
    std::filesystem::create_directories(savedPath.parent_path());
    std::ofstream(savedPath, std::ios::binary) << kDesign;
    m_pGame->SetPlayerShipFile(saved);
    CLevelDef level;
    level.ReadLevel(4);
    level.ReadContents();
    EXPECT_EQ(level.GetComponentFile(), parts);
    EXPECT_TRUE(m_services.Contains("components " + parts));
    const std::string& ships = level.GetShipConfigFile();
    // The ships file is the full path, longer than the saved name, and ends with that name uncut.
    ASSERT_GT(ships.size(), saved.size());
    EXPECT_EQ(ships.substr(ships.size() - saved.size()), saved);
    std::filesystem::remove(savedPath);
}

// A level the game cannot build or read ends the run as a data error naming the file, never as
// a level that quietly does not start (which left the player in front of an empty screen).
TEST_F(LevelDefTest, BrokenLevelsAreNamedWithWhatIsWrong)
{
    // Stands in the text column for a case with no level file at all.
    const std::string kNoFile = "(no file)";
    const std::string ok = "\tworldWidth\t4096\r\n\ttreeDepth\t4\r\n";
    struct Case
    {
        const char* name;
        std::string text; // kNoFile: no file at all
        std::string problemFile;
        std::string problem;
        bool firstPass; // the first pass already refuses it
    };
    const std::string level = "data\\init11.txt";
    // Cases with firstPass true fail in ReadLevel. The others pass ReadLevel and fail in
    // ReadContents. A path problem is charged to the level file, while a missing or empty named
    // file is charged to that file itself.
    const Case cases[] = {
        {"no file", kNoFile, level, "missing", true},
        {"empty file", "", level, "empty", true},
        {"LEVEL block that does not parse", "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n", level,
         "the LEVEL block does not parse", true},
        {"no LEVEL block", "STUFF\r\n{\r\n\tworldWidth\t4096\r\n}\r\n", level, "no LEVEL block", true},
        {"depth 8 overflows the node indices", "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t8\r\n}\r\n", level,
         "treeDepth 8 is outside 0 to 7", true},
        {"negative depth", "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t-1\r\n}\r\n", level,
         "treeDepth -1 is outside 0 to 7", true},
        {"no world", "LEVEL\r\n{\r\n\ttreeDepth\t4\r\n}\r\n", level, "worldWidth 0 is outside 1 to 4096", true},
        {"world too wide for the stored nodes", "LEVEL\r\n{\r\n\tworldWidth\t4097\r\n}\r\n", level,
         "worldWidth 4097 is outside 1 to 4096", true},
        {"no component file", ("LEVEL\r\n{\r\n" + ok + "}\r\n"), level, "no playerShipResFile", false},
        {"absolute component file", ("LEVEL\r\n{\r\n" + ok + "\tplayerShipResFile\t/etc/passwd\r\n}\r\n"), level,
         "playerShipResFile names \"/etc/passwd\", outside the game's data (only relative paths without \"..\" or a drive are followed)", false},
        {"component file above the game", ("LEVEL\r\n{\r\n" + ok + "\tplayerShipResFile\tdata\\..\\..\\parts.txt\r\n}\r\n"),
         level, "playerShipResFile names \"data\\..\\..\\parts.txt\", outside the game's data (only relative paths without \"..\" or a drive are followed)",
         false},
        {"missing component file", ("LEVEL\r\n{\r\n" + ok + "\tplayerShipResFile\tdata\\none.txt\r\n}\r\n"),
         "data\\none.txt", "missing", false},
        {"absolute ships file",
         ("LEVEL\r\n{\r\n" + ok + "\tplayerShipResFile\tdata\\parts.txt\r\n\tplayerShipCfgFile\t/etc/passwd\r\n}\r\n"),
         level, "playerShipCfgFile names \"/etc/passwd\", outside the game's data (only relative paths without \"..\" or a drive are followed)", false},
        {"empty ships file",
         ("LEVEL\r\n{\r\n" + ok + "\tplayerShipResFile\tdata\\parts.txt\r\n\tplayerShipCfgFile\tdata\\empty.txt\r\n}\r\n"),
         "data\\empty.txt", "empty", false},
        {"ships file without a design",
         ("LEVEL\r\n{\r\n" + ok + "\tplayerShipResFile\tdata\\parts.txt\r\n\tplayerShipCfgFile\tdata\\parts.txt\r\n}\r\n"),
         "data\\parts.txt", "no SHIP_CONFIG block", false},
        {"asteroid definitions cut short",
         ("ASTEROID_DEFS\r\n{\r\n\t/* bad */ rock\t1\r\n}\r\n" + std::string(kLevelBlock)), level,
         "the ASTEROID_DEFS block does not parse", false},
    };
    // The file named by the empty ships file case.
    WriteData("empty.txt", "");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The level file is removed on every loop, so the no-file case never finds one left by
        // another case.
        std::filesystem::remove(m_folder / "data" / "init11.txt");
        if (c.text != kNoFile)
            Write(11, c.text);
        CLevelDef def;
        const bool first = def.ReadLevel(11);
        EXPECT_EQ(first, !c.firstPass);
        // The second pass runs only when the first one succeeds; either way the case must end in
        // failure.
        const bool second = first && def.ReadContents();
        EXPECT_FALSE(second);
        EXPECT_EQ(def.GetProblemFile(), c.problemFile);
        EXPECT_EQ(def.GetProblem(), c.problem);
    }
}

// The game ends such a level with the data error's exit code and one line naming the file.
TEST_F(LevelDefTest, StartLevelEndsTheRunOnABrokenLevel)
{
    // In the expected output, "\\\\" matches one backslash and "\\." a literal dot, so the line is
    // data\init31.txt followed by the problem.
    Write(31, "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t8\r\n}\r\n");
    m_services.m_levelNumber = 31;
    EXPECT_EXIT(m_pGame->StartLevel(), ::testing::ExitedWithCode(kDataErrorExitCode),
                "data\\\\init31\\.txt: treeDepth 8 is outside 0 to 7\n");
    // No file was written for level 32, so it is reported as missing.
    m_services.m_levelNumber = 32;
    EXPECT_EXIT(m_pGame->StartLevel(), ::testing::ExitedWithCode(kDataErrorExitCode),
                "data\\\\init32\\.txt: missing\n");

    // Depth 7 is the deepest that is built.
    Write(34, "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t7\r\n\tplayerShipResFile\tdata\\parts.txt\r\n"
              "\tplayerShipCfgFile\tdata\\ships.txt\r\n}\r\n");
    m_services.m_levelNumber = 34;
    // Depth 7, the upper end of the accepted range, builds a tree of that depth. EndLevel then
    // clears it away again.
    ASSERT_TRUE(m_pGame->StartLevel());
    EXPECT_EQ(m_pGame->GetQuadTree()->GetDepth(), 7);
    m_pGame->EndLevel();
}

TEST_F(LevelDefTest, ABlockThatDoesNotParseIsNamedAndNothingAfterItIsRead)
{
    // A block comment may stand only before a block's name, so the value line fails and the
    // starfield after it is never read.
    Write(20, std::string(kLevelBlock) + "ASTEROID_DEFS\r\n{\r\n\t/* bad */ rock\t1\r\n}\r\n" +
                  "STARFIELD\r\n{\r\n}\r\n");
    m_services.m_log.clear();
    CLevelDef def;
    // The LEVEL block comes first and parses, so the first pass succeeds.
    ASSERT_TRUE(def.ReadLevel(20));
    EXPECT_FALSE(def.ReadContents());
    EXPECT_EQ(def.GetWorldWidth(), 4096);
    // The library is made, but the asteroid block fails to parse before its definitions are
    // logged, and the read stops before the starfield.
    EXPECT_TRUE(m_services.Contains("create library"));
    EXPECT_FALSE(m_services.Contains("asteroids"));
    EXPECT_FALSE(m_services.Contains("backdrop"));
}
} // namespace
