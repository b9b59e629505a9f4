/*
 * Drives the rain boss each frame. Update first moves a switch, shared by every rain boss, that
 * silences one pod after another. It then turns each pod's turret back on once its silence has run
 * out, and kills any pod whose two neighbouring segments are both broken. Once all twelve pods are
 * gone, the core loses its invulnerability and Launch opens the ports and sends craft through
 * them. TakeHit decides which layer takes a hit: first the port shapes, then the turrets, then the
 * ring parts, and the hull last.
 */
#include "rainboss.h"

#include <new>

#include "dockingport.h"
#include "enemydrone.h"
#include "gamecontext.h"
#include "turret.h"

int32_t CRainBoss::s_switchCursor = 0;
uint32_t CRainBoss::s_nextSwitchTime = 0;

CRainBoss::CRainBoss() : CBoss(OBJECT_KIND_RAIN_BOSS, kZone, kPoints, u"RAIN_BOSS")
{
    SetCoreInvulnerable(true);
}

void CRainBoss::ReadBossKeys(CBlock&)
{
    // No keys of its own; every pod's turret comes on at the first update.
    m_reenable.fill(0);
    SetCoreInvulnerable(true);
}

void CRainBoss::CheckBossData()
{
    RequirePartRange(0, kFirstSegment + kPods - 1, "the rain boss's ring is pods 0 to 11 and segments 12 to 23");
    RequireTurrets(kPods, "each of the rain boss's pods 0 to 11 carries its turret");
}

void CRainBoss::SwitchTurret(int32_t pod, bool on)
{
    CTurret* turret = GetTurretGroup().GetTurret(pod);
    if (turret == nullptr)
        return;
    // The turret's health of 1 or 0 serves as its on/off switch.
    turret->m_health = on ? 1 : 0;
    if (!on)
        turret->PauseWeapon();
}

void CRainBoss::Update()
{
    if (!IsAwake())
        return;
    CEnemyMothership::Update();
    if (IsWorldFrozen())
        return;
    const uint32_t now = GameTimeNow();
    // The cursor moves before it is used. After a reset to 0, the first pod to fall silent is pod
    // 1.
    if (now > s_nextSwitchTime)
    {
        s_switchCursor = (s_switchCursor + 1) % kPods;
        s_nextSwitchTime = now + kSwitchInterval;
        if (!IsPartDestroyed(s_switchCursor))
        {
            m_reenable[static_cast<size_t>(s_switchCursor)] = now + kSilentTime;
            SwitchTurret(s_switchCursor, false);
        }
    }
    int32_t exposed = 0;
    for (int32_t pod = 0; pod < kPods; ++pod)
    {
        // A reenable time of 0 lets a living pod's turret come back at once.
        if (now > m_reenable[static_cast<size_t>(pod)] && !IsPartDestroyed(pod))
            SwitchTurret(pod, true);
        // For example, pod 0 is exposed only when segments 23 and 12 are both broken.
        if (IsPartDestroyed(LeftSegment(pod)) && IsPartDestroyed(RightSegment(pod)))
        {
            if (!IsPartDestroyed(pod))
            {
                m_compositeBody.DestroyPart(*this, pod);
                SwitchTurret(pod, false);
            }
            ++exposed;
        }
    }
    // Each exposed pod counts, whether it died just now or earlier, so the core opens only when
    // all 12 are exposed.
    if (exposed < kPods)
        return;
    SetCoreInvulnerable(false);
    Launch(now);
}

void CRainBoss::Launch(uint32_t now)
{
    bool busy = false;
    for (int32_t i = 0; i < GetPortCount(); ++i)
    {
        CDockingPort& port = *GetPort(i);
        if (port.GetState() == PORT_CLOSED)
            port.Open();
        busy = busy || port.IsBusy();
    }
    // Nothing launches while any port is busy or before the launch delay has passed since
    // m_lastLaunch.
    if (busy || now - m_lastLaunch < GetLaunchDelay())
        return;
    for (int32_t i = 0; i < GetPortCount(); ++i)
    {
        CDockingPort& port = *GetPort(i);
        if (port.GetState() != PORT_OPEN)
            continue;
        CGameObject* craft = GetBay().Launch();
        // An empty bay stops this round early, and any ports still left get no craft.
        if (craft == nullptr)
            return;
        if (craft->GetKind() == OBJECT_KIND_ENEMY_DRONE)
            static_cast<CEnemyDrone*>(craft)->SetMothership(GetId());
        // The craft starts at the boss's centre, inactive and frozen, and the port takes over its
        // launch from there.
        craft->SetActive(false);
        craft->GetPosition() = m_body.m_position;
        craft->GetBody().m_previousPosition = m_body.m_position;
        craft->GetBody().m_angle = 0.0f;
        port.RequestLaunch(*craft, true, nullptr, nullptr);
        craft->SetFrozen(true);
        m_lastLaunch = now;
    }
}

bool CRainBoss::Move()
{
    return MoveUnlessPlayerDocked();
}

bool CRainBoss::TakeHit(int32_t damageKind, int32_t amount)
{
    // A hit that lands on a port shape does no damage.
    for (int32_t i = 0; i < GetPortCount(); ++i)
        if (GetPort(i)->IsHitShape(*this))
            return false;
    CTurretGroup& turrets = GetTurretGroup();
    if (turrets.Damage(*this, amount, false, -1))
        return false;
    int32_t part = -1;
    if (m_compositeBody.DamagePartByTag(*this, amount, part))
    {
        const CCompositePart* hit = m_compositeBody.GetPart(part);
        // A part that breaks also makes a forced 9999-point hit on the turret group.
        if (hit != nullptr && hit->m_health <= 0)
            turrets.Damage(*this, 9999, true, -1);
        return false;
    }
    if (CoreRefuses(damageKind))
        return false;
    return TakeHullDamage(amount);
}

void CRainBoss::OnKilled()
{
    MarkZoneCleared();
    ReleaseDrivePod();
}

void CRainBoss::Die()
{
    DieClearingScreen();
}

std::unique_ptr<CGameObject> ConstructRainBoss(int32_t)
{
    // With nothrow new, an allocation failure gives an empty pointer instead of throwing.
    return std::unique_ptr<CGameObject>(new (std::nothrow) CRainBoss());
}
