// Builds an enemy's definition block from the bytes (a fighter's, a drone's or a worm segment's)
// and plays the object for some frames near a player's ship. The composite body's required blocks
// are always written (their absence is the fatal data error it should be, which libFuzzer would
// count as a crash); the bytes choose everything else: the numbers (hostile ones among them), the
// drone's config and its impact time range, guns with any rate, the beacon or the armed half of
// the frames, the ship's place (on the world's edge too) and the hits the object takes.
#include "enemydrone.h"
#include "enemyfighter.h"
#include "flowgrid.h"
#include "enemyfuzz.h"
#include "fuzzinput.h"
#include "gamecontext.h"
#include "linkedlist.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "textparse.h"
#include "worm.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
std::string Body(CEnemyByteSource& in)
{
    return "bodySprite\n{\nwidth\t16\nheight\t16\nnumFrames\t" + in.Number() +
           "\nspriteFile\tdummy\n}\ncollision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\nradius\t" + in.Number() +
           "\noffset\t0, 0\n}\n}\nmass\t" + in.Number() + "\nhealth\t" + in.Number() + "\n";
}

std::string FighterText(CEnemyByteSource& in)
{
    std::string text = "ENEMY_FIGHTER\n{\n" + Body(in) + "armRange\t" + in.Number() + "\ndefensiveRange\t" +
                       in.Number() + "\nengineForce\t" + in.Number() + "\nvelocityLimit\t" + in.Number() +
                       "\ndeathEffect\tsmallExplosion\n";
    for (int i = 0; i < 2; ++i)
        if (in.Flag())
            text += "weapon" + std::to_string(i) + "\n{\nweaponEffect\talienShot\nfireRateSec\t" + in.Number() +
                    "\noffset\t" + in.Number() + ", " + in.Number() + "\n}\n";
    return text + "}\n";
}

std::string DroneText(CEnemyByteSource& in)
{
    static const char* kConfigs[] = {"mine", "suicide", "megabomb", "Mine", ""};
    std::string text = "ENEMY_DRONE\n{\n" + Body(in) + "config\t" + kConfigs[in.Byte() % 5] + "\nrandomImpactTime\t" +
                       in.Number() + ", " + in.Number() + "\narmRange\t" + in.Number() + "\ndetonateRange\t" +
                       in.Number() + "\ndetonateEffect\tdroneBlast\n";
    const uint8_t beacon = in.Byte() % 3;
    if (beacon == 1)
        text += "beacon\n{\nswapMainSprite\ttrue\n}\n";
    else if (beacon == 2)
        text += "beacon\n{\nwidth\t8\nheight\t8\nspriteFile\tdummy\n}\n";
    if (in.Flag())
        text += "rotateShip\ttrue\n";
    if (in.Flag())
        text += "blowNearAsteroids\ttrue\n";
    return text + "}\n";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareEnemyFuzzing();
    CEnemyByteSource in(data, size);
    CEnemyFuzzContext context;
    if (!context.Init())
        return 0;
    SetGameContext(&context);
    const uint8_t which = in.Byte() % 3;
    const int32_t kind = which == 0 ? OBJECT_KIND_ENEMY_FIGHTER : which == 1 ? OBJECT_KIND_ENEMY_DRONE : OBJECT_KIND_WORM;
    const std::string text = which == 0 ? FighterText(in) : which == 1 ? DroneText(in) : "WORM\n{\n" + Body(in) + "}\n";
    PlayEnemyDefinition(context, in, kind, text, nullptr, nullptr);
    SetGameContext(nullptr);
    return 0;
}
