// The ship services as the game uses them: a level started from the built data loads the
// real component library and the ships file its game asks for, and the design check reads
// the running level's library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "builtdata.h"
#include "componentlibrary.h"
#include "game.h"
#include "gametestdoubles.h"
#include "leveldef.h"
#include "shipservices.h"
#include "stringtable.h"
#include "tempfolder.h"

namespace
{
class ShipServicesTest : public ::testing::Test, public CGameFixtureBase
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(CopyBuiltData(m_folder.Path()));
        char folder[4096];
        ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
        m_oldFolder = folder;
        // The level names its files relative to the game's folder.
        ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
        ASSERT_TRUE(m_strings.Load("data/Orbitfall_Strings.tbl"));
        m_strings.SetLanguage(0);
        m_pOldStrings = g_pStringTable;
        g_pStringTable = &m_strings;
        SetShipInterface(&m_ships);
        m_pGame->InitGame(&m_sprites);
    }
    void TearDown() override
    {
        SetShipInterface(&m_services);
        g_pStringTable = m_pOldStrings;
        EXPECT_EQ(chdir(m_oldFolder.c_str()), 0);
    }

    CTempFolder m_folder;
    std::string m_oldFolder;
    CStringTableSet m_strings;
    CStringTableSet* m_pOldStrings = nullptr;
    CShipServices m_ships;
};

TEST_F(ShipServicesTest, ALevelLoadsItsPartsAndTheShipsOfItsGame)
{
    const struct
    {
        const char* name;
        bool quick;
        bool survival;
        int32_t designs;
    } cases[] = {
        {"new game", false, false, 2},
        {"quick game", true, false, 2},
        {"survival game", false, true, 8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pGame->GetPlayState().m_quickAction = c.quick;
        m_pGame->GetPlayState().m_survival = c.survival;
        EXPECT_EQ(GetLevelComponentLibrary(), nullptr);
        ASSERT_TRUE(m_pGame->StartLevel());
        const CComponentLibrary* library = GetLevelComponentLibrary();
        ASSERT_NE(library, nullptr);
        for (int32_t type = 0; type < kNumComponentTypes; ++type)
            EXPECT_EQ(library->GetCategory(type)->GetName(), ComponentTypeName(type));
        EXPECT_EQ(library->GetNumShipConfigs(), c.designs);

        // The check reads the running level's designs.
        bool armed = false;
        bool mobile = false;
        CheckShipConfig(1, armed, mobile);
        EXPECT_TRUE(armed);
        EXPECT_TRUE(mobile);
        CheckShipConfig(c.designs, armed, mobile);
        EXPECT_FALSE(armed);
        EXPECT_FALSE(mobile);
        m_pGame->EndLevel();
    }
    bool armed = true;
    bool mobile = true;
    CheckShipConfig(1, armed, mobile);
    EXPECT_FALSE(armed);
    EXPECT_FALSE(mobile);
}
} // namespace
