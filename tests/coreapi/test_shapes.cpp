// Trails, circles and rotated rectangles against a recording GL table: the geometry and
// colours GL receives, and long trails drawn in pieces that fit the stores.
#include "debugoutput.h"
#include "drawservices.h"
#include "glrecorder.h"
#include "oglrenderer.h"
#include "platformdoubles.h"
#include "trailparams.h"
#include "vector2.h"
#include "vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Bytes in memory order red, green, blue, alpha.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // Red is in the lowest byte and alpha in the highest.
    return r | (g << 8) | (b << 16) | (a << 24);
}

struct CTrailFixture
{
    // Each trail is drawn on an 800 x 600 back buffer with texture 3, width 10 (5 either side of
    // the line), white at full alpha, and texture origin (0.25, 0.5).
    CTrailFixture()
    {
        r.m_vars.width = 800;
        r.m_vars.height = 600;
        params.texture = 3;
        params.viewTopLeft = &view;
        params.width = 10.0f;
        params.startColour = &start;
        params.endColour = &end;
        params.startAlpha = 255.0f;
        params.endAlpha = 255.0f;
        params.u = 0.25f;
        params.v = 0.5f;
    }
    void SetPoints(std::vector<CVector2> p)
    {
        points = std::move(p);
        params.points = points.data();
        // The segment count is one less than the number of points.
        params.segmentCount = static_cast<uint32_t>(points.size() - 1);
    }

    CGLRecorder gl;
    COGLRenderer r;
    CVector2 view{0.0f, 0.0f};
    CVector3 start{255.0f, 255.0f, 255.0f};
    CVector3 end{255.0f, 255.0f, 255.0f};
    std::vector<CVector2> points;
    TrailParams params;
};
} // namespace

TEST(OGLTrail, OneSegmentSimpleForm)
{
    CTrailFixture f;
    // The view's top-left corner is subtracted from every point. For point (0, 0) that gives x =
    // -1 and y = -2, then ±5 along the normal, so y is 3 and -7; the end point gives x = 99.
    f.view = CVector2(1.0f, 2.0f);
    f.SetPoints({{0.0f, 0.0f}, {100.0f, 0.0f}});
    f.r.DrawTrail(f.params);
    ASSERT_EQ(f.gl.Draws().size(), 1u);
    const CRecordedDraw& draw = f.gl.Draws()[0];
    EXPECT_EQ(draw.mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    ASSERT_EQ(draw.vertices.size(), 4u);
    struct Expected
    {
        float x, y, u, v;
    };
    const Expected expected[] = {{-1, 3, 0.25f, 0.5f}, {-1, -7, 1.25f, 0.5f}, {99, 3, 0.25f, 1.5f},
                                 {99, -7, 1.25f, 1.5f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(draw.vertices[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(draw.vertices[i].y, expected[i].y, 1e-3) << i;
        EXPECT_FLOAT_EQ(draw.vertices[i].u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(draw.vertices[i].v, expected[i].v) << i;
        EXPECT_EQ(draw.vertices[i].z, 0.0f);
        EXPECT_EQ(draw.vertices[i].rhw, 1.0f);
    }
    // One segment drawn as a strip counts two triangles.
    EXPECT_EQ(f.r.GetPolygonCount(), 2u);
}

TEST(OGLTrail, RightAngleBendUsesTheBisector)
{
    CTrailFixture f;
    f.SetPoints({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}});
    f.r.DrawTrail(f.params);
    ASSERT_EQ(f.gl.Draws().size(), 1u);
    const std::vector<RenderVertex>& v = f.gl.Draws()[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // Normals (0, -1) and (1, 0); the inner offset is their normalised sum times 5.
    const float d = 5.0f / std::sqrt(2.0f);
    EXPECT_NEAR(v[2].x, 100.0f - d, 1e-3);
    EXPECT_NEAR(v[2].y, 0.0f + d, 1e-3);
    EXPECT_NEAR(v[3].x, 100.0f + d, 1e-3);
    EXPECT_NEAR(v[3].y, 0.0f - d, 1e-3);
    EXPECT_NEAR(v[5].x, 105.0f, 1e-3);
    EXPECT_NEAR(v[5].y, 100.0f, 1e-3);
}

TEST(OGLTrail, ColourRampWithAndWithoutFadeIn)
{
    struct Case
    {
        bool fadeIn;
        uint32_t colours[3];
    };
    // Without fade-in, red at alpha 255 runs to blue at alpha 0, and the middle point gets half of
    // each, truncated from 127.5 to 127. With fade-in the first point is all zero and the ramp
    // starts one point later.
    const Case cases[] = {
        {false, {Rgba(255, 0, 0, 255), Rgba(127, 0, 127, 127), Rgba(0, 0, 255, 0)}},
        {true, {0u, Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 0)}},
    };
    for (const Case& c : cases)
    {
        CTrailFixture f;
        f.start = CVector3(255.0f, 0.0f, 0.0f);
        f.end = CVector3(0.0f, 0.0f, 255.0f);
        f.params.endAlpha = 0.0f;
        f.params.fadeIn = c.fadeIn;
        f.SetPoints({{0.0f, 0.0f}, {50.0f, 0.0f}, {100.0f, 0.0f}});
        f.r.DrawTrail(f.params);
        ASSERT_EQ(f.gl.Draws().size(), 1u);
        const std::vector<RenderVertex>& v = f.gl.Draws()[0].vertices;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(v[2 * i].colour, c.colours[i]) << (c.fadeIn ? "fade " : "") << i;
            EXPECT_EQ(v[2 * i + 1].colour, c.colours[i]) << i;
        }
    }

    // One faded-in segment has no steps to divide by: the last point takes the start colour.
    CTrailFixture f;
    f.start = CVector3(10.0f, 20.0f, 30.0f);
    f.params.fadeIn = true;
    f.SetPoints({{0.0f, 0.0f}, {50.0f, 0.0f}});
    f.r.DrawTrail(f.params);
    ASSERT_EQ(f.gl.Draws().size(), 1u);
    EXPECT_EQ(f.gl.Draws()[0].vertices[0].colour, 0u);
    EXPECT_EQ(f.gl.Draws()[0].vertices[2].colour, Rgba(10, 20, 30, 255));
}

TEST(OGLTrail, TiledFormIndicesAndLongTrailsInPieces)
{
    CTrailFixture f;
    f.params.tiled = true;
    f.SetPoints({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}, {30.0f, 0.0f}});
    f.r.DrawTrail(f.params);
    ASSERT_EQ(f.gl.Draws().size(), 1u);
    const CRecordedDraw& draw = f.gl.Draws()[0];
    EXPECT_EQ(draw.call, "glDrawElements");
    // Each segment has four vertices and two triangles, (0, 1, 2) and (2, 1, 3), offset by 4 per
    // segment.
    EXPECT_EQ(draw.indices,
              (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}));
    ASSERT_EQ(draw.vertices.size(), 12u);
    for (int s = 0; s < 3; ++s)
    {
        // Every segment repeats the whole tile: v runs from 0.5 to 1.5 and u from 0.25 to 1.25.
        EXPECT_FLOAT_EQ(draw.vertices[4 * s].v, 0.5f);
        EXPECT_FLOAT_EQ(draw.vertices[4 * s + 2].v, 1.5f);
        EXPECT_FLOAT_EQ(draw.vertices[4 * s + 1].u, 1.25f);
    }
    // The tiled form does not count polygons.
    EXPECT_EQ(f.r.GetPolygonCount(), 0u);

    // 600 segments need 2,400 vertices: three pieces of at most 255 segments each.
    CTrailFixture g;
    g.params.tiled = true;
    std::vector<CVector2> many;
    for (int i = 0; i <= 600; ++i)
        many.emplace_back(static_cast<float>(i), static_cast<float>(i % 2));
    g.SetPoints(many);
    g.r.DrawTrail(g.params);
    ASSERT_EQ(g.gl.Draws().size(), 3u);
    // 255 + 255 + 90 = 600 segments, with six indices and four vertices per segment.
    const size_t sizes[] = {255, 255, 90};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(g.gl.Draws()[i].indices.size(), sizes[i] * 6);
        EXPECT_EQ(g.gl.Draws()[i].vertices.size(), sizes[i] * 4);
    }
    // The last piece ends at the last point.
    EXPECT_NEAR(g.gl.Draws()[2].vertices.back().x, 600.0f, 5.0f);
}

TEST(OGLTrail, RefusalsAndBlending)
{
    // Simple form above 170 segments: refused with a debug line, nothing drawn.
    {
        CTrailFixture f;
        std::vector<CVector2> many;
        // 172 points make 171 segments, one more than the simple form takes.
        for (int i = 0; i <= 171; ++i)
            many.emplace_back(static_cast<float>(i), 0.0f);
        f.SetPoints(many);
        CRecordingDebugOutput debug;
        SetDebugOutputSink(&debug);
        f.r.DrawTrail(f.params);
        SetDebugOutputSink(nullptr);
        EXPECT_TRUE(f.gl.Draws().empty());
        EXPECT_NE(debug.GetText().find("Exceeded max generic triangle batch!"), std::string::npos);
    }
    // No texture: nothing at all.
    {
        CTrailFixture f;
        // A texture of -1 stops the draw before any GL call is made.
        f.params.texture = -1;
        f.SetPoints({{0.0f, 0.0f}, {1.0f, 0.0f}});
        f.r.DrawTrail(f.params);
        EXPECT_TRUE(f.gl.Names().empty());
    }
    // Alpha blend without additive blends with source alpha in both forms.
    for (bool tiled : {false, true})
    {
        CTrailFixture f;
        f.params.tiled = tiled;
        f.params.alphaBlend = true;
        f.SetPoints({{0.0f, 0.0f}, {1.0f, 0.0f}});
        f.r.DrawTrail(f.params);
        // Whichever form is used, exactly one glBlendFunc call must carry SRC_ALPHA and
        // ONE_MINUS_SRC_ALPHA.
        int blends = 0;
        for (const CRecordedGLCall& c : f.gl.Calls())
            if (c.name == "glBlendFunc")
            {
                ++blends;
                EXPECT_EQ(c.args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
            }
        EXPECT_EQ(blends, 1) << tiled;
    }
}

TEST(OGLOutlines, CircleAndRotatedRectangleInTheVirtualScreen)
{
    CGLRecorder gl;
    COGLRenderer r;
    r.m_vars.width = 800;
    r.m_vars.height = 600;
    // Texturing is turned on first, so the circle's own glDisable shows up as its first call.
    r.EnableTexturing();
    gl.Clear();
    r.DrawCircle(320.0f, 240.0f, 10.0f, CVector3(1.0f, 1.0f, 1.0f));
    std::vector<std::vector<double>> points;
    for (const CRecordedGLCall& c : gl.Calls())
        if (c.name == "glVertex3f")
            points.push_back(c.args);
    ASSERT_EQ(points.size(), 16u);
    // Points are scaled by 800 / 640 = 600 / 480 = 1.25. The first point is (320 x 1.25, (240 +
    // 10) x 1.25) = (400, 312.5).
    EXPECT_NEAR(points[0][0], 400.0, 1e-4);
    EXPECT_NEAR(points[0][1], 312.5, 1e-4);
    // A quarter turn on: to the right of the centre (counter-clockwise on screen).
    EXPECT_NEAR(points[4][0], 412.5, 1e-3);
    EXPECT_NEAR(points[4][1], 300.0, 1e-3);
    EXPECT_EQ(gl.Calls()[0].name, "glDisable");  // texturing off
    EXPECT_FALSE(r.m_texturing);

    gl.Clear();
    r.DrawRotatedRect(CVector2(405.0f, 392.0f), 0.0f, 40.0f, 10.0f, CVector3(0.0f, 1.0f, 0.0f));
    points.clear();
    for (const CRecordedGLCall& c : gl.Calls())
    {
        if (c.name == "glVertex3f")
            points.push_back(c.args);
        if (c.name == "glBegin")
        {
            EXPECT_EQ(c.args[0], GL_LINE_LOOP);
        }
        if (c.name == "glColor3f")
        {
            EXPECT_EQ(c.args, (std::vector<double>{0, 1, 0}));
        }
    }
    // The 40 and 10 act as half extents around (405, 392): (405 - 40) x 1.25 = 456.25 and (392 -
    // 10) x 1.25 = 477.5.
    EXPECT_EQ(points, (std::vector<std::vector<double>>{
                          {456.25, 477.5, 0}, {556.25, 477.5, 0}, {556.25, 502.5, 0}, {456.25, 502.5, 0}}));
    EXPECT_FALSE(r.m_texturing);

    // The sprite manager's scale, when it publishes one, replaces the back-buffer ratio.
    SetScreenScaleQuery([](float& x, float& y) {
        x = 2.0f;
        y = 3.0f;
    });
    gl.Clear();
    r.DrawRotatedRect(CVector2(10.0f, 10.0f), 0.0f, 1.0f, 1.0f, CVector3(0.0f, 0.0f, 0.0f));
    // The query is cleared so that later draws use the back-buffer ratio again.
    SetScreenScaleQuery(nullptr);
    for (const CRecordedGLCall& c : gl.Calls())
        if (c.name == "glVertex3f")
        {
            // With scales 2 and 3, the first corner of (10, 10) with half extent 1 is ((10 - 1) x
            // 2, (10 - 1) x 3) = (18, 27).
            EXPECT_EQ(c.args[0], 18.0);
            EXPECT_EQ(c.args[1], 27.0);
            break;
        }
}
