// Every effect the game asks for by name, spawned from the shipped effect files and drawn by the
// real OpenGL renderer headless: a screenshot shows its particles in the colours its name calls
// for (fire warm, the player's side and its warps cool blue, the aliens green and purple; where
// additive particles pile up they turn white, so the colours are compared over all lit pixels),
// and stopping every effect clears the screen. The shipped beams, fired by an owner in a small
// world, show in their side's colours too, and the player's laser ends at the rock in its way.
#include "blockfile.h"
#include "blocktree.h"
#include "drawharness.h"
#include "effectfixture.h"
#include "effectmanager.h"
#include "headlesssprites.h"
#include "random.h"
#include "renderer.h"
#include "spritemanager.h"
#include "testgamecontext.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kShip = 2;
constexpr int32_t kAsteroidKind = 3;

enum class Look
{
    Warm,  // red above blue: fire and sparks
    Cool,  // blue above red: the player's side, ice and warps
    Alien, // green, or red and blue both above green: purple
};

const struct
{
    const char* m_name;
    Look m_look;
} kEffects[] = {
    {"smallSparks", Look::Warm},     {"smallExplosion", Look::Warm},   {"BossExplosion", Look::Warm},
    {"stationExplosion", Look::Cool}, {"queenFreezeGun", Look::Cool},  {"podEngine", Look::Cool},
    {"revEngine", Look::Cool},        {"WarpIn1", Look::Cool},         {"WarpIn2", Look::Cool},
    {"WarpOut1", Look::Cool},         {"WarpOut2", Look::Cool},        {"StationWarpOut", Look::Cool},
    {"stationShot", Look::Cool},      {"stationCharging", Look::Cool}, {"stationSuction", Look::Cool},
    {"alienHeal", Look::Alien},       {"wormDie", Look::Alien},        {"crusherGravity", Look::Alien},
    {"discBossEngine", Look::Alien},  {"dimensionWarpOut", Look::Alien},
};

class EffectsHeadless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_rig.Start());
        ASSERT_TRUE(m_objects.Init());
        ASSERT_TRUE(m_tree.Init(4096, 3));
        m_game.m_pManager = &m_objects;
        m_game.m_pTree = &m_tree;
        SeedRandom(7);
        // The tests run in the program's folder, beside its data.
        m_effects = std::make_unique<CEffectManager>("data\\effect.txt");
        m_game.m_pEffects = m_effects.get();
        m_game.m_gameTime = 1000;
    }
    void TearDown() override
    {
        m_effects.reset();
        for (CGameObject* object : m_placed)
            m_tree.Remove(*object);
        m_rig.Stop();
    }

    // Frames of play as the game draws them, the sprites first and then the effects, which move
    // and draw their beams while the scene is open (and an owner's emitter, when given, with
    // them); the last frame is read back through a screenshot. No frames: one frame is drawn
    // without play.
    bool PlayAndDraw(int32_t frames, CEmitter* owned = nullptr)
    {
        const std::string path = m_folder.File("frame.tga");
        bool saved = true;
        const int32_t drawn = std::max(frames, 1);
        for (int32_t i = 0; i < drawn; ++i)
        {
            m_rig.Renderer().StartFrame();
            m_rig.Renderer().BeginScene();
            m_rig.Sprites().Render();
            if (frames > 0)
            {
                m_game.m_gameTime += 40;
                ++m_game.m_frameCount;
                m_effects->Update();
                if (owned != nullptr)
                    owned->Update();
            }
            if (i == drawn - 1)
                saved = m_rig.Renderer().SaveScreenshot(path.c_str());
            m_rig.Renderer().EndScene();
        }
        return saved && LoadTGA(path.c_str(), m_width, m_height, m_pixels);
    }

    CGameObject& Place(int32_t kind, int16_t team, const CVector2& at, float radius)
    {
        CGameObject& object = PlaceRoundObject(m_objects, m_tree, kind, team, at, radius, 1000);
        m_placed.push_back(&object);
        return object;
    }

    void Remove(CGameObject& object)
    {
        m_placed.erase(std::find(m_placed.begin(), m_placed.end(), &object));
        m_objects.QueueDelete(object.GetId());
        m_objects.ProcessDeletions();
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    static uint32_t Brightness(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

    // The lit pixels of the frame and the sums of their channels.
    struct CLight
    {
        int32_t m_count = 0;
        double m_red = 0;
        double m_green = 0;
        double m_blue = 0;
    };
    CLight Measure() const
    {
        CLight light;
        for (int32_t i = 0; i < m_width * m_height; ++i)
        {
            const uint32_t pixel = m_pixels[static_cast<size_t>(i)];
            const uint32_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
            // The screenshot's stamp in the lower left corner is not the scene's.
            if (i % m_width < 128 && i / m_width >= m_height - 32)
                continue;
            if (r + g + b < 24)
                continue;
            ++light.m_count;
            light.m_red += r;
            light.m_green += g;
            light.m_blue += b;
        }
        return light;
    }

    CTempFolder m_folder;
    CTestGameContext m_game;
    CHeadlessSprites m_rig;
    CRecordingKinds m_kinds;
    CObjectManager m_objects;
    CQuadTree m_tree;
    std::vector<CGameObject*> m_placed;
    std::unique_ptr<CEffectManager> m_effects;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};
} // namespace

TEST_F(EffectsHeadless, EachNamedEffectShowsItsParticlesInItsColours)
{
    for (const auto& effect : kEffects)
    {
        const EmitterId emitter = m_effects->SpawnEffect(effect.m_name, nullptr, true, false, false);
        ASSERT_NE(kNoEmitter, emitter) << effect.m_name;
        m_effects->SetEmitterPosition(emitter, CVector2(400, 300));
        m_effects->StartEmitter(emitter);
        ASSERT_TRUE(PlayAndDraw(8)) << effect.m_name;
        const CLight light = Measure();
        EXPECT_GT(light.m_count, 150) << effect.m_name << " shows too little";
        switch (effect.m_look)
        {
        case Look::Warm:
            EXPECT_GT(light.m_red, light.m_blue * 1.1) << effect.m_name;
            break;
        case Look::Cool:
            EXPECT_GT(light.m_blue, light.m_red * 1.03) << effect.m_name;
            break;
        case Look::Alien:
            EXPECT_TRUE((light.m_green > light.m_red && light.m_green > light.m_blue) ||
                        (light.m_red > light.m_green && light.m_blue > light.m_green))
                << effect.m_name << ": " << light.m_red << ", " << light.m_green << ", " << light.m_blue;
            break;
        }
        // Stopping everything takes every particle off the screen at once.
        m_effects->StopAll();
        ASSERT_TRUE(PlayAndDraw(0));
        EXPECT_EQ(0, Measure().m_count) << effect.m_name << " left particles behind";
    }
}

TEST_F(EffectsHeadless, EachBeamShowsInItsSidesColoursAndGoesWhenItIsOver)
{
    const struct
    {
        const char* m_name;
        bool m_alien;
        int32_t m_frames;
    } beams[] = {
        {"playerLaser", false, 2},
        {"seekerBeam", false, 8},
        {"alienLightning", true, 8},
        {"alienRicochet", true, 4},
    };
    for (const auto& beam : beams)
    {
        // Owners of either side, far from anything to hit.
        CGameObject& owner = Place(kShip, beam.m_alien ? 1 : 0, CVector2(400, 300), 10);
        CEmitter* emitter = m_effects->SpawnEmitter(beam.m_name, &owner, false, false, true);
        ASSERT_NE(nullptr, emitter) << beam.m_name;
        emitter->SetPosition(CVector2(400, 300));
        emitter->SetAngle(0.0f);
        emitter->Start();
        ASSERT_TRUE(PlayAndDraw(beam.m_frames, emitter)) << beam.m_name;
        const CLight light = Measure();
        EXPECT_GT(light.m_count, 150) << beam.m_name << " shows too little";
        if (beam.m_alien)
            EXPECT_TRUE((light.m_green > light.m_red && light.m_green > light.m_blue) ||
                        (light.m_red > light.m_green && light.m_blue > light.m_green))
                << beam.m_name << ": " << light.m_red << ", " << light.m_green << ", " << light.m_blue;
        else
            EXPECT_GT(light.m_blue, light.m_red * 1.1) << beam.m_name;
        // Let go of, the emitter is drawn no more.
        m_effects->StopEmitter(m_effects->GetEmitterId(*emitter), true);
        Remove(owner);
        ASSERT_TRUE(PlayAndDraw(1));
        EXPECT_EQ(0, Measure().m_count) << beam.m_name << " left light behind";
    }
}

TEST_F(EffectsHeadless, ThePlayersLaserEndsAtTheRockInItsWay)
{
    CGameObject& ship = Place(kShip, 0, CVector2(200, 300), 10);
    Place(kAsteroidKind, 3, CVector2(450, 300), 20);
    CEmitter* emitter = m_effects->SpawnEmitter("playerLaser", &ship, false, false, true);
    ASSERT_NE(nullptr, emitter);
    emitter->SetPosition(CVector2(200, 300));
    emitter->Start();
    ASSERT_TRUE(PlayAndDraw(1, emitter));
    // Lit along its line up to the rock, bright in the middle of its width and blue; dark past
    // the rock and above and below the beam.
    for (const int32_t x : {220, 300, 400, 440})
    {
        const uint32_t pixel = Pixel(x, 300);
        EXPECT_GT(Brightness(pixel), 300u) << x;
        EXPECT_GT(pixel & 0xFF, pixel >> 16 & 0xFF) << x;
    }
    for (const int32_t x : {470, 550, 620})
        EXPECT_LT(Brightness(Pixel(x, 300)), 24u) << x;
    EXPECT_LT(Brightness(Pixel(300, 290)), 24u);
    EXPECT_LT(Brightness(Pixel(300, 310)), 24u);
    emitter->Stop(false);
}

namespace
{
// The effect a shipped part names under a key, as the ship's loadout takes it.
std::string PartEffect(const char* ident, const char* key)
{
    CLinkedList<CBlock*> blocks;
    std::string name;
    if (!LoadBlockFileList("data\\components.txt", blocks, kBlockFileMaxNestLevel))
        return name;
    blocks.ForEach([&](const CBlock* block) {
        char text[256] = {};
        if (block->GetString("ident", text, sizeof text) && std::string(text) == ident &&
            block->GetString(key, text, sizeof text))
            name = text;
        return true;
    });
    FreeBlockList(blocks);
    return name;
}

// Where a frame is lit: the bounding box and the centre of the lit pixels.
struct CLitArea
{
    int32_t m_left = 100000;
    int32_t m_top = 100000;
    int32_t m_right = -1;
    int32_t m_bottom = -1;
    double m_x = 0;
    double m_y = 0;
    int32_t m_count = 0;
};
} // namespace

// The ship's weapons as a player sees them, each fired by a ship at (200, 300) facing right with
// nothing in the way, from the parts the shipped components file defines: every one shows in the
// player's cool colours, and each has its own shape and way of moving, so that a player tells the
// cutting laser from the pin beam, a missile from a mine, and a drone's dart from a pulse.
TEST_F(EffectsHeadless, TheShipsWeaponsShowEachInItsOwnShape)
{
    const auto lit = [this] {
        CLitArea area;
        for (int32_t y = 0; y < m_height - 32; ++y)
            for (int32_t x = 0; x < m_width; ++x)
            {
                if (Brightness(Pixel(x, y)) < 24)
                    continue;
                area.m_left = std::min(area.m_left, x);
                area.m_right = std::max(area.m_right, x);
                area.m_top = std::min(area.m_top, y);
                area.m_bottom = std::max(area.m_bottom, y);
                area.m_x += x;
                area.m_y += y;
                ++area.m_count;
            }
        if (area.m_count > 0)
        {
            area.m_x /= area.m_count;
            area.m_y /= area.m_count;
        }
        return area;
    };
    const struct
    {
        const char* m_part;
        const char* m_key;
        int32_t m_frames;
    } kWeapons[] = {
        {"cuttingLaser", "weaponEffect", 1},       {"pinBeam", "weaponEffect", 1},
        {"seekerRack", "weaponEffect", 10},        {"mineLayer", "weaponEffect", 10},
        {"wingDrone", "weaponEffect", 8},          {"pulseCannon", "weaponEffect", 8},
        {"pulseCannon", "chargeWeaponEffect", 8},  {"cuttingLaser", "chargeEffect", 8},
        {"deflector", "shieldEffect", 4},          {"stationCannon", "weaponEffect", 8},
    };
    std::vector<CLitArea> areas;
    for (const auto& weapon : kWeapons)
    {
        const std::string name = PartEffect(weapon.m_part, weapon.m_key);
        SCOPED_TRACE(std::string(weapon.m_part) + " " + weapon.m_key + " " + name);
        ASSERT_FALSE(name.empty());
        CGameObject& ship = Place(kShip, 0, CVector2(200, 300), 10);
        CEmitter* emitter = m_effects->SpawnEmitter(name.c_str(), &ship, false, false, true);
        ASSERT_NE(nullptr, emitter);
        emitter->SetPosition(CVector2(200, 300));
        emitter->SetAngle(0.0f);
        emitter->Start();
        ASSERT_TRUE(PlayAndDraw(weapon.m_frames, emitter));
        const CLight light = Measure();
        EXPECT_GT(light.m_count, 20);
        EXPECT_GT(light.m_blue, light.m_red * 1.02) << light.m_red << ", " << light.m_green << ", " << light.m_blue;
        areas.push_back(lit());
        m_effects->StopEmitter(m_effects->GetEmitterId(*emitter), true);
        Remove(ship);
        m_effects->StopAll();
    }
    const CLitArea& laser = areas[0];
    const CLitArea& pin = areas[1];
    const CLitArea& missile = areas[2];
    const CLitArea& mine = areas[3];
    const CLitArea& dart = areas[4];
    const CLitArea& pulse = areas[5];
    const CLitArea& charged = areas[6];
    const CLitArea& shield = areas[8];
    // The cutting laser: a long, wide beam out to the right.
    EXPECT_GT(laser.m_right - laser.m_left, 380);
    EXPECT_GE(laser.m_bottom - laser.m_top, 6);
    // The pin beam: a needle, much shorter and thinner than the laser.
    EXPECT_LT(pin.m_right - pin.m_left, 280);
    EXPECT_GT(pin.m_right - pin.m_left, 150);
    EXPECT_LT(pin.m_bottom - pin.m_top, laser.m_bottom - laser.m_top);
    // The missile flies off to the right as one small shape; the mine stays where it was dropped.
    EXPECT_GT(missile.m_x, 260.0);
    EXPECT_LT(missile.m_right - missile.m_left, 60);
    EXPECT_LT(std::abs(mine.m_x - 200.0), 12.0);
    EXPECT_LT(std::abs(mine.m_y - 300.0), 12.0);
    EXPECT_LT(mine.m_right - mine.m_left, 40);
    // The drone's dart is faster and thinner than the pulse, and the charged pulse bigger.
    EXPECT_GT(dart.m_x, pulse.m_x);
    EXPECT_LT(dart.m_bottom - dart.m_top, pulse.m_bottom - pulse.m_top);
    EXPECT_GT(charged.m_count, pulse.m_count);
    // The shield: a bubble round the ship, as wide as it is tall.
    EXPECT_LT(std::abs(shield.m_x - 200.0), 6.0);
    EXPECT_GT(shield.m_right - shield.m_left, 50);
    EXPECT_LT(std::abs((shield.m_right - shield.m_left) - (shield.m_bottom - shield.m_top)), 6);
}
