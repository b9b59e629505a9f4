// Saved games in the real program headless: a campaign started from the main menu is saved into a
// slot of the user's save folder, played on, and loaded back whole (its stock, its zone's
// progress, the player's node, the pilot's name), after which the loaded game plays with its
// station warping in, as a screenshot shows by its blues; the save after a loss (slot -1) finds
// that slot again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "headlessprogram.h"
#include "componentlibrary.h"
#include "file.h"
#include "leveldef.h"
#include "frontend.h"
#include "game.h"
#include "menuflow.h"
#include "objectmanager.h"
#include "playservices.h"
#include "savegames.h"
#include "screenshothook.h"
#include "storystart.h"
#include "tgaloader.h"
#include "uicontrol.h"
#include "uimanager.h"
#include "zonemanager.h"

namespace
{
using SaveGamesHeadlessTest = CHeadlessProgramTest;

// Bright, clearly blue pixels (the station's blues) in a box of the picture.
int32_t BluePixels(const uint32_t* pixels, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            if ((p & 0xFF) > 0x90 && (p & 0xFF) > ((p >> 16) & 0xFF) + 0x30)
                ++count;
        }
    return count;
}
} // namespace

TEST_F(SaveGamesHeadlessTest, ACampaignIsSavedPlayedOnAndLoadedBack)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(ShowMainMenu());
    ASSERT_TRUE(StartCampaignFromMenu());
    CGame* game = GetGame();
    CFrontEnd* frontEnd = FindFrontEnd();
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(frontEnd, nullptr);
    ASSERT_NE(zones, nullptr);
    const int32_t startNode = zones->GetCurrentNode();

    // The save screen names the save and saves into slot 0.
    std::snprintf(zones->GetTable().m_saveName, sizeof zones->GetTable().m_saveName, "%s", "First");
    zones->GetStationEconomy().SetGemStock(0, 42);
    zones->GetZoneProgress(0)->m_crewTaken = true;
    ASSERT_NE(game->GetLevelDef(), nullptr);
    ASSERT_NE(dynamic_cast<CComponentLibrary*>(game->GetLevelDef()->GetComponentLibrary()), nullptr);
    ASSERT_FALSE(CSavedGames::GetUserSaveFolder().empty());
    const CSaveOutcome saved = SaveGame(0);
    ASSERT_EQ(saved.m_result, SAVE_DONE) << ReadFile(m_folder + "/console.log");
    EXPECT_EQ(saved.m_slot, 0);
    uint32_t headerSize = 0;
    EXPECT_TRUE(CheckSaveCrc(0, nullptr, headerSize));
    EXPECT_EQ(headerSize, 8u);
    EXPECT_TRUE(FileExistsPath((CSavedGames::GetUserSaveFolder() + "save0ships.txt").c_str()));
    EXPECT_FALSE(CheckSaveCrc(1, nullptr, headerSize));

    // Play goes on, then back to the menu; the load brings the saved game back.
    zones->GetStationEconomy().SetGemStock(0, 5);
    zones->GetZoneProgress(0)->m_crewTaken = false;
    ASSERT_TRUE(zones->SetCurrentNode(startNode - 1));
    frontEnd->RequestMainMenu();
    ASSERT_TRUE(RunUntil([game] { return game->GetGameFlowMode() == FLOW_MODE_FRONT_END; }, 50));
    // An empty slot loads nothing: the game stays as it is.
    const int32_t stock = zones->GetStationEconomy().GetGemStock(0);
    zones->GetStationEconomy().SetGemStock(0, stock + 1);
    EXPECT_FALSE(LoadGame(1));
    EXPECT_EQ(zones->GetStationEconomy().GetGemStock(0), stock + 1);
    ASSERT_TRUE(LoadGame(0));
    EXPECT_TRUE(frontEnd->IsGameInProgress());
    EXPECT_EQ(zones->GetStationEconomy().GetGemStock(0), 42);
    EXPECT_TRUE(zones->GetZoneProgress(0)->m_crewTaken);
    EXPECT_EQ(zones->GetCurrentNode(), startNode);
    EXPECT_STREQ(zones->GetTable().m_saveName, "First");
    EXPECT_STREQ(frontEnd->GetCampaignWorld().GetPilotName(), zones->GetTable().m_pilotName);
    EXPECT_EQ(game->GetPlayerShipFile(), "data/saves/save0ships.txt");

    // The loaded game plays: the station warps in with the player aboard, who arrives docked,
    // at its station menu. The zone sends no aliens meanwhile, whose warps would cover the
    // station.
    GetMissionState().m_permissions.m_zoneSimulation = false;
    frontEnd->SetMode(FLOW_MODE_PLAY);
    ASSERT_TRUE(RunUntil(
        [game] {
            return game->GetGameFlowMode() == FLOW_MODE_STATION_MENU && FindGameObject(*game->GetStationId()) != nullptr &&
                   game->GetObjectManager() != nullptr && game->GetObjectManager()->GetWarpCount() == 0;
        },
        400))
        << game->GetGameFlowMode() << " station " << (FindGameObject(*game->GetStationId()) != nullptr) << " warps "
        << game->GetObjectManager()->GetWarpCount();
    // The station menu's window is put aside for the picture of the station itself.
    if (CUIControl* menu = g_pUIManager->GetControl(frontEnd->GetScreen(ScreenIndex(SCREEN_IN_GAME))->GetRootWindow()))
        menu->SetVisible(false);

    // The station stands in the middle of the screen in its blues.
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> play = Shot("loaded.tga", width, height);
    ASSERT_NE(play, nullptr);
    EXPECT_GT(BluePixels(play.get(), width, width / 2 - 100, height / 2 - 100, width / 2 + 100, height / 2 + 100), 400);

    // A ship lost at the hardest difficulty saves over the pilot's newest save.
    const CSaveOutcome loss = SaveGame(-1);
    ASSERT_EQ(loss.m_result, SAVE_DONE);
    EXPECT_EQ(loss.m_slot, 0);
    EXPECT_STREQ(loss.m_saveName, "First");
    AppShutdown();
}
