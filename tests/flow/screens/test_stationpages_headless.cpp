// The station's pages in the real program, headless, driven through their controls' events as a
// player's presses raise them: the hub and its way to every page (the fleet's asks the front end
// for ship select), the zone-map page where a jump reaches another node and play resumes there,
// the research desk starting and cancelling a manufacture, the stores scrapping a part, and the
// station building a turret and taking it back. Each page is checked by its pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "componentcategory.h"
#include "componentlibrary.h"
#include "componenttypes.h"
#include "frontend.h"
#include "hubscreen.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missionstate.h"
#include "playfixture.h"
#include "researchscreen.h"
#include "shipselectscreen.h"
#include "stationeconomy.h"
#include "stationscreen.h"
#include "storystart.h"
#include "storesscreen.h"
#include "uilistbutton.h"
#include "uimanager.h"
#include "zonemanager.h"
#include "zonemap.h"
#include "zonemapscreen.h"

namespace
{
class StationPagesHeadlessTest : public CPlayTest
{
protected:
    // A campaign past its tutorial, in the front end on the zone map.
    void StartInFrontEnd()
    {
        ASSERT_TRUE(AppStartup()) << (g_startupErrorText != nullptr ? g_startupErrorText : "");
        ASSERT_TRUE(ShowMainMenu());
        ASSERT_TRUE(StartCampaignFromMenu());
        GetMissionState().m_mode = MISSION_MODE_NONE;
        GetMissionState().m_tutorialStep = kNoTutorialStep;
        FrontEnd()->SetMode(FLOW_MODE_FRONT_END);
        ASSERT_NO_FATAL_FAILURE(Frames(10));
        ASSERT_EQ(FrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_ZONE_MAP));
        m_zones = GetRunningZoneManager();
        ASSERT_NE(m_zones, nullptr);
    }
    static CFrontEnd* FrontEnd() { return FindFrontEnd(); }
    CStationEconomy& Economy() { return m_zones->GetStationEconomy(); }
    static CScreen* Page(int32_t id) { return FindFrontEnd()->GetScreen(ScreenIndex(id)); }
    // A page opened from the hub, as the player reaches it.
    static void Open(int32_t id)
    {
        if (FindFrontEnd()->GetCurrentScreenIndex() == ScreenIndex(SCREEN_ZONE_MAP))
            ASSERT_NO_FATAL_FAILURE(Send(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_BACK));
        ASSERT_EQ(FindFrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
        const int32_t button = id == SCREEN_RESEARCH ? CHubScreen::HUB_RESEARCH
                               : id == SCREEN_STORES ? CHubScreen::HUB_STORES
                                                     : CHubScreen::HUB_STATION;
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_HUB, button));
        ASSERT_EQ(FindFrontEnd()->GetCurrentScreenIndex(), ScreenIndex(id));
        ASSERT_NO_FATAL_FAILURE(Frames(2));
    }
    // A control's event, past its page's guard, as the control raises it.
    static void Send(int32_t screenId, int32_t controlId, int32_t event = UI_EVENT_ACTIVATE, int32_t param = 0)
    {
        CScreen* screen = Page(screenId);
        ASSERT_NE(screen, nullptr);
        screen->SetInputGuard(0);
        CScreen::EventCallback(screen, controlId, event, param);
    }
    // A list moved to an option with the right arrow, as the player steps it.
    static void Choose(int32_t screenId, int32_t listId, uint32_t option)
    {
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(g_pUIManager->FindHandle(listId, handle));
        auto* list = dynamic_cast<CUIListButton*>(g_pUIManager->GetControl(handle));
        ASSERT_NE(list, nullptr);
        list->SetSelection(option);
        ASSERT_NO_FATAL_FAILURE(Send(screenId, listId, UI_EVENT_INPUT, UI_ACTION_RIGHT));
    }
    static bool IsEnabled(int32_t controlId)
    {
        UIHandle handle = kNoHandle;
        return g_pUIManager->FindHandle(controlId, handle) && g_pUIManager->GetControl(handle)->IsEnabled();
    }
    // A box of the virtual screen in the picture's pixels.
    int32_t Count(const uint32_t* shot, int32_t width, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  bool (*test)(int, int, int)) const
    {
        const float scale = static_cast<float>(width) / 640.0f;
        const auto at = [scale](int32_t v) { return static_cast<int32_t>(static_cast<float>(v) * scale); };
        return CountPixels(shot, width, at(left), at(top), at(right), at(bottom), test);
    }

    CZoneManager* m_zones = nullptr;
};
} // namespace

TEST_F(StationPagesHeadlessTest, TheHubLeadsToEachPageAndEachPageBackToTheHub)
{
    ASSERT_NO_FATAL_FAILURE(StartInFrontEnd());
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_BACK));
    ASSERT_EQ(FrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
    ASSERT_NO_FATAL_FAILURE(Frames(2));
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> hub = Shot("hub.tga", width, height);
    ASSERT_NE(hub, nullptr);
    // The bridge's panel with its six captions.
    EXPECT_GT(Count(hub.get(), width, 225, 135, 415, 365, IsPanelBlue), 15000);
    EXPECT_GT(Count(hub.get(), width, 240, 125, 400, 360, IsLight), 300);
    EXPECT_TRUE(IsEnabled(CHubScreen::HUB_FLEET));

    // Each button opens its page, and each page's back button returns to the hub.
    const std::pair<int32_t, int32_t> pages[] = {{CHubScreen::HUB_RESEARCH, SCREEN_RESEARCH},
                                                 {CHubScreen::HUB_STORES, SCREEN_STORES},
                                                 {CHubScreen::HUB_STATION, SCREEN_STATION},
                                                 {CHubScreen::HUB_FLEET, SCREEN_SHIP_SELECT}};
    const int32_t backs[] = {CResearchScreen::RND_BACK, CStoresScreen::STORES_BACK, CStationScreen::STATION_BACK,
                             CShipSelectScreen::SELECT_BACK};
    for (size_t i = 0; i < std::size(pages); ++i)
    {
        ASSERT_NO_FATAL_FAILURE(Send(SCREEN_HUB, pages[i].first));
        EXPECT_EQ(FrontEnd()->GetCurrentScreenIndex(), ScreenIndex(pages[i].second));
        ASSERT_NO_FATAL_FAILURE(Frames(2));
        ASSERT_NO_FATAL_FAILURE(Send(pages[i].second, backs[i]));
        EXPECT_EQ(FrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
    }

    // The tutorial's waiting lesson: only the wait button, and no help in the tutorial; backing
    // out leaves the rest held.
    GetMissionState().m_mode = MISSION_MODE_TUTORIAL;
    GetMissionState().m_tutorialStep = CZoneMapScreen::kStepWaitOnly;
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_HUB, CHubScreen::HUB_ZONE_MAP));
    ASSERT_EQ(FrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_ZONE_MAP));
    const bool expected[] = {false, false, true, false};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(IsEnabled(CZoneMapScreen::MAP_BACK + i), expected[i]) << i;
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_WAIT, UI_EVENT_INPUT, UI_ACTION_BACK));
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(IsEnabled(CZoneMapScreen::MAP_BACK + i), expected[i]) << i;
    GetMissionState().m_mode = MISSION_MODE_NONE;
    GetMissionState().m_tutorialStep = kNoTutorialStep;
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_WAIT, UI_EVENT_INPUT, UI_ACTION_BACK));
    EXPECT_TRUE(IsEnabled(CZoneMapScreen::MAP_BACK));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_BACK));
    ASSERT_EQ(FrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));

    // The main menu continues the game on the hub.
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_HUB, CHubScreen::HUB_MAIN_MENU));
    ASSERT_EQ(FrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    ASSERT_NO_FATAL_FAILURE(Frames(2));
    EXPECT_TRUE(IsEnabled(CMainMenuScreen::MENU_CONTINUE));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_MAIN_MENU, CMainMenuScreen::MENU_CONTINUE));
    EXPECT_EQ(FrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
    AppShutdown();
}

TEST_F(StationPagesHeadlessTest, AJumpOnTheZoneMapReachesAnotherNodeAndPlayResumesThere)
{
    ASSERT_NO_FATAL_FAILURE(StartInFrontEnd());
    CZoneMap* map = m_zones->FindZoneMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->m_active) << "the page's buttons have the input first";
    ASSERT_NO_FATAL_FAILURE(Frames(2));
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> page = Shot("zonemap.tga", width, height);
    ASSERT_NE(page, nullptr);
    // The strip of buttons below the map, the view's title and the zone's above it.
    EXPECT_GT(Count(page.get(), width, 5, 440, 635, 475, IsPanelBlue), 10000);
    EXPECT_GT(Count(page.get(), width, 104, 420, 462, 446, IsLight), 150) << "the buttons' captions";
    EXPECT_GT(Count(page.get(), width, 8, 6, 160, 24, IsLight), 20) << "the view's title";
    EXPECT_GT(Count(page.get(), width, 240, 38, 400, 56, IsLight), 20) << "the zone's title";

    // Into the map; the right arrow picks the next node, select jumps there.
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_ENTER));
    EXPECT_TRUE(map->m_active);
    EXPECT_FALSE(IsEnabled(CZoneMapScreen::MAP_BACK));
    const int32_t start = m_zones->GetCurrentNode();
    const uint32_t before = m_zones->GetZoneTime();
    ASSERT_NO_FATAL_FAILURE(Frames(8));
    PushKey(SDL_SCANCODE_RIGHT, true);
    ASSERT_NO_FATAL_FAILURE(Frames(3));
    PushKey(SDL_SCANCODE_RIGHT, false);
    ASSERT_NO_FATAL_FAILURE(Frames(8));
    ASSERT_NE(map->m_selectedNode, -1);
    const int32_t chosen = map->m_selectedNode;
    PushKey(SDL_SCANCODE_RETURN, true);
    ASSERT_NO_FATAL_FAILURE(Frames(3));
    PushKey(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(m_zones->GetCurrentNode(), chosen);
    EXPECT_NE(chosen, start);
    EXPECT_GE(m_zones->GetZoneTime(), before + 60000u) << "a jump takes a minute of the zone's time";
    FramesUntil([map] { return map->m_state == CZoneMap::kIdle; }, 200);
    ASSERT_EQ(map->m_state, CZoneMap::kIdle);
    ASSERT_NO_FATAL_FAILURE(Frames(8));
    PushKey(SDL_SCANCODE_RETURN, true);
    ASSERT_NO_FATAL_FAILURE(Frames(3));
    PushKey(SDL_SCANCODE_RETURN, false);
    FramesUntil([] { return GetGame()->GetGameFlowMode() == FLOW_MODE_PLAY; }, 20);
    EXPECT_EQ(GetGame()->GetGameFlowMode(), FLOW_MODE_PLAY);
    EXPECT_EQ(m_zones->GetCurrentNode(), chosen);
    AppShutdown();
}

TEST_F(StationPagesHeadlessTest, AManufactureIsStartedAndCancelledOnTheResearchDesk)
{
    ASSERT_NO_FATAL_FAILURE(StartInFrontEnd());
    for (int32_t kind = 0; kind < 3; ++kind)
        Economy().SetGemStock(kind, 60);
    ASSERT_NO_FATAL_FAILURE(Open(SCREEN_RESEARCH));
    auto* desk = dynamic_cast<CResearchScreen*>(Page(SCREEN_RESEARCH));
    ASSERT_NE(desk, nullptr);
    EXPECT_FALSE(IsEnabled(CResearchScreen::RND_CATEGORY)) << "the mode buttons come first";

    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_RESEARCH, CResearchScreen::RND_MANUFACTURE));
    EXPECT_FALSE(desk->IsUpgradeMode());
    ASSERT_FALSE(desk->GetListedCategories().empty());
    const int32_t type = desk->GetListedCategories().front();
    EXPECT_FALSE(IsEnabled(CResearchScreen::RND_START)) << "no crew yet";
    // A count moved to 0 snaps back to 1.
    ASSERT_NO_FATAL_FAILURE(Choose(SCREEN_RESEARCH, CResearchScreen::RND_COUNT, 0));
    EXPECT_EQ(Economy().GetManufactureProject().m_count, 1);
    // With 5 crew, 3 on research and 2 here, the crew list cannot move right.
    ASSERT_EQ(Economy().GetStationCrew(), 5);
    Economy().GetUpgradeProject().m_rate = 3;
    ASSERT_NO_FATAL_FAILURE(Choose(SCREEN_RESEARCH, CResearchScreen::RND_RATE, 2));
    ASSERT_NO_FATAL_FAILURE(Choose(SCREEN_RESEARCH, CResearchScreen::RND_RATE, 3));
    EXPECT_EQ(Economy().GetManufactureProject().m_rate, 2);
    Economy().GetUpgradeProject().m_rate = 0;
    ASSERT_NO_FATAL_FAILURE(Choose(SCREEN_RESEARCH, CResearchScreen::RND_COUNT, 2));
    ASSERT_NO_FATAL_FAILURE(Choose(SCREEN_RESEARCH, CResearchScreen::RND_RATE, 3));
    CManufactureProject& project = Economy().GetManufactureProject();
    EXPECT_EQ(project.m_rate, 3);
    EXPECT_EQ(project.m_count, 2);
    ASSERT_TRUE(IsEnabled(CResearchScreen::RND_START));
    const uint32_t now = m_zones->GetZoneTime();
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_RESEARCH, CResearchScreen::RND_START));
    EXPECT_EQ(project.m_type, type);
    EXPECT_EQ(project.m_definition, type == COMPONENT_HULL ? 1 : 0) << "hull models start at 1";
    EXPECT_EQ(project.m_count, 2);
    EXPECT_EQ(project.m_rate, 3);
    EXPECT_EQ(project.m_start, std::max<uint32_t>(now, 1));
    EXPECT_FALSE(project.m_hold);
    const CVector3 cost = Economy().GetProjectCost(false);
    EXPECT_FLOAT_EQ(project.m_remaining.x, cost.x * 2.0f);
    EXPECT_FLOAT_EQ(project.m_remaining.z, cost.z * 2.0f);
    EXPECT_EQ(Economy().GetManufactureHistory().GetCount(), 1);
    EXPECT_FALSE(IsEnabled(CResearchScreen::RND_CATEGORY)) << "back at the mode buttons";

    ASSERT_NO_FATAL_FAILURE(Frames(2));
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> shot = FullShot("research.tga", width, height);
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(Count(shot.get(), width, 25, 45, 615, 450, IsPanelBlue), 60000);
    EXPECT_GT(Count(shot.get(), width, 460, 40, 615, 300, IsLight), 300) << "the lists and buttons";
    // The screen's bottom line, where the tutorial writes its objective, lies below the page's
    // frame: none of the panel shows there.
    EXPECT_LT(Count(shot.get(), width, 110, 455, 640, 467, IsPanelBlue), 500) << "the objective's line";
    // The gem stock's three bars in the gems' own colours, the normal gems' on the right: gold,
    // ruby, diamond.
    EXPECT_GT(Count(shot.get(), width, 410, 140, 430, 180,
                    [](int r, int g, int b) { return r > 0xE0 && g > 0xB0 && b < 0x80; }),
              20)
        << "the normal gems' bar";
    EXPECT_GT(Count(shot.get(), width, 350, 140, 370, 180,
                    [](int r, int g, int b) { return r > 0xE0 && g < 0x80 && b > 0x50 && b < 0xA0; }),
              20)
        << "the rare gems' bar";
    EXPECT_GT(Count(shot.get(), width, 290, 140, 310, 180,
                    [](int r, int g, int b) { return b > 0xE0 && g > 0xD0 && r < 0xB0; }),
              20)
        << "the very rare gems' bar";

    // Into the lists again: the running project can be cancelled; what it paid stays paid.
    const int32_t gems[3] = {Economy().GetGemStock(0), Economy().GetGemStock(1), Economy().GetGemStock(2)};
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_RESEARCH, CResearchScreen::RND_MANUFACTURE));
    ASSERT_TRUE(IsEnabled(CResearchScreen::RND_CANCEL));
    EXPECT_FALSE(IsEnabled(CResearchScreen::RND_CATEGORY)) << "a running project's subject stays";
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_RESEARCH, CResearchScreen::RND_CANCEL));
    EXPECT_EQ(project.m_start, 0u);
    EXPECT_EQ(project.m_rate, 0);
    EXPECT_EQ(project.m_count, 0);
    EXPECT_EQ(project.m_definition, 0);
    EXPECT_FALSE(project.m_hold);
    EXPECT_FLOAT_EQ(project.m_remaining.x + project.m_remaining.y + project.m_remaining.z, 0.0f);
    EXPECT_EQ(Economy().GetManufactureHistory().GetCount(), 0);
    for (int32_t kind = 0; kind < 3; ++kind)
        EXPECT_EQ(Economy().GetGemStock(kind), gems[kind]);
    AppShutdown();
}

TEST_F(StationPagesHeadlessTest, AStoredPartIsScrappedAndTheListScrolls)
{
    ASSERT_NO_FATAL_FAILURE(StartInFrontEnd());
    // Nine kinds of the game's parts in the stores, two of the first engine.
    const CComponentLibrary* library = Economy().GetComponentLibrary();
    ASSERT_NE(library, nullptr);
    int32_t added = 0;
    for (int32_t type = COMPONENT_GENERATOR; type < kNumComponentTypes && added < 8; ++type)
    {
        const CComponentCategory* category = library->GetCategory(type);
        for (int32_t definition = 0; category != nullptr && definition < category->GetCount() && added < 8;
             ++definition)
            added += Economy().AddToStores(type, definition) ? 1 : 0;
    }
    ASSERT_EQ(added, 8);
    ASSERT_TRUE(Economy().AddToStores(COMPONENT_ENGINE, 0));
    ASSERT_TRUE(Economy().AddToStores(COMPONENT_ENGINE, 0));
    ASSERT_EQ(Economy().CountUsedStoreSlots(), 9);
    for (int32_t kind = 0; kind < 3; ++kind)
        Economy().SetGemStock(kind, 10);
    ASSERT_NO_FATAL_FAILURE(Open(SCREEN_STORES));
    auto* stores = dynamic_cast<CStoresScreen*>(Page(SCREEN_STORES));
    ASSERT_NE(stores, nullptr);
    EXPECT_EQ(stores->GetRowsShown(), 7);
    EXPECT_FALSE(IsEnabled(CStoresScreen::STORES_SCROLL_UP));
    EXPECT_TRUE(IsEnabled(CStoresScreen::STORES_SCROLL_DOWN));

    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> shot = FullShot("stores.tga", width, height);
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(Count(shot.get(), width, 65, 115, 575, 465, IsPanelBlue), 60000);
    EXPECT_GT(Count(shot.get(), width, 170, 150, 560, 430, IsLight), 500) << "seven rows of names and counts";

    // The engine came in last, so it has the lowest slot and is listed first: scrapping one leaves one.
    const int32_t engineRow = [stores, this] {
        for (int32_t row = 0; row < stores->GetRowsShown(); ++row)
            if (Economy().GetStoreSlot(stores->GetRowSlot(row))->m_type == COMPONENT_ENGINE)
                return row;
        return -1;
    }();
    ASSERT_GE(engineRow, 0);
    const int32_t engineSlot = stores->GetRowSlot(engineRow);
    ASSERT_NO_FATAL_FAILURE(
        Send(SCREEN_STORES, CStoresScreen::STORES_ROW_SCRAP + engineRow * CStoresScreen::kRowStride));
    EXPECT_EQ(Economy().GetStoreSlot(engineSlot)->m_count, 1);
    EXPECT_GT(Economy().GetGemStock(0) + Economy().GetGemStock(1) + Economy().GetGemStock(2), 30)
        << "half the engine's price came back";

    // A full stock takes nothing: the part stays.
    for (int32_t kind = 0; kind < 3; ++kind)
        Economy().SetGemStock(kind, CStationEconomy::kMaxGems);
    ASSERT_NO_FATAL_FAILURE(
        Send(SCREEN_STORES, CStoresScreen::STORES_ROW_SCRAP + engineRow * CStoresScreen::kRowStride));
    EXPECT_EQ(Economy().GetStoreSlot(engineSlot)->m_count, 1);

    // Scrolled down by two from the last row, the list ends; scrapping the last copy of a part
    // removes its row and scrolls back by one.
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STORES, CStoresScreen::kLastRowScrap, UI_EVENT_INPUT, UI_ACTION_DOWN));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STORES, CStoresScreen::kLastRowScrap, UI_EVENT_INPUT, UI_ACTION_DOWN));
    EXPECT_EQ(stores->GetScrollOffset(), 2);
    EXPECT_FALSE(IsEnabled(CStoresScreen::STORES_SCROLL_DOWN));
    EXPECT_TRUE(IsEnabled(CStoresScreen::STORES_SCROLL_UP));
    for (int32_t kind = 0; kind < 3; ++kind)
        Economy().SetGemStock(kind, 0);
    const int32_t lastSlot = stores->GetRowSlot(0);
    ASSERT_EQ(Economy().GetStoreSlot(lastSlot)->m_count, 1);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STORES, CStoresScreen::STORES_ROW_SCRAP));
    EXPECT_FALSE(Economy().GetStoreSlot(lastSlot)->m_used);
    EXPECT_EQ(stores->GetScrollOffset(), 1);
    EXPECT_EQ(Economy().CountUsedStoreSlots(), 8);
    AppShutdown();
}

TEST_F(StationPagesHeadlessTest, ATurretIsBuiltFromTheStoresAndReturnedOnlyWhenThereIsRoom)
{
    ASSERT_NO_FATAL_FAILURE(StartInFrontEnd());
    ASSERT_TRUE(Economy().AddToStores(COMPONENT_STATION_WEAPON, 0));
    Economy().SetStationHealth(750, 1000);
    ASSERT_NO_FATAL_FAILURE(Open(SCREEN_STATION));
    auto* station = dynamic_cast<CStationScreen*>(Page(SCREEN_STATION));
    ASSERT_NE(station, nullptr);
    // The game's station weapon is a side mount: offered to slots 1 to 4 only.
    EXPECT_EQ(station->GetTableEntry(true, 1), -1);
    const int32_t stored = Economy().FindStoreSlot(COMPONENT_STATION_WEAPON, 0);
    EXPECT_EQ(station->GetTableEntry(false, 1), stored);

    // Moving up or down off a list resets it; activating it on the weapon builds the turret.
    const int32_t side = CStationScreen::STATION_CENTRE_SLOT + 1;
    ASSERT_NO_FATAL_FAILURE(Choose(SCREEN_STATION, side, 1));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, side, UI_EVENT_INPUT, UI_ACTION_DOWN));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, side));
    EXPECT_FALSE(Economy().GetTurretSlot(1)->m_built);
    ASSERT_NO_FATAL_FAILURE(Choose(SCREEN_STATION, side, 1));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, side));
    const CStationTurretSlot& turret = *Economy().GetTurretSlot(1);
    EXPECT_TRUE(turret.m_built);
    EXPECT_TRUE(turret.m_weapon);
    EXPECT_EQ(turret.m_definition, 0u);
    EXPECT_EQ(Economy().FindStoreSlot(COMPONENT_STATION_WEAPON, 0), -1) << "the last one left the stores";

    ASSERT_NO_FATAL_FAILURE(Frames(2));
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> shot = Shot("station.tga", width, height);
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(Count(shot.get(), width, 125, 85, 515, 395, IsPanelBlue), 40000);
    EXPECT_GT(Count(shot.get(), width, 130, 65, 300, 100, IsLight), 40) << "the station's hull";

    // With every store slot taken, the turret cannot go back: it stays built.
    for (int32_t type = COMPONENT_ENGINE; Economy().CountUsedStoreSlots() < CStationEconomy::kStoreSlots; ++type)
        for (int32_t definition = 0; definition < 10; ++definition)
            if (type != COMPONENT_STATION_WEAPON)
                Economy().AddToStores(type, definition);
    ASSERT_EQ(Economy().CountUsedStoreSlots(), CStationEconomy::kStoreSlots);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, side));
    ASSERT_TRUE(station->IsBusy()) << "the turret's popup";
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, CStationScreen::TURRET_RETURN));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, CStationScreen::TURRET_CONFIRM));
    EXPECT_FALSE(station->IsBusy());
    EXPECT_TRUE(turret.m_built);
    EXPECT_EQ(Economy().FindStoreSlot(COMPONENT_STATION_WEAPON, 0), -1);

    // With room again it goes back to the stores.
    Economy().TakeFromStores(COMPONENT_ENGINE, 0);
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, side));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, CStationScreen::TURRET_RETURN));
    ASSERT_NO_FATAL_FAILURE(Send(SCREEN_STATION, CStationScreen::TURRET_CONFIRM));
    EXPECT_FALSE(turret.m_built);
    EXPECT_GE(Economy().FindStoreSlot(COMPONENT_STATION_WEAPON, 0), 0);
    AppShutdown();
}

TEST_F(StationPagesHeadlessTest, ASideMountListHoldsAtMostNineteenStoredTurrets)
{
    ASSERT_NO_FATAL_FAILURE(StartInFrontEnd());
    // Ten weapon and ten vacuum models in the stores: twenty side-mount entries for nineteen places.
    for (int32_t definition = 0; definition < 10; ++definition)
    {
        ASSERT_TRUE(Economy().AddToStores(COMPONENT_STATION_WEAPON, definition));
        ASSERT_TRUE(Economy().AddToStores(COMPONENT_STATION_VAC, definition));
    }
    ASSERT_NO_FATAL_FAILURE(Open(SCREEN_STATION));
    auto* station = dynamic_cast<CStationScreen*>(Page(SCREEN_STATION));
    ASSERT_NE(station, nullptr);
    EXPECT_NE(station->GetTableEntry(false, CStationScreen::kTableSize - 1), -1);
    EXPECT_EQ(station->GetTableEntry(false, CStationScreen::kTableSize), -1);
    UIHandle handle = kNoHandle;
    ASSERT_TRUE(g_pUIManager->FindHandle(CStationScreen::STATION_CENTRE_SLOT + 2, handle));
    auto* list = dynamic_cast<CUIListButton*>(g_pUIManager->GetControl(handle));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetOptionCount(), static_cast<size_t>(CStationScreen::kTableSize));
    AppShutdown();
}
