/*
 * Keeps one effect's pools of emitters and particle records and the events its emitters raise.
 * ReadShared fills in the events, sound, sweep step and owner-relative flags, and ChainFreeList
 * links the records into a doubly linked free list. AllocParticle takes records from the head of
 * that list, and ReleaseParticle and ReleaseParticles push them back onto the head, so the records
 * freed last are reused first. When a pool is empty, emitters or particles are taken back from the
 * allocated emitter with the smallest allocation stamp among those that may be recycled. Events
 * are raised by type and either fire at once or wait inside the event until UpdateEvents finds
 * them due.
 */
#include "particlesystem.h"

#include <cstring>

#include "blocktree.h"
#include "effectdef.h"
#include "effectlog.h"
#include "emitter.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "particleappearance.h"
#include "particlecontroller.h"
#include "rendersprite.h"
#include "simpleparticlesystem.h"
#include "spritemanager.h"
#include "straightlasersystem.h"

CParticleSystem::CParticleSystem(int32_t type, CEffectDef& definition) : m_type(type), m_definition(definition)
{
}

CParticleSystem::~CParticleSystem()
{
    // The emitters first: stopping one hands its particles back through the records.
    m_emitters.clear();
    for (CParticle* particle : m_particles)
    {
        // A sprite manager that has shut down took its sprites with it.
        if (particle->m_pSprite != nullptr && g_pSpriteManager != nullptr)
            g_pSpriteManager->DeleteSprite(particle->m_pSprite);
        particle->m_pSprite = nullptr;
    }
}

CParticleAppearance& CParticleSystem::GetAppearance() const
{
    return m_definition.GetAppearance();
}

CParticleController& CParticleSystem::GetController() const
{
    return m_definition.GetController();
}

bool CParticleSystem::ReadShared(const CBlock& emitterBlock)
{
    const char* effectName = m_definition.GetName();
    const CBlock* child = nullptr;
    // GetBlock fills child with the i-th child block and returns false once i passes the last one,
    // which ends the loop.
    for (int32_t i = 0; emitterBlock.GetBlock(i, child); ++i)
    {
        static const char16_t kEvent[] = u"event";
        // Only the first five characters are compared, so a child whose name merely begins with
        // "event" is read as an event too.
        if (std::char_traits<char16_t>::compare(child->GetName(), kEvent, 5) != 0)
            continue;
        auto event = std::make_unique<CEmitterEvent>();
        // A child that fails to read is skipped and the rest are still read. ReadShared returns
        // true whatever the events held.
        if (!event->Read(*child, effectName))
            continue;
        // With several collision events, the last one read is kept. The pointer stays valid after
        // the move, because only the unique_ptr moves into m_events, not the event itself.
        if (event->GetType() == EMITTER_PARTICLE_COLLISION)
            m_pCollisionEvent = event.get();
        m_events.push_back(std::move(event));
    }

    const CBlock* sound = nullptr;
    if (emitterBlock.FindBlock("sfx", sound))
        m_sound.Read(*sound);
    emitterBlock.GetFloat("spreadAngle", m_spreadAngle);

    bool relative = false;
    if (emitterBlock.GetBool("ownerRelative", relative))
    {
        // "ownerRelative" false switches position off and leaves the other two keys unread.
        m_ownerRelativePos = relative;
        m_ownerRelativeOri = relative;
    }
    else
    {
        // Example: "ownerRelativePos" true with "ownerRelativeOri" false gives position-only;
        // "ownerRelativePos" false or absent leaves both flags as they were before
        // "ownerRelativeOri" is read.
        if (emitterBlock.GetBool("ownerRelativePos", relative) && relative)
        {
            m_ownerRelativePos = true;
            m_ownerRelativeOri = true;
        }
        emitterBlock.GetBool("ownerRelativeOri", m_ownerRelativeOri);
    }
    emitterBlock.GetBool("waitForNoParticles", m_waitForNoParticles);
    return true;
}

void CParticleSystem::ChainFreeList()
{
    // Example: records A, B, C become A<->B<->C, with A's previous and C's next null and A at the
    // head. An empty store leaves the list null.
    CParticle* previous = nullptr;
    for (CParticle* particle : m_particles)
    {
        particle->m_pPrev = previous;
        particle->m_pNext = nullptr;
        if (previous != nullptr)
            previous->m_pNext = particle;
        previous = particle;
    }
    m_pFreeList = m_particles.empty() ? nullptr : m_particles.front();
}

CEmitter* CParticleSystem::AllocEmitter(CGameObject* owner)
{
    CEmitter* taken = nullptr;
    CEmitter* oldest = nullptr;
    // The loop stops at the first free emitter. Until then it tracks the oldest candidate, which
    // is used only when no free emitter turns up.
    for (const std::unique_ptr<CEmitter>& emitter : m_emitters)
    {
        if (!emitter->IsAllocated())
        {
            taken = emitter.get();
            break;
        }
        // A child belongs to its parent until the parent drops it, and a busy emitter is in
        // the middle of walking its particles.
        if (!emitter->IsRecyclable() || emitter->IsAttachedChild() || emitter->IsBusy())
            continue;
        if (oldest == nullptr || emitter->GetAllocationStamp() < oldest->GetAllocationStamp())
            oldest = emitter.get();
    }
    // The stamp is the frame of the allocation, one up so that it is never the free mark.
    uint32_t stamp = GetGameContext().GetFrameCount() + 1;
    // The frame count plus one wraps to 0 at its largest value, so 0 is replaced by 1 here.
    if (stamp == 0)
        stamp = 1;
    const ObjectId ownerId = owner != nullptr ? owner->GetId() : kNoObjectId;
    const int32_t team = owner != nullptr ? owner->GetHeader().m_team : 3;
    if (taken != nullptr)
    {
        taken->Allocate(stamp, ownerId, team);
        // Only an emitter taken from the free ones is reset, and only after Allocate has stamped
        // it.
        taken->Reset();
        return taken;
    }
    if (oldest == nullptr)
        return nullptr;
    // Recycled as it stands, without a reset: it loses its particles and children, and what
    // was still to fire for it is dropped.
    oldest->Stop(false);
    // Delayed events still queued for the old use are dropped before the emitter is handed to its
    // new owner.
    for (const std::unique_ptr<CEmitterEvent>& event : m_events)
        event->DropPending(*oldest);
    oldest->Allocate(stamp, ownerId, team);
    return oldest;
}

void CParticleSystem::FreeEmitter(CEmitter& emitter)
{
    for (const std::unique_ptr<CEmitterEvent>& event : m_events)
        event->DropPending(emitter);
    emitter.MarkFree();
}

CParticle* CParticleSystem::AllocParticle(CEmitter* requester)
{
    if (m_pFreeList == nullptr)
    {
        CEmitter* oldest = nullptr;
        for (const std::unique_ptr<CEmitter>& emitter : m_emitters)
        {
            // The requester is passed over so that asking for a record never strips its own chain.
            // Emitters that hold no particles have nothing to give.
            if (emitter.get() == requester || !emitter->IsAllocated() || !emitter->IsRecyclable() ||
                emitter->GetParticles() == nullptr || emitter->IsBusy())
                continue;
            if (oldest == nullptr || emitter->GetAllocationStamp() < oldest->GetAllocationStamp())
                oldest = emitter.get();
        }
        if (oldest == nullptr)
            return nullptr;
        // The free list is checked again after the stop, and null is returned when the stop put
        // nothing back on it.
        oldest->Stop(false);
        if (m_pFreeList == nullptr)
            return nullptr;
    }
    CParticle* particle = m_pFreeList;
    // The head is unlinked: its successor becomes the head with no previous, and the record
    // returned has both links cleared.
    m_pFreeList = particle->m_pNext;
    if (m_pFreeList != nullptr)
        m_pFreeList->m_pPrev = nullptr;
    particle->m_pNext = nullptr;
    particle->m_pPrev = nullptr;
    return particle;
}

void CParticleSystem::ReleaseParticle(CParticle& particle)
{
    GetAppearance().ReleaseParticle(particle);
    particle.m_pPrev = nullptr;
    // The record goes on the front of the free list, so the next AllocParticle returns it first.
    particle.m_pNext = m_pFreeList;
    if (m_pFreeList != nullptr)
        m_pFreeList->m_pPrev = &particle;
    m_pFreeList = &particle;
}

void CParticleSystem::ReleaseParticles(CEmitter& emitter, CParticle* first)
{
    if (first == nullptr)
        return;
    CParticleAppearance& appearance = GetAppearance();
    CParticle* last = first;
    // The walk finds the last record so that the whole chain is spliced in at once. Example: chain
    // P1->P2 onto free head F gives P2.next = F, F.prev = P2 and head P1.
    for (CParticle* particle = first; particle != nullptr; particle = particle->m_pNext)
    {
        // Trails are checked per particle, so each particle that carries one tells the emitter
        // before its record is reused.
        if (!emitter.GetTrails().empty())
            emitter.OnParticleFreed(particle);
        appearance.ReleaseParticle(*particle);
        last = particle;
    }
    first->m_pPrev = nullptr;
    last->m_pNext = m_pFreeList;
    if (m_pFreeList != nullptr)
        m_pFreeList->m_pPrev = last;
    m_pFreeList = first;
}

uint32_t CParticleSystem::CountFreeParticles() const
{
    uint32_t count = 0;
    for (const CParticle* particle = m_pFreeList; particle != nullptr; particle = particle->m_pNext)
        ++count;
    return count;
}

void CParticleSystem::RaiseEvent(CEmitter* emitter, CParticle* particle, EmitterEventType type,
                                 const CVector2* position)
{
    if (m_events.empty())
        return;
    CEffectManager& manager = m_definition.GetManager();
    for (size_t i = 0; i < m_events.size(); ++i)
    {
        CEmitterEvent& event = *m_events[i];
        if (event.GetType() != type)
            continue;
        // Every event of the type is handled, not just the first. A zero delay fires in the same
        // call with the position given, while a queued event keeps only the emitter and particle.
        if (event.GetDelay() == 0)
            event.Fire(manager, emitter, particle, position);
        else
            event.Queue(emitter, particle, GetGameContext().GetGameTime() + static_cast<uint32_t>(event.GetDelay()));
    }
}

void CParticleSystem::UpdateEvents()
{
    if (m_events.empty())
        return;
    CEffectManager& manager = m_definition.GetManager();
    const uint32_t now = GetGameContext().GetGameTime();
    for (size_t i = 0; i < m_events.size(); ++i)
    {
        CEmitterEvent& event = *m_events[i];
        // Events with no delay never queue, so they are skipped, as are delayed events with
        // nothing pending.
        if (event.GetDelay() != 0 && event.GetPendingCount() > 0)
            event.FireDue(manager, now);
    }
}

void CParticleSystem::ClearPendingEvents()
{
    for (const std::unique_ptr<CEmitterEvent>& event : m_events)
        event->ClearPending();
}

void CParticleSystem::StopAllEmitters()
{
    for (const std::unique_ptr<CEmitter>& emitter : m_emitters)
        emitter->Stop(true);
}

void CParticleSystem::ReleaseAllTrails()
{
    for (const std::unique_ptr<CEmitter>& emitter : m_emitters)
        emitter->ReleaseTrails();
}

void CParticleSystem::StopAllChildren()
{
    for (const std::unique_ptr<CEmitter>& emitter : m_emitters)
        emitter->StopChildren();
}

std::unique_ptr<CParticleSystem> CreateParticleSystem(const char* type, CEffectDef& definition, int32_t maxEmitters,
                                                      int32_t maxParticles)
{
    if (type == nullptr)
        return nullptr;
    if (std::strncmp(type, "SIMPLE_PARTICLE", 15) == 0)
    {
        const ParticleAppearanceType appearance = definition.GetAppearance().GetType();
        const ParticleControllerType controller = definition.GetController().GetType();
        // Particles that home on targets keep their target in the record, and no record holds
        // both a target and an animation.
        if (appearance == PARTICLE_APPEARANCE_ANIM_SPRITE && controller == PARTICLE_CONTROLLER_TARGETED)
        {
            LogEffectProblem(definition.GetName(), "ANIM_SPRITE particles cannot be TARGETED");
            return nullptr;
        }
        auto system = std::make_unique<CSimpleParticleSystem>(definition);
        // ANIM_SPRITE takes animated records whatever the controller; otherwise TARGETED takes
        // targeted records, and every other pairing takes plain ones.
        const ParticleRecordKind records = appearance == PARTICLE_APPEARANCE_ANIM_SPRITE ? PARTICLE_RECORD_ANIMATED
                                           : controller == PARTICLE_CONTROLLER_TARGETED ? PARTICLE_RECORD_TARGETED
                                                                                         : PARTICLE_RECORD_PLAIN;
        system->MakePools(static_cast<uint32_t>(maxEmitters), static_cast<uint32_t>(maxParticles), records);
        return system;
    }
    if (std::strncmp(type, "STRAIGHT_LASER", 14) == 0)
    {
        // Beams keep their points in the system's own buffers.
        if (maxParticles > 0)
            LogEffectProblem(definition.GetName(), "a STRAIGHT_LASER effect has no particles; maxParticles %d is ignored",
                             static_cast<int>(maxParticles));
        auto system = std::make_unique<CStraightLaserSystem>(definition);
        // Only the emitter pool is made for beams; maxParticles has already been reported and
        // plays no further part.
        system->MakePools(static_cast<uint32_t>(maxEmitters));
        return system;
    }
    // A type that begins with neither name gets no system, and nothing is logged here.
    return nullptr;
}
