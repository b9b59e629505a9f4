#pragma once
// What the station economy's tests share: a component library with hulls, ordinary parts,
// priced parts and station turrets, designs in fleet slots 0 to 6, a game-event queue of the
// test's own that the economy hears, and the economy's saved section as bytes.
#include <memory>
#include <string>
#include <vector>

#include "file.h"
#include "gameevents.h"
#include "savebytes.h"
#include "shipfixture.h"
#include "stationeconomy.h"

// A part of the fixture's kind with its own price in gems.
inline std::string PricedPart(const std::string& type, const std::string& ident, const std::string& cost)
{
    std::string text = MinimalPart(type, ident);
    const std::string key = "\tcost\t1, 2, 3\r\n";
    const size_t at = text.find(key);
    if (at != std::string::npos)
        text.replace(at, key.size(), "\tcost\t" + cost + "\r\n");
    return text;
}

// The fixture's parts: hulls of 20 health, one part of each pod type (price 1, 2, 3), an
// engine "dearDrive" priced (25, 7, 3), a generator "freeCell" that costs nothing, two weapon
// turrets and one gem vacuum.
inline std::string EconomyParts()
{
    return FixtureParts() + PricedPart("ENGINE", "dearDrive", "25, 7, 3") + PricedPart("GENERATOR", "freeCell", "0, 0, 0") +
           MinimalPart("STATION_WEAPON", "gunTurret") + MinimalPart("STATION_WEAPON", "bigTurret") +
           MinimalPart("STATION_VAC", "vacuum");
}

class CEconomyTest : public CShipTest
{
protected:
    void SetUp() override
    {
        CShipTest::SetUp();
        // The economy subscribes as it is made: to this queue.
        SetGameEvents(&m_events);
        m_pLibrary = LoadParts(EconomyParts());
        m_pLibrary->LoadShipConfigs(WriteFile("ships.txt", Designs()).c_str());
        m_pEconomy = std::make_unique<CStationEconomy>();
        m_pEconomy->SetComponentLibrary(m_pLibrary.get());
    }
    void TearDown() override
    {
        m_pEconomy.reset();
        SetGameEvents(nullptr);
        CShipTest::TearDown();
    }

    // Designs in fleet slots 0 to 6 (slot 4 empty), all on the hex hull.
    static std::string Designs()
    {
        const std::vector<CPodSpec> pods = {{"GENERATOR", "cell", 0, 0}, {"ENGINE", "drive", 1, 0}};
        return Design("Pod", 0, "hexHull", pods) + Design("Hex", 1, "hexHull", pods) +
               Design("Alpha", 2, "hexHull", pods) + Design("Bravo", 3, "hexHull", pods) +
               Design("Echo", 5, "hexHull", pods) + Design("Foxtrot", 6, "hexHull", pods);
    }

    CStationEconomy& Economy() { return *m_pEconomy; }
    void SetStock(int32_t normal, int32_t rare, int32_t veryRare)
    {
        m_pEconomy->SetGemStock(0, normal);
        m_pEconomy->SetGemStock(1, rare);
        m_pEconomy->SetGemStock(2, veryRare);
    }
    std::vector<int32_t> Stock()
    {
        return {m_pEconomy->GetGemStock(0), m_pEconomy->GetGemStock(1), m_pEconomy->GetGemStock(2)};
    }

    // The economy's section as the saved game writes it.
    std::vector<uint8_t> SectionBytes(CStationEconomy& economy)
    {
        const std::string path = m_folder.File("section.bin");
        CFile file;
        EXPECT_TRUE(file.OpenPath(path.c_str(), FILE_WRITE));
        EXPECT_TRUE(economy.WriteSection(file));
        EXPECT_TRUE(file.Close());
        return ReadFileBytes(path);
    }
    // Reads the bytes as the economy's section; the answer of the reader. With position, where
    // the file stood after the read.
    bool ReadSectionBytes(CStationEconomy& economy, const std::vector<uint8_t>& bytes, uint32_t* position = nullptr)
    {
        const std::string path = m_folder.File("read.bin");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        CFile file;
        EXPECT_TRUE(file.OpenPath(path.c_str(), FILE_READ));
        const bool read = economy.ReadSection(file);
        if (position != nullptr)
            *position = file.GetPosition();
        return read;
    }

    CGameEventQueue m_events;
    std::unique_ptr<CComponentLibrary> m_pLibrary;
    std::unique_ptr<CStationEconomy> m_pEconomy;
};
