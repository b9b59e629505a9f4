#pragma once
// The definition of a hull: the construction grid a design is built on, the pod slots of that
// grid with what each takes and where its shots leave the ship, the hull's sprite and
// collision shapes, and its death and contact effects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collisionshape.h"
#include "componentdef.h"
#include "spritedef.h"
#include "vector2.h"

// One pod slot of a hull's grid.
struct CHullSlot
{
    // The slot's cell on the grid (whole numbers).
    CVector2 m_position;
    // Where shots of a weapon in an external slot leave the ship, from the ship's centre in
    // its own frame.
    CVector2 m_launchOffset;
    // The type the slot never takes, and the only type it takes (NONE: no restriction).
    ComponentType m_exclude = COMPONENT_NONE;
    ComponentType m_specific = COMPONENT_NONE;
    bool m_internal = false;
};

class CHullDef final : public CComponentDef
{
public:
    // A design holds at most 35 pods, so no hull has more slots.
    static constexpr int32_t kMaxSlots = 35;

    CHullDef() : CComponentDef(COMPONENT_HULL) {}
    void Parse(CDefinitionReader& reader) override;

    int32_t GetNumSlots() const { return static_cast<int32_t>(m_slots.size()); }

    // Columns and rows of the construction grid.
    CVector2 m_gridSize;
    std::vector<CHullSlot> m_slots;
    std::string m_deathEffect;
    std::string m_collisionContactEffect;
    CSpriteDef m_bodySprite;
    // The hull's collision shapes; the player ship flies a copy of the chain.
    std::unique_ptr<CCollisionShape> m_pCollision;
};
