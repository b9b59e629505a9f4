// The craft the shipped motherships let out, read from the game's own data: the zone after the
// home zone sends its own mothership, the drone carrier, and a player who comes near it meets the
// megabombs of its bay, charging out through its side bays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "blockfile.h"
#include "blocktree.h"
#include "mothershipfixture.h"

namespace
{
using ShippedCraftTest = CMothershipTest;

// The definition file of the zone's fixed resource whose mothership config is the one given; empty
// when the zones file has none.
std::string FixedMothershipFile(int32_t zone, const char* config)
{
    CBlock* zones = nullptr;
    if (!LoadBlockFile("data\\game1.txt", zones, kBlockFileMaxNestLevel))
        return "";
    std::unique_ptr<CBlock> owned(zones);
    const CBlock* record = nullptr;
    int32_t count = 0;
    if (!zones->FindBlock(("zone" + std::to_string(zone)).c_str(), record) ||
        !record->GetInt("numFixedResources", count))
        return "";
    for (int32_t i = 0; i < count; ++i)
    {
        const CBlock* resource = nullptr;
        char file[64] = {};
        char type[32] = {};
        if (!record->FindBlock(("fixedResource" + std::to_string(i)).c_str(), resource) ||
            !resource->GetString("iniFile", file, sizeof file) ||
            !resource->GetString("type", type, sizeof type) || std::string(type) != "ENEMY_MOTHERSHIP")
            continue;
        CBlock* definition = nullptr;
        char found[32] = {};
        if (!LoadBlockFile(file, definition, kBlockFileMaxNestLevel))
            continue;
        std::unique_ptr<CBlock> ownedDefinition(definition);
        if (definition->GetString("config", found, sizeof found) && std::string(found) == config)
            return file;
    }
    return "";
}
} // namespace

TEST_F(ShippedCraftTest, TheDroneCarrierOfTheZoneAfterHomeLetsOutMegabombs)
{
    const std::string carrierFile = FixedMothershipFile(1, "drone");
    ASSERT_FALSE(carrierFile.empty()) << "zone 1 has no drone carrier among its motherships";
    m_effects.m_known.insert({"alienWake", "megabombBlast"});
    m_game.m_gameTime = 10000;
    // The ship comes within the carrier's defensive range: it launches only when threatened.
    CPlayerShip& ship = MakeShip(CVector2(2000.0f, 2450.0f));
    ObjectId carrierId = 0;
    ASSERT_TRUE(m_objects.CreateObject(OBJECT_KIND_ENEMY_MOTHERSHIP, carrierId));
    auto* carrier = dynamic_cast<CEnemyMothership*>(FindGameObject(carrierId));
    ASSERT_NE(carrier, nullptr);
    carrier->GetPosition() = CVector2(2000.0f, 2000.0f);
    carrier->GetBody().m_previousPosition = carrier->GetPosition();
    carrier->Load(carrierFile.c_str());
    ASSERT_GT(carrier->GetBay().GetFightersLeft(), 0u) << "its bay was read";
    m_tree.Insert(*carrier);
    m_tree.Insert(ship);

    // Its first run: three craft, each out through a port and on its way.
    CEnemyDrone* craft = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (int32_t i = 0; i < CFighterBay::kSlotCount && craft == nullptr; ++i)
            {
                auto* drone = dynamic_cast<CEnemyDrone*>(FindGameObject(carrier->GetBay().GetSlot(i)));
                if (drone != nullptr && !drone->GetHeader().m_frozen && drone->GetHeader().m_active)
                    craft = drone;
            }
            return craft != nullptr;
        },
        500))
        << "the carrier let nothing out";
    EXPECT_EQ(craft->GetKind(), OBJECT_KIND_ENEMY_DRONE);
    EXPECT_EQ(craft->GetStateValue(), DRONE_MEGABOMB);
    // It goes off with its wide blast within 30 seconds of its launch, whatever it has reached.
    const ObjectId bomb = craft->GetId();
    ASSERT_TRUE(RunUntil([&] { return FindGameObject(bomb) == nullptr; }, 30 * 25 + 2));
    EXPECT_FALSE(Spawned("megabombBlast").empty());
}
