/*
 * Shared checks for the sprite readers. Each Require or count helper either returns what the data
 * gives or ends the program through EndWithSpriteDataError, so callers can use the result without
 * testing it.
 */
#include "datablocks.h"

#include <cstdarg>
#include <cstdio>

#include "blocktree.h"
#include "dataerror.h"

void EndWithSpriteDataError(const char* format, ...)
{
    char problem[256];
    va_list args;
    va_start(args, format);
    // A problem longer than 255 characters is cut off, and the text stays terminated.
    std::vsnprintf(problem, sizeof(problem), format, args);
    va_end(args);
    EndWithDataError(problem);
}

const CBlock& RequireBlock(const CBlock& block, const char* name)
{
    const CBlock* found = nullptr;
    if (!block.FindBlock(name, found))
        EndWithSpriteDataError("no \"%s\" block", name);
    // Reached only when the block was found, since the error call does not return.
    return *found;
}

bool FindNumberedBlock(const CBlock& block, const char* prefix, int32_t index, const CBlock*& found)
{
    char name[48];
    // For example, prefix "def" and index 3 give "def3"; names longer than 47 characters are cut
    // off.
    std::snprintf(name, sizeof(name), "%s%d", prefix, static_cast<int>(index));
    return block.FindBlock(name, found);
}

const CBlock& RequireNumberedBlock(const CBlock& block, const char* prefix, int32_t index)
{
    const CBlock* found = nullptr;
    if (!FindNumberedBlock(block, prefix, index, found))
        EndWithSpriteDataError("no \"%s%d\" block", prefix, static_cast<int>(index));
    return *found;
}

int32_t ReadCount(const CBlock& block, const char* key, int32_t limit)
{
    int32_t count = 0;
    // A missing or negative count, such as -2, reads as 0 without an error.
    if (!block.GetInt(key, count) || count < 0)
        return 0;
    if (count > limit)
        EndWithSpriteDataError("\"%s\" is %d, more than the %d the block can hold", key, static_cast<int>(count),
                               static_cast<int>(limit));
    return count;
}
