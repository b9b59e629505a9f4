// The project graph the research screen shows: where its points lie, when there is nothing to
// draw, and the red and green lines drawn headless by both renderers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "drawharness.h"
#include "economyfixture.h"
#include "spritemanager.h"

namespace
{
const CVector2 kGraphPosition(64.0f, 176.0f);
const CVector2 kGraphSize(142.0f, 70.0f);

// The distance from a point to the segment a-b.
float Distance(const CVector2& p, const CVector2& a, const CVector2& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = dx * dx + dy * dy;
    float t = length > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

class ProjectGraphTest : public CEconomyTest
{
protected:
    void SetUp() override
    {
        CEconomyTest::SetUp();
        Economy().SetNewGameDefaults();
        m_oldScaleX = g_screenScaleX;
        m_oldScaleY = g_screenScaleY;
    }
    void TearDown() override
    {
        g_screenScaleX = m_oldScaleX;
        g_screenScaleY = m_oldScaleY;
        CEconomyTest::TearDown();
    }
    // An engine upgrade of four crew and a manufacture of the dear engine by two, each paid for
    // the given number of ten-second steps from a full stock.
    void RunProjects(int32_t steps)
    {
        CStationEconomy& economy = Economy();
        SetStock(100, 100, 100);
        ASSERT_TRUE(economy.StartUpgrade(COMPONENT_ENGINE, 1000));
        economy.GetUpgradeProject().m_rate = 4;
        const int32_t dear = m_pLibrary->GetCategory(COMPONENT_ENGINE)->FindDef("dearDrive");
        ASSERT_TRUE(economy.StartManufacture(COMPONENT_ENGINE, dear, 1, 1000));
        economy.GetManufactureProject().m_rate = 2;
        for (int32_t i = 1; i <= steps; ++i)
            economy.UpdateProjects(1000 + 10000 * static_cast<uint32_t>(i));
    }
    // The line of a project as the economy's graph places it at the scale.
    std::vector<CVector2> Line(bool upgrade, float scale)
    {
        CStationEconomy& economy = Economy();
        CProjectGraph graph;
        graph.Show(kGraphPosition, kGraphSize);
        const CCostHistory& history = upgrade ? economy.GetUpgradeHistory() : economy.GetManufactureHistory();
        const int32_t rate = upgrade ? economy.GetUpgradeProject().m_rate : economy.GetManufactureProject().m_rate;
        const uint32_t start = upgrade ? economy.GetUpgradeProject().m_start : economy.GetManufactureProject().m_start;
        int32_t count = 0;
        EXPECT_TRUE(graph.BuildLine(history, economy.GetProjectCost(upgrade), rate, start, upgrade, scale, scale, count));
        return std::vector<CVector2>(graph.GetVertices(), graph.GetVertices() + count);
    }

    float m_oldScaleX = 1.0f;
    float m_oldScaleY = 1.0f;
};
} // namespace

TEST_F(ProjectGraphTest, PointsRunFromTheStartToTheProjectedEndAndUpByTheShareOfGemsPaid)
{
    RunProjects(1);
    // The upgrade: (25, 7, 3), worth 48; one step paid (1, 0, 1.32), worth 4.96. The projected
    // length is (48 - 4) x 10000 / 4 + 10000 ms; the upgrade's line sits 5 left and 4 up.
    const std::vector<CVector2> upgrade = Line(true, 1.0f);
    ASSERT_EQ(upgrade.size(), 2u);
    EXPECT_FLOAT_EQ(upgrade[0].x, 59.0f);
    EXPECT_FLOAT_EQ(upgrade[0].y, 172.0f);
    EXPECT_NEAR(upgrade[1].x, 64.0f + 10000.0f / 120000.0f * 142.0f - 5.0f, 1e-3f);
    EXPECT_NEAR(upgrade[1].y, 176.0f - 2.32f / 35.0f * 70.0f - 4.0f, 1e-3f);
    // At the back buffer's scale, both axes scale.
    const std::vector<CVector2> scaled = Line(true, 1.25f);
    EXPECT_NEAR(scaled[1].x, upgrade[1].x * 1.25f, 1e-3f);
    EXPECT_NEAR(scaled[1].y, upgrade[1].y * 1.25f, 1e-3f);

    // Nothing to draw: a single sample, no crew, nothing to pay, or no time to project over.
    CProjectGraph graph;
    graph.Show(kGraphPosition, kGraphSize);
    CCostHistory one;
    one.Restart(1000);
    CCostHistory two = one;
    two.Append(CVector3(1, 0, 0), 11000);
    CCostHistory instant = one;
    instant.Append(CVector3(25, 7, 3), 1000);
    int32_t count = 7;
    EXPECT_FALSE(graph.BuildLine(one, CVector3(25, 7, 3), 4, 1000, true, 1, 1, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(graph.BuildLine(two, CVector3(25, 7, 3), 0, 1000, true, 1, 1, count));
    EXPECT_FALSE(graph.BuildLine(two, CVector3(0, 0, 0), 4, 1000, false, 1, 1, count));
    EXPECT_FALSE(graph.BuildLine(instant, CVector3(25, 7, 3), 4, 1000, false, 1, 1, count));
    EXPECT_TRUE(graph.BuildLine(two, CVector3(25, 7, 3), 4, 1000, false, 1, 1, count));
    EXPECT_EQ(count, 2);
}

class ProjectGraphHeadless : public ProjectGraphTest, public testing::WithParamInterface<int32_t>
{
};

INSTANTIATE_TEST_SUITE_P(BothRenderers, ProjectGraphHeadless, testing::Values(RENDERER_OPENGL, RENDERER_DIRECT3D),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return info.param == RENDERER_OPENGL ? std::string("OpenGL") : std::string("Direct3D");
                         });

TEST_P(ProjectGraphHeadless, TheResearchIsARedLineAndTheManufactureAGreenOneOnlyWhileAsked)
{
    CHeadlessRenderer headless(800, GetParam());
    ASSERT_TRUE(headless.IsStarted());
    CRenderer& renderer = headless.Renderer();
    CRenderer* previous = g_pRenderer;
    g_pRenderer = &renderer;
    // The screen scale of an 800 x 600 back buffer.
    g_screenScaleX = g_screenScaleY = 1.25f;
    {
        // The economy was made before the renderer ran: its graph loads the texture from the
        // data folder at the first draw.
        RunProjects(8);
        CStationEconomy& books = Economy();
        const std::vector<CVector2> red = Line(true, 1.25f);
        const std::vector<CVector2> green = Line(false, 1.25f);
        ASSERT_GE(red.size(), 5u);
        ASSERT_GE(green.size(), 5u);

        const auto drawFrame = [&](bool asked)
        {
            renderer.StartFrame();
            renderer.BeginScene();
            if (asked)
                books.ShowProjectGraph(kGraphPosition, kGraphSize);
            // As the frame does in the front end: both projects, then the request is forgotten.
            books.DrawProjectGraphs();
            std::vector<uint32_t> frame = headless.ReadFrame();
            renderer.EndScene();
            return frame;
        };
        const std::vector<uint32_t> frame = drawFrame(true);
        const auto pixel = [&frame](const CVector2& at)
        { return frame[static_cast<size_t>(std::lround(at.y - 0.5f)) * 800 + static_cast<size_t>(std::lround(at.x - 0.5f))]; };

        // The middle of each segment shows its line's colour, where the other line is not near.
        int32_t probed = 0;
        for (const auto& [line, other, colour] :
             {std::make_tuple(&red, &green, 0xFF0000u), std::make_tuple(&green, &red, 0x00FF00u)})
        {
            for (size_t i = 0; i + 1 < line->size(); ++i)
            {
                const CVector2 middle(((*line)[i].x + (*line)[i + 1].x) / 2, ((*line)[i].y + (*line)[i + 1].y) / 2);
                float nearest = 1e9f;
                for (size_t j = 0; j + 1 < other->size(); ++j)
                    nearest = std::fmin(nearest, Distance(middle, (*other)[j], (*other)[j + 1]));
                if (nearest < 6.0f)
                    continue;
                EXPECT_TRUE(IsNearColour(pixel(middle), colour, 8))
                    << "segment " << i << " at " << middle.x << ", " << middle.y << ": " << std::hex << pixel(middle);
                ++probed;
            }
        }
        EXPECT_GE(probed, 4);

        // Only the graph's box holds colour: the rest of the frame stays black.
        int32_t coloured = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x)
            {
                if (frame[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] == 0)
                    continue;
                ++coloured;
                EXPECT_TRUE(x >= 52 && x <= 266 && y >= 100 && y <= 228) << x << ", " << y;
            }
        EXPECT_GT(coloured, 60);

        // A frame in which no screen asked draws nothing.
        const std::vector<uint32_t> unasked = drawFrame(false);
        EXPECT_EQ(std::count(unasked.begin(), unasked.end(), 0u), static_cast<std::ptrdiff_t>(unasked.size()));
    }
    // The economy gives its texture back to the renderer that loaded it.
    m_pEconomy.reset();
    g_pRenderer = previous;
}
