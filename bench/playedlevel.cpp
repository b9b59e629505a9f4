// What a played level costs the whole process, its threads included, in processor time per 40 ms
// frame: level 1 from quick action with the ship thrusting and the music streaming, the frame
// limiter sleeping out each frame on the real clock as in play, the audio engine on SDL's dummy
// output (which takes the mixed sound at its real rate). Beside it the plain reference: the same
// quads, taken from one frame of that level, drawn 25 times a second by a plain loop in a process
// that does nothing else. Each iteration is one frame; the CPU column is the process's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "coreaudio.h"
#include "framecapture.h"
#include "gamecontrols.h"
#include "levelbench.h"
#include "renderer.h"
#include "window.h"

namespace
{
constexpr int kFrames = 150;

void BM_PlayedLevelProcessCPU(benchmark::State& state)
{
    CHeadlessLevel level(state, true, true);
    if (!level.IsReady())
        return;
    if (g_pAudio == nullptr || !g_pAudio->PlayMusic("data/music/game1.ogg"))
    {
        state.SkipWithError("no music");
        return;
    }
    CGame& game = *GetGame();
    // A second of play first, so that the music has filled its ring and the ship is under way.
    for (int i = 0; i < 25; ++i)
    {
        game.GetControls()->MarkDown(4);
        AppFrame();
    }
    for (auto _ : state)
    {
        game.GetControls()->MarkDown(4);
        AppFrame();
    }
}

void BM_PlainQuadsProcessCPU(benchmark::State& state)
{
    CHeadlessLevel level(state, true, false);
    if (!level.IsReady())
        return;
    CGame& game = *GetGame();
    for (int i = 0; i < 25; ++i)
    {
        game.GetControls()->MarkDown(4);
        AppFrame();
    }
    std::vector<CCapturedDraw> draws;
    {
        CFrameCapture capture;
        AppFrame();
        draws = capture.GetDraws();
    }
    CPlatformWindow* window = g_pRenderer->GetWindowHandle();
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        g_pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawCapturedPlain(draws);
        window->SwapBuffers();
        next += std::chrono::milliseconds(40);
        std::this_thread::sleep_until(next);
    }
}
} // namespace

BENCHMARK(BM_PlayedLevelProcessCPU)->MeasureProcessCPUTime()->UseRealTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainQuadsProcessCPU)->MeasureProcessCPUTime()->UseRealTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
