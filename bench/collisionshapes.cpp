// The cost of a contact test between two objects' chains of collision shapes, beside the
// plain way of doing the same work: one circle test when the objects are apart; when they touch,
// the pairs of circles the chain's root gates let through, with the nearest contact kept.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "collision.h"
#include "collisionshape.h"

namespace
{
constexpr int32_t kShapesPerChain = 8;
constexpr float kRootRadius = 60.0f;
constexpr float kShapeRadius = 14.0f;

// A ring of circles inside a root circle, as a big enemy's data describes it.
std::unique_ptr<CCollisionShape> MakeRing(const CVector2& position)
{
    auto pRoot = std::make_unique<CCollisionCircle>(true);
    pRoot->SetRadius(kRootRadius);
    CCollisionShape* pTail = pRoot.get();
    for (int32_t i = 0; i < kShapesPerChain; ++i)
    {
        auto pCircle = std::make_unique<CCollisionCircle>(false);
        pCircle->SetRadius(kShapeRadius);
        CVector2 offset;
        offset.SetFromAngle(360.0f * static_cast<float>(i) / kShapesPerChain);
        pCircle->SetOffset(offset * (kRootRadius - kShapeRadius));
        pTail = &pTail->Append(std::move(pCircle));
    }
    pRoot->SetPosition(position);
    return pRoot;
}

// Two rings apart (roots 130 apart) or overlapping (roots 100 apart, a few circles touch).
float Separation(const benchmark::State& state)
{
    return state.range(0) != 0 ? 100.0f : 130.0f;
}

void BM_ChainTest(benchmark::State& state)
{
    std::unique_ptr<CCollisionShape> pA = MakeRing(CVector2(0, 0));
    std::unique_ptr<CCollisionShape> pB = MakeRing(CVector2(Separation(state), 0));
    CVector2 point;
    CVector2 normal;
    for (auto _ : state)
    {
        const bool hit = pA->Collide(*pB, point, normal, nullptr);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(point);
    }
    state.SetLabel(state.range(0) != 0 ? "touching" : "apart");
}

// The reference: the same circles as plain arrays, gated as the chain gates them: the roots
// first; then the root of a against b's circles, ending there when it touches none; then each
// circle of a that reaches b's root against every circle of b, keeping the contact nearest a's
// centre.
void BM_PlainCircles(benchmark::State& state)
{
    std::vector<CVector2> centresA;
    std::vector<CVector2> centresB;
    const CVector2 originB(Separation(state), 0);
    for (int32_t i = 0; i < kShapesPerChain; ++i)
    {
        CVector2 offset;
        offset.SetFromAngle(360.0f * static_cast<float>(i) / kShapesPerChain);
        centresA.push_back(offset * (kRootRadius - kShapeRadius));
        centresB.push_back(originB + offset * (kRootRadius - kShapeRadius));
    }
    const CVector2 originA;
    for (auto _ : state)
    {
        CVector2 normal;
        CVector2 point;
        bool hit = false;
        bool rootReaches = false;
        if (IntersectCircles(originA, kRootRadius, originB, kRootRadius, normal, point))
        {
            for (const CVector2& b : centresB)
                rootReaches = rootReaches || IntersectCircles(originA, kRootRadius, b, kShapeRadius, normal, point);
        }
        if (rootReaches)
        {
            float nearest = 0.0f;
            for (const CVector2& a : centresA)
            {
                CVector2 gateNormal;
                CVector2 gatePoint;
                if (!IntersectCircles(a, kShapeRadius, originB, kRootRadius, gateNormal, gatePoint))
                    continue;
                for (const CVector2& b : centresB)
                {
                    CVector2 pairNormal;
                    CVector2 pairPoint;
                    if (!IntersectCircles(a, kShapeRadius, b, kShapeRadius, pairNormal, pairPoint))
                        continue;
                    const float distance = (pairPoint - originA).LengthSquared();
                    if (!hit || distance < nearest)
                    {
                        hit = true;
                        nearest = distance;
                        point = pairPoint;
                        normal = pairNormal;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(point);
    }
    state.SetLabel(state.range(0) != 0 ? "touching" : "apart");
}
} // namespace

BENCHMARK(BM_ChainTest)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainCircles)->Arg(0)->Arg(1);
