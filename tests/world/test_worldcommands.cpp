// The world's console commands: each reaches the running game's zones with the arguments it
// takes, and does nothing with an argument that does not parse or names what is not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "standins.h"
#include "testgamecontext.h"
#include "worldcommands.h"

namespace
{
// A world of five zones with ten turret definitions that writes down what the commands do.
class CRecordingWorld final : public CStandInGameWorld, public CWorldCommandTarget
{
public:
    class CFleet final : public CStandInFleet
    {
    public:
        CStationTurretSlot* GetTurretSlot(int32_t slot) override
        {
            return slot >= 0 && slot < kStationTurretSlotCount ? &m_slots[slot] : nullptr;
        }
        int32_t GetTurretDefinitionCount() override { return 10; }
        CStationTurretSlot m_slots[kStationTurretSlotCount];
    };

    CGameFleet& GetFleet() override { return m_fleet; }
    int32_t GetZoneCount() override { return 5; }
    int32_t GetCurrentZone() override { return m_current; }
    CZoneProgress* GetZoneProgress(int32_t zone) override
    {
        return zone >= 0 && zone < 5 ? &m_progress[zone] : nullptr;
    }
    void SetCurrentZone(int32_t zone) override
    {
        m_current = zone;
        m_log.push_back("zone " + std::to_string(zone));
    }
    void BuildZone(int32_t zone) override { m_log.push_back("build zone " + std::to_string(zone)); }
    void MarkZonePlayedThrough(int32_t zone, bool passedOn) override
    {
        m_log.push_back("played zone " + std::to_string(zone) + (passedOn ? " passed on" : ""));
    }

    CFleet m_fleet;
    CZoneProgress m_progress[5];
    int32_t m_current = 0;
    std::vector<std::string> m_log;
};

class WorldCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_context.m_pZones = &m_world;
        RegisterWorldCommands(m_console);
    }
    CTestGameContext m_context;
    CRecordingWorld m_world;
    CConsole m_console;
};
} // namespace

TEST_F(WorldCommandTest, SkipZonePlaysEveryZoneUpToTheOneItNames)
{
    const struct
    {
        const char* m_line;
        std::vector<std::string> m_calls;
    } kCases[] = {
        {"/skipzone 0", {"zone 0", "build zone 0", "played zone 0"}},
        {"/skipzone 2",
         {"zone 0", "build zone 0", "played zone 0 passed on", "zone 1", "build zone 1", "played zone 1 passed on",
          "zone 2", "build zone 2", "played zone 2"}},
        {"/skipzone 5", {}},
        {"/skipzone -1", {}},
        {"/skipzone", {}},
        {"/skipzone yes", {}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_line);
        m_world.m_log.clear();
        m_console.RunLine(c.m_line);
        EXPECT_EQ(m_world.m_log, c.m_calls);
    }
}

// Slot 0 gets 2N + 1, the others 2N, all built with their weapon flags kept; pairs beyond the
// table of ten are refused.
TEST_F(WorldCommandTest, FitStationFitsTheFiveSlots)
{
    m_world.m_fleet.m_slots[2].m_weapon = true;
    const struct
    {
        const char* m_line;
        uint32_t m_first;
        uint32_t m_others;
    } kCases[] = {
        {"/fitstation 3", 7, 6},
        {"/fitstation 4", 9, 8},
        {"/fitstation 5", 9, 8},
        {"/fitstation -1", 9, 8},
        {"/fitstation 1073741824", 9, 8},
        {"/fitstation", 9, 8},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_line);
        m_console.RunLine(c.m_line);
        const CStationTurretSlot* slots = m_world.m_fleet.m_slots;
        EXPECT_EQ(slots[0].m_definition, c.m_first);
        for (int32_t slot = 1; slot < kStationTurretSlotCount; ++slot)
            EXPECT_EQ(slots[slot].m_definition, c.m_others) << slot;
        for (int32_t slot = 0; slot < kStationTurretSlotCount; ++slot)
            EXPECT_TRUE(slots[slot].m_built) << slot;
        EXPECT_TRUE(slots[2].m_weapon);
        EXPECT_FALSE(slots[1].m_weapon);
    }
}

TEST_F(WorldCommandTest, ShowBossRevealsTheCurrentZonesBossNodeAndLeavesItsBossThere)
{
    m_world.m_current = 3;
    m_console.RunLine("/showboss");
    for (int32_t zone = 0; zone < 5; ++zone)
    {
        EXPECT_EQ(m_world.m_progress[zone].m_bossNodeRevealed, zone == 3) << zone;
        EXPECT_FALSE(m_world.m_progress[zone].m_cleared) << zone;
    }
}

// The stand-in world is no command target: "/skipzone" leaves it alone, while "/showboss" reveals
// the boss node of the one zone whose progress it keeps. The commands stand in their order.
TEST_F(WorldCommandTest, TheStandInWorldTakesOnlyWhatItKeeps)
{
    CStandInGameWorld standIn;
    m_context.m_pZones = &standIn;
    m_console.RunLine("/skipzone 0");
    EXPECT_FALSE(standIn.GetZoneProgress(0)->m_cleared);
    m_console.RunLine("/showboss");
    EXPECT_TRUE(standIn.GetZoneProgress(0)->m_bossNodeRevealed);

    m_console.RunLine("/listfuncs");
    ASSERT_GE(m_console.GetNumLines(), 3);
    const int32_t last = m_console.GetNumLines() - 1;
    EXPECT_STREQ(m_console.GetLine(last - 2), "Function - /skipzone");
    EXPECT_STREQ(m_console.GetLine(last - 1), "Function - /fitstation");
    EXPECT_STREQ(m_console.GetLine(last), "Function - /showboss");
}
