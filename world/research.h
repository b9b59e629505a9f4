#pragma once
// The station's research: one category per component type, with the number of models research
// has unlocked and the price of each next one, and the two timed projects (an upgrade raises a
// category's level, a manufacture builds copies of a known model into the stores). A project
// is paid a little at a time by the crew assigned to it, out of the gem stock, rarest gems
// first; these are its records and the arithmetic of one paying step.
#include <cstdint>
#include <string>

#include "vector3.h"

class CFileBase;

struct CResearchCategory
{
    static constexpr int32_t kNumCosts = 6;

    // Models unlocked: definitions 0 to level - 1 may be built. -1: never offered.
    int32_t m_level = 0;
    // An upgrade can start only while the level is at most this.
    int32_t m_limit = 0;
    // Cost n is the price of the upgrade from level n to n + 1; cost 0 is a placeholder.
    CVector3 m_costs[kNumCosts] = {CVector3(0.0f), CVector3(0.0f), CVector3(0.0f),
                                   CVector3(0.0f), CVector3(0.0f), CVector3(0.0f)};
    // Offered at all (research, random salvage).
    bool m_available = false;

    // The price of the upgrade from that level; nothing for a level outside 0 to 5.
    CVector3 GetCost(int32_t level) const;
};

// The running upgrade (research) project; a start time of 0 means none runs.
struct CUpgradeProject
{
    // Of the current level's cost, what is still to pay (for display; the paying step works
    // from the history).
    CVector3 m_remaining = CVector3(0.0f);
    // Crew assigned: each pays one value unit per 10 s.
    int32_t m_rate = 0;
    int32_t m_category = 0;
    uint32_t m_start = 0;
    bool m_hold = false;
    // The status line the screens show (written by the research screen and the game flow).
    std::u16string m_status;

    // Stopped: everything but the status cleared.
    void Clear();
};

// The running manufacture project: copies of one model built into the stores one by one.
struct CManufactureProject
{
    // What is still to pay for every copy left (for display).
    CVector3 m_remaining = CVector3(0.0f);
    int32_t m_type = 0;
    int32_t m_definition = 0;
    // Copies still to build.
    int32_t m_count = 0;
    int32_t m_rate = 0;
    // Zone time the current copy was started.
    uint32_t m_start = 0;
    bool m_hold = false;
    std::u16string m_status;

    void Clear();
};

// The worth of a cost in value units: a gem of kind k is worth k + 1.
float CostValue(const CVector3& cost);

// The budget a crew has earned since the last sample: one value unit per worker per 10 s, at
// most the (rounded up) worth of what is left to pay. 0 for no crew, nothing left, or a worth
// that is not a number.
int32_t ProjectBudget(uint32_t elapsed, int32_t rate, const CVector3& remaining);

// Pays from the stock, very rare gems first, in passes while budget is left and the last pass
// took something: a very rare step needs a budget of 3, a rare one 2, a normal one 1, and each
// takes what the budget buys, at most the stock and what is left of that kind. A fractional
// take lowers what is left without taking the fraction of a gem. Negative parts of what is
// left become 0. Answers the budget that remains.
int32_t PayFromStock(int32_t budget, CVector3& remaining, int32_t gems[3]);
