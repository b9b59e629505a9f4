/*
 * Extends the enemy fixture with a mothership built from a spec. MothershipText writes the whole
 * file: the body, a fixed set of collision shapes (root, core, hull plate, then turrets and
 * parts), optional extra sprites, docking ports, turrets, engines and a resource block whose craft
 * are suicide drones. SetUp writes the craft file once and installs the mission state, which
 * TearDown removes only after clearing objects. MakeMothership moves the collision shapes to the
 * placement point, so StrikeAt's offsets are relative to the mothership centre.
 */
#pragma once
// What the mothership tests share: the enemies' scripted game with a mothership file of the test's
// own (ports from the station tests' gates, turrets, tagged parts and a bay of suicide drones),
// and a shot that strikes one of its shapes so that the hit has a last-hit shape.
#include <memory>
#include <string>

#include "blocktext.h"
#include "collisionshape.h"
#include "enemyfixture.h"
#include "enemymothership.h"
#include "mothershipbrainstate.h"

// What a test's mothership file holds.
struct CMothershipSpec
{
    // Written verbatim as the mothership's config value.
    std::string m_config = "drone";
    int32_t m_health = 300;
    // A negative value drops the dockingPorts block, while 0 writes a block with numPorts 0.
    int32_t m_ports = 1;
    int32_t m_turrets = 0;
    // Parts 2 on, each with a tag "POD<i>" and a shape; parts 0 and 1 are untagged lights.
    int32_t m_parts = 0;
    int32_t m_partHealth = 20;
    float m_defensiveRange = 500.0f;
    uint32_t m_launchDelay = 200;
    bool m_launchIfThreat = false;
    // When false, no resource block is written, so the craft file is never referenced.
    bool m_resource = true;
    // When false, the resource block has no maxFighters line and m_fighters goes unused.
    bool m_maxFighters = true;
    uint32_t m_fighters = 6;
    uint32_t m_launchAmount = 3;
    uint32_t m_relaunchSeconds = 5;
    // When true, writes an engines block with zero engines rather than omitting the block.
    bool m_engines = true;
    // Raw text appended inside the ENEMY_MOTHERSHIP block, just before its closing brace.
    std::string m_extra;
};

class CMothershipTest : public CEnemyTest
{
  protected:
    // Radius of the root shape s0; the core shape s1 uses kCore, and both sit at the centre.
    static constexpr float kRoot = 60.0f;
    static constexpr float kCore = 40.0f;

    void SetUp() override
    {
        CEnemyTest::SetUp();
        m_previousMothership = SetObjectConstructor(OBJECT_KIND_ENEMY_MOTHERSHIP, &ConstructEnemyMothership);
        m_effects.m_known.insert({"crusherGravity", "BossExplosion", "smallExplosion", "smallSparks"});
        CDroneSpec craft;
        craft.m_config = "suicide";
        // A single shared suicide drone file, named as fighterIniFile in every resource block.
        m_craftFile = WriteFile("craft.txt", DroneText(craft));
        SetMissionState(&m_mission);
    }
    void TearDown() override
    {
        m_objects.Clear();
        SetMissionState(nullptr);
        SetObjectConstructor(OBJECT_KIND_ENEMY_MOTHERSHIP, m_previousMothership);
        CEnemyTest::TearDown();
    }

    std::string MothershipText(const CMothershipSpec& spec = CMothershipSpec()) const
    {
        std::string text = "ENEMY_MOTHERSHIP\n{\nmass\t50\nhealth\t" + std::to_string(spec.m_health) +
                           "\ninertialDamping\t0.9\nvelocitylimit\t60\nconfig\t" + spec.m_config +
                           "\ndefensiveRange\t" + std::to_string(spec.m_defensiveRange) + "\nlaunchDelay\t" +
                           std::to_string(spec.m_launchDelay) + "\nlaunchIfThreat\t" +
                           (spec.m_launchIfThreat ? "true" : "false") + "\ndeathEffect\tBossExplosion\n" +
                           "bodySprite\n{\nwidth\t16\nheight\t16\nnumFrames\t1\nspriteFile\t" + m_enemySheet + "\n}\n";
        // The root, the core, a plain hull plate below it, then a shape per turret and per part.
        const int32_t shapes = 3 + spec.m_turrets + spec.m_parts;
        // Shape indices: s0 is the root, s1 is CORE, s2 is HULL, then TRT shapes from s3 and POD
        // shapes after them. For example, 2 turrets and 1 part give numObj 6, with POD0 as s5.
        text += "collision\n{\nnumObj\t" + std::to_string(shapes) + "\n" + Shape(0, "rootCircle", kRoot, CVector2(), "") +
                Shape(1, "circle", kCore, CVector2(), "CORE") + Shape(2, "circle", 6.0f, HullPlate(), "HULL");
        for (int32_t i = 0; i < spec.m_turrets; ++i)
            text += Shape(3 + i, "circle", 4.0f, TurretAt(i), "TRT" + std::to_string(i));
        for (int32_t i = 0; i < spec.m_parts; ++i)
            text += Shape(3 + spec.m_turrets + i, "circle", 4.0f, PartAt(i), "POD" + std::to_string(i));
        text += "}\n";
        if (spec.m_parts > 0)
        {
            // Sprites 0 and 1 get no position or tag; sprite i from 2 on sits at PartAt(i-2) and
            // carries tag POD(i-2), matching the part's collision shape tag.
            text += "extraSprites\n{\nnumDefs\t1\ndef0\n{\nwidth\t16\nheight\t16\nnumFrames\t1\nspriteFile\t" +
                    m_enemySheet + "\n}\nnumSprites\t" + std::to_string(spec.m_parts + 2) + "\n";
            for (int32_t i = 0; i < spec.m_parts + 2; ++i)
            {
                text += "sprite" + std::to_string(i) + "\n{\ndefIdx\t0\nrelativePos\ttrue\n";
                if (i >= 2)
                {
                    const CVector2 at = PartAt(i - 2);
                    text += "pos\t" + std::to_string(at.x) + ", " + std::to_string(at.y) + "\ncollisionTag\tPOD" +
                            std::to_string(i - 2) + "\nhealth\t" + std::to_string(spec.m_partHealth) + "\n";
                }
                text += "}\n";
            }
            text += "}\n";
        }
        if (spec.m_ports >= 0)
        {
            text += "dockingPorts\n{\nnumPorts\t" + std::to_string(spec.m_ports) + "\n";
            for (int32_t i = 0; i < spec.m_ports; ++i)
                text += "port" + std::to_string(i) + "\n{\n" + PortText(i % 2 == 0 ? -1 : 1) + "}\n";
            text += "}\n";
        }
        if (spec.m_turrets > 0)
        {
            text += "turretGroup\n{\nnumTurrets\t" + std::to_string(spec.m_turrets) +
                    "\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\t" + m_enemySheet + "\n}\n";
            for (int32_t i = 0; i < spec.m_turrets; ++i)
            {
                const CVector2 at = TurretAt(i);
                // Each turret's position and collision tag match the TRT shape written for the
                // same index.
                text += "turret" + std::to_string(i) + "\n{\nhealth\t30\nturretPos\t" + std::to_string(at.x) + ", " +
                        std::to_string(at.y) + "\nrange\t400\nfireAngleMinMax\t-1, -1\nturnRate\t90\nfireRate\t1\n"
                        "collisionTag\tTRT" + std::to_string(i) + "\n}\n";
            }
            text += "}\n";
        }
        if (spec.m_engines)
            text += "engines\n{\nnumEngines\t0\n}\n";
        if (spec.m_resource)
        {
            text += "resource\n{\nfighterType\tENEMY_DRONE\nlaunchDelayS\t" + std::to_string(spec.m_relaunchSeconds) +
                    "\nlaunchAmount\t" + std::to_string(spec.m_launchAmount) + "\nfighterIniFile\t" + m_craftFile + "\n";
            if (spec.m_maxFighters)
                text += "maxFighters\t" + std::to_string(spec.m_fighters) + "\n";
            text += "}\n";
        }
        // The spec's extra text goes in before the closing brace of the outer block.
        return text + spec.m_extra + "}\n";
    }

    static std::string Shape(int32_t index, const std::string& type, float radius, const CVector2& at,
                             const std::string& tag)
    {
        return "s" + std::to_string(index) + "\n{\ntype\t" + type + "\nradius\t" + std::to_string(radius) + "\noffset\t" +
               std::to_string(at.x) + ", " + std::to_string(at.y) + "\n" + (tag.empty() ? "" : "tag\t" + tag + "\n") +
               "}\n";
    }
    // Centred 52 units out with radius 6, so it spans 46 to 58: beyond the core's 40 but within
    // the root's 60.
    static CVector2 HullPlate() { return CVector2(0.0f, 52.0f); }
    // Turrets run along y = -45 in steps of 12 from x = -24; for example, i = 2 gives (0, -45).
    static CVector2 TurretAt(int32_t i) { return CVector2(-24.0f + 12.0f * static_cast<float>(i), -45.0f); }
    // Parts run down x = -50 in steps of 8 from y = -30; for example, i = 1 gives (-50, -22).
    static CVector2 PartAt(int32_t i) { return CVector2(-50.0f, -30.0f + 8.0f * static_cast<float>(i)); }

    CEnemyMothership& MakeMothership(const CVector2& at, const CMothershipSpec& spec = CMothershipSpec())
    {
        CEnemyMothership& mothership =
            MakeEnemy<CEnemyMothership>(OBJECT_KIND_ENEMY_MOTHERSHIP, MothershipText(spec), at);
        // After loading, the shape chain is moved to the placement point so that collisions use
        // world positions around the mothership.
        if (CShapeChain* shapes = mothership.GetCollisionShapes())
            shapes->SetPosition(at);
        return mothership;
    }

    // A small shot striking the mothership at an offset from its centre: the shape there becomes
    // its last-hit shape.
    void StrikeAt(CEnemyMothership& mothership, const CVector2& offset)
    {
        // The shot is a root circle and a circle, each of radius 1, at its own centre.
        std::unique_ptr<CBlock> text = ParseBlockText("collision\n{\nnumObj\t2\ns0\n{\ntype\trootCircle\nradius\t"
                                                      "1\noffset\t0, 0\n}\ns1\n{\ntype\tcircle\nradius\t1\noffset\t0, "
                                                      "0\n}\n}\n");
        // Stored in m_shot, so it lives until the next StrikeAt replaces it or the fixture is
        // destroyed.
        m_shot = ReadCollisionShapes(*text);
        m_shot->SetPosition(mothership.GetPosition() + offset);
        CVector2 point;
        CVector2 normal;
        // A failed ASSERT in this void helper returns only from the helper; the calling test
        // continues unless it checks for the failure.
        ASSERT_TRUE(mothership.GetCollisionShapes()->Collide(*m_shot, point, normal, nullptr));
    }

    ObjectConstructor m_previousMothership = nullptr;
    CMissionState m_mission;
    std::string m_craftFile;
    std::unique_ptr<CCollisionShape> m_shot;
};
