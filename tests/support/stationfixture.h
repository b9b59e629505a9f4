#pragma once
// What the home station's tests share: a scripted game (the object manager, the quadtree, a
// camera, recording effects, and the world, mission controller, heads-up display and front end of
// stationdoubles.h and playershipdoubles.h), the real sprite manager over a recording renderer,
// the ship parts of the ship tests with a station cannon, and a station file of the tests' own
// that leaves out what a test asks: two ports, one on each side, six parts, five turret places.
#include <memory>
#include <string>
#include <vector>

#include "camera.h"
#include "cargohold.h"
#include "console.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "playership.h"
#include "playershipdoubles.h"
#include "quadtree.h"
#include "recordingeffects.h"
#include "recordingobject.h"
#include "recordingrenderer.h"
#include "shipfixture.h"
#include "shiploadout.h"
#include "spritefixture.h"
#include "spritemanager.h"
#include "station.h"
#include "stationai.h"
#include "stationdoubles.h"
#include "testgamecontext.h"

// What the tests' station file holds.
struct CStationFileSpec
{
    int32_t m_ports = 2;
    bool m_anims = true;
    bool m_dockingPorts = true;
    bool m_engines = true;
    bool m_turrets = true;
    int32_t m_health = 1000;
    // Text put before the STATION block (other blocks, a broken one).
    std::string m_before;
};

class CStationTest : public CShipTest
{
  protected:
    // Where the station stands, and its ports' entrances from there.
    static constexpr float kAt = 2000.0f;
    static constexpr float kCatchment = 150.0f;

    void SetUp() override
    {
        CShipTest::SetUp();
        m_previousConsole = g_pConsole;
        g_pConsole = &m_console;
        m_renderer.m_vars.width = 800;
        m_renderer.m_vars.height = 600;
        ASSERT_TRUE(m_sprites.Initialise(&m_renderer));
        m_previousShip = SetObjectConstructor(OBJECT_KIND_PLAYER_SHIP, &ConstructPlayerShip);
        m_previousStation = SetObjectConstructor(OBJECT_KIND_STATION, &ConstructStation);
        ASSERT_TRUE(m_objects.Init());
        ASSERT_TRUE(m_tree.Init(4096, 5));
        m_game.m_pManager = &m_objects;
        m_game.m_pTree = &m_tree;
        m_game.m_pEffects = &m_effects;
        m_game.m_pMissions = &m_missions;
        m_game.m_pZones = &m_world;
        m_game.m_pHud = &m_hud;
        m_game.m_pFrontEnd = &m_frontEnd;
        m_game.m_pCamera = &m_camera;
        m_game.m_gameTime = 100000;
        m_effects.m_known = {"stationExplosion", "smallSparks", "BossExplosion", "smallExplosion", "gunShot"};

        m_bodySheet = Sheet("body.spr", 3);
        m_partSheet = Sheet("part.spr", 16);
        m_gateSheet = Sheet("gate.spr", 1);
        const std::string turretSheet = Sheet("turret.spr", 16);
        const std::string turretSprite = "\tsprite\r\n\t{\r\n\t\tspriteFile\t" + turretSheet + "\r\n\t}\r\n";
        m_pParts = LoadParts(FixtureParts() + Part("STATION_WEAPON", "cannon",
                                                   turretSprite + "\trange\t300\r\n\tturnRate\t90\r\n\tfireRate\t2\r\n"
                                                                  "\tweaponEffect\tgunShot\r\n") +
                             Part("STATION_VAC", "vacuum", turretSprite + "\tgemSuck\ttrue\r\n"));
        m_pParts->LoadShipConfigs(
            WriteFile("ships.txt", Design("Hex", 1, "hexHull",
                                          {{"GENERATOR", "cell", 0, 0}, {"ENGINE", "drive", 1, 0}, {"CARGO", "hold", 2, 0}}) +
                                       Design("Big", 2, "bigHull", {{"GENERATOR", "cell", 0, 0}, {"ENGINE", "drive", 1, 0}}))
                .c_str());
    }
    void TearDown() override
    {
        // The objects go while the sprite manager still takes their sprites back.
        m_objects.Clear();
        SetObjectConstructor(OBJECT_KIND_PLAYER_SHIP, m_previousShip);
        SetObjectConstructor(OBJECT_KIND_STATION, m_previousStation);
        m_sprites.Shutdown();
        g_pConsole = m_previousConsole;
        CShipTest::TearDown();
    }

    // A sheet of 16 x 16 frames on one page.
    std::string Sheet(const std::string& name, int32_t frames)
    {
        CSpriteSheetSource source;
        source.m_blendMode = 2;
        source.m_frameWidth = 16;
        source.m_frameHeight = 16;
        CSheetPage page;
        page.m_width = 64;
        page.m_height = 64;
        page.m_pixels.assign(64 * 64, 0xFF4080FFu);
        source.m_pages.push_back(page);
        for (int32_t i = 0; i < frames; ++i)
            source.m_frames.push_back({0, 0.25f * static_cast<float>(i % 4), 0.25f * static_cast<float>(i / 4)});
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteSheetFile(path, source));
        return path;
    }

    // One port on a side (-1 left, 1 right): two gate halves sliding apart, and the entrance path
    // from the hangar at the centre out to the catchment, 150 units out.
    std::string PortText(int32_t side) const
    {
        const std::string x = std::to_string(40 * side);
        const std::string mid = std::to_string(60 * side);
        const std::string out = std::to_string(static_cast<int32_t>(kCatchment) * side);
        return "anims\n{\nsprites\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" + m_gateSheet +
               "\n}\nnumSprites\t2\nsinst0\n{\ndrawPlane\t1\n}\nsinst1\n{\ndrawPlane\t1\n}\n}\n"
               "numPaths\t3\n"
               "path0\n{\nnumWP\t2\nwp0\t" + x + ", -10, 100, 1\nwp1\t" + x + ", -30, 100, 1\n}\n"
               "path1\n{\nnumWP\t2\nwp0\t" + x + ", 10, 100, 1\nwp1\t" + x + ", 30, 100, 1\n}\n"
               "path2\n{\nnumWP\t3\nwp0\t0, 0, 250, 2\nwp1\t" + mid + ", 0, 250, 2\nwp2\t" + out + ", 0, 250, 2\n}\n"
               "numAnims\t3\nanim0\n{\nnumSprites\t1\npathId\t0\n}\nanim1\n{\nfirstSpriteId\t1\nnumSprites\t1\npathId\t1\n}\n"
               "anim2\n{\nnumGameObjs\t1\npathId\t2\n}\n}\n"
               "openAnimIdx\t0\nnumOpenAnims\t2\nobjEntranceAnimIdx\t2\nobjCatchment\t" + out + ", 0\npushOnExit\t100\n";
    }

    std::string StationText(const CStationFileSpec& spec = CStationFileSpec()) const
    {
        std::string text = spec.m_before + "STATION\n{\nmass\t10\nhealth\t" + std::to_string(spec.m_health) +
                           "\ninertialDamping\t0.5\nvelocitylimit\t50\ndefensiveRange\t400\n"
                           "ambientSfx\thum.wav\ntunnelSfx\ttunnel.wav\n"
                           "bodySprite\n{\nwidth\t16\nheight\t16\nnumFrames\t3\nspriteFile\t" + m_bodySheet + "\n}\n"
                           "collision\n{\nnumObj\t2\ns0\n{\ntype\trootCircle\nradius\t100\noffset\t0, 0\n}\n"
                           "s1\n{\ntype\tcircle\nradius\t20\noffset\t0, -70\n}\n}\n"
                           "extraSprites\n{\nnumDefs\t1\ndef0\n{\nwidth\t16\nheight\t16\nnumFrames\t16\nspriteFile\t" + m_partSheet +
                           "\n}\nnumSprites\t6\n";
        for (int32_t i = 0; i < 6; ++i)
            text += "sprite" + std::to_string(i) + "\n{\ndefIdx\t0\nrelativePos\ttrue\npos\t" + std::to_string(10 * i) + ", 50\n}\n";
        text += "}\n";
        if (spec.m_anims)
            text += "Anims\n{\nnumPaths\t0\nnumAnims\t0\n}\n";
        if (spec.m_dockingPorts)
        {
            text += "dockingPorts\n{\nnumPorts\t" + std::to_string(spec.m_ports) + "\n";
            for (int32_t i = 0; i < spec.m_ports; ++i)
                text += "port" + std::to_string(i) + "\n{\n" + PortText(i == 0 ? -1 : 1) + "}\n";
            text += "}\n";
        }
        if (spec.m_turrets)
        {
            text += "turretGroup\n{\nnumTurrets\t5\n";
            for (int32_t i = 0; i < 5; ++i)
                text += "turret" + std::to_string(i) + "\n{\nturretPos\t" + std::to_string(-40 + 20 * i) + ", -60\n}\n";
            text += "}\n";
        }
        if (spec.m_engines)
            text += "engines\n{\nnumEngines\t0\n}\n";
        return text + "}\n";
    }

    // The station made through the object manager and read from the file.
    CStation& MakeStation(const CStationFileSpec& spec = CStationFileSpec())
    {
        const std::string path = WriteFile("station.txt", StationText(spec));
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(OBJECT_KIND_STATION, id));
        auto* station = dynamic_cast<CStation*>(FindGameObject(id));
        station->GetPosition() = CVector2(kAt, kAt);
        station->Load(path.c_str());
        m_game.m_stationId = id;
        return *station;
    }

    // The player ship of a design, at a place, as the game's player ship.
    CPlayerShip& MakeShip(const CVector2& at, const char* design = "Hex")
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(OBJECT_KIND_PLAYER_SHIP, id));
        auto* ship = dynamic_cast<CPlayerShip*>(FindGameObject(id));
        ship->GetPosition() = at;
        ship->GetBody().m_previousPosition = at;
        EXPECT_TRUE(ship->LoadDesign(design, m_pParts.get()));
        m_game.m_shipId = id;
        return *ship;
    }

    CGameObject& MakeObject(int32_t kind, const CVector2& at, int32_t configuration = -1)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(kind, id));
        CGameObject* object = FindGameObject(id);
        object->GetPosition() = at;
        object->GetBody().m_previousPosition = at;
        object->GetBody().m_radius = 8.0f;
        static_cast<CRecordingObject*>(object)->m_configuration = configuration;
        return *object;
    }

    // One frame of the object core: the clock a frame on, then update, move, place and collide.
    void Frame(int32_t count = 1)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            m_game.m_gameTime += 40;
            ++m_game.m_frameCount;
            m_objects.UpdateObjects();
        }
    }

    // Frames until the test holds, at most the limit; true when it came to hold.
    template <class Test> bool RunUntil(Test test, int32_t limit = 200)
    {
        for (int32_t i = 0; i < limit; ++i)
        {
            if (test())
                return true;
            Frame();
        }
        return test();
    }

    CConsole m_console;
    CConsole* m_previousConsole = nullptr;
    CRecordingRenderer m_renderer;
    CSpriteManager m_sprites;
    CTestGameContext m_game;
    CRecordingKinds m_kinds;
    ObjectConstructor m_previousShip = nullptr;
    ObjectConstructor m_previousStation = nullptr;
    CObjectManager m_objects;
    CQuadTree m_tree;
    CCamera m_camera;
    CRecordingEffects m_effects;
    CShipMissions m_missions;
    CShipHud m_hud;
    CStationTestWorld m_world;
    CStationTestFrontEnd m_frontEnd;
    std::string m_bodySheet;
    std::string m_partSheet;
    std::string m_gateSheet;
    std::unique_ptr<CComponentLibrary> m_pParts;
};
