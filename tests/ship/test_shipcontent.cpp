// The game's own ship content as the build puts it into the data folder: the component file
// with its 19 categories, the ships files, and the texts they name in the built string table.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <vector>
#include <string>

#include "blockfile.h"
#include "shipfixture.h"
#include "componentdefs.h"
#include "componentlibrary.h"
#include "hulldef.h"
#include "stringtable.h"
#include "tempfolder.h"
#include "turretdef.h"

namespace
{
const std::string kDataFolder = ORBITFALL_DATA_DIR;

class ShipContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_strings.Load((kDataFolder + "/Orbitfall_Strings.tbl").c_str()));
        m_strings.SetLanguage(0);
        m_pOldStrings = g_pStringTable;
        g_pStringTable = &m_strings;
        m_library.LoadComponents((kDataFolder + "/components.txt").c_str());
    }
    void TearDown() override { g_pStringTable = m_pOldStrings; }

    std::string Text(StringHandle handle) const
    {
        const CWideString* text = nullptr;
        if (!m_strings.GetString(handle, text) || text->GetLength() < 2)
            return "";
        std::string narrow(text->GetLength(), '\0');
        text->ToAscii(narrow.data());
        return narrow.c_str();
    }

    CStringTableSet m_strings;
    CStringTableSet* m_pOldStrings = nullptr;
    CComponentLibrary m_library;
};

TEST_F(ShipContentTest, EveryCategoryIsNamedAndEveryPodTypeHasAPart)
{
    for (int32_t type = 0; type < kNumComponentTypes; ++type)
    {
        const CComponentCategory* category = m_library.GetCategory(type);
        SCOPED_TRACE(ComponentTypeName(type));
        EXPECT_EQ(category->GetName(), ComponentTypeName(type));
        EXPECT_NE(Text(category->GetDisplayText()), "");
        const bool holdsNone = type == COMPONENT_NONE || type == COMPONENT_ANY_WEAPON;
        EXPECT_EQ(category->GetCount() == 0, holdsNone);
    }
    EXPECT_EQ(m_library.GetCategory(COMPONENT_HULL)->GetCount(), 5);
    EXPECT_EQ(m_library.GetCategory(COMPONENT_HULL)->GetItem(0)->m_ident, "escapePod");
    EXPECT_EQ(m_library.GetCategory(COMPONENT_GRAVITY_BEAM)->GetItem(0)->m_ident, "tractorBeam");
}

TEST_F(ShipContentTest, EveryPartHasItsTextsAndSprites)
{
    std::set<std::string> names;
    for (int32_t type = 0; type < kNumComponentTypes; ++type)
    {
        const CComponentCategory* category = m_library.GetCategory(type);
        for (int32_t i = 0; i < category->GetCount(); ++i)
        {
            const CComponentDef* def = category->GetItem(i);
            SCOPED_TRACE(def->m_ident);
            EXPECT_NE(Text(def->m_displayName), "");
            EXPECT_NE(Text(def->m_descriptionText), "");
            EXPECT_TRUE(names.insert(Text(def->m_displayName)).second) << "two parts share a name";
            // The frame size and count the sprite blocks give.
            const CSpriteDef* sprite = nullptr;
            if (type == COMPONENT_HULL)
                sprite = &static_cast<const CHullDef*>(def)->m_bodySprite;
            else if (type == COMPONENT_ENGINE)
                sprite = &static_cast<const CEngineDef*>(def)->m_engineSprite;
            else if (type == COMPONENT_STATION_WEAPON || type == COMPONENT_STATION_VAC)
                sprite = &static_cast<const CTurretDef*>(def)->m_sprite;
            if (sprite != nullptr)
            {
                EXPECT_GT(sprite->m_width, 0);
                EXPECT_GT(sprite->m_height, 0);
                EXPECT_GT(sprite->m_frameCount, 0);
            }
            if (type == COMPONENT_HULL)
            {
                EXPECT_NE(static_cast<const CHullDef*>(def)->m_pCollision, nullptr);
            }
        }
    }
}

// The rules the construction screen places parts by: every cell a pod covers is a hull slot
// that no other pod covers, that the slot's exclude and specific types allow, an engine's left
// column is external, and a weapon on an internal slot is the left cell of a two-cell weapon.
void ExpectBuildable(const CShipConfig& config)
{
    const CHullDef* hull = config.GetHullDef();
    ASSERT_NE(hull, nullptr);
    std::set<std::pair<int, int>> covered;
    for (int32_t i = 0; i < config.m_numPods; ++i)
    {
        const CShipConfigPod& pod = config.m_pods[i];
        const CComponentDef* def = config.GetPodDef(i);
        if (pod.m_type == COMPONENT_NONE)
            continue;
        ASSERT_NE(def, nullptr);
        const int width = def->m_podShape == POD_SHAPE_TWO_HORIZ || def->m_podShape == POD_SHAPE_TWO_BY_TWO ? 2 : 1;
        const int height = def->m_podShape == POD_SHAPE_TWO_VERT || def->m_podShape == POD_SHAPE_TWO_BY_TWO ? 2 : 1;
        const bool weapon = IsWeaponType(pod.m_type) && pod.m_type != COMPONENT_DRONE && pod.m_type != COMPONENT_BOMB;
        for (int dy = 0; dy < height; ++dy)
        {
            for (int dx = 0; dx < width; ++dx)
            {
                const int x = static_cast<int>(pod.m_topLeft.x) + dx;
                const int y = static_cast<int>(pod.m_topLeft.y) + dy;
                SCOPED_TRACE(def->m_ident + " at " + std::to_string(x) + ", " + std::to_string(y));
                const CHullSlot* slot = nullptr;
                for (const CHullSlot& s : hull->m_slots)
                {
                    if (s.m_position == CVector2(static_cast<float>(x), static_cast<float>(y)))
                        slot = &s;
                }
                ASSERT_NE(slot, nullptr);
                EXPECT_TRUE(covered.insert({x, y}).second);
                EXPECT_NE(slot->m_exclude, pod.m_type);
                if (slot->m_specific != COMPONENT_NONE)
                {
                    EXPECT_TRUE(weapon ? slot->m_specific == COMPONENT_ANY_WEAPON : slot->m_specific == pod.m_type);
                }
                if (pod.m_type == COMPONENT_ENGINE && dx == 0)
                {
                    EXPECT_FALSE(slot->m_internal);
                }
                if (weapon && slot->m_internal)
                {
                    EXPECT_TRUE(def->m_podShape == POD_SHAPE_TWO_HORIZ && dx == 0);
                }
            }
        }
    }
}

TEST_F(ShipContentTest, TheShipsFilesHoldBuildableDesignsThatFly)
{
    const struct
    {
        const char* file;
        int32_t designs;
    } files[] = {{"playerShips.txt", 2}, {"quickShip.txt", 2}, {"survivalShips.txt", 8}};
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.file);
        CComponentLibrary library;
        library.LoadComponents((kDataFolder + "/components.txt").c_str());
        library.LoadShipConfigs((kDataFolder + "/" + f.file).c_str());
        EXPECT_EQ(library.GetNumShipConfigs(), f.designs);
        for (int32_t slot = 0; slot < f.designs; ++slot)
        {
            const CShipConfig* config = library.GetShipConfig(slot);
            ASSERT_NE(config, nullptr) << slot;
            SCOPED_TRACE(config->m_ident);
            EXPECT_EQ(config->m_storageSlot, slot);
            ExpectBuildable(*config);
            bool armed = false;
            bool mobile = false;
            CheckShipConfig(library, slot, armed, mobile);
            EXPECT_TRUE(mobile);
            // Slot 0 is the escape pod; every other ship can mine.
            EXPECT_EQ(armed, slot != 0);
            EXPECT_EQ(config->m_hull == 0, slot == 0);
        }
    }
}

// The tutorial's fleet lesson puts an engine, a generator, two pulse cannons, two seeker racks
// and a tractor beam into the stores for the hull its research lesson has built (definition 2),
// and goes on only once the stores hold nothing but that hull: every part must find a slot.
TEST_F(ShipContentTest, TheTutorialsPartsAllFitTheHullItBuilds)
{
    const auto* hull = dynamic_cast<const CHullDef*>(m_library.GetCategory(COMPONENT_HULL)->GetItem(2));
    ASSERT_NE(hull, nullptr);
    const ComponentType parts[] = {COMPONENT_ENGINE,         COMPONENT_GENERATOR,      COMPONENT_WEAPON_PROJECTILE_GUN,
                                   COMPONENT_WEAPON_PROJECTILE_GUN, COMPONENT_WEAPON_MISSILE, COMPONENT_WEAPON_MISSILE,
                                   COMPONENT_GRAVITY_BEAM};
    for (const ComponentType type : parts)
        ASSERT_EQ(m_library.GetCategory(type)->GetItem(0)->m_podShape, POD_SHAPE_ONE) << ComponentTypeName(type);
    // A one-cell part on a slot, by the construction screen's rules: an engine's exhaust and a
    // weapon's muzzle need the outside.
    const auto fits = [](ComponentType type, const CHullSlot& slot) {
        const bool weapon = IsWeaponType(type);
        if (slot.m_exclude == type)
            return false;
        if (slot.m_specific != COMPONENT_NONE && slot.m_specific != (weapon ? COMPONENT_ANY_WEAPON : type))
            return false;
        return !((type == COMPONENT_ENGINE || weapon) && slot.m_internal);
    };
    // Tried every way (seven parts, a handful of slots).
    std::vector<bool> taken(hull->m_slots.size(), false);
    std::function<bool(size_t)> place = [&](size_t part) {
        if (part == std::size(parts))
            return true;
        for (size_t i = 0; i < hull->m_slots.size(); ++i)
        {
            if (taken[i] || !fits(parts[part], hull->m_slots[i]))
                continue;
            taken[i] = true;
            if (place(part + 1))
                return true;
            taken[i] = false;
        }
        return false;
    };
    EXPECT_TRUE(place(0)) << "the tutorial's parts do not all fit the " << hull->m_ident;
}

TEST_F(ShipContentTest, TheSurvivalDesignsSurviveSavingAndLoading)
{
    CComponentLibrary library;
    library.LoadComponents((kDataFolder + "/components.txt").c_str());
    library.LoadShipConfigs((kDataFolder + "/survivalShips.txt").c_str());
    CTempFolder folder;
    for (bool scrambled : {false, true})
    {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        const std::string path = folder.File("ships.txt");
        g_scrambleBlockFiles = scrambled;
        const bool saved = library.SaveShipConfigs(path.c_str());
        g_scrambleBlockFiles = false;
        ASSERT_TRUE(saved);
        CComponentLibrary loaded;
        loaded.LoadComponents((kDataFolder + "/components.txt").c_str());
        loaded.LoadShipConfigs(path.c_str());
        EXPECT_EQ(loaded.GetNumShipConfigs(), 8);
        ExpectSameDesigns(library, loaded);
    }
}
} // namespace
