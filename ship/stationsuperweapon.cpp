/*
 * Runs the station's super weapon in two phases after Fire places the shot on the station. Each
 * Update either moves the shot a fixed step towards the target found by the mission's queen id, or
 * strikes it once in reach. m_endTime is the phase flag: it is 0 while hunting, and otherwise
 * holds the time at which the weapon is spent, set on the first frame the target cannot be found.
 */
#include "stationsuperweapon.h"

#include "effectsinterface.h"
#include "gamecontext.h"
#include "missionstate.h"
#include "objectmanager.h"
#include "rendersprite.h"
#include "spritemanager.h"
#include "station.h"

namespace
{
constexpr const char* kTargetGoneEffect = "BossExplosion";
} // namespace

void CStationSuperWeapon::Fire()
{
    m_active = true;
    CCompositeBody& body = m_station.GetCompositeBody();
    if (CSpriteInstance* hull = body.GetBodySprite())
        if (CRenderSprite* sprite = hull->GetRenderSprite())
            sprite->m_frame = kFiredBodyFrame;
    // The shot is its own sprite drawn from the station body's sheet, so kShotFrame picks its
    // image; the weapon owns it and only hides it when spent.
    m_pShot = std::make_unique<CSpriteInstance>(&body.GetBodyDef(), kShotLayer);
    if (CRenderSprite* sprite = m_pShot->GetRenderSprite())
        sprite->m_frame = kShotFrame;
    m_pShot->Show();
    m_pShot->SetPosition(m_station.GetPosition(), 1.0f, 1.0f);
    m_shotPosition = m_station.GetPosition();
    // The first turret rides the shot, drawn above it.
    if (CTurret* rider = m_station.GetTurrets().GetTurret(0))
        if (CRenderSprite* sprite = rider->m_sprite.GetRenderSprite();
            sprite != nullptr && g_pSpriteManager != nullptr)
            g_pSpriteManager->MoveSpriteToLayer(sprite, kRiderLayer);
    m_fired = true;
}

void CStationSuperWeapon::Update()
{
    CGameContext& context = GetGameContext();
    const uint32_t now = context.GetGameTime();
    // The position is read back from the shot sprite each frame, so the blast and strike test
    // start where the shot is drawn.
    if (m_pShot)
        m_pShot->GetPosition(m_shotPosition);
    CMissionState& mission = GetMissionState();
    CGameObject* target = FindGameObject(mission.m_finale.m_queenId);

    // Only the first frame without a target starts the countdown; later frames see m_endTime set,
    // so the blast spawns once.
    if (target == nullptr && m_endTime == 0)
    {
        m_endTime = now + kAfterglowMs;
        if (CGameEffects* effects = context.GetEffectManager())
        {
            const EmitterId blast = effects->SpawnEffect(kTargetGoneEffect, nullptr, true, false, false);
            if (blast != kNoEmitter)
            {
                effects->SetEmitterPosition(blast, m_shotPosition);
                effects->SetEmitterAngle(blast, 0.0f);
                effects->SetEmitterVelocity(blast, CVector2(1.0f, 0.0f));
                effects->StartEmitter(blast);
            }
        }
    }

    CTurret* rider = m_station.GetTurrets().GetTurret(0);
    // Once counting down, the target is never looked at again, since this branch returns before
    // any movement.
    if (m_endTime != 0)
    {
        if (now <= m_endTime)
            return;
        // Spent: the turret that rode the shot is gone for good.
        if (rider != nullptr)
        {
            m_station.GetTurrets().Disable(true, 0);
            rider->m_sprite.Hide();
            rider->m_health = 0;
        }
        if (m_pShot)
            m_pShot->Hide();
        mission.m_finale.m_queenDestroyed = true;
        m_active = false;
        return;
    }

    const CVector2 towards = target->GetPosition() - m_shotPosition;
    const float distance = towards.Length();
    // With a target radius of 110 the reach is 180 units; inside it the shot stays put and deals
    // damage each frame the target still exists.
    if (distance < *target->GetRadius() + kStrikeMargin)
    {
        target->Damage(0, nullptr, kStrikeDamageKind, kStrikeDamage);
        return;
    }
    // Unit direction times the step: from 600 units off, (600 - 180) / 6 = 70 frames bring it into
    // that reach.
    m_shotPosition += towards / distance * kShotStep;
    if (m_pShot)
        m_pShot->SetPosition(m_shotPosition, 1.0f, 1.0f);
    // It neither aims nor fires while it rides on the shot.
    if (rider != nullptr)
        m_station.GetTurrets().Disable(true, 0);
}
