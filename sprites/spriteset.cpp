/*
 * Fills a sprite set from a data block: first the definitions, each read from its own numbered
 * block, then the instances, created in groups. Each group block names one definition and says how
 * many consecutive instances use it. Instances keep pointers into the definition array, so the
 * definitions must be allocated and loaded before any instance is made.
 */
#include "spriteset.h"

#include "blocktree.h"
#include "datablocks.h"
#include "gameobject.h"

void CSpriteSet::Load(const CBlock& block, CGameObject* owner)
{
    // Instances are dropped before definitions because they point into them. Resetting both first
    // means a set loaded twice never keeps stale counts or old instances.
    m_instances.reset();
    m_instanceCount = 0;
    m_defs.reset();
    m_defCount = 0;

    // Every definition needs a block of its own; every instance a render sprite of the pool.
    const int32_t defCount = ReadCount(block, "numSpriteDefs", block.GetNumChildren());
    if (defCount > 0)
    {
        m_defs = std::make_unique<CSpriteDef[]>(static_cast<size_t>(defCount));
        m_defCount = defCount;
        for (int32_t i = 0; i < defCount; ++i)
            m_defs[i].Load(RequireNumberedBlock(block, "def", i), true);
    }

    const int32_t instanceCount = ReadCount(block, "numSprites", CSpriteManager::kNumRenderSprites);
    const int32_t layerOffset = owner != nullptr ? owner->GetHeader().m_drawPlane : 0;
    if (instanceCount <= 0)
        return;
    m_instances = std::make_unique<CSpriteInstance[]>(static_cast<size_t>(instanceCount));
    m_instanceCount = instanceCount;
    // first moves on by each group's count, so group blocks are keyed by their first instance. For
    // example, numSprites 5 with sinst0 numInsts 2 and sinst2 numInsts 3 fills instances 0–1 and
    // then 2–4.
    for (int32_t first = 0; first < instanceCount;)
    {
        const CBlock& group = RequireNumberedBlock(block, "sinst", first);
        int32_t def = 0;
        group.GetInt("defIdx", def);
        // A group without "numInsts" covers one instance.
        int32_t count = 1;
        group.GetInt("numInsts", count);
        if (def < 0 || def >= m_defCount)
            EndWithSpriteDataError("\"sinst%d\": \"defIdx\" %d names no definition (%d)", static_cast<int>(first),
                                   static_cast<int>(def), static_cast<int>(m_defCount));
        // The upper bound keeps first + count inside the instance array, so the inner loop never
        // writes past it.
        if (count < 1 || count > instanceCount - first)
            EndWithSpriteDataError("\"sinst%d\": \"numInsts\" %d does not fit the %d of \"numSprites\"",
                                   static_cast<int>(first), static_cast<int>(count),
                                   static_cast<int>(instanceCount));
        for (int32_t k = first; k < first + count; ++k)
            m_instances[k].Load(group, &m_defs[def], layerOffset);
        first += count;
    }
}
