#include "fighterbay.h"

#include <cstring>

#include "blockfile.h"
#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "objectmanager.h"

namespace
{
// Seconds past a day of rest are a day: the sum with the game time stays in range.
constexpr uint32_t kMaxRelaunchSeconds = 86400;
} // namespace

void CFighterBay::Load(const CBlock& block)
{
    block.GetUInt("maxFighters", m_fightersLeft);
    char text[CBlockValue::kMaxValue + 1] = {};
    if (block.GetString("fighterType", text, sizeof(text)))
    {
        if (std::strcmp(text, "ENEMY_DRONE") == 0)
            m_fighterKind = OBJECT_KIND_ENEMY_DRONE;
        else if (std::strcmp(text, "ENEMY_FIGHTER") == 0)
            m_fighterKind = OBJECT_KIND_ENEMY_FIGHTER;
    }
    uint32_t seconds = 0;
    if (block.GetUInt("launchDelayS", seconds))
        m_relaunchDelay = (seconds < kMaxRelaunchSeconds ? seconds : kMaxRelaunchSeconds) * 1000u;
    block.GetUInt("launchAmount", m_launchAmount);
    block.GetInt("drawPlaneOverride", m_drawPlaneOverride);

    char file[CBlockValue::kMaxValue + 1] = {};
    if (!block.GetString("fighterIniFile", file, sizeof(file)))
        return;
    m_pDefinition.reset();
    m_blockStarts.RemoveAll();
    m_definitionFile.clear();
    // A craft file outside the game's data is not read: the bay launches nothing.
    if (!AcceptDataFileName(file))
        return;
    if (!LoadBlockFileChunks(file, m_pDefinition, m_blockStarts))
    {
        m_pDefinition.reset();
        m_blockStarts.RemoveAll();
        if (g_pConsole != nullptr)
            g_pConsole->Print("%s: the fighter bay's craft file cannot be read; the bay launches nothing", file);
        return;
    }
    m_definitionFile = file;
}

CGameObject* CFighterBay::Launch()
{
    // A bay whose "fighterType" named no craft makes none.
    if (m_fightersLeft == 0 ||
        (m_fighterKind != OBJECT_KIND_ENEMY_DRONE && m_fighterKind != OBJECT_KIND_ENEMY_FIGHTER))
        return nullptr;
    int32_t slot = 0;
    while (slot < kSlotCount && m_launched[slot] != kNoObjectId)
        ++slot;
    CObjectManager* objects = GetGameContext().GetObjectManager();
    if (slot == kSlotCount || objects == nullptr)
        return nullptr;
    ObjectId id = kNoObjectId;
    CGameObject* craft = objects->CreateObject(m_fighterKind, id) ? FindGameObject(id) : nullptr;
    if (craft == nullptr)
        return nullptr;
    m_launched[slot] = id;
    if (m_pDefinition != nullptr)
    {
        // What the craft's file lacks is reported naming it.
        const CDataFileScope scope(m_definitionFile.c_str());
        craft->ReadDefinition(m_pDefinition.get(), m_blockStarts);
    }
    craft->SetActive(false);
    // Not part of what the node stores, and not an enemy left to clear.
    craft->GetHeader().m_zoneSkip = true;
    if (m_drawPlaneOverride != -1)
        craft->SetDrawPlane(static_cast<uint8_t>(m_drawPlaneOverride));
    --m_fightersLeft;
    return craft;
}

void CFighterBay::Reap()
{
    if (m_reapCursor >= kSlotCount - 1)
        m_reapCursor = 0;
    while (m_reapCursor < kSlotCount)
    {
        ObjectId& slot = m_launched[m_reapCursor++];
        if (slot == kNoObjectId)
            continue;
        if (FindGameObject(slot) == nullptr)
            slot = kNoObjectId;
        break;
    }
    if (m_fightersLeft == 0)
        m_empty = CountLaunched() == 0;
}

int32_t CFighterBay::CountLaunched() const
{
    int32_t count = 0;
    for (ObjectId id : m_launched)
        count += id != kNoObjectId ? 1 : 0;
    return count;
}
