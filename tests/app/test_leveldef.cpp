#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file.h"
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
    void SetUp() override
    {
        char folder[4096];
        ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
        m_oldFolder = folder;
        m_folder = std::filesystem::temp_directory_path() /
                   ("orbitfall_leveldef_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder / "data");
        ASSERT_EQ(chdir(m_folder.c_str()), 0);
        m_pGame->InitGame(&m_sprites);
        m_services.m_log.clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(m_oldFolder.c_str()), 0);
        std::filesystem::remove_all(m_folder);
    }

    void Write(int level, const std::string& text)
    {
        std::ofstream out(m_folder / "data" / ("init" + std::to_string(level) + ".txt"), std::ios::binary);
        out << text;
    }

    std::string m_oldFolder;
    std::filesystem::path m_folder;
};

const char* const kLevelBlock = "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t4\r\n"
                                "\tplayerShipResFile\tdata\\parts.txt\r\n"
                                "\tplayerShipCfgFile\tdata\\ships.txt\r\n}\r\n";

TEST_F(LevelDefTest, BothPassesReadTheirBlocksWhereverTheyStand)
{
    // Asteroids before the LEVEL block, the starfield after it, another block between, and
    // no viewLag: the camera's lag becomes 0.
    Write(2, "ASTEROID_DEFS\r\n{\r\n\trock\t1\r\n}\r\nOTHER\r\n{\r\n}\r\n" + std::string(kLevelBlock) +
                 "STARFIELD\r\n{\r\n\tstars\t3\r\n}\r\n");
    m_pGame->GetCamera()->SetLag(0.7f);
    CLevelDef level;
    level.ReadLevel(2);
    EXPECT_EQ(level.GetWorldWidth(), 4096);
    EXPECT_EQ(level.GetTreeDepth(), 4);
    EXPECT_EQ(level.GetTotalAsteroidMass(), 0);
    EXPECT_FLOAT_EQ(m_pGame->GetCamera()->GetLag(), 0.0f);
    EXPECT_TRUE(m_services.m_log.empty());
    EXPECT_EQ(level.GetComponentLibrary(), nullptr);

    level.ReadContents();
    // The parts are checked as soon as they are read, before any design names them.
    const std::vector<std::string> contents = {"asteroids",           "create library",
                                               "components data\\parts.txt", "check components",
                                               "ships data\\ships.txt", "backdrop"};
    EXPECT_EQ(m_services.m_log, contents);
    EXPECT_NE(level.GetComponentLibrary(), nullptr);
}

TEST_F(LevelDefTest, TheShipDesignFileFollowsTheGame)
{
    Write(3, kLevelBlock);
    char documents[4096] = {};
    ASSERT_TRUE(GetMyDocumentsFolder(documents, sizeof documents));
    struct Case
    {
        const char* name;
        std::string saved;
        bool quick;
        bool survival;
        std::string expected;
    };
    const Case cases[] = {
        {"new game", "", false, false, "data\\ships.txt"},
        {"saved game", "save2ships.txt", false, false, std::string(documents) + "\\orbitfall\\save2ships.txt"},
        {"quick game", "save2ships.txt", true, false, "data\\quickShip.txt"},
        {"survival game", "save2ships.txt", false, true, "data\\survivalShips.txt"},
        {"both flags", "", true, true, "data\\survivalShips.txt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pGame->SetPlayerShipFile(c.saved);
        m_pGame->GetPlayState().m_quickAction = c.quick;
        m_pGame->GetPlayState().m_survival = c.survival;
        CLevelDef level;
        level.ReadLevel(3);
        level.ReadContents();
        EXPECT_EQ(level.GetShipConfigFile(), c.expected);
    }
}

TEST_F(LevelDefTest, LongNamesStayWhole)
{
    // A name as long as a value can be (256 characters), and a saved file whose full path
    // runs far past 256 characters.
    const std::string parts = "data\\" + std::string(247, 'p') + ".txt";
    ASSERT_EQ(parts.size(), 256u);
    Write(4, "LEVEL\r\n{\r\n\tworldWidth\t1024\r\n\tplayerShipResFile\t" + parts + "\r\n}\r\n");
    const std::string saved(200, 's');
    m_pGame->SetPlayerShipFile(saved);
    CLevelDef level;
    level.ReadLevel(4);
    level.ReadContents();
    EXPECT_EQ(level.GetComponentFile(), parts);
    EXPECT_TRUE(m_services.Contains("components " + parts));
    const std::string& ships = level.GetShipConfigFile();
    ASSERT_GT(ships.size(), saved.size());
    EXPECT_EQ(ships.substr(ships.size() - saved.size()), saved);
}

// The tree's depth and the world's size come from the level file: a level that cannot be
// built is refused and leaves nothing of itself behind.
TEST_F(LevelDefTest, StartLevelRefusesWorldsItCannotBuild)
{
    const struct
    {
        const char* name;
        int level;
        const char* text; // null: no file at all
    } cases[] = {
        {"depth 8 overflows the node indices", 31,
         "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t8\r\n}\r\n"},
        {"negative depth", 32, "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t-1\r\n}\r\n"},
        {"no world", 33, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.text != nullptr)
            Write(c.level, c.text);
        m_services.m_levelNumber = c.level;
        EXPECT_FALSE(m_pGame->StartLevel());
        EXPECT_EQ(m_pGame->GetGameState(), kGameStateInitialised);
        EXPECT_EQ(m_pGame->GetObjectManager(), nullptr);
        EXPECT_EQ(m_pGame->GetQuadTree(), nullptr);
        EXPECT_EQ(m_pGame->GetLevelDef(), nullptr);
        EXPECT_EQ(m_pGame->GetFlowGrid(), nullptr);
        EXPECT_EQ(m_pGame->GetHud(), nullptr);
    }

    // Depth 7 is the deepest that is built.
    Write(34, "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n\ttreeDepth\t7\r\n}\r\n");
    m_services.m_levelNumber = 34;
    ASSERT_TRUE(m_pGame->StartLevel());
    EXPECT_EQ(m_pGame->GetQuadTree()->GetDepth(), 7);
    m_pGame->EndLevel();
}

TEST_F(LevelDefTest, MissingOrBrokenFiles)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no file at all
    };
    const Case cases[] = {
        {"no file", nullptr},
        {"empty file", ""},
        {"LEVEL block that does not parse", "LEVEL\r\n{\r\n\tworldWidth\t4096\r\n"},
        {"no LEVEL block", "STUFF\r\n{\r\n\tworldWidth\t4096\r\n}\r\n"},
    };
    int level = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ++level;
        if (c.text != nullptr)
            Write(level, c.text);
        m_services.m_log.clear();
        CLevelDef def;
        def.ReadLevel(level);
        def.ReadContents();
        EXPECT_EQ(def.GetWorldWidth(), 0);
        EXPECT_EQ(def.GetTreeDepth(), 0);
        EXPECT_EQ(def.GetComponentLibrary(), nullptr);
        EXPECT_TRUE(m_services.m_log.empty());
    }

    // A block that does not parse ends the second pass: the starfield after it is not read.
    // (A block comment may stand only before a block's name, so the value line fails.)
    Write(20, std::string(kLevelBlock) + "ASTEROID_DEFS\r\n{\r\n\t/* bad */ rock\t1\r\n}\r\n" +
                  "STARFIELD\r\n{\r\n}\r\n");
    m_services.m_log.clear();
    CLevelDef def;
    def.ReadLevel(20);
    def.ReadContents();
    EXPECT_EQ(def.GetWorldWidth(), 4096);
    EXPECT_TRUE(m_services.Contains("create library"));
    EXPECT_FALSE(m_services.Contains("asteroids"));
    EXPECT_FALSE(m_services.Contains("backdrop"));
}
} // namespace
