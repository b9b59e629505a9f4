// What the enemy fighters cost a frame: a pack of fighters thinking (the brain's scoring every
// 500 ms, the neighbourhood scan every 750 ms, the pilot every frame) and flying through the
// object frame towards the player's ship, beside the same bodies steered at the ship and moved in
// one plain loop (turn towards it, push when facing it, integrate).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "blockfile.h"
#include "blocktree.h"
#include "bouncingobject.h"
#include "enemyfighter.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "random.h"
#include "textparse.h"

namespace
{
constexpr int32_t kWorldWidth = 4096;
constexpr int32_t kTreeDepth = 5;
constexpr float kEngineForce = 400.0f;

// The level's parts and a clock that moves 40 ms a frame.
class CFighterBenchContext : public CNullGameContext
{
  public:
    uint32_t GetGameTime() override { return m_time; }
    ObjectId* GetPlayerShipId() override { return &m_ship; }
    CObjectManager* GetObjectManager() override { return m_pManager; }
    CQuadTree* GetQuadTree() override { return m_pTree; }
    CFlowGrid* GetFlowGrid() override { return m_pGrid; }
    int32_t GetWorldWidth() override { return kWorldWidth; }
    CPlayState& GetPlayState() override { return m_play; }

    uint32_t m_time = 1000;
    ObjectId m_ship = 0;
    CObjectManager* m_pManager = nullptr;
    CQuadTree* m_pTree = nullptr;
    CFlowGrid* m_pGrid = nullptr;
    CPlayState m_play;
};

// A fighter's block as the game's fighter file gives it, with no sheet to draw.
std::unique_ptr<CBlock> FighterBlock()
{
    const std::string text = "ENEMY_FIGHTER\n{\nmass\t4\nhealth\t30\narmRange\t600\ndefensiveRange\t250\n"
                             "engineForce\t400\nvelocityLimit\t170\nbodySprite\n{\nwidth\t40\nheight\t40\n}\n"
                             "collision\n{\nnumObj\t1\ns0\n{\ntype\trootCircle\nradius\t16\noffset\t0, 0\n}\n}\n}\n";
    std::u16string wide;
    for (char c : text)
        wide += WidenChar(c);
    const char16_t* position = wide.c_str();
    CBlock* block = nullptr;
    if (!ParseBlock(position, block, "", 0, kBlockFileMaxNestLevel))
        return nullptr;
    return std::unique_ptr<CBlock>(block);
}

CVector2 RandomPlace()
{
    const float x = static_cast<float>(Random() % 1600 + 1200);
    const float y = static_cast<float>(Random() % 1600 + 1200);
    return CVector2(x, y);
}

void BM_EnemyFighterFrame(benchmark::State& state)
{
    InitListNodePool();
    CFighterBenchContext context;
    SetGameContext(&context);
    const ObjectConstructor previousDumb = SetObjectConstructor(OBJECT_KIND_DUMB, &ConstructBouncing);
    const ObjectConstructor previousFighter = SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, &ConstructEnemyFighter);
    CQuadTree tree;
    CFlowGrid grid;
    std::unique_ptr<CBlock> block = FighterBlock();
    if (!block || !tree.Init(kWorldWidth, kTreeDepth) || !grid.Init(kWorldWidth))
    {
        state.SkipWithError("level parts could not be built");
        return;
    }
    context.m_pTree = &tree;
    context.m_pGrid = &grid;
    {
        CObjectManager manager;
        manager.Init();
        context.m_pManager = &manager;
        SeedRandom(42);
        // The player's ship, standing in the middle of the pack.
        CGameObject* ship = nullptr;
        if (manager.CreateObject(OBJECT_KIND_DUMB, context.m_ship) && manager.FindObject(context.m_ship, ship))
        {
            ship->GetBody().m_position = CVector2(2000.0f, 2000.0f);
            ship->GetBody().m_mass = 1000000;
            ship->GetBody().m_velocityLimit = 0;
            SetRoundShapes(*ship, 20.0f);
        }
        const int32_t count = static_cast<int32_t>(state.range(0));
        for (int32_t i = 0; i < count; ++i)
        {
            ObjectId id = 0;
            CGameObject* fighter = nullptr;
            if (!manager.CreateObject(OBJECT_KIND_ENEMY_FIGHTER, id) || !manager.FindObject(id, fighter))
                break;
            fighter->GetBody().m_position = RandomPlace();
            fighter->GetBody().m_angle = static_cast<float>(Random() % 360);
            fighter->ReadProperties(*block);
        }
        for (int32_t warm = 0; warm < 25; ++warm)
        {
            context.m_time += 40;
            context.m_play.m_attackerCount = 0;
            manager.UpdateObjects();
        }
        for (auto _ : state)
        {
            context.m_time += 40;
            context.m_play.m_attackerCount = 0;
            manager.UpdateObjects();
        }
        state.SetItemsProcessed(state.iterations() * count);
        manager.Clear();
        context.m_pManager = nullptr;
    }
    SetObjectConstructor(OBJECT_KIND_ENEMY_FIGHTER, previousFighter);
    SetObjectConstructor(OBJECT_KIND_DUMB, previousDumb);
    SetGameContext(nullptr);
}

// The plain reference: the same number of bodies turned towards the ship at 4 degrees a frame,
// pushed when they face it within 15 degrees, and integrated, in one loop over an array.
void BM_PlainPursuitLoop(benchmark::State& state)
{
    CFighterBenchContext context;
    SetGameContext(&context);
    SeedRandom(42);
    const int32_t count = static_cast<int32_t>(state.range(0));
    std::vector<std::unique_ptr<CPhysicsBody>> bodies;
    for (int32_t i = 0; i < count; ++i)
    {
        auto body = std::make_unique<CPhysicsBody>();
        body->m_position = RandomPlace();
        body->m_angle = static_cast<float>(Random() % 360);
        body->m_mass = 4;
        body->m_damping = 0.98f;
        body->m_velocityLimit = 170;
        bodies.push_back(std::move(body));
    }
    const CVector2 target(2000.0f, 2000.0f);
    for (auto _ : state)
    {
        for (std::unique_ptr<CPhysicsBody>& body : bodies)
        {
            CVector2 to = target - body->m_position;
            if (to.LengthSquared() > 0.0f)
                to.Normalise();
            float diff = to.GetAngle() - body->m_angle;
            if (std::fabs(diff) > 180.0f)
                diff = -diff;
            if (diff < -15.0f)
                body->m_angle -= 4.0f;
            else if (diff > 15.0f)
                body->m_angle += 4.0f;
            else
            {
                CVector2 facing;
                facing.SetFromAngle(body->m_angle);
                body->AddForce(facing * kEngineForce);
            }
            if (body->m_angle < 0.0f)
                body->m_angle += 360.0f;
            else if (body->m_angle > 360.0f)
                body->m_angle -= 360.0f;
            IntegrateBody(*body);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    SetGameContext(nullptr);
}
} // namespace

BENCHMARK(BM_EnemyFighterFrame)->Arg(16)->Arg(64);
BENCHMARK(BM_PlainPursuitLoop)->Arg(16)->Arg(64);
