// The cost of one object frame of a running level: every object's update and move, the
// quadtree re-filing and flow-grid pushes, the placing pass and the collision pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "bouncingobject.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "ptrlist.h"
#include "quadtree.h"
#include "random.h"

namespace
{
// Positions are drawn as Random() % 3896 + 100, so a non-negative draw lands between 100 and 3995
// on each axis, at least 100 inside either edge of this width.
constexpr int32_t kWorldWidth = 4096;
constexpr int32_t kTreeDepth = 5;

// The level's parts as the game object would hand them out.
class CBenchContext : public CNullGameContext
{
public:
    // These overrides hand out whatever the three pointers below hold; they stay null until
    // BM_ObjectFrame fills them in after the tree and grid have been built.
    CObjectManager* GetObjectManager() override { return m_pManager; }
    CQuadTree* GetQuadTree() override { return m_pTree; }
    CFlowGrid* GetFlowGrid() override { return m_pGrid; }
    int32_t GetWorldWidth() override { return kWorldWidth; }

    CObjectManager* m_pManager = nullptr;
    CQuadTree* m_pTree = nullptr;
    CFlowGrid* m_pGrid = nullptr;
};

void BM_ObjectFrame(benchmark::State& state)
{
    InitListNodePool();
    CBenchContext context;
    SetGameContext(&context);
    // The old constructor for OBJECT_KIND_DUMB is kept so that it can be put back once the manager
    // has gone.
    const ObjectConstructor previous = SetObjectConstructor(OBJECT_KIND_DUMB, &ConstructBouncing);

    CQuadTree tree;
    CFlowGrid grid;
    if (!tree.Init(kWorldWidth, kTreeDepth) || !grid.Init(kWorldWidth))
    {
        state.SkipWithError("level parts could not be built");
        return;
    }
    context.m_pTree = &tree;
    context.m_pGrid = &grid;
    {
        // The manager lives in this inner block, so it is destroyed before the constructor is
        // restored and the context is cleared.
        CObjectManager manager;
        manager.Init();
        context.m_pManager = &manager;
        // A fixed seed gives every run, and every object count, the same field.
        SeedRandom(42);
        const int32_t count = static_cast<int32_t>(state.range(0));
        for (int32_t i = 0; i < count; ++i)
        {
            ObjectId id = 0;
            CGameObject* pObject = nullptr;
            if (!manager.CreateObject(OBJECT_KIND_DUMB, id) || !manager.FindObject(id, pObject))
                break;
            CPhysicsBody& body = pObject->GetBody();
            // One draw per statement, so every compiler builds the same field.
            body.m_position.x = static_cast<float>(Random() % (kWorldWidth - 200) + 100);
            body.m_position.y = static_cast<float>(Random() % (kWorldWidth - 200) + 100);
            // Random() % 21 - 10 gives a speed from -10 to 10 on each axis.
            body.m_velocity.x = static_cast<float>(Random() % 21 - 10);
            body.m_velocity.y = static_cast<float>(Random() % 21 - 10);
            // The round shapes get a size from 8 to 55, and the mass below runs from 10 to 109.
            SetRoundShapes(*pObject, static_cast<float>(Random() % 48 + 8));
            body.m_mass = Random() % 100 + 10;
            body.m_damping = 1.0f;
            body.m_velocityLimit = 400;
        }
        // Ten untimed frames run first, so the timed frames start with objects already filed and
        // moving.
        for (int32_t warm = 0; warm < 10; ++warm)
            manager.UpdateObjects();

        for (auto _ : state)
            manager.UpdateObjects();
        // Items are objects updated per frame: for example, 256 objects over 1,000 iterations
        // count as 256,000.
        state.SetItemsProcessed(state.iterations() * count);
        // The pointer is cleared before the manager it points to goes out of scope.
        context.m_pManager = nullptr;
    }
    SetObjectConstructor(OBJECT_KIND_DUMB, previous);
    SetGameContext(nullptr);
}
} // namespace

BENCHMARK(BM_ObjectFrame)->Arg(64)->Arg(128)->Arg(256);
