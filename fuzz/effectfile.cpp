// Feeds arbitrary bytes to the effect reader as an effect file: every effect it accepts must
// spawn, start, run and stop without reading out of bounds, dividing by zero or recursing
// without end, whatever counts, ranges, rates, chances and event chains the file holds. Each
// effect runs once on its own and once fired by an owner in a small world with objects of
// other teams to hit, so that beams and particles that meet objects run too.
#include "collisionshape.h"
#include "effectdef.h"
#include "effectmanager.h"
#include "emitter.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "quadtree.h"
#include "random.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// The list names one effect file, which each input replaces.
const std::string& EffectFile()
{
    static const std::string path = "/tmp/orbitfall_fuzz_effects_" + std::to_string(getpid()) + ".txt";
    return path;
}

const std::string& ListFile()
{
    static const std::string path = [] {
        const std::string list = "/tmp/orbitfall_fuzz_effect_list_" + std::to_string(getpid()) + ".txt";
        if (FILE* file = std::fopen(list.c_str(), "wb"))
        {
            std::fprintf(file, "EFFECT_CACHE\n{\nnumEffects 1\neffect0 %s\n}\n", EffectFile().c_str());
            std::fclose(file);
        }
        return list;
    }();
    return path;
}
// A game with a clock, an object manager and a quadtree, and three plain objects: the owner
// (team 0) and two of other teams in reach of the emitters.
class CFuzzWorld final : public CNullGameContext
{
public:
    CFuzzWorld()
    {
        for (const int32_t kind : {2, 3, 6})
            SetObjectConstructor(kind, [](int32_t k) { return std::make_unique<CGameObject>(k); });
        m_objects.Init();
        m_tree.Init(4096, 3);
        SetGameContext(this);
        m_owner = Place(2, 0, CVector2(100.0f, 100.0f));
        Place(3, 3, CVector2(160.0f, 100.0f));
        Place(6, 1, CVector2(100.0f, 170.0f));
    }

    uint32_t GetFrameCount() override { return m_frame; }
    uint32_t GetGameTime() override { return m_frame * 40u; }
    CObjectManager* GetObjectManager() override { return &m_objects; }
    CQuadTree* GetQuadTree() override { return &m_tree; }

    CGameObject* m_owner = nullptr;
    uint32_t m_frame = 1;

private:
    CGameObject* Place(int32_t kind, int16_t team, const CVector2& at)
    {
        ObjectId id = 0;
        CGameObject* object = nullptr;
        if (!m_objects.CreateObject(kind, id) || !m_objects.FindObject(id, object))
            return nullptr;
        object->GetHeader().m_team = team;
        object->GetBody().m_position = at;
        object->GetBody().m_health = 1000000;
        object->GetBody().m_radius = 20.0f;
        auto root = std::make_unique<CCollisionCircle>(true);
        root->SetRadius(20.0f);
        auto inner = std::make_unique<CCollisionCircle>(false);
        inner->SetRadius(20.0f);
        root->Append(std::move(inner));
        object->GetBody().m_pCollisionShapes = std::move(root);
        m_tree.Insert(*object);
        return object;
    }

    CObjectManager m_objects;
    CQuadTree m_tree;
};

CFuzzWorld& World()
{
    static CFuzzWorld world;
    return world;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& list = ListFile();
    FILE* file = std::fopen(EffectFile().c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CFuzzWorld& world = World();
    SeedRandom(static_cast<uint32_t>(size));
    CEffectManager manager(list.c_str());
    for (CGameObject* owner : {static_cast<CGameObject*>(nullptr), world.m_owner})
    {
        for (int32_t i = 0; i < manager.GetDefinitionCount(); ++i)
        {
            CEmitter* emitter = manager.SpawnEmitter(manager.GetDefinition(i)->GetName(), owner, true, false, false);
            if (emitter == nullptr)
                continue;
            emitter->SetPosition(CVector2(100.0f, 100.0f));
            emitter->Start();
        }
        for (int32_t frame = 0; frame < 8; ++frame)
        {
            ++world.m_frame;
            manager.Update();
        }
    }
    manager.StopAll();
    return 0;
}
