// The layout of a new node's asteroid field, with the game's generator seeded.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "asteroiddef.h"
#include "asteroidfield.h"
#include "asteroidfixture.h"
#include "blocktext.h"
#include "random.h"

namespace
{

class AsteroidFieldTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SeedRandom(1234);
        m_level.m_worldWidth = 2000;
        m_level.m_totalAsteroidMass = 1000;
        m_level.m_ratioSmall = 0.4f;
        m_level.m_ratioMedium = 0.8f;
        // Every rock weighs 10, so a field's record count is its budget / 10, rounded up.
        Load(AsteroidDefsText({AsteroidDefText("small", 1), AsteroidDefText("small", 2),
                               AsteroidDefText("medium", 3), AsteroidDefText("medium", 4),
                               AsteroidDefText("large", 5), AsteroidDefText("large", 6),
                               AsteroidDefText("explosive", 7)}));
    }
    void TearDown() override { GetAsteroidDefs().Free(); }

    void Load(const std::string& text)
    {
        m_block = ParseBlockText(text);
        ASSERT_TRUE(m_block);
        GetAsteroidDefs().Load(*m_block);
    }

    int32_t Generate(const CAsteroidFieldNode& node)
    {
        for (CSectorObjectRecord& record : m_records)
            record = CSectorObjectRecord();
        return GenerateAsteroidField(m_records, kMaxSectorObjects, node, m_level, GetAsteroidDefs());
    }

    std::unique_ptr<CBlock> m_block;
    CAsteroidFieldLevel m_level;
    CSectorObjectRecord m_records[kMaxSectorObjects];
};

} // namespace

TEST_F(AsteroidFieldTest, TheBudgetDecidesHowManyRocksANodeHolds)
{
    CAsteroidFieldNode start;
    start.m_startNode = true;
    start.m_nodeType = 2; // the start node's share holds whatever its type
    EXPECT_EQ(Generate(start), 30);

    CAsteroidFieldNode danger;
    danger.m_nodeType = 5;
    EXPECT_EQ(Generate(danger), 100);

    CAsteroidFieldNode normal;
    for (int i = 0; i < 20; ++i)
    {
        const int32_t count = Generate(normal);
        EXPECT_GE(count, 20);
        EXPECT_LE(count, 100);
    }

    m_level.m_totalAsteroidMass = 100000;
    EXPECT_EQ(Generate(danger), kMaxSectorObjects);
    // A budget of nothing still gives one rock; one too small to split draws nothing from 0.
    for (int32_t mass : {0, 1, -50})
    {
        m_level.m_totalAsteroidMass = mass;
        EXPECT_EQ(Generate(normal), 1) << mass;
        EXPECT_EQ(Generate(danger), 1) << mass;
    }
}

TEST_F(AsteroidFieldTest, RecordsHoldRocksInsideTheSiteAndApartWhereThereIsRoom)
{
    CAsteroidFieldNode danger;
    danger.m_nodeType = 2;
    const int32_t count = Generate(danger);
    std::set<int32_t> kinds;
    for (int32_t i = 0; i < count; ++i)
    {
        const CSectorObjectRecord& record = m_records[i];
        EXPECT_TRUE(record.IsLive());
        EXPECT_TRUE(record.IsUsable(m_level.m_worldWidth));
        kinds.insert(record.GetKind());
        // Two variants of a rock: always the second one.
        EXPECT_EQ(record.GetVariant(), record.GetKind() == ASTEROID_EXPLOSIVE ? 0 : 1);
        const CVector2 at = record.GetPosition();
        EXPECT_LE(std::abs(at.x - 1000.0f), 500.0f);
        EXPECT_LE(std::abs(at.y - 1000.0f), 500.0f);
        for (int32_t j = 0; j < i; ++j)
        {
            const CVector2 other = m_records[j].GetPosition();
            const float dx = at.x - other.x;
            const float dy = at.y - other.y;
            EXPECT_GE(dx * dx + dy * dy, 25.0f * 25.0f) << i << " near " << j;
        }
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{ASTEROID_SMALL, ASTEROID_MEDIUM, ASTEROID_EXPLOSIVE}));
    EXPECT_EQ(m_records[count].m_packed, 0u);

    CAsteroidFieldNode based;
    based.m_baseVariant = true;
    for (int32_t i = 0, n = Generate(based); i < n; ++i)
        EXPECT_EQ(m_records[i].GetVariant(), 0);
}

TEST_F(AsteroidFieldTest, VariantsFitTheRecordAndKindsWithOneVariantTakeIt)
{
    std::vector<std::string> defs;
    for (int i = 0; i < 5; ++i)
        defs.push_back(AsteroidDefText("small", i));
    defs.push_back(AsteroidDefText("medium", 9));
    defs.push_back(AsteroidDefText("rareGem", 9));
    defs.push_back(AsteroidDefText("normalGem", 9));
    defs.push_back(AsteroidDefText("normalGem", 9));
    defs.push_back(AsteroidDefText("normalGem", 9));
    Load(AsteroidDefsText(defs));
    std::set<int32_t> smallVariants;
    for (int i = 0; i < 400; ++i)
        smallVariants.insert(DrawAsteroidVariant(GetAsteroidDefs(), ASTEROID_SMALL));
    EXPECT_EQ(smallVariants, (std::set<int32_t>{1, 2, 3}));
    EXPECT_EQ(DrawAsteroidVariant(GetAsteroidDefs(), ASTEROID_MEDIUM), 0);
    EXPECT_EQ(DrawAsteroidVariant(GetAsteroidDefs(), ASTEROID_RARE_GEM), 0);
    EXPECT_EQ(DrawAsteroidVariant(GetAsteroidDefs(), ASTEROID_LARGE), 0);
    std::set<int32_t> gemVariants;
    for (int i = 0; i < 100; ++i)
        gemVariants.insert(DrawAsteroidVariant(GetAsteroidDefs(), ASTEROID_NORMAL_GEM));
    EXPECT_EQ(gemVariants, (std::set<int32_t>{1, 2}));
}

TEST_F(AsteroidFieldTest, BrokenDataEndsTheFieldInsteadOfLooping)
{
    CAsteroidFieldNode danger;
    danger.m_nodeType = 6;
    // Rocks of no mass never spend the budget.
    Load(AsteroidDefsText({AsteroidDefText("small", 1, 0), AsteroidDefText("medium", 1, -3),
                           AsteroidDefText("explosive", 1, 0)}));
    EXPECT_EQ(Generate(danger), 0);
    // A level without the rock kinds it asks for.
    Load(AsteroidDefsText({AsteroidDefText("rareGem", 1)}));
    EXPECT_EQ(Generate(danger), 0);
    // A site smaller than its rocks, and a level without sites, place on the centre.
    Load(AsteroidDefsText({AsteroidDefText("small", 1), AsteroidDefText("small", 1),
                           AsteroidDefText("medium", 1), AsteroidDefText("explosive", 1)},
                          "numSites\t1\nsite0\n" + AsteroidSiteText("0.001")));
    EXPECT_EQ(Generate(danger), 100);
    EXPECT_EQ(m_records[99].GetPosition().x, 1000.0f);
    Load(AsteroidDefsText({AsteroidDefText("small", 1), AsteroidDefText("small", 1),
                           AsteroidDefText("medium", 1), AsteroidDefText("explosive", 1)},
                          "numSites\t0\n"));
    EXPECT_EQ(Generate(danger), 100);
    EXPECT_EQ(m_records[0].GetPosition().y, 1000.0f);
}

TEST_F(AsteroidFieldTest, HugeNumbersFromTheLevelStayInRange)
{
    // A rock far heavier than a budget already spent ends the field after the one record a node
    // always gets, rather than wrapping the budget round to a large positive one.
    Load(AsteroidDefsText({AsteroidDefText("explosive", 1, 2147483647)}));
    CAsteroidFieldNode danger;
    danger.m_nodeType = 6;
    m_level.m_totalAsteroidMass = -4;
    m_level.m_ratioSmall = 0.0f; // explosive rocks only
    m_level.m_ratioMedium = 0.0f;
    EXPECT_EQ(Generate(danger), 1);

    // A site far wider than the world still spreads its candidates (held to the world) instead
    // of offering only its centre.
    CAsteroidSpawnSite huge;
    huge.m_centre = CVector2(0.5f, 0.5f);
    huge.m_radius = 1e30f;
    const CVector2 place =
        FindFieldPlace({huge}, 2000, 32, [](const CVector2& c) { return c.x != 1000.0f && c.y != 1000.0f; });
    EXPECT_NE(place.x, 1000.0f);
    EXPECT_NE(place.y, 1000.0f);
    EXPECT_GE(place.x, 1.0f);
    EXPECT_LE(place.x, 1999.0f);
}
