// Runs the skin reader over arbitrary skin files: every rectangle, size, font name and default
// sound name it takes from the file, for a texture of a size the first two bytes pick.
#include "blockfile.h"
#include "blocktree.h"
#include "fuzzinput.h"
#include "uimanager.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
const char* const kInput = "fuzz_skin_work/input.skin";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    static bool ready = false;
    if (!ready)
    {
        mkdir("fuzz_skin_work", 0777);
        SetDebugOutputSink(&quiet);
        ready = true;
    }
    if (size < 2)
        return 0;
    // 4 to 1,024 texels a side ("??" is 256 by 256), so that a rectangle may lie beyond the texture.
    const float width = static_cast<float>(4 * (data[0] + 1));
    const float height = static_cast<float>(4 * (data[1] + 1));
    if (!WriteFuzzInput(kInput, data + 2, size - 2))
        return 0;

    CBlock* loaded = nullptr;
    if (!LoadBlockFile(kInput, loaded, kBlockFileMaxNestLevel) || loaded == nullptr)
        return 0;
    const std::unique_ptr<CBlock> skin(loaded);
    CUIManager ui;
    ui.ReadSkin(*skin, width, height);
    return 0;
}
