/*
 * Builds numbered key names and reads count keys bounded to a range, reporting a bad count as
 * text.
 */
#include "blockcounts.h"

#include <cstdio>

#include "blocktree.h"

std::string NumberedKey(const char* prefix, int32_t index)
{
    char name[32];
    // The name is formatted into 32 characters, and snprintf cuts a longer result short.
    std::snprintf(name, sizeof name, "%s%d", prefix, static_cast<int>(index));
    return name;
}

bool ReadBoundedCount(const CBlock& block, const char* key, int32_t limit, int32_t& count, std::string& problem)
{
    // The count is zeroed first, so an absent key reads as 0.
    count = 0;
    block.GetInt(key, count);
    if (count < 0 || count > limit)
    {
        problem = std::string("\"") + key + "\" " + std::to_string(count) + " is not 0 to " + std::to_string(limit);
        return false;
    }
    return true;
}
