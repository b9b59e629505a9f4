// The asteroid definitions of a level and the packed records of a node's field.
#include <gtest/gtest.h>

#include <string>

#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "dataerrorcases.h"
#include "sectorobjectrecord.h"

namespace
{

// Fixture that parses block text and loads it into the global table returned by GetAsteroidDefs().
// Because that table is shared by every test, TearDown frees it so each test starts with no
// definitions and no spawn sites.
class AsteroidDefsTest : public ::testing::Test
{
  protected:
    void TearDown() override { GetAsteroidDefs().Free(); }

    void Load(const std::string& text)
    {
        // The parsed block is kept as a member, so it stays alive until the fixture is destroyed
        // rather than ending with Load.
        m_block = ParseBlockText(text);
        // ASSERT_TRUE in a void helper only returns from Load. If parsing fails, the table is not
        // loaded, but the test body still runs and its own checks fail.
        ASSERT_TRUE(m_block);
        GetAsteroidDefs().Load(*m_block);
    }

    std::unique_ptr<CBlock> m_block;
};

} // namespace

TEST(SectorObjectRecordTest, PacksEachFieldIntoItsBits)
{
    CSectorObjectRecord record;
    record.SetKind(ASTEROID_EXPLOSIVE);
    record.SetVariant(2);
    record.SetPosition(CVector2(100.0f, 200.0f));
    record.SetLive(true);
    // The word is traced from the bit positions used in the next test. x = 100 (0x064) sits at bit
    // 20 and up, and y = 200 (0x0C8) at bit 8. In the low byte 0x53, bit 0 is the live flag, bits
    // 1 to 4 hold kind 9, bits 5 and 6 hold variant 2, and bit 7 is clear.
    EXPECT_EQ(record.m_packed, 0x0640C853u);
    EXPECT_TRUE(record.IsLive());
    EXPECT_EQ(record.GetKind(), 9);
    EXPECT_EQ(record.GetVariant(), 2);

    // Positions are stored as whole numbers, so 1234.9 reads back as 1234 and 77.2 as 77.
    record.SetPosition(CVector2(1234.9f, 77.2f));
    EXPECT_EQ(record.GetPosition().x, 1234.0f);
    EXPECT_EQ(record.GetPosition().y, 77.0f);
    // Changing one field leaves the others as they were.
    record.SetLive(false);
    record.SetKind(ASTEROID_DRIVE_POD);
    EXPECT_FALSE(record.IsLive());
    EXPECT_EQ(record.GetKind(), 13);
    EXPECT_EQ(record.GetVariant(), 2);
    EXPECT_EQ(record.GetPosition().x, 1234.0f);
}

TEST(SectorObjectRecordTest, ValuesOutsideTheirFieldsStayInTheirBits)
{
    CSectorObjectRecord record;
    // Each coordinate has 12 bits. A negative x clamps to 0, and a y above the range clamps to
    // 4095.
    record.SetPosition(CVector2(-5.0f, 9000.0f));
    EXPECT_EQ(record.GetPosition().x, 0.0f);
    EXPECT_EQ(record.GetPosition().y, 4095.0f);
    record.SetVariant(4); // does not fit: never spills into the reserved bit or the position
    EXPECT_EQ(record.m_packed & 0x80u, 0u);
    EXPECT_EQ(record.GetPosition().y, 4095.0f);
}

TEST(SectorObjectRecordTest, WordsReadBackAreCheckedBeforeUse)
{
    struct Case
    {
        uint32_t m_word;
        bool m_usable;
    };
    // Each case packs the live bit at bit 0, the kind from bit 1, y from bit 8 and x from bit 20.
    // IsUsable rejects kinds 14 and 15 even when live. It also rejects any coordinate that is not
    // below the world width, so 1999 passes while 2000 and 2048 fail.
    const Case cases[] = {
        {0x0640C853u, true},         // explosive at (100, 200)
        {(14u << 1) | 1u, false},    // friendly alien station: never recorded
        {(15u << 1) | 1u, false},    // the highest kind the bits hold
        {(2048u << 20) | 1u, false}, // x past a 2000-wide world
        {(1999u << 20) | (1999u << 8) | 1u, true},
        {(10u << 20) | (2000u << 8) | 1u, false}, // y on the far edge
    };
    for (const Case& test : cases)
    {
        CSectorObjectRecord record;
        record.m_packed = test.m_word;
        // The word is printed in hex so a failing case can be identified.
        EXPECT_EQ(record.IsUsable(2000), test.m_usable) << std::hex << test.m_word;
    }
}

TEST_F(AsteroidDefsTest, VariantsFollowTheOrderOfTheDefBlocksOfTheirKind)
{
    // The second argument of AsteroidDefText becomes the definition's health, and the test uses it
    // to tell definitions apart. A kind's variants are numbered by the order its def blocks
    // appear, so small with health 1 is variant 0 and small with health 3 is variant 1. The rare
    // gem and large definitions in between do not shift that numbering.
    Load(AsteroidDefsText({AsteroidDefText("small", 1), AsteroidDefText("rareGem", 2),
                           AsteroidDefText("small", 3), AsteroidDefText("large", 4)}));
    const CAsteroidDefTable& table = GetAsteroidDefs();
    EXPECT_EQ(table.GetNumVariants(ASTEROID_SMALL), 2);
    EXPECT_EQ(table.GetNumVariants(ASTEROID_RARE_GEM), 1);
    EXPECT_EQ(table.GetNumVariants(ASTEROID_MEDIUM), 0);
    ASSERT_NE(table.Find(ASTEROID_SMALL, 1), nullptr);
    EXPECT_EQ(table.Find(ASTEROID_SMALL, 0)->m_health, 1);
    EXPECT_EQ(table.Find(ASTEROID_SMALL, 1)->m_health, 3);
    EXPECT_EQ(table.Find(ASTEROID_SMALL, 1)->m_variant, 1);
    EXPECT_EQ(table.Find(ASTEROID_LARGE, 0)->m_kind, ASTEROID_LARGE);
    // Find returns null for a variant past the kind's count and for a kind index outside 0 to
    // kNumAsteroidKinds - 1.
    EXPECT_EQ(table.Find(ASTEROID_SMALL, 2), nullptr);
    EXPECT_EQ(table.Find(-1, 0), nullptr);
    EXPECT_EQ(table.Find(kNumAsteroidKinds, 0), nullptr);

    // Every value checked here comes from the AsteroidDefText template. An empty collision contact
    // effect loads as an empty string rather than failing.
    const CAsteroidDef& def = *table.Find(ASTEROID_RARE_GEM, 0);
    EXPECT_FALSE(def.IsBig());
    EXPECT_EQ(def.GetFrameWidth(), 32);
    EXPECT_EQ(def.GetFrameHeight(), 24);
    EXPECT_EQ(def.m_mass, 10);
    EXPECT_EQ(def.m_velLimit, 40);
    EXPECT_FLOAT_EQ(def.m_scale.x, 2.0f);
    EXPECT_EQ(def.m_deathEffect, "rockDeath");
    EXPECT_EQ(def.m_collisionContactEffect, "");
    ASSERT_TRUE(def.m_collision);
    EXPECT_TRUE(def.m_collision->IsRoot());

    // Free empties the same table object, so the earlier reference stays usable. Afterwards every
    // count is zero, every lookup is null and there are no spawn sites.
    GetAsteroidDefs().Free();
    EXPECT_EQ(table.GetNumVariants(ASTEROID_SMALL), 0);
    EXPECT_EQ(table.Find(ASTEROID_SMALL, 0), nullptr);
    EXPECT_TRUE(table.GetSpawnSites().empty());
}

TEST_F(AsteroidDefsTest, ASixthVariantOfAKindIsIgnored)
{
    // A kind holds at most five variants. The sixth medium (health 6) is dropped, and the small
    // definition after it still loads as variant 0.
    Load(AsteroidDefsText({AsteroidDefText("medium", 1), AsteroidDefText("medium", 2),
                           AsteroidDefText("medium", 3), AsteroidDefText("medium", 4),
                           AsteroidDefText("medium", 5), AsteroidDefText("medium", 6),
                           AsteroidDefText("small", 7)}));
    EXPECT_EQ(GetAsteroidDefs().GetNumVariants(ASTEROID_MEDIUM), 5);
    EXPECT_EQ(GetAsteroidDefs().Find(ASTEROID_MEDIUM, 4)->m_health, 5);
    EXPECT_EQ(GetAsteroidDefs().Find(ASTEROID_SMALL, 0)->m_health, 7);
}

TEST_F(AsteroidDefsTest, SpawnSitesKeepTheirValuesAndRandomVelIsFalseOnlyForNo)
{
    // Only the exact, case-sensitive text "no" gives false. "No", "nope", "n" and an empty value
    // all load as true.
    const char* const values[] = {"no", "nope", "No", "yes", "", "n"};
    const bool expected[] = {false, false, true, true, true, true};
    // Site i gets radius "0." followed by i + 1, so site 2 has radius 0.3. Every site shares the
    // same centre and velocity range.
    std::string sites = "numSites\t6\n";
    for (int i = 0; i < 6; ++i)
        sites += "site" + std::to_string(i) + "\n{\nrandomVel\t" + values[i] +
                 "\ninitVelMin\t1, 2\ninitVelMax\t3, 4\ncentre\t0.25, 0.75\nradius\t0." +
                 std::to_string(i + 1) + "\n}\n";
    Load(AsteroidDefsText({AsteroidDefText("small", 1)}, sites));
    const std::vector<CAsteroidSpawnSite>& loaded = GetAsteroidDefs().GetSpawnSites();
    ASSERT_EQ(loaded.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(loaded[static_cast<size_t>(i)].m_randomVel, expected[i]) << '"' << values[i] << '"';
    EXPECT_FLOAT_EQ(loaded[2].m_centre.y, 0.75f);
    EXPECT_FLOAT_EQ(loaded[2].m_radius, 0.3f);
    EXPECT_FLOAT_EQ(loaded[0].m_initVelMax.x, 3.0f);
}

TEST_F(AsteroidDefsTest, ABigDefinitionHasNoSpriteSheetAndIsSizedByItsGrid)
{
    // With bigSprite set, the definition's width and height become the tile grid, here 2 across
    // and 3 down. The sprite block is still required, but no sheet is made from it.
    const std::string big =
        "{\ntype\tfriendlyAlienStation\nhealth\t500\nmass\t900\nminRotSec\t0\nmaxRotSec\t0\n"
        "velLimit\t0\ninertialDampening\t1\nscale\t1, 1\ndeathEffect\t\ncollisionContactEffect\t\n"
        "bigSprite\ttrue\nwidth\t2\nheight\t3\nfirstFrame\t0\ndisplayLayer\t5\n"
        "sprite\n{\nwidth\t64\nheight\t32\nspriteFile\tdummy\n}\n"
        "collision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\nradius\t90\noffset\t0, 0\n}\n}\n}\n";
    Load(AsteroidDefsText({big}));
    const CAsteroidDef* def = GetAsteroidDefs().Find(ASTEROID_FRIENDLY_ALIEN_STATION, 0);
    ASSERT_NE(def, nullptr);
    EXPECT_TRUE(def->IsBig());
    EXPECT_FALSE(def->m_sprite.HasSheet());
    EXPECT_EQ(def->m_bigSprite.m_tilesAcross, 2);
    EXPECT_EQ(def->m_bigSprite.m_tilesDown, 3);
}

TEST(AsteroidDefsDataErrorTest, MissingRequiredValuesEndTheProgram)
{
    const std::string good = AsteroidDefText("small", 1);
    // Each lambda copies known-good text and erases the first occurrence of one required line.
    auto without = [&](const std::string& line)
    {
        std::string text = good;
        text.erase(text.find(line), line.size());
        return text;
    };
    const std::string noSite = "numSites\t1\nsite0\n" + AsteroidSiteText();
    auto siteWithout = [&](const std::string& line)
    {
        std::string text = noSite;
        text.erase(text.find(line), line.size());
        return text;
    };
    // Each case names a failure, gives the block text and gives a pattern the error must match.
    // "def1|numDefs" accepts either name. The loader below is run on every case, and each one is
    // expected to end the program. "a missing def block" declares two definitions but supplies
    // only def0. A 48-character death effect is too long. "numSites 400" has no site blocks at
    // all. An empty sites string leaves out numSites.
    ExpectDataErrors(
        "data/init1.txt",
        {
            {"no numDefs", "ASTEROID_DEFS\n{\nspawnSites\n{\nnumSites\t0\n}\n}\n", "numDefs"},
            {"a missing def block",
             AsteroidDefsText({good}).replace(AsteroidDefsText({good}).find("numDefs\t1"), 9, "numDefs\t2"),
             "def1|numDefs"},
            {"no type", AsteroidDefsText({without("type\tsmall\n")}), "type"},
            {"an unknown type", AsteroidDefsText({AsteroidDefText("Small", 1)}), "Small"},
            {"no health", AsteroidDefsText({without("health\t1\n")}), "health"},
            {"no mass", AsteroidDefsText({without("mass\t10\n")}), "mass"},
            {"no scale", AsteroidDefsText({without("scale\t2, 1.5\n")}), "scale"},
            {"no death effect", AsteroidDefsText({without("deathEffect\trockDeath\n")}), "deathEffect"},
            {"a death effect too long",
             AsteroidDefsText(
                 {AsteroidDefText("small", 1)
                      .replace(AsteroidDefText("small", 1).find("rockDeath"), 9, std::string(48, 'x'))}),
             "deathEffect"},
            {"no sprite block",
             AsteroidDefsText(
                 {without("sprite\n{\nwidth\t32\nheight\t24\nnumFrames\t8\nspriteFile\tdummy\n}\n")}),
             "sprite"},
            {"no collision block",
             AsteroidDefsText({without(
                 "collision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\nradius\t12\noffset\t0, 0\n}\n}\n")}),
             "collision"},
            {"no spawn sites", "ASTEROID_DEFS\n{\nnumDefs\t1\ndef0\n" + good + "}\n", "spawnSites"},
            {"no numSites", AsteroidDefsText({good}, ""), "numSites"},
            {"a site without randomVel", AsteroidDefsText({good}, siteWithout("randomVel\tyes\n")),
             "randomVel"},
            {"a site without centre", AsteroidDefsText({good}, siteWithout("centre\t0.5, 0.5\n")), "centre"},
            {"a site without radius", AsteroidDefsText({good}, siteWithout("radius\t0.25\n")), "radius"},
            {"more sites than blocks", AsteroidDefsText({good}, "numSites\t400\n"), "numSites"},
        },
        [](const CBlock& block) { GetAsteroidDefs().Load(block); });
}
