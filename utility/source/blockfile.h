// Block files: the text format of all game data, the configuration file and saved ship
// designs.
//
// A file is UTF-16LE after the mark FF FE, scrambled UTF-16LE after the mark AA FF, or
// 8-bit text without a mark. It holds named blocks in braces; a block holds value lines
// (a name, blanks, a value to the end of the line) and further blocks. "//" starts a line
// comment, one "/* */" comment may stand before a block's name, and "#include path" brings
// the blocks of another file (relative to the working folder) in at its place.
#pragma once

#include "linkedlist.h"

#include <cstdint>
#include <memory>

class CBlock;
class CBlockValue;
class CFileBase;

// Set by the saved-game writer around writing a ships file: the writers then put the mark
// AA FF and scramble every unit.
extern bool g_scrambleBlockFiles;
// The running scramble value of the file being written.
extern uint16_t g_scrambleKey;
// Where the scramble of every file starts, for readers and writers alike.
constexpr uint16_t kScrambleStartKey = 0x5A3C;

constexpr uint16_t kBlockFileMarkUnicode = 0xFEFF;
constexpr uint16_t kBlockFileMarkScrambled = 0xFFAA;
// The nesting limit every reader of the game passes.
constexpr int kBlockFileMaxNestLevel = 64;
// The largest block file the loaders read: the parsed tree costs several times the file's
// size, and no data or player file comes near this.
constexpr uint32_t kMaxBlockFileBytes = 16u * 1024u * 1024u;

// Loads a file and hands back its first top-level block (free it with FreeBlock).
bool LoadBlockFile(const char* path, CBlock*& block, int maxNestLevel, bool* readToEnd = nullptr);
// Loads a file and appends all its top-level blocks, in file order (free with FreeBlockList).
// Loading stops at the first top-level item that is not a well-formed block; the blocks
// before it stay, the load still succeeds, and the place is reported in the log. When given,
// readToEnd tells whether the blocks took the whole file (only whitespace and comments after
// them), so that a caller who writes the file back knows it would lose the rest.
bool LoadBlockFileList(const char* path, CLinkedList<CBlock*>& blocks, int maxNestLevel, bool* readToEnd = nullptr);

// Reads a file into one UTF-16 text without parsing it and lists where each top-level
// block starts; a reader then parses only the blocks it wants with ParseBlock.
bool LoadBlockFileChunks(const char* path, std::unique_ptr<char16_t[]>& text,
                         CLinkedList<const char16_t*>& blockList);
// The 8-bit twin: UTF-16 files are narrowed (units of 128 and above become blanks).
bool LoadBlockFileChunksA(const char* path, std::unique_ptr<char[]>& text, CLinkedList<const char*>& blockList);

// Parses one block at the position. On success the position moves past its "}" and the
// whitespace after it; on failure the block is null and the position is unchanged. The
// folder is handed on to nested blocks only.
bool ParseBlock(const char16_t*& position, CBlock*& block, const char* folder, int nestLevel, int maxNestLevel);
// Parses one value line at the position (after whitespace) without moving the position.
bool ParseValueLine(const char16_t* position, CBlockValue*& value);

bool SplitTopBlocks(const char16_t* text, CLinkedList<const char16_t*>& blockList);
bool SplitTopBlocksA(const char* text, CLinkedList<const char*>& blockList);
// The position after the block whose "{" is at the position.
const char16_t* SkipBraces(const char16_t* position);
const char* SkipBracesA(const char* position);
// The position after a "/* */" comment that starts at the position, else the position.
const char16_t* SkipBlockComment(const char16_t* position);
const char* SkipBlockCommentA(const char* position);

// Whether a block file has a top-level block whose name begins with the given name (in any letter
// case, over the name's length only, so "LEVEL" also matches "LEVELS"); false for a file that
// cannot be read.
bool HoldsBlockNamed(const char* path, const char16_t* name);

// Write a list of blocks, or one block, as a file. The old file is replaced only when
// everything was written, and never by a file larger than the loaders read.
bool SaveBlockFile(const char* path, CLinkedList<CBlock*>& blocks, bool useTabs);
// The same file written into an open file (a saved game composes its ships file in memory).
bool WriteBlockFile(CFileBase& file, CLinkedList<CBlock*>& blocks, bool useTabs);
bool SaveBlock(const char* path, const CBlock* block, bool useTabs);
// Writes one or more lines of a node, scrambled when the scramble is on.
bool WriteBlockFileLine(CFileBase* file, const char16_t* units, int32_t count);

// Empties the list, deleting every block; returns how many there were.
int32_t FreeBlockList(CLinkedList<CBlock*>& blocks);
void FreeBlock(CBlock*& block);
