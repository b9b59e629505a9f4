// Runs the block-file readers over arbitrary bytes in each encoding: the whole-file loader
// (with includes, which may name the input itself), the chunked loader with every start
// parsed, its 8-bit twin, and the writer over whatever was loaded.
#include "blockfile.h"
#include "blocktree.h"
#include "fuzzinput.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// Relative to the working folder, so an include line can reach the input.
const char* const kInput = "fuzz_blockfile_work/input.txt";
const char* const kOutput = "fuzz_blockfile_work/output.txt";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    static bool ready = false;
    if (!ready)
    {
        mkdir("fuzz_blockfile_work", 0777);
        SetDebugOutputSink(&quiet);
        ready = true;
    }
    if (size == 0)
        return 0;

    // The first byte picks the encoding of the rest: as given, UTF-16 or scrambled UTF-16.
    std::vector<uint8_t> bytes;
    const uint8_t selector = data[0] % 3;
    if (selector == 1)
    {
        bytes = {0xFF, 0xFE};
        bytes.insert(bytes.end(), data + 1, data + size);
    }
    else if (selector == 2)
    {
        bytes = {0xAA, 0xFF};
        uint16_t key = kScrambleStartKey;
        for (size_t i = 1; i + 1 < size; i += 2)
        {
            const uint16_t unit = static_cast<uint16_t>((data[i] | (data[i + 1] << 8)) ^ key++);
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
    }
    else
    {
        bytes.assign(data + 1, data + size);
    }
    if (!WriteFuzzInput(kInput, bytes.data(), bytes.size()))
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
