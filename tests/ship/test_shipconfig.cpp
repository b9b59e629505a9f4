// One ship design: how a SHIP_CONFIG block fills it, and the operations the loadout and the
// construction screens use on it.
#include "shipfixture.h"

#include "hulldef.h"

namespace
{
class ShipConfigTest : public CShipTest
{
protected:
    // The design read from one block, over the fixture's parts.
    const CShipConfig* Read(const std::string& block)
    {
        m_pLibrary = LoadParts(FixtureParts());
        m_pLibrary->LoadShipConfigs(WriteFile("ships.txt", block).c_str());
        return m_pLibrary->GetShipConfig(2);
    }
    // Links every pod record to the hull slot at its cell, as a loadout does.
    void LinkSlots(CShipConfig& config)
    {
        const CHullDef* hull = config.GetHullDef();
        for (int32_t i = 0; i < config.m_numPods; ++i)
        {
            for (const CHullSlot& slot : hull->m_slots)
            {
                if (slot.m_position == config.m_pods[i].m_topLeft)
                    config.m_pods[i].m_pHullSlot = &slot;
            }
        }
    }

    std::unique_ptr<CComponentLibrary> m_pLibrary;
};

TEST_F(ShipConfigTest, EveryHullSlotGetsARecord)
{
    // Only the filled pods are listed; a TWO_HORIZ laser covers (1, 0) and (2, 0).
    const CShipConfig* config = Read(Design("Miner", 2, "hexHull",
                                            {{"ENGINE", "drive", 0, 0}, {"WEAPON_LASER", "laser", 1, 0}}));
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->m_numPods, 6);
    EXPECT_EQ(config->m_pods[0].m_type, COMPONENT_ENGINE);
    EXPECT_EQ(config->m_pods[1].m_type, COMPONENT_WEAPON_LASER);
    // Then the uncovered slots in slot order, the one under the laser's right cell among them.
    const CVector2 empties[] = {{0, 1}, {1, 1}, {2, 0}, {2, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(config->m_pods[2 + i].m_topLeft, empties[i]) << i;
        EXPECT_EQ(config->m_pods[2 + i].m_type, COMPONENT_NONE) << i;
        EXPECT_EQ(config->m_pods[2 + i].m_definition, 0) << i;
    }
    EXPECT_EQ(config->GetPodIndexAtCell(CVector2(2, 0)), 4);
    EXPECT_EQ(config->GetPodIndexAtCell(CVector2(5, 5)), -1);
    EXPECT_EQ(config->GetTotalMass(), 30);
}

TEST_F(ShipConfigTest, ADesignWithARecordPerSlotGetsNoEmptyRecords)
{
    // Six records, though two share a cell and (2, 1) is uncovered.
    const CShipConfig* config =
        Read(Design("Full", 2, "hexHull",
                    {{"ENGINE", "drive", 0, 0}, {"NONE", "", 0, 0}, {"NONE", "", 0, 1}, {"NONE", "", 1, 0},
                     {"NONE", "", 1, 1}, {"NONE", "", 2, 0}}));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_numPods, 6);
    EXPECT_EQ(config->GetPodIndexAtCell(CVector2(2, 1)), -1);
}

TEST_F(ShipConfigTest, UnknownIdentsSelectTheFirstDefinition)
{
    const CShipConfig* config = Read(Design("Odd", 2, "noSuchHull",
                                            {{"GENERATOR", "noSuchCell", 0, 0}, {"GENERATOR", "weakCell", 0, 1}}));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_hull, 0);
    EXPECT_EQ(config->m_pods[0].m_definition, 0);
    EXPECT_EQ(config->m_pods[1].m_definition, 1);
}

TEST_F(ShipConfigTest, WeaponGroups)
{
    ASSERT_NE(Read(Design("Gunner", 2, "hexHull",
                          {{"WEAPON_PROJECTILE_GUN", "cannon", 1, 0}, {"WEAPON_PROJECTILE_GUN", "cannon", 1, 1},
                           {"WEAPON_MISSILE", "rack", 2, 0}},
                          {0}, {1, 2})),
              nullptr);
    CShipConfig& config = *m_pLibrary->GetShipConfig(2);
    EXPECT_TRUE(config.IsInWeaponGroup(1, 0));
    EXPECT_TRUE(config.IsInWeaponGroup(2, 1));
    // Any group but 1 is group 2.
    EXPECT_TRUE(config.IsInWeaponGroup(3, 2));
    EXPECT_FALSE(config.IsInWeaponGroup(1, 2));

    // Moving a pod of group 2 to group 1 puts it at the end; doing it again changes nothing.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(config.AddToWeaponGroup(1, CVector2(1, 1)));
        ASSERT_EQ(config.m_weaponGroup1.m_count, 2);
        EXPECT_EQ(config.m_weaponGroup1.m_items[1], 1);
        ASSERT_EQ(config.m_weaponGroup2.m_count, 1);
        EXPECT_EQ(config.m_weaponGroup2.m_items[0], 2);
    }
    // No pod at the cell: refused.
    EXPECT_FALSE(config.AddToWeaponGroup(2, CVector2(7, 7)));

    // Removing takes the pod out of the first group that holds it; a cell without a pod
    // changes nothing.
    config.RemoveFromWeaponGroups(9, 9);
    EXPECT_EQ(config.m_weaponGroup1.m_count, 2);
    config.RemoveFromWeaponGroups(1, 0);
    ASSERT_EQ(config.m_weaponGroup1.m_count, 1);
    EXPECT_EQ(config.m_weaponGroup1.m_items[0], 1);
    EXPECT_EQ(config.m_weaponGroup2.m_count, 1);
}

TEST_F(ShipConfigTest, AFullGroupRefusesAndThePodKeepsItsGroup)
{
    std::vector<CPodSpec> pods;
    std::vector<int> group;
    for (int i = 0; i < 13; ++i)
    {
        pods.push_back({"WEAPON_PROJECTILE_GUN", "cannon", i % 10, i / 10});
        if (i < 12)
            group.push_back(i);
    }
    ASSERT_NE(Read(Design("Wall", 2, "bigHull", pods, group, {12})), nullptr);
    CShipConfig& config = *m_pLibrary->GetShipConfig(2);
    EXPECT_FALSE(config.AddToWeaponGroup(1, CVector2(2, 1)));
    EXPECT_EQ(config.m_weaponGroup1.m_count, 12);
    ASSERT_EQ(config.m_weaponGroup2.m_count, 1);
    EXPECT_EQ(config.m_weaponGroup2.m_items[0], 12);
    // A pod already in the full group stays where it is.
    EXPECT_TRUE(config.AddToWeaponGroup(1, CVector2(3, 0)));
    EXPECT_EQ(config.m_weaponGroup1.m_count, 12);
}

TEST_F(ShipConfigTest, LaunchOffsets)
{
    // hexHull: column 0 internal, the others external with offset (10 x column, 10 x row).
    ASSERT_NE(Read(Design("Laser", 2, "hexHull",
                          {{"WEAPON_LASER", "laser", 0, 0}, {"WEAPON_PROJECTILE_GUN", "cannon", 1, 1}})),
              nullptr);
    CShipConfig& config = *m_pLibrary->GetShipConfig(2);
    LinkSlots(config);
    // A laser whose left cell is internal fires from the slot one column to its right.
    CVector2 offset;
    config.GetLaunchOffset(CVector2(0, 0), offset);
    EXPECT_EQ(offset, CVector2(10, 0));
    config.GetLaunchOffset(CVector2(1, 1), offset);
    EXPECT_EQ(offset, CVector2(10, 10));

    // With no external slot to the right the caller's offset stays.
    ASSERT_NE(Read(Design("Inner", 2, "hexHull", {{"WEAPON_LASER", "laser", 0, 0}})), nullptr);
    CShipConfig& inner = *m_pLibrary->GetShipConfig(2);
    LinkSlots(inner);
    inner.m_pods[inner.GetPodIndexAtCell(CVector2(1, 0))].m_pHullSlot = &inner.GetHullDef()->m_slots[0];
    CVector2 zero;
    inner.GetLaunchOffset(CVector2(0, 0), zero);
    EXPECT_EQ(zero, CVector2(0, 0));
}

TEST_F(ShipConfigTest, TheEngineIsTheLastEnginePod)
{
    ASSERT_NE(Read(Design("Twin", 2, "hexHull",
                          {{"ENGINE", "drive", 1, 0}, {"GENERATOR", "cell", 0, 0}, {"ENGINE", "drive", 1, 1}})),
              nullptr);
    EXPECT_EQ(m_pLibrary->GetShipConfig(2)->GetEnginePodIndex(), 2);
    ASSERT_NE(Read(Design("Glider", 2, "hexHull", {{"GENERATOR", "cell", 0, 0}})), nullptr);
    EXPECT_EQ(m_pLibrary->GetShipConfig(2)->GetEnginePodIndex(), -1);
}
} // namespace
