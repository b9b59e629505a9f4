/*
 * Drives laser effects in four modes chosen by the system. A straight beam is tested against a box
 * on the first update or on every update; bounce beams fly at a fixed speed and turn off what they
 * hit; lightning bolts grow step by step toward random targets and branch off the first bolt;
 * homing beams steer toward the nearest enemy. Each CLaserBeam keeps its points in a buffer
 * borrowed from the system, taken by MakeBeam and returned by RemoveBeam. Start sets the end time,
 * the launch effect and the mode's state; Update moves the launch effect, advances the mode and
 * draws through DrawPolyline, and every hit spawns the collision effect and damages the victim.
 */
#include "straightlaseremitter.h"

#include <algorithm>
#include <cmath>

#include "collisionshape.h"
#include "effectdef.h"
#include "effectdraw.h"
#include "effectmanager.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "ptrlist.h"
#include "quadtree.h"
#include "random.h"
#include "straightlasersystem.h"
#include "trailparams.h"

namespace
{
constexpr int32_t kWeaponDamageKind = 1;
// A beam head meets objects within this many units.
constexpr float kHeadRadius = 5.0f;
// A straight beam is a box this many units to either side of its line.
constexpr float kStraightHalfWidth = 5.0f;
// A lightning bolt starts with, and ends on, a step of this length.
constexpr float kBoltStep = 20.0f;
// Each later bolt may have this share of the points of the one before.
constexpr float kBoltLimitFactor = 0.85f;
// A finished lightning bolt's intensity is multiplied by this on each update, so after 10 updates
// it is about 0.35.
constexpr float kBoltFade = 0.9f;
// After its deadline, a bounce beam's intensity drops by 0.8 per update and the beam is removed
// below 0.01, about 21 updates later (0.8^21 is about 0.009).
constexpr float kBounceFade = 0.8f;
constexpr float kBounceGone = 0.01f;
// A bounce beam stays at full intensity for this long after its start.
constexpr uint32_t kBounceFullMs = 500;
// The turn rate is the share of the way the heading moves toward the target on each homing step.
// It starts at 0.01 and grows until it reaches 0.25.
constexpr float kHomingStartTurnRate = 0.01f;
constexpr float kHomingMaxTurnRate = 0.25f;

// The unit vector from a to b; (0, 0) when they meet.
CVector2 UnitTowards(const CVector2& a, const CVector2& b)
{
    CVector2 d = b - a;
    d.Normalise();
    return d;
}

CVector2 UnitAt(float degrees)
{
    CVector2 unit;
    unit.SetFromAngle(degrees);
    return unit;
}

} // namespace

CStraightLaserEmitter::CStraightLaserEmitter(CStraightLaserSystem& system) : CEmitter(system)
{
}

CStraightLaserEmitter::~CStraightLaserEmitter()
{
    Stop(false);
    m_lightningTargets.clear();
}

CStraightLaserSystem& CStraightLaserEmitter::GetLaserSystem() const
{
    return static_cast<CStraightLaserSystem&>(m_system);
}

CGameObject* CStraightLaserEmitter::ResolveOwner() const
{
    // The owner is kept as an id and looked up on each use, and Update does nothing while it
    // resolves to null.
    return FindGameObject(m_owner);
}

bool CStraightLaserEmitter::IsActive() const
{
    // The on time is inclusive: the effect is still active at exactly m_endTime, and Update treats
    // only later times as ended.
    return GetGameContext().GetGameTime() <= m_endTime;
}

void CStraightLaserEmitter::StopLaunchEffect()
{
    CEffectManager& manager = m_system.GetDefinition().GetManager();
    if (CEmitter* launch = manager.FindEmitter(m_launchEffect))
        launch->Stop(false);
    // The id is cleared even when the launch emitter was already gone.
    m_launchEffect = kNoEmitter;
}

void CStraightLaserEmitter::StopAttachedEffect(CLaserBeam& beam)
{
    CEffectManager& manager = m_system.GetDefinition().GetManager();
    if (CEmitter* attached = manager.FindEmitter(beam.m_attachedEffect))
        attached->Stop(false);
    beam.m_attachedEffect = kNoEmitter;
}

void CStraightLaserEmitter::RemoveBeam(CLaserBeam& beam, bool countLive)
{
    // A negative buffer means none is held, and setting it back to -1 keeps a later RemoveBeam
    // from freeing the same buffer again.
    if (beam.m_buffer >= 0)
        GetLaserSystem().FreeBeamBuffer(beam.m_buffer);
    beam.m_buffer = -1;
    beam.m_pointCount = 0;
    beam.m_active = false;
    beam.m_ending = false;
    StopAttachedEffect(beam);
    // countLive is false where the caller resets m_liveBeams itself (the lightning and homing
    // starts) and true when one beam of a running effect goes.
    if (countLive)
        --m_liveBeams;
}

void CStraightLaserEmitter::PushHead(CLaserBeam& beam, const CVector2& head, int32_t limit)
{
    CStraightLaserSystem& system = GetLaserSystem();
    // Below the cap the head is appended. Once the count is past kMaxBeamPoints or limit, the
    // buffer is shifted and the head overwrites the last slot, so the beam moves forward at the
    // same point count.
    if (beam.m_pointCount > kMaxBeamPoints || beam.m_pointCount > limit)
    {
        system.ShiftBeamPoints(beam.m_buffer, beam.m_pointCount);
        system.SetBeamPoint(beam.m_buffer, beam.m_pointCount - 1, head);
        return;
    }
    system.SetBeamPoint(beam.m_buffer, beam.m_pointCount, head);
    ++beam.m_pointCount;
}

bool CStraightLaserEmitter::MakeBeam(CLaserBeam& beam, const CVector2& firstStep)
{
    CStraightLaserSystem& system = GetLaserSystem();
    // With no free buffer the beam is left untouched and MakeBeam fails. Otherwise it starts with
    // two points, so the two newest points always give a direction.
    const int32_t buffer = system.TakeBeamBuffer();
    if (buffer < 0)
        return false;
    beam.m_buffer = buffer;
    system.SetBeamPoint(buffer, 0, m_position);
    system.SetBeamPoint(buffer, 1, m_position + firstStep);
    beam.m_pointCount = 2;
    beam.m_active = true;
    beam.m_ending = false;
    return true;
}

void CStraightLaserEmitter::Start()
{
    CBusyScope busy(*this);
    CStraightLaserSystem& system = GetLaserSystem();
    CEffectManager& manager = system.GetDefinition().GetManager();
    const uint32_t now = GetGameContext().GetGameTime();
    CGameObject* owner = ResolveOwner();
    m_running = true;
    m_paused = false;
    // For example, an on time of 1500 started at game time 10000 ends at 11500.
    m_endTime = now + system.m_onTimeMs;
    m_fresh = true;
    // The start offset is drawn once per start and is used only by the straight beam, which
    // rotates it with the emitter angle on every update.
    const float offsetX = static_cast<float>(DrawInteger(system.m_randomStartOffsetX));
    m_startOffset = CVector2(offsetX, static_cast<float>(DrawInteger(system.m_randomStartOffsetY)));

    // An empty name means no launch effect. A launch emitter kept from an earlier start is reused
    // and restarted; a new one is spawned, and its id stored, only when the old one is gone.
    if (system.m_launchEffect[0] != 0)
    {
        CEmitter* launch = manager.FindEmitter(m_launchEffect);
        if (launch == nullptr)
        {
            launch = manager.SpawnEmitter(system.m_launchEffect, owner, false, false, false);
            m_launchEffect = launch != nullptr ? manager.GetEmitterId(*launch) : kNoEmitter;
        }
        if (launch != nullptr)
        {
            launch->SetAngle(m_angle);
            launch->SetPosition(m_position);
            launch->GetVelocity() = m_velocity;
            launch->Start();
        }
    }

    // Bounce beams from earlier starts keep flying, so a bounce start fails only when no beam is
    // live afterwards; lightning and homing clear every beam first.
    if (system.m_bounce)
    {
        StartBounce(owner, now);
        if (m_liveBeams == 0)
            return;
    }
    else if (system.m_lightning)
    {
        if (!StartLightning(owner))
            return;
    }
    else if (system.m_homing)
    {
        if (!StartHoming(owner, now))
            return;
    }
    // The sound plays only for a straight beam, or when the mode's start left at least one beam.
    m_sound.SetSfx(&system.GetSound());
    m_sound.Play(false, &m_position);
}

void CStraightLaserEmitter::StartBounce(CGameObject*, uint32_t now)
{
    CStraightLaserSystem& system = GetLaserSystem();
    const float low = system.m_randomStartOri.x;
    // Bounce beams fan evenly across randomStartOri, so 3 beams over (-20, 20) leave at -20, 0 and
    // 20 degrees from the emitter angle, and a single beam uses the low bound.
    const float step = system.m_numBeams > 1 ? (system.m_randomStartOri.y - low) /
                                                   static_cast<float>(system.m_numBeams - 1)
                                             : 0.0f;
    // frameStep is the speed per update, so 600 at 60 frames per second moves 10 units.
    const float frameStep = system.m_speed / static_cast<float>(GetGameContext().GetFrameRate());
    uint32_t made = 0;
    for (CLaserBeam& beam : m_beams)
    {
        if (made >= system.m_numBeams)
            break;
        // Beams of earlier starts keep flying.
        if (beam.m_active)
            continue;
        // A beam whose buffer cannot be taken does not count toward the fan, so the next free slot
        // tries the same angle.
        if (!MakeBeam(beam, UnitAt(m_angle + low + static_cast<float>(made) * step) * frameStep))
            continue;
        beam.m_intensity = 1.0f;
        beam.m_deadline = now + kBounceFullMs;
        // A target of 0 means the first hit test skips no object.
        beam.m_target = 0;
        ++m_liveBeams;
        ++made;
    }
}

bool CStraightLaserEmitter::StartLightning(CGameObject* owner)
{
    CStraightLaserSystem& system = GetLaserSystem();
    // Every slot is reset and set to wait for a branch; only the first bolt grows on its own from
    // the start.
    for (CLaserBeam& beam : m_beams)
    {
        if (beam.m_active)
            RemoveBeam(beam, false);
        beam.m_ending = false;
        beam.m_done = false;
        beam.m_waitingBranch = true;
        beam.m_intensity = 1.0f;
        beam.m_target = 0;
        StopAttachedEffect(beam);
    }
    m_beams[0].m_waitingBranch = false;
    m_liveBeams = 0;
    m_beams[0].m_direction = UnitAt(m_angle);
    // With no target, the bolts aim at the point maxBeamLength along the emitter angle.
    m_lightningEnd = m_position + m_beams[0].m_direction * system.m_maxBeamLength;
    for (uint32_t i = 0; i < system.m_numBeams; ++i)
    {
        // Bolts fill the slots from 0 upward and all take the same first step along the angle, so
        // each branch begins on the first bolt; a failed MakeBeam leaves the same slot for the
        // next pass.
        if (MakeBeam(m_beams[m_liveBeams], UnitAt(m_angle) * kBoltStep))
            ++m_liveBeams;
    }
    if (m_liveBeams == 0)
        return false;
    FindLightningTargets(owner);
    return true;
}

bool CStraightLaserEmitter::StartHoming(CGameObject* owner, uint32_t now)
{
    CStraightLaserSystem& system = GetLaserSystem();
    CEffectManager& manager = system.GetDefinition().GetManager();
    for (CLaserBeam& beam : m_beams)
    {
        if (beam.m_active)
            RemoveBeam(beam, false);
        beam.m_ending = false;
        beam.m_intensity = 1.0f;
        StopAttachedEffect(beam);
    }
    m_liveBeams = 0;
    const float segment = system.GetSegmentLength();
    m_homingStepTime = system.GetHomingStepTime();
    m_lastHomingStep = now;
    for (uint32_t k = 0; k < system.m_numBeams; ++k)
    {
        CLaserBeam& beam = m_beams[m_liveBeams];
        const float fan = static_cast<float>(k) * 360.0f / static_cast<float>(system.m_numBeams);
        if (!MakeBeam(beam, UnitAt(m_angle + fan) * segment))
            continue;
        beam.m_turnRate = kHomingStartTurnRate;
        if (system.m_attachedEffect[0] != 0)
        {
            const CEmitter* attached = manager.SpawnEmitter(system.m_attachedEffect, owner, true, false, false);
            beam.m_attachedEffect = attached != nullptr ? manager.GetEmitterId(*attached) : kNoEmitter;
        }
        ++m_liveBeams;
    }
    if (m_liveBeams == 0)
        return false;
    const CGameObject* target = FindHomingTarget(owner);
    m_homingTarget = target != nullptr ? target->GetId() : 0;
    return true;
}

bool CStraightLaserEmitter::FindLightningTargets(CGameObject* owner)
{
    // Each start hunts afresh: targets of earlier starts would pile up without end.
    m_lightningTargets.clear();
    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (tree == nullptr)
        return false;
    // Objects on the owner's team (the neutral team when there is no owner) and docked objects are
    // never targets.
    const int16_t team = owner != nullptr ? owner->GetHeader().m_team : static_cast<int16_t>(TEAM_NEUTRAL);
    CPtrList objects;
    tree->GetObjectsInRadius(m_position, GetLaserSystem().m_maxBeamLength, objects, true, true);
    ForEachListedObject(objects, [&](CGameObject* object) {
        if (object->GetHeader().m_team != team && object->GetHeader().m_dockMode == 0)
            m_lightningTargets.push_back(object->GetId());
    });
    // True when the quad tree found any object in range, even if none of them became a target.
    return objects.GetCount() > 0;
}

CGameObject* CStraightLaserEmitter::FindHomingTarget(CGameObject* owner)
{
    // StartHoming stores the result, but UpdateHoming does not, so while m_homingTarget is 0 the
    // search runs on every homing step.
    m_homingTarget = 0;
    const int16_t team = owner != nullptr ? owner->GetHeader().m_team : static_cast<int16_t>(TEAM_NEUTRAL);
    // A beam owned by the enemy team goes straight for the player ship when there is one, without
    // any range check.
    if (team == TEAM_ENEMY)
    {
        if (CGameObject* ship = FindPlayerShipObject())
            return ship;
    }
    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (tree == nullptr)
        return nullptr;
    CPtrList objects;
    tree->GetObjectsInRadius(m_position, GetLaserSystem().m_maxBeamLength, objects, true, true);
    CGameObject* nearest = nullptr;
    float nearestDistance = 0.0f;
    ForEachListedObject(objects, [&](CGameObject* object) {
        const CObjectHeader& header = object->GetHeader();
        // Same-team objects, asteroids, dead objects and docked objects are passed over; the
        // nearest is picked by squared distance, which gives the same order as distance.
        if (header.m_team == team || object->GetKind() == OBJECT_KIND_ASTEROID || object->GetBody().m_health <= 0 ||
            header.m_dockMode != 0)
            return;
        const float distance = (object->GetPosition() - m_position).LengthSquared();
        if (nearest == nullptr || distance < nearestDistance)
        {
            nearest = object;
            nearestDistance = distance;
        }
    });
    return nearest;
}

CGameObject* CStraightLaserEmitter::HitTest(CGameObject& owner, const CVector2& at, ObjectId skip)
{
    CQuadTree* tree = GetGameContext().GetQuadTree();
    if (tree == nullptr)
        return nullptr;
    CPtrList objects;
    tree->GetObjectsInRadius(at, kHeadRadius, objects, true, true);
    if (objects.GetCount() == 0)
        return nullptr;
    // The quad tree query only narrows the candidates; each one's shapes are collided with a
    // circle of kHeadRadius at the head.
    CCollisionCircle head(false);
    head.SetRadius(kHeadRadius);
    head.SetPosition(at);
    CGameObject* victim = FindListedObject(objects, [&](CGameObject* found) {
        CGameObject& object = *found;
        // skip lets a bounce beam ignore the object it last turned off, and 0 skips nothing.
        if (object.GetHeader().m_team == owner.GetHeader().m_team || object.GetBody().m_health <= 0 ||
            (skip != 0 && object.GetId() == skip))
            return false;
        CCollisionShape* shapes = GetObjectShapes(object);
        if (shapes == nullptr)
            return false;
        shapes->SetPosition(object.GetPosition());
        CVector2 point;
        CVector2 normal;
        return head.Collide(*shapes, point, normal, nullptr);
    });
    // The first colliding object found is the one damaged, and it is returned so the caller can
    // end or turn the beam.
    if (victim != nullptr)
        Hit(owner, *victim, at);
    return victim;
}

void CStraightLaserEmitter::Hit(CGameObject& owner, CGameObject& victim, const CVector2& at)
{
    CStraightLaserSystem& system = GetLaserSystem();
    if (system.m_collisionEffect[0] != 0)
    {
        CEffectManager& manager = system.GetDefinition().GetManager();
        if (CEmitter* effect = manager.SpawnEmitter(system.m_collisionEffect, &owner, true, false, false))
        {
            effect->SetAngle(m_angle);
            effect->SetPosition(at);
            effect->GetVelocity() = m_velocity;
            effect->Start();
        }
    }
    // Every hit deals the system's flat m_damage, credited to the owner and its kind.
    victim.Damage(owner.GetKind(), &owner, kWeaponDamageKind, system.m_damage);
}

void CStraightLaserEmitter::Update()
{
    // With no owner the beams neither move nor draw.
    CGameObject* owner = ResolveOwner();
    if (owner == nullptr)
        return;
    CBusyScope busy(*this);
    CStraightLaserSystem& system = GetLaserSystem();
    CEffectManager& manager = system.GetDefinition().GetManager();
    const uint32_t now = GetGameContext().GetGameTime();
    // The launch effect follows the emitter on every update, even after the on time has ended.
    if (CEmitter* launch = manager.FindEmitter(m_launchEffect))
    {
        launch->SetAngle(m_angle);
        launch->SetPosition(m_position);
        launch->GetVelocity() = m_velocity;
    }
    // Bounce beams ignore m_endTime and run until each one fades out after its own deadline.
    if (system.m_bounce)
    {
        if (m_liveBeams > 0)
            UpdateBounce(*owner, now);
        return;
    }
    // Once the on time is over, straight and lightning effects stop drawing at once. Homing beams
    // are marked ending and shrink from the tail until removed, and the attached effects of
    // inactive beams are stopped.
    if (now > m_endTime)
    {
        if (!system.m_homing)
            return;
        bool anyActive = false;
        for (CLaserBeam& beam : m_beams)
        {
            if (beam.m_active)
            {
                beam.m_ending = true;
                anyActive = true;
            }
            else
            {
                StopAttachedEffect(beam);
            }
        }
        if (!anyActive)
            return;
    }
    if (system.m_lightning)
        UpdateLightning(*owner);
    else if (system.m_homing)
        UpdateHoming(*owner, now);
    else
        UpdateStraight(*owner);
}

void CStraightLaserEmitter::UpdateStraight(CGameObject& owner)
{
    CStraightLaserSystem& system = GetLaserSystem();
    const CVector2 direction = UnitAt(m_angle);
    // Both offsets are rotated with the emitter angle, so they are given in the emitter's own
    // frame.
    CVector2 offset = m_startOffset + m_emitOffset;
    offset.Rotate(m_angle);
    const CVector2 start = m_position + offset;
    // The collision test runs on the first update after a start, or on every update with
    // constCollision; otherwise the last length is reused and no further hit is dealt.
    if (m_fresh || system.m_constCollision)
    {
        m_fresh = false;
        m_straightLength = system.m_maxBeamLength;
        // The box is centred halfway along the full length. For example, a length of 400 gives a
        // box 200 units either side of a centre 200 units out, and 5 units either side of the
        // line.
        const float half = system.m_maxBeamLength * 0.5f;
        const CVector2 centre = start + direction * half;
        CQuadTree* tree = GetGameContext().GetQuadTree();
        CPtrList objects;
        if (tree != nullptr)
            tree->GetObjectsInRadius(centre, half, objects, true, true);
        CCollisionRect beam;
        beam.SetSize(half, kStraightHalfWidth);
        beam.SetAngle(DegreesToRadians(m_angle));
        beam.SetPosition(centre);
        CVector2 contact;
        CGameObject* victim = FindListedObject(objects, [&](CGameObject* found) {
            CGameObject& object = *found;
            const CObjectHeader& header = object.GetHeader();
            // The owner, its team and objects that are not collidable are never hit.
            if (&object == &owner || header.m_team == owner.GetHeader().m_team || !header.m_collidable)
                return false;
            CCollisionShape* shapes = GetObjectShapes(object);
            if (shapes == nullptr)
                return false;
            shapes->SetPosition(object.GetPosition());
            CVector2 normal;
            // Of the contacts, the one nearest the owner.
            return beam.Collide(*shapes, contact, normal, &owner.GetPosition());
        });
        if (victim != nullptr)
        {
            // The length is measured from m_position to the contact, and the hit is placed at that
            // length from the offset start.
            m_straightLength = (contact - m_position).Length();
            Hit(owner, *victim, start + direction * m_straightLength);
        }
    }
    const CVector2 points[2] = {start, start + direction * m_straightLength};
    // A straight beam uses the system's alpha pair, while DrawBeams uses 255 for both.
    DrawPolyline(points, 2, system.m_startColour, system.m_endColour, system.m_startAlpha, system.m_endAlpha);
}

void CStraightLaserEmitter::UpdateLightning(CGameObject& owner)
{
    CStraightLaserSystem& system = GetLaserSystem();
    CLaserBeam& first = m_beams[0];
    // The 0.85 factor is applied before the first bolt too, so maxSegments 40 gives limits of 34,
    // 28, 23 and so on. The limit only ends a bolt; PushHead is given kMaxBeamPoints.
    int32_t limit = static_cast<int32_t>(system.m_maxSegments);
    // There are never more bolts than the kNumBeams slots.
    const uint32_t bolts = std::min<uint32_t>(system.m_numBeams, kNumBeams);
    for (uint32_t i = 0; i < bolts; ++i)
    {
        limit = static_cast<int32_t>(static_cast<float>(limit) * kBoltLimitFactor);
        CLaserBeam& bolt = m_beams[i];
        if (!bolt.m_active)
            continue;
        // A finished bolt only fades, and it stays in its slot until the next start.
        if (bolt.m_done)
        {
            bolt.m_intensity *= kBoltFade;
            continue;
        }

        CVector2 aim = m_lightningEnd;
        float slack = 0.0f;
        if (!m_lightningTargets.empty())
        {
            // A bolt keeps its target while that object lives. Otherwise it picks a random id from
            // the list, and an id that no longer resolves leaves it aiming at m_lightningEnd for
            // this update.
            CGameObject* target = FindGameObject(bolt.m_target);
            if (target == nullptr || target->GetBody().m_health <= 0)
            {
                const ObjectId pick =
                    m_lightningTargets[static_cast<size_t>(Random()) % m_lightningTargets.size()];
                target = FindGameObject(pick);
                bolt.m_target = target != nullptr ? pick : 0;
            }
            if (target != nullptr)
            {
                aim = target->GetPosition();
                // slack is the target's radius, so a bolt ends at the target's edge rather than
                // its centre.
                slack = *target->GetRadius();
            }
        }

        const CVector2* points = system.GetBeamPoints(bolt.m_buffer);
        if (bolt.m_pointCount >= kMaxBeamPoints || bolt.m_pointCount >= limit)
        {
            bolt.m_done = true;
            continue;
        }
        const CVector2 last = points[bolt.m_pointCount - 1];
        // A bolt whose newest point is more than beamLength from the owner stops growing.
        if ((last - owner.GetPosition()).Length() > system.m_beamLength)
        {
            bolt.m_done = true;
            continue;
        }

        bool added = false;
        // The first bolt, and any branch that has split off, grows toward the aim; branches still
        // waiting copy the first bolt's points.
        if (i == 0 || !bolt.m_waitingBranch)
        {
            const CVector2 before = points[bolt.m_pointCount - 2];
            const CVector2 toAim = UnitTowards(last, aim);
            // Within one step of the aim, after the slack, the bolt takes a last straight
            // kBoltStep toward it and finishes.
            if ((aim - last).Length() - slack < kBoltStep)
            {
                PushHead(bolt, last + toAim * kBoltStep, kMaxBeamPoints);
                bolt.m_done = true;
            }
            else
            {
                const CVector2 along = UnitTowards(before, last);
                // The heading moves 40% of the way from the current direction toward the aim and
                // is turned at random by up to 44 degrees either way; each step is 20 to 39 units
                // long.
                CVector2 heading = along + (toAim - along) * 0.4f;
                heading.Normalise();
                float turn = static_cast<float>(Random() % 45);
                if (Random() % 2 == 1)
                    turn = -turn;
                heading.Rotate(turn);
                PushHead(bolt, last + heading * (kBoltStep + static_cast<float>(Random() % 20)), kMaxBeamPoints);
            }
            added = true;
        }
        else if (Random() % 10 == 1 || bolt.m_pointCount >= first.m_pointCount)
        {
            // A waiting branch splits off on a 1-in-10 draw, or once it has as many points as the
            // first bolt. When it splits it records its last direction and adds no point on that
            // update.
            bolt.m_waitingBranch = false;
            bolt.m_direction = UnitTowards(points[bolt.m_pointCount - 2], points[bolt.m_pointCount - 1]);
        }
        else
        {
            // It runs along the first bolt until it splits off.
            PushHead(bolt, system.GetBeamPoint(first.m_buffer, bolt.m_pointCount), kMaxBeamPoints);
            added = true;
        }

        // Only a bolt that gained a point tests its head, and a hit damages the object and
        // finishes the bolt.
        if (added && HitTest(owner, system.GetBeamPoint(bolt.m_buffer, bolt.m_pointCount - 1), 0) != nullptr)
            bolt.m_done = true;
    }
    DrawBeams();
}

void CStraightLaserEmitter::UpdateHoming(CGameObject& owner, uint32_t now)
{
    CStraightLaserSystem& system = GetLaserSystem();
    const uint32_t elapsed = now - m_lastHomingStep;
    // Homing beams advance in fixed time steps, and between steps they are only redrawn.
    if (elapsed < static_cast<uint32_t>(m_homingStepTime))
    {
        DrawBeams();
        return;
    }
    m_lastHomingStep = now;
    // Missed steps are caught up, so 100 ms elapsed with a 30 ms step runs 3 steps. The leftover
    // 10 ms is dropped, because m_lastHomingStep is set to the current time.
    const uint32_t steps = std::max<uint32_t>(1, elapsed / static_cast<uint32_t>(m_homingStepTime));
    CGameObject* target = FindGameObject(m_homingTarget);
    if (target == nullptr)
        target = FindHomingTarget(&owner);
    const float segment = system.GetSegmentLength();
    const int32_t limit = static_cast<int32_t>(std::min<uint32_t>(system.m_maxSegments, kMaxBeamPoints + 1));
    CEffectManager& manager = system.GetDefinition().GetManager();
    for (CLaserBeam& beam : m_beams)
    {
        for (uint32_t step = 0; step < steps && beam.m_active; ++step)
        {
            // An ending beam loses one tail point per step and is removed, returning its buffer,
            // once at most one point is left.
            if (beam.m_ending)
            {
                if (beam.m_pointCount > 1)
                {
                    system.ShiftBeamPoints(beam.m_buffer, beam.m_pointCount);
                    --beam.m_pointCount;
                }
                if (beam.m_pointCount <= 1)
                    RemoveBeam(beam, true);
                continue;
            }
            const CVector2 head = system.GetBeamPoint(beam.m_buffer, beam.m_pointCount - 1);
            const CVector2 toTarget = target != nullptr ? UnitTowards(head, target->GetPosition()) : CVector2();
            // A head that touches an enemy damages it and sets the beam ending, so it grows no
            // more.
            if (HitTest(owner, head, 0) != nullptr)
            {
                beam.m_ending = true;
                continue;
            }
            const CVector2 along = UnitTowards(system.GetBeamPoint(beam.m_buffer, beam.m_pointCount - 2), head);
            // The heading is blended toward the target by the turn rate. With no target, toTarget
            // is (0, 0), so the blend only shortens the current direction before Normalise and the
            // beam flies straight.
            CVector2 heading = along + (toTarget - along) * beam.m_turnRate;
            heading.Normalise();
            if (beam.m_turnRate < kHomingMaxTurnRate)
                beam.m_turnRate += static_cast<float>(Random() % 100) / 100000.0f + 0.0001f;
            const CVector2 newHead = head + heading * segment;
            PushHead(beam, newHead, limit);
            // The attached effect rides the new head, points along the heading, and is started
            // whenever it is found not running.
            if (CEmitter* attached = manager.FindEmitter(beam.m_attachedEffect))
            {
                attached->SetPosition(newHead);
                attached->SetAngle(heading.GetAngle());
                if (!attached->IsRunning())
                    attached->Start();
            }
        }
    }
    DrawBeams();
}

void CStraightLaserEmitter::UpdateBounce(CGameObject& owner, uint32_t now)
{
    CStraightLaserSystem& system = GetLaserSystem();
    CEffectManager& manager = system.GetDefinition().GetManager();
    const float frameStep = system.m_speed / static_cast<float>(GetGameContext().GetFrameRate());
    const int32_t limit = static_cast<int32_t>(std::min<uint32_t>(system.m_maxSegments, kMaxBeamPoints + 1));
    for (CLaserBeam& beam : m_beams)
    {
        if (!beam.m_active)
            continue;
        // Past its deadline a bounce beam keeps moving while it fades.
        if (now > beam.m_deadline)
        {
            beam.m_intensity *= kBounceFade;
            if (beam.m_intensity < kBounceGone)
            {
                RemoveBeam(beam, true);
                continue;
            }
        }

        const CVector2 head = system.GetBeamPoint(beam.m_buffer, beam.m_pointCount - 1);
        // The beam's last victim is skipped so the same object is not hit again on the following
        // updates. On a hit, a new head is pushed one frame step away from the victim's centre,
        // which turns the beam.
        if (CGameObject* victim = HitTest(owner, head, beam.m_target))
        {
            beam.m_target = victim->GetId();
            PushHead(beam, head + UnitTowards(victim->GetPosition(), head) * frameStep, limit);
        }
        else
        {
            const CVector2 previous = system.GetBeamPoint(beam.m_buffer, beam.m_pointCount - 2);
            // With no hit, the head moves on along its last segment and the point count stays the
            // same.
            system.SetBeamPoint(beam.m_buffer, beam.m_pointCount - 1, head + UnitTowards(previous, head) * frameStep);
        }

        // The beam keeps its length: the tail follows the head.
        float total = 0.0f;
        for (int32_t i = 1; i < beam.m_pointCount; ++i)
            total += (system.GetBeamPoint(beam.m_buffer, i) - system.GetBeamPoint(beam.m_buffer, i - 1)).Length();
        const float excess = total - system.m_beamLength;
        // At most one correction is made per update. If the first segment is shorter than the
        // excess and more than two points remain, the tail point is dropped; otherwise the tail
        // slides toward the next point. For example, with beamLength 100, a total of 112 and a
        // first segment of 30, the tail moves 12 units.
        if (excess > 1.0f)
        {
            const CVector2 tail = system.GetBeamPoint(beam.m_buffer, 0);
            const CVector2 next = system.GetBeamPoint(beam.m_buffer, 1);
            if ((next - tail).Length() < excess && beam.m_pointCount > 2)
            {
                system.ShiftBeamPoints(beam.m_buffer, beam.m_pointCount);
                --beam.m_pointCount;
            }
            else
            {
                system.SetBeamPoint(beam.m_buffer, 0, tail + UnitTowards(tail, next) * excess);
            }
        }

        if (CEmitter* attached = manager.FindEmitter(beam.m_attachedEffect))
        {
            attached->SetPosition(system.GetBeamPoint(beam.m_buffer, beam.m_pointCount - 1));
            // The attached effect of a bounce beam follows the head at a fixed angle of 0.
            attached->SetAngle(0.0f);
            if (!attached->IsRunning())
                attached->Start();
        }
    }
    DrawBeams();
}

void CStraightLaserEmitter::DrawBeams()
{
    CStraightLaserSystem& system = GetLaserSystem();
    for (const CLaserBeam& beam : m_beams)
    {
        // A beam with fewer than two points has no segment to draw.
        if (!beam.m_active || beam.m_pointCount < 2)
            continue;
        // Intensity dims only the colours; alpha stays at 255.
        DrawPolyline(system.GetBeamPoints(beam.m_buffer), beam.m_pointCount, system.m_startColour * beam.m_intensity,
                     system.m_endColour * beam.m_intensity, 255.0f, 255.0f);
    }
}

void CStraightLaserEmitter::DrawPolyline(const CVector2* points, int32_t count, const CVector3& startColour,
                                         const CVector3& endColour, float startAlpha, float endAlpha) const
{
    CStraightLaserSystem& system = GetLaserSystem();
    // Nothing is drawn without a renderer or with a texture of -1.
    if (g_pRenderer == nullptr || system.m_texture == -1)
        return;
    const CVector2 camera = GetGameContext().GetCameraPosition();
    TrailParams params;
    params.texture = system.m_texture;
    // params holds pointers to the camera and colour locals, which are only needed until DrawTrail
    // returns.
    params.viewTopLeft = &camera;
    params.width = system.m_beamWidth;
    params.startColour = &startColour;
    params.endColour = &endColour;
    params.startAlpha = startAlpha;
    params.endAlpha = endAlpha;
    params.tiled = system.m_tiled;
    params.u = system.m_uOffset;
    params.v = system.m_vOffset;
    params.alphaBlend = system.m_alphaBlend;
    params.additive = system.m_additive;
    params.alphaTest = system.m_alphaTest;
    // Lightning bolts fade in from their root.
    params.fadeIn = system.m_lightning;
    // count points make count - 1 segments, and every caller passes at least 2 points.
    params.segmentCount = static_cast<uint32_t>(count - 1);
    params.points = points;
    g_pRenderer->DrawTrail(params);
}
