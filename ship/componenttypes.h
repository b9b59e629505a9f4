#pragma once
// The two enumerations every part of the ship subsystem shares, with their names as the data
// files spell them: the component type (which is also the index of the type's category in the
// component library) and the pod shape, the cells a part covers on a hull's grid.
#include <cstdint>

enum ComponentType : int32_t
{
    COMPONENT_NONE = 0, // an empty pod
    COMPONENT_ENGINE = 1,
    COMPONENT_GENERATOR = 2,
    COMPONENT_BATTERY = 3,
    COMPONENT_WEAPON_PROJECTILE_GUN = 4,
    COMPONENT_WEAPON_MISSILE = 5,
    COMPONENT_ANY_WEAPON = 6, // only a hull slot's restriction
    COMPONENT_HULL = 7,
    COMPONENT_GRAVITY_BEAM = 8,
    COMPONENT_SHIELD = 9,
    COMPONENT_BOMB = 10,
    COMPONENT_STATION_WEAPON = 11,
    COMPONENT_DRONE = 12,
    COMPONENT_WEAPON_LASER = 13,
    COMPONENT_WEAPON_PINBEAM = 14,
    COMPONENT_AMMO_MISSILE = 15,
    COMPONENT_AMMO_BOMB = 16,
    COMPONENT_CARGO = 17,
    COMPONENT_STATION_VAC = 18,
};
constexpr int32_t kNumComponentTypes = 19;

enum PodShape : int32_t
{
    POD_SHAPE_NONE = 0,
    POD_SHAPE_ONE = 1,
    POD_SHAPE_TWO_HORIZ = 2,
    POD_SHAPE_TWO_VERT = 3,
    POD_SHAPE_TWO_BY_TWO = 4,
};

// The type whose name the text starts with (case-sensitive; the first name of the data
// files' list that matches wins, so "HULLS" is HULL). False when none matches: the readers
// of the game's own data then end the program, readers of files the player owns refuse the
// design.
bool ComponentTypeFromName(const char* text, ComponentType& out);
// The type's name as the files spell it; null outside 0 to 18.
const char* ComponentTypeName(int32_t type);

// The shape whose name the text starts with (case-sensitive); false when none matches.
bool PodShapeFromName(const char* text, PodShape& out);

// True for the types a weapon group can fire: projectile gun, missile, any weapon, bomb,
// drone, laser and pin beam. False outside 0 to 18.
bool IsWeaponType(int32_t type);

// Types a pod of a design can hold, an empty pod aside (not a hull, a hull slot's "any weapon" or the station's own
// parts): the ships file reader refuses the others, the loadout builds a runtime part for each.
bool IsPodType(ComponentType type);
