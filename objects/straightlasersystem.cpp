/*
 * Keeps every beam's polyline in one fixed block of points, split into equal buffers that emitters
 * take and free through a flag per buffer, and reads the beam keys from the emitter block. Read
 * clamps the values the emitters rely on: the reach and beam length to zero or more, the on time
 * to whole milliseconds, the beam count to the emitter's records and the segment count to between
 * 1 and a million. GetHomingStepTime turns segment length and speed into the homing beams' step in
 * milliseconds.
 */
#include "straightlasersystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "blocktree.h"
#include "dataerror.h"
#include "effectdef.h"
#include "effectlog.h"
#include "straightlaseremitter.h"

namespace
{
// Segments beyond this many make no difference to a beam (none holds more than 99 points) and
// would only starve the homing beams' step.
constexpr uint32_t kMaxSegmentsRead = 1000000;

// The name is emptied before the read, so an earlier name is not kept when the read supplies none.
void ReadEffectName(const CBlock& block, const char* key, char (&name)[48])
{
    name[0] = 0;
    block.GetString(key, name, sizeof(name));
}
} // namespace

// One contiguous array of 250 × 100 = 25000 points; buffer b starts at point b × 100. make_unique
// of an array value-initialises, so every taken flag starts false and all buffers start free.
CStraightLaserSystem::CStraightLaserSystem(CEffectDef& definition)
    : CParticleSystem(PARTICLE_SYSTEM_STRAIGHT_LASER, definition),
      m_points(std::make_unique<CVector2[]>(static_cast<size_t>(kNumBeamBuffers) * kBeamBufferPoints)),
      m_taken(std::make_unique<bool[]>(kNumBeamBuffers))
{
}

CStraightLaserSystem::~CStraightLaserSystem()
{
    // The emitters first: they still draw from the buffers while stopping.
    m_emitters.clear();
    if (m_texture != -1 && g_pRenderer != nullptr)
        g_pRenderer->ReleaseTexture(m_texture);
}

// Each emitter holds a reference to this system, which is why the destructor clears them before
// anything else.
void CStraightLaserSystem::MakePools(uint32_t emitters)
{
    m_emitters.reserve(emitters);
    for (uint32_t i = 0; i < emitters; ++i)
        m_emitters.push_back(std::make_unique<CStraightLaserEmitter>(*this));
}

bool CStraightLaserSystem::Read(const CBlock& emitterBlock, CParticleAppearance&)
{
    if (!ReadShared(emitterBlock))
        return false;
    const char* effectName = GetDefinition().GetName();
    emitterBlock.GetFloat("beamWidth", m_beamWidth);
    emitterBlock.GetFloat("maxBeamLength", m_maxBeamLength);
    // A negative reach would make the searches ask the quadtree for nothing sensible.
    if (!(m_maxBeamLength >= 0.0f))
        m_maxBeamLength = 0.0f;
    emitterBlock.GetVector3("startColor", m_startColour);
    emitterBlock.GetVector3("endColor", m_endColour);
    emitterBlock.GetVector2("randomStartOffsetX", m_randomStartOffsetX);
    emitterBlock.GetVector2("randomStartOffsetY", m_randomStartOffsetY);
    emitterBlock.GetFloat("startAlpha", m_startAlpha);
    emitterBlock.GetFloat("endAlpha", m_endAlpha);
    emitterBlock.GetFloat("uoffset", m_uOffset);
    emitterBlock.GetFloat("voffset", m_vOffset);

    // A name rejected by AcceptDataFileName leaves no texture without a log; only a failed load is
    // logged.
    char texture[260] = {};
    if (emitterBlock.GetString("textureFile", texture, sizeof(texture)) && texture[0] != 0 &&
        !AcceptDataFileName(texture))
        m_texture = -1;
    else if (texture[0] != 0 && g_pRenderer != nullptr &&
             !g_pRenderer->LoadTexture(texture, false, 0, 0, TEXTUREKIND_OPAQUE, true, m_texture, nullptr, nullptr))
    {
        LogEffectProblem(effectName, "the beam texture \"%s\" cannot be loaded; the beam is not drawn", texture);
        m_texture = -1;
    }

    float onTime = 0.0f;
    // Seconds become milliseconds, capped at 3.6e6 so the cast fits; 0.75 gives 750, and zero,
    // negative or NaN gives 0.
    if (emitterBlock.GetFloat("onTimeSec", onTime))
        m_onTimeMs = onTime > 0.0f ? static_cast<uint32_t>(std::min(onTime * 1000.0f, 3.6e6f)) : 0u;
    emitterBlock.GetInt("damage", m_damage);

    emitterBlock.GetBool("homing", m_homing);
    emitterBlock.GetBool("constCollision", m_constCollision);
    emitterBlock.GetBool("lightning", m_lightning);
    emitterBlock.GetBool("bounce", m_bounce);
    // Straight beams never read these keys and keep the defaults.
    if (m_homing || m_lightning || m_bounce)
    {
        emitterBlock.GetUInt("maxSegments", m_maxSegments);
        emitterBlock.GetUInt("numBeams", m_numBeams);
        emitterBlock.GetFloat("beamLength", m_beamLength);
        emitterBlock.GetFloat("speed", m_speed);
        emitterBlock.GetVector2("randomStartOri", m_randomStartOri);
        if (m_numBeams > kMaxBeams)
        {
            LogEffectProblem(effectName, "numBeams %u is more than an emitter has beams; %u are used",
                             static_cast<unsigned>(m_numBeams), static_cast<unsigned>(kMaxBeams));
            m_numBeams = kMaxBeams;
        }
        if (m_maxSegments == 0)
        {
            LogEffectProblem(effectName, "maxSegments 0 is taken as 1");
            m_maxSegments = 1;
        }
        m_maxSegments = std::min(m_maxSegments, kMaxSegmentsRead);
        if (!(m_beamLength >= 0.0f))
            m_beamLength = 0.0f;
        // Same sum as GetHomingStepTime: 200 / 25 = 8 units at speed 800 gives 10 ms and no log; a
        // NaN from 0 / 0 or a negative speed fails the test and is logged.
        if (m_homing && !(GetSegmentLength() / m_speed * 1000.0f >= static_cast<float>(kMinHomingStepMs)))
            LogEffectProblem(effectName, "the homing beams would step more often than every millisecond; they "
                                         "step every millisecond");
    }

    char blend[32] = {};
    // An unknown mode name leaves all three flags as they were.
    if (emitterBlock.GetString("blendMode", blend, sizeof(blend)))
    {
        // Each choice clears the other two.
        const bool alphaBlend = std::strcmp(blend, "blend") == 0;
        const bool additive = std::strcmp(blend, "additive") == 0;
        const bool alphaTest = std::strcmp(blend, "test") == 0;
        if (alphaBlend || additive || alphaTest)
        {
            m_alphaBlend = alphaBlend;
            m_additive = additive;
            m_alphaTest = alphaTest;
        }
    }
    emitterBlock.GetBool("isTiled", m_tiled);
    ReadEffectName(emitterBlock, "collisionEffect", m_collisionEffect);
    ReadEffectName(emitterBlock, "attachedEffect", m_attachedEffect);
    ReadEffectName(emitterBlock, "launchEffect", m_launchEffect);
    return true;
}

void CStraightLaserSystem::StopAttachedEffects()
{
    // The static cast relies on every emitter being a beam emitter, as MakePools makes them.
    for (const std::unique_ptr<CEmitter>& emitter : m_emitters)
        static_cast<CStraightLaserEmitter&>(*emitter).StopLaunchEffect();
}

// First fit, so the lowest free index is always handed out.
int32_t CStraightLaserSystem::TakeBeamBuffer()
{
    for (int32_t buffer = 0; buffer < kNumBeamBuffers; ++buffer)
    {
        if (m_taken[static_cast<size_t>(buffer)])
            continue;
        m_taken[static_cast<size_t>(buffer)] = true;
        return buffer;
    }
    return -1;
}

int32_t CStraightLaserSystem::CountFreeBeamBuffers() const
{
    int32_t count = 0;
    for (int32_t buffer = 0; buffer < kNumBeamBuffers; ++buffer)
        if (!m_taken[static_cast<size_t>(buffer)])
            ++count;
    return count;
}

// count must not exceed 100. With count 3, points 1 and 2 move to 0 and 1 while point 2 keeps its
// old value, for the caller to overwrite; a count of 0 or 1 moves nothing.
void CStraightLaserSystem::ShiftBeamPoints(int32_t buffer, int32_t count)
{
    CVector2* points = Points(buffer);
    for (int32_t i = 1; i < count; ++i)
        points[i - 1] = points[i];
}

int32_t CStraightLaserSystem::GetHomingStepTime() const
{
    // Defaults give 200 / 25 = 8 units per segment, 8 / 800 × 1000 = 10 ms.
    const float step = GetSegmentLength() / m_speed * 1000.0f;
    // A speed of 0 never steps; the cap keeps the conversion defined.
    if (!(step >= static_cast<float>(kMinHomingStepMs)))
        return kMinHomingStepMs;
    // The 1e9 cap keeps the cast inside int32_t, whose range ends near 2.1e9.
    return static_cast<int32_t>(std::min(step, 1.0e9f));
}
