// Feeds arbitrary bytes to the population of a node as its 200 stored asteroid words (as a saved
// game hands them back): every word must be checked before it becomes an asteroid, so any kind,
// variant, position and live bit makes a field without reading outside the definitions or the
// world, and what was cleared stays cleared.
#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfuzz.h"
#include "objectfactory.h"
#include "random.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Two rock kinds with two and one variants, and a gem: the words name many kinds and variants
// the level does not have.
std::string DefText(const char* type)
{
    return std::string("{\ntype\t") + type +
           "\nhealth\t3\nmass\t10\nminRotSec\t20\nmaxRotSec\t60\nvelLimit\t40\ninertialDampening\t0.5\n"
           "scale\t1, 1\ndeathEffect\t\ncollisionContactEffect\t\n"
           "sprite\n{\nwidth\t32\nheight\t32\nnumFrames\t8\nspriteFile\tdummy\n}\n"
           "collision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\nradius\t12\noffset\t0, 0\n}\n}\n}\n";
}

std::unique_ptr<CBlock> MakeDefs()
{
    const std::string text = "ASTEROID_DEFS\n{\nnumDefs\t4\ndef0\n" + DefText("small") + "def1\n" + DefText("small") +
                             "def2\n" + DefText("large") + "def3\n" + DefText("normalGem") +
                             "spawnSites\n{\nnumSites\t2\nsite0\n{\nrandomVel\tno\ninitVelMin\t0, 0\n"
                             "initVelMax\t0, 0\ncentre\t0.5, 0.5\nradius\t0.2\n}\nsite1\n{\nrandomVel\tno\n"
                             "initVelMin\t0, 0\ninitVelMax\t0, 0\ncentre\t0.1, 0.9\nradius\t0.01\n}\n}\n}\n";
    return ParseFuzzBlockText(text);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CFieldContext context;
    static const bool ready = [] {
        static std::unique_ptr<CBlock> defs = MakeDefs();
        SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
        SetGameContext(&context);
        if (defs)
            GetAsteroidDefs().Load(*defs);
        return context.m_objects.Init();
    }();
    if (!ready)
        return 0;

    static CSectorObjectRecord records[kMaxSectorObjects];
    for (int32_t i = 0; i < kMaxSectorObjects; ++i)
    {
        uint32_t word = 0;
        const size_t at = static_cast<size_t>(i) * 4;
        if (at < size)
            std::memcpy(&word, data + at, std::min<size_t>(4, size - at));
        records[i] = CSectorObjectRecord();
        records[i].m_packed = word;
    }
    SeedRandom(static_cast<uint32_t>(size));
    CAsteroidSector sector;
    sector.m_nodeType = size > 0 ? data[0] % 8 : 0;
    sector.m_pRecords = records;
    SetAsteroidSector(sector);
    PopulateAsteroidField();
    for (const CSectorObjectRecord& record : records)
        if (record.IsLive() && (!record.IsUsable(context.GetWorldWidth()) ||
                                GetAsteroidDefs().Find(record.GetKind(), record.GetVariant()) == nullptr))
            __builtin_trap();
    context.m_objects.Clear();
    SetAsteroidSector(CAsteroidSector());
    return 0;
}
