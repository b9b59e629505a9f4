/*
 * Holds the ranges of a sprite-particle effect and its pools. MakePools builds the fixed particle
 * records and the emitters, Read loads the ranges from the effect's block and gives each record a
 * render sprite, and InitEmitter draws how many particles an emitter makes per start. Emitters
 * read the range fields directly when they make particles.
 */
#include "simpleparticlesystem.h"

#include <algorithm>

#include "blocktree.h"
#include "effectdef.h"
#include "effectdraw.h"
#include "effectlog.h"
#include "particleappearance.h"
#include "rendersprite.h"
#include "simpleparticleemitter.h"
#include "spritemanager.h"
#include "spritesheet.h"

CSimpleParticleSystem::CSimpleParticleSystem(CEffectDef& definition)
    : CParticleSystem(PARTICLE_SYSTEM_SIMPLE_PARTICLE, definition)
{
}

void CSimpleParticleSystem::MakePools(uint32_t emitters, uint32_t particles, ParticleRecordKind kind)
{
    // m_particles points into a single owned array of the chosen record type; each call fills only
    // one of the three arrays.
    m_particles.reserve(particles);
    if (kind == PARTICLE_RECORD_ANIMATED)
    {
        m_animatedRecords = std::make_unique<CAnimatedParticle[]>(particles);
        for (uint32_t i = 0; i < particles; ++i)
            m_particles.push_back(&m_animatedRecords[i]);
    }
    else if (kind == PARTICLE_RECORD_TARGETED)
    {
        m_targetedRecords = std::make_unique<CTargetedParticle[]>(particles);
        for (uint32_t i = 0; i < particles; ++i)
            m_particles.push_back(&m_targetedRecords[i]);
    }
    else
    {
        m_plainRecords = std::make_unique<CParticle[]>(particles);
        for (uint32_t i = 0; i < particles; ++i)
            m_particles.push_back(&m_plainRecords[i]);
    }
    // The records are chained into the free list only after every pointer is in m_particles.
    ChainFreeList();
    m_emitters.reserve(emitters);
    for (uint32_t i = 0; i < emitters; ++i)
        m_emitters.push_back(std::make_unique<CSimpleParticleEmitter>(*this));
}

bool CSimpleParticleSystem::Read(const CBlock& emitterBlock, CParticleAppearance& appearance)
{
    // The keys shared by all particle systems are read first, and a failure there stops the read
    // before any of this kind's keys.
    if (!ReadShared(emitterBlock))
        return false;
    const char* effectName = GetDefinition().GetName();
    emitterBlock.GetVector2("randomStartOffsetX", m_randomStartOffsetX);
    emitterBlock.GetVector2("randomStartOffsetY", m_randomStartOffsetY);
    emitterBlock.GetFloat("placementRadius", m_placementRadius);
    if (m_placementRadius > 0.0f && m_placementRadius < 1.0f)
    {
        // The displacement is a whole number of units below the radius.
        LogEffectProblem(effectName, "placementRadius %g is below 1 and is ignored",
                         static_cast<double>(m_placementRadius));
        m_placementRadius = 0.0f;
    }
    emitterBlock.GetVector2("randomNumCreated", m_randomNumCreated);
    emitterBlock.GetVector2("randomStartVel", m_randomStartVel);
    emitterBlock.GetVector2("randomStartOri", m_randomStartOri);
    emitterBlock.GetVector2("randomLife", m_randomLife);
    emitterBlock.GetVector2("randomEmissionRate", m_randomEmissionRate);
    emitterBlock.GetBool("centreFirstParticle", m_centreFirstParticle);
    emitterBlock.GetVector2("randomEmissionQty", m_randomEmissionQty);
    emitterBlock.GetBool("useEmitterVelocity", m_useEmitterVelocity);
    emitterBlock.GetVector2("randomRotationRate", m_randomRotationRate);

    // A dummy appearance, a missing sprite manager or a sprite without a sheet leaves every record
    // with no sprite, and Read still succeeds.
    if (appearance.GetType() == PARTICLE_APPEARANCE_DUMMY || g_pSpriteManager == nullptr ||
        !appearance.GetSprite().HasSheet())
        return true;
    // For example, a relative draw plane of 3 gives layer 15, while -20 gives -8, which is logged
    // and clamped to 0; a layer too high is clamped to the top layer.
    int32_t layer = kParticleLayer + appearance.GetRelativeDrawPlane();
    if (layer < 0 || layer >= kNumSpriteLayers)
    {
        LogEffectProblem(effectName, "relativeDrawPlane %d puts the particles outside the sprite layers",
                         static_cast<int>(appearance.GetRelativeDrawPlane()));
        layer = std::clamp(layer, 0, kNumSpriteLayers - 1);
    }
    // Sprites are made in pool order, so when CreateSprite fails, the records from that point on
    // get no new sprite.
    for (CParticle* particle : m_particles)
    {
        CRenderSprite* sprite = nullptr;
        if (!g_pSpriteManager->CreateSprite(layer, appearance.GetSprite().GetSheet(), sprite))
            break; // the sprite pool is spent: the rest of the particles stay unseen
        sprite->m_colour = 0xFFFFFFFFu;
        sprite->m_scaleX = 1.0f;
        sprite->m_scaleY = 1.0f;
        particle->m_pSprite = sprite;
    }
    return true;
}

void CSimpleParticleSystem::InitEmitter(CEmitter& emitter)
{
    const int32_t low = TruncateToInt(m_randomNumCreated.x);
    const int32_t high = TruncateToInt(m_randomNumCreated.y);
    // A range of (2, 5) makes 2 to 5 particles per start, while (-1, 0) or (3, -1) gives -1.
    emitter.SetRemaining(low < 0 || high < 0 ? -1 : DrawInteger(low, high));
}

CVector2 CSimpleParticleSystem::GetStartOffsetCentre() const
{
    // The midpoint of each offset range, so an X range of (-10, 30) gives 10.
    return CVector2((m_randomStartOffsetX.x + m_randomStartOffsetX.y) * 0.5f,
                    (m_randomStartOffsetY.x + m_randomStartOffsetY.y) * 0.5f);
}

void CSimpleParticleSystem::SetParticleLayer(int32_t layer)
{
    // Only records that got a sprite in Read are moved.
    if (g_pSpriteManager == nullptr)
        return;
    for (CParticle* particle : m_particles)
        if (particle->m_pSprite != nullptr)
            g_pSpriteManager->MoveSpriteToLayer(particle->m_pSprite, layer);
}
