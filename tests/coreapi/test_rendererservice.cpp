// The renderer as the shell runs it: the service over one renderer that keeps g_pRenderer
// while it runs; the OpenGL renderer's configuration keys through a real block, its console
// variables, and its log lines on the console.
#include "application.h"
#include "blocktree.h"
#include "console.h"
#include "oglrenderer.h"
#include "rendererservice.h"
#include "renderlog.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Keeps every printed line instead of writing the log file.
class CRendererConsole final : public CConsole
{
public:
    void Print(const char* format, ...) override __attribute__((format(printf, 2, 3)))
    {
        char text[kLineLength];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        m_lines.emplace_back(text);
    }
    bool Has(const std::string& line) const
    {
        for (const std::string& l : m_lines)
            if (l == line)
                return true;
        return false;
    }
    std::vector<std::string> m_lines;
};

// A renderer whose Initialise answers as the test says; counts its calls and its deletion.
struct CFakeScript
{
    bool m_starts = false;
    int m_initialised = 0;
    int m_shutdowns = 0;
    int m_deleted = 0;
    std::vector<int32_t> m_widthsAtInitialise;
};
CFakeScript s_script;

class CFakeRenderer final : public COGLRenderer
{
public:
    ~CFakeRenderer() override { ++s_script.m_deleted; }
    bool Initialise(const char*, CConsole*) override
    {
        ++s_script.m_initialised;
        s_script.m_widthsAtInitialise.push_back(m_vars.width);
        m_videoStarted = s_script.m_starts;
        return m_videoStarted;
    }
    void Shutdown() override
    {
        ++s_script.m_shutdowns;
        m_videoStarted = false;
    }
};

std::unique_ptr<CRenderer> MakeFake(int32_t kind)
{
    if (kind != RENDERER_OPENGL)
        return nullptr;
    return std::make_unique<CFakeRenderer>();
}

// Stand-ins for the input restart hooks, to see whether the service replaced or cleared them.
int s_sentinelReleases = 0;
void SentinelRelease()
{
    ++s_sentinelReleases;
}
bool SentinelCreate()
{
    return false;
}
} // namespace

TEST(RendererService, IsMadeOnlyForAKindTheFactoryCanMake)
{
    // The real factory makes both kinds; a kind the factory refuses gives no service.
    EXPECT_NE(MakeRendererService(RENDERER_DIRECT3D), nullptr);
    EXPECT_NE(MakeRendererService(RENDERER_OPENGL), nullptr);
    EXPECT_EQ(MakeRendererService(7), nullptr);
    EXPECT_EQ(MakeRendererService(RENDERER_DIRECT3D, MakeFake), nullptr);
    EXPECT_EQ(MakeRendererService(RENDERER_OPENGL, nullptr), nullptr);
    EXPECT_NE(MakeRendererService(RENDERER_OPENGL, MakeFake), nullptr);
}

TEST(RendererService, PassesEachCallToItsOneRendererAndOwnsTheGlobalWhileItRuns)
{
    CBlock config;
    config.AddInt("r_backBufferWidth", 640);
    for (const bool starts : {false, true})
    {
        s_script = CFakeScript{};
        s_script.m_starts = starts;
        s_sentinelReleases = 0;
        SetInputRestartHooks(SentinelRelease, SentinelCreate);
        {
            std::unique_ptr<CShellRenderer> service = MakeRendererService(RENDERER_OPENGL, MakeFake);
            ASSERT_NE(service, nullptr);
            CRenderer& renderer = static_cast<CRendererService&>(*service).GetRenderer();

            // The shell's sequence for one try and its retry: the settings reach the renderer,
            // the retry runs on its defaults.
            service->SetDefaultSettings();
            service->LoadSettings(config);
            EXPECT_EQ(service->Initialise("Orbitfall", nullptr), starts);
            EXPECT_EQ(service->IsVideoStarted(), starts);
            service->Shutdown();
            service->SetDefaultSettings();
            EXPECT_EQ(service->Initialise("Orbitfall", nullptr), starts);
            EXPECT_EQ(s_script.m_widthsAtInitialise, (std::vector<int32_t>{640, 800}));
            EXPECT_EQ(s_script.m_shutdowns, 1);
            EXPECT_EQ(s_script.m_deleted, 0);

            // Only a renderer that runs becomes the global one and takes over the input hooks.
            EXPECT_EQ(g_pRenderer, starts ? &renderer : nullptr);
            ReleaseInputForRestart();
            EXPECT_EQ(s_sentinelReleases, starts ? 0 : 1);
            if (starts)
            {
                EXPECT_EQ(service->GetBackBufferWidth(), 800);
                service->Shutdown();
                EXPECT_EQ(s_script.m_shutdowns, 2);
            }
        }
        // Deleting the service deletes its renderer and whatever pointed at it.
        EXPECT_EQ(s_script.m_deleted, 1);
        EXPECT_EQ(g_pRenderer, nullptr);
        if (starts)
        {
            ReleaseInputForRestart();
            EXPECT_EQ(s_sentinelReleases, 0);
            EXPECT_TRUE(RecreateInputAfterRestart()) << "no hook left";
        }
    }
    SetInputRestartHooks(nullptr, nullptr);
}

TEST(RendererService, RealOpenGLRendererStartsBehindTheService)
{
    std::unique_ptr<CShellRenderer> service = MakeRendererService(RENDERER_OPENGL);
    ASSERT_NE(service, nullptr);
    service->SetDefaultSettings();
    ASSERT_TRUE(service->Initialise("Orbitfall", nullptr));
    ASSERT_NE(g_pRenderer, nullptr);
    EXPECT_TRUE(service->IsVideoStarted());
    EXPECT_TRUE(g_pRenderer->m_videoStarted);
    EXPECT_FALSE(g_pRenderer->m_halfPixel);
    service->Shutdown();
    service.reset();
    EXPECT_EQ(g_pRenderer, nullptr);
}

TEST(RendererService, ConfigurationKeysThroughTheBlock)
{
    CBlock config;
    config.AddBool("r_fullscreen", true);
    config.AddInt("r_backBufferWidth", 640);
    config.AddInt("r_colorBits", 16);
    config.AddInt("r_depthBits", 32);
    config.AddBool("r_hiQualityTextures", false);
    config.AddBool("r_safeRenderMethod", true);
    config.AddBool("r_forcewindowed", true);
    config.AddInt("r_stencilBits", 8); // not a configuration key: ignored

    COGLRenderer renderer;
    renderer.SetDefaultSettings();
    renderer.m_pendingVars.fullscreen = true;
    renderer.LoadSettings(config);
    EXPECT_EQ(renderer.m_vars.width, 640);
    EXPECT_EQ(renderer.m_vars.colourBits, 16);
    EXPECT_EQ(renderer.m_vars.depthBits, 32);
    EXPECT_EQ(renderer.m_vars.stencilBits, 0);
    EXPECT_FALSE(renderer.m_vars.hiQualityTextures);
    EXPECT_TRUE(renderer.m_vars.safeRenderMethod);
    EXPECT_FALSE(renderer.m_vars.disableCVA); // missing: the default stays
    EXPECT_TRUE(renderer.m_vars.forceWindowed);
    EXPECT_FALSE(renderer.m_vars.fullscreen);
    EXPECT_FALSE(renderer.m_pendingVars.fullscreen);

    CBlock saved;
    CConfigWriter writer;
    renderer.SaveSettings(writer, saved);
    const char* const order[] = {"r_fullscreen", "r_backBufferWidth", "r_colorBits",
                                 "r_depthBits", "r_hiQualityTextures", "r_disableCVA",
                                 "r_ultraSafeRenderMethod", "r_safeRenderMethod", "r_forcewindowed"};
    ASSERT_EQ(saved.GetNumChildren(), 9);
    for (int32_t i = 0; i < 9; ++i)
    {
        const CBlockNode* node = nullptr;
        ASSERT_TRUE(saved.GetChild(i, node));
        char name[CBlockNode::kNameAsciiSize];
        node->GetNameAscii(name);
        EXPECT_STREQ(name, order[i]);
    }
    int32_t width = 0;
    bool forceWindowed = false;
    bool fullscreen = true;
    EXPECT_TRUE(saved.GetInt("r_backBufferWidth", width));
    EXPECT_TRUE(saved.GetBool("r_forcewindowed", forceWindowed));
    EXPECT_TRUE(saved.GetBool("r_fullscreen", fullscreen));
    EXPECT_EQ(width, 640);
    EXPECT_TRUE(forceWindowed);
    EXPECT_FALSE(fullscreen);
}

TEST(RendererService, LinesAndConsoleVariablesOfTheRunningRenderer)
{
    CRendererConsole console;
    g_pConsole = &console;
    const int32_t before = console.GetNumVariables();
    {
        COGLRenderer renderer;
        renderer.SetDefaultSettings();
        ASSERT_TRUE(renderer.Initialise("Orbitfall", &console));

        // The start-up steps and the driver's identity are on the console; a line is never
        // read as a format.
        EXPECT_TRUE(console.Has("## Entered COGLRenderer::Initialise()"));
        EXPECT_TRUE(console.Has("## Registering console variables"));
        EXPECT_TRUE(console.Has("OpenGL Information"));
        RenderPrint("%s", "100%s %n done");
        EXPECT_EQ(console.m_lines.back(), "100%s %n done");

        // Eleven variables, all pointing into the pending settings.
        EXPECT_EQ(console.GetNumVariables(), before + 11);
        const CRenderVars active = renderer.m_vars;
        for (const char* line : {"/set r_backBufferWidth 640", "/set r_colorBits 16", "/set r_filterlinear false",
                                 "/set r_fullscreen true"})
            console.RunLine(line);
        EXPECT_EQ(renderer.m_pendingVars.width, 640);
        EXPECT_EQ(renderer.m_pendingVars.colourBits, 16);
        EXPECT_FALSE(renderer.m_pendingVars.filterLinear);
        EXPECT_TRUE(renderer.m_pendingVars.fullscreen);
        EXPECT_EQ(renderer.m_vars.width, active.width) << "active settings change only at a restart";
        EXPECT_EQ(renderer.m_vars.filterLinear, active.filterLinear);
        for (const char* name : {"r_backBufferHeight", "r_depthBits", "r_stencilBits", "r_hiQualityTextures",
                                 "r_compressedTextures", "r_mipmap", "r_mipFilterLinear"})
        {
            console.m_lines.clear();
            console.ShowVar(name);
            ASSERT_EQ(console.m_lines.size(), 1u);
            EXPECT_EQ(console.m_lines[0].compare(0, std::string(name).size() + 3, std::string(name) + " = "), 0)
                << console.m_lines[0];
        }

        // The restart applies them; no variable is registered twice.
        ASSERT_TRUE(renderer.VidRestart());
        EXPECT_EQ(renderer.m_vars.width, 640);
        EXPECT_EQ(console.GetNumVariables(), before + 11);

        // Shutdown takes them away before the object can go.
        renderer.Shutdown();
        EXPECT_EQ(console.GetNumVariables(), before);
        console.m_lines.clear();
        console.RunLine("/show r_backBufferWidth");
        ASSERT_EQ(console.m_lines.size(), 1u);
        EXPECT_EQ(console.m_lines[0], "Unknown variable - r_backBufferWidth");

        // A second start registers them again.
        ASSERT_TRUE(renderer.Initialise("Orbitfall", &console));
        EXPECT_EQ(console.GetNumVariables(), before + 11);
        renderer.Shutdown();
    }
    EXPECT_EQ(console.GetNumVariables(), before);
    g_pConsole = nullptr;
}
