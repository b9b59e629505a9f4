// The campaign played in the real program, headless, as a player plays it: the game the
// tutorial's playthrough played and saved, loaded from the main menu, the hub, the zone map
// worked with the mouse to fly to the home zone's node beside its boss, the station's menu
// launching the ship, three minutes of play in which the pilot fights what comes, mines the rocks
// and brings the gems home, the station's jump back to the zone map, and the game saved and
// loaded through their screens; then the barge, the alien nodes and the star boss, each stretch
// from the save the one before it kept. Keys and clicks go into the real window; the pilot reads
// where things are and presses the flight keys. The console log must end without a line that
// reports trouble.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "asteroiddef.h"
#include "campaignworld.h"
#include "cargohold.h"
#include "chatwatch.h"
#include "collisionshape.h"
#include "compositebody.h"
#include "enemymothership.h"
#include "nodegroup.h"
#include "nodestate.h"
#include "turret.h"
#include "turretgroup.h"
#include "zonerecord.h"
#include "dockingport.h"
#include "shiploadout.h"
#include "station.h"
#include "stationai.h"
#include "frontend.h"
#include "game.h"
#include "hubscreen.h"
#include "uialertbox.h"
#include "uimanager.h"
#include "loadscreen.h"
#include "paths.h"
#include "savegames.h"
#include "savescreen.h"
#include "saveslotlist.h"
#include "ingamescreen.h"
#include "mainmenuscreen.h"
#include "missioncontroller.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playerpilot.h"
#include "playership.h"
#include "storyplaythrough.h"
#include "records.h"
#include "runningservices.h"
#include "appservices.h"
#include "scenetable.h"
#include "spritemanager.h"
#include "renderer.h"
#include "window.h"
#include "userfiles.h"
#include "zonemanager.h"
#include "zonemap.h"
#include "zonemapscreen.h"

namespace
{
class CampaignPlaythroughTest : public CStoryPlaythroughTest
{
protected:

    // The nearest asteroid that passes the test, within the distance of the ship; null for none.
    static CGameObject* NearestAsteroid(const std::function<bool(int32_t kind)>& wanted, float within)
    {
        CPlayerShip* ship = CPlayerPilot::Ship();
        CObjectManager* objects = GetGame()->GetObjectManager();
        if (ship == nullptr || objects == nullptr)
            return nullptr;
        CGameObject* best = nullptr;
        float bestDistance = within;
        bool wrapped = false;
        for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = objects->GetNextObject(wrapped))
        {
            if (object->GetKind() != OBJECT_KIND_ASTEROID || !wanted(object->GetConfiguration()) ||
                object->GetHeader().m_dockMode != 0)
                continue;
            const float d = (object->GetBody().m_position - ship->GetBody().m_position).Length();
            if (d < bestDistance)
            {
                best = object;
                bestDistance = d;
            }
        }
        return best;
    }
    // A player's turn in a node of the home zone: fight what comes near, pull in the pods and
    // gems the fights leave, bring wrecks and pods home, and mine rocks meanwhile. A wreck or pod
    // close by is pulled in before the fight goes on: a stray shot or a drone's blast would end
    // it, and with it the way the story shows.
    void PlayNode(CPlayerPilot& pilot)
    {
        CPlayerShip* ship = CPlayerPilot::Ship();
        if (ship == nullptr)
            return;
        const CVector2 at = ship->GetBody().m_position;
        const CCargoHold* hold = Hold();
        const bool carrying = hold != nullptr && (hold->m_miningBargeWreck || hold->m_mothershipWreck || hold->m_drivePod);
        const auto pod = [](int32_t kind) { return kind == ASTEROID_WRECK_POD || kind == ASTEROID_DRIVE_POD; };
        if (CGameObject* found = carrying ? nullptr : NearestAsteroid(pod, 700.0f))
        {
            pilot.Collect(found->GetBody().m_position);
            return;
        }
        CGameObject* enemy = NearestEnemy();
        if (enemy != nullptr && (enemy->GetBody().m_position - at).Length() < 700.0f)
        {
            pilot.Fight(*enemy, 200.0f);
            return;
        }
        if (carrying || (hold != nullptr && hold->IsFull()))
        {
            FlyHome(pilot);
            return;
        }
        const auto pickings = [](int32_t kind) {
            return IsGemKind(kind) || kind == ASTEROID_CREW_MAN || kind == ASTEROID_EQUIPMENT_POD ||
                   kind == ASTEROID_FRIENDLY_ALIEN;
        };
        if (CGameObject* found = NearestAsteroid(pod, 3000.0f))
        {
            pilot.Collect(found->GetBody().m_position);
            return;
        }
        if (CGameObject* found = NearestAsteroid(pickings, 600.0f))
        {
            pilot.Collect(found->GetBody().m_position);
            return;
        }
        if (enemy != nullptr)
        {
            pilot.Fight(*enemy, 200.0f);
            return;
        }
        const auto rock = [](int32_t kind) { return kind >= ASTEROID_SMALL && kind <= ASTEROID_LARGE; };
        if (CGameObject* found = NearestAsteroid(rock, 1500.0f))
            pilot.Fight(*found, 180.0f);
    }

    // --- The barge, the boss and what they leave. ---
    static CZoneRecord* Zone()
    {
        CZoneManager* zones = GetRunningZoneManager();
        return zones != nullptr ? zones->GetCurrentRecord() : nullptr;
    }
    static bool BossRevealed()
    {
        const CZoneRecord* zone = Zone();
        return zone != nullptr && zone->m_zoneState.m_progress.m_bossNodeRevealed;
    }
    // The node whose group marker on the map is the quarry's: a node the map shows, one of whose
    // stored groups passes the test; -1 when no shown node has one.
    static int32_t GroupNode(const std::function<bool(const CZoneRecord&, const CNodeGroup&)>& quarry)
    {
        const CZoneRecord* zone = Zone();
        if (zone == nullptr)
            return -1;
        for (int32_t node = 0; node < zone->m_mapDef.GetNodeCount(); ++node)
        {
            const CNodeState* state = zone->m_zoneState.GetNodeState(node);
            if (state == nullptr || Hidden(node))
                continue;
            for (const auto& group : state->m_groups)
                if (group != nullptr && quarry(*zone, *group))
                    return node;
        }
        return -1;
    }
    // The barge's group.
    static int32_t BargeNode()
    {
        return GroupNode([](const CZoneRecord&, const CNodeGroup& group) {
            bool damaged = false;
            return group.FindMiningBarge(damaged);
        });
    }
    // The group that carries the zone's minelayer.
    static int32_t MinelayerNode()
    {
        return GroupNode([](const CZoneRecord& zone, const CNodeGroup& group) {
            for (const CNodeGroupMember& member : group.m_members)
                if (member.m_used && !member.m_fromInfinite && member.m_resIdx < zone.m_fixedResources.size() &&
                    zone.m_fixedResources[member.m_resIdx].m_config == MOTHERSHIP_CONFIG_MINELAYER)
                    return true;
            return false;
        });
    }
    // A live object of the kind (and configuration, unless -1), or null.
    static CGameObject* FindLive(int32_t kind, int32_t configuration = -1)
    {
        CObjectManager* objects = GetGame()->GetObjectManager();
        if (objects == nullptr)
            return nullptr;
        bool wrapped = false;
        for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = objects->GetNextObject(wrapped))
            if (object->GetKind() == kind && object->GetBody().m_health > 0 &&
                (configuration == -1 || object->GetConfiguration() == configuration))
                return object;
        return nullptr;
    }
    static CGameObject* LiveBarge() { return FindLive(OBJECT_KIND_ENEMY_MOTHERSHIP, MOTHERSHIP_CONFIG_MINING); }
    static bool Carrying()
    {
        const CCargoHold* hold = Hold();
        return hold != nullptr && (hold->m_miningBargeWreck || hold->m_mothershipWreck || hold->m_drivePod);
    }
    // The barge hunted in a node: it first, then what it leaves; otherwise the node as usual.
    void HuntNode(CPlayerPilot& pilot)
    {
        CPlayerShip* ship = CPlayerPilot::Ship();
        if (ship == nullptr || Retreat(pilot))
            return;
        CGameObject* barge = LiveBarge();
        CGameObject* enemy = NearestEnemy();
        const CVector2 at = ship->GetBody().m_position;
        if (barge != nullptr && !Carrying() &&
            (enemy == nullptr || enemy == barge || (enemy->GetBody().m_position - at).Length() > 300.0f))
        {
            pilot.Fight(*barge, 230.0f);
            return;
        }
        PlayNode(pilot);
    }

    // The star boss's weak point nearest the ship that a hit hurts now: a live turret; an armour
    // plate once its pair of turrets is gone (turrets 2i and 2i + 1 shield plate 3, 0, 1, 2 in
    // turn); the core once every plate is gone. A player takes a plate as soon as its turrets
    // fall rather than flying round the boss for every turret first. Null when the boss shows
    // none of them.
    static const CCollisionCircle* WeakPoint(CEnemyMothership& boss, const CVector2& from)
    {
        static constexpr int32_t kShieldedPlate[] = {3, 0, 1, 2};
        CCollisionShape* shapes = GetObjectShapes(boss);
        if (shapes == nullptr)
            return nullptr;
        const CCollisionCircle* best = nullptr;
        float bestDistance = 0.0f;
        const auto consider = [&](CollisionTag tag) {
            const auto* shape = dynamic_cast<const CCollisionCircle*>(
                tag != 0 ? shapes->FindByTag(tag, nullptr, -1) : nullptr);
            if (shape == nullptr || shape == shapes)
                return;
            const float d = (shape->GetWorldPosition() - from).Length();
            if (best == nullptr || d < bestDistance)
            {
                bestDistance = d;
                best = shape;
            }
        };
        CTurretGroup& turrets = boss.GetTurretGroup();
        const auto alive = [&turrets](int32_t i) {
            const CTurret* turret = turrets.GetTurret(i);
            return turret != nullptr && turret->IsAlive();
        };
        for (int32_t i = 0; i < turrets.GetTurretCount(); ++i)
            if (alive(i))
                consider(turrets.GetTurret(i)->m_collisionTag);
        CCompositeBody& body = boss.GetCompositeBody();
        bool plates = false;
        for (int32_t pair = 0; pair < 4; ++pair)
        {
            const CCompositePart* part = body.GetPart(kShieldedPlate[pair]);
            if (part == nullptr || part->m_health <= 0)
                continue;
            plates = true;
            if (!alive(2 * pair) && !alive(2 * pair + 1))
                consider(part->m_collisionTag);
        }
        if (!plates)
            consider(MakeTag("CORE"));
        return best;
    }

    // The star boss fought as a player fights it: its fighters and the rocks coming at the ship
    // kept off, its turrets, plates and core shot in turn from where the shots reach them,
    // standing off while turrets live and closing in once they are gone; then its queen, and her
    // drive pod brought home. Missiles go to the second weapon group: they are fired while
    // aliens other than the boss are about, and seek them (or its rocks) out.
    void FightBoss(CPlayerPilot& pilot)
    {
        CPlayerShip* ship = CPlayerPilot::Ship();
        if (ship == nullptr)
            return;
        if (Carrying())
        {
            FlyHome(pilot);
            return;
        }
        if (Retreat(pilot))
            return;
        const CVector2 at = ship->GetBody().m_position;
        const auto thrown = [](int32_t kind) { return kind == ASTEROID_EXPLOSIVE; };
        if (CGameObject* rock = NearestAsteroid(thrown, 200.0f); rock != nullptr && pilot.Dodge(*rock, 70.0f))
            return;
        auto* boss = dynamic_cast<CEnemyMothership*>(FindLive(OBJECT_KIND_STAR_BOSS));
        CGameObject* enemy = NearestEnemy();
        pilot.SetSecondGroup(enemy != nullptr && enemy != boss);
        if (enemy != nullptr && enemy != boss && (enemy->GetBody().m_position - at).Length() < 380.0f)
        {
            pilot.Fight(*enemy, IsQueen(*enemy) ? 320.0f : 200.0f);
            return;
        }
        if (boss != nullptr)
        {
            if (const CCollisionCircle* weak = WeakPoint(*boss, at))
            {
                // Every turret in reach shoots at the ship: while they live it stands off, where
                // fewer of them reach it and their shots are longer on the way; then it closes
                // in, where its own land surest.
                bool turrets = false;
                for (int32_t i = 0; i < boss->GetTurretGroup().GetTurretCount(); ++i)
                    turrets = turrets || boss->GetTurretGroup().GetTurret(i)->IsAlive();
                pilot.FightPart(*boss, *weak, turrets ? 260.0f : 200.0f,
                                [](const CCollisionShape&) { return false; });
                return;
            }
            pilot.Fight(*boss, 300.0f);
            return;
        }
        const auto drive = [](int32_t kind) { return kind == ASTEROID_DRIVE_POD; };
        if (CGameObject* pod = NearestAsteroid(drive, 5000.0f))
        {
            pilot.Collect(pod->GetBody().m_position);
            return;
        }
        // The queen: fought from as far as the guns reach, where her shots are easier to miss.
        if (enemy != nullptr)
            pilot.Fight(*enemy, 320.0f);
    }

    // On the zone map until `found` holds: the quarry's group found by its marker on the map
    // (`quarry` names the shown node that holds it, -1 while none does) and hunted there, a
    // minute's wait on the map while it is not yet sent; in the node the motherships are fought
    // and their wrecks brought home.
    ::testing::AssertionResult Hunt(const std::function<bool()>& found, const std::function<int32_t()>& quarry,
                                    const std::string& what)
    {
        CZoneManager* zones = GetRunningZoneManager();
        for (int32_t round = 0; round < 400; ++round)
        {
            if (!OnScreen(SCREEN_ZONE_MAP))
            {
                // Pulled into a node (or launched there): the barge is fought if it is there.
                int32_t frames = 0;
                const auto leave = [&frames] {
                    ++frames;
                    const auto wreck = [](int32_t kind) { return kind == ASTEROID_WRECK_POD; };
                    return frames > 200 && FindLive(OBJECT_KIND_ENEMY_MOTHERSHIP) == nullptr && !Carrying() &&
                           NearestAsteroid(wreck, 5000.0f) == nullptr;
                };
                auto played = PlayInNode(leave, [this](CPlayerPilot& pilot) { HuntNode(pilot); }, 12000,
                                         "the motherships fought");
                if (!played)
                    return played;
                std::printf("hunt: left node %d after %d frames; quarry at %d, %s %s\n", zones->GetCurrentNode(),
                            frames, quarry(), what.c_str(), found() ? "shown" : "hidden");
                continue;
            }
            CZoneMap* map = Map();
            const auto settled = [map] {
                return GetMissionState().m_chatWindowDone && GetMissionState().m_chatId == kNoChat &&
                       map->m_state == CZoneMap::kIdle;
            };
            if (!Play(settled, Idle, 600, "the zone map's chats"))
                return ::testing::AssertionFailure() << "a chat over the map never ended";
            if (found())
                return ::testing::AssertionSuccess();
            const int32_t node = quarry();
            if (node >= 0 && node != zones->GetCurrentNode() && !RouteTo(node).empty())
            {
                std::printf("hunt: the quarry's marker at node %d\n", node);
                if (auto out = FlyOutAt(node); !out)
                    return out;
                continue;
            }
            // Not yet sent, or here already: a minute's wait at the node, from the page's button
            // once the map is let go with the back key.
            if (map->m_active)
            {
                CInputScript::WaitMs(300);
                m_input.TapAction(1);
                Play([map] { return !map->m_active; }, Idle, 50, "the map let go");
            }
            int32_t x = 0;
            int32_t y = 0;
            Play([&] { return CInputScript::FindControlPoint(CZoneMapScreen::MAP_WAIT, x, y); }, Idle, 100,
                 "the wait button");
            // The map may pull the player into the node as the button is reached (a group came).
            CInputScript::WaitMs(300);
            m_input.ClickControl(CZoneMapScreen::MAP_WAIT);
            Play([map] { return !OnScreen(SCREEN_ZONE_MAP) || map->m_state == CZoneMap::kIdle; }, Idle, 400,
                 "the wait on the map");
            if (node >= 0 && node == zones->GetCurrentNode() && OnScreen(SCREEN_ZONE_MAP))
            {
                // The quarry is here: in to fight it.
                const CVector2 here = map->GetNodePosition(zones->GetCurrentZone(), node, CZoneMap::kNormalView);
                EnterMap(map);
                CInputScript::WaitMs(300);
                ClickAt(here);
                auto launched = LaunchFromStation();
                if (!launched)
                    return launched;
            }
        }
        return ::testing::AssertionFailure() << what << " never showed";
    }
    // Until the boss node shows: the barge hunted, its wreck brought home.
    ::testing::AssertionResult HuntTheBarge() { return Hunt(BossRevealed, BargeNode, "the boss node"); }
    // Until the first alien node shows: the minelayer that guards the barge, when it outlived the
    // barge, hunted the same way, for its wreck shows the way to the alien station.
    ::testing::AssertionResult HuntTheMinelayer()
    {
        return Hunt([] { return Zone() != nullptr && Zone()->m_zoneState.m_progress.m_alienNode1Revealed; },
                    MinelayerNode, "the first alien node");
    }

    // Live aliens (drones and fighters) in the node, warped in; each one's id joins `seen`.
    static int32_t CountAliens(std::set<ObjectId>* seen = nullptr)
    {
        CObjectManager* objects = GetGame()->GetObjectManager();
        int32_t count = 0;
        bool wrapped = false;
        for (CGameObject* object = objects != nullptr ? objects->GetFirstObject(nullptr) : nullptr;
             object != nullptr && !wrapped; object = objects->GetNextObject(wrapped))
            if ((object->GetKind() == OBJECT_KIND_ENEMY_DRONE || object->GetKind() == OBJECT_KIND_ENEMY_FIGHTER) &&
                object->GetBody().m_health > 0 && object->GetHeader().m_dockMode == 0)
            {
                ++count;
                if (seen != nullptr)
                    seen->insert(object->GetId());
            }
        return count;
    }
    // A node visited as a player visits it on the way: in from the map, the ship launched, the
    // node played until `done`, home and the station's jump back to the map.
    ::testing::AssertionResult Visit(int32_t node, const std::function<bool(int32_t frames)>& done,
                                     const std::string& what)
    {
        if (auto out = FlyOutAt(node); !out)
            return out;
        int32_t frames = 0;
        return PlayInNode([&] { return done(++frames); },
                          [this](CPlayerPilot& pilot) {
                              if (!Retreat(pilot))
                                  PlayNode(pilot);
                          },
                          6000, what);
    }

    // The alien nodes the minelayer's wreck showed: the friendly station's, whose chat tells of
    // the second node, and the second, where the aliens lie in wait for the first visitor. Twenty
    // of them are more than the starting ship can fight: once they are there, the ship flies home
    // to the station and its jump takes the player away.
    ::testing::AssertionResult VisitAlienNodes()
    {
        const CZoneRecord* zone = Zone();
        if (zone == nullptr || !zone->m_zoneState.m_progress.m_alienNode1Revealed)
            return ::testing::AssertionFailure() << "the first alien node never showed";
        const CZoneMapDef& def = zone->m_mapDef;
        const CAlienStationFlags& flags = GetMissionState().m_alienStation;
        m_pictures.emplace_back([] { return GetMissionState().m_chatId == 30 && GetConversations() != nullptr &&
                                            GetConversations()->IsAnyPlaying(); },
                                "alienstation");
        auto visited = Visit(def.m_alienNode1, [&flags](int32_t frames) {
            return frames > 150 && flags.m_alienChatDone[0] && GetMissionState().m_chatId == kNoChat;
        },
                             "the friendly alien station's chat");
        if (!visited)
            return visited;
        if (!zone->m_zoneState.m_progress.m_alienNode2Revealed)
            return ::testing::AssertionFailure() << "the second alien node never showed";
        // The aliens warp in a few at a time: the ambush is the twenty of them, seen as they come.
        std::set<ObjectId> seen;
        m_pictures.emplace_back([&seen] { return seen.size() >= 12 && CountAliens() >= 8; }, "ambush");
        m_report = [&flags, &seen](int32_t frame) {
            CPlayerShip* ship = CPlayerPilot::Ship();
            std::printf("ambush: frame %d, %d aliens (%zu seen), ambush %d, ship %d, mode %d\n", frame, CountAliens(),
                        seen.size(), flags.m_ambushDone, ship != nullptr ? ship->GetBody().m_health : -1,
                        GetGame()->GetGameFlowMode());
            std::fflush(stdout);
        };
        visited = Visit(def.m_alienNode2, [&flags, &seen](int32_t) {
            CountAliens(&seen);
            return flags.m_ambushDone && seen.size() >= 15;
        },
                        "the ambush");
        m_report = nullptr;
        if (!visited)
            return visited;
        std::printf("the ambush: %zu aliens seen\n", seen.size());
        if (!flags.m_ambushDone || seen.size() < 15)
            return ::testing::AssertionFailure() << "no ambush at the second alien node (" << seen.size()
                                                 << " aliens)";
        return ::testing::AssertionSuccess();
    }

};
} // namespace

TEST_F(CampaignPlaythroughTest, TheHomeZoneIsPlayedAndTheGameSavedAndLoaded)
{
    // The game the tutorial's playthrough played and saved ("TRAINED"), loaded through the main
    // menu as a player goes on with it: the story from where the tutorial left it.
    ASSERT_TRUE(StartFromSave(kTrainedSlot));
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_STORY);
    EXPECT_EQ(GetMissionState().m_tutorialStep, -1);
    CInputScript::Frames(10);
    EXPECT_TRUE(KeepScreen("zonemap"));
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    const CZoneMapDef& home = zones->GetCurrentRecord()->m_mapDef;
    // The first normal node beside the boss's: the barge's group reaches it first.
    int32_t nearBoss = -1;
    for (int32_t node = 0; node < home.GetNodeCount(); ++node)
        if (nearBoss < 0 && home.GetNodeType(node) == MAP_NODE_NORMAL && home.IsWithin(node, home.m_bossNode, 45) &&
            !RouteTo(node).empty())
            nearBoss = node;
    ASSERT_GE(nearBoss, 0);
    ASSERT_TRUE(FlyOutAt(nearBoss));
    EXPECT_TRUE(KeepScreen("flying"));
    const auto flown = std::chrono::steady_clock::now();
    // The zone played for three minutes of game time: the pilot fights what comes near, mines
    // the rocks, pulls the gems in and brings them home to the station, whose menu launches the
    // ship again. Then the station is called once more and its jump leaves for the zone map.
    CGameEconomy& economy = zones->GetEconomy();
    const int32_t gemsBefore = economy.GetGemStock(0) + economy.GetGemStock(1) + economy.GetGemStock(2);
    int32_t frames = 0;
    int32_t docks = 0;
    bool leaving = false;
    bool wasMenu = false;
    while (!OnScreen(SCREEN_ZONE_MAP))
    {
        ASSERT_LT(frames, 9000) << "the station never took the player back to the zone map";
        const int32_t mode = GetGame()->GetGameFlowMode();
        leaving = leaving || frames >= 4500;
        if (mode == FLOW_MODE_STATION_MENU && !wasMenu)
            ++docks;
        wasMenu = mode == FLOW_MODE_STATION_MENU;
        if (mode == FLOW_MODE_STATION_MENU && GetMissionState().m_chatId == kNoChat &&
            (GetConversations() == nullptr || !GetConversations()->IsAnyPlaying()))
        {
            CInputScript::Frames(20);
            if (leaving)
            {
                EXPECT_TRUE(KeepScreen("stationmenu-jump"));
            }
            Click(leaving ? CInGameScreen::MENU_JUMP : CInGameScreen::MENU_LAUNCH_FIRST);
        }
        ASSERT_TRUE(PlayFrame([this, leaving](CPlayerPilot& pilot) {
            if (leaving)
                FlyHome(pilot);
            else
                PlayNode(pilot);
        }));
        if (++frames == 1500)
        {
            EXPECT_TRUE(KeepScreen("playing"));
        }
    }
    const int32_t gemsAfter = economy.GetGemStock(0) + economy.GetGemStock(1) + economy.GetGemStock(2);
    EXPECT_GT(gemsAfter, gemsBefore) << "no gem was brought home";
    EXPECT_GE(docks, 2);
    const auto played = std::chrono::steady_clock::now();
    std::printf("the zone: %d frames, %lld ms\n", frames,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(played - flown).count()));
    ASSERT_TRUE(Play([] { return GetMissionState().m_chatWindowDone && GetMissionState().m_chatId == kNoChat; }, Idle,
                     600, "the zone map's chats"));
    EXPECT_TRUE(KeepScreen("zonemap-again"));

    // Saved and loaded on the way, through the screens: the loaded game has the stock brought
    // home, and its zone map opens from the hub.
    ASSERT_TRUE(SaveAndLoad(kHomeZoneSlot, "HOMEZONE"));
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_STORY);
    EXPECT_EQ(economy.GetGemStock(0) + economy.GetGemStock(1) + economy.GetGemStock(2), gemsAfter);
    Click(CHubScreen::HUB_ZONE_MAP);
    ASSERT_TRUE(Play([] { return OnScreen(SCREEN_ZONE_MAP); }, Idle, 200, "the zone map"));
    EXPECT_TRUE(KeepScreen("zonemap-loaded"));
    m_chats.Check();
    for (const CChatWatch::CTold& told : m_chats.Told())
        std::printf("chat %d told at %u ms, last seen at %u ms\n", told.m_chat, told.m_start, told.m_end);

    KeepSaves();
    FinishPlaythrough();
}

// The second stretch, from the home zone's save: the barge found on the map, hunted and fought
// until the boss node shows; the minelayer too, if it outlived the barge, until its wreck shows
// the alien station's node; the friendly station visited and its chat told, then the second alien
// node and its ambush, fled home to the station; saved there.
TEST_F(CampaignPlaythroughTest, TheBargeIsHuntedUntilTheBossNodeShows)
{
    ASSERT_TRUE(StartFromSave(kHomeZoneSlot));
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    // The barge hunted on the map and fought until the boss node shows.
    const auto hunted = std::chrono::steady_clock::now();
    ASSERT_TRUE(HuntTheBarge());
    CInputScript::Frames(10);
    EXPECT_TRUE(KeepScreen("zonemap-bossnode"));
    std::printf("the barge: %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                std::chrono::steady_clock::now() - hunted)
                                                                .count()));
    // The alien station's nodes, found through the minelayer's wreck.
    const auto aliens = std::chrono::steady_clock::now();
    ASSERT_TRUE(HuntTheMinelayer());
    ASSERT_TRUE(VisitAlienNodes());
    EXPECT_TRUE(GetMissionState().m_alienStation.m_alienChatDone[0]);
    for (const CChatWatch::CTold& told : m_chats.Told())
        std::printf("chat %d told at %u ms, last seen at %u ms\n", told.m_chat, told.m_start, told.m_end);
    std::printf("the alien nodes: %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - aliens)
                        .count()));

    ASSERT_TRUE(Play([] { return GetMissionState().m_chatWindowDone && GetMissionState().m_chatId == kNoChat; }, Idle,
                     600, "the zone map's chats"));
    ASSERT_TRUE(SaveGame(kBossNodeSlot, "BOSSNODE"));
    KeepSaves();
    m_chats.Check();
    FinishPlaythrough();
}

// The third stretch, from the save at the shown boss node: the star boss, its queen and the drive
// pod, the drive section, and the cleared zone saved and loaded.
TEST_F(CampaignPlaythroughTest, TheStarBossIsBeatenAndItsDrivePodDelivered)
{
    ASSERT_TRUE(StartFromSave(kBossNodeSlot));
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    const CZoneMapDef& home = zones->GetCurrentRecord()->m_mapDef;
    // The boss node: the star boss beaten, its queen too, her drive pod brought home, and the
    // drive section's chat and scene watched; then the station's jump leaves for the map.
    const auto bossFight = std::chrono::steady_clock::now();
    ASSERT_TRUE(FlyMapTo(home.m_bossNode));
    // The way from the alien station's nodes is long: a group that meets the player on it is
    // fought off, and the way taken up again.
    for (int32_t met = 0; met < 4 && zones->GetCurrentNode() != home.m_bossNode; ++met)
    {
        std::printf("on the way to the boss: met at node %d\n", zones->GetCurrentNode());
        int32_t frames = 0;
        ASSERT_TRUE(PlayInNode([&frames] { return ++frames > 200 && NearestEnemy() == nullptr && !Carrying(); },
                               [this](CPlayerPilot& pilot) {
                                   if (!Retreat(pilot))
                                       PlayNode(pilot);
                               },
                               12000, "a group met on the way fought off"));
        ASSERT_TRUE(Play([] { return GetMissionState().m_chatWindowDone && GetMissionState().m_chatId == kNoChat; },
                         Idle, 600, "the zone map's chats"));
        ASSERT_TRUE(FlyMapTo(home.m_bossNode));
    }
    ASSERT_EQ(zones->GetCurrentNode(), home.m_bossNode);
    // The station leaves a boss node once the ship is out and comes back only for the drive pod:
    // the fleet's sturdiest ship goes out to the fight (the design the tutorial built, on its
    // bigger hull), as a player takes it.
    const int32_t fleetSlot = SturdiestShip();
    std::printf("to the boss in fleet slot %d\n", fleetSlot);
    ASSERT_TRUE(LaunchFromStation(fleetSlot));
    m_pictures.emplace_back([] { return FindLive(OBJECT_KIND_STAR_BOSS) != nullptr && GetMissionState().m_chatId == kNoChat; },
                            "starboss");
    m_pictures.emplace_back([] { return FindLive(OBJECT_KIND_ENEMY_FIGHTER, kQueenFighterConfiguration) != nullptr; },
                            "queen");
    m_pictures.emplace_back([] {
        const auto drive = [](int32_t kind) { return kind == ASTEROID_DRIVE_POD; };
        return NearestAsteroid(drive, 600.0f) != nullptr;
    },
                            "drivepod");
    m_report = [this, zones](int32_t frame) {
        auto* boss = dynamic_cast<CEnemyMothership*>(FindLive(OBJECT_KIND_STAR_BOSS));
        int32_t turrets = 0;
        int32_t plates = 0;
        if (boss != nullptr)
        {
            for (int32_t i = 0; i < boss->GetTurretGroup().GetTurretCount(); ++i)
                turrets += boss->GetTurretGroup().GetTurret(i)->IsAlive();
            for (int32_t i = 0; i < boss->GetCompositeBody().GetPartCount(); ++i)
                plates += boss->GetCompositeBody().GetPart(i)->m_health > 0;
        }
        CPlayerShip* ship = CPlayerPilot::Ship();
        CStation* station = Station();
        int32_t open = 0;
        for (int32_t i = 0; station != nullptr && i < station->GetPortCount(); ++i)
            open += station->GetPort(i) != nullptr && station->GetPort(i)->GetState() == PORT_OPEN;
        if (station != nullptr && ship != nullptr)
            std::printf("station: ai %d, %d ports open, %.0f away, ship at %.0f,%.0f\n",
                        station->GetAI() != nullptr ? static_cast<int>(station->GetAI()->m_mode) : -1, open,
                        static_cast<double>((station->GetPosition() - ship->GetBody().m_position).Length()),
                        static_cast<double>(ship->GetBody().m_position.x), static_cast<double>(ship->GetBody().m_position.y));
        std::printf("screen %d, cleared %d, bossArmed %d, podCreated %d\n", CurrentScreen(),
                    zones->GetCurrentRecord()->m_zoneState.m_progress.m_cleared, GetGame()->GetPlayState().m_bossArmed,
                    GetMissionState().m_bossChat.m_drivePodCreated);
        std::printf("boss: frame %d, mode %d, chat %d, boss %d (turrets %d, plates %d), queen %d, ship %d%s\n", frame,
                    GetGame()->GetGameFlowMode(), GetMissionState().m_chatId,
                    boss != nullptr ? boss->GetBody().m_health : -1, turrets, plates,
                    FindLive(OBJECT_KIND_ENEMY_FIGHTER, kQueenFighterConfiguration) != nullptr,
                    ship != nullptr ? ship->GetBody().m_health : -1, m_retreating ? " retreating" : "");
        std::fflush(stdout);
    };
    m_pictures.emplace_back([] { return GetGame()->GetGameFlowMode() == FLOW_MODE_FRONT_END; }, "frontend");
    const auto delivered = [] {
        const CMissionState& mission = GetMissionState();
        return GetGame()->GetPlayState().m_bossArmed && !mission.m_bossChat.m_drivePodDelivered &&
               mission.m_chatId == kNoChat;
    };
    ASSERT_TRUE(PlayInNode(delivered, [this](CPlayerPilot& pilot) { FightBoss(pilot); }, 30000,
                           "the star boss beaten and its drive pod delivered"));
    std::printf("the boss: %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                              std::chrono::steady_clock::now() - bossFight)
                                                              .count()));
    const CZoneProgress& cleared = zones->GetCurrentRecord()->m_zoneState.m_progress;
    EXPECT_TRUE(cleared.m_cleared);
    EXPECT_EQ(GetMissionState().m_mode, MISSION_MODE_STORY);
    EXPECT_TRUE(GetMissionState().m_bossChat.m_bossIntroChatDone[0]);
    ASSERT_TRUE(Play([] { return GetMissionState().m_chatWindowDone && GetMissionState().m_chatId == kNoChat; }, Idle,
                     600, "the zone map's chats"));
    EXPECT_TRUE(KeepScreen("zonemap-cleared"));

    ASSERT_TRUE(SaveAndLoad(kStarBossSlot, "STARBOSS"));
    KeepSaves();
    EXPECT_TRUE(zones->GetZoneProgress(0)->m_cleared);
    m_chats.Check();
    FinishPlaythrough();
}
