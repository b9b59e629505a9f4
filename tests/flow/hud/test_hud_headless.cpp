// The heads-up display in a running level, headless with the real services: quick action shows
// it with the ship's and the home station's hull bars standing on their icons left of the radar,
// and the radar in the screen's corner shows a blip for every object: the rocks in greys, the ship
// green, the station cyan and an enemy fighter (a stand-in of its kind put into the level here)
// red, where they lie in the world.
#include <algorithm>
#include <functional>
#include <memory>

#include "gameobject.h"
#include "hud.h"
#include "objectfactory.h"
#include "playfixture.h"

namespace
{
// An object of its kind that only sits where it is put: the fighter, whose class comes later.
class CMarkerObject final : public CGameObject
{
public:
    explicit CMarkerObject(int32_t kind) : CGameObject(kind) { m_body.m_radius = 20.0f; }
};

std::unique_ptr<CGameObject> MakeMarker(int32_t kind)
{
    return std::make_unique<CMarkerObject>(kind);
}

// Pixels of the picture in a box around a point that pass the test.
int32_t Count(const uint32_t* pixels, int32_t width, int32_t height, int32_t cx, int32_t cy, int32_t half,
              const std::function<bool(int32_t, int32_t, int32_t)>& test)
{
    int32_t count = 0;
    for (int32_t y = std::max(0, cy - half); y <= std::min(height - 1, cy + half); ++y)
        for (int32_t x = std::max(0, cx - half); x <= std::min(width - 1, cx + half); ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            if (test(static_cast<int32_t>((p >> 16) & 0xFF), static_cast<int32_t>((p >> 8) & 0xFF),
                     static_cast<int32_t>(p & 0xFF)))
                ++count;
        }
    return count;
}

bool Grey(int32_t r, int32_t g, int32_t b, int32_t level)
{
    return std::abs(r - level) <= 3 && std::abs(g - level) <= 3 && std::abs(b - level) <= 3;
}

using HudHeadlessTest = CPlayTest;
} // namespace

TEST_F(HudHeadlessTest, TheDisplayShowsTheShipsBarsAndEveryObjectOnTheRadar)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    CGame& game = *GetGame();
    auto* hud = dynamic_cast<CHud*>(game.GetHud());
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsVisible());
    EXPECT_TRUE(hud->GetBar(HUD_BAR_HULL)->IsShown());
    EXPECT_TRUE(hud->GetBar(HUD_BAR_STATION)->IsShown()) << "quick action's station is in play";
    CGameObject* station = FindGameObject(*game.GetStationId());
    ASSERT_NE(station, nullptr);

    // An enemy fighter, a quarter of the world in from a corner.
    const ObjectConstructor oldFighter = SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, MakeMarker);
    CObjectManager& objects = *game.GetObjectManager();
    const float world = static_cast<float>(game.GetWorldWidth());
    ASSERT_EQ(4096.0f, world);
    ObjectId fighterId = 0;
    ASSERT_TRUE(objects.CreateObject(OBJECT_KIND_ENEMY_FIGHTER, fighterId));
    SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, oldFighter);
    FindGameObject(fighterId)->GetPosition() = CVector2(world * 0.75f, world * 0.75f);
    Frames(2);

    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint32_t[]> shot = FullShot("hud.tga", width, height);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(800, width);
    ASSERT_EQ(600, height);
    const uint32_t* pixels = shot.get();

    // The radar's 128-pixel frame sits 2 pixels inside the corner; the world maps onto it 8
    // pixels in from its edges, so a quarter of the world is 28 pixels from its centre.
    const int32_t cx = width - 66;
    const int32_t cy = height - 66;
    const auto cyan = [](int32_t r, int32_t g, int32_t b) { return r < 60 && g > 200 && b > 200; };
    const auto red = [](int32_t r, int32_t g, int32_t b) { return r > 130 && r < 210 && g < 40 && b < 40; };
    const auto green = [](int32_t r, int32_t g, int32_t b) { return r < 60 && g > 200 && b < 60; };
    const auto onRadar = [&](const CVector2& at) {
        return std::make_pair(cx + static_cast<int32_t>((at.x - world * 0.5f) / (world * 0.5f) * 56.0f),
                              cy + static_cast<int32_t>((at.y - world * 0.5f) / (world * 0.5f) * 56.0f));
    };
    const auto stationBlip = onRadar(station->GetPosition());
    EXPECT_GE(Count(pixels, width, height, stationBlip.first, stationBlip.second, 6, cyan), 25)
        << "the station, twice a rock's size";
    EXPECT_GE(Count(pixels, width, height, cx + 28, cy + 28, 5, red), 6) << "the fighter";
    const auto shipBlip = onRadar(Ship()->GetPosition());
    EXPECT_GE(Count(pixels, width, height, shipBlip.first, shipBlip.second, 6, green), 25) << "the ship";
    // The rocks of the field, small to large in three greys.
    int32_t rocks = 0;
    for (int32_t level : {0x40, 0x80, 0xC0})
        rocks += Count(pixels, width, height, cx, cy, 60,
                       [level](int32_t r, int32_t g, int32_t b) { return Grey(r, g, b, level); });
    EXPECT_GE(rocks, 40) << "rock blips";

    // The hull bar, full, stands on its icon 316 pixels left of the corner, the station's, full
    // too, 206 pixels left of it.
    const auto fill = [](int32_t r, int32_t g, int32_t b) { return Grey(r, g, b, 158); };
    EXPECT_GE(Count(pixels, width, height, width - 316, height - 56, 2, fill), 20) << "the hull bar";
    EXPECT_GE(Count(pixels, width, height, width - 206, height - 56, 2, fill), 20) << "the station's hull bar";
    // The hull's icon in the player's blues and whites under its bar.
    EXPECT_GE(Count(pixels, width, height, width - 316, height - 12, 7,
                    [](int32_t r, int32_t, int32_t b) { return b > 0xB0 && b >= r; }),
              12);
    AppShutdown();
}
