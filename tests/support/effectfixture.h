// The effects' tests: a scripted game (clock, frame count, quadtree), a sprite manager on a
// recording renderer for the particles' sprites, one white particle sheet, and effect files
// written into a temporary folder from short texts; for effects that meet objects, an object
// manager of recording objects and a quadtree to place them in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bouncingobject.h"
#include "effectdef.h"
#include "effectmanager.h"
#include "emitter.h"
#include "particle.h"
#include "objectmanager.h"
#include "particlesystem.h"
#include "platformdoubles.h"
#include "quadtree.h"
#include "random.h"
#include "recordingobject.h"
#include "rendersprite.h"
#include "spritefixture.h"
#include "testgamecontext.h"

class CEffectsTest : public CSpriteTest
{
public:
    // An EFFECT block: the name, the appearance's own lines, the controller's type and lines, the
    // emitter's lines (SIMPLE_PARTICLE) and the pool sizes.
    struct CEffectText
    {
        std::string m_name;
        std::string m_appearance;
        std::string m_controller = "type OMNI_DIRECTION\n";
        std::string m_emitter;
        int32_t m_maxParticles = 50;
        int32_t m_maxEmitters = 4;
        std::string m_appearanceType = "SPRITE";
    };

protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        m_sheet = WriteSheet("particle.spr", 1, 32, 32, {{32, 32}}, {{0, 0.0f, 0.0f}});
        m_game.m_frameCount = 1;
        m_game.m_gameTime = 1000;
    }
    void TearDown() override
    {
        m_manager.reset();
        SetRandomSource(nullptr);
        CSpriteTest::TearDown();
    }

    std::string Effect(const CEffectText& e) const
    {
        return "EFFECT\n{\nname " + e.m_name + "\nmaxParticles " + std::to_string(e.m_maxParticles) +
               "\nmaxEmitters " + std::to_string(e.m_maxEmitters) + "\nparticle\n{\nappearance\n{\ntype " +
               e.m_appearanceType + "\n" + e.m_appearance + "sprite\n{\nspriteFile " + m_sheet + "\n}\n}\n}\n" +
               "controller\n{\n" + e.m_controller + "}\nemitter\n{\ntype SIMPLE_PARTICLE\n" + e.m_emitter + "}\n}\n";
    }

    // Writes the effect files (each the given text) and the list naming them in order, then
    // makes the manager from the list.
    CEffectManager& Load(const std::vector<std::string>& files)
    {
        std::string list = "EFFECT_CACHE\n{\nnumEffects " + std::to_string(files.size()) + "\n";
        for (size_t i = 0; i < files.size(); ++i)
        {
            const std::string path = m_folder.File("effects" + std::to_string(i) + ".txt");
            std::ofstream(path) << files[i];
            list += "effect" + std::to_string(i) + " " + path + "\n";
        }
        list += "}\n";
        const std::string listPath = m_folder.File("effect.txt");
        std::ofstream(listPath) << list;
        m_manager = std::make_unique<CEffectManager>(listPath.c_str());
        m_game.m_pEffects = m_manager.get();
        return *m_manager;
    }

    // Every draw of the game's generator answers these values in turn.
    void ScriptRandom(std::vector<int32_t> values)
    {
        m_random = std::make_unique<CScriptedRandom>(std::move(values));
        SetRandomSource(m_random.get());
    }

    // One frame of play: 40 ms of game time, then the effects' frame step.
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            m_game.m_gameTime += 40;
            ++m_game.m_frameCount;
            m_manager->Update();
        }
    }

    static std::vector<CParticle*> Live(const CEmitter& emitter)
    {
        std::vector<CParticle*> particles;
        for (CParticle* p = emitter.GetParticles(); p != nullptr; p = p->m_pNext)
            particles.push_back(p);
        return particles;
    }

    // A managed emitter of the effect placed and started; null when none was given.
    CEmitter* StartManaged(const char* name, const CVector2& at, bool recyclable = true)
    {
        CEmitter* emitter = m_manager->SpawnEmitter(name, nullptr, recyclable, false, false);
        if (emitter != nullptr)
        {
            emitter->SetPosition(at);
            emitter->Start();
        }
        return emitter;
    }

    bool ConsoleSays(const std::string& text) const
    {
        for (int32_t i = 0; i < m_console.GetNumLines(); ++i)
            if (std::string(m_console.GetLine(i)).find(text) != std::string::npos)
                return true;
        return false;
    }

    CTestGameContext m_game;
    std::string m_sheet;
    std::unique_ptr<CScriptedRandom> m_random;
    std::unique_ptr<CEffectManager> m_manager;
};

// A new object of the kind and team with round shapes of the radius, in the quadtree.
inline CGameObject& PlaceRoundObject(CObjectManager& objects, CQuadTree& tree, int32_t kind, int16_t team,
                                     const CVector2& at, float radius, int32_t health)
{
    ObjectId id = 0;
    EXPECT_TRUE(objects.CreateObject(kind, id));
    CGameObject* object = nullptr;
    EXPECT_TRUE(objects.FindObject(id, object));
    object->GetHeader().m_team = team;
    object->GetBody().m_position = at;
    object->GetBody().m_health = health;
    SetRoundShapes(*object, radius);
    tree.Insert(*object);
    return *object;
}

class CEffectsInWorldTest : public CEffectsTest
{
protected:
    void SetUp() override
    {
        CEffectsTest::SetUp();
        ASSERT_TRUE(m_objects.Init());
        ASSERT_TRUE(m_tree.Init(4096, 3));
        m_game.m_pManager = &m_objects;
        m_game.m_pTree = &m_tree;
    }
    void TearDown() override
    {
        for (CGameObject* object : m_placed)
            m_tree.Remove(*object);
        m_game.m_pTree = nullptr;
        m_game.m_pManager = nullptr;
        CEffectsTest::TearDown();
    }

    // An object of the kind and team with round shapes, in the quadtree.
    CRecordingObject& Place(int32_t kind, int16_t team, const CVector2& at, float radius, int32_t health = 100)
    {
        CGameObject& object = PlaceRoundObject(m_objects, m_tree, kind, team, at, radius, health);
        m_placed.push_back(&object);
        return static_cast<CRecordingObject&>(object);
    }

    void Take(CGameObject& object)
    {
        m_tree.Remove(object);
        m_placed.erase(std::find(m_placed.begin(), m_placed.end(), &object));
    }

    CRecordingKinds m_kinds;
    CObjectManager m_objects;
    CQuadTree m_tree;
    std::vector<CGameObject*> m_placed;
};
