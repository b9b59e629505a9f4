/*
 * Finds and reads an object's definition block from block text that is already split into
 * top-level starts, either given directly or first loaded whole from a file.
 */
#include "objectdefinition.h"

#include <memory>

#include "blockfile.h"
#include "blocktree.h"
#include "dataerror.h"
#include "gameobject.h"
#include "textparse.h"

bool ReadObjectDefinition(CGameObject& object, const char16_t* name, const char16_t* text,
                          CLinkedList<const char16_t*>& blockStarts)
{
    if (text == nullptr)
        return false;
    const int32_t length = WideStrLen(name);
    // The loop ends in one of two ways: GetCurrent fails past the last start, or the first
    // matching block is handled.
    for (blockStarts.ResetCursor();; blockStarts.Next())
    {
        const char16_t* start = nullptr;
        if (!blockStarts.GetCurrent(start))
            return false;
        // Null starts are skipped.
        if (start == nullptr || WideStrNICmp(start, name, length) != 0)
            continue;
        CBlock* block = nullptr;
        // A block that does not parse reads nothing, and no later block is tried.
        if (!ParseBlock(start, block, "", 0, kBlockFileMaxNestLevel) || block == nullptr)
            return false;
        object.ReadProperties(*block);
        // The parsed block is freed once the object has read it.
        FreeBlock(block);
        return true;
    }
}

bool LoadObjectFile(CGameObject& object, const char* fileName)
{
    std::unique_ptr<char16_t[]> text;
    CLinkedList<const char16_t*> starts;
    // A null file name fails before anything is loaded.
    if (fileName == nullptr || !LoadBlockFileChunks(fileName, text, starts))
        return false;
    // Whatever the definition lacks is reported naming its file.
    const CDataFileScope scope(fileName);
    // The scope stays open for the whole of ReadDefinition. Its result is not passed on, so true
    // means only that the file was read.
    object.ReadDefinition(text.get(), starts);
    return true;
}
