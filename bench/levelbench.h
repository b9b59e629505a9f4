// The program started headless into level 1, as the level benchmarks run it: the real services
// (and, when asked, the real audio engine on SDL's dummy output), the logo skipped and quick
// action started from the main menu, its ship warped in. The frames run on a clock that only counts, or, for the measures of a
// played level's processor time, on the real clock with the frame limiter sleeping out each 40 ms.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "application.h"
#include "clock.h"
#include "game.h"
#include "menuflow.h"
#include "objectmanager.h"
#include "platformdoubles.h"
#include "playservices.h"

class CHeadlessLevel
{
public:
    // realClock: frames are held to 40 ms as in play; audio: the real audio engine runs.
    CHeadlessLevel(benchmark::State& state, bool realClock, bool audio) : m_factory(nullptr, 0, audio)
    {
        if (mkdtemp(m_folder) == nullptr)
        {
            state.SkipWithError("no temporary folder");
            return;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("XDG_DATA_HOME", m_folder, 1);
        setenv("XDG_RUNTIME_DIR", m_folder, 1);
        m_before = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(ORBITFALL_DATA_DIR).parent_path());
        if (!realClock)
            SetClock(&m_clock);
        SetServiceFactory(&m_factory);
        if (!AppStartup())
        {
            state.SkipWithError("the program did not start");
            return;
        }
        m_started = true;
        if (!ShowMainMenu() || !StartQuickActionFromMenu())
        {
            state.SkipWithError("quick action did not start");
            return;
        }
        CGame& game = *GetGame();
        CObjectManager* objects = game.GetObjectManager();
        if (objects == nullptr || !objects->FindObject(*game.GetPlayerShipId(), m_ship))
        {
            state.SkipWithError("no ship in play");
            m_ship = nullptr;
        }
    }
    ~CHeadlessLevel()
    {
        if (m_started)
            AppShutdown();
        SetServiceFactory(nullptr);
        SetClock(nullptr);
        if (!m_before.empty())
            std::filesystem::current_path(m_before);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    CHeadlessLevel(const CHeadlessLevel&) = delete;
    CHeadlessLevel& operator=(const CHeadlessLevel&) = delete;

    // The level runs and its ship is in play.
    bool IsReady() const { return m_ship != nullptr; }
    CGameObject& GetShip() const { return *m_ship; }
    const char* GetFolder() const { return m_folder; }
    // Lets the counting clock forget the sleeps of the frames run so far.
    void ForgetSleeps() { m_clock.ClearSleeps(); }

private:
    char m_folder[32] = "/tmp/orbitfall_bench_XXXXXX";
    std::filesystem::path m_before;
    CManualClock m_clock{1000};
    CPlayServiceFactory m_factory;
    bool m_started = false;
    CGameObject* m_ship = nullptr;
};
