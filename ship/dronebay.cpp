/*
 * Runs one drone through four states. PreUpdate starts a stowed drone's launch, or calls a
 * launching or deployed drone back while the ship is frozen. Update flies it a step toward its
 * station or the ship's centre and ends those moves. Fire shoots only while deployed, from where
 * the last Update placed the effect.
 */
#include "dronebay.h"

#include <algorithm>

#include "componentdefs.h"
#include "gamecontext.h"
#include "gameobject.h"
#include "mathutil.h"
#include "shipemitters.h"
#include "shiploadout.h"

CDroneBay::CDroneBay(const CComponentDef* definition, CShipLoadout* loadout, int32_t podIndex)
    : CShotWeapon(definition, loadout, podIndex)
{
    const auto& def = static_cast<const CDroneDef&>(*definition);
    m_pSprite = std::make_unique<CSpriteInstance>(&def.m_bodySprite, kSpriteLayer);
    m_pSprite->m_forceRotate = true;
    // The loadout's two flags are shared by every bay of the ship: the first bay built takes (0,
    // -35), the second (0, 35), and a third finds both claimed and keeps its default offset.
    if (!loadout->m_droneSide1Claimed)
    {
        loadout->m_droneSide1Claimed = true;
        m_homeOffset = CVector2(0.0f, -kSideOffset);
    }
    else if (!loadout->m_droneSide2Claimed)
    {
        loadout->m_droneSide2Claimed = true;
        m_homeOffset = CVector2(0.0f, kSideOffset);
    }
}

void CDroneBay::Fire(bool, bool)
{
    m_powered = false;
    const auto& def = static_cast<const CDroneDef&>(*m_pDefinition);
    if (m_effect == kNoEmitter || m_state != kDeployed || (def.m_hasAmmo && m_ammo <= 0) ||
        !AllowsShot(def.m_fireRateSec, m_lastShot))
        return;
    m_lastShot = GameTime();
    // The previous frame's update placed the weapon where the drone is.
    StartEffect(m_effect);
    if (def.m_hasAmmo)
        --m_ammo;
}

void CDroneBay::PreUpdate()
{
    CGameObject* ship = GetShip();
    if (ship != nullptr && ship->GetHeader().m_frozen)
    {
        if (m_state == kLaunching || m_state == kDeployed)
        {
            m_state = kReturning;
            // The drone jumps to its station before it turns back, so it always flies the full way
            // from there to the centre.
            m_currentOffset = m_homeOffset;
        }
    }
    else if (m_state == kStowed)
    {
        m_state = kLaunching;
        m_currentOffset = CVector2();
        m_pSprite->Show();
    }
}

bool CDroneBay::FlyToward(const CVector2& target)
{
    const CVector2 d = target - m_currentOffset;
    const float length = d.Length();
    if (IsNearZero(length))
        return true;
    // At 60 frames a second a step is 40 / 60 ≈ 0.67 units, so a side drone covers its 35 units in
    // about 53 frames; min(length, step) lands the last step on the target instead of past it.
    const float step = kSpeed / static_cast<float>(GetGameContext().GetFrameRate());
    m_currentOffset += d * (std::min(length, step) / length);
    return false;
}

void CDroneBay::Update()
{
    if (m_state == kLaunching && FlyToward(m_homeOffset))
        m_state = kDeployed;
    else if (m_state == kReturning && FlyToward(CVector2()))
    {
        m_state = kStowed;
        m_pSprite->Hide();
    }
    CGameObject* ship = GetShip();
    if (ship == nullptr)
        return;
    m_pSprite->SetPosition(ShipPoint(*ship, m_currentOffset), 1.0f, 1.0f);
    m_pSprite->SetAngle(ship->GetAngle());
    PlaceOnShip(m_effect, m_currentOffset);
}
