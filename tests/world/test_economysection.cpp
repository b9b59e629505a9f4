// The economy's section of a saved game: its bytes, field by field; reading it back; the older
// versions without the research tags; and what the reader refuses, leaving the economy as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "economyfixture.h"
#include "pendingsalvage.h"

namespace
{
// Where the fields lie in the section.
constexpr size_t kGemsAt = 8;
constexpr size_t kCurrentSlotAt = 28;
constexpr size_t kFleetAt = 32;
constexpr size_t kTurretsAt = 100;
constexpr size_t kStoresAt = 130;
constexpr size_t kCategoriesAt = 1105;
constexpr size_t kUpgradeHistoryAt = 2644;
constexpr size_t kUpgradeProjectAt = 6648;
constexpr size_t kManufactureProjectAt = 10677;
constexpr size_t kCardAt = 10710;

// A new game's research as the section stores it: available, level, limit, costs 1 to 5.
struct CCategoryRow
{
    uint8_t available;
    int32_t level;
    int32_t limit;
    float costs[5][3];
};
// clang-format off
const CCategoryRow kNewGameRows[19] = {
    {0, 0, 0, {}},
    {1, 1, 3, {{25, 7, 3}, {50, 15, 7}, {75, 25, 12}}},
    {1, 1, 3, {{25, 7, 3}, {50, 15, 7}, {75, 25, 12}}},
    {1, 1, 3, {{25, 7, 3}, {75, 30, 15}, {100, 50, 25}}},
    {1, 1, 3, {{25, 7, 3}, {50, 25, 12}, {100, 50, 25}}},
    {1, 1, 2, {{50, 25, 12}, {100, 50, 25}}},
    {0, 0, 0, {}},
    {1, 3, 4, {{50, 0, 0}, {100, 50, 25}, {150, 75, 40}, {200, 100, 60}}},
    {1, 1, 2, {{50, 25, 12}, {100, 50, 25}}},
    {0, 1, 3, {{50, 0, 0}, {100, 50, 25}, {150, 75, 40}}},
    {0, 1, 2, {{75, 50, 25}, {100, 75, 50}}},
    {1, 1, 5, {{25, 12, 6}, {50, 25, 12}, {75, 50, 25}, {100, 75, 50}, {125, 100, 75}}},
    {0, 1, 2, {{75, 25, 0}, {100, 50, 25}}},
    {0, 1, 3, {{75, 50, 25}, {100, 75, 50}, {150, 100, 75}}},
    {0, 1, 3, {{50, 25, 12}, {75, 50, 25}, {100, 75, 50}}},
    {1, 1, 0, {}},
    {0, 1, 0, {}},
    {1, 1, 0, {}},
    {1, 1, 1, {{25, 12, 8}}},
};
// clang-format on

// What the engines' upgrade paid in its one recorded step: 1.32 very rare, as the arithmetic
// of the paying step comes to it.
float PaidVeryRare()
{
    return 3.0f - (3.0f - 4.0f * 0.33f);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

class EconomySectionTest : public CEconomyTest
{
protected:
    // A game under way: stock, crew, fleet records, the station, turrets, stores, a running
    // upgrade with one paid step, and a record card.
    void FillGame(CStationEconomy& economy)
    {
        economy.SetNewGameDefaults();
        for (int32_t kind = 0; kind < 3; ++kind)
            economy.SetGemStock(kind, 100);
        ASSERT_TRUE(economy.StartUpgrade(COMPONENT_ENGINE, 1000));
        economy.GetUpgradeProject().m_rate = 4;
        economy.UpdateProjects(11000);
        economy.SetGemStock(0, 10);
        economy.SetGemStock(1, 20);
        economy.SetGemStock(2, 30);
        economy.AddCrew(2, 1);
        ASSERT_TRUE(economy.SetCurrentShipSlot(3));
        const int32_t hulls[5] = {20, 15, 20, 18, 7};
        for (int32_t i = 0; i < 5; ++i)
            *economy.GetShipSlotHull(i) = hulls[i];
        economy.GetShipSlotRecord(1)->m_kills = 2;
        economy.GetShipSlotRecord(1)->m_flightTime = 5000;
        economy.GetShipSlotRecord(3)->m_kills = 5;
        economy.GetShipSlotRecord(3)->m_flightTime = 64000;
        economy.SetStationHealth(400, 500);
        *economy.GetTurretSlot(0) = CStationTurretSlot{1, true, true};
        *economy.GetTurretSlot(3) = CStationTurretSlot{0, true, false};
        economy.AddToStores(COMPONENT_ENGINE, 0);
        economy.AddToStores(COMPONENT_ENGINE, 0);
        economy.AddToStores(COMPONENT_HULL, 2);
        economy.GetCard().SetPilotName("Ace");
        economy.GetCard().m_score = 1234;
        economy.GetCard().m_difficulty = 2;
    }

    // The section of that game as its layout says, for 19 categories (tag "V4e"), 18 ("V14") or
    // 17 (no tag); before 19 the turret slots have no kind byte. A card without "DMH" ends in
    // its one difficulty byte.
    static std::vector<uint8_t> Expected(int32_t categories = 19, bool cardTag = true)
    {
        CSaveBytes b;
        if (categories == 19)
            b.Tag("V4e");
        else if (categories == 18)
            b.Tag("V14");
        b.Int(10).Int(20).Int(30).Int(7).Int(1).Int(3);
        const int32_t hulls[5] = {20, 15, 20, 18, 7};
        const int32_t kills[5] = {0, 2, 0, 5, 0};
        const uint32_t flight[5] = {0, 5000, 0, 64000, 0};
        for (int32_t i = 0; i < 5; ++i)
            b.Int(hulls[i]).Int(kills[i]).UInt(flight[i]);
        b.Int(500).Int(400);
        for (int32_t k = 0; k < 5; ++k)
        {
            b.UInt(k == 0 ? 1 : 0).Byte(k == 0 || k == 3 ? 1 : 0);
            if (categories == 19)
                b.Byte(k == 3 ? 0 : 1);
        }
        for (int32_t i = 0; i < 75; ++i)
        {
            if (i == 73)
                b.UInt(2).UInt(COMPONENT_HULL).UInt(1).Byte(1);
            else if (i == 74)
                b.UInt(0).UInt(COMPONENT_ENGINE).UInt(2).Byte(1);
            else
                b.UInt(0).UInt(0).UInt(0).Byte(0);
        }
        for (int32_t i = 0; i < categories; ++i)
        {
            const CCategoryRow& row = kNewGameRows[i];
            b.Int(row.level).Int(row.limit).Byte(row.available);
            const bool priced = row.level != 0;
            b.Vec3(priced ? 1.0f : 0.0f, 0, 0);
            for (const auto& cost : row.costs)
                b.Vec3(cost[0], cost[1], cost[2]);
        }
        // The upgrade's history: the start and one paid step, the rest unused.
        b.Int(2).UInt(1000).Vec3(0, 0, 0).UInt(11000).Vec3(1, 0, PaidVeryRare());
        for (int32_t i = 2; i < 250; ++i)
            b.UInt(0).Vec3(0, 0, 0);
        b.Vec3(24, 7, 3.0f - PaidVeryRare()).Int(4).Int(COMPONENT_ENGINE).UInt(1000).Byte(0);
        b.Int(0);
        for (int32_t i = 0; i < 250; ++i)
            b.UInt(0).Vec3(0, 0, 0);
        b.Vec3(0, 0, 0).Int(0).Int(0).Int(0).Int(0).UInt(0).Byte(0);
        // The card: research levels and reserved words unset, the counts, the score, the pilot,
        // the best designs (ranked as the section is written: slot 3's five kills), the
        // difficulty.
        for (int32_t i = 0; i < 10; ++i)
            b.Int(-1);
        b.Int(0).Int(0).Int(0).Int(0).Int(0).Int(0).UInt(1234).UInt(0).UInt(0).Str("Ace");
        b.Str("Bravo").Int(5).Int(1).UInt(64000);
        for (int32_t i = 1; i < 5; ++i)
            b.Str("").Int(0).Int(0).UInt(0);
        if (cardTag)
            b.Tag("DMH").Int(2);
        else
            b.Byte(1);
        return b.Get();
    }
};
} // namespace

TEST_F(EconomySectionTest, TheSectionIsWrittenFieldByFieldWithTheCardAtItsEnd)
{
    FillGame(Economy());
    const std::vector<uint8_t> bytes = SectionBytes(Economy());
    const std::vector<uint8_t> expected = Expected();
    ASSERT_EQ(bytes.size(), expected.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], expected[i]) << "byte " << i;
    // The layout's own sizes: everything before the card is fixed.
    EXPECT_EQ(kCardAt, 8u + 24 + 5 * 12 + 8 + 5 * 6 + 75 * 13 + 19 * 81 + 4004 + 25 + 4004 + 33);
    EXPECT_EQ(bytes.size() - kCardAt, 76u + 8 + 22 + 4 * 17 + 12);
}

TEST_F(EconomySectionTest, ASavedGameReadsBackWithTheUnsavedFleetSlotsGivenTheirHulls)
{
    FillGame(Economy());
    const std::vector<uint8_t> bytes = SectionBytes(Economy());

    CStationEconomy loaded;
    loaded.SetComponentLibrary(m_pLibrary.get());
    CShipConfig lost(m_pLibrary.get());
    lost.m_numPods = 1;
    lost.m_pods[0].m_type = COMPONENT_BOMB;
    QueueSalvageRewards(lost);
    uint32_t position = 0;
    ASSERT_TRUE(ReadSectionBytes(loaded, bytes, &position));
    EXPECT_EQ(position, bytes.size());
    EXPECT_EQ(SectionBytes(loaded), bytes);
    EXPECT_EQ(loaded.GetGemStock(2), 30);
    EXPECT_EQ(loaded.GetCurrentShipSlot(), 3);
    EXPECT_EQ(loaded.GetCard().GetPilotName(), "Ace");
    EXPECT_EQ(loaded.GetUpgradeProject().m_start, 1000u);
    // Slots 5 and 6 hold designs on the 20-health hull; slot 7 is empty.
    EXPECT_EQ(*loaded.GetShipSlotHull(5), 20);
    EXPECT_EQ(*loaded.GetShipSlotHull(6), 20);
    EXPECT_EQ(*loaded.GetShipSlotHull(7), 0);
    // The lost ship's parts belong to the game that was left.
    EXPECT_EQ(g_pendingSalvage.GetCount(), 0);
    // The loaded upgrade goes on paying where it stopped.
    loaded.SetGemStock(0, 100);
    loaded.SetGemStock(2, 100);
    loaded.UpdateProjects(21000);
    EXPECT_EQ(loaded.GetUpgradeHistory().GetCount(), 3);

    // A stored hull below 1 comes back as 1.
    std::vector<uint8_t> broken = bytes;
    Put32(broken, kFleetAt + 4 * 12, 0);
    ASSERT_TRUE(ReadSectionBytes(loaded, broken));
    EXPECT_EQ(*loaded.GetShipSlotHull(4), 1);
}

TEST_F(EconomySectionTest, OlderSectionsReadWithTheirFewerCategoriesAndPresets)
{
    struct
    {
        int32_t categories;
        bool cardTag;
        int32_t difficulty;
    } const cases[] = {{17, false, 2}, {18, true, 2}, {19, false, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.categories);
        CStationEconomy loaded;
        loaded.SetComponentLibrary(m_pLibrary.get());
        // What the file does not hold keeps its presets, whatever the economy held before.
        loaded.GetCategory(COMPONENT_CARGO)->m_level = 4;
        loaded.GetCategory(COMPONENT_STATION_VAC)->m_limit = 3;
        const std::vector<uint8_t> bytes = Expected(c.categories, c.cardTag);
        uint32_t position = 0;
        ASSERT_TRUE(ReadSectionBytes(loaded, bytes, &position));
        EXPECT_EQ(position, bytes.size());
        EXPECT_EQ(loaded.GetCard().m_difficulty, c.difficulty);
        const CResearchCategory& cargo = *loaded.GetCategory(COMPONENT_CARGO);
        EXPECT_TRUE(cargo.m_available);
        EXPECT_EQ(cargo.m_level, 1);
        EXPECT_EQ(cargo.m_limit, 0);
        const CResearchCategory& vacuum = *loaded.GetCategory(COMPONENT_STATION_VAC);
        EXPECT_TRUE(vacuum.m_available);
        EXPECT_EQ(vacuum.m_level, 1);
        EXPECT_EQ(vacuum.m_limit, 1);
        EXPECT_FLOAT_EQ(vacuum.GetCost(1).z, 8.0f);
        // Before the gem turrets every turret was a weapon.
        EXPECT_EQ(loaded.GetTurretSlot(3)->m_weapon, c.categories == 19 ? false : true);
        EXPECT_TRUE(loaded.GetTurretSlot(3)->m_built);
        EXPECT_EQ(loaded.GetStoreSlot(74)->m_count, 2);
        EXPECT_EQ(loaded.GetUpgradeHistory().GetCount(), 2);
    }
}

TEST_F(EconomySectionTest, TheGravityBeamsLimitAndSecondCostAreSetWhateverTheFileHolds)
{
    FillGame(Economy());
    std::vector<uint8_t> bytes = SectionBytes(Economy());
    const size_t beam = kCategoriesAt + 8 * 81;
    Put32(bytes, beam + 4, 7);
    for (size_t i = 0; i < 3; ++i)
        Put32(bytes, beam + 9 + 2 * 12 + 4 * i, 0);
    CStationEconomy loaded;
    ASSERT_TRUE(ReadSectionBytes(loaded, bytes));
    const CResearchCategory& category = *loaded.GetCategory(COMPONENT_GRAVITY_BEAM);
    EXPECT_EQ(category.m_limit, 2);
    EXPECT_FLOAT_EQ(category.GetCost(2).x, 100.0f);
    EXPECT_FLOAT_EQ(category.GetCost(2).y, 50.0f);
    EXPECT_FLOAT_EQ(category.GetCost(2).z, 25.0f);
}

TEST_F(EconomySectionTest, TheReaderRefusesWhatItCannotTakeAndKeepsTheEconomyAsItWas)
{
    FillGame(Economy());
    const std::vector<uint8_t> good = SectionBytes(Economy());
    uint32_t nan = 0;
    const float quiet = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&nan, &quiet, 4);
    const uint32_t pilotLength = static_cast<uint32_t>(kCardAt + 76);
    struct
    {
        const char* what;
        size_t at;
        uint32_t value;
    } const cases[] = {
        {"a stock above 100", kGemsAt, 101},
        {"a negative stock", kGemsAt + 8, 0xFFFFFFFF},
        {"a fleet slot past 7", kCurrentSlotAt, 8},
        {"negative crew", kGemsAt + 12, 0xFFFFFFFF},
        {"a turret model past a category", kTurretsAt, 10},
        {"a stored type past the categories", kStoresAt + 74 * 13 + 4, 19},
        {"a stored empty pod", kStoresAt + 74 * 13 + 4, 0},
        {"a stored model past a category", kStoresAt + 74 * 13, 10},
        {"a level past a category's models", kCategoriesAt + 81, 11},
        {"a cost that is not a number", kCategoriesAt + 81 + 9, nan},
        {"a history of 251 samples", kUpgradeHistoryAt, 251},
        {"a negative history", kUpgradeHistoryAt, 0xFFFFFFFF},
        {"a paid amount that is not a number", kUpgradeHistoryAt + 4 + 4, nan},
        {"a negative crew on the upgrade", kUpgradeProjectAt + 12, 0xFFFFFFFF},
        {"an upgrade of category 19", kUpgradeProjectAt + 16, 19},
        {"a manufacture of type 19", kManufactureProjectAt + 16, 19},
        {"a manufacture of model 10", kManufactureProjectAt + 20, 10},
        {"a pilot name of 10 letters", pilotLength, 11},
        {"a pilot name of no length", pilotLength, 0},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = good;
        Put32(bytes, c.at, c.value);
        CStationEconomy loaded;
        loaded.SetComponentLibrary(m_pLibrary.get());
        loaded.SetNewGameDefaults();
        const std::vector<uint8_t> before = SectionBytes(loaded);
        EXPECT_FALSE(ReadSectionBytes(loaded, bytes)) << c.what;
        EXPECT_EQ(SectionBytes(loaded), before) << c.what;
    }

    // Two used slots holding one component; a card's difficulty or a design's state out of range;
    // a file that ends early, anywhere.
    std::vector<uint8_t> twice = good;
    std::copy(good.begin() + kStoresAt + 74 * 13, good.begin() + kStoresAt + 75 * 13, twice.begin() + kStoresAt);
    std::vector<uint8_t> difficulty = good;
    Put32(difficulty, good.size() - 4, 3);
    std::vector<uint8_t> state = good;
    Put32(state, kCardAt + 76 + 8 + 10 + 4, 3);
    std::vector<std::vector<uint8_t>> broken = {twice, difficulty, state};
    for (size_t length : {size_t{0}, size_t{7}, size_t{100}, kCategoriesAt + 40, kCardAt, good.size() - 1})
        broken.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    for (const std::vector<uint8_t>& bytes : broken)
    {
        CStationEconomy loaded;
        loaded.SetNewGameDefaults();
        const std::vector<uint8_t> before = SectionBytes(loaded);
        EXPECT_FALSE(ReadSectionBytes(loaded, bytes)) << bytes.size();
        EXPECT_EQ(SectionBytes(loaded), before) << bytes.size();
    }
}
