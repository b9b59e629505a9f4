// Feeds arbitrary bytes to the effect reader as an effect file: every effect it accepts must
// spawn, start, run and stop without reading out of bounds, dividing by zero or recursing
// without end, whatever counts, ranges, rates, chances and event chains the file holds.
#include "effectdef.h"
#include "effectmanager.h"
#include "emitter.h"
#include "random.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// The list names one effect file, which each input replaces.
const std::string& EffectFile()
{
    static const std::string path = "/tmp/orbitfall_fuzz_effects_" + std::to_string(getpid()) + ".txt";
    return path;
}

const std::string& ListFile()
{
    static const std::string path = [] {
        const std::string list = "/tmp/orbitfall_fuzz_effect_list_" + std::to_string(getpid()) + ".txt";
        if (FILE* file = std::fopen(list.c_str(), "wb"))
        {
            std::fprintf(file, "EFFECT_CACHE\n{\nnumEffects 1\neffect0 %s\n}\n", EffectFile().c_str());
            std::fclose(file);
        }
        return list;
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& list = ListFile();
    FILE* file = std::fopen(EffectFile().c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    SeedRandom(static_cast<uint32_t>(size));
    CEffectManager manager(list.c_str());
    for (int32_t i = 0; i < manager.GetDefinitionCount(); ++i)
    {
        CEmitter* emitter = manager.SpawnEmitter(manager.GetDefinition(i)->GetName(), nullptr, true, false, false);
        if (emitter == nullptr)
            continue;
        emitter->SetPosition(CVector2(100.0f, 100.0f));
        emitter->Start();
    }
    for (int32_t frame = 0; frame < 5; ++frame)
        manager.Update();
    manager.StopAll();
    return 0;
}
