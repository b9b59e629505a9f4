// The campaign's finale played in the real program, headless, as a player plays it: the game
// the campaign playthrough saved once its home zone's boss was beaten, loaded through the main
// menu, the zones between passed with the developer's "/skipzone" typed into the console (zones
// 1 to 3 are more of the campaign playthrough's kind of play, not this test's), the zone map
// flown through the gate into the last zone with every ambush on the way fought off (that game's
// clock has filled zone 3's nodes with aliens), the game saved and loaded through their screens,
// the boss node shown with "/showboss" (its barge hunt is the one the campaign playthrough
// plays), the way there flown with every ambush on the way fought off, and then the last zone
// played: its boss, the queen it lets out, the station's super weapon the story fires at her, the
// drive pod she leaves brought home, the last drive section and the outro, the completed campaign
// and the hall of fame with the pilot's name. Keys and clicks go into the real window; the pilot
// reads where things are and presses the flight keys. The console log must end without trouble.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "asteroiddef.h"
#include "cargohold.h"
#include "collisionshape.h"
#include "compositebody.h"
#include "console.h"
#include "dockingport.h"
#include "frontend.h"
#include "game.h"
#include "gamecontrols.h"
#include "hallfamescreen.h"
#include "hubscreen.h"
#include "ingamescreen.h"
#include "magmaboss.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playerpilot.h"
#include "playership.h"
#include "storyplaythrough.h"
#include "records.h"
#include "runningservices.h"
#include "scenetable.h"
#include "shiploadout.h"
#include "station.h"
#include "stationai.h"
#include "uialertbox.h"
#include "uimanager.h"
#include "uistatictext.h"
#include "userfiles.h"
#include "zonemanager.h"
#include "zonemap.h"
#include "zonemapscreen.h"

namespace
{
constexpr int32_t kFinalZone = 4;

class FinalePlaythroughTest : public CStoryPlaythroughTest
{
protected:

    // A line typed into the console as a developer types it. The game has no key that opens the
    // console window, so the test opens and closes it for the developer; the line itself goes
    // in through the window's keys.
    void TypeConsoleLine(const std::string& line)
    {
        ASSERT_NE(g_pConsole, nullptr);
        ASSERT_NE(GetUIManager(), nullptr);
        g_pConsole->Toggle(*GetUIManager());
        ASSERT_TRUE(g_pConsole->IsOpen());
        ASSERT_TRUE(CInputScript::Frames(2));
        ASSERT_TRUE(m_input.TypeText(line));
        EXPECT_TRUE(KeepScreen("console"));
        ASSERT_TRUE(m_input.TapKey(SDL_SCANCODE_RETURN));
        ASSERT_TRUE(CInputScript::WaitMs(200));
        g_pConsole->Toggle(*GetUIManager());
        ASSERT_FALSE(g_pConsole->IsOpen());
        ASSERT_TRUE(CInputScript::Frames(2));
    }

    // The last zone's boss node as a player fights it: the boss first (and whatever comes near
    // on the way), then the queen it lets out, then the drive pod she leaves, pulled in with the
    // beam and brought home. Every weapon group fires: this is the campaign's last fight.
    void FightTheFinale(CPlayerPilot& pilot)
    {
        CPlayerShip* ship = CPlayerPilot::Ship();
        if (ship == nullptr)
            return;
        pilot.SetSecondGroup(true);
        const CVector2 at = ship->GetBody().m_position;
        const CCargoHold* hold = Hold();
        if (hold != nullptr && hold->m_drivePod)
        {
            FlyHome(pilot);
            return;
        }
        if (CGameObject* pod = FindAsteroid(ASTEROID_DRIVE_POD); pod != nullptr && pod->GetHeader().m_dockMode == 0)
        {
            pilot.Collect(pod->GetBody().m_position);
            return;
        }
        const auto boss = [](const CGameObject& object) { return object.GetKind() == OBJECT_KIND_MAGMA_BOSS; };
        CGameObject* near = NearestEnemy();
        if (near != nullptr && (near->GetBody().m_position - at).Length() < 250.0f && !boss(*near))
        {
            pilot.Fight(*near, 200.0f);
            return;
        }
        if (CGameObject* target = NearestEnemy(IsQueen))
        {
            pilot.Fight(*target, 200.0f);
            return;
        }
        if (CGameObject* target = NearestEnemy(boss))
        {
            // Its core stays shut while its port plates and the core's four guards live: those
            // are shot first, the nearest first, then the core. A hit on a part, live or broken,
            // counts; its arms and (while shut) its core take hits for nothing, so the pilot
            // shoots past them.
            if (auto* magma = dynamic_cast<CMagmaBoss*>(target);
                magma != nullptr && GetObjectShapes(*magma) != nullptr)
            {
                CCompositeBody& body = magma->GetCompositeBody();
                CCollisionShape& shapes = *GetObjectShapes(*magma);
                const CollisionTag core = MakeTag("CORE");
                const auto arm = [&body](const CCollisionShape& shape) {
                    for (int32_t part = CMagmaBoss::kFirstArmPart;
                         part < CMagmaBoss::kFirstArmPart + CMagmaBoss::kArms; ++part)
                        if (const CCompositePart* piece = body.GetPart(part);
                            piece != nullptr && piece->m_collisionTag != 0 &&
                            shape.GetTag() == piece->m_collisionTag)
                            return true;
                    return false;
                };
                const CCollisionCircle* best = nullptr;
                for (const int32_t part : {4, 5, 6, 7, 16, 17, 18, 19})
                {
                    const CCompositePart* piece = body.GetPart(part);
                    if (piece == nullptr || piece->m_health <= 0 || piece->m_collisionTag == 0)
                        continue;
                    const auto* shape = dynamic_cast<const CCollisionCircle*>(
                        shapes.FindByTag(piece->m_collisionTag, nullptr, -1));
                    if (shape != nullptr && shape != &shapes &&
                        (best == nullptr || (shape->GetWorldPosition() - at).Length() <
                                                (best->GetWorldPosition() - at).Length()))
                        best = shape;
                }
                if (best != nullptr)
                {
                    pilot.FightPart(*magma, *best, 200.0f, [&arm, core](const CCollisionShape& shape) {
                        return shape.GetTag() != core && !arm(shape);
                    });
                    return;
                }
                if (const auto* centre =
                        dynamic_cast<const CCollisionCircle*>(shapes.FindByTag(core, nullptr, -1));
                    centre != nullptr && centre != &shapes)
                {
                    pilot.FightPart(*magma, *centre, 200.0f,
                                    [&arm](const CCollisionShape& shape) { return !arm(shape); });
                    return;
                }
            }
            pilot.Fight(*target, 250.0f);
            return;
        }
        if (near != nullptr)
            pilot.Fight(*near, 200.0f);
    }

    // A node whose aliens pulled the player in on the way: the ship launched from the station's
    // menu fights until nothing is left near, then docks and the station jumps back to the map.
    ::testing::AssertionResult FightOutOfAmbush()
    {
        int32_t calm = 0;
        const auto cleared = [&calm] {
            CGameObject* enemy = NearestEnemy();
            CPlayerShip* ship = CPlayerPilot::Ship();
            const bool near = enemy != nullptr && ship != nullptr &&
                              (enemy->GetBody().m_position - ship->GetBody().m_position).Length() < 1200.0f;
            calm = near ? 0 : calm + 1;
            return calm > 100;
        };
        auto fought = PlayInNode(cleared,
                                 [this](CPlayerPilot& pilot) {
                                     // Home to be mended when worn, as the campaign's pilot does.
                                     if (Retreat(pilot))
                                         return;
                                     pilot.SetSecondGroup(true);
                                     if (CGameObject* enemy = NearestEnemy())
                                         pilot.Fight(*enemy, 200.0f);
                                     else
                                         FlyHome(pilot);
                                 },
                                 9000, "the ambush fought off");
        if (!fought)
            return fought;
        return MapSettled();
    }

    // The zone map flown to a node and taken up there. Aliens on the way (or there) may pull the
    // player in: they are fought off and the journey goes on.
    ::testing::AssertionResult TravelFightingTo(int32_t node)
    {
        CZoneManager* zones = GetRunningZoneManager();
        if (zones == nullptr)
            return ::testing::AssertionFailure() << "no zones";
        for (int32_t legs = 0; legs < 12; ++legs)
        {
            auto travelled = TravelTo(node);
            if (!travelled)
                return travelled;
            if (OnScreen(SCREEN_ZONE_MAP))
            {
                if (zones->GetCurrentNode() == node)
                    return ::testing::AssertionSuccess();
                continue;
            }
            std::printf("pulled in at node %d on the way to node %d\n", zones->GetCurrentNode(), node);
            std::fflush(stdout);
            EXPECT_TRUE(KeepScreen("ambush", 200));
            auto fought = FightOutOfAmbush();
            if (!fought)
                return fought;
        }
        return ::testing::AssertionFailure() << "node " << node << " is never reached";
    }

    // The text a static control of the frontmost screen shows, narrowed.
    static std::string ControlText(int32_t id)
    {
        UIHandle handle = kNoHandle;
        const auto* text = g_pUIManager != nullptr && g_pUIManager->FindHandle(id, handle)
                               ? dynamic_cast<const CUIStaticText*>(g_pUIManager->GetControl(handle))
                               : nullptr;
        std::string narrow;
        if (text != nullptr)
            for (const char16_t* c = text->GetDrawnText().GetBuffer(); c != nullptr && *c != 0; ++c)
                narrow += static_cast<char>(*c);
        return narrow;
    }

};
} // namespace

TEST_F(FinalePlaythroughTest, TheLastZoneIsPlayedToTheHallOfFame)
{
    const auto started = std::chrono::steady_clock::now();
    const auto seconds = [&started] {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count());
    };
    // The campaign playthrough's game, its home zone cleared, opens at the hub.
    ASSERT_TRUE(LoadKeptGame(kStarBossSlot));
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_STORY);
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    ASSERT_EQ(zones->GetCurrentZone(), 0);
    ASSERT_TRUE(zones->GetZoneProgress(0)->m_cleared);
    CInputScript::Frames(10);
    EXPECT_TRUE(KeepScreen("hub"));

    // Zones 1 to 3 passed as a developer passes them.
    ASSERT_NO_FATAL_FAILURE(TypeConsoleLine("/skipzone 3"));
    ASSERT_EQ(zones->GetCurrentZone(), 3);
    std::printf("[%llds] zone 3 reached by the console\n", seconds());

    // The zone map flown to the gate into the last zone, then through it in the hyperspace view.
    Click(CHubScreen::HUB_ZONE_MAP);
    ASSERT_TRUE(Play([] { return OnScreen(SCREEN_ZONE_MAP); }, Idle, 200, "the zone map"));
    CZoneMap* map = Map();
    ASSERT_NE(map, nullptr);
    const CZoneMapDef& third = zones->GetCurrentRecord()->m_mapDef;
    int32_t gate = -1;
    for (int32_t node = 0; node < third.GetNodeCount(); ++node)
        if (third.GetNodeType(node) == MAP_NODE_TRANSFER && third.GetNode(node)->m_link == kFinalZone)
            gate = node;
    ASSERT_GE(gate, 0);
    ASSERT_TRUE(TravelFightingTo(gate));
    EXPECT_TRUE(KeepScreen("zonemap-gate"));
    ASSERT_TRUE(MapSettled());
    // The second trigger is the map's back key: at a gate it opens the view of the zones.
    ASSERT_TRUE(m_input.TapAction(GAME_ACTION_FIRE2));
    ASSERT_TRUE(Play([map] { return map->m_view == CZoneMap::kHyperspaceView; }, Idle, 50, "the zones' view"));
    const CZoneMapDef& last = zones->GetTable().GetRecord(kFinalZone)->m_mapDef;
    int32_t arrival = -1;
    for (int32_t node = 0; node < last.GetNodeCount(); ++node)
        if (last.GetNodeType(node) == MAP_NODE_TRANSFER && last.GetNode(node)->m_link == 3)
            arrival = node;
    ASSERT_GE(arrival, 0);
    const CVector2 there = map->GetNodePosition(kFinalZone, arrival, CZoneMap::kHyperspaceView);
    CInputScript::Frames(8);
    // A chat window that opens over the zones' view holds the map; it is read (its box clicked
    // where it lies) and the pointer comes back over the gate.
    const auto picked = [&] { return map->m_selectedNode == MakeNodeRef(kFinalZone, arrival); };
    ASSERT_TRUE(PointAt(there, picked));
    ASSERT_TRUE(picked()) << "the last zone's gate was not picked under the mouse";
    EXPECT_TRUE(KeepScreen("hyperspace"));
    ClickAt(there);
    ASSERT_TRUE(Play([&] { return zones->GetCurrentZone() == kFinalZone && map->m_state == CZoneMap::kIdle; }, Idle,
                     1500, "the jump to the last zone"));
    ASSERT_TRUE(MapSettled());
    // A click on the map goes back to the zone's own view.
    CInputScript::WaitMs(300);
    ClickAt(there);
    ASSERT_TRUE(Play([map] { return map->m_view == CZoneMap::kNormalView; }, Idle, 50, "the last zone's view"));
    CInputScript::Frames(10);
    EXPECT_TRUE(KeepScreen("zonemap-last"));
    std::printf("[%llds] the last zone reached on the map\n", seconds());

    // Saved and loaded on the way, through the screens.
    ASSERT_TRUE(SaveAndLoad(kLastZoneSlot, "LASTZONE"));
    EXPECT_EQ(zones->GetCurrentZone(), kFinalZone);
    EXPECT_EQ(zones->GetCurrentNode(), arrival);
    std::printf("[%llds] saved and loaded\n", seconds());

    // The zone's barge hunt is the campaign test's kind of play: "/showboss" stands in for it.
    ASSERT_NO_FATAL_FAILURE(TypeConsoleLine("/showboss"));
    Click(CHubScreen::HUB_ZONE_MAP);
    ASSERT_TRUE(Play([] { return OnScreen(SCREEN_ZONE_MAP); }, Idle, 200, "the zone map"));
    ASSERT_TRUE(zones->GetCurrentRecord()->m_zoneState.m_progress.m_bossNodeRevealed);
    ASSERT_TRUE(TravelFightingTo(last.m_bossNode));
    EXPECT_TRUE(KeepScreen("zonemap-boss"));
    ASSERT_TRUE(LaunchHere());
    std::printf("[%llds] launched at the boss node\n", seconds());

    // In play at the boss node: the fleet's sturdiest ship goes out, as to the home zone's boss,
    // and flies once the station has launched it.
    const int32_t fleetSlot = SturdiestShip();
    std::printf("[%llds] to the boss in fleet slot %d\n", seconds(), fleetSlot);
    ASSERT_TRUE(LaunchFromStation(fleetSlot));
    EXPECT_TRUE(KeepScreen("bossnode"));
    // The ship a player brings here has three more zones of upgrades behind it; this one has
    // the home zone's only, and the boss's arms crush it in a minute without its hull shot once.
    // The developer's "/nodeath" stands in for those upgrades: every shot the pilot lands still
    // has to be landed.
    ASSERT_NO_FATAL_FAILURE(TypeConsoleLine("/nodeath"));
    ASSERT_TRUE(GetGame()->GetPlayState().m_noDeath);
    // The boss's introduction is read, and the pilot closes in on it through what it sends out.
    const auto bossNear = [] {
        CGameObject* boss = NearestEnemy([](const CGameObject& o) { return o.GetKind() == OBJECT_KIND_MAGMA_BOSS; });
        CPlayerShip* ship = CPlayerPilot::Ship();
        return GetMissionState().m_bossChat.m_bossIntroChatDone[kFinalZone] && GetMissionState().m_chatId == kNoChat &&
               boss != nullptr && ship != nullptr &&
               (boss->GetBody().m_position - ship->GetBody().m_position).Length() < 450.0f;
    };
    ASSERT_TRUE(Play(bossNear, [this](CPlayerPilot& pilot) { FightTheFinale(pilot); }, 1500, "the magma boss near"));
    EXPECT_TRUE(KeepScreen("magmaboss"));
    std::printf("[%llds] the last zone's boss in sight\n", seconds());
    std::fflush(stdout);

    // The fight to the campaign's end: the boss, the queen it lets out, her scene and the
    // station's arrival (the story fires its super weapon), the drive pod she leaves brought
    // home, the last drive section and the outro, skipped with a click as a player may.
    const CFinaleFlags& finale = GetMissionState().m_finale;
    // A picture of each moment of it, the first time it comes.
    m_pictures.emplace_back(
        [&finale] { return finale.m_queenId != kNoObjectId && FindGameObject(finale.m_queenId) != nullptr; }, "queen");
    m_pictures.emplace_back([&finale] { return finale.m_queenWounded; }, "queen-wounded");
    m_pictures.emplace_back(
        [] { return GetMissionState().m_chatId == 54 && GetMissionState().m_script.m_subState == 2; }, "superweapon");
    m_pictures.emplace_back([] { return GetMissionState().m_chatId == 53 && GetConversations() != nullptr &&
                                        GetConversations()->IsAnyPlaying(); },
                            "queen-speaks");
    m_pictures.emplace_back(
        [&finale] { return finale.m_queenDestroyed && FindAsteroid(ASTEROID_DRIVE_POD) != nullptr; }, "drivepod");
    int32_t frames = 0;
    int32_t lastScene = -1;
    while (GetMissionState().m_mode != MISSION_MODE_COMPLETE && !OnScreen(SCREEN_HALL_OF_FAME))
    {
        ASSERT_LT(frames, 20000) << "the finale never ended: queen " << finale.m_queenId << " wounded "
                                 << finale.m_queenWounded << " frozen " << finale.m_shipFrozen << " destroyed "
                                 << finale.m_queenDestroyed << " chat " << GetMissionState().m_chatId;
        AnswerStationMenu(false);
        ASSERT_TRUE(PlayFrame([this](CPlayerPilot& pilot) { FightTheFinale(pilot); }));
        ++frames;
        KeepMoments();
        // A picture of each scene the finale plays (the last drive section, the outro) before it
        // is skipped.
        if (CMissionController* missions = FindMissionController();
            missions != nullptr && missions->IsBlockingScene() && missions->GetSceneIndex() != lastScene)
        {
            lastScene = missions->GetSceneIndex();
            CInputScript::Frames(25);
            EXPECT_TRUE(KeepScreen("scene-" + std::to_string(lastScene), 50));
        }
        if (frames % 600 == 0)
        {
            CGameObject* boss = NearestEnemy([](const CGameObject& o) { return o.GetKind() == OBJECT_KIND_MAGMA_BOSS; });
            CPlayerShip* ship = CPlayerPilot::Ship();
            std::printf("[%llds] frame %d: boss %d ship %d, queen %d wounded %d frozen %d destroyed %d chat %d\n",
                        seconds(), frames, boss != nullptr ? boss->GetBody().m_health : -1,
                        ship != nullptr ? ship->GetBody().m_health : -1,
                        static_cast<int>(finale.m_queenId != kNoObjectId), finale.m_queenWounded, finale.m_shipFrozen,
                        finale.m_queenDestroyed, GetMissionState().m_chatId);
            std::fflush(stdout);
        }
    }
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_COMPLETE);
    EXPECT_GE(lastScene, 0) << "no scene played at the end";
    std::printf("[%llds] the campaign is complete\n", seconds());
    std::fflush(stdout);
    ASSERT_TRUE(Play([] { return OnScreen(SCREEN_HALL_OF_FAME); }, Idle, 600, "the hall of fame"));
    CInputScript::Frames(20);
    EXPECT_TRUE(KeepScreen("halloffame"));
    bool named = false;
    for (int32_t row = 0; row < CHallOfFameScreen::kRows; ++row)
        named = named || ControlText(CHallOfFameScreen::FAME_ROW_FIRST + 3 * row + 1) == kPilotName;
    EXPECT_TRUE(named) << "the hall of fame does not show " << kPilotName;
    FinishPlaythrough();
}
