// Builds a mothership's definition block from the bytes and plays it for some frames near a
// player's ship, then hands it packed words as a saved game would. The composite body's required
// blocks and each port's animation set are always written whole (their absence or a bad track is
// the fatal data error it should be); the bytes choose the rest: the numbers (hostile ones among
// them), the config, which of the ports, turrets, engines and bay blocks exist, tagged parts, the
// bay's craft kind and counts, the ship's place, the hits it takes and the stored words.
#include "enemydrone.h"
#include "enemyfighter.h"
#include "enemymothership.h"
#include "flowgrid.h"
#include "enemyfuzz.h"
#include "fuzzinput.h"
#include "gamecontext.h"
#include "linkedlist.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "packedmothershipstate.h"
#include "quadtree.h"
#include "textparse.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
std::string MothershipText(CEnemyByteSource& in)
{
    static const char* kConfigs[] = {"drone", "minelayer", "mining", "starboss", "rainboss", "tronboss",
                                     "discboss", "crusher", "interdictor", "spiral", "Mining", ""};
    const int32_t parts = in.Byte() % 4;
    std::string text = "ENEMY_MOTHERSHIP\n{\nmass\t" + in.Number() + "\nhealth\t" + in.Number() +
                       "\ninertialDamping\t" + in.Number() + "\nvelocitylimit\t" + in.Number() + "\nconfig\t" +
                       kConfigs[in.Byte() % 12] + "\ndefensiveRange\t" + in.Number() + "\nlaunchDelay\t" +
                       in.Number() + "\nlaunchIfThreat\t" + (in.Flag() ? "true" : "false") +
                       "\ncoreVulnerableOnly\t" + (in.Flag() ? "true" : "false") + "\ncoreInvulnerable\t" +
                       (in.Flag() ? "true" : "false") + "\ndeathEffect\tBossExplosion\n"
                       "bodySprite\n{\nwidth\t16\nheight\t16\nnumFrames\t1\nspriteFile\tdummy\n}\n"
                       "collision\n{\nnumObj\t" + std::to_string(2 + parts) +
                       "\ns0\n{\ntype\trootCircle\nradius\t" + in.Number() + "\noffset\t0, 0\n}\n"
                       "s1\n{\ntype\tcircle\nradius\t" + in.Number() + "\noffset\t0, 0\ntag\tCORE\n}\n";
    for (int32_t i = 0; i < parts; ++i)
        text += "s" + std::to_string(2 + i) + "\n{\ntype\tcircle\nradius\t" + in.Number() + "\noffset\t" + in.Number() +
                ", " + in.Number() + "\ntag\tPOD" + std::to_string(i) + "\n}\n";
    text += "}\nextraSprites\n{\nnumDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\nnumSprites\t" + std::to_string(2 + parts) + "\n";
    for (int32_t i = 0; i < 2 + parts; ++i)
    {
        text += "sprite" + std::to_string(i) + "\n{\ndefIdx\t0\nhealth\t" + in.Number() + "\n";
        if (i >= 2)
            text += "collisionTag\tPOD" + std::to_string(i - 2) + "\n";
        text += "}\n";
    }
    text += "}\n";
    if (in.Flag())
    {
        const int32_t ports = in.Byte() % 3;
        text += "dockingPorts\n{\nnumPorts\t" + std::to_string(ports) + "\n";
        for (int32_t i = 0; i < ports; ++i)
            text += "port" + std::to_string(i) + "\n{\n" + EnemyFuzzPort(in) + "}\n";
        text += "}\n";
    }
    if (in.Flag())
    {
        const int32_t turrets = in.Byte() % 4;
        text += "turretGroup\n{\nnumTurrets\t" + std::to_string(turrets) + "\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\n";
        for (int32_t i = 0; i < turrets; ++i)
            text += "turret" + std::to_string(i) + "\n{\nhealth\t" + in.Number() + "\nturretPos\t" + in.Number() + ", " +
                    in.Number() + "\nrange\t" + in.Number() + "\nfireAngleMinMax\t-1, -1\nturnRate\t" + in.Number() +
                    "\nfireRate\t" + in.Number() + "\nmining\t" + (in.Flag() ? "true" : "false") + "\n}\n";
        text += "}\n";
    }
    if (in.Flag())
        text += "engines\n{\nnumEngines\t0\n}\n";
    if (in.Flag())
    {
        static const char* kKinds[] = {"ENEMY_DRONE", "ENEMY_FIGHTER", "ENEMY_MOTHERSHIP", "enemy_drone"};
        text += "resource\n{\nfighterType\t" + std::string(kKinds[in.Byte() % 4]) + "\nlaunchDelayS\t" + in.Number() +
                "\nlaunchAmount\t" + in.Number() + "\ndrawPlaneOverride\t" + std::to_string(in.Byte() % 20 - 1) + "\n";
        if (in.Flag())
            text += "maxFighters\t" + in.Number() + "\n";
        text += "}\n";
    }
    return text + "}\n";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareEnemyFuzzing();
    CEnemyByteSource in(data, size);

    // The packed word alone: what unpacks packs back to itself.
    const uint32_t word = in.Word();
    CPackedMothership packed;
    if (UnpackMothershipState(word, packed) &&
        PackMothershipState(word, packed.m_parts, packed.m_level) != word)
        __builtin_trap();

    CEnemyFuzzContext context;
    if (!context.Init())
        return 0;
    SetGameContext(&context);
    const std::string text = MothershipText(in);
    // A saved game's word, damaged or not, before play; every hit is followed by a save.
    PlayEnemyDefinition(
        context, in, OBJECT_KIND_ENEMY_MOTHERSHIP, text, [&](CGameObject& mothership) { mothership.RestoreState(in.Word()); },
        [&](CGameObject& mothership) {
            uint32_t saved = in.Word();
            mothership.SaveState(saved);
        });
    SetGameContext(nullptr);
    return 0;
}
