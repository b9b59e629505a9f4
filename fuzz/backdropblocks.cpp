// Reads arbitrary bytes as a block file, in each block-file encoding, and gives every top-level
// block to the backdrop's and the procedural background's readers, as a level's STARFIELD block
// and the front end's PROC block are read. Whatever they accept is built (without a sprite
// manager, so without sprites) and run for a few frames: every count is bounded before a table
// is made, and no division or modulo sees a zero.
#include "backdrop.h"
#include "blockfile.h"
#include "blockfuzz.h"
#include "linkedlist.h"
#include "procbackground.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
const char* const kInput = "fuzz_backdropblocks_work/init1.txt";
constexpr int kNesting = 8;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = PrepareBlockFuzzFolder("fuzz_backdropblocks_work");
    if (!ready || !WriteBlockFuzzInput(kInput, data, size))
        return 0;
    CLinkedList<CBlock*> blocks;
    if (LoadBlockFileList(kInput, blocks, kNesting))
    {
        blocks.ForEach([](CBlock* block) {
            std::string problem;
            CBackdropDef backdrop;
            if (backdrop.Parse(*block, problem))
            {
                if (backdrop.GetTotalStars() > CBackdropDef::kMaxStars || backdrop.m_sprites.size() > 10)
                    std::abort();
                CBackdrop built;
                built.Build(backdrop);
                built.Show(true);
                for (int32_t frame = 0; frame < 3; ++frame)
                    built.Update();
                built.SetFrameForNode(2, 4);
            }
            CProcBackgroundDef proc;
            if (proc.Parse(*block, problem))
            {
                for (const CProcLayerDef& layer : proc.m_layers)
                    for (int32_t age : {0, 1000, 123456789})
                    {
                        const CProcLook look = ComputeProcLook(layer, 0, 32, age);
                        if (look.m_brightness < 0 || look.m_brightness > 255)
                            std::abort();
                    }
                CProcBackground background;
                background.Build(proc);
                background.Show(true);
                background.Update();
            }
            return true;
        });
    }
    FreeBlockList(blocks);
    return 0;
}
