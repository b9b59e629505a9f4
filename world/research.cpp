#include "research.h"

#include <algorithm>
#include <cmath>
#include <limits>

CVector3 CResearchCategory::GetCost(int32_t level) const
{
    if (level < 0 || level >= kNumCosts)
        return CVector3(0.0f);
    return m_costs[level];
}

void CUpgradeProject::Clear()
{
    m_remaining = CVector3(0.0f);
    m_rate = 0;
    m_category = 0;
    m_start = 0;
    m_hold = false;
}

void CManufactureProject::Clear()
{
    m_remaining = CVector3(0.0f);
    m_type = 0;
    m_definition = 0;
    m_count = 0;
    m_rate = 0;
    m_start = 0;
    m_hold = false;
}

float CostValue(const CVector3& cost)
{
    return cost.x + 2.0f * cost.y + 3.0f * cost.z;
}

int32_t ProjectBudget(uint32_t elapsed, int32_t rate, const CVector3& remaining)
{
    if (rate <= 0)
        return 0;
    const int64_t earned = static_cast<int64_t>(elapsed) * rate / 10000;
    const double worth = std::ceil(static_cast<double>(remaining.x) + 2.0 * static_cast<double>(remaining.y) +
                                   3.0 * static_cast<double>(remaining.z));
    // A worth that is not a number, or nothing left, buys nothing.
    if (!(worth > 0.0))
        return 0;
    const double cap = std::min(worth, static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(std::min<double>(static_cast<double>(earned), cap));
}

namespace
{
// One kind's step of a pass: what the budget buys of that kind (its share of the budget), at
// most the stock; a take that covers what is left of the kind pays exactly that. Lowers the
// budget by the whole value units taken and the stock by the whole gems taken. Answers the
// amount taken.
float PayKind(int32_t& budget, float& left, int32_t& stock, float share, float worth)
{
    float take = static_cast<float>(budget) * share;
    take = std::min(take, static_cast<float>(stock));
    if (take >= left)
    {
        take = left;
        left = 0.0f;
    }
    else
    {
        left -= take;
    }
    budget -= static_cast<int32_t>(take * worth);
    stock -= static_cast<int32_t>(take);
    return take;
}
} // namespace

int32_t PayFromStock(int32_t budget, CVector3& remaining, int32_t gems[3])
{
    bool progress = true;
    while (budget > 0 && progress)
    {
        progress = false;
        if (remaining.z > 0.0f && budget >= 3)
            progress = PayKind(budget, remaining.z, gems[2], 0.33f, 3.0f) > 0.0f || progress;
        if (remaining.y > 0.0f && budget >= 2)
            progress = PayKind(budget, remaining.y, gems[1], 0.5f, 2.0f) > 0.0f || progress;
        if (remaining.x > 0.0f && budget >= 1)
            progress = PayKind(budget, remaining.x, gems[0], 1.0f, 1.0f) > 0.0f || progress;
    }
    remaining.x = std::max(remaining.x, 0.0f);
    remaining.y = std::max(remaining.y, 0.0f);
    remaining.z = std::max(remaining.z, 0.0f);
    return budget;
}
