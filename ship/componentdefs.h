#pragma once
// The definitions of the ship's pods, one class per component type: engines, generators,
// batteries, the weapons, the gravity beam, shields, ammunition and cargo. The hull and the
// station's turrets have their own headers. Each reads the base keys and then its own; the
// runtime parts, the loadout and the construction screens read the fields.
#include <cstdint>
#include <string>

#include "componentdef.h"
#include "sfxdef.h"
#include "spritedef.h"
#include "vector2.h"

class CEngineDef final : public CComponentDef
{
public:
    CEngineDef() : CComponentDef(COMPONENT_ENGINE) {}
    void Parse(CDefinitionReader& reader) override;

    // Force added while thrusting; the loadout sums every engine.
    int32_t m_thrust = 0;
    float m_inertialDampening = 0.0f;
    int32_t m_emergencyBoost = 0;
    // The mass the engine is rated to move.
    int32_t m_massDampingRated = 0;
    int32_t m_velocityLimit = 0;
    // The flame, which the ship's engine effects draw.
    CSpriteDef m_engineSprite;
    std::string m_engineEffect;
    CVector2 m_engineEffectOffset;
    CVector2 m_engineSpriteOffset;
};

class CGeneratorDef final : public CComponentDef
{
public:
    CGeneratorDef() : CComponentDef(COMPONENT_GENERATOR) {}
    void Parse(CDefinitionReader& reader) override;

    int32_t m_outputPerSec = 0;
};

class CBatteryDef final : public CComponentDef
{
public:
    CBatteryDef() : CComponentDef(COMPONENT_BATTERY) {}
    void Parse(CDefinitionReader& reader) override;

    float m_maxEnergy = 0.0f;
    // Energy per second with which surplus energy recharges the battery.
    float m_chargeRateSec = 0.0f;
};

// What every weapon a group fires shares: its shot effect and its rates. Which of the keys a
// weapon reads depends on its type.
class CWeaponDef : public CComponentDef
{
public:
    // Shots per second while the trigger is held, and the most by tapping.
    float m_fireRateSec = 0.0f;
    float m_maxTapSec = 0.0f;
    std::string m_weaponEffect;

protected:
    explicit CWeaponDef(ComponentType type) : CComponentDef(type) {}
    // The base keys, then what guns, lasers, missiles and pin beams share: the energy they
    // draw per second, the two rates and the shot.
    void ParseShot(CDefinitionReader& reader);
};

// The projectile gun and the laser read the same keys: besides the shot they can charge and
// fire a charged shot.
class CChargedWeaponDef : public CWeaponDef
{
public:
    void Parse(CDefinitionReader& reader) override;

    // Without it the weapon has no charged shot and fires on its own while held.
    std::string m_chargeWeaponEffect;
    std::string m_chargeEffect;
    std::string m_fullChargeEffect;
    // Without the key a charge weapon would count as full at once and fire its charged shot in
    // every frame its trigger is up; a missing value asks for a real charge instead.
    static constexpr int32_t kDefaultChargeEnergyNeeded = 100;
    static constexpr int32_t kDefaultMaxChargeRateSec = 50;
    int32_t m_chargeEnergyNeeded = kDefaultChargeEnergyNeeded;
    int32_t m_maxChargeRateSec = kDefaultMaxChargeRateSec;

protected:
    explicit CChargedWeaponDef(ComponentType type) : CWeaponDef(type) {}
};

class CProjectileGunDef final : public CChargedWeaponDef
{
public:
    CProjectileGunDef() : CChargedWeaponDef(COMPONENT_WEAPON_PROJECTILE_GUN) {}
};

class CLaserDef final : public CChargedWeaponDef
{
public:
    CLaserDef() : CChargedWeaponDef(COMPONENT_WEAPON_LASER) {}
};

class CMissileDef final : public CWeaponDef
{
public:
    CMissileDef() : CWeaponDef(COMPONENT_WEAPON_MISSILE) {}
    // "ammo" is the launcher's own ammunition; without it every missile comes from
    // AMMO_MISSILE pods.
    void Parse(CDefinitionReader& reader) override;
};

class CPinBeamDef final : public CWeaponDef
{
public:
    CPinBeamDef() : CWeaponDef(COMPONENT_WEAPON_PINBEAM) {}
    void Parse(CDefinitionReader& reader) override;
};

class CBombDef final : public CWeaponDef
{
public:
    CBombDef() : CWeaponDef(COMPONENT_BOMB) {}
    // Reads no energy requirement: a bomb launcher draws none.
    void Parse(CDefinitionReader& reader) override;
};

class CDroneDef final : public CWeaponDef
{
public:
    CDroneDef() : CWeaponDef(COMPONENT_DRONE) {}
    void Parse(CDefinitionReader& reader) override;

    // Loaded from the sprite file the definition names.
    CSpriteDef m_bodySprite;
    // A drone without "ammo" fires without limit.
    bool m_hasAmmo = false;
};

class CGravityBeamDef final : public CComponentDef
{
public:
    static constexpr const char* kSuckSound = "data\\sfx\\tractorbeam\\suckOk.wav";

    CGravityBeamDef() : CComponentDef(COMPONENT_GRAVITY_BEAM) {}
    void Parse(CDefinitionReader& reader) override;

    std::string m_gravityEffect;
    // Put on each object the beam holds.
    std::string m_objEffect;
    float m_radius = 0.0f;
    // False when gems the beam holds take no damage from asteroid collisions.
    bool m_gemCollision = true;
    CSfxDef m_suckSound;
};

class CShieldDef final : public CComponentDef
{
public:
    CShieldDef() : CComponentDef(COMPONENT_SHIELD) {}
    // A shield's "energyRequirement" is its capacity.
    void Parse(CDefinitionReader& reader) override;

    float m_maxChargeRateSec = 0.0f;
    float m_radius = 0.0f;
    std::string m_shieldEffect;
    std::string m_shieldEdgeEffect;
};

// AMMO_MISSILE and AMMO_BOMB pods: the ammunition they hold for the launchers.
class CAmmoDef : public CComponentDef
{
public:
    void Parse(CDefinitionReader& reader) override;

protected:
    explicit CAmmoDef(ComponentType type) : CComponentDef(type) {}
};

class CAmmoMissileDef final : public CAmmoDef
{
public:
    CAmmoMissileDef() : CAmmoDef(COMPONENT_AMMO_MISSILE) {}
};

class CAmmoBombDef final : public CAmmoDef
{
public:
    CAmmoBombDef() : CAmmoDef(COMPONENT_AMMO_BOMB) {}
};

// Each cargo pod enlarges the hold; it has only the base keys.
class CCargoDef final : public CComponentDef
{
public:
    CCargoDef() : CComponentDef(COMPONENT_CARGO) {}
    void Parse(CDefinitionReader& reader) override;
};
