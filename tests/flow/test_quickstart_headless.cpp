// The program's quick action with the real services headless: from the main menu, quick action
// starts level 1 with the home station in an empty stretch of its field and the standard ship
// warping in off the mouth of its first port, and the default key map's keys pushed into the game
// window fly it: the arrows turn and thrust it, E's tractor beam takes a gem into its hold, Q fires
// the guns until a rock ahead breaks, and R calls the station, whose port takes the ship in.
// Screenshots show the ship's blue hull at the screen's centre, the gem ahead of it until the beam
// has taken it in, the rock until the shots have broken it into fragments, and the station's port
// lights; with the real audio engine, a double tap of thrust is heard as the boost.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "blocktree.h"
#include "coreaudio.h"
#include "enemydrone.h"
#include "enemyfighter.h"
#include "frontend.h"
#include "game.h"
#include "gamecontext.h"
#include "mainmenuscreen.h"
#include "missionstate.h"
#include "playfixture.h"
#include "shiploadout.h"
#include "sounddevice.h"
#include "station.h"
#include "stationai.h"
#include "uicontrol.h"
#include "uimanager.h"
#include "zonemanager.h"

namespace
{
using QuickStartTest = CPlayTest;

// The asteroids within a distance of a point.
std::vector<CAsteroid*> AsteroidsNear(const CVector2& at, float distance)
{
    std::vector<CAsteroid*> found;
    CObjectManager* objects = GetGame()->GetObjectManager();
    bool wrapped = false;
    for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
         object = objects->GetNextObject(wrapped))
    {
        auto* asteroid = dynamic_cast<CAsteroid*>(object);
        if (asteroid != nullptr && (asteroid->GetPosition() - at).Length() < distance)
            found.push_back(asteroid);
    }
    return found;
}

// Pixels of a box around a point, cut to the picture, that pass a test of their red, green and
// blue.
int32_t CountAround(const uint32_t* pixels, int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t half,
                    const std::function<bool(int r, int g, int b)>& test)
{
    return CountPixels(pixels, width, std::max(0, cx - half), std::max(0, cy - half), std::min(width, cx + half),
                       std::min(height, cy + half), test);
}

// Bright, clearly blue pixels (the hull's sky and ice blues) in a box around a point.
int32_t CountBlue(const uint32_t* pixels, int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t half)
{
    return CountAround(pixels, width, height, cx, cy, half, [](int r, int, int b) { return b > 0x90 && b > r + 0x30; });
}

// A pixel clearly brighter than the dark space behind the field.
bool IsLit(int r, int g, int b)
{
    return std::max({r, g, b}) > 0x60;
}

int32_t CountLit(const uint32_t* pixels, int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t half)
{
    return CountAround(pixels, width, height, cx, cy, half, IsLit);
}

// Lit pixels of the box farther than their reach from every one of the given points (a
// fragment's place on the screen and its drawn radius).
int32_t CountLitAwayFrom(const uint32_t* pixels, int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t half,
                         const std::vector<std::pair<CVector2, float>>& spared)
{
    int32_t count = 0;
    for (int32_t y = std::max(0, cy - half); y < std::min(height, cy + half); ++y)
        for (int32_t x = std::max(0, cx - half); x < std::min(width, cx + half); ++x)
        {
            const CVector2 at(static_cast<float>(x), static_cast<float>(y));
            if (std::none_of(spared.begin(), spared.end(),
                             [&at](const auto& place) { return (at - place.first).Length() <= place.second; }))
                count += CountPixels(pixels, width, x, y, x + 1, y + 1, IsLit);
        }
    return count;
}

// The docking ports' standby lights: a strong sky blue. The space behind the station is lit in
// places by the backdrop's dimmer blue glow, which a plain brightness test would count.
int32_t CountStandbyLight(const uint32_t* pixels, int32_t width, int32_t height, int32_t cx, int32_t cy,
                          int32_t half)
{
    return CountAround(pixels, width, height, cx, cy, half, [](int r, int, int b) { return b > 0xB0 && r < 0x80; });
}
} // namespace

TEST_F(QuickStartTest, AKeyRunFliesTheShipAndTractorsAGemIn)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    CPlayerShip* ship = Ship();
    ASSERT_NE(ship, nullptr);
    const CVector2 start = ship->GetPosition();
    const float world = static_cast<float>(GetGame()->GetWorldWidth());
    EXPECT_TRUE(start.x > 0.0f && start.x < world && start.y > 0.0f && start.y < world);

    // The camera keeps the ship in the middle of the screen: its blue hull is drawn there.
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> first = Shot("start.tga", width, height);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(CountBlue(first.get(), width, height, width / 2, height / 2, 24), 40);
    // World units to pixels, from the ship at the centre of the view.
    const CVector2 view = GetGame()->GetCamera()->GetView();
    const float scale = static_cast<float>(width / 2) / (ship->GetPosition().x - view.x);
    ASSERT_GT(scale, 0.5f);
    const auto toScreen = [&scale](const CVector2& at) {
        const CVector2 on = (at - GetGame()->GetCamera()->GetView()) * scale;
        return std::make_pair(static_cast<int32_t>(on.x), static_cast<int32_t>(on.y));
    };

    // Left for a while, then thrust: the ship turns and flies off the way it faces.
    PushKey(SDL_SCANCODE_LEFT, true);
    Frames(6);
    PushKey(SDL_SCANCODE_LEFT, false);
    Frames(6);
    const float angle = ship->GetAngle();
    EXPECT_GT(angle, 180.0f);
    EXPECT_LT(angle, 360.0f);
    PushKey(SDL_SCANCODE_UP, true);
    Frames(20);
    ASSERT_EQ(Ship(), ship);
    EXPECT_TRUE(ship->GetLoadout()->m_thrust);
    CVector2 heading;
    heading.SetFromAngle(angle);
    const CVector2 moved = ship->GetPosition() - start;
    EXPECT_GT(moved.Length(), 30.0f);
    EXPECT_GT(moved.x * heading.x + moved.y * heading.y, 0.9f * moved.Length());
    // The engine's flame and exhaust glow behind the flying ship.
    const CVector2 behind = ship->GetPosition() - heading * (ship->GetBody().m_radius + 10.0f);
    const auto exhaust = toScreen(behind);
    std::unique_ptr<uint32_t[]> flying = Shot("flying.tga", width, height);
    ASSERT_NE(flying, nullptr);
    EXPECT_GT(CountLit(flying.get(), width, height, exhaust.first, exhaust.second, 8), 20);
    PushKey(SDL_SCANCODE_UP, false);
    Frames(40);

    // A gem just ahead of the ship: E holds the tractor beam on until it is in the hold.
    if (GetAsteroidDefs().GetNumVariants(ASTEROID_NORMAL_GEM) == 0)
    {
        // A level without gems yet: the test gives it one kind of gem.
        static std::unique_ptr<CBlock> defs = ParseBlockText(AsteroidDefsText({AsteroidDefText("normalGem", 1)}));
        ASSERT_TRUE(defs);
        GetAsteroidDefs().Load(*defs);
    }
    heading.SetFromAngle(ship->GetAngle());
    const CVector2 ahead = ship->GetPosition() + heading * 90.0f;
    CAsteroid* gem = CreateAsteroid(false, ASTEROID_NORMAL_GEM, nullptr, &ahead);
    ASSERT_NE(gem, nullptr);
    gem->GetPosition() = ahead;
    gem->GetBody().m_force = CVector2();
    gem->GetBody().m_velocity = CVector2();
    const CCargoHold& hold = ship->GetLoadout()->m_cargoHold;
    // The gem shows where it lies.
    const auto gemOnScreen = toScreen(ahead);
    std::unique_ptr<uint32_t[]> before = Shot("gem.tga", width, height);
    ASSERT_NE(before, nullptr);
    const int32_t litBefore = CountLit(before.get(), width, height, gemOnScreen.first, gemOnScreen.second, 10);
    EXPECT_GT(litBefore, 30);
    PushKey(SDL_SCANCODE_E, true);
    const int32_t frames = FramesUntil([&] { return hold.m_itemCount != 0; }, 150);
    PushKey(SDL_SCANCODE_E, false);
    Frames(1);
    EXPECT_EQ(hold.m_gems[0], 1) << "after " << frames << " frames";
    EXPECT_EQ(hold.m_itemCount, 1);
    // Once the beam's motes have faded the place where the gem lay is empty.
    Frames(30);
    const auto place = toScreen(ahead);
    std::unique_ptr<uint32_t[]> after = Shot("taken.tga", width, height);
    ASSERT_NE(after, nullptr);
    EXPECT_LT(CountLit(after.get(), width, height, place.first, place.second, 10), litBefore / 3);
    AppShutdown();
}

// Quick action is fought at node 12 of zone 0, beside the boss node: its rocks are there from the
// start, and the zone's attack groups, sent from the boss node (the barge's first, then the raid),
// come to the player's node and warp in one a frame. Every alien is a member of a group stored at
// the node; a screenshot shows a fighter in the aliens' greens and purples and a rock beside it.
TEST_F(QuickStartTest, TheZonesAttackGroupsComeToQuickActionsNode)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    CGame& game = *GetGame();
    CZoneManager* zones = GetRunningZoneManager();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->GetCurrentZone(), 0);
    EXPECT_EQ(zones->GetCurrentNode(), CMainMenuScreen::kArcadeNode);
    EXPECT_TRUE(zones->GetTable().GetRecord(0)->m_zoneState.GetNodeState(CMainMenuScreen::kArcadeNode)->m_visited);
    CObjectManager* objects = game.GetObjectManager();
    const auto enemies = [objects]
    {
        std::vector<CGameObject*> found;
        bool wrapped = false;
        for (CGameObject* object = objects->GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = objects->GetNextObject(wrapped))
            if (object->GetHeader().m_team == TEAM_ENEMY)
                found.push_back(object);
        return found;
    };
    EXPECT_TRUE(enemies().empty());
    const std::vector<CAsteroid*> rocks = AsteroidsNear(CVector2(), 1.0e6f);
    ASSERT_FALSE(rocks.empty());
    const ObjectId rockId = rocks.front()->GetId();

    // The groups arrive within seconds of play: two fighters with the barge, then the raid's
    // drones (its fighters wait while the node holds as many as it takes).
    const auto arrived = [&]
    {
        int32_t fighters = 0;
        int32_t drones = 0;
        for (CGameObject* enemy : enemies())
        {
            if (enemy->GetHeader().m_dockMode != 0)
                return false;
            fighters += enemy->GetKind() == OBJECT_KIND_ENEMY_FIGHTER ? 1 : 0;
            drones += enemy->GetKind() == OBJECT_KIND_ENEMY_DRONE ? 1 : 0;
        }
        return fighters >= 2 && drones >= 3;
    };
    EXPECT_LT(FramesUntil(arrived, 25 * 60), 25 * 60);
    const float world = static_cast<float>(game.GetWorldWidth());
    CEnemyFighter* shown = nullptr;
    // The barge's minelayer lays mines as it goes: those drones belong to no group.
    bool minelayer = false;
    for (CGameObject* enemy : enemies())
        minelayer = minelayer || enemy->GetConfiguration() == MOTHERSHIP_CONFIG_MINELAYER;
    for (CGameObject* enemy : enemies())
    {
        SCOPED_TRACE(enemy->GetKind());
        const CVector2& at = enemy->GetPosition();
        EXPECT_TRUE(at.x > 0.0f && at.x < world && at.y > 0.0f && at.y < world);
        if (!(minelayer && enemy->GetKind() == OBJECT_KIND_ENEMY_DRONE))
            EXPECT_NE(zones->FindGroupMemberState(*enemy), nullptr);
        if (auto* fighter = dynamic_cast<CEnemyFighter*>(enemy))
        {
            EXPECT_NE(fighter->GetBrain(), nullptr);
            shown = shown != nullptr ? shown : fighter;
        }
    }
    ASSERT_NE(shown, nullptr);

    // The camera on the fighter: its colours at its place on the screen, and a rock near it lit.
    game.GetCamera()->SnapTo(*shown);
    Frames(1);
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> shot = Shot("aliens.tga", width, height);
    ASSERT_NE(shot, nullptr);
    // The view's world units are the back buffer's pixels.
    const float scale = static_cast<float>(width) / static_cast<float>(GetGameContext().GetScreenWidth());
    const CVector2 view = GetGame()->GetCamera()->GetView();
    const int32_t fx = static_cast<int32_t>((shown->GetPosition().x - view.x) * scale);
    const int32_t fy = static_cast<int32_t>((shown->GetPosition().y - view.y) * scale);
    int32_t alien = 0;
    for (int32_t y = std::max(0, fy - 30); y < std::min(height, fy + 30); ++y)
        for (int32_t x = std::max(0, fx - 30); x < std::min(width, fx + 30); ++x)
        {
            const uint32_t p = shot[static_cast<size_t>(y) * width + x];
            const int32_t r = static_cast<int32_t>((p >> 16) & 0xFF);
            const int32_t g = static_cast<int32_t>((p >> 8) & 0xFF);
            const int32_t b = static_cast<int32_t>(p & 0xFF);
            const bool green = g > 0x60 && g > r + 0x20 && g > b + 0x10;
            const bool purple = r > 0x50 && b > 0x50 && r > g + 0x20 && b > g + 0x20;
            alien += green || purple ? 1 : 0;
        }
    EXPECT_GT(alien, 20) << fx << ", " << fy;
    // And one of the node's rocks, there since the node was entered.
    CGameObject* rock = FindGameObject(rockId);
    ASSERT_NE(rock, nullptr);
    game.GetCamera()->SnapTo(*rock);
    Frames(1);
    shot = Shot("rock.tga", width, height);
    ASSERT_NE(shot, nullptr);
    const CVector2 rockView = GetGame()->GetCamera()->GetView();
    const int32_t rx = static_cast<int32_t>((rock->GetPosition().x - rockView.x) * scale);
    const int32_t ry = static_cast<int32_t>((rock->GetPosition().y - rockView.y) * scale);
    EXPECT_GT(CountLit(shot.get(), width, height, rx, ry, 6), 10) << rx << ", " << ry;
    AppShutdown();
}

TEST_F(QuickStartTest, QFiresTheGunsUntilARockAheadBreaks)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    // The zone sends no aliens meanwhile: the rock's place on the screen is for the rock alone.
    GetMissionState().m_permissions.m_zoneSimulation = false;
    CPlayerShip* ship = Ship();
    ASSERT_NE(ship, nullptr);
    ASSERT_GT(GetAsteroidDefs().GetNumVariants(ASTEROID_MEDIUM), 0);

    // A medium rock made by the field's own factory, held still right ahead of the ship.
    CVector2 heading;
    heading.SetFromAngle(ship->GetAngle());
    const CVector2 ahead = ship->GetPosition() + heading * 160.0f;
    CAsteroid* rock = CreateAsteroid(false, ASTEROID_MEDIUM, nullptr, &ahead);
    ASSERT_NE(rock, nullptr);
    const ObjectId rockId = rock->GetId();
    rock->GetPosition() = ahead;
    rock->GetBody().m_force = CVector2();
    rock->GetBody().m_velocity = CVector2();
    const float radius = rock->GetBody().m_radius;
    ASSERT_GT(radius, 4.0f);
    // A new rock shrugs off hits for a moment: wait that out before firing.
    const uint32_t made = GetGameContext().GetGameTime();
    for (int32_t i = 0; i < 200 && GetGameContext().GetGameTime() - made <= CAsteroid::kSafeTime; ++i)
        Frames(1);
    ASSERT_GT(GetGameContext().GetGameTime() - made, CAsteroid::kSafeTime);

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> before = Shot("rock.tga", width, height);
    ASSERT_NE(before, nullptr);
    const CVector2 view = GetGame()->GetCamera()->GetView();
    const float scale = static_cast<float>(width / 2) / (ship->GetPosition().x - view.x);
    ASSERT_GT(scale, 0.5f);
    const CVector2 onScreen = (ahead - view) * scale;
    const int32_t rx = static_cast<int32_t>(onScreen.x);
    const int32_t ry = static_cast<int32_t>(onScreen.y);
    const int32_t core = std::max(3, static_cast<int32_t>(radius * scale * 0.5f));
    const int32_t litBefore = CountLit(before.get(), width, height, rx, ry, core);
    EXPECT_GT(litBefore, core * core) << "the rock is drawn where it lies";

    // Q held: the pulse cannon fires until the rock is hit often enough to break.
    std::vector<ObjectId> nearBefore;
    for (const CAsteroid* asteroid : AsteroidsNear(ahead, radius * 8.0f))
        nearBefore.push_back(asteroid->GetId());
    const auto isNew = [&nearBefore](const CAsteroid* asteroid) {
        return std::find(nearBefore.begin(), nearBefore.end(), asteroid->GetId()) == nearBefore.end();
    };
    PushKey(SDL_SCANCODE_Q, true);
    CGameObject* found = nullptr;
    const int32_t frames = FramesUntil([&] { return !GetGame()->GetObjectManager()->FindObject(rockId, found); }, 300);
    PushKey(SDL_SCANCODE_Q, false);
    Frames(1);
    EXPECT_FALSE(GetGame()->GetObjectManager()->FindObject(rockId, found)) << "after " << frames << " frames";

    // It broke into small rocks or gems around where it was.
    int32_t fragments = 0;
    for (const CAsteroid* fragment : AsteroidsNear(ahead, radius * 4.0f))
    {
        if (!isNew(fragment))
            continue;
        ++fragments;
        const int32_t kind = fragment->GetAsteroidDef()->m_kind;
        EXPECT_TRUE(kind == ASTEROID_SMALL || IsGemKind(kind)) << kind;
    }
    EXPECT_GT(fragments, 0);
    // Once the blast has faded the rock's middle is dark but for a slow fragment still drifting
    // over it, and its fragments are drawn where they drift.
    Frames(30);
    std::unique_ptr<uint32_t[]> after = Shot("broken.tga", width, height);
    ASSERT_NE(after, nullptr);
    int32_t litFragments = 0;
    std::vector<std::pair<CVector2, float>> fragmentsOnScreen;
    const CVector2 nowView = GetGame()->GetCamera()->GetView();
    for (CAsteroid* fragment : AsteroidsNear(ahead, radius * 8.0f))
    {
        if (!isNew(fragment))
            continue;
        const CVector2 at = (fragment->GetPosition() - nowView) * scale;
        fragmentsOnScreen.emplace_back(at, fragment->GetBody().m_radius * scale + 4.0f);
        litFragments += CountLit(after.get(), width, height, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), 4);
    }
    EXPECT_LT(CountLitAwayFrom(after.get(), width, height, rx, ry, core, fragmentsOnScreen), litBefore / 3);
    EXPECT_GT(litFragments, 20);
    AppShutdown();
}

// The home station stands in level 1 beside the ship, its ports shut. R calls it: both ports
// open and their standby lights come on; the ship thrusts into the first port's mouth, is drawn in
// and unloaded, and stays docked (the station menu comes with the game flow) with the camera on the
// station.
TEST_F(QuickStartTest, RCallsTheStationAndFlyingIntoItsPortDocksTheShip)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    CPlayerShip* ship = Ship();
    ASSERT_NE(ship, nullptr);
    const ObjectId shipId = ship->GetId();
    auto* station = dynamic_cast<CStation*>(FindGameObject(*GetGame()->GetStationId()));
    ASSERT_NE(station, nullptr);
    ASSERT_NE(station->GetAI(), nullptr);
    CDockingPort& port = *station->GetPort(0);
    EXPECT_EQ(port.GetState(), PORT_CLOSED);
    // The ship waits off the first port's mouth, facing the hangar.
    const CVector2 mouth = station->GetPosition() + port.GetCatchment();
    EXPECT_LT(mouth.x, station->GetPosition().x);
    EXPECT_LT(ship->GetPosition().x, mouth.x);
    EXPECT_NEAR(ship->GetAngle(), 0.0f, 1.0f);
    // Some gems in the hold for the station to take.
    CCargoHold& hold = ship->GetLoadout()->m_cargoHold;
    hold.m_gems[0] = 4;
    hold.m_gems[2] = 2;
    hold.m_itemCount = 6;

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> shut = Shot("station.tga", width, height);
    ASSERT_NE(shut, nullptr);
    const CVector2 view = GetGame()->GetCamera()->GetView();
    const float scale = static_cast<float>(width / 2) / (ship->GetPosition().x - view.x);
    ASSERT_GT(scale, 0.5f);
    const auto toScreen = [&scale](const CVector2& at) {
        const CVector2 on = (at - GetGame()->GetCamera()->GetView()) * scale;
        return std::make_pair(static_cast<int32_t>(on.x), static_cast<int32_t>(on.y));
    };
    // The hull's blues between the ship and the hub, and the port's standby lights, dark while shut.
    const auto hull = toScreen(station->GetPosition() + CVector2(-73.0f, -73.0f));
    const auto upperLight = toScreen(station->GetPosition() + CVector2(-122.0f, -30.0f));
    const auto lowerLight = toScreen(station->GetPosition() + CVector2(-122.0f, 30.0f));
    const int32_t hullBlue = CountBlue(shut.get(), width, height, hull.first, hull.second, 12);
    const int32_t shutLights = CountStandbyLight(shut.get(), width, height, upperLight.first, upperLight.second, 5) +
                               CountStandbyLight(shut.get(), width, height, lowerLight.first, lowerLight.second, 5);
    EXPECT_GT(hullBlue, 100) << "the station is drawn beside the ship";

    // R calls it: the ports open and their lights come on.
    PushKey(SDL_SCANCODE_R, true);
    Frames(1);
    PushKey(SDL_SCANCODE_R, false);
    EXPECT_EQ(station->GetAI()->m_mode, STATION_AI_DOCK_ASKED);
    int32_t frames = FramesUntil([&] { return port.GetState() == PORT_OPEN; }, 100);
    ASSERT_EQ(port.GetState(), PORT_OPEN) << "after " << frames << " frames";
    Frames(3);
    std::unique_ptr<uint32_t[]> open = Shot("open.tga", width, height);
    ASSERT_NE(open, nullptr);
    const int32_t openLights = CountStandbyLight(open.get(), width, height, upperLight.first, upperLight.second, 5) +
                               CountStandbyLight(open.get(), width, height, lowerLight.first, lowerLight.second, 5);
    EXPECT_GT(openLights, shutLights + 12) << "the open port's standby lights";

    // Thrust towards the hangar until the port takes the ship at its mouth and draws it in.
    PushKey(SDL_SCANCODE_UP, true);
    frames = FramesUntil([&] { return port.GetHeldObject() == shipId; }, 100);
    PushKey(SDL_SCANCODE_UP, false);
    ASSERT_EQ(port.GetHeldObject(), shipId) << "after " << frames << " frames";
    frames = FramesUntil([&] { return station->GetAI()->m_mode == STATION_AI_DOCKED; }, 300);
    ASSERT_EQ(station->GetAI()->m_mode, STATION_AI_DOCKED) << "after " << frames << " frames";
    // The ship, as the object manager holds it: inside, out of play, and unloaded in a moment.
    CGameObject* found = nullptr;
    ASSERT_TRUE(GetGame()->GetObjectManager()->FindObject(shipId, found));
    EXPECT_FALSE(static_cast<CPlayerShip*>(found)->IsHullShown());
    EXPECT_TRUE(found->GetHeader().m_frozen);
    EXPECT_LT((found->GetPosition() - station->GetPosition()).Length(), 20.0f);
    frames = FramesUntil([&] { return station->GetLaunchPhase() == STATION_LAUNCH_MENU; }, 200);
    ASSERT_EQ(station->GetLaunchPhase(), STATION_LAUNCH_MENU) << "after " << frames << " frames";
    EXPECT_EQ(GetGame()->GetCamera()->GetFollowedId(), station->GetId());
    EXPECT_EQ(hold.m_itemCount, 0);
    EXPECT_EQ(hold.m_gems[0] + hold.m_gems[2], 0);

    // Docked it stays, the ports shut, the station at the middle of the screen.
    Frames(40);
    ASSERT_TRUE(GetGame()->GetObjectManager()->FindObject(shipId, found));
    EXPECT_FALSE(static_cast<CPlayerShip*>(found)->IsHullShown());
    EXPECT_TRUE(found->GetHeader().m_frozen);
    EXPECT_EQ(station->GetAI()->m_mode, STATION_AI_DOCKED);
    EXPECT_EQ(port.GetState(), PORT_CLOSED);
    EXPECT_EQ(*GetGame()->GetPlayerShipId(), shipId);
    // Docking opened the station menu over the station: its window is put aside for the picture
    // of the station itself.
    CFrontEnd* frontEnd = FindFrontEnd();
    ASSERT_NE(frontEnd, nullptr);
    EXPECT_EQ(frontEnd->GetCurrentScreenIndex(), ScreenIndex(SCREEN_IN_GAME));
    if (CUIControl* menu = g_pUIManager->GetControl(frontEnd->GetScreen(ScreenIndex(SCREEN_IN_GAME))->GetRootWindow()))
    {
        EXPECT_TRUE(menu->IsVisible());
        menu->SetVisible(false);
    }
    std::unique_ptr<uint32_t[]> docked = Shot("docked.tga", width, height);
    ASSERT_NE(docked, nullptr);
    const int32_t centreBlue = CountBlue(docked.get(), width, height, width / 2, height / 2, 140);
    EXPECT_GT(centreBlue, 4000) << "the camera holds the station";
    const auto upperShut = toScreen(station->GetPosition() + CVector2(-122.0f, -30.0f));
    const auto lowerShut = toScreen(station->GetPosition() + CVector2(-122.0f, 30.0f));
    EXPECT_LT(CountStandbyLight(docked.get(), width, height, upperShut.first, upperShut.second, 5) +
                  CountStandbyLight(docked.get(), width, height, lowerShut.first, lowerShut.second, 5),
              openLights / 4)
        << "the shut port's lights are out";
    AppShutdown();
}

namespace
{
// The quick start with the real audio engine on SDL's disk driver, which writes what it played.
using QuickStartSoundTest = CPlaySoundTest;
} // namespace

TEST_F(QuickStartSoundTest, ADoubleTapOfThrustIsHeardAsTheBoost)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_NE(g_pAudio, nullptr);
    CPlayerShip* ship = Ship();
    ASSERT_NE(ship, nullptr);
    // The output is compared with the boost alone: the station's hum goes first and fades out.
    GetGame()->GetObjectManager()->QueueDelete(*GetGame()->GetStationId());
    RealFrames(30);
    // A tap of thrust, and thrust again once the tap is a quarter of a second behind.
    PushKey(SDL_SCANCODE_UP, true);
    RealFrames(1);
    PushKey(SDL_SCANCODE_UP, false);
    RealFrames(10);
    EXPECT_FALSE(ship->GetEngines().HasPlayedBoostSound());
    const int32_t outputRate = g_pAudio->GetDevice()->GetOutputRate();
    const size_t beforeBoost = m_pCapture->FramesWritten();
    PushKey(SDL_SCANCODE_UP, true);
    RealFrames(2);
    EXPECT_TRUE(ship->GetEngines().HasPlayedBoostSound());
    // The frame after the tap gave the boost its channel volume: what stood written by then,
    // with what the driver's file buffer and the device's buffer still held, bounds how much
    // of it can stand at the start volume.
    const size_t atVolume = m_pCapture->FramesWritten();
    PushKey(SDL_SCANCODE_UP, false);
    // The boost lasts about four fifths of a second; the output runs on past its end. The
    // driver writes no faster than the clock and slower on a loaded machine, so the frames go
    // on (up to half a minute) until two seconds of output stand written after the tap.
    RealFrames(30);
    const size_t wanted = beforeBoost + 2 * static_cast<size_t>(outputRate);
    for (int32_t frame = 0; frame < 750 && m_pCapture->FramesWritten() < wanted; ++frame)
        RealFrames(1);
    EXPECT_GE(m_pCapture->FramesWritten(), wanted) << "the output kept on being written";
    // The sound starts at its start volume, which the effects level shapes, and takes its
    // channel volume at the next frame: within a frame and a mixing buffer, which a loaded
    // machine may stretch, so half a second of it (or what stood written by that frame, should
    // the machine have stretched it further) may stand at either.
    const float fxGain = g_pAudio->GetFxGain();
    AppShutdown();

    const std::vector<int16_t> wave = ReadWaveSamples(m_folder + "/data/sfx/engines/engineBoost.wav");
    ASSERT_GT(wave.size(), 10000u);
    constexpr size_t kBufferedFrames = 4096;
    const size_t startFrames = std::max(static_cast<size_t>(outputRate) / 2, atVolume - beforeBoost + kBufferedFrames);
    EXPECT_TRUE(OutputHoldsWave(m_pCapture->ReadLeft(), wave, CCoreAudio::ChannelVolumeToDevice(0.8f, fxGain),
                                outputRate, CCoreAudio::StartVolumeToDevice(0.8f, fxGain), startFrames))
        << "the boost's samples at volume 0.8 are in the output";
}
