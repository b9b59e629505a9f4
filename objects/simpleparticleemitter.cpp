/*
 * Runs one emitter of a sprite-particle system. Start asks the system's InitEmitter for the count
 * to make, makes the first burst and schedules the next one in milliseconds from the emission
 * rate. Update fires each due burst, steps the live particles through the system's controller and
 * marks the emitter finished when nothing remains. CreateParticle takes a pooled particle and
 * fills its life, direction, offset, speed and spin, using either the system's ranges or this
 * emitter's own overrides, then hands it to the controller and appearance. An m_remaining of -1
 * means no end, and 0 means nothing is left to make.
 */
#include "simpleparticleemitter.h"

#include <algorithm>

#include "effectdraw.h"
#include "gamecontext.h"
#include "particle.h"
#include "particleappearance.h"
#include "particlecontroller.h"
#include "random.h"
#include "simpleparticlesystem.h"

CSimpleParticleEmitter::CSimpleParticleEmitter(CSimpleParticleSystem& system) : CEmitter(system)
{
}

CSimpleParticleEmitter::~CSimpleParticleEmitter()
{
    Stop(false);
}

CSimpleParticleSystem& CSimpleParticleEmitter::GetSimpleSystem() const
{
    // The cast holds because the only constructor takes a CSimpleParticleSystem and hands it to
    // the base.
    return static_cast<CSimpleParticleSystem&>(m_system);
}

void CSimpleParticleEmitter::Start()
{
    CBusyScope busy(*this);
    CEmitter::Start();
    CSimpleParticleSystem& system = GetSimpleSystem();
    system.InitEmitter(*this);
    m_sweepAngle = system.m_randomStartOri.x;
    // A count of 0 from InitEmitter makes nothing, and m_nextEmissionTime keeps its earlier value.
    if (m_remaining == 0)
        return;
    Burst();
    // The first burst used up the whole count, so no later burst is scheduled.
    if (m_remaining == 0)
    {
        m_nextEmissionTime = 0;
        return;
    }
    // The emission rate is in seconds and is scaled to milliseconds, so (0.05, 0.2) draws an
    // interval of 50 to 200 ms.
    const int32_t low = TruncateToInt(system.m_randomEmissionRate.x * 1000.0f);
    const int32_t high = TruncateToInt(system.m_randomEmissionRate.y * 1000.0f);
    const uint32_t now = GetGameContext().GetGameTime();
    // Only a low bound of 0 with a high bound no greater than it falls through to making
    // everything at once; any other range spaces the bursts.
    if (high - low > 0 || low != 0)
    {
        m_nextEmissionTime = now + static_cast<uint32_t>(DrawInteger(low, high));
        return;
    }
    // No interval: everything still to make is made now. An emitter without end makes nothing
    // more here.
    const uint32_t attempts = std::min(static_cast<uint32_t>(std::max(m_remaining, 0)), system.GetParticleCount());
    for (uint32_t i = 0; i < attempts && m_remaining > 0; ++i)
        if (CreateParticle())
            --m_remaining;
    m_nextEmissionTime = 0;
}

int32_t CSimpleParticleEmitter::DrawInterval() const
{
    const CSimpleParticleSystem& system = GetSimpleSystem();
    return DrawInteger(TruncateToInt(system.m_randomEmissionRate.x * 1000.0f),
                       TruncateToInt(system.m_randomEmissionRate.y * 1000.0f));
}

void CSimpleParticleEmitter::Burst()
{
    const CSimpleParticleSystem& system = GetSimpleSystem();
    int32_t low = TruncateToInt(system.m_randomEmissionQty.x);
    int32_t high = TruncateToInt(system.m_randomEmissionQty.y);
    // A scale from SetEmissionScale multiplies both bounds before the draw and truncates them, so
    // (3, 5) at 1.5 becomes (4, 7).
    if (m_scaleOverridden)
    {
        low = TruncateToInt(static_cast<float>(low) * m_emissionScale);
        high = TruncateToInt(static_cast<float>(high) * m_emissionScale);
    }
    int32_t count = DrawInteger(low, high);
    // A remainder of -1 means no end, so only a finite remainder limits the burst.
    if (m_remaining != -1)
        count = std::min(count, m_remaining);
    // No burst can make more particles than the pool holds.
    count = std::min(count, static_cast<int32_t>(system.GetParticleCount()));
    // A particle counts against m_remaining only when one was taken and the emitter is finite; a
    // failed take just makes the burst smaller.
    for (int32_t i = 0; i < count; ++i)
        if (CreateParticle() && m_remaining > 0)
            --m_remaining;
}

void CSimpleParticleEmitter::Update()
{
    CBusyScope busy(*this);
    // A stopped emitter makes no bursts and steps no particles, but it still updates its children
    // and trails.
    if (!m_running)
    {
        UpdateChildren();
        UpdateTrails();
        return;
    }
    // A looping sound follows the emitter, while a paused emitter leaves its sound where it was.
    if (m_system.GetSound().GetLoop() && !m_paused)
        m_sound.UpdatePositional(m_position);
    CGameContext& game = GetGameContext();
    const uint32_t now = game.GetGameTime();
    // A time of 0 means no burst is scheduled; a scheduled burst fires only once the game time has
    // passed it.
    if (!m_paused && m_nextEmissionTime != 0 && m_nextEmissionTime < now && m_remaining != 0)
    {
        Burst();
        // The next interval is counted from the current time, not from the missed one, so a late
        // frame delays the later bursts instead of bunching them.
        m_nextEmissionTime = m_remaining != 0 ? now + static_cast<uint32_t>(DrawInterval()) : 0;
    }
    if (m_pParticles != nullptr)
        m_system.GetController().UpdateParticles(1000 / game.GetFrameRate(), m_pParticles, *this, false);
    UpdateTrails();
    UpdateChildren();
    // No particle alive and nothing left to make is the finished state, which an emitter without
    // end (-1) never reaches.
    if (m_remaining == 0 && m_pParticles == nullptr)
    {
        // A finished emitter that nobody drives goes back to its pool.
        if (m_recyclable && !IsTrail() && !m_attachedChild)
            Stop(true);
        m_running = false;
    }
}

bool CSimpleParticleEmitter::CreateParticle()
{
    const bool firstAfterStart = m_firstPosition;
    if (!TakeParticle())
        return false;
    // The taken particle is read from the head of m_pParticles.
    CParticle& particle = *m_pParticles;
    const CSimpleParticleSystem& system = GetSimpleSystem();

    // The life range, set per emitter by SetLifeRange, is in seconds. It is drawn in milliseconds
    // and clamped to fit the 16-bit life fields, so (0.5, 2) gives 500 to 2000 ms.
    const CVector2& lifeRange = m_lifeOverridden ? m_life : system.m_randomLife;
    const int32_t life = std::clamp(DrawInteger(TruncateToInt(lifeRange.x * 1000.0f), TruncateToInt(lifeRange.y * 1000.0f)),
                                    0, static_cast<int32_t>(kMaxParticleLife));
    particle.m_totalLife = static_cast<uint16_t>(life);
    particle.m_remainingLife = static_cast<uint16_t>(life);

    const int32_t lowAngle = TruncateToInt(system.m_randomStartOri.x);
    const int32_t highAngle = TruncateToInt(system.m_randomStartOri.y);
    const float spread = system.GetSpreadAngle();
    float angle = static_cast<float>(lowAngle);
    // With a single start direction (high not above low) the low bound is always used.
    if (highAngle - lowAngle > 0)
    {
        // Without a spread angle the direction is drawn at random; with one, it steps through the
        // range.
        if (spread <= 0.0f)
        {
            angle = static_cast<float>(DrawInteger(lowAngle, highAngle));
        }
        else
        {
            // The sweep goes one step past either end before it turns.
            if (m_sweepAngle > static_cast<float>(highAngle))
                m_sweepUp = false;
            else if (m_sweepAngle < static_cast<float>(lowAngle))
                m_sweepUp = true;
            // For example, with range 0 to 90 and spread 30, a sweep moving up hands out 60, 90
            // and 120, then turns and gives 90 and 60.
            angle = m_sweepAngle;
            m_sweepAngle += m_sweepUp ? spread : -spread;
        }
    }
    particle.m_direction.SetFromAngle(angle);

    CVector2 offset;
    // Only the first particle after a start, and only when centreFirstParticle is set, skips the
    // random offset and the placement radius and sits at the emitter offset.
    if (!(firstAfterStart && system.m_centreFirstParticle))
    {
        const CVector2& rangeX = m_offsetsOverridden ? m_offsetX : system.m_randomStartOffsetX;
        const CVector2& rangeY = m_offsetsOverridden ? m_offsetY : system.m_randomStartOffsetY;
        offset.x = static_cast<float>(DrawInteger(rangeX));
        offset.y = static_cast<float>(DrawInteger(rangeY));
        offset += m_emitOffset;
        // The particle is pushed a whole number of units, 0 to radius - 1, in a random
        // whole-degree direction. Read sets radii between 0 and 1 to 0, so the divisor here is at
        // least 1.
        if (system.m_placementRadius > 0.0f)
        {
            CVector2 away;
            away.SetFromAngle(static_cast<float>(Random() % 360));
            offset += away * static_cast<float>(Random() % TruncateToInt(system.m_placementRadius));
        }
    }
    else
    {
        offset = m_emitOffset;
    }
    particle.m_position = offset;
    // The speed comes from the SetStartVelocityRange override when one is set, otherwise from
    // randomStartVel.
    particle.m_speed = static_cast<float>(DrawInteger(m_velocityOverridden ? m_startVelocity : system.m_randomStartVel));

    m_system.GetController().InitParticle(particle, *this);
    m_system.GetAppearance().InitParticle(particle);

    // The rotation rate is drawn at 1000 times its value and then scaled by 0.000001, so a rate of
    // 90 gives 90000 and is stored as 0.09, in degrees per millisecond.
    const int32_t lowSpin = TruncateToInt(system.m_randomRotationRate.x * 1000.0f);
    const int32_t highSpin = TruncateToInt(system.m_randomRotationRate.y * 1000.0f);
    int64_t spin = lowSpin;
    // A reversed range draws a remainder of its (negative) span, which is never negative.
    if (highSpin != lowSpin)
        spin = lowSpin + Random() % (static_cast<int64_t>(highSpin) - lowSpin);
    particle.m_spin = static_cast<float>(spin) * 0.000001f;

    // One 1 ms controller update, with the last flag true, runs on the new particle before the
    // create event is raised.
    m_system.GetController().UpdateParticles(1, &particle, *this, true);
    m_system.RaiseEvent(this, &particle, EMITTER_CREATE_PARTICLE, nullptr);
    return true;
}

void CSimpleParticleEmitter::SetPlacementSpread(float size)
{
    const CSimpleParticleSystem& system = GetSimpleSystem();
    // The spread keeps the centre of the system's start offsets and sets a half-width of 0.7 times
    // size, so size 10 around a centre of 0 gives (-7, 7) on each axis.
    const float half = size * 0.7f;
    const float centreX = system.m_randomStartOffsetX.x + (system.m_randomStartOffsetX.y - system.m_randomStartOffsetX.x) * 0.5f;
    const float centreY = system.m_randomStartOffsetY.x + (system.m_randomStartOffsetY.y - system.m_randomStartOffsetY.x) * 0.5f;
    m_offsetX = CVector2(centreX - half, centreX + half);
    m_offsetY = CVector2(centreY - half, centreY + half);
    m_offsetsOverridden = true;
}

CVector2 CSimpleParticleEmitter::GetStartVelocityRange() const
{
    return m_velocityOverridden ? m_startVelocity : GetSimpleSystem().m_randomStartVel;
}

void CSimpleParticleEmitter::SetStartVelocityRange(const CVector2& range)
{
    m_startVelocity = range;
    m_velocityOverridden = true;
}

CVector2 CSimpleParticleEmitter::GetLifeRange() const
{
    return m_lifeOverridden ? m_life : GetSimpleSystem().m_randomLife;
}

void CSimpleParticleEmitter::SetLifeRange(const CVector2& range)
{
    m_life = range;
    m_lifeOverridden = true;
}

void CSimpleParticleEmitter::SetEmissionScale(float factor)
{
    m_emissionScale = factor;
    m_scaleOverridden = true;
}
