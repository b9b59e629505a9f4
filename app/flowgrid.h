#pragma once
// A coarse vector field over the world. Every object that affects the flow leaves rings
// of vectors pointing away from it, as strong as its mass nearby and fading outwards; the
// ship and the AI read the field to steer around heavy objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "vector2.h"

class CGameObject;

// One cell: the flow vector times 10, in 16 bits per component (wrapping when many heavy
// objects overlap).
struct CFlowCell
{
    int16_t m_x = 0;
    int16_t m_y = 0;

    void Add(const CVector2& vector);
};

class CFlowGrid
{
public:
    // World units per cell side.
    static constexpr int32_t kCellSize = 32;

    CFlowGrid() = default;
    CFlowGrid(const CFlowGrid&) = delete;
    CFlowGrid& operator=(const CFlowGrid&) = delete;
    ~CFlowGrid() = default;

    // One cell per 32 world units on each side, all zero; false when the width is negative
    // or the cells cannot be allocated.
    bool Init(int32_t worldWidth);

    // Moves the object's imprint to its current cell: its previous imprint comes out
    // exactly as it went in, and, unless remove-only, a new one goes in with the object's
    // current mass and the given size.
    void Push(CGameObject& object, float width, float height, bool removeOnly);

    // Cells are addressed by their flat index only: an x just outside a row lands in the
    // neighbouring row, and an index outside the grid is ignored.
    void AddToCell(int32_t x, int32_t y, const CVector2& vector);

    // The flow at a position: its cell's vector a tenth of the stored value, (0, 0) outside the
    // grid on either axis.
    CVector2& Sample(CVector2& out, const CVector2& position) const;

    float GetScale() const { return m_scale; }
    int32_t GetSide() const { return m_side; }
    int32_t GetWorldWidth() const { return m_worldWidth; }
    const CFlowCell* GetCell(int32_t x, int32_t y) const;

private:
    void Imprint(int32_t centreX, int32_t centreY, int32_t strength, float width,
                 float height, float sign);
    void AddRing(int32_t ring, int32_t centreX, int32_t centreY, float strength);
    int64_t GetFlatIndex(int32_t x, int32_t y) const;
    const std::vector<CVector2>* GetRingDirections(int32_t ring);

    std::unique_ptr<CFlowCell[]> m_pCells;
    // The unit vectors of the first rings in walk order: they depend only on the offset
    // from the centre, and normalising them anew for every push is most of its cost.
    std::vector<std::vector<CVector2>> m_ringDirections;
    float m_scale = 1.0f / kCellSize;
    int32_t m_side = 0;
    int32_t m_worldWidth = 0;
};
