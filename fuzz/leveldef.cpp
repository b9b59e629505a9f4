// Reads arbitrary bytes as a level file ("data\init1.txt") in both passes of the level
// definition: the world values of the LEVEL block, then the asteroid definitions, the starfield
// and the player's component and ship files, handed to the neighbour services' stand-ins.
#include "fuzzinput.h"
#include "leveldef.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    static bool ready = false;
    if (!ready)
    {
        // The level file is named relative to the working folder.
        mkdir("data", 0777);
        SetDebugOutputSink(&quiet);
        ready = true;
    }
    if (!WriteFuzzInput("data/init1.txt", data, size))
        return 0;

    CLevelDef level;
    level.ReadLevel(1);
    volatile int32_t width = level.GetWorldWidth() + level.GetTreeDepth() + level.GetTotalAsteroidMass();
    (void)width;
    level.ReadContents();
    volatile size_t names = level.GetComponentFile().size() + level.GetShipConfigFile().size();
    (void)names;
    return 0;
}
