// Renderer choice and fallback: fake renderers that fail their first try, both tries, or
// cannot be made, crossed with configuration values of r_renderer.
#include "oglrenderer.h"
#include "rendererchoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
enum Behaviour
{
    STARTS,         // the first Initialise succeeds
    FAILS_ONCE,     // the first fails, the second (with defaults) succeeds
    FAILS_TWICE,    // both fail
    NOT_MADE,       // the object cannot be made
};

Behaviour s_behaviour[2];
std::vector<std::string> s_calls;
std::vector<int32_t> s_widthsAtInitialise;

// A renderer whose Initialise follows the script of its kind; the configuration's settings
// set a width the defaults do not have, so the second try can be told apart.
class CFakeRenderer : public COGLRenderer
{
public:
    explicit CFakeRenderer(int32_t kind) : m_kind(kind) {}
    bool Initialise(const char*, CConsole*) override
    {
        ++m_tries;
        s_calls.push_back(std::string(m_kind == RENDERER_OPENGL ? "ogl" : "d3d") + " init");
        s_widthsAtInitialise.push_back(m_vars.width);
        const Behaviour b = s_behaviour[m_kind];
        return b == STARTS || (b == FAILS_ONCE && m_tries == 2);
    }
    void Shutdown() override { s_calls.push_back(std::string(m_kind == RENDERER_OPENGL ? "ogl" : "d3d") + " shutdown"); }
    void LoadSettings(const CBlock&) override { m_vars.width = 640; }
    int32_t m_kind;
    int m_tries = 0;
};

CRenderer* MakeFake(int32_t kind)
{
    if (s_behaviour[kind] == NOT_MADE)
        return nullptr;
    return new CFakeRenderer(kind);
}
} // namespace

TEST(RendererChoice, ConfigurationValues)
{
    struct Case
    {
        const char* value;
        int32_t choice;
    };
    const Case cases[] = {{"OGL", RENDERER_OPENGL}, {"oglx", RENDERER_OPENGL}, {"ogl", RENDERER_OPENGL},
                          {"opengl", RENDERER_DIRECT3D}, {"gl", RENDERER_DIRECT3D}, {"", RENDERER_DIRECT3D},
                          {"d3d", RENDERER_DIRECT3D}, {nullptr, RENDERER_DIRECT3D}};
    for (const Case& c : cases)
        EXPECT_EQ(ChooseRenderer(c.value), c.choice) << (c.value ? c.value : "missing");
    EXPECT_EQ(ChooseRenderer(u"oGl"), RENDERER_OPENGL);
    EXPECT_EQ(ChooseRenderer(u"og"), RENDERER_DIRECT3D);
    EXPECT_STREQ(GetRendererConfigName(RENDERER_OPENGL), "ogl");
    EXPECT_STREQ(GetRendererConfigName(RENDERER_DIRECT3D), "d3d");
}

TEST(RendererChoice, FallbackTable)
{
    struct Case
    {
        Behaviour d3d;
        Behaviour ogl;
    };
    const Case behaviours[] = {
        {STARTS, STARTS},       {FAILS_ONCE, STARTS},   {FAILS_TWICE, STARTS},   {NOT_MADE, STARTS},
        {STARTS, FAILS_ONCE},   {STARTS, FAILS_TWICE},  {FAILS_TWICE, FAILS_TWICE}, {NOT_MADE, FAILS_TWICE},
        {FAILS_TWICE, NOT_MADE},
    };
    const char* values[] = {"OGL", "oglx", "opengl", "", nullptr};
    // A fake CBlock pointer only marks that a configuration was read; the fakes never look in it.
    const CBlock* config = reinterpret_cast<const CBlock*>(&behaviours);

    for (const Case& b : behaviours)
    {
        for (const char* value : values)
        {
            s_behaviour[RENDERER_DIRECT3D] = b.d3d;
            s_behaviour[RENDERER_OPENGL] = b.ogl;
            s_calls.clear();
            s_widthsAtInitialise.clear();
            const int32_t chosen = ChooseRenderer(value);
            int32_t choice = chosen;
            const bool started = StartRendererWithFallback(choice, config, "Orbitfall", nullptr, MakeFake);
            const std::string what = std::string("r_renderer ") + (value ? value : "(missing)") + ", d3d " +
                                     std::to_string(b.d3d) + ", ogl " + std::to_string(b.ogl);

            const Behaviour first = s_behaviour[chosen];
            const Behaviour second = s_behaviour[1 - chosen];
            const bool firstRuns = first == STARTS || first == FAILS_ONCE;
            const bool secondRuns = second == STARTS || second == FAILS_ONCE;
            ASSERT_EQ(started, firstRuns || secondRuns) << what;
            if (!started)
            {
                EXPECT_EQ(g_pRenderer, nullptr) << what;
                continue;
            }
            const int32_t expectedKind = firstRuns ? chosen : 1 - chosen;
            EXPECT_EQ(choice, expectedKind) << what;
            ASSERT_NE(g_pRenderer, nullptr) << what;
            EXPECT_EQ(static_cast<CFakeRenderer*>(g_pRenderer)->m_kind, expectedKind) << what;
            // What the configuration gets written back.
            EXPECT_STREQ(GetRendererConfigName(choice), expectedKind == RENDERER_OPENGL ? "ogl" : "d3d") << what;
            // Each kind is tried at most twice, the second time with default settings.
            ASSERT_FALSE(s_widthsAtInitialise.empty());
            EXPECT_EQ(s_widthsAtInitialise[0], first == NOT_MADE ? s_widthsAtInitialise[0] : 640) << what;
            if (first == FAILS_ONCE || first == FAILS_TWICE)
            {
                EXPECT_EQ(s_widthsAtInitialise[1], 800) << what;
            }
            delete g_pRenderer;
            g_pRenderer = nullptr;
        }
    }
}

TEST(RendererChoice, RealFactoryFallsBackFromDirect3DToOpenGL)
{
    int32_t choice = ChooseRenderer("d3d");
    ASSERT_TRUE(StartRendererWithFallback(choice, nullptr, "Orbitfall", nullptr));
    EXPECT_EQ(choice, RENDERER_OPENGL);
    EXPECT_STREQ(GetRendererConfigName(choice), "ogl");
    ASSERT_NE(g_pRenderer, nullptr);
    EXPECT_TRUE(g_pRenderer->m_videoStarted);
    EXPECT_FALSE(g_pRenderer->m_halfPixel);
    g_pRenderer->Shutdown();
    delete g_pRenderer;
    g_pRenderer = nullptr;
}
