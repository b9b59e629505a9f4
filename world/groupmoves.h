#pragma once
// The alien group moves of the last node pass, which the zone map animates during travel: where
// each group came from and went to. The list keeps the first 50 moves of a pass; a pass that
// makes more (a travel step covers every node) still moves the groups but records no more.
#include <array>
#include <cstdint>

class CNodeGroup;

struct CGroupMove
{
    int32_t m_fromNode = 0;
    int32_t m_toNode = 0;
    // The group that moved; it stays in the store while the map shows the move.
    const CNodeGroup* m_pGroup = nullptr;
};

class CGroupMoves
{
public:
    static constexpr int32_t kMaxMoves = 50;

    // Starts a new pass.
    void Clear() { m_moveCount = 0; }
    // Records a move; false, recording nothing, once the list is full.
    bool Record(int32_t fromNode, int32_t toNode, const CNodeGroup& group)
    {
        if (m_moveCount >= kMaxMoves)
            return false;
        m_moves[static_cast<size_t>(m_moveCount++)] = CGroupMove{fromNode, toNode, &group};
        return true;
    }
    int32_t GetCount() const { return m_moveCount; }
    const CGroupMove& Get(int32_t index) const { return m_moves[static_cast<size_t>(index)]; }

private:
    std::array<CGroupMove, kMaxMoves> m_moves{};
    int32_t m_moveCount = 0;
};
