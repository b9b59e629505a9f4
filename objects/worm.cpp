/*
 * Runs each worm segment frame by frame. Update looks up the leader and follower by id and clears
 * links to segments that are gone. It kills a segment left with neither, turns a follower to face
 * its leader, and hands a head to SteerHead. Move adds the flow-grid force and spring pulls,
 * integrates the body, keeps the gap to the leader between kMinGap and kMaxGap, and sets the
 * collision shapes ahead of the facing; PostMove then copies the position to the sprite. Death by
 * damage or by isolation goes through Die, which acts once, leaves the shared tally, may drop a
 * gem and queues deletion.
 */
#include "worm.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "asteroid.h"
#include "asteroiddef.h"
#include "blocktree.h"
#include "flowgrid.h"
#include "gamecontext.h"
#include "gameevents.h"
#include "objectdefinition.h"
#include "objectbody.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "random.h"
#include "rendersprite.h"
#include "spritemanager.h"
#include "targetselect.h"
#include "worldinterface.h"

namespace
{
constexpr const char* kDeathEffect = "wormDie";
constexpr const char* kContactEffect = "smallSparks";

// A managed, recyclable burst started at a place, owned by the segment.
void StartWormEffect(const char* name, CGameObject& owner, const CVector2& at)
{
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (effects == nullptr)
        return;
    const EmitterId emitter = effects->SpawnEffect(name, &owner, true, false, false);
    if (emitter == kNoEmitter)
        return;
    // A missing effect manager or a failed spawn leaves the event without a burst. The emitter is
    // placed before it starts, so the burst begins at the given point.
    effects->SetEmitterPosition(emitter, at);
    effects->StartEmitter(emitter);
}

// Neighbours are kept as ids and looked up again on every use. An id that finds nothing, or finds
// an object of another kind, reads as no neighbour.
CWorm* FindSegment(ObjectId id)
{
    CGameObject* object = FindGameObject(id);
    return object != nullptr && object->GetKind() == OBJECT_KIND_WORM ? static_cast<CWorm*>(object) : nullptr;
}
} // namespace

// Each segment draws its own thrust, from 100 to 219 when Random() is non-negative, but only a
// head's thrust is ever applied.
CWorm::CWorm() : CGameObject(OBJECT_KIND_WORM), m_thrust(static_cast<float>(Random() % 120 + 100))
{
    m_header.m_team = TEAM_ENEMY;
    m_header.m_drawPlane = GetObjectKindDrawPlane(OBJECT_KIND_WORM);
    // Not stored with the node, and not counted among the living enemies.
    m_header.m_zoneSkip = true;
}

CWorm::~CWorm()
{
    // After Die has run, the tally is already cleared and this call does nothing, so a segment
    // counts out of its worm only once.
    LeaveTally();
}

void CWorm::LeaveTally()
{
    if (!m_pTally)
        return;
    // Only the segment that takes the live count to zero lowers g_wormCount, and the guard keeps
    // that counter from going below zero.
    if (--m_pTally->m_live == 0 && g_wormCount > 0)
        --g_wormCount;
    m_pTally.reset();
}

void CWorm::JoinWorm(const std::shared_ptr<CWormTally>& tally, CWorm* leader)
{
    // Leaving any earlier tally first keeps the segment counted in one tally only.
    LeaveTally();
    m_pTally = tally;
    if (m_pTally)
        ++m_pTally->m_live;
    if (leader != nullptr)
    {
        m_leader = leader->GetId();
        // The link is set on both sides, so Update and Move on each of the two segments find the
        // other.
        leader->m_follower = GetId();
        SetFrame(kBodyFrame);
    }
    else
    {
        SetFrame(kHeadFrame);
    }
}

int32_t CWorm::GetFrame()
{
    CSpriteInstance* sprite = m_compositeBody.GetBodySprite();
    CRenderSprite* render = sprite != nullptr ? sprite->GetRenderSprite() : nullptr;
    return render != nullptr ? render->m_frame : kHeadFrame;
}

void CWorm::SetFrame(int32_t frame)
{
    CSpriteInstance* sprite = m_compositeBody.GetBodySprite();
    if (CRenderSprite* render = sprite != nullptr ? sprite->GetRenderSprite() : nullptr)
        render->m_frame = frame;
}

void CWorm::ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts)
{
    ReadObjectDefinition(*this, u"WORM", text, blockStarts);
}

void CWorm::Load(const char* fileName)
{
    LoadObjectFile(*this, fileName);
}

void CWorm::ReadProperties(CBlock& block)
{
    m_compositeBody.Load(block, *this);
    m_body.m_mass = m_compositeBody.m_mass;
    m_body.m_velocityLimit = kVelocityLimit;
    m_body.m_damping = kDamping;
    int32_t health = m_compositeBody.m_health;
    CGameContext& context = GetGameContext();
    if (context.GetPlayState().m_survival)
    {
        // Levels 0 to 5 halve the health, 6 to 11 keep it, 12 to 17 raise it by half.
        CGameWorld* world = context.GetZoneManager();
        const int32_t level = world != nullptr ? world->GetCurrentLevelNumber() : 1;
        const double h = health;
        // With health 200 at level 14, level / 6 is 2, so 200 - 200 * 0.5 * -1 gives 300. Each
        // further six levels adds another half. Without a world the level is taken as 1, so health
        // is halved.
        health = static_cast<int32_t>(std::clamp(h - h * 0.5 * (1 - level / 6), 0.0, 2147483647.0));
    }
    m_body.m_health = health;
    TakeCollisionChain(*this, m_compositeBody);
}

void CWorm::Update()
{
    if (IsWorldFrozen() || m_dead)
        return;
    CWorm* leader = FindSegment(m_leader);
    CWorm* follower = FindSegment(m_follower);
    // Stale links are cleared here, so Move's early return and IsHead see the segment's actual
    // place in the chain.
    if (leader == nullptr)
        m_leader = kNoObjectId;
    if (follower == nullptr)
        m_follower = kNoObjectId;

    if (leader == nullptr && follower == nullptr)
    {
        // The last of its chain dies alone.
        StartWormEffect(kDeathEffect, *this, m_body.m_position);
        Die();
        // Health goes to 0 after Die, so Damage refuses any further hits on this segment.
        m_body.m_health = 0;
        return;
    }
    CSpriteInstance* sprite = m_compositeBody.GetBodySprite();
    if (leader != nullptr)
    {
        // A follower only turns to face its leader. It has no thrust and is moved by the springs
        // in Move, which is why the head steering is skipped.
        CVector2 toLeader = leader->GetPosition() - m_body.m_position;
        if (toLeader.LengthSquared() > 0.0f && sprite != nullptr)
        {
            toLeader.Normalise();
            sprite->SetAngle(toLeader.GetAngle());
        }
        return;
    }
    SteerHead();
}

void CWorm::SteerHead()
{
    // A new head shrinks out of its body's look, takes the head's and grows back.
    CVector2& scale = m_body.m_scale;
    // Only scale.x is tested, and both components shrink together. From 1.0, 37 shrinks bring it
    // to about 0.15; the head frame is set on the next frame, and nine steps of 0.1 grow it back
    // to the 1.0 cap.
    if (GetFrame() == kBodyFrame)
    {
        if (scale.x > kSmallest)
            scale = scale * kShrink;
        else
            SetFrame(kHeadFrame);
    }
    else if (GetFrame() == kHeadFrame)
    {
        const float grown = std::min(scale.x + kRegrowth, 1.0f);
        scale = CVector2(grown, grown);
    }

    CVector2 direction;
    float gap = 0.0f;
    // With no player target found, the direction falls back to a default vector.
    if (FindNearestPlayerTarget(m_body.m_position, 0.0f, direction, gap) == nullptr)
        direction = CVector2();
    CSpriteInstance* sprite = m_compositeBody.GetBodySprite();
    float current = sprite != nullptr ? sprite->GetAngle() : m_body.m_angle;
    float diff = current - direction.GetAngle();
    // This picks the short way round: with current 350 and target 10, diff is 340, becomes -340,
    // and the head turns up through 360, which wraps to 0.
    if (std::fabs(diff) > 180.0f)
        diff = -diff;
    // At 50 frames a second the head turns 1 degree per frame. Within 10 degrees either side it
    // holds its course.
    const float step = kTurnRate / static_cast<float>(GetGameContext().GetFrameRate());
    if (diff < -kAlignedDegrees)
    {
        current += step;
        if (current > 360.0f)
            current -= 360.0f;
    }
    else if (diff > kAlignedDegrees)
    {
        current -= step;
    }
    if (sprite != nullptr)
        sprite->SetAngle(current);
    m_body.m_angle = current;
    CVector2 heading;
    heading.SetFromAngle(current);
    // The push goes along the facing, not straight at the target, so the head curves round at the
    // turn rate.
    m_body.AddForce(heading * m_thrust);
}

bool CWorm::Move()
{
    // A segment whose links Update has cleared stays put until its deletion goes through.
    if (IsWorldFrozen() || (m_leader == kNoObjectId && m_follower == kNoObjectId))
        return false;
    CGameContext& context = GetGameContext();
    CVector2 flow;
    if (const CFlowGrid* grid = context.GetFlowGrid())
        grid->Sample(flow, m_body.m_position);
    m_body.AddForce(flow * kFlowScale);

    // Springs of rest length 64 to the follower, then the leader; the offset is not
    // normalised, so the pull grows with the distance as well as the stretch.
    for (CWorm* neighbour : {FindSegment(m_follower), FindSegment(m_leader)})
    {
        if (neighbour == nullptr)
            continue;
        const CVector2 offset = neighbour->GetPosition() - m_body.m_position;
        const float stretch = offset.Length() - kRestLength;
        // Stretched springs pull towards the neighbour and compressed ones push away. At 100 units
        // the pull is the offset times 36 * 0.2, a force of length 720; at 40 units it is a push
        // of length 192.
        const CVector2 towards = stretch >= 0.0f ? offset : offset * -1.0f;
        m_body.AddForce(towards * (std::fabs(stretch) * kSpring));
    }

    IntegrateBody(m_body);

    // Only the gap to the leader is enforced, after integration, whatever the forces did. At 120
    // units the segment is moved 24 units towards its leader; at 20 units it is moved 12 units
    // back.
    if (CWorm* leader = FindSegment(m_leader))
    {
        CVector2 toLeader = leader->GetPosition() - m_body.m_position;
        const float distance = toLeader.Length();
        // Two segments on one spot have no way apart to be set along.
        if (distance > 0.0f)
        {
            toLeader /= distance;
            if (distance > kMaxGap)
                m_body.m_position += toLeader * (distance - kMaxGap);
            else if (distance < kMinGap)
                m_body.m_position -= toLeader * (kMinGap - distance);
        }
    }

    if (CShapeChain* shapes = m_body.m_pCollisionShapes.get())
    {
        CSpriteInstance* sprite = m_compositeBody.GetBodySprite();
        CVector2 ahead;
        ahead.SetFromAngle(sprite != nullptr ? sprite->GetAngle() : m_body.m_angle);
        // Collision shapes sit 64 units ahead of the body along its facing.
        shapes->SetPosition(m_body.m_position + ahead * kShapesAhead);
    }
    m_compositeBody.Update(*this);
    return m_body.m_moved;
}

void CWorm::PostMove()
{
    if (CSpriteInstance* sprite = m_compositeBody.GetBodySprite())
        sprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
}

void CWorm::Die()
{
    if (m_dead)
        return;
    m_dead = true;
    LeaveTally();
    const CPlayState& play = GetGameContext().GetPlayState();
    // One gem at most, and only when Random() lands on an odd value.
    const int32_t gems = Random() % 2;
    for (int32_t i = 0; i < gems; ++i)
    {
        // The gem's offset, x before y whatever the compiler.
        const int32_t dx = Random() % 40 - 20;
        const int32_t dy = Random() % 40 - 20;
        const CVector2 at = m_body.m_position + CVector2(static_cast<float>(dx), static_cast<float>(dy));
        // r is drawn for every gem, even when it goes unused, so each gem takes the same number of
        // Random calls at any stage.
        const int32_t r = Random() % 10;
        int32_t kind = ASTEROID_NORMAL_GEM;
        if (!(play.m_survival && play.m_survivalStage >= 4))
            kind = r < 4 ? ASTEROID_NORMAL_GEM_LARGE : r < 8 ? ASTEROID_RARE_GEM_LARGE : ASTEROID_VERY_RARE_GEM_LARGE;
        CreateAsteroid(false, kind, nullptr, &at);
    }
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->QueueDelete(GetId());
}

void CWorm::OnCollision(CGameObject& other)
{
    // Other worms, same-team objects and asteroids pass through without any contact response.
    if (other.GetKind() == GetKind() || other.GetHeader().m_team == m_header.m_team ||
        other.GetKind() == OBJECT_KIND_ASTEROID)
        return;
    CVector2 point;
    if (!RespondToContact(*this, other, point))
        return;
    if (m_body.m_health > 0)
        StartWormEffect(kContactEffect, *this, point);
}

bool CWorm::Damage(int32_t attackerKind, CGameObject*, int32_t damageKind, int32_t amount)
{
    if (!m_header.m_collidable || m_body.m_health < 1 || attackerKind == OBJECT_KIND_WORM ||
        attackerKind == OBJECT_KIND_ASTEROID)
        return false;
    // The 64-bit product cannot overflow. With health 50 and 300000 damage of kind 0, the hit is
    // 2999700000 and the new health is clamped to INT32_MIN.
    int64_t hit = amount;
    if (damageKind == 0)
        hit *= 9999;
    m_body.m_health = static_cast<int32_t>(std::clamp<int64_t>(m_body.m_health - hit, INT32_MIN, INT32_MAX));
    if (m_body.m_health >= 1)
        return true;
    // No points, but the zones count it among the enemies destroyed.
    PostGameEvent(CGameEvent::EnemyDestroyed(*this, 0));
    StartWormEffect(kDeathEffect, *this, m_body.m_position);
    Die();
    return true;
}

void CWorm::SetActive(bool active)
{
    m_header.m_active = active;
    if (CSpriteInstance* sprite = m_compositeBody.GetBodySprite())
        active ? sprite->Show() : sprite->Hide();
}

void CWorm::SetDrawPlane(uint8_t plane)
{
    CGameObject::SetDrawPlane(plane);
    m_compositeBody.SetDrawLayer(plane);
}

std::unique_ptr<CGameObject> ConstructWorm(int32_t)
{
    // Allocation failure returns null rather than throwing.
    return std::unique_ptr<CGameObject>(new (std::nothrow) CWorm());
}
