// What the enemy fuzz targets share: the bytes read as a data file would spell numbers (small
// ones, the edges of the ranges and huge ones), flags, words and the amounts of
// hits; and a game context with a 4096-wide world, an object manager, a quadtree, a flow grid, a
// player ship id and a clock of its own.
#pragma once

#include "flowgrid.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectmanager.h"
#include "quadtree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

constexpr int32_t kEnemyFuzzWorldWidth = 4096;

class CEnemyByteSource
{
public:
    CEnemyByteSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word()
    {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word = word << 8 | Byte();
        return word;
    }
    std::string Number()
    {
        static const char* kEdges[] = {"0", "-1", "1", "0.5", "1e-38", "3.4e38", "-3.4e38", "2147483647",
                                       "-2147483648", "99999999999", "4096", "-4096"};
        const uint8_t pick = Byte();
        if (pick < 128)
            return std::to_string(static_cast<int32_t>(pick) - 32);
        return kEdges[pick % (sizeof(kEdges) / sizeof(kEdges[0]))];
    }
    bool Flag() { return (Byte() & 1) != 0; }
    // A hit's amount: small, or the edges of the int range.
    int32_t Amount()
    {
        const uint8_t pick = Byte();
        if (pick == 255)
            return 2147483647;
        if (pick == 254)
            return -2147483647 - 1;
        return static_cast<int32_t>(pick) - 20;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

class CEnemyFuzzContext final : public CNullGameContext
{
public:
    uint32_t GetGameTime() override { return m_time; }
    ObjectId* GetPlayerShipId() override { return &m_ship; }
    CObjectManager* GetObjectManager() override { return &m_objects; }
    CQuadTree* GetQuadTree() override { return &m_tree; }
    CFlowGrid* GetFlowGrid() override { return &m_grid; }
    int32_t GetWorldWidth() override { return kEnemyFuzzWorldWidth; }

    // The object manager, quadtree and flow grid; false when one cannot start.
    bool Init()
    {
        return m_objects.Init() && m_tree.Init(kEnemyFuzzWorldWidth, 5) && m_grid.Init(kEnemyFuzzWorldWidth);
    }

    uint32_t m_time = 1000;
    ObjectId m_ship = 0;
    CObjectManager m_objects;
    CQuadTree m_tree;
    CFlowGrid m_grid;
};

// The player ship's stand-in: a plain object to aim at.
inline std::unique_ptr<CGameObject> ConstructPlainFuzzObject(int32_t kind)
{
    return std::make_unique<CGameObject>(kind);
}
