#include "spritedef.h"

#include <cstring>

#include "blocktree.h"
#include "dataerror.h"

namespace
{
constexpr const char* kNoSheet = "dummy";

// Takes a sheet reference for a path; false (the handle untouched) when there is no sprite
// manager or the sheet cannot be loaded.
bool LoadSheet(const char* path, bool linearFilter, SpriteSheetHandle& handle)
{
    return g_pSpriteManager != nullptr && g_pSpriteManager->LoadDefinition(path, linearFilter, handle);
}
} // namespace

bool CSpriteDef::Load(const CBlock& block, bool linearFilter)
{
    int32_t value = 0;
    if (block.GetInt("width", value))
        m_width = static_cast<int16_t>(value);
    if (block.GetInt("height", value))
        m_height = static_cast<int16_t>(value);
    if (block.GetInt("numFrames", value))
        m_frameCount = static_cast<uint16_t>(value);
    Release();
    char path[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString("spriteFile", path, sizeof(path)))
        return false;
    if (std::strcmp(path, kNoSheet) == 0)
        return true;
    if (!AcceptDataFileName(path))
        return false;
    return LoadSheet(path, linearFilter, m_sheet);
}

bool CSpriteDef::LoadFile(const char* path, bool linearFilter)
{
    bool loaded = true;
    // No name (one the reader refused, say) is no sheet, as "dummy" is.
    if (path == nullptr || path[0] == '\0' || std::strcmp(path, kNoSheet) == 0)
    {
        Release();
    }
    else
    {
        SpriteSheetHandle sheet = -1;
        loaded = LoadSheet(path, linearFilter, sheet);
        if (loaded)
        {
            Release();
            m_sheet = sheet;
        }
    }
    int32_t count = -1;
    int32_t width = 0;
    int32_t height = 0;
    if (g_pSpriteManager != nullptr && m_sheet != -1)
    {
        count = g_pSpriteManager->GetFrameCount(m_sheet);
        g_pSpriteManager->GetFrameSize(m_sheet, width, height);
    }
    m_frameCount = static_cast<uint16_t>(count);
    m_width = static_cast<int16_t>(width);
    m_height = static_cast<int16_t>(height);
    return loaded;
}

void CSpriteDef::Release()
{
    if (m_sheet == -1)
        return;
    // A manager that has shut down took its sheets with it.
    if (g_pSpriteManager != nullptr)
        g_pSpriteManager->ReleaseDefinition(m_sheet);
    m_sheet = -1;
}
