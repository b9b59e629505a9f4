// Part definitions as the component file gives them: the factory's reading of type texts, the
// keys of each kind, and the data errors that end the program.
#include "shipfixture.h"

#include "componentdefs.h"
#include "dataerrorcases.h"
#include "hulldef.h"
#include "turretdef.h"

namespace
{
using ComponentDefTest = CShipTest;

// Returns a category's definition only when it holds exactly one. A test expecting a single part
// therefore gets null, and fails its ASSERT_NE, when the loader made none or several.
const CComponentDef* Only(const CComponentLibrary& library, ComponentType type)
{
    const CComponentCategory* category = library.GetCategory(type);
    return category != nullptr && category->GetCount() == 1 ? category->GetItem(0) : nullptr;
}

// Dereferences every GetCategory result, so it relies on the library having a category for each
// type below kNumComponentTypes.
int32_t CountAll(const CComponentLibrary& library)
{
    int32_t count = 0;
    for (int32_t type = 0; type < kNumComponentTypes; ++type)
        count += library.GetCategory(type)->GetCount();
    return count;
}

TEST_F(ComponentDefTest, TheFactoryReadsTypeTextsByTheirStart)
{
    // Compare lengths differ from the name table: any weapon text starting "WEAPO" that no
    // earlier weapon matched is a laser, and GRAVITY_BEAM must be exact.
    const struct
    {
        const char* text;
        // The expected category, or -1 when the loader should create nothing from the text.
        int32_t category; // -1: ignored
    } cases[] = {
        {"WEAPON_FLAK", COMPONENT_WEAPON_LASER},
        {"WEAPON_LASER", COMPONENT_WEAPON_LASER},
        {"WEAPON_PROJECTILE_GUNS", COMPONENT_WEAPON_PROJECTILE_GUN},
        {"WEAPON_MISSILE", COMPONENT_WEAPON_MISSILE},
        {"WEAPON_PINBEAM", COMPONENT_WEAPON_PINBEAM},
        {"GRAVITY_BEAM", COMPONENT_GRAVITY_BEAM},
        {"GRAVITY_BEAMS", -1},
        {"BOMBER", COMPONENT_BOMB},
        {"DRONES", COMPONENT_DRONE},
        {"STATION_VACUUM", COMPONENT_STATION_VAC},
        {"AMMO_BOMB", COMPONENT_AMMO_BOMB},
        {"AMMO_MISSILE", COMPONENT_AMMO_MISSILE},
        {"CARGO", COMPONENT_CARGO},
        {"engine", -1},
        {"ANY_WEAPON", -1},
        {"NONE", -1},
    };
    // Each text is loaded as one part with the keys its expected category requires; the library
    // must then hold that one definition, with the right type and ident.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The type's own required keys come from the category the text should land in.
        const std::string required =
            c.category >= 0 ? RequiredKeys(ComponentTypeName(c.category)) : std::string();
        const auto library = LoadParts(Part(c.text, "thing", required));
        if (c.category < 0)
        {
            // Nothing was created in any category. GRAVITY_BEAMS, lower-case engine, ANY_WEAPON
            // and NONE all show the text matched no type.
            EXPECT_EQ(CountAll(*library), 0);
            continue;
        }
        EXPECT_EQ(CountAll(*library), 1);
        const CComponentDef* def = Only(*library, static_cast<ComponentType>(c.category));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->GetType(), c.category);
        EXPECT_EQ(def->m_ident, "thing");
    }
}

TEST_F(ComponentDefTest, BlockNamesMatchInAnyCaseAndOthersAreIgnored)
{
    std::string text = MinimalPart("GENERATOR", "first");
    // MinimalPart's text starts with its 14-character block name, SHIP_COMPONENT; writing it in
    // lower case shows the name is matched in any case.
    text.replace(0, 14, "ship_component");
    // An OTHER block in between adds nothing, even with a type line. The second part after it is
    // still read, so the category keeps file order.
    text += "OTHER\r\n{\r\n\ttype\tGENERATOR\r\n}\r\n" + MinimalPart("GENERATOR", "second");
    const auto library = LoadParts(text);
    const CComponentCategory* generators = library->GetCategory(COMPONENT_GENERATOR);
    ASSERT_EQ(generators->GetCount(), 2);
    EXPECT_EQ(generators->GetItem(0)->m_ident, "first");
    EXPECT_EQ(generators->GetItem(1)->m_ident, "second");
}

TEST_F(ComponentDefTest, BaseKeys)
{
    // Part's fourth argument is the pod shape text; the other values checked come from the
    // fixture's standard part.
    const auto library = LoadParts(Part("CARGO", "hold", "", "TWO_BY_TWO"));
    const CComponentDef* def = Only(*library, COMPONENT_CARGO);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_mass, 10u);
    EXPECT_EQ(def->m_health, 20u);
    EXPECT_EQ(def->m_podShape, POD_SHAPE_TWO_BY_TWO);
    EXPECT_EQ(def->m_iconFrame, 3);
    // Ammo -1 and energy requirement 0 are what this cargo part gets with neither key given.
    EXPECT_EQ(def->m_ammo, -1);
    EXPECT_EQ(def->m_energyRequirement, 0);
    EXPECT_FLOAT_EQ(def->m_cost.x, 1.0f);
    EXPECT_FLOAT_EQ(def->m_cost.z, 3.0f);
    EXPECT_EQ(def->m_description, "A part for the tests.");
    // The display name and description are handles looked up in the fixture's string table,
    // compared as handles rather than text.
    StringHandle name = 0;
    StringHandle description = 0;
    ASSERT_TRUE(m_strings.FindString(u"PART_NAME", name));
    ASSERT_TRUE(m_strings.FindString(u"PART_DESC", description));
    EXPECT_EQ(def->m_displayName, name);
    EXPECT_EQ(def->m_descriptionText, description);
}

// 1 and 48 characters are the accepted ends; an empty ident and one of 49 characters are data
// errors below.
TEST_F(ComponentDefTest, IdentsOfOneToFortyEightCharactersAreAccepted)
{
    const std::string longest(48, 'i');
    const auto library = LoadParts(MinimalPart("BATTERY", "b") + MinimalPart("BATTERY", longest));
    const CComponentCategory* batteries = library->GetCategory(COMPONENT_BATTERY);
    ASSERT_EQ(batteries->GetCount(), 2);
    EXPECT_EQ(batteries->GetItem(1)->m_ident, longest);
}

TEST_F(ComponentDefTest, ALongDescriptionIsCut)
{
    // 256 characters is as long as a value can be; the definition keeps 255.
    const std::string description(256, 'd');
    std::string text = MinimalPart("CARGO", "hold");
    // 21 is the length of "A part for the tests.", so the whole standard description is replaced
    // by the 256 characters.
    text.replace(text.find("A part for the tests."), 21, description);
    const auto library = LoadParts(text);
    const CComponentDef* def = Only(*library, COMPONENT_CARGO);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_description, description.substr(0, 255));
    EXPECT_TRUE(Logged("description of hold is cut"));
}

TEST_F(ComponentDefTest, EngineKeys)
{
    // Optional keys go on top of the engine's required ones. "-3, 1" reads as x -3 and y 1, while
    // the sprite offset, not given, stays at zero.
    const auto library = LoadParts(Part("ENGINE", "drive",
                                        RequiredKeys("ENGINE") + "\tengineEffect\tflame\r\n"
                                                                 "\tengineEffectOffset\t-3, 1\r\n"));
    const auto* engine = static_cast<const CEngineDef*>(Only(*library, COMPONENT_ENGINE));
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->m_thrust, 100);
    EXPECT_FLOAT_EQ(engine->m_inertialDampening, 0.9f);
    EXPECT_EQ(engine->m_energyRequirement, 40);
    EXPECT_EQ(engine->m_massDampingRated, 100);
    EXPECT_EQ(engine->m_velocityLimit, 200);
    EXPECT_EQ(engine->m_engineEffect, "flame");
    EXPECT_EQ(engine->m_engineEffectOffset, CVector2(-3.0f, 1.0f));
    EXPECT_EQ(engine->m_engineSpriteOffset, CVector2(0.0f, 0.0f));
    // The frame size and count come from the block; without a sprite manager there is no sheet.
    EXPECT_EQ(engine->m_engineSprite.m_width, 8);
    EXPECT_EQ(engine->m_engineSprite.m_height, 8);
    EXPECT_EQ(engine->m_engineSprite.m_frameCount, 1);
    EXPECT_FALSE(engine->m_engineSprite.HasSheet());
}

TEST_F(ComponentDefTest, HullSlots)
{
    // "internal" is internal only for a value starting with YES in capitals; an internal
    // slot's launch offset is not read.
    std::string own = "\tgridSize\t4, 1\r\n\tnumPods\t4\r\n\tdeathEffect\tboom\r\n\tcollisionContactEffect\t\r\n"
                      "\tbodySprite\r\n\t{\r\n\t\twidth\t24\r\n\t\tspriteFile\tdata/ships/hull.spr\r\n\t}\r\n"
                      "\tcollision\r\n\t{\r\n\t\tnumObj\t2\r\n"
                      "\t\tshape0\r\n\t\t{\r\n\t\t\ttype\trootCircle\r\n\t\t\tradius\t30\r\n\t\t\toffset\t0, 0\r\n\t\t}\r\n"
                      "\t\tshape1\r\n\t\t{\r\n\t\t\ttype\tcircle\r\n\t\t\tradius\t5\r\n\t\t\toffset\t4, 0\r\n\t\t}\r\n"
                      "\t}\r\n";
    // Paired by index with expectInternal: YES and YESSIR make an internal slot, yes and NO do
    // not.
    const char* const internal[] = {"YES", "yes", "YESSIR", "NO"};
    for (int i = 0; i < 4; ++i)
    {
        // Every slot is written with launchOffset 5, 6. Slot 1 excludes CARGO, slot 3 takes only
        // ANY_WEAPON, and the rest say NONE.
        own += "\tpod" + std::to_string(i) + "\r\n\t{\r\n\t\tpos\t" + std::to_string(i) + ", 0\r\n\t\tinternal\t" +
               internal[i] + "\r\n\t\texclude\t" + (i == 1 ? "CARGO" : "NONE") + "\r\n\t\tspecific\t" +
               (i == 3 ? "ANY_WEAPON" : "NONE") + "\r\n\t\tlaunchOffset\t5, 6\r\n\t}\r\n";
    }
    const auto library = LoadParts(Part("HULL", "hull", own, "POD_NONE"));
    const auto* hull = static_cast<const CHullDef*>(Only(*library, COMPONENT_HULL));
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(hull->GetNumSlots(), 4);
    EXPECT_EQ(hull->m_gridSize, CVector2(4.0f, 1.0f));
    EXPECT_EQ(hull->m_deathEffect, "boom");
    // A key with an empty value is kept as an empty string.
    EXPECT_EQ(hull->m_collisionContactEffect, "");
    const bool expectInternal[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(internal[i]);
        const CHullSlot& slot = hull->m_slots[i];
        EXPECT_EQ(slot.m_position, CVector2(static_cast<float>(i), 0.0f));
        EXPECT_EQ(slot.m_internal, expectInternal[i]);
        // An internal slot's launch offset stays at zero even though 5, 6 was written.
        EXPECT_EQ(slot.m_launchOffset, expectInternal[i] ? CVector2(0.0f, 0.0f) : CVector2(5.0f, 6.0f));
    }
    EXPECT_EQ(hull->m_slots[1].m_exclude, COMPONENT_CARGO);
    EXPECT_EQ(hull->m_slots[3].m_specific, COMPONENT_ANY_WEAPON);
    EXPECT_EQ(hull->m_bodySprite.m_width, 24);
    // The collision block's shapes, root circle first.
    ASSERT_NE(hull->m_pCollision, nullptr);
    EXPECT_TRUE(hull->m_pCollision->IsRoot());
    // The root shape comes from the rootCircle entry, so it is a circle and the cast can read its
    // radius of 30.
    const auto* root = static_cast<const CCollisionCircle*>(hull->m_pCollision.get());
    EXPECT_FLOAT_EQ(root->GetRadius(), 30.0f);
    // The second shape follows through GetNext with offset 4, 0, and it ends the chain.
    const CCollisionShape* circle = hull->m_pCollision->GetNext();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetOffset(), CVector2(4.0f, 0.0f));
    EXPECT_EQ(circle->GetNext(), nullptr);
}

TEST_F(ComponentDefTest, AHullHoldsAtMostThirtyFiveSlots)
{
    std::vector<CSlotSpec> slots;
    // Forty slots in rows of ten: slot i sits at (i % 10, i / 10).
    for (int i = 0; i < 40; ++i)
        slots.push_back({i % 10, i / 10, false});
    const auto library = LoadParts(Hull("huge", slots));
    const auto* hull = static_cast<const CHullDef*>(Only(*library, COMPONENT_HULL));
    ASSERT_NE(hull, nullptr);
    // Loading keeps the first kMaxSlots slots and logs the total. The last slot kept, index 34, is
    // at (34 % 10, 34 / 10) = (4, 3).
    EXPECT_EQ(hull->GetNumSlots(), CHullDef::kMaxSlots);
    EXPECT_EQ(hull->m_slots[34].m_position, CVector2(4.0f, 3.0f));
    EXPECT_TRUE(Logged("hull huge has 40 pod slots"));
}

TEST_F(ComponentDefTest, OptionalKeysAndTheirDefaults)
{
    // One library holds parts of many kinds; each category is read back in file order.
    const auto library = LoadParts(
        Part("GRAVITY_BEAM", "plain") + Part("GRAVITY_BEAM", "noFalse", "\tnoGemCollision\tfalse\r\n") +
        Part("GRAVITY_BEAM", "noTrue", "\tnoGemCollision\ttrue\r\n\tradius\t80\r\n") +
        Part("DRONE", "unlimited", RequiredKeys("DRONE")) +
        Part("DRONE", "empty", RequiredKeys("DRONE") + "\tammo\t0\r\n") +
        Part("BOMB", "mine", "\tenergyRequirement\t50\r\n\tammo\t4\r\n") +
        Part("STATION_VAC", "vac", RequiredKeys("STATION_VAC")) +
        Part("STATION_WEAPON", "gun", RequiredKeys("STATION_WEAPON") + "\tdockingPortMountIdx\t2\r\n") +
        Part("AMMO_MISSILE", "noAmmo") + Part("AMMO_BOMB", "mines", "\tammo\t6\r\n") +
        Part("BATTERY", "battery", "\tmaxEnergy\t150\r\n\tchargeRateSec\t25\r\n"));

    const CComponentCategory* beams = library->GetCategory(COMPONENT_GRAVITY_BEAM);
    ASSERT_EQ(beams->GetCount(), 3);
    // Gem collision stays on both with no key and with noGemCollision false; only true turns it
    // off.
    EXPECT_TRUE(static_cast<const CGravityBeamDef*>(beams->GetItem(0))->m_gemCollision);
    EXPECT_TRUE(static_cast<const CGravityBeamDef*>(beams->GetItem(1))->m_gemCollision);
    const auto* noTrue = static_cast<const CGravityBeamDef*>(beams->GetItem(2));
    EXPECT_FALSE(noTrue->m_gemCollision);
    EXPECT_FLOAT_EQ(noTrue->m_radius, 80.0f);
    // With no sound key, the suck sound is the class default at volume 0.75.
    EXPECT_STREQ(noTrue->m_suckSound.GetName(), CGravityBeamDef::kSuckSound);
    EXPECT_FLOAT_EQ(noTrue->m_suckSound.GetVolume(), 0.75f);

    const CComponentCategory* drones = library->GetCategory(COMPONENT_DRONE);
    ASSERT_EQ(drones->GetCount(), 2);
    const auto* unlimited = static_cast<const CDroneDef*>(drones->GetItem(0));
    // No ammo key means an unlimited supply: hasAmmo false and ammo -1. An explicit 0 is a real,
    // empty supply, so hasAmmo is true.
    EXPECT_FALSE(unlimited->m_hasAmmo);
    EXPECT_EQ(unlimited->m_ammo, -1);
    const auto* empty = static_cast<const CDroneDef*>(drones->GetItem(1));
    EXPECT_TRUE(empty->m_hasAmmo);
    EXPECT_EQ(empty->m_ammo, 0);

    const CComponentDef* mine = Only(*library, COMPONENT_BOMB);
    ASSERT_NE(mine, nullptr);
    // The bomb was given energyRequirement 50 yet keeps 0, while its ammo of 4 is read.
    EXPECT_EQ(mine->m_energyRequirement, 0);
    EXPECT_EQ(mine->m_ammo, 4);

    const auto* vac = static_cast<const CTurretDef*>(Only(*library, COMPONENT_STATION_VAC));
    ASSERT_NE(vac, nullptr);
    // Docking port indices are -1 when absent; the station weapon reads its given mount index of
    // 2.
    EXPECT_EQ(vac->m_dockingPortMountIdx, -1);
    EXPECT_EQ(vac->m_dockingPortAnimIdx, -1);
    EXPECT_EQ(vac->m_sprite.m_frameCount, 1);
    const auto* gun = static_cast<const CTurretDef*>(Only(*library, COMPONENT_STATION_WEAPON));
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->m_dockingPortMountIdx, 2);

    // For ammo parts, missing ammo reads as -1 and given ammo is kept as written.
    EXPECT_EQ(Only(*library, COMPONENT_AMMO_MISSILE)->m_ammo, -1);
    EXPECT_EQ(Only(*library, COMPONENT_AMMO_BOMB)->m_ammo, 6);
    const auto* battery = static_cast<const CBatteryDef*>(Only(*library, COMPONENT_BATTERY));
    ASSERT_NE(battery, nullptr);
    EXPECT_FLOAT_EQ(battery->m_maxEnergy, 150.0f);
    EXPECT_FLOAT_EQ(battery->m_chargeRateSec, 25.0f);
}

// Each case is the game's own data missing what a definition needs: the program ends with the
// data-error exit code, naming the file, the definition and the key.
TEST_F(ComponentDefTest, BrokenDefinitionsAreFatalDataErrors)
{
    // Both helpers change only the first occurrence, and return the text unchanged when the piece
    // is not found.
    auto without = [](std::string text, const std::string& line) {
        const size_t at = text.find(line);
        return at == std::string::npos ? text : text.erase(at, line.size());
    };
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string generator = MinimalPart("GENERATOR", "cell");
    const std::string engine = RequiredKeys("ENGINE");
    // The cases pin these limits: a 49-character ident fails where 48 passed above. A weapon
    // effect name fails already at 48 characters, and a turret arc from -90 to 90, half a turn, is
    // refused.
    const std::vector<CDataErrorCase> cases = {
        {"ident of 49 characters", MinimalPart("BATTERY", std::string(49, 'i')), "SHIP_COMPONENT: no usable \"ident\""},
        {"empty ident", MinimalPart("BATTERY", ""), "SHIP_COMPONENT: no usable \"ident\""},
        {"no type", without(generator, "\ttype\tGENERATOR\r\n"), "SHIP_COMPONENT: no usable \"type\""},
        {"no mass", without(generator, "\tmass\t10\r\n"), "cell: no usable \"mass\""},
        {"unknown shape", Part("BATTERY", "b", "", "THREE"), "b: no usable \"podRequirements\""},
        {"display id not in the table", replace(Part("CARGO", "c"), "PART_NAME", "NOWHERE"),
         "c: no usable \"displayidstring\""},
        {"generator without output", Part("GENERATOR", "g"), "g: no usable \"outputPerSec\""},
        {"engine without its sprite", Part("ENGINE", "e", without(engine, "\tengineSprite\r\n")),
         "e: no usable \"engineSprite\""},
        {"sprite without a file", Part("ENGINE", "e", without(engine, "\t\tspriteFile\tdata/ships/test.spr\r\n")),
         "e engineSprite: no usable \"spriteFile\""},
        {"drone without its sprite", Part("DRONE", "d"), "d: no usable \"bodySprite\""},
        {"turret without its sprite", Part("STATION_WEAPON", "t"), "t: no usable \"sprite\""},
        {"turret arc of half a turn or more", Part("STATION_VAC", "v", RequiredKeys("STATION_VAC") + "\tfireAngleMinMax\t-90, 90\r\n"),
         "v: no usable \"fireAngleMinMax\""},
        {"effect name of 48 characters", Part("WEAPON_LASER", "l", "\tweaponEffect\t" + std::string(48, 'e') + "\r\n"),
         "l: no usable \"weaponEffect\""},
        {"hull slot missing", without(Hull("h", {{0, 0, false}, {1, 0, false}}), "\tpod1\r\n"), "h: no usable \"pod1\""},
        {"hull slot with an unknown type", replace(Hull("h", {{0, 0, false}}), "exclude\tNONE", "exclude\tWARP"),
         "h pod0: no usable \"exclude\""},
        {"hull collision without a root circle", replace(Hull("h", {{0, 0, false}}), "rootCircle", "circle"),
         "collision shapes without a \"rootCircle\""},
    };
    // Each case runs this step: a fresh library creates one definition from the case's block,
    // checked against the file name given first.
    ExpectDataErrors("data/components.txt", cases, [](const CBlock& block) {
        CComponentLibrary library;
        library.CreateComponentDef(block);
    });
}
} // namespace
