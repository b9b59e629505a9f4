/*
 * Maps the type and pod shape names of the data files to their enumerations and back, and
 * classifies types for weapon groups and design pods. Name lookups go through FindPrefix, which
 * walks a table in order and takes the first entry that the text starts with. kTypeNames turns a
 * type back into its spelling by indexing on the enumeration value.
 */
#include "componenttypes.h"

#include <cstring>


namespace
{
// One name of a lookup table and the enumeration value it stands for.
struct CNamePrefix
{
    const char* m_name;
    int32_t m_value;
};

// The order is the data files' own: a text is taken as the first name it starts with, which
// is why NONE comes after HULL and AMMO_BOMB before AMMO_MISSILE.
const CNamePrefix kTypePrefixes[] = {
    {"ENGINE", COMPONENT_ENGINE},
    {"GENERATOR", COMPONENT_GENERATOR},
    {"BATTERY", COMPONENT_BATTERY},
    {"WEAPON_PROJECTILE_GUN", COMPONENT_WEAPON_PROJECTILE_GUN},
    {"WEAPON_MISSILE", COMPONENT_WEAPON_MISSILE},
    {"ANY_WEAPON", COMPONENT_ANY_WEAPON},
    {"HULL", COMPONENT_HULL},
    {"NONE", COMPONENT_NONE},
    {"GRAVITY_BEAM", COMPONENT_GRAVITY_BEAM},
    {"SHIELD", COMPONENT_SHIELD},
    {"BOMB", COMPONENT_BOMB},
    {"STATION_WEAPON", COMPONENT_STATION_WEAPON},
    {"DRONE", COMPONENT_DRONE},
    {"WEAPON_LASER", COMPONENT_WEAPON_LASER},
    {"WEAPON_PINBEAM", COMPONENT_WEAPON_PINBEAM},
    {"AMMO_BOMB", COMPONENT_AMMO_BOMB},
    {"AMMO_MISSILE", COMPONENT_AMMO_MISSILE},
    {"CARGO", COMPONENT_CARGO},
    {"STATION_VAC", COMPONENT_STATION_VAC},
};

// Shape names, searched in this order by PodShapeFromName.
const CNamePrefix kShapePrefixes[] = {
    {"POD_NONE", POD_SHAPE_NONE},      {"ONE", POD_SHAPE_ONE},
    {"TWO_HORIZ", POD_SHAPE_TWO_HORIZ}, {"TWO_VERT", POD_SHAPE_TWO_VERT},
    {"TWO_BY_TWO", POD_SHAPE_TWO_BY_TWO},
};

// Indexed by ComponentType.
const char* const kTypeNames[kNumComponentTypes] = {
    "NONE",       "ENGINE",         "GENERATOR", "BATTERY",        "WEAPON_PROJECTILE_GUN",
    "WEAPON_MISSILE", "ANY_WEAPON", "HULL",      "GRAVITY_BEAM",   "SHIELD",
    "BOMB",       "STATION_WEAPON", "DRONE",     "WEAPON_LASER",   "WEAPON_PINBEAM",
    "AMMO_MISSILE", "AMMO_BOMB",    "CARGO",     "STATION_VAC",
};

// Compares only as many characters as the table name has, so any text that merely begins with a
// name matches it. For example, "ENGINE_MK2" gives COMPONENT_ENGINE. Null text, or text that
// starts with no name, gives false and leaves out untouched.
template <size_t N>
bool FindPrefix(const CNamePrefix (&prefixes)[N], const char* text, int32_t& out)
{
    if (text == nullptr)
        return false;
    for (const CNamePrefix& prefix : prefixes)
    {
        if (std::strncmp(text, prefix.m_name, std::strlen(prefix.m_name)) == 0)
        {
            out = prefix.m_value;
            return true;
        }
    }
    return false;
}
} // namespace

bool ComponentTypeFromName(const char* text, ComponentType& out)
{
    int32_t value = 0;
    // On a failed lookup, out keeps whatever value the caller gave it.
    if (!FindPrefix(kTypePrefixes, text, value))
        return false;
    out = static_cast<ComponentType>(value);
    return true;
}

const char* ComponentTypeName(int32_t type)
{
    // Range check first: kTypeNames has exactly kNumComponentTypes entries.
    if (type < 0 || type >= kNumComponentTypes)
        return nullptr;
    return kTypeNames[type];
}

bool PodShapeFromName(const char* text, PodShape& out)
{
    int32_t value = 0;
    if (!FindPrefix(kShapePrefixes, text, value))
        return false;
    out = static_cast<PodShape>(value);
    return true;
}

bool IsWeaponType(int32_t type)
{
    switch (type)
    {
    // These seven types are weapons; every other value, including any number outside the
    // enumeration, falls to default.
    case COMPONENT_WEAPON_PROJECTILE_GUN:
    case COMPONENT_WEAPON_MISSILE:
    case COMPONENT_ANY_WEAPON:
    case COMPONENT_BOMB:
    case COMPONENT_DRONE:
    case COMPONENT_WEAPON_LASER:
    case COMPONENT_WEAPON_PINBEAM:
        return true;
    default:
        return false;
    }
}

bool IsPodType(ComponentType type)
{
    // Of types 1 to 18 this leaves fourteen: every one except ANY_WEAPON, HULL, STATION_WEAPON and
    // STATION_VAC. COMPONENT_NONE (0) is excluded too.
    return type > COMPONENT_NONE && type < kNumComponentTypes && type != COMPONENT_ANY_WEAPON &&
           type != COMPONENT_HULL && type != COMPONENT_STATION_WEAPON && type != COMPONENT_STATION_VAC;
}
