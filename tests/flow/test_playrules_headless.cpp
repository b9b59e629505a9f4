// The rules of play with the real program headless, frame by frame: a lost fleet ship puts the
// pilot in the escape pod where it flew (a fleet design of slot 2 or higher goes with its ship,
// its parts queued as salvage), the pod's loss and the station's lead to the dead screen after
// three and six seconds; quick action's goal records the best time; survival started from the
// main menu runs its stages, worm waves, relaunches and shop, and ends on the dead screen when
// the last ship is lost. Screenshots of the shop and of the dead screen are checked by pixels.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "asteroid.h"
#include "campaignworld.h"
#include "componentlibrary.h"
#include "deadscreen.h"
#include "factobject.h"
#include "frontend.h"
#include "game.h"
#include "gameevents.h"
#include "hulldef.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "pendingsalvage.h"
#include "playfixture.h"
#include "playrules.h"
#include "playstate.h"
#include "records.h"
#include "savegames.h"
#include "shipconfig.h"
#include "survivalmode.h"
#include "userfiles.h"
#include "zonemanager.h"

namespace
{
using PlayRulesTest = CPlayTest;

CFrontEnd& FrontEnd()
{
    return *FindFrontEnd();
}
CPlayRules& Rules()
{
    return FindFrontEnd()->GetPlayRules();
}
CPlayState& Play()
{
    return GetGame()->GetPlayState();
}
uint32_t Now()
{
    return GetGame()->GetGameTime();
}
CStationEconomy& Economy()
{
    return GetRunningZoneManager()->GetStationEconomy();
}
CRecords& Records()
{
    return FrontEnd().GetCampaignWorld().GetRecords();
}

// The object taken out of play at once, as a death handler does once its explosion is over.
void Remove(ObjectId id)
{
    CObjectManager* objects = GetGame()->GetObjectManager();
    objects->QueueDelete(id);
    objects->ProcessDeletions();
}
void RemoveShip()
{
    Remove(*GetGame()->GetPlayerShipId());
}

bool OnDeadScreen()
{
    return GetGame()->GetGameFlowMode() == FLOW_MODE_FRONT_END &&
           FrontEnd().GetCurrentScreenIndex() == ScreenIndex(SCREEN_DEAD);
}
CDeadScreen* DeadScreen()
{
    return dynamic_cast<CDeadScreen*>(FrontEnd().GetScreen(ScreenIndex(SCREEN_DEAD)));
}

// Quick action started from the menu, then played by the campaign's rules: the home station is
// in the field and the ship flies fleet slot 1, unhurt by the aliens about.
void PlayByCampaignRules()
{
    Play().m_quickAction = false;
    Play().m_noDeath = true;
    Economy().SetCurrentShipSlot(CPlayRules::kMainShipSlot);
}

// Frames until the dead screen shows, at most the limit; how many ran.
int32_t FramesUntilDeadScreen(int32_t limit)
{
    int32_t frames = 0;
    while (!OnDeadScreen() && frames < limit && RunFrames(1))
        ++frames;
    return frames;
}

TEST_F(PlayRulesTest, LostMainShipRelaunchesThePodWhereItFlew)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    PlayByCampaignRules();
    Frames(1);
    CComponentLibrary* library = GetLevelComponentLibrary();
    ASSERT_NE(library, nullptr);
    const CShipConfig* mainDesign = library->GetShipConfig(CPlayRules::kMainShipSlot);
    ASSERT_NE(mainDesign, nullptr);
    // The pod's slot holds more than its hull takes: the pod launches with the hull's health and
    // the slot is lowered to it.
    const int32_t podHull = CCampaignWorld::GetDesignHullHealth(CPlayRules::kPodSlot);
    ASSERT_GT(podHull, 0);
    Economy().GetShipSlotRecord(CPlayRules::kPodSlot)->m_hullHealth = podHull + 500;
    const CVector2 where = Ship()->GetPosition();
    const uint32_t zoneTime = GetGame()->GetZoneManager()->GetZoneTime();

    RemoveShip();
    Frames(1);
    CPlayerShip* pod = Ship();
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(pod->GetConfig(), library->GetShipConfig(CPlayRules::kPodSlot));
    EXPECT_EQ(Economy().GetCurrentShipSlot(), CPlayRules::kPodSlot);
    EXPECT_LT((pod->GetPosition() - where).Length(), 30.0f);
    EXPECT_EQ(pod->GetBody().m_health, podHull);
    EXPECT_EQ(Economy().GetShipSlotRecord(CPlayRules::kPodSlot)->m_hullHealth, podHull);
    EXPECT_GE(pod->GetBirthZoneTime(), zoneTime + CPlayRules::kPodGrace);
    // The main ship's design stays for the next launch; nothing ends.
    EXPECT_EQ(library->GetShipConfig(CPlayRules::kMainShipSlot), mainDesign);
    EXPECT_EQ(Rules().GetShipLossTime(), 0u);
    EXPECT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_PLAY);

    // The pod is the last ship: its loss ends the game three seconds later.
    RemoveShip();
    Frames(1);
    EXPECT_EQ(Ship(), nullptr);
    const uint32_t end = Rules().GetShipLossTime();
    EXPECT_EQ(end, Now() - 40 + CPlayRules::kShipLossDelay);
    const int32_t frames = FramesUntilDeadScreen(200);
    EXPECT_NEAR(frames, static_cast<int32_t>(CPlayRules::kShipLossDelay / 40), 2);
    ASSERT_TRUE(OnDeadScreen());
    EXPECT_TRUE(DeadScreen()->IsShipLost());
    EXPECT_EQ(DeadScreen()->GetClosingScene(), CDeadScreen::SCENE_SHIP_LOST);
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_STORY);
    EXPECT_EQ(Rules().GetShipLossTime(), 0u);
    AppShutdown();
}

TEST_F(PlayRulesTest, LostFleetDesignGoesWithItsShipAndItsSaveIsBroughtUpToDate)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    PlayByCampaignRules();
    // A hard game saved once: the loss of a design is saved over the pilot's newest save.
    CRecordCard& card = Economy().GetCard();
    card.m_difficulty = 2;
    std::snprintf(GetRunningZoneManager()->GetTable().m_saveName, sizeof GetRunningZoneManager()->GetTable().m_saveName,
                  "%s", "HARD");
    ASSERT_EQ(SaveGame(0).m_result, SAVE_DONE) << ReadFile(m_folder + "/console.log");
    ASSERT_GT(card.m_saves, 0);
    // The fleet's third design comes from the survival designs' file, which fills slots 0-7
    // (the ship of slot 1 goes first, with the design it was built from).
    RemoveShip();
    CComponentLibrary* library = GetLevelComponentLibrary();
    ASSERT_NE(library, nullptr);
    library->LoadShipConfigs("data/survivalShips.txt");
    ASSERT_NE(library->GetShipConfig(3), nullptr);
    const int32_t designs = library->GetNumShipConfigs();
    // The designs as saved; the loss writes them again without the lost one.
    std::string shipsFile;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder))
        if (entry.path().filename() == "save0ships.txt")
            shipsFile = entry.path().string();
    ASSERT_FALSE(shipsFile.empty());
    ASSERT_EQ(SaveGame(0).m_result, SAVE_DONE);
    const auto savedSize = std::filesystem::file_size(shipsFile);

    // The ship of slot 3 flies.
    CGameObject* ship = CPlayRules::CreatePlayerShip(3);
    ASSERT_NE(ship, nullptr);
    ship->GetPosition() = CVector2(900.0f, 900.0f);
    ship->SetActive(true);
    Economy().SetCurrentShipSlot(3);
    Frames(1);
    g_pendingSalvage.Clear();

    RemoveShip();
    Frames(1);
    EXPECT_EQ(library->GetShipConfig(3), nullptr);
    EXPECT_EQ(library->GetNumShipConfigs(), designs - 1);
    EXPECT_GT(g_pendingSalvage.GetCount(), 0);
    ASSERT_NE(Ship(), nullptr);
    EXPECT_EQ(Ship()->GetConfig(), library->GetShipConfig(CPlayRules::kPodSlot));
    EXPECT_EQ(Economy().GetCurrentShipSlot(), CPlayRules::kPodSlot);
    EXPECT_LT(std::filesystem::file_size(shipsFile), savedSize);
    AppShutdown();
}

TEST_F(PlayRulesTest, LostStationShowsTheDeadScreenAfterSixSeconds)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    PlayByCampaignRules();
    Frames(1);
    Remove(*GetGame()->GetStationId());
    Frames(1);
    EXPECT_EQ(Rules().GetStationLossTime(), Now() - 40 + CPlayRules::kStationLossDelay);
    // The ship watch waits on the station: the ship flies on meanwhile.
    const int32_t frames = FramesUntilDeadScreen(300);
    EXPECT_NEAR(frames, static_cast<int32_t>(CPlayRules::kStationLossDelay / 40), 2);
    ASSERT_TRUE(OnDeadScreen());
    EXPECT_FALSE(DeadScreen()->IsShipLost());
    EXPECT_EQ(DeadScreen()->GetClosingScene(), CDeadScreen::SCENE_STATION_LOST);
    EXPECT_EQ(Rules().GetStationLossTime(), 0u);
    AppShutdown();
}

TEST_F(PlayRulesTest, StationLostInQuickActionEndsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    Play().m_noDeath = true;
    Remove(*GetGame()->GetStationId());
    Frames(CPlayRules::kStationLossDelay / 40 + 10);
    EXPECT_EQ(Rules().GetStationLossTime(), 0u);
    EXPECT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_PLAY);
    EXPECT_NE(Ship(), nullptr);
    AppShutdown();
}

TEST_F(PlayRulesTest, QuickActionGoalRecordsTheBestTimeOnce)
{
    // As the program starts: the user's folders, where the records file goes, come first.
    CreateUserFolders();
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    Play().m_noDeath = true;
    Records().SetBestQuickTime(CRecords::kNoQuickTime);
    CFactObject fighter(OBJECT_KIND_ENEMY_FIGHTER);
    CFactObject drone(OBJECT_KIND_ENEMY_DRONE);
    CFactObject barge(OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_MINING);
    // Nine fighters, a drone (which does not count) and the barge: one kill short.
    for (int32_t i = 0; i < 9; ++i)
        PostGameEvent(CGameEvent::EnemyDestroyed(fighter, 10));
    PostGameEvent(CGameEvent::EnemyDestroyed(drone, 10));
    PostGameEvent(CGameEvent::EnemyDestroyed(barge, 10));
    Frames(1);
    EXPECT_EQ(FrontEnd().GetQuickKillCount(), 9);
    EXPECT_TRUE(Rules().IsQuickSpecialKilled());
    EXPECT_FALSE(FrontEnd().IsQuickGoalReached());
    EXPECT_EQ(FrontEnd().GetQuickResultTime(), 0u);

    const uint32_t launched = Ship()->GetBirthZoneTime();
    PostGameEvent(CGameEvent::EnemyDestroyed(fighter, 10));
    Frames(1);
    EXPECT_TRUE(FrontEnd().IsQuickGoalReached());
    const uint32_t result = FrontEnd().GetQuickResultTime();
    // Taken as the frame's flow ran, before the zone clock moved on in it.
    const uint32_t flown = GetGame()->GetZoneManager()->GetZoneTime() - launched;
    EXPECT_GT(result, 0u);
    EXPECT_LE(result, flown);
    EXPECT_GE(result + 80, flown);
    EXPECT_EQ(Records().GetBestQuickTime(), result);
    // The file holds it too.
    CRecords read;
    read.Load();
    EXPECT_EQ(read.GetBestQuickTime(), result);
    // Recorded once: the clock stops at the result while the victory waits three seconds.
    Frames(10);
    EXPECT_EQ(FrontEnd().GetQuickResultTime(), result);
    EXPECT_LE(FramesUntilDeadScreen(200), static_cast<int32_t>(CPlayRules::kShipLossDelay / 40));
    ASSERT_TRUE(OnDeadScreen());
    EXPECT_EQ(DeadScreen()->GetClosingScene(), CDeadScreen::SCENE_QUICK_VICTORY);
    AppShutdown();
}

// Lit pixels in a box of 640 x 480 coordinates scaled to the picture.
int32_t CountScaled(const uint32_t* pixels, int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                    int32_t bottom, const std::function<bool(int r, int g, int b)>& test)
{
    const auto sx = [width](int32_t x) { return x * width / 640; };
    const auto sy = [height](int32_t y) { return y * height / 480; };
    return CountPixels(pixels, width, sx(left), sy(top), sx(right), sy(bottom), test);
}
bool IsWhite(int r, int g, int b)
{
    return r > 200 && g > 200 && b > 200;
}

TEST_F(PlayRulesTest, SurvivalFromTheMainMenuPlaysUntilTheLastShipIsLost)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(ShowMainMenu());
    Records().SetBestSurvivalScore(0);
    ASSERT_TRUE(StartSurvivalFromMenu(false));
    ASSERT_TRUE(Play().m_survival);
    EXPECT_FALSE(Play().m_timedSurvival);
    EXPECT_EQ(Play().m_survivalStage, 0);
    EXPECT_EQ(Play().m_survivalShipLevel, 1);
    Play().m_noDeath = true;
    const int32_t score = FrontEnd().GetCampaignWorld().GetScore();

    // The shop: its labels and prices at the left, the run clock at the bottom; the station key
    // held arms it and shows the marker about the upgrade line (5 to 85, 362 to 382), whose
    // right edge stands alone between the labels and the prices.
    Play().m_survivalCredits = 200;
    int32_t width = 0;
    int32_t height = 0;
    const auto markerEdge = [&width, &height](const uint32_t* pixels) {
        return CountScaled(pixels, width, height, 82, 364, 89, 380, IsWhite);
    };
    const std::unique_ptr<uint32_t[]> before = FullShot("shop_closed.tga", width, height);
    ASSERT_NE(before, nullptr);
    EXPECT_GT(CountScaled(before.get(), width, height, 0, 355, 160, 460, IsWhite), 100);
    EXPECT_GT(CountScaled(before.get(), width, height, 240, 435, 400, 460, IsWhite), 30);
    const int32_t unmarked = markerEdge(before.get());
    PushKey(SDL_SCANCODE_R, true);
    ASSERT_TRUE(RunFramesUntil([] { return Play().m_shopArmed; }, 20));
    // The marker blinks: of three frames in a row one shows it.
    int32_t marker = 0;
    for (int32_t shot = 0; shot < 3 && marker <= unmarked + 8; ++shot)
    {
        const std::unique_ptr<uint32_t[]> pixels = FullShot("shop" + std::to_string(shot) + ".tga", width, height);
        ASSERT_NE(pixels, nullptr);
        marker = markerEdge(pixels.get());
    }
    EXPECT_GT(marker, unmarked + 8);
    // The release buys the upgrade: the next design, its price paid from the credits into the
    // score.
    PushKey(SDL_SCANCODE_R, false);
    ASSERT_TRUE(RunFramesUntil([] { return !Play().m_shopArmed; }, 20));
    EXPECT_EQ(Play().m_survivalShipLevel, 2);
    EXPECT_EQ(Play().m_survivalCredits, 200 - CSurvivalMode::GetUpgradePrice(1));
    EXPECT_EQ(FrontEnd().GetCampaignWorld().GetScore(), score + CSurvivalMode::GetUpgradePrice(1));
    ASSERT_NE(Ship(), nullptr);
    EXPECT_EQ(Ship()->GetConfig(), GetLevelComponentLibrary()->GetShipConfig(2));

    // Lost at level 2 in stage 0: the ship comes back one level lower, and nothing ends.
    Frames(2);
    const CVector2 where = Ship()->GetPosition();
    RemoveShip();
    Frames(1);
    ASSERT_NE(Ship(), nullptr);
    EXPECT_EQ(Play().m_survivalShipLevel, 1);
    EXPECT_LT((Ship()->GetPosition() - where).Length(), 30.0f);
    EXPECT_EQ(Rules().GetShipLossTime(), 0u);

    // Lost at level 1: the run is over; its length is fixed as it ends and the best score is
    // recorded once the dead screen shows.
    Frames(1);
    RemoveShip();
    Frames(1);
    EXPECT_NE(Rules().GetShipLossTime(), 0u);
    const uint32_t elapsed = Play().m_survivalElapsed;
    EXPECT_EQ(elapsed, Now() - 40 - Play().m_survivalStartTime);
    EXPECT_EQ(Records().GetBestSurvivalScore(), 0u);
    EXPECT_NEAR(FramesUntilDeadScreen(200), static_cast<int32_t>(CPlayRules::kShipLossDelay / 40), 2);
    ASSERT_TRUE(OnDeadScreen());
    EXPECT_EQ(DeadScreen()->GetClosingScene(), CDeadScreen::SCENE_SURVIVAL_OVER);
    EXPECT_EQ(Play().m_survivalElapsed, elapsed);
    EXPECT_EQ(Records().GetBestSurvivalScore(), static_cast<uint32_t>(FrontEnd().GetCampaignWorld().GetScore()));

    // The closing scene reveals the score, the run's length and the best score over its panel.
    ASSERT_TRUE(RunFramesUntil([] { return FindMissionController()->GetSceneFrame() > 90; }, 200));
    const std::unique_ptr<uint32_t[]> dead = FullShot("dead.tga", width, height);
    ASSERT_NE(dead, nullptr);
    EXPECT_GT(CountScaled(dead.get(), width, height, 140, 90, 500, 390,
                          [](int r, int g, int b) { return r + g + b > 120; }),
              2000);
    EXPECT_GT(CountScaled(dead.get(), width, height, 200, 55, 440, 240, IsWhite), 60);
    AppShutdown();
}

TEST_F(PlayRulesTest, SurvivalShopTable)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(ShowMainMenu());
    ASSERT_TRUE(StartSurvivalFromMenu(false));
    Play().m_noDeath = true;
    CSurvivalMode& shop = Rules().GetSurvival();
    const int32_t hull = static_cast<int32_t>(Ship()->GetHullDef()->m_health);

    // An undamaged ship is not repaired, whatever the credits.
    Play().m_survivalCredits = 1000;
    EXPECT_FALSE(shop.Buy(CSurvivalMode::SHOP_REPAIR));
    EXPECT_EQ(Play().m_survivalCredits, 1000);
    // A damaged one pays the price shown and gets back two tenths of its hull.
    Ship()->GetBody().m_health = hull / 2;
    Frames(1);
    const int32_t shown = Play().m_repairCost;
    EXPECT_EQ(shown, CSurvivalMode::GetRepairPrice(hull));
    EXPECT_TRUE(shop.Buy(CSurvivalMode::SHOP_REPAIR));
    EXPECT_EQ(Play().m_survivalCredits, 1000 - shown);
    EXPECT_EQ(Ship()->GetBody().m_health, std::min(hull / 2 + CSurvivalMode::GetRepairAmount(hull), hull));
    // Too few credits buy nothing.
    Play().m_survivalCredits = shown - 1;
    EXPECT_FALSE(shop.Buy(CSurvivalMode::SHOP_REPAIR));

    // Upgrades to the top: level 6 costs 375 and gives 7; at 7 nothing is bought, for "0".
    Play().m_survivalShipLevel = 6;
    Play().m_survivalCredits = 400;
    EXPECT_TRUE(shop.Buy(CSurvivalMode::SHOP_UPGRADE));
    EXPECT_EQ(Play().m_survivalShipLevel, 7);
    EXPECT_EQ(Play().m_survivalCredits, 25);
    EXPECT_EQ(Ship()->GetBody().m_health, static_cast<int32_t>(Ship()->GetHullDef()->m_health));
    EXPECT_EQ(Economy().GetCurrentShipSlot(), 7);
    EXPECT_EQ(CSurvivalMode::GetUpgradePrice(7), 0);
    Play().m_survivalCredits = 1000;
    EXPECT_FALSE(shop.Buy(CSurvivalMode::SHOP_UPGRADE));
    EXPECT_EQ(Play().m_survivalShipLevel, 7);

    // At level 3 in stage 1 a lost ship comes back at level 2 where it was, with its heading
    // and speed.
    Play().m_survivalShipLevel = 3;
    Play().m_survivalStage = 1;
    Frames(1);
    const CVector2 heading = Play().m_savedShipHeading;
    Play().m_savedShipVelocity = CVector2(3.0f, -2.0f);
    const CVector2 where = Play().m_savedShipPosition;
    RemoveShip();
    Frames(1);
    ASSERT_NE(Ship(), nullptr);
    EXPECT_EQ(Play().m_survivalShipLevel, 2);
    EXPECT_EQ(Ship()->GetConfig(), GetLevelComponentLibrary()->GetShipConfig(2));
    EXPECT_LT((Ship()->GetPosition() - where).Length(), 10.0f);
    EXPECT_LT((Ship()->GetBody().m_heading - heading).Length(), 0.1f);
    EXPECT_GT(Ship()->GetBody().m_velocity.Length(), 0.5f);
    // In stage 2 the level-2 ship is not replaced: the run ends.
    Play().m_survivalStage = 2;
    RemoveShip();
    Frames(1);
    EXPECT_EQ(Ship(), nullptr);
    EXPECT_NE(Rules().GetShipLossTime(), 0u);
    AppShutdown();
}

TEST_F(PlayRulesTest, SurvivalStagesAdvanceAndTheLastBringsTheWorms)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(ShowMainMenu());
    ASSERT_TRUE(StartSurvivalFromMenu(false));
    Play().m_noDeath = true;
    // The stage's time is over: its enemies are cleared, and once none is left and nothing
    // warps, the next stage begins.
    Play().m_stageStartTime = Now() - CSurvivalMode::kStageLength - 40;
    ASSERT_TRUE(RunFramesUntil([] { return Play().m_survivalStage == 1; }, 600));
    EXPECT_FALSE(Play().m_stageEnding);
    EXPECT_LE(Now() - Play().m_stageStartTime, 80u);
    EXPECT_EQ(GetGame()->GetObjectManager()->CountEnemies(), 0);

    // The last stage never ends: after its time the worm waves start and stay.
    CZoneManager& zones = *GetRunningZoneManager();
    zones.SetWormsEnabled(false);
    Play().m_survivalStage = CSurvivalMode::kLastStage;
    Play().m_stageStartTime = Now() - CSurvivalMode::kStageLength - 40;
    Frames(1);
    EXPECT_EQ(Play().m_survivalStage, CSurvivalMode::kLastStage);
    EXPECT_TRUE(zones.AreWormsEnabled());
    // The first wave brings one worm; survival's next interval is 30 s plus up to 32.767 s.
    zones.SetWormCount(0);
    zones.SetWormTimerStart(Now() - CPlayRules::kWormInterval - 40);
    const int32_t worms = g_wormCount;
    Frames(1);
    EXPECT_EQ(zones.GetWormCount(), 1);
    EXPECT_EQ(g_wormCount, worms + 1);
    EXPECT_EQ(Rules().GetWormsDue(), 0);
    EXPECT_GE(Rules().GetWormInterval(), CPlayRules::kSurvivalWormMinimum);
    EXPECT_LT(Rules().GetWormInterval(), CPlayRules::kSurvivalWormMinimum + 32768u);
    AppShutdown();
}

TEST_F(PlayRulesTest, TimedSurvivalEndsAfterTenMinutes)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(ShowMainMenu());
    Records().SetBestTimedSurvivalScore(0);
    ASSERT_TRUE(StartSurvivalFromMenu(true));
    ASSERT_TRUE(Play().m_timedSurvival);
    Play().m_noDeath = true;
    FrontEnd().GetCampaignWorld().AddScore(77);
    // The run's start stays its start: the first frame past ten minutes from it ends the run,
    // and the next begins on the dead screen.
    const uint32_t start = Now() - CSurvivalMode::kTimedLength;
    Play().m_survivalStartTime = start;
    Frames(1);
    EXPECT_FALSE(Rules().IsRunEndRequested());
    EXPECT_EQ(Play().m_survivalStartTime, start);
    Frames(1);
    EXPECT_TRUE(Rules().IsRunEndRequested());
    EXPECT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_PLAY);
    Frames(1);
    ASSERT_TRUE(OnDeadScreen());
    EXPECT_FALSE(Rules().IsRunEndRequested());
    EXPECT_EQ(Play().m_survivalStartTime, start);
    EXPECT_EQ(Play().m_survivalElapsed, CSurvivalMode::kTimedLength + 40);
    EXPECT_EQ(DeadScreen()->GetClosingScene(), CDeadScreen::SCENE_SURVIVAL_OVER);
    EXPECT_TRUE(DeadScreen()->IsShipLost());
    EXPECT_EQ(Records().GetBestTimedSurvivalScore(), static_cast<uint32_t>(FrontEnd().GetCampaignWorld().GetScore()));
    EXPECT_EQ(Records().GetBestSurvivalScore(), 0u);
    // Nothing was relaunched on the cleared world.
    EXPECT_EQ(Ship(), nullptr);
    Frames(5);
    EXPECT_EQ(Ship(), nullptr);
    EXPECT_TRUE(OnDeadScreen());
    AppShutdown();
}
} // namespace
