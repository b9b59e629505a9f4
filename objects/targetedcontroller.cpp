/*
 * Steers homing particles towards a target of a chosen kind or team within range and moves them.
 * Every step books the damage a particle will deal on the target it chases in a per-frame table,
 * and a target whose booked damage already reaches its health turns further particles away;
 * BeginFrame must empty that table before the particles step. Particles search once past a share
 * of their life, keep their target while it lives and search again when it dies. Each step blends
 * the heading towards the target harder as the particle ages, then moves it, applies inertia and
 * tests the collision.
 */
#include "targetedcontroller.h"

#include <algorithm>
#include <cstring>

#include "blocktree.h"
#include "emitter.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "particle.h"
#include "particleappearance.h"
#include "particlesystem.h"
#include "ptrlist.h"
#include "quadtree.h"

namespace
{

// "primary" and "secondary": only asteroids can be named; anything else names no kind.
int32_t ReadKind(const CBlock& block, const char* key)
{
    char text[64] = {};
    if (!block.GetString(key, text, sizeof(text)))
        return 0;
    // Only the first eight characters are compared, so any text beginning "ASTEROID" matches; a
    // missing key also gives 0.
    return std::strncmp(text, "ASTEROID", 8) == 0 ? OBJECT_KIND_ASTEROID : 0;
}

int16_t ReadTeam(const CBlock& block)
{
    char text[64] = {};
    // A missing or unknown team gives TEAM_NEUTRAL, which turns off matching by team in Search.
    if (!block.GetString("teamToAttack", text, sizeof(text)))
        return TEAM_NEUTRAL;
    if (std::strcmp(text, "GOOD_TEAM") == 0)
        return 0;
    if (std::strcmp(text, "BAD_TEAM") == 0)
        return 1;
    return TEAM_NEUTRAL;
}

// The distance measure the search compares, each axis' square cut to a whole number.
int64_t SquaredDistance(const CVector2& a, const CVector2& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // Each square is truncated before the sum: dx 1.5 and dy 0.9 give 2 + 0 = 2, so near distances
    // can tie, and the strict comparison in Search then keeps the object found first.
    return static_cast<int64_t>(dx * dx) + static_cast<int64_t>(dy * dy);
}

} // namespace

bool CTargetedController::Read(const CBlock& block, const char*)
{
    block.GetFloat("inertia", m_inertia);
    // ReadKind and ReadTeam return a value even without their keys, so these three fields are
    // reset on every read.
    m_primaryKind = ReadKind(block, "primary");
    m_secondaryKind = ReadKind(block, "secondary");
    m_teamToAttack = ReadTeam(block);
    block.GetFloat("leaveAlone", m_leaveAlone);
    block.GetUInt("range", m_range);
    block.GetFloat("turnRate", m_turnRate);
    return true;
}

void CTargetedController::InitParticle(CParticle& particle, CEmitter& emitter)
{
    CTargetedParticle& homing = static_cast<CTargetedParticle&>(particle);
    homing.m_target = 0;
    // A search mark of 0 means no search yet; the first search waits until the particle has flown
    // more than leaveAlone of its life.
    homing.m_searchMark = 0;
    // Homing particles always fly in world terms, whatever the owner-relative flags.
    PlaceAtEmitter(particle, emitter);
    if (emitter.GetSystem().GetUseEmitterVelocity())
        AddEmitterVelocity(particle, emitter);
}

void CTargetedController::BeginFrame()
{
    std::fill(std::begin(m_targets), std::end(m_targets), CParticleTarget());
}

bool CTargetedController::RegisterTarget(const CGameObject& object, int32_t hits)
{
    const ObjectId id = object.GetId();
    for (CParticleTarget& target : m_targets)
    {
        if (target.m_object != id)
            continue;
        // The test comes before the addition, so bookings can pass the health: health 10 and 4
        // hits accept bookings of 4, 8 and 12, then refuse.
        if (target.m_bookedHits >= object.GetBody().m_health)
            return false;
        target.m_bookedHits += hits;
        return true;
    }
    for (CParticleTarget& target : m_targets)
    {
        if (target.m_object == 0)
        {
            target.m_object = id;
            target.m_bookedHits = hits;
            return true;
        }
    }
    // With the table full, the object is accepted but its hits are not booked.
    return true;
}

CGameObject* CTargetedController::Search(const CParticle& particle, int32_t hits)
{
    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (tree == nullptr)
        return nullptr;
    CPtrList objects;
    tree->GetObjectsInRadius(particle.m_position, static_cast<float>(m_range), objects, true, true);
    CGameObject* primary = nullptr;
    CGameObject* secondary = nullptr;
    int64_t primaryDistance = 0;
    int64_t secondaryDistance = 0;
    ForEachListedObject(objects, [&](CGameObject* found) {
        CGameObject& object = *found;
        const CObjectHeader& header = object.GetHeader();
        // Kind 0 names no kind, so it never makes a candidate of an object.
        const bool isPrimary = (m_primaryKind != 0 && header.m_kind == m_primaryKind) ||
                               (m_teamToAttack != TEAM_NEUTRAL && header.m_team == m_teamToAttack && header.m_dockMode == 0);
        const bool isSecondary = !isPrimary && m_secondaryKind != 0 && header.m_kind == m_secondaryKind;
        // Hits are booked on every accepted candidate in range, not only on the one finally
        // chosen.
        if ((!isPrimary && !isSecondary) || !RegisterTarget(object, hits))
            return;
        const int64_t distance = SquaredDistance(particle.m_position, object.GetPosition());
        if (isPrimary && (primary == nullptr || distance < primaryDistance))
        {
            primary = &object;
            primaryDistance = distance;
        }
        else if (isSecondary && (secondary == nullptr || distance < secondaryDistance))
        {
            secondary = &object;
            secondaryDistance = distance;
        }
    });
    // A primary target wins over any secondary one, however far away.
    return primary != nullptr ? primary : secondary;
}

bool CTargetedController::StepParticle(CParticle& particle, CEmitter& emitter, uint32_t elapsed, bool onlyThis)
{
    CTargetedParticle& homing = static_cast<CTargetedParticle&>(particle);
    CParticleSystem& system = emitter.GetSystem();
    const CEmitterEvent* collision = system.GetCollisionEvent();
    const float total = static_cast<float>(particle.m_totalLife);
    // flown is the used share of life, 0 when the total is 0: total 2000 and remaining 500 give
    // 0.75, so turn = min(0.375 + m_turnRate, 1).
    const float flown = total > 0.0f ? (total - static_cast<float>(particle.m_remainingLife)) / total : 0.0f;
    // Particles turn harder as they age.
    const float turn = std::min(flown * 0.5f + m_turnRate, 1.0f);

    if (!onlyThis)
    {
        // A particle books the damage it will deal on the target it chases.
        const int32_t hits =
            collision != nullptr ? static_cast<int32_t>(collision->GetRandomInflictDamage().x) : 1;
        CGameObject* target = nullptr;
        bool search = false;
        if (homing.m_searchMark == 0)
            search = flown > m_leaveAlone;
        else if (particle.m_remainingLife < homing.m_searchMark)
        {
            target = FindGameObject(homing.m_target);
            // The table is emptied each frame, so a kept target is booked again here; a refusal is
            // ignored and the chase goes on.
            if (target != nullptr && target->GetBody().m_health > 0)
                RegisterTarget(*target, hits);
            else
            {
                target = nullptr;
                search = true;
            }
        }
        if (search)
        {
            homing.m_searchMark = particle.m_remainingLife;
            target = Search(particle, hits);
            if (target != nullptr)
                homing.m_target = target->GetId();
        }
        // A target right under the particle gives no way to turn.
        if (target != nullptr && (!IsNearZero(target->GetPosition().x - particle.m_position.x) ||
                                  !IsNearZero(target->GetPosition().y - particle.m_position.y)))
        {
            CVector2 toTarget = target->GetPosition() - particle.m_position;
            toTarget.Normalise();
            // A turn of 1 points the particle straight at the target, 0 keeps its heading.
            CVector2 heading = particle.m_direction + (toTarget - particle.m_direction) * turn;
            heading.Normalise();
            particle.m_direction = heading;
        }
    }

    // elapsed is in milliseconds, so 500 ms moves the particle half its speed.
    particle.m_position += particle.m_direction * particle.m_speed * (static_cast<float>(elapsed) / 1000.0f);
    system.GetAppearance().UpdateParticle(particle, elapsed, nullptr);
    // Inertia is applied once per step whatever the elapsed time; 1 keeps the speed.
    particle.m_speed *= m_inertia;
    // False only when a collision event exists, onlyThis is false and CollideParticle reports a
    // hit.
    return !(collision != nullptr && !onlyThis && CollideParticle(particle, emitter, nullptr));
}

CVector2 CTargetedController::GetParticleVelocity(const CEmitter& emitter, const CParticle& particle) const
{
    return GetRelativeVelocity(emitter, particle, true);
}

CVector2 CTargetedController::GetParticleDirection(const CEmitter& emitter, const CParticle& particle) const
{
    return GetRelativeDirection(emitter, particle);
}
