// The world's section of a saved game: written field by field for every zone, read back into a
// world that was reset so that it dumps the same, groups packed to the front of their node, older
// files without the later tags taken, and every damaged or edited file refused without touching
// the world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "asteroid.h"
#include "memoryfile.h"
#include "playedworld.h"
#include "savebytes.h"
#include "tempfolder.h"
#include "testgamecontext.h"
#include "worlddump.h"
#include "zonemanager.h"
#include "zonesave.h"

namespace
{
class ZoneSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        WritePlayedZonesFile("zones.txt");
        std::string problem;
        ASSERT_TRUE(m_zones.ReadZones("zones.txt", problem)) << problem;
        m_context.m_pZones = &m_zones;
    }
    void TearDown() override
    {
        m_context.m_pZones = nullptr;
        std::filesystem::current_path(m_previousFolder);
    }

    std::vector<uint8_t> Section()
    {
        CMemoryFile file;
        EXPECT_TRUE(CZoneSave::Write(m_zones, file));
        return file.GetBytes();
    }
    // Reads the bytes through the section as a load does; true when the world took them.
    bool Load(const std::vector<uint8_t>& bytes)
    {
        CMemoryFile file(bytes.data(), bytes.size());
        CWorldSaveSection section(m_zones);
        return section.ReadSection(file) && section.Commit();
    }

    CTempFolder m_folder;
    std::filesystem::path m_previousFolder;
    CTestGameContext m_context;
    CZoneManager m_zones;
};

// The size of the spawning rhythm's block with so many attack groups in its order.
size_t RhythmSize(size_t order)
{
    return 8 + 4 + 4 + 4 + 4 * order;
}

// The size of one zone's record with so many node records, groups in all and resources.
size_t ZoneRecordSize(size_t nodes, size_t groups, size_t fixed, size_t attackGroups)
{
    constexpr size_t kState = 4 + 8 + 1 + 4 + 5 + 4 + 3 + 4 + 4 + 4 + 8;
    constexpr size_t kNode = 4 + 4 + 200 * 4 + 4 + 1;
    constexpr size_t kGroup = 12 + 20 * 22;
    return kState + nodes * kNode + groups * kGroup + 4 * fixed + 4 * attackGroups;
}
} // namespace

TEST_F(ZoneSaveTest, SaveResetLoadGivesTheSameWorldWithGroupsPackedToTheFront)
{
    PlayWorld(m_zones);
    // Half-way between two slices of the node pass, the slice at node 3, the groups' order drawn.
    m_context.m_gameTime = 5000;
    m_zones.SetSpawnRhythm(CSpawnRhythm{120, 3, {1, 0}});
    const std::string before = DumpWorld(m_zones);
    const std::vector<uint8_t> bytes = Section();

    // The record's layout: names, score, zone and node, the spawning rhythm, then each zone's
    // record (the group record is 452 bytes).
    const CZoneTable& table = m_zones.GetTable();
    const size_t names = (4 + std::strlen("VEGA") + 1) + 4 + (4 + std::strlen("Before") + 1) + 8 + RhythmSize(2);
    const size_t homeNodes = static_cast<size_t>(table.GetRecord(0)->m_mapDef.GetNodeCount());
    const size_t secondNodes = static_cast<size_t>(table.GetRecord(1)->m_mapDef.GetNodeCount());
    EXPECT_EQ(bytes.size(), names + ZoneRecordSize(homeNodes, 3, 1, 2) + ZoneRecordSize(secondNodes, 0, 0, 0));

    m_zones.Reset(false);
    ASSERT_NE(DumpWorld(m_zones), before);
    EXPECT_EQ(m_zones.GetSpawnRhythm().m_slicePos, 0);
    EXPECT_TRUE(m_zones.GetSpawnRhythm().m_groupOrder.empty());
    // Loaded in a later session, whose clock stands elsewhere: the wait carries over from now.
    m_context.m_gameTime = 90000;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(DumpWorld(m_zones), before);
    const CSpawnRhythm rhythm = m_zones.GetSpawnRhythm();
    EXPECT_EQ(rhythm.m_sliceWait, 120u);
    EXPECT_EQ(rhythm.m_slicePos, 3);
    EXPECT_EQ(rhythm.m_groupOrder, (std::vector<int32_t>{1, 0}));

    const CNodeState& node = *m_zones.GetTable().GetRecord(0)->m_zoneState.GetNodeState(kPlayedGroupNode);
    for (int32_t slot = 0; slot < CNodeState::kMaxGroups; ++slot)
    {
        SCOPED_TRACE(slot);
        ASSERT_EQ(node.m_groups[static_cast<size_t>(slot)] != nullptr, slot < 3);
        if (slot < 3)
        {
            EXPECT_EQ(node.m_groups[static_cast<size_t>(slot)]->m_id, 10u + 2u * static_cast<uint32_t>(slot));
        }
    }
    // The player is back where the file says, and the node in play's records are the asteroids'.
    EXPECT_EQ(m_zones.GetCurrentZone(), 1);
    EXPECT_EQ(m_zones.GetCurrentNode(), 2);
    EXPECT_EQ(GetAsteroidSector().m_pRecords, m_zones.GetTable().GetRecord(1)->m_zoneState.GetNodeState(2)->m_records.data());
    // Saving the loaded world gives the same bytes.
    EXPECT_EQ(Section(), bytes);
}

TEST_F(ZoneSaveTest, AZoneNotYetVisitedKeepsItsStateBlockWithoutNodes)
{
    m_zones.BuildZone(0);
    const std::vector<uint8_t> bytes = Section();
    const size_t homeNodes = static_cast<size_t>(m_zones.GetTable().GetRecord(0)->m_mapDef.GetNodeCount());
    const size_t names = 5 + 4 + 5 + 8 + RhythmSize(0);
    // Zone 1's record: the clock (1 after a reset), "V_M", the state of zone index 1 with 0 nodes,
    // "V_E".
    const size_t secondAt = names + ZoneRecordSize(homeNodes, 0, 1, 0);
    ASSERT_EQ(bytes.size(), secondAt + ZoneRecordSize(0, 0, 0, 0));
    CSaveBytes expected;
    expected.UInt(1).Tag("V_M").Byte(0).Int(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Int(-1).Byte(0).Byte(0).Byte(0);
    expected.UInt(0).Int(1).Int(0).Tag("V_E");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(secondAt), bytes.end()), expected.Get());
}

// A file from before the "V_M", "V_E" and "V_S" tags: no trade flag (it keeps its reset value),
// no visited byte after each node, and the spawning rhythm starts afresh.
TEST_F(ZoneSaveTest, OlderFilesWithoutTheStateTagsAreRead)
{
    m_zones.SetSpawnRhythm(CSpawnRhythm{200, 4, {0}});
    CSaveBytes file;
    file.Str("OLD").UInt(77).Str("Old").Int(0).Int(1);
    const int32_t homeNodes = m_zones.GetTable().GetRecord(0)->m_mapDef.GetNodeCount();
    file.UInt(500).Int(1).Byte(1).Byte(0).Byte(0).Byte(1).Byte(0).Int(2).Byte(0).Byte(0).Byte(0).UInt(0).Int(0).Int(
        homeNodes);
    for (int32_t n = 0; n < homeNodes; ++n)
    {
        file.Int(n).UInt(1);
        for (int32_t r = 0; r < 200; ++r)
            file.UInt(r == 0 ? 0x00A0A005u : 0u); // a live medium rock, then nothing
        file.Int(0);
    }
    file.Int(3); // the fixed resource's count left
    file.UInt(600).Int(0).Byte(0).Byte(0).Byte(0).Byte(0).Byte(0).Int(-1).Byte(0).Byte(0).Byte(0).UInt(0).Int(
        1).Int(0);
    ASSERT_TRUE(Load(file.Get()));
    const CZoneRecord& home = *m_zones.GetTable().GetRecord(0);
    EXPECT_STREQ(m_zones.GetTable().m_pilotName, "OLD");
    EXPECT_EQ(m_zones.GetCurrentZone(), 1);
    EXPECT_EQ(home.m_timeInZone, 500u);
    EXPECT_FALSE(home.m_zoneState.m_progress.m_tradeDone);
    EXPECT_EQ(home.m_zoneState.m_progress.m_alienVisits, 1);
    EXPECT_TRUE(home.m_zoneState.m_progress.m_alienNode1Revealed);
    EXPECT_EQ(home.m_zoneState.m_progress.m_bargesToReveal, 2);
    ASSERT_EQ(home.m_zoneState.GetNodeCount(), homeNodes);
    const CNodeState& last = *home.m_zoneState.GetNodeState(homeNodes - 1);
    EXPECT_EQ(last.m_resourceValue, homeNodes - 1);
    EXPECT_TRUE(last.m_hasResources);
    EXPECT_FALSE(last.m_visited);
    EXPECT_EQ(home.m_fixedResources[0].m_remaining, 3);
    const CSpawnRhythm rhythm = m_zones.GetSpawnRhythm();
    EXPECT_EQ(rhythm.m_sliceWait, 0u);
    EXPECT_EQ(rhythm.m_slicePos, 0);
    EXPECT_TRUE(rhythm.m_groupOrder.empty());
}

// What a player can edit or a broken write can leave: each is refused and the world stays as it
// was, with nothing half-taken.
TEST_F(ZoneSaveTest, DamagedOrEditedFilesAreRefusedAndChangeNothing)
{
    PlayWorld(m_zones);
    m_zones.SetSpawnRhythm(CSpawnRhythm{100, 2, {0, 1}});
    const std::vector<uint8_t> good = Section();
    const CZoneTable& table = m_zones.GetTable();
    const size_t names = (4 + 5) + 4 + (4 + 7);
    // After the tag: the wait, the slice, the order's count and its two groups.
    const size_t rhythmAt = names + 8 + 8;
    const size_t homeAt = names + 8 + RhythmSize(2);
    // The clock, "V_M", the flags and counts up to the zone index; the node count follows.
    const size_t nodeCountAt = homeAt + 4 + 8 + 1 + 4 + 5 + 4 + 3 + 4 + 4;
    constexpr size_t kNode = 4 + 4 + 800 + 4 + 1;
    const size_t groupNodeAt = nodeCountAt + 4 + 8 + kPlayedGroupNode * kNode;
    const size_t groupCountAt = groupNodeAt + 8 + 800;
    const size_t firstMemberAt = groupCountAt + 4 + 12;
    auto edited = [&](size_t at, uint32_t value)
    {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    uint32_t nan = 0;
    const float quietNan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&nan, &quietNan, 4);
    const int32_t homeNodes = table.GetRecord(0)->m_mapDef.GetNodeCount();
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a pilot name longer than eight letters", [&] {
             CSaveBytes bytes;
             bytes.Str("NINELETTR").UInt(0).Str("x");
             return bytes.Get();
         }()},
        {"a current node outside the zone's map", edited(names, 99)},
        {"a current zone the game does not have", edited(names + 4, 2)},
        {"a node count other than the map's", edited(nodeCountAt, static_cast<uint32_t>(homeNodes - 1))},
        {"a negative node count", edited(nodeCountAt, 0xFFFFFFFFu)},
        {"six groups at a node", edited(groupCountAt, 6)},
        {"a negative group count", edited(groupCountAt, 0x80000000u)},
        {"more live records than a node holds", edited(groupNodeAt + 4, 201)},
        {"a member of a resource the zone lacks", edited(firstMemberAt, 5)},
        {"a member's place that is not a number", edited(firstMemberAt + 8, nan)},
        {"a group coming from a node the map lacks", edited(groupCountAt + 4 + 4, 500)},
        {"a wait longer than the node pass's interval", edited(rhythmAt, 251)},
        {"a slice starting before the map", edited(rhythmAt + 4, 0xFFFFFFFFu)},
        {"a slice starting past the map's end", edited(rhythmAt + 4, 500)},
        {"an order of more groups than a zone has", edited(rhythmAt + 8, 11)},
        {"a negative order count", edited(rhythmAt + 8, 0x80000000u)},
        {"an order naming a group twice", edited(rhythmAt + 16, 0)},
        {"an order naming a group past its count", edited(rhythmAt + 16, 2)},
    };
    const std::string before = DumpWorld(m_zones);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Load(c.bytes));
        EXPECT_EQ(DumpWorld(m_zones), before);
    }
    // A file cut short anywhere.
    for (size_t length = 0; length < good.size(); length += (length < 64 || good.size() - length < 64) ? 1 : 97)
    {
        SCOPED_TRACE(length);
        ASSERT_FALSE(Load(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length))));
    }
    EXPECT_EQ(DumpWorld(m_zones), before);
    EXPECT_TRUE(Load(good));
}
