#include "frontend.h"

#include <algorithm>
#include <cstring>

#include "application.h"
#include "appservices.h"
#include "audiointerface.h"
#include "blockfile.h"
#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "effectsinterface.h"
#include "fontinterface.h"
#include "game.h"
#include "controlsscreen.h"
#include "deadscreen.h"
#include "gravdrivescreen.h"
#include "hallfamescreen.h"
#include "ingamescreen.h"
#include "loadingscreen.h"
#include "loadscreen.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "optionsscreen.h"
#include "overlaytext.h"
#include "playership.h"
#include "quadtree.h"
#include "renderer.h"
#include "runningservices.h"
#include "savescreen.h"
#include "scenetable.h"
#include "shipconstruct.h"
#include "shipconstructscreen.h"
#include "shipinterface.h"
#include "shipselectscreen.h"
#include "spritemanager.h"
#include "station.h"
#include "stationai.h"
#include "stringtable.h"
#include "textformat.h"
#include "textparse.h"
#include "uicontrol.h"
#include "uimanager.h"
#include "widestring.h"
#include "worldinterface.h"
#include "zonemanager.h"
#include "zonemap.h"
#include "zonemapscreen.h"
#include "hubscreen.h"
#include "researchscreen.h"
#include "stationscreen.h"
#include "storesscreen.h"

namespace
{
// The station's gem bars' blocks in the heads-up display's file, by gem kind; compared on
// their first 16 characters.
constexpr const char* kGemBarBlocks[3] = {"STATION_NGEM_BAR", "STATION_RGEM_BAR", "STATION_VRGEM_BAR"};
constexpr size_t kGemBarNameLength = 16;
constexpr int32_t kBlockNesting = 64;

// The notice of a game saved after a loss, drawn with the save's name.
constexpr StringHandle kSavedMessageText = 0x11000006;
constexpr int32_t kOverlayFont = 0;

// The heads-up display's station bars and icons, which a game without a station hides.
constexpr int32_t kFirstStationBar = 4;
constexpr int32_t kLastStationBar = 7;
constexpr int32_t kStationIcons = 4;

// Tutorial steps after which the front end opens on the research, station and hub screens.
constexpr int32_t kStepResearchAgain = 10;
constexpr int32_t kStepStationScreen = 22;
constexpr int32_t kStepHub = 20;
// The hull the tutorial's research step aims for.
constexpr int32_t kTutorialHull = 2;

// Screens are made in this order, and destroyed in it too (the station menu last).
constexpr int32_t kBuildOrder[] = {SCREEN_DEAD,     SCREEN_MAIN_MENU,    SCREEN_ZONE_MAP, SCREEN_HUB,
                                   SCREEN_SHIP_SELECT, SCREEN_SHIP_CONSTRUCT, SCREEN_SAVE, SCREEN_LOAD,
                                   SCREEN_RESEARCH, SCREEN_STORES,       SCREEN_STATION,  SCREEN_GRAV_DRIVE,
                                   SCREEN_OPTIONS,  SCREEN_CONTROLS,     SCREEN_HALL_OF_FAME};

// The middle of the level's world, where a spawn falls back to when no free place is found.
CVector2 WorldCentre()
{
    CGame* game = GetGame();
    const float half = game != nullptr ? static_cast<float>(game->GetWorldWidth()) * 0.5f : 0.0f;
    return CVector2(half, half);
}

void PlaceObject(CGameObject& object, const CVector2& at)
{
    object.GetPosition() = at;
    object.GetBody().m_previousPosition = at;
}

// The console is told once of what the game cannot make yet.
void LogOnce(bool& logged, const char* text)
{
    if (logged || g_pConsole == nullptr)
        return;
    logged = true;
    g_pConsole->Print("%s", text);
}
bool g_noStationLogged = false;
bool g_noGemBarsLogged = false;
} // namespace

CFrontEnd* FindFrontEnd()
{
    CGame* game = GetGame();
    return game != nullptr ? dynamic_cast<CFrontEnd*>(game->GetFrontEnd()) : nullptr;
}

std::unique_ptr<CScreen> CFrontEnd::MakeGameScreen(CFrontEnd& frontEnd, int32_t id)
{
    switch (id)
    {
    case SCREEN_IN_GAME: return std::make_unique<CInGameScreen>(frontEnd);
    case SCREEN_MAIN_MENU: return std::make_unique<CMainMenuScreen>(frontEnd, frontEnd.GetPlayRules());
    case SCREEN_ZONE_MAP: return std::make_unique<CZoneMapScreen>(frontEnd);
    case SCREEN_DEAD: return std::make_unique<CDeadScreen>(frontEnd, frontEnd.GetPlayRules());
    case SCREEN_SAVE: return std::make_unique<CSaveScreen>(frontEnd);
    case SCREEN_LOAD: return std::make_unique<CLoadScreen>(frontEnd);
    case SCREEN_GRAV_DRIVE: return std::make_unique<CGravDriveScreen>(frontEnd);
    case SCREEN_OPTIONS: return std::make_unique<COptionsScreen>(frontEnd);
    case SCREEN_CONTROLS: return std::make_unique<CControlsScreen>(frontEnd);
    case SCREEN_HALL_OF_FAME: return std::make_unique<CHallOfFameScreen>(frontEnd);
    case SCREEN_HUB: return std::make_unique<CHubScreen>(frontEnd);
    case SCREEN_RESEARCH: return std::make_unique<CResearchScreen>(frontEnd);
    case SCREEN_STORES: return std::make_unique<CStoresScreen>(frontEnd);
    case SCREEN_STATION: return std::make_unique<CStationScreen>(frontEnd);
    case SCREEN_SHIP_SELECT: return std::make_unique<CShipSelectScreen>(frontEnd);
    case SCREEN_SHIP_CONSTRUCT: return std::make_unique<CShipConstructScreen>(frontEnd);
    default: return nullptr;
    }
}

CFrontEnd::CFrontEnd(CScreenMaker screenMaker)
    : m_screenMaker(screenMaker ? std::move(screenMaker) : CScreenMaker(&CFrontEnd::MakeGameScreen))
{
    LoadGemBars();
}

CFrontEnd::~CFrontEnd()
{
    Shutdown();
}

void CFrontEnd::LoadGemBars()
{
    CLinkedList<CBlock*> blocks;
    if (!LoadBlockFileList(kGemBarFile, blocks, kBlockNesting))
        LogOnce(g_noGemBarsLogged, "The station's gem bars are not in data/hud.txt");
    const CDataFileScope scope(kGemBarFile);
    blocks.ForEach([this](CBlock* block) {
        char name[kGemBarNameLength + 1] = {};
        const char16_t* wide = block->GetName();
        for (size_t i = 0; i < kGemBarNameLength && wide != nullptr && wide[i] != 0; ++i)
            name[i] = NarrowUnit(wide[i]);
        for (int32_t kind = 0; kind < 3; ++kind)
            if (StrNICmp(name, kGemBarBlocks[kind], static_cast<int32_t>(kGemBarNameLength)) == 0)
            {
                m_stationGemBars[kind].Load(*block);
                break;
            }
        return true;
    });
    FreeBlockList(blocks);
    for (CHudBar& bar : m_stationGemBars)
        bar.Hide();
}

void CFrontEnd::Init()
{
    // Before the screens: the construct screen drives the model from its first activation. Its
    // sheets need the sprites, which a front end made without them (a unit test's) goes without.
    m_shipConstruct = std::make_unique<CShipConstruct>();
    if (g_pSpriteManager != nullptr)
        m_shipConstruct->Init();
    CreateScreen(SCREEN_IN_GAME);
    BuildScreens();
    // The main menu shows once the start-up logo has gone (UpdateFlow's first frame).
    m_mode = FLOW_MODE_FRONT_END;
    m_screenIndex = ScreenIndex(SCREEN_MAIN_MENU);
    LoadAlarmSounds();
    m_campaign.LoadRecords();
    m_playRules.Start();
    m_flags.m_barsEnabled = true;
}

void CFrontEnd::Shutdown()
{
    for (int32_t id : kBuildOrder)
        DeleteScreen(id);
    DeleteScreen(SCREEN_IN_GAME);
    m_screenWindows.CloseAll();
    m_shipConstruct.reset();
    UnloadAlarmSounds();
}

int32_t CFrontEnd::GetConstructEditedSlot() const
{
    const auto* screen = dynamic_cast<const CShipConstructScreen*>(GetScreen(ScreenIndex(SCREEN_SHIP_CONSTRUCT)));
    return screen != nullptr ? screen->GetEditedSlot() : 0;
}

void CFrontEnd::CreateScreen(int32_t id)
{
    const int32_t index = ScreenIndex(id);
    m_screens[index] = m_screenMaker(*this, id);
    if (m_screens[index] != nullptr)
        m_screens[index]->Load();
}

void CFrontEnd::DeleteScreen(int32_t id)
{
    m_screens[ScreenIndex(id)].reset();
}

void CFrontEnd::BuildScreens()
{
    for (int32_t id : kBuildOrder)
        CreateScreen(id);
}

void CFrontEnd::DestroyScreens()
{
    for (int32_t id : kBuildOrder)
        DeleteScreen(id);
    DeleteScreen(SCREEN_IN_GAME);
    // The popups and chat windows the screens left open go too; the console's window and
    // anything else the flow did not load stays.
    m_screenWindows.CloseAll();
    CreateScreen(SCREEN_IN_GAME);
}

CScreen* CFrontEnd::GetScreen(int32_t index) const
{
    return index > 0 && index < kScreenTableSize ? m_screens[index].get() : nullptr;
}

void CFrontEnd::ForgetScreenInput()
{
    if (g_pRenderer != nullptr)
        g_pRenderer->m_keyQueue.Clear();
    if (CMissionController* missions = FindMissionController())
        missions->StopScene();
}

void CFrontEnd::SetScreen(int32_t index)
{
    CScreen* screen = GetScreen(index);
    // Leaving the dead screen by Escape reaches the main menu twice: it shows once.
    if (screen != nullptr && index == m_screenIndex && m_mode == FLOW_MODE_FRONT_END && g_pUIManager != nullptr)
        if (const CUIControl* root = g_pUIManager->GetControl(screen->GetRootWindow()))
            if (root->IsVisible())
                return;
    ForgetScreenInput();
    m_screenIndex = index;
    if (screen != nullptr)
        screen->Activate();
}

void CFrontEnd::SetMode(int32_t mode)
{
    ForgetScreenInput();
    if (m_mode == FLOW_MODE_PLAY && mode == FLOW_MODE_FRONT_END)
    {
        m_requestFrontEnd = true;
    }
    else if (m_mode == FLOW_MODE_PLAY && mode == FLOW_MODE_STATION_MENU)
    {
        DockAtStation();
    }
    else if (m_mode == FLOW_MODE_FRONT_END && mode == FLOW_MODE_PLAY)
    {
        m_requestPlay = true;
    }
    else if (m_mode == FLOW_MODE_STATION_MENU && mode == FLOW_MODE_FRONT_END)
    {
        if (CScreen* menu = GetScreen(ScreenIndex(SCREEN_IN_GAME)))
            menu->Deactivate();
        m_requestFrontEnd = true;
    }
    else if (m_mode == FLOW_MODE_STATION_MENU && mode == FLOW_MODE_PLAY)
    {
        LaunchFromStation();
    }
}

void CFrontEnd::RequestMainMenu()
{
    m_thenMainMenu = true;
    SetMode(FLOW_MODE_FRONT_END);
}

void CFrontEnd::UpdateFlow()
{
    // The exit warning holds the whole flow while it is open: the missions, the requests, the
    // rules of play and the screen all wait for it.
    if (m_exitWarning.UpdatePopup())
        return;

    CMissionController* missions = FindMissionController();
    // Escape waits while a scene that holds the game was playing as the frame began.
    const bool blockingScene = missions != nullptr && missions->IsBlockingScene();
    if (missions != nullptr)
        missions->Update();

    // The main menu waits for the start-up logo; any other scene does not hold it back.
    if (m_firstFrame)
    {
        if (missions != nullptr && missions->IsScenePlaying() && missions->GetSceneIndex() == SCENE_LOGO)
            return;
        m_firstFrame = false;
        m_screenIndex = ScreenIndex(SCREEN_MAIN_MENU);
        m_mode = FLOW_MODE_FRONT_END;
        if (CScreen* menu = GetScreen(m_screenIndex))
            menu->Activate();
    }

    m_campaign.FillRecordCard();
    // Both requests in one frame: the front end wins and play waits for the next frame.
    if (m_requestFrontEnd)
        EnterFrontEnd();
    else if (m_requestPlay)
        EnterPlay();

    // Escape is read in the mode the request has just made: a warning opened over play never
    // has a change pending beneath it. When it opens, the rest waits for the next frame.
    if (m_exitWarning.UpdateEscape(blockingScene))
        return;

    // In play: the losses of station and ship, the relaunches and the worm waves.
    m_playRules.Update(m_mode);

    // The mouse cursor shows on the station menu and never in play.
    if (m_mode == FLOW_MODE_STATION_MENU)
    {
        if (CShellUIManager* ui = GetUIManager())
            ui->ShowMouseCursor(true);
    }
    else if (m_mode == FLOW_MODE_PLAY)
    {
        HideMouseCursor();
    }

    if (m_mode != FLOW_MODE_PLAY)
        if (CScreen* screen = GetScreen(m_screenIndex))
            screen->Update();
}

void CFrontEnd::EnterFrontEnd()
{
    GetAudioInterface().StopAllChannels();
    m_requestFrontEnd = false;
    m_mode = FLOW_MODE_FRONT_END;
    ShowLoadingScreen(false);
    BuildScreens();
    HideLoadingScreen();

    const CMissionState& mission = GetMissionState();
    int32_t id = SCREEN_ZONE_MAP;
    if (m_thenMainMenu)
    {
        m_thenMainMenu = false;
        EndGame();
        id = SCREEN_MAIN_MENU;
    }
    else if (mission.m_tutorialStep == kStepResearchAgain)
    {
        // The tutorial's research lesson needs the gems of the hull it builds.
        float cost[3] = {};
        if (CCampaignWorld::GetHullCost(kTutorialHull, cost))
            for (int32_t kind = 0; kind < 3; ++kind)
                if (static_cast<float>(m_campaign.GetGemStock(kind)) < cost[kind])
                    m_campaign.SetGemStock(kind, static_cast<int32_t>(cost[kind]));
        id = SCREEN_RESEARCH;
    }
    else if (mission.m_tutorialStep == kStepStationScreen)
    {
        id = SCREEN_STATION;
    }
    else if (mission.m_tutorialStep == kStepHub)
    {
        id = SCREEN_HUB;
    }
    else if (mission.m_mode == MISSION_MODE_COMPLETE)
    {
        const int32_t difficulty = m_campaign.GetDifficulty();
        m_campaign.AddScore(kCompletionBonus[difficulty]);
        m_campaign.InsertRecord();
        m_campaign.SaveRecords();
        EndGame();
        id = SCREEN_HALL_OF_FAME;
    }
    else
    {
        m_campaign.UpdateBossReveal();
    }
    m_screenIndex = ScreenIndex(id);
    if (CScreen* screen = GetScreen(m_screenIndex))
        screen->Activate();
}

void CFrontEnd::EndGame()
{
    // A level ends for the main menu and the hall of fame; the game with it.
    CGame* game = GetGame();
    if (game != nullptr)
    {
        game->EndLevel();
        if (CGameEffects* effects = game->GetEffectManager())
            effects->StopAll();
    }
    m_campaign.Reset();
    m_gameInProgress = false;
    if (game != nullptr)
        game->GetControls()->Resync();
}

void CFrontEnd::DrawBlankFrame()
{
    CShellRenderer* renderer = GetRenderer();
    CShellSpriteManager* sprites = GetSpriteManager();
    if (renderer == nullptr)
        return;
    renderer->BeginScene();
    if (renderer->IsDeviceReady() && sprites != nullptr)
        sprites->Render();
    renderer->EndScene();
}

void CFrontEnd::EnterPlay()
{
    GetAudioInterface().StopAllChannels();
    m_requestPlay = false;
    DestroyScreens();
    DrawBlankFrame();
    m_mode = FLOW_MODE_PLAY;
    GetWorldInterface().ShowBackdrop(true);
    CGame* game = GetGame();
    if (game == nullptr)
        return;
    game->GetControls()->Resync();
    const bool noStation = GetMissionState().m_permissions.m_noStation;
    const CPlayState& play = game->GetPlayState();
    if (noStation || play.m_survival)
        EnterPlayWithoutStation(noStation);
    else if (play.m_quickAction)
        EnterQuickAction();
    else
        EnterPlayAtStation();
}

void CFrontEnd::EnterQuickAction()
{
    CGame& game = *GetGame();
    CObjectManager* objects = game.GetObjectManager();
    if (objects == nullptr)
        return;
    // The node's rock and its alien groups: the groups sent from the boss node next door come
    // looking for the player.
    m_campaign.EnterNode(m_campaign.GetCurrentNode());
    GetEffectsInterface().PopulateAsteroidField();
    // The station first, in room enough for itself and the ship beside it.
    CVector2 at;
    if (PlaceNewStation(at) != nullptr)
        at.x -= kShipOffStation;
    else
        FindSpawnPosition(kShipClearance, at, true);
    if (CGameObject* ship = CreateMainShip())
        WarpShipIn(*ship, at);
    m_screenIndex = 0;
    objects->UpdateObjects();
    if (CGameHud* hud = game.GetHud())
        hud->SetVisible(true);
}

CGameObject* CFrontEnd::CreateMainShip()
{
    CGame& game = *GetGame();
    ObjectId& shipId = *game.GetPlayerShipId();
    CGameObject* ship =
        game.GetObjectManager()->CreateObject(OBJECT_KIND_PLAYER_SHIP, shipId) ? FindGameObject(shipId) : nullptr;
    if (auto* playerShip = dynamic_cast<CPlayerShip*>(ship))
        playerShip->SwitchToConfig(kMainShipSlot);
    return ship;
}

CGameObject* CFrontEnd::PlaceNewStation(CVector2& at)
{
    CGame& game = *GetGame();
    ObjectId& stationId = *game.GetStationId();
    CGameObject* station =
        game.GetObjectManager()->CreateObject(OBJECT_KIND_STATION, stationId) ? FindGameObject(stationId) : nullptr;
    at = WorldCentre();
    FindSpawnPosition(kStationClearance, at, true);
    if (station == nullptr)
    {
        LogOnce(g_noStationLogged, "No home station can be made: play begins without one");
        return nullptr;
    }
    station->Load(kStationFile);
    PlaceObject(*station, at);
    return station;
}

void CFrontEnd::WarpShipIn(CGameObject& ship, const CVector2& at)
{
    CGame& game = *GetGame();
    PlaceObject(ship, at);
    game.GetCamera()->SnapTo(ship);
    ship.SetActive(false);
    ship.SetDocked(2);
    game.GetObjectManager()->AddWarp(ship.GetId());
}

void CFrontEnd::EnterPlayWithoutStation(bool noStation)
{
    CGame& game = *GetGame();
    CObjectManager* objects = game.GetObjectManager();
    if (objects == nullptr)
        return;
    m_campaign.EnterNode(m_campaign.GetCurrentNode());
    CGameObject* ship = CreateMainShip();
    const ObjectId shipId = *game.GetPlayerShipId();
    GetEffectsInterface().PopulateAsteroidField();
    if (ship != nullptr)
    {
        CVector2 at = WorldCentre();
        FindSpawnPosition(kShipClearance, at, true);
        WarpShipIn(*ship, at);
    }
    m_screenIndex = 0;
    objects->UpdateObjects();
    if (CGameHud* hud = game.GetHud())
    {
        hud->SetVisible(true);
        for (int32_t bar = kFirstStationBar; bar <= kLastStationBar; ++bar)
            hud->ShowBar(static_cast<HudBar>(bar), false);
        for (int32_t icon = 0; icon < kStationIcons; ++icon)
            hud->ShowStationIcon(icon, false);
    }
    if (noStation)
    {
        // With no station to repair it, the ship starts worn.
        const int32_t hull = static_cast<int32_t>(kNoStationHull * static_cast<float>(
                                                                      CCampaignWorld::GetDesignHullHealth(kMainShipSlot)));
        m_campaign.SetShipSlotHull(kMainShipSlot, hull);
        if ((ship = FindGameObject(shipId)) != nullptr)
            ship->GetBody().m_health = hull;
    }
}

void CFrontEnd::EnterPlayAtStation()
{
    CGame& game = *GetGame();
    CObjectManager* objects = game.GetObjectManager();
    if (objects == nullptr)
        return;
    GetEffectsInterface().PopulateAsteroidField();
    m_campaign.EnterNode(m_campaign.GetCurrentNode());
    CVector2 at;
    if (CGameObject* station = PlaceNewStation(at))
    {
        game.GetCamera()->SnapTo(*station);
        station->SetActive(true);
        // The station warps in with the player docked inside; no engine lights meanwhile.
        station->SetDocked(2);
        GetShipInterface().SetStationEngineHold(*station, true);
        objects->AddWarp(station->GetId());
    }
    m_screenIndex = 0;
    m_campaign.SpawnCrewAtCrewNode();
}

void CFrontEnd::DockAtStation()
{
    m_mode = FLOW_MODE_STATION_MENU;
    // A ship brought home badly hurt is patched up to a quarter of its hull.
    const int32_t floor = static_cast<int32_t>(kDockedHullFloor *
                                               static_cast<float>(CCampaignWorld::GetDesignHullHealth(kMainShipSlot)));
    if (m_campaign.GetShipSlotHull(kMainShipSlot) < floor)
        m_campaign.SetShipSlotHull(kMainShipSlot, floor);
    m_screenIndex = ScreenIndex(SCREEN_IN_GAME);
    if (CScreen* menu = GetScreen(m_screenIndex))
        menu->Activate();
}

void CFrontEnd::LaunchFromStation()
{
    m_mode = FLOW_MODE_PLAY;
    m_screenIndex = 0;
    CGame* game = GetGame();
    CObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr)
        return;
    ObjectId& shipId = *game->GetPlayerShipId();
    if (FindGameObject(shipId) != nullptr)
    {
        objects->QueueDelete(shipId);
        objects->ProcessDeletions();
    }
    // A station still busy (warping) launches nothing.
    CGameObject* station = FindGameObject(*game->GetStationId());
    if (station == nullptr || station->GetHeader().m_dockMode != 0)
        return;
    CGameWorld* world = game->GetZoneManager();
    const int32_t slot = world != nullptr ? world->GetFleet().GetCurrentShipSlot() : kMainShipSlot;
    CGameObject* ship = objects->CreateObject(OBJECT_KIND_PLAYER_SHIP, shipId) ? FindGameObject(shipId) : nullptr;
    if (ship == nullptr)
        return;
    if (auto* playerShip = dynamic_cast<CPlayerShip*>(ship))
        playerShip->SwitchToConfig(slot);
    PlaceObject(*ship, station->GetPosition());
    game->GetCamera()->Follow(shipId, true);
    // Held still inside until the station's launch sequence sends it out through a port.
    ship->SetFrozen(true);
    ship->GetBody().m_health = m_campaign.GetShipSlotHull(slot);
    // The hull bar shows this ship from now on, not what it showed before the dock.
    if (CGameHud* hud = game->GetHud())
        hud->SetBarValue(HUD_BAR_HULL, static_cast<float>(CCampaignWorld::GetDesignHullHealth(slot)),
                         static_cast<float>(ship->GetBody().m_health));
    // The menu has been left: the station's next update sends the ship out.
    if (auto* home = dynamic_cast<CStation*>(station))
    {
        if (CStationAI* ai = home->GetAI())
            ai->m_unloadingDone = true;
        home->SetLaunchPhase(STATION_LAUNCH_LEAVE);
    }
}

void CFrontEnd::SummonStation()
{
    CGame* game = GetGame();
    CObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    if (objects == nullptr)
        return;
    CVector2 at;
    CGameObject* station = PlaceNewStation(at);
    if (station == nullptr)
        return;
    *game->GetWarpState() = 3;
    station->SetDocked(2);
    objects->AddWarp(station->GetId());
}

void CFrontEnd::NewGame()
{
    CGame* game = GetGame();
    if (game == nullptr)
        return;
    if (m_gameInProgress)
    {
        game->EndLevel();
        m_campaign.Reset();
    }
    if (CMissionController* missions = FindMissionController())
        missions->Reset();
    game->SetPlayerShipFile(std::string());
    m_campaign.SetCurrentZone(0);
    game->StartLevel();
    m_campaign.SetUpNewGame();
    m_gameInProgress = true;
    // The escape pod and the main ship start whole.
    for (int32_t slot = 0; slot <= kMainShipSlot; ++slot)
        m_campaign.SetShipSlotHull(slot, CCampaignWorld::GetDesignHullHealth(slot));
}

void CFrontEnd::StartLoadedGame(const std::function<void()>& takeWorld)
{
    CGame* game = GetGame();
    if (game == nullptr)
        return;
    if (m_gameInProgress)
    {
        game->EndLevel();
        m_campaign.Reset();
    }
    // The loaded world comes in before the level starts, so that the level is its current
    // zone's; it brings its zones' spawn counts with it.
    if (takeWorld)
        takeWorld();
    game->StartLevel();
    if (!takeWorld)
        m_campaign.SetUpLoadedGame();
    m_gameInProgress = true;
    for (int32_t slot = 0; slot <= kMainShipSlot; ++slot)
        m_campaign.SetShipSlotHull(slot, CCampaignWorld::GetDesignHullHealth(slot));
}

void CFrontEnd::ShowLoadingScreen(bool firstTime)
{
    ::ShowLoadingScreen(firstTime);
}

void CFrontEnd::HideLoadingScreen()
{
    ::HideLoadingScreen();
}

void CFrontEnd::ShowSavedMessage(const char* saveName)
{
    CGame* game = GetGame();
    m_savedMessageUntil = (game != nullptr ? game->GetGameTime() : 0) + kSavedMessageMs;
    // Never 0: that means no notice.
    if (m_savedMessageUntil == 0)
        m_savedMessageUntil = 1;
    std::memset(m_savedMessageName, 0, sizeof m_savedMessageName);
    if (saveName != nullptr)
        std::strncpy(m_savedMessageName, saveName, sizeof m_savedMessageName - 1);
}

void CFrontEnd::EnterDeadScreen(bool shipLost)
{
    GetWorldInterface().ShowBackdrop(false);
    if (CGame* game = GetGame())
    {
        if (CObjectManager* objects = game->GetObjectManager())
            objects->Clear();
        if (CGameEffects* effects = game->GetEffectManager())
            effects->StopAll();
        if (CGameHud* hud = game->GetHud())
            hud->SetVisible(false);
    }
    DrawBlankFrame();
    if (shipLost)
        GetMissionState().m_mode = MISSION_MODE_STORY;
    m_mode = FLOW_MODE_FRONT_END;
    ShowLoadingScreen(false);
    BuildScreens();
    HideLoadingScreen();
    m_playRules.ClearLossTimes();
    const int32_t index = ScreenIndex(SCREEN_DEAD);
    if (auto* dead = dynamic_cast<CDeadScreen*>(GetScreen(index)))
        dead->SetShipLost(shipLost);
    if (!shipLost)
    {
        SetScreen(index);
        return;
    }
    m_screenIndex = index;
    if (CScreen* dead = GetScreen(index))
        dead->Activate();
}

void CFrontEnd::DrawScreenExtras()
{
    // The research and stores screens show the station's gem stock.
    if (m_screenIndex == ScreenIndex(SCREEN_RESEARCH) || m_screenIndex == ScreenIndex(SCREEN_STORES))
        for (CHudBar& bar : m_stationGemBars)
            bar.Draw(0, 0, true);
    // The zone map's node bars, whichever screen shows the map.
    if (CZoneManager* zones = GetRunningZoneManager())
        if (CZoneMap* map = zones->FindZoneMap())
            map->DrawMarkerBars();
}

void CFrontEnd::DrawOverlay()
{
    CGame* game = GetGame();
    CTextFont* font = GetFontInterface().GetFont(kOverlayFont);
    const CWideString* text = nullptr;
    if (game != nullptr && font != nullptr && m_savedMessageUntil != 0 &&
        static_cast<int32_t>(game->GetGameTime() - m_savedMessageUntil) < 0 && g_pStringTable != nullptr &&
        g_pStringTable->GetString(kSavedMessageText, text))
    {
        char16_t line[128] = {};
        FormatTextW(line, sizeof line / sizeof line[0], text->GetBuffer(), m_savedMessageName);
        DrawOverlayText(*font, 2, 460, line, 0xFFFFFFFFu);
    }
    CMissionController* missions = FindMissionController();
    if (missions != nullptr)
        missions->DrawObjectiveText();
    if (font != nullptr && m_screenIndex == ScreenIndex(SCREEN_MAIN_MENU) &&
        (missions == nullptr || !missions->IsBlockingScene()))
        DrawOverlayText(*font, 10, 460, kOrbitfallVersion, 0xFFFFFFFFu);
    // Quick action's clock; survival's director, clocks and shop.
    m_playRules.DrawOverlay();
}

void CFrontEnd::LoadAlarmSounds()
{
    m_shipAlarmDef.Init("data/sfx/misc/alarm.wav", 0.85f, false, false);
    m_stationAlarmDef.Init("data/sfx/misc/majorAlarm.wav", 0.9f, false, false);
    m_stationChatterDef.Init("data/sfx/station/electrobabble.wav", 0.8f, true, false);
    m_shipAlarm.SetSfx(&m_shipAlarmDef);
    m_stationAlarm.SetSfx(&m_stationAlarmDef);
    m_stationChatter.SetSfx(&m_stationChatterDef);
}

void CFrontEnd::UnloadAlarmSounds()
{
    m_shipAlarm.StopNow();
    m_stationAlarm.StopNow();
    m_stationChatter.StopNow();
    m_shipAlarmDef.Unload();
    m_stationAlarmDef.Unload();
    m_stationChatterDef.Unload();
}

void CFrontEnd::PlayAlarm(FlowAlarm alarm)
{
    (alarm == FLOW_ALARM_STATION ? m_stationAlarm : m_shipAlarm).Play(false, nullptr);
}
