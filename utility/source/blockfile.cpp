#include "blockfile.h"

#include "blocktree.h"
#include "diskfile.h"
#include "file.h"
#include "filelog.h"
#include "paths.h"
#include "textparse.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

bool g_scrambleBlockFiles = false;
uint16_t g_scrambleKey = kScrambleStartKey;

namespace
{

// The longest include path, terminator not counted.
constexpr int kMaxIncludePath = 255;

// One file being loaded: where its text lies, so a syntax error can be placed, and how
// its units map back to bytes of the file.
struct CLoadContext
{
    const char* m_pPath = nullptr;
    const char16_t* m_pText = nullptr;
    size_t m_textLength = 0;
    bool m_bWide = false;
    // The furthest place at which a block or value line failed to parse.
    size_t m_failureIndex = 0;
    bool m_bFailed = false;
    CLoadContext* m_pOuter = nullptr;
};

CLoadContext* g_pLoadContext = nullptr;

// Where blocks of one text failed to parse. A failed nested block is retried as a value line
// and parsing goes on from the next line, so without this record every failure is parsed
// again from each enclosing level: a few dozen unclosed "name {" lines took ages. A failure
// depends only on the place, unless the nesting limit took part; then it holds at that
// level and deeper.
struct CParseMemo
{
    struct SFailure
    {
        int m_nestLevel = 0;
        bool m_bCapped = false;
    };
    std::unordered_map<const char16_t*, SFailure> m_failures;
    // Counts the times the nesting limit stopped a block, so a failure knows whether it did.
    int m_capHits = 0;
};

CParseMemo* g_pParseMemo = nullptr;

// The files being loaded, outermost first, so that an include of one of them (a cycle)
// is refused.
std::vector<std::string> g_includeStack;

// Includes made by one outermost load. A broken file is parsed again from each enclosing level
// (see CParseMemo), and each pass reads its include lines again: a few dozen unclosed blocks
// around one include line read that file thousands of times. No data file of the game comes
// near the limit.
constexpr int kMaxIncludesPerLoad = 256;
int g_includesThisLoad = 0;
bool g_includeLimitLogged = false;

// An outermost load (no file is being loaded around it) starts its own count of includes.
void StartIncludeCount()
{
    if (!g_includeStack.empty())
        return;
    g_includesThisLoad = 0;
    g_includeLimitLogged = false;
}

void NoteParseFailure(const char16_t* position)
{
    CLoadContext* context = g_pLoadContext;
    if (context == nullptr || context->m_pText == nullptr)
        return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(context->m_pText);
    const uintptr_t at = reinterpret_cast<uintptr_t>(position);
    if (at < start || at > start + context->m_textLength * sizeof(char16_t))
        return;
    const size_t index = (at - start) / sizeof(char16_t);
    if (!context->m_bFailed || index > context->m_failureIndex)
        context->m_failureIndex = index;
    context->m_bFailed = true;
}

bool IsNameStart(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
           unit == u'_';
}

template <class Char>
bool StartsLineComment(const Char* p)
{
    return p[0] == '/' && p[1] == '/';
}

// The 8-bit and UTF-16 scanners under one name, so the splitting code serves both.
const char16_t* SkipSpace(const char16_t* p)
{
    return SkipWhitespaceW(p);
}
const char* SkipSpace(const char* p)
{
    return SkipWhitespace(p);
}
const char16_t* SkipToNextLine(const char16_t* p)
{
    return SkipLineW(p);
}
const char* SkipToNextLine(const char* p)
{
    return SkipLine(p);
}

template <class Char>
const Char* SkipBlockCommentT(const Char* position)
{
    if (position == nullptr || position[0] != '/' || position[1] != '*')
        return position;
    // The search starts at the opening star, so "/*/" is already a whole comment.
    const Char* p = position + 1;
    while (*p != 0)
    {
        if (p[0] == '*' && p[1] == '/')
            return p + 2;
        ++p;
    }
    return p;
}

template <class Char>
const Char* SkipBracesT(const Char* position)
{
    const Char* p = SkipSpace(position);
    if (*p == 0)
        return p;
    int depth = *p == '{' ? 1 : 0;
    ++p;
    p = SkipSpace(p);
    while (depth > 0 && *p != 0)
    {
        if (*p == '{')
            ++depth;
        else if (*p == '}')
            --depth;
        ++p;
    }
    if (depth > 0 || *p == 0)
        return p;
    // The unit right after the closing brace is passed over (in written files the CR).
    return p + 1;
}

template <class Char>
bool SplitTopBlocksT(const Char* text, CLinkedList<const Char*>& blockList)
{
    const Char* p = SkipSpace(text);
    while (*p != 0)
    {
        const Char* start = nullptr;
        const Char* brace = nullptr;
        if (*p == '{')
        {
            start = p;
            brace = p;
        }
        else if (StartsLineComment(p))
        {
            p = SkipSpace(SkipToNextLine(p));
            continue;
        }
        else
        {
            // A name line counts as a block start when the next line begins with "{".
            const Char* next = SkipSpace(SkipToNextLine(p));
            if (*next != '{')
            {
                p = next;
                continue;
            }
            start = p;
            brace = next;
        }
        blockList.AddTail(start);
        p = SkipSpace(SkipBracesT(brace));
    }
    return true;
}

// Reads a whole file from the disk or the archives. False for a file that cannot be
// opened or read, or that is larger than a block file may be; an empty file gives no bytes
// and true.
bool ReadFileBytes(const char* path, std::vector<uint8_t>& bytes, bool& inArchive)
{
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->Open("", path, FILE_READ))
        return false;
    inArchive = file->IsInArchive();
    const uint32_t size = file->GetSize();
    if (size > kMaxBlockFileBytes)
    {
        LogFileMessage("blockfile: %s is larger than the %u bytes a block file may hold; not read", path,
                       static_cast<unsigned>(kMaxBlockFileBytes));
        file->Close();
        return false;
    }
    bytes.resize(size);
    uint32_t got = 0;
    const bool ok = size == 0 || (file->Read(bytes.data(), size, &got) && got == size);
    file->Close();
    return ok;
}

enum class TextEnd
{
    // The whole-file loader: LF and a terminator after UTF-16, a terminator after 8-bit text.
    ForParsing,
    // The chunked loader: CR and a terminator after every encoding.
    ForChunks,
};

// Turns the bytes of a file (at least the two mark bytes) into terminated UTF-16 text.
std::vector<char16_t> DecodeText(const std::vector<uint8_t>& bytes, TextEnd end, bool& wide)
{
    std::vector<char16_t> text;
    const uint16_t mark = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    wide = mark == kBlockFileMarkUnicode || mark == kBlockFileMarkScrambled;
    if (wide)
    {
        // A lone last byte of an odd-sized body is not a unit and is dropped.
        const size_t units = (bytes.size() - 2) / 2;
        text.reserve(units + 2);
        uint16_t key = kScrambleStartKey;
        for (size_t i = 0; i < units; ++i)
        {
            char16_t unit = static_cast<char16_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));
            if (mark == kBlockFileMarkScrambled)
            {
                unit = static_cast<char16_t>(unit ^ key);
                ++key;
            }
            text.push_back(unit);
        }
        text.push_back(end == TextEnd::ForChunks ? u'\r' : u'\n');
    }
    else
    {
        // 8-bit text, the two mark bytes included, widened up to a zero byte.
        text.reserve(bytes.size() + 2);
        for (uint8_t byte : bytes)
        {
            if (byte == 0)
                break;
            text.push_back(WidenChar(static_cast<char>(byte)));
        }
        if (end == TextEnd::ForChunks)
            text.push_back(u'\r');
    }
    text.push_back(0);
    return text;
}

// A name that stands for one file however it is written, for finding include cycles.
std::string GetFileIdentity(const char* path, bool inArchive)
{
    if (!inArchive)
    {
        std::string resolved;
        if (ResolvePath(path, resolved))
        {
            std::string real;
            if (GetCanonicalPath(resolved.c_str(), real))
                return "disk:" + real;
        }
    }
    std::string name = NormalisePathSeparators(path);
    if (!name.empty() && name[0] == '/')
        name.erase(0, 1);
    for (char& c : name)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return "archive:" + name;
}

void ReportSyntaxError(const CLoadContext& context, const char16_t* stop)
{
    size_t index = static_cast<size_t>(stop - context.m_pText);
    if (context.m_bFailed && context.m_failureIndex > index)
        index = context.m_failureIndex;
    size_t line = 1;
    for (size_t i = 0; i < index; ++i)
    {
        if (context.m_pText[i] == u'\n')
            ++line;
    }
    const size_t offset = context.m_bWide ? 2 + 2 * index : index;
    LogFileMessage("blockfile: syntax error in %s at line %zu (byte offset %zu); the rest of the file is ignored",
                   context.m_pPath, line, offset);
}

// Brings the blocks of an included file in as children of the block.
void IncludeBlocks(const char* includePath, CBlock* block, int nestLevel, int maxNestLevel)
{
    // Includes are taken relative to the working folder; a path that could leave it (an
    // absolute path or one through "..") is refused, since player files include too.
    if (!IsContainedRelativePath(includePath))
    {
        LogFileMessage("blockfile: include of \"%s\" refused: only relative paths without \"..\" are allowed",
                       includePath);
        return;
    }
    // The included blocks become children at the next level, so they get what remains of
    // the nesting allowance; that also bounds how deep includes can go.
    const int remaining = maxNestLevel - nestLevel - 1;
    if (remaining < 0)
    {
        LogFileMessage("blockfile: include of \"%s\" refused: blocks nest deeper than %d levels", includePath,
                       maxNestLevel);
        return;
    }
    if (g_includesThisLoad >= kMaxIncludesPerLoad)
    {
        if (!g_includeLimitLogged)
            LogFileMessage("blockfile: include of \"%s\" refused: one load may include at most %d files", includePath,
                           kMaxIncludesPerLoad);
        g_includeLimitLogged = true;
        return;
    }
    ++g_includesThisLoad;
    CLinkedList<CBlock*> includedBlocks;
    if (!LoadBlockFileList(includePath, includedBlocks, remaining))
        return;
    while (includedBlocks.GetCount() > 0)
    {
        CBlock* included = includedBlocks.RemoveHead();
        if (block->AddChild(included))
            block->CountParsedBlock();
        else
            delete included;
    }
}

bool ParseBlockAt(const char16_t*& position, CBlock*& block, const char* folder, int nestLevel, int maxNestLevel);

} // namespace

const char16_t* SkipBlockComment(const char16_t* position)
{
    return SkipBlockCommentT(position);
}

const char* SkipBlockCommentA(const char* position)
{
    return SkipBlockCommentT(position);
}

const char16_t* SkipBraces(const char16_t* position)
{
    return SkipBracesT(position);
}

const char* SkipBracesA(const char* position)
{
    return SkipBracesT(position);
}

bool SplitTopBlocks(const char16_t* text, CLinkedList<const char16_t*>& blockList)
{
    return text == nullptr || SplitTopBlocksT(text, blockList);
}

bool SplitTopBlocksA(const char* text, CLinkedList<const char*>& blockList)
{
    return text == nullptr || SplitTopBlocksT(text, blockList);
}

bool ParseValueLine(const char16_t* position, CBlockValue*& value)
{
    value = nullptr;
    if (position == nullptr)
        return false;
    const char16_t* p = SkipWhitespaceW(position);
    if (!IsNameStart(*p) && *p != u'#')
    {
        NoteParseFailure(p);
        return false;
    }
    const int32_t nameLength = GetTokenLengthW(p);
    if (nameLength > CBlockNode::kMaxName)
    {
        NoteParseFailure(p);
        return false;
    }
    std::unique_ptr<CBlockValue> line(new (std::nothrow) CBlockValue());
    if (!line)
        return false;
    line->SetName(p, nameLength);

    p = SkipBlanksW(FindTokenEndW(p));
    if (*p != u'\r' && *p != u'\n')
    {
        const int32_t valueLength = GetLineLengthW(p);
        if (valueLength > CBlockValue::kMaxValue)
        {
            NoteParseFailure(p);
            return false;
        }
        line->SetValue(p, valueLength);
    }
    value = line.release();
    return true;
}

namespace
{

// Sets opened once the block's "{" has been read.
bool ParseBlockBody(const char16_t*& position, CBlock*& block, const char* folder, int nestLevel, int maxNestLevel,
                    bool& opened);

bool ParseBlockAt(const char16_t*& position, CBlock*& block, const char* folder, int nestLevel, int maxNestLevel)
{
    block = nullptr;
    CParseMemo& memo = *g_pParseMemo;
    const char16_t* start = SkipWhitespaceW(position);
    const auto known = memo.m_failures.find(start);
    if (known != memo.m_failures.end() && (!known->second.m_bCapped || nestLevel >= known->second.m_nestLevel))
    {
        if (known->second.m_bCapped)
            ++memo.m_capHits;
        return false;
    }
    const int capHitsBefore = memo.m_capHits;
    bool opened = false;
    if (ParseBlockBody(position, block, folder, nestLevel, maxNestLevel, opened))
        return true;
    // Only a block that failed past its "{" is worth remembering; every value line fails
    // as a block at once, and remembering those would cost more than trying them again.
    if (!opened)
        return false;
    CParseMemo::SFailure& failure = memo.m_failures[start];
    failure.m_nestLevel = nestLevel;
    failure.m_bCapped = memo.m_capHits != capHitsBefore;
    return false;
}

bool ParseBlockBody(const char16_t*& position, CBlock*& block, const char* folder, int nestLevel, int maxNestLevel,
                    bool& opened)
{
    const char16_t* p = SkipWhitespaceW(position);
    // Without a cap, a file of nothing but "{" would recurse until the stack ran out.
    if (nestLevel > maxNestLevel)
    {
        ++g_pParseMemo->m_capHits;
        NoteParseFailure(p);
        return false;
    }

    if (p[0] == u'/' && p[1] == u'*')
        p = SkipWhitespaceW(SkipBlockComment(p));
    const char16_t* name = p;
    int32_t nameLength = 0;
    if (IsNameStart(*p))
    {
        nameLength = GetTokenLengthW(p);
        if (nameLength > CBlockNode::kMaxName)
        {
            NoteParseFailure(p);
            return false;
        }
        p += nameLength;
    }
    p = SkipWhitespaceW(p);
    if (*p != u'{')
    {
        NoteParseFailure(p);
        return false;
    }
    ++p;
    opened = true;
    // Made only now: most lines tried as a block are value lines and fail above.
    std::unique_ptr<CBlock> newBlock(new (std::nothrow) CBlock());
    if (!newBlock)
        return false;
    if (nameLength > 0)
        newBlock->SetName(name, nameLength);

    for (;;)
    {
        p = SkipWhitespaceW(p);
        if (*p == u'}')
        {
            position = SkipWhitespaceW(p + 1);
            block = newBlock.release();
            return true;
        }
        if (*p == u'#')
        {
            CBlockValue* includeLine = nullptr;
            if (WideStrNICmp(p, u"#include", 8) == 0 && ParseValueLine(p, includeLine))
            {
                std::unique_ptr<CBlockValue> owned(includeLine);
                char16_t trimmed[CBlockValue::kMaxValue + 1];
                ParseString(trimmed, includeLine->GetValue());
                if (WideStrLen(trimmed) > kMaxIncludePath)
                {
                    LogFileMessage("blockfile: include path longer than %d characters refused", kMaxIncludePath);
                }
                else
                {
                    char includeFileName[kMaxIncludePath + 1];
                    WideToAscii(trimmed, includeFileName, kMaxIncludePath + 1);
                    includeFileName[kMaxIncludePath] = '\0';
                    IncludeBlocks(includeFileName, newBlock.get(), nestLevel, maxNestLevel);
                }
            }
            p = SkipLineW(p);
            continue;
        }

        CBlock* child = nullptr;
        if (ParseBlockAt(p, child, folder, nestLevel + 1, maxNestLevel))
        {
            if (!newBlock->AddChild(child))
            {
                delete child;
                return false;
            }
            newBlock->CountParsedBlock();
            continue;
        }
        CBlockValue* value = nullptr;
        if (!ParseValueLine(p, value))
            return false;
        if (!newBlock->AddChild(value))
        {
            delete value;
            return false;
        }
        newBlock->CountParsedValue();
        p = SkipLineW(p);
    }
}

} // namespace

bool ParseBlock(const char16_t*& position, CBlock*& block, const char* folder, int nestLevel, int maxNestLevel)
{
    block = nullptr;
    if (position == nullptr)
        return false;
    // A caller parsing a chunk on its own gets a record of failures for this call only.
    CParseMemo localMemo;
    CParseMemo* const outerMemo = g_pParseMemo;
    if (outerMemo == nullptr)
    {
        g_pParseMemo = &localMemo;
        StartIncludeCount();
    }
    const bool parsed = ParseBlockAt(position, block, folder != nullptr ? folder : "", nestLevel, maxNestLevel);
    g_pParseMemo = outerMemo;
    return parsed;
}

bool LoadBlockFileList(const char* path, CLinkedList<CBlock*>& blocks, int maxNestLevel, bool* readToEnd)
{
    if (readToEnd != nullptr)
        *readToEnd = false;
    if (path == nullptr || *path == '\0')
        return false;
    StartIncludeCount();
    std::vector<uint8_t> bytes;
    bool inArchive = false;
    if (!ReadFileBytes(path, bytes, inArchive))
        return false;
    if (bytes.empty())
    {
        if (readToEnd != nullptr)
            *readToEnd = true;
        return true;
    }
    if (bytes.size() < 2)
        return false;

    const std::string identity = GetFileIdentity(path, inArchive);
    for (const std::string& loading : g_includeStack)
    {
        if (loading == identity)
        {
            LogFileMessage("blockfile: %s includes itself (directly or through other files); include ignored", path);
            return false;
        }
    }

    CLoadContext context;
    const std::vector<char16_t> text = DecodeText(bytes, TextEnd::ForParsing, context.m_bWide);
    context.m_pPath = path;
    context.m_pText = text.data();
    context.m_textLength = text.size();
    context.m_pOuter = g_pLoadContext;
    g_pLoadContext = &context;
    g_includeStack.push_back(identity);
    // The record of failures belongs to this text alone: an included file has its own.
    CParseMemo memo;
    CParseMemo* const outerMemo = g_pParseMemo;
    g_pParseMemo = &memo;

    const char16_t* position = text.data();
    CBlock* block = nullptr;
    while (ParseBlock(position, block, "", 0, maxNestLevel))
    {
        if (!blocks.AddTail(block))
        {
            delete block;
            break;
        }
    }
    const char16_t* rest = SkipWhitespaceW(position);
    if (*rest != 0)
        ReportSyntaxError(context, rest);
    else if (readToEnd != nullptr)
        *readToEnd = true;

    g_pParseMemo = outerMemo;
    g_includeStack.pop_back();
    g_pLoadContext = context.m_pOuter;
    return true;
}

bool LoadBlockFile(const char* path, CBlock*& block, int maxNestLevel, bool* readToEnd)
{
    CLinkedList<CBlock*> blocks;
    if (!LoadBlockFileList(path, blocks, maxNestLevel, readToEnd) || blocks.GetCount() == 0)
    {
        FreeBlockList(blocks);
        return false;
    }
    block = blocks.RemoveHead();
    FreeBlockList(blocks);
    return true;
}

bool LoadBlockFileChunks(const char* path, std::unique_ptr<char16_t[]>& text, CLinkedList<const char16_t*>& blockList)
{
    if (path == nullptr || *path == '\0')
        return false;
    StartIncludeCount();
    std::vector<uint8_t> bytes;
    bool inArchive = false;
    if (!ReadFileBytes(path, bytes, inArchive) || bytes.size() < 2)
        return false;
    bool wide = false;
    const std::vector<char16_t> decoded = DecodeText(bytes, TextEnd::ForChunks, wide);
    std::unique_ptr<char16_t[]> buffer(new (std::nothrow) char16_t[decoded.size()]);
    if (!buffer)
        return false;
    std::memcpy(buffer.get(), decoded.data(), decoded.size() * sizeof(char16_t));
    SplitTopBlocks(buffer.get(), blockList);
    text = std::move(buffer);
    return true;
}

bool LoadBlockFileChunksA(const char* path, std::unique_ptr<char[]>& text, CLinkedList<const char*>& blockList)
{
    if (path == nullptr || *path == '\0')
        return false;
    StartIncludeCount();
    std::vector<uint8_t> bytes;
    bool inArchive = false;
    if (!ReadFileBytes(path, bytes, inArchive) || bytes.size() < 2)
        return false;
    const uint16_t mark = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    std::string narrow;
    if (mark == kBlockFileMarkUnicode || mark == kBlockFileMarkScrambled)
    {
        bool wide = false;
        const std::vector<char16_t> decoded = DecodeText(bytes, TextEnd::ForChunks, wide);
        for (char16_t unit : decoded)
        {
            if (unit == 0)
                break;
            narrow += NarrowUnit(unit);
        }
    }
    else
    {
        for (uint8_t byte : bytes)
        {
            if (byte == 0)
                break;
            narrow += static_cast<char>(byte);
        }
        narrow += '\r';
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[narrow.size() + 1]);
    if (!buffer)
        return false;
    std::memcpy(buffer.get(), narrow.c_str(), narrow.size() + 1);
    SplitTopBlocksA(buffer.get(), blockList);
    text = std::move(buffer);
    return true;
}

bool WriteBlockFileLine(CFileBase* file, const char16_t* units, int32_t count)
{
    if (file == nullptr || units == nullptr || count < 0)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2);
    for (int32_t i = 0; i < count; ++i)
    {
        uint16_t unit = units[i];
        if (g_scrambleBlockFiles)
        {
            unit = static_cast<uint16_t>(unit ^ g_scrambleKey);
            ++g_scrambleKey;
        }
        bytes[2 * i] = static_cast<uint8_t>(unit);
        bytes[2 * i + 1] = static_cast<uint8_t>(unit >> 8);
    }
    uint32_t written = 0;
    return file->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written) && written == bytes.size();
}

namespace
{

// The mark and the blocks, each scrambled when the switch is on.
template <class ForEachBlock>
bool WriteBlocks(CFileBase& file, bool useTabs, ForEachBlock forEachBlock)
{
    g_scrambleKey = kScrambleStartKey;
    return file.WriteShort(g_scrambleBlockFiles ? kBlockFileMarkScrambled : kBlockFileMarkUnicode) &&
           forEachBlock([&](const CBlock* block) { return block != nullptr && block->Write(&file, 0, useTabs); });
}

// Writes the blocks through a temporary file that replaces the old file only when every
// write succeeded and the file is one the readers take: the game never writes a file it would
// refuse at its next start.
template <class ForEachBlock>
bool SaveBlocks(const char* path, bool useTabs, ForEachBlock forEachBlock)
{
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || path == nullptr || !file->OpenPath(path, FILE_WRITE | FILE_SAFE_REPLACE))
        return false;
    bool ok = WriteBlocks(*file, useTabs, forEachBlock);
    if (ok && file->GetSize() > kMaxBlockFileBytes)
    {
        LogFileMessage("blockfile: %s would be larger than the %u bytes a block file may hold; not written",
                       path, static_cast<unsigned>(kMaxBlockFileBytes));
        ok = false;
    }
    if (!ok)
        file->AbortWrite();
    const bool closed = file->Close();
    return ok && closed;
}

} // namespace

bool SaveBlockFile(const char* path, CLinkedList<CBlock*>& blocks, bool useTabs)
{
    return SaveBlocks(path, useTabs,
                      [&](auto writeBlock) { return blocks.ForEach([&](CBlock* block) { return writeBlock(block); }); });
}

bool WriteBlockFile(CFileBase& file, CLinkedList<CBlock*>& blocks, bool useTabs)
{
    return WriteBlocks(file, useTabs,
                       [&](auto writeBlock) { return blocks.ForEach([&](CBlock* block) { return writeBlock(block); }); });
}

bool SaveBlock(const char* path, const CBlock* block, bool useTabs)
{
    return SaveBlocks(path, useTabs, [&](auto writeBlock) { return writeBlock(block); });
}

int32_t FreeBlockList(CLinkedList<CBlock*>& blocks)
{
    int32_t count = 0;
    while (blocks.GetCount() > 0)
    {
        delete blocks.RemoveHead();
        ++count;
    }
    return count;
}

void FreeBlock(CBlock*& block)
{
    delete block;
    block = nullptr;
}

bool HoldsBlockNamed(const char* path, const char16_t* name)
{
    if (name == nullptr)
        return false;
    int32_t length = 0;
    while (name[length] != 0)
        ++length;
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    if (!LoadBlockFileChunks(path, text, starts))
        return false;
    bool found = false;
    starts.ResetCursor();
    const char16_t* start = nullptr;
    for (; !found && starts.GetCurrent(start); starts.Next())
        found = WideStrNICmp(start, name, length) == 0;
    return found;
}
