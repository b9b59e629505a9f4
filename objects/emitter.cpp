/*
 * Runs the life of an emitter: start, pause, reset and stop, plus a doubly linked list of live
 * particles taken from its particle system's pool. A parent drives its trails and attached
 * children from inside its own update through UpdateTrails and UpdateChildren. Stop and the
 * destructor unwind that tree downwards, and each freed emitter goes back through FreeEmitter or
 * the manager's ReleaseEmitter. One file-wide counter gives every allocation a new generation.
 */
#include "emitter.h"

#include <algorithm>

#include "effectdef.h"
#include "effectmanager.h"
#include "particle.h"
#include "particlecontroller.h"
#include "particlesystem.h"

namespace
{
// The generation the next handed-out emitter takes.
uint32_t g_nextGeneration = 1;
} // namespace

CEmitter::CEmitter(CParticleSystem& system) : m_system(system)
{
}

CEmitter::~CEmitter()
{
    // Stop fades the sound, and StopNow then cuts it off at once. Trails and children are freed
    // before the emitter itself goes.
    Stop(true);
    m_sound.StopNow();
}

void CEmitter::Start()
{
    // The busy mark covers the children's starts and the start event, since both may run further
    // effect code while this emitter is mid-start.
    CBusyScope busy(*this);
    // Each child starts, and raises its own start event, before this emitter raises its start
    // event.
    for (CEmitter* child : m_children)
        child->Start();
    m_running = true;
    m_paused = false;
    // The next SetPosition copies the position into the previous one too.
    m_firstPosition = true;
    m_system.RaiseEvent(this, nullptr, EMITTER_START, nullptr);
    m_sound.SetSfx(&m_system.GetSound());
    m_sound.Play(false, &m_position);
}

void CEmitter::Reset()
{
    m_running = false;
    m_paused = false;
    m_sound.FadeOut();
    // With no live particles nothing more happens: children keep their state and no stop event is
    // raised.
    if (m_pParticles == nullptr)
        return;
    CParticle* first = m_pParticles;
    // The head is cleared before the whole chain, from its first particle, goes to
    // ReleaseParticles.
    m_pParticles = nullptr;
    m_system.ReleaseParticles(*this, first);
    for (CEmitter* child : m_children)
        child->Reset();
    m_system.RaiseEvent(this, nullptr, EMITTER_STOP, nullptr);
}

void CEmitter::Pause()
{
    m_paused = true;
    // Only a looping sound is stopped; a one-shot sound plays out.
    if (m_system.GetSound().GetLoop())
        m_sound.Stop();
    for (CEmitter* child : m_children)
        child->Pause();
}

void CEmitter::Resume()
{
    m_paused = false;
    m_sound.Replay(&m_position);
    for (CEmitter* child : m_children)
        child->Resume();
}

void CEmitter::Stop(bool detachTrails)
{
    // Trails are freed before the particles they ride go back to the pool.
    if (detachTrails)
        ReleaseTrails();
    if (m_pParticles != nullptr)
    {
        CParticle* first = m_pParticles;
        m_pParticles = nullptr;
        m_system.ReleaseParticles(*this, first);
    }
    // An attached child is skipped here because DropChild calls Stop while the flag is still set,
    // then clears it and frees the child exactly once.
    if (IsAllocated() && !m_attachedChild)
    {
        // Only AddTrail sets m_pParent, so this branch is taken by trails.
        if (m_pParent != nullptr)
        {
            // A trail leaves its parent and is free again.
            std::vector<CEmitter*>& siblings = m_pParent->m_trails;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
            m_system.FreeEmitter(*this);
        }
        else
        {
            // Every other allocated emitter is handed to the manager's ReleaseEmitter.
            m_system.GetDefinition().GetManager().ReleaseEmitter(*this);
        }
    }
    StopChildren();
    m_sound.FadeOut();
}

void CEmitter::StopChildren()
{
    // Dropped children have nobody else holding them: they go back to their pool.
    std::vector<CEmitter*> children;
    // Swapping empties m_children before any child stops, and the loop walks the local copy.
    children.swap(m_children);
    for (CEmitter* child : children)
        DropChild(*child);
}

void CEmitter::DropChild(CEmitter& child)
{
    // The flag is still true during this Stop, so Stop does not free the child itself.
    child.Stop(true);
    child.m_attachedChild = false;
    child.m_system.FreeEmitter(child);
}

void CEmitter::SetPosition(const CVector2& position)
{
    // After a start, SetPosition(10, 5) sets both positions to (10, 5). This holds for every move
    // until TakeParticle clears m_firstPosition.
    m_previousPosition = m_firstPosition ? position : m_position;
    m_position = position;
    // Children get the same position, with no offset of their own.
    for (CEmitter* child : m_children)
        child->SetPosition(position);
}

void CEmitter::SetParticleLayer(int32_t layer)
{
    m_system.SetParticleLayer(layer);
}

bool CEmitter::TakeParticle()
{
    // AllocParticle answers null when the pool has none, and then nothing is linked.
    CParticle* particle = m_system.AllocParticle(this);
    if (particle == nullptr)
        return false;
    // New particles go in at the head, so linking is constant time and the list runs from newest
    // to oldest.
    particle->m_pPrev = nullptr;
    particle->m_pNext = m_pParticles;
    if (m_pParticles != nullptr)
        m_pParticles->m_pPrev = particle;
    m_pParticles = particle;
    m_firstPosition = false;
    return true;
}

bool CEmitter::HoldsParticle(const CParticle* particle) const
{
    for (const CParticle* live = m_pParticles; live != nullptr; live = live->m_pNext)
        if (live == particle)
            return true;
    return false;
}

CParticle* CEmitter::FreeParticle(CParticle* particle)
{
    // Trails are handled while the particle is still linked.
    if (!m_trails.empty())
        OnParticleFreed(particle);
    CParticle* next = particle->m_pNext;
    // A particle with no previous one is the head, so the head moves to the next particle.
    if (particle->m_pPrev != nullptr)
        particle->m_pPrev->m_pNext = next;
    else
        m_pParticles = next;
    if (next != nullptr)
        next->m_pPrev = particle->m_pPrev;
    m_system.ReleaseParticle(*particle);
    // Answering the next particle lets callers keep walking the list while they free it.
    return next;
}

void CEmitter::AddChild(CEmitter* child)
{
    m_children.push_back(child);
    child->m_attachedChild = true;
}

void CEmitter::AddTrail(CEmitter* trail, CParticle* particle)
{
    // Setting the attached particle makes IsTrail true, and m_pParent lets Stop remove the trail
    // from this list.
    trail->m_pAttachedParticle = particle;
    trail->m_pParent = this;
    m_trails.push_back(trail);
}

void CEmitter::FreeTrail(CEmitter& trail)
{
    // FreeTrail does not touch the parent's m_trails. Its callers take the trail out first:
    // ReleaseTrails by swapping, OnParticleFreed and UpdateTrails by erasing.
    if (trail.m_pParticles != nullptr)
    {
        CParticle* first = trail.m_pParticles;
        trail.m_pParticles = nullptr;
        trail.m_system.ReleaseParticles(trail, first);
    }
    trail.StopChildren();
    // A looping trail sound would otherwise play on without its emitter.
    trail.m_sound.FadeOut();
    trail.m_system.FreeEmitter(trail);
}

void CEmitter::ReleaseTrails()
{
    std::vector<CEmitter*> trails;
    trails.swap(m_trails);
    for (CEmitter* trail : trails)
        FreeTrail(*trail);
}

void CEmitter::OnParticleFreed(CParticle* particle)
{
    // The index goes up only when a trail stays, because erasing shifts the next one into place i.
    for (size_t i = 0; i < m_trails.size();)
    {
        CEmitter& trail = *m_trails[i];
        if (trail.m_pAttachedParticle != particle)
        {
            ++i;
            continue;
        }
        // Setting remaining to 0 stops new particles. The orphaned trail stays in the list until
        // UpdateTrails sees its last particle gone.
        if (trail.m_system.GetWaitForNoParticles())
        {
            // It stays where the particle died and lets its own particles run out.
            trail.m_remaining = 0;
            trail.m_orphaned = true;
            ++i;
        }
        else
        {
            // The trail is erased before it is freed, so the list never holds a freed emitter.
            m_trails.erase(m_trails.begin() + static_cast<std::ptrdiff_t>(i));
            FreeTrail(trail);
        }
    }
}

void CEmitter::UpdateTrails()
{
    CParticleController& controller = m_system.GetController();
    for (size_t i = 0; i < m_trails.size();)
    {
        CEmitter& trail = *m_trails[i];
        // An orphaned trail's particle is back in the pool: it stays where the particle died.
        if (!trail.m_orphaned)
        {
            // The controller works out the particle's position, velocity and direction relative to
            // this parent emitter.
            const CParticle& particle = *trail.m_pAttachedParticle;
            trail.SetPosition(controller.GetParticlePosition(*this, particle));
            trail.m_velocity = controller.GetParticleVelocity(*this, particle);
            trail.m_angle = controller.GetParticleDirection(*this, particle).GetAngle();
        }
        // A trail that has finished starts again, for as long as its particle lives.
        if (!trail.m_running)
            trail.Start();
        // The update runs after any restart above, so a restarted trail emits in the same frame.
        trail.Update();
        // Set to zero again after each update, so an orphaned trail makes no new particles
        // whatever its restart or update did to the count.
        if (trail.m_orphaned)
            trail.m_remaining = 0;
        // Only systems that wait for their last particle remove trails here. Other trails stay
        // until their particle dies or the parent stops.
        if (trail.m_system.GetWaitForNoParticles() && trail.m_remaining == 0 && trail.m_pParticles == nullptr)
        {
            m_trails.erase(m_trails.begin() + static_cast<std::ptrdiff_t>(i));
            FreeTrail(trail);
            continue;
        }
        ++i;
    }
}

void CEmitter::UpdateChildren()
{
    for (size_t i = 0; i < m_children.size();)
    {
        CEmitter& child = *m_children[i];
        // Each frame the child takes the parent's position, velocity and angle before it updates.
        child.SetPosition(m_position);
        child.m_velocity = m_velocity;
        child.m_angle = m_angle;
        child.Update();
        // A child is done once it has nothing left to make and no live particles. A remaining
        // count of -1 never reaches this.
        if (child.m_remaining == 0 && child.m_pParticles == nullptr)
        {
            m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(i));
            DropChild(child);
            continue;
        }
        ++i;
    }
}

void CEmitter::Allocate(uint32_t stamp, ObjectId owner, int32_t team)
{
    m_allocationStamp = stamp;
    m_owner = owner;
    m_team = team;
    m_orphaned = false;
    m_generation = g_nextGeneration;
    // After kMaxGeneration the counter wraps to 1 (0x7FFF gives 1 next), so no allocation ever
    // gets generation 0.
    g_nextGeneration = g_nextGeneration >= kMaxGeneration ? 1 : g_nextGeneration + 1;
}

void CEmitter::MarkFree()
{
    // A stamp of 0 makes IsAllocated false.
    m_allocationStamp = 0;
    m_pParent = nullptr;
    m_pAttachedParticle = nullptr;
    m_attachedChild = false;
}
