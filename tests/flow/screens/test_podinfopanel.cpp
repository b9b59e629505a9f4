// The pod information panel's content: labels by the part's type, values as whole numbers or
// the fixed texts, the blank panel, the turrets' "None" pod size, and the fire group taking the
// place of the per-ship limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "componentdefs.h"
#include "hulldef.h"
#include "podinfopanel.h"
#include "turretdef.h"

namespace
{
// What one control shows: "#xxxxxxxx" for a string-table text, else the literal text.
std::string Shown(const CPodInfo& info, int32_t index)
{
    const CPodInfo::CEntry& entry = info.m_entries[static_cast<size_t>(index)];
    // Entries that are not string-table texts carry their shown value in m_literal, such as "30"
    // for a mass or the "..." and "." placeholders of unused controls.
    if (!entry.m_isText)
        return entry.m_literal;
    // Sixteen bytes hold the "#", eight hex digits and the terminator with room to spare.
    char text[16];
    // %08X pads to eight upper-case digits, so the description id 0x12345678 that Part sets comes
    // out as "#12345678".
    std::snprintf(text, sizeof text, "#%08X", entry.m_textId);
    return text;
}

// The panel's thirteen controls in one line, separated by "|".
std::string Panel(const CPodInfo& info)
{
    std::string line;
    // The bar goes before every control but the first, so thirteen controls give twelve separators
    // and no trailing one.
    for (int32_t i = 0; i < CPodInfo::kControls; ++i)
        line += (i != 0 ? "|" : "") + Shown(info, i);
    return line;
}

// Builds a part of any definition type with just the fields all kinds share; energy defaults to 0,
// which the cargo case still shows as "0" while the generator and battery show no energy line.
template <class Def> std::unique_ptr<Def> Part(uint32_t mass, PodShape shape, int32_t energy = 0)
{
    auto def = std::make_unique<Def>();
    def->m_mass = mass;
    def->m_podShape = shape;
    def->m_energyRequirement = energy;
    // A recognisable id that every filled panel shows in its first control as "#12345678".
    def->m_descriptionText = 0x12345678;
    return def;
}
} // namespace

TEST(PodInfoPanel, EachKindShowsItsFigures)
{
    auto engine = Part<CEngineDef>(30, POD_SHAPE_TWO_HORIZ, 12);
    engine->m_massDampingRated = 400;
    engine->m_thrust = 900;
    auto generator = Part<CGeneratorDef>(25, POD_SHAPE_ONE);
    generator->m_outputPerSec = 40;
    auto battery = Part<CBatteryDef>(10, POD_SHAPE_TWO_VERT);
    // Fractional figures are cut, not rounded: 150.9 shows as "150" and 7.99 as "7".
    battery->m_maxEnergy = 150.9f;
    battery->m_chargeRateSec = 7.99f;
    auto shield = Part<CShieldDef>(20, POD_SHAPE_TWO_BY_TWO, 5);
    // Cut like the battery's figures: 3.5 shows as "3".
    shield->m_maxChargeRateSec = 3.5f;
    auto gun = Part<CProjectileGunDef>(12, POD_SHAPE_ONE, 4);
    auto missile = Part<CMissileDef>(14, POD_SHAPE_ONE, 2);
    missile->m_ammo = 8;
    auto bomb = Part<CBombDef>(16, POD_SHAPE_ONE, 1);
    bomb->m_ammo = 6;
    auto drone = Part<CDroneDef>(18, POD_SHAPE_ONE, 3);
    auto cargo = Part<CCargoDef>(9, POD_SHAPE_ONE);
    // The hull shows only its description, the mass label and the mass; every later control holds
    // a placeholder.
    auto hull = Part<CHullDef>(200, POD_SHAPE_NONE);
    auto cannon = Part<CStationWeaponDef>(50, POD_SHAPE_ONE, 6);

    const struct
    {
        const char* m_name;
        int32_t m_type;
        const CComponentDef* m_def;
        const char* m_panel;
    } cases[] = {
        {"engine", 1, engine.get(),
         "#12345678|#89000001|30|#60000002|2x1|#97000003|12|#C6000001|400|#1D000000|900|#A0000001|1"},
        {"generator", 2, generator.get(),
         "#12345678|#89000001|25|#60000002|1|#25000004|40|#A0000001|1|...|.|...|."},
        {"battery", 3, battery.get(),
         "#12345678|#89000001|10|#60000002|1x2|#F0000002|150|#0F000006|7|...|.|...|."},
        {"shield", 9, shield.get(),
         "#12345678|#89000001|20|#60000002|2x2|#97000003|5|#99000002|3|#A0000001|1|...|."},
        {"gun", 4, gun.get(),
         "#12345678|#89000001|12|#60000002|1|#97000003|4|#14000003|#BF000005|#92000002|#56000003|...|."},
        {"missile", 5, missile.get(),
         "#12345678|#89000001|14|#60000002|1|#97000003|2|#14000003|8|#92000002|#AB000003|...|."},
        {"bomb", 10, bomb.get(),
         "#12345678|#89000001|16|#60000002|1|#97000003|1|#14000003|6|#92000002|#AB000003|#A0000001|4"},
        {"drone", 12, drone.get(),
         "#12345678|#89000001|18|#60000002|1|#97000003|3|#A0000001|2|#14000003|#BF000005|...|."},
        {"cargo", 17, cargo.get(),
         "#12345678|#89000001|9|#60000002|1|#97000003|0|#6F000002|25|...|.|...|."},
        {"hull", 7, hull.get(), "#12345678|#89000001|200|...|.|...|.|...|.|...|.|...|."},
        {"station cannon", 11, cannon.get(), "#12345678|#89000001|50|#60000002|#BF000005|...|.|...|.|...|.|...|."},
    };
    // Each definition goes with its own type number, which picks the labels; false and 0 are
    // passed in every case here.
    for (const auto& c : cases)
        EXPECT_EQ(Panel(DescribePod(c.m_type, c.m_def, false, 0)), c.m_panel) << c.m_name;
}

TEST(PodInfoPanel, ABlankPanelShowsPlaceholdersButATurretKeepsItsPodSize)
{
    auto gun = Part<CProjectileGunDef>(12, POD_SHAPE_ONE, 4);
    auto vacuum = Part<CStationVacDef>(50, POD_SHAPE_ONE);
    const std::string blank = "...|...|.|...|.|...|.|...|.|...|.|...|.";
    // Type 0 blanks the panel even with a real definition, so even the description is gone.
    EXPECT_EQ(Panel(DescribePod(0, gun.get(), false, 0)), blank);
    // With the third argument true and a nonzero fourth, a gun's panel is blanked as well.
    EXPECT_EQ(Panel(DescribePod(4, gun.get(), true, 1)), blank);
    // A null definition blanks the panel whatever the type.
    EXPECT_EQ(Panel(DescribePod(4, nullptr, false, 0)), blank);
    // Type 18 with the third argument true keeps control 4's text id amid the placeholders.
    EXPECT_EQ(Panel(DescribePod(18, vacuum.get(), true, 0)), "...|...|.|...|#BF000005|...|.|...|.|...|.|...|.");
}

TEST(PodInfoPanel, TheFireGroupTakesThePlaceOfTheLimit)
{
    auto gun = Part<CProjectileGunDef>(12, POD_SHAPE_ONE, 4);
    auto bomb = Part<CBombDef>(16, POD_SHAPE_ONE, 1);
    // A nonzero fourth argument puts the fire-group label in control 11 and that number in control
    // 12, where with 0 the gun shows placeholders and the bomb a figure of its own.
    const CPodInfo first = DescribePod(4, gun.get(), false, 1);
    EXPECT_EQ(Shown(first, 11), "#F9000004");
    EXPECT_EQ(Shown(first, 12), "1");
    const CPodInfo second = DescribePod(10, bomb.get(), false, 2);
    EXPECT_EQ(Shown(second, 11), "#F9000004");
    EXPECT_EQ(Shown(second, 12), "2");
}
