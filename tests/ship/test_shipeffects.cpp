// The ship's shipped effects with the real effect manager, placed the way the ship places them:
// a gun's shot and the reverse jets' puffs leave along the ship's heading and the engines' exhaust
// streams out against it, whichever way the ship faces.
#include <string>

#include "effectfixture.h"
#include "effectmanager.h"
#include "emitter.h"
#include "particle.h"

namespace
{
class ShipEffectsTest : public CEffectsTest
{
  protected:
    void SetUp() override
    {
        CEffectsTest::SetUp();
        m_manager =
            std::make_unique<CEffectManager>((std::string(ORBITFALL_DATA_DIR) + "/effect.txt").c_str());
        m_game.m_pEffects = m_manager.get();
    }
};
} // namespace

TEST_F(ShipEffectsTest, ShotsLeaveAlongTheHeadingAndExhaustAgainstIt)
{
    struct Case
    {
        const char* effect;
        float turn;  // the emitter's angle beyond the ship's, as the ship sets it
        float along; // +1 with the heading, -1 against it
    };
    const Case cases[] = {{"pulseShot", 0.0f, 1.0f},
                          {"engineExhaust", 180.0f, -1.0f},
                          {"podEngine", 180.0f, -1.0f},
                          {"revEngine", 0.0f, 1.0f}};
    for (const Case& c : cases)
        for (const float angle : {0.0f, 90.0f, 225.0f})
        {
            SCOPED_TRACE(std::string(c.effect) + " at " + std::to_string(angle));
            CEmitter* emitter = m_manager->SpawnEmitter(c.effect, nullptr, false, false, false);
            ASSERT_NE(emitter, nullptr);
            emitter->SetAngle(angle + c.turn);
            emitter->SetPosition(CVector2(500, 500));
            emitter->Start();
            Frames(2);
            CVector2 heading;
            heading.SetFromAngle(angle);
            const std::vector<CParticle*> particles = Live(*emitter);
            ASSERT_FALSE(particles.empty());
            for (const CParticle* particle : particles)
            {
                const CVector2 moved = particle->m_position - CVector2(500, 500);
                if (moved.Length() < 1.0f)
                    continue; // only just made
                EXPECT_GT((moved.x * heading.x + moved.y * heading.y) * c.along, 0.9f * moved.Length());
            }
            emitter->Stop(false);
        }
}
