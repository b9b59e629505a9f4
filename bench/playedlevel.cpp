// What a played level costs the whole process, its threads included, in processor time per 40 ms
// frame: level 1 from quick action with the ship thrusting and the music streaming (the track the
// flight's play list chose, named in the label), the frame limiter sleeping out each frame on the
// real clock as in play, the audio engine on SDL's dummy output (which takes the mixed sound at
// its real rate). Beside it the plain reference: the same quads, taken from one frame of that
// level, drawn 25 times a second by a plain loop in a process that does nothing else. Each
// iteration is one frame; the CPU column is the process's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "coreaudio.h"
#include "framecapture.h"
#include "frontend.h"
#include "gamecontrols.h"
#include "levelbench.h"
#include "musicplaylist.h"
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
    CGame& game = *GetGame();
    auto* frontEnd = dynamic_cast<CFrontEnd*>(game.GetFrontEnd());
    if (g_pAudio == nullptr || frontEnd == nullptr)
    {
        state.SkipWithError("no audio engine or no front end");
        return;
    }
    // The music is the flight play list's, as a player hears it: the stream plays one track at a
    // time and the list has started one by the time the ship is under way. The skipped logo lets
    // it go at once, as start-up's hold would after its time.
    frontEnd->SetMusicHoldOff(0);
    const CMusicPlayer& music = frontEnd->GetPlayerOptions().GetMusic();
    const auto streaming = [&music] {
        return music.m_currentList == PLAY_LIST_FLIGHT && music.m_currentTrack >= 0 &&
               !g_pAudio->IsMusicFinished();
    };
    // A second of play at least, so that the ring is full and the ship under way; up to ten while
    // the list's fade brings its track in on a loaded machine.
    for (int i = 0; i < 250 && (i < 25 || !streaming()); ++i)
    {
        game.GetControls()->MarkDown(4);
        AppFrame();
    }
    if (!streaming())
    {
        state.SkipWithError("no track of the flight's play list is streaming");
        return;
    }
    state.SetLabel(music.m_playLists[PLAY_LIST_FLIGHT].m_tracks[music.m_currentTrack]);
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
