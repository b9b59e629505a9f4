// The renderer as the shell runs it: the service that starts the chosen kind with its
// fallback and keeps g_pRenderer; the OpenGL renderer's configuration keys through a real
// block, its console variables, and its log lines on the console.
#include "application.h"
#include "blocktree.h"
#include "console.h"
#include "oglrenderer.h"
#include "rendererservice.h"
#include "renderlog.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Keeps every printed line instead of writing the log file.
class CRecordingConsole final : public CConsole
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

// Fake renderers of both kinds: which ones start, how often each was made and started,
// and whether the configuration reached them.
struct CFakeScript
{
    bool m_starts[2] = {false, false};
    int m_made = 0;
    int m_initialised = 0;
    int m_deleted = 0;
    bool m_sawConfig = false;
};
CFakeScript s_script;

class CFakeRenderer final : public COGLRenderer
{
public:
    explicit CFakeRenderer(int32_t kind) : m_kind(kind) { ++s_script.m_made; }
    ~CFakeRenderer() override { ++s_script.m_deleted; }
    bool Initialise(const char*, CConsole*) override
    {
        ++s_script.m_initialised;
        m_videoStarted = s_script.m_starts[m_kind];
        return m_videoStarted;
    }
    void Shutdown() override { m_videoStarted = false; }
    void LoadSettings(const CBlock&) override { s_script.m_sawConfig = true; }

private:
    int32_t m_kind;
};

CRenderer* MakeFake(int32_t kind)
{
    return new CFakeRenderer(kind);
}
} // namespace

TEST(RendererService, StartsWithFallbackAndOwnsTheGlobalRenderer)
{
    struct Case
    {
        bool d3dStarts, oglStarts;
        int32_t choice;
        bool started;
        int32_t running;
        int made;
    };
    const Case cases[] = {
        {false, true, 0, true, 1, 2},   // the default falls back to OpenGL
        {true, true, 1, true, 1, 1},    // OpenGL chosen and running
        {true, false, 1, true, 0, 2},   // and the reverse
        {false, false, 0, false, 0, 2}, // nothing starts
    };
    CBlock config;
    for (const Case& c : cases)
    {
        s_script = CFakeScript{};
        s_script.m_starts[0] = c.d3dStarts;
        s_script.m_starts[1] = c.oglStarts;
        g_rendererChoice = c.choice;
        {
            CRendererService service(MakeFake);
            service.SetDefaultSettings();
            service.LoadSettings(config);
            EXPECT_EQ(service.Initialise("Orbitfall", nullptr), c.started);
            EXPECT_EQ(s_script.m_made, c.made);
            EXPECT_TRUE(s_script.m_sawConfig);
            EXPECT_EQ(service.IsVideoStarted(), c.started);
            EXPECT_EQ(g_pRenderer != nullptr, c.started);
            EXPECT_EQ(service.GetRenderer(), g_pRenderer);
            if (c.started)
            {
                EXPECT_EQ(g_rendererChoice, c.running);
            }

            // The shell's second try after a failure: every kind has had both its tries, so
            // nothing is made again; after a success a repeat start keeps what runs.
            const int made = s_script.m_made;
            service.Shutdown();
            EXPECT_EQ(g_pRenderer, nullptr);
            EXPECT_EQ(s_script.m_deleted, made);
            service.SetDefaultSettings();
            s_script.m_sawConfig = false;
            const bool again = service.Initialise("Orbitfall", nullptr);
            EXPECT_EQ(again, c.started);
            EXPECT_FALSE(s_script.m_sawConfig) << "the repeat runs on defaults";
            if (!c.started)
            {
                EXPECT_EQ(s_script.m_made, made);
            }
        }
        // Deleting the service deletes its renderer.
        EXPECT_EQ(g_pRenderer, nullptr);
        EXPECT_EQ(s_script.m_deleted, s_script.m_made);
    }
    g_rendererChoice = 0;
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
    CRecordingConsole console;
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
