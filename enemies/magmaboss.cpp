/*
 * A boss driven from Update, which does nothing until it is awake. After the mothership update it
 * destroys empty ports whose part is gone, makes the core vulnerable once every listed part is
 * destroyed, moves the blob emitters with the body and advances one phase. The phases cycle
 * through waiting, extending, spraying and retracting, and share m_phaseStart, m_attackTimer,
 * m_attackArm and m_nextArm. ReadBossKeys must run first: it spawns the centre and arm emitters
 * from one effect and takes each arm's rest offset from its part.
 */
#include "magmaboss.h"

#include <algorithm>
#include <new>

#include "blocktree.h"
#include "collisionshape.h"
#include "dockingport.h"
#include "emitter.h"
#include "enemyeffects.h"
#include "gamecontext.h"
#include "missionstate.h"
#include "shipemitters.h"

namespace
{
CGameEffects* Effects()
{
    return GetGameContext().GetEffectManager();
}

// A zero vector comes back zero instead of being normalised.
CVector2 Unit(CVector2 v)
{
    if (v.LengthSquared() > 0.0f)
        v.Normalise();
    return v;
}

// The angle (degrees) of a direction; 0 for none.
float AngleOf(const CVector2& v)
{
    return v.LengthSquared() > 0.0f ? Unit(v).GetAngle() : 0.0f;
}

// These are the start angles of the arm emitters, by arm index; the centre emitter uses
// kCentreAngle and the closing shot uses kClosingAngle.
constexpr float kArmAngles[] = {270.0f, 0.0f, 90.0f, 180.0f};
constexpr float kCentreAngle = 135.0f;
constexpr float kClosingAngle = 315.0f;
} // namespace

CMagmaBoss::CMagmaBoss() : CBoss(OBJECT_KIND_MAGMA_BOSS, kZone, kPoints, u"MAGMA_BOSS") {}

CMagmaBoss::~CMagmaBoss()
{
    if (CGameEffects* effects = Effects())
    {
        if (m_main != kNoEmitter)
            effects->StopEmitter(m_main, true);
        for (CMagmaArm& arm : m_arms)
            if (arm.m_emitter != kNoEmitter)
                effects->StopEmitter(arm.m_emitter, true);
    }
}

void CMagmaBoss::ReadBossKeys(CBlock& block)
{
    const std::string blob = ReadEffectName(block, "blobEmitter");
    if (blob.empty())
        MissingKey("blobEmitter", "the magma boss sprays its blobs from its centre and its arms");
    CGameEffects* effects = Effects();
    if (effects != nullptr)
    {
        // An emitter from an earlier read is stopped before it is replaced, so none keeps running
        // untracked.
        if (m_main != kNoEmitter)
            effects->StopEmitter(m_main, true);
        m_main = effects->SpawnEffect(blob.c_str(), this, false, false, false);
        if (m_main != kNoEmitter)
            effects->SetEmitterAngle(m_main, kCentreAngle);
        if (CEmitter* emitter = FindShipEmitter(m_main))
        {
            emitter->SetParticleLayer(kBlobLayer);
            // The effect's own life range is kept as the full value; blobs start at half, and
            // SetLife restores the full range for long sprays.
            m_lifeRange = emitter->GetLifeRange();
            emitter->SetLifeRange(m_lifeRange * 0.5f);
        }
    }
    m_phaseStart = GameTimeNow();
    for (int32_t i = 0; i < kArms; ++i)
    {
        CMagmaArm& arm = m_arms[static_cast<size_t>(i)];
        if (effects != nullptr)
        {
            if (arm.m_emitter != kNoEmitter)
                effects->StopEmitter(arm.m_emitter, true);
            arm.m_emitter = effects->SpawnEffect(blob.c_str(), this, false, false, false);
            if (arm.m_emitter != kNoEmitter)
                effects->SetEmitterAngle(arm.m_emitter, kArmAngles[i]);
        }
        // Even arms start long, and each extension flips the flag, so the first cycle sends even
        // arms short and odd arms long.
        arm.m_longReach = i % 2 == 0;
        // The rest offset is the part's sprite offset at read time, and MoveArms later moves that
        // same offset.
        if (const CCompositePart* part = m_compositeBody.GetPart(kFirstArmPart + i))
            arm.m_restOffset = part->m_sprite.m_offset;
    }
    m_attackArm = -1;
    m_nextArm = 0;
    m_attackTimer = 0;
    char queen[CBlockValue::kMaxValue + 1] = {};
    if (block.GetString("magmaFighterFile", queen, sizeof(queen)))
        ReadQueenFile(queen);
}

void CMagmaBoss::CheckBossData()
{
    RequirePartRange(kFirstPortPart, kFirstArmPart + kArms - 1, "the magma boss's ports ride parts 4 to 7, its arms are 8 to 11");
    RequirePartRange(16, 19, "the magma boss's core is shut by parts 16 to 19");
    RequirePorts(kArms, "the magma boss's parts 4 to 7 carry docking ports 0 to 3");
}

bool CMagmaBoss::IsArmShape(const CCollisionShape* shape) const
{
    if (shape == nullptr || shape->GetTag() == 0)
        return false;
    for (int32_t i = 0; i < kArms; ++i)
    {
        const CCompositePart* part = const_cast<CCompositeBody&>(m_compositeBody).GetPart(kFirstArmPart + i);
        if (part != nullptr && part->m_collisionTag == shape->GetTag())
            return true;
    }
    return false;
}

bool CMagmaBoss::IsArmContact() const
{
    // Arm contact counts only while the arms are moving.
    if (m_phase != MAGMA_PHASE_EXTENDING && m_phase != MAGMA_PHASE_RETRACTING)
        return false;
    const auto* shapes = dynamic_cast<const CCollisionShape*>(m_body.m_pCollisionShapes.get());
    return shapes != nullptr && IsArmShape(shapes->GetContact());
}

void CMagmaBoss::Update()
{
    if (!IsAwake())
        return;
    CEnemyMothership::Update();
    // A port whose part is gone dies once nothing is in it.
    for (int32_t i = 0; i < kArms; ++i)
    {
        CDockingPort* port = GetPort(i);
        if (port != nullptr && IsPartDestroyed(kFirstPortPart + i) && !port->HoldsObject())
            port->Destroy(*this, false, false);
    }
    bool shut = false;
    // The core stays shut while any of these parts is intact; this loop only ever clears the
    // invulnerability, never sets it.
    for (int32_t part : {16, 17, 18, 19, 4, 5, 6, 7})
        shut = shut || !IsPartDestroyed(part);
    if (!shut)
        SetCoreInvulnerable(false);
    PlaceEmitters();
    StepPhase(GameTimeNow());
}

void CMagmaBoss::PlaceEmitters()
{
    CGameEffects* effects = Effects();
    if (effects == nullptr)
        return;
    const CVector2 velocity = m_body.m_velocity * FrameRate();
    if (m_main != kNoEmitter)
    {
        effects->SetEmitterPosition(m_main, m_body.m_position);
        effects->SetEmitterVelocity(m_main, velocity);
    }
    for (const CMagmaArm& arm : m_arms)
    {
        if (arm.m_emitter == kNoEmitter)
            continue;
        // Arm emitters sit at the arm's target offset rather than where its part is now, so they
        // are already at the end of the reach while the arm extends.
        effects->SetEmitterPosition(arm.m_emitter, m_body.m_position + arm.m_targetOffset);
        effects->SetEmitterVelocity(arm.m_emitter, velocity);
    }
}

void CMagmaBoss::StepPhase(uint32_t now)
{
    switch (m_phase)
    {
    case MAGMA_PHASE_WAITING:
        // The subtraction is unsigned, so the wait still measures correctly if the game time
        // wraps.
        if (now - m_phaseStart <= kWaitTime)
            return;
        m_phase = MAGMA_PHASE_EXTENDING;
        for (CMagmaArm& arm : m_arms)
        {
            // Each arm reaches the other way from the cycle before.
            arm.m_longReach = !arm.m_longReach;
            // The target lies along the rest direction at the long or short reach; an arm resting
            // at the body's centre gets a zero target.
            arm.m_targetOffset = Unit(arm.m_restOffset) * (arm.m_longReach ? kLongReach : kShortReach);
            arm.m_stepTime = now;
        }
        m_phaseStart = now;
        return;
    case MAGMA_PHASE_EXTENDING:
        // MoveArms returns true while any arm still moved, so extension ends on the first frame in
        // which none does.
        if (MoveArms(now, true))
            return;
        m_phaseStart = now;
        m_phase = MAGMA_PHASE_SPRAYING;
        m_attackArm = -1;
        m_nextArm = 0;
        m_attackTimer = now + kSprayTime;
        return;
    case MAGMA_PHASE_SPRAYING:
        Spray(now);
        return;
    case MAGMA_PHASE_RETRACTING:
        if (MoveArms(now, false))
            return;
        m_phaseStart = now;
        m_phase = MAGMA_PHASE_WAITING;
        return;
    default:
        return;
    }
}

bool CMagmaBoss::MoveArms(uint32_t now, bool outwards)
{
    bool moved = false;
    for (int32_t i = 0; i < kArms; ++i)
    {
        CMagmaArm& arm = m_arms[static_cast<size_t>(i)];
        CCompositePart* part = m_compositeBody.GetPart(kFirstArmPart + i);
        // This is the time since this arm last stepped; the step time advances even when the part
        // is missing.
        const float dt = static_cast<float>(now - arm.m_stepTime);
        arm.m_stepTime = now;
        if (part == nullptr)
            continue;
        CVector2& current = part->m_sprite.m_offset;
        const CVector2 way = Unit(arm.m_targetOffset);
        if (outwards)
        {
            const float reach = arm.m_targetOffset.Length();
            const float at = current.Length();
            // For example, with speed times dt at 100, an arm at 20 heading for a reach of 60
            // steps min(100, 20, 40) = 20, then min(100, 40, 20) = 20, and stops at 60.
            if (at >= reach)
                continue;
            // An arm moves no farther than its own length from the body in one step, and stops at
            // its target rather than a step past it.
            current += way * std::min({kArmSpeed * dt, at, reach - at});
        }
        else
        {
            // Retraction steps back against the target direction, which runs along the rest
            // direction, and measures what is left to the rest place.
            const float remaining = (arm.m_restOffset - current).Length();
            if (!(remaining > 0.0f))
                continue;
            const float step = std::min(kArmSpeed * dt, remaining);
            current -= way * step;
            // The last step lands on the rest place exactly.
            if (step >= remaining)
                current = arm.m_restOffset;
        }
        moved = true;
    }
    return moved;
}

// The emitter gets half the stored life range unless full is asked for.
void CMagmaBoss::SetLife(EmitterId emitter, bool full)
{
    if (CEmitter* found = FindShipEmitter(emitter))
        found->SetLifeRange(full ? m_lifeRange : m_lifeRange * 0.5f);
}

// The spray runs in this order: the centre emitter fires for kSprayTime, then each arm from 0 to
// the last in turn, each aimed at the next arm's target and the last at arm 0's, and finally arm 0
// fires the closing shot. m_attackArm 0 with m_nextArm -1 marks that shot, and once its emitter
// stops the arms retract.
void CMagmaBoss::Spray(uint32_t now)
{
    CGameEffects* effects = Effects();
    CMagmaArm& first = m_arms[0];
    if (m_attackArm == 0 && m_nextArm == -1)
    {
        // The closing shot runs until its effect ends by itself.
        if (effects != nullptr && effects->IsEmitterRunning(first.m_emitter))
            return;
        first.m_firing = false;
        m_phaseStart = now;
        m_phase = MAGMA_PHASE_RETRACTING;
        for (CMagmaArm& arm : m_arms)
            arm.m_stepTime = now;
        return;
    }
    if (m_attackArm == -1)
    {
        if (!m_mainFiring)
        {
            // The centre spray runs at full life only in cycles where arm 0 reaches long.
            SetLife(m_main, first.m_longReach);
            if (effects != nullptr && m_main != kNoEmitter)
            {
                effects->SetEmitterAngle(m_main, kCentreAngle);
                effects->StartEmitter(m_main);
            }
            m_mainFiring = true;
            m_attackTimer = now + kSprayTime;
        }
        else if (now > m_attackTimer)
        {
            m_mainFiring = false;
            m_attackArm = 0;
            m_nextArm = 1;
        }
        return;
    }
    // Arm 0's emitter is kept at full life for the ordinary turns; the closing shot resets it by
    // reach.
    SetLife(first.m_emitter, true);
    CMagmaArm& arm = m_arms[static_cast<size_t>(m_attackArm)];
    if (!arm.m_firing)
    {
        const CMagmaArm& next = m_arms[static_cast<size_t>(m_nextArm)];
        if (effects != nullptr && arm.m_emitter != kNoEmitter)
        {
            // The arm aims at the next arm's target from its own target: with offsets (0,-60) and
            // (60,0) the direction is (60,60).
            effects->SetEmitterAngle(arm.m_emitter, AngleOf(next.m_targetOffset - arm.m_targetOffset));
            effects->StartEmitter(arm.m_emitter);
        }
        arm.m_firing = true;
        m_attackTimer = now + kSprayTime;
        return;
    }
    if (now <= m_attackTimer)
        return;
    arm.m_firing = false;
    // After the last arm, arm 0 fires again at kClosingAngle, and m_nextArm -1 sends the following
    // frames to the closing check.
    if (m_attackArm == kArms - 1)
    {
        m_attackArm = 0;
        m_nextArm = -1;
        SetLife(first.m_emitter, first.m_longReach);
        if (effects != nullptr && first.m_emitter != kNoEmitter)
        {
            effects->SetEmitterAngle(first.m_emitter, kClosingAngle);
            effects->StartEmitter(first.m_emitter);
        }
        first.m_firing = true;
        m_attackTimer = now + kSprayTime;
        return;
    }
    m_attackArm = m_nextArm;
    // The turn order wraps, so the last arm's next is arm 0.
    m_nextArm = (m_nextArm + 1) % kArms;
}

bool CMagmaBoss::Move()
{
    return MoveUnlessPlayerDocked();
}

bool CMagmaBoss::TakeHit(int32_t damageKind, int32_t amount)
{
    if (CoreRefuses(damageKind))
        return false;
    // The arms are stone: a hit on one never hurts the boss.
    if (IsArmShape(GetLastHitShape()))
        return false;
    int32_t part = -1;
    // When the part call returns true, the hull takes nothing and the hit reports false.
    if (m_compositeBody.DamagePartByTag(*this, amount, part))
        return false;
    return TakeHullDamage(amount);
}

void CMagmaBoss::OnKilled()
{
    // Arms still standing are destroyed with the boss.
    for (int32_t i = 0; i < kArms; ++i)
        if (!IsPartDestroyed(kFirstArmPart + i))
            m_compositeBody.DestroyPart(*this, kFirstArmPart + i);
}

void CMagmaBoss::Die()
{
    const ObjectId queen = DieReleasingQueen();
    // The final zone's script follows her; the station's super weapon aims at her.
    if (queen != kNoObjectId)
        GetMissionState().m_finale.m_queenId = queen;
}

std::unique_ptr<CGameObject> ConstructMagmaBoss(int32_t)
{
    // With nothrow, a failed allocation yields an empty pointer rather than an exception.
    return std::unique_ptr<CGameObject>(new (std::nothrow) CMagmaBoss());
}
