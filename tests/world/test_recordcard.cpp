// A pilot's record card: a reset, what it copies from the world, the ranking of the best
// designs, retiring a design, and a card as the files keep it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "economyfixture.h"
#include "recordcard.h"

namespace
{
class RecordCardTest : public CEconomyTest
{
protected:
    // The fleet's records with the given kills (flight time ten times the kills) in slots 2 to 7.
    void SetKills(const std::vector<int32_t>& kills)
    {
        for (size_t i = 0; i < kills.size(); ++i)
        {
            m_slots[i + 2].m_kills = kills[i];
            m_slots[i + 2].m_flightTime = static_cast<uint32_t>(kills[i]) * 10;
        }
    }
    // "name kills state" of each entry.
    static std::vector<std::string> Entries(const CRecordCard& card)
    {
        std::vector<std::string> entries;
        for (int32_t i = 0; i < CRecordCard::kNumDesigns; ++i)
        {
            const CDesignEntry& entry = card.GetDesign(i);
            entries.push_back(entry.m_name + " " + std::to_string(entry.m_kills) + " " + std::to_string(entry.m_state));
        }
        return entries;
    }
    bool ReadCard(CRecordCard& card, const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_folder.File("card.bin");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        CFile file;
        EXPECT_TRUE(file.OpenPath(path.c_str(), FILE_READ));
        return card.Read(file);
    }
    std::vector<uint8_t> CardBytes(const CRecordCard& card)
    {
        const std::string path = m_folder.File("card.bin");
        CFile file;
        EXPECT_TRUE(file.OpenPath(path.c_str(), FILE_WRITE));
        EXPECT_TRUE(card.Write(file));
        EXPECT_TRUE(file.Close());
        return ReadFileBytes(path);
    }

    CShipSlotRecord m_slots[8];
};

const char* const kEmpty = " 0 0";
} // namespace

TEST_F(RecordCardTest, AResetClearsEverythingAndKeepsTheDifficultyOnlyWhenAsked)
{
    CRecordCard card;
    EXPECT_EQ(card.m_difficulty, 1);
    card.m_difficulty = 0;
    card.m_score = 5;
    card.m_kills = 3;
    card.SetPilotName("Zed");
    card.m_researchLevels[2] = 4;
    card.Reset(true);
    EXPECT_EQ(card.m_difficulty, 0);
    EXPECT_EQ(card.m_score, 0u);
    EXPECT_EQ(card.m_kills, 0);
    EXPECT_TRUE(card.GetPilotName().empty());
    EXPECT_EQ(card.m_researchLevels[2], -1);
    EXPECT_EQ(card.m_reserved[4], -1);
    card.Reset(false);
    EXPECT_EQ(card.m_difficulty, 1);
}

TEST_F(RecordCardTest, TheWorldGivesThePilotZoneTimesTheLastCompletedZoneCrewAndResearch)
{
    CStationEconomy& economy = Economy();
    economy.SetNewGameDefaults();
    economy.AddCrew(3, 0);
    economy.GetCategory(COMPONENT_SHIELD)->m_available = true;
    economy.GetCategory(COMPONENT_SHIELD)->m_level = 2;
    economy.GetCategory(COMPONENT_BOMB)->m_level = 2; // not available: its line stays
    CCardWorldFacts world;
    world.m_pilotName = "Maverick9";
    const uint32_t times[5] = {1000, 2000, 0, 500, 0};
    const bool cleared[5] = {true, false, true, false, false};
    std::copy(std::begin(times), std::end(times), world.m_zoneTime);
    std::copy(std::begin(cleared), std::end(cleared), world.m_zoneCleared);
    economy.FillCardFromWorld(world);
    const CRecordCard& card = economy.GetCard();
    EXPECT_EQ(card.GetPilotName(), "Maverick");
    EXPECT_EQ(card.m_totalZoneTime, 3500u);
    // Zones 0 and 2 completed: 3.
    EXPECT_EQ(card.m_zonesCompleted, 3);
    EXPECT_EQ(card.m_crewRescued, 3);
    EXPECT_EQ(card.m_researchLevels[0], 2);
    EXPECT_EQ(card.m_researchLevels[3], -1);
    // The pilot's name is taken once.
    world.m_pilotName = "Other";
    economy.FillCardFromWorld(world);
    EXPECT_EQ(card.GetPilotName(), "Maverick");
}

TEST_F(RecordCardTest, DesignsAreRankedByKillsAndUpdatedInPlace)
{
    struct
    {
        const char* what;
        std::vector<int32_t> kills; // slots 2 to 7 (designs in 2, 3, 5, 6)
        std::vector<std::string> entries;
    } const steps[] = {
        {"no kills enters nothing", {0, 0, 0, 0, 0, 0}, {kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}},
        {"three kills enter first", {3, 0, 0, 0, 0, 0}, {"Alpha 3 1", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}},
        {"later kills update the entry", {7, 0, 0, 0, 0, 0}, {"Alpha 7 1", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}},
        // Slot 4 is empty; ties keep the older entry ahead.
        {"others enter by kills", {7, 7, 0, 9, 1, 0}, {"Echo 9 1", "Alpha 7 1", "Bravo 7 1", "Foxtrot 1 1", kEmpty, kEmpty, kEmpty, kEmpty}},
    };
    CRecordCard card;
    for (const auto& step : steps)
    {
        SetKills(step.kills);
        card.RankDesigns(m_pLibrary.get(), m_slots, 8);
        EXPECT_EQ(Entries(card), step.entries) << step.what;
    }
    // A destroyed design's entry stays as it was; the same name built again enters anew.
    card.RetireDesign("Alpha", true);
    card.RetireDesign("Bravo", false);
    EXPECT_EQ(card.GetDesign(1).m_state, CDesignEntry::kDestroyed);
    EXPECT_EQ(card.GetDesign(2).m_state, CDesignEntry::kRetired);
    SetKills({2, 7, 0, 9, 1, 0});
    card.RankDesigns(m_pLibrary.get(), m_slots, 8);
    EXPECT_EQ(Entries(card), (std::vector<std::string>{"Echo 9 1", "Alpha 7 0", "Bravo 7 2", "Bravo 7 1",
                                                       "Alpha 2 1", "Foxtrot 1 1", kEmpty, kEmpty}));
    // Retiring is case-sensitive and touches only active entries.
    card.RetireDesign("echo", true);
    EXPECT_EQ(card.GetDesign(0).m_state, CDesignEntry::kActive);
    card.RankDesigns(nullptr, m_slots, 8);
    EXPECT_EQ(card.GetDesign(0).m_kills, 9);
}

// A design's name on the card keeps up to nine letters through the ranking, a write and a read,
// and a longer ident its first nine, by which it is still matched; a pilot's name keeps eight,
// also when a file holds nine.
TEST_F(RecordCardTest, DesignNamesKeepNineLettersAndPilotNamesEight)
{
    struct
    {
        const char* ident;
        const char* entered;
    } const cases[] = {
        {"A", "A"},
        {"Corvette", "Corvette"},
        {"Destroyer", "Destroyer"},
        {"Interceptor", "Intercept"},
    };
    CShipConfig* design = m_pLibrary->GetShipConfig(6);
    ASSERT_NE(design, nullptr);
    SetKills({0, 0, 0, 0, 4, 0});
    for (const auto& c : cases)
    {
        design->m_ident = c.ident;
        CRecordCard card;
        card.RankDesigns(m_pLibrary.get(), m_slots, 8);
        card.RankDesigns(m_pLibrary.get(), m_slots, 8);
        EXPECT_EQ(card.GetDesign(0).m_name, c.entered) << c.ident;
        EXPECT_EQ(card.GetDesign(1).m_name, "") << c.ident;
        CRecordCard read;
        ASSERT_TRUE(ReadCard(read, CardBytes(card))) << c.ident;
        EXPECT_EQ(read.GetDesign(0).m_name, c.entered) << c.ident;
        read.RetireDesign(c.ident, true);
        EXPECT_EQ(read.GetDesign(0).m_state, CDesignEntry::kDestroyed) << c.ident;
    }

    CRecordCard card;
    card.SetPilotName("Commander");
    EXPECT_EQ(card.GetPilotName(), "Commande");
    // The pilot's name follows the card's 19 numbers: a stored "Commander" reads as eight.
    std::vector<uint8_t> bytes = CardBytes(card);
    const size_t name = 19 * 4;
    ASSERT_EQ(bytes[name], 9);
    bytes[name] = 10;
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(name + 4 + 8), 'r');
    CRecordCard read;
    ASSERT_TRUE(ReadCard(read, bytes));
    EXPECT_EQ(read.GetPilotName(), "Commande");
}

TEST_F(RecordCardTest, ACardReadsBackAndAnOlderCardsByteGivesItsDifficulty)
{
    CRecordCard card;
    card.SetPilotName("Nova");
    card.m_score = 99;
    card.m_difficulty = 0;
    card.m_jumpTime = 60000;
    SetKills({5, 0, 0, 0, 0, 0});
    card.RankDesigns(m_pLibrary.get(), m_slots, 8);
    const std::vector<uint8_t> bytes = CardBytes(card);

    CRecordCard read;
    ASSERT_TRUE(ReadCard(read, bytes));
    EXPECT_EQ(CardBytes(read), bytes);
    EXPECT_EQ(read.GetPilotName(), "Nova");
    EXPECT_EQ(read.m_difficulty, 0);
    EXPECT_EQ(read.GetDesign(0).m_name, "Alpha");

    // Without "DMH": one byte, nonzero for hard, zero for easy.
    for (const auto& old : {std::pair<uint8_t, int32_t>{1, 2}, {0, 0}, {7, 2}})
    {
        std::vector<uint8_t> older(bytes.begin(), bytes.end() - 12);
        older.push_back(old.first);
        CRecordCard oldCard;
        ASSERT_TRUE(ReadCard(oldCard, older));
        EXPECT_EQ(oldCard.m_difficulty, old.second);
    }

    // Entries 5 to 7 are not stored: they keep what they held.
    CRecordCard full;
    SetKills({1, 2, 0, 3, 4, 0});
    full.RankDesigns(m_pLibrary.get(), m_slots, 8);
    for (const char* name : {"Alpha", "Bravo", "Echo", "Foxtrot"})
        full.RetireDesign(name, true);
    SetKills({5, 6, 0, 7, 8, 0});
    full.RankDesigns(m_pLibrary.get(), m_slots, 8);
    ASSERT_EQ(full.GetDesign(5).m_name, "Echo");
    ASSERT_TRUE(ReadCard(full, bytes));
    EXPECT_EQ(full.GetDesign(0).m_name, "Alpha");
    EXPECT_EQ(full.GetDesign(1).m_name, "");
    EXPECT_EQ(full.GetDesign(5).m_name, "Echo");
    EXPECT_EQ(full.GetDesign(7).m_name, "Alpha");
    EXPECT_EQ(full.GetDesign(7).m_kills, 1);
}
