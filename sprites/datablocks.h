// The checks the sprite layer's block readers share. A sprite set, a tiled sprite, a composite
// body or an animation set that names blocks its file lacks, or counts past what it holds,
// cannot be built as its author meant: each is a fatal data error naming the file (the
// innermost CDataFileScope) and the key.
#pragma once

#include <cstdint>

class CBlock;

// Reports "<file>: <problem>" and ends the program; the problem is formatted here from the
// program's own text.
[[noreturn]] void EndWithSpriteDataError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The child block of that name; a missing one is fatal.
const CBlock& RequireBlock(const CBlock& block, const char* name);
// The child block named prefix followed by the number ("def3", "sprite0").
const CBlock& RequireNumberedBlock(const CBlock& block, const char* prefix, int32_t index);
// Whether a child block of that name exists, handing it out.
bool FindNumberedBlock(const CBlock& block, const char* prefix, int32_t index, const CBlock*& found);

// An int count: 0 when missing or negative; above the limit it is fatal.
int32_t ReadCount(const CBlock& block, const char* key, int32_t limit);
