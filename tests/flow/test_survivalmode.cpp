// Survival's price table and the repair's one price: what the shop shows is what it checks and
// takes, for every hull, and the upgrade ends at the top design.
#include <gtest/gtest.h>

#include "survivalmode.h"

namespace
{
TEST(SurvivalModeTest, UpgradePricesByShipLevel)
{
    const struct
    {
        int32_t level;
        int32_t price;
    } cases[] = {{0, 15}, {1, 25}, {2, 100}, {3, 200}, {4, 300}, {5, 350}, {6, 375}, {7, 0}, {8, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CSurvivalMode::GetUpgradePrice(c.level), c.price) << "level " << c.level;
}

TEST(SurvivalModeTest, RepairPriceIsHalfTheTenthItRestoresTwice)
{
    // A tenth of the hull r, restored twice over for int(hull x 0.1 x 0.5); odd tenths round
    // down in the player's favour, and the same whole number is shown, checked and paid.
    const struct
    {
        int32_t hull;
        int32_t price;
        int32_t amount;
    } cases[] = {{0, 0, 0}, {9, 0, 0}, {100, 5, 20}, {150, 7, 30}, {155, 7, 30}, {1000, 50, 200}, {-20, 0, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CSurvivalMode::GetRepairPrice(c.hull), c.price) << "hull " << c.hull;
        EXPECT_EQ(CSurvivalMode::GetRepairAmount(c.hull), c.amount) << "hull " << c.hull;
    }
}
} // namespace
