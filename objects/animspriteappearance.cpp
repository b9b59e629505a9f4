#include "animspriteappearance.h"

#include <algorithm>
#include <cstdlib>

#include "blocktree.h"
#include "effectlog.h"
#include "particle.h"
#include "random.h"
#include "rendersprite.h"

bool CAnimSpriteAppearance::Read(const CBlock& block, const char* effectName)
{
    if (!CParticleAppearance::Read(block, effectName))
        return false;
    block.GetVector2("randomPlayRate", m_randomPlayRate);
    block.GetBool("randomStart", m_randomStart);
    block.GetBool("randomPlayDirection", m_randomPlayDirection);

    CVector2 rate(std::clamp(m_randomPlayRate.x, kMinPlayRate, kMaxPlayRate),
                  std::clamp(m_randomPlayRate.y, kMinPlayRate, kMaxPlayRate));
    if (rate.x != m_randomPlayRate.x || rate.y != m_randomPlayRate.y)
        LogEffectProblem(effectName, "randomPlayRate %g, %g is brought within %g to %g frames per second",
                         static_cast<double>(m_randomPlayRate.x), static_cast<double>(m_randomPlayRate.y),
                         static_cast<double>(kMinPlayRate), static_cast<double>(kMaxPlayRate));
    // The draw takes a remainder by a hundred times the range.
    if (rate.y != rate.x && static_cast<int32_t>((rate.y - rate.x) * 100.0f) <= 0)
    {
        LogEffectProblem(effectName, "randomPlayRate %g, %g is too narrow to draw from; %g is used",
                         static_cast<double>(rate.x), static_cast<double>(rate.y), static_cast<double>(rate.x));
        rate.y = rate.x;
    }
    m_randomPlayRate = rate;
    return true;
}

void CAnimSpriteAppearance::InitParticle(CParticle& particle)
{
    CAnimatedParticle& animated = static_cast<CAnimatedParticle&>(particle);
    int32_t frame = m_startFrame;
    if (m_randomStart)
        frame = m_startFrame + Random() % (m_endFrame - m_startFrame + 1);
    int32_t direction = 1;
    if (m_randomPlayDirection && Random() % 2 == 0)
        direction = -1;
    float rate = m_randomPlayRate.x;
    if (m_randomPlayRate.y != m_randomPlayRate.x)
    {
        // A remainder of a hundred times the range, in thousandths: the rate stays within the
        // lowest tenth of the range, which is what the effect files were tuned with.
        const int32_t span = static_cast<int32_t>((m_randomPlayRate.y - m_randomPlayRate.x) * 100.0f);
        rate = m_randomPlayRate.x + static_cast<float>(Random() % span) * 0.001f;
    }
    animated.m_animationRate = static_cast<int16_t>(rate * static_cast<float>(direction));
    animated.m_frameTimeLeft = static_cast<uint16_t>(static_cast<int32_t>(1000.0f / rate));

    CRenderSprite* sprite = particle.m_pSprite;
    if (sprite == nullptr)
        return;
    sprite->m_frame = frame;
    ShowAt(particle, *sprite);
    ApplyStartKeys(*sprite);
    TurnToDirection(particle, *sprite);
}

void CAnimSpriteAppearance::UpdateParticle(CParticle& particle, uint32_t elapsed, const CVector2* world)
{
    CAnimatedParticle& animated = static_cast<CAnimatedParticle&>(particle);
    if (elapsed < animated.m_frameTimeLeft)
    {
        animated.m_frameTimeLeft = static_cast<uint16_t>(animated.m_frameTimeLeft - elapsed);
    }
    else
    {
        // The time by which the frame was overdue is added to the next frame's time, not taken
        // from it: at 25 frames per second a particle steps on every second 40 ms update. The
        // effect files' rates are tuned to this pace, so it stays.
        const uint32_t overdue = elapsed - animated.m_frameTimeLeft;
        const int32_t rate = animated.m_animationRate;
        animated.m_frameTimeLeft = static_cast<uint16_t>(1000 / std::abs(rate) + static_cast<int32_t>(overdue));
        if (CRenderSprite* sprite = particle.m_pSprite)
        {
            if (rate > 0)
            {
                ++sprite->m_frame;
                if (sprite->m_frame > m_endFrame)
                {
                    if (m_loop)
                        sprite->m_frame = m_startFrame;
                    else
                        sprite->SetVisible(false);
                }
            }
            else if (sprite->m_frame > 0)
            {
                --sprite->m_frame;
            }
            else if (m_loop)
            {
                sprite->m_frame = m_endFrame;
            }
            else
            {
                sprite->SetVisible(false);
            }
        }
    }
    PlaceAndAge(particle, world);
}
