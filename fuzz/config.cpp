// Reads arbitrary bytes as the configuration file the way the shell does: the file read or the
// defaults, the keys start-up reads itself, the OpenGL renderer's settings (sanitised as video
// start-up does), and the block built for exit with the settings no service owns. (Writing
// it is the block writer's, fuzzed with the block files.)
#include "blocktree.h"
#include "configfile.h"
#include "fuzzinput.h"
#include "oglrenderer.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
const char* const kPath = "fuzz_config_work/Orbitfall.cfg";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    static bool ready = false;
    if (!ready)
    {
        mkdir("fuzz_config_work", 0777);
        SetDebugOutputSink(&quiet);
        ready = true;
    }
    if (!WriteFuzzInput(kPath, data, size))
        return 0;

    bool unreadable = false;
    std::unique_ptr<CBlock> config = LoadConfig(kPath, &unreadable);
    if (!config)
        return 0;
    std::u16string rendererName;
    const bool openGL = GetConfigString(*config, "r_renderer", rendererName) && IsOpenGLRendererName(rendererName.c_str());
    int32_t language = -1;
    config->GetInt("g_language", language);
    bool forceDI5 = false;
    config->GetBool("i_forcedi5", forceDI5);
    bool fudge = true;
    config->GetBool("i_fudgezrelative", fudge);
    int32_t volume = 6;
    config->GetInt("a_masterfxvolume", volume);

    COGLRenderer renderer;
    renderer.SetDefaultSettings();
    renderer.LoadSettings(*config);
    SanitiseRenderVars(renderer.m_vars);

    std::unique_ptr<CBlock> shutdown = BuildShutdownConfig(openGL ? 1 : 0, forceDI5, nullptr, nullptr, nullptr);
    CConfigWriter writer;
    renderer.SaveSettings(writer, *shutdown);
    KeepUnownedSettings(*shutdown, *config);
    volatile int32_t lines = shutdown->GetNumChildren() + (unreadable ? 1 : 0) + language + volume + fudge;
    (void)lines;
    return 0;
}
