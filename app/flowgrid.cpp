#include "flowgrid.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gameobject.h"

namespace
{
// Cell index of a world coordinate; the clamp keeps wild positions from overflowing.
int32_t ToCell(float coordinate, float scale)
{
    const float cell = std::floor(coordinate * scale);
    if (!(cell > -1.0e9f))
        return -1000000000;
    if (!(cell < 1.0e9f))
        return 1000000000;
    return static_cast<int32_t>(cell);
}

int16_t AddWrapped(int16_t value, float addition)
{
    // Truncated towards zero like the rest of the fixed-point maths, then added in 16 bits.
    const float clamped = std::min(std::max(addition, -1.0e18f), 1.0e18f);
    const uint64_t step = static_cast<uint64_t>(static_cast<int64_t>(clamped));
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint16_t>(value) + step));
}
} // namespace

void CFlowCell::Add(const CVector2& vector)
{
    m_x = AddWrapped(m_x, vector.x * 10.0f);
    m_y = AddWrapped(m_y, vector.y * 10.0f);
}

bool CFlowGrid::Init(int32_t worldWidth)
{
    m_pCells.reset();
    m_side = 0;
    m_worldWidth = 0;
    if (worldWidth < 0)
        return false;
    const int32_t side = worldWidth >> 5;
    const size_t count = static_cast<size_t>(side) * static_cast<size_t>(side);
    m_pCells.reset(new (std::nothrow) CFlowCell[count > 0 ? count : 1]);
    if (!m_pCells)
        return false;
    m_worldWidth = worldWidth;
    m_side = side;
    m_scale = 1.0f / kCellSize;
    return true;
}

int64_t CFlowGrid::GetFlatIndex(int32_t x, int32_t y) const
{
    return static_cast<int64_t>(y) * m_side + x;
}

void CFlowGrid::AddToCell(int32_t x, int32_t y, const CVector2& vector)
{
    const int64_t index = GetFlatIndex(x, y);
    if (index >= 0 && index < static_cast<int64_t>(m_side) * m_side)
        m_pCells[index].Add(vector);
}

const CFlowCell* CFlowGrid::GetCell(int32_t x, int32_t y) const
{
    const int64_t index = GetFlatIndex(x, y);
    if (index < 0 || index >= static_cast<int64_t>(m_side) * m_side)
        return nullptr;
    return &m_pCells[index];
}

CVector2& CFlowGrid::Sample(CVector2& out, const CVector2& position) const
{
    // Each axis is checked on its own: a position just past a row's end lies outside the
    // level, and must not read the flow at the start of the next row.
    const int32_t column = ToCell(position.x, m_scale);
    const int32_t row = ToCell(position.y, m_scale);
    const CFlowCell* pCell = column >= 0 && column < m_side && row >= 0 && row < m_side ? GetCell(column, row) : nullptr;
    if (pCell)
        out = CVector2(static_cast<float>(pCell->m_x) * 0.1f, static_cast<float>(pCell->m_y) * 0.1f);
    else
        out = CVector2();
    return out;
}

namespace
{
constexpr int32_t kCachedRings = 64;

// A ring of corner (x0, y0) and size s: the rows y0 and y0 + s from x0 to x0 + s - 1, then
// the columns x0 and x0 + s from y0 to y0 + s - 1. The corner (x0, y0) is visited twice
// and (x0 + s, y0 + s) never; adding and removing walk alike, so they cancel.
template <class Visit> void WalkRing(int32_t ring, Visit visit)
{
    const int32_t size = ring * 2;
    for (int32_t i = -ring; i < -ring + size; ++i)
    {
        visit(i, -ring);
        visit(i, ring);
    }
    for (int32_t j = -ring; j < -ring + size; ++j)
    {
        visit(-ring, j);
        visit(ring, j);
    }
}

// An object's size in cells for its imprint: at least one, and no wider than the level. The
// imprint grows a ring at full strength for every cell of the size, so a body whose data gives
// it a huge (or not-a-number) size would otherwise walk rings far past the level each frame.
float GetImprintCells(float size, float scale, int32_t side)
{
    const float cells = size * scale;
    if (!(cells >= 1.0f))
        return 1.0f;
    return std::min(cells, static_cast<float>(std::max(side, 1)));
}

CVector2 GetDirection(int32_t dx, int32_t dy)
{
    CVector2 away(static_cast<float>(dx), static_cast<float>(dy));
    away.Normalise();
    return away;
}
} // namespace

const std::vector<CVector2>* CFlowGrid::GetRingDirections(int32_t ring)
{
    if (ring >= kCachedRings)
        return nullptr;
    while (static_cast<int32_t>(m_ringDirections.size()) <= ring)
    {
        const int32_t next = static_cast<int32_t>(m_ringDirections.size());
        std::vector<CVector2> directions;
        if (next > 0)
        {
            directions.reserve(static_cast<size_t>(next) * 8);
            WalkRing(next, [&](int32_t dx, int32_t dy) { directions.push_back(GetDirection(dx, dy)); });
        }
        m_ringDirections.push_back(std::move(directions));
    }
    return &m_ringDirections[ring];
}

void CFlowGrid::AddRing(int32_t ring, int32_t centreX, int32_t centreY, float strength)
{
    if (const std::vector<CVector2>* pDirections = GetRingDirections(ring))
    {
        const CVector2* pDirection = pDirections->data();
        WalkRing(ring, [&](int32_t dx, int32_t dy) {
            AddToCell(centreX + dx, centreY + dy, *pDirection++ * strength);
        });
        return;
    }
    WalkRing(ring, [&](int32_t dx, int32_t dy) {
        AddToCell(centreX + dx, centreY + dy, GetDirection(dx, dy) * strength);
    });
}

// Full strength for every ring up to the object's size in cells, then 0.6 of the ring
// before (whole numbers) until nothing is left.
void CFlowGrid::Imprint(int32_t centreX, int32_t centreY, int32_t strength, float width,
                        float height, float sign)
{
    int32_t ring = 0;
    do
    {
        ++ring;
        AddRing(ring, centreX, centreY, sign * static_cast<float>(strength));
        const float size = static_cast<float>(ring * 2);
        if (size > width && size > height)
            strength = static_cast<int32_t>(std::floor(static_cast<double>(strength) * 0.6));
    } while (strength > 0);
}

void CFlowGrid::Push(CGameObject& object, float width, float height, bool removeOnly)
{
    if (!m_pCells)
        return;
    CPhysicsBody& body = object.GetBody();
    CObjectHeader& header = object.GetHeader();

    const int32_t oldX = static_cast<int32_t>(body.m_flowCell.x);
    const int32_t oldY = static_cast<int32_t>(body.m_flowCell.y);
    const int32_t newX = ToCell(body.m_position.x, m_scale);
    const int32_t newY = ToCell(body.m_position.y, m_scale);
    body.m_flowCell = CVector2(static_cast<float>(newX), static_cast<float>(newY));

    // The old imprint comes out with what it was made with, even if the mass or the size
    // changed since.
    if (!header.m_noFlowImprint)
        Imprint(oldX, oldY, body.m_flowMass, body.m_flowWidth, body.m_flowHeight, -1.0f);

    if (removeOnly)
    {
        body.m_flowMass = 0;
    }
    else
    {
        const float cellsWide = GetImprintCells(width, m_scale, m_side);
        const float cellsHigh = GetImprintCells(height, m_scale, m_side);
        Imprint(newX, newY, body.m_mass, cellsWide, cellsHigh, 1.0f);
        body.m_flowMass = body.m_mass;
        body.m_flowWidth = cellsWide;
        body.m_flowHeight = cellsHigh;
    }
    header.m_noFlowImprint = false;
}
