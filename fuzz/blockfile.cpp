// Runs the block-file readers over arbitrary bytes in each encoding: the whole-file loader
// (with includes, which may name the input itself), the chunked loader with every start
// parsed, its 8-bit twin, and the writer over whatever was loaded.
#include "blockfile.h"
#include "blockfuzz.h"
#include "blocktree.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{

// Relative to the working folder, so an include line can reach the input.
const char* const kInput = "fuzz_blockfile_work/input.txt";
const char* const kOutput = "fuzz_blockfile_work/output.txt";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = PrepareBlockFuzzFolder("fuzz_blockfile_work");
    if (!ready || !WriteBlockFuzzInput(kInput, data, size))
        return 0;

    CLinkedList<CBlock*> blocks;
    if (LoadBlockFileList(kInput, blocks, kBlockFileMaxNestLevel))
    {
        g_scrambleBlockFiles = (data[0] & 0x80) != 0;
        SaveBlockFile(kOutput, blocks, true);
        g_scrambleBlockFiles = false;
        for (int32_t i = 0; i < blocks.GetCount(); ++i)
        {
            CBlock* block = nullptr;
            if (blocks.GetAt(i, block))
            {
                std::unique_ptr<CBlockNode> clone = block->Clone();
                float value = 0.0f;
                block->GetFloat("x", value);
            }
        }
    }
    FreeBlockList(blocks);

    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    if (LoadBlockFileChunks(kInput, text, starts))
    {
        while (starts.GetCount() > 0)
        {
            const char16_t* start = starts.RemoveHead();
            CBlock* block = nullptr;
            ParseBlock(start, block, "", 0, kBlockFileMaxNestLevel);
            FreeBlock(block);
        }
    }

    std::unique_ptr<char[]> narrow;
    CLinkedList<const char*> narrowStarts;
    LoadBlockFileChunksA(kInput, narrow, narrowStarts);
    return 0;
}
