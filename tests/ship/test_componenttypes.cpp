// The names of component types and pod shapes as the data files spell them.
#include <gtest/gtest.h>

#include "componenttypes.h"

namespace
{
// Prefix matching accepts "HULLS", "WEAPON_LASERS" and "STATION_VACUUM". Lowercase, "WEAPON", the
// too-short "HUL", empty text and null all fail.
TEST(ComponentTypes, NamesAreReadByTheirStart)
{
    // The first name of the list that the text starts with wins, case-sensitively.
    const struct
    {
        const char* text;
        bool found;
        ComponentType type;
    } cases[] = {
        {"HULL", true, COMPONENT_HULL},
        {"HULLS", true, COMPONENT_HULL},
        {"NONE", true, COMPONENT_NONE},
        {"ENGINE", true, COMPONENT_ENGINE},
        {"WEAPON_PROJECTILE_GUN", true, COMPONENT_WEAPON_PROJECTILE_GUN},
        {"WEAPON_LASERS", true, COMPONENT_WEAPON_LASER},
        {"AMMO_BOMB", true, COMPONENT_AMMO_BOMB},
        {"AMMO_MISSILE", true, COMPONENT_AMMO_MISSILE},
        {"ANY_WEAPON", true, COMPONENT_ANY_WEAPON},
        {"STATION_VACUUM", true, COMPONENT_STATION_VAC},
        {"GRAVITY_BEAM", true, COMPONENT_GRAVITY_BEAM},
        {"engine", false, COMPONENT_NONE},
        {"WEAPON", false, COMPONENT_NONE},
        {"HUL", false, COMPONENT_NONE},
        {"", false, COMPONENT_NONE},
        {nullptr, false, COMPONENT_NONE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        // The output starts as CARGO so the test can show that a failed lookup leaves it
        // untouched.
        ComponentType type = COMPONENT_CARGO;
        EXPECT_EQ(ComponentTypeFromName(c.text, type), c.found);
        if (c.found)
            EXPECT_EQ(type, c.type);
        else
            EXPECT_EQ(type, COMPONENT_CARGO);
    }
}

TEST(ComponentTypes, EveryNameReadsBackAsItsType)
{
    // Because the first matching prefix wins, a clean round trip for each type also proves that no
    // earlier-listed name is a prefix of a later one.
    for (int32_t type = 0; type < kNumComponentTypes; ++type)
    {
        const char* name = ComponentTypeName(type);
        ASSERT_NE(name, nullptr);
        ComponentType read = COMPONENT_NONE;
        EXPECT_TRUE(ComponentTypeFromName(name, read)) << name;
        EXPECT_EQ(read, type) << name;
    }
    // ComponentTypeName gives null outside 0 to kNumComponentTypes - 1.
    EXPECT_EQ(ComponentTypeName(-1), nullptr);
    EXPECT_EQ(ComponentTypeName(kNumComponentTypes), nullptr);
}

TEST(ComponentTypes, WeaponTypes)
{
    // The loop runs from -1 to kNumComponentTypes inclusive, so both out-of-range values must also
    // read as non-weapons.
    const int32_t weapons[] = {4, 5, 6, 10, 12, 13, 14};
    for (int32_t type = -1; type <= kNumComponentTypes; ++type)
    {
        bool weapon = false;
        for (int32_t w : weapons)
            weapon = weapon || w == type;
        EXPECT_EQ(IsWeaponType(type), weapon) << type;
    }
}

TEST(ComponentTypes, PodShapes)
{
    const struct
    {
        const char* text;
        bool found;
        PodShape shape;
    } cases[] = {
        {"POD_NONE", true, POD_SHAPE_NONE},   {"ONE", true, POD_SHAPE_ONE},
        {"TWO_HORIZ", true, POD_SHAPE_TWO_HORIZ}, {"TWO_VERT", true, POD_SHAPE_TWO_VERT},
        {"TWO_BY_TWO", true, POD_SHAPE_TWO_BY_TWO}, {"ONES", true, POD_SHAPE_ONE},
        {"one", false, POD_SHAPE_NONE},       {"TWO", false, POD_SHAPE_NONE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The shape starts as TWO_VERT so a failed lookup can be seen to leave it unchanged.
        // "ONES" matches ONE by its start, while "TWO" and lowercase "one" fail.
        PodShape shape = POD_SHAPE_TWO_VERT;
        EXPECT_EQ(PodShapeFromName(c.text, shape), c.found);
        EXPECT_EQ(shape, c.found ? c.shape : POD_SHAPE_TWO_VERT);
    }
}
} // namespace
