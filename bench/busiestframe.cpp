// The busiest frame of play so far, as the program runs it headless: level 1 from quick action
// with the player's ship flying through its asteroid field, every one of the effect manager's 300
// managed emitters running (the ship's own, the rest started around it; the "emitters" counter
// gives the rest) and every sprite drawn, the frame's GPU work finished before the clock stops.
// The object frame's benchmark beside it shows what the objects alone cost; the README gives the
// frame's share of the 40 ms a frame may take.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "application.h"
#include "clock.h"
#include "effectmanager.h"
#include "effectsinterface.h"
#include "game.h"
#include "gamecontrols.h"
#include "glentrypoints.h"
#include "menuflow.h"
#include "objectmanager.h"
#include "platformdoubles.h"
#include "playservices.h"

namespace
{
// Effects that run until stopped, shared out until the manager has no managed slot left. The
// game's own pools of such effects hold fewer than 300, so one more, a steady glow with room for
// them all, tops them up.
const char* const kLoopingEffects[] = {"podEngine", "tractorHold", "revEngine", "engineExhaust", "tractorBeam",
                                       "benchGlow"};
const char kBenchEffect[] = "EFFECT\n{\nname benchGlow\nmaxParticles 3000\nmaxEmitters 300\nparticle\n{\n"
                            "appearance\n{\ntype SPRITE\nsprite\n{\nspriteFile data\\effects\\particles\\glow.spr\n}\n}\n}\n"
                            "controller\n{\ntype OMNI_DIRECTION\ninertia 1\n}\nemitter\n{\ntype SIMPLE_PARTICLE\n"
                            "randomNumCreated -1, -1\nrandomEmissionQty 1, 2\nrandomEmissionRate 0.04, 0.08\n"
                            "randomStartVel 30, 60\nrandomStartOri 0, 360\nrandomLife 0.3, 0.5\n}\n}\n";
constexpr int32_t kEmitters = 300;

int32_t StartEmitters(CGameEffects& effects, const CVector2& centre)
{
    int32_t running = 0;
    for (int32_t round = 0; round < kEmitters && running < kEmitters; ++round)
    {
        bool any = false;
        for (const char* name : kLoopingEffects)
        {
            const EmitterId emitter = effects.SpawnEffect(name, nullptr, false, false, false);
            if (emitter == kNoEmitter)
                continue;
            any = true;
            // Spread over the screen around the ship.
            const float x = static_cast<float>((running * 37) % 600) - 300.0f;
            const float y = static_cast<float>((running * 53) % 440) - 220.0f;
            effects.SetEmitterPosition(emitter, centre + CVector2(x, y));
            effects.SetEmitterAngle(emitter, static_cast<float>(running * 29 % 360));
            effects.StartEmitter(emitter);
            if (++running == kEmitters)
                break;
        }
        if (!any)
            break;
    }
    return running;
}

void BM_BusiestFrame(benchmark::State& state)
{
    char folder[] = "/tmp/orbitfall_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(ORBITFALL_DATA_DIR).parent_path());
    // Frames are not held to 40 ms: the limiter sleeps on a clock that only counts.
    CManualClock clock(1000);
    SetClock(&clock);
    CPlayServiceFactory factory;
    SetServiceFactory(&factory);
    if (!AppStartup())
    {
        state.SkipWithError("the program did not start");
    }
    else
    {
        // From the main menu into quick action, the ship warped in.
        const bool playing = ShowMainMenu() && StartQuickActionFromMenu();
        CGame& game = *GetGame();
        CGameObject* ship = nullptr;
        CObjectManager* objects = game.GetObjectManager();
        if (!playing || objects == nullptr || !objects->FindObject(*game.GetPlayerShipId(), ship))
        {
            state.SkipWithError("no ship in play");
        }
        else
        {
            const std::string extra = std::string(folder) + "/bench.txt";
            std::ofstream(extra) << kBenchEffect;
            if (auto* manager = dynamic_cast<CEffectManager*>(game.GetEffectManager()))
                manager->LoadEffectFile(extra.c_str());
            const int32_t emitters = StartEmitters(*game.GetEffectManager(), ship->GetPosition());
            // The ship turns and thrusts all the while: its engine, flame and loadout are busy.
            game.GetControls()->MarkDown(4);
            for (int i = 0; i < 25; ++i)
                AppFrame();
            for (auto _ : state)
            {
                game.GetControls()->MarkDown(4);
                AppFrame();
                g_pGL->glFinish();
                clock.ClearSleeps();
            }
            state.counters["emitters"] = emitters;
        }
        AppShutdown();
    }
    SetServiceFactory(nullptr);
    SetClock(nullptr);
    std::filesystem::current_path(before);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
} // namespace

BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMillisecond);
