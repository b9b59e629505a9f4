// The busiest frame of play so far, as the program runs it headless: level 1 from quick action
// with the player's ship flying through its asteroid field, every one of the effect manager's 300
// managed emitters running (the ship's own, the rest started around it; the "emitters" counter
// gives the rest) and every sprite drawn, the frame's GPU work finished before the clock stops.
// Beside it the same quads drawn by a plain loop, and the object frame's benchmark shows what the
// objects alone cost; the README gives the frame's share of the 40 ms a frame may take. The boss
// fight is that frame with the star boss awake beside the ship and 20 fighters about them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effectmanager.h"
#include "effectsinterface.h"
#include "framecapture.h"
#include "gamecontrols.h"
#include "glentrypoints.h"
#include "levelbench.h"
#include "missionstate.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "renderer.h"
#include "window.h"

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

constexpr int32_t kBossFightFighters = 20;

// An enemy of the game's own file at a place near the ship.
void AddEnemy(int32_t kind, const char* file, const CVector2& at)
{
    CObjectManager* objects = GetGame()->GetObjectManager();
    ObjectId id = 0;
    if (objects == nullptr || !objects->CreateObject(kind, id))
        return;
    CGameObject* enemy = FindGameObject(id);
    enemy->GetPosition() = at;
    enemy->GetBody().m_previousPosition = at;
    enemy->Load(file);
}

// The boss fight: the home zone's star boss awake above the ship, and fighters in a ring about
// them both.
void AddBossFight(CHeadlessLevel& level)
{
    const CVector2 ship = level.GetShip().GetPosition();
    GetMissionState().m_bossChat.m_bossIntroChatDone[0] = true;
    AddEnemy(OBJECT_KIND_STAR_BOSS, "data\\enemies\\starBoss.txt", ship + CVector2(0.0f, -260.0f));
    for (int32_t i = 0; i < kBossFightFighters; ++i)
    {
        CVector2 at(300.0f, 0.0f);
        at.Rotate(static_cast<float>(i) * 360.0f / kBossFightFighters);
        AddEnemy(OBJECT_KIND_ENEMY_FIGHTER, "data\\enemies\\fighter.txt", ship + at);
    }
}

// Makes the busiest frame: the extra glow loaded, every managed emitter started around the
// ship, which turns and thrusts for a second so that its engine, flame and loadout are busy; for
// the boss fight the boss and its fighters come first.
int32_t MakeBusiest(CHeadlessLevel& level, bool bossFight = false)
{
    CGame& game = *GetGame();
    if (bossFight)
        AddBossFight(level);
    const std::string extra = std::string(level.GetFolder()) + "/bench.txt";
    std::ofstream(extra) << kBenchEffect;
    if (auto* manager = dynamic_cast<CEffectManager*>(game.GetEffectManager()))
        manager->LoadEffectFile(extra.c_str());
    const int32_t emitters = StartEmitters(*game.GetEffectManager(), level.GetShip().GetPosition());
    game.GetControls()->MarkDown(4);
    for (int i = 0; i < 25; ++i)
        AppFrame();
    return emitters;
}

void BM_BusiestFrame(benchmark::State& state)
{
    // Frames are not held to 40 ms: the limiter sleeps on a clock that only counts.
    CHeadlessLevel level(state, false, false);
    if (!level.IsReady())
        return;
    CGame& game = *GetGame();
    const bool bossFight = state.range(0) != 0;
    const int32_t emitters = MakeBusiest(level, bossFight);
    for (auto _ : state)
    {
        game.GetControls()->MarkDown(4);
        AppFrame();
        g_pGL->glFinish();
        level.ForgetSleeps();
    }
    state.counters["emitters"] = emitters;
    state.counters["enemies"] = static_cast<double>(game.GetObjectManager()->CountEnemies());
}

// The plain reference: the quads of one busiest frame, taken as the game drew them, drawn again
// every frame by a plain loop (the same array draws, built once) on the same context.
void BM_BusiestFramePlainQuads(benchmark::State& state)
{
    CHeadlessLevel level(state, false, false);
    if (!level.IsReady())
        return;
    MakeBusiest(level, state.range(0) != 0);
    std::vector<CCapturedDraw> draws;
    size_t vertices = 0;
    {
        CFrameCapture capture;
        GetGame()->GetControls()->MarkDown(4);
        AppFrame();
        draws = capture.GetDraws();
        vertices = capture.GetVertexCount();
    }
    CPlatformWindow* window = g_pRenderer->GetWindowHandle();
    for (auto _ : state)
    {
        g_pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawCapturedPlain(draws);
        window->SwapBuffers();
        g_pGL->glFinish();
    }
    state.counters["quads"] = static_cast<double>(vertices / 6);
    state.counters["draws"] = static_cast<double>(draws.size());
}
} // namespace

// Argument 0: the busiest frame of flight; 1: the boss fight.
BENCHMARK(BM_BusiestFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestFramePlainQuads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
