// The fixture of the playthroughs that play the story past the tutorial: each frame is played as
// a player plays it (a scene skipped with a click, a chat's pages turned with Enter, a chat
// window's box clicked where it is drawn, otherwise the pilot at the flight keys), the story's
// chats are watched over the whole run, and the zone map and the screens' buttons are worked
// with the mouse. The steps every story playthrough takes alike live here too: the game saved
// and loaded through its screens, the map flown, the station's menu, a node played until its
// work is done (the tutorial's playthrough shares the saving and loading).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "chatwatch.h"
#include "dockingport.h"
#include "frontend.h"
#include "game.h"
#include "missioncontroller.h"
#include "missionstate.h"
#include "playerpilot.h"
#include "playership.h"
#include "playthrough.h"
#include "station.h"
#include "stationai.h"
#include "uialertbox.h"
#include "uimanager.h"
#include "zonemanager.h"
#include "zonemap.h"
#include "zonemapscreen.h"
#include "zonerecord.h"

class CCampaignWorld;
class CCargoHold;

class CStoryPlaythroughTest : public CPlaythroughTest
{
protected:
    // Enter held or let go; a key left down would repeat into the next screen's buttons.
    void SetEnter(bool down)
    {
        if (down != m_enterHeld)
            m_input.HoldKey(SDL_SCANCODE_RETURN, down);
        m_enterHeld = down;
    }

    // One frame as a player plays it: a scene is skipped, a chat's page turned and a chat
    // window dismissed; otherwise the pilot flies.
    bool PlayFrame(const std::function<void(CPlayerPilot&)>& fly)
    {
        m_chats.Observe();
        CMissionController* missions = FindMissionController();
        CShellConversations* conversations = GetConversations();
        const bool talking = conversations != nullptr && conversations->IsAnyPlaying();
        const bool scene = missions != nullptr && missions->IsBlockingScene();
        const bool window = !GetMissionState().m_chatWindowDone;
        if (window || scene)
        {
            // A chat window is read and clicked away; a scene is skipped with a click beside
            // everything (Enter would go on to the screen that follows).
            m_pilot.ReleaseAll();
            SetEnter(false);
            if (++m_clickPhase % 30 == 0)
            {
                // The alert box is clicked where it is drawn.
                UIHandle handle = kNoHandle;
                const auto* box = window && g_pUIManager != nullptr && g_pUIManager->FindHandle(kChatAlertBox, handle)
                                      ? dynamic_cast<const CUIAlertBox*>(g_pUIManager->GetControl(handle))
                                      : nullptr;
                if (box != nullptr)
                {
                    const CUIRect& rect = box->GetRect();
                    return m_input.ClickAt(rect.x + rect.w / 2, rect.y + rect.h / 2);
                }
                if (scene)
                    return m_input.ClickAt(2, 2);
            }
        }
        else if (talking)
        {
            m_pilot.ReleaseAll();
            // Enter down one frame, up the next few.
            m_enterPhase = (m_enterPhase + 1) % 6;
            SetEnter(m_enterPhase == 0);
        }
        else if (SetEnter(false), GetGame()->GetGameFlowMode() == FLOW_MODE_PLAY && CPlayerPilot::Ship() != nullptr)
        {
            fly(m_pilot);
            m_pilot.Press();
        }
        else
        {
            m_pilot.ReleaseAll();
        }
        return CInputScript::Frames(1);
    }
    // Plays frames (scenes skipped, chats read, the pilot flying) until the condition holds;
    // fails naming what did not happen, with a picture of where the game stood.
    ::testing::AssertionResult Play(const std::function<bool()>& done, const std::function<void(CPlayerPilot&)>& fly,
                                    int32_t limit, const std::string& what = "the next step")
    {
        for (int32_t frame = 0; frame < limit; ++frame)
        {
            if (done())
            {
                SetEnter(false);
                return ::testing::AssertionSuccess();
            }
            if (!PlayFrame(fly))
                return ::testing::AssertionFailure() << "the program ended while waiting for " << what;
        }
        return PlayUntil(done, 1, what);
    }

    // A button pressed as a player presses it: a click on it.
    // A screen takes no input in its first quarter second, so the click comes after that.
    void Click(int32_t id)
    {
        CInputScript::WaitMs(300);
        EXPECT_TRUE(m_input.ClickControl(id)) << "control " << id << " does not show";
    }
    // The map taken up with its Enter button, as a player does once the page offers it: a chat
    // window that opens over the page is read first. Nothing to do once the map has pulled the
    // player into play (arriving among aliens): the page is gone.
    void EnterMap(const CZoneMap* map)
    {
        const auto offered = [] {
            int32_t x = 0;
            int32_t y = 0;
            return CInputScript::FindControlPoint(CZoneMapScreen::MAP_ENTER, x, y);
        };
        const auto settled = [map] {
            return !OnScreen(SCREEN_ZONE_MAP) || map->m_active ||
                   (GetMissionState().m_chatWindowDone && GetMissionState().m_chatId == kNoChat &&
                    map->m_state == CZoneMap::kIdle);
        };
        for (int32_t tries = 0; tries < 3; ++tries)
        {
            const ::testing::AssertionResult ready = Play(settled, Idle, 600, "the zone map's chats");
            if (!ready)
            {
                ADD_FAILURE() << ready.message();
                return;
            }
            if (!OnScreen(SCREEN_ZONE_MAP) || map->m_active)
                return;
            EXPECT_TRUE(offered()) << "the zone map's Enter button is not offered";
            Click(CZoneMapScreen::MAP_ENTER);
            CInputScript::Frames(2);
            // A chat window that opened as the button was clicked took the click.
            if (map->m_active || !OnScreen(SCREEN_ZONE_MAP) || GetMissionState().m_chatWindowDone)
                break;
        }
        EXPECT_TRUE(map->m_active || !OnScreen(SCREEN_ZONE_MAP)) << "the zone map's Enter button did not take it up";
    }
    void MouseTo(const CVector2& at) { m_input.MoveMouseTo(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)); }
    void ClickAt(const CVector2& at) { m_input.ClickAt(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)); }

    // Home to the station: it is called (again when a call lapsed, or when it has left, as it
    // leaves a boss node) and the ship flies into the mouth of its nearest open port. Without the
    // call (a lesson that has the player dock with the station as it stands) only the flight.
    void FlyHome(CPlayerPilot& pilot, bool call = true)
    {
        auto* station = dynamic_cast<CStation*>(CPlayerPilot::Station());
        CPlayerShip* ship = CPlayerPilot::Ship();
        if (call && station == nullptr && ship != nullptr && ++m_callFrames % 50 == 1)
            pilot.CallStation();
        if (station == nullptr || ship == nullptr || station->GetAI() == nullptr)
            return;
        const StationAIMode mode = station->GetAI()->m_mode;
        if (call && mode != STATION_AI_DOCK_ASKED && mode != STATION_AI_COME && mode != STATION_AI_DOCKED &&
            ++m_callFrames % 50 == 1)
            pilot.CallStation();
        CVector2 entrance;
        if (!CPlayerPilot::FindPortEntrance(entrance))
        {
            // Ports still shut: wait near the station.
            const CVector2 away = ship->GetBody().m_position - station->GetPosition();
            pilot.FlyTo(station->GetPosition() + away * (250.0f / std::max(1.0f, away.Length())), 60.0f);
            return;
        }
        pilot.FlyTo(entrance, 20.0f);
    }

    // --- What the player sees. ---
    static int32_t CurrentScreen()
    {
        CFrontEnd* frontEnd = FindFrontEnd();
        return frontEnd != nullptr && GetGame()->GetGameFlowMode() == FLOW_MODE_FRONT_END
                   ? frontEnd->GetCurrentScreenIndex()
                   : -1;
    }
    static bool OnScreen(int32_t id) { return CurrentScreen() == ScreenIndex(id); }
    static CZoneMap* Map()
    {
        CZoneManager* zones = GetRunningZoneManager();
        return zones != nullptr ? zones->FindZoneMap() : nullptr;
    }
    static void Idle(CPlayerPilot&) {}

    // The nodes of the current zone on the way to a node: each within the map's reach of the
    // one before, none hidden; empty when there is no way.
    static std::vector<int32_t> RouteTo(int32_t target)
    {
        CZoneManager* zones = GetRunningZoneManager();
        CZoneMap* map = Map();
        const CZoneRecord* record = zones != nullptr ? zones->GetCurrentRecord() : nullptr;
        if (record == nullptr || map == nullptr)
            return {};
        const CZoneMapDef& def = record->m_mapDef;
        const int32_t count = def.GetNodeCount();
        std::vector<int32_t> before(static_cast<size_t>(count), -2);
        std::deque<int32_t> open{zones->GetCurrentNode()};
        before[static_cast<size_t>(zones->GetCurrentNode())] = -1;
        while (!open.empty())
        {
            const int32_t node = open.front();
            open.pop_front();
            if (node == target)
                break;
            for (int32_t next = 0; next < count; ++next)
                if (before[static_cast<size_t>(next)] == -2 && !Hidden(next) &&
                    def.IsWithin(node, next, map->GetNormalReach()))
                {
                    before[static_cast<size_t>(next)] = node;
                    open.push_back(next);
                }
        }
        std::vector<int32_t> route;
        if (target < 0 || target >= count || before[static_cast<size_t>(target)] == -2)
            return route;
        for (int32_t node = target; node != zones->GetCurrentNode(); node = before[static_cast<size_t>(node)])
            route.insert(route.begin(), node);
        return route;
    }

    // The alert box of the story's chat windows.
    static constexpr int32_t kChatAlertBox = 50001;
    // The story's chats, watched over the whole run.
    CChatWatch m_chats;
    CPlayerPilot m_pilot{m_input};
    int32_t m_callFrames = 0;
    int32_t m_enterPhase = 0;
    int32_t m_clickPhase = 0;
    bool m_enterHeld = false;

    // --- The steps every story playthrough takes the same way (storyplaythrough.cpp). ---
    // Past the logo and the scenes of the start, skipped as a player skips them, to the main menu.
    ::testing::AssertionResult ReachMainMenu();
    // The pilot's name typed into the new campaign's popup over what it proposes; the popup's
    // start button is the caller's to press.
    ::testing::AssertionResult TypePilotName(const std::string& name);

    // The zone map's chats read, its travel ended, and no new chat come for a moment (the story
    // opens its windows over the map a few frames after it shows).
    ::testing::AssertionResult MapSettled();
    // The pointer brought over a point of the map from beside it and rested there until the map
    // picks what lies there. A chat window that opens meanwhile holds the map: it is read and the
    // pointer comes back. Fails only when a chat never ends; the caller asks whether it was picked.
    ::testing::AssertionResult PointAt(const CVector2& at, const std::function<bool()>& picked);
    // On the zone map: the map taken up, then each node of the way picked with the mouse and
    // clicked, the travel waited for. Succeeds too when aliens pull the player into play on the
    // way; fails when the way is blocked or the map never gets there.
    ::testing::AssertionResult TravelTo(int32_t target);
    // Into play at the node the map stands at: a click on it.
    ::testing::AssertionResult LaunchHere();
    // The map flown to a node and play launched there (or wherever aliens pulled the player in).
    ::testing::AssertionResult FlyMapTo(int32_t target);
    // Into play at the node: the station warps in with the player, its menu launches the ship of
    // the fleet slot (the main ship unless told), mended first when worn, and the ship flies.
    ::testing::AssertionResult LaunchFromStation(int32_t fleetSlot = kMainShip);
    // Out into a node from the map: flown there, and the ship launched from the station's menu.
    ::testing::AssertionResult FlyOutAt(int32_t node);
    // A node of the current zone that its map does not show yet (as the map itself says).
    static bool Hidden(int32_t node);

    // The game saved from the main menu's save screen into a slot under a typed name (from the
    // zone map or the hub, through the main menu); the main menu shows again.
    ::testing::AssertionResult SaveGame(int32_t slot, const std::string& name);
    // A saved game loaded from the main menu through the load screen; it opens at the hub.
    ::testing::AssertionResult LoadGame(int32_t slot);
    // Both, one after the other: the loaded game opens at the hub.
    ::testing::AssertionResult SaveAndLoad(int32_t slot, const std::string& name);

    // --- One playthrough's game handed to the next (ctest runs them in order). ---
    // The user's saved games and records (the hall of fame, the tutorial taken) copied aside,
    // beside the test programs, for the playthrough that goes on with this game; the kept folder
    // holds this run's only, since a slot left by an earlier run would make the next save ask to
    // overwrite it.
    static void KeepSaves();
    // A playthrough begun from what the one before it kept: the saves and records put back in
    // this test's own user folders, the program started and the game loaded through the main
    // menu as a player loads it; it opens at the hub.
    ::testing::AssertionResult LoadKeptGame(int32_t slot);
    // The same, and the zone map opened from the hub.
    ::testing::AssertionResult StartFromSave(int32_t slot);
    // The pilot whose game the playthroughs hand on: named at the tutorial's start, shown by the
    // hall of fame at the campaign's end.
    static constexpr const char* kPilotName = "NOVA";
    // The slots the stretches of that game save into, each loaded by the next (the tutorial's
    // playthrough keeps its game in the first).
    static constexpr int32_t kTrainedSlot = 0;
    static constexpr int32_t kHomeZoneSlot = 1;
    static constexpr int32_t kBossNodeSlot = 2;
    static constexpr int32_t kStarBossSlot = 3;
    static constexpr int32_t kLastZoneSlot = 4;

    // Play in a node until `leave` says the work there is done: the station's menu repairs a worn
    // ship and launches it again until then, and afterwards the ship flies home and the station's
    // jump takes the player to the zone map. Fails after the number of frames, with a picture.
    ::testing::AssertionResult PlayInNode(const std::function<bool()>& leave,
                                          const std::function<void(CPlayerPilot&)>& fly, int32_t limit,
                                          const std::string& what);
    // Docked with the station's menu waiting (no chat in the way): a worn ship repaired unless
    // the player is leaving, then launched again or the station's jump pressed.
    void AnswerStationMenu(bool leaving);
    // In the station's menu: the hull of the fleet slot's ship mended while it is worn and gems
    // pay for it.
    void RepairWornShip(int32_t fleetSlot = kMainShip);
    // Home when the ship is worn since its launch (the station's menu repairs it); true while so.
    bool Retreat(CPlayerPilot& pilot);
    // A picture of each moment in m_pictures the first time it comes.
    void KeepMoments();

    // --- What the pilot sees. ---
    static CStation* Station();
    static const CCargoHold* Hold();
    // The first asteroid of a kind, or null.
    static CGameObject* FindAsteroid(int32_t kind);
    // A queen fighter (the configuration alone is not enough: drones and motherships number
    // their configurations too).
    static bool IsQueen(const CGameObject& object)
    {
        return object.GetKind() == OBJECT_KIND_ENEMY_FIGHTER &&
               object.GetConfiguration() == kQueenFighterConfiguration;
    }
    // The nearest live enemy to the ship (that passes the test, when one is given), or null.
    static CGameObject* NearestEnemy(const std::function<bool(const CGameObject&)>& wanted = nullptr);
    static CCampaignWorld* Campaign();
    // The hull of the fleet slot's ship below its design's.
    static bool ShipWorn(int32_t fleetSlot = kMainShip);
    // The fleet slot whose ship has the most hull left, as the station's menu shows the fleet
    // (the ship a player takes where no station will come to mend it); the main ship's slot when
    // the fleet has no other.
    static int32_t SturdiestShip();
    // The fleet's slot of the main ship (the escape pod has slot 0; the fleet's menu lists 1-4).
    static constexpr int32_t kMainShip = 1;
    static constexpr int32_t kFleetSlots = 4;

    int32_t m_launchHealth = -1;
    bool m_retreating = false;
    // Where a long stretch in a node stands, said now and then.
    std::function<void(int32_t frame)> m_report;
    // Pictures kept in a node the first time their moment comes.
    std::vector<std::pair<std::function<bool()>, std::string>> m_pictures;
};
