/*
 * Provides the shared enemy test fixture. It builds on the station test game and puts the real
 * fighter, drone and worm constructors into the object factory, saving the previous ones so
 * TearDown can restore them. It also turns spec structs into block texts on the test's own sprite
 * sheet. MakeEnemy writes a text to a fresh numbered file, creates the object through the object
 * manager, places it and loads that file. Spawned and ConsoleSaid read back what the recording
 * effects and the console captured.
 */
#pragma once
// What the enemies' tests share: the station tests' scripted game (object manager, quadtree,
// recording effects, the world and mission doubles) with the real player ship and home station,
// the real fighter, drone and worm classes in the object factory, and block texts of the tests'
// own for each of them on small sheets.
#include <memory>
#include <string>

#include "stationfixture.h"
#include "enemydrone.h"
#include "enemyfighter.h"
#include "fighterbrainstate.h"
#include "fighterpilot.h"
#include "worm.h"

// What a test's fighter file holds.
struct CFighterSpec
{
    // Default values that FighterText writes into the file; changing a default changes every test
    // that uses CFighterSpec() unchanged.
    int32_t m_health = 30;
    float m_armRange = 600.0f;
    float m_defensiveRange = 250.0f;
    float m_engineForce = 400.0f;
    float m_fireRateSec = 2.0f;
    // When empty, FighterText leaves out the weaponEffect line of weapon0 altogether.
    std::string m_weaponEffect = "alienShot";
    // When true, a second weapon block (weapon1) is added with a fixed alienShot effect, a
    // one-second rate and an offset of 8, -12.
    bool m_secondWeapon = false;
};

// What a test's drone file holds.
struct CDroneSpec
{
    // When empty, DroneText writes no config line at all.
    std::string m_config = "mine";
    // When empty, no randomImpactTime line is written, so an empty string means the file does not
    // set it.
    std::string m_impactTime;
    float m_armRange = 250.0f;
    float m_detonateRange = 12.0f;
    // Passed to BodyText as the body sprite's numFrames.
    int32_t m_frames = 1;
    std::string m_beacon = "sheet"; // "sheet", "swap" or "" for none
    bool m_rotateShip = false;
    bool m_blowNearAsteroids = false;
    int32_t m_health = 20;
};

class CEnemyTest : public CStationTest
{
  protected:
    void SetUp() override
    {
        CStationTest::SetUp();
        // SetObjectConstructor hands back the constructor it replaces; TearDown puts these back in
        // the same three kinds.
        m_previousFighter = SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, &ConstructEnemyFighter);
        m_previousDrone = SetObjectConstructor(OBJECT_KIND_ENEMY_DRONE, &ConstructEnemyDrone);
        m_previousWorm = SetObjectConstructor(OBJECT_KIND_WORM, &ConstructWorm);
        m_effects.m_known.insert({"alienShot", "alienWake", "droneBlast", "megabombBlast", "wormDie",
                                  "queenFreezeGun"});
        // Every body, beacon and mothership sprite block names this sheet as its spriteFile.
        m_enemySheet = Sheet("enemy.spr", 8);
    }
    void TearDown() override
    {
        // Objects are cleared before the constructors are swapped back and before the station
        // fixture tears down.
        m_objects.Clear();
        SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, m_previousFighter);
        SetObjectConstructor(OBJECT_KIND_ENEMY_DRONE, m_previousDrone);
        SetObjectConstructor(OBJECT_KIND_WORM, m_previousWorm);
        CStationTest::TearDown();
    }

    // Produces a 16 by 16 body sprite on the test sheet plus a single rootCircle collision shape.
    // std::to_string on a float writes six decimals, so a radius of 16.0f appears as "16.000000".
    std::string BodyText(int32_t frames, float radius) const
    {
        return "bodySprite\n{\nwidth\t16\nheight\t16\nnumFrames\t" + std::to_string(frames) + "\nspriteFile\t" +
               m_enemySheet + "\n}\ncollision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\nradius\t" +
               std::to_string(radius) + "\noffset\t0, 0\n}\n}\n";
    }

    std::string FighterText(const CFighterSpec& spec = CFighterSpec()) const
    {
        // With a default spec, this yields health 30, armRange 600.000000, defensiveRange
        // 250.000000 and engineForce 400.000000, along with a fixed mass of 4 and a velocityLimit
        // of 170.
        std::string text = "ENEMY_FIGHTER\n{\nmass\t4\nhealth\t" + std::to_string(spec.m_health) +
                           "\narmRange\t" + std::to_string(spec.m_armRange) + "\ndefensiveRange\t" +
                           std::to_string(spec.m_defensiveRange) + "\nengineForce\t" +
                           std::to_string(spec.m_engineForce) +
                           "\nvelocityLimit\t170\ndeathEffect\tsmallExplosion\nwakeEffect\talienWake\n" +
                           BodyText(1, 16.0f) + "weapon0\n{\n" +
                           (spec.m_weaponEffect.empty() ? "" : "weaponEffect\t" + spec.m_weaponEffect + "\n") +
                           "fireRateSec\t" + std::to_string(spec.m_fireRateSec) + "\noffset\t0, -12\n}\n";
        if (spec.m_secondWeapon)
            text += "weapon1\n{\nweaponEffect\talienShot\nfireRateSec\t1\noffset\t8, -12\n}\n";
        // Closes the ENEMY_FIGHTER block after every weapon block.
        return text + "}\n";
    }

    std::string DroneText(const CDroneSpec& spec = CDroneSpec()) const
    {
        std::string text = "ENEMY_DRONE\n{\nmass\t3\nhealth\t" + std::to_string(spec.m_health) + "\n";
        if (!spec.m_config.empty())
            text += "config\t" + spec.m_config + "\n";
        if (!spec.m_impactTime.empty())
            text += "randomImpactTime\t" + spec.m_impactTime + "\n";
        text += "armRange\t" + std::to_string(spec.m_armRange) + "\ndetonateRange\t" +
                std::to_string(spec.m_detonateRange) + "\ndetonateEffect\tdroneBlast\ndeathEffect\tsmallExplosion\n" +
                BodyText(spec.m_frames, 11.0f);
        // The beacon is a separate sprite on the sheet for "sheet", a swapMainSprite flag for
        // "swap", and no block for any other value.
        if (spec.m_beacon == "sheet")
            text += "beacon\n{\nwidth\t16\nheight\t16\nnumFrames\t1\nspriteFile\t" + m_enemySheet + "\n}\n";
        else if (spec.m_beacon == "swap")
            text += "beacon\n{\nswapMainSprite\ttrue\n}\n";
        text += "wakeEffect\talienWake\n";
        if (spec.m_rotateShip)
            text += "rotateShip\ttrue\n";
        if (spec.m_blowNearAsteroids)
            text += "blowNearAsteroids\ttrue\n";
        return text + "}\n";
    }

    std::string WormText() const
    {
        // A fixed worm with a two-frame body and a collision radius of 24.
        return "WORM\n{\nmass\t6\nhealth\t40\ninertialDamping\t0.9\nvelocitylimit\t250\n" + BodyText(2, 24.0f) + "}\n";
    }

    // An enemy made through the object manager, placed and read from a file of the text.
    template <class T> T& MakeEnemy(int32_t kind, const std::string& text, const CVector2& at)
    {
        // Each enemy gets its own file (enemy1.txt, enemy2.txt, and so on), so a later enemy never
        // overwrites a file an earlier one loaded from.
        const std::string path = WriteFile("enemy" + std::to_string(++m_files) + ".txt", text);
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(kind, id));
        auto* enemy = dynamic_cast<T*>(FindGameObject(id));
        // Position and previous position are both set to the placement point before Load reads the
        // file.
        enemy->GetPosition() = at;
        enemy->GetBody().m_previousPosition = at;
        enemy->Load(path.c_str());
        return *enemy;
    }
    CEnemyFighter& MakeFighter(const CVector2& at, const CFighterSpec& spec = CFighterSpec())
    {
        return MakeEnemy<CEnemyFighter>(OBJECT_KIND_ENEMY_FIGHTER, FighterText(spec), at);
    }
    CEnemyDrone& MakeDrone(const CVector2& at, const CDroneSpec& spec = CDroneSpec())
    {
        return MakeEnemy<CEnemyDrone>(OBJECT_KIND_ENEMY_DRONE, DroneText(spec), at);
    }

    // The emitters of an effect the recording manager handed out, in order.
    std::vector<const CRecordingEffects::CEmitter*> Spawned(const std::string& name) const
    {
        // Returns pointers into the recording's emitter list, matched by exact name and kept in
        // the order they were recorded.
        std::vector<const CRecordingEffects::CEmitter*> found;
        for (const CRecordingEffects::CEmitter& emitter : m_effects.m_emitters)
            if (emitter.m_name == name)
                found.push_back(&emitter);
        return found;
    }

    bool Exists(ObjectId id) const { return FindGameObject(id) != nullptr; }

    // True when a console line holds the text.
    bool ConsoleSaid(const std::string& text) const
    {
        // This is a substring match, so a line containing more than the text still counts.
        for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
            if (std::string(m_console.GetLine(i)).find(text) != std::string::npos)
                return true;
        return false;
    }

    ObjectConstructor m_previousFighter = nullptr;
    ObjectConstructor m_previousDrone = nullptr;
    ObjectConstructor m_previousWorm = nullptr;
    std::string m_enemySheet;
    int32_t m_files = 0;
};
