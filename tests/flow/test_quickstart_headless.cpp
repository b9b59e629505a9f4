// The program's quick action with the real services headless: from the main menu, quick action
// starts level 1 with the standard ship warping into an empty stretch of its field, and the
// default key map's keys pushed into the game window fly it: the arrows turn and thrust it, E's
// tractor beam takes a gem into its hold and Q fires the guns until a rock ahead breaks.
// Screenshots show the ship's blue hull at the screen's centre, the gem ahead of it until the beam
// has taken it in, and the rock until the shots have broken it into fragments; with the real audio
// engine, a double tap of thrust is heard as the boost.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "blocktree.h"
#include "coreaudio.h"
#include "gamecontext.h"
#include "playfixture.h"
#include "shiploadout.h"
#include "sounddevice.h"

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

// Bright, clearly blue pixels (the hull's sky and ice blues) in a box around a point.
int32_t CountBlue(const uint32_t* pixels, int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t half)
{
    int32_t count = 0;
    for (int32_t y = std::max(0, cy - half); y < std::min(height, cy + half); ++y)
        for (int32_t x = std::max(0, cx - half); x < std::min(width, cx + half); ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            const uint32_t r = (p >> 16) & 0xFF;
            const uint32_t b = p & 0xFF;
            if (b > 0x90 && b > r + 0x30)
                ++count;
        }
    return count;
}

// Pixels clearly brighter than the dark space behind the field.
int32_t CountLit(const uint32_t* pixels, int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t half)
{
    int32_t count = 0;
    for (int32_t y = std::max(0, cy - half); y < std::min(height, cy + half); ++y)
        for (int32_t x = std::max(0, cx - half); x < std::min(width, cx + half); ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            if (std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) > 0x60)
                ++count;
        }
    return count;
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
    int32_t frames = 0;
    while (hold.m_itemCount == 0 && frames < 150)
    {
        Frames(1);
        ++frames;
    }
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

TEST_F(QuickStartTest, QFiresTheGunsUntilARockAheadBreaks)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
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
    int32_t frames = 0;
    while (GetGame()->GetObjectManager()->FindObject(rockId, found) && frames < 300)
    {
        Frames(1);
        ++frames;
    }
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
    // Once the blast has faded the rock's middle is dark and its fragments are drawn where they drift.
    Frames(30);
    std::unique_ptr<uint32_t[]> after = Shot("broken.tga", width, height);
    ASSERT_NE(after, nullptr);
    EXPECT_LT(CountLit(after.get(), width, height, rx, ry, core), litBefore / 3);
    int32_t litFragments = 0;
    const CVector2 nowView = GetGame()->GetCamera()->GetView();
    for (CAsteroid* fragment : AsteroidsNear(ahead, radius * 8.0f))
    {
        if (!isNew(fragment))
            continue;
        const CVector2 at = (fragment->GetPosition() - nowView) * scale;
        litFragments += CountLit(after.get(), width, height, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), 4);
    }
    EXPECT_GT(litFragments, 20);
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
    // A tap of thrust, and thrust again once the tap is a quarter of a second behind.
    PushKey(SDL_SCANCODE_UP, true);
    RealFrames(1);
    PushKey(SDL_SCANCODE_UP, false);
    RealFrames(10);
    EXPECT_FALSE(ship->GetEngines().HasPlayedBoostSound());
    PushKey(SDL_SCANCODE_UP, true);
    RealFrames(2);
    EXPECT_TRUE(ship->GetEngines().HasPlayedBoostSound());
    PushKey(SDL_SCANCODE_UP, false);
    // The boost lasts about four fifths of a second; the output runs on past its end.
    RealFrames(30);
    const int32_t outputRate = g_pAudio->GetDevice()->GetOutputRate();
    // The sound starts at its start volume, which the effects level shapes, and takes its
    // channel volume at the next frame: within a frame and a mixing buffer, which a loaded
    // machine may stretch, so half a second of it may stand at either.
    const float fxGain = g_pAudio->GetFxGain();
    AppShutdown();

    const std::vector<int16_t> wave = ReadWaveSamples(m_folder + "/data/sfx/engines/engineBoost.wav");
    ASSERT_GT(wave.size(), 10000u);
    const size_t startFrames = static_cast<size_t>(outputRate) / 2;
    EXPECT_TRUE(OutputHoldsWave(m_pCapture->ReadLeft(), wave, CCoreAudio::ChannelVolumeToDevice(0.8f, fxGain),
                                outputRate, CCoreAudio::StartVolumeToDevice(0.8f, fxGain), startFrames))
        << "the boost's samples at volume 0.8 are in the output";
}
