// Render states and projections of the OpenGL renderer against a recording GL table: the
// cached flags skip repeated calls, and the codes map to the GL values.
#include "glrecorder.h"
#include "oglrenderer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Names = std::vector<std::string>;

// The matrix from the last glLoadMatrixf call that reached CaptureMatrix. The hook is a plain
// function with no captures, so the result lives at file scope.
GLfloat s_loadedMatrix[16];
void CaptureMatrix(const GLfloat* m)
{
    std::memcpy(s_loadedMatrix, m, sizeof s_loadedMatrix);
}
} // namespace

// One renderer serves every case, so cached flags carry from each case into the next, and the
// table order matters.
TEST(OGLRenderStates, RepeatedStateChangesIssueNoGLCall)
{
    CGLRecorder gl;
    COGLRenderer r;
    struct Case
    {
        const char* what;
        void (*first)(COGLRenderer&);
        void (*again)(COGLRenderer&);
        Names firstCalls;
        Names againCalls;
    };
    // Cached texture modes are compared with the last mode set. "modulate after alpha mask" issues
    // glTexEnvi again because the previous case left the alpha mask mode. Blending and alpha test
    // re-send both calls every time. Depth test keeps no flag, so a repeat call is sent again in
    // full.
    const Case cases[] = {
        {"texturing on", [](COGLRenderer& x) { x.EnableTexturing(); }, [](COGLRenderer& x) { x.EnableTexturing(); },
         {"glEnable"}, {}},
        {"texturing off", [](COGLRenderer& x) { x.DisableTexturing(); },
         [](COGLRenderer& x) { x.DisableTexturing(); }, {"glDisable"}, {}},
        {"modulate", [](COGLRenderer& x) { x.SetTextureModulate(); },
         [](COGLRenderer& x) { x.SetTextureModulate(); }, {"glTexEnvi"}, {}},
        {"decal", [](COGLRenderer& x) { x.SetTextureDecal(); }, [](COGLRenderer& x) { x.SetTextureDecal(); },
         {"glTexEnvi"}, {}},
        {"alpha mask without combine", [](COGLRenderer& x) { x.SetTextureAlphaMask(); },
         [](COGLRenderer& x) { x.SetTextureAlphaMask(); }, {"glTexEnvi"}, {}},
        {"modulate after alpha mask", [](COGLRenderer& x) { x.SetTextureModulate(); },
         [](COGLRenderer& x) { x.SetTextureModulate(); }, {"glTexEnvi"}, {}},
        {"blending is always issued", [](COGLRenderer& x) { x.EnableBlending(BLEND_ONE, BLEND_ONE); },
         [](COGLRenderer& x) { x.EnableBlending(BLEND_ONE, BLEND_ONE); }, {"glEnable", "glBlendFunc"},
         {"glEnable", "glBlendFunc"}},
        {"blending off", [](COGLRenderer& x) { x.DisableBlending(); }, [](COGLRenderer& x) { x.DisableBlending(); },
         {"glDisable"}, {}},
        {"alpha test is always issued", [](COGLRenderer& x) { x.EnableAlphaTest(ALPHATEST_GREATER, 0.1f); },
         [](COGLRenderer& x) { x.EnableAlphaTest(ALPHATEST_GREATER, 0.1f); }, {"glEnable", "glAlphaFunc"},
         {"glEnable", "glAlphaFunc"}},
        {"alpha test off", [](COGLRenderer& x) { x.DisableAlphaTest(); },
         [](COGLRenderer& x) { x.DisableAlphaTest(); }, {"glDisable"}, {}},
        {"depth keeps no flag", [](COGLRenderer& x) { x.EnableDepthTest(); },
         [](COGLRenderer& x) { x.EnableDepthTest(); }, {"glEnable", "glDepthFunc"}, {"glEnable", "glDepthFunc"}},
    };
    // Flags start false: the first "off" calls of a fresh renderer issue nothing, so each
    // "off" case follows its "on" case in the table.
    for (const Case& c : cases)
    {
        // Clearing before each call leaves only that call's GL traffic in the recorder.
        gl.Clear();
        c.first(r);
        EXPECT_EQ(gl.Names(), c.firstCalls) << c.what;
        gl.Clear();
        c.again(r);
        EXPECT_EQ(gl.Names(), c.againCalls) << c.what;
    }
}

TEST(OGLRenderStates, AlphaMaskUsesCombineWhenFound)
{
    CGLRecorder gl;
    COGLRenderer r;
    r.m_hasCombine = true;
    // With combine found, the alpha mask issues five glTexEnvi calls. Indexing Calls() from 0
    // assumes these five are the only calls recorded.
    r.SetTextureAlphaMask();
    ASSERT_EQ(gl.Count("glTexEnvi"), 5);
    EXPECT_EQ(gl.Calls()[0].args[2], GL_COMBINE_ARB);
    EXPECT_EQ(gl.Calls()[1].args[1], GL_SOURCE0_RGB_ARB);
    EXPECT_EQ(gl.Calls()[1].args[2], GL_PRIMARY_COLOR_ARB);
    EXPECT_EQ(gl.Calls()[2].args[2], GL_TEXTURE);
    EXPECT_EQ(gl.Calls()[4].args[1], GL_COMBINE_ALPHA_ARB);
    // The five calls are not followed by error checks.
    EXPECT_EQ(gl.Count("glGetError"), 0);
}

TEST(OGLRenderStates, CodesMapToGLValues)
{
    CGLRecorder gl;
    COGLRenderer r;
    const GLenum blend[] = {GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    for (int32_t i = 0; i < 4; ++i)
    {
        gl.Clear();
        // Codes 0 to 3 map to ZERO, ONE, SRC_ALPHA and ONE_MINUS_SRC_ALPHA. Pairing i with 3 - i
        // checks both arguments; for example i = 1 must send (GL_ONE, GL_SRC_ALPHA).
        r.EnableBlending(static_cast<BlendFactor>(i), static_cast<BlendFactor>(3 - i));
        ASSERT_EQ(gl.Count("glBlendFunc"), 1);
        for (const CRecordedGLCall& c : gl.Calls())
            if (c.name == "glBlendFunc")
            {
                EXPECT_EQ(c.args[0], blend[i]);
                EXPECT_EQ(c.args[1], blend[3 - i]);
            }
    }
    const GLenum compare[] = {GL_EQUAL, GL_LESS, GL_LEQUAL, GL_GREATER, GL_GEQUAL};
    for (int32_t i = 0; i < 5; ++i)
    {
        gl.Clear();
        r.EnableAlphaTest(static_cast<AlphaTestFunc>(i), 0.1f);
        // Calls() holds every recorded call, including ones that Names() leaves out. So
        // glAlphaFunc is at index 2 here, while Names() lists it second in the first test.
        ASSERT_EQ(gl.Calls()[2].name, "glAlphaFunc");
        EXPECT_EQ(gl.Calls()[2].args[0], compare[i]);
        EXPECT_FLOAT_EQ(static_cast<float>(gl.Calls()[2].args[1]), 0.1f);
    }
    // Unknown codes: GL state enabled, but no function is sent.
    gl.Clear();
    // Codes 7 and 9 are past the mapped ranges: the flags still turn on, but no blend or compare
    // function is sent.
    r.EnableBlending(static_cast<BlendFactor>(7), BLEND_ONE);
    r.EnableAlphaTest(static_cast<AlphaTestFunc>(9), 0.5f);
    EXPECT_EQ(gl.Count("glBlendFunc"), 0);
    EXPECT_EQ(gl.Count("glAlphaFunc"), 0);
    EXPECT_TRUE(r.m_blending);
    EXPECT_TRUE(r.m_alphaTest);
}

TEST(OGLRenderStates, ProjectionsAndViewports)
{
    CGLRecorder gl;
    COGLRenderer r;
    // The viewport helpers read the back-buffer size from m_vars.
    r.m_vars.width = 800;
    r.m_vars.height = 600;

    r.Set2DView(0, 0, 800, 600);
    EXPECT_EQ(gl.Names(), (Names{"glMatrixMode", "glLoadIdentity", "glOrtho", "glMatrixMode", "glLoadIdentity"}));
    // glOrtho gets left 0, right 800, bottom 600, top 0, near 0 and far -25. Putting bottom at 600
    // makes y grow downwards.
    const std::vector<double> ortho = {0, 800, 600, 0, 0, -25};
    EXPECT_EQ(gl.Calls()[4].args, ortho);
    EXPECT_EQ(gl.Calls()[0].args[0], GL_PROJECTION);
    EXPECT_EQ(gl.Calls()[6].args[0], GL_MODELVIEW);

    gl.Clear();
    // The y of the viewport is flipped against the 600-pixel height: 600 - 0 - 50 = 550. The full
    // viewport then sends 0, 0, 800, 600 at Calls()[2].
    r.SetViewport(0, 0, 100, 50);
    r.SetFullViewport();
    EXPECT_EQ(gl.Calls()[0].args, (std::vector<double>{0, 550, 100, 50}));
    EXPECT_EQ(gl.Calls()[2].args, (std::vector<double>{0, 0, 800, 600}));

    // A height of 0 is taken as 1.
    gl.m_table.glLoadMatrixf = CaptureMatrix;
    r.SetPerspective(4, 1);
    GLfloat expected[16];
    std::memcpy(expected, s_loadedMatrix, sizeof expected);
    // A height of 0 must produce the same sixteen floats as a height of 1.
    r.SetPerspective(4, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(s_loadedMatrix[i], expected[i]) << i;
    // Aspect 4: x0 -1, x1 1, y0 0.25, y1 -0.25, near 1, far 25.
    EXPECT_FLOAT_EQ(expected[0], 1.0f);
    // Each scale term is 2 x near divided by the range: 2 / (1 - -1) = 1 for x, and 2 / 0.5 = 4
    // for y.
    EXPECT_FLOAT_EQ(expected[5], 4.0f);
    // (far + near) / (far - near) = 26 / 24 and -2 x far x near / (far - near) = -50 / 24. Element
    // 11 is 1 and element 15 is 0, as a perspective divide by depth needs.
    EXPECT_FLOAT_EQ(expected[10], 26.0f / 24.0f);
    EXPECT_FLOAT_EQ(expected[11], 1.0f);
    EXPECT_FLOAT_EQ(expected[14], -50.0f / 24.0f);
    EXPECT_FLOAT_EQ(expected[15], 0.0f);
}
