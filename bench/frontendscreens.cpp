// Cost of a change between play and the front end's screens: the game-flow controller building
// every screen of the front end (the main menu loads its layout, each window remembered for play
// to close) and destroying them again, as each mode change does behind the loading screen; beside
// the same layout loaded by the user interface and its window closed, the simplest way to show and
// take away the same controls. Both run with the built default skin and layouts on a headless
// OpenGL renderer; nothing is drawn. Skipped when no GL context can be made or the content is not
// built.
#include "diskfile.h"
#include "frontend.h"
#include "headlessbench.h"
#include "mainmenuscreen.h"
#include "oglrenderer.h"
#include "uimanager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace
{
// A renderer and a UI manager with the built default skin, working in the built data's folder.
class CScreensScene
{
public:
    bool Start()
    {
        if (!StartHeadlessRenderer(m_renderer))
            return false;
        g_pRenderer = &m_renderer;
        const std::string bin = std::filesystem::path(ORBITFALL_DATA_DIR).parent_path().string();
        return SetWorkingFolder(bin.c_str()) && m_ui.SetSkin("defaultSkin");
    }
    ~CScreensScene()
    {
        m_ui.Shutdown();
        m_renderer.Shutdown();
        g_pRenderer = nullptr;
    }

    COGLRenderer m_renderer;
    CUIManager m_ui;
};

// What the front end's screens hold in the user interface: the windows they remember as open,
// the controls of every slot and the first free slot. A cycle that leaks a window, or a control
// outside the remembered windows, changes at least one of them.
struct CUIFootprint
{
    int32_t m_openWindows = 0;
    int32_t m_controls = 0;
    UIHandle m_freeHandle = kNoHandle;

    static CUIFootprint Take(const CUIManager& ui, CFrontEnd& frontEnd)
    {
        CUIFootprint footprint;
        footprint.m_openWindows = frontEnd.GetScreenWindows().CountOpen();
        for (UIHandle handle = 0; handle < CUIManager::kNumHandles; ++handle)
            footprint.m_controls += ui.GetControl(handle) != nullptr ? 1 : 0;
        footprint.m_freeHandle = ui.FindFreeHandle();
        return footprint;
    }
    bool operator==(const CUIFootprint& other) const
    {
        return m_openWindows == other.m_openWindows && m_controls == other.m_controls &&
               m_freeHandle == other.m_freeHandle;
    }
    std::string Describe() const
    {
        return std::to_string(m_openWindows) + " windows, " + std::to_string(m_controls) +
               " controls, first free slot " + std::to_string(m_freeHandle);
    }
};

void BM_FrontEndScreensBuiltAndDestroyed(benchmark::State& state)
{
    CScreensScene scene;
    if (!scene.Start())
    {
        state.SkipWithError("no GL context or no built skin");
        return;
    }
    CFrontEnd frontEnd;
    // One cycle before the clock: DestroyScreens builds the in-game screen again on purpose (play
    // keeps it), so from then on each cycle must leave the windows and controls as it found them.
    frontEnd.BuildScreens();
    frontEnd.DestroyScreens();
    const CUIFootprint before = CUIFootprint::Take(scene.m_ui, frontEnd);
    for (auto _ : state)
    {
        frontEnd.BuildScreens();
        frontEnd.DestroyScreens();
    }
    const CUIFootprint after = CUIFootprint::Take(scene.m_ui, frontEnd);
    if (!(after == before))
        state.SkipWithError(("the cycles left windows or controls behind: " + before.Describe() +
                             " before, " + after.Describe() + " after")
                                .c_str());
}

void BM_SameLayoutLoadedAndClosed(benchmark::State& state)
{
    CScreensScene scene;
    if (!scene.Start())
    {
        state.SkipWithError("no GL context or no built skin");
        return;
    }
    for (auto _ : state)
    {
        scene.m_ui.LoadLayout(CMainMenuScreen::kLayout, nullptr);
        UIHandle root = kNoHandle;
        if (scene.m_ui.FindHandle(SCREEN_MAIN_MENU, root))
            scene.m_ui.CloseControl(root);
    }
}
} // namespace

BENCHMARK(BM_FrontEndScreensBuiltAndDestroyed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameLayoutLoadedAndClosed)->Unit(benchmark::kMicrosecond);
