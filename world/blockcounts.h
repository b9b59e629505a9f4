#pragma once
// Small helpers of the world's block readers that number their keys and bound their counts.
#include <cstdint>
#include <string>

class CBlock;

// "prefix" followed by the index, as numbered keys and blocks are named ("pos3", "layer0").
std::string NumberedKey(const char* prefix, int32_t index);

// A count key: absent is 0; below 0 or above the limit is refused, with the problem naming it.
bool ReadBoundedCount(const CBlock& block, const char* key, int32_t limit, int32_t& count, std::string& problem);
