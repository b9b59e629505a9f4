// The enemies as the player sees them: the game's own enemy files and sheets drawn by the real
// OpenGL renderer headless. A screenshot shows the fighter, the three drones and a worm, each in
// the aliens' greens and purples, each where it is, with the mine's red beacon lit while it is
// armed; others the motherships and each of the five bosses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "asteroid.h"
#include "bossdisc.h"
#include "discboss.h"
#include "enemydrone.h"
#include "enemyfighter.h"
#include "enemymothership.h"
#include "headlesssprites.h"
#include "magmaboss.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "platformdoubles.h"
#include "rainboss.h"
#include "random.h"
#include "recordingeffects.h"
#include "recordingobject.h"
#include "renderer.h"
#include "spritemanager.h"
#include "starboss.h"
#include "tempfolder.h"
#include "testgamecontext.h"
#include "tgaloader.h"
#include "tronboss.h"
#include "worm.h"

namespace
{
class EnemiesHeadless : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_rig.Start());
        SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, &ConstructEnemyFighter);
        SetObjectConstructor(OBJECT_KIND_ENEMY_DRONE, &ConstructEnemyDrone);
        SetObjectConstructor(OBJECT_KIND_WORM, &ConstructWorm);
        SetObjectConstructor(OBJECT_KIND_ENEMY_MOTHERSHIP, &ConstructEnemyMothership);
        ASSERT_TRUE(m_objects.Init());
        m_game.m_pManager = &m_objects;
        m_game.m_pEffects = &m_effects;
        m_game.m_gameTime = 1000;
        g_wormCount = 0;
    }
    void TearDown() override
    {
        m_objects.Clear();
        m_rig.Stop();
        g_wormCount = 0;
    }

    // An enemy of the game's own file, placed and shown where it is.
    template <class T> T& Make(int32_t kind, const char* file, const CVector2& at)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(kind, id));
        auto* enemy = dynamic_cast<T*>(FindGameObject(id));
        enemy->GetPosition() = at;
        enemy->Load(file);
        enemy->PostMove();
        return *enemy;
    }

    bool Draw()
    {
        const std::string path = m_folder.File("enemies.tga");
        m_rig.Renderer().StartFrame();
        m_rig.Renderer().BeginScene();
        m_rig.Sprites().Render();
        const bool saved = m_rig.Renderer().SaveScreenshot(path.c_str());
        m_rig.Renderer().EndScene();
        return saved && LoadTGA(path.c_str(), m_width, m_height, m_pixels);
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return m_pixels[static_cast<size_t>(y * m_width + x)]; }
    static int32_t Red(uint32_t pixel) { return static_cast<int32_t>(pixel >> 16 & 0xFF); }
    static int32_t Green(uint32_t pixel) { return static_cast<int32_t>(pixel >> 8 & 0xFF); }
    static int32_t Blue(uint32_t pixel) { return static_cast<int32_t>(pixel & 0xFF); }

    // The pixels of a box around a point that are the aliens' greens (green well above red and
    // blue) and purples (red and blue well above green), and the player's blues (blue above both).
    struct CLook
    {
        int32_t m_green = 0;
        int32_t m_purple = 0;
        int32_t m_blue = 0;
        int32_t m_red = 0;
    };
    CLook Look(int32_t cx, int32_t cy, int32_t half) const
    {
        CLook look;
        for (int32_t y = cy - half; y <= cy + half; ++y)
            for (int32_t x = cx - half; x <= cx + half; ++x)
            {
                const uint32_t p = Pixel(x, y);
                const int32_t r = Red(p);
                const int32_t g = Green(p);
                const int32_t b = Blue(p);
                if (g > r + 30 && g > b + 30)
                    ++look.m_green;
                else if (r > g + 30 && b > g + 30)
                    ++look.m_purple;
                else if (g > r + 20 && b > r + 40)
                    ++look.m_blue;
                else if (r > g + 100 && r > b + 100)
                    ++look.m_red;
            }
        return look;
    }

    CTempFolder m_folder;
    CTestGameContext m_game;
    CHeadlessSprites m_rig;
    CRecordingKinds m_kinds;
    CObjectManager m_objects;
    CRecordingEffects m_effects;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<uint32_t[]> m_pixels;
};
} // namespace

TEST_F(EnemiesHeadless, TheFighterTheDronesAndAWormShowInTheAliensColours)
{
    Make<CEnemyFighter>(OBJECT_KIND_ENEMY_FIGHTER, "data\\enemies\\basicfighter.txt", CVector2(120.0f, 150.0f));
    CEnemyDrone& mine = Make<CEnemyDrone>(OBJECT_KIND_ENEMY_DRONE, "data\\enemies\\basicdrone.txt", CVector2(300.0f, 150.0f));
    Make<CEnemyDrone>(OBJECT_KIND_ENEMY_DRONE, "data\\enemies\\drone.txt", CVector2(480.0f, 150.0f));
    Make<CEnemyDrone>(OBJECT_KIND_ENEMY_DRONE, "data\\enemies\\megabomb.txt", CVector2(660.0f, 150.0f));
    // A worm of five segments strung out down the lower half, all facing up, as a worm heading up
    // the screen does: each is drawn 64 units ahead of its place, the head at the top.
    CScriptedRandom random({2});
    SetRandomSource(&random);
    SpawnWorm(CVector2(300.0f, 450.0f));
    SetRandomSource(nullptr);
    {
        CGameObject* segment = nullptr;
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            if (object->GetKind() == OBJECT_KIND_WORM && static_cast<CWorm*>(object)->IsHead())
                segment = object;
        for (float y = 330.0f; segment != nullptr; y += 64.0f)
        {
            segment->GetPosition() = CVector2(400.0f, y);
            segment->PostMove();
            segment = FindGameObject(static_cast<CWorm*>(segment)->GetFollower());
        }
    }
    ASSERT_EQ(g_wormCount, 1);
    // The mine armed: a target 100 units off it (between its detonate and arm ranges).
    CGameObject& target = *FindGameObject([&] {
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(OBJECT_KIND_PLAYER_SHIP, id));
        return id;
    }());
    target.GetPosition() = CVector2(300.0f, 260.0f);
    m_game.m_shipId = target.GetId();
    mine.Move();
    mine.Update();
    mine.PostMove();
    ASSERT_TRUE(mine.IsArmed());
    ASSERT_TRUE(Draw());

    // Each craft shows in greens and purples where it is; none shows the player's blues.
    struct CCase
    {
        const char* m_what;
        int32_t m_x;
        int32_t m_y;
        int32_t m_half;
        bool m_mostlyGreen;
    };
    const CCase cases[] = {
        {"the fighter: a green arrowhead", 120, 150, 14, true},
        {"the suicide drone: a green dart", 480, 150, 9, true},
        {"the megabomb: a purple sphere", 660, 150, 14, false},
        {"the worm's head, ahead of its place", 400, 266, 18, true},
        {"the worm's body", 400, 394, 18, true},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.m_what);
        const CLook look = Look(c.m_x, c.m_y, c.m_half);
        EXPECT_GT(look.m_green + look.m_purple, (2 * c.m_half + 1) * (2 * c.m_half + 1) / 4);
        EXPECT_EQ(c.m_mostlyGreen ? look.m_green > look.m_purple : look.m_purple > look.m_green, true)
            << look.m_green << " green, " << look.m_purple << " purple";
        EXPECT_EQ(look.m_blue, 0);
    }
    // The mine: a purple ball with green spikes, and its red beacon lit over it.
    const CLook mineLook = Look(300, 150, 12);
    EXPECT_GT(mineLook.m_red, 20);
    EXPECT_GT(mineLook.m_green + mineLook.m_purple, 20);
    // Away from them all, the background stays dark.
    const CLook empty = Look(120, 300, 10);
    EXPECT_EQ(empty.m_green + empty.m_purple + empty.m_red, 0);
}

// The home zone's ambush warps in twenty fighters, each loading the drone craft's file or the
// fighter's: both must hold a fighter (a file with only its mine made fighters of no health and no
// brain that hung in the node for good), the drone craft a small green one, the fighter a larger.
TEST_F(EnemiesHeadless, TheAmbushsCraftAreFightersFromBothTheirFiles)
{
    CEnemyFighter& craft =
        Make<CEnemyFighter>(OBJECT_KIND_ENEMY_FIGHTER, "data\\enemies\\basicdrone.txt", CVector2(200.0f, 200.0f));
    CEnemyFighter& fighter =
        Make<CEnemyFighter>(OBJECT_KIND_ENEMY_FIGHTER, "data\\enemies\\basicfighter.txt", CVector2(500.0f, 200.0f));
    for (CEnemyFighter* ship : {&craft, &fighter})
    {
        EXPECT_GT(ship->GetBody().m_health, 0);
        EXPECT_NE(ship->GetBrain(), nullptr);
    }
    EXPECT_LT(craft.GetBody().m_health, fighter.GetBody().m_health);
    // The minelayer still lays the same file's mine.
    CEnemyDrone& mine = Make<CEnemyDrone>(OBJECT_KIND_ENEMY_DRONE, "data\\enemies\\basicdrone.txt", CVector2(350.0f, 400.0f));
    EXPECT_GT(mine.GetBody().m_health, 0);
    ASSERT_TRUE(Draw());
    const CLook small = Look(200, 200, 20);
    const CLook large = Look(500, 200, 20);
    EXPECT_GT(small.m_green, 20);
    EXPECT_GT(small.m_green, small.m_purple);
    EXPECT_EQ(small.m_blue, 0);
    EXPECT_GT(large.m_green * 2, small.m_green * 5) << "the drone craft is a little over half the fighter's size";
}

// The six motherships the zones name, each drawn from its own file with its turrets, hatches and
// (the barge's) ore pods: every one in the aliens' colours, none in the player's blues, and each
// its own shape, so that the carrier reads green, the barge purple, the crusher a green ring
// round a purple maw.
TEST_F(EnemiesHeadless, EachMothershipShowsInTheAliensColoursAndItsOwnShape)
{
    struct CCase
    {
        const char* m_file;
        int32_t m_x;
        int32_t m_y;
    };
    const CCase ships[] = {
        {"data\\enemies\\carrier.txt", 140, 150},     {"data\\enemies\\miningBarge.txt", 400, 150},
        {"data\\enemies\\crusher.txt", 660, 150},     {"data\\enemies\\minelayer.txt", 140, 430},
        {"data\\enemies\\interdictor.txt", 400, 430}, {"data\\enemies\\spiral.txt", 660, 430},
    };
    for (const CCase& c : ships)
    {
        CEnemyMothership& ship =
            Make<CEnemyMothership>(OBJECT_KIND_ENEMY_MOTHERSHIP, c.m_file, CVector2(static_cast<float>(c.m_x), static_cast<float>(c.m_y)));
        ASSERT_NE(ship.GetBrain(), nullptr) << c.m_file;
        ship.Move();
        ship.PostMove();
    }
    ASSERT_TRUE(Draw());

    const char* names[] = {"carrier", "barge", "crusher", "minelayer", "interdictor", "spiral"};
    CLook looks[6];
    for (int32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(names[i]);
        looks[i] = Look(ships[i].m_x, ships[i].m_y, 40);
        EXPECT_GT(looks[i].m_green + looks[i].m_purple, 81 * 81 / 3);
        EXPECT_EQ(looks[i].m_blue, 0);
    }
    EXPECT_GT(looks[0].m_green, looks[0].m_purple) << "the carrier is green";
    EXPECT_GT(looks[1].m_purple, looks[1].m_green) << "the barge is purple";
    EXPECT_GT(looks[4].m_purple, looks[4].m_green) << "the interdictor is purple";
    // The crusher: a purple maw inside green claws.
    const CLook maw = Look(660, 150, 20);
    EXPECT_GT(maw.m_purple, maw.m_green);
    EXPECT_GT(Look(660, 150, 86).m_green, 1000) << "the crusher's claws";
    // Between them the background stays dark.
    const CLook gap = Look(270, 290, 10);
    EXPECT_EQ(gap.m_green + gap.m_purple, 0);
}

// The five bosses, each alone in the middle of the screen from its own file with its parts,
// turrets and (the disc boss's) discs: every one large and in the aliens' colours with none of the
// player's blues, and each of its own look: the star's green points round a purple disc, the magma
// boss's dark purple body, the rain boss's green ring round a dark well, the tron boss's purple
// octagon, the disc boss's purple hub among its four green discs.
TEST_F(EnemiesHeadless, EachBossShowsLargeInTheAliensColoursAndItsOwnShape)
{
    const std::pair<int32_t, ObjectConstructor> kinds[] = {
        {OBJECT_KIND_STAR_BOSS, &ConstructStarBoss},   {OBJECT_KIND_MAGMA_BOSS, &ConstructMagmaBoss},
        {OBJECT_KIND_RAIN_BOSS, &ConstructRainBoss},   {OBJECT_KIND_TRON_BOSS, &ConstructTronBoss},
        {OBJECT_KIND_DISC_BOSS, &ConstructDiscBoss},   {OBJECT_KIND_BOSS_DISC, &ConstructBossDisc}};
    for (const auto& [kind, constructor] : kinds)
        SetObjectConstructor(kind, constructor);
    CMissionState mission;
    for (bool& encountered : mission.m_bossChat.m_bossIntroChatDone)
        encountered = true;
    SetMissionState(&mission);

    struct CCase
    {
        int32_t m_kind;
        const char* m_file;
        // A point (from the boss's centre) that shows green, and one that shows purple.
        CVector2 m_green;
        CVector2 m_purple;
    };
    const CCase bosses[] = {
        // The star's northern point above its plate; the plate.
        {OBJECT_KIND_STAR_BOSS, "data\\enemies\\starBoss.txt", CVector2(0.0f, -134.0f), CVector2(0.0f, -84.0f)},
        // A stone arm; the body between core and arm.
        {OBJECT_KIND_MAGMA_BOSS, "data\\enemies\\magmaBoss.txt", CVector2(-22.0f, -100.0f), CVector2(0.0f, -60.0f)},
        // The ring; the well inside it.
        {OBJECT_KIND_RAIN_BOSS, "data\\enemies\\rainBoss.txt", CVector2(-30.0f, -100.0f), CVector2(0.0f, -60.0f)},
        // A grid line; a tile of the octagon.
        {OBJECT_KIND_TRON_BOSS, "data\\enemies\\tronBoss.txt", CVector2(0.0f, -60.0f), CVector2(0.0f, -134.0f)},
        // A disc's cradle; the hub.
        {OBJECT_KIND_DISC_BOSS, "data\\enemies\\discBoss.txt", CVector2(-75.0f, -75.0f), CVector2(40.0f, 40.0f)},
    };
    const CVector2 centre(400.0f, 300.0f);
    std::vector<CLook> looks;
    for (const CCase& c : bosses)
    {
        SCOPED_TRACE(c.m_file);
        CEnemyMothership& boss = Make<CEnemyMothership>(c.m_kind, c.m_file, centre);
        ASSERT_NE(boss.GetBrain(), nullptr);
        boss.Move();
        boss.PostMove();
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            if (object->GetKind() == OBJECT_KIND_BOSS_DISC)
            {
                object->Move();
                object->PostMove();
            }
        ASSERT_TRUE(Draw());
        const CLook whole = Look(400, 300, 130);
        EXPECT_GT(whole.m_green + whole.m_purple, 261 * 261 / 3) << "large and alien";
        EXPECT_EQ(whole.m_blue, 0);
        const CLook green = Look(static_cast<int32_t>(centre.x + c.m_green.x), static_cast<int32_t>(centre.y + c.m_green.y), 6);
        EXPECT_GT(green.m_green, green.m_purple) << "green there";
        const CLook purple =
            Look(static_cast<int32_t>(centre.x + c.m_purple.x), static_cast<int32_t>(centre.y + c.m_purple.y), 6);
        EXPECT_GT(purple.m_purple, purple.m_green) << "purple there";
        looks.push_back(whole);
        m_objects.Clear();
    }
    // Told apart at a glance: no two show the same share of green.
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b)
            EXPECT_GT(std::abs(looks[a].m_green - looks[b].m_green), 500) << a << " and " << b;
    SetMissionState(nullptr);
    for (const auto& entry : kinds)
        SetObjectConstructor(entry.first, nullptr);
}
