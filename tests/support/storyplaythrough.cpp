/*
 * Drives the running game through its screens as a player would, with scripted clicks, key taps
 * and mouse moves, for the story playthrough tests. Each step returns an AssertionResult, and
 * chained steps stop at the first failure and hand it on unchanged. KeepSaves copies the user's
 * saves and records file into a folder under the starting directory, and LoadKeptGame copies them
 * back before the game starts, so a later test can pick up where an earlier playthrough saved.
 * Steps on the zone map first wait for its chats to settle (MapSettled) and take the map up again
 * (EnterMap), because a chat window lets go of it. Inside a node, PlayInNode plays frame by frame:
 * it keeps pictures, answers the station menu and either flies home or hands the pilot to the
 * test, while Retreat keeps a launch health and a retreat latch that AnswerStationMenu resets.
 */
#include "storyplaythrough.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "campaignworld.h"
#include "cargohold.h"
#include "gamecontrols.h"
#include "hubscreen.h"
#include "ingamescreen.h"
#include "loadscreen.h"
#include "mainmenuscreen.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "paths.h"
#include "records.h"
#include "runningservices.h"
#include "savegames.h"
#include "savescreen.h"
#include "saveslotlist.h"
#include "shiploadout.h"
#include "userfiles.h"

namespace
{
// The folder the test programs run in, as it was when the program started.
const std::filesystem::path g_testFolder = std::filesystem::current_path();

// Built from the folder at start rather than the current one, so the kept copies stay in one place
// even if the working folder changes during the run.
std::filesystem::path KeptFolder()
{
    return g_testFolder / "campaign-saves";
}

// The user's save folder as it lies on the disk (the game finds its folders without case).
std::filesystem::path UserSaves()
{
    std::string path;
    // When ResolvePath finds the folder on disk, its spelling is used; otherwise the folder as the
    // game names it.
    return ResolvePath(CSavedGames::GetUserSaveFolder().c_str(), path) ? path : CSavedGames::GetUserSaveFolder();
}

// The records file as it lies on the disk, found as the game finds it.
std::filesystem::path UserRecords()
{
    std::string wanted;
    std::string path;
    // An empty path stands for no records file; both callers check for it with empty().
    if (!CRecords::GetPath(wanted))
        return std::string();
    return ResolvePath(wanted.c_str(), path) ? path : wanted;
}

// The records file's name inside the kept folder, next to the saves subfolder.
constexpr const char* kKeptRecords = "records.bin";
// A folder's files copied over what the other holds: one call, so that a file that fails to copy
// is not forgotten when the next one succeeds.
constexpr std::filesystem::copy_options kCopyOver =
    std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
}

void CStoryPlaythroughTest::KeepSaves()
{
    std::error_code error;
    // The old kept copy goes first, so saves from an earlier run that no longer exist do not
    // linger into the next load.
    std::filesystem::remove_all(KeptFolder(), error);
    ASSERT_FALSE(error) << error.message();
    const std::filesystem::path saves = KeptFolder() / "saves";
    std::filesystem::create_directories(saves, error);
    ASSERT_FALSE(error) << error.message();
    // The whole save folder is copied recursively in a single call.
    std::filesystem::copy(UserSaves(), saves, kCopyOver, error);
    ASSERT_FALSE(error) << "the saves: " << error.message();
    const std::filesystem::path records = UserRecords();
    ASSERT_FALSE(records.empty()) << "no records file";
    // Plain copy_file fails when the target exists, which cannot happen here since the kept folder
    // was just removed.
    std::filesystem::copy_file(records, KeptFolder() / kKeptRecords, error);
    ASSERT_FALSE(error) << "the records: " << error.message();
}

::testing::AssertionResult CStoryPlaythroughTest::LoadKeptGame(int32_t slot)
{
    // The user folders must exist before the kept saves are copied into them.
    CreateUserFolders();
    std::error_code error;
    const std::filesystem::path saves = UserSaves();
    std::filesystem::copy(KeptFolder() / "saves", saves, kCopyOver, error);
    if (error)
        return ::testing::AssertionFailure() << "no saves kept by the playthrough before: " << error.message();
    const std::filesystem::path records = UserRecords();
    if (records.empty())
        return ::testing::AssertionFailure() << "no records file";
    // Overwriting is needed here because the user's records file may already exist.
    std::filesystem::copy_file(KeptFolder() / kKeptRecords, records, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error)
        return ::testing::AssertionFailure() << "no records kept by the playthrough before: " << error.message();
    // The game starts only after the kept files are in place, so it reads them rather than its
    // own.
    auto started = StartPlaythrough();
    if (!started)
        return started;
    auto shown = ReachMainMenu();
    if (!shown)
        return shown;
    return LoadGame(slot);
}

::testing::AssertionResult CStoryPlaythroughTest::StartFromSave(int32_t slot)
{
    auto loaded = LoadKeptGame(slot);
    if (!loaded)
        return loaded;
    Click(CHubScreen::HUB_ZONE_MAP);
    if (!Play([] { return OnScreen(SCREEN_ZONE_MAP); }, Idle, 200, "the zone map"))
        return ::testing::AssertionFailure() << "no zone map";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::ReachMainMenu()
{
    // Waits up to 1000 frames: the menu alone is not enough, the mission controller must also
    // exist and not be holding a scene.
    auto shown = Play([] { return OnScreen(SCREEN_MAIN_MENU) && FindMissionController() != nullptr &&
                                  !FindMissionController()->IsBlockingScene(); },
                      Idle, 1000, "the main menu");
    if (!shown)
        return shown;
    // The menu fades in.
    CInputScript::Frames(20);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::TypePilotName(const std::string& name)
{
    int32_t x = 0;
    int32_t y = 0;
    // Up to 40 frames for the name box to appear on screen before it is clicked.
    auto shown = PlayUntil([&] { return CInputScript::FindControlPoint(CMainMenuScreen::NAME_EDIT, x, y); }, 40,
                           "the pilot's name popup");
    if (!shown)
        return shown;
    if (!m_input.ClickControl(CMainMenuScreen::NAME_EDIT))
        return ::testing::AssertionFailure() << "the name's box took no click";
    // The proposed name deleted, then the pilot's own typed.
    for (int32_t i = 0; i < 8; ++i)
        if (!m_input.TapKey(SDL_SCANCODE_DELETE, 1))
            return ::testing::AssertionFailure() << "the program ended while the name was typed";
    if (!m_input.TypeText(name))
        return ::testing::AssertionFailure() << "the program ended while the name was typed";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::MapSettled()
{
    CZoneMap* map = Map();
    if (map == nullptr)
        return ::testing::AssertionFailure() << "no zone map";
    // Counts consecutive frames in which the chat window is done, no chat is set and the map is
    // idle; any other frame resets it to zero.
    int32_t quiet = 0;
    const auto settled = [map, &quiet] {
        const bool still = GetMissionState().m_chatWindowDone && GetMissionState().m_chatId == kNoChat &&
                           map->m_state == CZoneMap::kIdle;
        quiet = still ? quiet + 1 : 0;
        // Settled after 13 quiet frames in a row: frames 1 to 13 all still give quiet 13, and 13 >
        // 12 returns true.
        return quiet > 12;
    };
    if (!Play(settled, Idle, 600, "the zone map's chats"))
        return ::testing::AssertionFailure() << "a chat over the zone map never ended: window done "
                                             << GetMissionState().m_chatWindowDone << " chat "
                                             << GetMissionState().m_chatId << " map state " << map->m_state;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::PointAt(const CVector2& at, const std::function<bool()>& picked)
{
    const auto onMap = [] { return GetGame()->GetGameFlowMode() == FLOW_MODE_FRONT_END; };
    // At most five tries, ending as soon as the node is picked or the game leaves the front end;
    // running out of tries still reports success, so callers check the pick themselves.
    for (int32_t tries = 0; tries < 5 && !picked() && onMap(); ++tries)
    {
        if (auto settled = MapSettled(); !settled)
            return settled;
        // A chat window that opened meanwhile let go of the map: taken up again.
        if (const CZoneMap* map = Map(); map != nullptr)
            EnterMap(map);
        // The mouse goes first to a point 30 units off and then onto the node, so it arrives there
        // by a move rather than resting where it already was.
        MouseTo(at + CVector2(30.0f, 30.0f));
        MouseTo(at);
        // Up to 40 frames for the pick, a chat window opening, or play beginning, whichever comes
        // first.
        Play([&] { return picked() || !GetMissionState().m_chatWindowDone || !onMap(); }, Idle, 40, "the pick");
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::TravelTo(int32_t target)
{
    CZoneManager* zones = GetRunningZoneManager();
    CZoneMap* map = Map();
    if (!OnScreen(SCREEN_ZONE_MAP) || zones == nullptr || map == nullptr)
        return ::testing::AssertionFailure() << "not on the zone map: screen " << CurrentScreen() << " map "
                                             << (map != nullptr);
    // The story's chat windows over the map are read first.
    if (auto settled = MapSettled(); !settled)
        return settled;
    EnterMap(map);
    const std::vector<int32_t> route = RouteTo(target);
    // An empty route is fine only when the ship already stands at the target: then the loop is
    // skipped and success returned.
    if (route.empty() && zones->GetCurrentNode() != target)
        return ::testing::AssertionFailure() << "no way to node " << target << " from " << zones->GetCurrentNode();
    for (const int32_t hop : route)
    {
        // The position is taken in the current zone's normal view, the same view the clicks are
        // aimed at.
        const CVector2 at = map->GetNodePosition(zones->GetCurrentZone(), hop, CZoneMap::kNormalView);
        if (auto settled = MapSettled(); !settled)
            return settled;
        // A chat window over the map (a transfer node passed) lets go of it: taken up again.
        EnterMap(map);
        if (auto pointed = PointAt(at, [map, hop] { return map->m_selectedNode == hop; }); !pointed)
            return pointed;
        if (GetGame()->GetGameFlowMode() != FLOW_MODE_FRONT_END)
            return ::testing::AssertionSuccess(); // pulled into play where it stood
        // Reached only while still on the map; the failure names both the picked and the active
        // node.
        if (map->m_selectedNode != hop)
            return ::testing::AssertionFailure() << "node " << hop << " not picked under the mouse (picked "
                                                 << map->m_selectedNode << ", active " << map->m_active << ")";
        // Clicking the picked node sets off the travel; the wait ends when the map is left or the
        // ship stands at the hop with the map idle, within 400 frames.
        ClickAt(at);
        if (!Play([&] { return !OnScreen(SCREEN_ZONE_MAP) ||
                               (zones->GetCurrentNode() == hop && map->m_state == CZoneMap::kIdle); },
                  Idle, 400))
            return ::testing::AssertionFailure() << "the travel to " << hop << " never ended";
        if (!OnScreen(SCREEN_ZONE_MAP))
            return ::testing::AssertionSuccess(); // pulled into play on the way
        // A short pause between hops before the next node is aimed at.
        CInputScript::Frames(8);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::LaunchHere()
{
    CZoneManager* zones = GetRunningZoneManager();
    CZoneMap* map = Map();
    if (zones == nullptr || map == nullptr)
        return ::testing::AssertionFailure() << "no zone map";
    if (auto settled = MapSettled(); !settled)
        return settled;
    EnterMap(map);
    // Clicking the node the ship stands on launches there; the wait up to 100 frames ends once the
    // flow leaves the front end.
    ClickAt(map->GetNodePosition(zones->GetCurrentZone(), zones->GetCurrentNode(), CZoneMap::kNormalView));
    if (!Play([] { return GetGame()->GetGameFlowMode() != FLOW_MODE_FRONT_END; }, Idle, 100))
        return ::testing::AssertionFailure() << "no launch at node " << zones->GetCurrentNode();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::FlyMapTo(int32_t target)
{
    auto travelled = TravelTo(target);
    if (!travelled)
        return travelled;
    // Play already began during the travel, so there is nothing left to launch.
    if (!OnScreen(SCREEN_ZONE_MAP))
        return ::testing::AssertionSuccess(); // pulled into play on the way
    return LaunchHere();
}

::testing::AssertionResult CStoryPlaythroughTest::FlyOutAt(int32_t node)
{
    auto flown = FlyMapTo(node);
    if (!flown)
        return flown;
    return LaunchFromStation();
}

::testing::AssertionResult CStoryPlaythroughTest::LaunchFromStation(int32_t fleetSlot)
{
    // A chat told as the player arrives, with the node's own station shown, comes before the
    // ship is free: the moments' pictures are kept while the menu is waited for, too.
    if (!Play([this] {
            // Pictures are checked on every waited frame, so a moment shown only before the menu
            // is still caught.
            KeepMoments();
            return GetGame()->GetGameFlowMode() == FLOW_MODE_STATION_MENU;
        },
              Idle, 600))
        return ::testing::AssertionFailure() << "the station menu never came";
    EXPECT_TRUE(KeepScreen("stationmenu"));
    // A worn ship is mended before it goes out (no station comes to a boss node's fight).
    RepairWornShip(fleetSlot);
    // Fleet slots count from 1: slot 1 clicks MENU_LAUNCH_FIRST itself.
    Click(CInGameScreen::MENU_LAUNCH_FIRST + fleetSlot - 1);
    if (!Play([this] {
            KeepMoments();
            CPlayerShip* ship = CPlayerPilot::Ship();
            // Out only when in play, with a ship that is neither frozen nor docked.
            return GetGame()->GetGameFlowMode() == FLOW_MODE_PLAY && ship != nullptr && !ship->GetHeader().m_frozen &&
                   ship->GetHeader().m_dockMode == 0;
        },
              Idle, 600))
    {
        CPlayerShip* ship = CPlayerPilot::Ship();
        return ::testing::AssertionFailure()
               << "the ship never left the station: mode " << GetGame()->GetGameFlowMode() << " ship "
               << (ship != nullptr) << " frozen " << (ship != nullptr && ship->GetHeader().m_frozen) << " dock "
               << (ship != nullptr ? ship->GetHeader().m_dockMode : -9) << " active "
               << (ship != nullptr && ship->GetHeader().m_active);
    }
    return ::testing::AssertionSuccess();
}

bool CStoryPlaythroughTest::Hidden(int32_t node)
{
    CZoneManager* zones = GetRunningZoneManager();
    const CZoneMap* map = Map();
    // A node counts as hidden whenever there is no zone manager or map to ask.
    return zones == nullptr || map == nullptr || map->IsNodeHidden(zones->GetCurrentZone(), node);
}

::testing::AssertionResult CStoryPlaythroughTest::SaveGame(int32_t slot, const std::string& name)
{
    // Off the zone map to the hub: the map let go with its back key (at a gate through the zones'
    // view first), then the page's Back. A chat window that opens over the map takes the click
    // first: it is read, and Back pressed again.
    for (int32_t tries = 0; tries < 5 && OnScreen(SCREEN_ZONE_MAP); ++tries)
    {
        if (auto settled = MapSettled(); !settled)
            return settled;
        CZoneMap* map = Map();
        // Back is pressed at most four times per try, stopping as soon as the map is no longer
        // active.
        for (int32_t presses = 0; map != nullptr && map->m_active && presses < 4; ++presses)
        {
            CInputScript::WaitMs(300);
            m_input.TapAction(GAME_ACTION_FIRE2);
            CInputScript::Frames(4);
        }
        Click(CZoneMapScreen::MAP_BACK);
        // This wait also ends when a chat window opens, so the next try reads the chat and presses
        // Back again.
        Play([] { return OnScreen(SCREEN_HUB) || !GetMissionState().m_chatWindowDone; }, Idle, 100, "the hub");
    }
    // After five tries still on the map, this wait fails and reports no hub.
    if (!Play([] { return OnScreen(SCREEN_HUB); }, Idle, 100, "the hub"))
        return ::testing::AssertionFailure() << "no hub";
    Click(CHubScreen::HUB_MAIN_MENU);
    if (!Play([] { return OnScreen(SCREEN_MAIN_MENU); }, Idle, 100, "the main menu"))
        return ::testing::AssertionFailure() << "no main menu";
    Click(CMainMenuScreen::MENU_SAVE);
    if (!Play([] { return OnScreen(SCREEN_SAVE); }, Idle, 100, "the save screen"))
        return ::testing::AssertionFailure() << "no save screen";
    EXPECT_TRUE(KeepScreen("save"));
    Click(CSaveScreen::SAVE_SLOT_FIRST + slot);
    // Twelve Backspace taps clear the slot's old name before the new one is typed.
    for (int32_t i = 0; i < 12; ++i)
        m_input.TapKey(SDL_SCANCODE_BACKSPACE, 1);
    m_input.TypeText(name);
    m_input.TapKey(SDL_SCANCODE_RETURN);
    int32_t x = 0;
    int32_t y = 0;
    // The Yes popup's control point appearing is taken as the end of the save.
    if (!Play([&] { return CInputScript::FindControlPoint(CSaveScreen::POPUP_YES, x, y); }, Idle, 200,
              "the save's result"))
        return ::testing::AssertionFailure() << "the save never ended";
    EXPECT_TRUE(KeepScreen("saved"));
    Click(CSaveScreen::POPUP_YES);
    std::string saved;
    // The name read back from the slot must match exactly; on a mismatch the slot's actual
    // contents are reported.
    if (!CSaveSlotList::ReadSaveName(slot, saved) || saved != name)
        return ::testing::AssertionFailure() << "slot " << slot << " holds \"" << saved << "\"";
    Click(CSaveScreen::SAVE_BACK);
    if (!Play([] { return OnScreen(SCREEN_MAIN_MENU); }, Idle, 100, "the main menu"))
        return ::testing::AssertionFailure() << "no main menu after the save: screen " << CurrentScreen();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::LoadGame(int32_t slot)
{
    int32_t x = 0;
    int32_t y = 0;
    // Expects the main menu on screen, as left by ReachMainMenu or SaveGame.
    Click(CMainMenuScreen::MENU_LOAD);
    if (!Play([] { return OnScreen(SCREEN_LOAD); }, Idle, 100, "the load screen"))
        return ::testing::AssertionFailure() << "no load screen";
    EXPECT_TRUE(KeepScreen("load"));
    Click(CLoadScreen::LOAD_SLOT_FIRST + slot);
    // The load's result popup showing its OK point marks the end of the load.
    if (!Play([&] { return CInputScript::FindControlPoint(CLoadScreen::POPUP_OK, x, y); }, Idle, 200,
              "the load's result"))
        return ::testing::AssertionFailure() << "the load never ended";
    EXPECT_TRUE(KeepScreen("loaded"));
    Click(CLoadScreen::POPUP_OK);
    // The loaded game builds its zone before the hub shows: patience on a loaded machine.
    if (!Play([] { return OnScreen(SCREEN_HUB); }, Idle, 200, "the hub after the load"))
        return ::testing::AssertionFailure() << "the loaded game did not open at the hub";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CStoryPlaythroughTest::SaveAndLoad(int32_t slot, const std::string& name)
{
    auto saved = SaveGame(slot, name);
    if (!saved)
        return saved;
    // Loads from the very slot just written, so the game continues from its own save.
    return LoadGame(slot);
}

::testing::AssertionResult CStoryPlaythroughTest::PlayInNode(const std::function<bool()>& leave,
                                                             const std::function<void(CPlayerPilot&)>& fly,
                                                             int32_t limit, const std::string& what)
{
    // Runs until the game returns to the zone map; the frame count only bounds the wait.
    for (int32_t frame = 0; !OnScreen(SCREEN_ZONE_MAP); ++frame)
    {
        const int32_t mode = GetGame()->GetGameFlowMode();
        // A lost ship ends the campaign on the dead screen: no use playing on to the limit.
        if (OnScreen(SCREEN_DEAD))
        {
            EXPECT_TRUE(KeepScreen("dead"));
            return ::testing::AssertionFailure() << "the ship was lost in the node: " << what;
        }
        // The limit counts frames and is checked before each one is played.
        if (frame >= limit)
        {
            EXPECT_TRUE(KeepScreen("stalled"));
            return ::testing::AssertionFailure() << "never done in the node: " << what << " (mode " << mode
                                                 << ", screen " << CurrentScreen() << ", chat "
                                                 << GetMissionState().m_chatId << ")";
        }
        // leave is asked once per frame, and the same answer steers both the station menu and the
        // flying.
        const bool leaving = leave();
        // The report runs every 500 frames, at frames 499, 999 and so on.
        if (m_report && frame % 500 == 499)
            m_report(frame);
        KeepMoments();
        AnswerStationMenu(leaving);
        // PlayFrame answering false means the program itself ended.
        if (!PlayFrame([this, leaving, &fly](CPlayerPilot& pilot) {
                if (leaving)
                    FlyHome(pilot);
                else
                    fly(pilot);
            }))
            return ::testing::AssertionFailure() << "the program ended in the node: " << what;
    }
    return ::testing::AssertionSuccess();
}

void CStoryPlaythroughTest::AnswerStationMenu(bool leaving)
{
    // Acts only on the station menu with no chat and no conversation playing, so no click lands in
    // the middle of a story scene.
    if (GetGame()->GetGameFlowMode() != FLOW_MODE_STATION_MENU || GetMissionState().m_chatId != kNoChat ||
        (GetConversations() != nullptr && GetConversations()->IsAnyPlaying()))
        return;
    CInputScript::Frames(20);
    // The ship is mended only when it goes out again; when leaving, the menu's jump is taken
    // instead.
    if (!leaving)
        RepairWornShip();
    Click(leaving ? CInGameScreen::MENU_JUMP : CInGameScreen::MENU_LAUNCH_FIRST);
    // Resetting these makes Retreat measure from the health at the next launch, with no retreat
    // carried over.
    m_launchHealth = -1;
    m_retreating = false;
}

void CStoryPlaythroughTest::RepairWornShip(int32_t fleetSlot)
{
    // Each press mends a share of the hull for gems.
    for (int32_t i = 0; i < 4 && ShipWorn(fleetSlot); ++i)
        Click(CInGameScreen::MENU_REPAIR_FIRST + fleetSlot - 1);
}

bool CStoryPlaythroughTest::Retreat(CPlayerPilot& pilot)
{
    CPlayerShip* ship = CPlayerPilot::Ship();
    if (ship == nullptr)
        return false;
    const int32_t health = ship->GetBody().m_health;
    // The first health seen after a reset becomes the launch health.
    if (m_launchHealth < 0)
        m_launchHealth = health;
    const int32_t design = CCampaignWorld::GetDesignHullHealth(1);
    // Retreats below 40% of the design hull and below 70% of launch health, and only with a
    // station present: design 1000, launch 900, health 390 gives 3900 < 4000 and 3900 < 6300, so
    // it retreats.
    if (!m_retreating && Station() != nullptr && health * 10 < design * 4 && health * 10 < m_launchHealth * 7)
        m_retreating = true;
    // Once set, the latch holds until AnswerStationMenu clears it, even if health rises again.
    if (m_retreating)
        FlyHome(pilot);
    return m_retreating;
}

void CStoryPlaythroughTest::KeepMoments()
{
    // Each picture is taken once: its name is cleared afterwards, and empty names are skipped.
    for (auto& [shown, name] : m_pictures)
        if (!name.empty() && shown())
        {
            std::printf("picture \"%s\" at %u ms of game time\n", name.c_str(), GetGame()->GetGameTime());
            std::fflush(stdout);
            EXPECT_TRUE(KeepScreen(name));
            name.clear();
        }
}

CStation* CStoryPlaythroughTest::Station()
{
    return dynamic_cast<CStation*>(FindGameObject(*GetGame()->GetStationId()));
}

const CCargoHold* CStoryPlaythroughTest::Hold()
{
    CPlayerShip* ship = CPlayerPilot::Ship();
    // No hold when there is no ship or the ship has no loadout.
    return ship != nullptr && ship->GetLoadout() != nullptr ? &ship->GetLoadout()->m_cargoHold : nullptr;
}

CGameObject* CStoryPlaythroughTest::FindAsteroid(int32_t kind)
{
    CObjectManager* objects = GetGame()->GetObjectManager();
    return objects != nullptr ? objects->FindAsteroidOfType(kind) : nullptr;
}

CGameObject* CStoryPlaythroughTest::NearestEnemy(const std::function<bool(const CGameObject&)>& wanted)
{
    CPlayerShip* ship = CPlayerPilot::Ship();
    CObjectManager* objects = GetGame()->GetObjectManager();
    if (ship == nullptr || objects == nullptr)
        return nullptr;
    CGameObject* best = nullptr;
    float bestDistance = 0.0f;
    bool wrapped = false;
    // The walk ends when GetNextObject reports that it wrapped, or when it returns null.
    for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
         object = objects->GetNextObject(wrapped))
    {
        // Skips anything not on the enemy team, docked, dead, or refused by the filter; an empty
        // filter accepts all.
        if (object->GetHeader().m_team != TEAM_ENEMY || object->GetHeader().m_dockMode != 0 ||
            object->GetBody().m_health <= 0 || (wanted && !wanted(*object)))
            continue;
        const float d = (object->GetBody().m_position - ship->GetBody().m_position).Length();
        // Strictly nearer only, so of equally near enemies the first one met is kept.
        if (best == nullptr || d < bestDistance)
        {
            best = object;
            bestDistance = d;
        }
    }
    return best;
}

CCampaignWorld* CStoryPlaythroughTest::Campaign()
{
    CFrontEnd* frontEnd = FindFrontEnd();
    return frontEnd != nullptr ? &frontEnd->GetCampaignWorld() : nullptr;
}

bool CStoryPlaythroughTest::ShipWorn(int32_t fleetSlot)
{
    CCampaignWorld* campaign = Campaign();
    // Worn means the slot's hull is below its design's full hull; with no campaign nothing counts
    // as worn.
    return campaign != nullptr &&
           campaign->GetShipSlotHull(fleetSlot) < CCampaignWorld::GetDesignHullHealth(fleetSlot);
}

int32_t CStoryPlaythroughTest::SturdiestShip()
{
    CCampaignWorld* campaign = Campaign();
    int32_t best = kMainShip;
    // Tries slots kMainShip through kFleetSlots that have a design; only a strictly higher hull
    // wins, so ties keep the lower slot, and without a campaign kMainShip is returned.
    for (int32_t slot = kMainShip; campaign != nullptr && slot <= kFleetSlots; ++slot)
        if (CCampaignWorld::GetDesign(slot) != nullptr &&
            campaign->GetShipSlotHull(slot) > campaign->GetShipSlotHull(best))
            best = slot;
    return best;
}
