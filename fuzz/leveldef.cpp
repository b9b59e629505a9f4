// Reads arbitrary bytes as a level file ("data\init1.txt") in both passes of the level
// definition: the world values of the LEVEL block, then the asteroid definitions, the starfield
// and the player's component and ship files, handed to the neighbour services' stand-ins.
#include "debugoutput.h"
#include "leveldef.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace
{
class CQuietOutput final : public CDebugOutputSink
{
public:
    void Write(const char*) override {}
};
} // namespace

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
    FILE* file = std::fopen("data/init1.txt", "wb");
    if (file == nullptr)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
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
