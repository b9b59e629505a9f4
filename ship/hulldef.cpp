/*
 * Reads a hull definition: the shared component fields, then the grid size, the pod slot count,
 * the death and contact effects, the body sprite and collision shapes, and finally one "podN"
 * block for each slot.
 */
#include "hulldef.h"

#include <cstdio>
#include <cstring>

#include "blocktree.h"
#include "dataerror.h"
#include "definitionreader.h"
#include "filelog.h"

void CHullDef::Parse(CDefinitionReader& reader)
{
    CComponentDef::Parse(reader);
    reader.RequireVector2("gridSize", m_gridSize);
    uint32_t numPods = 0;
    reader.RequireUInt("numPods", numPods);
    // An oversized count is logged and clamped, so for 40 slots only pod0 to pod34 are read and
    // the rest are never looked at.
    if (numPods > static_cast<uint32_t>(kMaxSlots))
    {
        LogFileMessage("%s: hull %s has %u pod slots; only the first %d are used", GetCurrentDataFile(),
                       m_ident.c_str(), numPods, kMaxSlots);
        numPods = kMaxSlots;
    }
    reader.RequireName("deathEffect", m_deathEffect);
    reader.RequireName("collisionContactEffect", m_collisionContactEffect);
    // Sized before the loop so that m_slots[i] is valid for every index read below.
    m_slots.assign(numPods, CHullSlot());
    reader.RequireSprite("bodySprite", m_bodySprite);
    m_pCollision = ReadCollisionShapes(reader.RequireBlock("collision"));

    for (uint32_t i = 0; i < numPods; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "pod%u", i);
        CDefinitionReader slotReader(reader.RequireBlock(name), reader, name);
        CHullSlot& slot = m_slots[i];
        slotReader.RequireVector2("pos", slot.m_position);
        std::string internal;
        slotReader.RequireText("internal", internal, CBlockValue::kMaxValue);
        // Only capitals make a slot internal: "yes" leaves it external.
        slot.m_internal = std::strncmp(internal.c_str(), "YES", 3) == 0;
        slot.m_exclude = slotReader.RequireComponentType("exclude");
        slot.m_specific = slotReader.RequireComponentType("specific");
        // The launch offset is optional and read only for external slots; internal slots keep its
        // default.
        if (!slot.m_internal)
            slotReader.ReadVector2("launchOffset", slot.m_launchOffset);
    }
}
