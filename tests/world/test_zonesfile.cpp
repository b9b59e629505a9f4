// The zones file: the shipped zones as the game reads them, the reader's rules for maps,
// resources and attack groups, and the files it refuses as data errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "dataerror.h"
#include "objectfactory.h"
#include "random.h"
#include "tempfolder.h"
#include "zonemanager.h"
#include "zonesfile.h"
#include "zonestext.h"

namespace
{
// Gives the readable name of an object kind for the dump. The buffer starts as "?", so the result
// stays "?" unless ObjectKindName writes over it; the 40-byte size is passed on so the name cannot
// run past the buffer.
std::string KindName(int32_t kind)
{
    char name[40] = "?";
    ObjectKindName(name, sizeof name, kind);
    return name;
}

// Writes one indented line for a resource: its label, kind name, definition file, counts, mass and
// config. " mining" is added only when the resource mines, and " undefined" only when no
// definition was found, so a healthy resource's line ends at its config.
void DumpResource(std::ostringstream& out, const std::string& name, const CZoneResource& resource)
{
    out << "  " << name << " " << KindName(resource.m_kind) << " " << resource.m_iniFile << " num "
        << resource.m_num << " world " << resource.m_maxInWorld << " game " << resource.m_maxInGame << " mass "
        << resource.m_mass << " config " << resource.m_config << (resource.m_isMining ? " mining" : "")
        << (resource.HasDefinition() ? "" : " undefined") << "\n";
}

// What the game keeps of a zones file, one line per zone, resource and attack group.
std::string DumpZones(const CZoneTable& table)
{
    // Default stream formatting is what the expected text relies on: a float such as 0.02f prints
    // as "0.02" and 300.0f as "300", with no fixed number of decimals.
    std::ostringstream out;
    for (int32_t zone = 0; zone < table.GetZoneCount(); ++zone)
    {
        const CZoneRecord& record = *table.GetRecord(zone);
        const CZoneMapDef& map = record.m_mapDef;
        // The zone's header line gives the level index, the node count and the special nodes, then
        // each node's type in node order, so a change in how the map is laid out shows up here.
        out << "zone" << zone << " level " << record.m_iniFileIdx << " nodes " << map.GetNodeCount() << " boss "
            << map.m_bossNode << " alien " << map.m_alienNode1 << " " << map.m_alienNode2 << " crew "
            << map.m_crewNode << " start " << map.m_startNode << " types";
        for (const CMapNode& node : map.m_nodes)
            out << " " << node.m_type;
        out << " links";
        // Only nodes with a link of 0 or more are listed, as "node>zone"; "16>1" reads as node 16
        // leading to zone 1. Nodes without a link print nothing.
        for (int32_t node = 0; node < map.GetNodeCount(); ++node)
            if (map.m_nodes[static_cast<size_t>(node)].m_link >= 0)
                out << " " << node << ">" << map.m_nodes[static_cast<size_t>(node)].m_link;
        out << "\n";
        // Fixed resources are labelled fixed0, fixed1 and so on, infinite ones inf0 and up, and
        // the boss follows on its own line for every zone, even though it is not counted among the
        // resources.
        for (int32_t i = 0; i < record.GetNumFixedResources(); ++i)
            DumpResource(out, "fixed" + std::to_string(i), record.m_fixedResources[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < record.GetNumInfiniteResources(); ++i)
            DumpResource(out, "inf" + std::to_string(i), record.m_infiniteResources[static_cast<size_t>(i)]);
        DumpResource(out, "boss", record.m_boss);
        for (int32_t i = 0; i < record.m_numAttckGroups; ++i)
        {
            const CAttackGroup& group = record.m_attackGroups[static_cast<size_t>(i)];
            // The wait prints as minimum+maximum in seconds, each entry as resource index "x"
            // count, and "first" is the first wait already drawn in milliseconds, which is why the
            // dump depends on the generator's seed.
            out << "  group" << i << " start " << group.m_probAtStart << " radius " << group.m_deployRadius
                << " wait " << group.m_spawnDelayS << "+" << group.m_spawnDelayMaxS << " members "
                << group.m_totalMembers << (group.m_containsMiningBarge ? " barge" : "") << " inf";
            for (int32_t e = 0; e < group.m_numInfGroups; ++e)
                out << " " << group.m_inf[static_cast<size_t>(e)].m_idx << "x" << group.m_inf[static_cast<size_t>(e)].m_num;
            out << " fixed";
            for (int32_t e = 0; e < group.m_numFixedGroups; ++e)
                out << " " << group.m_fixed[static_cast<size_t>(e)].m_idx << "x" << group.m_fixed[static_cast<size_t>(e)].m_num;
            out << " first " << group.m_delay << "\n";
        }
    }
    return out.str();
}

// Runs a test in a temporary working folder of its own, with a console that keeps what the
// reader says.
class ZonesFileTest : public ::testing::Test
{
protected:
    // The working folder is switched so that the relative "zones.txt" and the definition files
    // each test writes are the ones read. An empty temporary path fails the test before anything
    // changes.
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        // The global console is swapped for this test's own, so the reader's messages can be
        // counted afterwards; TearDown puts back both the console and the folder.
        m_previousConsole = g_pConsole;
        g_pConsole = &m_console;
    }
    void TearDown() override
    {
        g_pConsole = m_previousConsole;
        std::filesystem::current_path(m_previousFolder);
    }

    // Binary mode writes the text byte for byte with no line-ending translation. The temporary
    // stream closes at the end of the statement, so the file is complete before any read.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder.File(name), std::ios::binary) << text;
    }
    // Reads the zones into a table; the problem stays for the test to read.
    bool Read(const std::string& zones)
    {
        // Each call overwrites the same "zones.txt" and reads it into the test's table; on failure
        // the reader's message is left in m_problem.
        Write("zones.txt", zones);
        return ReadZonesFile("zones.txt", m_table, m_problem);
    }
    CTempFolder m_folder;
    std::filesystem::path m_previousFolder;
    CConsole m_console;
    CConsole* m_previousConsole = nullptr;
    CZoneTable m_table;
    std::string m_problem;
};
} // namespace

TEST(ShippedZones, LoadToTheExpectedDump)
{
    // The reader draws each attack group's first wait from the global generator, so a fixed seed
    // makes the "first" values in the expected text repeatable.
    SeedRandom(4242);
    CZoneManager manager;
    std::string problem;
    ASSERT_TRUE(manager.ReadZones(CZoneManager::kZonesFile, problem)) << problem;
    // A raw string, so the backslashes in the definition paths are compared literally, as the
    // zones file spells them.
    const char* const kExpected = R"(zone0 level 1 nodes 18 boss 1 alien 2 3 crew 15 start 13 types 1 4 7 8 2 5 0 0 0 0 0 0 0 0 0 0 1 1 links 16>1 17>2
  fixed0 ENEMY_MOTHERSHIP data\enemies\miningBarge.txt num 1 world 1 game 1 mass 90 config 2 mining
  fixed1 ENEMY_MOTHERSHIP data\enemies\minelayer.txt num 1 world 1 game 1 mass 70 config 1
  inf0 ENEMY_FIGHTER data\enemies\fighter.txt num 0 world 8 game 4 mass 4 config -1
  inf1 ENEMY_DRONE data\enemies\drone.txt num 0 world 10 game 6 mass 2 config -1
  boss STAR_BOSS data\enemies\starBoss.txt num 0 world 0 game 0 mass 300 config -1
  group0 start 0 radius 300 wait 40+60 members 4 barge inf 0x2 fixed 0x1 1x1 first 71000
  group1 start 0.02 radius 250 wait 60+120 members 5 inf 0x2 1x3 fixed first 151000
zone1 level 1 nodes 15 boss 1 alien 2 -1 crew 7 start 13 types 1 4 7 5 6 0 0 0 0 0 0 0 0 1 1 links 13>0 14>3
  fixed0 ENEMY_MOTHERSHIP data\enemies\miningBarge.txt num 2 world 1 game 1 mass 90 config 2 mining
  fixed1 ENEMY_MOTHERSHIP data\enemies\carrier.txt num 1 world 1 game 1 mass 70 config 0
  inf0 ENEMY_FIGHTER data\enemies\fighter.txt num 0 world 10 game 5 mass 4 config -1
  inf1 ENEMY_DRONE data\enemies\drone.txt num 0 world 12 game 8 mass 2 config -1
  boss DISC_BOSS data\enemies\discBoss.txt num 0 world 0 game 0 mass 500 config -1
  group0 start 0 radius 300 wait 35+60 members 4 barge inf 0x3 fixed 0x1 first 64000
  group1 start 0.03 radius 250 wait 50+100 members 6 inf 0x2 1x4 fixed first 143000
  group2 start 0.05 radius 350 wait 90+120 members 3 inf 0x2 fixed 1x1 first 209000
zone2 level 1 nodes 16 boss 1 alien 2 -1 crew 11 start 13 types 1 4 7 2 5 6 0 0 0 0 0 0 0 0 1 1 links 14>0 15>3
  fixed0 ENEMY_MOTHERSHIP data\enemies\miningBarge.txt num 3 world 1 game 1 mass 90 config 2 mining
  fixed1 ENEMY_MOTHERSHIP data\enemies\crusher.txt num 2 world 1 game 1 mass 110 config 7
  inf0 ENEMY_FIGHTER data\enemies\fighter.txt num 0 world 12 game 6 mass 4 config -1
  inf1 ENEMY_DRONE data\enemies\drone.txt num 0 world 14 game 8 mass 2 config -1
  boss TRON_BOSS data\enemies\tronBoss.txt num 0 world 0 game 0 mass 450 config -1
  group0 start 0 radius 300 wait 30+60 members 6 barge inf 0x3 1x2 fixed 0x1 first 71000
  group1 start 0.04 radius 250 wait 45+90 members 7 inf 0x3 1x4 fixed first 73000
  group2 start 0.05 radius 350 wait 80+120 members 3 inf 0x2 fixed 1x1 first 89000
zone3 level 1 nodes 17 boss 1 alien 2 -1 crew 12 start 13 types 1 4 7 2 5 0 0 0 0 0 0 0 0 0 1 1 1 links 14>1 15>2 16>4
  fixed0 ENEMY_MOTHERSHIP data\enemies\miningBarge.txt num 3 world 1 game 1 mass 90 config 2 mining
  fixed1 ENEMY_MOTHERSHIP data\enemies\crusher.txt num 2 world 1 game 1 mass 110 config 7
  fixed2 ENEMY_MOTHERSHIP data\enemies\interdictor.txt num 1 world 1 game 1 mass 80 config 8
  inf0 ENEMY_FIGHTER data\enemies\fighter.txt num 0 world 14 game 7 mass 4 config -1
  inf1 ENEMY_DRONE data\enemies\drone.txt num 0 world 16 game 10 mass 2 config -1
  boss RAIN_BOSS data\enemies\rainBoss.txt num 0 world 0 game 0 mass 500 config -1
  group0 start 0 radius 300 wait 30+50 members 5 barge inf 0x4 fixed 0x1 first 30000
  group1 start 0.04 radius 250 wait 40+80 members 8 inf 0x3 1x5 fixed first 69000
  group2 start 0.05 radius 350 wait 70+110 members 3 inf 0x2 fixed 1x1 first 107000
  group3 start 0.03 radius 350 wait 90+120 members 5 inf 1x4 fixed 2x1 first 188000
zone4 level 1 nodes 15 boss 1 alien 2 -1 crew 12 start 13 types 1 4 7 6 5 2 0 0 0 0 0 0 0 0 1 links 14>3
  fixed0 ENEMY_MOTHERSHIP data\enemies\miningBarge.txt num 3 world 1 game 1 mass 90 config 2 mining
  fixed1 ENEMY_MOTHERSHIP data\enemies\spiral.txt num 1 world 1 game 1 mass 80 config 9
  fixed2 ENEMY_MOTHERSHIP data\enemies\crusher.txt num 1 world 1 game 1 mass 110 config 7
  inf0 ENEMY_FIGHTER data\enemies\fighter.txt num 0 world 16 game 8 mass 4 config -1
  inf1 ENEMY_DRONE data\enemies\drone.txt num 0 world 18 game 10 mass 2 config -1
  boss MAGMA_BOSS data\enemies\magmaBoss.txt num 0 world 0 game 0 mass 600 config -1
  group0 start 0 radius 300 wait 25+50 members 7 barge inf 0x4 1x2 fixed 0x1 first 40000
  group1 start 0.05 radius 250 wait 35+70 members 9 inf 0x4 1x5 fixed first 75000
  group2 start 0.05 radius 350 wait 60+100 members 3 inf 0x2 fixed 1x1 first 86000
  group3 start 0.04 radius 350 wait 80+120 members 4 inf 0x3 fixed 2x1 first 150000
)";
    EXPECT_EQ(DumpZones(manager.GetTable()), kExpected);
}

TEST(ShippedZones, FirstWaitsAreDrawnInFileOrderFromTheSeededGenerator)
{
    // The same seed is given to a separate generator below, which replays the draws the reader
    // should have made.
    SeedRandom(99);
    CZoneManager manager;
    std::string problem;
    ASSERT_TRUE(manager.ReadZones(CZoneManager::kZonesFile, problem)) << problem;
    CClassicRandom expected;
    expected.Seed(99);
    int32_t groups = 0;
    // Groups are walked zone by zone and in file order, taking one draw each, which only matches
    // if the reader draws in that same order.
    for (const CZoneRecord& record : manager.GetTable().m_records)
    {
        for (int32_t i = 0; i < record.m_numAttckGroups; ++i, ++groups)
        {
            const CAttackGroup& group = record.m_attackGroups[static_cast<size_t>(i)];
            const int32_t draw = expected.Next();
            // The first wait is (draw % maximum + minimum) seconds in milliseconds; with a minimum
            // of 40 and a maximum of 60, a draw of 31 gives (31 + 40) * 1000 = 71000.
            EXPECT_EQ(group.m_delay, static_cast<uint32_t>((draw % group.m_spawnDelayMaxS + group.m_spawnDelayS) * 1000));
            EXPECT_GE(group.m_delay, static_cast<uint32_t>(group.m_spawnDelayS) * 1000u);
        }
    }
    // The shipped zones hold 2 + 3 + 3 + 4 + 4 = 16 groups, so the replay is checked against many
    // draws, not one or two.
    EXPECT_GE(groups, 10);
    // Nothing else drew from the generator while the file was read.
    EXPECT_EQ(Random(), expected.Next());
}

// The level files are looked up by relative path from the folder the test runs in, since this test
// does not switch folders.
TEST(ShippedZones, NameOnlyFilesThatAreThereAndPlayable)
{
    CZoneManager manager;
    std::string problem;
    ASSERT_TRUE(manager.ReadZones(CZoneManager::kZonesFile, problem)) << problem;
    const CZoneTable& table = manager.GetTable();
    ASSERT_EQ(table.GetZoneCount(), 5);
    // Each zone's expected boss kind, indexed by zone number.
    const int32_t bosses[] = {OBJECT_KIND_STAR_BOSS, OBJECT_KIND_DISC_BOSS, OBJECT_KIND_TRON_BOSS,
                              OBJECT_KIND_RAIN_BOSS, OBJECT_KIND_MAGMA_BOSS};
    for (int32_t zone = 0; zone < 5; ++zone)
    {
        SCOPED_TRACE(zone);
        const CZoneRecord& record = *table.GetRecord(zone);
        EXPECT_EQ(record.m_boss.m_kind, bosses[zone]);
        EXPECT_TRUE(record.m_boss.HasDefinition());
        char level[32];
        std::snprintf(level, sizeof level, "data/init%d.txt", static_cast<int>(record.m_iniFileIdx));
        EXPECT_TRUE(std::filesystem::exists(level)) << level;
        // Every zone needs at least one fixed resource that mines, in addition to all its
        // resources having definitions.
        bool barge = false;
        for (const CZoneResource& resource : record.m_fixedResources)
        {
            EXPECT_TRUE(resource.HasDefinition()) << resource.m_iniFile;
            barge = barge || resource.m_isMining;
        }
        for (const CZoneResource& resource : record.m_infiniteResources)
            EXPECT_TRUE(resource.HasDefinition()) << resource.m_iniFile;
        EXPECT_TRUE(barge);
        EXPECT_GE(record.m_numAttckGroups, 2);
        // Every transfer node but the zone's own gate leads to another zone, whose partner leads
        // back.
        for (const CMapNode& node : record.m_mapDef.m_nodes)
        {
            if (node.m_link < 0)
                continue;
            bool partner = false;
            for (const CMapNode& other : table.GetRecord(node.m_link)->m_mapDef.m_nodes)
                partner = partner || (other.m_type == MAP_NODE_TRANSFER && other.m_link == zone);
            EXPECT_TRUE(partner) << "zone " << node.m_link;
        }
    }
    // The home zone's start node must be an ordinary node, it needs at least 14 nodes so that
    // start node exists, and it must place a second alien node.
    const CZoneMapDef& home = table.GetRecord(0)->m_mapDef;
    EXPECT_EQ(home.GetNodeType(CZoneMapDef::kStartNode), MAP_NODE_NORMAL);
    EXPECT_GE(home.GetNodeCount(), 14);
    EXPECT_GE(home.m_alienNode2, 0);
}

// A zone's alien station is found through the wreck of the zone's own mothership kind (the
// minelayer at home, then the drone carrier, the crusher, the interdictor and the spiral): each
// zone must have it and send it, or its alien nodes, and the home zone's ambush with them, can
// never be reached.
TEST(ShippedZones, EveryZoneSendsItsOwnMothershipWhoseWreckShowsTheAlienStation)
{
    CZoneManager manager;
    std::string problem;
    ASSERT_TRUE(manager.ReadZones(CZoneManager::kZonesFile, problem)) << problem;
    // Indexed by zone, in the order the comment above names them.
    const int32_t own[] = {MOTHERSHIP_CONFIG_MINELAYER, MOTHERSHIP_CONFIG_DRONE, MOTHERSHIP_CONFIG_CRUSHER,
                           MOTHERSHIP_CONFIG_INTERDICTOR, MOTHERSHIP_CONFIG_SPIRAL};
    const CZoneTable& table = manager.GetTable();
    ASSERT_EQ(table.GetZoneCount(), 5);
    for (int32_t zone = 0; zone < 5; ++zone)
    {
        SCOPED_TRACE(zone);
        const CZoneRecord& record = *table.GetRecord(zone);
        int32_t resource = -1;
        // The loop keeps overwriting, so the last fixed resource with the zone's own config and a
        // count above 0 is the one whose sending is checked.
        for (size_t i = 0; i < record.m_fixedResources.size(); ++i)
            if (record.m_fixedResources[i].m_config == own[zone] && record.m_fixedResources[i].m_num > 0)
                resource = static_cast<int32_t>(i);
        ASSERT_GE(resource, 0) << "the zone has none of its own motherships";
        bool sent = false;
        // Only fixed entries are searched, since the wreck comes from a fixed resource; an entry
        // counts when it names that resource's index with a count above 0.
        for (int32_t g = 0; g < record.m_numAttckGroups; ++g)
        {
            const CAttackGroup& group = record.m_attackGroups[static_cast<size_t>(g)];
            for (int32_t e = 0; e < group.m_numFixedGroups; ++e)
            {
                const CAttackGroupEntry& entry = group.m_fixed[static_cast<size_t>(e)];
                sent = sent || (static_cast<int32_t>(entry.m_idx) == resource && entry.m_num > 0);
            }
        }
        EXPECT_TRUE(sent) << "no attack group brings the zone's own mothership";
    }
}

TEST_F(ZonesFileTest, MapsLayTheirNodesOutInTheirOrder)
{
    // crewNode counts among the normal nodes: the crew node lands 2 places after the first normal
    // node in each zone below.
    const std::string extra = "crewNode\t2\n";
    ASSERT_TRUE(Read(ZonesText({ZoneText(0, "", ZoneMapText(14, 2, 1, false, extra)),
                                ZoneText(1, "", ZoneMapText(3, 2, 1, false, extra)),
                                ZoneText(2, "", ZoneMapText(3, 2, 1, true, extra))})))
        << m_problem;
    // Zone 0 keeps room for a second alien node it does not name: a plain node at the end.
    const CZoneMapDef& home = m_table.GetRecord(0)->m_mapDef;
    // Node 0, the boss and the first alien node, one danger node, 14 normal nodes, 2 transfer
    // gates and the unnamed second alien place at the end make 3 + 1 + 14 + 2 + 1 = 21; normal
    // nodes start at 4, so the crew node is 6.
    EXPECT_EQ(home.GetNodeCount(), 4 + 14 + 2 + 1);
    EXPECT_EQ(home.m_alienNode2, -1);
    EXPECT_EQ(home.m_crewNode, 2 + 4);
    EXPECT_EQ(home.GetNodeType(3), MAP_NODE_DANGER);
    EXPECT_EQ(home.GetNodeType(20), MAP_NODE_NORMAL);
    // Another zone: node 0, the boss, the alien node, one danger node, three normal ones, two
    // transfer gates.
    const CZoneMapDef& other = m_table.GetRecord(1)->m_mapDef;
    ASSERT_EQ(other.GetNodeCount(), 9);
    const int32_t types[] = {1, 4, 7, 2, 0, 0, 0, 1, 1};
    for (int32_t node = 0; node < 9; ++node)
        EXPECT_EQ(other.GetNodeType(node), types[node]) << node;
    EXPECT_EQ(other.GetNode(0)->m_x, 0);
    EXPECT_EQ(other.GetNode(0)->m_y, 0);
    EXPECT_EQ(other.m_bossNode, 1);
    EXPECT_EQ(other.m_alienNode1, 2);
    EXPECT_EQ(other.m_crewNode, 6);
    // The start node is the fixed constant, not a node chosen from this small map.
    EXPECT_EQ(other.m_startNode, CZoneMapDef::kStartNode);
    // A zone other than 0 that names a second alien node gets a place for it.
    const CZoneMapDef& third = m_table.GetRecord(2)->m_mapDef;
    // Naming a second alien node puts it at 3, right after the first, which pushes the danger node
    // to 4, the normal nodes to 5 and the crew node to 7.
    EXPECT_EQ(third.GetNodeCount(), 10);
    EXPECT_EQ(third.m_alienNode2, 3);
    EXPECT_EQ(third.GetNodeType(3), MAP_NODE_ALIEN_2);
    EXPECT_EQ(third.m_crewNode, 2 + 5);
}

TEST_F(ZonesFileTest, PositionsAreTruncatedAndDangerKindsMapToTheirTypes)
{
    // With both alien nodes named, the boss is node 1, the alien nodes 2 and 3, the three danger
    // nodes 4 to 6, the normal nodes from 7, and the single transfer gate last.
    const std::string map = "map\n{\nnumNormalNodes\t14\nnumDangerNodes\t3\nnumTransferNodes\t1\n"
                            "boss\n{\nnode\t12.9, -7.5\n}\nalienNode1\t3000000000, -3000000000\nalienNode2\t1, 1\n"
                            "danger\n{\nn0\t1, 1, 0\nn1\t2, 2, 1\nn2\t3, 3, 2\n}\n"
                            "transfer\n{\nn0\t5, 5, 1.9\n}\n}\n";
    ASSERT_TRUE(Read(ZonesText({ZoneText(0, "", map), ZoneText(1, "", ZoneMapText(1, 1, 0))}))) << m_problem;
    const CZoneMapDef& home = m_table.GetRecord(0)->m_mapDef;
    // Positions are truncated toward zero: 12.9 becomes 12 and -7.5 becomes -7.
    EXPECT_EQ(home.GetNode(1)->m_x, 12);
    EXPECT_EQ(home.GetNode(1)->m_y, -7);
    // Far beyond the map: held at the edge rather than overflowing.
    EXPECT_EQ(home.GetNode(2)->m_x, 1000000);
    EXPECT_EQ(home.GetNode(2)->m_y, -1000000);
    // The danger blocks' third values 0, 1 and 2 pick the three danger types in that order.
    EXPECT_EQ(home.GetNodeType(4), MAP_NODE_DANGER);
    EXPECT_EQ(home.GetNodeType(5), MAP_NODE_DANGER_B);
    EXPECT_EQ(home.GetNodeType(6), MAP_NODE_GRAVITY_WELL);
    // Normal nodes without their keys stand at (0, 0).
    EXPECT_EQ(home.GetNode(7)->m_x, 0);
    const CMapNode& gate = *home.GetNode(home.GetNodeCount() - 1);
    EXPECT_EQ(gate.m_type, MAP_NODE_TRANSFER);
    // The transfer's third value 1.9 is truncated as well, giving a link to zone 1, which this
    // file has.
    EXPECT_EQ(gate.m_link, 1);
}

TEST_F(ZonesFileTest, ResourcesFindTheirDefinitionsByTheKindsName)
{
    // The resource's definition is the first block whose name starts with the kind's name in any
    // case, so "enemy_mothership_barge" is taken before the later exact "ENEMY_MOTHERSHIP" block.
    Write("ships.txt", "// An unrelated block first, then the mothership's under a longer name.\n"
                       "ENEMY_FIGHTER\n{\nmass\t3\n}\nenemy_mothership_barge\n{\nmass\t90\nconfig\tMining\n}\n"
                       "ENEMY_MOTHERSHIP\n{\nmass\t1\n}\n");
    // "ENEMY_FIGHTE" is shorter than the kind's name and is passed over; "ENEMY_FIGHTER_ACE"
    // starts with it and matches.
    Write("ace.txt", "ENEMY_FIGHTE\n{\nmass\t1\n}\nENEMY_FIGHTER_ACE\n{\nmass\t14\nconfig\tcrusher\n}\n");
    Write("carrier.txt", "ENEMY_MOTHERSHIP\n{\nmass\t70\nconfig\tdrone\n}\n");
    Write("odd.txt", "ENEMY_MOTHERSHIP\n{\nmass\t70\nconfig\tfreighter\n}\n");
    const std::string body = "numFixedResources\t4\n" + ResourceText("fixedResource0", "ENEMY_MOTHERSHIP", "ships.txt") +
                             ResourceText("fixedResource1", "ENEMY_MOTHERSHIP", "carrier.txt") +
                             ResourceText("fixedResource2", "ENEMY_MOTHERSHIP", "odd.txt") +
                             ResourceText("fixedResource3", "ENEMY_DRONE", "missing.txt") +
                             "numInfiniteResources\t2\n" + ResourceText("infResource0", "ENEMY_FIGHTER", "ace.txt") +
                             ResourceText("infResource1", "ENEMY_MOTHERSHIP", "carrier.txt");
    ASSERT_TRUE(Read(ZonesText({ZoneText(0, body)}))) << m_problem;
    const CZoneRecord& zone = *m_table.GetRecord(0);

    // Each case holds a reference into the read table, so the table must outlive the loop, which
    // it does as a member.
    const struct
    {
        const char* what;
        const CZoneResource& resource;
        int32_t mass;
        int32_t config;
        bool mining;
        bool defined;
    } kCases[] = {
        {"prefix, any case, first match; mining", zone.m_fixedResources[0], 90, MOTHERSHIP_CONFIG_MINING, true, true},
        {"drone carrier", zone.m_fixedResources[1], 70, MOTHERSHIP_CONFIG_DRONE, false, true},
        {"unknown config", zone.m_fixedResources[2], 70, -1, false, true},
        {"missing file", zone.m_fixedResources[3], 0, -1, false, false},
        {"infinite: no config read", zone.m_infiniteResources[0], 14, -1, false, true},
        {"infinite carrier", zone.m_infiniteResources[1], 70, -1, false, true},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(c.resource.m_mass, c.mass) << c.what;
        EXPECT_EQ(c.resource.m_config, c.config) << c.what;
        EXPECT_EQ(c.resource.m_isMining, c.mining) << c.what;
        EXPECT_EQ(c.resource.HasDefinition(), c.defined) << c.what;
    }
    EXPECT_EQ(zone.m_fixedResources[0].m_remaining, 1);
    EXPECT_EQ(zone.m_infiniteResources[0].m_maxInWorld, 4);
    EXPECT_EQ(zone.m_infiniteResources[0].m_maxInGame, 2);
    // The missing definition is said once, naming the zone, the resource and the file.
    int32_t said = 0;
    // Only lines naming a resource are checked, and exactly one may appear, with the zone, the
    // resource key, the kind and the file in it.
    for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
    {
        const std::string line = m_console.GetLine(i);
        if (line.find("Resource") == std::string::npos)
            continue; // the test's map names no boss file
        EXPECT_EQ(line, "zone0 fixedResource3: no ENEMY_DRONE block in \"missing.txt\"; it is never spawned");
        ++said;
    }
    EXPECT_EQ(said, 1);
    // No zone without attack groups has any.
    EXPECT_EQ(zone.m_numAttckGroups, 0);
}

TEST_F(ZonesFileTest, AttackGroupsCountTheirMembersAndTheirWaits)
{
    Write("fighter.txt", "ENEMY_FIGHTER\n{\nmass\t10\n}\n");
    const std::string group = "attckGroup0\n{\nprobAtStart\t0.25\ncontainsMiningBarge\tYES\ndeployRadius\t300\n"
                              "spawnDelayS\t30\nspawnDelayMaxS\t1\nnumInfGroups\t2\ninf0\n{\nidx\t0\nnum\t4\n}\n"
                              "inf1\n{\nidx\t0\nnum\t6\n}\nnumFixedGroups\t1\nfixed0\n{\nidx\t0\nnum\t10\n}\n}\n";
    const std::string body = "numFixedResources\t1\n" + ResourceText("fixedResource0", "ENEMY_FIGHTER", "fighter.txt") +
                             "numInfiniteResources\t1\n" + ResourceText("infResource0", "ENEMY_FIGHTER", "fighter.txt") +
                             "numAttckGroups\t1\n" + group;
    ASSERT_TRUE(Read(ZonesText({ZoneText(0, body)}))) << m_problem;
    const CAttackGroup& read = m_table.GetRecord(0)->m_attackGroups[0];
    EXPECT_FLOAT_EQ(read.m_probAtStart, 0.25f);
    EXPECT_TRUE(read.m_containsMiningBarge);
    EXPECT_FLOAT_EQ(read.m_deployRadius, 300.0f);
    EXPECT_EQ(read.m_totalMembers, 20);
    EXPECT_EQ(read.m_numInfGroups, 2);
    EXPECT_EQ(read.m_numFixedGroups, 1);
    EXPECT_EQ(read.m_fixed[0].m_num, 10);
    // A maximum of 1 leaves only the minimum.
    EXPECT_EQ(read.m_delay, 30000u);
}

TEST_F(ZonesFileTest, TheManagerKeepsItsTableWhenAFileIsRefused)
{
    CZoneManager manager;
    std::string problem;
    Write("good.txt", ZonesText({ZoneText(0), ZoneText(1, "", ZoneMapText(2, 1, 1))}));
    ASSERT_TRUE(manager.ReadZones("good.txt", problem)) << problem;
    // Eleven attack groups are over the limit of ten, so this read fails; the manager must still
    // report the two zones of the good file.
    Write("bad.txt", ZonesText({ZoneText(0, "numAttckGroups\t11\n")}));
    EXPECT_FALSE(manager.ReadZones("bad.txt", problem));
    EXPECT_EQ(manager.GetZoneCount(), 2);
}

TEST_F(ZonesFileTest, FilesTheGameCannotUseAreDataErrors)
{
    // Fourteen nodes 50 units from the gate: 14 lines of 8 dots from it, more than the map has.
    const auto CrowdedMap = [] {
        // All fourteen normal nodes stand at (50, 0) and nothing else is given, so only the dot
        // count can fail: 14 lines of 8 dots each is 112, over the 75 allowed.
        std::string text = "map\n{\nnumNormalNodes\t14\nnormal\n{\n";
        for (int i = 0; i < 14; ++i)
            text += "n" + std::to_string(i) + "\t50, 0\n";
        return text + "}\n}\n";
    };
    Write("fighter.txt", "ENEMY_FIGHTER\n{\nmass\t10\n}\n");
    const std::string resources = "numFixedResources\t1\n" +
                                  ResourceText("fixedResource0", "ENEMY_FIGHTER", "fighter.txt") +
                                  "numInfiniteResources\t1\n" +
                                  ResourceText("infResource0", "ENEMY_FIGHTER", "fighter.txt");
    // Every test group waits at least 5 seconds; the keys passed in are added inside its block.
    const auto group = [](const std::string& keys)
    { return "attckGroup0\n{\nspawnDelayS\t5\n" + keys + "}\n"; };
    // The first letter of the list name picks "numInfGroups" or "numFixedGroups"; each entry names
    // resource 0 with the given count, so its resources must exist for the count check to be
    // reached.
    const auto entries = [](const char* list, int count, int num)
    {
        std::string text = std::string("num") + (list[0] == 'i' ? "InfGroups" : "FixedGroups") + "\t" +
                           std::to_string(count) + "\n";
        for (int i = 0; i < count; ++i)
            text += list + std::to_string(i) + "\n{\nidx\t0\nnum\t" + std::to_string(num) + "\n}\n";
        return text;
    };
    // Each of the eleven groups is otherwise valid, with a maximum wait of 5, so only their number
    // is at fault.
    std::string elevenGroups = "numAttckGroups\t11\n";
    for (int i = 0; i < 11; ++i)
        elevenGroups += "attckGroup" + std::to_string(i) + "\n{\nspawnDelayMaxS\t5\n}\n";
    // Forty-eight characters, one past the 47 an "iniFile" may hold.
    const std::string longName(48, 'x');

    const struct
    {
        const char* what;
        std::string zones; // empty: no file at all
        const char* message;
    } kCases[] = {
        {"missing file", "", "^zones\\.txt: the zones file is missing or cannot be read\n"},
        {"no ZONES block", "LEVEL\n{\nworldWidth\t4096\n}\n", "^zones\\.txt: no ZONES block\n"},
        {"no zones", "ZONES\n{\nnumZones\t0\n}\n", "^zones\\.txt: ZONES: \"numZones\" below 1\n"},
        {"a zone block missing", "ZONES\n{\nnumZones\t2\n" + ZoneText(0) + "}\n",
         "^zones\\.txt: ZONES: no \"zone1\" block\n"},
        {"no map", "ZONES\n{\nnumZones\t1\nzone0\n{\niniFileIdx\t1\n}\n}\n", "^zones\\.txt: zone0 no \"map\" block\n"},
        {"negative node count", ZonesText({ZoneText(0, "", ZoneMapText(14, 1, 0).replace(6, 0, "numDangerNodes\t-1\n"))}),
         "^zones\\.txt: zone0 map: \"numDangerNodes\" below 0\n"},
        {"too many nodes", ZonesText({ZoneText(0, "", ZoneMapText(253, 0, 0))}),
         "^zones\\.txt: zone0 map: more than 256 nodes\n"},
        {"danger of no kind", ZonesText({ZoneText(0, "", ZoneMapText(14, 1, 1).replace(6, 0, "danger\n{\nn0\t1, 1, 3\n}\n"))}),
         "^zones\\.txt: zone0 map danger: \"n0\" names no danger kind \\(0, 1 or 2\\)\n"},
        {"start node missing", ZonesText({ZoneText(0, "", ZoneMapText(9, 0, 0))}),
         "^zones\\.txt: zone0 map: fewer nodes than the start node 13 needs\n"},
        {"six zones", ZonesText({ZoneText(0), ZoneText(1), ZoneText(2), ZoneText(3), ZoneText(4), ZoneText(5)}),
         "^zones\\.txt: ZONES: more than 5 zones for the zone map\n"},
        {"73 nodes", ZonesText({ZoneText(0, "", ZoneMapText(69, 0, 0))}),
         "^zones\\.txt: zone0 map: more than 72 nodes to draw\n"},
        {"too many dots", ZonesText({ZoneText(0, "", CrowdedMap())}),
         "^zones\\.txt: zone0 map: the link lines from node 0 need more than 75 dots\n"},
        {"transfer to nowhere", ZonesText({ZoneText(0, "", ZoneMapText(14, 1, 0).replace(6, 0, "transfer\n{\nn0\t1, 1, 3\n}\n"))}),
         "^zones\\.txt: zone0 map transfer: node 18 leads to a zone that does not exist\n"},
        {"resource count without its blocks", ZonesText({ZoneText(0, "numInfiniteResources\t3\n")}),
         "^zones\\.txt: zone0 no \"infResource0\" block\n"},
        {"iniFile of 48", ZonesText({ZoneText(0, "numFixedResources\t1\n" + ResourceText("fixedResource0", "ENEMY_FIGHTER", longName))}),
         "^zones\\.txt: zone0 fixedResource0: \"iniFile\" longer than 47 characters\n"},
        {"boss iniFile of 48", ZonesText({ZoneText(0, "", ZoneMapText(14, 1, 0).replace(6, 0, "boss\n{\niniFile\t" + longName + "\n}\n"))}),
         "^zones\\.txt: zone0 map boss: \"iniFile\" longer than 47 characters\n"},
        {"eleven attack groups", ZonesText({ZoneText(0, elevenGroups)}),
         "^zones\\.txt: zone0 more than 10 attack groups in \"numAttckGroups\"\n"},
        {"spawnDelayMaxS of 0", ZonesText({ZoneText(0, "numAttckGroups\t1\n" + group("spawnDelayMaxS\t0\n"))}),
         "^zones\\.txt: zone0 attckGroup0: \"spawnDelayMaxS\" of 0 or less\n"},
        {"spawnDelayMaxS below 0", ZonesText({ZoneText(0, "numAttckGroups\t1\n" + group("spawnDelayMaxS\t-4\n"))}),
         "^zones\\.txt: zone0 attckGroup0: \"spawnDelayMaxS\" of 0 or less\n"},
        {"eleven entries", ZonesText({ZoneText(0, resources + "numAttckGroups\t1\n" + group("spawnDelayMaxS\t5\n" + entries("inf", 11, 1)))}),
         "^zones\\.txt: zone0 attckGroup0: \"numInfGroups\" outside 0 to 10\n"},
        {"21 members", ZonesText({ZoneText(0, resources + "numAttckGroups\t1\n" + group("spawnDelayMaxS\t5\n" + entries("inf", 3, 7)))}),
         "^zones\\.txt: zone0 attckGroup0: more than 20 members in all\n"},
        {"members below 0", ZonesText({ZoneText(0, resources + "numAttckGroups\t1\n" + group("spawnDelayMaxS\t5\n" + entries("fixed", 1, -1)))}),
         "^zones\\.txt: zone0 attckGroup0: fixed0: \"num\" below 0\n"},
        {"entry of no resource", ZonesText({ZoneText(0, "numAttckGroups\t1\n" + group("spawnDelayMaxS\t5\n" + entries("inf", 1, 1)))}),
         "^zones\\.txt: zone0 attckGroup0: inf0: \"idx\" names no resource of the zone\n"},
        {"entry block missing", ZonesText({ZoneText(0, resources + "numAttckGroups\t1\n" + group("spawnDelayMaxS\t5\nnumFixedGroups\t1\n"))}),
         "^zones\\.txt: zone0 attckGroup0: no \"fixed0\" block\n"},
    };
    // Each case is checked in a child process that must exit with the data error code and print a
    // message matching the pattern; the ^ makes the message start the error output.
    for (const auto& c : kCases)
    {
        // The old file is removed first, so the case with empty text really has no file, and each
        // other case reads only its own text.
        std::filesystem::remove(m_folder.File("zones.txt"));
        if (!c.zones.empty())
            Write("zones.txt", c.zones);
        EXPECT_EXIT(
            {
                CZoneManager manager;
                manager.LoadZones("zones.txt");
            },
            ::testing::ExitedWithCode(kDataErrorExitCode), c.message)
            << c.what;
    }
}

TEST_F(ZonesFileTest, ExploredShareCountsVisitedNodesOfBuiltZones)
{
    CZoneManager manager;
    std::string problem;
    Write("zones.txt", ZonesText({ZoneText(0, "", ZoneMapText(14, 1, 1)), ZoneText(1, "", ZoneMapText(4, 1, 0, false))}));
    ASSERT_TRUE(manager.ReadZones("zones.txt", problem)) << problem;
    int32_t current = -1;
    // 20 + 8 nodes, none visited, zone 1 never built.
    EXPECT_EQ(manager.GetExploredPercent(current), 0);
    EXPECT_EQ(current, 0);
    manager.BuildZone(0);
    CZoneState& home = manager.GetTable().GetRecord(0)->m_zoneState;
    for (int32_t node : {0, 3, 7})
        home.GetNodeState(node)->m_visited = true;
    // Shares are whole percents rounded down: 3 visited of 28 nodes in all is 10.7, giving 10, and
    // 3 of the current zone's 20 gives 15.
    EXPECT_EQ(manager.GetExploredPercent(current), 10); // 3 / 28 = 10.7
    EXPECT_EQ(current, 15);                             // 3 / 20
    // Zone 1 was never built and has no visits, so the whole share stays 10 while the current
    // zone's share falls to 0.
    manager.SetCurrentZone(1);
    EXPECT_EQ(manager.GetExploredPercent(current), 10);
    EXPECT_EQ(current, 0);
}

TEST(MothershipConfigs, NamesGiveTheirConfigurations)
{
    const struct
    {
        const char* name;
        int32_t config;
    } kCases[] = {
        {"drone", 0}, {"minelayer", 1}, {"mining", 2}, {"starboss", 3}, {"crusher", 7},
        {"interdictor", 8}, {"spiral", 9}, {"MINING", 2}, {"Spiral", 9}, {"min", -1},
        {"miningx", -1}, {"", -1}, {"rainboss", -1},
    };
    // Only whole names match, in any case; a prefix such as "min", extra letters as in "miningx",
    // an empty name and a null pointer all give -1.
    for (const auto& c : kCases)
        EXPECT_EQ(MothershipConfigFromName(c.name), c.config) << c.name;
    EXPECT_EQ(MothershipConfigFromName(nullptr), -1);
}
