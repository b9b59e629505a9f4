// Builds a boss's definition block from the bytes (any of the five bosses) and plays it for some
// frames near a player's ship, awake or asleep as the bytes say. What a boss cannot do without
// (the composite body's blocks, every part, turret and port its script indexes, its warp, its blob
// spray, its disc block) is always written whole: its absence is the fatal data error it should
// be. The bytes choose the rest: the numbers (hostile ones among them), the config, which parts
// carry tags and which shapes exist, the turrets' rates and charge times, the bursts, the arms'
// reach, the discs' offset and body, the ship's place and the hits the boss takes.
#include "enemyfuzz.h"
#include "missionstate.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
constexpr int32_t kParts = 31;
constexpr int32_t kTurrets = 12;
constexpr int32_t kPorts = 4;

std::string Tag(int32_t part)
{
    return "P" + std::to_string(part);
}

std::string BossText(CEnemyByteSource& in, const char* tag)
{
    static const char* kConfigs[] = {"starboss", "rainboss", "tronboss", "discboss", "drone", "crusher", ""};
    const int32_t shapes = in.Byte() % 8;
    std::string text = std::string(tag) + "\n{\nmass\t" + in.Number() + "\nhealth\t" + in.Number() +
                       "\ninertialDamping\t" + in.Number() + "\nvelocitylimit\t" + in.Number() + "\nconfig\t" +
                       kConfigs[in.Byte() % 7] + "\ndefensiveRange\t" + in.Number() + "\nlaunchDelay\t" + in.Number() +
                       "\ncoreVulnerableOnly\t" + (in.Flag() ? "true" : "false") + "\ncoreInvulnerable\t" +
                       (in.Flag() ? "true" : "false") + "\ndeathEffect\tBossExplosion\n"
                       "bodySprite\n{\nwidth\t16\nheight\t16\nnumFrames\t1\nspriteFile\tdummy\n}\n"
                       "collision\n{\nnumObj\t" + std::to_string(2 + shapes) +
                       "\ns0\n{\ntype\trootCircle\nradius\t" + in.Number() + "\noffset\t0, 0\n}\n"
                       "s1\n{\ntype\tcircle\nradius\t" + in.Number() + "\noffset\t0, 0\ntag\tCORE\n}\n";
    for (int32_t i = 0; i < shapes; ++i)
        text += "s" + std::to_string(2 + i) + "\n{\ntype\tcircle\nradius\t" + in.Number() + "\noffset\t" + in.Number() +
                ", " + in.Number() + "\ntag\t" + (in.Flag() ? Tag(in.Byte() % kParts) : "T" + std::to_string(in.Byte() % kTurrets)) +
                "\n}\n";
    text += "}\nextraSprites\n{\nnumDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\nnumSprites\t" + std::to_string(kParts) + "\n";
    for (int32_t i = 0; i < kParts; ++i)
    {
        text += "sprite" + std::to_string(i) + "\n{\ndefIdx\t0\nrelativePos\ttrue\npos\t" + in.Number() + ", " +
                in.Number() + "\nhealth\t" + in.Number() + "\n";
        if (in.Flag())
            text += "collisionTag\t" + Tag(i) + "\nmoveCollisionObj\t" + (in.Flag() ? "true" : "false") + "\n";
        text += "}\n";
    }
    text += "}\ndockingPorts\n{\nnumPorts\t" + std::to_string(kPorts) + "\n";
    for (int32_t i = 0; i < kPorts; ++i)
        text += "port" + std::to_string(i) + "\n{\n" + EnemyFuzzPort(in) + "}\n";
    text += "}\nturretGroup\n{\nnumTurrets\t" + std::to_string(kTurrets) + "\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\n";
    for (int32_t i = 0; i < kTurrets; ++i)
        text += "turret" + std::to_string(i) + "\n{\nhealth\t" + in.Number() + "\nturretPos\t" + in.Number() + ", " +
                in.Number() + "\nrange\t" + in.Number() + "\nfireAngleMinMax\t-1, -1\nturnRate\t" + in.Number() +
                "\nfireRate\t" + in.Number() + "\nchargeTime\t" + in.Number() + "\ndefaultOri\t" + in.Number() +
                "\ncollisionTag\tT" + std::to_string(i) + "\nowningCollisionTag\t" + Tag(in.Byte() % kParts) +
                "\nweaponEffect\talienShot\nnotFiringEffect\ttronCharge\n}\n";
    text += "}\nengines\n{\nnumEngines\t0\n}\n";
    if (in.Flag())
        text += "resource\n{\nfighterType\tENEMY_DRONE\nlaunchDelayS\t" + in.Number() + "\nlaunchAmount\t" + in.Number() +
                "\nmaxFighters\t" + in.Number() + "\n}\n";
    // Every boss's own keys: each boss reads its own and passes over the others'.
    text += "warpEffect\tbossWarp\nspawnAsteroidDelay\t" + in.Number() + "\nnumSpawnedAsteroids\t" + in.Number() +
            "\nqueenFighterFile\tnoQueen.txt\nblobEmitter\tmagmaBlob\nmagmaFighterFile\tnoQueen.txt\n"
            "warningSfxName\tnoWarning.wav\ngunSfx\tnoGun.wav\ngunDelay\t" + in.Number() + "\n"
            "disc\n{\nmass\t" + in.Number() + "\nhealth\t" + in.Number() + "\noffset\t" + in.Number() + ", " + in.Number() +
            "\npissTrail\tdiscTrail\ndeathEffect\tsmallExplosion\n"
            "bodySprite\n{\nwidth\t16\nheight\t16\nnumFrames\t4\nspriteFile\tdummy\n}\n"
            "collision\n{\nnumObj\t2\ns0\n{\ntype\trootCircle\nradius\t" + in.Number() + "\noffset\t0, 0\n}\n"
            "s1\n{\ntype\tcircle\nradius\t" + in.Number() + "\noffset\t0, 0\n}\n}\n";
    if (in.Flag())
        text += "extraSprites\n{\nnumDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\nnumSprites\t1\nsprite0\n{\ndefIdx\t0\n}\n}\n";
    return text + "}\n}\n";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareEnemyFuzzing();
    CEnemyByteSource in(data, size);
    struct CBoss
    {
        int32_t m_kind;
        const char* m_tag;
    };
    static const CBoss kBosses[] = {{OBJECT_KIND_STAR_BOSS, "STAR_BOSS"},
                                    {OBJECT_KIND_MAGMA_BOSS, "MAGMA_BOSS"},
                                    {OBJECT_KIND_RAIN_BOSS, "RAIN_BOSS"},
                                    {OBJECT_KIND_TRON_BOSS, "TRON_BOSS"},
                                    {OBJECT_KIND_DISC_BOSS, "DISC_BOSS"}};
    const CBoss& boss = kBosses[in.Byte() % 5];

    CEnemyFuzzContext context;
    if (!context.Init())
        return 0;
    CMissionState mission;
    for (bool& encountered : mission.m_bossChat.m_bossIntroChatDone)
        encountered = in.Flag();
    mission.m_chatId = in.Flag() ? kBossIntroChat + in.Byte() % kCampaignZones : kNoChat;
    SetMissionState(&mission);
    SetGameContext(&context);
    const std::string text = BossText(in, boss.m_tag);
    PlayEnemyDefinition(context, in, boss.m_kind, text, nullptr, nullptr);
    SetGameContext(nullptr);
    SetMissionState(nullptr);
    return 0;
}
