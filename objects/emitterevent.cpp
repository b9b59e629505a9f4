/*
 * Reads an event block, decides by chance whether each occurrence fires, and spawns its named
 * effects as free, attached or trail emitters, with an optional sound and blast wave. Delayed
 * occurrences wait in a fixed table of ten places keyed by fire time. FireDue fires them, and
 * DropPending or ClearPending forgets them. Two file-wide counters, kept by CFiringDepth around
 * every Fire, limit how deep events nest and how many effects one outermost firing spawns in all.
 */
#include "emitterevent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "blastwave.h"
#include "blocktree.h"
#include "effectdraw.h"
#include "effectlog.h"
#include "effectmanager.h"
#include "emitter.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "objectmanager.h"
#include "particle.h"
#include "random.h"

namespace
{
// How deep the firing of one event has set off further events right now, and how many effects
// the outermost firing has spawned in all.
int32_t g_firingDepth = 0;
// Reset only when an outermost firing begins, so nested firings add to the same count.
int32_t g_chainSpawns = 0;

class CFiringDepth
{
public:
    CFiringDepth()
    {
        // Post-increment: only the step from depth 0 to 1 resets the spawn count.
        if (g_firingDepth++ == 0)
            g_chainSpawns = 0;
    }
    ~CFiringDepth() { --g_firingDepth; }
    CFiringDepth(const CFiringDepth&) = delete;
    CFiringDepth& operator=(const CFiringDepth&) = delete;
};

struct CEventTypeName
{
    const char* m_name;
    EmitterEventType m_type;
    // EMITTER_STOP must be the whole text; the others may go on with further letters.
    bool m_exact;
};

// The first matching entry wins. By prefix, "EMITTER_STARTED" reads as EMITTER_START, but
// "EMITTER_STOPPED" matches no entry and is dropped.
const CEventTypeName kEventTypes[] = {
    {"EMITTER_START", EMITTER_START, false},
    {"EMITTER_STOP", EMITTER_STOP, true},
    {"EMITTER_CREATE_PARTICLE", EMITTER_CREATE_PARTICLE, false},
    {"EMITTER_PARTICLE_COLLISION", EMITTER_PARTICLE_COLLISION, false},
    {"EMITTER_PARTICLE_EXPIRE", EMITTER_PARTICLE_EXPIRE, false},
};

CGameObject* FindOwner(const CEmitter* emitter)
{
    // An owner id of none or 0 means the emitter has no owner object.
    if (emitter == nullptr || emitter->GetOwner() == kNoObjectId || emitter->GetOwner() == 0)
        return nullptr;
    CObjectManager* objects = GetGameContext().GetObjectManager();
    CGameObject* owner = nullptr;
    // A missing object manager or an id no longer found both give null.
    if (objects == nullptr || !objects->FindObject(emitter->GetOwner(), owner))
        return nullptr;
    return owner;
}
} // namespace

bool CEmitterEvent::Read(const CBlock& block, const char* effectName)
{
    char type[64] = {};
    block.GetString("type", type, sizeof(type));
    bool known = false;
    for (const CEventTypeName& name : kEventTypes)
    {
        const bool matches = name.m_exact ? std::strcmp(type, name.m_name) == 0
                                          : std::strncmp(type, name.m_name, std::strlen(name.m_name)) == 0;
        if (matches)
        {
            m_type = name.m_type;
            known = true;
            break;
        }
    }
    if (!known)
    {
        LogEffectProblem(effectName, "event type \"%s\" is none of the five; the event is dropped", type);
        return false;
    }

    float delay = 0.0f;
    // The negated range test also sends a NaN delay to 0.
    if (block.GetFloat("delay", delay))
    {
        // A negative delay or one of more than a day is no delay the game can wait for.
        if (!(delay >= 0.0f && delay <= 86400.0f))
        {
            LogEffectProblem(effectName, "event delay %g is outside 0 to 86400 seconds; it fires at once",
                             static_cast<double>(delay));
            delay = 0.0f;
        }
        // Seconds become milliseconds: 1.5 gives 1500. The 86400 cap gives at most 86,400,000,
        // which fits an int32.
        m_delay = static_cast<int32_t>(delay * 1000.0f);
    }
    // Without the key the chance stays 0, and PassesChance never fires such an event.
    block.GetFloat("chanceOfTriggering", m_chance);
    for (int32_t i = 0; i < kNumTriggerEffects; ++i)
    {
        char key[24];
        // The keys are triggerEffect0 through triggerEffect2, each filling the slot of the same
        // index; a missing key leaves its slot empty.
        std::snprintf(key, sizeof(key), "triggerEffect%d", static_cast<int>(i));
        char name[256] = {};
        if (!block.GetString(key, name, sizeof(name)))
            continue;
        if (std::strlen(name) > static_cast<size_t>(kMaxEffectName))
            LogEffectProblem(effectName, "%s \"%s\" is longer than %d characters and is cut", key, name,
                             static_cast<int>(kMaxEffectName));
        const size_t length = std::min(std::strlen(name), static_cast<size_t>(kMaxEffectName));
        // A slot holds 48 bytes, so a name cut to 47 characters still has room for its terminator.
        std::memcpy(m_triggerEffects[i], name, length);
        m_triggerEffects[i][length] = 0;
    }
    block.GetVector2("randomInflictDamage", m_randomInflictDamage);
    block.GetFloat("inflictDamageRadius", m_inflictDamageRadius);
    block.GetFloat("particleRadius", m_particleRadius);
    block.GetBool("die", m_die);
    block.GetBool("reflect", m_reflect);
    block.GetBool("randomBounce", m_randomBounce);
    block.GetFloat("timeToMaxRadius", m_timeToMaxRadius);
    // The negated test also replaces a NaN or absent-but-garbage value, like the delay check.
    if (!(m_timeToMaxRadius >= 0.0f && m_timeToMaxRadius <= 3600.0f))
    {
        LogEffectProblem(effectName, "timeToMaxRadius %g is outside 0 to 3600 seconds; 0 is used",
                         static_cast<double>(m_timeToMaxRadius));
        m_timeToMaxRadius = 0.0f;
    }
    block.GetBool("triggerOneOnly", m_triggerOneOnly);
    block.GetBool("trailEmitter", m_trailEmitter);
    block.GetBool("attachedEmitter", m_attachedEmitter);
    // Only a warning; the event is kept.
    if (m_triggerOneOnly && CountNamedEffects() == 0)
        LogEffectProblem(effectName, "triggerOneOnly without a trigger effect spawns nothing");

    const CBlock* sound = nullptr;
    if (block.FindBlock("sfx", sound))
    {
        m_soundDef.Read(*sound);
        // The event's sound plays its own definition, read from the "sfx" block.
        m_sound.SetSfx(&m_soundDef);
        m_hasSound = true;
    }
    return true;
}

int32_t CEmitterEvent::CountNamedEffects() const
{
    int32_t count = 0;
    // A slot counts when its first character is not the terminator.
    for (const char* name : m_triggerEffects)
        if (name[0] != 0)
            ++count;
    return count;
}

bool CEmitterEvent::PassesChance() const
{
    if (m_chance == 0.0f)
        return false;
    if (m_chance == 1.0f)
        return true;
    // A chance of 0.75 gives divisor 25.
    const int32_t divisor = TruncateToInt((1.0f - m_chance) * 100.0f);
    // No divisor (chances from about 0.99 up, and any above 1): always. Below 0 the chance is
    // taken as never, as a negative chance says.
    if (divisor == 0)
        return true;
    if (divisor < 0)
        return false;
    // With divisor 25 the event fires when the random number is a multiple of 25.
    return Random() % divisor == 0;
}

int32_t CEmitterEvent::ChooseEffects(int32_t (&slots)[kNumTriggerEffects]) const
{
    if (m_triggerOneOnly)
    {
        const int32_t named = CountNamedEffects();
        // Nothing named: nothing to pick from (a remainder by 0 otherwise).
        if (named == 0)
            return 0;
        // The pick indexes the slots directly; the files fill them from the first.
        slots[0] = Random() % named;
        return 1;
    }
    int32_t count = 0;
    // The indices of the named slots are collected in order: with slots 0 and 2 named, slots
    // becomes {0, 2} and 2 is returned.
    for (int32_t i = 0; i < kNumTriggerEffects; ++i)
        if (m_triggerEffects[i][0] != 0)
            slots[count++] = i;
    return count;
}

void CEmitterEvent::Fire(CEffectManager& manager, CEmitter* emitter, CParticle* particle, const CVector2* position)
{
    // A failed chance returns before the depth guard, so it touches neither counter.
    if (!PassesChance())
        return;
    // Effects that set each other off in a circle stop here instead of recursing without end.
    if (g_firingDepth >= kMaxFiringDepth)
        return;
    // The guard lasts to the end of Fire, covering the Start and Update of spawned effects, which
    // may fire further events.
    CFiringDepth depth;

    CVector2 at;
    // Place order: an explicit position first, then the emitter for start and stop events, the
    // particle for particle events, then the emitter, else a default-constructed vector.
    if (position != nullptr)
        at = *position;
    else if (m_type == EMITTER_START || m_type == EMITTER_STOP)
        at = emitter != nullptr ? emitter->GetPosition() : CVector2();
    else if (particle != nullptr)
        at = particle->m_position;
    else if (emitter != nullptr)
        at = emitter->GetPosition();

    // Attaching needs an emitter whose owner is set.
    const bool attach = emitter != nullptr && m_attachedEmitter && emitter->GetOwner() != kNoObjectId;
    // The sound plays for every occurrence that passes the chance, even when no effect can be
    // spawned.
    if (m_hasSound)
        m_sound.Play(false, &at);

    int32_t slots[kNumTriggerEffects] = {};
    const int32_t count = ChooseEffects(slots);
    for (int32_t i = 0; i < count; ++i)
    {
        const char* name = m_triggerEffects[slots[i]];
        // When the shared count reaches 256 the remaining effects are skipped, but the blast wave
        // below still starts.
        if (name[0] == 0 || g_chainSpawns >= kMaxChainSpawns)
            continue;
        ++g_chainSpawns;
        SpawnEffect(manager, name, emitter, particle, at, attach);
    }
    // A blast wave starts only with a positive radius.
    if (m_inflictDamageRadius > 0.0f)
        StartBlastWave(manager, emitter, at);
}

void CEmitterEvent::SpawnEffect(CEffectManager& manager, const char* name, CEmitter* emitter, CParticle* particle,
                                const CVector2& position, bool attach) const
{
    // The trail setting takes precedence over attaching.
    if (m_trailEmitter)
    {
        // A trail needs a live particle to ride and a parent to drive it; a delayed event's
        // particle may have died meanwhile.
        if (emitter == nullptr || particle == nullptr || !emitter->HoldsParticle(particle))
            return;
        // The trail is not started here; the parent's UpdateTrails starts it on its next pass.
        CEmitter* trail = manager.SpawnEmitter(name, nullptr, false, true, false);
        if (trail != nullptr)
            emitter->AddTrail(trail, particle);
        return;
    }
    if (attach)
    {
        // The child then stops with the parent through its child list.
        CEmitter* child = manager.SpawnEmitter(name, FindOwner(emitter), false, false, true);
        if (child == nullptr)
            return;
        emitter->AddChild(child);
        // The attached child is placed, started and given its first update at once.
        child->SetPosition(position);
        child->Start();
        child->Update();
        return;
    }
    // Neither trail nor attached: the effect runs by itself at the place.
    CEmitter* spawned = manager.SpawnEmitter(name, FindOwner(emitter), true, false, false);
    if (spawned == nullptr)
        return;
    spawned->SetPosition(position);
    spawned->Start();
    spawned->Update();
}

void CEmitterEvent::StartBlastWave(CEffectManager& manager, CEmitter* emitter, const CVector2& position) const
{
    CBlastWave& wave = manager.AllocBlastWave();
    const uint32_t now = GetGameContext().GetGameTime();
    // The damage is drawn from the range, and a negative draw becomes 0.
    wave.m_strength = static_cast<uint32_t>(std::max(DrawInteger(m_randomInflictDamage), 0));
    // The free mark is a start time of 0: a wave made at game time 0 starts a moment later.
    wave.m_startTime = now != 0 ? now : 1;
    // The end time is in milliseconds: a timeToMaxRadius of 0.5 adds 500.
    wave.m_endTime = wave.m_startTime + static_cast<uint32_t>(m_timeToMaxRadius * 1000.0f);
    // The radius is truncated: 120.7 gives 120.
    wave.m_radius = static_cast<uint32_t>(std::max(TruncateToInt(m_inflictDamageRadius), 0));
    wave.m_position = position;
    const CGameObject* owner = FindOwner(emitter);
    // Without an owner the source kind is 0.
    wave.m_sourceKind = owner != nullptr ? owner->GetKind() : 0;
}

void CEmitterEvent::Queue(CEmitter* emitter, CParticle* particle, uint32_t fireTime)
{
    // 0 marks a free place.
    if (fireTime == 0)
        fireTime = 1;
    // The first free place is used. When all ten are taken the occurrence is dropped and the count
    // stays the same.
    for (CPendingEvent& pending : m_pending)
    {
        if (pending.m_fireTime != 0)
            continue;
        pending.m_pEmitter = emitter;
        pending.m_pParticle = particle;
        pending.m_fireTime = fireTime;
        ++m_pendingCount;
        return;
    }
}

void CEmitterEvent::FireDue(CEffectManager& manager, uint32_t now)
{
    for (CPendingEvent& pending : m_pending)
    {
        // Only times strictly before now fire: an occurrence due exactly now waits for a later
        // call.
        if (pending.m_fireTime == 0 || pending.m_fireTime >= now)
            continue;
        CEmitter* emitter = pending.m_pEmitter;
        CParticle* particle = pending.m_pParticle;
        // The place is cleared before Fire, so anything Fire queues on this event can use it
        // again.
        pending = CPendingEvent();
        --m_pendingCount;
        // No position is passed, so the place is the emitter's or particle's as it is at firing
        // time. A trail spawn checks first that the particle is still live.
        Fire(manager, emitter, particle, nullptr);
    }
}

void CEmitterEvent::DropPending(const CEmitter& emitter)
{
    for (CPendingEvent& pending : m_pending)
    {
        // Only this emitter's occurrences are cleared; other emitters keep theirs.
        if (pending.m_fireTime == 0 || pending.m_pEmitter != &emitter)
            continue;
        pending = CPendingEvent();
        --m_pendingCount;
    }
}

void CEmitterEvent::ClearPending()
{
    for (CPendingEvent& pending : m_pending)
        pending = CPendingEvent();
    m_pendingCount = 0;
}
