// What the asteroid fuzz targets share: a game context with a 2048-wide world and an object
// manager for the asteroids they make, and definitions parsed from the text the targets write.
#pragma once

#include "blockfile.h"
#include "blocktree.h"
#include "gamecontext.h"
#include "objectmanager.h"
#include "textparse.h"

#include <cstdint>
#include <memory>
#include <string>

class CFieldContext final : public CNullGameContext
{
public:
    int32_t GetWorldWidth() override { return 2048; }
    CObjectManager* GetObjectManager() override { return &m_objects; }
    CObjectManager m_objects;
};

// The block the text holds, or none when it does not parse.
inline std::unique_ptr<CBlock> ParseFuzzBlockText(const std::string& text)
{
    std::u16string wide;
    for (char c : text)
        wide += WidenChar(c);
    const char16_t* position = wide.c_str();
    CBlock* block = nullptr;
    ParseBlock(position, block, "", 0, kBlockFileMaxNestLevel);
    return std::unique_ptr<CBlock>(block);
}
