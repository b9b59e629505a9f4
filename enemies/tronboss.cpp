/*
 * Runs the tron boss. Its two big turrets follow a charge, warning and fire cycle timed from
 * turret 6's last shot. PhaseAt turns the elapsed time into a phase, and RunBigTurret applies that
 * phase to each big turret's emitters and to the small turrets. A static flag makes sure the
 * warning sound plays once per cycle. TakeHit sends damage to the parts, or else to the hull, and
 * breaking a costly outer plate also badly damages the first living turret.
 */
#include "tronboss.h"

#include <new>

#include "blocktree.h"
#include "collisionshape.h"
#include "gamecontext.h"
#include "shipemitters.h"
#include "turret.h"

// Shared by every tron boss; it is cleared when a cycle restarts and set during the warning phase.
bool CTronBoss::s_warningPlayed = false;

namespace
{
// The outer plates whose loss costs the first living turret.
constexpr int32_t kCostlyPlates[] = {24, 25, 26, 28, 29, 30};
} // namespace

CTronBoss::CTronBoss() : CBoss(OBJECT_KIND_TRON_BOSS, kZone, kPoints, u"TRON_BOSS")
{
    SetCoreInvulnerable(true);
    // The emitter is pointed at the sound object that belongs to this boss.
    m_warning.SetSfx(&m_warningSound);
}

CTronBoss::~CTronBoss()
{
    // The emitter is stopped before the sound it plays is unloaded.
    m_warning.StopNow();
    m_warningSound.Unload();
}

void CTronBoss::ReadBossKeys(CBlock& block)
{
    // The boss drives its two big turrets itself; the group never aims or fires them.
    GetTurretGroup().Disable(true, kFirstBigTurret);
    GetTurretGroup().Disable(true, kFirstBigTurret + 1);
    char name[CBlockValue::kMaxValue + 1] = {};
    if (block.GetString("warningSfxName", name, sizeof(name)))
        m_warningSfxName = std::string(name).substr(0, CSfxDef::kMaxNameLength);
    m_warningSound.Init(m_warningSfxName.c_str(), kWarningVolume, false, false);
    m_warning.SetSfx(&m_warningSound);
    SetCoreInvulnerable(true);
}

void CTronBoss::CheckBossData()
{
    RequireParts({10, 23}, "the tron boss's core is shut by parts 10 and 23");
    RequirePartRange(24, 30, "the tron boss's outer plates are parts 24 to 30");
    RequireTurrets(kTurrets, "the tron boss has six small turrets and two big ones, 6 and 7");
}

CTronBoss::CyclePhase CTronBoss::PhaseAt(float elapsed, float fireInterval, float chargeTime)
{
    // Example with fireInterval 5000 and chargeTime 2000: the boss charges up to 2000, warns until
    // 2000 + 0.4 × 3000 = 3200, and fires after that.
    if (elapsed > chargeTime + kWarningShare * (fireInterval - chargeTime))
        return TRON_FIRING;
    if (elapsed > chargeTime)
        return TRON_WARNING;
    return TRON_CHARGING;
}

void CTronBoss::SetSmallTurretsDisabled(bool disabled)
{
    for (int32_t i = 0; i < kSmallTurrets; ++i)
        GetTurretGroup().Disable(disabled, i);
}

void CTronBoss::Update()
{
    if (!IsAwake())
        return;
    CEnemyMothership::Update();
    if (IsWorldFrozen())
        return;
    // The core opens only when both part 10 and part 23 are broken.
    if (IsPartDestroyed(10) && IsPartDestroyed(23))
        SetCoreInvulnerable(false);
    const uint32_t now = GameTimeNow();
    // Both big turrets run on the first one's clock.
    const CTurret* clock = GetTurretGroup().GetTurret(kFirstBigTurret);
    // Without turret 6 the elapsed time is 0, so the cycle stays in the charging phase.
    const uint32_t elapsed = clock != nullptr ? now - clock->m_lastShotTime : 0;
    for (int32_t t = kFirstBigTurret; t < kTurrets; ++t)
        RunBigTurret(t, elapsed, now);
}

void CTronBoss::RunBigTurret(int32_t index, uint32_t elapsed, uint32_t now)
{
    CTurret* turret = GetTurretGroup().GetTurret(index);
    CGameEffects* effects = GetGameContext().GetEffectManager();
    if (turret == nullptr)
        return;
    const float time = static_cast<float>(elapsed);
    // Each big turret compares the shared elapsed time with its own interval and restarts its own
    // m_lastShotTime. Only a restart of turret 6 resets the shared clock.
    if (time > turret->m_fireInterval)
    {
        // A new cycle begins.
        turret->m_lastShotTime = now;
        s_warningPlayed = false;
        return;
    }
    // The emitters get the boss's velocity multiplied by FrameRate().
    const CVector2 velocity = m_body.m_velocity * FrameRate();
    switch (PhaseAt(time, turret->m_fireInterval, turret->m_chargeTime))
    {
    case TRON_FIRING:
        if (effects != nullptr && turret->m_weaponEffect != kNoEmitter)
        {
            effects->SetEmitterEmitOffset(turret->m_weaponEffect, turret->m_launchOffset);
            effects->SetEmitterPosition(turret->m_weaponEffect, turret->GetSpritePosition());
            effects->SetEmitterAngle(turret->m_weaponEffect, turret->m_defaultOrientation);
            effects->SetEmitterVelocity(turret->m_weaponEffect, velocity);
            // A beam still in flight is left to run out; the next one starts when it has.
            const bool inFlight = FindShipEmitter(turret->m_weaponEffect) != nullptr
                                      ? HasLiveParticles(turret->m_weaponEffect)
                                      : effects->IsEmitterRunning(turret->m_weaponEffect);
            if (!inFlight)
                effects->StartEmitter(turret->m_weaponEffect);
        }
        return;
    case TRON_WARNING:
        if (effects != nullptr && turret->m_notFiringEffect != kNoEmitter)
            effects->ResetEmitter(turret->m_notFiringEffect);
        // The small turrets stay disabled through the warning and firing phases, until charging
        // turns them back on.
        SetSmallTurretsDisabled(true);
        // Both big turrets pass through this branch in the same frame, and the flag lets only the
        // first one play the sound.
        if (!s_warningPlayed)
        {
            m_warning.Play(false, nullptr);
            ++m_warningsPlayed;
        }
        s_warningPlayed = true;
        return;
    case TRON_CHARGING:
        SetSmallTurretsDisabled(false);
        if (effects != nullptr && turret->m_notFiringEffect != kNoEmitter)
        {
            CVector2 offset = turret->m_launchOffset;
            // The launch offset is turned into the turret's default orientation before it is added
            // to the sprite position.
            offset.Rotate(turret->m_defaultOrientation);
            effects->SetEmitterPosition(turret->m_notFiringEffect, turret->GetSpritePosition() + offset);
            effects->SetEmitterAngle(turret->m_notFiringEffect, turret->m_defaultOrientation);
            effects->SetEmitterVelocity(turret->m_notFiringEffect, velocity);
            if (!effects->IsEmitterRunning(turret->m_notFiringEffect))
                effects->StartEmitter(turret->m_notFiringEffect);
        }
        return;
    }
}

bool CTronBoss::Move()
{
    return MoveUnlessPlayerDocked();
}

bool CTronBoss::TakeHit(int32_t damageKind, int32_t amount)
{
    int32_t part = -1;
    if (m_compositeBody.DamagePartByTag(*this, amount, part))
    {
        const CCompositePart* hit = m_compositeBody.GetPart(part);
        const CCollisionShape* shape = GetLastHitShape();
        bool costly = false;
        // A hit counts as costly when the last hit shape carries the tag of any plate in
        // kCostlyPlates.
        for (const int32_t plate : kCostlyPlates)
            costly = costly || ShapeCarriesPartTag(shape, plate);
        if (hit != nullptr && hit->m_health <= 0 && costly)
        {
            CTurretGroup& turrets = GetTurretGroup();
            for (int32_t i = 0; i < turrets.GetTurretCount(); ++i)
            {
                if (turrets.GetTurret(i)->IsAlive())
                {
                    // Only the first living turret, in index order, takes the 999-point hit.
                    turrets.Damage(*this, kPlateHitDamage, false, i);
                    break;
                }
            }
        }
        return false;
    }
    // Damage that matches no part goes to the hull, unless the core refuses that kind of damage.
    if (CoreRefuses(damageKind))
        return false;
    return TakeHullDamage(amount);
}

void CTronBoss::OnKilled()
{
    MarkZoneCleared();
    ReleaseDrivePod();
}

void CTronBoss::Die()
{
    DieClearingScreen();
}

std::unique_ptr<CGameObject> ConstructTronBoss(int32_t)
{
    return std::unique_ptr<CGameObject>(new (std::nothrow) CTronBoss());
}
