// The game flow's later screens in the real program, headless, driven as a player drives them:
// the hall of fame filled from a records file and a pilot's card with its medals; a new campaign
// without the tutorial arriving at the hub's place with the starter kit; Escape in quick action
// with its warning; the station menu and the dead screen; the options and controls screens, where
// a captured key swap is still there after a restart. Each screen is checked by its pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "headlessprogram.h"
#include "hubscreen.h"
#include "inputscript.h"
#include "application.h"
#include "controlsscreen.h"
#include "deadscreen.h"
#include "exitwarning.h"
#include "frontend.h"
#include "game.h"
#include "gravdrivescreen.h"
#include "hallfamescreen.h"
#include "ingamescreen.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "optionsscreen.h"
#include "playservices.h"
#include "records.h"
#include "renderer.h"
#include "researchscreen.h"
#include "scenetable.h"
#include "screenshothook.h"
#include "shipselectscreen.h"
#include "stationscreen.h"
#include "storesscreen.h"
#include "uialertbox.h"
#include "uimanager.h"
#include "userfiles.h"
#include "window.h"
#include "zonemanager.h"
#include "zonemapscreen.h"

namespace
{
class FlowScreensHeadlessTest : public CHeadlessProgramTest
{
protected:
    // A key held down for a frame and let go in the next.
    static void PushKey(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = g_pRenderer->GetWindowHandle()->GetId();
        e.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        ASSERT_TRUE(RunFrames(1));
    }
    static void TapKey(SDL_Scancode code)
    {
        ASSERT_NO_FATAL_FAILURE(PushKey(code, true));
        ASSERT_NO_FATAL_FAILURE(PushKey(code, false));
    }
    // A screen's control event, past the screen's guard, as its control raises it.
    static void Activate(int32_t screenId, int32_t controlId)
    {
        CScreen* screen = FindFrontEnd()->GetScreen(ScreenIndex(screenId));
        ASSERT_NE(screen, nullptr);
        screen->SetInputGuard(0);
        CScreen::EventCallback(screen, controlId, UI_EVENT_ACTIVATE, 0);
    }
    // The hall of fame's file in the user's folder: two pilots, quick action done in 75 s and the
    // tutorial finished.
    void WriteRecords()
    {
        CreateUserFolders();
        std::string path;
        ASSERT_TRUE(CRecords::GetPath(path));
        CRecords records;
        CRecordCard ace;
        ace.SetPilotName("ORION");
        ace.m_score = 98000;
        ace.m_zonesCompleted = 5;
        ace.m_crewRescued = 25;
        CRecordCard second;
        second.SetPilotName("VEGA");
        second.m_score = 42000;
        records.InsertRecord(ace);
        records.InsertRecord(second);
        records.SetBestQuickTime(75000);
        records.SetTutorialPending(false);
        ASSERT_TRUE(records.SaveTo(path.c_str()));
    }
    // As the program starts: the user's folders made, then the game.
    static void StartGame()
    {
        CreateUserFolders();
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(ShowMainMenu());
        ASSERT_TRUE(RunFrames(8));
    }
};

// The station's hull: a strong, light blue.
bool IsStationBlue(int r, int, int b)
{
    return b > 0x80 && b > r + 0x30;
}

bool IsGold(int r, int g, int b)
{
    return r > 0xC0 && g > 0x80 && b < 0x80 && r > b + 0x60;
}
} // namespace

TEST_F(FlowScreensHeadlessTest, TheHallOfFameFillsFromTheRecordsFileAndOpensAPilotsCard)
{
    ASSERT_NO_FATAL_FAILURE(WriteRecords());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_MAIN_MENU, CMainMenuScreen::MENU_HALL_OF_FAME));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HALL_OF_FAME));
    ASSERT_TRUE(RunFrames(2));
    EXPECT_EQ(frontEnd->GetCampaignWorld().GetRecords().GetCard(0).GetPilotName(), "ORION");
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> hall = Shot("halloffame.tga", width, height);
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(width, 800);
    // The panel, the first two rows' names and scores in light letters, the empty rows' dots.
    EXPECT_GT(CountPixels(hall.get(), width, 160, 60, 640, 520, IsPanelBlue), 40000);
    EXPECT_GT(CountPixels(hall.get(), width, 220, 90, 460, 150, IsLight), 120) << "the pilots";
    EXPECT_GT(CountPixels(hall.get(), width, 470, 90, 640, 150, IsLight), 80) << "the scores";

    // The first row opens ORION's card: five zones and all the crew light two medals gold.
    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_HALL_OF_FAME, CHallOfFameScreen::FAME_ROW_FIRST));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_GRAV_DRIVE));
    ASSERT_TRUE(RunFrames(2));
    const std::unique_ptr<uint32_t[]> card = Shot("recordcard.tga", width, height);
    ASSERT_NE(card, nullptr);
    EXPECT_GT(CountPixels(card.get(), width, 400, 0, 560, 330, IsGold), 800) << "the lit medals";
    EXPECT_GT(CountPixels(card.get(), width, 40, 0, 400, 60, IsLight), 60) << "the pilot's line";
    // The drive's picture keeps its station clear of the counters on the left, and the back
    // button stands whole inside the card, its frame's lower edge above the screen's.
    EXPECT_LT(CountPixels(card.get(), width, 60, 30, 330, 350, IsStationBlue), 200) << "the counters' column";
    EXPECT_GT(CountPixels(card.get(), width, 460, 440, 580, 560, IsStationBlue), 1000) << "the station";
    EXPECT_GT(CountPixels(card.get(), width, 590, 582, 720, 586, IsPanelBlue), 200) << "the back button's lower edge";
    // Back to the hall, then to the main menu.
    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_GRAV_DRIVE, CGravDriveScreen::CARD_BACK));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HALL_OF_FAME));
    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_HALL_OF_FAME, CHallOfFameScreen::FAME_BACK));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    AppShutdown();
}

TEST_F(FlowScreensHeadlessTest, ANewCampaignWithoutTheTutorialArrivesWithTheStarterKit)
{
    ASSERT_NO_FATAL_FAILURE(WriteRecords());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    CFrontEnd* frontEnd = FindFrontEnd();
    CMissionController* missions = FindMissionController();
    ASSERT_FALSE(frontEnd->GetCampaignWorld().IsTutorialPending());
    PressMenuControl(CMainMenuScreen::MENU_NEW_GAME);
    PressMenuControl(CMainMenuScreen::NAME_START);
    ASSERT_TRUE(RunFramesUntil([missions] { return missions->IsBlockingScene(); }, 20));
    missions->StopScene();
    // The hub is the next wave's screen: the front end opens its place in the screen table.
    ASSERT_TRUE(RunFramesUntil(
        [frontEnd] { return frontEnd->GetCurrentScreenIndex() == ScreenIndex(SCREEN_HUB); }, 20));
    EXPECT_TRUE(frontEnd->IsGameInProgress());
    EXPECT_EQ(missions->GetMissionState().m_mode, MISSION_MODE_STORY);
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    CStationEconomy& economy = zones->GetStationEconomy();
    // A hull, an engine, a generator, guns, missile launchers and a gravity beam in the stores.
    for (const auto& part : {std::make_pair(7, 2), std::make_pair(1, 0), std::make_pair(2, 0),
                             std::make_pair(4, 0), std::make_pair(5, 0), std::make_pair(8, 0)})
        EXPECT_GE(economy.FindStoreSlot(part.first, part.second), 0) << part.first;
    EXPECT_EQ(economy.GetGemStock(0), CMainMenuScreen::kArcadeGems[0]);
    AppShutdown();
}

TEST_F(FlowScreensHeadlessTest, EscapeInQuickActionOpensTheWarningAndItsMainMenuButtonLeaves)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(StartQuickActionFromMenu());
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_TRUE(RunFrames(8));
    ASSERT_NO_FATAL_FAILURE(TapKey(SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(frontEnd->GetExitWarning().IsOpen());
    EXPECT_TRUE(GetGame()->IsPaused());
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> popup = Shot("exitwarning.tga", width, height);
    ASSERT_NE(popup, nullptr);
    // The popup's plate in the middle of the field, with its three captions.
    EXPECT_GT(CountPixels(popup.get(), width, 215, 215, 585, 395, IsPanelBlue), 20000);
    EXPECT_GT(CountPixels(popup.get(), width, 215, 290, 585, 395, IsLight), 150);
    // Resume, then Escape again and the main menu: the game ends at the next frame.
    frontEnd->GetExitWarning().OnEvent(CExitWarning::WARNING_RESUME, UI_EVENT_ACTIVATE);
    EXPECT_FALSE(GetGame()->IsPaused());
    ASSERT_TRUE(RunFrames(8));
    ASSERT_NO_FATAL_FAILURE(TapKey(SDL_SCANCODE_ESCAPE));
    ASSERT_TRUE(frontEnd->GetExitWarning().IsOpen());
    frontEnd->GetExitWarning().OnEvent(CExitWarning::WARNING_MAIN_MENU, UI_EVENT_ACTIVATE);
    ASSERT_TRUE(RunFrames(2));
    EXPECT_EQ(frontEnd->GetMode(), FLOW_MODE_FRONT_END);
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    EXPECT_FALSE(frontEnd->IsGameInProgress());
    AppShutdown();
}

TEST_F(FlowScreensHeadlessTest, TheStationMenuAndTheDeadScreenShow)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(StartQuickActionFromMenu());
    CFrontEnd* frontEnd = FindFrontEnd();
    frontEnd->SetMode(FLOW_MODE_STATION_MENU);
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_IN_GAME));
    ASSERT_TRUE(RunFrames(2));
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> menu = Shot("stationmenu.tga", width, height);
    ASSERT_NE(menu, nullptr);
    // The menu's panel and its rows' captions.
    EXPECT_GT(CountPixels(menu.get(), width, 137, 112, 662, 512, IsPanelBlue), 60000);
    EXPECT_GT(CountPixels(menu.get(), width, 410, 188, 650, 222, IsLight), 100) << "the main ship's hull and repair";
    // Launching the main ship takes the player back into play.
    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_IN_GAME, CInGameScreen::MENU_LAUNCH_FIRST));
    EXPECT_EQ(frontEnd->GetMode(), FLOW_MODE_PLAY);

    // The ship lost: the dead screen's closing scene with its continue button.
    frontEnd->SetMode(FLOW_MODE_FRONT_END);
    ASSERT_TRUE(RunFrames(1));
    auto* dead = dynamic_cast<CDeadScreen*>(frontEnd->GetScreen(ScreenIndex(SCREEN_DEAD)));
    ASSERT_NE(dead, nullptr);
    dead->SetShipLost(true);
    // The front end opened on the zone map: its page goes before the dead screen shows.
    frontEnd->GetScreen(frontEnd->GetCurrentScreenIndex())->Deactivate();
    frontEnd->SetScreen(ScreenIndex(SCREEN_DEAD));
    EXPECT_EQ(FindMissionController()->GetSceneIndex(), CDeadScreen::SCENE_SHIP_LOST);
    ASSERT_TRUE(RunFrames(30));
    const std::unique_ptr<uint32_t[]> end = Shot("dead.tga", width, height);
    ASSERT_NE(end, nullptr);
    EXPECT_GT(CountPixels(end.get(), width, 300, 525, 500, 560, IsPanelBlue), 1000) << "the continue button";
    EXPECT_GT(CountPixels(end.get(), width, 360, 532, 430, 552, [](int r, int g, int b) { return r > 0x70 && g > 0x70 && b > 0x70; }), 30) << "Continue";
    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_DEAD, CDeadScreen::DEAD_CONTINUE));
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_MAIN_MENU));
    EXPECT_FALSE(frontEnd->IsGameInProgress());
    AppShutdown();
}

TEST_F(FlowScreensHeadlessTest, AKeySwapCapturedOnTheControlsScreenIsKeptAcrossARestart)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_MAIN_MENU, CMainMenuScreen::MENU_OPTIONS));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_OPTIONS));
    ASSERT_TRUE(RunFrames(2));
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> options = Shot("options.tga", width, height);
    ASSERT_NE(options, nullptr);
    EXPECT_GT(CountPixels(options.get(), width, 162, 75, 642, 525, IsPanelBlue), 50000);
    EXPECT_GT(CountPixels(options.get(), width, 175, 85, 400, 400, IsLight), 300) << "the labels";

    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_OPTIONS, COptionsScreen::OPTIONS_CONTROLS));
    ASSERT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_CONTROLS));
    COptions& keys = frontEnd->GetPlayerOptions();
    const uint32_t key3 = keys.m_keys[3];
    const uint32_t key5 = keys.m_keys[5];
    ASSERT_EQ(key5, 208u) << "reverse is the down arrow by default";
    // Action 3 rebound: its button, then the down arrow held until the capture takes it.
    ASSERT_TRUE(RunFrames(8));
    ASSERT_NO_FATAL_FAILURE(Activate(SCREEN_CONTROLS, CControlsScreen::CONTROLS_ACTION_FIRST + 3 * 3));
    auto* controls = dynamic_cast<CControlsScreen*>(frontEnd->GetScreen(ScreenIndex(SCREEN_CONTROLS)));
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->GetCapturingAction(), 3);
    ASSERT_NO_FATAL_FAILURE(PushKey(SDL_SCANCODE_DOWN, true));
    ASSERT_TRUE(RunFramesUntil([controls] { return controls->GetCapturingAction() == -1; }, 20));
    ASSERT_NO_FATAL_FAILURE(PushKey(SDL_SCANCODE_DOWN, false));
    EXPECT_EQ(keys.m_keys[3], key5);
    EXPECT_EQ(keys.m_keys[5], key3);
    const std::unique_ptr<uint32_t[]> shot = Shot("controls.tga", width, height);
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(CountPixels(shot.get(), width, 137, 37, 662, 562, IsPanelBlue), 60000);
    AppShutdown();

    // The key map went to the user's folder at the end, and the next start reads it back.
    ASSERT_TRUE(StartProgram());
    COptions& again = FindFrontEnd()->GetPlayerOptions();
    EXPECT_EQ(again.m_keys[3], key5);
    EXPECT_EQ(again.m_keys[5], key3);
    AppShutdown();
}

// A chat window of the front end shows its text inside its own frame, beside the speaker's
// picture, typed out from the string table with the pilot's name: nothing of it is drawn at the
// top of the screen, where the alert box's own corner would put it were it read as a place in
// its window.
TEST_F(FlowScreensHeadlessTest, AFrontEndChatTypesItsTextInsideItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(WriteRecords());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(StartCampaignWithoutTutorialFromMenu());
    CMissionController* missions = FindMissionController();
    ASSERT_NE(missions, nullptr);
    ASSERT_TRUE(RunFrames(2));
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> hub = Shot("hub.tga", width, height);
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(width, 800);
    missions->OpenChatWindow("data\\chat\\feTut0.txt");
    ASSERT_TRUE(RunFrames(240));
    const std::unique_ptr<uint32_t[]> chat = Shot("frontendchat.tga", width, height);
    ASSERT_NE(chat, nullptr);
    // The window spans (137, 375) to (662, 587); its alert box (282, 410) to (652, 565), all of
    // whose five lines of text stay in view once typed out.
    EXPECT_GT(CountPixels(chat.get(), width, 290, 415, 645, 560, IsLight), 800) << "the typed lines";
    EXPECT_GT(CountPixels(chat.get(), width, 290, 415, 645, 440, IsLight), 150) << "the first line";
    int32_t changed = 0;
    for (int32_t y = 10; y < 130; ++y)
        for (int32_t x = 140; x < 510; ++x)
        {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            for (int32_t shift : {0, 8, 16})
                if (std::abs(static_cast<int32_t>((hub[at] >> shift) & 0xFF) -
                             static_cast<int32_t>((chat[at] >> shift) & 0xFF)) > 0x40)
                {
                    ++changed;
                    break;
                }
        }
    EXPECT_LT(changed, 40) << "nothing new at the top of the screen";
    missions->CloseChatWindow();
    AppShutdown();
}

// Docked in the campaign's station, the station menu covers the station beneath it: none of its
// lit windows or port lights shows through the panel.
TEST_F(FlowScreensHeadlessTest, TheStationMenuCoversTheStationItDocksIn)
{
    ASSERT_NO_FATAL_FAILURE(WriteRecords());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(StartCampaignWithoutTutorialFromMenu());
    FindFrontEnd()->SetMode(FLOW_MODE_PLAY);
    ASSERT_TRUE(RunFramesUntil([] { return GetGame()->GetGameFlowMode() == FLOW_MODE_STATION_MENU; }, 400));
    ASSERT_TRUE(RunFrames(5));
    int32_t width = 0;
    int32_t height = 0;
    const std::unique_ptr<uint32_t[]> menu = Shot("stationmenu_docked.tga", width, height);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(width, 800);
    // Where the station's port lights stand below the menu, inside two fleet rows' buttons.
    EXPECT_LT(CountPixels(menu.get(), width, 340, 262, 360, 335, IsLight), 20);
    EXPECT_LT(CountPixels(menu.get(), width, 440, 262, 460, 335, IsLight), 20);
    EXPECT_GT(CountPixels(menu.get(), width, 137, 112, 662, 512, IsPanelBlue), 60000) << "the menu";
    AppShutdown();
}

// A front-end chat's box is clicked away as the select key sends it away: the first click shows
// the rest of the page, the second ends the chat. On every page of the station a chat can open
// over, the box lies inside the window that holds it, where the click reaches it (a box drawn
// outside its window is never offered the click).
TEST_F(FlowScreensHeadlessTest, AFrontEndChatIsClickedAwayOnEveryPageOfTheHub)
{
    ASSERT_NO_FATAL_FAILURE(WriteRecords());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(StartCampaignWithoutTutorialFromMenu());
    CMissionController* missions = FindMissionController();
    ASSERT_NE(missions, nullptr);
    ASSERT_TRUE(RunFrames(20));
    CInputScript input;
    const struct
    {
        int32_t hubButton;
        int32_t screen;
        int32_t back;
    } kPages[] = {
        {CHubScreen::HUB_ZONE_MAP, SCREEN_ZONE_MAP, CZoneMapScreen::MAP_BACK},
        {CHubScreen::HUB_STATION, SCREEN_STATION, CStationScreen::STATION_BACK},
        {CHubScreen::HUB_FLEET, SCREEN_SHIP_SELECT, CShipSelectScreen::SELECT_BACK},
        {CHubScreen::HUB_RESEARCH, SCREEN_RESEARCH, CResearchScreen::RND_BACK},
        {CHubScreen::HUB_STORES, SCREEN_STORES, CStoresScreen::STORES_BACK},
    };
    for (const auto& page : kPages)
    {
        SCOPED_TRACE(page.screen);
        ASSERT_TRUE(input.ClickControl(page.hubButton));
        ASSERT_TRUE(RunFrames(10));
        ASSERT_EQ(FindFrontEnd()->GetCurrentScreenIndex(), ScreenIndex(page.screen));
        missions->OpenChatWindow("data\\chat\\feTut0.txt");
        ASSERT_TRUE(RunFrames(10));
        UIHandle handle = kNoHandle;
        ASSERT_TRUE(g_pUIManager->FindHandle(CMissionController::kChatAlertId, handle));
        const auto* box = dynamic_cast<const CUIAlertBox*>(g_pUIManager->GetControl(handle));
        ASSERT_NE(box, nullptr);
        const CUIRect rect = box->GetRect();
        ASSERT_TRUE(input.ClickAt(rect.x + rect.w / 2, rect.y + rect.h / 2));
        EXPECT_TRUE(box->IsPageComplete());
        EXPECT_FALSE(GetMissionState().m_chatWindowDone);
        ASSERT_TRUE(input.ClickAt(rect.x + rect.w / 2, rect.y + rect.h / 2));
        ASSERT_TRUE(RunFrames(2));
        EXPECT_TRUE(GetMissionState().m_chatWindowDone);
        missions->CloseChatWindow();
        ASSERT_TRUE(RunFrames(10));
        ASSERT_TRUE(input.ClickControl(page.back));
        ASSERT_TRUE(RunFrames(10));
        ASSERT_EQ(FindFrontEnd()->GetCurrentScreenIndex(), ScreenIndex(SCREEN_HUB));
    }
    AppShutdown();
}
