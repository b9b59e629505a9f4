// The renderer choice and its fallback as start-up runs it: renderer services over fake renderers
// that start, fail their first try, fail both tries or cannot be made, crossed with the values of
// r_renderer in the configuration file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appfixture.h"
#include "application.h"
#include "blocktree.h"
#include "configfile.h"
#include "oglrenderer.h"
#include "rendererservice.h"
#include "standins.h"
#include "userfiles.h"

namespace
{
enum Behaviour
{
    STARTS,      // the first Initialise succeeds
    FAILS_ONCE,  // the first fails, the second (on defaults) succeeds
    FAILS_TWICE, // both fail
    NOT_MADE,    // the object cannot be made
};

// What each kind is told to do and what was done to it.
struct CKindScript
{
    Behaviour m_behaviour = STARTS;
    int m_made = 0;
    int m_deleted = 0;
    int m_initialised = 0;
    int m_shutdowns = 0;
    std::vector<int32_t> m_widthsAtInitialise;
};
CKindScript s_kinds[2];

// A renderer that starts as its kind's script says; everything it reads and writes of the
// configuration is the OpenGL renderer's own, so the width tells the file's settings (640) from
// the defaults (800). It draws nothing.
class CFakeRenderer final : public COGLRenderer
{
public:
    explicit CFakeRenderer(int32_t kind) : m_kind(kind) { ++s_kinds[kind].m_made; }
    ~CFakeRenderer() override { ++s_kinds[m_kind].m_deleted; }
    bool Initialise(const char*, CConsole*) override
    {
        CKindScript& script = s_kinds[m_kind];
        ++script.m_initialised;
        script.m_widthsAtInitialise.push_back(m_vars.width);
        m_videoStarted = script.m_behaviour == STARTS || (script.m_behaviour == FAILS_ONCE && ++m_tries == 2);
        return m_videoStarted;
    }
    void Shutdown() override
    {
        ++s_kinds[m_kind].m_shutdowns;
        m_videoStarted = false;
    }
    void StartFrame() override {}
    void BeginScene() override {}
    void EndScene() override {}
    bool IsDeviceReady() override { return false; }

    const int32_t m_kind;

private:
    int m_tries = 0;
};

std::unique_ptr<CRenderer> MakeFake(int32_t kind)
{
    if (s_kinds[kind].m_behaviour == NOT_MADE)
        return nullptr;
    return std::make_unique<CFakeRenderer>(kind);
}

// The program's services with the fake renderers behind the real renderer service.
class CFallbackFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override
    {
        return MakeRendererService(choice, MakeFake);
    }
};

class RendererFallbackTest : public CShellTest
{
protected:
    void SetUp() override
    {
        CShellTest::SetUp();
        SetServiceFactory(&m_factory);
        CreateUserFolders();
    }
    void TearDown() override
    {
        SetServiceFactory(nullptr);
        CShellTest::TearDown();
    }

    // The file start-up reads: r_renderer when given, and a width the defaults do not have.
    void WriteConfig(const char* renderer)
    {
        CBlock config;
        if (renderer != nullptr)
            config.AddString("r_renderer", renderer);
        config.AddInt("r_backBufferWidth", 640);
        ASSERT_TRUE(GetConfigPath(m_configPath));
        ASSERT_TRUE(SaveConfig(m_configPath, config));
    }

    CFallbackFactory m_factory;
    std::string m_configPath;
};

bool Runs(Behaviour b)
{
    return b == STARTS || b == FAILS_ONCE;
}

// How often a kind's Initialise runs when start-up reaches it.
int TriesOf(Behaviour b)
{
    return b == NOT_MADE ? 0 : (b == STARTS ? 1 : 2);
}
} // namespace

TEST_F(RendererFallbackTest, TableOfRendererBehavioursAndConfiguredNames)
{
    struct Case
    {
        Behaviour d3d;
        Behaviour ogl;
    };
    const Case behaviours[] = {
        {STARTS, STARTS},     {FAILS_ONCE, STARTS},  {FAILS_TWICE, STARTS},      {NOT_MADE, STARTS},
        {STARTS, FAILS_ONCE}, {STARTS, FAILS_TWICE}, {FAILS_TWICE, FAILS_TWICE}, {NOT_MADE, FAILS_TWICE},
        {FAILS_TWICE, NOT_MADE},
    };
    // The kind each value asks for first: only the first three letters count, in any case.
    const struct
    {
        const char* value; // null: the file has no r_renderer
        int32_t chosen;
    } values[] = {{"OGL", RENDERER_OPENGL},
                  {"oglx", RENDERER_OPENGL},
                  {"opengl", RENDERER_DIRECT3D},
                  {"", RENDERER_DIRECT3D},
                  {nullptr, RENDERER_DIRECT3D}};

    for (const Case& b : behaviours)
    {
        for (const auto& v : values)
        {
            const std::string what = std::string("r_renderer ") + (v.value ? "\"" + std::string(v.value) + "\"" : "missing") +
                                     ", d3d " + std::to_string(b.d3d) + ", ogl " + std::to_string(b.ogl);
            SCOPED_TRACE(what);
            s_kinds[RENDERER_DIRECT3D] = CKindScript{};
            s_kinds[RENDERER_OPENGL] = CKindScript{};
            s_kinds[RENDERER_DIRECT3D].m_behaviour = b.d3d;
            s_kinds[RENDERER_OPENGL].m_behaviour = b.ogl;
            m_notifier.Clear();
            WriteConfig(v.value);

            const int32_t first = v.chosen;
            const int32_t second = 1 - first;
            const bool firstRuns = Runs(s_kinds[first].m_behaviour);
            const bool secondRuns = Runs(s_kinds[second].m_behaviour);
            const bool started = AppStartup();
            ASSERT_EQ(started, firstRuns || secondRuns);

            // Each kind start-up reaches gets both its tries when it fails; the other is not touched
            // once one runs.
            EXPECT_EQ(s_kinds[first].m_initialised, TriesOf(s_kinds[first].m_behaviour));
            EXPECT_EQ(s_kinds[second].m_initialised, firstRuns ? 0 : TriesOf(s_kinds[second].m_behaviour));
            for (const CKindScript& kind : s_kinds)
            {
                // The first try reads the file's settings, the second runs on the defaults.
                for (size_t i = 0; i < kind.m_widthsAtInitialise.size(); ++i)
                    EXPECT_EQ(kind.m_widthsAtInitialise[i], i == 0 ? 640 : 800) << "try " << i + 1;
            }
            const std::string log = ReadFile(m_folder + "/console.log");
            const bool notMadeReached = s_kinds[first].m_behaviour == NOT_MADE ||
                                        (!firstRuns && s_kinds[second].m_behaviour == NOT_MADE);
            EXPECT_EQ(log.find("Error during startup - code 0x80000002") != std::string::npos, notMadeReached);

            if (!started)
            {
                EXPECT_EQ(g_pRenderer, nullptr);
                EXPECT_EQ(GetRenderer(), nullptr);
                ASSERT_EQ(m_notifier.GetMessages().size(), 1u);
                EXPECT_EQ(m_notifier.GetMessages()[0].m_text, "Error during startup - Renderer failed to initialise");
                for (const CKindScript& kind : s_kinds)
                {
                    EXPECT_EQ(kind.m_deleted, kind.m_made);
                    EXPECT_EQ(kind.m_shutdowns, kind.m_initialised);
                }
                // Nothing ran, so the file stays as it was.
                std::unique_ptr<CBlock> kept = LoadConfig(m_configPath);
                std::u16string renderer;
                EXPECT_EQ(GetConfigString(*kept, "r_renderer", renderer), v.value != nullptr);
                continue;
            }

            const int32_t running = firstRuns ? first : second;
            EXPECT_EQ(g_rendererChoice, running);
            ASSERT_NE(g_pRenderer, nullptr);
            EXPECT_EQ(static_cast<CFakeRenderer*>(g_pRenderer)->m_kind, running);
            EXPECT_TRUE(m_notifier.GetMessages().empty());
            const bool retried = s_kinds[running].m_behaviour == FAILS_ONCE;
            EXPECT_EQ(GetRenderer()->GetBackBufferWidth(), retried ? 800 : 640);

            AppShutdown();
            EXPECT_EQ(g_pRenderer, nullptr);
            for (const CKindScript& kind : s_kinds)
            {
                EXPECT_EQ(kind.m_deleted, kind.m_made);
                EXPECT_EQ(kind.m_shutdowns, kind.m_initialised) << "one Shutdown after each Initialise";
            }

            // The file names the renderer that ran, with the settings it ran on.
            std::unique_ptr<CBlock> written = LoadConfig(m_configPath);
            std::u16string renderer;
            ASSERT_TRUE(GetConfigString(*written, "r_renderer", renderer));
            EXPECT_EQ(renderer, running == RENDERER_OPENGL ? u"ogl" : u"d3d");
            int32_t width = 0;
            EXPECT_TRUE(written->GetInt("r_backBufferWidth", width));
            EXPECT_EQ(width, retried ? 800 : 640);
        }
    }
}
