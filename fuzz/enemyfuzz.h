// What the enemy fuzz targets share: the bytes read as a data file would spell numbers (small
// ones, the edges of the ranges and huge ones), flags, words and the amounts of
// hits; and a game context with a 4096-wide world, an object manager, a quadtree, a flow grid, a
// player ship id and a clock of its own.
#pragma once

#include "enemykinds.h"
#include "flowgrid.h"
#include "fuzzinput.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "linkedlist.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "textparse.h"
#include "worm.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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

// Once per run: quiet output, the list pool, the enemies' kinds and the worm, and a plain object
// for the player's ship.
inline void PrepareEnemyFuzzing()
{
    static CQuietOutput quiet;
    static bool ready = false;
    if (ready)
        return;
    SetDebugOutputSink(&quiet);
    InitListNodePool();
    RegisterEnemyKinds();
    SetObjectConstructor(OBJECT_KIND_WORM, &ConstructWorm);
    SetObjectConstructor(OBJECT_KIND_PLAYER_SHIP, &ConstructPlainFuzzObject);
    ready = true;
}

// A docking port whose animation set is always whole (a bad track is a fatal data error): the
// bytes choose its paths' far ends, its catchment and its push.
inline std::string EnemyFuzzPort(CEnemyByteSource& in)
{
    return "anims\n{\nsprites\n{\nnumSpriteDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\nnumSprites\t1\nsinst0\n{\n}\n}\n"
           "numPaths\t2\npath0\n{\nnumWP\t2\nwp0\t0, 0, 100, 1\nwp1\t" + in.Number() + ", 5, 100, 1\n}\n"
           "path1\n{\nnumWP\t2\nwp0\t0, 0, 250, 2\nwp1\t" + in.Number() + ", " + in.Number() + ", 250, 2\n}\n"
           "numAnims\t2\nanim0\n{\nnumSprites\t1\npathId\t0\n}\nanim1\n{\nnumGameObjs\t1\npathId\t1\n}\n}\n"
           "openAnimIdx\t0\nnumOpenAnims\t1\nobjEntranceAnimIdx\t1\nobjCatchment\t" + in.Number() + ", " + in.Number() +
           "\npushOnExit\t" + in.Number() + "\n";
}

// Plays an enemy of the kind read from the definition text for 60 frames near the player's
// ship, each at a place the bytes choose. afterRead runs once the definition is read; every frame
// the bytes may deal the enemy a hit, after which eachFrame runs on it while it is still there.
inline void PlayEnemyDefinition(CEnemyFuzzContext& context, CEnemyByteSource& in, int32_t kind,
                                const std::string& text, const std::function<void(CGameObject&)>& afterRead,
                                const std::function<void(CGameObject&)>& eachFrame)
{
    CGameObject* ship = nullptr;
    if (context.m_objects.CreateObject(OBJECT_KIND_PLAYER_SHIP, context.m_ship) &&
        context.m_objects.FindObject(context.m_ship, ship))
        ship->GetBody().m_position = CVector2(static_cast<float>(in.Byte() * 16), static_cast<float>(in.Byte() * 16));
    std::u16string wide;
    for (char c : text)
        wide += WidenChar(c);
    ObjectId id = 0;
    CGameObject* enemy = nullptr;
    if (context.m_objects.CreateObject(kind, id) && context.m_objects.FindObject(id, enemy))
    {
        enemy->GetBody().m_position = CVector2(static_cast<float>(in.Byte() * 16), static_cast<float>(in.Byte() * 16));
        CLinkedList<const char16_t*> starts;
        starts.AddTail(wide.c_str());
        enemy->ReadDefinition(wide.c_str(), starts);
        if (afterRead)
            afterRead(*enemy);
        for (int32_t frame = 0; frame < 60; ++frame)
        {
            context.m_time += 40 + (in.Flag() ? 1000 : 0);
            context.m_objects.UpdateObjects();
            if (CGameObject* still = FindGameObject(id); still != nullptr && in.Flag())
            {
                still->Damage(in.Byte() % 15, nullptr, in.Byte() % 4, in.Amount());
                if (eachFrame)
                    eachFrame(*still);
            }
        }
    }
    context.m_objects.Clear();
}
