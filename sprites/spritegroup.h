// A set of render sprites drawn together after their layer's sheets, one draw each, with
// their shared corners welded so that tiles laid edge to edge show no cracks. The manager
// owns a group from CreateGroup to DeleteGroup.
#pragma once

#include "ptrlist.h"

#include <cstdint>

class CRenderSprite;

class CSpriteGroup
{
public:
    explicit CSpriteGroup(int32_t layer) : m_layer(layer) {}

    void AddSprite(CRenderSprite* sprite) { m_sprites.Add(sprite); }
    // Searched from the head: groups are small, and only their sprites pay for it.
    bool RemoveSprite(CRenderSprite* sprite)
    {
        if (!m_sprites.Find(sprite))
            return false;
        m_sprites.RemoveAtCursor();
        return true;
    }
    int32_t GetLayer() const { return m_layer; }
    CPtrList& GetSprites() { return m_sprites; }

    // The owner's own value (0 when made), for instance its id.
    int32_t m_userValue = 0;

private:
    int32_t m_layer;
    CPtrList m_sprites;
};
