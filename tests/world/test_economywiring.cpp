// The economy in the running game: the program's world (its zone manager) carries the real books, and the player
// ship unloading its hold at the station raises their gem stock.
#include <gtest/gtest.h>

#include "playership.h"
#include "playershipfixture.h"
#include "shiploadout.h"
#include "stationeconomy.h"
#include "worldengine.h"
#include "zonemanager.h"

namespace
{
// Uses the player ship fixture with its context pointed at its own zone manager, so a ship made
// here deposits into that manager's station economy.
class EconomyWiringTest : public CPlayerShipFixture
{
protected:
    void SetUp() override
    {
        CPlayerShipFixture::SetUp();
        // The context must name this world before any ship is created, so the ship finds these
        // books when it unloads.
        m_context.m_pZones = &m_world;
        m_pLibrary = LoadParts(FixtureParts());
        m_pLibrary->LoadShipConfigs(WriteFile("ships.txt", Design("Hex", 1, "hexHull",
                                                                  {{"GENERATOR", "cell", 0, 0},
                                                                   {"ENGINE", "drive", 1, 0},
                                                                   {"GRAVITY_BEAM", "beam", 1, 1},
                                                                   {"WEAPON_PROJECTILE_GUN", "cannon", 2, 0}},
                                                                  {3}))
                                        .c_str());
        // The economy shares the library the "Hex" design is loaded from.
        m_world.GetStationEconomy().SetComponentLibrary(m_pLibrary.get());
    }
    void TearDown() override
    {
        // The ship is destroyed before the base teardown runs, so it never outlives the state that
        // teardown clears.
        m_pShip.reset();
        CShipTest::TearDown();
    }

    CZoneManager m_world;
    std::unique_ptr<CComponentLibrary> m_pLibrary;
    std::unique_ptr<CPlayerShip> m_pShip;
};
} // namespace

TEST_F(EconomyWiringTest, TheProgramsWorldHoldsTheRealEconomyBehindItsFace)
{
    CWorldEngine world;
    EXPECT_FALSE(IsStandIn(&world));
    std::unique_ptr<CGameWorld> zones = world.CreateZoneManager();
    ASSERT_NE(zones, nullptr);
    // The generic economy face must downcast to the concrete books; a null here means it is some
    // other type.
    CStationEconomy* economy = dynamic_cast<CStationEconomy*>(&zones->GetEconomy());
    ASSERT_NE(economy, nullptr);
    // Repeated calls return one object, so every caller sees the same stock.
    EXPECT_EQ(&zones->GetEconomy(), &zones->GetEconomy());
    // The fleet face is the same books.
    EXPECT_EQ(dynamic_cast<CStationEconomy*>(&zones->GetFleet()), economy);
}

TEST_F(EconomyWiringTest, UnloadingTheShipAtTheStationRaisesTheRealGemStock)
{
    m_pShip = std::make_unique<CPlayerShip>();
    ASSERT_TRUE(m_pShip->LoadDesign("Hex", m_pLibrary.get()));
    CCargoHold& hold = m_pShip->GetLoadout()->m_cargoHold;
    hold.m_gems[0] = 10;
    hold.m_gems[2] = 3;
    // The count matches the gems held: 10 of kind 0 plus 3 of kind 2.
    hold.m_itemCount = 13;
    hold.m_unloading = true;
    CStationEconomy& economy = m_world.GetStationEconomy();
    economy.SetGemStock(0, 95);
    economy.SetGemStock(2, 40);

    // The hold holds two kinds, so two calls empty it: kind 0 gives 95 + 10, held at the cap of
    // 100, and kind 2 gives 40 + 3 = 43. The count still reaches 0 although 5 gems did not fit.
    m_pShip->DepositCargoKind();
    m_pShip->DepositCargoKind();
    EXPECT_EQ(economy.GetGemStock(0), 100);
    EXPECT_EQ(economy.GetGemStock(1), 0);
    EXPECT_EQ(economy.GetGemStock(2), 43);
    EXPECT_EQ(hold.m_itemCount, 0);
    // What the face answers is the stock the ship filled.
    EXPECT_EQ(m_world.GetEconomy().GetGemStock(2), 43);
}
