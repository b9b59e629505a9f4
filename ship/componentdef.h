#pragma once
// The fixed description of one kind of ship part, read once from a SHIP_COMPONENT block of
// the level's component file and never changed afterwards. Each component type has its own
// definition class (componentdefs.h, hulldef.h, turretdef.h); this base holds what every
// part has: its ident, mass, health, shape on the hull grid, icon, price and texts.
// Definitions belong to their category in the component library; loadouts, runtime parts,
// the construction screens and station turrets read them through const pointers.
#include <cstdint>
#include <string>

#include "componenttypes.h"
#include "stringtable.h"
#include "vector3.h"

class CDefinitionReader;

class CComponentDef
{
public:
    // An ident holds 1 to 48 characters.
    static constexpr int32_t kMaxIdent = 48;
    static constexpr int32_t kMaxDescription = 255;

    virtual ~CComponentDef() = default;
    CComponentDef(const CComponentDef&) = delete;
    CComponentDef& operator=(const CComponentDef&) = delete;

    // Reads the base keys and then the class's own. A required value that is missing ends
    // the program; a definition never reports failure.
    virtual void Parse(CDefinitionReader& reader) = 0;

    ComponentType GetType() const { return m_type; }

    // The name by which designs and ships files refer to the definition.
    std::string m_ident;
    std::string m_description;
    uint32_t m_mass = 0;
    // Copied into every runtime part built from the definition.
    uint32_t m_health = 0;
    PodShape m_podShape = POD_SHAPE_NONE;
    int32_t m_iconFrame = 0;
    // -1 when the part carries no ammunition.
    int32_t m_ammo = -1;
    // The price in gems of the three kinds.
    CVector3 m_cost = CVector3(0.0f);
    // Energy per second the part draws while working (a shield's capacity).
    int32_t m_energyRequirement = 0;
    StringHandle m_displayName = 0;
    StringHandle m_descriptionText = 0;

protected:
    explicit CComponentDef(ComponentType type) : m_type(type) {}

private:
    ComponentType m_type;
};
