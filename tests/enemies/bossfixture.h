#pragma once
// What the bosses' tests share: the mothership tests' scripted game with the five bosses and the
// disc in the object factory, the game's own boss files (from the built data folder, where the
// tests run), the rocks and pods the bosses make, and a boss woken as its zone's introduction
// ends.
#include <memory>
#include <string>

#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfixture.h"
#include "bossdisc.h"
#include "discboss.h"
#include "magmaboss.h"
#include "mothershipfixture.h"
#include "rainboss.h"
#include "starboss.h"
#include "tronboss.h"

class CBossTest : public CMothershipTest
{
  protected:
    void SetUp() override
    {
        CMothershipTest::SetUp();
        const std::pair<int32_t, ObjectConstructor> kinds[] = {
            {OBJECT_KIND_STAR_BOSS, &ConstructStarBoss},   {OBJECT_KIND_MAGMA_BOSS, &ConstructMagmaBoss},
            {OBJECT_KIND_RAIN_BOSS, &ConstructRainBoss},   {OBJECT_KIND_TRON_BOSS, &ConstructTronBoss},
            {OBJECT_KIND_DISC_BOSS, &ConstructDiscBoss},   {OBJECT_KIND_BOSS_DISC, &ConstructBossDisc},
            {OBJECT_KIND_ASTEROID, &ConstructAsteroid}};
        for (const auto& [kind, constructor] : kinds)
            m_previous.emplace_back(kind, SetObjectConstructor(kind, constructor));
        m_effects.m_known.insert({"bossWarp", "magmaBlob", "tronBeam", "tronCharge", "discTrail", "discBossEngine"});
        m_defs = ParseBlockText(AsteroidDefsText({AsteroidDefText("explosive", 5), AsteroidDefText("drivePod", 50)}));
        ASSERT_TRUE(m_defs);
        GetAsteroidDefs().Load(*m_defs);
        CRainBoss::ResetSwitch(0, 0);
        CTronBoss::SetWarningPlayed(false);
    }
    void TearDown() override
    {
        m_objects.Clear();
        GetAsteroidDefs().Free();
        for (const auto& [kind, constructor] : m_previous)
            SetObjectConstructor(kind, constructor);
        CMothershipTest::TearDown();
    }

    // A boss of the game's own file, at a place, with its shapes there.
    template <class T> T& MakeBoss(int32_t kind, const char* file, const CVector2& at)
    {
        ObjectId id = 0;
        EXPECT_TRUE(m_objects.CreateObject(kind, id));
        auto* boss = dynamic_cast<T*>(FindGameObject(id));
        boss->GetPosition() = at;
        boss->GetBody().m_previousPosition = at;
        boss->Load(file);
        if (CShapeChain* shapes = boss->GetCollisionShapes())
            shapes->SetPosition(at);
        return *boss;
    }

    // The zone's introduction has been chosen and has played: its boss fights.
    void Wake(int32_t zone)
    {
        m_mission.m_bossChat.m_bossIntroChatDone[zone] = true;
        m_mission.m_chatId = kNoChat;
    }

    // A shot striking the boss at the offset of a part of its body.
    void StrikePart(CBoss& boss, int32_t part)
    {
        const CCompositePart* found = boss.GetCompositeBody().GetPart(part);
        ASSERT_NE(found, nullptr);
        StrikeAt(boss, found->m_sprite.m_offset);
    }

    // How many objects of a kind (and, for asteroids, asteroid kind) are in play.
    int32_t Count(int32_t kind, int32_t configuration = -1)
    {
        int32_t count = 0;
        bool wrapped = false;
        for (CGameObject* object = m_objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
             object = m_objects.GetNextObject(wrapped))
            if (object->GetKind() == kind && (configuration < 0 || object->GetConfiguration() == configuration))
                ++count;
        return count;
    }

    std::unique_ptr<CBlock> m_defs;
    std::vector<std::pair<int32_t, ObjectConstructor>> m_previous;
};
